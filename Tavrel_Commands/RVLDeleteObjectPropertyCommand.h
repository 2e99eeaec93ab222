#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;
class PObjectProperty;

// The deletion (or cut) of an object property, pushed after it was detached. The first Restore
// attaches it again. Restore does no work of its own: it calls OnRestore, whose handler makes
// the change in the kernel in either direction. Destroying the command deletes the property
// when, and only when, Detached is true.
class TRVLDeleteObjectPropertyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteObjectPropertyCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLDeleteObjectPropertyCommand() override;
  void Restore() override;

  std::function<void(TRVLDeleteObjectPropertyCommand *ACommand)> OnRestore;
  // The object that carries the property.
  PObject *Object = nullptr;
  // The deleted property.
  PObjectProperty *Property = nullptr;
  // While true the property belongs to the command.
  bool Detached = true;
};

} // namespace RVL
