#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include "Tavrel_Math/RVLVector3D.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace RVL {

// The preview geometry of a shape, retained for drawing: its vertices, each with the normal that
// was current for it, and its primitives. A kind's geometry that does not depend on the object (a
// unit sphere, a unit cylinder) is built once and every object of the kind draws it under its own
// matrix; geometry that a few parameters decide (a torus's radii) is built once per set of values
// and shared through a PGeometryCache; a mesh is built once per mesh. Either way a drawing hands
// OpenGL a few arrays instead of a call per vertex.
//
// It is recorded the way immediate mode draws (Begin, Normal, EdgeFlag, Vertex, End), so that the
// arrays hold exactly the values the calls would have sent, then finished, which keeps each
// distinct vertex once. A frame draws the distinct vertices by index, so that Mesa lights a point
// of two strips once; selection and feedback passes, and quadrangles in any pass, draw the
// vertices in order, as Mesa takes them from immediate mode. The arrays live in client memory,
// which every OpenGL context reads alike: the views may have contexts of their own or shared ones.
class TAVREL3D_KERNEL_API PSharedTessellation {
public:
  PSharedTessellation();

  // Opens a primitive of an OpenGL mode (GL_TRIANGLE_FAN, GL_QUAD_STRIP, ...); primitives do
  // not nest (check "!FOpen") and none is opened once finished (check "!FFinished").
  void Begin(unsigned int Mode);
  // Makes the normal current for the vertices that follow, inside a primitive or before one.
  void Normal(double x, double y, double z);
  void Normal(const Vector3D &n);
  // Makes the edge flag current for the vertices that follow (glEdgeFlag): false for a vertex
  // whose edge is no part of a polygon's outline. Every vertex is an edge until it is set.
  void EdgeFlag(bool Value);
  // Adds a vertex with the current normal and edge flag; a vertex needs an open primitive and a
  // normal given before it (checks "FOpen" and "FHasNormal").
  void Vertex(double x, double y, double z);
  void Vertex(const Vector3D &p);
  void End();
  // Ends the recording with no primitive open (check "!FOpen"): each distinct vertex (normal,
  // point and edge flag alike to the bit) is kept once and the recorded order is let go.
  void Finish();

  // Draws the primitives with the current matrix, colour and material, names and all. With
  // Normals the vertices carry their normals and the recording's last normal is left current, as
  // the immediate-mode calls would; without, the vertices go as calls that send no normal would
  // send them and the current normal stays. A recording that gave edge flags leaves its last one
  // current. Needs a current context and a finished recording (check "FFinished"); the client
  // array state is restored.
  void Draw(bool Normals = true) const;

  // The vertices drawn, the distinct ones among them and the primitives.
  std::size_t VertexCount() const { return FDrawnCount; }
  std::size_t DistinctCount() const { return FDistinct.size(); }
  std::size_t PrimitiveCount() const { return FPrimitives.size(); }

private:
  // A normal and a point, the layout of GL_N3F_V3F.
  struct PVertex {
    float Normal[3];
    float Point[3];
  };
  // The vertices in drawing order, with their edge flags: the input of Finish.
  std::vector<PVertex> FRecorded;
  std::vector<unsigned char> FRecordedEdges;
  // After Finish: each vertex once, its edge flag (none when every vertex is an edge) and the
  // drawing order as places in FDistinct, in 16 bits where they fit and in 32 bits otherwise.
  std::vector<PVertex> FDistinct;
  std::vector<unsigned char> FEdges;
  std::vector<std::uint16_t> FShortIndices;
  std::vector<std::uint32_t> FLongIndices;
  // The quadrangles' vertices in drawing order, with their edge flags (none when every vertex is
  // an edge): a frame draws them so.
  std::vector<PVertex> FQuads;
  std::vector<unsigned char> FQuadEdges;
  // A primitive: its mode, its first vertex and count in drawing order, the least and the
  // greatest places in FDistinct it draws and, for quadrangles, its first vertex in FQuads (set
  // by Finish).
  struct PPrimitive {
    unsigned int Mode;
    int First;
    int Count;
    std::uint32_t Low;
    std::uint32_t High;
    int QuadFirst;
  };
  std::vector<PPrimitive> FPrimitives;
  std::size_t FDrawnCount;
  // The current normal and edge flag, which the recording leaves as the calls would.
  float FNormal[3];
  bool FEdge;
  bool FEdgeGiven;
  bool FHasNormal;
  bool FOpen;
  bool FFinished;
};

// Geometry that a few values of a shape decide (a torus's radii, a superellipsoid's exponents),
// shared by every shape of the kind whose values are the same to the bit, so that a scene of many
// equal shapes holds one copy. A shape holds its copy by its pointer; the last one to let go of a
// copy frees it. Usable from several threads. A kind keeps its cache for the life of the program
// (made with new and never deleted), since shapes held by other statics may let go at exit.
template <typename Value, std::size_t Size> class PGeometryCache {
public:
  using PKey = std::array<float, Size>;

  // The geometry for Key, made by Make() (which returns a Value) when no shape holds one. Make
  // runs under the cache's lock: it may not ask this cache again.
  template <typename Maker> std::shared_ptr<const Value> Find(const PKey &Key, const Maker &Make) {
    PBits Bits;
    std::memcpy(Bits.data(), Key.data(), sizeof Bits);
    std::lock_guard<std::mutex> Lock(FMutex);
    const auto Found = FEntries.find(Bits);
    if (Found != FEntries.end())
      if (std::shared_ptr<const Value> Held = Found->second.lock())
        return Held;
    std::shared_ptr<const Value> Made(new Value(Make()), [this, Bits](const Value *Gone) {
      Forget(Bits);
      delete Gone;
    });
    FEntries[Bits] = Made;
    return Made;
  }

  // The sets of values whose geometry some shape holds.
  std::size_t HeldCount() const {
    std::lock_guard<std::mutex> Lock(FMutex);
    std::size_t Held = 0;
    for (const auto &Entry : FEntries)
      Held += Entry.second.expired() ? 0 : 1;
    return Held;
  }

private:
  // The values to the bit, so that 0 and -0 differ and each value equals itself.
  using PBits = std::array<std::uint32_t, Size>;
  static_assert(sizeof(float) == sizeof(std::uint32_t), "a float is 32 bits");

  // A copy just let go of: its entry goes unless a shape has made the values' geometry anew.
  void Forget(const PBits &Bits) {
    std::lock_guard<std::mutex> Lock(FMutex);
    const auto Found = FEntries.find(Bits);
    if (Found != FEntries.end() && Found->second.expired())
      FEntries.erase(Found);
  }

  mutable std::mutex FMutex;
  std::map<PBits, std::weak_ptr<const Value>> FEntries;
};

// The geometry cache of a kind, made for the life of the program. Kind (the kind's class id) keeps
// apart the caches of kinds whose values are alike.
template <std::uint32_t Kind, typename Value, std::size_t Size>
PGeometryCache<Value, Size> &KindGeometryCache() {
  static auto *const Cache = new PGeometryCache<Value, Size>;
  return *Cache;
}

// The drawing of a shape that may be open in two parts, so that an open one draws its side alone.
struct PSideAndCaps {
  PSharedTessellation Side;
  PSharedTessellation Caps;
};

// The drawings of a shape kind whose strips carry a normal for each vertex when shaded smoothly
// and one for each pair of vertices when shaded flat: found by the shape's values when a view
// first asks for them (in the kind's PGeometryCache) and let go when the values change. Without
// lighting either serves, drawn without normals.
class TAVREL3D_KERNEL_API PShadedDrawings {
public:
  // The drawing of the shape's values, smooth or flat.
  using PFind = std::function<std::shared_ptr<const PSharedTessellation>(bool Smooth)>;

  // Draws as the view's flags ask: with lighting, the smooth or the flat drawing with normals;
  // without, one drawing without them.
  void Draw(bool Lighting, bool Smooth, const PFind &Find);
  // Lets go of both drawings, when the shape's values have changed.
  void Clear();

private:
  std::shared_ptr<const PSharedTessellation> FSmooth;
  std::shared_ptr<const PSharedTessellation> FFlat;
};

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
