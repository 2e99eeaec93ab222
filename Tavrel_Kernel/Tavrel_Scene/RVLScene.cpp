#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

PCustomModelCollection::~PCustomModelCollection() {}

void RegisterModelCollection(PScene &Scene, PCustomModelCollection *Collection) {
  Scene.RegisterCollection(Collection);
}

void UnregisterModelCollection(PScene &Scene, PCustomModelCollection *Collection) {
  Scene.UnregisterCollection(Collection);
}

// ---------------------------------------------------------------------------------------------
// PScene::PInterface

PScene::PInterface::PInterface(PScene &AOwner, const PObjectInterfaceInfo &AInfo)
    : PObject::PInterface(AInfo), FOwner(AOwner) {}

PItem *PScene::PInterface::Owner() const { return &FOwner; }
std::string PScene::PInterface::Caption() const { return FOwner.Name(); }
int PScene::PInterface::ImageIndex() const { return Info().ImageIndex; }
std::string PScene::PInterface::TopLevelCaption() const { return Caption(); }
int PScene::PInterface::TopLevelImageIndex() const { return ImageIndex(); }
void PScene::PInterface::DetachFromParent() { RVL_UNREACHABLE(); }
PScene *PScene::PInterface::Scene() { return &FOwner; }
void PScene::PInterface::SetCaption(const std::string &Caption) { FOwner.SetName(Caption); }

void PScene::PInterface::InsertTo(int, PObject::PInterface &) {
  RVL_THROW("a scene cannot be parented");
}

InsertResult PScene::PInterface::CanInsertTo(int, PObject::PInterface &) {
  return InsertResult(irNotAccepted, -1);
}

PTransform *PScene::PInterface::Transform() { return nullptr; }
PModel *PScene::PInterface::Children(int Index) const { return FOwner.Children(Index); }
int PScene::PInterface::ChildCount() const { return FOwner.ChildCount(); }
PObject *PScene::PInterface::Parent() const { return nullptr; }
void PScene::PInterface::SetScene(PScene *) {}

Delete_Result PScene::PInterface::CanDelete(std::set<PItem *> &, PObject *) const {
  return drScene;
}

bool PScene::PInterface::CanClone() const { return false; }
PObject *PScene::PInterface::Clone() const { RVL_THROW("a scene cannot be cloned"); }
PObject *PScene::PInterface::CloneSpecial() const { RVL_THROW("a scene cannot be cloned"); }

namespace {

int TopLevelPosition(const PScene &Scene, int Index) {
  return std::max(0, std::min(Index, Scene.ChildCount()));
}

// The scene takes the model as a child first, which refuses a model that has a parent; a name
// taken in the scene then undoes that.
template <class T> void InsertTopLevel(PScene &Scene, int Index, T &Model) {
  Model.CheckNameFreeIn(&Scene);
  Scene.InsertChild(TopLevelPosition(Scene, Index), &Model);
  try {
    Model.SetScene(&Scene);
  } catch (...) {
    Scene.RemoveChild(&Model);
    throw;
  }
}

} // namespace

void PScene::PInterface::InsertLight(int Index, PLight &rhs) { InsertTopLevel(FOwner, Index, rhs); }

InsertResult PScene::PInterface::CanInsertLight(int Index, PLight &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertFog(int Index, PFog &rhs) { InsertTopLevel(FOwner, Index, rhs); }

InsertResult PScene::PInterface::CanInsertFog(int Index, PFog &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertCamera(int Index, PCamera &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertCamera(int Index, PCamera &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

// ---------------------------------------------------------------------------------------------
// PScene

PScene::PScene(const PObjectInterfaceInfo &Info)
    : FHandness(shRightHanded), FName("scene"), FInterface(*this, Info), FLights(*this),
      FCameras(*this), FFogs(*this), FSolids(*this), FTearingDown(false),
      Attributes(*this, PAttributesInterfaceInfo::Standard()) {}

PScene::~PScene() noexcept(false) {
  FTearingDown = true;
  while (FModels.Count() > 0) {
    PModel *Model = FModels[0];
    RemoveChild(Model);
    RVL_CHECK_TEXT(Model->Parent() == nullptr, "temp->Parent() == NULL");
    delete Model;
  }
}

std::uint32_t PScene::Identifier() const { return 0x30110000; }

bool PScene::MustBeExported(int) const { return true; }

void PScene::DoRemoveChild(PModel *rhs) {
  UnregisterChild(rhs);
  FModels.Remove(rhs);
}

PModel *PScene::Children(int Index) const { return FModels[Index]; }

int PScene::ChildCount() const { return FModels.Count(); }

bool PScene::HasAsParent(const PItem *Item) const { return Item == this; }

PObject *PScene::Parent() const { return nullptr; }

std::string PScene::Name() const { return FName; }

void PScene::Draw(const PRenderInfo &, const PObject *, int &) const {}

void PScene::LoadModelViewMatrix(const PObject *, Matrix4D &, int) const {}

void PScene::LoadOpenGLModelViewMatrix(const PObject *, bool &, int) const {}

void PScene::SetName(const std::string &rhs) {
  if (!PPovSDL::PovSDL().IsValidIdentifier(rhs.c_str()))
    RVL_THROW("invalid identifier: " + rhs);
  FName = rhs;
}

void PScene::SetHandness(Scene_Handness rhs) {
  RVL_CHECK_TEXT(rhs >= shRightHanded, "rhs >= shRightHanded");
  RVL_CHECK_TEXT(rhs <= shLeftHanded, "rhs <= shLeftHanded");
  FHandness = rhs;
}

void PScene::AddChild(PModel *rhs) { InsertChild(ChildCount(), rhs); }

void PScene::InsertChild(int Index, PModel *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FModels.Count(), "index >= 0 && index <= FModels.Count()");
  RegisterChild(rhs);
  FModels.Insert(Index, rhs);
}

void PScene::RegisterCollection(PCustomModelCollection *Collection) {
  FCollections.push_back(Collection);
}

void PScene::UnregisterCollection(PCustomModelCollection *Collection) {
  FCollections.erase(std::remove(FCollections.begin(), FCollections.end(), Collection),
                     FCollections.end());
}

void PScene::SetRenderCamera(PCamera *rhs) {
  RVL_CHECK_TEXT(rhs == nullptr || rhs->Scene() == this, "rhs == NULL || rhs->Scene() == this");
  FRenderCamera = rhs;
}

void PScene::ForgetModel(const PModel *Model) {
  if (FTearingDown)
    return;
  if (Model == FRenderCamera)
    FRenderCamera = nullptr;
  const std::string Name = Model->Name();
  if (FIdentifiersList.IsIdentifierInUse(Name))
    FIdentifiersList.RemoveIdentifier(Name);
  for (PCustomModelCollection *Collection : FCollections)
    Collection->Forget(Model);
}

} // namespace RVL
