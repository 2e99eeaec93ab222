#include "Tavrel_Kernel/Tavrel_Objects/RVLTorus.h"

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

#include <cmath>
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr int TorusRings = 10;
constexpr int TorusSegments = 20;
constexpr double TorusSmallestSize = 0.000001;
// The segments around a tube thinner than a pixel where a view shows the torus small.
constexpr int ThinTubeSegments = 3;

int TorusIndex(int i, int j) { return TorusSegments * (i % TorusRings) + j % TorusSegments; }

// The grid of a torus of major radius a and minor radius b: ring i around the tube, point j
// around the axis, at index TorusIndex(i, j).
struct PTorusGrid {
  std::vector<Vector3D> Points;
  std::vector<Vector3D> Normals;
};

PTorusGrid TorusGrid(double a, double b) {
  PTorusGrid Grid;
  Grid.Points.resize(TorusRings * TorusSegments);
  Grid.Normals.resize(TorusRings * TorusSegments);
  double Tube = 0.0;
  for (int i = 0; i < TorusRings; ++i) {
    const double CosT = static_cast<float>(std::cos(Tube));
    const double SinT = static_cast<float>(std::sin(Tube));
    double Axis = 0.0;
    for (int j = 0; j < TorusSegments; ++j) {
      const double SinA = static_cast<float>(std::sin(Axis));
      const double CosA = static_cast<float>(std::cos(Axis));
      Grid.Normals[TorusSegments * i + j] = Vector3D(CosT * SinA, SinT, CosT * CosA);
      Grid.Points[TorusSegments * i + j] =
          Vector3D(a * SinA + b * CosT * SinA, b * SinT, a * CosA + b * CosT * CosA);
      Axis += 0.3141592653589793;
    }
    Tube += 0.6283185307179586;
  }
  return Grid;
}

// The strips between the rings, as drawn: smooth, each vertex with its own normal, or flat, each
// pair with the normal of its outer vertex.
PSharedTessellation TorusDrawing(double a, double b, bool Smooth) {
  const PTorusGrid Grid = TorusGrid(a, b);
  PSharedTessellation Made;
  for (int i = 0; i < TorusRings; ++i) {
    Made.Begin(GL_QUAD_STRIP);
    for (int j = 0; j <= TorusSegments; ++j) {
      Made.Normal(Grid.Normals[TorusIndex(i + 1, j)]);
      Made.Vertex(Grid.Points[TorusIndex(i + 1, j)]);
      if (Smooth)
        Made.Normal(Grid.Normals[TorusIndex(i, j)]);
      Made.Vertex(Grid.Points[TorusIndex(i, j)]);
    }
    Made.End();
  }
  Made.Finish();
  return Made;
}

// The normal a full drawing leaves current, which no radius changes: the last strip's last
// vertex's, point 0 of the last ring when smooth, the normal of its pair, point 0 of ring 0, when
// flat.
const Vector3D &LastNormal(bool Smooth) {
  static const PTorusGrid Grid = TorusGrid(1.0, 0.5);
  return Grid.Normals[Smooth ? TorusIndex(TorusRings - 1, TorusSegments)
                             : TorusIndex(TorusRings, TorusSegments)];
}

// A torus of Around segments around the axis and Across around the tube, smooth, one list of
// triangles turned as the full drawing's quadrangles: what a view draws of a torus that covers
// a few pixels, each vertex lit once.
PSharedTessellation CoarseTorusDrawing(double a, double b, int Around, int Across) {
  std::vector<Vector3D> Points(Around * Across), Normals(Around * Across);
  for (int i = 0; i < Across; ++i) {
    const double Tube = 2.0 * M_PI * i / Across;
    for (int j = 0; j < Around; ++j) {
      const double Axis = 2.0 * M_PI * j / Around;
      Normals[Around * i + j] = Vector3D(std::cos(Tube) * std::sin(Axis), std::sin(Tube),
                                         std::cos(Tube) * std::cos(Axis));
      Points[Around * i + j] =
          Vector3D((a + b * std::cos(Tube)) * std::sin(Axis), b * std::sin(Tube),
                   (a + b * std::cos(Tube)) * std::cos(Axis));
    }
  }
  const auto At = [Around, Across](int i, int j) { return Around * (i % Across) + j % Around; };
  PSharedTessellation Made;
  Made.Begin(GL_TRIANGLES);
  for (int i = 0; i < Across; ++i)
    for (int j = 0; j < Around; ++j) {
      // The full drawing's quadrangle (i + 1, j), (i, j), (i, j + 1), (i + 1, j + 1), halved.
      const int Quad[4] = {At(i + 1, j), At(i, j), At(i, j + 1), At(i + 1, j + 1)};
      for (const int k : {Quad[0], Quad[1], Quad[2], Quad[0], Quad[2], Quad[3]}) {
        Made.Normal(Normals[k]);
        Made.Vertex(Points[k]);
      }
    }
  Made.End();
  Made.Finish();
  return Made;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PTorus::PInterface

PTorus::PInterface::PInterface(PTorus &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PTorus::PInterface::PInterface(PTorus &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PTorus::PInterface::~PInterface() = default;

PTorus *PTorus::PInterface::Owner() const { return &FOwner; }

void PTorus::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FMajorRadius);
  Parameters.push_back(&FOwner.FMinorRadius);
}

// ---------------------------------------------------------------------------------------------
// PTorus

PTorus::PTorus(const PObjectInterfaceInfo &Info)
    : FCachedMinorRadius(0.0f), FCachedMajorRadius(0.0f),
      FMinorRadius("minor_radius", TorusSmallestSize, 0.25, Kind::pkShape),
      FMajorRadius("major_radius", TorusSmallestSize, 0.75, Kind::pkShape), FSturm(false),
      FBuilt(false), FCoarseAround(0), FCoarseAcross(0), FInterface(*this, Info) {
  CreateTorus(-1);
}

PTorus::PTorus(const PTorus &rhs)
    : PFiniteParametricSolid(rhs), FCachedMinorRadius(0.0f), FCachedMajorRadius(0.0f),
      FMinorRadius(rhs.FMinorRadius), FMajorRadius(rhs.FMajorRadius), FSturm(rhs.FSturm),
      FBuilt(false), FCoarseAround(0), FCoarseAcross(0), FInterface(*this, rhs.FInterface) {
  CreateTorus(-1);
}

PTorus::~PTorus() noexcept(false) = default;

std::uint32_t PTorus::Identifier() const { return idTorus; }

PModel *PTorus::Clone() const { return new PTorus(*this); }

void PTorus::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FSturm << FMinorRadius << FMajorRadius;
}

void PTorus::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FSturm >> FMinorRadius >> FMajorRadius;
}

void PTorus::CreateTorus(int Frame) const {
  const double Minor = FMinorRadius.Value(Frame);
  const double Major = FMajorRadius.Value(Frame);
  if (FBuilt && std::fabs(Minor - FCachedMinorRadius) < TorusSmallestSize &&
      std::fabs(Major - FCachedMajorRadius) < TorusSmallestSize)
    return;
  FCachedMinorRadius = static_cast<float>(Minor);
  FCachedMajorRadius = static_cast<float>(Major);
  FBuilt = true;
  FDrawings.Clear();
  FCoarse.reset();
}

void PTorus::DoExportPov(PPovStream &S) const {
  const double Major = FMajorRadius.Value(S.Frame);
  const double Minor = FMinorRadius.Value(S.Frame);
  ShapeSupport::BeginStatement(*this, S, kwTorus);
  const unsigned int Previous = S.Precision(6);
  S.Indent() << Major << "," << Minor << "\n";
  if (FSturm)
    S.Indent() << kwSturm << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PTorus::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  CreateTorus(Info.Frame);
  const float a = FCachedMajorRadius, b = FCachedMinorRadius;
  // Where the torus is small, it is a point or a coarser torus placed under the matrix of
  // Relative. The segments around the axis keep its outer equator, the largest circle they stand
  // for, within the tolerance; those around the tube keep the tube's circle, and are three where
  // the tube is thinner than a pixel (a triangle strays half a circle's radius from it, under a
  // quarter of a pixel), so that the ring keeps its hole with the fewest triangles. The coarse
  // levels are smooth: at a few pixels flat shading shows no facets worth keeping.
  const double Outer = std::abs(a) + std::abs(b), Tube = std::abs(b);
  int Around = TorusSegments, Across = TorusRings;
  if (UnitShapes::DrawSmall(
          Info, *this, Relative, Outer, Matrix4D(),
          [&](double PixelsPerUnit) {
            Around = UnitShapes::DetailSegments(Outer * PixelsPerUnit, TorusSegments);
            if (Around == 0)
              return UnitShapes::PointLevel;
            Across = UnitShapes::DetailSegments(Tube * PixelsPerUnit, TorusRings);
            if (Across == 0)
              Across = ThinTubeSegments;
            return Around == TorusSegments && Across == TorusRings ? UnitShapes::FullLevel : Around;
          },
          [&](int, const Matrix4D &Placed) {
            if (FCoarse == nullptr || FCoarseAround != Around || FCoarseAcross != Across) {
              FCoarse = KindGeometryCache<idTorus, PSharedTessellation, 4>().Find(
                  {a, b, static_cast<float>(Around), static_cast<float>(Across)},
                  [a, b, Around, Across] { return CoarseTorusDrawing(a, b, Around, Across); });
              FCoarseAround = Around;
              FCoarseAcross = Across;
            }
            FCoarse->DrawPlaced(Placed, Info.Lighting);
          })) {
    // The normal the full drawing leaves, without building it for a torus that is only ever
    // seen small.
    if (Info.Lighting) {
      const Vector3D &Normal = LastNormal(Info.Smooth);
      glNormal3d(Normal[0], Normal[1], Normal[2]);
    }
    return;
  }
  PModel::Draw(Info, Relative, Name);
  FDrawings.Draw(Info.Lighting, Info.Smooth, [a, b](bool Smooth) {
    // By the radii in use and the shading (1 smooth, 0 flat).
    return KindGeometryCache<idTorus, PSharedTessellation, 3>().Find(
        {a, b, Smooth ? 1.0f : 0.0f}, [a, b, Smooth] { return TorusDrawing(a, b, Smooth); });
  });
}

void PTorus::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  CreateTorus(Frame);
  const PTorusGrid Grid = TorusGrid(FCachedMajorRadius, FCachedMinorRadius);
  const std::vector<Vector3D> &Points = Grid.Points;
  const std::vector<Vector3D> &Normals = Grid.Normals;
  for (int i = 0; i < TorusRings; ++i)
    for (int j = 0; j < TorusSegments; ++j) {
      const int k[4] = {TorusIndex(i + 1, j), TorusIndex(i, j), TorusIndex(i, j + 1),
                        TorusIndex(i + 1, j + 1)};
      const Vector3D V[4] = {Points[k[0]], Points[k[1]], Points[k[2]], Points[k[3]]};
      const Vector3D N[4] = {Normals[k[0]], Normals[k[1]], Normals[k[2]], Normals[k[3]]};
      Placement.AddQuadrangle(Faces, V, N, ShapeSupport::PMeshPlacement::fnFourthCorner);
    }
  Placement.Close(Faces);
}

void PTorus::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double b = static_cast<float>(FMinorRadius.Value(Frame));
  const double a = static_cast<float>(FMajorRadius.Value(Frame)) + b;
  Box.SetBounds(Vector3D(-a, -b, -a), Vector3D(a, b, a));
}

} // namespace RVL
