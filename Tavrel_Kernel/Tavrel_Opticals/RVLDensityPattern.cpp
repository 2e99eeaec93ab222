#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityPattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PDensityPattern::PDensityPattern(PBlendMapDensityBody &AOwner)
    : FPattern(ptAgate), FOwner(&AOwner) {}

PDensityPattern::PDensityPattern(PBlendMapDensityBody &AOwner, const PDensityPattern &Source)
    : PCustomPattern(Source), FPattern(Source.FPattern), FOwner(&AOwner) {}

PDensityPattern::~PDensityPattern() noexcept(false) {}

std::uint32_t PDensityPattern::Identifier() const { return idDensityPattern; }

void PDensityPattern::Save(PFiler &filer) const {
  PCustomPattern::Save(filer);
  filer << static_cast<int>(FPattern);
}

void PDensityPattern::Load(PFiler &filer) {
  PCustomPattern::Load(filer);
  int Stored = 0;
  filer >> Stored;
  FPattern =
      static_cast<Pattern_Type>(static_cast<std::int8_t>(static_cast<std::uint8_t>(Stored & 0xFF)));
}

PDensityPattern *PDensityPattern::Clone() const { return new PDensityPattern(*FOwner, *this); }

void PDensityPattern::ExportPov(PPovStream &S) const { ExportKind(S, FPattern, nullptr); }

void PDensityPattern::SetPattern(Pattern_Type rhs) {
  // TODO(bodies): ignore ptAverage while FOwner->ColorMap() != nullptr, once the body exists.
  FPattern = rhs;
}

} // namespace RVL
