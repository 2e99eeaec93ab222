/*
 * Holds a single colour as the content of a density, together with at most one wave modifier that
 * it owns. The nested interface offers the modifier to generic code as a verb, a child and an
 * insertion target, and passes each change on to the body. Attaching and detaching all run through
 * SetWaveModifier, which does not delete the modifier it lets go; the destructor does that itself.
 * Saving writes the modifier only when there is one, and loading looks at the next chunk to find
 * out.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorDensityBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

using OpticalsShared::WaveModifierVerb;

} // namespace

PSolidColorDensityBody::PInterface::PInterface(PSolidColorDensityBody &AOwner,
                                               const POpticalInterfaceInfo &AInfo)
    : PDensityBody::PInterface(AInfo), FOwner(AOwner) {}

PSolidColorDensityBody::PInterface::PInterface(PSolidColorDensityBody &AOwner,
                                               const PInterface &rhs)
    : PDensityBody::PInterface(rhs), FOwner(AOwner) {}

PSolidColorDensityBody::PInterface::~PInterface() {}

PSolidColorDensityBody *PSolidColorDensityBody::PInterface::Owner() const { return &FOwner; }

void PSolidColorDensityBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  // The body's own verb is added before those of the base class, so it comes ahead of them in the
  // list.
  Verbs.CustomAttributeVerbs.emplace_back(WaveModifierVerb, idWaveModifier);
  PDensityBody::PInterface::LoadVerbs(Verbs);
}

bool PSolidColorDensityBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  // The verb is available exactly while the slot is free, in step with CanInsertWaveModifier for a
  // new modifier.
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  return PDensityBody::PInterface::GetVerbStatus(Verb);
}

void PSolidColorDensityBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  // Inserting the modifier already held is a no-op, not an error, so this test must come before
  // the one that throws.
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  // From here on the body owns rhs and deletes it in its destructor, so rhs must be a heap object
  // that nothing else deletes.
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PSolidColorDensityBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  // Mirrors InsertWaveModifier: what would throw there is reported here as irOccupied with index
  // -1, and the modifier already held counts as acceptable.
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

POptical *PSolidColorDensityBody::PInterface::Children(int Index) const {
  if (Index == 0 && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PDensityBody::PInterface::Children(Index - ChildCount());
}

int PSolidColorDensityBody::PInterface::ChildCount() const {
  return FOwner.WaveModifier() != nullptr ? 1 : 0;
}

// Hands the body to the parser method for its concrete type, so the caller needs no type test. The
// parent passed in must be the one the body is attached to.
POpticalAttribute *PSolidColorDensityBody::PInterface::InvokeParser(PDensity *Parent,
                                                                    PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseSolidColorDensityBody(Parent, &FOwner);
}

bool PSolidColorDensityBody::PInterface::GetColor(PModelColor &Color) {
  Color = FOwner.Color;
  return true;
}

PSolidColorDensityBody::PSolidColorDensityBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FInterface(*this, AInfo), Color(0.0f) {}

// FWaveModifier starts as null so that SetWaveModifier finds no previous modifier to replace. The
// modifier is cloned because each body deletes its own; a shared pointer would be deleted twice.
PSolidColorDensityBody::PSolidColorDensityBody(const PSolidColorDensityBody &rhs)
    : PDensityBody(rhs), FWaveModifier(nullptr), FInterface(*this, rhs.FInterface),
      Color(rhs.Color) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
}

PSolidColorDensityBody::~PSolidColorDensityBody() noexcept(false) {
  // The pointer is kept in Old because detaching clears the field. Detaching comes before the
  // delete, so SetWaveModifier never works on a destroyed object.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
}

std::uint32_t PSolidColorDensityBody::Identifier() const { return idSolidColorDensityBody; }

void PSolidColorDensityBody::Save(PFiler &filer) const {
  PDensityBody::Save(filer);
  filer << Color;
  // No flag marks a missing modifier; Load tells the cases apart by the chunk id that follows the
  // colour.
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PSolidColorDensityBody::Load(PFiler &filer) {
  PDensityBody::Load(filer);
  filer >> Color;
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    // The unique_ptr frees the new modifier if attaching it throws.
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    // Ownership is given up before the read starts. The body already holds the modifier by then,
    // so if the read throws, only the body's destructor deletes it.
    filer >> *Made.release();
  }
}

void PSolidColorDensityBody::ExportPov(PPovStream &S) const {
  S.Indent() << kwColor << " ";
  Color.ExportPov(S, false);
  S << "\n";
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PSolidColorDensityBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // The null test matters when the body has no modifier: a null rhs would equal the null field. A
  // match is only detached and stays alive; anything else is left to the base class.
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PDensityBody::DoRemoveCustomAttribute(rhs);
}

PSolidColorDensityBody *PSolidColorDensityBody::Clone() const {
  return new PSolidColorDensityBody(*this);
}

void PSolidColorDensityBody::SetWaveModifier(PWaveModifier *rhs) {
  // The field is handed over together with the new value, so the exchange happens in one place for
  // insertion, loading, copying, removal and destruction.
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

} // namespace RVL
