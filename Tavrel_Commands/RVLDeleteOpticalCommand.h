#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class POptical;

// The deletion (or cut) of an optical in the material editor, pushed after it was taken out. The
// first Restore puts it back. Restore does no work of its own: it calls OnRestore, whose handler
// makes the change in the kernel in either direction. Destroying the command deletes the optical
// when, and only when, Detached is true.
class TRVLDeleteOpticalCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteOpticalCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLDeleteOpticalCommand() override;
  void Restore() override;

  std::function<void(TRVLDeleteOpticalCommand *ACommand)> OnRestore;
  // The deleted optical.
  POptical *Child = nullptr;
  // Where it sits when in the scene.
  POptical *Parent = nullptr;
  // While true the optical is out of the scene and belongs to the command.
  bool Detached = true;
  // Its child position under Parent, 0 first.
  int Index = -1;
  // Its position as a map entry of Parent; negative when it is no map entry.
  float EntryPosition = -1.0f;
};

} // namespace RVL
