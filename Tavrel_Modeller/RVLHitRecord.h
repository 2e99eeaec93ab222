#pragma once

#include <cstdint>

namespace RVL {

// One usable hit of a pick: the pick name and the hit's minimum depth (the third field stays
// -1). Hits order by their minimum depth taken as an unsigned value, nearest first, as OpenGL
// writes depths as unsigned integers.
struct PHitRecord {
  std::int32_t Name = -1;
  std::int32_t MinDepth = -1;
  std::int32_t Reserved = -1;

  bool operator<(const PHitRecord &rhs) const {
    return static_cast<std::uint32_t>(MinDepth) < static_cast<std::uint32_t>(rhs.MinDepth);
  }
};

} // namespace RVL
