#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class POptical;
class POpticalProperty;

// The deletion (or cut) of an optical property, pushed after it was detached. The first Restore
// attaches it again. Restore does no work of its own: it calls OnRestore, whose handler makes
// the change in the kernel in either direction. Destroying the command deletes the optical
// property when, and only when, Detached is true.
class TRVLDeleteOpticalPropertyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteOpticalPropertyCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLDeleteOpticalPropertyCommand() override;
  void Restore() override;

  std::function<void(TRVLDeleteOpticalPropertyCommand *ACommand)> OnRestore;
  // The optical that carries the property.
  POptical *Owner = nullptr;
  // The deleted property.
  POpticalProperty *Property = nullptr;
  // While true the property belongs to the command.
  bool Detached = true;
};

} // namespace RVL
