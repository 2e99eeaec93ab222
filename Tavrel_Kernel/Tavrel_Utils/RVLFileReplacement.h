#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileIdentity.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

struct flock;

namespace RVL {

// The backup name of a file: its whole name followed by ".bak" ("scene.rvl" -> "scene.rvl.bak",
// "scene.pov" -> "scene.pov.bak", "s.bak" -> "s.bak.bak"), so that a backup only ever replaces
// an older backup of the same file, never a file the user named "scene.bak" nor the backup of
// another file with the same stem. Where that name would pass the system's limit on names
// (NAME_MAX bytes), the name is cut, on a whole UTF-8 character, and followed by "~" and 16
// hexadecimal digits of a hash of the whole of it before ".bak": each file keeps a backup of its
// own, and the name still begins as the file's.
TAVREL3D_KERNEL_API std::string RVLBackupFileName(const std::string &FileName);

// Replaces a whole file so that its name holds the old or the complete new content at every
// moment, also when the process is killed or the power fails, and so that no save, crashed or
// not, costs the last complete version of the file:
// - Begin follows a symbolic link to the file it names, which is replaced beside itself while
//   the link stays a link, where the kernel's protected_symlinks rule would follow it (below).
//   It refuses anything but a regular file, a read-only file (no write
//   permission bit: refused to the superuser too) and a file the user may not write. It removes
//   the temporaries that replacements of the same file by processes now gone left behind (only
//   this user's: a file another user made is never opened, followed or removed), except, while
//   the file itself is incomplete (Complete, below), those that are complete: one of them holds
//   the last complete version. Of the files beside the file, a save counts only those of this
//   user, of the file's owner and of users who may write the file (RVLCompleteVersionBeside):
//   another user's complete "backup" is no version of the file. It creates its own beside the
//   file: readable by its owner alone,
//   then, where the system allows, given the file's owner and group, and only then its extended
//   attributes, its access ACL (entry by entry: named users and groups, deny entries and the
//   mask as they were; a file without an extended ACL keeps its plain mode, whatever the
//   folder's default ACL gives new files) and its mode. Where the file system has no ACLs, the
//   file's mode. Where the file's group cannot be kept, the temporary (and a backup copied from
//   the file) goes without the owning group's permissions rather than open to the group its
//   maker's files go to; the file itself is then written in place (below). Where its owner
//   cannot be kept, a copy goes without set-user-ID and set-group-ID bits: another user's save
//   never makes a set-ID file of its own; and, where the file system has ACLs, the copy names
//   the file's owner with an entry user:<owner>:r--, so that what another user's save leaves
//   of the file (a backup, a copy, the new content) stays readable by its owner and can be
//   offered to him (where that would open the copy's mask to others, or without ACLs, the
//   owner reads it as its group and mode allow). A new file is made with what the umask leaves
//   of 0666 (and the folder's default ACL).
// - A link is followed where it is this user's, or its folder's owner's, or its folder is
//   neither sticky nor writable by its group or others; another is refused (Link; Detail:
//   "x.rvl is a link of <user> to <target>").
// - One writer at a time: Begin takes an open-file-description lock (F_OFD_SETLK) on the file
//   before it first reads it, and the save holds it, and one on its temporary, until its last
//   sync, on both paths below; where the file system takes no such lock, a lock file
//   "<file>.lock" beside it (created O_EXCL, holding the saver's process id, user and host;
//   one of a process gone is stale). A second save waits for the first (told through the
//   waiting callback, with who holds the file) up to a bound, then fails (Busy; Detail names
//   the other saver: its user and process, which the lock tells through a byte of its own
//   locked past the file's end, or the lock file, where the lock is this program's). Once
//   locked, the name must still lead to the locked file, else Begin starts over.
// - With an expected identity (SetExpected), Begin fails (Changed) where the name leads to
//   another file or the file changed since (device, inode, size, modification time); a file
//   that is gone is no change. Identity() is the saved file's after Commit.
// - Where the folder refuses the temporary (EACCES, EPERM), Detail names the folder.
// - The new bytes go through Stream().
// - Commit syncs the temporary to disk; with Backup, it keeps the old file under its backup name
//   (a hard link; where links are impossible, or the link could not be removed again should the
//   save fail, as in a sticky folder for another user's file, a copy made as the temporary is,
//   with the same protections), replacing an older backup in one step; it renames the temporary
//   over the file in one step and syncs the folder, so that the rename lasts. Set-user-ID and
//   set-group-ID bits that the writes cleared are given back before.
// - A backup never replaces a complete backup with an incomplete file: where Complete says the
//   copy the backup is made of (the file's second name, or its copy, judged once made) is not
//   complete and its backup is, the backup stays as it is. Where the older backup
//   cannot be replaced by a rename (another user's, in a sticky folder), the backup is written
//   over it in place where this user may write it and its owner may read the file; else it goes
//   under the first free name of the form "<backup>-<n>" (or one of this user's own of those
//   names); else the file is saved without a backup. Backup() says where the old file went.
// - Where the rename would give the file another owner or group (the temporary could not be
//   given them) or part it from its other hard links, Commit writes the new content over the
//   file itself instead, after a synced copy of the old content: the backup, or without one a
//   temporary copy, removed once the file is written. The file's first bytes are cleared first
//   and written last, so that a file with a signature there reads as incomplete at every moment
//   between (a script's head then reads as NUL bytes: RVLIsCompleteScriptFile). A save killed
//   while it writes leaves the previous content in that copy; a write that fails puts it back
//   from there.
// A replacement that was not committed removes its temporary when destroyed. Temporaries are
// named "<file>.saving-<process id>-<random>w<start>w<boot>", created with O_EXCL and O_NOFOLLOW
// under another random name while the name is taken; the process's start and the first letters
// of the boot's id tell the sweep of a crashed save's temporaries the saver from a later process
// given the same id. Where the name would pass the system's limit on names, <file> is shortened
// as a long backup name is (to 201 bytes: the file's first bytes, "~" and a hash of its name).
class TAVREL3D_KERNEL_API PFileReplacement {
public:
  // Where a replacement failed. Nothing was changed but the temporaries, which are removed.
  // Busy: another save held the file past the bound; Changed: the file is not the one expected;
  // Link: a link that is not followed.
  enum class TFailure {
    None,
    NotRegular,
    ReadOnly,
    Create,
    Write,
    Backup,
    Replace,
    Busy,
    Changed,
    Link
  };

  PFileReplacement();
  ~PFileReplacement();
  PFileReplacement(const PFileReplacement &) = delete;
  PFileReplacement &operator=(const PFileReplacement &) = delete;

  // Whether the file open for reading as the descriptor holds a complete version, judged
  // cheaply; without one, every file is complete.
  using TCompleteCheck = std::function<bool(int Descriptor)>;

  // Before Begin: the identity the file is to have still (the one it had when the user opened
  // or last saved it).
  void SetExpected(const PFileIdentity &Expected);
  // Before Begin: told on the thread that saves, while Begin waits for another save of the
  // file, who holds it ("B (process 4242)", "another program").
  void SetWaiting(std::function<void(const std::string &Holder)> Waiting);

  bool Begin(const std::string &FileName, TCompleteCheck Complete = nullptr);
  // Valid between a successful Begin and Commit. A failed write is kept for Commit to report.
  std::ostream &Stream();
  // After a successful Begin: whether Commit will write the new content over the file itself
  // rather than rename the temporary over it (above). A save that may still refuse what it
  // streams decides so before the first byte where this is true.
  bool WritesInPlace() const;
  bool Commit(bool Backup);

  TFailure Failure() const;
  // The system's error number of the failure; 0 for a file that is not regular or has no write
  // permission bit.
  int ErrorNumber() const;
  // What refused the save where it is not the file itself, in the user's words: the folder
  // that refuses new files, the other saver holding the file, the link not followed, the change
  // on disk. Empty otherwise.
  const std::string &Detail() const;
  // The file replaced (links followed).
  const std::string &Target() const;
  // After a successful Commit: the identity of the file as saved.
  const PFileIdentity &Identity() const;
  // After a successful Commit with Backup: the name the old file was kept under (the backup
  // name, or another free one); empty where no backup was made.
  const std::string &Backup() const;
  // Why the backup is not under its own name or was not made: "" where it is, else a sentence
  // for the status bar.
  const std::string &BackupNote() const;

  // Seams for tests: told after each step ("opened": a temporary or a backup copy was just
  // made, before its owner, group, attributes, ACL and mode; "created", "written", "backup",
  // "copied": the previous content of a file to be written in place is kept; "overwriting": the
  // first new bytes of a file written in place are in it; "replaced"), and in
  // place of the system's link and fsync calls when set.
  struct THooks {
    std::function<void(const std::string &Step)> AfterStep;
    std::function<int(const char *Existing, const char *NewName)> Link;
    std::function<int(int Descriptor)> Sync;
    // Fills the bytes of a temporary's random name; getrandom where unset.
    std::function<void(unsigned char *Bytes, std::size_t Size)> Random;
    // In place of fcntl's F_OFD_SETLK / F_OFD_GETLK on a file (a file system that takes no
    // locks: -1 with errno ENOLCK).
    std::function<int(int Descriptor, int Command, struct flock *Lock)> Lock;
    // How long a save waits for another one of the same file; 120 s where unset.
    std::function<std::chrono::milliseconds()> LockWait;
    // In place of sync_file_range(SYNC_FILE_RANGE_WRITE), which starts the writeback of each
    // range of the temporary as the stream finishes it, so that Commit's sync has less left.
    std::function<void(int Descriptor, off_t From, off_t Length)> Writeback;
    // In place of fdatasync, which puts on the disk what the writeback wrote so far while the
    // stream still fills the temporary; called on a thread of its own.
    std::function<int(int Descriptor)> Flush;
    // In place of the close of the file a rename replaced, once that file has no name left: the
    // close that frees its blocks, which runs on a thread of its own.
    std::function<int(int Descriptor)> CloseReplaced;
  };
  static THooks &Hooks();

  // Returns once every file that this process's saves replaced is closed, its blocks freed. Each
  // Begin waits so first: the room a save needs is as free as it was before the last save
  // returned.
  static void AwaitReplacedFilesClosed();

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// Whether a script, or any file without a signature of its own, open for reading as Descriptor
// is complete: a write in place clears the file's head (its first 512 bytes, or all of a shorter
// file) to NUL bytes first and writes it last, so a head of NUL bytes alone is what a stopped
// save left, and no script begins so. An empty file is complete. For PFileReplacement::Begin.
TAVREL3D_KERNEL_API bool RVLIsCompleteScriptFile(int Descriptor);

} // namespace RVL
