/*
 * Carries out commands, hands them to the undo/redo manager, and keeps the frame on edition inside
 * the frame count. Both frame setters clamp the request first, return silently when nothing
 * changes, and otherwise store the value before they notify. The virtual destructors of the
 * neighbouring command, undo/redo and snapper classes are defined here too.
 */
#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomSnapper.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

TRVLCustomUndoRedoManager::TRVLCommand::TRVLCommand(std::string description)
    : FDescription(std::move(description)) {}

TRVLCustomUndoRedoManager::TRVLCommand::~TRVLCommand() = default;

TRVLCustomUndoRedoManager::~TRVLCustomUndoRedoManager() = default;

TRVLCustomSnapper::~TRVLCustomSnapper() = default;

TRVLCustomManager::~TRVLCustomManager() = default;

void TRVLCustomManager::RestoreAndPush(TRVLCustomUndoRedoManager::TRVLCommand *command) {
  if (command == nullptr)
    FailPrecondition("ACommand != NULL", __FILE__, __LINE__);
  // Owned from here on: a Restore that throws does not leak the command.
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> owned(command);
  // Restore runs before the hand-over, so a command whose Restore throws never reaches the
  // undo/redo manager.
  owned->Restore();
  if (UndoRedoManager != nullptr)
    UndoRedoManager->PushCommand(owned.release());
}

void TRVLCustomManager::Push(TRVLCustomUndoRedoManager::TRVLCommand *command) {
  if (command == nullptr)
    FailPrecondition("ACommand != NULL", __FILE__, __LINE__);
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> owned(command);
  if (UndoRedoManager != nullptr)
    UndoRedoManager->PushCommand(owned.release());
}

void TRVLCustomManager::SetFrameCount(int count) {
  const int maximum = GetMaxFrameCount();
  if (count < 10)
    count = 10;
  // The upper limit is applied last and wins over the lower one: with a maximum of 5, a count of 3
  // becomes 10 and then 5.
  if (count > maximum)
    count = maximum;
  if (count == FFrameCount)
    return;
  // The frame moves while the old count still holds: going from 101 frames to 50 with frame 100 on
  // edition, frame 49 is notified before count 50.
  if (FFrameOnEdition > count - 1)
    SetFrameOnEdition(count - 1);
  FFrameCount = count;
  NotifyFrameCountChange(count);
}

void TRVLCustomManager::SetFrameOnEdition(int frame) {
  if (frame > FFrameCount - 1)
    frame = FFrameCount - 1;
  if (frame < 0)
    frame = 0;
  if (frame == FFrameOnEdition)
    return;
  FFrameOnEdition = frame;
  NotifyFrameOnEditionChange(frame);
}

} // namespace RVL
