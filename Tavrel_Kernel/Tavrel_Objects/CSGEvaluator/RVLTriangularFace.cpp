/*
 * Finds where the plane of another face cuts a triangle and builds the pieces of a split. Each
 * corner gets a side of -1, 0 or +1, the three sides index TriangleCodes, and TriangleCut turns
 * the resulting code into the two ends of the cut. SplitFaceIfNecessary reads the same code again
 * to choose the corners of the pieces, so the table, TriangleCut and that switch must agree on
 * every code. No result is stored in the face, so a code holds only for the other face it was
 * computed with and while the corners stay unchanged.
 */
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLFaceSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

using namespace FaceSupport;

// ---------------------------------------------------------------------------------------------
// PFace

PFace::PFace() : Model(nullptr), MarkedForRemoval(false), Taken(false) {}

PFace::PFace(const PFace &rhs)
    : Normal(rhs.Normal), Centre(rhs.Centre), Model(rhs.Model),
      MarkedForRemoval(rhs.MarkedForRemoval), Taken(rhs.Taken) {}

PFace::~PFace() = default;

void PFace::InvertNormal() { Normal = -Normal; }

// Compares projections on e = B - A that are not divided by its length, so PlaneTolerance is here
// a product of lengths and not a distance. The tests build on each other: X is put before Y first,
// then the cases outside [A, B] return, and only overlaps reach codes 2 to 5. With A = 0, B = 2, X
// = 3, Y = 1 on one axis, px = 6 and py = 2, so the points are swapped; then px = 2 and g = 2 give
// 4. With A equal to B all products are 0 and the result is 0.
int PFace::Order(const Vector3D &A, const Vector3D &B, Vector3D &X, Vector3D &Y) {
  const Vector3D e = B - A;
  double px = e * (X - A);
  double py = e * (Y - A);
  if (py < px) {
    std::swap(X, Y);
    std::swap(px, py);
  }
  if (py < PlaneTolerance)
    return 0;
  if (e * (X - B) > -PlaneTolerance)
    return 1;
  const double g = e * (Y - B);
  if (px > PlaneTolerance && g < -PlaneTolerance)
    return 2;
  if (px < PlaneTolerance && g < -PlaneTolerance)
    return 3;
  if (px > PlaneTolerance && g > -PlaneTolerance)
    return 4;
  return 5;
}

double PFace::DistanceToPlane(const Vector3D &APoint, const PFace &AFace) const {
  return PlaneDistance(APoint, AFace);
}

// ---------------------------------------------------------------------------------------------
// PTriangularFace

namespace {

// Codes by the sides of V0, V1, V2, indexed (s0 + 1) * 9 + (s1 + 1) * 3 + (s2 + 1).
constexpr PFace::Plane_Intersection TriangleCodes[27] = {
    // s0 = -1: s1 = -1 (s2 -, 0, +), s1 = 0, s1 = +1
    0, 0, 13, 0, 2, 22, 6, 14, 12,
    // s0 = 0
    0, 3, 17, 1, 0, 1, 17, 3, 0,
    // s0 = +1
    12, 14, 6, 22, 2, 0, 13, 0, 0};

constexpr PCutEnds None{false, PCutEnd{-1, -1, 0.0}, PCutEnd{-1, -1, 0.0}};

// Codes 1 to 3 name an edge lying in the plane and give its two corners, 6 to 13 cross two edges,
// and 14, 17 and 22 pass through one corner and the edge opposite it. Any other code yields None,
// whose first member is false.
PCutEnds TriangleCut(PFace::Plane_Intersection Code) {
  switch (Code) {
  case 1:
    return PCutEnds{true, Corner(0), Corner(1, 1.0)};
  case 2:
    return PCutEnds{true, Corner(1), Corner(2, 1.0)};
  case 3:
    return PCutEnds{true, Corner(2), Corner(0, 1.0)};
  case 6:
    return PCutEnds{true, Edge(0), Edge(1)};
  case 12:
    return PCutEnds{true, Edge(0), Edge(2)};
  case 13:
    return PCutEnds{true, Edge(1), Edge(2)};
  case 14:
    return PCutEnds{true, Edge(0), Corner(2)};
  case 17:
    return PCutEnds{true, Corner(0), Edge(1)};
  case 22:
    return PCutEnds{true, Corner(1), Edge(2)};
  default:
    return None;
  }
}

} // namespace

PTriangularFace::PTriangularFace() : EdgeFlags{true, true, true} {}

PTriangularFace::PTriangularFace(const PTriangularFace &rhs) : PFace(rhs) {
  for (int i = 0; i < 3; ++i) {
    Vertices[i] = rhs.Vertices[i];
    VertexNormals[i] = rhs.VertexNormals[i];
    EdgeFlags[i] = rhs.EdgeFlags[i];
  }
}

PTriangularFace::~PTriangularFace() = default;

PFace *PTriangularFace::Clone() const { return new PTriangularFace(*this); }

// Opposite signs give the same code, so the result tells where the plane cuts but not which
// corners are in front: sides (-1, +1, -1) have index 6 and (+1, -1, +1) index 20, and both
// entries hold 6. Three corners on the plane give 0.
PFace::Plane_Intersection PTriangularFace::CheckPlaneIntersection(const PFace &AOther) const {
  const int s0 = Side(Vertices[0], AOther), s1 = Side(Vertices[1], AOther),
            s2 = Side(Vertices[2], AOther);
  return TriangleCodes[(s0 + 1) * 9 + (s1 + 1) * 3 + (s2 + 1)];
}

int PTriangularFace::CheckRayIntersection(const Vector3D &AOrigin,
                                          const Vector3D &ADirection) const {
  double t = 0.0;
  if (!LineHitsTriangle(Vertices[0], Vertices[1], Vertices[2], AOrigin, ADirection, t))
    return riNone;
  return RayResult(*this, t, AOrigin);
}

void PTriangularFace::GetIntersectionWithFacePlane(Vector3D &APoint1, Vector3D &APoint2,
                                                   double &AParam1, double &AParam2,
                                                   const PFace &AOther,
                                                   Plane_Intersection AIntersection) const {
  CutEnds(TriangleCut(AIntersection), Vertices, 3, AOther, APoint1, APoint2, AParam1, AParam2);
}

// PrepareSplit decides whether to cut and fills in the code and the cut data; when it declines,
// the empty Result goes back. The switch has cases only for codes above 5, so PrepareSplit must
// not accept a triangle that merely has an edge in the plane. S points into this face's own
// arrays, which therefore have to stay unchanged until BuildPieces returns.
PFace::Split_Result PTriangularFace::SplitFaceIfNecessary(const PFace &AOther, bool &AOtherSplit) {
  Split_Result Result;
  Plane_Intersection c1 = 0;
  PSplitSource S;
  if (!PrepareSplit(*this, AOther, AOtherSplit, c1, S.Q, S.R, S.TQ, S.TR, S.CutFlag))
    return Result;
  const PCutEnds Ends = TriangleCut(c1);
  S.Vertices = Vertices;
  S.VertexNormals = VertexNormals;
  S.EdgeFlags = EdgeFlags;
  S.Count = 3;
  S.Normal = &Normal;
  S.QEnd = Ends.First;
  S.REnd = Ends.Second;
  PPieceRefs First{0, {}}, Second{0, {}};
  switch (c1) {
  // V1 is alone on its side, with Q on edge 0 and R on edge 1. Walking round V0, Q, V1, R, V2
  // gives the triangle Q, V1, R and the quadrangle V0, Q, R, V2; each list keeps the winding of
  // the whole, so the pieces can carry its Normal.
  case 6:
    First = {3, {RefQ, 1, RefR}};
    Second = {4, {0, RefQ, RefR, 2}};
    break;
  case 12:
    First = {3, {0, RefQ, RefR}};
    Second = {4, {RefQ, 1, 2, RefR}};
    break;
  case 13:
    First = {3, {RefQ, 2, RefR}};
    Second = {4, {0, 1, RefQ, RefR}};
    break;
  // The plane passes through V2, so the cut ends at an existing corner and both pieces are
  // triangles; the lists name corner 2 instead of R.
  case 14:
    First = {3, {0, RefQ, 2}};
    Second = {3, {RefQ, 1, 2}};
    break;
  case 17:
    First = {3, {0, 1, RefR}};
    Second = {3, {0, RefR, 2}};
    break;
  case 22:
    First = {3, {0, 1, RefR}};
    Second = {3, {1, 2, RefR}};
    break;
  default:
    RVL_UNREACHABLE();
  }
  return BuildPieces(S, First, Second, PPieceRefs{0, {}});
}

void PTriangularFace::Draw(bool ANormals, bool ASmooth) {
  if (ANormals && ASmooth) {
    for (int i = 0; i < 3; ++i) {
      glNormal3dv(VertexNormals[i]);
      glVertex3dv(Vertices[i]);
    }
    return;
  }
  // One normal is enough here, since OpenGL applies the current normal to every vertex that
  // follows. ASmooth has no effect without ANormals.
  if (ANormals)
    glNormal3dv(Normal);
  for (const Vector3D &V : Vertices)
    glVertex3dv(V);
}

void PTriangularFace::AddTo(PCSGEvaluator &AEvaluator) {
  AEvaluator.TriangularFaces.push_back(this);
}

// Reversing the winding and negating Normal belong together, as the cross product of the edges
// must keep pointing along Normal. Centre needs no update because the mean of three corners does
// not depend on their order.
void PTriangularFace::InvertNormal() {
  std::swap(Vertices[0], Vertices[2]);
  std::swap(VertexNormals[0], VertexNormals[2]);
  for (Vector3D &N : VertexNormals)
    N = -N;
  PFace::InvertNormal();
}

double PTriangularFace::MaxX() const {
  return std::max(Vertices[0][0], std::max(Vertices[1][0], Vertices[2][0]));
}
double PTriangularFace::MinX() const {
  return std::min(Vertices[0][0], std::min(Vertices[1][0], Vertices[2][0]));
}
double PTriangularFace::MaxY() const {
  return std::max(Vertices[0][1], std::max(Vertices[1][1], Vertices[2][1]));
}
double PTriangularFace::MinY() const {
  return std::min(Vertices[0][1], std::min(Vertices[1][1], Vertices[2][1]));
}
double PTriangularFace::MaxZ() const {
  return std::max(Vertices[0][2], std::max(Vertices[1][2], Vertices[2][2]));
}
double PTriangularFace::MinZ() const {
  return std::min(Vertices[0][2], std::min(Vertices[1][2], Vertices[2][2]));
}

// Gives the codes of CheckPlaneIntersection except when all three corners lie on the plane, where
// it may still choose an edge. The distances are kept because that choice compares them.
PFace::Plane_Intersection PTriangularFace::GetIntersectionWitFacePlane(const PFace *AOther,
                                                                       Vector3D &APoint1,
                                                                       Vector3D &APoint2) {
  RVL_CHECK(AOther != nullptr);
  double d[3];
  int s[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = PlaneDistance(Vertices[i], *AOther);
    s[i] = d[i] > PlaneTolerance ? 1 : (d[i] < -PlaneTolerance ? -1 : 0);
  }
  Plane_Intersection Code = TriangleCodes[(s[0] + 1) * 9 + (s[1] + 1) * 3 + (s[2] + 1)];
  if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
    // A face lying in the plane: none when the planes are alike, else the edge nearest to it.
    if (std::fabs(Normal * AOther->Normal) >= 0.5)
      return 0;
    // The edge joining the two corners with the smallest distances wins: with distances 3e-6, 1e-6
    // and 8e-6, V1 is nearest and V0 next, which gives code 1, the edge V0V1.
    const double a0 = std::fabs(d[0]), a1 = std::fabs(d[1]), a2 = std::fabs(d[2]);
    if (a0 <= a1 && a0 <= a2)
      Code = a1 <= a2 ? 1 : 3;
    else if (a1 <= a0 && a1 <= a2)
      Code = a0 <= a2 ? 1 : 2;
    else
      Code = a1 < a0 ? 2 : 3;
  }
  if (Code == 0)
    return 0;
  double t1 = 0.0, t2 = 0.0;
  CutEnds(TriangleCut(Code), Vertices, 3, *AOther, APoint1, APoint2, t1, t2);
  return Code;
}

} // namespace RVL
