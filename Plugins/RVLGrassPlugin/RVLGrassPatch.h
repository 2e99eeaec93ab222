#pragma once

#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PTexture;

// One control point of a blade's curvature curve: the height and the bend coordinate, both
// fractions of the blade's height.
struct PCurvaturePoint {
  double Height = 0.0;
  double Bend = 0.0;
};

// A rectangular patch of ground in its own x-z plane, centred on its origin, covered with grass
// blades growing along +y. The blades are described by a first and a last blade, every blade
// shape in between interpolated; at render time POV-Ray strews them over the patch.
class PGrassPatch : public PPatch {
public:
  class PInterface : public PPatch::PInterface {
  public:
    PInterface(PGrassPatch &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PGrassPatch &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PGrassPatch *Owner() const override;
    // The shape's parameters, then the patch's (the rotation deviation before the height and
    // width deviations).
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PGrassPatch &FOwner;
  };

  // The defaults: a 1 x 1 patch of density 10, V-shaped blades of 12 segments, 10 shapes, seed
  // 0, curves only, no textures, green preview.
  explicit PGrassPatch(const PObjectInterfaceInfo &Info);
  // Every setting and both textures (the copy registers with them); empty caches.
  PGrassPatch(const PGrassPatch &rhs);
  PGrassPatch &operator=(const PGrassPatch &) = delete;
  ~PGrassPatch() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The plug-in header, the shape, the parameters, the colour, the texture names, the plain
  // settings and the curvature points.
  void Save(PFiler &filer) const override;
  // A texture name is looked up in the patch's scene: the patch must belong to it already.
  // Fails "FirstBladeTexture() != NULL" ("LastBladeTexture() != NULL") for a name the scene (or
  // a missing scene) does not hold. A version-1000 record has no UV-mapped item.
  void Load(PFiler &filer) override;
  // A removed blade texture is set to none.
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override { return FInterface; }
  // The ground only, 0.2 high: the blades are not counted.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // The ground quad.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;

  PLowerLimitedParameter &LengthX() { return FLengthX; }
  const PLowerLimitedParameter &LengthX() const { return FLengthX; }
  PLowerLimitedParameter &LengthZ() { return FLengthZ; }
  const PLowerLimitedParameter &LengthZ() const { return FLengthZ; }
  PConstrainedFloatParameter &Density() { return FDensity; }
  const PConstrainedFloatParameter &Density() const { return FDensity; }
  PConstrainedFloatParameter &PositionDeviation() { return FPositionDeviation; }
  const PConstrainedFloatParameter &PositionDeviation() const { return FPositionDeviation; }
  PConstrainedFloatParameter &HeightDeviation() { return FHeightDeviation; }
  const PConstrainedFloatParameter &HeightDeviation() const { return FHeightDeviation; }
  PConstrainedFloatParameter &WidthDeviation() { return FWidthDeviation; }
  const PConstrainedFloatParameter &WidthDeviation() const { return FWidthDeviation; }
  PConstrainedFloatParameter &RotationDeviation() { return FRotationDeviation; }
  const PConstrainedFloatParameter &RotationDeviation() const { return FRotationDeviation; }
  PLowerLimitedParameter &FirstBladeHeight() { return FFirstBladeHeight; }
  const PLowerLimitedParameter &FirstBladeHeight() const { return FFirstBladeHeight; }
  PLowerLimitedParameter &FirstBladeBaseWidth() { return FFirstBladeBaseWidth; }
  const PLowerLimitedParameter &FirstBladeBaseWidth() const { return FFirstBladeBaseWidth; }
  PLowerLimitedParameter &FirstBladeTipWidth() { return FFirstBladeTipWidth; }
  const PLowerLimitedParameter &FirstBladeTipWidth() const { return FFirstBladeTipWidth; }
  PLowerLimitedParameter &LastBladeHeight() { return FLastBladeHeight; }
  const PLowerLimitedParameter &LastBladeHeight() const { return FLastBladeHeight; }
  PLowerLimitedParameter &LastBladeBaseWidth() { return FLastBladeBaseWidth; }
  const PLowerLimitedParameter &LastBladeBaseWidth() const { return FLastBladeBaseWidth; }
  PLowerLimitedParameter &LastBladeTipWidth() { return FLastBladeTipWidth; }
  const PLowerLimitedParameter &LastBladeTipWidth() const { return FLastBladeTipWidth; }
  PFloatParameter &BladeRotation() { return FBladeRotation; }
  const PFloatParameter &BladeRotation() const { return FBladeRotation; }

  // Null or a declared texture of the scene, observed while set.
  PTexture *FirstBladeTexture() const { return FFirstBladeTexture; }
  void SetFirstBladeTexture(PTexture *Value);
  PTexture *LastBladeTexture() const { return FLastBladeTexture; }
  void SetLastBladeTexture(PTexture *Value);

  // 0 ground only, 1 blade curves, 2 blade meshes.
  int LevelOfDetail() const { return FLevelOfDetail; }
  void SetLevelOfDetail(int Value);
  // 0 flat, 1 V-shaped.
  int BladeType() const { return FBladeType; }
  void SetBladeType(int Value);
  // 3..20.
  int BladeSegments() const { return FBladeSegments; }
  void SetBladeSegments(int Value);
  // 0..30000.
  int Seed() const { return FSeed; }
  void SetSeed(int Value);
  // 2..32 blade shapes from the first to the last blade.
  int IntermediatedBlades() const { return FIntermediatedBlades; }
  void SetIntermediatedBlades(int Value);
  bool UVMapped() const { return FUVMapped; }
  void SetUVMapped(bool Value) { FUVMapped = Value; }
  PModelColor &ModelColor() { return FModelColor; }
  const PModelColor &ModelColor() const { return FModelColor; }

  // Curve 0 is the first blade's, 1 the last blade's; index 0 the middle control point, 1 the
  // end point. Fails "Curve >= 0 && Curve <= 1", then "Index >= 0 && Index <= 1".
  PCurvaturePoint CurvaturePoint(int Curve, int Index) const;
  // Clamps each coordinate into 0..1 (NaN as 0), and for the middle point to at least 0.001.
  void SetCurvaturePoint(const PCurvaturePoint &Point, int Curve, int Index);

private:
  PLowerLimitedParameter FLengthX;
  PLowerLimitedParameter FLengthZ;
  PConstrainedFloatParameter FDensity;
  PConstrainedFloatParameter FPositionDeviation;
  PConstrainedFloatParameter FHeightDeviation;
  PConstrainedFloatParameter FWidthDeviation;
  PConstrainedFloatParameter FRotationDeviation;
  PLowerLimitedParameter FFirstBladeHeight;
  PLowerLimitedParameter FFirstBladeBaseWidth;
  PLowerLimitedParameter FFirstBladeTipWidth;
  PLowerLimitedParameter FLastBladeHeight;
  PLowerLimitedParameter FLastBladeBaseWidth;
  PLowerLimitedParameter FLastBladeTipWidth;
  PFloatParameter FBladeRotation;
  PTexture *FFirstBladeTexture;
  PTexture *FLastBladeTexture;
  int FLevelOfDetail;
  int FBladeType;
  int FBladeSegments;
  int FSeed;
  PModelColor FModelColor;
  int FIntermediatedBlades;
  bool FUVMapped;
  PInterface FInterface;
  PCurvaturePoint FCurvaturePoints[2][2];
};

// The grass plug-in's factory: new patches named after the class's default name.
class PGrassPluginFactory : public PShapePluginFactory {
public:
  explicit PGrassPluginFactory(const PShapePluginInterfaceInfoInitStruct &Init);
  ~PGrassPluginFactory() noexcept override;

  // A new patch owned by the caller.
  PModel *Create() const override;
};

// The plug-in's versions, written in every grass record.
constexpr unsigned int GrassPluginVersion = 1001;
constexpr unsigned int GrassPluginOldestCompatibleVersion = 1000;

} // namespace RVL
