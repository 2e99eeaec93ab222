#pragma once

// Marks the classes and functions that the controls library exports to the program and the
// plug-ins; everything else in the library stays hidden (the build sets hidden visibility).
#define TAVREL3D_CONTROLS_API __attribute__((visibility("default")))
