/*
 * Turns a list of XZ points, split into sub-contours, into a solid between two heights.
 * LoadContour samples one sub-contour, BuildMesh triangulates them all into a flat mesh at y = 0,
 * and Draw, LoadFaces and GetUntransformedBoundingBox lift that mesh to the heights of a frame.
 * Changes to points, divisions, spline or sweep must drop the mesh through InvalidateMesh. Heights
 * and the open flag are not part of it; Draw compares them to decide whether its cached drawing
 * still fits. The script is written from the points by way of ExportIndices, without the mesh.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLPrism.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLSplines.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// The largest division count a file may hold: far above the setter's limit, low enough that a
// damaged count cannot make the preview mesh exhaust memory.
constexpr int LargestFileDivisions = 256;

// An outline value in single precision, as the curve samples are computed.
struct PrismFloat2 {
  float x, z;
};

PrismFloat2 operator+(PrismFloat2 a, PrismFloat2 b) { return {a.x + b.x, a.z + b.z}; }
PrismFloat2 operator-(PrismFloat2 a, PrismFloat2 b) { return {a.x - b.x, a.z - b.z}; }
PrismFloat2 operator*(float k, PrismFloat2 a) { return {k * a.x, k * a.z}; }

// One sample of a curve: the vertex on it and the tangent turned a quarter turn.
void AddSample(PPolygonTriangulator::PContour &Contour, PrismFloat2 F, PrismFloat2 dF) {
  Contour.Vertices.emplace_back(F.x, 0.0, F.z);
  Contour.Normals.emplace_back(-dF.z, 0.0, dF.x);
}

// Heights this close to zero are treated as the tip of the conic sweep: at 0.0005 the
// cross-section has practically no size, so no cap or wall is made for it.
bool NonZero(double h) { return std::fabs(h) > 0.001; }

} // namespace

// ---------------------------------------------------------------------------------------------
// PPrism::PInterface

PPrism::PInterface::PInterface(PPrism &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PPrism::PInterface::PInterface(PPrism &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PPrism::PInterface::~PInterface() = default;

PPrism *PPrism::PInterface::Owner() const { return &FOwner; }

void PPrism::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FHeight1);
  Parameters.push_back(&FOwner.FHeight2);
}

// Runs ExportIndices only for its flag and ignores the list, so the warning follows the same
// decision that the script export makes.
void PPrism::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  bool RestLeftOut = false;
  FOwner.ExportIndices(&RestLeftOut);
  if (RestLeftOut) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = "The points after the last closed sub-contour of the prism are too few to "
                    "form an outline and are left out of the script.";
    Report.Add(Entry);
  }
  PFiniteParametricSolid::PInterface::LoadScriptReport(Report, CheckTexture);
}

// ---------------------------------------------------------------------------------------------
// PPrism

PPrism::PPrism(const PObjectInterfaceInfo &Info)
    : FSturm(false), FOpen(false), FDivisions(4), FSplineType(stLinear), FSweepType(stLinearSweep),
      FCount(-1), FMeshInvalid(true), FDrawnTop(0.0), FDrawnBottom(0.0), FDrawnOpen(false),
      FHeight1("height1", 0.0, Kind::pkShape), FHeight2("height2", 1.0, Kind::pkShape),
      FInterface(*this, Info) {
  // A hexagon of radius 1 that does not repeat its first point. Its six points satisfy the minimum
  // of each spline type, so the type of a new prism can be changed freely.
  FControlPoints = {PXZPoint(1.0, 0.0),  PXZPoint(0.5, 0.866),   PXZPoint(-0.5, 0.866),
                    PXZPoint(-1.0, 0.0), PXZPoint(-0.5, -0.866), PXZPoint(0.5, -0.866)};
}

// Only the settings and points are copied. The copy starts with its mesh marked invalid and builds
// its own at first use.
PPrism::PPrism(const PPrism &rhs)
    : PFiniteParametricSolid(rhs), FSturm(rhs.FSturm), FOpen(rhs.FOpen), FDivisions(rhs.FDivisions),
      FSplineType(rhs.FSplineType), FSweepType(rhs.FSweepType), FCount(-1), FMeshInvalid(true),
      FDrawnTop(0.0), FDrawnBottom(0.0), FDrawnOpen(false), FHeight1(rhs.FHeight1),
      FHeight2(rhs.FHeight2), FControlPoints(rhs.FControlPoints),
      FInterface(*this, rhs.FInterface) {}

PPrism::~PPrism() noexcept(false) = default;

std::uint32_t PPrism::Identifier() const { return idPrism; }

PModel *PPrism::Clone() const { return new PPrism(*this); }

void PPrism::SetDivisions(int rhs) {
  // The setter keeps 1 to 32, so 0 becomes 1 and 100 becomes 32. An unchanged value keeps the
  // mesh. Load assigns the field directly and can therefore leave values outside this range.
  rhs = std::clamp(rhs, 1, 32);
  if (rhs != FDivisions) {
    FDivisions = rhs;
    InvalidateMesh();
  }
}

void PPrism::SetSplineType(Spline_Type rhs) {
  RVL_CHECK(rhs >= stLinear && rhs <= stBezier);
  // Callers must make sure that there are enough points before they change the type: five points
  // cannot become a cubic spline, which needs six.
  if (MinPointCount(rhs) > Count())
    RVL_UNREACHABLE();
  if (rhs != FSplineType) {
    FSplineType = rhs;
    InvalidateMesh();
  }
}

void PPrism::SetSweepType(Sweep_Type rhs) {
  RVL_CHECK(rhs >= stLinearSweep && rhs <= stConicSweep);
  if (rhs != FSweepType) {
    FSweepType = rhs;
    InvalidateMesh();
  }
}

PPrism::PXZPoint PPrism::Point(int index) const {
  RVL_CHECK(index >= 0 && index < Count());
  return FControlPoints[static_cast<std::size_t>(index)];
}

void PPrism::RemovePoint(int index) {
  RVL_CHECK(MinPointCount() < Count());
  DoRemovePoint(index);
}

void PPrism::DoSetPoint(int index, const PXZPoint &p) {
  RVL_CHECK(index >= 0 && index < Count());
  FControlPoints[static_cast<std::size_t>(index)] = p;
  InvalidateMesh();
}

void PPrism::DoInsertPoint(int index, const PXZPoint &p) {
  // An index equal to Count() is allowed and appends the point.
  if (index < 0 || index > Count())
    RVL_THROW("index out of bounds");
  FControlPoints.insert(FControlPoints.begin() + index, p);
  InvalidateMesh();
}

void PPrism::DoAddPoint(const PXZPoint &p) {
  FControlPoints.push_back(p);
  InvalidateMesh();
}

void PPrism::DoRemovePoint(int index) {
  // Removal needs one point more than the minimum of the current spline type: a linear prism with
  // four points may lose one, with three none.
  if (!(MinPointCount() < Count()))
    RVL_UNREACHABLE();
  RVL_CHECK(index >= 0 && index < Count());
  FControlPoints.erase(FControlPoints.begin() + index);
  InvalidateMesh();
}

int PPrism::MinPointCount() const { return MinPointCount(FSplineType); }

// Five points hold a quadratic lead-in point and a closed triangle a b c a; the cubic adds one
// trailing control point. Four make a single Bezier segment, and three a linear triangle closed by
// its implied last edge.
int PPrism::MinPointCount(Spline_Type Type) const {
  switch (Type) {
  case stLinear:
    return 3;
  case stQuadratic:
    return 5;
  case stCubic:
    return 6;
  case stBezier:
    return 4;
  }
  RVL_UNREACHABLE();
}

// Drops all that was derived from the outline, the cached drawing included, because it was made
// from these vertices. The vectors are also shrunk, since clear() alone keeps their memory. FCount
// and FMeshInvalid must change together with them.
void PPrism::InvalidateMesh() const {
  FVertices.clear();
  FVertices.shrink_to_fit();
  FNormals.clear();
  FNormals.shrink_to_fit();
  FEdgeFlags.clear();
  FEdgeFlags.shrink_to_fit();
  FCount = -1;
  FMeshInvalid = true;
  FDrawing.reset();
}

// ---------------------------------------------------------------------------------------------
// Scene file

void PPrism::Save(PFiler &filer) const {
  PShape::Save(filer);
  // Load depends on this order. The spline type comes after the points, so a reader does not know
  // it yet while it reads them.
  filer << FSturm << FDivisions << FOpen << FHeight1 << FHeight2 << Count();
  for (const PXZPoint &p : FControlPoints)
    filer << p.X() << p.Z();
  filer << static_cast<int>(FSplineType) << static_cast<int>(FSweepType);
}

void PPrism::Load(PFiler &filer) {
  InvalidateMesh();
  PShape::Load(filer);
  int Divisions = 0, N = 0;
  filer >> FSturm >> Divisions >> FOpen >> FHeight1 >> FHeight2 >> N;
  if (Divisions < 0 || Divisions > LargestFileDivisions)
    RVL_THROW_FILER("division count out of range", static_cast<std::uint32_t>(Divisions),
                    LargestFileDivisions, Identifier());
  // The type is not known yet, so only the linear minimum can be tested here. A point takes two
  // doubles, 16 bytes: with 160 bytes left, at most 10 points are accepted. Dividing the bytes
  // left avoids any overflow.
  if (N < MinPointCount(stLinear) || static_cast<std::uint64_t>(N) > filer.BytesLeftInChunk() / 16)
    RVL_THROW_FILER("point count out of range", static_cast<std::uint32_t>(N),
                    static_cast<std::uint32_t>(filer.BytesLeftInChunk() / 16), Identifier());
  FDivisions = Divisions;
  // The points are replaced under the linear rule, as the importer does, and the type follows.
  FSplineType = stLinear;
  // Existing points are overwritten first and only the missing ones are added, so the count does
  // not fall below the minimum on the way.
  for (int i = 0; i < N; ++i) {
    double x = 0.0, z = 0.0;
    filer >> x >> z;
    if (i < Count())
      SetPoint(i, PXZPoint(x, z));
    else
      AddPoint(PXZPoint(x, z));
  }
  // Surplus points are removed at index N, as the next one moves down into its place: going from
  // six points to four removes index 4 twice. N is at least 3, so the linear minimum is kept.
  while (Count() > N)
    RemovePoint(N);
  int Spline = 0, Sweep = 0;
  filer >> Spline >> Sweep;
  // Tested as integers before the cast, and against the new point count, because SetSplineType
  // does not accept a type that has too few points.
  if (Spline < stLinear || Spline > stBezier ||
      MinPointCount(static_cast<Spline_Type>(Spline)) > Count())
    RVL_THROW_FILER("spline type out of range", static_cast<std::uint32_t>(Spline), stBezier,
                    Identifier());
  if (Sweep < stLinearSweep || Sweep > stConicSweep)
    RVL_THROW_FILER("sweep type out of range", static_cast<std::uint32_t>(Sweep), stConicSweep,
                    Identifier());
  SetSplineType(static_cast<Spline_Type>(Spline));
  SetSweepType(static_cast<Sweep_Type>(Sweep));
  // FDivisions was assigned without its setter, and the setters above do nothing for an equal
  // value, so the mesh is dropped here in any case.
  InvalidateMesh();
}

// ---------------------------------------------------------------------------------------------
// Sub-contours

bool PPrism::Same(int i, int j) const {
  const PXZPoint &a = FControlPoints[static_cast<std::size_t>(i)];
  const PXZPoint &b = FControlPoints[static_cast<std::size_t>(j)];
  return FloatCompare(a.X(), b.X(), 6) && FloatCompare(a.Z(), b.Z(), 6);
}

// The first point of a quadratic or cubic sub-contour only shapes the start of the curve, which
// begins at the second; that one must be repeated to close it. The result can reach Count() or
// more, so callers test it before they use it.
int PPrism::ReferenceIndex(int s) const {
  return FSplineType == stQuadratic || FSplineType == stCubic ? s + 1 : s;
}

// Tells whether point u closes the sub-contour that starts at s. The distance rules stop a point
// from closing on itself or on a near neighbour. Bezier segments share their end points, so there
// a closing point can only lie 3, 6, 9 and so on after s.
bool PPrism::ClosesAt(int s, int u) const {
  const int Ref = ReferenceIndex(s);
  if (Ref >= Count() || u >= Count() || !Same(u, Ref))
    return false;
  switch (FSplineType) {
  case stLinear:
    return u - s >= 2;
  case stQuadratic:
  case stCubic:
    return u - s >= 3;
  case stBezier:
    return u - s >= 3 && (u - s) % 3 == 0;
  }
  RVL_UNREACHABLE();
}

// Lists the point indices in the order in which the script needs them, with repeats where a
// sub-contour must be closed or a Bezier segment needs its own end points. The points themselves
// are not changed. RestLeftOut may be null.
std::vector<int> PPrism::ExportIndices(bool *RestLeftOut) const {
  const int n = Count();
  std::vector<int> List;
  bool LeftOut = false;
  switch (FSplineType) {
  case stLinear:
    for (int i = 0; i < n; ++i)
      List.push_back(i);
    break;
  case stQuadratic:
  case stCubic: {
    const int Tail = FSplineType == stQuadratic ? 2 : 3;
    int s = 0;
    for (int i = 0; i < n; ++i) {
      // The cubic has one more control point after the closing one, so its next sub-contour starts
      // a point later. That trailing point is still listed by its own pass through the loop.
      if (ClosesAt(s, i))
        s = FSplineType == stQuadratic ? i + 1 : i + 2;
      List.push_back(i);
    }
    // An unclosed rest is closed by repeating its first points: five quadratic points give 0 1 2 3
    // 4 0 1, and six cubic ones 0 1 2 3 4 5 0 1 2, where the last 2 is the trailing control point.
    if (s < n - Tail) {
      for (int k = 0; k < Tail; ++k)
        List.push_back(s + k);
    } else if (s > 0 && s < n) {
      // A rest too short for a sub-contour of its own: the renderer refuses it ("Too few points
      // in prism") while the preview ignores it, so it is left out and reported.
      List.resize(List.size() - static_cast<std::size_t>(n - s));
      LeftOut = true;
    }
    break;
  }
  case stBezier: {
    int s = 0;
    for (int i = 0; i < n; ++i) {
      // Neighbouring Bezier segments share a stored point, but the script has four points for each
      // segment, so an inner joint is listed twice. Seven points closed on the first give 0 1 2 3
      // 3 4 5 6.
      if (i != s && (i - s) % 3 == 0) {
        if (ClosesAt(s, i)) {
          s = i + 1;
          List.push_back(i);
        } else {
          List.push_back(i);
          List.push_back(i);
        }
      } else {
        List.push_back(i);
      }
    }
    if (s < n) {
      const int L = n - 1;
      // Fills the last segment up to four points and leads it back to s. Four open points have
      // become 0 1 2 3 3 and get 3 0 0, a straight closing segment; six have become 0 1 2 3 3 4 5
      // and get 0.
      switch (List.size() % 4) {
      case 0:
        List.insert(List.end(), {L, L, s, s});
        break;
      case 1:
        List.insert(List.end(), {L, s, s});
        break;
      case 2:
        List.insert(List.end(), {s, s});
        break;
      default:
        List.push_back(s);
        break;
      }
    }
    break;
  }
  default:
    RVL_UNREACHABLE();
  }
  if (RestLeftOut != nullptr)
    *RestLeftOut = LeftOut;
  return List;
}

// Returns where the last, still unclosed sub-contour starts, or Count() when the points end with a
// closed one. For linear points a b c a d e the first closes at index 3, so the result is 4. With
// two points or fewer the result is also Count().
int PPrism::GetLastCountourStartIndex() const {
  const int n = Count();
  if (n <= 2)
    return n;
  if (FSplineType > stBezier)
    RVL_UNREACHABLE();
  int s = 0;
  for (;;) {
    if (ReferenceIndex(s) >= n)
      return s;
    int Closed = -1;
    for (int u = s; u < n; ++u)
      if (ClosesAt(s, u)) {
        Closed = u;
        break;
      }
    if (Closed < 0)
      return s;
    if (Closed == n - 1)
      return n;
    s = FSplineType == stCubic ? Closed + 2 : Closed + 1;
  }
}

// Tests only whether the end of the list closes the given start; it does not look for earlier
// closings. The start must lie below Count(), so that value, as returned by
// GetLastCountourStartIndex, must not be passed on.
bool PPrism::IsLastContourClosed(int LastCountourStartIndex) const {
  const int n = Count(), a = LastCountourStartIndex;
  RVL_CHECK(LastCountourStartIndex < Count());
  switch (FSplineType) {
  case stLinear:
    return n - 1 - a >= 2 && Same(n - 1, a);
  case stQuadratic:
  case stCubic: {
    if (a + 1 >= n)
      return false;
    // The last cubic point is the trailing control point, so the closing one is the point before
    // it.
    const int e = FSplineType == stCubic ? n - 2 : n - 1;
    return e - a >= 3 && Same(e, a + 1);
  }
  case stBezier: {
    const int e = n - 1;
    return e - a >= 3 && (e - a) % 3 == 0 && Same(e, a);
  }
  }
  RVL_UNREACHABLE();
}

// Samples the points FirstIndex to LastIndex, both included, into an empty contour. Except for the
// linear type, it works on L, a list of indices that is first extended where the range does not
// close itself, so that the sampling loops need no special case for the closing part.
void PPrism::LoadContour(int FirstIndex, int LastIndex,
                         PPolygonTriangulator::PContour &Contour) const {
  RVL_CHECK(FirstIndex >= 0);
  RVL_CHECK(LastIndex < (int)FControlPoints.size());
  RVL_CHECK(Contour.Vertices.empty());
  RVL_CHECK(Contour.Normals.empty());
  const int q = LastIndex - FirstIndex + 1;
  const int D = FDivisions;
  const auto P = [this](int i) {
    const PXZPoint &p = FControlPoints[static_cast<std::size_t>(i)];
    return PrismFloat2{static_cast<float>(p.X()), static_cast<float>(p.Z())};
  };
  std::vector<int> L;
  for (int i = FirstIndex; i <= LastIndex; ++i)
    L.push_back(i);
  switch (FSplineType) {
  case stLinear:
    for (int i = FirstIndex; i <= LastIndex; ++i) {
      // The last point looks back to the first, which gives the implied closing edge its normal.
      const PXZPoint a = Point(i), b = Point(i < LastIndex ? i + 1 : FirstIndex);
      Contour.Vertices.emplace_back(a.X(), 0.0, a.Z());
      Contour.Normals.emplace_back(-(b.Z() - a.Z()), 0.0, b.X() - a.X());
    }
    return;
  case stQuadratic: {
    const int c = q;
    RVL_CHECK(c > 2);
    // The appended pair carries an open curve round to its starting point: 0 1 2 3 becomes 0 1 2 3
    // 0 1, with the segments 1-2, 2-3, 3-0 and 0-1. The first point thus lies on the curve.
    if (!Same(LastIndex, FirstIndex + 1))
      L.insert(L.end(), {FirstIndex, FirstIndex + 1});
    const int Segments = static_cast<int>(L.size()) - 2;
    for (int k = 1; k <= Segments; ++k) {
      const PrismFloat2 P0 = P(L[k]), P1 = P(L[k + 1]), Pm = P(L[k - 1]);
      // The start tangent is half the chord from the previous to the next point. B is chosen so
      // that t = 1 lands exactly on P1.
      const PrismFloat2 T = 0.5f * (P1 - Pm);
      const PrismFloat2 B = P1 - P0 - T;
      // The end of a segment is the start of the next, so t = 1 is sampled only on the last one.
      // With 4 divisions a segment gives t = 0, 0.2, 0.4, 0.6 and 0.8, and the last one also 1.
      const int Last = k == Segments ? D + 1 : D;
      for (int l = 0; l <= Last; ++l) {
        const float t = static_cast<float>(l) / static_cast<float>(D + 1);
        AddSample(Contour, P0 + t * T + (t * t) * B, T + (2.0f * t) * B);
      }
    }
    return;
  }
  case stCubic: {
    const int c = q;
    RVL_CHECK(c > 3);
    // The closing point is the one before the last. An open range gets three more indices, because
    // each segment also reads the point after its end.
    if (!Same(LastIndex - 1, FirstIndex + 1))
      L.insert(L.end(), {FirstIndex, FirstIndex + 1, FirstIndex + 2});
    const int Segments = static_cast<int>(L.size()) - 3;
    for (int k = 1; k <= Segments; ++k) {
      const PrismFloat2 P0 = P(L[k]), P1 = P(L[k + 1]), Pm = P(L[k - 1]), P2 = P(L[k + 2]);
      // Half chords serve as tangents at both ends, so neighbouring segments meet with the same
      // tangent. K2 and K3 make the cubic reach P1 with tangent T1 at t = 1.
      const PrismFloat2 T0 = 0.5f * (P1 - Pm), T1 = 0.5f * (P2 - P0);
      const PrismFloat2 K2 = 3.0f * (P1 - P0) - 2.0f * T0 - T1;
      const PrismFloat2 K3 = 2.0f * (P0 - P1) + T0 + T1;
      const int Last = k == Segments ? D + 1 : D;
      for (int l = 0; l <= Last; ++l) {
        const float t = static_cast<float>(l) / static_cast<float>(D + 1);
        AddSample(Contour, P0 + t * T0 + (t * t) * K2 + (t * t * t) * K3,
                  T0 + (2.0f * t) * K2 + (3.0f * t * t) * K3);
      }
    }
    return;
  }
  case stBezier: {
    const int c = q;
    RVL_CHECK(c > 3);
    L.clear();
    for (int i = FirstIndex; i <= LastIndex; ++i) {
      L.push_back(i);
      // Inner joints are doubled as in ExportIndices, but the last point is not. Four open points
      // therefore stay at four here and take case 0 below, which still gives the same eight
      // indices as the script.
      if (i - FirstIndex > 0 && (i - FirstIndex) % 3 == 0 && i < LastIndex)
        L.push_back(i);
    }
    if (!Same(LastIndex, FirstIndex) || (LastIndex - FirstIndex) % 3 != 0) {
      switch (L.size() % 4) {
      case 0:
        L.insert(L.end(), {LastIndex, LastIndex, FirstIndex, FirstIndex});
        break;
      case 1:
        L.insert(L.end(), {LastIndex, FirstIndex, FirstIndex});
        break;
      case 2:
        L.insert(L.end(), {FirstIndex, FirstIndex});
        break;
      default:
        L.push_back(FirstIndex);
        break;
      }
    }
    // With 4 divisions a segment takes 15 steps and 16 samples. Both ends are sampled, so a joint
    // between two segments appears twice in the contour.
    const int Steps = 3 * (D + 1);
    for (std::size_t g = 0; g + 3 < L.size(); g += 4) {
      const PrismFloat2 Q0 = P(L[g]), Q1 = P(L[g + 1]), Q2 = P(L[g + 2]), Q3 = P(L[g + 3]);
      for (int k = 0; k <= Steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(Steps);
        const float r = 1.0f - t;
        const PrismFloat2 F =
            (r * r * r) * Q0 + (3.0f * t * r * r) * Q1 + (3.0f * t * t * r) * Q2 + (t * t * t) * Q3;
        const PrismFloat2 dF = (-3.0f * r * r) * Q0 + (3.0f * r * r) * Q1 - (6.0f * t * r) * Q1 +
                               (6.0f * t * r) * Q2 - (3.0f * t * t) * Q2 + (3.0f * t * t) * Q3;
        AddSample(Contour, F, dF);
      }
    }
    return;
  }
  }
  RVL_UNREACHABLE();
}

// Builds into local lists and swaps them in at the end, so an exception on the way leaves an empty
// cache that is still marked invalid. The result holds three corners per triangle, each with the
// flag and wall normal of the edge that leads to the next corner.
void PPrism::BuildMesh() const {
  InvalidateMesh();
  const int n = Count();
  std::vector<Vector3D> Vertices, Normals;
  std::vector<bool> Flags;
  int MeshCorners = -1;
  if (n >= 3) {
    if (FSplineType > stBezier)
      RVL_UNREACHABLE();
    PPolygonTriangulator Triangulator;
    const auto Add = [&](int First, int Last) {
      PPolygonTriangulator::PContour Contour;
      LoadContour(First, Last, Contour);
      Triangulator.AddContour(Contour);
    };
    int s = 0;
    bool Done = false;
    while (!Done) {
      // Too few points are left even for the reference point, so the rest is ignored.
      const int Ref = ReferenceIndex(s);
      if (Ref >= n)
        break;
      Done = true;
      for (int u = s; u < n; ++u) {
        // A Bezier list that ends on its first point counts as closed even when the distance is no
        // multiple of three; LoadContour then completes the last segment.
        const bool Closes =
            ClosesAt(s, u) || (FSplineType == stBezier && u == n - 1 && u - s >= 3 && Same(u, Ref));
        if (Closes) {
          int Last = u;
          // Takes the trailing control point into the cubic sub-contour, so that the next one
          // starts after it.
          if (FSplineType == stCubic && u != n - 1)
            ++Last;
          Add(s, Last);
          if (Last != n - 1) {
            s = Last + 1;
            Done = false;
          }
          break;
        }
        // The list ended without closing the sub-contour. It is used with at least four points, or
        // three for the linear type, and LoadContour closes it.
        if (u == n - 1 && !Same(u, Ref)) {
          if (u - s >= 3 || (FSplineType == stLinear && u - s >= 2))
            Add(s, u);
          break;
        }
      }
    }
    if (Triangulator.ContourCount() > 0) {
      Triangulator.Triangulate();
      const std::vector<Vector3D> OutVertices = Triangulator.Vertices();
      const std::vector<Vector3D> OutNormals = Triangulator.Normals();
      const std::vector<std::uint32_t> Indices = Triangulator.Indices();
      const std::vector<bool> OutFlags = Triangulator.EdgeFlags();
      RVL_CHECK(OutFlags.size() == Indices.size());
      MeshCorners = static_cast<int>(Indices.size());
      for (std::size_t i = 0; i < Indices.size(); ++i) {
        Vertices.push_back(OutVertices[Indices[i]]);
        Normals.push_back(OutNormals[Indices[i]]);
        Flags.push_back(OutFlags[i]);
      }
      const std::size_t Corners = Indices.size() / 3 * 3;
      for (std::size_t t = 0; t < Corners; t += 3) {
        Vector3D &p0 = Vertices[t], &p1 = Vertices[t + 1], &p2 = Vertices[t + 2];
        // Turns every triangle to face +Y, which the wall normals below and the corner order of
        // the caps rely on. In XZ, (0,0) (1,0) (0,1) gives a Y of -1 and becomes (0,1) (1,0)
        // (0,0). The first two flags change places so that they stay with their edges.
        if (((p1 - p0) ^ (p2 - p0))[1] < 0.0) {
          std::swap(p0, p2);
          std::swap(Normals[t], Normals[t + 2]);
          const bool First = Flags[t];
          Flags[t] = Flags[t + 1];
          Flags[t + 1] = First;
        }
        for (std::size_t k = t; k < t + 3; ++k) {
          const std::size_t Next = k == t + 2 ? t : k + 1;
          const Vector3D d = Vertices[Next] - Vertices[k];
          // Points out of the triangle only because it faces up by now. The edge from (0,1) to
          // (1,0) has the direction (1,-1) and gets the normal (1,1), scaled to length 1, away
          // from the third corner (0,0).
          Vector3D Wall(-d[2], 0.0, d[0]);
          const double Length = Wall.Length();
          // A zero-length edge has no wall direction; its normal stays zero.
          if (Length > 0.0)
            Wall /= Length;
          // Replaces the normal from the curve samples, so each wall is shaded flat.
          Normals[k] = Wall;
        }
      }
      if (FSweepType == stConicSweep)
        for (std::size_t k = 0; k < Vertices.size(); ++k) {
          const Vector3D g(Vertices[k][0], 1.0, Vertices[k][2]);
          // Conic walls lean along the line from the origin through the corner at height 1, so the
          // part of the normal along that line is taken out. At corner (1,0) the normal (1,0,0)
          // becomes (0.5,-0.5,0), at right angles to (1,1,0).
          Normals[k] -= ((Normals[k] * g) / (g * g)) * g;
        }
    }
  }
  FVertices.swap(Vertices);
  FNormals.swap(Normals);
  FEdgeFlags.swap(Flags);
  FCount = MeshCorners;
  FMeshInvalid = false;
}

// Must run before FCount or the mesh lists are read. An outline without a mesh is remembered too,
// with a count of -1 or 0, so users test for a count above zero.
void PPrism::EnsureMesh() const {
  if (FMeshInvalid)
    BuildMesh();
}

int PPrism::MeshCount() const {
  EnsureMesh();
  return FCount;
}

// ---------------------------------------------------------------------------------------------
// Script

void PPrism::DoExportPov(PPovStream &S) const {
  Key_Word Spline = kwLinearSpline, Sweep = kwLinearSweep;
  switch (FSplineType) {
  case stLinear:
    break;
  case stQuadratic:
    Spline = kwQuadraticSpline;
    break;
  case stCubic:
    Spline = kwCubicSpline;
    break;
  case stBezier:
    Spline = kwBezierSpline;
    break;
  default:
    RVL_UNREACHABLE();
  }
  switch (FSweepType) {
  case stLinearSweep:
    break;
  case stConicSweep:
    Sweep = kwConicSweep;
    break;
  default:
    RVL_UNREACHABLE();
  }
  const std::vector<int> List = ExportIndices();
  ShapeSupport::BeginStatement(*this, S, kwPrism);
  S.Indent() << Spline << "\n";
  S.Indent() << Sweep << "\n";
  // Set only while the heights and points are written, and put back below so that the rest of the
  // script keeps its own precision.
  const unsigned int Previous = S.Precision(6);
  // The heights go out in their stored order for the exported frame, not sorted as the views use
  // them.
  S.Indent() << FHeight1.Value(S.Frame) << ","
             << "\n";
  S.Indent() << FHeight2.Value(S.Frame) << ","
             << "\n";
  S.Indent() << static_cast<int>(List.size()) << ","
             << "\n";
  for (int e : List) {
    const PXZPoint &p = FControlPoints[static_cast<std::size_t>(e)];
    S.Indent() << "< " << p.X() << ", " << p.Z() << " >\n";
  }
  S.Precision(Previous);
  if (FOpen)
    S.Indent() << kwOpen << "\n";
  if (FSturm)
    S.Indent() << kwSturm << "\n";
  ShapeSupport::EndStatement(*this, S);
}

// ---------------------------------------------------------------------------------------------
// Drawing, faces and the box

double PPrism::HeightAt(int Frame, bool Top) const {
  // The two heights may come in either order and can change with the frame: 2 and -1 give a top of
  // 2 and a bottom of -1.
  const double h1 = FHeight1.Value(Frame), h2 = FHeight2.Value(Frame);
  return Top ? std::max(h1, h2) : std::min(h1, h2);
}

namespace {

// The corner of the flat mesh lifted to height h.
Vector3D Lift(const Vector3D &v, double h, bool Conic) {
  // The conic sweep scales the outline by its height: (1, 0, 0.5) at height 2 becomes (2, 2, 1). A
  // negative height puts the corner on the opposite side of the Y axis, and height 0 gives the
  // origin.
  return Conic ? Vector3D(v[0] * h, h, v[2] * h) : Vector3D(v[0], h, v[2]);
}

// The corner after k in its triangle.
std::size_t After(std::size_t k) { return k % 3 == 2 ? k - 2 : k + 1; }

} // namespace

void PPrism::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  EnsureMesh();
  if (FCount <= 0) {
    // Both ways out restore the edge flag, which is lasting OpenGL state.
    glEdgeFlag(GL_TRUE);
    return;
  }
  RVL_CHECK_TEXT(FEdgeFlags.size() == FVertices.size(), "FEdgeFlags != NULL");
  const bool Conic = FSweepType == stConicSweep;
  if (!Conic)
    RVL_CHECK_TEXT((FCount % 3) == 0, "( FCount%3 ) == 0");
  const double Top = HeightAt(Info.Frame, true), Bottom = HeightAt(Info.Frame, false);
  // Outline edits have already reset FDrawing through InvalidateMesh, so only the values kept
  // outside the mesh are compared. An animated height therefore remakes the drawing but not the
  // triangulation.
  if (FDrawing == nullptr || FDrawnTop != Top || FDrawnBottom != Bottom || FDrawnOpen != FOpen) {
    FDrawing = MakeDrawing(Top, Bottom);
    FDrawnTop = Top;
    FDrawnBottom = Bottom;
    FDrawnOpen = FOpen;
  }
  FDrawing->Draw();
  glEdgeFlag(GL_TRUE);
}

// Records caps and walls for the given heights. The flat mesh must already exist with a count
// above zero, as Draw makes sure. LoadFaces builds the same surfaces separately, so a change to
// the shape belongs in both.
std::shared_ptr<const PSharedTessellation> PPrism::MakeDrawing(double Top, double Bottom) const {
  const bool Conic = FSweepType == stConicSweep;
  auto Made = std::make_shared<PSharedTessellation>();
  const std::size_t Corners = static_cast<std::size_t>(FCount) / 3 * 3;
  const auto Vertex = [&](std::size_t k, double h) {
    const Vector3D p = Lift(FVertices[k], h, Conic);
    Made->Vertex(p);
  };
  const auto TopCap = [&] {
    Made->Begin(GL_TRIANGLES);
    Made->Normal(0.0, 1.0, 0.0);
    for (std::size_t k = 0; k < Corners; ++k) {
      Made->EdgeFlag(FEdgeFlags[k]);
      Vertex(k, Top);
    }
    Made->End();
  };
  const auto BottomCap = [&] {
    Made->Begin(GL_TRIANGLES);
    Made->Normal(0.0, -1.0, 0.0);
    for (std::size_t i = 0; i < Corners; i += 3) {
      // The first two corners are exchanged so that the cap faces down. The edges are then met in
      // the order i, i + 2, i + 1, and the flags follow them.
      Made->EdgeFlag(FEdgeFlags[i]);
      Vertex(i + 1, Bottom);
      Made->EdgeFlag(FEdgeFlags[i + 2]);
      Vertex(i, Bottom);
      Made->EdgeFlag(FEdgeFlags[i + 1]);
      Vertex(i + 2, Bottom);
    }
    Made->EdgeFlag(true);
    Made->End();
  };
  const auto Walls = [&](double Sign) {
    Made->Begin(GL_QUADS);
    for (std::size_t k = 0; k < Corners; ++k)
      if (FEdgeFlags[k]) {
        Made->Normal(Sign * FNormals[k]);
        Vertex(k, Bottom);
        Vertex(After(k), Bottom);
        Vertex(After(k), Top);
        Vertex(k, Top);
      }
    Made->End();
  };
  if (!Conic) {
    if (!FOpen) {
      TopCap();
      BottomCap();
    }
    Walls(1.0);
  } else {
    if (!FOpen) {
      if (NonZero(Top))
        TopCap();
      if (NonZero(Bottom))
        BottomCap();
    }
    // Both ends on one side of the origin make a cone with its tip cut off. Below the origin the
    // outline is mirrored through the axis, so the normals are reversed: heights 1 and 3 use 1.0,
    // and -3 and -1 use -1.0.
    if (NonZero(Top) && NonZero(Bottom) && Top * Bottom > 0.0) {
      Walls(Bottom > 0.0 ? 1.0 : -1.0);
    } else {
      // Here a non-zero Top is above the origin and a non-zero Bottom below it, so each part has a
      // fixed sign and corner order. Heights 2 and -1 give two cones that meet at their tips; 0
      // and 1 give only the upper one.
      if (NonZero(Top)) {
        Made->Begin(GL_TRIANGLES);
        for (std::size_t k = 0; k < Corners; ++k)
          if (FEdgeFlags[k]) {
            Made->Normal(FNormals[k]);
            Made->Vertex(0.0, 0.0, 0.0);
            Vertex(After(k), Top);
            Vertex(k, Top);
          }
        Made->End();
      }
      if (NonZero(Bottom)) {
        Made->Begin(GL_TRIANGLES);
        for (std::size_t k = 0; k < Corners; ++k)
          if (FEdgeFlags[k]) {
            Made->Normal(-FNormals[k]);
            Vertex(k, Bottom);
            Vertex(After(k), Bottom);
            Made->Vertex(0.0, 0.0, 0.0);
          }
        Made->End();
      }
    }
  }
  Made->Finish();
  return Made;
}

// Makes the faces from the shared flat mesh and the heights of the requested frame, with the same
// cases and corner orders as MakeDrawing. The faces carry no edge flags; these only select the
// edges that get a wall.
void PPrism::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  EnsureMesh();
  if (FCount > 0) {
    RVL_CHECK_TEXT(FEdgeFlags.size() == FVertices.size(), "FEdgeFlags != NULL");
    const bool Conic = FSweepType == stConicSweep;
    if (!Conic)
      RVL_CHECK_TEXT((FCount % 3) == 0, "( FCount%3 ) == 0");
    const double Top = HeightAt(Frame, true), Bottom = HeightAt(Frame, false);
    const std::size_t Corners = static_cast<std::size_t>(FCount) / 3 * 3;
    const Vector3D Up(0.0, 1.0, 0.0), Down(0.0, -1.0, 0.0), Apex;
    const auto At = [&](std::size_t k, double h) { return Lift(FVertices[k], h, Conic); };
    const auto TopCap = [&] {
      for (std::size_t i = 0; i < Corners; i += 3) {
        const Vector3D V[3] = {At(i, Top), At(i + 1, Top), At(i + 2, Top)};
        const Vector3D N[3] = {Up, Up, Up};
        Placement.AddTriangle(Faces, V, N, Up);
      }
    };
    const auto BottomCap = [&] {
      for (std::size_t i = 0; i < Corners; i += 3) {
        const Vector3D V[3] = {At(i + 1, Bottom), At(i, Bottom), At(i + 2, Bottom)};
        const Vector3D N[3] = {Down, Down, Down};
        Placement.AddTriangle(Faces, V, N, Down);
      }
    };
    const auto Walls = [&](double Sign) {
      for (std::size_t k = 0; k < Corners; ++k)
        if (FEdgeFlags[k]) {
          const Vector3D n = Sign * FNormals[k];
          const Vector3D V[4] = {At(k, Bottom), At(After(k), Bottom), At(After(k), Top),
                                 At(k, Top)};
          const Vector3D N[4] = {n, n, n, n};
          Placement.AddQuadrangle(Faces, V, N, n);
        }
    };
    if (!Conic) {
      if (!FOpen) {
        TopCap();
        BottomCap();
      }
      Walls(1.0);
    } else {
      if (!FOpen) {
        if (NonZero(Top))
          TopCap();
        if (NonZero(Bottom))
          BottomCap();
      }
      if (NonZero(Top) && NonZero(Bottom) && Top * Bottom > 0.0) {
        Walls(Bottom > 0.0 ? 1.0 : -1.0);
      } else {
        if (NonZero(Top))
          for (std::size_t k = 0; k < Corners; ++k)
            if (FEdgeFlags[k]) {
              const Vector3D n = FNormals[k];
              const Vector3D V[3] = {Apex, At(After(k), Top), At(k, Top)};
              const Vector3D N[3] = {n, n, n};
              Placement.AddTriangle(Faces, V, N, n);
            }
        if (NonZero(Bottom))
          for (std::size_t k = 0; k < Corners; ++k)
            if (FEdgeFlags[k]) {
              const Vector3D n = -FNormals[k];
              const Vector3D V[3] = {At(k, Bottom), At(After(k), Bottom), Apex};
              const Vector3D N[3] = {n, n, n};
              Placement.AddTriangle(Faces, V, N, n);
            }
      }
    }
  }
  // Reached also when there is no mesh and no face was added.
  Placement.Close(Faces);
}

void PPrism::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  EnsureMesh();
  if (FCount <= 0)
    return;
  const bool Conic = FSweepType == stConicSweep;
  Vector3D Min = Lift(FVertices.front(), HeightAt(Frame, false), Conic), Max = Min;
  // The two end heights are enough even for the conic sweep, because each coordinate changes
  // linearly with the height and so has its extremes there. Without a mesh the box is left as it
  // was.
  for (const double h : {HeightAt(Frame, false), HeightAt(Frame, true)})
    for (const Vector3D &v : FVertices) {
      const Vector3D p = Lift(v, h, Conic);
      for (int i = 0; i < 3; ++i) {
        Min[i] = std::min(Min[i], p[i]);
        Max[i] = std::max(Max[i], p[i]);
      }
    }
  Box.SetBounds(Min, Max);
}

} // namespace RVL
