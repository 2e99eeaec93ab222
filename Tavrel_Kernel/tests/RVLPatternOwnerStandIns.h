#pragma once

// The blend-map bodies that own the typed patterns come with a later part of the kernel, which
// only refers to them so far; until then the tests give the patterns these empty stand-ins as
// owners. This header goes when the bodies land.

namespace RVL {

class PBlendMapDensityBody {};
class PBlendMapTextureBody {};

} // namespace RVL
