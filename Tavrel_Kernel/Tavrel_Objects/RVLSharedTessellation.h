#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include "Tavrel_Math/RVLVector3D.h"

#include <cstddef>
#include <vector>

namespace RVL {

// The preview geometry of a shape kind that does not depend on the object (a unit sphere, a unit
// cylinder): its vertices in drawing order, each with the normal that was current for it, and its
// primitives. Each kind builds it once and every object of the kind draws it, scaled by its own
// matrix, so a scene of many spheres holds one table of points and hands OpenGL a few arrays per
// sphere instead of a call per vertex.
//
// It is recorded the way immediate mode draws (Begin, Normal, Vertex, End), so that the arrays
// hold exactly the values the calls would have sent. A frame draws the distinct vertices by index,
// so that Mesa lights a point of two strips once; selection and feedback passes draw the vertices
// in order, which Mesa's selection takes from client arrays. The arrays live in client memory,
// which every OpenGL context reads alike: the views may have contexts of their own or shared ones.
class TAVREL3D_KERNEL_API PSharedTessellation {
public:
  PSharedTessellation();

  // Opens a primitive of an OpenGL mode (GL_TRIANGLE_FAN, GL_QUAD_STRIP, ...); primitives do
  // not nest (check "!FOpen").
  void Begin(unsigned int Mode);
  // Makes the normal current for the vertices that follow, inside a primitive or before one.
  void Normal(double x, double y, double z);
  void Normal(const Vector3D &n);
  // Adds a vertex with the current normal; a vertex needs an open primitive and a normal given
  // before it (checks "FOpen" and "FHasNormal").
  void Vertex(double x, double y, double z);
  void Vertex(const Vector3D &p);
  void End();

  // Draws the primitives with the current matrix, colour and material, names and all, and leaves
  // the last vertex's normal current, as the immediate-mode calls would. Needs a current context;
  // the client array state is restored.
  void Draw() const;

  std::size_t VertexCount() const { return FVertices.size(); }
  std::size_t PrimitiveCount() const { return FModes.size(); }

private:
  // A normal and a point, the layout of GL_N3F_V3F.
  struct PVertex {
    float Normal[3];
    float Point[3];
  };
  std::vector<PVertex> FVertices;       // in drawing order
  std::vector<PVertex> FDistinct;       // each vertex once
  std::vector<unsigned short> FIndices; // FVertices as places in FDistinct
  std::vector<unsigned int> FModes;
  std::vector<int> FFirsts;
  std::vector<int> FCounts;
  float FNormal[3];
  bool FHasNormal;
  bool FOpen;
};

// The unit shapes that more than one kind draws: the sphere and the spherical blob component share
// the unit sphere, the cylinder and the cylindrical blob component the unit cylinder.
namespace UnitShapes {

constexpr int SphereRings = 19;
constexpr int SphereSegments = 20;
// The unit sphere's points, ring by ring from the south, SphereSegments a ring.
TAVREL3D_KERNEL_API const Vector3D *SpherePoints();
// The unit sphere as drawn: a fan at the south pole, the strips between the rings, a fan at the
// north pole; each point is its own normal.
TAVREL3D_KERNEL_API const PSharedTessellation &Sphere();

constexpr int CylinderSegments = 20;
constexpr int CylinderBands = 3;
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
