#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <string>

namespace RVL {

class PCustomOpticalAttribute;
class PObject;

// A rename of a scene object. The command only remembers a name: its Restore calls OnRestore,
// whose handler swaps the object's caption with Name, so every Restore exchanges the old and the
// new name. The object belongs to the scene in every state.
class TRVLRenameModelCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLRenameModelCommand();
  ~TRVLRenameModelCommand() override;
  void Restore() override;

  std::function<void(TRVLRenameModelCommand *ACommand)> OnRestore;
  PObject *Object = nullptr;
  // The caption to give the object at the next Restore.
  std::string Name;
};

// The same for a named optical attribute, whose handler swaps the attribute's name.
class TRVLRenameCustomOpticalAttributeCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLRenameCustomOpticalAttributeCommand();
  ~TRVLRenameCustomOpticalAttributeCommand() override;
  void Restore() override;

  std::function<void(TRVLRenameCustomOpticalAttributeCommand *ACommand)> OnRestore;
  PCustomOpticalAttribute *CustomOpticalAttribute = nullptr;
  std::string Name;
};

} // namespace RVL
