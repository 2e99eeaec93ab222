#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

namespace RVL {

// Puts the heap of this process in the system's large (2 MB) pages where the system gives them
// only to memory that asks. A scene of tens of thousands of objects is a heap of tens of
// megabytes built at once, and in 4 KB pages its building spends as long taking new pages as
// building: an import of 20,000 spheres in a fresh process runs in about two thirds of the time
// in large pages. The C library decides this only as a process starts, so the process is started
// again, at once, with the same arguments and the setting made; the setting is taken out of the
// environment again there, so that the programs it starts (the renderer) run as they would, and
// the heap's growth is moved on to a large page's boundary, so that its first megabytes too come
// in large pages.
// Call it first thing in main, before anything else is built. Nothing happens where the system
// gives large pages always or never, where the user set the C library's settings himself, in a
// build with the address sanitizer (which has its own heap) or when the start fails.
TAVREL3D_KERNEL_API void RVLUseLargeHeapPages(char **argv);

} // namespace RVL
