/*
 * Ties a pattern choice to the blend-map texture body that owns it, held as a plain pointer; Save
 * and Load put the base data first, then the kind as an int.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexturePattern.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PTexturePattern::PTexturePattern(PBlendMapTextureBody &AOwner)
    : FPattern(ptAgate), FOwner(&AOwner) {}

// The pattern comes from Source but the owner from the argument, so a copy can be placed under
// another body; Clone passes its own owner again.
PTexturePattern::PTexturePattern(PBlendMapTextureBody &AOwner, const PTexturePattern &Source)
    : PCustomPattern(Source), FPattern(Source.FPattern), FOwner(&AOwner) {}

PTexturePattern::~PTexturePattern() noexcept(false) {}

std::uint32_t PTexturePattern::Identifier() const { return idTexturePattern; }

void PTexturePattern::Save(PFiler &filer) const {
  PCustomPattern::Save(filer);
  filer << static_cast<int>(FPattern);
}

void PTexturePattern::Load(PFiler &filer) {
  PCustomPattern::Load(filer);
  FPattern = static_cast<Pattern_Type>(ReadKind(filer));
}

PTexturePattern *PTexturePattern::Clone() const { return new PTexturePattern(*FOwner, *this); }

void PTexturePattern::ExportPov(PPovStream &S) const { ExportKind(S, FPattern, nullptr); }

void PTexturePattern::SetPattern(Pattern_Type rhs) { FPattern = rhs; }

} // namespace RVL
