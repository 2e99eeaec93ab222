#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PKey;
class PObject;
class PSequence;

// The creation (or paste) of a key, pushed after the time line put it into its sequence. Restore
// only calls OnRestore, whose handler takes the key out (setting Detached) or puts it back at
// Frame (clearing it).
class TRVLCreateObjectKeyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateObjectKeyCommand();
  // Deletes the key while Detached. An item that is still in the scene is reported on standard
  // error and left alone, also when its destructor fails: the command never throws from its
  // destructor.
  ~TRVLCreateObjectKeyCommand() override;
  // Calls OnRestore, which makes the change.
  void Restore() override;

  std::function<void(TRVLCreateObjectKeyCommand *ACommand)> OnRestore;
  // The sequence the key belongs in.
  PSequence *Sequence = nullptr;
  // The object whose parameter the sequence animates.
  PObject *Object = nullptr;
  // The created key.
  PKey *Key = nullptr;
  // While true the key is out of its sequence and belongs to the command.
  bool Detached = false;
  // The key came from the clipboard; the handler then refreshes the object's animation.
  bool Pasted = true;
  // The key's frame.
  int Frame = -1;
};

} // namespace RVL
