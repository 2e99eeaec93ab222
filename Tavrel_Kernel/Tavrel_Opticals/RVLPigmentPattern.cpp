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
  int Stored = 0;
  filer >> Stored;
  FPattern =
      static_cast<Pattern_Type>(static_cast<std::int8_t>(static_cast<std::uint8_t>(Stored & 0xFF)));
}

PPigmentPattern *PPigmentPattern::Clone() const { return new PPigmentPattern(*FOwner, *this); }

void PPigmentPattern::ExportPov(PPovStream &S) const { ExportKind(S, FPattern, nullptr); }

void PPigmentPattern::SetPattern(Pattern_Type rhs) {
  // TODO(bodies): ignore ptAverage while FOwner->ColorMap() != nullptr, once the body exists.
  FPattern = rhs;
}

} // namespace RVL
