#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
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

std::string UserFileSpecialKind(const std::string &FileName) {
  struct stat Status;
  if (::lstat(FileName.c_str(), &Status) != 0 || S_ISREG(Status.st_mode))
    return std::string();
  if (S_ISLNK(Status.st_mode))
    return "a link";
  if (S_ISFIFO(Status.st_mode))
    return "a named pipe";
  if (S_ISSOCK(Status.st_mode))
    return "a socket";
  if (S_ISDIR(Status.st_mode))
    return "a folder";
  return "a device";
}

namespace {

// A temporary beside FileName, made anew: a hidden name of this process and a random part, short
// enough for the longest name beside it. -1 (errno set) when none could be made.
int MakePutTemporary(const std::string &FileName, std::string &Temporary) {
  const std::size_t Slash = FileName.rfind('/');
  const std::string Folder =
      Slash == std::string::npos ? std::string() : FileName.substr(0, Slash + 1);
  // A name taken by chance, or planted, is passed over for another.
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    unsigned int Random = 0;
    if (::getrandom(&Random, sizeof Random, 0) != static_cast<ssize_t>(sizeof Random))
      Random = static_cast<unsigned int>(Attempt) * 2654435761u;
    char Name[64];
    std::snprintf(Name, sizeof Name, ".tavrel3d-put-%ld-%08x", static_cast<long>(::getpid()),
                  Random);
    Temporary = Folder + Name;
    const int Descriptor =
        ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Descriptor >= 0 || errno != EEXIST)
      return Descriptor;
  }
  errno = EEXIST;
  return -1;
}

// Gives the temporary the name where the name is still free, in one step.
int RenameToFreeName(const std::string &Temporary, const std::string &FileName) {
  if (::renameat2(AT_FDCWD, Temporary.c_str(), AT_FDCWD, FileName.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // A file system without the flag: a second name, which link never puts over a file.
  if (::link(Temporary.c_str(), FileName.c_str()) != 0)
    return -1;
  ::unlink(Temporary.c_str());
  return 0;
}

} // namespace

bool PutUserFile(const std::string &FileName, TUserFilePut Put,
                 const std::function<bool(int Descriptor)> &Fill, std::string &Kind, int &Error) {
  Kind = UserFileSpecialKind(FileName);
  Error = 0;
  if (!Kind.empty())
    return false;
  std::string Temporary;
  const int Descriptor = MakePutTemporary(FileName, Temporary);
  if (Descriptor < 0) {
    Error = errno;
    return false;
  }
  bool Good = Fill(Descriptor);
  if (!Good)
    Error = errno != 0 ? errno : EIO;
  if (::close(Descriptor) != 0 && Good) {
    Good = false;
    Error = errno;
  }
  if (Good) {
    // What came under the name meanwhile is looked at again: the rename puts the file in place
    // of a link or a pipe, which is never what the user was asked about.
    Kind = UserFileSpecialKind(FileName);
    if (!Kind.empty())
      Good = false;
    else if ((Put == TUserFilePut::Replace ? ::rename(Temporary.c_str(), FileName.c_str())
                                           : RenameToFreeName(Temporary, FileName)) != 0) {
      Good = false;
      Error = errno;
      if (Error == EEXIST)
        Kind = UserFileSpecialKind(FileName);
    }
  }
  if (!Good)
    ::unlink(Temporary.c_str());
  return Good;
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
