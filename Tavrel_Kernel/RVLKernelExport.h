#pragma once

// Marks the classes, class templates and functions that the kernel exports to the program and
// the plug-ins; everything else in the library stays hidden (the build sets hidden visibility).
// A program that links no kernel and compiles one of its units in (the renderer host) keeps
// that unit's names hidden, so that they are never taken for the kernel's own where both meet.
#ifdef TAVREL3D_KERNEL_COMPILED_IN
#define TAVREL3D_KERNEL_API
#else
#define TAVREL3D_KERNEL_API __attribute__((visibility("default")))
#endif
