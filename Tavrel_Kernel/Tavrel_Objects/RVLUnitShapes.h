#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLVector3D.h"

#include <vector>

namespace RVL {

// The unit shapes that more than one kind draws: the sphere and the spherical blob component share
// the unit sphere, the cylinder and the cylindrical blob component the unit cylinder, which is the
// cone of height and radii 1.
namespace UnitShapes {

constexpr int SphereRings = 19;
constexpr int SphereSegments = 20;
// The unit sphere's points, ring by ring from the south, SphereSegments a ring.
TAVREL3D_KERNEL_API const Vector3D *SpherePoints();
// The unit sphere as drawn: a fan at the south pole, the strips between the rings, a fan at the
// north pole; each point is its own normal.
TAVREL3D_KERNEL_API const PSharedTessellation &Sphere();

constexpr int ConeSegments = 20;
constexpr int ConeBands = 3;
// The geometry of a cone of height h, base radius b and top radius t, from its base at y = 0.
struct PConeGrid {
  std::vector<Vector3D> SidePoints;  // the ConeBands + 1 rings of the side, from the base
  std::vector<Vector3D> SideNormals; // one a segment
  std::vector<Vector3D> BaseRing;    // the caps' middle rings
  std::vector<Vector3D> TopRing;
};
TAVREL3D_KERNEL_API PConeGrid ConeGrid(double h, double b, double t);
// The cone as drawn: the side's strips, then a fan and a strip at each end whose radius is above
// 0.0009.
TAVREL3D_KERNEL_API PSideAndCaps ConeDrawing(float h, float b, float t);

constexpr int CylinderSegments = ConeSegments;
constexpr int CylinderBands = ConeBands;
// The unit cylinder, from y = 0 to 1.
struct PCylinder {
  std::vector<Vector3D> SidePoints;  // the CylinderBands + 1 rings of the side, from the bottom
  std::vector<Vector3D> SideNormals; // one a segment
  std::vector<Vector3D> HalfRing;    // the caps' middle ring, at y = 0
  PSharedTessellation Side;          // the side as drawn
  PSharedTessellation Caps;          // a fan and a strip at each end, as drawn
};
TAVREL3D_KERNEL_API const PCylinder &Cylinder();

} // namespace UnitShapes

} // namespace RVL
