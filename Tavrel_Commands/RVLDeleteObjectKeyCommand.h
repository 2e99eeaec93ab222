#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PKey;
class PObject;
class PSequence;

// The deletion (or cut) of one key, pushed after the time line took it out of its sequence.
// Restore makes the change itself: undo puts the key back at Frame, redo takes it out again.
// When the key was the sequence's only one, BackupKey holds the parameter's own value from
// before: redo writes the animated value at Frame into the parameter, undo gives the old value
// back.
class TRVLDeleteObjectKeyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteObjectKeyCommand();
  // Deletes the key while Detached and the backup key always. An item that is still in the
  // scene is reported on standard error and left alone, also when its destructor fails: the
  // command never throws from its destructor.
  ~TRVLDeleteObjectKeyCommand() override;
  // Makes the change, then calls OnRestore; a failed check abandons the rest.
  void Restore() override;

  std::function<void(TRVLDeleteObjectKeyCommand *ACommand)> OnRestore;
  // The object whose parameter the sequence animates.
  PObject *Owner = nullptr;
  // The sequence the key belongs in.
  PSequence *Sequence = nullptr;
  // A free key holding the parameter's own value from before the change, or null; it belongs
  // to the command in every state.
  PKey *BackupKey = nullptr;
  // The deleted key.
  PKey *Key = nullptr;
  // While true the key is out of its sequence and belongs to the command.
  bool Detached = true;
  // The key's frame.
  int Frame = -1;
};

} // namespace RVL
