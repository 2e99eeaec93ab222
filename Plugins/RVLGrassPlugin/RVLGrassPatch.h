#pragma once

#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <cstdlib>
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
  // The curve of one blade shape: five (height, bend) points along it, in scene units.
  struct PSpline {
    PCurvaturePoint Points[5];
  };

  // The triangles of one blade shape, built for a blade of height 1 in the blade's own frame
  // (x across, y up, z along the bend): drawn and exported scaled by HeightScale along y and z.
  class PMesh {
  public:
    struct UVVector {
      double U = 0.0;
      double V = 0.0;
    };
    struct PTriangleIndices {
      int v1, v2, v3;
      int n1, n2, n3;
    };

    // One triangle batch, with the normals when Lighting. An index out of range fails its check
    // ("(*It).n1 < (int)Normals.size()", ...).
    void Draw(bool Lighting) const;

    std::vector<UVVector> UVVectors;
    std::vector<Vector3D> Vertices;
    std::vector<Vector3D> Normals;
    std::vector<PTriangleIndices> Triangles;
    double HeightScale = 1.0;
  };

  // The most blades one draw shows: the preview stays responsive on any patch. The export
  // writes every blade.
  static constexpr long long MaxDrawnBlades = 20000;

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
  // The ground quad and, by level of detail, a line or a mesh per blade (at most
  // MaxDrawnBlades of them).
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // A union of the ground box and a macro, declared, called and undefined in place, that places
  // one of the blade meshes in every cell of the grid with POV-Ray's rand(). The stream's
  // precision is the same afterwards, whatever happens on the way.
  void DoExportPov(PPovStream &S) const override;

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

  // The blade geometry, cached and rebuilt only when its inputs change: the generators are
  // reseeded, the splines brought up to date and, at level of detail 2 or when Force, the
  // meshes. Nothing at level of detail 0 unless Force.
  void UpdateMeshes(int Frame, bool Force) const;
  const std::vector<PSpline> &Splines() const { return FSplines; }
  const std::vector<PMesh *> &Meshes() const { return FMeshes; }
  // The grid of blades at Frame: the blades per row and column, each at least 1 and held to
  // the int range.
  int BladesX(int Frame) const;
  int BladesZ(int Frame) const;

  // The five generators, reset from Seed() by SeedGenerators; each answer is in [0, 1).
  void SeedGenerators() const;
  double NextHeightRandom() const { return NextRandom(FStates[0]); }
  double NextPositionRandom() const { return NextRandom(FStates[1]); }
  double NextRotationRandom() const { return NextRandom(FStates[2]); }
  double NextWidthRandom() const { return NextRandom(FStates[3]); }
  // An index 0..IntermediatedBlades()-1 into the splines and meshes.
  int NextBladeIndex() const;
  // Advances State (State * 1812433253 + 12345 modulo 2^32) and returns it times 2^-32.
  static double NextRandom(std::uint32_t &State);
  // The greatest height of the quadratic curve from the root through Middle to End.
  static double CurvePeak(const PCurvaturePoint &Middle, const PCurvaturePoint &End);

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

  // The first and last blades' curves scaled to their heights (A0, A1, B0, B1).
  void ScaledCurves(double FirstHeight, double LastHeight, PCurvaturePoint &A0, PCurvaturePoint &A1,
                    PCurvaturePoint &B0, PCurvaturePoint &B1) const;
  void BuildSplines(int Frame, bool &Changed) const;
  void BuildMeshes(int Frame) const;
  void ClearMeshes() const;

  // Height, position, rotation, width and mesh choice.
  mutable std::uint32_t FStates[5] = {0, 0, 0, 0, 0};
  mutable double FSplineCount = 0.0;
  mutable PCurvaturePoint FCachedCurvaturePoints[2][2];
  mutable std::vector<PSpline> FSplines;
  mutable int FMeshBladeType = -1;
  mutable double FCachedHeights[2] = {0.0, 0.0};
  mutable double FCachedWidths[4] = {0.0, 0.0, 0.0, 0.0};
  mutable int FMeshSegments = 0;
  mutable std::vector<PMesh *> FMeshes;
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
