#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace {

std::string SafeWriterReason(const std::string &FileName, int Code) {
  return "Cannot write file " + FileName + ": " + std::strerror(Code);
}

} // namespace

bool RVLReadRegularFile(const std::string &FileName, std::string &Bytes, std::string &Error) {
  Bytes.clear();
  // O_NONBLOCK: opening a FIFO without a writer must not hang; it is refused below anyway.
  const int Fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    Error = "Cannot open file " + FileName + ": " + std::strerror(errno);
    return false;
  }
  struct stat Info;
  if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    close(Fd);
    Error = "Cannot open file " + FileName + ": " +
            (S_ISDIR(Info.st_mode) ? std::string("it is a folder")
                                   : std::string("it is not a regular file"));
    return false;
  }
  char Buffer[65536];
  for (;;) {
    const ssize_t N = read(Fd, Buffer, sizeof Buffer);
    if (N < 0 && errno == EINTR)
      continue;
    if (N < 0) {
      Error = "Cannot read file " + FileName + ": " + std::strerror(errno);
      close(Fd);
      Bytes.clear();
      return false;
    }
    if (N == 0)
      break;
    Bytes.append(Buffer, static_cast<std::size_t>(N));
  }
  close(Fd);
  return true;
}

bool RVLSafeWriteFile(const std::string &FileName, const std::string &Bytes, bool Backup,
                      std::string &Error, std::string *Notice) {
  PFileReplacement Replacement;
  if (Replacement.Begin(FileName)) {
    Replacement.Stream().write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (Replacement.Commit(Backup)) {
      if (Notice != nullptr)
        *Notice = Replacement.BackupNote();
      return true;
    }
  }
  const int Code = Replacement.ErrorNumber() != 0 ? Replacement.ErrorNumber() : EIO;
  switch (Replacement.Failure()) {
  case PFileReplacement::TFailure::NotRegular:
    Error = "Cannot write file " + FileName + ": it is not a regular file";
    return false;
  case PFileReplacement::TFailure::ReadOnly:
    Error = Replacement.ErrorNumber() != 0 ? SafeWriterReason(FileName, Code)
                                           : "Cannot write file " + FileName + ": it is read-only";
    return false;
  case PFileReplacement::TFailure::Backup:
    Error = "Cannot write backup file " + RVLBackupFileName(Replacement.Target()) + ": " +
            std::strerror(Code);
    return false;
  case PFileReplacement::TFailure::None:
  case PFileReplacement::TFailure::Create:
  case PFileReplacement::TFailure::Write:
  case PFileReplacement::TFailure::Replace:
    break;
  }
  Error = SafeWriterReason(FileName, Code);
  return false;
}

} // namespace RVL
