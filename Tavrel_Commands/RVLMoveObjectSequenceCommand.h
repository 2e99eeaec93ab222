#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PKey;
class PObject;
class PSequence;
class PTrack;

// A move of a sequence from one track to another, pushed after the time line moved it. Restore
// makes the change itself. With a BackupKey, redo writes OldParent's animated value at Frame
// into its parameter and undo gives that parameter its old value back.
class TRVLMoveObjectSequenceCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveObjectSequenceCommand();
  // Deletes the backup key and nothing else. An item that is still in the scene is reported on
  // standard error and left alone, also when its destructor fails: the command never throws
  // from its destructor.
  ~TRVLMoveObjectSequenceCommand() override;
  // Makes the change, then calls OnRestore; a failed check abandons the rest.
  void Restore() override;

  // True while the sequence is back in its old track.
  bool Undone = false;
  std::function<void(TRVLMoveObjectSequenceCommand *ACommand)> OnRestore;
  // The moved sequence.
  PSequence *Sequence = nullptr;
  // The track the sequence came from.
  PTrack *OldParent = nullptr;
  // The track the sequence went to.
  PTrack *NewParent = nullptr;
  // The object whose parameter OldParent animates.
  PObject *OldOwner = nullptr;
  // The object whose parameter NewParent animates.
  PObject *NewOwner = nullptr;
  // A free key holding the parameter's own value from before the change, or null; it belongs
  // to the command in every state.
  PKey *BackupKey = nullptr;
  // The current frame when the sequence was moved, where the animated value is read.
  int Frame = -1;
};

} // namespace RVL
