#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

namespace RVL {

// Hands the memory the program freed back to the system, in the way of the allocator that serves
// the process: jemalloc where the program is linked with it (the program and its benchmarks in
// normal builds), glibc's malloc_trim otherwise (the sanitized builds and the tests). Unasked,
// both keep what a closed scene freed, and the program would stay at the size the scene reached.
TAVREL3D_KERNEL_API void ReturnFreedMemoryToSystem();

} // namespace RVL
