#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class POptical;

// The creation of an optical in the material editor, pushed after it went in. The first Restore
// takes it out again. Restore does no work of its own: it calls OnRestore, whose handler makes
// the change in the kernel in either direction. Destroying the command deletes the optical when,
// and only when, Detached is true.
class TRVLCreateOpticalCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateOpticalCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLCreateOpticalCommand() override;
  void Restore() override;

  std::function<void(TRVLCreateOpticalCommand *ACommand)> OnRestore;
  // The created optical.
  POptical *Child = nullptr;
  // Where it sits when in the scene.
  POptical *Parent = nullptr;
  // While true the optical is out of the scene and belongs to the command.
  bool Detached = false;
  // Its child position under Parent, 0 first.
  int Index = -1;
  // Its position as a map entry of Parent; negative when it is no map entry.
  float EntryPosition = -1.0f;
};

} // namespace RVL
