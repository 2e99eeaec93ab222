#pragma once

// What a reader offers in place of a file that does not read whole (a scene, a script): the last
// complete version that saves of it left beside it, which PFileReplacement keeps.

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <string>

namespace RVL {

// The newest complete version of the file FileName (links followed) that saves left beside it:
// its backup, a backup kept under another name, or the copy or the new content of a save that
// was stopped. Only files of this user, of the file's owner or of a user who may write the file
// count (who could as well have written that content into the file): a file anyone else put
// there, whatever its name and time, is never named. Empty where there is none.
TAVREL3D_KERNEL_API std::string
RVLCompleteVersionBeside(const std::string &FileName,
                         const PFileReplacement::TCompleteCheck &Complete);

// The question that offers Version, the complete version beside the file FileName that does not
// read whole (RVLCompleteVersionBeside), in its place: "The file <name> is incomplete or damaged.
// Its last complete version is <version>, beside it.\nOpen <version>?", the version followed by
// " (a file of user <owner>)" where it is not this user's. Its caption is
// RVLCompleteVersionCaption. Names without their folders.
TAVREL3D_KERNEL_API std::string RVLCompleteVersionQuestion(const std::string &FileName,
                                                           const std::string &Version);
inline constexpr const char *RVLCompleteVersionCaption = "Complete Version Found";

} // namespace RVL
