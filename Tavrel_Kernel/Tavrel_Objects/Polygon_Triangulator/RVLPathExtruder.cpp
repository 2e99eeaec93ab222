/*
 * Turns a character outline into an indexed triangle mesh with a front cap at z = 0, a back cap at
 * z = 100 and walls between them. PathPolygon flattens the path and splits it into contours; the
 * PathExtruder constructor has GLU tessellate them, while the callbacks append to Vertices and
 * Indices. The order of Vertices matters: outline points in contour order, then points added by
 * Combine, then the back copies in the same order, then the wall pairs. The walls find their
 * corners by these positions, so nothing may be inserted in between.
 */
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPathExtruder.h"

#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLTessSupport.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace RVL {

namespace {

using TessSupport::AsVertexData;
using TessSupport::PTessDeleter;
using TessSupport::VertexNumber;

// The extruder during tessellation: callbacks append to it, and a failure waits until GLU has
// returned, so that no exception passes through GLU.
struct PTessState {
  PathExtruder *Extruder;
  std::exception_ptr Failure;
};

// A direction in the outline's coordinates, with y still downward; the sign of y is turned when a
// wall normal is stored.
struct PPlanar {
  double x, y;
};

// Unit normal of the edge from point k to point k + 1. The index wraps in both directions, so with
// 4 points k = -1 means the closing edge from point 3 to point 0. An edge from (0, 0) to (10, 0)
// gives (0, -1), and coinciding points give a zero vector. C must not be empty, as m is a divisor.
PPlanar EdgeNormal(const Contour &C, int k) {
  const int m = static_cast<int>(C.size());
  const POINT &a = C[static_cast<std::size_t>(((k % m) + m) % m)];
  const POINT &b = C[static_cast<std::size_t>((((k + 1) % m) + m) % m)];
  const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
  const double Length = std::sqrt(ex * ex + ey * ey);
  if (Length == 0.0)
    return PPlanar{0.0, 0.0};
  return PPlanar{ey / Length, -ex / Length};
}

} // namespace

Contour::Contour() = default;
Contour::~Contour() = default;

PathPolygon::PathPolygon(HDC hdc) {
  if (!FlattenPath(hdc))
    throw std::runtime_error("PathPolygon constructor: FlattenPath failed.");
  const int n = GetPath(hdc, nullptr, nullptr, 0);
  if (n < 1)
    return;
  try {
    std::vector<POINT> Points(static_cast<std::size_t>(n));
    std::vector<unsigned char> Types(static_cast<std::size_t>(n));
    if (GetPath(hdc, Points.data(), Types.data(), n) != n)
      throw std::runtime_error("GetPath");
    Contour Current;
    for (int i = 0; i < n; ++i) {
      // Each starting point ends the contour before it. Closing flags are dropped, because the
      // tessellation and the walls both join the last point to the first anyway.
      if (Types[static_cast<std::size_t>(i)] == PT_MOVETO && !Current.empty()) {
        push_back(Current);
        Current.clear();
      }
      Current.push_back(Points[static_cast<std::size_t>(i)]);
    }
    if (!Current.empty())
      push_back(Current);
  } catch (...) {
    // Every failure inside the block, a failed allocation included, reaches the caller as this one
    // exception type.
    throw std::runtime_error(
        "PathPolygon constructor: An error occurred while retrieving the path information.");
  }
}

PathPolygon::~PathPolygon() = default;

// The normal along -z is that of the front cap, so outline points and those made by Combine need
// not set it.
Vertex::Vertex() : X(0), Y(0), Z(0), NormalX(0), NormalY(0), NormalZ(-1), U(0), V(0) {}

PathExtruder::PathExtruder(const PathPolygon &APolygon) {
  std::size_t PointCount = 0;
  for (const Contour &C : APolygon)
    PointCount += C.size();
  if (PointCount == 0)
    return;
  std::unique_ptr<GLUtesselator, PTessDeleter> Tess(gluNewTess());
  if (!Tess)
    throw std::runtime_error("Creation of tesselation object failed.");
  PTessState State{this, nullptr};
  gluTessCallback(Tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Begin));
  // Having an edge flag callback makes GLU deliver separate triangles only, no fans or strips.
  // That is why the callback is registered although it does nothing, why Begin can ignore the
  // primitive type and why Indices can be read in threes.
  gluTessCallback(Tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&EdgeFlag));
  gluTessCallback(Tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&AddVertex));
  gluTessCallback(Tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&End));
  // GLU needs this callback to create vertices where contours cross or points coincide.
  gluTessCallback(Tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
  gluTessCallback(Tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&Error));
  // Tells GLU which way the cap faces, so that its triangles wind counterclockwise as seen from
  // the -z side.
  gluTessNormal(Tess.get(), 0.0, 0.0, -1.0);

  // Front cap: the outline points with y turned upward.
  Vertices.reserve(PointCount * 4);
  // Requires a first contour with at least one point, which holds for a PathPolygon built from a
  // path, since it appends only filled contours.
  double MinX = APolygon.front().front().x, MaxX = MinX;
  double MinY = -static_cast<double>(APolygon.front().front().y), MaxY = MinY;
  for (const Contour &C : APolygon)
    for (const POINT &P : C) {
      Vertex V;
      V.X = P.x;
      V.Y = -static_cast<double>(P.y);
      MinX = std::fmin(MinX, V.X);
      MaxX = std::fmax(MaxX, V.X);
      MinY = std::fmin(MinY, V.Y);
      MaxY = std::fmax(MaxY, V.Y);
      Vertices.push_back(V);
    }
  // An outline of no width or height leaves that coordinate constant instead of dividing by 0.
  const double ScaleU = MaxX > MinX ? 1.0 / (MaxX - MinX) : 0.0;
  // With y from 0 to 10, the top of the outline gets V = 0 and the bottom V = 1, while U runs from
  // 0 at the left to 1 at the right.
  const double ScaleV = MaxY > MinY ? 1.0 / (MaxY - MinY) : 0.0;
  for (Vertex &V : Vertices) {
    V.U = (V.X - MinX) * ScaleU;
    V.V = 1.0 - (V.Y - MinY) * ScaleV;
  }
  // GLU reads the positions until the polygon ends, while the combine callback appends
  // vertices: it gets copies of its own that never move.
  std::vector<std::array<double, 3>> Positions;
  Positions.reserve(PointCount);
  for (const Vertex &V : Vertices)
    Positions.push_back({V.X, V.Y, V.Z});

  gluTessBeginPolygon(Tess.get(), &State);
  // Runs on across the contours, so that n is also the index of the point in Vertices; AddVertex
  // later stores that number as a triangle index.
  std::uint32_t n = 0;
  for (const Contour &C : APolygon) {
    gluTessBeginContour(Tess.get());
    for (std::size_t i = 0; i < C.size(); ++i, ++n)
      gluTessVertex(Tess.get(), Positions[n].data(), AsVertexData(n));
    gluTessEndContour(Tess.get());
  }
  gluTessEndPolygon(Tess.get());
  Tess.reset();
  if (State.Failure)
    std::rethrow_exception(State.Failure);

  // Back cap: a copy of every front vertex 100 units behind, facing the other way.
  const std::uint32_t Front = static_cast<std::uint32_t>(Vertices.size());
  for (std::uint32_t i = 0; i < Front; ++i) {
    Vertex V = Vertices[i];
    V.Z += 100.0;
    V.NormalZ = -1.0 * V.NormalZ;
    Vertices.push_back(V);
  }
  // Taken before the loop, which itself appends to Indices and would otherwise run over its own
  // output.
  const std::size_t FrontIndices = Indices.size();
  for (std::size_t k = 0; k + 2 < FrontIndices; k += 3) {
    const std::uint32_t a = Indices[k], b = Indices[k + 1], c = Indices[k + 2];
    // Swapping the last two corners reverses the winding for the opposite side: with 4 front
    // vertices, the triangle 0, 1, 2 becomes 4, 6, 5.
    Indices.push_back(a + Front);
    Indices.push_back(c + Front);
    Indices.push_back(b + Front);
  }

  // Side walls: a pair (front, back) per outline point, and a second pair at sharp points so
  // that each edge meets its own normal there.
  std::uint32_t s = 0;
  for (const Contour &C : APolygon) {
    const int m = static_cast<int>(C.size());
    const std::uint32_t First = static_cast<std::uint32_t>(Vertices.size());
    for (int f = 0; f < m; ++f) {
      const POINT &Prev = C[static_cast<std::size_t>((f + m - 1) % m)];
      const POINT &Here = C[static_cast<std::size_t>(f)];
      const POINT &Next = C[static_cast<std::size_t>((f + 1) % m)];
      const double ax = static_cast<double>(Prev.x) - Here.x,
                   ay = static_cast<double>(Prev.y) - Here.y;
      const double bx = static_cast<double>(Next.x) - Here.x,
                   by = static_cast<double>(Next.y) - Here.y;
      const double Product = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
      const double Cosine = Product == 0.0 ? 0.0 : (ax * bx + ay * by) / Product;
      // The cosine is that of the angle between the directions to the two neighbours, -1 where the
      // outline runs straight on. Angles up to 135 degrees count as sharp: a square's corner has 0
      // and is sharp, a corner of 150 degrees has about -0.87 and is smoothed. A repeated point
      // has Product 0 and counts as sharp too.
      const bool Sharp = Cosine >= -0.7071068 && Cosine <= 1.0;
      const PPlanar Before = EdgeNormal(C, f - 1), After = EdgeNormal(C, f);
      PPlanar N = After;
      if (!Sharp) {
        const double sx = Before.x + After.x, sy = Before.y + After.y;
        const double Length = std::sqrt(sx * sx + sy * sy);
        N = Length == 0.0 ? PPlanar{0.0, 0.0} : PPlanar{sx / Length, sy / Length};
      }
      // Copies the point's front and back cap vertices, keeping position and texture coordinates,
      // and replaces only the normal. The front copy comes first, which the index pattern below
      // relies on.
      const auto AppendPair = [&](const PPlanar &Normal) {
        for (const std::uint32_t k : {s, s + Front}) {
          Vertex V = Vertices[k];
          V.NormalX = Normal.x;
          V.NormalY = -Normal.y;
          V.NormalZ = 0.0;
          Vertices.push_back(V);
        }
      };
      if (Sharp)
        AppendPair(Before);
      AppendPair(N);
      // The pair appended last starts the wall to the next point, whose first pair follows at i +
      // 2; the last point returns to the contour's first pair. For a square starting at First, the
      // last wall joins First + 14 and First + 15 to First and First + 1.
      const std::uint32_t i = static_cast<std::uint32_t>(Vertices.size()) - 2;
      const std::uint32_t j = f != m - 1 ? i + 2 : First;
      for (const std::uint32_t k : {i, i + 1, j, j, i + 1, j + 1})
        Indices.push_back(k);
      // Counts outline points over all contours in step with the front vertices. Points from
      // Combine lie beyond them and get no wall.
      ++s;
    }
  }
}

PathExtruder::~PathExtruder() = default;

void PathExtruder::Begin(unsigned int, void *) {}
void PathExtruder::EdgeFlag(unsigned char, void *) {}
void PathExtruder::End(void *) {}
void PathExtruder::Error(unsigned int, void *) {}

void PathExtruder::AddVertex(void *AVertex, void *AData) {
  auto *State = static_cast<PTessState *>(AData);
  try {
    State->Extruder->Indices.push_back(VertexNumber(AVertex));
  } catch (...) {
    if (!State->Failure)
      State->Failure = std::current_exception();
  }
}

// Blends the texture coordinates of up to four source vertices by their weights: two sources with
// U = 0 and U = 1 at 0.5 each give 0.5. Entries with weight 0 are skipped, since GLU may leave
// them without a vertex.
void PathExtruder::Combine(double *ACoords, void *AVertexData[4], float AWeights[4], void **AOut,
                           void *AData) {
  auto *State = static_cast<PTessState *>(AData);
  std::vector<Vertex> &Vertices = State->Extruder->Vertices;
  try {
    Vertex V;
    V.X = ACoords[0];
    V.Y = ACoords[1];
    V.Z = ACoords[2];
    V.U = 0.0;
    V.V = 0.0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t k = VertexNumber(AVertexData[i]);
      if (AWeights[i] != 0.0f && k < Vertices.size()) {
        V.U += static_cast<double>(AWeights[i]) * Vertices[k].U;
        V.V += static_cast<double>(AWeights[i]) * Vertices[k].V;
      }
    }
    Vertices.push_back(V);
    *AOut = AsVertexData(static_cast<std::uint32_t>(Vertices.size() - 1));
  } catch (...) {
    // The first failure is kept, and GLU gets number 0 so that it can finish; the constructor then
    // rethrows, so the resulting triangles are never used.
    if (!State->Failure)
      State->Failure = std::current_exception();
    *AOut = AsVertexData(0);
  }
}

} // namespace RVL
