#pragma once

// Marks the classes, class templates and functions that the kernel exports to the program and
// the plug-ins; everything else in the library stays hidden (the build sets hidden visibility).
#define TAVREL3D_KERNEL_API __attribute__((visibility("default")))
