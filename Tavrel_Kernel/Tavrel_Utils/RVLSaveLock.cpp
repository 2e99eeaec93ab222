#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveLock.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveTemporaries.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace RVL {
namespace FileSaving {
namespace {

// A save's lock covers the bytes below OwnerArea, which any other program's lock of the whole
// file meets; past it, each save locks one byte more, at OwnerArea + (user id << 22) + process
// id, which tells a waiting save who holds the file (F_OFD_GETLK gives no process id of an
// open-file-description lock). Process ids stay below 2^22 on Linux.
constexpr off_t OwnerArea = static_cast<off_t>(1) << 62;
constexpr int ProcessIdBits = 22;

int LockCall(int Descriptor, int Command, struct flock *Lock) {
  const auto &Hook = PFileReplacement::Hooks().Lock;
  for (;;) {
    const int Result = Hook ? Hook(Descriptor, Command, Lock) : ::fcntl(Descriptor, Command, Lock);
    if (Result == 0 || errno != EINTR)
      return Result;
  }
}

struct flock WriteLock(off_t Start, off_t Length) {
  struct flock Lock {};
  Lock.l_type = F_WRLCK;
  Lock.l_whence = SEEK_SET;
  Lock.l_start = Start;
  Lock.l_len = Length;
  return Lock;
}

std::string SaverText(uid_t User, long Process) {
  return UserNameOf(User) + " (process " + std::to_string(Process) + ")";
}

// Who holds the lock on the file open as Descriptor, by the mark of its save: "B (process
// 4242)"; "another program" where it is not a save's lock; "" where nobody holds it.
std::string LockHolder(int Descriptor) {
  struct flock Mark = WriteLock(OwnerArea, 0);
  if (LockCall(Descriptor, F_OFD_GETLK, &Mark) != 0 || Mark.l_type == F_UNLCK) {
    struct flock Whole = WriteLock(0, OwnerArea);
    if (LockCall(Descriptor, F_OFD_GETLK, &Whole) != 0 || Whole.l_type == F_UNLCK)
      return std::string();
    return "another program";
  }
  if (Mark.l_start < OwnerArea)
    return "another program";
  const off_t Code = Mark.l_start - OwnerArea;
  return SaverText(static_cast<uid_t>(Code >> ProcessIdBits),
                   static_cast<long>(Code & ((static_cast<off_t>(1) << ProcessIdBits) - 1)));
}

// The name of the lock file of File where its file system takes no locks: "<file>.lock", cut
// as a long backup name is.
std::string LockFileName(const std::string &File) { return NameWithExtension(File, ".lock"); }

std::string HostName() {
  char Name[256] = {};
  if (::gethostname(Name, sizeof Name - 1) != 0)
    return std::string();
  return Name;
}

// Where the file of status File takes no locks: makes its lock file Name, holding this
// process's id, user and host, then its start and the boot's id, which tell it from a later
// process given the same id (a lock file outlives its saver, and a boot); a record of an older
// save holds the first three alone, and is judged by the id. True when the save may go on: Made is
// the lock file made (-1 where the name holds a stale lock another user's folder keeps, or a file
// that no saver of the file made); false while a live save holds it, Holder naming it.
bool TryLockFile(const std::string &Name, const struct stat &File, int &Made, std::string &Holder) {
  Made = -1;
  for (int Tries = 0; Tries < 4; ++Tries) {
    const int Descriptor =
        ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (Descriptor >= 0) {
      const Platform::PProcessMark Me = Platform::ProcessMark(static_cast<int>(::getpid()));
      const std::string Record = std::to_string(Me.Pid) + " " + std::to_string(::geteuid()) + " " +
                                 HostName() + " " + std::to_string(Me.Start) + " " +
                                 (Me.Boot.empty() ? std::string("-") : Me.Boot) + "\n";
      (void)!::write(Descriptor, Record.data(), Record.size());
      Made = Descriptor;
      return true;
    }
    if (errno != EEXIST)
      return true;
    const int Old = ::open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat Info;
    char Bytes[320] = {};
    const bool Read = Old >= 0 && ::fstat(Old, &Info) == 0 && S_ISREG(Info.st_mode) &&
                      ::pread(Old, Bytes, sizeof Bytes - 1, 0) > 0;
    if (Old >= 0)
      ::close(Old);
    long Process = 0;
    unsigned long User = 0;
    char Host[256] = {};
    unsigned long long Start = 0;
    char Boot[64] = {};
    // A file that no one who may write the file made says nothing of a save.
    if (!Read ||
        std::sscanf(Bytes, "%ld %lu %255s %llu %63s", &Process, &User, Host, &Start, Boot) < 2 ||
        User != Info.st_uid || !MayAccess(Info.st_uid, File, nullptr, ACL_WRITE))
      return true;
    Platform::PProcessMark Saver;
    Saver.Pid = static_cast<int>(Process);
    Saver.Start = Start;
    Saver.Boot = std::string(Boot) == "-" ? std::string() : std::string(Boot);
    if (Host == HostName() && !Platform::ProcessAlive(Saver)) {
      // Stale: this user's goes; another user's, which a sticky folder keeps, is passed over.
      if (Info.st_uid == ::geteuid() && ::unlink(Name.c_str()) == 0)
        continue;
      return true;
    }
    Holder =
        SaverText(Info.st_uid, Process) + (Host == HostName() ? "" : std::string(" on ") + Host);
    return false;
  }
  return true;
}

} // namespace

TLockAttempt TryLock(int Descriptor) {
  struct flock Lock = WriteLock(0, OwnerArea);
  if (LockCall(Descriptor, F_OFD_SETLK, &Lock) != 0)
    return errno == EAGAIN || errno == EACCES ? TLockAttempt::Held : TLockAttempt::Unsupported;
  const off_t Owner = OwnerArea + (static_cast<off_t>(::geteuid()) << ProcessIdBits) +
                      static_cast<off_t>(::getpid());
  struct flock Mark = WriteLock(Owner, 1);
  // The mark only names the saver to another one: the save goes on without it.
  (void)LockCall(Descriptor, F_OFD_SETLK, &Mark);
  return TLockAttempt::Taken;
}

bool TakeSaveLock(int Descriptor, const std::string &File, const struct stat &Info, int &LockFile,
                  std::string &Holder) {
  switch (TryLock(Descriptor)) {
  case TLockAttempt::Taken:
    return true;
  case TLockAttempt::Held:
    Holder = LockHolder(Descriptor);
    return false;
  case TLockAttempt::Unsupported:
    return TryLockFile(LockFileName(File), Info, LockFile, Holder);
  }
  RVL_ALL_CASES_HANDLED();
}

void ReleaseLockFile(int &LockFile, const std::string &File) {
  if (LockFile < 0)
    return;
  struct stat Made, Named;
  const int Saved = errno;
  if (::fstat(LockFile, &Made) == 0 && ::lstat(LockFileName(File).c_str(), &Named) == 0 &&
      Made.st_ino == Named.st_ino && Made.st_dev == Named.st_dev)
    ::unlink(LockFileName(File).c_str());
  ::close(LockFile);
  LockFile = -1;
  errno = Saved;
}

} // namespace FileSaving
} // namespace RVL
