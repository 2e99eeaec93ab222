#pragma once

// Menu words and helpers that several opticals share; internal to the kernel, not part of its
// public headers.

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <cstdint>

namespace RVL {
namespace OpticalsShared {

inline constexpr const char *Separator = "-";
inline constexpr const char *TransformVerb = "transform";
inline constexpr const char *UVMappingVerb = "uv_mapping";
inline constexpr const char *WaveModifierVerb = "wave modifier";
inline constexpr const char *ColorMapVerb = "color_map";
inline constexpr const char *TurbulenceVerb = "classical turbulence";
inline constexpr const char *BlackHoleVerb = "warp black hole";
inline constexpr const char *MappingVerb = "warp mapping";
inline constexpr const char *RepeatVerb = "warp repeat";
inline constexpr const char *WarpTurbulenceVerb = "warp turbulence";
inline constexpr const char *PigmentVerb = "pigment";
inline constexpr const char *NormalVerb = "normal";
inline constexpr const char *NormalModifierVerb = "normal modifier";
inline constexpr const char *DensityVerb = "density";

// The keyword of each image type, indexed by Bitmap_Type.
inline constexpr Key_Word BitmapKeyWords[] = {kwGif, kwTga,  kwIff,  kwPpm, kwPgm,
                                              kwPng, kwJpeg, kwTiff, kwSys};

inline bool IsTextureChunkId(std::uint32_t Id) {
  return Id == idPatternedTexture || Id == idNonPatternedTexture || Id == idMaterialMapTexture;
}

// The writers' lower bound of the brick sizes and mortar; a value that is not a number fails
// the comparison and takes the bound too.
inline float AtLeastMinimum(float Value) { return Value >= 0.001f ? Value : 0.001f; }

} // namespace OpticalsShared
} // namespace RVL
