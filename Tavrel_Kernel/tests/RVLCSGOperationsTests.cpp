#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGOperations.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <set>

namespace RVL {
namespace {

using MeshTest::AddBox;
using MeshTest::AddSphere;
using Op = PCSGOperations::Boolean_Operation;
using PMeshMaker = std::function<void(PFaces &)>;

struct PMeasures {
  std::size_t Faces = 0;
  double Volume = 0.0;
  Vector3D Area; // zero for a closed surface
  // Faces whose corners wind against their Normal.
  std::size_t Misturned = 0;
  bool Complemented = false;
  bool OpenMesh = false;
};

PMeasures Measure(const PFaces &Mesh) {
  PMeasures M;
  M.Faces = Mesh.Faces.size();
  MeshTest::Measure(Mesh.Faces, M.Volume, M.Area);
  for (const PFace *F : Mesh.Faces) {
    double Volume = 0.0;
    Vector3D Area;
    MeshTest::Measure(std::list<const PFace *>{F}, Volume, Area);
    M.Misturned += Area * F->Normal < 0.0;
  }
  M.Complemented = Mesh.Complemented;
  M.OpenMesh = Mesh.OpenMesh;
  return M;
}

PMeasures Evaluate(Op Operation, const PMeshMaker &A, const PMeshMaker &B) {
  PFaces Lhs, Rhs, Result;
  A(Lhs);
  B(Rhs);
  PProgressReporter Reporter;
  PCSGOperations Operations;
  Operations.Apply(Operation, Lhs, Rhs, Result, Reporter);
  EXPECT_TRUE(Rhs.Faces.empty());
  EXPECT_TRUE(Result.Faces.empty());
  EXPECT_FALSE(Result.Complemented || Result.OpenMesh || Rhs.Complemented || Rhs.OpenMesh);
  for (const PFace *F : Lhs.Faces) {
    EXPECT_FALSE(F->Taken);
    EXPECT_FALSE(F->MarkedForRemoval);
  }
  return Measure(Lhs);
}

PMeasures MeasureMesh(const PMeshMaker &A) {
  PFaces Mesh;
  A(Mesh);
  return Measure(Mesh);
}

PMeshMaker Box(Vector3D Lo, Vector3D Hi, int n) {
  return [=](PFaces &F) { AddBox(F.Faces, Lo, Hi, n, nullptr); };
}

PMeshMaker Sphere(Vector3D Centre, double Radius, int Slices, int Stacks) {
  return [=](PFaces &F) { AddSphere(F.Faces, Centre, Radius, Slices, Stacks, nullptr); };
}

// Corners within the plane tolerance of a cutting plane count as on it, so the cuts of two faces
// may leave slivers of that width open; a missing face leaves far more. A closed surface also
// faces one way throughout.
void ExpectClosed(const PMeasures &M) {
  EXPECT_LT(M.Area.Length(), 1e-5) << "open surface: vector area " << M.Area;
  EXPECT_EQ(M.Misturned, 0u);
}

struct POperandsCase {
  const char *Name;
  PMeshMaker A, B;
};

class CSGOperationsTest : public ::testing::TestWithParam<POperandsCase> {};

// For closed operands the pieces of each surface that the operations keep partition it: what a
// difference keeps of A plus what an intersection keeps is all of A, and B's part inside A
// appears once turned over and once as it is. So the volumes add up exactly, and every result
// is a closed surface.
TEST_P(CSGOperationsTest, VolumesAddUpAndResultsAreClosed) {
  const POperandsCase &c = GetParam();
  const PMeasures A = MeasureMesh(c.A), B = MeasureMesh(c.B);
  const PMeasures Difference = Evaluate(PCSGOperations::boDifference, c.A, c.B);
  const PMeasures Intersection = Evaluate(PCSGOperations::boIntersection, c.A, c.B);
  const PMeasures Merge = Evaluate(PCSGOperations::boMerge, c.A, c.B);
  const PMeasures Union = Evaluate(PCSGOperations::boUnion, c.A, c.B);
  for (const PMeasures *M : {&Difference, &Intersection, &Merge, &Union}) {
    ExpectClosed(*M);
    EXPECT_FALSE(M->Complemented);
    EXPECT_FALSE(M->OpenMesh);
  }
  const double Tolerance = 1e-9 * (A.Volume + B.Volume);
  EXPECT_NEAR(Difference.Volume + Intersection.Volume, A.Volume, Tolerance);
  EXPECT_NEAR(Merge.Volume + Intersection.Volume, A.Volume + B.Volume, Tolerance);
  EXPECT_NEAR(Union.Volume, A.Volume + B.Volume, Tolerance);
  EXPECT_EQ(Union.Faces, A.Faces + B.Faces);
  EXPECT_GT(Intersection.Volume, 0.0);
  EXPECT_GT(Difference.Volume, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CSGOperationsTest,
    ::testing::Values(POperandsCase{"BoxBox", Box({0, 0, 0}, {2, 2, 2}, 3),
                                    Box({1, 1, 1}, {3, 3, 3}, 3)},
                      POperandsCase{"SphereBox", Sphere({0.05, 0.02, 0.03}, 1.0, 32, 16),
                                    Box({0.11, -0.13, 0.07}, {2, 2, 2}, 2)},
                      POperandsCase{"BoxSphere", Box({0.11, -0.13, 0.07}, {2, 2, 2}, 2),
                                    Sphere({0.05, 0.02, 0.03}, 1.0, 32, 16)},
                      POperandsCase{"SphereSphere", Sphere({0, 0, 0}, 1.0, 24, 12),
                                    Sphere({0.73, 0.21, -0.17}, 0.8, 20, 10)}),
    [](const ::testing::TestParamInfo<POperandsCase> &info) { return info.param.Name; });

// The same operands give the same result wherever their faces lie in memory: here once made in
// their order and once made back to front, so that (with a heap that hands out rising addresses)
// the faces' addresses run against their order.
TEST(CSGOperationsTest, TheResultDoesNotDependOnTheFacesAddresses) {
  const PMeshMaker A = Sphere({0, 0, 0}, 1.0, 24, 12);
  const PMeshMaker B = Sphere({0.73, 0.21, -0.17}, 0.8, 20, 10);
  const auto BackToFront = [](PMeshMaker M) {
    return [M](PFaces &F) {
      PFaces Made;
      M(Made);
      for (auto It = Made.Faces.rbegin(); It != Made.Faces.rend(); ++It)
        F.Faces.push_front((*It)->Clone());
    };
  };
  for (Op Operation :
       {PCSGOperations::boMerge, PCSGOperations::boDifference, PCSGOperations::boIntersection}) {
    const PMeasures Forward = Evaluate(Operation, A, B);
    const PMeasures Backward = Evaluate(Operation, BackToFront(A), BackToFront(B));
    EXPECT_EQ(Backward.Faces, Forward.Faces) << "operation " << int(Operation);
    EXPECT_EQ(Backward.Volume, Forward.Volume) << "operation " << int(Operation);
  }
}

// The size of every operation's result for a table of operand pairs, and that the results of
// closed operands that do not touch along shared planes are closed: the cuts and the inside
// tests decide both, so any change in where faces are cut or how they are classified shows.
TEST(CSGOperationsTest, ResultSizesOfOperandPairs) {
  struct PCase {
    const char *Name;
    PMeshMaker A, B;
    bool Closed;
    std::size_t Union, Merge, Difference, Intersection;
  };
  const PCase Cases[] = {
      {"overlapping boxes", Box({0, 0, 0}, {2, 2, 2}, 3), Box({1, 1, 1}, {3, 3, 3}, 3), true, 108,
       114, 69, 24},
      {"boxes sharing two planes", Box({0, 0, 0}, {2, 2, 2}, 2), Box({1, 0, 1}, {3, 2, 3}, 2),
       false, 48, 40, 24, 8},
      {"sphere and box", Sphere({0.05, 0.02, 0.03}, 1.0, 32, 16),
       Box({0.11, -0.13, 0.07}, {2, 2, 2}, 2), true, 536, 597, 522, 133},
      {"spheres", Sphere({0, 0, 0}, 1.0, 24, 12), Sphere({0.73, 0.21, -0.17}, 0.8, 20, 10), true,
       488, 596, 491, 205},
      {"equal spheres, offset", Sphere({0, 0, 0}, 1.0, 44, 22),
       Sphere({0.53, 0.31, 0.22}, 1.0, 44, 22), true, 1936, 1900, 1381, 847},
      {"sphere inside a sphere", Sphere({0, 0, 0}, 1.0, 24, 12),
       Sphere({0.1, 0.1, 0.1}, 0.3, 12, 6), true, 360, 288, 360, 72},
      {"sphere through a slab", Sphere({0, 0, 0}, 1.0, 30, 15),
       Box({-2, -0.05, -2}, {2, 0.05, 2}, 4), true, 546, 804, 562, 240},
  };
  for (const PCase &c : Cases) {
    SCOPED_TRACE(c.Name);
    const struct {
      Op Operation;
      std::size_t Faces;
    } Results[] = {{PCSGOperations::boUnion, c.Union},
                   {PCSGOperations::boMerge, c.Merge},
                   {PCSGOperations::boDifference, c.Difference},
                   {PCSGOperations::boIntersection, c.Intersection}};
    for (const auto &r : Results) {
      SCOPED_TRACE(::testing::Message() << "operation " << int(r.Operation));
      const PMeasures M = Evaluate(r.Operation, c.A, c.B);
      EXPECT_EQ(M.Faces, r.Faces);
      if (c.Closed)
        ExpectClosed(M);
    }
  }
}

// A fingerprint of a result, face by face in its order: every corner, corner normal, edge flag,
// the face's Normal and Centre, bit for bit.
std::uint64_t Fingerprint(const std::list<PFace *> &Faces) {
  std::uint64_t Hash = 14695981039346656037ull;
  const auto Add = [&Hash](const void *Data, std::size_t Size) {
    const auto *Bytes = static_cast<const unsigned char *>(Data);
    for (std::size_t i = 0; i < Size; ++i)
      Hash = (Hash ^ Bytes[i]) * 1099511628211ull;
  };
  const auto AddVector = [&Add](const Vector3D &V) {
    for (int i = 0; i < 3; ++i) {
      const double d = V[i];
      Add(&d, sizeof d);
    }
  };
  const auto AddCorners = [&](const Vector3D *V, const Vector3D *N, const bool *Flags, int n) {
    Add(&n, sizeof n);
    for (int i = 0; i < n; ++i) {
      AddVector(V[i]);
      AddVector(N[i]);
      const unsigned char Flag = Flags[i] ? 1 : 0;
      Add(&Flag, 1);
    }
  };
  for (const PFace *F : Faces) {
    if (const auto *T = dynamic_cast<const PTriangularFace *>(F))
      AddCorners(T->Vertices, T->VertexNormals, T->EdgeFlags, 3);
    else if (const auto *Q = dynamic_cast<const PQuadrangularFace *>(F))
      AddCorners(Q->Vertices, Q->VertexNormals, Q->EdgeFlags, 4);
    AddVector(F->Normal);
    AddVector(F->Centre);
  }
  return Hash;
}

// Where the faces are cut, how the pieces are classified, the order they reach the result in and
// how often progress is reported stay exactly as they are whatever is done to make the
// operations faster: a fingerprint of each result and the count of notifications, for operands
// that cut each other in general position, along shared planes, through an open mesh and
// against a complemented one.
TEST(CSGOperationsTest, ResultsStayFaceForFace) {
  const PMeshMaker Plane = [](PFaces &F) {
    const Vector3D C[4] = {{-10, -10, 0.3}, {10, -10, 0.3}, {10, 10, 0.3}, {-10, 10, 0.3}};
    F.Faces.push_back(MeshTest::MakeFace(C, 4, Vector3D(0, 0, 1), nullptr));
    F.OpenMesh = true;
  };
  const PMeshMaker InverseBox = [](PFaces &F) {
    AddBox(F.Faces, Vector3D(0.4, 0.3, -0.2), Vector3D(2, 2, 2), 3, nullptr);
    for (PFace *Face : F.Faces)
      Face->InvertNormal();
    F.Complemented = true;
  };
  struct PCase {
    const char *Name;
    PMeshMaker A, B;
    std::uint64_t Merge, Difference, Intersection;
    int Notifications;
  };
  const PCase Cases[] = {
      {"equal spheres, offset", Sphere({0, 0, 0}, 1.0, 44, 22),
       Sphere({0.53, 0.31, 0.22}, 1.0, 44, 22), 443163175721518595ull, 5586667610451891926ull,
       857062934164430777ull, 12},
      {"sphere and box", Sphere({0.05, 0.02, 0.03}, 1.0, 32, 16),
       Box({0.11, -0.13, 0.07}, {2, 2, 2}, 2), 6161716368326636820ull, 4560953603622794538ull,
       14494682030979318443ull, 6},
      {"boxes sharing two planes", Box({0, 0, 0}, {2, 2, 2}, 2), Box({1, 0, 1}, {3, 2, 3}, 2),
       2169193684012008676ull, 4698543619969476565ull, 15970589487327758176ull, 6},
      {"sphere through a slab", Sphere({0, 0, 0}, 1.0, 30, 15),
       Box({-2, -0.05, -2}, {2, 0.05, 2}, 4), 14380693486945701454ull, 16530870469253180465ull,
       16412240889508123003ull, 9},
      {"box and a plane", Box({0, 0, 0}, {1, 1, 1}, 2), Plane, 91156422693933459ull,
       16320351258270337633ull, 16404611001185050628ull, 6},
      {"sphere and an inverse box", Sphere({0, 0, 0}, 1.0, 24, 12), InverseBox,
       15206475285370526066ull, 17198427529105681851ull, 12361277223935524724ull, 6},
  };
  for (const PCase &c : Cases) {
    SCOPED_TRACE(c.Name);
    int Notifications = 0;
    const struct {
      Op Operation;
      std::uint64_t Fingerprint;
    } Results[] = {{PCSGOperations::boMerge, c.Merge},
                   {PCSGOperations::boDifference, c.Difference},
                   {PCSGOperations::boIntersection, c.Intersection}};
    for (const auto &r : Results) {
      SCOPED_TRACE(::testing::Message() << "operation " << int(r.Operation));
      PFaces Lhs, Rhs, Result;
      c.A(Lhs);
      c.B(Rhs);
      PProgressReporter Reporter;
      Reporter.OnProgress = [&Notifications](PProgressReporter &) { ++Notifications; };
      PCSGOperations Operations;
      Operations.Apply(r.Operation, Lhs, Rhs, Result, Reporter);
      EXPECT_EQ(Fingerprint(Lhs.Faces), r.Fingerprint);
    }
    EXPECT_EQ(Notifications, c.Notifications);
  }
}

TEST(CSGOperationsTest, BoxesGiveTheirExactVolumes) {
  const PMeshMaker A = Box({0, 0, 0}, {2, 2, 2}, 3), B = Box({1, 1, 1}, {3, 3, 3}, 3);
  EXPECT_NEAR(Evaluate(PCSGOperations::boDifference, A, B).Volume, 7.0, 1e-9);
  EXPECT_NEAR(Evaluate(PCSGOperations::boIntersection, A, B).Volume, 1.0, 1e-9);
  EXPECT_NEAR(Evaluate(PCSGOperations::boMerge, A, B).Volume, 15.0, 1e-9);
  // A union keeps every face, also those inside the other box.
  EXPECT_EQ(
      Evaluate(PCSGOperations::boUnion, Box({0, 0, 0}, {2, 2, 2}, 1), Box({1, 1, 1}, {3, 3, 3}, 1))
          .Faces,
      12u);
  // Disjoint boxes have no intersection.
  const PMeasures None = Evaluate(PCSGOperations::boIntersection, A, Box({5, 5, 5}, {6, 6, 6}, 1));
  EXPECT_EQ(None.Faces, 0u);
}

TEST(CSGOperationsTest, SphereOfABoxAndABoxOfASphere) {
  const double Pi = std::acos(-1.0);
  const PMeshMaker S = Sphere({0.013, 0.021, 0.034}, 1.0, 48, 24);
  const double SphereVolume = MeasureMesh(S).Volume;
  EXPECT_NEAR(SphereVolume, 4 * Pi / 3, 0.05);
  // An octant cut out of the sphere: close to 1/8 of it (the mesh is not exactly symmetric).
  const PMeshMaker Octant = Box({0.013, 0.021, 0.034}, {2, 2, 2}, 2);
  EXPECT_NEAR(Evaluate(PCSGOperations::boIntersection, S, Octant).Volume, SphereVolume / 8, 0.01);
  EXPECT_NEAR(Evaluate(PCSGOperations::boDifference, S, Octant).Volume, SphereVolume * 7 / 8, 0.01);
  // A box with the sphere wholly inside: every box face and every sphere face, turned over.
  const PMeshMaker Big = Box({-2, -2, -2}, {2, 2, 2}, 2);
  const PMeasures Hollow = Evaluate(PCSGOperations::boDifference, Big, S);
  EXPECT_EQ(Hollow.Faces, MeasureMesh(Big).Faces + MeasureMesh(S).Faces);
  EXPECT_NEAR(Hollow.Volume, 64.0 - SphereVolume, 1e-9);
  ExpectClosed(Hollow);
}

TEST(CSGOperationsTest, FlagsOfTheResults) {
  const auto Inverse = [](PMeshMaker M) {
    return [M](PFaces &F) {
      M(F);
      for (PFace *Face : F.Faces)
        Face->InvertNormal();
      F.Complemented = true;
    };
  };
  const PMeshMaker A = Box({0, 0, 0}, {2, 2, 2}, 1), B = Box({1, 1, 1}, {3, 3, 3}, 1);
  // A minus an inverse B is A and B: the flags stay clear.
  const PMeasures AndB = Evaluate(PCSGOperations::boDifference, A, Inverse(B));
  EXPECT_FALSE(AndB.Complemented);
  EXPECT_NEAR(AndB.Volume, 1.0, 1e-9);
  // An inverse A minus B is the outside of both: complemented.
  const PMeasures Neither = Evaluate(PCSGOperations::boDifference, Inverse(A), B);
  EXPECT_TRUE(Neither.Complemented);
  EXPECT_TRUE(Evaluate(PCSGOperations::boIntersection, Inverse(A), Inverse(B)).Complemented);
  EXPECT_TRUE(Evaluate(PCSGOperations::boMerge, A, Inverse(B)).Complemented);
  EXPECT_FALSE(Evaluate(PCSGOperations::boIntersection, A, Inverse(B)).Complemented);
}

TEST(CSGOperationsTest, IntersectionWithAPlaneKeepsWhatLiesBehindIt) {
  // The plane z = 0.3, facing +z: its solid side is below.
  const PMeshMaker Plane = [](PFaces &F) {
    const Vector3D C[4] = {{-10, -10, 0.3}, {10, -10, 0.3}, {10, 10, 0.3}, {-10, 10, 0.3}};
    F.Faces.push_back(MeshTest::MakeFace(C, 4, Vector3D(0, 0, 1), nullptr));
    F.OpenMesh = true;
  };
  const PMeshMaker A = Box({0, 0, 0}, {1, 1, 1}, 2);
  const PMeasures Cut = Evaluate(PCSGOperations::boIntersection, A, Plane);
  EXPECT_TRUE(Cut.OpenMesh);
  EXPECT_FALSE(Cut.Complemented);
  // The box's faces below the plane, without the lid: its volume as if closed at z = 0.3 by
  // the plane's face, which the intersection keeps in part (the piece inside the box).
  EXPECT_NEAR(Cut.Volume, 0.3, 1e-9);
  ExpectClosed(Cut);
}

TEST(CSGOperationsTest, EmptyOperands) {
  const PMeshMaker Empty = [](PFaces &) {};
  const PMeshMaker A = Box({0, 0, 0}, {1, 1, 1}, 1);
  EXPECT_EQ(Evaluate(PCSGOperations::boUnion, Empty, A).Faces, 6u);
  EXPECT_EQ(Evaluate(PCSGOperations::boMerge, A, Empty).Faces, 6u);
  EXPECT_EQ(Evaluate(PCSGOperations::boDifference, A, Empty).Faces, 6u);
  EXPECT_EQ(Evaluate(PCSGOperations::boDifference, Empty, A).Faces, 0u);
  EXPECT_EQ(Evaluate(PCSGOperations::boIntersection, A, Empty).Faces, 0u);
  EXPECT_EQ(Evaluate(PCSGOperations::boIntersection, Empty, A).Faces, 0u);
}

TEST(CSGOperationsTest, ProgressIsReportedAndACancelStopsCleanly) {
  PFaces Lhs, Rhs, Result;
  AddSphere(Lhs.Faces, Vector3D(0, 0, 0), 1.0, 16, 8, nullptr);
  AddBox(Rhs.Faces, Vector3D(0.1, 0.1, 0.1), Vector3D(2, 2, 2), 2, nullptr);
  PProgressReporter Reporter;
  int Notifications = 0;
  Reporter.OnProgress = [&](PProgressReporter &R) {
    ++Notifications;
    R.SetCancel(true);
  };
  PCSGOperations Operations;
  Operations.Apply(PCSGOperations::boDifference, Lhs, Rhs, Result, Reporter);
  EXPECT_GE(Notifications, 1);
  EXPECT_TRUE(Rhs.Faces.empty());
  // What was kept before the cancel is a valid list of faces with clear flags (ASan checks
  // that nothing is lost or freed twice).
  for (const PFace *F : Lhs.Faces)
    EXPECT_FALSE(F->Taken);

  PFaces A, B, R2;
  AddBox(A.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 1, nullptr);
  AddBox(B.Faces, Vector3D(2, 2, 2), Vector3D(3, 3, 3), 1, nullptr);
  PProgressReporter Quiet;
  int Count = 0;
  Quiet.OnProgress = [&](PProgressReporter &) { ++Count; };
  Operations.Apply(PCSGOperations::boUnion, A, B, R2, Quiet);
  EXPECT_EQ(Count, 1); // one notification at the end of a small copying pass
}

TEST(CSGOperationsTest, HandOverKeepsTheResultsFlags) {
  TestDoubles::TestModel First("First"), Second("Second");
  PFaces Lhs;
  AddBox(Lhs.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 1, &Second);
  const Vector3D C[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Lhs.Faces.push_back(MeshTest::MakeFace(C, 3, Vector3D(0, 0, -1), &First));
  AddBox(Lhs.Faces, Vector3D(2, 0, 0), Vector3D(3, 1, 1), 1, &First);
  Lhs.OpenMesh = true;
  Lhs.Complemented = true;
  PCSGEvaluator Evaluator;
  PCSGOperations::HandOver(Lhs, Evaluator);
  EXPECT_TRUE(Lhs.Faces.empty());
  EXPECT_TRUE(Evaluator.OpenMesh);
  EXPECT_TRUE(Evaluator.Complemented);
  EXPECT_EQ(Evaluator.TriangularFaces.size(), 1u);
  ASSERT_EQ(Evaluator.QuadrangularFaces.size(), 12u);
  // Sorted into one run per model.
  std::set<const PModel *> Runs;
  const PModel *Last = nullptr;
  for (const PQuadrangularFace *F : Evaluator.QuadrangularFaces) {
    if (F->Model != Last) {
      EXPECT_TRUE(Runs.insert(F->Model).second);
    }
    Last = F->Model;
  }
  EXPECT_EQ(Runs.size(), 2u);
}

TEST(CSGOperationsTest, ResultMustStartEmpty) {
  PFaces Lhs, Rhs, Result;
  AddBox(Result.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 1, nullptr);
  PProgressReporter Reporter;
  PCSGOperations Operations;
  for (Op Operation : {PCSGOperations::boUnion, PCSGOperations::boMerge,
                       PCSGOperations::boDifference, PCSGOperations::boIntersection})
    EXPECT_THROW(Operations.Apply(Operation, Lhs, Rhs, Result, Reporter), EAssertionFailed);
  // The box's -x side, then its +x side: each lies behind the other's plane.
  PFace *MinusX = Result.Faces.front();
  PFace *PlusX = *std::next(Result.Faces.begin());
  MinusX->Normal.Normalize();
  EXPECT_TRUE(PCSGOperations::RhsInFrontOfLhs(MinusX, PlusX));
  EXPECT_FALSE(PCSGOperations::RhsInFrontOfLhs(MinusX, MinusX));
}

} // namespace
} // namespace RVL
