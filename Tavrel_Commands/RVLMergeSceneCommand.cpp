#include "Tavrel_Commands/RVLMergeSceneCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

namespace {

// Takes every attribute out of the collection into the list, in the collection's order. They are
// taken from the last, where a removal moves no other: taking the first of many moved all the
// others each time, and a merge of 100,000 textures took seconds.
template <class Collection, class List>
void TakeAll(Collection &From, List &To, const char *Check, int Line) {
  const std::size_t First = To.size();
  while (From.Count() != 0) {
    auto *Item = From[From.Count() - 1];
    Item->Interface().DetachFromParent();
    if (Item->Parent() != nullptr)
      FailCheck(Check, __FILE__, Line);
    To.push_back(Item);
  }
  std::reverse(To.begin() + static_cast<std::ptrdiff_t>(First), To.end());
}

// Frees items out of every scene. The kernel also refuses to destroy an attribute or a model
// that still has a parent, so that is checked as well.
template <class List> void ReleaseAll(List &Items, int Line) {
  for (auto *Item : Items) {
    if (Item->Scene() != nullptr) {
      ReportFailedCheck("(*It)->Scene() == NULL", __FILE__, Line);
      continue;
    }
    ReleaseOwned(Item, Item->Parent() == nullptr, "(*It)->Parent() == NULL", __FILE__, Line);
  }
}

} // namespace

TRVLMergeSceneCommand::TRVLMergeSceneCommand(PScene *Scene, int FrameCount)
    : OldFrameCount(FrameCount) {
  if (Scene == nullptr)
    FailCheck("Scene != NULL", __FILE__, __LINE__);
  NewFrameCount = std::max(Scene->FrameCount(), FrameCount);

  PLayersManager &SceneLayers = Scene->LayersManager();
  for (int i = 0; i < SceneLayers.Count(); ++i)
    if (SceneLayers[i]->HasAnyModelInScene())
      Layers.push_back(SceneLayers[i]);
  for (PLayer *Layer : Layers)
    SceneLayers.Remove(Layer);

  // From the last, as the attributes below, and then put back in the scene's order.
  while (Scene->ChildCount() > 0) {
    PModel *MyModel = Scene->Children(Scene->ChildCount() - 1);
    DetachFromScene(MyModel);
    RVL_CHECK_TEXT(MyModel->Scene() == nullptr, "MyModel->Scene() == NULL");
    MyModel->Interface().DetachFromParent();
    RVL_CHECK_TEXT(MyModel->Parent() == nullptr, "MyModel->Parent() == NULL");
    Models.push_back(MyModel);
  }
  std::reverse(Models.begin(), Models.end());

  PAttributesCollection &A = Scene->Attributes;
  TakeAll(A.ColorMaps, ColorMaps, "MyColorMap->Parent() == NULL", __LINE__);
  TakeAll(A.Densities, Densities, "MyDensity->Parent() == NULL", __LINE__);
  TakeAll(A.DensityMaps, DensityMaps, "MyDensityMap->Parent() == NULL", __LINE__);
  TakeAll(A.Finishes, Finishes, "MyFinish->Parent() == NULL", __LINE__);
  TakeAll(A.Interiors, Interiors, "MyInterior->Parent() == NULL", __LINE__);
  TakeAll(A.Materials, Materials, "MyMaterial->Parent() == NULL", __LINE__);
  TakeAll(A.Medias, Media, "MyMedia->Parent() == NULL", __LINE__);
  TakeAll(A.Normals, Normals, "MyNormal->Parent() == NULL", __LINE__);
  TakeAll(A.NormalMaps, NormalMaps, "MyNormalMap->Parent() == NULL", __LINE__);
  TakeAll(A.Pigments, Pigments, "MyPigment->Parent() == NULL", __LINE__);
  TakeAll(A.PigmentMaps, PigmentMaps, "MyPigmentMap->Parent() == NULL", __LINE__);
  TakeAll(A.SlopeMaps, SlopeMaps, "MySlopeMap->Parent() == NULL", __LINE__);
  TakeAll(A.Textures, Textures, "MyTexture->Parent() == NULL", __LINE__);
  TakeAll(A.TextureMaps, TextureMaps, "MyTextureMap->Parent() == NULL", __LINE__);
}

TRVLMergeSceneCommand::~TRVLMergeSceneCommand() {
  if (!OwnsItems)
    return;
  ReleaseAll(Models, __LINE__);
  ReleaseAll(ColorMaps, __LINE__);
  ReleaseAll(Densities, __LINE__);
  ReleaseAll(DensityMaps, __LINE__);
  ReleaseAll(Finishes, __LINE__);
  ReleaseAll(Interiors, __LINE__);
  ReleaseAll(Materials, __LINE__);
  ReleaseAll(Media, __LINE__);
  ReleaseAll(Normals, __LINE__);
  ReleaseAll(NormalMaps, __LINE__);
  ReleaseAll(Pigments, __LINE__);
  ReleaseAll(PigmentMaps, __LINE__);
  ReleaseAll(SlopeMaps, __LINE__);
  ReleaseAll(Textures, __LINE__);
  ReleaseAll(TextureMaps, __LINE__);
  for (PLayer *Layer : Layers)
    ReleaseOwned(Layer, !Layer->HasAnyModelInScene(), "(*It)->HasAnyModelInScene() == NULL",
                 __FILE__, __LINE__);
}

void TRVLMergeSceneCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

void TRVLMergeSceneCommand::DetachFromScene(PObject *AObject) {
  if (AObject == nullptr)
    FailCheck("AObject != NULL", __FILE__, __LINE__);
  PObject::PInterface &Interface = AObject->Interface();
  for (int i = 0; i < Interface.ChildCount(); ++i)
    DetachFromScene(Interface.Children(i));
  Interface.SetScene(nullptr);
}

} // namespace RVL
