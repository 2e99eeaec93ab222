#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <cstdint>
#include <exception>
#include <string>

namespace RVL {

struct PSceneFileRefusal;

// The kind of item of a class id as the program names it in its tree and menus, in lower case
// ("sphere", "height field", "pigment", "scene"); empty for the parts of items that a user never
// meets on their own (parameters, bodies, tracks) and for an id that no class has.
TAVREL3D_KERNEL_API std::string ItemKindName(std::uint32_t Id);
// Whether a class of the kernel writes chunks under the id.
TAVREL3D_KERNEL_API bool IsKnownClassId(std::uint32_t Id);

// A count as a user reads it, the digits in groups of three: "3,912".
TAVREL3D_KERNEL_API std::string GroupedNumber(std::uint64_t Value);

// Why the scene file Name could not be read, in a user's words: what is wrong and where, the
// byte of the file and the kind of item being read ("The file s.rvl is damaged: it ends at byte
// 3,912 in the middle of a sphere."). Fault is the reading filer's ReadFault(), Error what the
// read threw (null for anything but a std::exception). Never names a class, a source file or an
// exception; a name read from the file is shown with every byte outside printable ASCII escaped.
TAVREL3D_KERNEL_API std::string DamagedFileText(const std::string &Name,
                                                const PFiler::PReadFault &Fault,
                                                const std::exception *Error);
// The same failure for the log: the exception's own text and the fault's kind, byte and class
// ids in hexadecimal.
TAVREL3D_KERNEL_API std::string DamagedFileLogText(const std::string &Name,
                                                   const PFiler::PReadFault &Fault,
                                                   const std::exception *Error);
// What the readers show for a file that failed while it was read: the caption "File Corrupted",
// the file-corrupted window's two texts, then DamagedFileText on a line of its own; Log holds
// DamagedFileLogText.
TAVREL3D_KERNEL_API PSceneFileRefusal DamagedFileRefusal(const std::string &Name,
                                                         const PFiler::PReadFault &Fault,
                                                         const std::exception *Error);

} // namespace RVL
