#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Commands/RVLCollectionElement.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTextureCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTypedAttributeCollections.h"

#include <functional>
#include <vector>

namespace RVL {

// Copies of texture-library materials and textures that go into the scene's collections on
// redo and come out on undo, with the named items of the library that they use (pigments,
// normals, textures, ... each once), which go into their own collections first. The command
// holds the data; its Restore calls OnRestore, whose handler moves the items and inverts
// OutOfScene. While OutOfScene the items belong to it.
class TRVLAddFromTextureLibraryCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // The classes the scene's material and texture collections hold.
  using PMaterialElement = TRVLCollectionElement<PMaterialCollection>;
  using PTextureElement = TRVLCollectionElement<PTextureCollection>;

  TRVLAddFromTextureLibraryCommand();
  // When OutOfScene, deletes every material, then every texture, then the used items last to
  // first (users before what they use); one that is in a scene or has a parent is reported on
  // standard error and left alone.
  ~TRVLAddFromTextureLibraryCommand() override;
  void Restore() override;

  std::function<void(TRVLAddFromTextureLibraryCommand *ACommand)> OnRestore;
  std::vector<PMaterialElement *> Materials;
  std::vector<PTextureElement *> Textures;
  // The named items the copies use that were not copied themselves, each after what it uses.
  std::vector<POpticalAttribute *> UsedItems;
  bool OutOfScene = false;
};

} // namespace RVL
