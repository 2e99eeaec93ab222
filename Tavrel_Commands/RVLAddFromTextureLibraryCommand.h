#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Commands/RVLCollectionElement.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTextureCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTypedAttributeCollections.h"

#include <functional>
#include <vector>

namespace RVL {

// Copies of texture-library materials and textures that go into the scene's collections on
// redo and come out on undo. The command holds the data; its Restore calls OnRestore, whose
// handler moves the items and inverts OutOfScene. While OutOfScene the items belong to it.
class TRVLAddFromTextureLibraryCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // The classes the scene's material and texture collections hold.
  using PMaterialElement = TRVLCollectionElement<PMaterialCollection>;
  using PTextureElement = TRVLCollectionElement<PTextureCollection>;

  TRVLAddFromTextureLibraryCommand();
  // When OutOfScene, deletes every material, then every texture; one that is in a scene or has
  // a parent is reported on standard error and left alone.
  ~TRVLAddFromTextureLibraryCommand() override;
  void Restore() override;

  std::function<void(TRVLAddFromTextureLibraryCommand *ACommand)> OnRestore;
  std::vector<PMaterialElement *> Materials;
  std::vector<PTextureElement *> Textures;
  bool OutOfScene = false;
};

} // namespace RVL
