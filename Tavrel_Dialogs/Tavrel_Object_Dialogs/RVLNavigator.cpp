/*
 * Keeps a browser-like history of scene items in two lists: the first valid entry of FBack is the
 * current item, and FForward holds those ahead, nearest first. A push adds to FBack and empties
 * FForward, while a move carries entries across and asks for the selection through
 * RequestSelection. FMoving is set during a move, so a push raised by that selection is ignored.
 * Entries whose item has left its scene stay listed as invalid and are passed over.
 */
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLNavigator.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {
namespace {

// Clears the moving flag on every way out of a move.
class TMovingGuard {
public:
  explicit TMovingGuard(bool &Flag) : FFlag(Flag) { FFlag = true; }
  ~TMovingGuard() { FFlag = false; }
  TMovingGuard(const TMovingGuard &) = delete;
  TMovingGuard &operator=(const TMovingGuard &) = delete;

private:
  bool &FFlag;
};

} // namespace

TRVLNavigator::TRVLNavigator() = default;

TRVLNavigator::~TRVLNavigator() {
  OnChange = nullptr;
  RequestSelection = nullptr;
  FBack.clear();
  FForward.clear();
}

void TRVLNavigator::Trim(THistory &History) const {
  while (History.size() > FBufferLimit)
    History.pop_back();
}

void TRVLNavigator::Change() {
  if (OnChange)
    OnChange(this);
}

PSceneItem *TRVLNavigator::Current() const {
  for (const TEntry &Entry : FBack)
    if (Entry.Valid)
      return Entry.Item;
  return nullptr;
}

void TRVLNavigator::PushNavigationalItem(PSceneItem *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (FMoving)
    return;
  // Checked before FForward is emptied, so selecting the front item again does not cost the way
  // forward.
  if (!FBack.empty() && FBack.front().Item == rhs)
    return;
  FForward.clear();
  FBack.push_front(TEntry{true, rhs});
  Trim(FBack);
  Change();
}

bool TRVLNavigator::GetCanMoveBackward() const {
  PSceneItem *CurrentItem = nullptr;
  for (const TEntry &Entry : FBack) {
    if (!Entry.Valid)
      continue;
    if (CurrentItem == nullptr)
      CurrentItem = Entry.Item;
    else if (Entry.Item != CurrentItem)
      return true;
  }
  return false;
}

bool TRVLNavigator::GetCanMoveForward() const {
  PSceneItem *CurrentItem = Current();
  for (const TEntry &Entry : FForward)
    if (Entry.Valid && Entry.Item != CurrentItem)
      return true;
  return false;
}

// With FBack holding A, A, B, the first A goes to FForward, the second is dropped, and B is
// requested but stays at the front as the new current item.
void TRVLNavigator::MoveBackward() {
  if (!GetCanMoveBackward())
    return;
  {
    TMovingGuard Moving(FMoving);
    PSceneItem *CurrentItem = nullptr;
    bool Requested = false;
    while (!FBack.empty() && !Requested) {
      const TEntry Front = FBack.front();
      if (!Front.Valid) {
        FBack.pop_front();
      } else if (CurrentItem == nullptr) {
        CurrentItem = Front.Item;
        FBack.pop_front();
        FForward.push_front(Front);
      } else if (Front.Item == CurrentItem) {
        FBack.pop_front();
      } else {
        Requested = true;
        if (RequestSelection)
          RequestSelection(Front.Item);
      }
    }
    Trim(FForward);
  }
  Change();
}

void TRVLNavigator::MoveForward() {
  if (!GetCanMoveForward())
    return;
  {
    // The guard's block ends before Change, so OnChange runs with FMoving already cleared.
    TMovingGuard Moving(FMoving);
    PSceneItem *CurrentItem = Current();
    bool Requested = false;
    while (!FForward.empty() && !Requested) {
      const TEntry Front = FForward.front();
      FForward.pop_front();
      if (Front.Valid && Front.Item != CurrentItem) {
        FBack.push_front(Front);
        Requested = true;
        if (RequestSelection)
          RequestSelection(Front.Item);
      }
    }
    Trim(FBack);
  }
  Change();
}

void TRVLNavigator::SceneChangeNotification(PSceneItem *Item) {
  const auto Refresh = [Item](THistory &History) {
    for (TEntry &Entry : History) {
      // An invalid entry is matched by its pointer alone, without asking for its parents; it
      // becomes valid again once its item has a scene.
      const bool Affected = Entry.Valid
                                ? (Entry.Item == Item || Entry.Item->Interface().HasAsParent(Item))
                                : Entry.Item == Item;
      if (Affected)
        Entry.Valid = Entry.Item->Interface().Scene() != nullptr;
    }
  };
  try {
    Refresh(FBack);
    Refresh(FForward);
  } catch (...) {
    // A half-finished refresh could leave stale entries marked valid, so both lists are emptied
    // before the error goes on.
    Clear();
    throw;
  }
  Change();
}

void TRVLNavigator::Clear() {
  FBack.clear();
  FForward.clear();
  Change();
}

void TRVLNavigator::SetBufferLimit(unsigned int Value) {
  if (Value < 8)
    Value = 8;
  FBufferLimit = Value;
  Trim(FForward);
  Trim(FBack);
}

} // namespace RVL
