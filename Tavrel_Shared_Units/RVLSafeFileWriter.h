#pragma once

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <cstddef>
#include <string>

namespace RVL {

// Writes a whole file so that a failure never costs the previous one, as PFileReplacement
// replaces a file: the bytes go to a temporary file beside the target with the target's mode,
// every write, the flush to disk and the close are checked, and only then is the temporary
// renamed over the target; a symbolic link stays and the file it names is written. With Backup,
// an existing target is first kept under the backup name (RVLBackupFileName: the target with its
// whole name followed by ".bak"), which replaces an older backup only once it is complete. A
// script is as safe as a scene: one written in place gets its head last, and one that a stopped
// save left incomplete (RVLIsCompleteScriptFile) never goes over a complete backup, nor does the
// next save remove a stopped save's complete copy while the script is incomplete. A
// read-only target is refused. Returns false with Error naming the file and the reason; the old
// file and its backup are then as they were. Where the backup could not go under its own name,
// or there is none (another user's backup in a shared folder), the file is saved all the same
// and Notice, when given, says so in the status bar's words. One save of a file at a time, links
// followed by the kernel's rule and, with Check, the file's identity checked: where
// Check->Expected is known and the name now leads to another file or the file changed since,
// nothing is written and the result is false with Check->Changed set (Error "<file> was changed
// on disk since you opened it"); the caller asks the user and saves again without the
// expectation. After a save, Check->Saved is the saved file's identity. Where what refused is
// not the file (the folder, another saver, a link), Error names it.
struct RVLSafeWriteCheck {
  PFileIdentity Expected;
  PFileIdentity Saved;
  bool Changed = false;
};
bool RVLSafeWriteFile(const std::string &FileName, const std::string &Bytes, bool Backup,
                      std::string &Error, std::string *Notice = nullptr,
                      RVLSafeWriteCheck *Check = nullptr);

// Whether the script FileName is complete (RVLIsCompleteScriptFile; a file that cannot be opened
// counts as complete). Where it is not, Version names the newest complete version that saves
// left beside it (RVLCompleteVersionBeside), or is empty where there is none.
bool RVLIsCompleteScript(const std::string &FileName, std::string &Version);

// Reads a whole regular file without ever blocking on a FIFO or a device. Returns false with
// Error naming the file and the reason for a missing file, a folder or anything else that is not
// a regular file, and a failed read.
bool RVLReadRegularFile(const std::string &FileName, std::string &Bytes, std::string &Error);
// The same, reading no more than the first MaxBytes bytes; FullSize is the whole file's size, and
// Identity, where given, the identity of the file read.
bool RVLReadRegularFileHead(const std::string &FileName, std::size_t MaxBytes, std::string &Bytes,
                            std::size_t &FullSize, std::string &Error,
                            PFileIdentity *Identity = nullptr);

} // namespace RVL
