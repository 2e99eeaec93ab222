/*
 * Joins four collections of solids into one sequence without storing a combined list, so counts
 * and lookups always reflect the collections as they are. Both lookups must visit the blocks in
 * the same order, or a solid's place and the first match for a name would disagree.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

PSolids::PSolids(PScene &AScene)
    : FFiniteParametricSolids(AScene), FInfiniteParametricSolids(AScene),
      FFiniteImplicitSolids(AScene), FInfiniteImplicitSolids(AScene) {}

PSolids::~PSolids() = default;

int PSolids::Count() const {
  return FFiniteParametricSolids.Count() + FFiniteImplicitSolids.Count() +
         FInfiniteParametricSolids.Count() + FInfiniteImplicitSolids.Count();
}

PSolid *PSolids::operator[](int Index) const {
  if (Index >= 0) {
    if (Index < FFiniteParametricSolids.Count())
      return FFiniteParametricSolids[Index];
    // Makes Index relative to the next block. With counts 2, 1, 3 and 0, Index 4 becomes 2, then
    // 1, and yields the second infinite parametric solid.
    Index -= FFiniteParametricSolids.Count();
    if (Index < FFiniteImplicitSolids.Count())
      return FFiniteImplicitSolids[Index];
    Index -= FFiniteImplicitSolids.Count();
    if (Index < FInfiniteParametricSolids.Count())
      return FInfiniteParametricSolids[Index];
    Index -= FInfiniteParametricSolids.Count();
    if (Index < FInfiniteImplicitSolids.Count())
      return FInfiniteImplicitSolids[Index];
  }
  RVL_THROW("index out of bounds");
}

PSolid *PSolids::operator[](const std::string &Name) const {
  if (PSolid *Solid = FFiniteParametricSolids[Name])
    return Solid;
  if (PSolid *Solid = FFiniteImplicitSolids[Name])
    return Solid;
  if (PSolid *Solid = FInfiniteParametricSolids[Name])
    return Solid;
  // The last block's result is returned untested, so its null means not found.
  return FInfiniteImplicitSolids[Name];
}

} // namespace RVL
