#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"

#include <string>

namespace RVL {

class PFiniteImplicitSolid;
class PFiniteParametricSolid;
class PInfiniteImplicitSolid;
class PInfiniteParametricSolid;
class PScene;
class PSolid;

// The scene's indexes of its solids, one per kind, presented as one sequence: the finite
// parametric solids first, then the finite implicit, the infinite parametric and the infinite
// implicit ones, each block in its own order. Solids enter and leave through the index of
// their own kind (as their SetScene moves them); this owns no solid and is never saved.
class TAVREL3D_KERNEL_API PSolids {
public:
  explicit PSolids(PScene &AScene);
  PSolids(const PSolids &) = delete;
  PSolids &operator=(const PSolids &) = delete;
  // Leaves every solid untouched.
  ~PSolids();

  // The sum of the four counts.
  int Count() const;
  // The solid at Index in the combined order; PException "index out of bounds" outside
  // 0 .. Count() - 1.
  PSolid *operator[](int Index) const;
  // The first solid named Name exactly, in the combined order; null when none.
  PSolid *operator[](const std::string &Name) const;

  PModelCollection<PFiniteParametricSolid> &FiniteParametricSolids() {
    return FFiniteParametricSolids;
  }
  const PModelCollection<PFiniteParametricSolid> &FiniteParametricSolids() const {
    return FFiniteParametricSolids;
  }
  PModelCollection<PInfiniteParametricSolid> &InfiniteParametricSolids() {
    return FInfiniteParametricSolids;
  }
  const PModelCollection<PInfiniteParametricSolid> &InfiniteParametricSolids() const {
    return FInfiniteParametricSolids;
  }
  PModelCollection<PFiniteImplicitSolid> &FiniteImplicitSolids() { return FFiniteImplicitSolids; }
  const PModelCollection<PFiniteImplicitSolid> &FiniteImplicitSolids() const {
    return FFiniteImplicitSolids;
  }
  PModelCollection<PInfiniteImplicitSolid> &InfiniteImplicitSolids() {
    return FInfiniteImplicitSolids;
  }
  const PModelCollection<PInfiniteImplicitSolid> &InfiniteImplicitSolids() const {
    return FInfiniteImplicitSolids;
  }

private:
  PModelCollection<PFiniteParametricSolid> FFiniteParametricSolids;
  PModelCollection<PInfiniteParametricSolid> FInfiniteParametricSolids;
  PModelCollection<PFiniteImplicitSolid> FFiniteImplicitSolids;
  PModelCollection<PInfiniteImplicitSolid> FInfiniteImplicitSolids;
};

} // namespace RVL
