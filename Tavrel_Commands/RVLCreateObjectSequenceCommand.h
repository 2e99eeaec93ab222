#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;
class PSequence;
class PTrack;

// The creation (or paste) of a sequence, pushed after the time line put it into its track.
// Restore only calls OnRestore, whose handler takes the sequence out (setting Detached) or puts
// it back into Track (clearing it).
class TRVLCreateObjectSequenceCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateObjectSequenceCommand();
  // Deletes the sequence, with its keys, while Detached. An item that is still in the scene is
  // reported on standard error and left alone, also when its destructor fails: the command
  // never throws from its destructor.
  ~TRVLCreateObjectSequenceCommand() override;
  // Calls OnRestore, which makes the change.
  void Restore() override;

  std::function<void(TRVLCreateObjectSequenceCommand *ACommand)> OnRestore;
  // The object whose parameter the track animates.
  PObject *Object = nullptr;
  // The created sequence.
  PSequence *Sequence = nullptr;
  // The track the sequence belongs in.
  PTrack *Track = nullptr;
  // The sequence came from the clipboard.
  bool Pasted = true;
  // While true the sequence is out of its track and belongs to the command.
  bool Detached = false;
};

} // namespace RVL
