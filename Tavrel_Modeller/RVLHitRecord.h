#pragma once

#include <cstdint>

namespace RVL {

// One hit of a pick: the OpenGL selection name under which the object or inner object was drawn
// and the hit's minimum depth (the third field stays -1). Hits order by their minimum depth
// taken as an unsigned value, nearest first, as OpenGL writes depths as unsigned integers: a
// depth past the middle of the range is a negative int but a far hit.
class PHitRecord {
public:
  PHitRecord() = default;
  PHitRecord(const PHitRecord &rhs) = default;
  PHitRecord &operator=(const PHitRecord &rhs) = default;
  ~PHitRecord() = default;

  std::int32_t HitName = -1;
  std::int32_t MinDepth = -1;
  std::int32_t Reserved = -1;

  bool operator<(const PHitRecord &rhs) const {
    return static_cast<std::uint32_t>(MinDepth) < static_cast<std::uint32_t>(rhs.MinDepth);
  }
};

} // namespace RVL
