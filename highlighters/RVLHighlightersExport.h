#pragma once

// Marks what the highlighters library exports to the program and the plug-ins.
#define TAVREL3D_HIGHLIGHTERS_API __attribute__((visibility("default")))
