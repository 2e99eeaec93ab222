#pragma once

// The files a save makes beside the file it replaces: their names, the claim on a temporary's name
// while the save uses it, and the sweep of those that stopped saves left behind. Internal to the
// kernel, not part of its public headers.

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace RVL {
namespace FileSaving {

// The folder part of a path, with its slash; "" for a bare name.
std::string FolderOf(const std::string &Path);

// The name without its folders.
std::string BaseNameOf(const std::string &Path);

// File's name followed by Extension, cut where it would pass the system's limit on names: on a
// whole UTF-8 character, followed by "~" and a hash of the whole name before Extension.
std::string NameWithExtension(const std::string &FileName, const std::string &Extension);

// What a temporary of the file named Base (without folders) is named after: Base itself where
// the temporary's name stays within the system's limit on names; else Base's first bytes and a
// hash of the whole name, so that the temporaries of each file still have names of their own.
std::string TemporaryStem(const std::string &Base);

// Whether Entry is a temporary of a save of the file named Base (without folders), and of which
// process: "<stem>.saving-<pid>-<random letters>w<start>w<boot>", with the saver's mark, and
// those of older saves, which tell its id alone: "<stem>.saving-<pid>",
// "<stem>.saving-<pid>-<n>", "<stem>.saving-<pid>-<random letters>" and "Base.<pid>.saving",
// the name the kernel's save once used. The stem is TemporaryStem(Base), or Base cut as older
// saves cut it.
bool IsTemporaryOf(const std::string &Entry, const std::string &Base,
                   Platform::PProcessMark &Owner);

// Gives up the claim on a temporary's name (MakeTemporary, CreateTemporary) once the file under
// it is gone or renamed: the sweep then no longer spares that name.
void ReleaseTemporaryName(const std::string &Name);

// Makes a new file under a new temporary name of File with Make, which returns -1 with errno
// EEXIST where the name is taken (as open with O_CREAT | O_EXCL and link do); another name is
// tried then. Returns what Make returned, with Name holding the claimed name; -1 with errno set
// and Name empty when nothing was made.
int MakeTemporary(const std::string &File, const std::function<int(const std::string &)> &Make,
                  std::string &Name);

// Opens a temporary file of File, created for this save alone and never through a link.
int CreateTemporary(const std::string &File, int Flags, mode_t Mode, std::string &Name);

// Removes the temporaries that saves of Folder + Base by processes now gone left behind: this
// user's own alone, never a file another user put there, and never through a link. While the
// file itself is incomplete (FileComplete false), a complete one stays: it may be the only
// complete version left.
void SweepStaleTemporaries(const std::string &Folder, const std::string &Base, bool FileComplete,
                           const PFileReplacement::TCompleteCheck &Complete);

} // namespace FileSaving
} // namespace RVL
