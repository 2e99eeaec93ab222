/*
 * Keeps the profile points and preview resolution of a solid turned about the y axis, saves, loads
 * and exports them, and supplies the helpers that turn sampled rings into a drawing, faces and a
 * bounding box. Edits pass through virtual hooks, and a changed resolution or a load calls
 * InvalidateMesh, which the derived class supplies. The mesh helpers are linked by one layout:
 * AddRing appends a ring at a time, and RecordBands and AddBandFaces find vertex j of ring r at r
 * * Slices + j. The same Slices value must therefore be passed to all three for one mesh.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLRevolutionSolid.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// The largest division and slice counts a file may hold: far above what the setters allow, low
// enough that a damaged count cannot make the preview mesh exhaust memory.
constexpr int LargestFileResolution = 256;

} // namespace

PRevolutionSolid::PInterface::PInterface(PRevolutionSolid &AOwner,
                                         const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo) {}

PRevolutionSolid::PInterface::PInterface(PRevolutionSolid &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs) {}

PRevolutionSolid::PInterface::~PInterface() = default;

PRevolutionSolid::PRevolutionSolid() : FSturm(false), FDivisions(4), FSlices(10) {}

PRevolutionSolid::PRevolutionSolid(const PRevolutionSolid &rhs)
    : PFiniteParametricSolid(rhs), FSturm(rhs.FSturm), FDivisions(rhs.FDivisions),
      FSlices(rhs.FSlices), FPoints(rhs.FPoints) {}

PRevolutionSolid::~PRevolutionSolid() noexcept(false) = default;

// The comparison comes after the clamp, so a request that lands on the present value keeps the
// mesh: with 32 slices set, asking for 100 is clamped to 32 and changes nothing.
void PRevolutionSolid::SetSlices(int rhs) {
  rhs = std::clamp(rhs, 8, 32);
  if (rhs != FSlices) {
    FSlices = rhs;
    InvalidateMesh();
  }
}

void PRevolutionSolid::SetDivisions(int rhs) {
  rhs = std::clamp(rhs, 1, 32);
  if (rhs != FDivisions) {
    FDivisions = rhs;
    InvalidateMesh();
  }
}

PRevolutionSolid::PXYPoint PRevolutionSolid::Point(int index) const {
  RVL_CHECK(index >= 0 && index < Count());
  return FPoints[static_cast<std::size_t>(index)];
}

void PRevolutionSolid::RemovePoint(int index) {
  // The strict comparison leaves at least the minimum after the removal: with a minimum of 3,
  // removing from 4 points passes and removing from 3 fails. DoRemovePoint checks the index alone,
  // so a direct call to the hook bypasses this limit.
  RVL_CHECK(MinPointCount() < Count());
  DoRemovePoint(index);
}

void PRevolutionSolid::DoSetPoint(int index, const PXYPoint &p) {
  RVL_CHECK(index >= 0 && index < Count());
  FPoints[static_cast<std::size_t>(index)] = p;
}

void PRevolutionSolid::DoInsertPoint(int index, const PXYPoint &p) {
  if (index < 0 || index > Count())
    RVL_THROW("index out of bounds");
  FPoints.insert(FPoints.begin() + index, p);
}

void PRevolutionSolid::DoAddPoint(const PXYPoint &p) { FPoints.push_back(p); }

void PRevolutionSolid::DoRemovePoint(int index) {
  RVL_CHECK(index >= 0 && index < Count());
  FPoints.erase(FPoints.begin() + index);
}

void PRevolutionSolid::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FSturm << FDivisions << FSlices << Count();
  for (const PXYPoint &p : FPoints)
    filer << p.X() << p.Y();
}

void PRevolutionSolid::Load(PFiler &filer) {
  PShape::Load(filer);
  int Divisions = 0, Slices = 0, N = 0;
  // The counts go into locals so that FDivisions, FSlices and the old points stay untouched until
  // every check below has passed. FSturm and the shape's own fields are already overwritten by
  // then.
  filer >> FSturm >> Divisions >> Slices >> N;
  if (Divisions < 0 || Divisions > LargestFileResolution)
    RVL_THROW_FILER("division count out of range", static_cast<std::uint32_t>(Divisions),
                    LargestFileResolution, Identifier());
  if (Slices < 1 || Slices > LargestFileResolution)
    RVL_THROW_FILER("slice count out of range", static_cast<std::uint32_t>(Slices),
                    LargestFileResolution, Identifier());
  // A point takes two doubles, 16 bytes, so a chunk with 40 bytes left can hold 2 points and a
  // count of 3 throws. The sign is tested first because a negative count would become a huge
  // unsigned one in the cast.
  if (N < 0 || static_cast<std::uint64_t>(N) > filer.BytesLeftInChunk() / 16)
    RVL_THROW_FILER("point count larger than its chunk", static_cast<std::uint32_t>(N),
                    static_cast<std::uint32_t>(filer.BytesLeftInChunk() / 16), Identifier());
  // Assigned directly, since the setters would clamp what the file says: 64 slices would come back
  // as 32.
  FDivisions = Divisions;
  FSlices = Slices;
  FPoints.clear();
  // Called here and not left to the AddPoint hook, because a file with no points never reaches
  // that hook.
  InvalidateMesh();
  for (int i = 0; i < N; ++i) {
    double x = 0.0, y = 0.0;
    filer >> x >> y;
    AddPoint(PXYPoint(x, y));
  }
}

void PRevolutionSolid::GetUntransformedBoundingBox(PBoundingBox &, int) const {}

// N is not compared with Count(), so the caller must keep it within 0..Count(). The stream's
// former precision is put back for whatever is written next.
void PRevolutionSolid::ExportPoints(PPovStream &S, int N) const {
  const unsigned int Previous = S.Precision(6);
  for (int i = 0; i < N; ++i) {
    const PXYPoint &p = FPoints[static_cast<std::size_t>(i)];
    S.Indent() << "< " << p.X() << ", " << p.Y() << " >\n";
  }
  S.Precision(Previous);
}

void PRevolutionSolid::DoExportPov(PPovStream &S) const {
  if (FSturm)
    S.Indent() << kwSturm << "\n";
  PShape::DoExportPov(S);
}

double PRevolutionSolid::SliceCos(int j, int Slices) { return std::cos(2.0 * M_PI * j / Slices); }

double PRevolutionSolid::SliceSin(int j, int Slices) { return std::sin(2.0 * M_PI * j / Slices); }

// The normal is perpendicular to both the ring and the profile's tangent (dRadius * c, dHeight,
// -dRadius * s). For a vertical wall, dRadius 0 and dHeight 1, slice 0 lies at (Radius, Height, 0)
// and gets the normal (-1, 0, 0), toward the axis.
void PRevolutionSolid::AddRing(std::vector<Vector3D> &Points, std::vector<Vector3D> &Normals,
                               int Slices, double Radius, double Height, double dRadius,
                               double dHeight) {
  for (int j = 0; j < Slices; ++j) {
    const double c = SliceCos(j, Slices), s = SliceSin(j, Slices);
    Points.emplace_back(Radius * c, Height, -Radius * s);
    Normals.emplace_back(-dHeight * c, dRadius, dHeight * s);
  }
}

void PRevolutionSolid::RecordBands(PSharedTessellation &Drawing,
                                   const std::vector<Vector3D> &Points,
                                   const std::vector<Vector3D> &Normals, int Slices, int FirstRing,
                                   int LastRing) {
  for (int r = FirstRing; r < LastRing; ++r) {
    Drawing.Begin(GL_QUAD_STRIP);
    // Runs one step past the last slice to close the strip. With 8 slices and r = 2, j = 8 wraps
    // to Lower 16 and Upper 24, the very vertices the strip began with, so no rounding gap can
    // open at the seam.
    for (int j = 0; j <= Slices; ++j) {
      const std::size_t Lower = static_cast<std::size_t>(r * Slices + j % Slices);
      const std::size_t Upper = Lower + static_cast<std::size_t>(Slices);
      Drawing.Normal(Normals[Lower]);
      Drawing.Vertex(Points[Lower]);
      Drawing.Normal(Normals[Upper]);
      Drawing.Vertex(Points[Upper]);
    }
    Drawing.End();
  }
}

void PRevolutionSolid::AddBandFaces(PFaces &Faces, const ShapeSupport::PMeshPlacement &Placement,
                                    const std::vector<Vector3D> &Points,
                                    const std::vector<Vector3D> &Normals, int Slices, int FirstRing,
                                    int LastRing) {
  for (int r = FirstRing; r < LastRing; ++r)
    for (int j = 0; j < Slices; ++j) {
      // The last slice joins the first: with 8 slices, r = 0 and j = 7 the corners are vertices
      // 15, 7, 0 and 8. For a rising profile this order runs counter-clockwise seen from outside,
      // in agreement with the negated normals.
      const int Next = (j + 1) % Slices;
      const std::size_t k[4] = {static_cast<std::size_t>((r + 1) * Slices + j),
                                static_cast<std::size_t>(r * Slices + j),
                                static_cast<std::size_t>(r * Slices + Next),
                                static_cast<std::size_t>((r + 1) * Slices + Next)};
      const Vector3D V[4] = {Points[k[0]], Points[k[1]], Points[k[2]], Points[k[3]]};
      const Vector3D N[4] = {-Normals[k[0]], -Normals[k[1]], -Normals[k[2]], -Normals[k[3]]};
      Placement.AddQuadrangle(Faces, V, N, ShapeSupport::PMeshPlacement::fnFourthCorner);
    }
}

void PRevolutionSolid::MeasureRings(PBoundingBox &Box, const std::vector<Vector3D> &Points) {
  if (Points.empty())
    return;
  // Starting from a real vertex, not from zero, keeps the origin out of a box that does not reach
  // it. The box fits the mesh, not the ideal round solid: with 10 slices x reaches the full radius
  // but z only about 0.951 of it.
  Vector3D Min = Points.front(), Max = Points.front();
  for (const Vector3D &p : Points)
    for (int i = 0; i < 3; ++i) {
      Min[i] = std::min(Min[i], p[i]);
      Max[i] = std::max(Max[i], p[i]);
    }
  Box.SetBounds(Min, Max);
}

} // namespace RVL
