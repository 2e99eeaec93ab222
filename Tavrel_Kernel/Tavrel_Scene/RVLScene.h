#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

class PCamera;
class PFog;
class PLight;

// The root of a scene: it holds the top-level models, the identifiers list that keeps the names
// of its items unique, the layers and the per-kind indexes of its models.
//
// Only the part that the models rely on is here so far: the scene settings, named opticals,
// media, export and the scene chunk are still to come.
class TAVREL3D_KERNEL_API PScene : public PObject {
public:
  enum Scene_Handness : std::uint8_t { shRightHanded = 0, shLeftHanded = 1 };

  // The scene's interface: a scene cannot be inserted anywhere, deleted or cloned.
  class TAVREL3D_KERNEL_API PInterface : public PObject::PInterface {
  public:
    PInterface(PScene &AOwner, const PObjectInterfaceInfo &AInfo);

    PItem *Owner() const override;
    std::string Caption() const override;
    int ImageIndex() const override;
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Fails the check "false": a scene has no parent.
    void DetachFromParent() override;
    PScene *Scene() override;
    void SetCaption(const std::string &Caption) override;
    // Throws PException "a scene cannot be parented".
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;
    PModel *Children(int Index) const override;
    int ChildCount() const override;
    PObject *Parent() const override;
    void SetScene(PScene *Scene) override;
    // Always drScene.
    Delete_Result CanDelete(std::set<PItem *> &DependencyRecord, PObject *Root) const override;
    bool CanClone() const override;
    // Throw PException "a scene cannot be cloned".
    PObject *Clone() const override;
    PObject *CloneSpecial() const override;
    // Cameras, fogs and lights join the top-level models at Index, clamped to 0 .. ChildCount(),
    // and the scene's index of their kind; a name taken in the scene throws "identifier
    // conflict: <name>" with nothing changed. The questions always answer irOk there.
    void InsertLight(int Index, PLight &rhs) override;
    InsertResult CanInsertLight(int Index, PLight &rhs) override;
    void InsertFog(int Index, PFog &rhs) override;
    InsertResult CanInsertFog(int Index, PFog &rhs) override;
    void InsertCamera(int Index, PCamera &rhs) override;
    InsertResult CanInsertCamera(int Index, PCamera &rhs) override;

  private:
    PScene &FOwner;
  };

  explicit PScene(const PObjectInterfaceInfo &Info);
  PScene(const PScene &) = delete;
  PScene &operator=(const PScene &) = delete;
  // Deletes the top-level models; they leave no trace in the scene's registries.
  ~PScene() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PInterface &Interface() override { return FInterface; }
  // Exported always.
  bool MustBeExported(int Frame) const override;
  void DoRemoveChild(PModel *rhs) override;
  PModel *Children(int Index) const override;
  int ChildCount() const override;
  bool HasAsParent(const PItem *Item) const override;
  PObject *Parent() const override;
  std::string Name() const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;

  // Throws PException "invalid identifier: <name>". The scene's own name is not in its
  // identifiers list.
  void SetName(const std::string &rhs);

  Scene_Handness Handness() const { return FHandness; }
  void SetHandness(Scene_Handness rhs);

  // Appends or inserts a top-level model; the scene owns it from then on.
  void AddChild(PModel *rhs);
  void InsertChild(int Index, PModel *rhs);

  PIdentifiersList &IdentifiersList() { return FIdentifiersList; }
  const PIdentifiersList &IdentifiersList() const { return FIdentifiersList; }
  // The indexes of the models of each kind, at any depth of the tree.
  PModelCollection<PLight> &Lights() { return FLights; }
  const PModelCollection<PLight> &Lights() const { return FLights; }
  PModelCollection<PCamera> &Cameras() { return FCameras; }
  const PModelCollection<PCamera> &Cameras() const { return FCameras; }
  PModelCollection<PFog> &Fogs() { return FFogs; }
  const PModelCollection<PFog> &Fogs() const { return FFogs; }
  // The camera through which the scene is rendered, or null. It must be a camera of the scene
  // (check "rhs == NULL || rhs->Scene() == this"); a camera that leaves the scene or is destroyed
  // stops being it.
  PCamera *RenderCamera() const { return FRenderCamera; }
  void SetRenderCamera(PCamera *rhs);
  PSolids &Solids() { return FSolids; }
  const PSolids &Solids() const { return FSolids; }

  PLayersManager &LayersManager() { return FLayersManager; }
  const PLayersManager &LayersManager() const { return FLayersManager; }

  // The per-kind model indexes register themselves here when they are built, so that a model
  // destroyed in the scene can be unlisted from all of them.
  void RegisterCollection(PCustomModelCollection *Collection);
  void UnregisterCollection(PCustomModelCollection *Collection);
  // Takes a model that is being destroyed out of every index of the scene and its name out of
  // the identifiers list. Nothing is done while the scene itself is being destroyed.
  void ForgetModel(const PModel *Model);

private:
  Scene_Handness FHandness;
  std::string FName;
  PModelVector<PModel> FModels;
  PIdentifiersList FIdentifiersList;
  PInterface FInterface;
  std::vector<PCustomModelCollection *> FCollections;
  PModelCollection<PLight> FLights;
  PModelCollection<PCamera> FCameras;
  PModelCollection<PFog> FFogs;
  PCamera *FRenderCamera = nullptr;
  PSolids FSolids;
  PLayersManager FLayersManager;
  bool FTearingDown;

public:
  // The scene's fourteen collections of named optical attributes. Declared after the
  // identifiers list, so that the attributes leave it before it goes.
  PAttributesCollection Attributes;
};

} // namespace RVL
