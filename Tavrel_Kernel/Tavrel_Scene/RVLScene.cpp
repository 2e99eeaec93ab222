#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlob.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSkySphere.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSpline.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLViewVolume.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RVL {

int PScene::NestingLevels(const PObject &Model) {
  // Each entry: a model and its level below Model.
  std::vector<std::pair<const PObject *, int>> Pending{{&Model, 1}};
  int Levels = 0;
  while (!Pending.empty()) {
    const auto [Object, Level] = Pending.back();
    Pending.pop_back();
    Levels = std::max(Levels, Level);
    PObject::PInterface &Tree = const_cast<PObject *>(Object)->Interface();
    for (int I = 0; I < Tree.ChildCount(); ++I)
      Pending.emplace_back(Tree.Children(I), Level + 1);
  }
  return Levels;
}

namespace {

// Parameters is scratch space, reused from item to item: a scene holds many thousands.
int HighestKeyOfParameters(const PSceneItem::PInterface &Interface,
                           std::vector<PParameter *> &Parameters) {
  Parameters.clear();
  Interface.GetParameters(Parameters);
  int Highest = 0;
  for (PParameter *Parameter : Parameters)
    if (Parameter != nullptr && Parameter->Track() != nullptr)
      Highest = std::max(Highest, Parameter->Interface().HighestFrame());
  return Highest;
}

int HighestKeyOfTree(PObject &Object, std::vector<PParameter *> &Parameters) {
  int Highest = 0;
  std::vector<PObject *> Pending{&Object};
  while (!Pending.empty()) {
    PObject::PInterface &Interface = Pending.back()->Interface();
    Pending.pop_back();
    Highest = std::max(Highest, HighestKeyOfParameters(Interface, Parameters));
    for (int I = 0; I < Interface.ChildCount(); ++I)
      Pending.push_back(Interface.Children(I));
  }
  return Highest;
}

} // namespace

int PScene::HighestKeyedFrame(PObject &Object, std::vector<PParameter *> &Parameters) {
  if (PParameter::HoldingTrack() == 0)
    return 0;
  return HighestKeyOfTree(Object, Parameters);
}

int PScene::HighestKeyedFrame() {
  // Listing an object's parameters makes the parts made only when asked for (a texture axis kept
  // as a matrix): a scene of many objects and no track pays for nothing.
  if (PParameter::HoldingTrack() == 0)
    return 0;
  std::vector<PParameter *> Parameters;
  Parameters.reserve(64);
  int Highest = HighestKeyOfTree(*this, Parameters);
  Attributes.ForEach([&Highest, &Parameters](POpticalAttribute *Attribute) {
    Highest = std::max(Highest, HighestKeyOfParameters(Attribute->Interface(), Parameters));
  });
  return Highest;
}

int PScene::ChildLevel(const PObject &Parent) {
  int Level = 1;
  for (const PObject *Above = &Parent; Above != nullptr;) {
    PObject *Next = const_cast<PObject *>(Above)->Interface().Parent();
    // The scene is its own parent.
    if (Next == Above)
      break;
    ++Level;
    Above = Next;
  }
  return Level;
}

bool PScene::NestingFits(const PObject &Parent, const PObject &Model) {
  return ChildLevel(Parent) - 1 + NestingLevels(Model) <= MaxNestingDepth;
}

std::string PScene::TooDeeplyNestedText() {
  return "Objects cannot be nested more than " + std::to_string(MaxNestingDepth) +
         " levels deep: a scene file holding them could not be opened again.";
}

PCustomModelCollection::~PCustomModelCollection() {}

void RegisterModelCollection(PScene &Scene, PCustomModelCollection *Collection) {
  Scene.RegisterCollection(Collection);
}

void UnregisterModelCollection(PScene &Scene, PCustomModelCollection *Collection) {
  Scene.UnregisterCollection(Collection);
}

namespace {

constexpr int MinFrameCount = 10;
constexpr int MaxFrameCount = 10000;

// The scene holds each settings property as its registered property; the caller of a setter owns
// the one it replaces.
template <class T> void ReplaceProperty(PObject &Scene, T *&Held, T *rhs) {
  if (rhs == Held)
    return;
  if (rhs != nullptr)
    Scene.RegisterProperty(rhs);
  if (Held != nullptr)
    Scene.UnregisterProperty(Held);
  Held = rhs;
}

// The same for what the scene only refers to: the render camera and the default texture.
template <class T> void ReplaceSubject(PItem &Scene, T *&Held, T *rhs) {
  if (rhs == Held)
    return;
  if (rhs != nullptr)
    Scene.RegisterSubject(rhs);
  if (Held != nullptr)
    Scene.UnregisterSubject(Held);
  Held = rhs;
}

} // namespace

PScene::PScene(const PSceneInterfaceInfo &Info)
    : FHandness(shRightHanded), FFrame(0), FFrameOnEdition(0), FFrameCount(100),
      FPhotonMap(nullptr), FRadiosity(nullptr), FRenderSettings(nullptr), FRenderCamera(nullptr),
      FGlobalSettings(nullptr), FName("scene"), FBackground("background", 0.0f),
      FDefaultTexture(nullptr), FInterface(*this, Info.ObjectInfo), FSolids(*this), FPatches(*this),
      FLights(*this), FLightGroups(*this), FCameras(*this), FRainbows(*this), FSkySpheres(*this),
      FCSGs(*this), FFogs(*this), FSplines(*this), FCustomReferences(*this), FTearingDown(false),
      Attributes(*this, Info) {}

PScene::~PScene() noexcept(false) {
  FTearingDown = true;
  // Each property leaves the scene through its setter before it goes.
  PPhotonMap *PhotonMap = FPhotonMap;
  SetPhotonMap(nullptr);
  delete PhotonMap;
  PRadiosity *Radiosity = FRadiosity;
  SetRadiosity(nullptr);
  delete Radiosity;
  PGlobalSettings *GlobalSettings = FGlobalSettings;
  SetGlobalSettings(nullptr);
  delete GlobalSettings;
  PRenderSettings *RenderSettings = FRenderSettings;
  SetRenderSettings(nullptr);
  delete RenderSettings;
  SetRenderCamera(nullptr);
  // The trees left to the scene go first. It is tearing down: none of their models lets go of a
  // name or an index place one by one.
  for (auto It = FLeftOut.rbegin(); It != FLeftOut.rend(); ++It)
    delete *It;
  FLeftOut.clear();
  // Taken out from the last, so that each removal takes constant time however many there are,
  // and deleted in the order they stood.
  std::vector<PModel *> Models;
  Models.reserve(static_cast<std::size_t>(FModels.Count()));
  while (FModels.Count() > 0) {
    PModel *temp = FModels[FModels.Count() - 1];
    RemoveChild(temp);
    RVL_CHECK_TEXT(temp->Parent() == nullptr, "temp->Parent() == NULL");
    Models.push_back(temp);
  }
  for (auto It = Models.rbegin(); It != Models.rend(); ++It)
    delete *It;
  while (FMediaLayers.Count() > 0)
    RemoveMedia(0);
  SetDefaultTexture(nullptr);
}

std::uint32_t PScene::Identifier() const { return 0x30110000; }

void PScene::DoRemoveSubject(PItem *Subject) {
  for (int i = FMediaLayers.IndexOf(Subject); i >= 0; i = FMediaLayers.IndexOf(Subject)) {
    PMedia *Media = FMediaLayers[i];
    FMediaLayers.Remove(i);
    UnregisterSubject(Media);
  }
  if (FRenderCamera != nullptr && Subject == static_cast<PItem *>(FRenderCamera))
    SetRenderCamera(nullptr);
  // A default texture that goes away must not stay named by the scene either.
  if (FDefaultTexture != nullptr && Subject == static_cast<PItem *>(FDefaultTexture))
    SetDefaultTexture(nullptr);
  PObject::DoRemoveSubject(Subject);
}

void PScene::PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                  std::list<PItem *> &SortedList) {
  PSortSteps Steps(ItemsInList, SortedList);
  PushSceneSortSteps(Steps, nullptr);
  Steps.Run();
  RVL_CHECK_TEXT(ItemsInList.size() == SortedList.size(), "ItemsInList.size() == List.size()");
}

void PScene::PushSortSteps(PSortSteps &Steps) { PushSceneSortSteps(Steps, nullptr); }

void PScene::PushSceneSortSteps(PSortSteps &Steps, const std::set<PItem *> *Declared) {
  if (FDefaultTexture != nullptr)
    Steps.VisitUnlessPlaced(FDefaultTexture);
  Steps.Visit(&Attributes);
  // The object's own walk.
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PushObjectPartSortSteps(Steps, Declared);
}

std::vector<PItem *> PScene::SortedDependencyList(const std::set<PItem *> *Declared) {
  std::vector<PItem *> Sorted;
  PSortSteps Steps(Sorted);
  PushSceneSortSteps(Steps, Declared);
  Steps.Run();
  RVL_CHECK_TEXT(Steps.Placed() == Sorted.size(), "ItemsInList.size() == List.size()");
  return Sorted;
}

void PScene::ForEachInDependencyOrder(const std::function<void(PItem *)> &Each) {
  std::size_t Handed = 0;
  PSortSteps Steps([&Each, &Handed](PItem *Item) {
    ++Handed;
    Each(Item);
  });
  PushSceneSortSteps(Steps, nullptr);
  Steps.Run();
  RVL_CHECK_TEXT(Steps.Placed() == Handed, "ItemsInList.size() == List.size()");
}

void PScene::Notification(PItem *, PNotification) {}

PExportAnswer PScene::OwnExportAnswer(int, std::vector<const PItem *> &) const {
  return PExportAnswer::Yes;
}

void PScene::DoRemoveChild(PModel *rhs) {
  UnregisterChild(rhs);
  // The list is searched from both ends, then the pointers after the place move down.
  const int Count = FModels.Count();
  const int Index = FModels.IndexOf(rhs);
  if (Index < 0) {
    FModels.Remove(rhs); // fails the list's own check
    return;
  }
  FChildListSteps += static_cast<std::size_t>(std::min(Index + 1, Count - Index)) +
                     static_cast<std::size_t>(Count - Index - 1);
  FModels.Remove(Index);
}

void PScene::RemoveChildren(const std::vector<PModel *> &Models) {
  for (const PModel *Model : Models)
    RVL_CHECK_TEXT(Model != nullptr && Model->Parent() == this, "Model->Parent() == this");
  const std::unordered_set<const PModel *> Removed(Models.begin(), Models.end());
  for (PModel *Model : Models)
    UnregisterChild(Model);
  FChildListSteps +=
      FModels.RemoveIf([&Removed](const PModel *Model) { return Removed.count(Model) != 0; });
}

void PScene::DoRemoveProperty(PObjectProperty *rhs) {
  if (rhs != nullptr) {
    if (FGlobalSettings != nullptr && rhs == static_cast<PObjectProperty *>(FGlobalSettings)) {
      SetGlobalSettings(nullptr);
      return;
    }
    if (FRadiosity != nullptr && rhs == static_cast<PObjectProperty *>(FRadiosity)) {
      SetRadiosity(nullptr);
      return;
    }
    if (FPhotonMap != nullptr && rhs == static_cast<PObjectProperty *>(FPhotonMap)) {
      SetPhotonMap(nullptr);
      return;
    }
    if (FRenderSettings != nullptr && rhs == static_cast<PObjectProperty *>(FRenderSettings)) {
      SetRenderSettings(nullptr);
      return;
    }
  }
  PObject::DoRemoveProperty(rhs);
}

PModel *PScene::Children(int Index) const { return FModels[Index]; }

int PScene::ChildCount() const { return FModels.Count(); }

bool PScene::HasAsParent(const PItem *Item) const { return Item == this; }

void PScene::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  for (int i = 0; i < FModels.Count(); ++i) {
    const PModel *Model = FModels[i];
    PBoundingBox ModelBox;
    Model->GetUntransformedBoundingBox(ModelBox, Frame);
    Matrix4D M;
    M.LoadIdentity();
    Model->LoadModelViewMatrix(this, M, Frame);
    ModelBox.Transform(M);
    if (i == 0)
      Box = ModelBox;
    else
      Box += ModelBox;
  }
}

PObject *PScene::Parent() const { return nullptr; }

std::string PScene::Name() const { return FName; }

void PScene::Draw(const PRenderInfo &Info, const PObject *, int &Name) const {
  DrawModels(Info, 0, PDrawBudget::Whole(), Name);
}

int PScene::DrawModels(const PRenderInfo &Info, int First, const PDrawBudget &Budget,
                       int &Name) const {
  PDrawPlace Inside;
  int Next = DrawModels(Info, First, Budget, Name, Inside);
  // A part that stopped inside a group has drawn the rest of that group too in this form.
  while (!Inside.empty())
    Next = DrawModels(Info, Next, PDrawBudget::Whole(), Name, Inside);
  return Next;
}

int PScene::DrawModels(const PRenderInfo &Info, int First, const PDrawBudget &Budget, int &Name,
                       PDrawPlace &Inside) const {
  const bool Timed = Budget.Timed();
  Info.PushMatrix();
  const PPolygonWinding Winding = Info.Winding();
  const PViewVolume View = PViewVolume::Current();
  const int Start = std::max(First, 0);
  if (Start >= FModels.Count())
    Inside.clear();
  int i = Start;
  // Spheres are what a scene holds by the thousand: a sphere that covers a few pixels is
  // gathered with the others into one drawing, in their order; any other model is drawn after
  // what was gathered before it.
  PSharedTessellation::PBatch Batch;
  for (; i < FModels.Count(); ++i) {
    // Each part draws at least one model, or goes on inside one, so that a pass ends however
    // short its parts.
    if (Timed && i > Start && Budget.Spent())
      break;
    const PModel *Model = FModels[i];
    Batch.Gather(Model->Identifier() == idSphere);
    const bool Resuming = i == Start && !Inside.empty();
    // A negative counter asks for no selection names, as it does of the groups. A model the view
    // cannot show is passed over as a hidden one is.
    if (!Resuming && (!Model->IsVisibleInEditor() || View.Excludes(*Model, this, Info.Frame))) {
      if (Name >= 0)
        Name += Model->TotalChildCount() + 1;
      continue;
    }
    Info.PushMatrix();
    if (Name >= 0) {
      // A group drawn on from an earlier part has its name from then.
      glPushName(static_cast<GLuint>(Resuming ? Inside.front()[1] - 1 : Name));
      if (!Resuming)
        ++Name;
    }
    // A group of many children, or a blob of many components, may stop between two of them;
    // anything else is drawn whole.
    bool Done = true;
    PEvaluatedChildren::Draw_Mode Mode = PEvaluatedChildren::dmMesh;
    const PEvaluatedChildren *Group = PEvaluatedChildren::OfModel(*Model, Mode);
    const PBlob *Blob = Group == nullptr ? PBlob::OfModel(*Model) : nullptr;
    if (Group == nullptr && Blob == nullptr)
      Inside.clear();
    if (Group != nullptr && (Timed || Resuming))
      Done = Group->DrawPart(Info, this, Name, Mode, Budget, Inside);
    else if (Blob != nullptr && (Timed || Resuming))
      Done = Blob->DrawPart(Info, this, Name, Budget, Inside);
    else
      Model->Draw(Info, this, Name);
    if (Name >= 0)
      glPopName();
    Info.PopMatrix();
    if (Info.Winding() != Winding)
      Info.InvertWinding();
    if (!Done)
      break;
  }
  Batch.Gather(false);
  Info.PopMatrix();
  return i;
}

void PScene::LoadModelViewMatrix(const PObject *, Matrix4D &, int) const {}

void PScene::LoadOpenGLModelViewMatrix(const PObject *, bool &, int) const {}

void PScene::RemoveMedia(int Index) {
  PMedia *Media = FMediaLayers[Index];
  FMediaLayers.Remove(Index);
  UnregisterSubject(Media);
}

void PScene::InsertMedia(int Index, PMedia *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FMediaLayers.Count(),
                 "index >= 0 && index <= FMediaLayers.Count()");
  RegisterSubject(rhs);
  try {
    FMediaLayers.Insert(Index, rhs);
  } catch (...) {
    // A medium already among the scene media: the reference just taken goes again.
    UnregisterSubject(rhs);
    throw;
  }
}

void PScene::AddMedia(PMedia *rhs) { InsertMedia(FMediaLayers.Count(), rhs); }

void PScene::SetFrame(int rhs) { FFrame = std::max(0, std::min(rhs, FFrameCount - 1)); }

void PScene::SetFrameOnEdition(int rhs) {
  FFrameOnEdition = std::max(0, std::min(rhs, FFrameCount - 1));
}

void PScene::SetFrameCount(int rhs) {
  FFrameCount = std::max(MinFrameCount, std::min(rhs, MaxFrameCount));
  if (FFrameOnEdition > FFrameCount - 1)
    FFrameOnEdition = FFrameCount - 1;
  if (FFrame > FFrameCount - 1)
    FFrame = FFrameCount - 1;
}

void PScene::SetLanguageVersion(double rhs) {
  FLanguageVersion = rhs > 0.0 ? std::min(rhs, MaxLanguageVersion) : 0.0;
}

int PScene::FrameCountHoldingKeys() const {
  const int Highest = const_cast<PScene *>(this)->HighestKeyedFrame();
  if (Highest < FFrameCount)
    return FFrameCount;
  return Highest < MaxFrameCount ? Highest + 1 : MaxFrameCount;
}

void PScene::SetHandness(Scene_Handness rhs) {
  // The enumeration is one unsigned byte; a value read as a signed byte below 0 fails the first.
  RVL_CHECK_TEXT(static_cast<std::int8_t>(rhs) >= shRightHanded, "rhs >= shRightHanded");
  RVL_CHECK_TEXT(rhs <= shLeftHanded, "rhs <= shLeftHanded");
  FHandness = rhs;
}

void PScene::SetName(const std::string &rhs) {
  if (!PPovSDL::PovSDL().IsValidIdentifier(rhs.c_str()))
    RVL_THROW("invalid identifier: " + rhs);
  FName = rhs;
}

void PScene::SetGlobalSettings(PGlobalSettings *rhs) {
  ReplaceProperty(*this, FGlobalSettings, rhs);
}

void PScene::SetPhotonMap(PPhotonMap *rhs) { ReplaceProperty(*this, FPhotonMap, rhs); }

void PScene::SetRadiosity(PRadiosity *rhs) { ReplaceProperty(*this, FRadiosity, rhs); }

void PScene::SetRenderSettings(PRenderSettings *rhs) {
  ReplaceProperty(*this, FRenderSettings, rhs);
}

void PScene::SetRenderCamera(PCamera *rhs) {
  RVL_CHECK_TEXT(rhs == nullptr || rhs->Scene() == this, "rhs == NULL || rhs->Scene() == this");
  ReplaceSubject(*this, FRenderCamera, rhs);
}

void PScene::SetDefaultTexture(PNonPatternedTexture *rhs) {
  if (rhs == FDefaultTexture)
    return;
  if (rhs != nullptr && rhs->UVMapping() != nullptr)
    RVL_THROW("cannot use an uv mapped texture as default texture");
  ReplaceSubject(*this, FDefaultTexture, rhs);
}

PModel *PScene::Model(const std::string &Name) const {
  if (PModel *Found = FLights[Name])
    return Found;
  if (PModel *Found = FLightGroups[Name])
    return Found;
  if (PModel *Found = FSolids[Name])
    return Found;
  if (PModel *Found = FCSGs[Name])
    return Found;
  if (PModel *Found = FPatches[Name])
    return Found;
  if (PModel *Found = FCustomReferences[Name])
    return Found;
  if (PModel *Found = FCameras[Name])
    return Found;
  if (PModel *Found = FSplines[Name])
    return Found;
  if (PModel *Found = FRainbows[Name])
    return Found;
  if (PModel *Found = FFogs[Name])
    return Found;
  return FSkySpheres[Name];
}

POpticalAttribute *PScene::Attribute(const std::string &Name) const { return Attributes[Name]; }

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

void PScene::ForgetModel(const PModel *Model) {
  if (FTearingDown)
    return;
  // The render camera is a subject of the scene and normally let go before this point.
  if (Model == FRenderCamera)
    SetRenderCamera(nullptr);
  FIdentifiersList.RemoveIdentifierIfInUse(Model->Name());
  // A model is listed in one index at most.
  for (PCustomModelCollection *Collection : FCollections)
    if (Collection->Forget(Model))
      return;
}

std::size_t PScene::IndexSteps() const {
  std::size_t Steps = 0;
  for (const PCustomModelCollection *Collection : FCollections)
    Steps += Collection->Steps();
  return Steps;
}

void PScene::DeleteWithScene(PModel *Model) {
  RVL_CHECK_TEXT(Model != nullptr && Model->Parent() == nullptr,
                 "Model != NULL && Model->Parent() == NULL");
  FLeftOut.push_back(Model);
}

void PScene::Clear(PProgressReporter &Reporter) {
  Reporter.SetCount(static_cast<int>(FLeftOut.size()) + FModels.Count() + Attributes.Count());
  Reporter.SetDone(0);
  ClearSome(&Reporter, nullptr);
}

bool PScene::ClearUntil(std::chrono::steady_clock::time_point Deadline) {
  return ClearSome(nullptr, &Deadline);
}

bool PScene::ClearSome(PProgressReporter *Reporter,
                       const std::chrono::steady_clock::time_point *Deadline) {
  // One look at the clock per deletion costs nothing beside the deletion of a model's tree. At
  // least one goes per call, however late it is, so that calls in turn always end.
  auto TimeIsUp = [Deadline] {
    return Deadline != nullptr && std::chrono::steady_clock::now() >= *Deadline;
  };
  SetRenderCamera(nullptr);
  for (;;) {
    while (!FLeftOut.empty()) {
      PModel *Root = FLeftOut.back();
      PModel *Model = Root;
      // In pieces, the last leaf goes first: its parent lets go of it in constant time. At once,
      // the tree goes whole, its root letting go of all its children together.
      if (Deadline != nullptr)
        while (Model->Interface().ChildCount() > 0)
          Model = Model->Interface().Children(Model->Interface().ChildCount() - 1);
      const bool Whole = Model == Root;
      if (Whole)
        FLeftOut.pop_back();
      else
        Model->Interface().DetachFromParent();
      delete Model;
      if (Whole && Reporter != nullptr)
        Reporter->IncrementDoneAndNotifyProgress();
      if (TimeIsUp())
        return FLeftOut.empty() && FModels.Count() == 0 && Attributes.Count() == 0;
    }
    if (FModels.Count() == 0)
      break;
    PModel *Model = FModels[FModels.Count() - 1];
    RemoveChild(Model);
    // In pieces, a top-level model with a large tree goes as a tree left to the scene, a leaf at a
    // time: a union of a million boxes would otherwise hold the window for a second.
    constexpr int LargeTree = 1024;
    if (Deadline != nullptr && Model->Interface().ChildCount() >= LargeTree) {
      FLeftOut.push_back(Model);
      continue;
    }
    delete Model;
    if (Reporter != nullptr)
      Reporter->IncrementDoneAndNotifyProgress();
    if (TimeIsUp())
      return FModels.Count() == 0 && Attributes.Count() == 0;
  }
  for (int i = Attributes.Count() - 1; i >= 0; --i) {
    POpticalAttribute *Attribute = Attributes[i];
    Attribute->Interface().DetachFromParent();
    delete Attribute;
    if (Reporter != nullptr)
      Reporter->IncrementDoneAndNotifyProgress();
    if (TimeIsUp())
      return i == 0;
  }
  return true;
}

} // namespace RVL
