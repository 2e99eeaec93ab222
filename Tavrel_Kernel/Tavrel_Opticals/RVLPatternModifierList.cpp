/*
 * Manages the ordered pattern modifiers of one optical, keeping the list and the owner's
 * registrations in step. Failures are reported under the unit name passed by the owner. For
 * filing, Load returns the stored count, which can then be handed to CheckCount.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifierList.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace RVL {

namespace {

bool IsPatternModifierId(std::uint32_t Id) {
  return Id == idWarpMapping || Id == idWarpBlackHole || Id == idWarpRepeat ||
         Id == idWarpTurbulence || Id == idPatternTransform;
}

} // namespace

PPatternModifierList::PPatternModifierList(POptical &AOwner, const char *AUnit)
    : FOwner(AOwner), FUnit(AUnit) {}

PPatternModifierList::~PPatternModifierList() = default;

void PPatternModifierList::Insert(int Index, PPatternModifier *rhs) {
  if (!(Index >= 0 && Index <= FModifiers.Count()))
    FailCheck("index >= 0 && index <= FModifiers.Count()", FUnit, __LINE__);
  // Registered before it is listed, so a registration that throws leaves the order untouched.
  FOwner.RegisterCustomAttribute(rhs);
  FModifiers.Insert(Index, rhs);
}

void PPatternModifierList::Add(PPatternModifier *rhs) {
  FOwner.RegisterCustomAttribute(rhs);
  FModifiers.Add(rhs);
}

void PPatternModifierList::Remove(PPatternModifier *rhs) {
  if (rhs == nullptr || FModifiers.IndexOf(rhs) < 0)
    throw PException(UnitName(FUnit).c_str(), __LINE__, "bad modifier");
  FModifiers.Remove(rhs);
  FOwner.UnregisterCustomAttribute(rhs);
}

// Unlike Remove, answers false for an attribute that is not in the list, so the caller can try
// elsewhere.
bool PPatternModifierList::Release(PCustomOpticalAttribute *rhs) {
  if (FModifiers.IndexOf(rhs) < 0)
    return false;
  FOwner.UnregisterCustomAttribute(rhs);
  FModifiers.Remove(rhs);
  return true;
}

void PPatternModifierList::UnregisterAll() {
  for (int i = 0; i < FModifiers.Count(); ++i)
    FOwner.UnregisterCustomAttribute(FModifiers[i]);
  FModifiers.Clear();
}

void PPatternModifierList::CloneFrom(const PPatternModifierList &rhs) {
  // Each clone goes through Add and is thereby registered with this list's owner, not with that of
  // rhs.
  for (int i = 0; i < rhs.FModifiers.Count(); ++i)
    Add(static_cast<PPatternModifier *>(rhs.FModifiers[i]->Clone()));
}

InsertResult PPatternModifierList::CanInsertAt(int Index, int First) const {
  // First is the index at which the modifiers begin among the owner's children. With First 2 and 3
  // modifiers, 9 becomes 5 and 0 becomes 2; Insert counts from 0 instead.
  return InsertResult(irOk, std::max(First, std::min(Index, First + FModifiers.Count())));
}

void PPatternModifierList::Save(PFiler &filer) const {
  filer << FModifiers.Count();
  for (int i = 0; i < FModifiers.Count(); ++i)
    filer << *FModifiers[i];
}

int PPatternModifierList::Load(PFiler &filer) {
  int c = 0;
  filer >> c;
  // The chunk ids end the loop, not c, and the first foreign chunk stays unread for the caller.
  for (std::uint32_t Id = filer.LookAheadNextChunkId(); IsPatternModifierId(Id);
       Id = filer.LookAheadNextChunkId()) {
    std::unique_ptr<PPatternModifier> Made = CreateOpticalChild<PPatternModifier>(Id);
    Add(Made.get());
    filer >> *Made.release();
  }
  return c;
}

void PPatternModifierList::CheckCount(int c) const {
  // Compares the whole list, so modifiers present before Load count too: 1 present and 2 loaded
  // fails against a stored 2.
  if (!(FModifiers.Count() == c))
    FailCheck("FModifiers.Count() == c", FUnit, __LINE__);
}

} // namespace RVL
