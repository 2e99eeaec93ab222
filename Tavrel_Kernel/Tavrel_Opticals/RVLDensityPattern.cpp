/*
 * Holds which pattern a blend-map density body uses, on top of the parameters that PCustomPattern
 * keeps, saves and loads. The owner is a plain pointer back to the body, and SetPattern reads the
 * body's colour map through it before it takes a new kind.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityPattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PDensityPattern::PDensityPattern(PBlendMapDensityBody &AOwner)
    : FPattern(ptAgate), FOwner(&AOwner) {}

// The owner comes from AOwner and not from Source, so that the pattern of a copied body asks its
// own body for the colour map.
PDensityPattern::PDensityPattern(PBlendMapDensityBody &AOwner, const PDensityPattern &Source)
    : PCustomPattern(Source), FPattern(Source.FPattern), FOwner(&AOwner) {}

PDensityPattern::~PDensityPattern() noexcept(false) {}

std::uint32_t PDensityPattern::Identifier() const { return idDensityPattern; }

void PDensityPattern::Save(PFiler &filer) const {
  PCustomPattern::Save(filer);
  filer << static_cast<int>(FPattern);
}

void PDensityPattern::Load(PFiler &filer) {
  // The base block comes first, as Save writes it; the kind follows it in the stream.
  PCustomPattern::Load(filer);
  FPattern = static_cast<Pattern_Type>(ReadKind(filer));
}

PDensityPattern *PDensityPattern::Clone() const { return new PDensityPattern(*FOwner, *this); }

void PDensityPattern::ExportPov(PPovStream &S) const { ExportKind(S, FPattern, nullptr); }

void PDensityPattern::SetPattern(Pattern_Type rhs) {
  // An average pattern blends densities only: the body's colour map would be left unused.
  if (rhs == ptAverage && FOwner->ColorMap() != nullptr)
    return;
  FPattern = rhs;
}

} // namespace RVL
