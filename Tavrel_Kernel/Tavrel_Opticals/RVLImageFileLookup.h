#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <string>

namespace RVL {

class PScene;

// Whether the image that a script names can be found where the renderer looks for it: the name
// as stored (a relative name from the working folder), and a relative name also in the folder of
// the scene's file. Scene may be null.
TAVREL3D_KERNEL_API bool ImageFileExists(const std::string &Name, const PScene *Scene);

} // namespace RVL
