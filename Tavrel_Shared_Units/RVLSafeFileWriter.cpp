/*
 * Reads and writes whole files, turning each failure into a sentence that names the file. Both
 * readers share one loop over a descriptor from OpenUserFileForReading; the whole-file read is the
 * head read without a limit. Writing drives a PFileReplacement in a fixed order (expectation,
 * Begin, stream, Commit) and afterwards translates its failure state into Error.
 * RVLIsCompleteScriptFile judges an open script here and is also handed to the replacement and to
 * the search for complete versions.
 */
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"

#include "Tavrel_Kernel/Tavrel_Session/RVLCompleteVersion.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace {

std::string SafeWriterReason(const std::string &FileName, int Code) {
  return "Cannot write file " + FileName + ": " + std::strerror(Code);
}

} // namespace

bool RVLReadRegularFileHead(const std::string &FileName, std::size_t MaxBytes, std::string &Bytes,
                            std::size_t &FullSize, std::string &Error, PFileIdentity *Identity) {
  Bytes.clear();
  FullSize = 0;
  TUserFileFault Fault = TUserFileFault::None;
  int Code = 0;
  const int Fd = OpenUserFileForReading(FileName, Fault, Code);
  if (Fd < 0) {
    Error = "Cannot open file " + FileName + ": " + UserFileFaultText(Fault, Code);
    return false;
  }
  struct stat Info;
  const bool Known = fstat(Fd, &Info) == 0;
  const std::size_t Size = Known && Info.st_size > 0 ? static_cast<std::size_t>(Info.st_size) : 0;
  // Reset first, so a failed fstat leaves Known at its default instead of an earlier file's
  // identity. When the open fails, Identity is not touched at all.
  if (Identity != nullptr) {
    *Identity = PFileIdentity();
    if (Known) {
      Identity->Known = true;
      Identity->Device = Info.st_dev;
      Identity->Inode = Info.st_ino;
      Identity->Size = Info.st_size;
      Identity->ModifiedNs =
          static_cast<long long>(Info.st_mtim.tv_sec) * 1000000000LL + Info.st_mtim.tv_nsec;
    }
  }
  char Buffer[65536];
  // One read may return less than asked, so the loop runs until the limit or the end of the file.
  // The request shrinks near the limit: with MaxBytes 100000 and full reads it asks for 65536,
  // then 34464. MaxBytes 0 reads nothing and still reports the size from fstat.
  while (Bytes.size() < MaxBytes) {
    const ssize_t N = read(Fd, Buffer, std::min(sizeof Buffer, MaxBytes - Bytes.size()));
    if (N < 0 && errno == EINTR)
      continue;
    if (N < 0) {
      // The message is built before close, which may change errno.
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
  // Cut short, the file is as large as it says; read whole, as large as it was read.
  FullSize = Bytes.size() < MaxBytes ? Bytes.size() : std::max(Size, Bytes.size());
  return true;
}

bool RVLReadRegularFile(const std::string &FileName, std::string &Bytes, std::string &Error) {
  std::size_t FullSize = 0;
  // Bytes cannot reach this limit, so the loop stops only at the end of the file or on an error.
  return RVLReadRegularFileHead(FileName, std::numeric_limits<std::size_t>::max(), Bytes, FullSize,
                                Error);
}

bool RVLIsCompleteScript(const std::string &FileName, std::string &Version) {
  Version.clear();
  TUserFileFault Fault = TUserFileFault::None;
  int Code = 0;
  const int Fd = OpenUserFileForReading(FileName, Fault, Code);
  if (Fd < 0)
    return true;
  const bool Complete = RVLIsCompleteScriptFile(Fd);
  close(Fd);
  // An empty Version has two meanings, a complete script or no complete version beside it; only
  // the return value tells them apart.
  if (!Complete)
    Version = RVLCompleteVersionBeside(FileName, RVLIsCompleteScriptFile);
  return Complete;
}

bool RVLSafeWriteFile(const std::string &FileName, const std::string &Bytes, bool Backup,
                      std::string &Error, std::string *Notice, RVLSafeWriteCheck *Check) {
  PFileReplacement Replacement;
  // The expectation has to be in place before Begin. Changed is cleared so that a Check used for a
  // second save does not keep the first one's answer.
  if (Check != nullptr) {
    Replacement.SetExpected(Check->Expected);
    Check->Changed = false;
  }
  // A false Begin and a false Commit both fall through to the error report below; Notice and
  // Check->Saved are written only after a successful Commit.
  if (Replacement.Begin(FileName, RVLIsCompleteScriptFile)) {
    Replacement.Stream().write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (Replacement.Commit(Backup)) {
      if (Notice != nullptr)
        *Notice = Replacement.BackupNote();
      if (Check != nullptr)
        Check->Saved = Replacement.Identity();
      return true;
    }
  }
  // Set ahead of the returns below, so the caller learns of a changed file whichever text Error
  // gets.
  if (Check != nullptr)
    Check->Changed = Replacement.Failure() == PFileReplacement::TFailure::Changed;
  // What refused is not the file itself: it is named.
  if (!Replacement.Detail().empty()) {
    Error = "Cannot write file " + FileName + ": " + Replacement.Detail();
    return false;
  }
  // A failure without an error number is reported as EIO, since strerror(0) would describe a
  // success.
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
  // Listed one by one instead of under a default, so a compiler that warns about unhandled
  // enumerators points here when a new failure is added.
  case PFileReplacement::TFailure::None:
  case PFileReplacement::TFailure::Create:
  case PFileReplacement::TFailure::Write:
  case PFileReplacement::TFailure::Replace:
  case PFileReplacement::TFailure::Busy:
  case PFileReplacement::TFailure::Changed:
  case PFileReplacement::TFailure::Link:
    break;
  }
  Error = SafeWriterReason(FileName, Code);
  return false;
}

} // namespace RVL
