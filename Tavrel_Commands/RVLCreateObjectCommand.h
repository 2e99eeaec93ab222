#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>

namespace RVL {

class PObject;

// The creation of an object in the scene. Restore does no work of its own: it calls OnRestore,
// whose handler (the creating window's) takes the object out of its parent when it is in the
// scene and puts it back at Index under Parent otherwise, and toggles Detached. The command is
// pushed done (the object inserted, Detached false), so its first Restore is an undo.
class TRVLCreateObjectCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // No object, no parent, not detached, index -1, empty description.
  TRVLCreateObjectCommand();
  // Deletes the object, which the command then owns, when Detached (an undone creation); a done
  // creation leaves it to the scene.
  ~TRVLCreateObjectCommand() override;
  // Calls OnRestore with the command when a handler is set; otherwise nothing happens.
  void Restore() override;

  std::function<void(TRVLCreateObjectCommand *ACommand)> OnRestore;
  PObject *Object = nullptr;
  PObject *Parent = nullptr;
  // True while the object is out of the scene and belongs to the command.
  bool Detached = false;
  // The object's position among Parent's children while it is in the scene.
  int Index = -1;
};

} // namespace RVL
