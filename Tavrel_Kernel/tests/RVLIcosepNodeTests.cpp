#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLIcosepNode.h"

#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace RVL {
namespace {

using MeshTest::AddBox;
using MeshTest::AddSphere;

// A triangle given by its three corners, facing along their winding.
PFace *Triangle(const Vector3D &a, const Vector3D &b, const Vector3D &c) {
  const Vector3D C[3] = {a, b, c};
  return MeshTest::MakeFace(C, 3, (b - a) ^ (c - a), nullptr);
}

// A face list made ready for the tree operations.
void Ready(PFaces &Faces) {
  PProgressReporter Reporter;
  Faces.Initialize(Reporter);
  Faces.Normalize();
}

TEST(IcosepNodeTest, SmallMeshIsOneLeafWithTheFacesBox) {
  PFaces Faces;
  Faces.Faces.push_back(Triangle(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 2, 0)));
  Faces.Faces.push_back(Triangle(Vector3D(0, 0, 1), Vector3D(-1, 0, 3), Vector3D(0, 1, 1)));
  Ready(Faces);
  PIcosepNode &Root = *Faces.Node;
  EXPECT_EQ(Root.ChildCount(), 0);
  EXPECT_EQ(Root.Count(), 2);
  EXPECT_EQ(Root.MinX(), -1.0);
  EXPECT_EQ(Root.MaxX(), 1.0);
  EXPECT_EQ(Root.MaxY(), 2.0);
  EXPECT_EQ(Root.MinZ(), 0.0);
  EXPECT_EQ(Root.Max(2), 3.0);
  EXPECT_THROW(Root.Face(2), EAssertionFailed);
  EXPECT_THROW(Root.Face(-1), EAssertionFailed);
  std::list<PFace *> Leaf;
  Root.GetFaces(Leaf);
  EXPECT_EQ(Leaf.size(), 2u);
  EXPECT_THROW(Root.Max(3), EAssertionFailed);
}

TEST(IcosepNodeTest, FacesThatNeverSeparateEndInALeafAfterThreeTries) {
  // Equal boxes, centres strictly inside: every split puts all faces into the centre group.
  PFaces Faces;
  for (int i = 0; i < 3; ++i)
    Faces.Faces.push_back(Triangle(Vector3D(0, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 1)));
  Ready(Faces);
  PIcosepNode *Node = Faces.Node;
  for (int Depth = 0; Depth < 3; ++Depth) {
    SCOPED_TRACE(Depth);
    ASSERT_EQ(Node->ChildCount(), 1);
    EXPECT_EQ(Node->Left(), nullptr);
    EXPECT_EQ(Node->Right(), nullptr);
    Node = Node->Center();
    EXPECT_EQ(Node->Count(), 3);
    EXPECT_EQ(Node->Plane(), static_cast<PIcosepNode::PPlane>((Depth + 1) % 3));
  }
  EXPECT_EQ(Node->ChildCount(), 0);
}

TEST(IcosepNodeTest, FacesFlatOnTheAxisAtTheMeanGoRight) {
  PFaces Faces;
  for (int i = 0; i < 4; ++i)
    Faces.Faces.push_back(Triangle(Vector3D(2, i, 0), Vector3D(2, i + 1, 0), Vector3D(2, i, 1)));
  Ready(Faces);
  PIcosepNode &Root = *Faces.Node;
  ASSERT_EQ(Root.ChildCount(), 1);
  ASSERT_NE(Root.Right(), nullptr);
  EXPECT_EQ(Root.Right()->Count(), 4);
  EXPECT_EQ(Root.MinX(), 2.0);
  EXPECT_EQ(Root.MaxX(), 2.0);
}

TEST(IcosepNodeTest, TieBreaksAndGroups) {
  // On x the mean of the centres is 1: a face from 0 to 1 ends at the mean and goes left, one
  // from 1 to 2 starts at it and goes right, one from 0.5 to 1.5 straddles it.
  PFaces Faces;
  PFace *Left = Triangle(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0.5, 1, 0));
  PFace *Right = Triangle(Vector3D(1, 0, 0), Vector3D(2, 0, 0), Vector3D(1.5, 1, 0));
  PFace *Centre = Triangle(Vector3D(0.5, 0, 0), Vector3D(1.5, 0, 0), Vector3D(1, 1, 0));
  Faces.Faces = {Right, Centre, Left};
  Ready(Faces);
  PIcosepNode &Root = *Faces.Node;
  ASSERT_EQ(Root.ChildCount(), 3);
  EXPECT_EQ(Root.Left()->Face(0), Left);
  EXPECT_EQ(Root.Center()->Face(0), Centre);
  EXPECT_EQ(Root.Right()->Face(0), Right);
  // The range order is left, centre, right.
  EXPECT_EQ(Root.Face(0), Left);
  EXPECT_EQ(Root.Face(2), Right);
  std::list<PFace *> Out;
  EXPECT_THROW(Root.GetFaces(Out), EAssertionFailed);
}

// A split leaves the right group in ascending order of the faces' lower bounds on the split axis
// and the other groups in ascending order of their upper bounds; faces with equal bounds keep the
// order of the face list. A range reads as the ranges of its children, left, centre, right.
TEST(IcosepNodeTest, GroupsAreOrderedByTheirBoundsAndTiesKeepTheListOrder) {
  std::mt19937 Random(11);
  std::uniform_int_distribution<int> U(0, 3);
  PFaces Faces;
  std::map<const PFace *, int> Index;
  for (int i = 0; i < 200; ++i) {
    const Vector3D a(U(Random), U(Random), U(Random));
    PFace *F =
        Triangle(a, a + Vector3D(1 + U(Random), 0, U(Random)), a + Vector3D(0, 1 + U(Random), 1));
    Index[F] = i;
    Faces.Faces.push_back(F);
  }
  Ready(Faces);
  const auto ExpectOrdered = [&](PIcosepNode &Parent, PIcosepNode *Node) {
    const int Axis = Parent.Plane();
    const bool ByLower = Node == Parent.Right();
    const auto Key = [&](const PFace *F) {
      const double Lo[3] = {F->MinX(), F->MinY(), F->MinZ()};
      const double Hi[3] = {F->MaxX(), F->MaxY(), F->MaxZ()};
      return ByLower ? Lo[Axis] : Hi[Axis];
    };
    for (int i = 1; i < Node->Count(); ++i) {
      const PFace *P = Node->Face(i - 1), *F = Node->Face(i);
      EXPECT_TRUE(Key(P) < Key(F) || (Key(P) == Key(F) && Index[P] < Index[F]))
          << "axis " << Axis << ", position " << i;
    }
  };
  PIcosepNode &Root = *Faces.Node;
  ASSERT_EQ(Root.ChildCount(), 3);
  std::vector<PFace *> Below;
  for (PIcosepNode *Child : {Root.Left(), Root.Center(), Root.Right()}) {
    ExpectOrdered(Root, Child);
    for (PIcosepNode *Grandchild : {Child->Left(), Child->Center(), Child->Right()})
      if (Grandchild != nullptr) {
        ExpectOrdered(*Child, Grandchild);
        for (int i = 0; i < Grandchild->Count(); ++i)
          Below.push_back(Grandchild->Face(i));
      }
  }
  ASSERT_EQ(static_cast<int>(Below.size()), Root.Count());
  for (int i = 0; i < Root.Count(); ++i)
    EXPECT_EQ(Root.Face(i), Below[static_cast<std::size_t>(i)]) << "position " << i;
}

TEST(IcosepNodeTest, BoundsMatchTheFacesAndEveryFaceIsInOneLeaf) {
  std::mt19937 Random(7);
  std::uniform_real_distribution<double> U(-10.0, 10.0);
  PFaces Faces;
  for (int i = 0; i < 300; ++i) {
    const Vector3D a(U(Random), U(Random), U(Random));
    Faces.Faces.push_back(Triangle(a, a + Vector3D(U(Random), U(Random), U(Random)) / 10.0,
                                   a + Vector3D(U(Random), U(Random), U(Random)) / 10.0));
  }
  Ready(Faces);
  std::set<PFace *> Seen;
  // Checks every node: its box is the box of its faces, and its children cover its range.
  std::function<void(PIcosepNode *)> Visit = [&](PIcosepNode *Node) {
    double Lo[3] = {1e300, 1e300, 1e300}, Hi[3] = {-1e300, -1e300, -1e300};
    for (int i = 0; i < Node->Count(); ++i) {
      const PFace *F = Node->Face(i);
      Lo[0] = std::min(Lo[0], F->MinX());
      Hi[0] = std::max(Hi[0], F->MaxX());
      Lo[1] = std::min(Lo[1], F->MinY());
      Hi[1] = std::max(Hi[1], F->MaxY());
      Lo[2] = std::min(Lo[2], F->MinZ());
      Hi[2] = std::max(Hi[2], F->MaxZ());
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(Node->Min(a), Lo[a]);
      EXPECT_EQ(Node->Max(a), Hi[a]);
    }
    int Covered = 0;
    for (PIcosepNode *Child : {Node->Left(), Node->Center(), Node->Right()})
      if (Child != nullptr) {
        Covered += Child->Count();
        Visit(Child);
      }
    if (Node->ChildCount() == 0) {
      for (int i = 0; i < Node->Count(); ++i)
        EXPECT_TRUE(Seen.insert(Node->Face(i)).second);
    } else {
      EXPECT_EQ(Covered, Node->Count());
    }
  };
  Visit(Faces.Node);
  EXPECT_EQ(Seen.size(), 300u);
}

TEST(IcosepNodeTest, RayBoxHits) {
  PFaces Faces;
  AddBox(Faces.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 1, nullptr);
  Ready(Faces);
  PIcosepNode &Root = *Faces.Node;
  struct PCase {
    Vector3D Origin, Direction;
    bool Hit;
  };
  const PCase Cases[] = {
      {{0.5, 0.5, 0.5}, {0, 0, 0}, true}, // inside, whatever the direction
      {{0.5, 0.5, 0.5}, {1, 2, 3}, true},   {{1, 1, 1}, {1, 0, 0}, true}, // on the boundary
      {{-1, 0.5, 0.5}, {0, 0, 0}, false},                                 // outside, no direction
      {{-1, 0.5, 0.5}, {1, 0, 0}, true},    {{-1, 0.5, 0.5}, {-1, 0, 0}, false},
      {{-1, 2, 0.5}, {1, 0, 0}, false}, // parallel to x, outside the y slab
      {{3, -1, 0.5}, {-1, 1, 0}, true}, // through the edge at x = 1, y = 1
      {{3.01, -1, 0.5}, {-1, 1, 0}, false}, {{2, 2, 2}, {-1, -1, -1}, true},
  };
  for (const PCase &c : Cases) {
    SCOPED_TRACE(::testing::Message() << c.Origin << " " << c.Direction);
    EXPECT_EQ(Root.CheckHit(c.Origin, c.Direction), c.Hit);
  }
}

TEST(IcosepNodeTest, RayCountsOfAClosedMesh) {
  PFaces Faces;
  AddSphere(Faces.Faces, Vector3D(0.1, 0.2, 0.3), 1.0, 24, 12, nullptr);
  Ready(Faces);
  PIcosepNode &Root = *Faces.Node;
  const Vector3D Directions[] = {{0.31, 0.52, 0.77}, {-0.3, 0.1, -0.9}, {0.05, -1, 0.02}};
  for (const Vector3D &D : Directions) {
    SCOPED_TRACE(::testing::Message() << D);
    EXPECT_EQ(Root.SumRayIntersections(Vector3D(0.1, 0.25, 0.3), D), 1);
    EXPECT_EQ(Root.SumRayIntersections(Vector3D(1.5, -1.2, 0.4), D), 0);
    EXPECT_EQ(Root.SumRayIntersections(Vector3D(-3, 0.2, 0.3), D), 0);
  }
}

TEST(IcosepNodeTest, CollisionMapOfTouchingAndDisjointMeshes) {
  PFaces A, B, C;
  AddBox(A.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 2, nullptr);
  AddBox(B.Faces, Vector3D(1, 0.2, 0.3), Vector3D(2, 0.8, 0.7), 2, nullptr); // touches x = 1
  AddBox(C.Faces, Vector3D(3, 3, 3), Vector3D(4, 4, 4), 2, nullptr);
  Ready(A);
  Ready(B);
  Ready(C);
  PIcosepNode::PCollisionMap Map;
  A.Node->LoadCollisionMap(Map, C.Node);
  EXPECT_TRUE(Map.empty());
  EXPECT_TRUE(A.Node->InterferenceFree());
  EXPECT_TRUE(C.Node->InterferenceFree());

  EXPECT_TRUE(A.Node->CanCollide(B.Node));
  A.Node->LoadCollisionMap(Map, B.Node);
  EXPECT_FALSE(A.Node->InterferenceFree());
  EXPECT_FALSE(B.Node->InterferenceFree());
  // Every pair of faces whose boxes touch is listed once, keyed by A's face; no other.
  std::size_t Pairs = 0;
  for (PFace *F : A.Faces)
    for (PFace *G : B.Faces) {
      const bool Touch = F->MinX() <= G->MaxX() && G->MinX() <= F->MaxX() &&
                         F->MinY() <= G->MaxY() && G->MinY() <= F->MaxY() &&
                         F->MinZ() <= G->MaxZ() && G->MinZ() <= F->MaxZ();
      const auto Entry = Map.find(F);
      const std::size_t Listed =
          Entry == Map.end() ? 0 : std::count(Entry->second.begin(), Entry->second.end(), G);
      EXPECT_EQ(Listed, Touch ? 1u : 0u);
      Pairs += Listed;
    }
  EXPECT_GT(Pairs, 0u);
  for (const auto &Entry : Map)
    EXPECT_NE(std::find(A.Faces.begin(), A.Faces.end(), Entry.first), A.Faces.end());
  EXPECT_THROW(A.Node->LoadCollisionMap(Map, nullptr), EAssertionFailed);
  EXPECT_THROW(A.Node->CanCollide(nullptr), EAssertionFailed);
}

TEST(IcosepNodeTest, MarkingAFarMeshClassifiesItWithOneRay) {
  PFaces A, B;
  AddBox(A.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 2, nullptr);
  AddBox(B.Faces, Vector3D(3, 0, 0), Vector3D(4, 1, 1), 2, nullptr);
  Ready(A);
  Ready(B);
  A.Faces.front()->MarkedForRemoval = true;
  std::list<PFace *> Result;
  const Vector3D CentreB(3.5, 0.5, 0.5);
  A.Node->MarkFaces(false, false, B.Node, CentreB, false, false, Result);
  EXPECT_EQ(Result.size(), A.Faces.size() - 1); // all outside, but the removed one
  EXPECT_FALSE(A.Faces.front()->Taken);
  for (PFace *F : Result)
    EXPECT_TRUE(F->Taken);
  Result.clear();
  A.Node->MarkFaces(true, false, B.Node, CentreB, false, false, Result);
  EXPECT_TRUE(Result.empty());
  for (PFace *F : A.Faces)
    EXPECT_FALSE(F->Taken);
  // A complemented other mesh counts its outside as inside.
  A.Node->MarkFaces(true, true, B.Node, CentreB, false, true, Result);
  EXPECT_EQ(Result.size(), A.Faces.size() - 1);
  const PFace *Back = Result.back();
  EXPECT_TRUE(Back->Taken);
}

// The inside test of a face list: the centre of a small face placed at a point.
bool Inside(PFaces &Mesh, const Vector3D &At, const Vector3D &Facing = Vector3D(0.3, 0.5, 0.8)) {
  std::unique_ptr<PFace> Probe(Triangle(At, At + Vector3D(1e-3, 0, 0), At + Vector3D(0, 1e-3, 0)));
  Probe->Centre = At;
  Probe->Normal = Facing;
  return Mesh.IsFaceInsideMesh(Probe.get());
}

TEST(FacesTest, InsideTestsOfClosedComplementedAndOpenMeshes) {
  PFaces Cube;
  AddBox(Cube.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 3, nullptr);
  Ready(Cube);
  EXPECT_TRUE(Inside(Cube, Vector3D(0.4, 0.45, 0.6)));
  EXPECT_FALSE(Inside(Cube, Vector3D(1.4, 0.45, 0.6)));
  EXPECT_FALSE(Inside(Cube, Vector3D(-0.4, 0.45, 0.6), Vector3D(1, 0, 0)));

  PFaces Inverse;
  AddBox(Inverse.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 3, nullptr);
  for (PFace *F : Inverse.Faces)
    F->InvertNormal();
  Inverse.Complemented = true;
  Ready(Inverse);
  EXPECT_FALSE(Inside(Inverse, Vector3D(0.4, 0.45, 0.6)));
  EXPECT_TRUE(Inside(Inverse, Vector3D(1.4, 0.45, 0.6)));

  // A plane's single face: the side opposite its normal is inside, whatever the probe faces.
  PFaces Plane;
  const Vector3D C[4] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
  Plane.Faces.push_back(MeshTest::MakeFace(C, 4, Vector3D(0, 0, 1), nullptr));
  Plane.OpenMesh = true;
  Ready(Plane);
  EXPECT_TRUE(Inside(Plane, Vector3D(0.3, 0.2, -1), Vector3D(0, 0, -1)));
  EXPECT_TRUE(Inside(Plane, Vector3D(0.3, 0.2, -1), Vector3D(0, 0, 1)));
  EXPECT_FALSE(Inside(Plane, Vector3D(0.3, 0.2, 1), Vector3D(0, 0, -1)));
  // A probe in the plane's own centre has no face to aim at: the ray has no direction.
  EXPECT_FALSE(Inside(Plane, Plane.Faces.front()->Centre));
}

TEST(FacesTest, ChecksAndFlags) {
  PFaces Mesh;
  PProgressReporter Reporter;
  Mesh.Initialize(Reporter);
  EXPECT_EQ(Mesh.Node, nullptr);
  EXPECT_EQ(Mesh.FaceVector, nullptr);
  EXPECT_THROW(Inside(Mesh, Vector3D()), EAssertionFailed);
  EXPECT_THROW(Mesh.IsFaceInsideMesh(nullptr), EAssertionFailed);

  AddBox(Mesh.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 1, nullptr);
  Mesh.Complemented = true;
  Mesh.OpenMesh = true;
  PFaces Copy(Mesh);
  EXPECT_EQ(Copy.Faces.size(), 6u);
  EXPECT_NE(Copy.Faces.front(), Mesh.Faces.front());
  EXPECT_TRUE(Copy.Complemented);
  EXPECT_TRUE(Copy.OpenMesh);
  EXPECT_EQ(Copy.Node, nullptr);
  EXPECT_THROW(Inside(Copy, Vector3D()), EAssertionFailed);

  // Faces moved out after Initialize: the answer is Complemented.
  Ready(Mesh);
  std::list<PFace *> Moved;
  Moved.splice(Moved.end(), Mesh.Faces);
  EXPECT_TRUE(Inside(Mesh, Vector3D(0.5, 0.5, 0.5)));
  Mesh.Faces.splice(Mesh.Faces.end(), Moved);
  Mesh.Clear();
  EXPECT_TRUE(Mesh.Faces.empty());
  EXPECT_EQ(Mesh.Node, nullptr);
  EXPECT_TRUE(Mesh.Complemented);
  EXPECT_TRUE(Mesh.OpenMesh);
}

} // namespace
} // namespace RVL
