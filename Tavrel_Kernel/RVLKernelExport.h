#pragma once

// Marks the classes, class templates and functions that the kernel exports to the program and
// the plug-ins; everything else in the library stays hidden (the build sets hidden visibility).
// A module that compiles a kernel unit in (the GUI extension, the renderer host) defines it empty:
// its copy stays its own, never one exported beside the kernel's into a process that has both.
#ifndef TAVREL3D_KERNEL_API
#define TAVREL3D_KERNEL_API __attribute__((visibility("default")))
#endif
