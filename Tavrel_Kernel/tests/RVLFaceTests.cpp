#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

// The corners, vertex normals and edge flags of either kind of face.
struct PCorners {
  std::vector<Vector3D> V, N;
  std::vector<bool> E;
};

PCorners CornersOf(const PFace &F) {
  PCorners C;
  if (const auto *T = dynamic_cast<const PTriangularFace *>(&F)) {
    for (int i = 0; i < 3; ++i) {
      C.V.push_back(T->Vertices[i]);
      C.N.push_back(T->VertexNormals[i]);
      C.E.push_back(T->EdgeFlags[i]);
    }
  } else {
    const auto &Q = dynamic_cast<const PQuadrangularFace &>(F);
    for (int i = 0; i < 4; ++i) {
      C.V.push_back(Q.Vertices[i]);
      C.N.push_back(Q.VertexNormals[i]);
      C.E.push_back(Q.EdgeFlags[i]);
    }
  }
  return C;
}

char KindOf(const PFace *F) {
  if (F == nullptr)
    return '-';
  return dynamic_cast<const PTriangularFace *>(F) != nullptr ? 'T' : 'Q';
}

double Area(const PCorners &C) {
  Vector3D A;
  for (std::size_t i = 1; i + 1 < C.V.size(); ++i)
    A += (C.V[i] - C.V[0]) ^ (C.V[i + 1] - C.V[0]);
  return A.Length() / 2;
}

Vector3D Unit(Vector3D v) { return v.Normalize(); }

// The parameter of X on the segment A->B, or -1 when X is not on it.
double OnSegment(const Vector3D &X, const Vector3D &A, const Vector3D &B) {
  const Vector3D e = B - A;
  if (((X - A) ^ e).Length() > 1e-9)
    return -1.0;
  const double t = ((X - A) * e) / (e * e);
  return t >= -1e-12 && t <= 1 + 1e-12 ? t : -1.0;
}

void ExpectPointNear(const Vector3D &a, const Vector3D &b, double tol = 1e-9) {
  EXPECT_LT((a - b).Length(), tol) << a << " vs " << b;
}

// A vertical face in the plane Normal · (x, y, 0) = Offset, long enough to cut any unit face
// lying in z = 0 from end to end.
std::unique_ptr<PQuadrangularFace> Cutter(const Vector3D &LineNormal, double Offset,
                                          double HalfLength = 5.0) {
  Vector3D n = LineNormal;
  n.Normalize();
  const Vector3D P = n * (Offset / LineNormal.Length());
  const Vector3D d(-n[1], n[0], 0.0), z(0, 0, 1);
  auto G = std::make_unique<PQuadrangularFace>();
  G->Vertices[0] = P - HalfLength * d - z;
  G->Vertices[1] = P + HalfLength * d - z;
  G->Vertices[2] = P + HalfLength * d + z;
  G->Vertices[3] = P - HalfLength * d + z;
  G->Normal = n;
  G->Centre = (G->Vertices[0] + G->Vertices[1] + G->Vertices[2]) / 3.0;
  return G;
}

// The unit triangle and the unit square in z = 0, facing +z, with distinct unit vertex normals
// and edge flags, so that a piece that takes the wrong one shows.
std::unique_ptr<PTriangularFace> UnitTriangle() {
  auto F = std::make_unique<PTriangularFace>();
  F->Vertices[0] = Vector3D(0, 0, 0);
  F->Vertices[1] = Vector3D(1, 0, 0);
  F->Vertices[2] = Vector3D(0, 1, 0);
  F->VertexNormals[0] = Vector3D(0, 0, 1);
  F->VertexNormals[1] = Vector3D(0.6, 0, 0.8);
  F->VertexNormals[2] = Vector3D(0, 0.6, 0.8);
  F->EdgeFlags[0] = true;
  F->EdgeFlags[1] = false;
  F->EdgeFlags[2] = true;
  F->Normal = Vector3D(0, 0, 1);
  F->Centre = Vector3D(1.0 / 3, 1.0 / 3, 0);
  return F;
}

std::unique_ptr<PQuadrangularFace> UnitSquare() {
  auto F = std::make_unique<PQuadrangularFace>();
  F->Vertices[0] = Vector3D(0, 0, 0);
  F->Vertices[1] = Vector3D(1, 0, 0);
  F->Vertices[2] = Vector3D(1, 1, 0);
  F->Vertices[3] = Vector3D(0, 1, 0);
  F->VertexNormals[0] = Vector3D(0, 0, 1);
  F->VertexNormals[1] = Vector3D(0.6, 0, 0.8);
  F->VertexNormals[2] = Vector3D(0, 0.6, 0.8);
  F->VertexNormals[3] = Vector3D(-0.6, 0, 0.8);
  F->EdgeFlags[0] = true;
  F->EdgeFlags[1] = false;
  F->EdgeFlags[2] = true;
  F->EdgeFlags[3] = false;
  F->Normal = Vector3D(0, 0, 1);
  F->Centre = Vector3D(2.0 / 3, 1.0 / 3, 0);
  return F;
}

// Checks every rule a piece of a split obeys, from the geometry alone: it lies on one side of
// the cutting plane, its corners are corners of the split face or points of the cut on its
// boundary, its normals are kept or blended, its edge flags come from the split face's edge it
// lies on, from the cut, or are false on a diagonal.
void CheckPieces(const PFace &F, const PFace &G, const PFace::Split_Result &R, bool CutFlag) {
  const PCorners S = CornersOf(F);
  const int n = static_cast<int>(S.V.size());
  double PiecesArea = 0.0;
  for (const PFace *P : {R.First, R.Second, R.Third}) {
    if (P == nullptr)
      continue;
    const PCorners C = CornersOf(*P);
    const int m = static_cast<int>(C.V.size());
    PiecesArea += Area(C);
    EXPECT_EQ(P->Normal, F.Normal);
    ExpectPointNear(P->Centre, (C.V[0] + C.V[1] + C.V[2]) / 3.0, 1e-12);
    EXPECT_EQ(P->Model, nullptr);
    EXPECT_FALSE(P->MarkedForRemoval);
    EXPECT_FALSE(P->Taken);
    EXPECT_GT(((C.V[1] - C.V[0]) ^ (C.V[2] - C.V[0])) * F.Normal, 0.0) << "winding";
    int Side = 0;
    for (int k = 0; k < m; ++k) {
      const double d = (C.V[k] - G.Centre) * G.Normal;
      if (std::fabs(d) > 1e-9) {
        const int s = d > 0 ? 1 : -1;
        EXPECT_TRUE(Side == 0 || Side == s) << "piece on both sides of the cut";
        Side = s;
      }
      // Its normal: kept at a corner of the split face, blended on an edge.
      bool Found = false;
      for (int i = 0; i < n && !Found; ++i)
        if ((C.V[k] - S.V[i]).Length() < 1e-12) {
          Found = true;
          EXPECT_EQ(C.N[k], S.N[i]);
        }
      for (int i = 0; i < n && !Found; ++i) {
        const double t = OnSegment(C.V[k], S.V[i], S.V[(i + 1) % n]);
        if (t >= 0) {
          Found = true;
          EXPECT_NEAR(d, 0.0, 1e-9);
          ExpectPointNear(C.N[k], (1 - t) * Unit(S.N[i]) + t * Unit(S.N[(i + 1) % n]));
        }
      }
      EXPECT_TRUE(Found) << "corner " << C.V[k] << " not on the split face's boundary";
    }
    for (int k = 0; k < m; ++k) {
      const Vector3D &A = C.V[k], &B = C.V[(k + 1) % m];
      int Edge = -1;
      for (int i = 0; i < n; ++i)
        if (OnSegment(A, S.V[i], S.V[(i + 1) % n]) >= 0 &&
            OnSegment(B, S.V[i], S.V[(i + 1) % n]) >= 0)
          Edge = i;
      const bool OnCut = std::fabs((A - G.Centre) * G.Normal) < 1e-9 &&
                         std::fabs((B - G.Centre) * G.Normal) < 1e-9;
      const bool Expected = Edge >= 0 ? static_cast<bool>(S.E[static_cast<std::size_t>(Edge)])
                                      : (OnCut ? CutFlag : false);
      EXPECT_EQ(C.E[static_cast<std::size_t>(k)], Expected) << "edge " << k;
    }
  }
  if (R.First != nullptr) {
    EXPECT_NEAR(PiecesArea, Area(S), 1e-12);
  }
}

struct PSplitCase {
  const char *Name;
  bool Square;
  Vector3D LineNormal;
  double Offset;
  int Code;
  const char *Pieces; // kinds of First, Second, Third; "---" for no split
};

class FaceSplitTest : public ::testing::TestWithParam<PSplitCase> {};

TEST_P(FaceSplitTest, PiecesFollowTheCode) {
  const PSplitCase &c = GetParam();
  std::unique_ptr<PFace> F;
  if (c.Square)
    F = UnitSquare();
  else
    F = UnitTriangle();
  const auto G = Cutter(c.LineNormal, c.Offset);
  EXPECT_EQ(F->CheckPlaneIntersection(*G), c.Code);
  bool OtherSplit = true;
  const PFace::Split_Result R = F->SplitFaceIfNecessary(*G, OtherSplit);
  std::unique_ptr<PFace> Owned[3] = {std::unique_ptr<PFace>(R.First),
                                     std::unique_ptr<PFace>(R.Second),
                                     std::unique_ptr<PFace>(R.Third)};
  EXPECT_EQ(std::string({KindOf(R.First), KindOf(R.Second), KindOf(R.Third)}), c.Pieces);
  // The square's plane cuts the long cutter through, unless the square only touches it.
  EXPECT_EQ(OtherSplit, c.Code != 0);
  CheckPieces(*F, *G, R, true);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FaceSplitTest,
    ::testing::Values(PSplitCase{"T6", false, Vector3D(1, 0, 0), 0.5, 6, "TQ-"},
                      PSplitCase{"T12", false, Vector3D(1, 1, 0), 0.5, 12, "TQ-"},
                      PSplitCase{"T13", false, Vector3D(0, 1, 0), 0.5, 13, "TQ-"},
                      PSplitCase{"T14", false, Vector3D(1, 0.5, 0), 0.5, 14, "TT-"},
                      PSplitCase{"T17", false, Vector3D(1, -1, 0), 0.0, 17, "TT-"},
                      PSplitCase{"T22", false, Vector3D(0.5, 1, 0), 0.5, 22, "TT-"},
                      PSplitCase{"T1", false, Vector3D(0, 1, 0), 0.0, 1, "---"},
                      PSplitCase{"T0", false, Vector3D(1, 0, 0), 2.0, 0, "---"},
                      PSplitCase{"T0Corner", false, Vector3D(1, 0, 0), 1.0, 0, "---"},
                      PSplitCase{"Q6", true, Vector3D(1, -1, 0), 0.5, 6, "TQT"},
                      PSplitCase{"Q7", true, Vector3D(1, 0, 0), 0.5, 7, "QQ-"},
                      PSplitCase{"Q8", true, Vector3D(1, 1, 0), 0.5, 8, "TQT"},
                      PSplitCase{"Q9", true, Vector3D(1, 1, 0), 1.5, 9, "TQT"},
                      PSplitCase{"Q10", true, Vector3D(0, 1, 0), 0.5, 10, "QQ-"},
                      PSplitCase{"Q11", true, Vector3D(-1, 1, 0), 0.5, 11, "TQT"},
                      PSplitCase{"Q14", true, Vector3D(1, -0.5, 0), 0.5, 14, "TQ-"},
                      PSplitCase{"Q15", true, Vector3D(1, 0.5, 0), 0.5, 15, "TQ-"},
                      PSplitCase{"Q16", true, Vector3D(0.5, 1, 0), 1.0, 16, "TQ-"},
                      PSplitCase{"Q17", true, Vector3D(-0.5, 1, 0), 0.0, 17, "TQ-"},
                      PSplitCase{"Q18", true, Vector3D(2, -1, 0), 0.0, 18, "TQ-"},
                      PSplitCase{"Q19", true, Vector3D(1, 0.5, 0), 1.0, 19, "TQ-"},
                      PSplitCase{"Q20", true, Vector3D(0.5, 1, 0), 0.5, 20, "TQ-"},
                      PSplitCase{"Q21", true, Vector3D(0.5, -1, 0), -0.5, 21, "TQ-"},
                      PSplitCase{"Q23", true, Vector3D(1, -1, 0), 0.0, 23, "TT-"},
                      PSplitCase{"Q24", true, Vector3D(1, 1, 0), 1.0, 24, "TT-"},
                      PSplitCase{"Q1", true, Vector3D(0, 1, 0), 0.0, 1, "---"},
                      PSplitCase{"Q0", true, Vector3D(0, 1, 0), -1.0, 0, "---"}),
    [](const ::testing::TestParamInfo<PSplitCase> &info) { return info.param.Name; });

// Every sign pattern of the three corners of a triangle against a plane. With the corners on
// the axes and the plane through the origin, the plane's normal (d0, d1, d2) puts corner i at
// the signed distance di.
TEST(FaceTest, TriangleCodeOfEverySignPattern) {
  struct PPattern {
    const char *Signs;
    int Code;
  };
  const PPattern Patterns[] = {
      {"-+-", 6},  {"+-+", 6},  {"-++", 12}, {"+--", 12}, {"--+", 13}, {"++-", 13}, {"-+0", 14},
      {"+-0", 14}, {"0-+", 17}, {"0+-", 17}, {"-0+", 22}, {"+0-", 22}, {"00-", 1},  {"00+", 1},
      {"-00", 2},  {"+00", 2},  {"0-0", 3},  {"0+0", 3},  {"---", 0},  {"+++", 0},  {"--0", 0},
      {"-0-", 0},  {"0--", 0},  {"0++", 0},  {"+0+", 0},  {"++0", 0},  {"000", 0}};
  PTriangularFace F;
  F.Vertices[0] = Vector3D(1, 0, 0);
  F.Vertices[1] = Vector3D(0, 1, 0);
  F.Vertices[2] = Vector3D(0, 0, 1);
  for (const PPattern &p : Patterns) {
    SCOPED_TRACE(p.Signs);
    PTriangularFace Plane;
    for (int i = 0; i < 3; ++i)
      Plane.Normal[i] = p.Signs[i] == '+' ? 0.5 : (p.Signs[i] == '-' ? -0.5 : 0.0);
    EXPECT_EQ(F.CheckPlaneIntersection(Plane), p.Code);
  }
  // Within 1e-5 of the plane counts as on it.
  PTriangularFace Plane;
  Plane.Normal = Vector3D(0.5, -0.5, 0.000001);
  EXPECT_EQ(F.CheckPlaneIntersection(Plane), 14);
  Plane.Normal = Vector3D(0.5, -0.5, 0.00002);
  EXPECT_EQ(F.CheckPlaneIntersection(Plane), 6);
}

TEST(FaceTest, CodesAFaceNeverGetsFailTheCheck) {
  const auto T = UnitTriangle();
  const auto Q = UnitSquare();
  const auto G = Cutter(Vector3D(1, 0, 0), 0.5);
  Vector3D a, b;
  double s = 0, t = 0;
  for (int Code : {0, 4, 5, 7, 23, 25})
    EXPECT_THROW(T->GetIntersectionWithFacePlane(a, b, s, t, *G, Code), EAssertionFailed) << Code;
  for (int Code : {0, 3, 12, 13, 22, 25})
    EXPECT_THROW(Q->GetIntersectionWithFacePlane(a, b, s, t, *G, Code), EAssertionFailed) << Code;
}

TEST(FaceTest, CrossingNormalIsTheBlendOfTheUnitEndNormals) {
  auto F = UnitTriangle();
  F->VertexNormals[1] = Vector3D(0, 0, 3); // not unit: blended after scaling
  const auto G = Cutter(Vector3D(1, 0, 0), 0.25);
  bool OtherSplit = false;
  const PFace::Split_Result R = F->SplitFaceIfNecessary(*G, OtherSplit);
  std::unique_ptr<PFace> a(R.First), b(R.Second);
  ASSERT_NE(R.Second, nullptr);
  const auto &Quad = dynamic_cast<const PQuadrangularFace &>(*R.Second); // (V0, q, r, V2)
  ExpectPointNear(Quad.Vertices[1], Vector3D(0.25, 0, 0));
  ExpectPointNear(Quad.VertexNormals[1], 0.75 * Vector3D(0, 0, 1) + 0.25 * Vector3D(0, 0, 1));
  const auto &Tri = dynamic_cast<const PTriangularFace &>(*R.First); // (q, V1, r)
  EXPECT_EQ(Tri.VertexNormals[0], Quad.VertexNormals[1]);
  EXPECT_EQ(Tri.VertexNormals[2], Quad.VertexNormals[2]);
}

TEST(FaceTest, CutsApartOnTheCommonLineSplitNothing) {
  const auto F = UnitSquare();
  // The planes cross and the boxes overlap, but the cutter's cut along x = 0.5, z = 0 runs from
  // y = 1.1 to 2, beyond the square's from 0 to 1.
  PQuadrangularFace G;
  G.Vertices[0] = Vector3D(0.5, 1.8, -1);
  G.Vertices[1] = Vector3D(0.5, 2, -1);
  G.Vertices[2] = Vector3D(0.5, 2, 1);
  G.Vertices[3] = Vector3D(0.5, 0.4, 1);
  G.Normal = Vector3D(1, 0, 0);
  G.Centre = (G.Vertices[0] + G.Vertices[1] + G.Vertices[2]) / 3.0;
  bool OtherSplit = false;
  PFace::Split_Result R = F->SplitFaceIfNecessary(G, OtherSplit);
  EXPECT_EQ(R.First, nullptr);
  EXPECT_TRUE(OtherSplit); // the square's plane still cuts through the cutter
  // Moved so that the cuts touch within the tolerance, they split.
  for (int i = 0; i < 4; ++i)
    G.Vertices[i][1] -= 0.1 - 1e-7;
  G.Centre = (G.Vertices[0] + G.Vertices[1] + G.Vertices[2]) / 3.0;
  R = F->SplitFaceIfNecessary(G, OtherSplit);
  std::unique_ptr<PFace> a(R.First), b(R.Second), c(R.Third);
  EXPECT_NE(R.First, nullptr);
  // Boxes apart: nothing is classified at all.
  for (int i = 0; i < 4; ++i)
    G.Vertices[i][0] += 5.0;
  G.Centre = (G.Vertices[0] + G.Vertices[1] + G.Vertices[2]) / 3.0;
  R = F->SplitFaceIfNecessary(G, OtherSplit);
  EXPECT_EQ(R.First, nullptr);
  EXPECT_FALSE(OtherSplit);
}

TEST(FaceTest, ShorterCutOfTheOtherFaceLeavesTheCutFlagFalse) {
  const auto F = UnitSquare();
  auto G = Cutter(Vector3D(1, 0, 0), 0.5, 0.3); // its cut runs from y = 0.2 to 0.8
  for (int i = 0; i < 4; ++i)
    G->Vertices[i][1] += 0.5;
  G->Centre = (G->Vertices[0] + G->Vertices[1] + G->Vertices[2]) / 3.0;
  bool OtherSplit = false;
  const PFace::Split_Result R = F->SplitFaceIfNecessary(*G, OtherSplit);
  std::unique_ptr<PFace> a(R.First), b(R.Second), c(R.Third);
  ASSERT_NE(R.First, nullptr);
  EXPECT_TRUE(OtherSplit);
  CheckPieces(*F, *G, R, false);
}

TEST(FaceTest, RayResults) {
  const auto T = UnitTriangle(); // normal +z
  const Vector3D Up(0, 0, 1);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.2, 0.2, -1), Up), PFace::riBackHit);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.2, 0.2, 1), -Up), PFace::riFrontHit);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.2, 0.2, 1), Up), PFace::riAborted);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.8, 0.8, -1), Up), PFace::riNone);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.2, 0.2, 1), Vector3D(1, 0, 0)), PFace::riNone);
  // An origin in the face's plane is at t = 0: a hit, its side read from Centre.
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.2, 0.2, 0), Up), PFace::riFrontHit);
  // A line through the shared edge hits both triangles; through a corner it hits too.
  PTriangularFace Other;
  Other.Vertices[0] = Vector3D(1, 0, 0);
  Other.Vertices[1] = Vector3D(1, 1, 0);
  Other.Vertices[2] = Vector3D(0, 1, 0);
  Other.Normal = Up;
  Other.Centre = Vector3D(2.0 / 3, 2.0 / 3, 0);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.5, 0.5, -1), Up), PFace::riBackHit);
  EXPECT_EQ(Other.CheckRayIntersection(Vector3D(0.5, 0.5, -1), Up), PFace::riBackHit);
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(1, 0, -1), Up), PFace::riBackHit);
  // The direction need not be unit.
  EXPECT_EQ(T->CheckRayIntersection(Vector3D(0.2, 0.2, -1), 0.001 * Up), PFace::riBackHit);

  const auto Q = UnitSquare();
  EXPECT_EQ(Q->CheckRayIntersection(Vector3D(0.9, 0.1, -1), Up), PFace::riBackHit);  // first half
  EXPECT_EQ(Q->CheckRayIntersection(Vector3D(0.1, 0.9, 1), -Up), PFace::riFrontHit); // second
  EXPECT_EQ(Q->CheckRayIntersection(Vector3D(0.5, 0.5, 1), Up), PFace::riAborted);   // diagonal
  EXPECT_EQ(Q->CheckRayIntersection(Vector3D(1.5, 0.5, -1), Up), PFace::riNone);
  EXPECT_EQ(Q->CheckRayIntersection(Vector3D(0.5, 0.5, 1), Vector3D(0, 1, 0)), PFace::riNone);
}

TEST(FaceTest, InvertNormalTwiceRestoresTheFace) {
  const auto T = UnitTriangle();
  PTriangularFace Copy(*T);
  Copy.InvertNormal();
  EXPECT_EQ(Copy.Vertices[0], T->Vertices[2]);
  EXPECT_EQ(Copy.VertexNormals[0], -T->VertexNormals[2]);
  EXPECT_EQ(Copy.VertexNormals[1], -T->VertexNormals[1]);
  EXPECT_EQ(Copy.Normal, -T->Normal);
  EXPECT_EQ(Copy.Centre, T->Centre);
  EXPECT_GT(((Copy.Vertices[1] - Copy.Vertices[0]) ^ (Copy.Vertices[2] - Copy.Vertices[0])) *
                Copy.Normal,
            0.0);
  Copy.InvertNormal();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Copy.Vertices[i], T->Vertices[i]);
    EXPECT_EQ(Copy.VertexNormals[i], T->VertexNormals[i]);
    EXPECT_EQ(Copy.EdgeFlags[i], T->EdgeFlags[i]);
  }
  EXPECT_EQ(Copy.Normal, T->Normal);

  const auto Q = UnitSquare();
  std::unique_ptr<PFace> Clone(Q->Clone());
  auto &R = dynamic_cast<PQuadrangularFace &>(*Clone);
  R.InvertNormal();
  ExpectPointNear(R.Centre, (Q->Vertices[3] + Q->Vertices[2] + Q->Vertices[1]) / 3.0, 1e-15);
  EXPECT_EQ(R.Vertices[0], Q->Vertices[3]);
  EXPECT_EQ(R.Vertices[1], Q->Vertices[2]);
  EXPECT_EQ(R.EdgeFlags[1], Q->EdgeFlags[1]);
  R.InvertNormal();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(R.Vertices[i], Q->Vertices[i]);
    EXPECT_EQ(R.VertexNormals[i], Q->VertexNormals[i]);
  }
  ExpectPointNear(R.Centre, Q->Centre, 1e-15);
}

TEST(FaceTest, CloneCopiesEveryField) {
  int Dummy = 0;
  auto T = UnitTriangle();
  T->Model = reinterpret_cast<PModel *>(&Dummy);
  T->MarkedForRemoval = true;
  T->Taken = true;
  std::unique_ptr<PFace> C(T->Clone());
  const auto &U = dynamic_cast<const PTriangularFace &>(*C);
  EXPECT_EQ(U.Model, T->Model);
  EXPECT_TRUE(U.MarkedForRemoval);
  EXPECT_TRUE(U.Taken);
  EXPECT_EQ(U.EdgeFlags[1], false);
  EXPECT_EQ(U.VertexNormals[2], T->VertexNormals[2]);
  EXPECT_EQ(U.MaxX(), 1.0);
  EXPECT_EQ(U.MinY(), 0.0);
}

TEST(FaceTest, OrderOfTwoPointsAlongASegment) {
  PTriangularFace F;
  const Vector3D A(0, 0, 0), B(10, 0, 0);
  struct PCase {
    double x, y;
    int Order;
  };
  const PCase Cases[] = {{-3, -1, 0}, {11, 12, 1}, {2, 5, 2}, {-1, 5, 3},
                         {5, 12, 4},  {-1, 12, 5}, {5, 2, 2}};
  for (const PCase &c : Cases) {
    SCOPED_TRACE(c.x);
    Vector3D X(c.x, 0, 0), Y(c.y, 0, 0);
    EXPECT_EQ(F.Order(A, B, X, Y), c.Order);
    EXPECT_LE(X[0], Y[0]);
  }
  PTriangularFace Plane;
  Plane.Centre = Vector3D(0, 0, 1);
  Plane.Normal = Vector3D(0, 0, 2);
  EXPECT_EQ(F.DistanceToPlane(Vector3D(5, 5, 3), Plane), 4.0);
}

TEST(FaceTest, ClassifyAndCutInOneStep) {
  auto T = UnitTriangle();
  const auto G = Cutter(Vector3D(1, 0, 0), 0.5);
  Vector3D a(9, 9, 9), b(9, 9, 9);
  EXPECT_EQ(T->GetIntersectionWitFacePlane(G.get(), a, b), 6);
  ExpectPointNear(a, Vector3D(0.5, 0, 0));
  ExpectPointNear(b, Vector3D(0.5, 0.5, 0));
  // A face lying in a plane at right angles to its own: the edge nearest the plane.
  PTriangularFace Flat;
  Flat.Centre = Vector3D(0, 0, 0);
  Flat.Normal = Vector3D(0, 0, 1); // the triangle lies in it
  auto Tilted = UnitTriangle();
  Tilted->Normal = Vector3D(1, 0, 0);
  EXPECT_EQ(Tilted->GetIntersectionWitFacePlane(&Flat, a, b), 1);
  // Parallel planes give 0 and leave the points alone.
  a = b = Vector3D(7, 7, 7);
  EXPECT_EQ(T->GetIntersectionWitFacePlane(&Flat, a, b), 0);
  EXPECT_EQ(a, Vector3D(7, 7, 7));

  auto Q = UnitSquare();
  const auto H = Cutter(Vector3D(-0.5, 1, 0), 0.0); // code 17: V0 on the plane, E1 crosses
  EXPECT_EQ(Q->GetIntersectionWitFacePlane(H.get(), a, b), 17);
  ExpectPointNear(a, Vector3D(1, 0.5, 0)); // the crossing comes first here
  ExpectPointNear(b, Vector3D(0, 0, 0));
}

} // namespace
} // namespace RVL
