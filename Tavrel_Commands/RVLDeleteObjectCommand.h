#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;

// The deletion (or cut) of an object, pushed after the object was taken out. The first Restore
// puts it back. Restore does no work of its own: it calls OnRestore, whose handler makes the
// change in the kernel in either direction. Destroying the command deletes the object when, and
// only when, Detached is true.
class TRVLDeleteObjectCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteObjectCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLDeleteObjectCommand() override;
  void Restore() override;

  std::function<void(TRVLDeleteObjectCommand *ACommand)> OnRestore;
  // The deleted object.
  PObject *Object = nullptr;
  // Where it sits when in the scene.
  PObject *Parent = nullptr;
  // While true the object is out of the scene and belongs to the command.
  bool Detached = true;
  // Its child position under Parent, 0 first.
  int Index = -1;
};

} // namespace RVL
