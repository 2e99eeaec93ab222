/*
 * Keeps the settings of a rectangle of grass, derives a row of blade shapes running from a first
 * blade to a last one, and scatters them over a grid, either in OpenGL or as a POV-Ray macro. Draw
 * and DoExportPov both go through UpdateMeshes, which reseeds the generators and then brings
 * splines and meshes up to date. Those are caches filled from const methods and compared with the
 * settings they were built from, so the setters don't have to invalidate them. BuildSplines has to
 * run before BuildMeshes, because it supplies the cached heights and the blade count and drops
 * stale meshes.
 */
#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// The record gained the UV-mapped flag with this version.
constexpr unsigned int UVMappedSinceVersion = 1001;

int Clamp(int Value, int Low, int High) { return std::min(std::max(Value, Low), High); }

// Into 0..1; anything that is not at least 0 (a NaN too) becomes 0.
double ClampUnit(double Value) {
  if (!(Value >= 0.0))
    return 0.0;
  return Value > 1.0 ? 1.0 : Value;
}

// The texture of the scene's collection named Name, or null.
PTexture *SceneTexture(PScene *Scene, const std::string &Name) {
  // Null also comes back when the item found under the name is not a PTexture, so Load's check
  // covers both cases.
  if (Scene == nullptr)
    return nullptr;
  return dynamic_cast<PTexture *>(Scene->Attributes.Textures[Name]);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PGrassPatch::PInterface

PGrassPatch::PInterface::PInterface(PGrassPatch &AOwner, const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PGrassPatch::PInterface::PInterface(PGrassPatch &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner) {}

PGrassPatch::PInterface::~PInterface() = default;

PGrassPatch *PGrassPatch::PInterface::Owner() const { return &FOwner; }

// Appends the patch's own parameters after those of PShape. The order here is independent of the
// record's order in Save; a new parameter has to be added here, in the copy constructor, and in
// both Save and Load.
void PGrassPatch::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  for (PParameter *Parameter : std::initializer_list<PParameter *>{
           &FOwner.FLengthX, &FOwner.FLengthZ, &FOwner.FDensity, &FOwner.FPositionDeviation,
           &FOwner.FRotationDeviation, &FOwner.FHeightDeviation, &FOwner.FWidthDeviation,
           &FOwner.FFirstBladeHeight, &FOwner.FFirstBladeBaseWidth, &FOwner.FFirstBladeTipWidth,
           &FOwner.FLastBladeHeight, &FOwner.FLastBladeBaseWidth, &FOwner.FLastBladeTipWidth,
           &FOwner.FBladeRotation})
    Parameters.push_back(Parameter);
}

// ---------------------------------------------------------------------------------------------
// PGrassPatch

PGrassPatch::PGrassPatch(const PObjectInterfaceInfo &Info)
    : FLengthX("length.x", 0.001, 1.0, Kind::pkShape),
      FLengthZ("length.z", 0.001, 1.0, Kind::pkShape),
      FDensity("density", 1000.0, 0.001, 10.0, Kind::pkShape),
      FPositionDeviation("position_deviation", 1.0, 0.0, 0.25, Kind::pkShape),
      FHeightDeviation("height_deviation", 1.0, 0.0, 0.25, Kind::pkShape),
      FWidthDeviation("width_deviation", 1.0, 0.0, 0.25, Kind::pkShape),
      FRotationDeviation("rotation_deviation", 1.0, 0.0, 1.0, Kind::pkShape),
      FFirstBladeHeight("first_blade_height", 0.001, 0.7, Kind::pkShape),
      FFirstBladeBaseWidth("first_blade_base_width", 0.001, 0.07, Kind::pkShape),
      FFirstBladeTipWidth("first_blade_tip_width", 0.0, 0.0, Kind::pkShape),
      FLastBladeHeight("second_blade_height", 0.001, 0.9, Kind::pkShape),
      FLastBladeBaseWidth("second_blade_base_width", 0.001, 0.09, Kind::pkShape),
      FLastBladeTipWidth("second_blade_tip_width", 0.0, 0.005, Kind::pkShape),
      FBladeRotation("blade_rotation", 0.0, Kind::pkShape), FFirstBladeTexture(nullptr),
      FLastBladeTexture(nullptr), FLevelOfDetail(1), FBladeType(1), FBladeSegments(12), FSeed(0),
      FModelColor(0.0f, 1.0f, 0.0f, 0), FIntermediatedBlades(10), FUVMapped(false),
      FInterface(*this, Info) {
  // The first index is the curve (0 first blade, 1 last blade), the second the point (0 middle, 1
  // end), and each pair is height, then bend. The root is not stored: it is always the origin.
  FCurvaturePoints[0][0] = {0.5, 0.1};
  FCurvaturePoints[0][1] = {0.8, 0.2};
  FCurvaturePoints[1][0] = {0.5, 0.2};
  FCurvaturePoints[1][1] = {0.9, 0.5};
}

// The texture fields start as null and are filled through the setters in the body, because copying
// the pointers directly would leave the copy unregistered with its textures. Splines and meshes
// are not copied: the copy starts with empty caches and builds its own, so two patches never
// delete the same PMesh.
PGrassPatch::PGrassPatch(const PGrassPatch &rhs)
    : PPatch(rhs), FLengthX(rhs.FLengthX), FLengthZ(rhs.FLengthZ), FDensity(rhs.FDensity),
      FPositionDeviation(rhs.FPositionDeviation), FHeightDeviation(rhs.FHeightDeviation),
      FWidthDeviation(rhs.FWidthDeviation), FRotationDeviation(rhs.FRotationDeviation),
      FFirstBladeHeight(rhs.FFirstBladeHeight), FFirstBladeBaseWidth(rhs.FFirstBladeBaseWidth),
      FFirstBladeTipWidth(rhs.FFirstBladeTipWidth), FLastBladeHeight(rhs.FLastBladeHeight),
      FLastBladeBaseWidth(rhs.FLastBladeBaseWidth), FLastBladeTipWidth(rhs.FLastBladeTipWidth),
      FBladeRotation(rhs.FBladeRotation), FFirstBladeTexture(nullptr), FLastBladeTexture(nullptr),
      FLevelOfDetail(rhs.FLevelOfDetail), FBladeType(rhs.FBladeType),
      FBladeSegments(rhs.FBladeSegments), FSeed(rhs.FSeed), FModelColor(rhs.FModelColor),
      FIntermediatedBlades(rhs.FIntermediatedBlades), FUVMapped(rhs.FUVMapped),
      FInterface(*this, rhs.FInterface) {
  for (int Curve = 0; Curve < 2; ++Curve)
    for (int Index = 0; Index < 2; ++Index)
      FCurvaturePoints[Curve][Index] = rhs.FCurvaturePoints[Curve][Index];
  SetFirstBladeTexture(rhs.FFirstBladeTexture);
  SetLastBladeTexture(rhs.FLastBladeTexture);
}

// Textures are only unregistered here, since the patch does not own them; the meshes are its own
// and are deleted.
PGrassPatch::~PGrassPatch() noexcept(false) {
  SetFirstBladeTexture(nullptr);
  SetLastBladeTexture(nullptr);
  ClearMeshes();
}

std::uint32_t PGrassPatch::Identifier() const { return idShapePluginItem; }

PModel *PGrassPatch::Clone() const { return new PGrassPatch(*this); }

// Registers the new texture before letting go of the old one, so if registering throws, the field
// and the old registration are unchanged. Each blade registers for itself: a texture worn by both
// blades is registered twice and unregistered twice. Null takes the texture off.
void PGrassPatch::SetFirstBladeTexture(PTexture *Value) {
  if (Value == FFirstBladeTexture)
    return;
  if (Value != nullptr)
    RegisterSubject(Value);
  if (FFirstBladeTexture != nullptr)
    UnregisterSubject(FFirstBladeTexture);
  FFirstBladeTexture = Value;
}

void PGrassPatch::SetLastBladeTexture(PTexture *Value) {
  if (Value == FLastBladeTexture)
    return;
  if (Value != nullptr)
    RegisterSubject(Value);
  if (FLastBladeTexture != nullptr)
    UnregisterSubject(FLastBladeTexture);
  FLastBladeTexture = Value;
}

// 0 draws only the ground rectangle, 1 adds the blades as curves, 2 adds them as meshes.
void PGrassPatch::SetLevelOfDetail(int Value) { FLevelOfDetail = Clamp(Value, 0, 2); }

// 0 is a flat strip, 1 a blade folded along its middle. BuildMeshes fails its check for any other
// value, so the clamp has to follow the types handled there.
void PGrassPatch::SetBladeType(int Value) { FBladeType = Clamp(Value, 0, 1); }

// Counts the stations along a blade, both ends included, so 12 gives 11 bands of triangles.
// BuildMeshes divides by this value minus one, so the lower limit must stay above 1.
void PGrassPatch::SetBladeSegments(int Value) { FBladeSegments = Clamp(Value, 3, 20); }

void PGrassPatch::SetSeed(int Value) { FSeed = Clamp(Value, 0, 30000); }

// Counts all the shapes, the first and the last included. Blend and the export divide by this
// value minus one, so fewer than 2 would divide by zero.
void PGrassPatch::SetIntermediatedBlades(int Value) { FIntermediatedBlades = Clamp(Value, 2, 32); }

PCurvaturePoint PGrassPatch::CurvaturePoint(int Curve, int Index) const {
  RVL_CHECK_TEXT(Curve >= 0 && Curve <= 1, "Curve >= 0 && Curve <= 1");
  RVL_CHECK_TEXT(Index >= 0 && Index <= 1, "Index >= 0 && Index <= 1");
  return FCurvaturePoints[Curve][Index];
}

// Both coordinates are held to 0..1, so {1.4, -0.2} is stored as {1, 0} for an end point and as
// {1, 0.001} for a middle point. Load comes through here too, so a record can't bring in points
// outside these limits.
void PGrassPatch::SetCurvaturePoint(const PCurvaturePoint &Point, int Curve, int Index) {
  RVL_CHECK_TEXT(Curve >= 0 && Curve <= 1, "Curve >= 0 && Curve <= 1");
  RVL_CHECK_TEXT(Index >= 0 && Index <= 1, "Index >= 0 && Index <= 1");
  PCurvaturePoint Stored{ClampUnit(Point.Height), ClampUnit(Point.Bend)};
  // The middle point never sits on the root: the curve would lose its direction there.
  if (Index == 0) {
    Stored.Height = std::max(Stored.Height, 0.001);
    Stored.Bend = std::max(Stored.Bend, 0.001);
  }
  FCurvaturePoints[Curve][Index] = Stored;
}

// The sequence written here is the record format: Load reads the same items in the same order, and
// no item carries a tag. Anything added needs a new version and a version test in Load, as the UV
// flag has.
void PGrassPatch::Save(PFiler &filer) const {
  PShapePluginHeader Header;
  Header.SetPluginIdentifier(GrassPluginIdentifier);
  Header.SetObjectName(Name());
  Header.SetVersion(GrassPluginVersion);
  Header.SetOldestCompatibleVersion(GrassPluginOldestCompatibleVersion);
  filer << Header;
  PShape::Save(filer);
  filer << FLengthX << FLengthZ << FDensity << FPositionDeviation << FHeightDeviation
        << FWidthDeviation << FRotationDeviation << FFirstBladeHeight << FFirstBladeBaseWidth
        << FFirstBladeTipWidth << FLastBladeHeight << FLastBladeBaseWidth << FLastBladeTipWidth
        << FBladeRotation << FModelColor;
  // Textures are stored by name, with an empty string for none; the texture itself is not part of
  // this record.
  filer << (FFirstBladeTexture != nullptr ? FFirstBladeTexture->Name() : std::string());
  filer << (FLastBladeTexture != nullptr ? FLastBladeTexture->Name() : std::string());
  filer << FLevelOfDetail << FBladeType << FBladeSegments << FSeed << FIntermediatedBlades;
  filer << FUVMapped;
  for (int Curve = 0; Curve < 2; ++Curve)
    for (int Index = 0; Index < 2; ++Index)
      filer << FCurvaturePoints[Curve][Index].Height << FCurvaturePoints[Curve][Index].Bend;
}

void PGrassPatch::Load(PFiler &filer) {
  PShapePluginHeader Header;
  filer >> Header;
  PShape::Load(filer);
  filer >> FLengthX >> FLengthZ >> FDensity >> FPositionDeviation >> FHeightDeviation >>
      FWidthDeviation >> FRotationDeviation >> FFirstBladeHeight >> FFirstBladeBaseWidth >>
      FFirstBladeTipWidth >> FLastBladeHeight >> FLastBladeBaseWidth >> FLastBladeTipWidth >>
      FBladeRotation >> FModelColor;
  std::string Name;
  filer >> Name;
  // A patch read outside a scene finds no texture: the record fails like a missing texture
  // instead of reaching through a null scene.
  if (!Name.empty()) {
    // The lookup needs the patch to be in its scene already, with the texture in the scene's
    // collection. An empty name skips this and leaves the blade's current texture alone.
    SetFirstBladeTexture(SceneTexture(Scene(), Name));
    RVL_CHECK_TEXT(FirstBladeTexture() != nullptr, "FirstBladeTexture() != NULL");
  }
  filer >> Name;
  if (!Name.empty()) {
    SetLastBladeTexture(SceneTexture(Scene(), Name));
    RVL_CHECK_TEXT(LastBladeTexture() != nullptr, "LastBladeTexture() != NULL");
  }
  int Value = 0;
  filer >> Value;
  // The integers go through the setters, so a value out of range in the record is clamped instead
  // of reaching the divisions and the type check in BuildMeshes.
  SetLevelOfDetail(Value);
  filer >> Value;
  SetBladeType(Value);
  filer >> Value;
  SetBladeSegments(Value);
  filer >> Value;
  SetSeed(Value);
  filer >> Value;
  SetIntermediatedBlades(Value);
  // Older records go straight on to the curvature points. Reading a flag from them would shift
  // every value after it, so FUVMapped keeps the value it had.
  if (Header.Version() >= UVMappedSinceVersion)
    filer >> FUVMapped;
  for (int Curve = 0; Curve < 2; ++Curve)
    for (int Index = 0; Index < 2; ++Index) {
      PCurvaturePoint Point;
      filer >> Point.Height >> Point.Bend;
      SetCurvaturePoint(Point, Curve, Index);
    }
}

// Called when an item the patch is registered with goes away. The two tests are separate because
// one texture may be on both blades, and each blade has to drop its own registration before PShape
// handles the rest.
void PGrassPatch::DoRemoveSubject(PItem *Subject) {
  if (Subject != nullptr && Subject == FFirstBladeTexture)
    SetFirstBladeTexture(nullptr);
  if (Subject != nullptr && Subject == FLastBladeTexture)
    SetLastBladeTexture(nullptr);
  PShape::DoRemoveSubject(Subject);
}

// Follows the ground rectangle centred on the origin; the height is a fixed 0.1 up and down,
// whatever the blade heights are.
void PGrassPatch::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double HalfX = FLengthX.Value(Frame) / 2.0;
  const double HalfZ = FLengthZ.Value(Frame) / 2.0;
  Box.SetBounds(Vector3D(-HalfX, -0.1, -HalfZ), Vector3D(HalfX, 0.1, HalfZ));
}

// ---------------------------------------------------------------------------------------------
// Generators

void PGrassPatch::SeedGenerators() const {
  // The C library's rand sequence for the seed, on a state of the patch's own: reseeding the
  // process's rand would change what other code draws from it. The state has the size of rand's
  // own, so the sequence is the one srand(Seed()) gives (seeds 0 and 1 alike).
  char Buffer[128];
  random_data Data;
  // initstate_r looks at the state pointer already in Data, so it has to be null rather than
  // whatever was on the stack.
  std::memset(&Data, 0, sizeof Data);
  std::memset(Buffer, 0, sizeof Buffer);
  initstate_r(static_cast<unsigned int>(FSeed), Buffer, sizeof Buffer, &Data);
  std::int32_t Value = 0;
  for (int i = 0; i < 4; ++i) {
    random_r(&Data, &Value);
    // random_r gives values from 0 to 2^31 - 1, so the remainder is not negative and the cast
    // keeps it: the first four states start in 0..29999, the fifth in 0..2999. DoExportPov writes
    // these starting values as the script's seeds, so changing how they are made changes the
    // layout of existing patches.
    FStates[i] = static_cast<std::uint32_t>(Value % 30000);
  }
  random_r(&Data, &Value);
  FStates[4] = static_cast<std::uint32_t>(Value % 3000);
}

// Advances the caller's state and returns a number from 0 up to but not including 1. The unsigned
// product wraps modulo 2^32 by design; state 0 becomes 12345 and returns about 0.0000029.
double PGrassPatch::NextRandom(std::uint32_t &State) {
  State = State * 1812433253u + 12345u;
  // Exactly 2^-32: the largest state stays below 1, so an index made from it stays in range.
  return static_cast<double>(State) * (1.0 / 4294967296.0);
}

int PGrassPatch::NextBladeIndex() const {
  // With 10 blades a draw of 0.37 gives index 3, and the largest possible draw still gives 9. The
  // result indexes FSplines and FMeshes, which therefore need FIntermediatedBlades entries.
  return static_cast<int>(NextRandom(FStates[4]) * FIntermediatedBlades);
}

// Finds the greatest height of the curve that starts at the root, is pulled towards Middle and
// stops at End. The height is 2(1 - t)t m + t^2 e, whose slope is zero at t = m / (2m - e). For m
// = 0.5 and e = 0.1 that is t = 0.556 and a peak of 0.278, above the end of the curve.
double PGrassPatch::CurvePeak(const PCurvaturePoint &Middle, const PCurvaturePoint &End) {
  const double m = Middle.Height;
  const double e = End.Height;
  const double k = 2.0 * m - e;
  // With m = 0.5 and e = 0.8 the quotient is 2.5, past the end, and the clamp makes it 1: the
  // curve still rises there and its peak is the end height, 0.8. When k is zero or negative there
  // is no maximum to find and the end is taken as well.
  double t = k > 0.0 ? m / k : 1.0;
  t = std::min(std::max(t, 0.0), 1.0);
  return 2.0 * (1.0 - t) * t * m + t * t * e;
}

// ---------------------------------------------------------------------------------------------
// Splines and meshes

namespace {

PCurvaturePoint Scaled(const PCurvaturePoint &P, double s) { return {P.Height * s, P.Bend * s}; }

// ((N - i - 1) A + i B) / (N - 1), coordinate by coordinate.
PCurvaturePoint Blend(const PCurvaturePoint &A, const PCurvaturePoint &B, int i, int N) {
  // The weights run from all A at i = 0 to all B at i = N - 1. Blending the heights 0.7 and 0.9
  // with N = 10 gives (6 * 0.7 + 3 * 0.9) / 9 = 0.767 at i = 3. N has to be at least 2.
  const double a = N - i - 1;
  const double b = i;
  return {(a * A.Height + b * B.Height) / (N - 1), (a * A.Bend + b * B.Bend) / (N - 1)};
}

double Blend(double A, double B, int i, int N) {
  return ((N - i - 1) * A + i * B) / static_cast<double>(N - 1);
}

// The quadratic curve from the root through P to Q at t.
PCurvaturePoint CurveAt(const PCurvaturePoint &P, const PCurvaturePoint &Q, double t) {
  // The root is the origin, so its term (1 - t)^2 drops out: t = 0 gives the root, t = 0.5 gives
  // 0.5 P + 0.25 Q, and t = 1 gives Q.
  const double a = 2.0 * (1.0 - t) * t;
  const double b = t * t;
  return {a * P.Height + b * Q.Height, a * P.Bend + b * Q.Bend};
}

// Compares by absolute difference, so a change of a millionth or less does not rebuild a cache. A
// NaN is near nothing and forces a rebuild each time.
bool Near(double A, double B) { return std::fabs(A - B) <= 1e-6; }

} // namespace

// Turns the stored 0..1 points of both blades into curves whose highest point is the height asked
// for. Height and bend get the same factor, which keeps the shape. With points {0.5, 0.1} and
// {0.8, 0.2} and a height of 0.7, the peak is 0.8, the factor 0.875, and the end point becomes
// {0.7, 0.175}.
void PGrassPatch::ScaledCurves(double FirstHeight, double LastHeight, PCurvaturePoint &A0,
                               PCurvaturePoint &A1, PCurvaturePoint &B0,
                               PCurvaturePoint &B1) const {
  A0 = FCurvaturePoints[0][0];
  B0 = FCurvaturePoints[1][0];
  // Keeps the divisor below away from zero: even with the end at height 0, a middle height of 0.1
  // gives a peak of 0.05. Only the local copies are raised, not the stored points.
  A0.Height = std::max(A0.Height, 0.1);
  B0.Height = std::max(B0.Height, 0.1);
  A1 = FCurvaturePoints[0][1];
  B1 = FCurvaturePoints[1][1];
  const double sA = FirstHeight / CurvePeak(A0, A1);
  const double sB = LastHeight / CurvePeak(B0, B1);
  A0 = Scaled(A0, sA);
  A1 = Scaled(A1, sA);
  B0 = Scaled(B0, sB);
  B1 = Scaled(B1, sB);
}

// Rebuilds the five-point curves if the blade count, a blade height or a curvature point differs
// from what the present ones were made from. Changed reports whether that happened.
void PGrassPatch::BuildSplines(int Frame, bool &Changed) const {
  Changed = FSplineCount != FIntermediatedBlades || FSplines.empty();
  const double FirstHeight = FFirstBladeHeight.Value(Frame);
  const double LastHeight = FLastBladeHeight.Value(Frame);
  if (!Changed) {
    bool Same = Near(FirstHeight, FCachedHeights[0]) && Near(LastHeight, FCachedHeights[1]);
    for (int c = 0; c < 2 && Same; ++c)
      for (int i = 0; i < 2 && Same; ++i)
        Same = Near(FCurvaturePoints[c][i].Height, FCachedCurvaturePoints[c][i].Height) &&
               Near(FCurvaturePoints[c][i].Bend, FCachedCurvaturePoints[c][i].Bend);
    if (Same)
      return;
    Changed = true;
  }
  // Meshes come from the same heights and points, but BuildMeshes does not compare those. Emptying
  // the list here is what makes it notice, since its size then differs from that of FSplines.
  ClearMeshes();
  FSplines.clear();
  FCachedHeights[0] = FirstHeight;
  FCachedHeights[1] = LastHeight;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 2; ++i)
      FCachedCurvaturePoints[c][i] = FCurvaturePoints[c][i];
  FSplineCount = FIntermediatedBlades;
  PCurvaturePoint A0, A1, B0, B1;
  ScaledCurves(FirstHeight, LastHeight, A0, A1, B0, B1);
  const int N = FIntermediatedBlades;
  for (int i = 0; i < N; ++i) {
    // The control points are blended rather than the finished curves, and BuildMeshes blends the
    // same way, so a blade has the same outline as a curve and as a mesh.
    const PCurvaturePoint P = Blend(A0, B0, i, N);
    const PCurvaturePoint Q = Blend(A1, B1, i, N);
    PSpline Spline;
    for (int k = 0; k < 5; ++k)
      Spline.Points[k] = CurveAt(P, Q, k * 0.25);
    FSplines.push_back(Spline);
  }
}

void PGrassPatch::ClearMeshes() const {
  for (PMesh *Mesh : FMeshes)
    delete Mesh;
  FMeshes.clear();
}

// Builds one mesh for each spline, at a height of 1 with the real height kept in HeightScale. It
// tests only the type, the segments, the widths and the list size itself; changes of height or
// curvature reach it through BuildSplines, which has to run first.
void PGrassPatch::BuildMeshes(int Frame) const {
  const double Widths[4] = {FFirstBladeBaseWidth.Value(Frame), FFirstBladeTipWidth.Value(Frame),
                            FLastBladeBaseWidth.Value(Frame), FLastBladeTipWidth.Value(Frame)};
  bool Same = FMeshBladeType == FBladeType && FMeshSegments == FBladeSegments &&
              FMeshes.size() == FSplines.size();
  for (int k = 0; k < 4 && Same; ++k)
    Same = Near(Widths[k], FCachedWidths[k]);
  if (Same)
    return;
  ClearMeshes();
  for (int k = 0; k < 4; ++k)
    FCachedWidths[k] = Widths[k];
  FMeshSegments = FBladeSegments;
  FMeshBladeType = FBladeType;
  PCurvaturePoint A0, A1, B0, B1;
  ScaledCurves(FCachedHeights[0], FCachedHeights[1], A0, A1, B0, B1);
  const int N = static_cast<int>(FSplines.size());
  const int S = FBladeSegments;
  for (int i = 0; i < N; ++i) {
    auto *Mesh = new PMesh;
    // The mesh goes into the list before it is filled, so ClearMeshes can delete it even if a
    // later step throws.
    FMeshes.push_back(Mesh);
    PCurvaturePoint P = Blend(A0, B0, i, N);
    PCurvaturePoint Q = Blend(A1, B1, i, N);
    // The peak is measured again for the blended curve, because it need not be the blend of the
    // two peaks. Dividing both points by it gives a blade exactly 1 high, and scaling height and
    // bend by h later restores the size; widths stay in real units throughout.
    const double h = CurvePeak(P, Q);
    P = Scaled(P, 1.0 / h);
    Q = Scaled(Q, 1.0 / h);
    Mesh->HeightScale = h;
    const double wb = Blend(FCachedWidths[0], FCachedWidths[2], i, N);
    const double wt = Blend(FCachedWidths[1], FCachedWidths[3], i, N);
    // A tip of 0.001 or less ends in a single vertex instead of a very thin edge. With tip widths
    // 0 and 0.005 over 10 blades, blades 0 and 1 (0 and 0.00056) are pointed and blade 2 (0.0011)
    // is not.
    const bool Pointed = !(wt > 0.001);
    for (int j = 0; j < S; ++j) {
      const double t = static_cast<double>(j) / (S - 1);
      const double w = wb + (wt - wb) * j / (S - 1);
      const PCurvaturePoint C = CurveAt(P, Q, t);
      // The derivative of CurveAt at t, which is the direction of the blade at this station. It is
      // brought to length 1 because it serves as rotation axis and gives the normal.
      double ty = 2.0 * (1.0 - t) * P.Height - 2.0 * t * P.Height + 2.0 * t * Q.Height;
      double tz = 2.0 * (1.0 - t) * P.Bend - 2.0 * t * P.Bend + 2.0 * t * Q.Bend;
      const double Length = std::sqrt(ty * ty + tz * tz);
      if (Length > 0.0) {
        ty /= Length;
        tz /= Length;
      } else {
        // A turning point on the root: any direction in the blade's plane will do.
        ty = 1.0;
        tz = 0.0;
      }
      // The direction turned by a right angle within the blade's plane: the product of (ty, tz)
      // and (tz, -ty) is zero.
      const Vector3D Normal(0.0, tz, -ty);
      const Vector3D Centre(0.0, C.Height, C.Bend);
      const bool Tip = j == S - 1 && Pointed;
      // A flat blade has two vertices (left, right) and one normal per station; a pointed tip has
      // one vertex. The index arithmetic in the triangle loop relies on exactly this order and
      // count.
      if (FBladeType == 0) {
        if (Tip) {
          Mesh->Vertices.push_back(Centre);
          // Each vertex gets its UV vector in the same step, so the two lists stay parallel; the
          // tip lies in the middle of the texture's upper edge.
          Mesh->UVVectors.push_back({0.5, 1.0});
        } else {
          Mesh->Vertices.push_back(Vector3D(-w / 2.0, C.Height, C.Bend));
          Mesh->UVVectors.push_back({0.0, t});
          Mesh->Vertices.push_back(Vector3D(w / 2.0, C.Height, C.Bend));
          Mesh->UVVectors.push_back({1.0, t});
        }
        Mesh->Normals.push_back(Normal);
      } else if (FBladeType == 1) {
        const Vector3D Axis(0.0, ty, tz);
        if (Tip) {
          Mesh->Vertices.push_back(Centre);
          Mesh->UVVectors.push_back({0.5, 1.0});
        } else {
          Vector3D R(w / 2.0, 0.0, 0.0);
          Vector3D L(-w / 2.0, 0.0, 0.0);
          // The two halves are turned in opposite directions about the blade's direction, which
          // folds the blade into a V with its crease on the centre curve. Each station then has
          // three vertices (one edge, centre, other edge) and two normals, one per half.
          R.Rotate(45.0, Axis);
          L.Rotate(-45.0, Axis);
          Mesh->Vertices.push_back(R + Centre);
          Mesh->UVVectors.push_back({0.0, t});
          Mesh->Vertices.push_back(Centre);
          Mesh->UVVectors.push_back({0.5, t});
          Mesh->Vertices.push_back(L + Centre);
          Mesh->UVVectors.push_back({1.0, t});
        }
        Vector3D First = Normal;
        Vector3D Second = Normal;
        First.Rotate(45.0, Axis);
        Second.Rotate(-45.0, Axis);
        // Each half keeps its own normal, so the shading breaks at the crease instead of being
        // smoothed across it. A pointed tip also gets two normals although it has one vertex.
        Mesh->Normals.push_back(-First);
        Mesh->Normals.push_back(-Second);
      } else {
        RVL_CHECK_TEXT(false, "false");
      }
    }
    // Joins station j to station j + 1, so S stations give S - 1 bands. In each entry the three
    // vertex indices come first, then the three normal indices.
    for (int j = 0; j + 1 < S; ++j) {
      const bool Last = j == S - 2 && Pointed;
      if (FBladeType == 0) {
        const int a = 2 * j;
        const int b = j;
        if (Last) {
          // The station above holds only the tip, at a + 2, so one triangle closes the band. The
          // usual pair would refer to a + 3, which does not exist there.
          Mesh->Triangles.push_back({a, a + 2, a + 1, b, b + 1, b});
        } else {
          // Vertices a and a + 1 are this station's, a + 2 and a + 3 the next one's: band 1 uses
          // vertices 2 to 5 and normals 1 and 2.
          Mesh->Triangles.push_back({a, a + 3, a + 1, b, b + 1, b});
          Mesh->Triangles.push_back({a, a + 2, a + 3, b, b + 1, b + 1});
        }
      } else {
        const int a = 3 * j;
        const int b = 2 * j;
        if (Last) {
          // The tip is vertex a + 3, shared by both halves, with normal b + 2 for one and b + 3
          // for the other.
          Mesh->Triangles.push_back({a, a + 3, a + 1, b, b + 2, b});
          Mesh->Triangles.push_back({a + 2, a + 1, a + 3, b + 1, b + 1, b + 3});
        } else {
          // The first two triangles cover one half with normals b and b + 2, the other two cover
          // the second half with b + 1 and b + 3. Mixing them would put light from one side of the
          // crease on the other.
          Mesh->Triangles.push_back({a, a + 4, a + 1, b, b + 2, b});
          Mesh->Triangles.push_back({a, a + 3, a + 4, b, b + 2, b + 2});
          Mesh->Triangles.push_back({a + 2, a + 1, a + 4, b + 1, b + 1, b + 3});
          Mesh->Triangles.push_back({a + 2, a + 4, a + 5, b + 1, b + 3, b + 3});
        }
      }
    }
  }
}

void PGrassPatch::UpdateMeshes(int Frame, bool Force) const {
  if (FLevelOfDetail == 0 && !Force)
    return;
  // Reseeding on every call is what keeps the blades in place from one redraw to the next, since
  // drawing advances the states.
  SeedGenerators();
  bool Changed = false;
  BuildSplines(Frame, Changed);
  // Curves alone are enough at level 1. The export sets Force and gets meshes at any level, even
  // when the preview shows no blades.
  if (FLevelOfDetail == 2 || Force)
    BuildMeshes(Frame);
}

namespace {

// sqrt(density * length) truncated, at least 1 and held to the int range.
int GridCount(double Density, double Length) {
  // A density of 10 and a length of 1 give sqrt(10) = 3.16, so 3 blades along that side. The test
  // below is written so that a NaN also ends as 1, and the callers can divide by the count.
  const double Count = std::floor(std::sqrt(Density * Length));
  if (!(Count >= 1.0))
    return 1;
  return Count >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(Count);
}

// A coordinate pushed off one edge of the patch comes back in at the other.
double Wrapped(double Value, double Origin) {
  // Origin is the negative edge, so subtracting twice its value adds the full length. For a length
  // of 1 the origin is -0.5: -0.6 comes back as 0.4 and 0.6 as -0.4.
  if (Value < Origin)
    return Value - 2.0 * Origin;
  if (Value > -Origin)
    return Value + 2.0 * Origin;
  return Value;
}

} // namespace

int PGrassPatch::BladesX(int Frame) const {
  return GridCount(FDensity.Value(Frame), FLengthX.Value(Frame));
}

int PGrassPatch::BladesZ(int Frame) const {
  return GridCount(FDensity.Value(Frame), FLengthZ.Value(Frame));
}

// ---------------------------------------------------------------------------------------------
// Drawing

void PGrassPatch::PMesh::Draw(bool Lighting) const {
  const int NormalCount = static_cast<int>(Normals.size());
  const int VertexCount = static_cast<int>(Vertices.size());
  glBegin(GL_TRIANGLES);
  for (auto It = Triangles.begin(); It != Triangles.end(); ++It) {
    // Triangles address normals and vertices separately, so both sets of indices are checked
    // against their own list before use.
    RVL_CHECK_TEXT((*It).n1 < NormalCount, "(*It).n1 < (int)Normals.size()");
    RVL_CHECK_TEXT((*It).n2 < NormalCount, "(*It).n2 < (int)Normals.size()");
    RVL_CHECK_TEXT((*It).n3 < NormalCount, "(*It).n3 < (int)Normals.size()");
    RVL_CHECK_TEXT((*It).v1 < VertexCount, "(*It).v1 < (int)Vertices.size()");
    RVL_CHECK_TEXT((*It).v2 < VertexCount, "(*It).v2 < (int)Vertices.size()");
    RVL_CHECK_TEXT((*It).v3 < VertexCount, "(*It).v3 < (int)Vertices.size()");
    const int Corners[3][2] = {{(*It).n1, (*It).v1}, {(*It).n2, (*It).v2}, {(*It).n3, (*It).v3}};
    for (const auto &Corner : Corners) {
      if (Lighting) {
        const Vector3D &N = Normals[Corner[0]];
        // OpenGL attaches the current normal to a vertex when the vertex is issued, so the normal
        // has to come first.
        glNormal3d(N[0], N[1], N[2]);
      }
      const Vector3D &V = Vertices[Corner[1]];
      glVertex3d(V[0], V[1], V[2]);
    }
  }
  glEnd();
}

// Draws the ground rectangle at every level of detail and then, from level 1 on, the blades,
// placed by the generators that UpdateMeshes has just reseeded.
void PGrassPatch::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const int Frame = Info.Frame;
  const double Lx = FLengthX.Value(Frame);
  const double Lz = FLengthZ.Value(Frame);
  glBegin(GL_QUADS);
  glNormal3d(0.0, 1.0, 0.0);
  glVertex3d(Lx / 2.0, 0.0, Lz / 2.0);
  glVertex3d(Lx / 2.0, 0.0, -Lz / 2.0);
  glVertex3d(-Lx / 2.0, 0.0, -Lz / 2.0);
  glVertex3d(-Lx / 2.0, 0.0, Lz / 2.0);
  glEnd();
  if (FLevelOfDetail == 0)
    return;

  UpdateMeshes(Frame, false);
  const bool Curves = FLevelOfDetail == 1;
  // The curves are lines without normals, so lighting is switched off for them and back on after
  // the loop.
  if (Curves && Info.Lighting)
    glDisable(GL_LIGHTING);
  if (Info.DrawInModelColor())
    FModelColor.glColor();

  const int nx = BladesX(Frame);
  const int nz = BladesZ(Frame);
  // nx and nz are at least 1. Each grid cell gets one blade, starting from the middle of its cell.
  const double Dx = Lx / nx;
  const double Dz = Lz / nz;
  const double Ox = -Lx / 2.0;
  const double Oz = -Lz / 2.0;
  const double Theta = FBladeRotation.Value(Frame);
  const double Pdev = FPositionDeviation.Value(Frame);
  const double Rdev = FRotationDeviation.Value(Frame);
  const double Hdev = FHeightDeviation.Value(Frame);
  const double Wdev = FWidthDeviation.Value(Frame);
  // The first blades in drawing order, at most MaxDrawnBlades of them.
  long long Drawn = 0;
  for (int I = 0; I < nx && Drawn < MaxDrawnBlades; ++I)
    for (int J = 0; J < nz && Drawn < MaxDrawnBlades; ++J, ++Drawn) {
      // Z is drawn before X, as in the exported script; swapping them would give the preview a
      // different layout. The offset is at most half a cell times the position deviation.
      const double Z = Wrapped(Oz + (J + 0.5) * Dz + (NextPositionRandom() - 0.5) * Dz * Pdev, Oz);
      const double X = Wrapped(Ox + (I + 0.5) * Dx + (NextPositionRandom() - 0.5) * Dx * Pdev, Ox);
      glPushMatrix();
      glTranslated(X, 0.0, Z);
      // A rotation deviation of 1 spreads the angle over a full turn, from 180 degrees below Theta
      // to 180 above; 0 sets every blade at Theta.
      glRotated(Theta + (NextRotationRandom() - 0.5) * Rdev * 360.0, 0.0, 1.0, 0.0);
      if (Curves) {
        // The draws average 0.5, so a deviation of 0.25 scales heights between 0.875 and 1.125.
        // The same rule applies to the widths.
        glScaled(1.0, 1.0 + (NextHeightRandom() - 0.5) * Hdev, 1.0);
        const PSpline &Spline = FSplines[static_cast<std::size_t>(NextBladeIndex())];
        glBegin(GL_LINE_STRIP);
        for (const PCurvaturePoint &Point : Spline.Points)
          glVertex3d(0.0, Point.Height, Point.Bend);
        glEnd();
      } else {
        const double W = 1.0 + (NextWidthRandom() - 0.5) * Wdev;
        // OpenGL applies the last transformation first: the mesh gets its real height, then the
        // random scale, the rotation and finally the move to its cell.
        glScaled(W, 1.0 + (NextHeightRandom() - 0.5) * Hdev, W);
        const PMesh &Mesh = *FMeshes[static_cast<std::size_t>(NextBladeIndex())];
        glScaled(1.0, Mesh.HeightScale, Mesh.HeightScale);
        Mesh.Draw(Info.Lighting);
      }
      glPopMatrix();
    }
  if (Curves && Info.Lighting)
    glEnable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------------------------
// Export

namespace {

constexpr const char *GrassMacroName = "RVLGrassPluginGrassFactoryMacro";

// Restores the stream's precision however the writer leaves.
class PPrecisionGuard {
public:
  // Precision returns the setting it replaces, so a temporary 3 is used to read the current one,
  // which is put back at once.
  explicit PPrecisionGuard(PPovStream &S) : FStream(S), FPrevious(S.Precision(3)) {
    S.Precision(FPrevious);
  }
  ~PPrecisionGuard() { FStream.Precision(FPrevious); }
  PPrecisionGuard(const PPrecisionGuard &) = delete;
  PPrecisionGuard &operator=(const PPrecisionGuard &) = delete;

private:
  PPovStream &FStream;
  unsigned int FPrevious;
};

void DefaultTexture(PPovStream &S, const char *Name, const char *Middle, const char *Top) {
  S.Indent() << "#local " << Name << " = texture {\n";
  ++S.IndentLevel;
  S.Indent() << "pigment {\n";
  ++S.IndentLevel;
  // The gradient runs once per unit along y. The meshes are 1 high when textured and are scaled
  // afterwards, so the colours span the whole blade whatever its height.
  S.Indent() << "gradient y\n";
  S.Indent() << "color_map {\n";
  ++S.IndentLevel;
  S.Indent() << "[0.000 rgbft <0.918,1.000,0.835,0.000,0.000>]\n";
  S.Indent() << "[0.128 rgbft " << Middle << "]\n";
  S.Indent() << "[1.000 rgbft " << Top << "]\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
}

// One block of a mesh2: its name, the count and the items, separated by "," and a line end. The
// vertex block ends its last line with the indentation of the block's own level.
template <class Items, class Write>
void MeshBlock(PPovStream &S, const char *Name, const Items &List, Write WriteItem,
               bool IndentLastLine = false) {
  S.Indent() << Name << " {\n";
  ++S.IndentLevel;
  S.Indent() << static_cast<unsigned int>(List.size()) << ",\n";
  for (std::size_t i = 0; i < List.size(); ++i) {
    if (i != 0)
      S << ",\n";
    S.Indent();
    WriteItem(List[i]);
  }
  --S.IndentLevel;
  if (IndentLastLine)
    S.Indent();
  S << "\n";
  S.Indent() << "}\n";
}

} // namespace

// Writes a union of the ground plate and a macro call. The macro declares the blade meshes as an
// array and repeats the placement loop of Draw in script form, so the file holds each shape once,
// however many blades there are. Changes to the placement in Draw have to be made here too.
void PGrassPatch::DoExportPov(PPovStream &S) const {
  PPrecisionGuard Guard(S);
  const int Frame = S.Frame;
  const double Lx = FLengthX.Value(Frame);
  const double Lz = FLengthZ.Value(Frame);

  S.Indent() << "union {";
  if (!S.Declaring)
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  {
    const unsigned int Previous = S.Precision(7);
    // The plate's upper side is at y = 0, where the blades have their roots, and it reaches just
    // 0.0001 below.
    S.Indent() << "box{ <" << -Lx / 2.0 << ", 0, " << -Lz / 2.0 << "><" << Lx / 2.0 << ", -0.0001, "
               << Lz / 2.0 << "> }\n\n";
    S.Precision(Previous);
  }

  // Besides building the meshes, this resets the generators. Nothing may draw from them before the
  // seeds are written below, or the script would start from other states.
  UpdateMeshes(Frame, true);
  std::string Macro = GrassMacroName;
  // Several patches in one scene would otherwise define the same macro name; without a scene the
  // plain name is used.
  if (Scene() != nullptr)
    Macro = Scene()->IdentifiersList().MakeUniqueValidIdentifier(Macro, false);
  S.Indent() << "#macro " << Macro << "()\n";
  ++S.IndentLevel;

  std::string First = "Blade1DefaultTexture";
  // A texture of the scene is referred to by name only, so it has to be declared earlier in the
  // script. Only a blade without one gets a default, local to the macro.
  if (FFirstBladeTexture != nullptr)
    First = FFirstBladeTexture->Name();
  else
    DefaultTexture(S, "Blade1DefaultTexture", "<0.000,1.000,0.000,0.000,0.000>",
                   "<0.000,0.824,0.000,0.000,0.000>");
  std::string Last = "Blade2DefaultTexture";
  if (FLastBladeTexture != nullptr)
    Last = FLastBladeTexture->Name();
  else
    DefaultTexture(S, "Blade2DefaultTexture", "<0.522,0.769,0.059,0.000,0.000>",
                   "<0.882,0.941,0.459,0.000,0.000>");

  const int N = FIntermediatedBlades;
  const int FMeshCount = N;
  // The script picks an index below N, so the array has to hold exactly N meshes.
  RVL_CHECK_TEXT(FMeshCount == (int)FMeshes.size(), "FMeshCount == (int)FMeshes.size()");
  S.Indent() << "#local BladeMeshes = array[" << N << "]{\n";
  ++S.IndentLevel;
  for (int i = 0; i < N; ++i) {
    const PMesh &Mesh = *FMeshes[static_cast<std::size_t>(i)];
    const double t = static_cast<double>(i) / (N - 1);
    S.Indent() << "mesh2 {\n";
    ++S.IndentLevel;
    MeshBlock(
        S, "vertex_vectors", Mesh.Vertices, [&S](const Vector3D &V) { S << V; }, true);
    MeshBlock(S, "normal_vectors", Mesh.Normals, [&S](const Vector3D &V) { S << V; });
    // No uv_indices are written, so POV-Ray uses the face indices for the UV vectors as well. That
    // works because BuildMeshes stores one UV vector per vertex.
    if (FUVMapped)
      MeshBlock(S, "uv_vectors", Mesh.UVVectors,
                [&S](const PMesh::UVVector &UV) { S << "<" << UV.U << ", " << UV.V << ">"; });
    MeshBlock(S, "face_indices", Mesh.Triangles, [&S](const PMesh::PTriangleIndices &T) {
      S << "<" << T.v1 << ", " << T.v2 << ", " << T.v3 << ">";
    });
    MeshBlock(S, "normal_indices", Mesh.Triangles, [&S](const PMesh::PTriangleIndices &T) {
      S << "<" << T.n1 << ", " << T.n2 << ", " << T.n3 << ">";
    });
    if (FUVMapped)
      S.Indent() << "uv_mapping\n";
    // Blade i mixes the two textures by its place in the row: with 10 blades, blade 3 takes 0.667
    // of the first and 0.333 of the last. When both blades wear the same texture, it is written
    // once without a mix.
    if (First != Last) {
      S.Indent() << "texture{\n";
      ++S.IndentLevel;
      S.Indent() << "average\n";
      S.Indent() << "texture_map{\n";
      ++S.IndentLevel;
      S.Indent() << "[" << 1.0 - t << ", " << First << "]\n";
      S.Indent() << "[" << t << ", " << Last << "]\n";
      --S.IndentLevel;
      S.Indent() << "}\n";
      --S.IndentLevel;
      S.Indent() << "}\n";
    } else {
      S.Indent() << "texture{" << First << "}\n";
    }
    // Comes after the texture, so POV-Ray scales the texture together with the blade. The width is
    // already in real units and keeps the factor 1.
    S.Indent() << "scale< 1.0, " << Mesh.HeightScale << ", " << Mesh.HeightScale << ">\n";
    --S.IndentLevel;
    S.Indent() << "}\n";
  }
  --S.IndentLevel;
  S.Indent() << "}\n";

  const char *const SeedNames[5] = {"Hseed", "Pseed", "Rseed", "Wseed", "Mseed"};
  // One stream per purpose, in the order of FStates; the fifth is the one NextBladeIndex uses.
  // Separate streams mean that skipping one kind of draw does not shift the others.
  for (int k = 0; k < 5; ++k)
    S.Indent() << "#local " << SeedNames[k] << " = seed(" << FStates[k] << ");\n";
  S.Indent() << "#local Hdev = " << FHeightDeviation.Value(Frame) << ";\n";
  S.Indent() << "#local Pdev = " << FPositionDeviation.Value(Frame) << ";\n";
  S.Indent() << "#local Rdev = " << FRotationDeviation.Value(Frame) << ";\n";
  S.Indent() << "#local Wdev = " << FWidthDeviation.Value(Frame) << ";\n";
  const int nx = BladesX(Frame);
  const int nz = BladesZ(Frame);
  S.Indent() << "#local Theta = " << FBladeRotation.Value(Frame) << ";\n";
  S.Indent() << "#local Ox = " << -Lx / 2.0 << ";\n";
  S.Indent() << "#local Oz = " << -Lz / 2.0 << ";\n";
  S.Indent() << "#local Dx = " << Lx / nx << ";\n";
  S.Indent() << "#local Dz = " << Lz / nz << ";\n";
  S.Indent() << "#local Nx = " << nx << ";\n";
  S.Indent() << "#local Nz = " << nz << ";\n";

  S.Indent() << "#local I = 0;\n";
  // X outside and Z inside, as in Draw, so the streams are used up in the same order. The script
  // places all nx * nz blades; MaxDrawnBlades limits only the preview.
  S.Indent() << "#while(I<Nx)\n";
  ++S.IndentLevel;
  S.Indent() << "#local J = 0;\n";
  S.Indent() << "#while(J<Nz)\n";
  ++S.IndentLevel;
  S.Indent() << "#local Z = Oz + ( J + 0.5 ) * Dz + ( rand( Pseed ) - 0.5 ) * Dz * Pdev;\n";
  S.Indent() << "#local Z = ( ( Z < Oz ) ? Z - 2 * Oz : ( Z > -Oz ) ? Z + 2 * Oz : Z );\n";
  S.Indent() << "#local X = Ox + ( I + 0.5 ) * Dx + ( rand( Pseed ) - 0.5 ) * Dx * Pdev;\n";
  S.Indent() << "#local X = ( ( X < Ox ) ? X - 2 * Ox : ( X > -Ox ) ? X + 2 * Ox : X );\n";
  S.Indent() << "#local W = 1 + ( rand( Wseed ) - 0.5 ) * Wdev;\n";
  S.Indent() << "object{\n";
  ++S.IndentLevel;
  S.Indent() << "BladeMeshes[ int( rand( Mseed ) * " << N << " ) ]\n";
  // POV-Ray applies transformations in the order written, so scale, rotate, translate matches the
  // reversed order of the calls in Draw.
  S.Indent() << "scale<W, 1 + ( rand( Hseed ) - 0.5 ) * Hdev, W>\n";
  S.Indent() << "rotate <0.0, Theta + ( rand( Rseed ) - 0.5 ) * Rdev * 360, 0.0>\n";
  S.Indent() << "translate <X, 0.0, Z>\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
  S.Indent() << "#local J = J + 1;\n";
  --S.IndentLevel;
  S.Indent() << "#end\n";
  S.Indent() << "#local I = I + 1;\n";
  --S.IndentLevel;
  S.Indent() << "#end\n";

  --S.IndentLevel;
  S.Indent() << "#end\n\n";
  S.Indent() << Macro << "()\n";
  // The name is released once the macro has been called, since nothing after this point needs it.
  S.Indent() << "#undef " << Macro << "\n";
  PShape::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

// ---------------------------------------------------------------------------------------------
// PGrassPluginFactory

PGrassPluginFactory::PGrassPluginFactory(const PShapePluginInterfaceInfoInitStruct &Init)
    : PShapePluginFactory(Init) {}

PGrassPluginFactory::~PGrassPluginFactory() noexcept = default;

// Returns a new patch with default settings and the plugin's default name; the caller receives the
// raw pointer.
PModel *PGrassPluginFactory::Create() const {
  auto *Patch = new PGrassPatch(Info());
  Patch->SetName(Info().DefaultName);
  return Patch;
}

} // namespace RVL
