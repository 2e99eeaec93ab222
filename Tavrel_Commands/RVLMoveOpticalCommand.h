#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <string>

namespace RVL {

class POptical;

// A move of an optical in the material editor, pushed after the move. Each Restore exchanges the
// old place, name and map position with the optical's current ones. Restore does no work of its
// own: it calls OnRestore, whose handler makes the change in the kernel in either direction. The
// command owns nothing.
class TRVLMoveOpticalCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveOpticalCommand();
  ~TRVLMoveOpticalCommand() override;
  void Restore() override;

  std::function<void(TRVLMoveOpticalCommand *ACommand)> OnRestore;
  // The moved optical.
  POptical *Child = nullptr;
  // The parent it goes to at the next Restore.
  POptical *OldParent = nullptr;
  // Its position there.
  int OldIndex = -1;
  // The name it gets back there.
  std::string OldName;
  // Its map position there; negative when it is no map entry.
  float EntryPosition = -1.0f;
};

} // namespace RVL
