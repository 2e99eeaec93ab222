#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <string>

namespace RVL {

class PKey;
class PObject;
class PTrack;

// The deletion (or cut) of a track, pushed after the time line detached it. Restore makes the
// change itself: undo attaches the track to the object's first free parameter of
// ParameterCaption, redo detaches it. With a BackupKey, redo writes the animated value at Frame
// into the parameter and undo gives the parameter its old value back.
class TRVLDeleteObjectTrackCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteObjectTrackCommand();
  // Deletes the track, with its sequence and keys, while Detached, and the backup key always.
  // An item that is still in the scene is reported on standard error and left alone, also when
  // its destructor fails: the command never throws from its destructor.
  ~TRVLDeleteObjectTrackCommand() override;
  // Makes the change, then calls OnRestore; a failed check abandons the rest.
  void Restore() override;

  std::function<void(TRVLDeleteObjectTrackCommand *ACommand)> OnRestore;
  // The object whose parameter carries the track.
  PObject *Object = nullptr;
  // The deleted track.
  PTrack *Track = nullptr;
  // A free key holding the parameter's own value from before the change, or null; it belongs
  // to the command in every state.
  PKey *BackupKey = nullptr;
  // The caption of the parameter that carried the track.
  std::string ParameterCaption;
  // The current frame when the track was deleted, where the animated value is read.
  int Frame = -1;
  // While true the track is off its parameter and belongs to the command.
  bool Detached = true;
};

} // namespace RVL
