#pragma once

// One writer at a time: the lock a save holds on the file it replaces (an open-file-description
// lock), and the lock file beside it where the file system takes no such lock. Internal to the
// kernel, not part of its public headers.

#include <string>

struct stat;

namespace RVL {
namespace FileSaving {

// What became of an attempt to take a save's lock on a file.
enum class TLockAttempt {
  Taken,      // the save holds it
  Held,       // another holds it
  Unsupported // the file system takes no such lock (errno says how)
};

// Takes the save's lock on the file open (for writing) as Descriptor, and past the file's end the
// byte that tells another saver whose it is.
TLockAttempt TryLock(int Descriptor);

// Takes a save's hold on the file File, of status Info, open for writing as Descriptor: its lock
// or, where the file system takes no locks, its lock file (made as LockFile, -1 where none was
// made: a stale lock another user's folder keeps, or a file that no saver of the file made).
// False while another save holds it, Holder naming it: "B (process 4242)", "another program",
// the user, process and host of a lock file; empty where it cannot be told.
bool TakeSaveLock(int Descriptor, const std::string &File, const struct stat &Info, int &LockFile,
                  std::string &Holder);

// Lets the next save of File go where TakeSaveLock made its lock file: removes it where the name
// still holds it, and closes it (LockFile is -1 then). Keeps errno.
void ReleaseLockFile(int &LockFile, const std::string &File);

} // namespace FileSaving
} // namespace RVL
