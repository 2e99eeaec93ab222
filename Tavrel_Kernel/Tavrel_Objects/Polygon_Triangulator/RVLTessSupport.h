#pragma once

// What the GLU tessellator's users share: vertex numbers passed through GLU as vertex data, and
// the tessellator's owner. Internal to the kernel.

#include <GL/glu.h>

#include <cstdint>

namespace RVL {
namespace TessSupport {

// GLU hands vertex data back unchanged: vertex numbers travel as pointers.
inline void *AsVertexData(std::uint32_t n) {
  return reinterpret_cast<void *>(static_cast<std::uintptr_t>(n));
}
inline std::uint32_t VertexNumber(const void *p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

struct PTessDeleter {
  void operator()(GLUtesselator *t) const { gluDeleteTess(t); }
};

} // namespace TessSupport
} // namespace RVL
