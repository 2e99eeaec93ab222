#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGOperations.h"

#include "RVLItemTestDoubles.h"
#include "RVLMeshTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cmath>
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
    ::testing::Values(
        POperandsCase{"BoxBox", Box({0, 0, 0}, {2, 2, 2}, 3), Box({1, 1, 1}, {3, 3, 3}, 3)},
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
  for (Op Operation : {PCSGOperations::boMerge, PCSGOperations::boDifference,
                       PCSGOperations::boIntersection}) {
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

TEST(CSGOperationsTest, BoxesGiveTheirExactVolumes) {
  const PMeshMaker A = Box({0, 0, 0}, {2, 2, 2}, 3), B = Box({1, 1, 1}, {3, 3, 3}, 3);
  EXPECT_NEAR(Evaluate(PCSGOperations::boDifference, A, B).Volume, 7.0, 1e-9);
  EXPECT_NEAR(Evaluate(PCSGOperations::boIntersection, A, B).Volume, 1.0, 1e-9);
  EXPECT_NEAR(Evaluate(PCSGOperations::boMerge, A, B).Volume, 15.0, 1e-9);
  // A union keeps every face, also those inside the other box.
  EXPECT_EQ(Evaluate(PCSGOperations::boUnion, Box({0, 0, 0}, {2, 2, 2}, 1),
                     Box({1, 1, 1}, {3, 3, 3}, 1))
                .Faces,
            12u);
  // Disjoint boxes have no intersection.
  const PMeasures None =
      Evaluate(PCSGOperations::boIntersection, A, Box({5, 5, 5}, {6, 6, 6}, 1));
  EXPECT_EQ(None.Faces, 0u);
}

TEST(CSGOperationsTest, SphereOfABoxAndABoxOfASphere) {
  const double Pi = std::acos(-1.0);
  const PMeshMaker S = Sphere({0.013, 0.021, 0.034}, 1.0, 48, 24);
  const double SphereVolume = MeasureMesh(S).Volume;
  EXPECT_NEAR(SphereVolume, 4 * Pi / 3, 0.05);
  // An octant cut out of the sphere: close to 1/8 of it (the mesh is not exactly symmetric).
  const PMeshMaker Octant = Box({0.013, 0.021, 0.034}, {2, 2, 2}, 2);
  EXPECT_NEAR(Evaluate(PCSGOperations::boIntersection, S, Octant).Volume, SphereVolume / 8,
              0.01);
  EXPECT_NEAR(Evaluate(PCSGOperations::boDifference, S, Octant).Volume, SphereVolume * 7 / 8,
              0.01);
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
