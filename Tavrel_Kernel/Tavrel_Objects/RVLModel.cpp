/*
 * Implements what every scene model shares: its name and scene membership, its layer and colour,
 * the record of its observers, and the tests that keep references free of cycles. The nested
 * interface holds no state of its own here and forwards to the model that owns it. News of a
 * change travels up to the parent group and out to the observers, whose Unevaluate may pass it on
 * in turn. Name, scene and identifiers list are changed together, with the checks that can refuse
 * made before the first change. The destructor undoes the links in order: observers, default
 * texture, layer, then scene.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLQueuedOnThread.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <vector>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PModel::PInterface

PModel::PInterface::PInterface(const PObjectInterfaceInfo &AInfo) : PObject::PInterface(AInfo) {}

PModel::PInterface::PInterface(const PInterface &rhs) : PObject::PInterface(rhs) {}

PModel::PInterface::~PInterface() {}

// The cast is unchecked, so an interface derived from this one must belong to a PModel.
PModel &PModel::PInterface::OwnerModel() const { return static_cast<PModel &>(*Owner()); }

std::string PModel::PInterface::Caption() const { return OwnerModel().Name(); }

int PModel::PInterface::ImageIndex() const { return Info().ImageIndex; }

std::string PModel::PInterface::TopLevelCaption() const { return OwnerModel().Name(); }

int PModel::PInterface::TopLevelImageIndex() const { return ImageIndex(); }

void PModel::PInterface::DetachFromParent() {
  PModel &Model = OwnerModel();
  if (PObject *Parent = Model.Parent())
    Parent->RemoveChild(&Model);
}

PScene *PModel::PInterface::Scene() { return OwnerModel().Scene(); }

bool PModel::PInterface::HasObserversRecord() const { return true; }

bool PModel::PInterface::IsObserversRecordEmpty() const {
  return OwnerModel().IsObserversRecordEmpty();
}

void PModel::PInterface::LoadObserversRecord(std::set<PItem *> &Observers) const {
  OwnerModel().LoadObserversRecord(Observers);
}

void PModel::PInterface::SetCaption(const std::string &Caption) { OwnerModel().SetName(Caption); }

namespace {

// The models whose group and observers are still to be told while an unevaluation runs on this
// thread. Each one told may be a group or a reference that tells its own in turn: along a chain
// of references, told one by one, that would take stack frames per link.
thread_local std::vector<PModel *> *PendingUnevaluations = nullptr;

// Discards the meshes of the group that holds Model and of the evaluated objects that refer to
// it; what they pass on in turn joins the pending list.
void UnevaluateGroupAndObserversOf(PModel &Model) {
  // The parent is told without asking whether it is evaluated, unlike the observers below; it only
  // has to count this model among its participants.
  if (PObject *Parent = Model.Parent()) {
    PObject::PInterface &ParentInterface = Parent->Interface();
    if (ParentInterface.IsEvaluationParticipant(&Model))
      ParentInterface.Unevaluate();
  }
  if (Model.IsObserversRecordEmpty())
    return;
  // The walk uses its own set, so an observer that changes the model's record while it is told
  // cannot upset the iteration.
  std::set<PItem *> Observers;
  Model.LoadObserversRecord(Observers);
  for (PItem *Observer : Observers) {
    PObject *Object = Observer->Interface().Object();
    if (Object == nullptr)
      continue;
    PObject::PInterface &ObserverInterface = Object->Interface();
    // An observer without evaluated meshes has nothing to discard, so the spread stops there.
    if (ObserverInterface.Evaluated() && ObserverInterface.IsEvaluationParticipant(&Model))
      ObserverInterface.Unevaluate();
  }
}

} // namespace

void PModel::PInterface::UnevaluateParentAndObservers() {
  RunQueuedOnThread(PendingUnevaluations, &OwnerModel(), UnevaluateGroupAndObserversOf);
}

// The base class has no mesh to discard and only passes the news on. This is also how an observer
// told by the function above comes back to the queue.
void PModel::PInterface::Unevaluate() { UnevaluateParentAndObservers(); }

PObject *PModel::PInterface::Parent() const { return OwnerModel().Parent(); }

void PModel::PInterface::SetScene(PScene *Scene) { OwnerModel().SetScene(Scene); }

// Children are asked before the model itself, each with the same Root. On drReferenced the record
// holds this model's observers, on drChildReferenced it is empty, and on drOk it may still hold
// observers that lie below Root.
Delete_Result PModel::PInterface::CanDelete(std::set<PItem *> &DependencyRecord,
                                            PObject *Root) const {
  RVL_CHECK_TEXT(DependencyRecord.empty(), "DependencyRecord.empty()");
  PModel &Model = OwnerModel();
  for (int i = 0; i < ChildCount(); ++i) {
    const Delete_Result ChildResult = Children(i)->Interface().CanDelete(DependencyRecord, Root);
    // Each nested call demands an empty record, and a child may have left its own observers in it.
    DependencyRecord.clear();
    if (ChildResult != drOk)
      return drChildReferenced;
  }
  if (Model.IsObserversRecordEmpty())
    return drOk;
  Model.LoadObserversRecord(DependencyRecord);
  for (PItem *Observer : DependencyRecord) {
    PItem::PInterface &ObserverInterface = Observer->Interface();
    // Observers that belong to no scene or stand for no object do not block a deletion.
    if (ObserverInterface.Scene() == nullptr || ObserverInterface.Object() == nullptr)
      continue;
    // An observer below Root goes away together with it. If a group holds a sphere and a reference
    // to that sphere, deleting the group is allowed, while deleting the sphere alone is refused
    // because the reference lies outside it.
    if (!static_cast<PSceneItem::PInterface &>(ObserverInterface).HasAsParent(Root))
      return drReferenced;
  }
  return drOk;
}

bool PModel::PInterface::CanClone() const { return true; }

PObject *PModel::PInterface::Clone() const { return OwnerModel().Clone(); }

// Unlike Clone, this also lets references inside the copied subtree follow the copies. The map
// must be complete before UpdateReferences runs, so that a reference to a model cloned later than
// the referrer can be looked up as well.
PObject *PModel::PInterface::CloneSpecial() const {
  std::map<const PModel *, PModel *> Map;
  PModel *Copy = OwnerModel().CloneAndAddClonedModelsToMap(Map);
  Copy->Interface().UpdateReferences(Map);
  return Copy;
}

bool PModel::PInterface::Locked() const {
  PLayer *Layer = OwnerModel().Layer();
  return Layer != nullptr && Layer->Locked();
}

bool PModel::PInterface::UseVisibleInRenderFlag() const { return true; }

void PModel::PInterface::Evaluate(PProgressReporter &, int, bool) {}

bool PModel::PInterface::IsActorOf(const PObject *) const { return false; }

void PModel::PInterface::SetModelColorFromAttribute(bool Recursive) {
  PModel &Model = OwnerModel();
  // The colour is handed over by reference and filled in place.
  GetAttributeColor(Model.ModelColor());
  if (!Recursive)
    return;
  for (int i = 0; i < ChildCount(); ++i)
    Children(i)->Interface().SetModelColorFromAttribute(true);
}

// ---------------------------------------------------------------------------------------------
// PModel

PModel::PModel()
    : FVisibleInEditor(true), FVisibleInRender(true), FUseLayerColor(false),
      FForceDeclaration(false), FForceExport(false), FBeforeDefaultTexture(false),
      FMadeUnderDefault(nullptr), FUpdateCounter(0), FScene(nullptr), FParent(nullptr),
      FName("autonamed"), FLayer(nullptr), FModelColor(0.75f) {}

// FIndexPlace is left out of the list on purpose of its default: it starts at -1, since no index
// lists the copy yet. The update counter restarts at 0, so a copy taken in the middle of an update
// is not itself updating.
PModel::PModel(const PModel &rhs)
    : PObject(rhs), FVisibleInEditor(rhs.FVisibleInEditor), FVisibleInRender(rhs.FVisibleInRender),
      FUseLayerColor(rhs.FUseLayerColor), FForceDeclaration(rhs.FForceDeclaration),
      FForceExport(rhs.FForceExport), FBeforeDefaultTexture(false), FMadeUnderDefault(nullptr),
      FUpdateCounter(0), FScene(nullptr), FParent(nullptr), FName(rhs.FName), FLayer(nullptr),
      FModelColor(rhs.FModelColor) {}

PModel::~PModel() noexcept(false) {
  // Each RemoveSubject ends with the observer's last reference gone, which takes the observer
  // out of the record; the record goes with the last one.
  while (!FObservers.Empty())
    FObservers.First()->RemoveSubject(this);
  SetMadeUnderDefault(nullptr);
  SetLayer(nullptr);
  // A model deleted while it still belongs to a scene must not leave its name taken, nor a
  // dangling entry in the scene's indexes.
  if (FScene != nullptr) {
    // The member is cleared before the scene is told, so the model no longer claims a scene while
    // ForgetModel runs; the local variable keeps the pointer for the call.
    PScene *Scene = FScene;
    FScene = nullptr;
    Scene->ForgetModel(this);
  }
}

// Load reads the fields in exactly this order, so a change here needs the same change there.
void PModel::Save(PFiler &filer) const {
  PObject::Save(filer);
  filer << FName;
  filer << FModelColor;
  filer << FVisibleInEditor << FVisibleInRender << FUseLayerColor << FForceDeclaration
        << FForceExport;
  // The layer is written as its position in the scene's layers manager; -1 stands for no layer and
  // is also written for a model outside a scene.
  int LayerPosition = -1;
  if (FScene != nullptr && FLayer != nullptr)
    LayerPosition = FScene->LayersManager().IndexOf(FLayer);
  filer << LayerPosition;
  filer.Reporter().IncrementDoneAndNotifyProgress();
}

void PModel::Load(PFiler &filer) {
  PObject::Load(filer);
  std::string NewName;
  filer >> NewName;
  // Going through SetName keeps the identifiers list in step and rejects a name that is invalid or
  // already taken in the scene.
  SetName(NewName);
  filer >> FModelColor;
  filer >> FVisibleInEditor >> FVisibleInRender >> FUseLayerColor >> FForceDeclaration >>
      FForceExport;
  int LayerPosition = -1;
  filer >> LayerPosition;
  // The position means something only within a scene, so the model must have its scene, and the
  // scene its layers, before this runs. Otherwise the model ends up on no layer.
  if (FScene != nullptr && LayerPosition >= 0)
    SetLayer(FScene->LayersManager()[LayerPosition]);
  else
    SetLayer(nullptr);
  filer.Reporter().IncrementDoneAndNotifyProgress();
}

void PModel::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PushObjectPartSortSteps(Steps);
  Steps.Place(this);
}

bool PModel::IsSelfOrAncestorIn(const std::set<PItem *> &Dependencies) const {
  // The walk starts at the model itself and ends at the root. The const_cast only matches the key
  // type of the set; nothing is modified.
  for (const PObject *P = this; P != nullptr; P = P->Parent())
    if (Dependencies.count(const_cast<PObject *>(P)) != 0)
      return true;
  return false;
}

bool PModel::DependedOnByNothing() const { return FParent == nullptr && FObservers.Empty(); }

// A reference is refused when its target already depends on this model or on a group around it. If
// sphere A lies in group G and B refers to G, then A may not refer to B: the record of B holds G,
// an ancestor of A.
bool PModel::OkToReferTo(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs == this || HasAsParent(rhs))
    return false;
  // This shortcut must stay behind the test above, because a model that stands alone would
  // otherwise be allowed to refer to itself.
  if (DependedOnByNothing())
    return true;
  std::set<PItem *> Dependencies;
  rhs->LoadDependencyRecord(Dependencies);
  return !IsSelfOrAncestorIn(Dependencies);
}

bool PModel::OkToReferTo(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // Only declared attributes can be referred to, whatever the referrer.
  if (!PObject::OkToReferTo(rhs))
    return false;
  if (DependedOnByNothing())
    return true;
  std::set<PItem *> Dependencies;
  rhs->LoadDependencyRecord(Dependencies);
  return !IsSelfOrAncestorIn(Dependencies);
}

PExportAnswer PModel::OwnExportAnswer(int, std::vector<const PItem *> &Deciders) const {
  // Tested first, so that even a forced model is not exported outside a scene.
  if (FScene == nullptr)
    return PExportAnswer::No;
  if (FForceExport || IsVisibleInRender())
    return PExportAnswer::Yes;
  // A hidden model is still needed when something exported refers to it, so the answer is left to
  // its observers.
  FObservers.ForEach([&Deciders](PItem *Observer) { Deciders.push_back(Observer); }, true);
  return PExportAnswer::AsAnyOf;
}

void PModel::SetMadeUnderDefault(PNonPatternedTexture *rhs) {
  if (rhs == FMadeUnderDefault)
    return;
  // Registered first: a refused reference leaves the model as it was.
  if (rhs != nullptr)
    RegisterSubject(rhs);
  if (FMadeUnderDefault != nullptr)
    UnregisterSubject(FMadeUnderDefault);
  FMadeUnderDefault = rhs;
}

void PModel::DoRemoveSubject(PItem *Subject) {
  // The base call below follows even after a match, since the object part may hold the same
  // subject for its own use.
  if (FMadeUnderDefault != nullptr && Subject == static_cast<PItem *>(FMadeUnderDefault))
    SetMadeUnderDefault(nullptr);
  PObject::DoRemoveSubject(Subject);
}

// Only true ancestors count: a model is not its own parent, which is why OkToReferTo compares with
// the model separately.
bool PModel::HasAsParent(const PItem *Item) const {
  RVL_CHECK_TEXT(Item != nullptr, "rhs != NULL");
  if (FParent == nullptr)
    return false;
  if (FParent == Item)
    return true;
  return FParent->HasAsParent(Item);
}

PObject *PModel::Parent() const { return FParent; }

std::string PModel::Name() const { return FName; }

const PModelColor &PModel::MeshColor() const {
  if (FLayer != nullptr && FUseLayerColor)
    return FLayer->Color;
  return FModelColor;
}

void PModel::Draw(const PRenderInfo &Info, const PObject *Relative, int &) const {
  // Whether the placement mirrors is known only once the matrix is loaded, so the winding is left
  // alone here and inverted below. Without that, a mirrored model would show its back faces as
  // front faces.
  SetDrawState(Info, false);
  bool Inverted = false;
  LoadOpenGLModelViewMatrix(Relative, Inverted, Info.Frame);
  if (Inverted)
    Info.InvertWinding();
}

void PModel::SetDrawState(const PRenderInfo &Info, bool Mirrored) const {
  if (Info.DrawInModelColor()) {
    const PModelColor &Color = MeshColor();
    Info.SetTransparencyLevel(Color.TransparencyLevel());
    Color.glColor();
  }
  if (Mirrored)
    Info.InvertWinding();
}

// A plain model adds no transformation of its own and leaves M untouched when the walk stops. For
// a sphere in G in H, Relative == G loads nothing, Relative == H asks G only, and a null Relative
// goes up to the root.
void PModel::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  if (FParent != nullptr && FParent != Relative && this != Relative)
    FParent->LoadModelViewMatrix(Relative, M, Frame);
}

void PModel::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const {
  if (FParent != nullptr && FParent != Relative && this != Relative)
    FParent->LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
}

PModel *PModel::CloneAndAddClonedModelsToMap(std::map<const PModel *, PModel *> &Map) const {
  PModel *Copy = Clone();
  Map[this] = Copy;
  return Copy;
}

bool PModel::IsReferencedBy(PItem *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return rhs == this || rhs->RefersTo(this);
}

void PModel::SetName(const std::string &NewName) {
  // Needed as well as quick: within a scene the model's own name counts as in use, so setting it
  // again would be reported as a conflict.
  if (NewName == FName)
    return;
  if (!PPovSDL::PovSDL().IsValidIdentifier(NewName))
    RVL_THROW("invalid identifier: " + NewName);
  // Outside a scene there is no list to compare with; uniqueness is then checked when the model
  // enters one, in DoSetScene.
  if (FScene != nullptr) {
    PIdentifiersList &Identifiers = FScene->IdentifiersList();
    if (Identifiers.IsIdentifierInUse(NewName))
      RVL_THROW("identifier conflict: " + NewName);
    Identifiers.RemoveIdentifier(FName);
    FName = NewName;
    Identifiers.InsertIdentifier(FName);
    return;
  }
  FName = NewName;
}

void PModel::CheckNameFreeIn(const PScene *NewScene) const {
  if (NewScene != nullptr && NewScene != FScene &&
      NewScene->IdentifiersList().IsIdentifierInUse(FName))
    RVL_THROW("identifier conflict: " + FName);
}

void PModel::DoSetScene(PScene *NewScene) {
  if (NewScene == FScene)
    return;
  // Checked before the name leaves the old list, so a refusal leaves the model registered where it
  // was. A null NewScene passes and simply frees the name.
  CheckNameFreeIn(NewScene);
  if (FScene != nullptr)
    FScene->IdentifiersList().RemoveIdentifier(FName);
  FScene = NewScene;
  if (FScene != nullptr)
    FScene->IdentifiersList().InsertIdentifier(FName);
}

void PModel::SetLayer(PLayer *rhs) {
  if (rhs == FLayer)
    return;
  // FLayer is cleared before the new layer is joined, so if RegisterModel throws, the model is on
  // no layer and does not point at one that has dropped it.
  if (FLayer != nullptr) {
    FLayer->UnregisterModel(this);
    FLayer = nullptr;
  }
  if (rhs != nullptr)
    rhs->RegisterModel(this);
  FLayer = rhs;
}

bool PModel::IsVisibleInEditor() const {
  if (FLayer != nullptr && !FLayer->VisibleInEditor())
    return false;
  return FVisibleInEditor;
}

bool PModel::IsVisibleInRender() const {
  if (FLayer != nullptr && !FLayer->VisibleInRender())
    return false;
  return FVisibleInRender;
}

// Registering twice has no further effect, so one UnregisterObserver removes the observer however
// often it was registered. An observer with several references to the model must therefore
// unregister only with the last of them.
void PModel::RegisterObserver(PItem *AObserver) {
  RVL_CHECK_TEXT(AObserver != nullptr, "AObserver != NULL");
  if (FObservers.Count(AObserver) == 0)
    FObservers.Insert(AObserver);
}

void PModel::UnregisterObserver(PItem *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(!FObservers.Empty(), "FObservers != NULL");
  RVL_CHECK_TEXT(FObservers.Count(rhs) != 0, "It != FObservers->end()");
  FObservers.EraseOne(rhs);
}

void PModel::NotifyObservers(PNotification Kind) {
  // An observer may change the record while it is told.
  std::vector<PItem *> Observers;
  FObservers.ForEach([&Observers](PItem *Observer) { Observers.push_back(Observer); });
  for (PItem *Observer : Observers)
    Observer->Notification(this, Kind);
}

// Adds to the set without clearing it, so a caller that wants just this model's observers must
// pass an empty one.
void PModel::LoadObserversRecord(std::set<PItem *> &Observers) const {
  FObservers.ForEach([&Observers](PItem *Observer) { Observers.insert(Observer); });
}

// Updates nest: after two BeginUpdate calls and one EndUpdate the counter is 1 and the model is
// still updating. A surplus EndUpdate is ignored, so the counter cannot go below zero and swallow
// a later BeginUpdate.
void PModel::EndUpdate() {
  if (FUpdateCounter > 0)
    --FUpdateCounter;
}

bool PModel::Updating() const { return FUpdateCounter > 0; }
bool PModel::HasNonEvaluationParticipants() const { return false; }
void PModel::DrawNonEvaluationParticipants(const PRenderInfo &, const PObject *, int &) const {}
int PModel::TotalChildCount() const { return 0; }
bool PModel::IsTexturized() const { return false; }
void PModel::LoadFaces(PFaces &, PProgressReporter &, int) {}
void PModel::Evaluate(PProgressReporter &, int) {}

} // namespace RVL
