#include "Tavrel_Kernel/Tavrel_Objects/RVLSuperEllipsoid.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLGeometryCache.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLUnitShapes.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>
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

// The point of the surface of half exponents n (north-south) and e (east-west) at a latitude
// and a longitude, and its normal, of no particular length.
void SurfacePoint(double n, double e, double Latitude, double Longitude, Vector3D &Point,
                  Vector3D &Normal) {
  const double c2 = std::cos(Latitude) * std::cos(Latitude);
  const double s2 = std::sin(Latitude) * std::sin(Latitude);
  const double A = std::pow(c2, n);
  const double B = Sign(std::sin(Latitude)) * std::pow(s2, n);
  const double Cos = std::cos(Longitude), Sin = std::sin(Longitude);
  Point =
      Vector3D(Sign(Cos) * A * std::pow(Cos * Cos, e), Sign(Sin) * A * std::pow(Sin * Sin, e), B);
  Normal = Vector3D(c2 * Cos * Cos, c2 * Sin * Sin, s2);
  for (int k = 0; k < 3; ++k)
    Normal[k] = std::fabs(Point[k]) > 0.00001 ? Normal[k] / Point[k] : 0.0;
}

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
    double Longitude = 0.0;
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      SurfacePoint(n, e, Latitude, Longitude, Grid.Points[Index(i, j)], Grid.Normals[Index(i, j)]);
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

// The coarse levels, fewest points first: Slices points a ring, Rings rings between the poles,
// on the axes and the equator or (Between) half a step off them, where a squared-off
// superellipsoid has its corners. An octahedron, a cube, then grids of 45, 30 and 22.5 degrees.
struct PLevelShape {
  int Slices;
  int Rings;
  bool Between;
};
constexpr PLevelShape LevelShapes[] = {
    {4, 1, false}, {4, 2, true}, {8, 3, false}, {12, 5, false}, {16, 7, false}};
constexpr std::size_t LevelCount = std::size(LevelShapes);

double Dot(const Vector3D &a, const Vector3D &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector3D Cross(const Vector3D &a, const Vector3D &b) {
  return Vector3D(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

double Length(const Vector3D &v) { return std::sqrt(Dot(v, v)); }

// The distance from p to the nearest point of the segment ab.
double DistanceToSegment(const Vector3D &p, const Vector3D &a, const Vector3D &b) {
  const Vector3D ab = b - a;
  const double Length2 = Dot(ab, ab);
  const double t = Length2 > 0.0 ? std::clamp(Dot(p - a, ab) / Length2, 0.0, 1.0) : 0.0;
  return Length(p - (a + ab * t));
}

// The distance from p to the nearest point of the triangle abc, which may have collapsed (at
// a pole of the full grid).
double DistanceToTriangle(const Vector3D &p, const Vector3D &a, const Vector3D &b,
                          const Vector3D &c) {
  const Vector3D Normal = Cross(b - a, c - a);
  const double Area2 = Dot(Normal, Normal);
  const double Edges = std::min(
      {DistanceToSegment(p, a, b), DistanceToSegment(p, b, c), DistanceToSegment(p, c, a)});
  if (!(Area2 > 1e-24))
    return Edges;
  // Inside the triangle's prism the plane is nearest, outside an edge is.
  const Vector3D q = p - Normal * (Dot(p - a, Normal) / Area2);
  if (Dot(Cross(b - a, q - a), Normal) >= 0.0 && Dot(Cross(c - b, q - b), Normal) >= 0.0 &&
      Dot(Cross(a - c, q - c), Normal) >= 0.0)
    return Length(p - q);
  return Edges;
}

// A mesh of rings between the poles, as the full drawing and the coarse levels are made: ring k
// at Latitudes[k] (rising), Slices points a ring from the longitude Shift steps past 0, a fan to
// each pole. The surface's points map to the cells of their latitude and longitude alike in each
// mesh.
struct PRingMesh {
  std::vector<double> Latitudes;
  int Slices = 0;
  double Shift = 0.0;
  std::vector<Vector3D> Points; // ring by ring, from the south
  Vector3D Point(int k, int m) const { return Points[Slices * k + (m % Slices + Slices) % Slices]; }
  double Longitude(int m) const { return 2.0 * M_PI * (m + Shift) / Slices; }
};

// The distance from p, the surface's point at Latitude and Longitude, to the cell of Mesh that
// holds those: a fan's triangle at a pole, a quadrangle's two triangles between rings. The
// mesh's nearest point is no further, so this bounds the distance from above, which is the
// safe side for choosing a level; it is exact but at the cells' borders.
double DistanceToCell(const PRingMesh &Mesh, const Vector3D &p, double Latitude, double Longitude) {
  const Vector3D South(0.0, 0.0, -1.0), North(0.0, 0.0, 1.0);
  const int m = static_cast<int>(std::floor(Longitude * Mesh.Slices / (2.0 * M_PI) - Mesh.Shift));
  const int k =
      static_cast<int>(std::upper_bound(Mesh.Latitudes.begin(), Mesh.Latitudes.end(), Latitude) -
                       Mesh.Latitudes.begin()) -
      1;
  const int Rings = static_cast<int>(Mesh.Latitudes.size());
  if (k < 0)
    return DistanceToTriangle(p, South, Mesh.Point(0, m), Mesh.Point(0, m + 1));
  if (k >= Rings - 1)
    return DistanceToTriangle(p, North, Mesh.Point(Rings - 1, m), Mesh.Point(Rings - 1, m + 1));
  return std::min(
      DistanceToTriangle(p, Mesh.Point(k, m), Mesh.Point(k + 1, m), Mesh.Point(k + 1, m + 1)),
      DistanceToTriangle(p, Mesh.Point(k, m), Mesh.Point(k + 1, m + 1), Mesh.Point(k, m + 1)));
}

// How far the vertices of From, poles and all, lie from the surface of To at most.
double FurthestFrom(const PRingMesh &From, const PRingMesh &To) {
  double Furthest = std::max(DistanceToCell(To, Vector3D(0.0, 0.0, -1.0), -M_PI / 2.0, 0.0),
                             DistanceToCell(To, Vector3D(0.0, 0.0, 1.0), M_PI / 2.0, 0.0));
  for (std::size_t k = 0; k < From.Latitudes.size(); ++k)
    for (int m = 0; m < From.Slices; ++m)
      Furthest = std::max(Furthest, DistanceToCell(To, From.Point(static_cast<int>(k), m),
                                                   From.Latitudes[k], From.Longitude(m)));
  return Furthest;
}

} // namespace

// What a view draws of a superellipsoid that covers a few pixels, for one pair of exponents:
// each coarse level and how far its surface strays from the full drawing's, both ways measured
// at the vertices, in the unit; and how far the full drawing reaches from the origin. Measuring
// each vertex against the cell of its latitude and longitude alone keeps this to about a
// thousand distances a level, for scenes of many exponents.
struct PSuperEllipsoid::PCoarseLevels {
  std::array<PSharedTessellation, LevelCount> Drawings;
  std::array<double, LevelCount> Strays;
  double Reach = 0.0;
};

namespace {

PSuperEllipsoid::PCoarseLevels CoarseLevels(const PSuperEllipsoid::PGrid &Grid, float NorthSouth,
                                            float EastWest) {
  const double n = NorthSouth / 2.0, e = EastWest / 2.0;
  const Vector3D South(0.0, 0.0, -1.0), North(0.0, 0.0, 1.0);
  // The full drawing's rings, at the latitudes SuperEllipsoidGrid gives them.
  PRingMesh Full;
  Full.Slices = SuperEllipsoidSlices;
  Full.Points = Grid.Points;
  double Latitude = -M_PI / 2.0;
  for (int i = 0; i < SuperEllipsoidRings; ++i) {
    Latitude += M_PI / SuperEllipsoidRings;
    Full.Latitudes.push_back(Latitude);
  }
  PSuperEllipsoid::PCoarseLevels Made;
  Made.Reach = 1.0;
  for (const Vector3D &p : Grid.Points)
    Made.Reach = std::max(Made.Reach, Length(p));
  for (std::size_t Level = 0; Level < LevelCount; ++Level) {
    const PLevelShape &Shape = LevelShapes[Level];
    PRingMesh Coarse;
    Coarse.Slices = Shape.Slices;
    Coarse.Shift = Shape.Between ? 0.5 : 0.0;
    std::vector<Vector3D> Normals;
    for (int i = 0; i < Shape.Rings; ++i) {
      const double Latitude =
          -M_PI / 2.0 + M_PI * (i + 1.0 - Coarse.Shift) / (Shape.Rings + 1.0 - 2.0 * Coarse.Shift);
      Coarse.Latitudes.push_back(Latitude);
      for (int j = 0; j < Shape.Slices; ++j) {
        Vector3D Point, Normal;
        SurfacePoint(n, e, Latitude, Coarse.Longitude(j), Point, Normal);
        Coarse.Points.push_back(Point);
        Normals.push_back(Normal);
      }
    }
    PSharedTessellation &Drawing = Made.Drawings[Level];
    Drawing.Begin(GL_TRIANGLES);
    // Each triangle turns its front outwards, as the full drawing's do; a pole is its own
    // normal.
    const auto Triangle = [&](std::initializer_list<std::pair<int, int>> Corners) {
      std::vector<std::pair<Vector3D, Vector3D>> V;
      for (const auto &c : Corners)
        if (c.first < 0)
          V.emplace_back(South, South);
        else if (c.first >= Shape.Rings)
          V.emplace_back(North, North);
        else
          V.emplace_back(Coarse.Point(c.first, c.second),
                         Normals[Shape.Slices * c.first + c.second % Shape.Slices]);
      if (Dot(Cross(V[1].first - V[0].first, V[2].first - V[0].first),
              V[0].first + V[1].first + V[2].first) < 0.0)
        std::swap(V[1], V[2]);
      for (const auto &v : V) {
        Drawing.Normal(v.second);
        Drawing.Vertex(v.first);
      }
    };
    for (int j = 0; j < Shape.Slices; ++j) {
      Triangle({{-1, 0}, {0, j}, {0, j + 1}});
      for (int i = 0; i + 1 < Shape.Rings; ++i) {
        Triangle({{i, j}, {i + 1, j}, {i + 1, j + 1}});
        Triangle({{i, j}, {i + 1, j + 1}, {i, j + 1}});
      }
      Triangle({{Shape.Rings, 0}, {Shape.Rings - 1, j + 1}, {Shape.Rings - 1, j}});
    }
    Drawing.End();
    Drawing.Finish();
    Made.Strays[Level] = std::max(FurthestFrom(Full, Coarse), FurthestFrom(Coarse, Full));
  }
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
  FCoarse.reset();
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
  CreateSuperEllipsoid(Info.Frame);
  const float NorthSouth = FCachedNorthSouth, EastWest = FCachedEastWest;
  const std::shared_ptr<const PGrid> &Grid = FGrid;
  // Where the superellipsoid is small, it is a point or the coarsest level whose surface keeps
  // within the tolerance of the full drawing's, placed under the matrix of Relative. The levels
  // are measured against the full drawing of the exponents, whose corners and pinches no fixed
  // level follows, when a view first shows the exponents small; they are smooth, as at a few
  // pixels flat shading shows no facets worth keeping. Its poles and the middles of its sides
  // lie a unit from its middle, as a unit sphere's points do: where a view shows a unit further
  // than InsideRadius it has an inside to light, and keeps the full drawing without measuring
  // anything. It lies inside the cube from -1 to 1, which bounds its reach.
  const double Corner = std::sqrt(3.0);
  const PCoarseLevels *Coarse = nullptr;
  if (UnitShapes::DrawSmall(
          Info, *this, Relative, Corner, Matrix4D(),
          [&](double PixelsPerUnit) {
            if (PixelsPerUnit > UnitShapes::InsideRadius)
              return UnitShapes::FullLevel;
            if (FCoarse == nullptr)
              FCoarse = KindGeometryCache<idSuperEllipsoid, PCoarseLevels, 2>().Find(
                  {NorthSouth, EastWest}, [&Grid, NorthSouth, EastWest] {
                    return CoarseLevels(*Grid, NorthSouth, EastWest);
                  });
            Coarse = FCoarse.get();
            const double Pixels = Coarse->Reach * PixelsPerUnit;
            if (Pixels < UnitShapes::DetailTolerance)
              return UnitShapes::PointLevel;
            for (std::size_t Level = 0; Level < LevelCount; ++Level)
              if (Coarse->Strays[Level] * PixelsPerUnit <= UnitShapes::DetailTolerance)
                return static_cast<int>(Level) + 1;
            return UnitShapes::FullLevel;
          },
          [&](int Level, const Matrix4D &Placed) {
            Coarse->Drawings[Level - 1].DrawPlaced(Placed, Info.Lighting);
          })) {
    // The normal the full drawing leaves, lit or not, without building it for a superellipsoid
    // that is only ever seen small.
    glNormal3dv(FNormals[Index(SuperEllipsoidRings - 1, 0)]);
    return;
  }
  PModel::Draw(Info, Relative, Name);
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
