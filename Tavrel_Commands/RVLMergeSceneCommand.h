#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Commands/RVLCollectionElement.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace RVL {

class PLayer;
class PModel;
class PObject;
class PScene;

// The merge of another scene into the current one. The constructor takes out of the merged
// scene the layers that hold models, its top-level models with their subtrees and every named
// attribute of its fourteen collections; the command carries them from then on. Its Restore
// calls OnRestore, whose handler moves the items into the current scene or out of it and
// inverts OwnsItems. While OwnsItems is true the items belong to the command.
class TRVLMergeSceneCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // Each list holds the class that the scene's collection of its kind holds.
  template <class Collection> using TList = std::vector<TRVLCollectionElement<Collection> *>;

  // "Scene != NULL". FrameCount is the current scene's frame count.
  TRVLMergeSceneCommand(PScene *Scene, int FrameCount);
  // When OwnsItems, deletes the models, then the attributes in the order of the lists, then the
  // layers; an item that is in a scene is reported on standard error and left alone.
  ~TRVLMergeSceneCommand() override;
  void Restore() override;

  // Clears the scene of the object and of its whole subtree, children first ("AObject != NULL").
  static void DetachFromScene(PObject *AObject);

  std::function<void(TRVLMergeSceneCommand *ACommand)> OnRestore;
  std::int32_t NewFrameCount;
  std::int32_t OldFrameCount;
  std::vector<PModel *> Models;
  TList<PColorMapCollection> ColorMaps;
  TList<PDensityCollection> Densities;
  TList<PDensityMapCollection> DensityMaps;
  TList<PFinishCollection> Finishes;
  TList<PInteriorCollection> Interiors;
  TList<PMaterialCollection> Materials;
  TList<PMediaCollection> Media;
  TList<PNormalCollection> Normals;
  TList<PNormalMapCollection> NormalMaps;
  TList<PPigmentCollection> Pigments;
  TList<PPigmentMapCollection> PigmentMaps;
  TList<PSlopeMapCollection> SlopeMaps;
  TList<PTextureCollection> Textures;
  TList<PTextureMapCollection> TextureMaps;
  std::vector<PLayer *> Layers;
  bool OwnsItems = false;
};

} // namespace RVL
