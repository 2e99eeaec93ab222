#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Math/RVLVector3D.h"

namespace RVL {

class PCSGEvaluator;
class PModel;

// A planar face of a preview mesh, the unit that CSG evaluation cuts, tests with rays and keeps
// or drops. The corners wind so that (V1 - V0) x (V2 - V0) points along the outward Normal;
// Centre is the mean of the first three corners and serves as the face's point in every plane
// test and as the origin of the inside-test rays. A face owns nothing and is deleted by whoever
// holds it (a face list, the CSG evaluator, the lists of an evaluation).
class TAVREL3D_KERNEL_API PFace {
public:
  // How the plane of another face meets this face, 0 to 24: 0 no cut, 1 to 5 an edge lies in the
  // plane, above 5 the plane cuts through the face (which edges cross, which corners lie on it).
  using Plane_Intersection = int;

  // Result of a ray test.
  enum Ray_Intersection : int {
    riNone = 0,     // the line misses the face, or runs parallel to it
    riAborted = 1,  // the line meets the face behind the origin
    riFrontHit = 2, // the ray meets the face's front at or ahead of the origin
    riBackHit = 3   // the ray leaves the solid through the face
  };

  // The pieces of a split, owned by the caller; all null when nothing was split.
  struct Split_Result {
    PFace *First = nullptr;
    PFace *Second = nullptr;
    PFace *Third = nullptr;
  };

  PFace();
  PFace(const PFace &rhs);
  PFace &operator=(const PFace &) = delete;
  virtual ~PFace();

  // A new face of the same class, every field copied (Model and the flags included).
  virtual PFace *Clone() const = 0;
  // How the plane of AOther (its Centre and Normal) meets this face; corners within 1e-5 of the
  // plane count as on it.
  virtual Plane_Intersection CheckPlaneIntersection(const PFace &AOther) const = 0;
  // Ray_Intersection of the half-line AOrigin + t ADirection (t >= 0) with this face. Bounds are
  // inclusive: a line through a shared edge or corner hits every face that owns it.
  virtual int CheckRayIntersection(const Vector3D &AOrigin, const Vector3D &ADirection) const = 0;
  // The two ends of the cut for a code computed before against the same AOther, with their
  // parameters along the edges they lie on. A code that this kind of face never gets (0
  // included) fails the check "false".
  virtual void GetIntersectionWithFacePlane(Vector3D &APoint1, Vector3D &APoint2, double &AParam1,
                                            double &AParam2, const PFace &AOther,
                                            Plane_Intersection AIntersection) const = 0;
  // Cuts this face along the plane of AOther where the two faces really cross. AOtherSplit tells
  // whether this face's plane cuts through AOther. The pieces carry this face's Normal, no
  // Model and clear flags; this face is left as it was.
  virtual Split_Result SplitFaceIfNecessary(const PFace &AOther, bool &AOtherSplit) = 0;
  // Emits the corners between the caller's glBegin and glEnd.
  virtual void Draw(bool ANormals, bool ASmooth) = 0;
  // Hands the face to the evaluator, which owns it from then on.
  virtual void AddTo(PCSGEvaluator &AEvaluator) = 0;
  // Turns the face over; this base only negates Normal.
  virtual void InvertNormal();
  virtual double MaxX() const = 0;
  virtual double MinX() const = 0;
  virtual double MaxY() const = 0;
  virtual double MinY() const = 0;
  virtual double MaxZ() const = 0;
  virtual double MinZ() const = 0;
  // Classifies and computes the cut in one step, without edge parameters; both points stay as
  // they were for code 0.
  virtual Plane_Intersection GetIntersectionWitFacePlane(const PFace *AOther, Vector3D &APoint1,
                                                         Vector3D &APoint2) = 0;

  // Where the segment [X, Y] lies along the segment [A, B], 0 to 5 (before A, after B, inside,
  // over the A end, over the B end, covering); X and Y are swapped into order along A->B.
  int Order(const Vector3D &A, const Vector3D &B, Vector3D &X, Vector3D &Y);
  // Signed distance of APoint from AFace's plane, in units of AFace's Normal.
  double DistanceToPlane(const Vector3D &APoint, const PFace &AFace) const;

  Vector3D Normal;
  Vector3D Centre;
  PModel *Model;
  bool MarkedForRemoval;
  bool Taken;
};

// A triangular face: corners V0, V1, V2, a normal per corner and a flag per edge (edge i runs
// from corner i to the next; true on the surface's edges and along cuts).
class TAVREL3D_KERNEL_API PTriangularFace : public PFace {
public:
  PTriangularFace();
  PTriangularFace(const PTriangularFace &rhs);
  ~PTriangularFace() override;

  PFace *Clone() const override;
  Plane_Intersection CheckPlaneIntersection(const PFace &AOther) const override;
  int CheckRayIntersection(const Vector3D &AOrigin, const Vector3D &ADirection) const override;
  void GetIntersectionWithFacePlane(Vector3D &APoint1, Vector3D &APoint2, double &AParam1,
                                    double &AParam2, const PFace &AOther,
                                    Plane_Intersection AIntersection) const override;
  Split_Result SplitFaceIfNecessary(const PFace &AOther, bool &AOtherSplit) override;
  void Draw(bool ANormals, bool ASmooth) override;
  void AddTo(PCSGEvaluator &AEvaluator) override;
  // Swaps V0 and V2 (and their normals), negates the vertex normals and Normal; twice restores.
  void InvertNormal() override;
  double MaxX() const override;
  double MinX() const override;
  double MaxY() const override;
  double MinY() const override;
  double MaxZ() const override;
  double MinZ() const override;
  Plane_Intersection GetIntersectionWitFacePlane(const PFace *AOther, Vector3D &APoint1,
                                                 Vector3D &APoint2) override;

  Vector3D Vertices[3];
  Vector3D VertexNormals[3];
  bool EdgeFlags[3];
};

} // namespace RVL
