#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// The drawings that shapes of equal sizes share: the cache that finds a drawing by the values
// that decide it, each kind's cache, and the smooth and flat pair a shape holds from it.

namespace RVL {

// Geometry that a few values of a shape decide (a torus's radii, a superellipsoid's exponents),
// shared by every shape of the kind whose values are the same to the bit, so that a scene of many
// equal shapes holds one copy. A shape holds its copy by its pointer; the last one to let go of a
// copy frees it. Usable from several threads. A kind keeps its cache for the life of the program
// (made with new and never deleted), since shapes held by other statics may let go at exit.
template <typename Value, std::size_t Size> class PGeometryCache {
public:
  using PKey = std::array<float, Size>;

  // The geometry for Key, made by Make() (which returns a Value) when no shape holds one. Make
  // runs under the cache's lock: it may not ask this cache again.
  template <typename Maker> std::shared_ptr<const Value> Find(const PKey &Key, const Maker &Make) {
    PBits Bits;
    std::memcpy(Bits.data(), Key.data(), sizeof Bits);
    std::lock_guard<std::mutex> Lock(FMutex);
    const auto Found = FEntries.find(Bits);
    if (Found != FEntries.end())
      if (std::shared_ptr<const Value> Held = Found->second.lock())
        return Held;
    std::shared_ptr<const Value> Made(new Value(Make()), [this, Bits](const Value *Gone) {
      Forget(Bits);
      delete Gone;
    });
    FEntries[Bits] = Made;
    return Made;
  }

  // The sets of values whose geometry some shape holds.
  std::size_t HeldCount() const {
    std::lock_guard<std::mutex> Lock(FMutex);
    std::size_t Held = 0;
    for (const auto &Entry : FEntries)
      Held += Entry.second.expired() ? 0 : 1;
    return Held;
  }

private:
  // The values to the bit, so that 0 and -0 differ and each value equals itself.
  using PBits = std::array<std::uint32_t, Size>;
  static_assert(sizeof(float) == sizeof(std::uint32_t), "a float is 32 bits");

  // A copy just let go of: its entry goes unless a shape has made the values' geometry anew.
  void Forget(const PBits &Bits) {
    std::lock_guard<std::mutex> Lock(FMutex);
    const auto Found = FEntries.find(Bits);
    if (Found != FEntries.end() && Found->second.expired())
      FEntries.erase(Found);
  }

  mutable std::mutex FMutex;
  std::map<PBits, std::weak_ptr<const Value>> FEntries;
};

// The geometry cache of a kind, made for the life of the program. Kind (the kind's class id) keeps
// apart the caches of kinds whose values are alike.
template <std::uint32_t Kind, typename Value, std::size_t Size>
PGeometryCache<Value, Size> &KindGeometryCache() {
  static auto *const Cache = new PGeometryCache<Value, Size>;
  return *Cache;
}

// The drawings of a shape kind whose strips carry a normal for each vertex when shaded smoothly
// and one for each pair of vertices when shaded flat: found by the shape's values when a view
// first asks for them (in the kind's PGeometryCache) and let go when the values change. Without
// lighting either serves, drawn without normals.
class TAVREL3D_KERNEL_API PShadedDrawings {
public:
  // The drawing of the shape's values, smooth or flat.
  using PFind = std::function<std::shared_ptr<const PSharedTessellation>(bool Smooth)>;

  // Draws as the view's flags ask: with lighting, the smooth or the flat drawing with normals;
  // without, one drawing without them.
  void Draw(bool Lighting, bool Smooth, const PFind &Find);
  // Lets go of both drawings, when the shape's values have changed.
  void Clear();

private:
  std::shared_ptr<const PSharedTessellation> FSmooth;
  std::shared_ptr<const PSharedTessellation> FFlat;
};

} // namespace RVL
