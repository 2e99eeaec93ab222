#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalPattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapNormalBody.h"

namespace RVL {

PNormalPattern::PNormalPattern(PBlendMapNormalBody &AOwner)
    : FOwner(&AOwner), FPattern(ptAgate), FCoords(1.0f), FSize(0.1f), FBumpDepth(1.0f),
      FUseCoords(false) {}

PNormalPattern::PNormalPattern(PBlendMapNormalBody &AOwner, const PNormalPattern &Source)
    : PCustomPattern(Source), FOwner(&AOwner), FPattern(Source.FPattern), FCoords(Source.FCoords),
      FSize(Source.FSize), FBumpDepth(Source.FBumpDepth), FUseCoords(Source.FUseCoords) {}

PNormalPattern::~PNormalPattern() noexcept(false) {}

std::uint32_t PNormalPattern::Identifier() const { return idNormalPattern; }

void PNormalPattern::Save(PFiler &filer) const {
  PCustomPattern::Save(filer);
  filer << static_cast<int>(FPattern) << FCoords << FSize << FBumpDepth << FUseCoords;
}

void PNormalPattern::Load(PFiler &filer) {
  PCustomPattern::Load(filer);
  FPattern = static_cast<Pattern_Type>(ReadKind(filer));
  filer >> FCoords >> FSize >> FBumpDepth >> FUseCoords;
}

PNormalPattern *PNormalPattern::Clone() const { return new PNormalPattern(*FOwner, *this); }

void PNormalPattern::ExportPov(PPovStream &S) const {
  if (FPattern == ptFacets) {
    S.Indent() << kwFacets << ", " << FBumpDepth << "\n";
    if (FUseCoords)
      S.Indent() << kwCoords << " " << FCoords << "\n";
    // The renderer's facets use their size also with coords: a size of its own follows them.
    if (!FUseCoords || FSize != 0.1f)
      S.Indent() << kwSize << " " << FSize << "\n";
    return;
  }
  // Past the facets, a kind is one higher than the same kind of the other patterns.
  const int Kind = FPattern < ptFacets ? FPattern : FPattern - 1;
  ExportKind(S, Kind, &FBumpDepth);
}

void PNormalPattern::SetPattern(Pattern_Type rhs) {
  // An average pattern takes no slope map, so the kind cannot become one while the body holds
  // a slope map.
  if (rhs == ptAverage && FOwner->SlopeMap() != nullptr)
    return;
  FPattern = rhs;
}

} // namespace RVL
