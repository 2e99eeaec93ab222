/*
 * Fetches a shape's smooth or flat drawing on first need and holds it until Clear.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLGeometryCache.h"

namespace RVL {

void PShadedDrawings::Draw(bool Lighting, bool Smooth, const PFind &Find) {
  if (!Lighting && (FSmooth != nullptr || FFlat != nullptr)) {
    (FSmooth != nullptr ? *FSmooth : *FFlat).Draw(false);
    return;
  }
  const bool SmoothDrawing = Smooth || !Lighting;
  // A reference, so the assignment below fills the member and later draws skip Find.
  std::shared_ptr<const PSharedTessellation> &Held = SmoothDrawing ? FSmooth : FFlat;
  if (Held == nullptr)
    Held = Find(SmoothDrawing);
  Held->Draw(Lighting);
}

void PShadedDrawings::Clear() {
  FSmooth.reset();
  FFlat.reset();
}

} // namespace RVL
