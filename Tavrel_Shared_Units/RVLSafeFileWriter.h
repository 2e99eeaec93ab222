#pragma once

#include <string>

namespace RVL {

// Writes a whole file so that a failure never costs the previous one: the bytes go to a temporary
// file beside the target, every write, the flush to disk and the close are checked, and only
// then is the temporary renamed over the target, which keeps the old file's permissions. With
// Backup, an existing target is first copied to the backup name (the target with its extension
// replaced by ".bak"), which replaces an older backup only once that copy is complete. Returns
// false with Error naming the file and the reason; the old file and its backup are then as they
// were.
bool RVLSafeWriteFile(const std::string &FileName, const std::string &Bytes, bool Backup,
                      std::string &Error);

// The backup name of a file: its extension replaced by ".bak" (appended when it has none), so
// two files that differ only in their extension share one backup.
std::string RVLBackupFileName(const std::string &FileName);

// Reads a whole regular file without ever blocking on a FIFO or a device. Returns false with
// Error naming the file and the reason for a missing file, a folder or anything else that is not
// a regular file, and a failed read.
bool RVLReadRegularFile(const std::string &FileName, std::string &Bytes, std::string &Error);

} // namespace RVL
