#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PKey;
class PObject;
class PSequence;

// A move of a key to another frame of its sequence or to another sequence, pushed after the time
// line moved it. Restore makes the change itself: undo moves the key back to OldFrame of
// OldParent, redo to NewFrame of NewParent. When the key was OldParent's only key and went to
// another sequence, BackupKey holds the old parameter's own value: redo writes the key's value
// into it, undo gives the old value back.
class TRVLMoveObjectKeyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveObjectKeyCommand();
  // Deletes the backup key and nothing else. An item that is still in the scene is reported on
  // standard error and left alone, also when its destructor fails: the command never throws
  // from its destructor.
  ~TRVLMoveObjectKeyCommand() override;
  // Makes the change, then calls OnRestore; a failed check abandons the rest.
  void Restore() override;

  // True while the key is back at its old place.
  bool Undone = false;
  std::function<void(TRVLMoveObjectKeyCommand *ACommand)> OnRestore;
  // The sequence the key came from.
  PSequence *OldParent = nullptr;
  // The sequence the key went to.
  PSequence *NewParent = nullptr;
  // The key's new frame.
  int NewFrame = -1;
  // The key's old frame.
  int OldFrame = -1;
  // A free key holding the parameter's own value from before the change, or null; it belongs
  // to the command in every state.
  PKey *BackupKey = nullptr;
  // The moved key.
  PKey *Key = nullptr;
  // The object whose parameter OldParent animates.
  PObject *OldOwner = nullptr;
  // The object whose parameter NewParent animates.
  PObject *NewOwner = nullptr;
};

} // namespace RVL
