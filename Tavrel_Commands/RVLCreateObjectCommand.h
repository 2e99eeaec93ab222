#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;

// The creation of an object (by the Create menu, a plug-in or a paste), pushed after the object
// went in. The first Restore takes it out again. Restore does no work of its own: it calls
// OnRestore, whose handler makes the change in the kernel in either direction. Destroying the
// command deletes the object when, and only when, Detached is true.
class TRVLCreateObjectCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateObjectCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLCreateObjectCommand() override;
  void Restore() override;

  std::function<void(TRVLCreateObjectCommand *ACommand)> OnRestore;
  // The created object.
  PObject *Object = nullptr;
  // Where it sits when in the scene.
  PObject *Parent = nullptr;
  // While true the object is out of the scene and belongs to the command.
  bool Detached = false;
  // Its child position under Parent, 0 first.
  int Index = -1;
};

} // namespace RVL
