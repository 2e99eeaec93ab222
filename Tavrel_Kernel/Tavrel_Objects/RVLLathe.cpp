/*
 * Turns a profile about the y axis into a ring mesh that drawing, CSG faces and the bounding box
 * share. BuildMesh samples the profile by spline kind into FPoints and FNormals, and EnsureMesh
 * runs it when either cache is empty. Changing a point or the spline type, or loading, calls
 * InvalidateMesh, which drops both caches and the recorded drawing. RingCount and RingsPerBlock
 * must agree with the loops in BuildMesh, since the readers index the caches by them. Export
 * writes the profile points themselves.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLLathe.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <GL/gl.h>

#include <cmath>

namespace RVL {

namespace {

// A profile value in single precision, as the curve samples are computed.
struct Float2 {
  float x, y;
};

Float2 operator+(Float2 a, Float2 b) { return {a.x + b.x, a.y + b.y}; }
Float2 operator-(Float2 a, Float2 b) { return {a.x - b.x, a.y - b.y}; }
Float2 operator*(float k, Float2 a) { return {k * a.x, k * a.y}; }

} // namespace

// ---------------------------------------------------------------------------------------------
// PLathe::PInterface

PLathe::PInterface::PInterface(PLathe &AOwner, const PObjectInterfaceInfo &AInfo)
    : PRevolutionSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PLathe::PInterface::PInterface(PLathe &AOwner, const PInterface &rhs)
    : PRevolutionSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PLathe::PInterface::~PInterface() = default;

PLathe *PLathe::PInterface::Owner() const { return &FOwner; }

// ---------------------------------------------------------------------------------------------
// PLathe

PLathe::PLathe(const PObjectInterfaceInfo &Info) : FSplineType(stLinear), FInterface(*this, Info) {
  for (int i = 0; i < 10; ++i)
    AddPoint(
        PXYPoint(std::cos(i * 3.141592653589793 * 0.05), std::sin(i * 3.141592653589793 * 0.05)));
}

// The mesh caches are not taken over; they start empty and the copy builds its own at first use.
PLathe::PLathe(const PLathe &rhs)
    : PRevolutionSolid(rhs), FSplineType(rhs.FSplineType), FInterface(*this, rhs.FInterface) {}

PLathe::~PLathe() noexcept(false) = default;

std::uint32_t PLathe::Identifier() const { return idLathe; }

PModel *PLathe::Clone() const { return new PLathe(*this); }

void PLathe::Save(PFiler &filer) const {
  PRevolutionSolid::Save(filer);
  filer << static_cast<int>(FSplineType);
}

void PLathe::Load(PFiler &filer) {
  PRevolutionSolid::Load(filer);
  int Type = 0;
  filer >> Type;
  // The low byte alone decides: 258 (0x102) loads as 2, cubic, while 4 or -1 (low byte 255)
  // throws. The exception carries the full number read.
  const int Stored = Type & 0xFF;
  if (Stored > stBezier)
    RVL_THROW_FILER("unknown spline type", static_cast<std::uint32_t>(Type), stBezier,
                    Identifier());
  // Set directly, since SetSplineType would refuse a profile too short for the type.
  // CheckPointCount meets such a profile when the mesh is first needed.
  FSplineType = static_cast<Spline_Type>(Stored);
  InvalidateMesh();
}

int PLathe::MinPointCount() const { return MinPointCount(FSplineType); }

int PLathe::MinPointCount(Spline_Type Type) const {
  switch (Type) {
  case stLinear:
    return 2;
  case stQuadratic:
    return 3;
  case stCubic:
  case stBezier:
    return 4;
  }
  RVL_UNREACHABLE();
}

void PLathe::SetSplineType(Spline_Type rhs) {
  RVL_CHECK(rhs >= stLinear && rhs <= stBezier);
  if (MinPointCount(rhs) > Count())
    RVL_UNREACHABLE();
  if (rhs != FSplineType) {
    FSplineType = rhs;
    InvalidateMesh();
  }
}

namespace {

// x is the radius of a ring, so a point beyond the axis is put on it: (-0.2, 1) becomes (0, 1).
PRevolutionSolid::PXYPoint NonNegative(const PRevolutionSolid::PXYPoint &p) {
  PRevolutionSolid::PXYPoint q(p);
  if (q.X() < 0.0)
    q.SetX(0.0);
  return q;
}

} // namespace

void PLathe::DoSetPoint(int index, const PXYPoint &p) {
  PRevolutionSolid::DoSetPoint(index, NonNegative(p));
  InvalidateMesh();
}

void PLathe::DoInsertPoint(int index, const PXYPoint &p) {
  PRevolutionSolid::DoInsertPoint(index, NonNegative(p));
  InvalidateMesh();
}

void PLathe::DoAddPoint(const PXYPoint &p) {
  PRevolutionSolid::DoAddPoint(NonNegative(p));
  InvalidateMesh();
}

void PLathe::DoRemovePoint(int index) {
  // Tested before the removal, so enough points remain after it: a cubic lathe can go from 5 to 4,
  // but not from 4 to 3.
  if (!(MinPointCount() < Count()))
    RVL_UNREACHABLE();
  PRevolutionSolid::DoRemovePoint(index);
  InvalidateMesh();
}

// Const because the caches are mutable and can be rebuilt from the profile. Draw tests just
// FDrawing, so a drawing left behind here would go on showing the old shape.
void PLathe::InvalidateMesh() const {
  FDrawing.reset();
  FPoints.clear();
  FPoints.shrink_to_fit();
  FNormals.clear();
  FNormals.shrink_to_fit();
}

void PLathe::CheckPointCount() const {
  const int c = Count();
  switch (FSplineType) {
  case stLinear:
    RVL_CHECK(c > 1);
    return;
  case stQuadratic:
    RVL_CHECK(c > 2);
    return;
  case stCubic:
  case stBezier:
    RVL_CHECK(c > 3);
    return;
  }
  RVL_UNREACHABLE();
}

// Curved segments give D + 1 rings each, and one more closes the last. For 10 points and D = 3,
// quadratic has 8 * 4 + 1 = 33 rings and cubic 7 * 4 + 1 = 29. Bezier has 10 / 4 = 2 groups of 13
// rings, and the last two points are left out.
int PLathe::RingCount() const {
  const int n = Count(), D = Divisions();
  switch (FSplineType) {
  case stLinear:
    return n;
  case stQuadratic:
    return (n - 2) * (D + 1) + 1;
  case stCubic:
    return (n - 3) * (D + 1) + 1;
  case stBezier:
    return (n / 4) * (3 * D + 4);
  }
  RVL_ALL_CASES_HANDLED();
}

// Neighbouring bezier segments share no control point, so no band may run from the last ring of
// one to the first ring of the next.
int PLathe::RingsPerBlock() const {
  return FSplineType == stBezier ? 3 * Divisions() + 4 : RingCount();
}

// The mesh is made in local vectors and swapped in at the end, so a failed check or an exception
// midway leaves the caches empty and the next use tries again.
void PLathe::BuildMesh() const {
  InvalidateMesh();
  CheckPointCount();
  const int n = Count(), S = Slices(), D = Divisions();
  std::vector<Vector3D> Points, Normals;
  const auto P = [this](int i) {
    const PXYPoint p = Point(i);
    return Float2{static_cast<float>(p.X()), static_cast<float>(p.Y())};
  };
  const auto Ring = [&](Float2 F, Float2 dF) { AddRing(Points, Normals, S, F.x, F.y, dF.x, dF.y); };
  switch (FSplineType) {
  case stLinear:
    for (int i = 0; i < n; ++i) {
      const PXYPoint p = Point(i);
      for (int j = 0; j < S; ++j)
        Points.emplace_back(p.X() * SliceCos(j, S), p.Y(), -p.X() * SliceSin(j, S));
    }
    // One ring of normals per band, n - 1 in all, each as long as its profile segment rather than
    // 1. From (1, 0) to (1, 1) dy is -1, and the normal at angle 0 is (-1, 0, 0), towards the
    // axis.
    for (int i = 0; i + 1 < n; ++i) {
      const PXYPoint a = Point(i), b = Point(i + 1);
      const double dy = a.Y() - b.Y();
      for (int j = 0; j < S; ++j)
        Normals.emplace_back(dy * SliceCos(j, S), b.X() - a.X(), -dy * SliceSin(j, S));
    }
    break;
  case stQuadratic:
    // Each segment runs from P(s) to P(s + 1) and starts along m, half the chord between the
    // neighbours of P(s); point 0 just steers the first tangent. For x values 0, 1, 4: m = 2, b =
    // 1, and t = 1 gives 1 + 2 + 1 = 4.
    for (int s = 1; s <= n - 2; ++s) {
      const Float2 m = 0.5f * (P(s + 1) - P(s - 1));
      const Float2 b = P(s + 1) - P(s) - m;
      // The ring at t = 1 is the next segment's ring at t = 0, so it is emitted for the last
      // segment alone.
      const int Last = s == n - 2 ? D + 1 : D;
      for (int l = 0; l <= Last; ++l) {
        const float t = static_cast<float>(l) / static_cast<float>(D + 1);
        Ring(P(s) + t * m + (t * t) * b, m + (2.0f * t) * b);
      }
    }
    break;
  case stCubic:
    // Hermite form: u and w make t = 1 land on P(s + 1) with slope m2, which is the next segment's
    // m1, so the joins are smooth. The first and last points serve the tangents alone.
    for (int s = 1; s <= n - 3; ++s) {
      const Float2 m1 = 0.5f * (P(s + 1) - P(s - 1));
      const Float2 m2 = 0.5f * (P(s + 2) - P(s));
      const Float2 u = 3.0f * (P(s + 1) - P(s)) - 2.0f * m1 - m2;
      const Float2 w = 2.0f * (P(s) - P(s + 1)) + m1 + m2;
      const int Last = s == n - 3 ? D + 1 : D;
      for (int l = 0; l <= Last; ++l) {
        const float t = static_cast<float>(l) / static_cast<float>(D + 1);
        Ring(P(s) + t * m1 + (t * t) * u + (t * t * t) * w,
             m1 + (2.0f * t) * u + (3.0f * t * t) * w);
      }
    }
    break;
  case stBezier:
    for (int g = 0; g < n / 4; ++g) {
      const Float2 Q0 = P(4 * g), Q1 = P(4 * g + 1), Q2 = P(4 * g + 2), Q3 = P(4 * g + 3);
      for (int k = 0; k <= 3 * D + 3; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(3 * D + 3);
        const float r = 1.0f - t;
        const Float2 F =
            (r * r * r) * Q0 + (3.0f * t * r * r) * Q1 + (3.0f * t * t * r) * Q2 + (t * t * t) * Q3;
        const Float2 dF = (-3.0f * r * r) * Q0 + (3.0f * r * r) * Q1 - (6.0f * t * r) * Q1 +
                          (6.0f * t * r) * Q2 - (3.0f * t * t) * Q2 + (3.0f * t * t) * Q3;
        Ring(F, dF);
      }
    }
    break;
  }
  FPoints.swap(Points);
  FNormals.swap(Normals);
}

void PLathe::EnsureMesh() const {
  CheckPointCount();
  if (FPoints.empty() || FNormals.empty())
    BuildMesh();
}

const std::vector<Vector3D> &PLathe::MeshPoints() const {
  EnsureMesh();
  return FPoints;
}

const std::vector<Vector3D> &PLathe::MeshNormals() const {
  EnsureMesh();
  return FNormals;
}

void PLathe::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  EnsureMesh();
  if (FDrawing == nullptr) {
    auto Made = std::make_shared<PSharedTessellation>();
    const int S = Slices(), R = RingCount();
    if (FSplineType == stLinear) {
      for (int i = 0; i + 1 < R; ++i) {
        Made->Begin(GL_QUAD_STRIP);
        // j runs up to S and wraps to slice 0, which closes the strip round the axis.
        for (int j = 0; j <= S; ++j) {
          const std::size_t k = static_cast<std::size_t>(i * S + j % S);
          Made->Normal(FNormals[k]);
          Made->Vertex(FPoints[k]);
          Made->Vertex(FPoints[k + static_cast<std::size_t>(S)]);
        }
        Made->End();
      }
    } else {
      const int Block = RingsPerBlock();
      for (int First = 0; First + Block <= R; First += Block)
        RecordBands(*Made, FPoints, FNormals, S, First, First + Block - 1);
    }
    Made->Finish();
    FDrawing = std::move(Made);
  }
  FDrawing->Draw();
}

void PLathe::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  EnsureMesh();
  const int S = Slices(), R = RingCount();
  if (FSplineType == stLinear) {
    for (int r = 0; r + 1 < R; ++r)
      for (int j = 0; j < S; ++j) {
        const int Next = (j + 1) % S;
        const auto At = [S](int Ring, int Slice) {
          return static_cast<std::size_t>(Ring * S + Slice);
        };
        const Vector3D V[4] = {FPoints[At(r + 1, j)], FPoints[At(r, j)], FPoints[At(r, Next)],
                               FPoints[At(r + 1, Next)]};
        // The mesh normals are reversed here: on a rising profile they point to the axis, and the
        // faces are given the outward ones. The corner order above agrees, turning
        // counter-clockwise as seen from outside.
        const Vector3D Here = -FNormals[At(r, j)], There = -FNormals[At(r, Next)];
        const Vector3D N[4] = {Here, Here, There, There};
        Placement.AddQuadrangle(Faces, V, N, ShapeSupport::PMeshPlacement::fnFourthCorner);
      }
  } else {
    const int Block = RingsPerBlock();
    for (int First = 0; First + Block <= R; First += Block)
      AddBandFaces(Faces, Placement, FPoints, FNormals, S, First, First + Block - 1);
  }
  // Like every other solid, the face set carries the inverse flag, so that an inverse lathe
  // takes part in CSG previews as its complement.
  Placement.Close(Faces);
}

void PLathe::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  EnsureMesh();
  MeasureRings(Box, FPoints);
}

void PLathe::DoExportPov(PPovStream &S) const {
  Key_Word Keyword = kwLinearSpline;
  int Written = Count();
  switch (FSplineType) {
  case stLinear:
    break;
  case stQuadratic:
    Keyword = kwQuadraticSpline;
    break;
  case stCubic:
    Keyword = kwCubicSpline;
    break;
  case stBezier:
    Keyword = kwBezierSpline;
    // Points that do not fill a group of four are left out, as in BuildMesh: 10 points are written
    // as 8, and the count line has to match.
    Written = Count() / 4 * 4;
    break;
  default:
    RVL_UNREACHABLE();
  }
  ShapeSupport::BeginStatement(*this, S, kwLathe);
  S.Indent() << Keyword << "\n";
  S.Indent() << Written << "\n";
  ExportPoints(S, Written);
  PRevolutionSolid::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
