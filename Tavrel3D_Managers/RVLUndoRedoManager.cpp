/*
 * Keeps commands in two deques and walks between them by calling each command's Restore. Undo and
 * Redo are the same Move with the buffers swapped, while a push outside a group goes to the front
 * of the undo buffer and empties the redo buffer. FLocked is set while Move or a group's rollback
 * runs, so a command that a Restore tries to push is refused. FModifiedCount goes up or down by
 * one per step moved or pushed, until it leaves the range of the limit and stays there.
 */
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

TRVLUndoRedoManager::TRVLGroupCommand::TRVLGroupCommand(const std::string &Description)
    : TRVLCommand(Description) {}

TRVLUndoRedoManager::TRVLGroupCommand::~TRVLGroupCommand() {
  for (TRVLCommand *Command : Commands)
    delete Command;
}

void TRVLUndoRedoManager::TRVLGroupCommand::Restore() {
  if (Done)
    for (auto It = Commands.rbegin(); It != Commands.rend(); ++It)
      (*It)->Restore();
  else
    for (TRVLCommand *Command : Commands)
      Command->Restore();
  // Flipped only after the last child, so a child that throws leaves the direction as it was.
  Done = !Done;
}

TRVLUndoRedoManager::TRVLUndoRedoManager() { SetBufferLimit(32); }

TRVLUndoRedoManager::~TRVLUndoRedoManager() {
  OnChange = nullptr;
  OnModifiedChange = nullptr;
  OnCanUndoChange = nullptr;
  OnCanRedoChange = nullptr;
  // Not through Clear: a destructor must not throw, and nothing can be locked or told now.
  if (FGroupCommand != nullptr) {
    // The group owns its children, so placing it in the undo buffer lets DeleteAll free them with
    // the rest.
    FUndoBuffer.push_front(FGroupCommand);
    FGroupCommand = nullptr;
  }
  DeleteAll(FRedoBuffer);
  DeleteAll(FUndoBuffer);
}

void TRVLUndoRedoManager::PushCommand(TRVLCommand *ACommand) {
  if (ACommand == nullptr)
    FailCheck("ACommand != NULL", __FILE__, __LINE__);
  if (GetLocked())
    throw EUndoRedoManagerError("Cannot push commands on a locked buffer");
  // The saved state lay in the redo branch, which goes now.
  if (FModifiedCount < 0)
    FModifiedCount = static_cast<std::int32_t>(FBufferLimit) + 1;
  DeleteAll(FRedoBuffer);
  // Children are neither counted nor trimmed; the group counts as one step when FinishGrouping
  // pushes it.
  if (FGroupCommand != nullptr) {
    FGroupCommand->Commands.push_back(ACommand);
  } else {
    FUndoBuffer.push_front(ACommand);
    // With limit 32 and 32 steps since the save, this gives 33 and Trim drops the oldest command,
    // so undoing the 32 left cannot reach the saved state. A count of -2 was set to 33 above, and
    // IncCount leaves it there.
    IncCount();
    Trim(FUndoBuffer, FBufferLimit);
  }
  Notification();
}

// The lock lasts until the return, so listeners told by Notification still find the manager
// locked. A larger n is cut to the buffer's size: 5 with 3 commands moves 3.
void TRVLUndoRedoManager::Move(TBuffer &From, TBuffer &To, unsigned n, bool Forward) {
  struct TUnlock {
    bool &Locked;
    ~TUnlock() { Locked = false; }
  } Unlock{FLocked};
  FLocked = true;
  n = std::min<unsigned>(n, static_cast<unsigned>(From.size()));
  try {
    for (unsigned i = 0; i < n; ++i) {
      TRVLCommand *Command = From.front();
      // Restore comes before the pop: if it throws, the command is still owned by From and is not
      // counted as moved.
      Command->Restore();
      From.pop_front();
      To.push_front(Command);
      if (Forward)
        IncCount();
      else
        DecCount();
    }
  } catch (...) {
    // The commands moved so far stay moved; the buffers keep their limit and the listeners
    // learn of the change before the failure goes on.
    Trim(To, FBufferLimit);
    Notification();
    throw;
  }
  Trim(To, FBufferLimit);
  Notification();
}

// An open group is closed first and so becomes the first step undone; n of 0 leaves it open.
void TRVLUndoRedoManager::Undo(unsigned n) {
  if (n > 0 && FGroupCommand != nullptr)
    FinishGrouping();
  Move(FUndoBuffer, FRedoBuffer, n, false);
}

void TRVLUndoRedoManager::Redo(unsigned n) {
  if (n > 0 && FGroupCommand != nullptr)
    FinishGrouping();
  Move(FRedoBuffer, FUndoBuffer, n, true);
}

void TRVLUndoRedoManager::Clear() {
  if (GetLocked())
    throw EUndoRedoManagerError("Cannot clear a locked buffer");
  // Pushing the open group puts its children where DeleteAll finds them and counts them as a
  // change.
  if (FGroupCommand != nullptr)
    FinishGrouping();
  DeleteAll(FRedoBuffer);
  DeleteAll(FUndoBuffer);
  Notification();
  if (FModifiedCount != 0)
    FModifiedCount = static_cast<std::int32_t>(FBufferLimit) + 1;
}

void TRVLUndoRedoManager::StartGrouping(const std::string &Description) {
  if (FGroupCommand != nullptr)
    return;
  FGroupCommand = new TRVLGroupCommand(Description);
}

void TRVLUndoRedoManager::FinishGrouping() {
  if (FGroupCommand == nullptr)
    return;
  TRVLGroupCommand *Group = FGroupCommand;
  // Detached before the push, or PushCommand would add the group to its own children.
  FGroupCommand = nullptr;
  try {
    PushCommand(Group);
  } catch (const EUndoRedoManagerError &) {
    // Refused while locked: the group stays open rather than being lost with its children.
    FGroupCommand = Group;
    throw;
  }
}

void TRVLUndoRedoManager::CancelGrouping() {
  if (FGroupCommand == nullptr)
    return;
  std::unique_ptr<TRVLGroupCommand> Group(FGroupCommand);
  FGroupCommand = nullptr;
  {
    // As during an undo: a change that the rollback makes is not recorded.
    struct TUnlock {
      bool &Locked;
      ~TUnlock() { Locked = false; }
    } Unlock{FLocked};
    FLocked = true;
    Group->Restore();
  }
  // The children are gone and the lock is released before the listeners are told. The counter
  // needs no correction, since the open group was never counted.
  Group.reset();
  Notification();
}

bool TRVLUndoRedoManager::OutOfReach(unsigned Limit) const {
  const std::int64_t Count = FModifiedCount;
  // In 64 bits both operands are signed; against an unsigned limit a count of -1 would compare as
  // a huge number.
  const std::int64_t Bound = Limit;
  return Count > Bound || Count < -Bound;
}

void TRVLUndoRedoManager::IncCount() {
  if (OutOfReach(FBufferLimit))
    return;
  ++FModifiedCount;
  // Only 0 to 1 and -1 to 0 change whether the scene is modified; a step from 1 to 2 tells nobody.
  if ((FModifiedCount == 1 || FModifiedCount == 0) && OnModifiedChange)
    OnModifiedChange(this);
}

void TRVLUndoRedoManager::DecCount() {
  if (OutOfReach(FBufferLimit))
    return;
  --FModifiedCount;
  if ((FModifiedCount == -1 || FModifiedCount == 0) && OnModifiedChange)
    OnModifiedChange(this);
}

void TRVLUndoRedoManager::ResetModified() {
  if (FModifiedCount == 0)
    return;
  FModifiedCount = 0;
  if (OnModifiedChange)
    OnModifiedChange(this);
}

void TRVLUndoRedoManager::SetBufferLimit(unsigned Value) {
  Value = std::max(Value, 8u);
  Trim(FRedoBuffer, Value);
  Trim(FUndoBuffer, Value);
  // Tested against the old limit: a lost state at 33 becomes 65 when the limit goes from 32 to 64,
  // or it would seem reachable again. When the limit shrinks to 8, a count of 20 falls outside by
  // itself.
  if (OutOfReach(FBufferLimit))
    FModifiedCount = static_cast<std::int32_t>(Value) + 1;
  FBufferLimit = Value;
}

std::string TRVLUndoRedoManager::GetDescription(int Index) const {
  if (Index == 0)
    return FUndoBuffer.empty() ? "Nothing to Undo" : "Undo " + FUndoBuffer.front()->Description();
  if (Index == 1 && !FRedoBuffer.empty())
    return "Redo " + FRedoBuffer.front()->Description();
  return "Nothing to Redo";
}

void TRVLUndoRedoManager::LoadUndoList(std::vector<std::string> *Str) const {
  if (Str == nullptr)
    FailCheck("Str != NULL", __FILE__, __LINE__);
  Str->clear();
  for (const TRVLCommand *Command : FUndoBuffer)
    Str->push_back(Command->Description());
}

void TRVLUndoRedoManager::LoadRedoList(std::vector<std::string> *Str) const {
  if (Str == nullptr)
    FailCheck("Str != NULL", __FILE__, __LINE__);
  Str->clear();
  for (const TRVLCommand *Command : FRedoBuffer)
    Str->push_back(Command->Description());
}

void TRVLUndoRedoManager::UndoRedoGroupCommand(TRVLCommand *MyCommand) {
  if (MyCommand == nullptr)
    FailCheck("MyCommand != NULL", __FILE__, __LINE__);
  MyCommand->Restore();
}

void TRVLUndoRedoManager::Trim(TBuffer &Buffer, unsigned Limit) {
  while (Buffer.size() > Limit) {
    TRVLCommand *Command = Buffer.back();
    Buffer.pop_back();
    delete Command;
  }
}

void TRVLUndoRedoManager::DeleteAll(TBuffer &Buffer) {
  while (!Buffer.empty()) {
    TRVLCommand *Command = Buffer.back();
    Buffer.pop_back();
    delete Command;
  }
}

void TRVLUndoRedoManager::Notification() {
  if (GetCanUndo() != FLastCanUndo) {
    // Updated before the call, so a handler that leads back here is not told the same change
    // twice.
    FLastCanUndo = !FLastCanUndo;
    if (OnCanUndoChange)
      OnCanUndoChange(this);
  }
  if (GetCanRedo() != FLastCanRedo) {
    FLastCanRedo = !FLastCanRedo;
    if (OnCanRedoChange)
      OnCanRedoChange(this);
  }
  if (OnChange)
    OnChange(this);
}

} // namespace RVL
