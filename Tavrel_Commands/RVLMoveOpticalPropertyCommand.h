#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class POptical;
class POpticalProperty;

// A move of an optical property to another optical, pushed after the move. Each Restore
// exchanges OldOwner with the property's current optical. Restore does no work of its own: it
// calls OnRestore, whose handler makes the change in the kernel in either direction. The command
// owns nothing.
class TRVLMoveOpticalPropertyCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveOpticalPropertyCommand();
  ~TRVLMoveOpticalPropertyCommand() override;
  void Restore() override;

  std::function<void(TRVLMoveOpticalPropertyCommand *ACommand)> OnRestore;
  // The moved property.
  POpticalProperty *Property = nullptr;
  // The optical it goes to at the next Restore.
  POptical *OldOwner = nullptr;
};

} // namespace RVL
