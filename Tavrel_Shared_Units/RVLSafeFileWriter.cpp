#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"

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

std::string SafeWriterFolder(const std::string &FileName) {
  const std::size_t Slash = FileName.rfind('/');
  return Slash == std::string::npos ? std::string(".") : FileName.substr(0, Slash + 1);
}

// Writes Bytes into a new temporary file beside Target with the given mode; returns its name, or
// "" with errno set.
std::string SafeWriterTemporary(const std::string &Target, const std::string &Bytes, mode_t Mode) {
  std::string Name = Target + ".XXXXXX";
  const int Fd = mkstemp(Name.data());
  if (Fd < 0)
    return std::string();
  bool Ok = fchmod(Fd, Mode) == 0;
  std::size_t Done = 0;
  while (Ok && Done < Bytes.size()) {
    const ssize_t N = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (N < 0 && errno == EINTR)
      continue;
    if (N <= 0) {
      if (N == 0)
        errno = EIO;
      Ok = false;
      break;
    }
    Done += static_cast<std::size_t>(N);
  }
  Ok = Ok && fsync(Fd) == 0;
  const int Saved = errno;
  if (close(Fd) != 0 && Ok)
    Ok = false;
  else
    errno = Saved;
  if (!Ok) {
    const int Code = errno;
    unlink(Name.c_str());
    errno = Code;
    return std::string();
  }
  return Name;
}

} // namespace

std::string RVLBackupFileName(const std::string &FileName) {
  const std::size_t Slash = FileName.rfind('/');
  const std::size_t Dot = FileName.rfind('.');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash) ||
      Dot == (Slash == std::string::npos ? 0 : Slash + 1))
    return FileName + ".bak";
  return FileName.substr(0, Dot) + ".bak";
}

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
                      std::string &Error) {
  struct stat Info;
  const bool Exists = stat(FileName.c_str(), &Info) == 0;
  if (Exists && !S_ISREG(Info.st_mode)) {
    Error = "Cannot write file " + FileName + ": it is not a regular file";
    return false;
  }
  if (Exists && access(FileName.c_str(), W_OK) != 0) {
    Error = SafeWriterReason(FileName, errno);
    return false;
  }
  const mode_t Mode = Exists ? (Info.st_mode & 07777) : [] {
    const mode_t Mask = umask(0);
    umask(Mask);
    return static_cast<mode_t>(0666 & ~Mask);
  }();
  const std::string Temporary = SafeWriterTemporary(FileName, Bytes, Mode);
  if (Temporary.empty()) {
    Error = SafeWriterReason(FileName, errno);
    return false;
  }
  std::string BackupTemporary;
  if (Backup && Exists) {
    std::string Old, ReadError;
    if (!RVLReadRegularFile(FileName, Old, ReadError)) {
      unlink(Temporary.c_str());
      Error = ReadError;
      return false;
    }
    BackupTemporary = SafeWriterTemporary(RVLBackupFileName(FileName), Old, Info.st_mode & 07777);
    if (BackupTemporary.empty()) {
      const int Code = errno;
      unlink(Temporary.c_str());
      Error = "Cannot write backup file " + RVLBackupFileName(FileName) + ": " +
              std::strerror(Code);
      return false;
    }
  }
  // The backup replaces the older one before the target is replaced: a failure after this point
  // leaves the old file in place and its copy as the backup.
  if (!BackupTemporary.empty() &&
      rename(BackupTemporary.c_str(), RVLBackupFileName(FileName).c_str()) != 0) {
    const int Code = errno;
    unlink(BackupTemporary.c_str());
    unlink(Temporary.c_str());
    Error = "Cannot write backup file " + RVLBackupFileName(FileName) + ": " + std::strerror(Code);
    return false;
  }
  if (rename(Temporary.c_str(), FileName.c_str()) != 0) {
    const int Code = errno;
    unlink(Temporary.c_str());
    Error = SafeWriterReason(FileName, Code);
    return false;
  }
  // The rename is durable once the folder is.
  const int Folder = open(SafeWriterFolder(FileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Folder >= 0) {
    fsync(Folder);
    close(Folder);
  }
  return true;
}

} // namespace RVL
