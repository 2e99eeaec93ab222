/*
 * Holds the pattern kind of a blend map pigment body, stores it after the base data and exports
 * it. It keeps a pointer to that body because SetPattern must ask for its colour map before
 * changing the kind.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentPattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"

namespace RVL {

PPigmentPattern::PPigmentPattern(PBlendMapPigmentBody &AOwner)
    : FPattern(ptAgate), FOwner(&AOwner) {}

// The owner is AOwner and not the source's, so a copied body can name itself as owner; Clone keeps
// the present owner.
PPigmentPattern::PPigmentPattern(PBlendMapPigmentBody &AOwner, const PPigmentPattern &Source)
    : PCustomPattern(Source), FPattern(Source.FPattern), FOwner(&AOwner) {}

PPigmentPattern::~PPigmentPattern() noexcept(false) {}

std::uint32_t PPigmentPattern::Identifier() const { return idPigmentPattern; }

void PPigmentPattern::Save(PFiler &filer) const {
  PCustomPattern::Save(filer);
  filer << static_cast<int>(FPattern);
}

void PPigmentPattern::Load(PFiler &filer) {
  PCustomPattern::Load(filer);
  FPattern = static_cast<Pattern_Type>(ReadKind(filer));
}

PPigmentPattern *PPigmentPattern::Clone() const { return new PPigmentPattern(*FOwner, *this); }

void PPigmentPattern::ExportPov(PPovStream &S) const { ExportKind(S, FPattern, nullptr); }

void PPigmentPattern::SetPattern(Pattern_Type rhs) {
  // An average pattern takes no colour map, so the kind cannot become one while the body holds
  // a colour map.
  if (rhs == ptAverage && FOwner->ColorMap() != nullptr)
    return;
  FPattern = rhs;
}

} // namespace RVL
