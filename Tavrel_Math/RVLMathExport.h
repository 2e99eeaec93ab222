#pragma once

// Marks the classes and functions that the math library exports to the kernel, the program and
// the plug-ins; everything else in the library stays hidden (the build sets hidden visibility).
#define TAVREL3D_MATH_API __attribute__((visibility("default")))
