/*
 * Holds a single colour as the content of a pigment, plus an optional wave modifier that belongs
 * to the body. Requests from generic code arrive at the nested interface, which checks them and
 * forwards them to the body it refers to. The modifier slot changes only through SetWaveModifier,
 * and letting a modifier go does not destroy it, so the destructor detaches first and deletes
 * afterwards. The file format is the base data, the colour and then the modifier if present, and
 * Load depends on that order.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

using OpticalsShared::WaveModifierVerb;

} // namespace

PSolidColorPigmentBody::PInterface::PInterface(PSolidColorPigmentBody &AOwner,
                                               const POpticalInterfaceInfo &AInfo)
    : PPigmentBody::PInterface(AInfo), FOwner(AOwner) {}

PSolidColorPigmentBody::PInterface::PInterface(PSolidColorPigmentBody &AOwner,
                                               const PInterface &rhs)
    : PPigmentBody::PInterface(rhs), FOwner(AOwner) {}

PSolidColorPigmentBody::PInterface::~PInterface() {}

PSolidColorPigmentBody *PSolidColorPigmentBody::PInterface::Owner() const { return &FOwner; }

void PSolidColorPigmentBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  // Pairs the verb with the class id of the attribute it stands for; GetVerbStatus recognises it
  // by the same WaveModifierVerb constant.
  Verbs.CustomAttributeVerbs.emplace_back(WaveModifierVerb, idWaveModifier);
  PPigmentBody::PInterface::LoadVerbs(Verbs);
}

bool PSolidColorPigmentBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  // Only this verb is answered here, and any other goes to the base class, which added its own in
  // LoadVerbs.
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  return PPigmentBody::PInterface::GetVerbStatus(Verb);
}

void PSolidColorPigmentBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  // Re-inserting the current modifier returns quietly. Without this test it would reach the throw
  // below, although CanInsertWaveModifier accepts it.
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  // Ownership passes to the body, whose destructor deletes the modifier; the caller must not
  // delete it while it is attached.
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PSolidColorPigmentBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  // A different modifier in the slot blocks the insert. An empty slot or the same modifier gives
  // irOk with index 0, the position at which Children returns it.
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

POptical *PSolidColorPigmentBody::PInterface::Children(int Index) const {
  // The modifier, when present, is child 0. Without one, index 0 goes to the base class like any
  // other index.
  if (Index == 0 && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PPigmentBody::PInterface::Children(Index);
}

int PSolidColorPigmentBody::PInterface::ChildCount() const {
  return FOwner.WaveModifier() != nullptr ? 1 : 0;
}

POpticalAttribute *PSolidColorPigmentBody::PInterface::InvokeParser(PPigment *Parent,
                                                                    PAbstractParser &Parser) {
  // Both checks come before the parser is called, so it receives a body that is really attached to
  // the given pigment.
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseSolidColorPigmentBody(Parent, &FOwner);
}

bool PSolidColorPigmentBody::PInterface::GetColor(PModelColor &Color) {
  Color = FOwner.Color;
  return true;
}

PSolidColorPigmentBody::PSolidColorPigmentBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FInterface(*this, AInfo), Color(0.0f, 0.0f, 0.0f, 0.0f, 0.0f) {}

// The interface is bound to the new body, and the slot starts empty before the clone is attached.
// Cloning gives each body a modifier of its own, so editing or destroying one body leaves the
// other's intact.
PSolidColorPigmentBody::PSolidColorPigmentBody(const PSolidColorPigmentBody &rhs)
    : PPigmentBody(rhs), FWaveModifier(nullptr), FInterface(*this, rhs.FInterface),
      Color(rhs.Color) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
}

PSolidColorPigmentBody::~PSolidColorPigmentBody() noexcept(false) {
  // SetWaveModifier(nullptr) empties the slot, so the pointer has to be saved first or the
  // modifier could no longer be deleted. With no modifier, Old is null and the delete does
  // nothing.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
}

std::uint32_t PSolidColorPigmentBody::Identifier() const { return idSolidColorPigmentBody; }

void PSolidColorPigmentBody::Save(PFiler &filer) const {
  PPigmentBody::Save(filer);
  // The colour must precede the modifier, because Load reads it unconditionally before it looks
  // for the optional chunk.
  filer << Color;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PSolidColorPigmentBody::Load(PFiler &filer) {
  PPigmentBody::Load(filer);
  filer >> Color;
  // Files saved without a modifier have some other chunk id here, or none, and the slot is then
  // left as it was.
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    // The modifier is attached before its data is read. Made still owns it during this call, so a
    // throw here does not leak it.
    SetWaveModifier(Made.get());
    // release() runs before the read itself, leaving the body as sole owner; a failing read then
    // cannot lead to a second delete through Made.
    filer >> *Made.release();
  }
}

void PSolidColorPigmentBody::ExportPov(PPovStream &S) const {
  S.Indent() << kwColor << " ";
  Color.ExportPov(S, false);
  S << "\n";
  // The modifier is written after the line break that ends the colour line, so its text starts on
  // a line of its own.
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PSolidColorPigmentBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Without the null test, a null rhs would match an empty slot and never reach the base class.
  // The detached modifier is not deleted here.
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PPigmentBody::DoRemoveCustomAttribute(rhs);
}

PSolidColorPigmentBody *PSolidColorPigmentBody::Clone() const {
  return new PSolidColorPigmentBody(*this);
}

void PSolidColorPigmentBody::SetWaveModifier(PWaveModifier *rhs) {
  // Does not delete the modifier that was held before; code that drops one for good has to keep
  // its pointer, as the destructor does.
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

} // namespace RVL
