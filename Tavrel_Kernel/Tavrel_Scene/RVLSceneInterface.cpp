/*
 * Lets a scene act as an object in its own tree: models become its top-level children, settings
 * properties fill one slot per kind, and requests to give the scene a parent, another scene or a
 * copy are refused. The work is done in a few helpers, InsertTopLevel for models and TakeProperty
 * for settings, while the matching CanInsert queries answer beforehand without changing the scene.
 * Everything is read from and written to FOwner, so the interface keeps no second copy that could
 * go stale. The two reports visit the attributes first, then the models kind by kind, then the
 * radiosity and the photon map.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSkySphere.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSpline.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

namespace {

// The scene's interface reports its failures under the scene's own unit name.
constexpr const char *SceneUnit = "RVLScene";

// Line is passed in by the caller, because __LINE__ written here would name this helper instead of
// the method that refused.
[[noreturn]] void SceneRefuse(int Line, const char *Message) {
  throw PException(SceneUnit, Line, Message);
}

// For calls that make no sense on a scene, as opposed to requests it turns down through
// SceneRefuse. The failure reads like a check on "false" at the caller's line. Since this is
// [[noreturn]], FailCheck must not come back.
[[noreturn]] void FailFalse(int Line) { FailCheck("false", SceneUnit, Line); }

// Clamps Index to 0 .. ChildCount(), where ChildCount() itself means append. With 3 children, -1
// becomes 0, 2 stays 2 and 10 becomes 3. Inserts and queries share this function, so a queried
// position is the one used later, provided that the child count has not changed in between.
int TopLevelPosition(const PScene &Scene, int Index) {
  return std::max(0, std::min(Index, Scene.ChildCount()));
}

// The scene takes the model as a child first, which refuses a model that has a parent; a name
// taken in the scene then undoes that.
template <class T> void InsertTopLevel(PScene &Scene, int Index, T &Model) {
  // Checked before the tree is touched, so a clash found here needs no undoing.
  Model.CheckNameFreeIn(&Scene);
  Scene.InsertChild(TopLevelPosition(Scene, Index), &Model);
  try {
    // Must follow InsertChild: a model refused there because it has a parent never gets as far as
    // changing its scene.
    Model.SetScene(&Scene);
  } catch (...) {
    // Without this, a model whose SetScene threw would stay in the tree as a child that had not
    // fully joined the scene. The bare throw then passes on the original exception unchanged.
    Scene.RemoveChild(&Model);
    throw;
  }
}

// The scene holds one settings property of each kind: another one is refused, the one it holds
// is taken again without change.
template <class T> Insert_Result CanTakeProperty(const T *Held, const T &rhs) {
  // The conditions mirror TakeProperty: irOccupied is returned in exactly the case where the
  // insert would throw.
  return Held != nullptr && Held != &rhs ? irOccupied : irOk;
}

// Set is a pointer to the PScene setter for this kind of property, which lets one function serve
// the four kinds. Held must be what the scene holds at the moment of the call, since it alone
// decides whether the setter runs.
template <class T, class Setter>
void TakeProperty(PScene &Scene, T *Held, T &rhs, Setter Set, int Line) {
  if (Held == nullptr)
    (Scene.*Set)(&rhs);
  else if (Held != &rhs)
    SceneRefuse(Line, "property overwrite attempt");
}

// Count() is read again on each pass and the elements are reached by position, so Act must not add
// to or remove from Models: taking out element 2 during its own visit would move element 3 into
// its place and the loop would miss it.
template <class Collection, class Action> void ForEachIn(const Collection &Models, Action Act) {
  for (int i = 0; i < Models.Count(); ++i)
    Act(*Models[i]);
}

PScriptSanityCheckReportEntry MissingFileName(PItem *Item, const char *Message) {
  PScriptSanityCheckReportEntry Entry;
  Entry.Item = Item;
  Entry.Message = Message;
  Entry.IsError = true;
  return Entry;
}

// Kind is a readable description, such as "photons data file", and not a file extension.
PFileDependencyReportEntry ReadFile(PItem *Item, const std::string &FileName, const char *Kind) {
  PFileDependencyReportEntry Entry;
  Entry.Item = Item;
  Entry.FileName = FileName;
  Entry.FileKind = Kind;
  return Entry;
}

} // namespace

// FOwner is a reference bound once for the interface's whole life, so the interface must not be
// used after its scene is gone.
PScene::PInterface::PInterface(PScene &AOwner, const PObjectInterfaceInfo &AInfo)
    : PObject::PInterface(AInfo), FOwner(AOwner) {}

// Takes the base state from rhs but the owner from AOwner. Copying rhs.FOwner instead would leave
// the new interface acting on the other scene.
PScene::PInterface::PInterface(PScene &AOwner, const PInterface &rhs)
    : PObject::PInterface(rhs), FOwner(AOwner) {}

PScene::PInterface::~PInterface() {}

PItem *PScene::PInterface::Owner() const { return &FOwner; }

std::string PScene::PInterface::Caption() const { return FOwner.Name(); }

int PScene::PInterface::ImageIndex() const { return Info().ImageIndex; }

std::string PScene::PInterface::TopLevelCaption() const { return Caption(); }

int PScene::PInterface::TopLevelImageIndex() const { return ImageIndex(); }

// A scene has no parent to leave, as InsertTo refuses to give it one, so a call here is an error
// in the caller.
void PScene::PInterface::DetachFromParent() { FailFalse(__LINE__); }

PScene *PScene::PInterface::Scene() { return &FOwner; }

// The flag is ignored for the scene itself, and true is passed on to everything it asks.
void PScene::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  for (int i = 0; i < FOwner.Attributes.Count(); ++i)
    FOwner.Attributes[i]->Interface().LoadScriptReport(Report, true);
  // Taking PModel & lets the same lambda serve collections of different element types.
  auto Ask = [&Report](PModel &Model) { Model.Interface().LoadScriptReport(Report, true); };
  ForEachIn(FOwner.Solids(), Ask);
  ForEachIn(FOwner.CSGs(), Ask);
  ForEachIn(FOwner.LightGroups(), Ask);
  ForEachIn(FOwner.Lights(), Ask);
  ForEachIn(FOwner.Splines(), Ask);
  ForEachIn(FOwner.Patches(), Ask);
  ForEachIn(FOwner.CustomReferences(), Ask);
  ForEachIn(FOwner.Cameras(), Ask);
  ForEachIn(FOwner.Rainbows(), Ask);
  ForEachIn(FOwner.Fogs(), Ask);
  ForEachIn(FOwner.SkySpheres(), Ask);
  // Saving and loading are tested separately, so a radiosity with both flags set and both names
  // empty adds two entries. A flag that is off makes its empty name acceptable.
  if (PRadiosity *Radiosity = FOwner.Radiosity()) {
    if (Radiosity->SaveToFileFlag() && Radiosity->SaveFileName().empty())
      Report.Add(
          MissingFileName(Radiosity, "Save radiosity data to file checked but no file name given"));
    if (Radiosity->LoadFromFileFlag() && Radiosity->LoadFileName().empty())
      Report.Add(MissingFileName(Radiosity,
                                 "Load radiosity data from file checked but no file name given"));
  }
  if (PPhotonMap *PhotonMap = FOwner.PhotonMap()) {
    if (PhotonMap->SaveToFileFlag() && PhotonMap->SaveFileName().empty())
      Report.Add(MissingFileName(PhotonMap,
                                 "Save photon map data to file checked but no file name given"));
    if (PhotonMap->LoadFromFileFlag() && PhotonMap->LoadFileName().empty())
      Report.Add(MissingFileName(PhotonMap,
                                 "Load photon map data from file checked but no file name given"));
  }
}

// Lists files that have to exist for the scene to be rendered.
void PScene::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  for (int i = 0; i < FOwner.Attributes.Count(); ++i)
    FOwner.Attributes[i]->Interface().LoadFileDependencyReport(Report);
  auto Ask = [&Report](PModel &Model) { Model.Interface().LoadFileDependencyReport(Report); };
  ForEachIn(FOwner.Solids(), Ask);
  ForEachIn(FOwner.CSGs(), Ask);
  ForEachIn(FOwner.Lights(), Ask);
  ForEachIn(FOwner.Splines(), Ask);
  ForEachIn(FOwner.Patches(), Ask);
  ForEachIn(FOwner.CustomReferences(), Ask);
  ForEachIn(FOwner.Cameras(), Ask);
  ForEachIn(FOwner.Rainbows(), Ask);
  ForEachIn(FOwner.Fogs(), Ask);
  ForEachIn(FOwner.SkySpheres(), Ask);
  // Just the file to load counts as a dependency, because a saved one is output. An empty name is
  // passed over here, as LoadScriptReport already reports it as an error.
  if (PRadiosity *Radiosity = FOwner.Radiosity())
    if (Radiosity->LoadFromFileFlag() && !Radiosity->LoadFileName().empty())
      Report.Add(ReadFile(Radiosity, Radiosity->LoadFileName(), "radiosity data file"));
  if (PPhotonMap *PhotonMap = FOwner.PhotonMap())
    if (PhotonMap->LoadFromFileFlag() && !PhotonMap->LoadFileName().empty())
      Report.Add(ReadFile(PhotonMap, PhotonMap->LoadFileName(), "photons data file"));
  PItem::PInterface::LoadFileDependencyReport(Report);
}

// Hands out pointers to the parameters and not copies. The base class's parameters come first,
// then red, green and blue, so code that goes by position must allow for however many the base
// adds.
void PScene::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PObject::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.Background().Red());
  Parameters.push_back(&FOwner.Background().Green());
  Parameters.push_back(&FOwner.Background().Blue());
}

void PScene::PInterface::SetCaption(const std::string &Caption) { FOwner.SetName(Caption); }

// The texts are also the keys that GetVerbStatus compares, so a text changed here must be changed
// there too; otherwise the verb falls through to the base class's answer.
void PScene::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.PropertyVerbs.push_back(PVerb("global settings", idGlobalSettings));
  Verbs.PropertyVerbs.push_back(PVerb("photon map", idPhotonMap));
  Verbs.PropertyVerbs.push_back(PVerb("radiosity", idRadiosity));
  Verbs.PropertyVerbs.push_back(PVerb("render settings", idRenderSettings));
  Verbs.ItemVerbs.push_back(PVerb("rainbow", idRainbow));
  Verbs.ItemVerbs.push_back(PVerb("sky sphere", idSkySphere));
  Verbs.ItemVerbs.push_back(PVerb("fog", idFog));
  Verbs.ItemVerbs.push_back(PVerb("camera", idCamera));
  PObject::PInterface::LoadVerbs(Verbs);
}

// A settings verb is enabled while its slot is empty, which agrees with TakeProperty refusing a
// second property of that kind. The item verbs stay enabled because the inserts set no limit on
// how many such items a scene takes. The comparison is exact, including case.
bool PScene::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "photon map")
    return FOwner.PhotonMap() == nullptr;
  if (Verb == "global settings")
    return FOwner.GlobalSettings() == nullptr;
  if (Verb == "radiosity")
    return FOwner.Radiosity() == nullptr;
  if (Verb == "render settings")
    return FOwner.RenderSettings() == nullptr;
  if (Verb == "rainbow" || Verb == "sky sphere" || Verb == "fog" || Verb == "camera")
    return true;
  return PObject::PInterface::GetVerbStatus(Verb);
}

void PScene::PInterface::InsertTo(int, PObject::PInterface &) {
  SceneRefuse(__LINE__, "a scene cannot be parented");
}

// The -1 stands for no position, since the refusal does not depend on the index.
InsertResult PScene::PInterface::CanInsertTo(int, PObject::PInterface &) {
  return InsertResult(irNotAccepted, -1);
}

// Null means that the scene offers no transform of its own, so callers must test the result before
// using it.
PTransform *PScene::PInterface::Transform() { return nullptr; }

// Follows the pattern of all the model inserts below: an index out of range is clamped and not
// refused, while a taken name or an existing parent makes the call throw and leaves the model out
// of the scene.
void PScene::PInterface::InsertLight(int Index, PLight &rhs) { InsertTopLevel(FOwner, Index, rhs); }

// The model is not looked at, so irOk speaks for its kind and the position alone; the insert can
// still throw over a name or a parent.
InsertResult PScene::PInterface::CanInsertLight(int Index, PLight &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

// The position counts top-level children of all kinds together. In a scene with two lights and a
// camera, Index 3 puts the solid after the camera, even if it is the first solid.
InsertResult PScene::PInterface::CanInsertFiniteParametricSolid(int Index,
                                                                PFiniteParametricSolid &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertInfiniteParametricSolid(int Index,
                                                                  PInfiniteParametricSolid &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertInfiniteImplicitSolid(int Index,
                                                                PInfiniteImplicitSolid &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertPatch(int Index, PPatch &rhs) { InsertTopLevel(FOwner, Index, rhs); }

InsertResult PScene::PInterface::CanInsertPatch(int Index, PPatch &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertLightGroup(int Index, PLightGroup &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertLightGroup(int Index, PLightGroup &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertCSG(int Index, PCSG &rhs) { InsertTopLevel(FOwner, Index, rhs); }

InsertResult PScene::PInterface::CanInsertCSG(int Index, PCSG &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertFog(int Index, PFog &rhs) { InsertTopLevel(FOwner, Index, rhs); }

void PScene::PInterface::InsertRainbow(int Index, PRainbow &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertRainbow(int Index, PRainbow &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertSkySphere(int Index, PSkySphere &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertSkySphere(int Index, PSkySphere &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

InsertResult PScene::PInterface::CanInsertFog(int Index, PFog &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertSpline(int Index, PSpline &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertSpline(int Index, PSpline &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertCamera(int Index, PCamera &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertCamera(int Index, PCamera &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

void PScene::PInterface::InsertCustomReference(int Index, PCustomReference &rhs) {
  InsertTopLevel(FOwner, Index, rhs);
}

InsertResult PScene::PInterface::CanInsertCustomReference(int Index, PCustomReference &) {
  return InsertResult(irOk, TopLevelPosition(FOwner, Index));
}

// __LINE__ is expanded here so that a refusal points at this method and not at the shared
// template.
void PScene::PInterface::InsertPhotonMap(PPhotonMap &rhs) {
  TakeProperty(FOwner, FOwner.PhotonMap(), rhs, &PScene::SetPhotonMap, __LINE__);
}

Insert_Result PScene::PInterface::CanInsertPhotonMap(PPhotonMap &rhs) {
  return CanTakeProperty(FOwner.PhotonMap(), rhs);
}

void PScene::PInterface::InsertGlobalSettings(PGlobalSettings &rhs) {
  TakeProperty(FOwner, FOwner.GlobalSettings(), rhs, &PScene::SetGlobalSettings, __LINE__);
}

Insert_Result PScene::PInterface::CanInsertGlobalSettings(PGlobalSettings &rhs) {
  return CanTakeProperty(FOwner.GlobalSettings(), rhs);
}

void PScene::PInterface::InsertRadiosity(PRadiosity &rhs) {
  TakeProperty(FOwner, FOwner.Radiosity(), rhs, &PScene::SetRadiosity, __LINE__);
}

Insert_Result PScene::PInterface::CanInsertRadiosity(PRadiosity &rhs) {
  return CanTakeProperty(FOwner.Radiosity(), rhs);
}

void PScene::PInterface::InsertRenderSettings(PRenderSettings &rhs) {
  TakeProperty(FOwner, FOwner.RenderSettings(), rhs, &PScene::SetRenderSettings, __LINE__);
}

Insert_Result PScene::PInterface::CanInsertRenderSettings(PRenderSettings &rhs) {
  return CanTakeProperty(FOwner.RenderSettings(), rhs);
}

// Empty slots are skipped, so no null pointer is added here. The base class's properties follow
// the scene's own.
void PScene::PInterface::GetProperties(std::vector<PObjectProperty *> &Properties) const {
  if (FOwner.GlobalSettings() != nullptr)
    Properties.push_back(FOwner.GlobalSettings());
  if (FOwner.PhotonMap() != nullptr)
    Properties.push_back(FOwner.PhotonMap());
  if (FOwner.Radiosity() != nullptr)
    Properties.push_back(FOwner.Radiosity());
  if (FOwner.RenderSettings() != nullptr)
    Properties.push_back(FOwner.RenderSettings());
  PObject::PInterface::GetProperties(Properties);
}

PModel *PScene::PInterface::Children(int Index) const { return FOwner.Children(Index); }

int PScene::PInterface::ChildCount() const { return FOwner.ChildCount(); }

// The scene answers with itself and not with null, so code that climbs from parent to parent must
// stop on reaching the scene instead of waiting for null.
PObject *PScene::PInterface::Parent() const { return &FOwner; }

void PScene::PInterface::SetScene(PScene *) { FailFalse(__LINE__); }

// The answer is the same whatever the arguments hold, and drScene lets the caller tell this
// refusal from others.
Delete_Result PScene::PInterface::CanDelete(std::set<PItem *> &, PObject *) const {
  return drScene;
}

// Callers should ask this before Clone or CloneSpecial, which both throw for a scene.
bool PScene::PInterface::CanClone() const { return false; }

// Needs no return statement because SceneRefuse is [[noreturn]].
PObject *PScene::PInterface::Clone() const { SceneRefuse(__LINE__, "attempt to clone the scene"); }

PObject *PScene::PInterface::CloneSpecial() const {
  SceneRefuse(__LINE__, "attempt to clone special the scene");
}

} // namespace RVL
