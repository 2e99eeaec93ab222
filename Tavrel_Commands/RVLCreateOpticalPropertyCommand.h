#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class POptical;
class POpticalProperty;

// The creation of an optical property, pushed after it was attached. The first Restore detaches
// it again. Restore does no work of its own: it calls OnRestore, whose handler makes the change
// in the kernel in either direction. Destroying the command deletes the optical property when,
// and only when, Detached is true.
class TRVLCreateOpticalPropertyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLCreateOpticalPropertyCommand();
  // An item that is still attached is reported on standard error and left alone.
  ~TRVLCreateOpticalPropertyCommand() override;
  void Restore() override;

  std::function<void(TRVLCreateOpticalPropertyCommand *ACommand)> OnRestore;
  // The optical that carries the property.
  POptical *Owner = nullptr;
  // The created property.
  POpticalProperty *Property = nullptr;
  // While true the property belongs to the command.
  bool Detached = false;
};

} // namespace RVL
