/*
 * Keeps a rainbow's vectors, numbers and a link to a colour map, and writes them as a POV-Ray
 * rainbow block. The map is used by reference: SetColorMap() registers with it and unregisters
 * again, and copying, loading, destruction and the removal of the map all change the link through
 * that method. Files hold just the map's name, so Load() needs the rainbow to be in a scene whose
 * colour maps can already be looked up.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <string>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

void RainbowAppendVector(std::vector<PParameter *> &Parameters, PVectorParameter &Vector) {
  Parameters.push_back(&Vector.X());
  Parameters.push_back(&Vector.Y());
  Parameters.push_back(&Vector.Z());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PRainbow::PInterface

PRainbow::PInterface::PInterface(PRainbow &AOwner, const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed separately so that a copied interface refers to the new rainbow rather than
// to the one rhs belongs to.
PRainbow::PInterface::PInterface(PRainbow &AOwner, const PInterface &rhs)
    : PModel::PInterface(rhs), FOwner(AOwner) {}

PRainbow::PInterface::~PInterface() {}

PRainbow *PRainbow::PInterface::Owner() const { return &FOwner; }

void PRainbow::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  Parameters.push_back(&FOwner.FAngle);
  Parameters.push_back(&FOwner.FWidth);
  Parameters.push_back(&FOwner.FDistance);
  Parameters.push_back(&FOwner.FJitter);
  Parameters.push_back(&FOwner.FArcAngle);
  Parameters.push_back(&FOwner.FFalloffAngle);
  RainbowAppendVector(Parameters, FOwner.FDirection);
  RainbowAppendVector(Parameters, FOwner.FUp);
  PModel::PInterface::GetParameters(Parameters);
}

// The parent picks the rule for this kind of child: the call goes back to it through a method
// specific to rainbows, as in CanInsertTo().
void PRainbow::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertRainbow(Index, FOwner);
}

InsertResult PRainbow::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertRainbow(Index, FOwner);
}

// A rainbow offers no transform, so callers must be ready for null.
PTransform *PRainbow::PInterface::Transform() { return nullptr; }

// ---------------------------------------------------------------------------------------------
// PRainbow

PRainbow::PRainbow(const PObjectInterfaceInfo &Info)
    : FColorMap(nullptr), FDirection("direction", 1.0, 0.0, 0.0, Kind::pkShape),
      FUp("up", 0.0, 1.0, 0.0, Kind::pkShape), FAngle("angle", 1.0, Kind::pkShape),
      FWidth("width", 5.0, Kind::pkShape), FDistance("distance", 10000.0, Kind::pkShape),
      FJitter("jitter", 0.0, Kind::pkRenderControl),
      FArcAngle("arc_angle", 180.0, 0.0, Kind::pkShape),
      FFalloffAngle("falloff_angle", 180.0, 0.0, Kind::pkShape), FInterface(*this, Info) {
  FArcAngle.SetValue(180.0, -1);
  FFalloffAngle.SetValue(180.0, -1);
}

PRainbow::PRainbow(const PRainbow &rhs)
    : PModel(rhs), FColorMap(nullptr), FDirection(rhs.FDirection), FUp(rhs.FUp), FAngle(rhs.FAngle),
      FWidth(rhs.FWidth), FDistance(rhs.FDistance), FJitter(rhs.FJitter), FArcAngle(rhs.FArcAngle),
      FFalloffAngle(rhs.FFalloffAngle), FInterface(*this, rhs.FInterface) {
  // FColorMap starts as null and is set here instead of in the initializer list, because a pointer
  // copied there would equal the argument and SetColorMap() would return before registering this
  // copy with the map.
  SetColorMap(rhs.FColorMap);
}

// Ends the registration with the map while this object still exists.
PRainbow::~PRainbow() noexcept(false) { SetColorMap(nullptr); }

std::uint32_t PRainbow::Identifier() const { return idRainbow; }

PModel *PRainbow::Clone() const { return new PRainbow(*this); }

void PRainbow::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene, [](PScene &Scene) -> PModelCollection<PRainbow> & {
    return Scene.Rainbows();
  });
}

void PRainbow::SetColorMap(PColorMap *Map) {
  if (Map == FColorMap)
    return;
  // The new map is registered before the old one is let go, so if registering throws, the old link
  // is still whole.
  if (Map != nullptr)
    RegisterSubject(Map);
  if (FColorMap != nullptr)
    UnregisterSubject(FColorMap);
  FColorMap = Map;
}

void PRainbow::DoRemoveSubject(PItem *Subject) {
  // The link is cleared before the base class handles the removal, so no later export or save
  // reaches the map through it.
  if (Subject != nullptr && Subject == FColorMap)
    SetColorMap(nullptr);
  PModel::DoRemoveSubject(Subject);
}

void PRainbow::Save(PFiler &filer) const {
  PModel::Save(filer);
  // Load() reads these in the same order; a change to one must be made in both.
  filer << FDirection << FUp << FAngle << FWidth << FDistance << FJitter << FArcAngle
        << FFalloffAngle;
  // Having no map is written as an empty name, which keeps the number of stored fields constant.
  filer << (FColorMap != nullptr ? FColorMap->Name() : std::string());
}

void PRainbow::Load(PFiler &filer) {
  PModel::Load(filer);
  filer >> FDirection >> FUp >> FAngle >> FWidth >> FDistance >> FJitter >> FArcAngle >>
      FFalloffAngle;
  std::string Name;
  filer >> Name;
  // With no name or no scene the present link stays as it is. An item found under the name that is
  // not a PColorMap turns into null in the cast, which clears the link.
  if (!Name.empty() && Scene() != nullptr)
    SetColorMap(dynamic_cast<PColorMap *>(Scene()->Attributes.ColorMaps[Name]));
}

void PRainbow::ExportPov(PPovStream &S) const {
  // The first callback writes the whole block, the second a short block that refers to the rainbow
  // by name; ExportModelForms() is given both.
  ExportModelForms(
      *this, S, [&] { DoExportPov(S); },
      [&] { S.Indent() << kwRainbow << "{ " << Name() << " }\n"; });
}

void PRainbow::DoExportPov(PPovStream &S) const {
  const int f = S.Frame;
  S.Indent() << kwRainbow << " {";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  S.Indent() << kwDirection << " ";
  FDirection.ExportPov(S);
  S << "\n";
  S.Indent() << kwAngle << " " << FAngle.Value(f) << "\n";
  S.Indent() << kwWidth << " " << FWidth.Value(f) << "\n";
  S.Indent() << kwDistance << " " << FDistance.Value(f) << "\n";
  S.Indent() << kwJitter << " " << FJitter.Value(f) << "\n";
  if (FColorMap != nullptr) {
    // The map writes its body or a reference to its name as it sees fit, never a declaration.
    const bool Declaring = S.Declaring;
    // The flag belongs to the stream and is shared with whatever is written next, so its former
    // value is put back after the map.
    S.Declaring = false;
    FColorMap->ExportPov(S);
    S.Declaring = Declaring;
  }
  S.Indent() << kwUp << " ";
  FUp.ExportPov(S);
  S << "\n";
  const double Arc = FArcAngle.Value(f);
  const double Falloff = FFalloffAngle.Value(f);
  S.Indent() << kwArcAngle << " " << Arc << "\n";
  // The falloff is written no larger than the arc: arc 120 with falloff 180 writes 120, while arc
  // 180 with falloff 90 writes 90. The stored parameter keeps its own value.
  S.Indent() << kwFalloffAngle << " " << (Falloff <= Arc ? Falloff : Arc) << "\n";
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
