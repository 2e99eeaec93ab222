#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentPattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PPigmentPattern::PPigmentPattern(PBlendMapPigmentBody &AOwner)
    : FPattern(ptAgate), FOwner(&AOwner) {}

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
  // Debt: the average kind is to be ignored while the owning body holds a colour map; the
  // blend-map bodies do not exist yet, so every kind is stored until they do.
  FPattern = rhs;
}

} // namespace RVL
