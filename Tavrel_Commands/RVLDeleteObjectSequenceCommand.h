#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PKey;
class PObject;
class PSequence;
class PTrack;

// The deletion (or cut) of a sequence, pushed after the time line took it out of its track.
// Restore makes the change itself: undo puts the sequence back into Track, redo takes it out.
// With a BackupKey, redo writes the animated value at Frame into the parameter and undo gives
// the parameter its old value back.
class TRVLDeleteObjectSequenceCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteObjectSequenceCommand();
  // Deletes the sequence, with its keys, while Detached, and the backup key always. An item
  // that is still in the scene is reported on standard error and left alone, also when its
  // destructor fails: the command never throws from its destructor.
  ~TRVLDeleteObjectSequenceCommand() override;
  // Makes the change, then calls OnRestore; a failed check abandons the rest.
  void Restore() override;

  std::function<void(TRVLDeleteObjectSequenceCommand *ACommand)> OnRestore;
  // The object whose parameter the track animates.
  PObject *Object = nullptr;
  // The deleted sequence.
  PSequence *Sequence = nullptr;
  // The track the sequence belongs in.
  PTrack *Track = nullptr;
  // A free key holding the parameter's own value from before the change, or null; it belongs
  // to the command in every state.
  PKey *BackupKey = nullptr;
  // The current frame when the sequence was deleted, where the animated value is read.
  int Frame = -1;
  // While true the sequence is out of its track and belongs to the command.
  bool Detached = true;
};

} // namespace RVL
