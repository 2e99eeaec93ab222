#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <string>

namespace RVL {

class PObject;
class PTrack;

// The creation (or paste) of a track, pushed after the time line attached it. Restore only calls
// OnRestore, whose handler detaches the track (setting Detached) or attaches it to the object's
// first free parameter of ParameterCaption (clearing it).
class TRVLCreateObjectTrackCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateObjectTrackCommand();
  // Deletes the track, with its sequence and keys, while Detached. An item that is still in
  // the scene is reported on standard error and left alone, also when its destructor fails:
  // the command never throws from its destructor.
  ~TRVLCreateObjectTrackCommand() override;
  // Calls OnRestore, which makes the change.
  void Restore() override;

  std::function<void(TRVLCreateObjectTrackCommand *ACommand)> OnRestore;
  // The caption of the parameter that carries the track.
  std::string ParameterCaption;
  // The object whose parameter carries the track.
  PObject *Object = nullptr;
  // The created track.
  PTrack *Track = nullptr;
  // The track came from the clipboard.
  bool Pasted = true;
  // While true the track is off its parameter and belongs to the command.
  bool Detached = false;
};

} // namespace RVL
