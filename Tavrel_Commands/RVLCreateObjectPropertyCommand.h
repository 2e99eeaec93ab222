#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;
class PObjectProperty;

// The creation of an object property, pushed after it was attached. The first Restore detaches
// it again. Restore does no work of its own: it calls OnRestore, whose handler makes the change
// in the kernel in either direction. Destroying the command deletes the property when, and only
// when, Detached is true.
class TRVLCreateObjectPropertyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateObjectPropertyCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLCreateObjectPropertyCommand() override;
  void Restore() override;

  std::function<void(TRVLCreateObjectPropertyCommand *ACommand)> OnRestore;
  // The object that carries the property.
  PObject *Object = nullptr;
  // The created property.
  PObjectProperty *Property = nullptr;
  // While true the property belongs to the command.
  bool Detached = false;
};

} // namespace RVL
