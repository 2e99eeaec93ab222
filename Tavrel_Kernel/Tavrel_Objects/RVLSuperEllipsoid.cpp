#include "Tavrel_Kernel/Tavrel_Objects/RVLSuperEllipsoid.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLGeometryCache.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr int SuperEllipsoidStacks = 20;
constexpr int SuperEllipsoidSlices = 20;
constexpr int SuperEllipsoidRings = SuperEllipsoidStacks - 1;
constexpr double SuperEllipsoidSmallestChange = 0.001;
// Files before this version hold one more flag between the shape fields and the exponents.
constexpr int FirstVersionWithoutFlag = 10211;

int Index(int i, int j) { return SuperEllipsoidSlices * i + j % SuperEllipsoidSlices; }

double Sign(double v) { return v >= 0.0 ? 1.0 : -1.0; }

} // namespace

// The grid of the exponents in use, shared by the superellipsoids of the same exponents.
struct PSuperEllipsoid::PGrid {
  std::vector<Vector3D> Points;
  std::vector<Vector3D> Normals;
};

namespace {

PSuperEllipsoid::PGrid SuperEllipsoidGrid(float NorthSouth, float EastWest) {
  PSuperEllipsoid::PGrid Grid;
  Grid.Points.resize(SuperEllipsoidRings * SuperEllipsoidSlices);
  Grid.Normals.resize(SuperEllipsoidRings * SuperEllipsoidSlices);
  const double n = NorthSouth / 2.0;
  const double e = EastWest / 2.0;
  const double LatitudeStep = M_PI / SuperEllipsoidRings;
  const double LongitudeStep = 2.0 * M_PI / SuperEllipsoidSlices;
  double Latitude = -M_PI / 2.0;
  for (int i = 0; i < SuperEllipsoidRings; ++i) {
    Latitude += LatitudeStep;
    const double c2 = std::cos(Latitude) * std::cos(Latitude);
    const double s2 = std::sin(Latitude) * std::sin(Latitude);
    const double A = std::pow(c2, n);
    const double B = Sign(std::sin(Latitude)) * std::pow(s2, n);
    double Longitude = 0.0;
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      const double Cos = std::cos(Longitude), Sin = std::sin(Longitude);
      const Vector3D Point(Sign(Cos) * A * std::pow(Cos * Cos, e),
                           Sign(Sin) * A * std::pow(Sin * Sin, e), B);
      Vector3D Normal(c2 * Cos * Cos, c2 * Sin * Sin, s2);
      for (int k = 0; k < 3; ++k)
        Normal[k] = std::fabs(Point[k]) > 0.00001 ? Normal[k] / Point[k] : 0.0;
      Grid.Points[Index(i, j)] = Point;
      Grid.Normals[Index(i, j)] = Normal;
      Longitude += LongitudeStep;
    }
  }
  return Grid;
}

// The grid as drawn: a fan at each pole and the strips between the rings; in the strips each
// vertex with its own normal when smooth, each pair with the normal of its northern vertex when
// flat. The caps carry every normal in both.
PSharedTessellation SuperEllipsoidDrawing(const PSuperEllipsoid::PGrid &Grid, bool Smooth) {
  const std::vector<Vector3D> &Points = Grid.Points;
  const std::vector<Vector3D> &Normals = Grid.Normals;
  PSharedTessellation Made;
  Made.Begin(GL_TRIANGLE_FAN);
  Made.Normal(0.0, 0.0, -1.0);
  Made.Vertex(0.0, 0.0, -1.0);
  for (int k = SuperEllipsoidSlices - 1; k >= 0; --k) {
    Made.Normal(Normals[Index(0, k)]);
    Made.Vertex(Points[Index(0, k)]);
  }
  Made.Normal(Normals[Index(0, SuperEllipsoidSlices - 1)]);
  Made.Vertex(Points[Index(0, SuperEllipsoidSlices - 1)]);
  Made.End();
  for (int i = 0; i < SuperEllipsoidRings - 1; ++i) {
    Made.Begin(GL_QUAD_STRIP);
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      Made.Normal(Normals[Index(i + 1, j)]);
      Made.Vertex(Points[Index(i + 1, j)]);
      if (Smooth)
        Made.Normal(Normals[Index(i, j)]);
      Made.Vertex(Points[Index(i, j)]);
    }
    if (Smooth)
      Made.Normal(Normals[Index(i + 1, 0)]);
    Made.Vertex(Points[Index(i + 1, 0)]);
    if (Smooth)
      Made.Normal(Normals[Index(i, 0)]);
    Made.Vertex(Points[Index(i, 0)]);
    Made.End();
  }
  Made.Begin(GL_TRIANGLE_FAN);
  Made.Normal(0.0, 0.0, 1.0);
  Made.Vertex(0.0, 0.0, 1.0);
  for (int k = 0; k < SuperEllipsoidSlices; ++k) {
    Made.Normal(Normals[Index(SuperEllipsoidRings - 1, k)]);
    Made.Vertex(Points[Index(SuperEllipsoidRings - 1, k)]);
  }
  Made.Normal(Normals[Index(SuperEllipsoidRings - 1, 0)]);
  Made.Vertex(Points[Index(SuperEllipsoidRings - 1, 0)]);
  Made.End();
  Made.Finish();
  return Made;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PSuperEllipsoid::PInterface

PSuperEllipsoid::PInterface::PInterface(PSuperEllipsoid &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PSuperEllipsoid::PInterface::PInterface(PSuperEllipsoid &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PSuperEllipsoid::PInterface::~PInterface() = default;

PSuperEllipsoid *PSuperEllipsoid::PInterface::Owner() const { return &FOwner; }

void PSuperEllipsoid::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FEastWestExponent);
  Parameters.push_back(&FOwner.FNorthSouthExponent);
}

// ---------------------------------------------------------------------------------------------
// PSuperEllipsoid

PSuperEllipsoid::PSuperEllipsoid(const PObjectInterfaceInfo &Info)
    : FCachedNorthSouth(0.0f), FCachedEastWest(0.0f),
      FNorthSouthExponent("north_south_exponent", 10.0, 0.001, Kind::pkShape),
      FEastWestExponent("east_west_exponent", 10.0, 0.001, Kind::pkShape), FPoints(nullptr),
      FNormals(nullptr), FInterface(*this, Info) {
  FNorthSouthExponent.SetValue(0.25, -1);
  FEastWestExponent.SetValue(0.75, -1);
  CreateSuperEllipsoid(-1);
}

PSuperEllipsoid::PSuperEllipsoid(const PSuperEllipsoid &rhs)
    : PFiniteParametricSolid(rhs), FCachedNorthSouth(0.0f), FCachedEastWest(0.0f),
      FNorthSouthExponent(rhs.FNorthSouthExponent), FEastWestExponent(rhs.FEastWestExponent),
      FPoints(nullptr), FNormals(nullptr), FInterface(*this, rhs.FInterface) {
  CreateSuperEllipsoid(-1);
}

PSuperEllipsoid::~PSuperEllipsoid() noexcept(false) = default;

std::uint32_t PSuperEllipsoid::Identifier() const { return idSuperEllipsoid; }

PModel *PSuperEllipsoid::Clone() const { return new PSuperEllipsoid(*this); }

void PSuperEllipsoid::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FNorthSouthExponent << FEastWestExponent;
}

void PSuperEllipsoid::Load(PFiler &filer) {
  PShape::Load(filer);
  if (filer.FileVersion() < FirstVersionWithoutFlag) {
    bool Discarded = false;
    filer >> Discarded;
  }
  filer >> FNorthSouthExponent >> FEastWestExponent;
}

void PSuperEllipsoid::CreateSuperEllipsoid(int Frame) const {
  const double N = FNorthSouthExponent.Value(Frame);
  const double E = FEastWestExponent.Value(Frame);
  if (FPoints != nullptr && FNormals != nullptr &&
      std::fabs(N - FCachedNorthSouth) < SuperEllipsoidSmallestChange &&
      std::fabs(E - FCachedEastWest) < SuperEllipsoidSmallestChange)
    return;
  FCachedNorthSouth = static_cast<float>(N);
  FCachedEastWest = static_cast<float>(E);
  const float NorthSouth = FCachedNorthSouth, EastWest = FCachedEastWest;
  FDrawings.Clear();
  // By the north-south and the east-west exponent in use.
  FGrid = KindGeometryCache<idSuperEllipsoid, PGrid, 2>().Find(
      {NorthSouth, EastWest},
      [NorthSouth, EastWest] { return SuperEllipsoidGrid(NorthSouth, EastWest); });
  FPoints = FGrid->Points.data();
  FNormals = FGrid->Normals.data();
}

void PSuperEllipsoid::DoExportPov(PPovStream &S) const {
  const double E = FEastWestExponent.Value(S.Frame);
  const double N = FNorthSouthExponent.Value(S.Frame);
  ShapeSupport::BeginStatement(*this, S, kwSuperellipsoid);
  S.Indent() << "< " << E << ", " << N << " >\n";
  ShapeSupport::EndStatement(*this, S);
}

void PSuperEllipsoid::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  CreateSuperEllipsoid(Info.Frame);
  const float NorthSouth = FCachedNorthSouth, EastWest = FCachedEastWest;
  const std::shared_ptr<const PGrid> &Grid = FGrid;
  FDrawings.Draw(Info.Lighting, Info.Smooth, [NorthSouth, EastWest, &Grid](bool Smooth) {
    // By the exponents in use and the shading (1 smooth, 0 flat).
    return KindGeometryCache<idSuperEllipsoid, PSharedTessellation, 3>().Find(
        {NorthSouth, EastWest, Smooth ? 1.0f : 0.0f},
        [&Grid, Smooth] { return SuperEllipsoidDrawing(*Grid, Smooth); });
  });
  // Without lighting the strips go without normals, but the caps send theirs whatever the flags:
  // the north cap's last one stays current.
  if (!Info.Lighting)
    glNormal3dv(FNormals[Index(SuperEllipsoidRings - 1, 0)]);
}

void PSuperEllipsoid::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  CreateSuperEllipsoid(Frame);
  const Vector3D South(0.0, 0.0, -1.0), North(0.0, 0.0, 1.0);
  for (int k = SuperEllipsoidSlices - 1; k >= 0; --k) {
    const int Next = (k + SuperEllipsoidSlices - 1) % SuperEllipsoidSlices;
    const Vector3D V[3] = {South, FPoints[Index(0, k)], FPoints[Index(0, Next)]};
    const Vector3D N[3] = {South, FNormals[Index(0, k)], FNormals[Index(0, Next)]};
    Placement.AddTriangle(Faces, V, N);
  }
  for (int i = 0; i < SuperEllipsoidRings - 1; ++i)
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      const int k[4] = {Index(i + 1, j), Index(i, j), Index(i, j + 1), Index(i + 1, j + 1)};
      const Vector3D V[4] = {FPoints[k[0]], FPoints[k[1]], FPoints[k[2]], FPoints[k[3]]};
      const Vector3D N[4] = {FNormals[k[0]], FNormals[k[1]], FNormals[k[2]], FNormals[k[3]]};
      Placement.AddQuadrangle(Faces, V, N);
    }
  for (int k = 0; k < SuperEllipsoidSlices; ++k) {
    const int Next = (k + 1) % SuperEllipsoidSlices;
    const Vector3D V[3] = {North, FPoints[Index(SuperEllipsoidRings - 1, k)],
                           FPoints[Index(SuperEllipsoidRings - 1, Next)]};
    const Vector3D N[3] = {North, FNormals[Index(SuperEllipsoidRings - 1, k)],
                           FNormals[Index(SuperEllipsoidRings - 1, Next)]};
    Placement.AddTriangle(Faces, V, N);
  }
  Placement.Close(Faces);
}

void PSuperEllipsoid::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  Box.SetBounds(Vector3D(-1.0, -1.0, -1.0), Vector3D(1.0, 1.0, 1.0));
}

} // namespace RVL
