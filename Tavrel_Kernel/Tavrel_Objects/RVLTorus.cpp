#include "Tavrel_Kernel/Tavrel_Objects/RVLTorus.h"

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

constexpr int TorusRings = 10;
constexpr int TorusSegments = 20;
constexpr double TorusSmallestSize = 0.000001;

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
      FBuilt(false), FInterface(*this, Info) {
  CreateTorus(-1);
}

PTorus::PTorus(const PTorus &rhs)
    : PFiniteParametricSolid(rhs), FCachedMinorRadius(0.0f), FCachedMajorRadius(0.0f),
      FMinorRadius(rhs.FMinorRadius), FMajorRadius(rhs.FMajorRadius), FSturm(rhs.FSturm),
      FBuilt(false), FInterface(*this, rhs.FInterface) {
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
  PModel::Draw(Info, Relative, Name);
  CreateTorus(Info.Frame);
  const float a = FCachedMajorRadius, b = FCachedMinorRadius;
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
