#pragma once

#include <cstdint>

namespace RVL {

// The kind of a declared value, as arrays record it for their elements and as messages name it.
enum PPovElementKind : std::uint8_t {
  atArray = 0,
  atCamera = 1,
  atColor = 2,
  atColorMap = 3,
  atDensity = 4,
  atDensityMap = 5,
  atFinish = 6,
  atFloat = 7,
  atFog = 8,
  atInterior = 9,
  atMaterial = 10,
  atMedia = 11,
  atNormal = 12,
  atNormalMap = 13,
  atObject = 14,
  atPigment = 15,
  atPigmentMap = 16,
  atRainbow = 17,
  atSkySphere = 18,
  atSlopeMap = 19,
  atString = 20,
  atTexture = 21,
  atTextureMap = 22,
  atTransform = 23,
  atUnknown = 24, // no element stored yet
  atVector = 25
};

} // namespace RVL
