/*
 * Cuts a four-cornered face along the plane of another face and answers ray, bounds and drawing
 * queries about it. The side of each corner relative to the other plane is condensed into an
 * intersection code; that code selects the two ends of the cut and, when splitting, the corner
 * lists of the pieces. Corners are kept in winding order, and edge e runs from corner e to corner
 * (e + 1) % 4, so the numbering in the code tables depends on that order.
 * GetIntersectionWitFacePlane classifies the sides itself, with looser rules for corners on the
 * plane than the lookup table has.
 */
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLFaceSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>

namespace RVL {

using namespace FaceSupport;

namespace {

// Turns a code into the two ends of the cut. Codes 1, 2, 4 and 5 describe an edge lying in the
// plane, 6 to 11 two crossed edges, 14 to 21 one crossed edge and one corner, 23 and 24 a
// diagonal. An unlisted code gives a cut whose first field is false.
PCutEnds QuadrangleCut(PFace::Plane_Intersection Code) {
  switch (Code) {
  case 1:
    return PCutEnds{true, Corner(0), Corner(1, 1.0)};
  case 2:
    return PCutEnds{true, Corner(1), Corner(2, 1.0)};
  case 4:
    return PCutEnds{true, Corner(2), Corner(3, 1.0)};
  case 5:
    return PCutEnds{true, Corner(3), Corner(0, 1.0)};
  case 6:
    return PCutEnds{true, Edge(0), Edge(1)};
  case 7:
    return PCutEnds{true, Edge(0), Edge(2)};
  case 8:
    return PCutEnds{true, Edge(0), Edge(3)};
  case 9:
    return PCutEnds{true, Edge(1), Edge(2)};
  case 10:
    return PCutEnds{true, Edge(1), Edge(3)};
  case 11:
    return PCutEnds{true, Edge(2), Edge(3)};
  case 14:
    return PCutEnds{true, Edge(0), Corner(2)};
  case 15:
    return PCutEnds{true, Edge(0), Corner(3)};
  case 16:
    return PCutEnds{true, Edge(1), Corner(3)};
  case 17:
    return PCutEnds{true, Corner(0), Edge(1)};
  case 18:
    return PCutEnds{true, Corner(0), Edge(2)};
  case 19:
    return PCutEnds{true, Corner(1), Edge(2)};
  case 20:
    return PCutEnds{true, Corner(1), Edge(3)};
  case 21:
    return PCutEnds{true, Corner(2), Edge(3)};
  case 23:
    return PCutEnds{true, Corner(0), Corner(2)};
  case 24:
    return PCutEnds{true, Corner(1), Corner(3)};
  default:
    return PCutEnds{false, PCutEnd{-1, -1, 0.0}, PCutEnd{-1, -1, 0.0}};
  }
}

// The code of a quadrangle whose corners lie on the sides s (-1, 0, +1).
constexpr PFace::Plane_Intersection QuadrangleCode(const int *s) {
  // Strict opposite signs are required, so an edge that merely ends on the plane does not count as
  // crossed; its corner is caught by On instead.
  const auto Crosses = [s](int e) { return s[e] * s[(e + 1) % 4] < 0; };
  const auto On = [s](int k) { return s[k] == 0; };
  // The lowest crossed edge decides the branch, so later branches may assume that the earlier
  // edges are not crossed. Sides (-1, 1, 1, -1) cross edges 0 and 2 and give 7.
  if (Crosses(0)) {
    if (Crosses(1))
      return 6;
    if (Crosses(2))
      return 7;
    if (Crosses(3))
      return 8;
    if (On(2) && !On(3))
      return 14;
    if (On(3) && !On(2))
      return 15;
    // Reached when corners 2 and 3 both lie on the plane, as in (-1, 1, 0, 0). They cannot both be
    // off it: the sign has to change back between corners 1 and 0 without another crossed edge.
    return 0;
  }
  if (Crosses(1)) {
    if (Crosses(2))
      return 9;
    if (Crosses(3))
      return 10;
    if (On(3) && !On(0))
      return 16;
    if (On(0) && !On(3))
      return 17;
    return 0;
  }
  if (Crosses(2)) {
    if (Crosses(3))
      return 11;
    if (On(0) && !On(1))
      return 18;
    if (On(1) && !On(0))
      return 19;
    return 0;
  }
  if (Crosses(3)) {
    if (On(1) && !On(2))
      return 20;
    if (On(2) && !On(1))
      return 21;
    return 0;
  }
  // With no edge crossed, opposite signs at corners 0 and 2 force corners 1 and 3 onto the plane,
  // so the cut is the diagonal between those two.
  if (s[0] * s[2] < 0)
    return 24;
  if (s[1] * s[3] < 0)
    return 23;
  if (On(0) && On(1) && !On(2) && !On(3))
    return 1;
  if (On(1) && On(2) && !On(0) && !On(3))
    return 2;
  if (On(2) && On(3) && !On(0) && !On(1))
    return 4;
  if (On(0) && On(3) && !On(1) && !On(2))
    return 5;
  return 0;
}

// The codes of all 81 side patterns, indexed by 27 (s0 + 1) + 9 (s1 + 1) + 3 (s2 + 1) + s3 + 1.
struct PQuadrangleCodes {
  PFace::Plane_Intersection Codes[81];
};

constexpr PQuadrangleCodes MakeQuadrangleCodes() {
  PQuadrangleCodes Table{};
  for (int i = 0; i < 81; ++i) {
    // Reads the index as four base-3 digits, corner 0 being the highest. Index 24 has the digits
    // 0, 2, 2, 0, hence the sides (-1, 1, 1, -1) and code 7.
    const int s[4] = {i / 27 - 1, i / 9 % 3 - 1, i / 3 % 3 - 1, i % 3 - 1};
    Table.Codes[i] = QuadrangleCode(s);
  }
  return Table;
}

// Evaluated at compile time, so the table is ready before any static initialisation runs.
constexpr PQuadrangleCodes QuadrangleCodes = MakeQuadrangleCodes();

} // namespace

PQuadrangularFace::PQuadrangularFace() : EdgeFlags{true, true, true, true} {}

// The members are copied by hand: a new field of this class has to be added here as well, or Clone
// loses it.
PQuadrangularFace::PQuadrangularFace(const PQuadrangularFace &rhs) : PFace(rhs) {
  for (int i = 0; i < 4; ++i) {
    Vertices[i] = rhs.Vertices[i];
    VertexNormals[i] = rhs.VertexNormals[i];
    EdgeFlags[i] = rhs.EdgeFlags[i];
  }
}

PQuadrangularFace::~PQuadrangularFace() = default;

// The copy is allocated with new and passes to the caller.
PFace *PQuadrangularFace::Clone() const { return new PQuadrangularFace(*this); }

// Only four side tests and one table read. Side has to stay within -1 to 1, otherwise the index
// leaves the 81 entries.
PFace::Plane_Intersection PQuadrangularFace::CheckPlaneIntersection(const PFace &AOther) const {
  return QuadrangleCodes
      .Codes[27 * (Side(Vertices[0], AOther) + 1) + 9 * (Side(Vertices[1], AOther) + 1) +
             3 * (Side(Vertices[2], AOther) + 1) + Side(Vertices[3], AOther) + 1];
}

// Tests the two triangles on either side of the diagonal from corner 0 to corner 2. The second is
// tried only if the first is missed, so a ray through the diagonal is counted once and t belongs
// to the triangle that was hit.
int PQuadrangularFace::CheckRayIntersection(const Vector3D &AOrigin,
                                            const Vector3D &ADirection) const {
  double t = 0.0;
  if (LineHitsTriangle(Vertices[0], Vertices[1], Vertices[2], AOrigin, ADirection, t) ||
      LineHitsTriangle(Vertices[0], Vertices[2], Vertices[3], AOrigin, ADirection, t))
    return RayResult(*this, t, AOrigin);
  return riNone;
}

// AIntersection must be the code of this face against the same AOther: it alone picks the ends,
// and the sides are not computed again.
void PQuadrangularFace::GetIntersectionWithFacePlane(Vector3D &APoint1, Vector3D &APoint2,
                                                     double &AParam1, double &AParam2,
                                                     const PFace &AOther,
                                                     Plane_Intersection AIntersection) const {
  CutEnds(QuadrangleCut(AIntersection), Vertices, 4, AOther, APoint1, APoint2, AParam1, AParam2);
}

PFace::Split_Result PQuadrangularFace::SplitFaceIfNecessary(const PFace &AOther,
                                                            bool &AOtherSplit) {
  Split_Result Result;
  Plane_Intersection c1 = 0;
  PSplitSource S;
  // Supplies the code and both cut points; if it declines, the default-constructed result is
  // returned.
  if (!PrepareSplit(*this, AOther, AOtherSplit, c1, S.Q, S.R, S.TQ, S.TR, S.CutFlag))
    return Result;
  const PCutEnds Ends = QuadrangleCut(c1);
  // S refers to this face's own data instead of copying it, so the face must stay unchanged until
  // BuildPieces has returned.
  S.Vertices = Vertices;
  S.VertexNormals = VertexNormals;
  S.EdgeFlags = EdgeFlags;
  S.Count = 4;
  S.Normal = &Normal;
  S.QEnd = Ends.First;
  S.REnd = Ends.Second;
  // The pieces of each code in the face's winding; a pentagon left by a cut is divided by the
  // diagonal that the second and third pieces share.
  PPieceRefs P1{0, {}}, P2{0, {}}, P3{0, {}};
  switch (c1) {
  // Q lies on edge 0 and R on edge 1, which cuts off corner 1. The remaining pentagon 0, Q, R, 2,
  // 3 is divided by the diagonal from R to 3.
  case 6:
    P1 = {3, {RefQ, 1, RefR}};
    P2 = {4, {0, RefQ, RefR, 3}};
    P3 = {3, {RefR, 2, 3}};
    break;
  // Opposite edges are crossed, leaving two quadrangles; P3 keeps its count of 0.
  case 7:
    P1 = {4, {0, RefQ, RefR, 3}};
    P2 = {4, {RefQ, 1, 2, RefR}};
    break;
  case 8:
    P1 = {3, {0, RefQ, RefR}};
    P2 = {4, {RefQ, 1, 2, RefR}};
    P3 = {3, {2, 3, RefR}};
    break;
  case 9:
    P1 = {3, {RefQ, 2, RefR}};
    P2 = {4, {0, 1, RefQ, RefR}};
    P3 = {3, {0, RefR, 3}};
    break;
  case 10:
    P1 = {4, {0, 1, RefQ, RefR}};
    P2 = {4, {RefQ, 2, 3, RefR}};
    break;
  case 11:
    P1 = {3, {RefQ, 3, RefR}};
    P2 = {4, {0, 1, RefQ, RefR}};
    P3 = {3, {RefQ, 1, 2}};
    break;
  // R coincides with corner 2 here, so the pieces name the corner itself and only Q is a new
  // point. Codes 15 to 21 work likewise, with the corner as Q from 17 on.
  case 14:
    P1 = {3, {RefQ, 1, 2}};
    P2 = {4, {0, RefQ, 2, 3}};
    break;
  case 15:
    P1 = {3, {0, RefQ, 3}};
    P2 = {4, {RefQ, 1, 2, 3}};
    break;
  case 16:
    P1 = {3, {RefQ, 2, 3}};
    P2 = {4, {0, 1, RefQ, 3}};
    break;
  case 17:
    P1 = {3, {0, 1, RefR}};
    P2 = {4, {0, RefR, 2, 3}};
    break;
  case 18:
    P1 = {3, {0, RefR, 3}};
    P2 = {4, {0, 1, 2, RefR}};
    break;
  case 19:
    P1 = {3, {1, 2, RefR}};
    P2 = {4, {0, 1, RefR, 3}};
    break;
  case 20:
    P1 = {3, {0, 1, RefR}};
    P2 = {4, {1, 2, 3, RefR}};
    break;
  case 21:
    P1 = {3, {RefR, 2, 3}};
    P2 = {4, {0, 1, 2, RefR}};
    break;
  // A cut along a diagonal needs no new point, only the existing corners.
  case 23:
    P1 = {3, {0, 1, 2}};
    P2 = {3, {0, 2, 3}};
    break;
  case 24:
    P1 = {3, {0, 1, 3}};
    P2 = {3, {1, 2, 3}};
    break;
  default:
    // Code 0 and the edge codes 1, 2, 4 and 5 divide nothing, so PrepareSplit must not accept
    // them.
    RVL_UNREACHABLE();
  }
  return BuildPieces(S, P1, P2, P3);
}

// Issues vertices without glBegin, so the caller must have a suitable primitive open. ASmooth has
// no effect unless ANormals is set.
void PQuadrangularFace::Draw(bool ANormals, bool ASmooth) {
  if (ANormals && ASmooth) {
    for (int i = 0; i < 4; ++i) {
      glNormal3dv(VertexNormals[i]);
      glVertex3dv(Vertices[i]);
    }
    return;
  }
  if (ANormals)
    glNormal3dv(Normal);
  for (const Vector3D &V : Vertices)
    glVertex3dv(V);
}

// Stores the pointer, not a copy, so the face has to live as long as the list uses it.
void PQuadrangularFace::AddTo(PCSGEvaluator &AEvaluator) {
  AEvaluator.QuadrangularFaces.push_back(this);
}

// Reverses the winding to 3, 2, 1, 0. Corner normals are swapped in the same pairs, so each stays
// with its corner before being negated.
void PQuadrangularFace::InvertNormal() {
  std::swap(Vertices[0], Vertices[3]);
  std::swap(Vertices[1], Vertices[2]);
  std::swap(VertexNormals[0], VertexNormals[3]);
  std::swap(VertexNormals[1], VertexNormals[2]);
  for (Vector3D &N : VertexNormals)
    N = -N;
  // Must follow the swaps, since it reads corners 0 to 2, which are now the former 3, 2 and 1.
  Centre = (Vertices[0] + Vertices[1] + Vertices[2]) / 3.0;
  PFace::InvertNormal();
}

namespace {
// The corners alone bound a flat quadrangle. Nothing is cached, so the bounds follow every change
// of the corners.
template <int Axis, class TCompare> double Extreme(const Vector3D *V, TCompare Better) {
  double Result = V[0][Axis];
  for (int i = 1; i < 4; ++i)
    if (Better(V[i][Axis], Result))
      Result = V[i][Axis];
  return Result;
}
constexpr auto Greater = [](double a, double b) { return a > b; };
constexpr auto Less = [](double a, double b) { return a < b; };
} // namespace

double PQuadrangularFace::MaxX() const { return Extreme<0>(Vertices, Greater); }
double PQuadrangularFace::MinX() const { return Extreme<0>(Vertices, Less); }
double PQuadrangularFace::MaxY() const { return Extreme<1>(Vertices, Greater); }
double PQuadrangularFace::MinY() const { return Extreme<1>(Vertices, Less); }
double PQuadrangularFace::MaxZ() const { return Extreme<2>(Vertices, Greater); }
double PQuadrangularFace::MinZ() const { return Extreme<2>(Vertices, Less); }

// Returns the code and both cut points, leaving the points untouched when the code is 0. Unlike
// the table, it accepts a third corner on the plane: (0, 0, 0, 1) gives 1 here and 0 there.
PFace::Plane_Intersection PQuadrangularFace::GetIntersectionWitFacePlane(const PFace *AOther,
                                                                         Vector3D &APoint1,
                                                                         Vector3D &APoint2) {
  RVL_CHECK(AOther != nullptr);
  int s[4];
  for (int i = 0; i < 4; ++i)
    s[i] = Side(Vertices[i], *AOther);
  const auto Crosses = [&s](int e) { return s[e] * s[(e + 1) % 4] < 0; };
  const auto On = [&s](int k) { return s[k] == 0; };
  Plane_Intersection Code = 0;
  // The crossing edges, the second crossing edges and the corner codes, as classified.
  struct PRule {
    int Edge;
    // Paired by position with SecondCodes; -1 fills unused places and is skipped.
    int Second[3];
    Plane_Intersection SecondCodes[3];
    int CornerA, CornerB;
    Plane_Intersection CodeA, CodeB;
  };
  static const PRule Rules[4] = {{0, {1, 2, 3}, {6, 7, 8}, 2, 3, 14, 15},
                                 {1, {2, 3, -1}, {9, 10, 0}, 3, 0, 16, 17},
                                 {2, {3, -1, -1}, {11, 0, 0}, 0, 1, 18, 19},
                                 {3, {-1, -1, -1}, {0, 0, 0}, 1, 2, 20, 21}};
  for (const PRule &Rule : Rules) {
    if (!Crosses(Rule.Edge))
      continue;
    for (int i = 0; i < 3 && Code == 0; ++i)
      if (Rule.Second[i] >= 0 && Crosses(Rule.Second[i]))
        Code = Rule.SecondCodes[i];
    if (Code == 0) {
      // If both corners lie on the plane, CornerB wins: (-1, 1, 0, 0) gives 15. At least one must,
      // because the sign has to change back without a second crossed edge.
      if (On(Rule.CornerA) && !On(Rule.CornerB))
        Code = Rule.CodeA;
      else if (On(Rule.CornerB))
        Code = Rule.CodeB;
      else
        RVL_UNREACHABLE();
    }
    break;
  }
  if (Code == 0) {
    if (s[0] * s[2] < 0)
      Code = 24;
    else if (s[1] * s[3] < 0)
      Code = 23;
    else if (On(0) && On(1) && (!On(2) || !On(3)))
      Code = 1;
    else if (On(1) && On(2) && (!On(0) || !On(3)))
      Code = 2;
    else if (On(2) && On(3) && (!On(0) || !On(1)))
      Code = 4;
    else if (On(3) && On(0) && (!On(1) || !On(2)))
      Code = 5;
  }
  if (Code == 0)
    return 0;
  double t1 = 0.0, t2 = 0.0;
  // For codes 17 to 21 the ends arrive corner first and are then exchanged: with 17, APoint1
  // becomes the point on edge 1 and APoint2 corner 0. The parameters are dropped.
  CutEnds(QuadrangleCut(Code), Vertices, 4, *AOther, APoint1, APoint2, t1, t2);
  // Here the crossing point of the crossing edge always comes first.
  if (Code >= 17 && Code <= 21)
    std::swap(APoint1, APoint2);
  return Code;
}

} // namespace RVL
