#pragma once

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"

namespace RVL {

// A four-cornered face, treated as planar and convex: its plane is that of Centre (the mean of
// V0, V1, V2) and Normal, and the ray test divides it along the diagonal V0V2. Edges E0 = V0->V1,
// E1 = V1->V2, E2 = V2->V3, E3 = V3->V0. A split gives two or three pieces.
class TAVREL3D_KERNEL_API PQuadrangularFace : public PFace {
public:
  PQuadrangularFace();
  PQuadrangularFace(const PQuadrangularFace &rhs);
  ~PQuadrangularFace() override;

  PFace *Clone() const override;
  Plane_Intersection CheckPlaneIntersection(const PFace &AOther) const override;
  int CheckRayIntersection(const Vector3D &AOrigin, const Vector3D &ADirection) const override;
  void GetIntersectionWithFacePlane(Vector3D &APoint1, Vector3D &APoint2, double &AParam1,
                                    double &AParam2, const PFace &AOther,
                                    Plane_Intersection AIntersection) const override;
  Split_Result SplitFaceIfNecessary(const PFace &AOther, bool &AOtherSplit) override;
  void Draw(bool ANormals, bool ASmooth) override;
  void AddTo(PCSGEvaluator &AEvaluator) override;
  // Reverses the corners (V0<->V3, V1<->V2) and their normals, negates the vertex normals and
  // Normal and recomputes Centre from the new first three corners; twice restores.
  void InvertNormal() override;
  double MaxX() const override;
  double MinX() const override;
  double MaxY() const override;
  double MinY() const override;
  double MaxZ() const override;
  double MinZ() const override;
  // Fails the check "false" for sign patterns that no planar quadrangle has.
  Plane_Intersection GetIntersectionWitFacePlane(const PFace *AOther, Vector3D &APoint1,
                                                 Vector3D &APoint2) override;

  Vector3D Vertices[4];
  Vector3D VertexNormals[4];
  bool EdgeFlags[4];
};

} // namespace RVL
