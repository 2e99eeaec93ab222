/*
 * Keeps scene or material items by raw pointer and deletes them when they are cleared or replaced.
 * The setters run Clear before they store their pointer, so a new item drives out the old one,
 * while AddKey can collect keys under several frames. FChanges counts content changes, and
 * ObjectKeysFit uses it to tell whether its remembered frame bound still applies.
 */
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include "Tavrel3D_Platform/RVLPlatform.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <vector>

namespace RVL {

namespace {

// Deletes a held item and forgets it, also when its destructor throws.
template <class T> void DeleteHeld(T *&Item) {
  T *Held = Item;
  // Nulled before the delete, so that after a throwing destructor a later Clear does not delete
  // the same item again.
  Item = nullptr;
  delete Held;
}

// A destructor must not throw: what a held item's destructor raises is reported and dropped.
template <class F> void ClearQuietly(F &&Clear) noexcept {
  try {
    Clear();
  } catch (const std::exception &Error) {
    std::fprintf(stderr, "%s\n", Error.what());
  } catch (...) {
  }
}

} // namespace

PObjectClipboard::PObjectClipboard() = default;

PObjectClipboard::~PObjectClipboard() {
  ClearQuietly([this] { Clear(); });
}

// Leaves FChanges alone: AddKey, which calls it, counts the change once the new key is in.
void PObjectClipboard::DeleteItems() {
  Special = false;
  DeleteHeld(Property);
  DeleteObject();
  DeleteHeld(Sequence);
  DeleteHeld(Track);
}

void PObjectClipboard::DeleteObject() {
  if (Object == nullptr)
    return;
  DeleteHeld(Object);
  // A copy of a large group is as large as the group: the heap would keep what it took after
  // the clipboard takes something else.
  Platform::ReturnFreedMemory();
}

void PObjectClipboard::DeleteKeys() {
  std::map<int, PKey *> Keys;
  Keys.swap(FKeys);
  for (auto &Pair : Keys)
    DeleteHeld(Pair.second);
}

void PObjectClipboard::Clear() {
  // Counted before anything is deleted, so a bound remembered for the old content stops matching
  // even if a destructor throws midway.
  ++FChanges;
  Special = false;
  DeleteHeld(Property);
  DeleteObject();
  DeleteKeys();
  DeleteHeld(Sequence);
  DeleteHeld(Track);
}

void PObjectClipboard::SetObject(PObject *AObject) {
  Clear();
  Object = AObject;
}

bool PObjectClipboard::ObjectKeysFit(int FrameCount) const {
  if (Object == nullptr)
    return true;
  // Pointer and count must both match: a new object can get the address of a deleted one, and
  // Object is a public field that can change without a count. With the highest key at frame 24 the
  // bound is 25, so 25 frames fit and 24 do not.
  if (FKeysBelowObject != Object || FKeysBelowChanges != FChanges) {
    std::vector<PParameter *> Parameters;
    FKeysBelow = PScene::HighestKeyedFrame(*Object, Parameters) + 1;
    FKeysBelowObject = Object;
    FKeysBelowChanges = FChanges;
  }
  return FrameCount >= FKeysBelow;
}

// Call it after SetObject, whose Clear raises FChanges and would outdate a bound given earlier.
void PObjectClipboard::SetObjectKeysBelow(int FrameCount) {
  FKeysBelowObject = Object;
  FKeysBelowChanges = FChanges;
  FKeysBelow = FrameCount;
}

void PObjectClipboard::SetProperty(PObjectProperty *AProperty) {
  Clear();
  Property = AProperty;
}

void PObjectClipboard::SetTrack(PTrack *ATrack) {
  Clear();
  Track = ATrack;
}

void PObjectClipboard::SetSequence(PSequence *ASequence) {
  Clear();
  Sequence = ASequence;
}

void PObjectClipboard::AddKey(int index, PKey *AKey, bool KeepKeys) {
  if (KeepKeys)
    DeleteItems();
  else
    Clear();
  RVL_CHECK_TEXT(index >= 0, "index >= 0");
  RVL_CHECK_TEXT(AKey != nullptr, "AKey != NULL");
  RVL_CHECK_TEXT(FKeys.find(index) == FKeys.end(), "FKeys.find( index ) == FKeys.end()");
  FKeys[index] = AKey;
  ++FChanges;
}

std::pair<int, PKey *> PObjectClipboard::KeyPairs(int Index) const {
  if (Index < 0 || Index >= KeyCount())
    throw PException("RVLObjectClipboard", __LINE__, "index out of bounds");
  // Walks the map from its start, so the cost grows with Index. With keys at frames 5, 10 and 20,
  // Index 1 gives the pair of frame 10.
  return *std::next(FKeys.begin(), Index);
}

POpticalClipboard::POpticalClipboard() = default;

POpticalClipboard::~POpticalClipboard() {
  ClearQuietly([this] { Clear(); });
}

void POpticalClipboard::Clear() {
  DeleteHeld(Property);
  DeleteHeld(Optical);
}

void POpticalClipboard::SetOptical(POptical *AOptical) {
  Clear();
  Optical = AOptical;
}

void POpticalClipboard::SetProperty(POpticalProperty *AProperty) {
  Clear();
  Property = AProperty;
}

} // namespace RVL
