#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;
class PObjectProperty;

// A move of an object property to another object, pushed after the move. Each Restore exchanges
// OldOwner with the property's current object. Restore does no work of its own: it calls
// OnRestore, whose handler makes the change in the kernel in either direction. The command owns
// nothing.
class TRVLMoveObjectPropertyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveObjectPropertyCommand();
  ~TRVLMoveObjectPropertyCommand() override;
  void Restore() override;

  std::function<void(TRVLMoveObjectPropertyCommand *ACommand)> OnRestore;
  // The moved property.
  PObjectProperty *Property = nullptr;
  // The object it goes to at the next Restore.
  PObject *OldOwner = nullptr;
};

} // namespace RVL
