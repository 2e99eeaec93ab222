#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {

int OpenUserFileForReading(const std::string &FileName, TUserFileFault &Fault, int &Error) {
  Fault = TUserFileFault::None;
  Error = 0;
  int Descriptor = -1;
  do
    Descriptor = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0) {
    Error = errno;
    Fault = Error == ENOENT || Error == ENOTDIR || Error == ENAMETOOLONG
                ? TUserFileFault::Missing
                : TUserFileFault::Unreadable;
    // A folder that may not be read is still told as a folder, and a socket (which no open
    // takes) as what is not a regular file.
    struct stat Status;
    if (Fault == TUserFileFault::Unreadable && ::stat(FileName.c_str(), &Status) == 0) {
      if (S_ISDIR(Status.st_mode))
        Fault = TUserFileFault::Folder;
      else if (!S_ISREG(Status.st_mode))
        Fault = TUserFileFault::NotRegular;
    }
    return -1;
  }
  struct stat Status;
  if (::fstat(Descriptor, &Status) != 0) {
    Error = errno;
    Fault = TUserFileFault::Unreadable;
  } else if (S_ISDIR(Status.st_mode)) {
    Fault = TUserFileFault::Folder;
  } else if (!S_ISREG(Status.st_mode)) {
    Fault = TUserFileFault::NotRegular;
  } else {
    // Reads of a regular file never wait for a writer; blocking again, they are plain reads.
    const int Flags = ::fcntl(Descriptor, F_GETFL);
    if (Flags >= 0 && ::fcntl(Descriptor, F_SETFL, Flags & ~O_NONBLOCK) == 0)
      return Descriptor;
    Error = errno;
    Fault = TUserFileFault::Unreadable;
  }
  ::close(Descriptor);
  return -1;
}

std::string UserFileFaultText(TUserFileFault Fault, int Error) {
  switch (Fault) {
  case TUserFileFault::None:
    return std::string();
  case TUserFileFault::Folder:
    return "it is a folder";
  case TUserFileFault::NotRegular:
    return "it is not a regular file";
  case TUserFileFault::TooLarge:
    return "it is too large";
  case TUserFileFault::Missing:
  case TUserFileFault::Unreadable:
    break;
  }
  return Error != 0                         ? std::string(std::strerror(Error))
         : Fault == TUserFileFault::Missing ? "it does not exist"
                                            : "it cannot be read";
}

TUserFileFault ReadUserFile(const std::string &FileName, std::string &Text, std::int64_t &Size,
                            int &Error, const PUserFileReading &How) {
  Text.clear();
  Size = 0;
  TUserFileFault Fault = TUserFileFault::None;
  const int Descriptor = OpenUserFileForReading(FileName, Fault, Error);
  if (Descriptor < 0)
    return Fault;
  // Closed however the read ends, a cancel thrown by OnStep included.
  struct PClose {
    int Descriptor;
    ~PClose() { ::close(Descriptor); }
  } Closing{Descriptor};
  struct stat Status;
  if (::fstat(Descriptor, &Status) != 0) {
    Error = errno;
    return TUserFileFault::Unreadable;
  }
  Size = std::max<std::int64_t>(Status.st_size, 0);
  if (Size > How.Limit ||
      static_cast<std::uint64_t>(Size) > static_cast<std::uint64_t>(Text.max_size()))
    return TUserFileFault::TooLarge;
  Text.resize(static_cast<std::size_t>(Size));
  const std::size_t Step = std::max<std::size_t>(How.Step, 1);
  std::size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Count = ::read(Descriptor, &Text[Done], std::min(Step, Text.size() - Done));
    if (Count == 0)
      break;
    if (Count < 0) {
      if (errno == EINTR)
        continue;
      Error = errno;
      Text.clear();
      return TUserFileFault::Unreadable;
    }
    Done += static_cast<std::size_t>(Count);
    if (How.OnStep && Done < Text.size())
      How.OnStep(static_cast<std::int64_t>(Done), Size);
  }
  Text.resize(Done);
  return TUserFileFault::None;
}

TUserFileFault ReadUserSettingsFile(const std::string &FileName, std::string &Text, int &Error) {
  PUserFileReading How;
  How.Limit = UserSettingsFileLimit;
  std::int64_t Size = 0;
  return ReadUserFile(FileName, Text, Size, Error, How);
}

PUserFileStream::PUserFileStream(const std::string &FileName) : std::istream(nullptr) {
  const int Descriptor = OpenUserFileForReading(FileName, FFault, FError);
  if (Descriptor < 0) {
    setstate(std::ios::badbit);
    return;
  }
  // The buffer owns the descriptor and closes it.
  FBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(
      Descriptor, std::ios::in | std::ios::binary, static_cast<std::size_t>(BUFSIZ) * 8);
  rdbuf(FBuffer.get());
}

PUserFileStream::~PUserFileStream() { rdbuf(nullptr); }

} // namespace RVL
