#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <memory>

namespace RVL {

// The push path that the object, optical and object-property dialogs share. Without a manager
// the command is deleted; otherwise Dialog is stored in it; while the manager is locked the
// command is restored at once and deleted, so the edit is not recorded; else the manager takes
// it over. The command is freed on every way out, a throwing Restore included.
template <class Command, class Dialog>
void PushDialogCommand(TRVLCustomUndoRedoManager *Manager, Command *ACommand, Dialog *ADialog) {
  std::unique_ptr<Command> Owned(ACommand);
  if (Manager == nullptr)
    return;
  Owned->Dialog = ADialog;
  if (Manager->GetLocked()) {
    Owned->Restore();
    return;
  }
  Manager->PushCommand(Owned.release());
}

} // namespace RVL
