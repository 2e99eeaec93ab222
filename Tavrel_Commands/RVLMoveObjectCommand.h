#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;

// A move of an object to another parent or position, pushed after the move. Each Restore
// exchanges OldParent and OldIndex with the object's current place, so they always name the
// place it does not occupy. Restore does no work of its own: it calls OnRestore, whose handler
// makes the change in the kernel in either direction. The command owns nothing.
class TRVLMoveObjectCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveObjectCommand();
  ~TRVLMoveObjectCommand() override;
  void Restore() override;

  std::function<void(TRVLMoveObjectCommand *ACommand)> OnRestore;
  // The moved object.
  PObject *Object = nullptr;
  // The parent it goes to at the next Restore.
  PObject *OldParent = nullptr;
  // Its position there.
  int OldIndex = -1;
};

} // namespace RVL
