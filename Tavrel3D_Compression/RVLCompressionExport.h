#pragma once

// Marks what the compression library exports; everything else stays hidden.
#define TAVREL3D_COMPRESSION_API __attribute__((visibility("default")))
