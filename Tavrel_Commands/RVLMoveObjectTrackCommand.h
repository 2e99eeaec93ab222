#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PKey;
class PObject;
class PTrack;

// A move of a track to the parameter of the same caption on another object, pushed after the
// time line moved it. Restore makes the change itself, finding the target parameter before the
// track is touched. With a BackupKey, redo writes the animated value at Frame into the old
// parameter and undo gives the old parameter its old value back.
class TRVLMoveObjectTrackCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveObjectTrackCommand();
  // Deletes the backup key and nothing else. An item that is still in the scene is reported on
  // standard error and left alone, also when its destructor fails: the command never throws
  // from its destructor.
  ~TRVLMoveObjectTrackCommand() override;
  // Makes the change, then calls OnRestore; a failed check abandons the rest.
  void Restore() override;

  // True while the track is back on its old object.
  bool Undone = false;
  std::function<void(TRVLMoveObjectTrackCommand *ACommand)> OnRestore;
  // The moved track.
  PTrack *Track = nullptr;
  // The object the track came from.
  PObject *OldOwner = nullptr;
  // The object the track went to.
  PObject *NewOwner = nullptr;
  // A free key holding the parameter's own value from before the change, or null; it belongs
  // to the command in every state.
  PKey *BackupKey = nullptr;
  // The current frame when the track was moved, where the animated value is read.
  int Frame = -1;
};

} // namespace RVL
