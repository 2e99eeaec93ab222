#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include "Tavrel_Math/RVLVector3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RVL {

class Matrix4D;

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
  // Draws the primitives as Draw does, with the points placed by Placed and the normals by its
  // inverse transpose on the way, under the current matrix, which stays as it is. For a shape
  // that covers a few pixels, whose matrix of its own would cost Mesa more than its vertices.
  void DrawPlaced(const Matrix4D &Placed, bool Normals = true) const;
  // Leaves OpenGL's current normal and edge flag as Draw(true) leaves them, for a drawing that
  // stands in for this one.
  void LeaveCurrentState() const;

  // Shapes that cover a few pixels are drawn by the thousand, each handing OpenGL a few dozen
  // vertices: the cost of a drawing call and of the state Mesa checks at each one is then most
  // of a frame. While a batch of this thread gathers, DrawPlaced of a drawing of triangles alone,
  // with normals and no edge flags, keeps its placed vertices with the current colour instead
  // of drawing them; what was gathered goes to OpenGL as one drawing of the same triangles in
  // the same order under the same matrix, which draws the same picture, when the batch is
  // flushed, stops gathering or ends (and after so many vertices). Whatever else draws, or
  // changes a state the gathered triangles are drawn with (the matrix, the winding, the
  // stipple), flushes first; the drawing calls of this class flush by themselves. A batch opened
  // inside another, or outside a picture's pass (selection, feedback), gathers nothing.
  class TAVREL3D_KERNEL_API PBatch {
  public:
    PBatch();
    ~PBatch();
    PBatch(const PBatch &) = delete;
    PBatch &operator=(const PBatch &) = delete;

    // Gathers while Value holds (not at first); stopping flushes.
    void Gather(bool Value);
    // Draws what this thread's batch gathered, if anything.
    static void Flush();

  private:
    bool FOwner;
  };

  // Hands the drawn work over to OpenGL (glFlush) each time this thread's drawings have sent
  // that many vertices since the last hand-over; 0, the default, leaves it to the end of the
  // frame. The OpenGL context's rules set it for a driver that needs it: the geometry itself
  // knows no driver.
  static void SetVerticesPerFlush(std::size_t Vertices);
  static std::size_t VerticesPerFlush();

  // Readies the current context for the drawings of this class, once as it is set up, before
  // it draws any: Mesa hands the interleaved normals and points of a context's first few
  // drawings that change the client arrays to its vertex program as one buffer, and those of
  // every later one as two, and compiles a program for each layout (a tenth of a second each in
  // its software renderer, at the first File > Open of a new user). Drawings of no vertices with
  // changed arrays, which compile nothing, take the context past those first ones, so that every
  // drawing of it runs the one program of the lasting layout.
  static void SettleClientArrays();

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
  // Draws the primitives from Distinct and Quads, laid out as FDistinct and FQuads.
  void DrawArrays(const PVertex *Distinct, const PVertex *Quads, bool Normals) const;
  // Whether every primitive is of triangles and no vertex carries an edge flag of its own, so
  // that a batch may gather the drawing (set by Finish).
  bool FGatherable;
  // The current normal and edge flag, which the recording leaves as the calls would.
  float FNormal[3];
  bool FEdge;
  bool FEdgeGiven;
  bool FHasNormal;
  bool FOpen;
  bool FFinished;
};

// The drawing of a shape that may be open in two parts, so that an open one draws its side alone.
struct PSideAndCaps {
  PSharedTessellation Side;
  PSharedTessellation Caps;
};

} // namespace RVL
