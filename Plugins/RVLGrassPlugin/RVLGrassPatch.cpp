#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>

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
  FCurvaturePoints[0][0] = {0.5, 0.1};
  FCurvaturePoints[0][1] = {0.8, 0.2};
  FCurvaturePoints[1][0] = {0.5, 0.2};
  FCurvaturePoints[1][1] = {0.9, 0.5};
}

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

PGrassPatch::~PGrassPatch() noexcept(false) {
  SetFirstBladeTexture(nullptr);
  SetLastBladeTexture(nullptr);
}

std::uint32_t PGrassPatch::Identifier() const { return idShapePluginItem; }

PModel *PGrassPatch::Clone() const { return new PGrassPatch(*this); }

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

void PGrassPatch::SetLevelOfDetail(int Value) { FLevelOfDetail = Clamp(Value, 0, 2); }

void PGrassPatch::SetBladeType(int Value) { FBladeType = Clamp(Value, 0, 1); }

void PGrassPatch::SetBladeSegments(int Value) { FBladeSegments = Clamp(Value, 3, 20); }

void PGrassPatch::SetSeed(int Value) { FSeed = Clamp(Value, 0, 30000); }

void PGrassPatch::SetIntermediatedBlades(int Value) {
  FIntermediatedBlades = Clamp(Value, 2, 32);
}

PCurvaturePoint PGrassPatch::CurvaturePoint(int Curve, int Index) const {
  RVL_CHECK_TEXT(Curve >= 0 && Curve <= 1, "Curve >= 0 && Curve <= 1");
  RVL_CHECK_TEXT(Index >= 0 && Index <= 1, "Index >= 0 && Index <= 1");
  return FCurvaturePoints[Curve][Index];
}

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
  SetLevelOfDetail(Value);
  filer >> Value;
  SetBladeType(Value);
  filer >> Value;
  SetBladeSegments(Value);
  filer >> Value;
  SetSeed(Value);
  filer >> Value;
  SetIntermediatedBlades(Value);
  if (Header.Version() >= UVMappedSinceVersion)
    filer >> FUVMapped;
  for (int Curve = 0; Curve < 2; ++Curve)
    for (int Index = 0; Index < 2; ++Index) {
      PCurvaturePoint Point;
      filer >> Point.Height >> Point.Bend;
      SetCurvaturePoint(Point, Curve, Index);
    }
}

void PGrassPatch::DoRemoveSubject(PItem *Subject) {
  if (Subject != nullptr && Subject == FFirstBladeTexture)
    SetFirstBladeTexture(nullptr);
  if (Subject != nullptr && Subject == FLastBladeTexture)
    SetLastBladeTexture(nullptr);
  PShape::DoRemoveSubject(Subject);
}

void PGrassPatch::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double HalfX = FLengthX.Value(Frame) / 2.0;
  const double HalfZ = FLengthZ.Value(Frame) / 2.0;
  Box.SetBounds(Vector3D(-HalfX, -0.1, -HalfZ), Vector3D(HalfX, 0.1, HalfZ));
}

void PGrassPatch::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const double HalfX = FLengthX.Value(Info.Frame) / 2.0;
  const double HalfZ = FLengthZ.Value(Info.Frame) / 2.0;
  glBegin(GL_QUADS);
  glNormal3d(0.0, 1.0, 0.0);
  glVertex3d(HalfX, 0.0, HalfZ);
  glVertex3d(HalfX, 0.0, -HalfZ);
  glVertex3d(-HalfX, 0.0, -HalfZ);
  glVertex3d(-HalfX, 0.0, HalfZ);
  glEnd();
}

// ---------------------------------------------------------------------------------------------
// PGrassPluginFactory

PGrassPluginFactory::PGrassPluginFactory(const PShapePluginInterfaceInfoInitStruct &Init)
    : PShapePluginFactory(Init) {}

PGrassPluginFactory::~PGrassPluginFactory() noexcept = default;

PModel *PGrassPluginFactory::Create() const {
  auto *Patch = new PGrassPatch(Info());
  Patch->SetName(Info().DefaultName);
  return Patch;
}

} // namespace RVL
