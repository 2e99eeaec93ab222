/*
 * Implements a scene's light source and its optional photon settings: inserting them, saving and
 * loading, export to POV-Ray script and drawing with OpenGL. The nested interface objects keep a
 * reference to their owner and settle insertion by double dispatch: the item asks the parent,
 * which gets a call naming the kind of item. A light owns its photons but merely observes its two
 * shapes, so the setters register and unregister them with the base class and the destructor
 * undoes both. Save and Load must agree item by item on their order, and the drawing works from
 * the parameter values at the frame it is given.
 */
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// Files before this version hold one more float parameter after the colour, an older radius.
constexpr std::uint32_t SingleRadiusSinceVersion = 10331;

// The header only forward-declares PCustomShape, so this conversion to the base class has to stand
// where the full class is known.
PModel *AsModel(PCustomShape *Shape) { return Shape; }
// Gives null for a null model and for a model of another class, so callers must be ready for null
// even when a model was found.
PCustomShape *AsCustomShape(PModel *Model) { return dynamic_cast<PCustomShape *>(Model); }
std::string ShapeName(const PCustomShape *Shape) { return Shape->Name(); }

// Appends pointers to the parameters themselves, not copies, in x, y, z order, so whoever holds
// the list edits the transform directly.
void LightAppendTriple(std::vector<PParameter *> &Parameters,
                       PTransform::PCustomParameters &Triple) {
  Parameters.push_back(Triple.X());
  Parameters.push_back(Triple.Y());
  Parameters.push_back(Triple.Z());
}

void LightAppendVector(std::vector<PParameter *> &Parameters, PVectorParameter &Vector) {
  Parameters.push_back(&Vector.X());
  Parameters.push_back(&Vector.Y());
  Parameters.push_back(&Vector.Z());
}

// Takes the three components at the same frame, so an animated position or target comes out as one
// consistent point.
Vector3D ValueOf(const PVectorParameter &V, int Frame) {
  return Vector3D(V.X().Value(Frame), V.Y().Value(Frame), V.Z().Value(Frame));
}

void LightVertex(const Vector3D &V) { glVertex3d(V[0], V[1], V[2]); }

const char *LightOnOff(bool Value) { return Value ? "on" : "off"; }

// A closed loop of 20 points on the circle of radius R at height H on the z axis.
void Circle(double R, double H) {
  glBegin(GL_LINE_LOOP);
  for (int k = 0; k < 20; ++k) {
    // The step is pi/10, or 18 degrees: k = 5 gives 90 degrees and k = 19 gives 342, from where
    // the line loop closes itself. Draw uses the same formula for its rays, so those of the radius
    // cone end exactly on points of this loop.
    const double Theta = k * M_PI / 10.0;
    glVertex3d(std::cos(Theta) * R, std::sin(Theta) * R, H);
  }
  glEnd();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PLightPhotons

PLightPhotons::PInterface::PInterface(PLightPhotons &AOwner,
                                      const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed separately because the copy must refer to the new photons; taking the
// reference from rhs would leave it pointing at the source object.
PLightPhotons::PInterface::PInterface(PLightPhotons &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PLightPhotons::PInterface::~PInterface() = default;

PLightPhotons *PLightPhotons::PInterface::Owner() const { return &FOwner; }

// Second half of the double dispatch: the parent decides what to do with photons. For a light this
// ends in PLight::PInterface::InsertLightPhotons.
void PLightPhotons::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertLightPhotons(FOwner);
}

Insert_Result PLightPhotons::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertLightPhotons(FOwner);
}

PLightPhotons::PLightPhotons(const PObjectPropertyInterfaceInfo &AInfo)
    : FRefraction(false), FReflection(false), FAreaLight(false), FInterface(*this, AInfo) {}

// The interface is built anew around this object from the information held by the source's
// interface, so Owner() on the copy answers with the copy.
PLightPhotons::PLightPhotons(const PLightPhotons &rhs)
    : PObjectProperty(rhs), FRefraction(rhs.FRefraction), FReflection(rhs.FReflection),
      FAreaLight(rhs.FAreaLight), FInterface(*this, rhs.FInterface) {}

PLightPhotons::~PLightPhotons() noexcept(false) = default;

std::uint32_t PLightPhotons::Identifier() const { return idLightPhotons; }

void PLightPhotons::Save(PFiler &filer) const { filer << FRefraction << FReflection << FAreaLight; }

// Must read in the order Save writes. All three are plain bools, so exchanging two of them would
// still load but silently swap their meaning.
void PLightPhotons::Load(PFiler &filer) { filer >> FRefraction >> FReflection >> FAreaLight; }

void PLightPhotons::ExportPov(PPovStream &S) const {
  S.Indent() << kwPhotons << " "
             << "{"
             << "\n";
  ++S.IndentLevel;
  S.Indent() << kwReflection << " " << (FReflection ? kwOn : kwOff) << "\n";
  S.Indent() << kwRefraction << " " << (FRefraction ? kwOn : kwOff) << "\n";
  // Reflection and refraction are written as on or off in either state, while the area light is a
  // bare keyword whose absence means off.
  if (FAreaLight)
    S.Indent() << kwAreaLight << "\n";
  --S.IndentLevel;
  S.Indent() << "}"
             << "\n";
}

PObjectProperty *PLightPhotons::Clone() const { return new PLightPhotons(*this); }

// ---------------------------------------------------------------------------------------------
// PLight::PInterface

PLight::PInterface::PInterface(PLight &AOwner, const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo), FOwner(AOwner) {}

PLight::PInterface::PInterface(PLight &AOwner, const PInterface &rhs)
    : PModel::PInterface(rhs), FOwner(AOwner) {}

PLight::PInterface::~PInterface() {}

PLight *PLight::PInterface::Owner() const { return &FOwner; }

void PLight::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  const PLight &Light = FOwner;
  // The conditions repeat those under which DoExportPov writes orient: an area light, circular,
  // both counts above 1 and equal. With 4 by 4 lights and axes of length 1 and 2 the entry is
  // added; with 4 by 3 it is not, since orient is not written then. Keep the two places in step.
  if (Light.FAreaLight && Light.FCircular && Light.FOrient && Light.FRowCount > 1 &&
      Light.FColumnCount > 1 && Light.FRowCount == Light.FColumnCount &&
      std::fabs(Light.FAreaAxis1.Length() - Light.FAreaAxis2.Length()) > 1e-10) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = "When using orient, the two axes of the area light must be of equal length. "
                    "Only the length of the first axis will be used.";
    Report.Add(Entry);
  }
  PModel::PInterface::LoadScriptReport(Report, false);
}

// Hands out pointers into the light, so they are valid only while the light lives. The light's own
// parameters come first and the base class appends its own after them.
void PLight::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  LightAppendVector(Parameters, FOwner.FPosition);
  LightAppendVector(Parameters, FOwner.FPointAt);
  Parameters.push_back(&FOwner.FColor.Red());
  Parameters.push_back(&FOwner.FColor.Green());
  Parameters.push_back(&FOwner.FColor.Blue());
  Parameters.push_back(&FOwner.FMultiplier);
  Parameters.push_back(&FOwner.FFadeDistance);
  Parameters.push_back(&FOwner.FFadePower);
  Parameters.push_back(&FOwner.FRadius);
  Parameters.push_back(&FOwner.FFalloff);
  PSolidTransform &Transform = FOwner.FTransform;
  LightAppendTriple(Parameters, Transform.RotateAxis());
  LightAppendTriple(Parameters, Transform.Scaling());
  LightAppendTriple(Parameters, Transform.Rotation());
  LightAppendTriple(Parameters, Transform.Translation());
  PModel::PInterface::GetParameters(Parameters);
}

void PLight::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.PropertyVerbs.push_back(PVerb("photons", idLightPhotons));
  PModel::PInterface::LoadVerbs(Verbs);
}

// The verb is available while the light has no photons, the same condition under which
// CanInsertLightPhotons answers irOk.
bool PLight::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "photons")
    return FOwner.FPhotons == nullptr;
  return PModel::PInterface::GetVerbStatus(Verb);
}

void PLight::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertLight(Index, FOwner);
}

InsertResult PLight::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertLight(Index, FOwner);
}

PTransform *PLight::PInterface::Transform() { return &FOwner.Transform(); }

// Refuses before touching anything. SetPhotons would merely detach photons already present, and
// with nobody deleting them they would leak.
void PLight::PInterface::InsertLightPhotons(PLightPhotons &rhs) {
  if (FOwner.FPhotons != nullptr)
    throw PException(UnitName(__FILE__).c_str(), 1157, "property overwrite attempt");
  FOwner.SetPhotons(&rhs);
}

Insert_Result PLight::PInterface::CanInsertLightPhotons(PLightPhotons &) {
  return FOwner.FPhotons != nullptr ? irOccupied : irOk;
}

void PLight::PInterface::GetProperties(std::vector<PObjectProperty *> &Properties) const {
  if (FOwner.FPhotons != nullptr)
    Properties.push_back(FOwner.FPhotons);
  PModel::PInterface::GetProperties(Properties);
}

// Runs after a group of models was cloned, with the map leading from originals to clones. A copied
// light still refers to the original shapes; one found in the map is exchanged for its clone, and
// one not found stays shared with the original light.
void PLight::PInterface::UpdateReferences(const std::map<const PModel *, PModel *> &Map) {
  PModel::PInterface::UpdateReferences(Map);
  PLight &Owner = FOwner;
  if (Owner.LooksLike() != nullptr) {
    auto It = Map.find(AsModel(Owner.LooksLike()));
    if (It != Map.end()) {
      RVL_CHECK_AT(Owner.LooksLike() != nullptr, "Owner().LooksLike() != NULL", 1200);
      // The map holds plain models, so the clone has to be cast back; the check guards against a
      // null that SetLooksLike would take as a request to clear the shape.
      PCustomShape *MyCustomShape = AsCustomShape(It->second);
      RVL_CHECK_AT(MyCustomShape != nullptr, "MyCustomShape != NULL", 1202);
      Owner.SetLooksLike(MyCustomShape);
      RVL_CHECK_AT(Owner.LooksLike() != nullptr, "Owner().LooksLike() != NULL", 1204);
    }
  }
  if (Owner.ProjectedThrough() != nullptr) {
    auto It = Map.find(AsModel(Owner.ProjectedThrough()));
    if (It != Map.end()) {
      RVL_CHECK_AT(Owner.ProjectedThrough() != nullptr, "Owner().ProjectedThrough() != NULL", 1214);
      PCustomShape *MyCustomShape = AsCustomShape(It->second);
      RVL_CHECK_AT(MyCustomShape != nullptr, "MyCustomShape != NULL", 1216);
      Owner.SetProjectedThrough(MyCustomShape);
      RVL_CHECK_AT(Owner.ProjectedThrough() != nullptr, "Owner().ProjectedThrough() != NULL", 1218);
    }
  }
}

bool PLight::PInterface::IsLightSource() const { return true; }

void PLight::PInterface::CountSceneElements(unsigned int &Lights, unsigned int &Objects,
                                            int Frame) const {
  PModel::PInterface::CountSceneElements(Lights, Objects, Frame);
  ++Lights;
}

bool PLight::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_AT(Object != nullptr, "rhs != NULL", 1185);
  // Interface() is not const, hence the cast. The answer comes from the other object, which says
  // whether a light can act on it.
  return const_cast<PObject *>(Object)->Interface().LightAsActor();
}

// ---------------------------------------------------------------------------------------------
// PLight

PLight::PLight(const PObjectInterfaceInfo &Info)
    : FRadius("radius", 90.0, 0.0, 70.0, Kind::pkShape),
      FFalloff("falloff", 90.0, 0.0, 70.0, Kind::pkShape),
      FMultiplier("multiplier", 1.0e7, -1.0e7, 1.0, Kind::pkRenderControl),
      FTransform("", Kind::pkGeometric), FLightType(ltPoint), FAreaLight(false), FOrient(false),
      FJitter(false), FCircular(false), FAdaptive(0), FRowCount(2), FColumnCount(2),
      FMediaAttenuation(false), FMediaInteraction(true), FShadowless(false), FParallel(false),
      FTightness(0), FPointAt("look_at", 0.0, 0.0, 0.0, Kind::pkShape),
      FPosition("position", 0.0, 3.0, 0.0, Kind::pkShape),
      FFadeDistance("fade_distance", 100.0, Kind::pkRenderControl),
      FFadePower("fade_power", 0.0, Kind::pkRenderControl), FLooksLike(nullptr),
      FProjectedThrough(nullptr), FPhotons(nullptr), FColor("color", 1.0f, 1.0f, 1.0f),
      FInterface(*this, Info), FAreaAxis1(1.0, 0.0, 0.0), FAreaAxis2(0.0, 1.0, 0.0) {}

// The shapes and photons start as null and are then set through the setters. Copying the pointers
// in the initialiser list would make the setters see an unchanged value and return early, leaving
// this light unregistered with them.
PLight::PLight(const PLight &rhs)
    : PModel(rhs), FRadius(rhs.FRadius), FFalloff(rhs.FFalloff), FMultiplier(rhs.FMultiplier),
      FTransform(rhs.FTransform), FLightType(rhs.FLightType), FAreaLight(rhs.FAreaLight),
      FOrient(rhs.FOrient), FJitter(rhs.FJitter), FCircular(rhs.FCircular),
      FAdaptive(rhs.FAdaptive), FRowCount(rhs.FRowCount), FColumnCount(rhs.FColumnCount),
      FMediaAttenuation(rhs.FMediaAttenuation), FMediaInteraction(rhs.FMediaInteraction),
      FShadowless(rhs.FShadowless), FParallel(rhs.FParallel), FTightness(rhs.FTightness),
      FPreciseTightness(rhs.FPreciseTightness), FPointAt(rhs.FPointAt), FPosition(rhs.FPosition),
      FFadeDistance(rhs.FFadeDistance), FFadePower(rhs.FFadePower), FLooksLike(nullptr),
      FProjectedThrough(nullptr), FPhotons(nullptr), FColor(rhs.FColor),
      FInterface(*this, rhs.FInterface), FAreaAxis1(rhs.FAreaAxis1), FAreaAxis2(rhs.FAreaAxis2) {
  SetLooksLike(rhs.FLooksLike);
  SetProjectedThrough(rhs.FProjectedThrough);
  if (rhs.FPhotons != nullptr) {
    // The clone is held by the unique_ptr until SetPhotons has returned, so an exception on the
    // way deletes it. After that the light owns it, and release() prevents a second delete.
    std::unique_ptr<PObjectProperty> Copy(rhs.FPhotons->Clone());
    SetPhotons(static_cast<PLightPhotons *>(Copy.get()));
    Copy.release();
  }
}

PLight::~PLight() noexcept(false) {
  // The photons are detached before they are deleted, so neither this light nor its property
  // registration refers to a dead object. The shapes below are not owned and are just released.
  if (PLightPhotons *Old = FPhotons) {
    SetPhotons(nullptr);
    delete Old;
  }
  SetLooksLike(nullptr);
  SetProjectedThrough(nullptr);
}

std::uint32_t PLight::Identifier() const { return idLight; }

PModel *PLight::Clone() const { return new PLight(*this); }

// The lambda tells the shared moving routine which of a scene's collections holds this kind of
// model; it is applied to whichever scene the routine passes in.
void PLight::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(
      *this, NewScene, [](PScene &Scene) -> PModelCollection<PLight> & { return Scene.Lights(); });
}

void PLight::SetLightType(Light_Type rhs) {
  RVL_CHECK_AT(rhs >= ltPoint && rhs <= ltCylinder, "rhs >= ltPoint && rhs <= ltCylinder", 472);
  FLightType = rhs;
}

// Leaves FPreciseTightness alone. Its fraction stops counting once it no longer rounds to the
// whole value: after 30.4, setting 45 makes Tightness() return 45, because 30.4 rounds to 30.
void PLight::SetTightness(int rhs) { FTightness = std::min(std::max(rhs, 0), 100); }

// Keeps both forms: 30.4 is stored as 30 and 30.4, and 120.0 as 100 and 100.0. The test is written
// as rhs >= 0.0 so that a NaN, which fails any comparison, becomes 0 like a negative value. A
// value without a fraction leaves HoldsPreciseTightness() false, as both forms are then equal.
void PLight::SetTightness(double rhs) {
  const double Kept = rhs >= 0.0 ? std::min(rhs, 100.0) : 0.0;
  FTightness = static_cast<int>(std::lround(Kept));
  FPreciseTightness = Kept;
}

// Shared by both shape setters; Slot is the member to change. The new shape is registered before
// the old one is released, so if the registration throws, the slot and the old registration are as
// before. Reversing the order would lose the former shape on a refusal.
void PLight::SetShape(PCustomShape *&Slot, PCustomShape *rhs) {
  if (rhs == Slot)
    return;
  if (rhs != nullptr)
    RegisterSubject(AsModel(rhs));
  if (Slot != nullptr)
    UnregisterSubject(AsModel(Slot));
  Slot = rhs;
}

void PLight::SetLooksLike(PCustomShape *rhs) { SetShape(FLooksLike, rhs); }

void PLight::SetProjectedThrough(PCustomShape *rhs) { SetShape(FProjectedThrough, rhs); }

// Same order as in SetShape: the new photons are registered first, so a failure leaves the old
// ones attached. Whoever replaces photons must fetch the old pointer beforehand, as the destructor
// and Load do, or nothing is left to delete them by.
void PLight::SetPhotons(PLightPhotons *rhs) {
  if (rhs == FPhotons)
    return;
  if (rhs != nullptr)
    RegisterProperty(rhs);
  if (FPhotons != nullptr)
    UnregisterProperty(FPhotons);
  FPhotons = rhs;
}

// Called when a subject goes away. The two tests are independent because one shape may serve in
// both roles, and then both references must be cleared.
void PLight::DoRemoveSubject(PItem *Item) {
  if (FLooksLike != nullptr && Item == AsModel(FLooksLike))
    SetLooksLike(nullptr);
  if (FProjectedThrough != nullptr && Item == AsModel(FProjectedThrough))
    SetProjectedThrough(nullptr);
  PModel::DoRemoveSubject(Item);
}

void PLight::DoRemoveProperty(PObjectProperty *rhs) {
  // The null test matters when the light has no photons: a null rhs would otherwise equal FPhotons
  // and never reach the base class.
  if (rhs != nullptr && rhs == FPhotons) {
    SetPhotons(nullptr);
    return;
  }
  PModel::DoRemoveProperty(rhs);
}

// The base class loads its part of the matrix before the light's own transform is applied. Matrix
// products depend on order, and the OpenGL variant below keeps the same one.
void PLight::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  PModel::LoadModelViewMatrix(Relative, M, Frame);
  FTransform.LoadMatrix(M, Frame);
}

void PLight::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const {
  PModel::LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
  FTransform.LoadTransform(Inverted, Frame);
}

// The order of items is the file format and Load must follow it. New data cannot be put in the
// middle without a version test there, such as the one for the older radius.
void PLight::Save(PFiler &filer) const {
  PModel::Save(filer);
  filer << FMediaAttenuation << FMediaInteraction << FShadowless << FParallel;
  PFloatParameter::SaveEach(filer, {&FFadeDistance, &FFadePower});
  filer << FColor;
  PFloatParameter::SaveEach(filer, {&FFalloff, &FMultiplier});
  filer << FTightness;
  filer << FTransform;
  filer << FPointAt << FPosition;
  filer << FRadius;
  filer << static_cast<int>(FLightType);
  filer << FAreaLight << FRowCount << FColumnCount << FOrient << FJitter << FCircular << FAdaptive;
  // Six components go out, first axis first, each narrowed from double to float. An axis component
  // such as 0.1 therefore returns from a file with single precision.
  for (const Vector3D *Axis : {&FAreaAxis1, &FAreaAxis2})
    for (int i = 0; i < 3; ++i)
      filer << static_cast<float>((*Axis)[i]);
  // Shapes are stored by name, not by content, and an empty name stands for no shape. Load finds
  // them again through the filer.
  filer << (FLooksLike != nullptr ? ShapeName(FLooksLike) : std::string());
  filer << (FProjectedThrough != nullptr ? ShapeName(FProjectedThrough) : std::string());
  if (FPhotons != nullptr)
    filer << *static_cast<PObjectProperty *>(FPhotons);
  // A tightness with a fraction ends the chunk; one without ends it as older files do.
  if (HoldsPreciseTightness())
    filer << FPreciseTightness;
}

void PLight::Load(PFiler &filer) {
  PModel::Load(filer);
  filer >> FMediaAttenuation >> FMediaInteraction >> FShadowless >> FParallel;
  filer >> FFadeDistance >> FFadePower >> FColor;
  // Reading the extra value is needed even though it is discarded: skipping it would shift
  // everything after it, and the falloff would be read from the old radius.
  if (filer.FileVersion() < SingleRadiusSinceVersion) {
    // The older files' extra radius: its value is overwritten by the radius chunk below, and no
    // track of it may survive.
    filer >> FRadius;
    // The track is detached before it is deleted, so the parameter never holds a pointer to freed
    // memory, and the radius read further down starts without an animation.
    if (PFloatTrack *Track = FRadius.Track()) {
      FRadius.SetTrack(nullptr);
      delete Track;
    }
  }
  filer >> FFalloff >> FMultiplier;
  filer >> FTightness;
  filer >> FTransform;
  filer >> FPointAt >> FPosition;
  filer >> FRadius;
  int i = 0;
  filer >> i;
  // The number is checked before the cast, because the enumeration has no members beyond 0 to 2
  // and DoExportPov switches over exactly those.
  RVL_CHECK_AT(i >= ltPoint && i <= ltCylinder, "i >= ltPoint && i <= ltCylinder", 251);
  FLightType = static_cast<Light_Type>(i);
  filer >> FAreaLight >> FRowCount >> FColumnCount >> FOrient >> FJitter >> FCircular >> FAdaptive;
  for (Vector3D *Axis : {&FAreaAxis1, &FAreaAxis2})
    for (int k = 0; k < 3; ++k) {
      float Component = 0.0f;
      filer >> Component;
      (*Axis)[k] = Component;
    }
  std::string LooksLikeName;
  std::string ProjectedThroughName;
  filer >> LooksLikeName >> ProjectedThroughName;
  // Looking up by name needs the shape to be known to the filer already. A model of that name
  // which is not a custom shape gives null here, and the light is then left without the reference.
  SetLooksLike(LooksLikeName.empty() ? nullptr : AsCustomShape(filer.GetModel(LooksLikeName)));
  SetProjectedThrough(
      ProjectedThroughName.empty() ? nullptr : AsCustomShape(filer.GetModel(ProjectedThroughName)));
  // Cleared first, since a file without the fraction says nothing about it; a value from before
  // the load could otherwise still round to the tightness just read and be taken for it.
  FPreciseTightness = -1.0;
  // Eight bytes left are the tightness's fraction: a photons chunk is longer.
  if (filer.BytesLeftInChunk() > sizeof(double) && filer.LookAheadNextChunkId() == idLightPhotons) {
    // Until the light has accepted them, the new photons belong to the unique_ptr, so a failed
    // check or registration does not leak them.
    std::unique_ptr<PObjectProperty> Created(
        PFactories::Factories().ObjectPropertyFactories().Create(idLightPhotons));
    auto *NewPhotons = dynamic_cast<PLightPhotons *>(Created.get());
    RVL_CHECK_TEXT(NewPhotons != nullptr, "dynamic_cast<PLightPhotons *>(Photons) != NULL");
    // Photons the light already had are removed and deleted here, because SetPhotons would only
    // detach them.
    if (PLightPhotons *Old = FPhotons) {
      SetPhotons(nullptr);
      delete Old;
    }
    SetPhotons(NewPhotons);
    Created.release();
    filer >> *static_cast<PObjectProperty *>(NewPhotons);
  }
  // Tested after the photons are consumed, so it works with and without them: a light with photons
  // and tightness 30.4 has their chunk read above and exactly eight bytes left here. Older files
  // have none left and keep the -1.
  if (filer.BytesLeftInChunk() == sizeof(double))
    filer >> FPreciseTightness;
}

void PLight::ExportPov(PPovStream &S) const {
  // Supplies two ways of writing the light: the full light_source block and a short object
  // reference by name. ExportModelForms picks between them.
  ExportModelForms(
      *this, S, [&] { DoExportPov(S); },
      [&] {
        S.Indent() << kwObject << " "
                   << "{"
                   << " " << Name() << " "
                   << "}"
                   << "\n";
      });
}

void PLight::DoExportPov(PPovStream &S) const {
  const int f = S.Frame;
  // Precision() returns the previous setting, so this pair reads the current one and puts it
  // straight back. The sections below change the precision for their own numbers and restore this
  // value, so that it is unchanged for whatever is written next.
  const unsigned int Precision = S.Precision(3);
  S.Precision(Precision);
  S.Indent() << kwLightSource << " "
             << "{";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;

  S.Precision(6);
  S.Indent();
  FPosition.ExportPov(S);
  S.Precision(3);
  S << ","
    << " " << kwColor << " ";
  FColor.ExportPov(S);
  const double Multiplier = FMultiplier.Value(f);
  // A multiplier within 0.001 of 1 is left out: 1.0005 writes the bare colour, while 2.5 writes
  // the colour followed by *2.5.
  if (Multiplier >= 1.001 || Multiplier <= 0.999)
    S << "*" << Multiplier;
  S << "\n";
  S.Precision(Precision);

  switch (FLightType) {
  case ltPoint:
    // A plain point light shines in all directions and needs no target, so point_at is written for
    // it only when it is parallel. The cone types below write it in any case.
    if (FParallel) {
      S.Indent() << kwParallel << "\n";
      S.Precision(6);
      S.Indent() << kwPointAt << " ";
      FPointAt.ExportPov(S);
      S << "\n";
      S.Precision(Precision);
    }
    break;
  case ltSpotlight:
  case ltCylinder:
    S.Indent() << (FLightType == ltSpotlight ? kwSpotlight : kwCylinder) << "\n";
    if (FParallel)
      S.Indent() << kwParallel << "\n";
    S.Precision(6);
    S.Indent() << kwPointAt << " ";
    FPointAt.ExportPov(S);
    S << "\n";
    S.Precision(3);
    S.Indent() << kwRadius << " " << FRadius.Value(f) << "\n";
    S.Indent() << kwFalloff << " " << FFalloff.Value(f) << "\n";
    S.Indent() << kwTightness << " ";
    if (HoldsPreciseTightness())
      S << FPreciseTightness;
    else
      S << FTightness;
    S << "\n";
    S.Precision(Precision);
    break;
  default:
    RVL_ALL_CASES_HANDLED();
  }

  if (FAreaLight) {
    S.Precision(6);
    S.Indent() << kwAreaLight << " " << FAreaAxis1 << ","
               << " " << FAreaAxis2 << ","
               << " " << FRowCount << ","
               << " " << FColumnCount << "\n";
    S.Precision(Precision);
    // Circular is written for a true grid, with more than one light in both directions, and orient
    // only inside that, for equal counts. A 4 by 4 light can get both, a 4 by 3 light circular
    // alone, a 1 by 4 light neither, whatever the flags say.
    if (FCircular && FRowCount > 1 && FColumnCount > 1) {
      S.Indent() << kwCircular << "\n";
      if (FOrient && FRowCount == FColumnCount)
        S.Indent() << kwOrient << "\n";
    }
    if (FJitter)
      S.Indent() << kwJitter << "\n";
    // Level 0 is the stored default and writes no keyword at all.
    if (FAdaptive != 0)
      S.Indent() << kwAdaptive << " " << FAdaptive << "\n";
  }

  // The fading is written with the plain values: an animation of it does not reach the script.
  S.Precision(3);
  S.Indent() << kwFadePower << " " << FFadePower.Value(-1) << "\n";
  S.Indent() << kwFadeDistance << " " << FFadeDistance.Value(-1) << "\n";
  S.Precision(Precision);
  S.Indent() << kwMediaAttenuation << " " << LightOnOff(FMediaAttenuation) << "\n";
  S.Indent() << kwMediaInteraction << " " << LightOnOff(FMediaInteraction) << "\n";
  if (FShadowless)
    S.Indent() << kwShadowless << "\n";
  if (FLooksLike != nullptr)
    S.Indent() << kwLooksLike << " "
               << "{" << ShapeName(FLooksLike) << "}"
               << "\n";
  if (FProjectedThrough != nullptr)
    S.Indent() << kwProjectedThrough << " "
               << "{" << ShapeName(FProjectedThrough) << "}"
               << "\n";
  S.Precision(6);
  FTransform.ExportPov(S);
  S.Precision(Precision);
  if (FPhotons != nullptr)
    FPhotons->ExportPov(S);

  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

void PLight::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  // With lighting on, OpenGL would shade the lines by their normals instead of showing the colours
  // set here. It is switched back on at the end under the same condition.
  if (Info.Lighting)
    glDisable(GL_LIGHTING);
  const int Frame = Info.Frame;
  const Vector3D P = ValueOf(FPosition, Frame);
  const Vector3D Target = ValueOf(FPointAt, Frame);

  // The star: thirteen segments of length 1 centred on the position.
  const double d = 0.28867513;
  // Both factors make an arm 0.5 long: d is 0.5 divided by the root of 3, for the four space
  // diagonals, and e is 0.5 divided by the root of 2, for the six face diagonals. The three axis
  // arms are 0.5 as they stand. Drawing from P + Arm to P - Arm doubles that to 1.
  const double e = 0.35355338;
  const Vector3D Arms[13] = {d * Vector3D(1, 1, 1),  d * Vector3D(-1, 1, 1), d * Vector3D(1, -1, 1),
                             d * Vector3D(1, 1, -1), e * Vector3D(1, 1, 0),  e * Vector3D(1, -1, 0),
                             e * Vector3D(1, 0, 1),  e * Vector3D(1, 0, -1), e * Vector3D(0, 1, 1),
                             e * Vector3D(0, 1, -1), Vector3D(0.5, 0, 0),    Vector3D(0, 0.5, 0),
                             Vector3D(0, 0, 0.5)};
  glBegin(GL_LINES);
  for (const Vector3D &Arm : Arms) {
    LightVertex(P + Arm);
    LightVertex(P - Arm);
  }
  glEnd();

  const bool Spot = FLightType == ltSpotlight || FLightType == ltCylinder;
  if (Spot || FParallel) {
    FColor.glColor(Frame);
    glBegin(GL_LINES);
    LightVertex(P);
    LightVertex(Target);
    glEnd();
    // Puts the mesh colour back after the line to the target was drawn in the light's own colour.
    GetMeshColor(this).glColor();
  }

  if (Spot) {
    Vector3D D = Target - P;
    const double Distance = D.Length();
    // The cone reaches as far as the target but is at least 1 long, so it stays visible when the
    // target lies close to the light or on it.
    const double L = Distance < 1.0 ? 1.0 : Distance;
    glTranslated(P[0], P[1], P[2]);
    // When position and target coincide there is no direction to normalise, and the cone keeps
    // pointing along the z axis.
    if (Distance > 0.001) {
      D.Normalize();
      // Rounding can leave a component of a unit vector slightly above 1 or below -1, for which
      // acos gives NaN; the clamp prevents that.
      const double Cosine = std::min(std::max(D[2], -1.0), 1.0);
      const double Angle = std::acos(Cosine) * 180.0 / M_PI;
      if (Angle > 0.001) {
        // The cone is built along z and turned towards the target about the axis perpendicular to
        // both. For D = (1, 0, 0) the angle is 90 and the axis (0, 1, 0), which takes z onto x.
        Vector3D Axis = Vector3D(0.0, 0.0, 1.0) ^ D;
        if (Axis.Length() > 0.00001) {
          Axis.Normalize();
          glRotated(Angle, Axis[0], Axis[1], Axis[2]);
        } else if (Angle > 90.0) {
          // For a target straight down the z axis the cross product vanishes and gives no axis.
          // Any perpendicular one will do for a half turn, so x is taken.
          glRotated(180.0, 1.0, 0.0, 0.0);
        }
      }
    }
    const double Radius = FRadius.Value(Frame) * M_PI / 180.0;
    const double Falloff = FFalloff.Value(Frame) * M_PI / 180.0;

    FColor.glColor(Frame);
    // The parameters are angles in degrees between the axis and the cone's side, and L is measured
    // along the side. An angle of 30 with L = 2 gives a circle of radius 1 at height 1.73; above
    // 90 the height turns negative and the cone opens backwards.
    const double r = std::sin(Radius) * L;
    const double h = std::cos(Radius) * L;
    Circle(r, h);
    glBegin(GL_LINES);
    // Steps of 5 give four rays, at 0, 90, 180 and 270 degrees.
    for (int k = 0; k < 20; k += 5) {
      const double Theta = k * M_PI / 10.0;
      glVertex3d(0.0, 0.0, 0.0);
      glVertex3d(std::cos(Theta) * r, std::sin(Theta) * r, h);
    }
    glEnd();

    GetMeshColor(this).glColor();
    const double rf = std::sin(Falloff) * L;
    const double hf = std::cos(Falloff) * L;
    glBegin(GL_LINES);
    for (int k = 0; k < 20; k += 5) {
      // The offset of 2.5 steps turns the falloff rays by 45 degrees, to 45, 135, 225 and 315, so
      // they stay distinguishable from the radius rays even when both angles are equal.
      const double Theta = (k + 2.5) * M_PI / 10.0;
      glVertex3d(0.0, 0.0, 0.0);
      glVertex3d(std::cos(Theta) * rf, std::sin(Theta) * rf, hf);
    }
    glEnd();
    // With equal angles the second circle would lie on the first and cover its colour, so it is
    // drawn only when they differ by more than 0.001 degrees.
    if (std::fabs(FFalloff.Value(Frame) - FRadius.Value(Frame)) > 0.001)
      Circle(rf, hf);
  }

  if (FAreaLight) {
    const Vector3D &a1 = FAreaAxis1;
    const Vector3D &a2 = FAreaAxis2;
    glBegin(GL_LINE_LOOP);
    LightVertex((a1 - a2) / 2.0);
    LightVertex((a1 + a2) / 2.0);
    LightVertex((a2 - a1) / 2.0);
    LightVertex(-(a1 + a2) / 2.0);
    glEnd();
  }

  if (Info.Lighting)
    glEnable(GL_LIGHTING);
}

} // namespace RVL
