#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace RVL {

namespace {

std::atomic<std::size_t> FlushEvery{0};

void CountDrawnVertices(std::size_t Count) {
  const std::size_t Every = FlushEvery.load(std::memory_order_relaxed);
  if (Every == 0)
    return;
  static thread_local std::size_t SinceFlush = 0;
  SinceFlush += Count;
  if (SinceFlush < Every)
    return;
  SinceFlush = 0;
  glFlush();
}

// What this thread's batch gathered: the placed vertices in the layout of GL_N3F_V3F, their
// colours beside them, the triangles' indices among them, and the edge flag they were gathered
// with. The colours go in an array of their own: Mesa then fetches the normals and points as it
// does for a drawing of one shape under the current colour, and compiles no other vertex
// program for the gathered drawings.
struct PGathered {
  struct PVertex {
    float Normal[3];
    float Point[3];
  };
  struct PColour {
    float Value[4];
  };
  bool Open = false;
  bool Gathering = false;
  GLboolean Edge = GL_TRUE;
  std::vector<PVertex> Vertices;
  std::vector<PColour> Colours;
  std::vector<std::uint32_t> Indices;
};

PGathered &Gathered() {
  static thread_local PGathered Batch;
  return Batch;
}

// A drawing of this many vertices costs Mesa little beside the vertices themselves, and keeps
// the arrays within a few megabytes. Where the drawn work is handed over every so many vertices,
// a gathered drawing sends no more than that: the software renderer keeps the memory it sorts a
// drawing into for the life of its context.
std::size_t GatheredVerticesPerDrawing() {
  constexpr std::size_t Most = 1 << 16;
  const std::size_t Every = FlushEvery.load(std::memory_order_relaxed);
  return Every != 0 ? std::min(Every, Most) : Most;
}

// The most vertices of a shape that takes its colour from an array (DrawArrays).
constexpr std::size_t ColouredVerticesAtMost = 4096;

// Count copies of Colour, kept from drawing to drawing: only those not yet holding it are
// filled, so that shapes of a few vertices drawn after a large one, each in a colour of its own,
// fill no more than their own count.
const GLfloat *CurrentColourArray(const GLfloat (&Colour)[4], std::size_t Count) {
  static thread_local std::vector<GLfloat> Copies;
  static thread_local GLfloat Filled[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // How many copies at the front hold Filled.
  static thread_local std::size_t Holding = 0;
  if (std::memcmp(Filled, Colour, sizeof Filled) != 0) {
    std::copy(Colour, Colour + 4, Filled);
    Holding = 0;
  }
  if (Holding < Count) {
    if (Copies.size() < 4 * Count)
      Copies.resize(4 * Count);
    for (std::size_t At = 4 * Holding; At < 4 * Count; At += 4)
      std::copy(Colour, Colour + 4, Copies.begin() + static_cast<std::ptrdiff_t>(At));
    Holding = Count;
  }
  return Copies.data();
}

} // namespace

PSharedTessellation::PBatch::PBatch() : FOwner(false) {
  PGathered &Batch = Gathered();
  if (Batch.Open)
    return;
  GLint RenderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &RenderMode);
  if (RenderMode != GL_RENDER)
    return;
  Batch.Open = true;
  FOwner = true;
}

PSharedTessellation::PBatch::~PBatch() {
  if (!FOwner)
    return;
  Flush();
  PGathered &Batch = Gathered();
  Batch.Open = false;
  Batch.Gathering = false;
}

void PSharedTessellation::PBatch::Gather(bool Value) {
  if (!FOwner)
    return;
  if (!Value)
    Flush();
  Gathered().Gathering = Value;
}

void PSharedTessellation::PBatch::Flush() {
  PGathered &Batch = Gathered();
  if (Batch.Indices.empty())
    return;
  // The current values that the arrays leave undefined, and the edge flag of the gathered
  // triangles, which the array of edges would otherwise be.
  GLfloat Colour[4], Normal[3];
  GLboolean Edge = GL_TRUE;
  glGetFloatv(GL_CURRENT_COLOR, Colour);
  glGetFloatv(GL_CURRENT_NORMAL, Normal);
  glGetBooleanv(GL_EDGE_FLAG, &Edge);
  glEdgeFlag(Batch.Edge);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glInterleavedArrays(GL_N3F_V3F, 0, Batch.Vertices.data());
  glColorPointer(4, GL_FLOAT, 0, Batch.Colours.data());
  glEnableClientState(GL_COLOR_ARRAY);
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(Batch.Vertices.size() - 1),
                      static_cast<GLsizei>(Batch.Indices.size()), GL_UNSIGNED_INT,
                      Batch.Indices.data());
  glPopClientAttrib();
  glColor4fv(Colour);
  glNormal3fv(Normal);
  glEdgeFlag(Edge);
  CountDrawnVertices(Batch.Indices.size());
  Batch.Vertices.clear();
  Batch.Colours.clear();
  Batch.Indices.clear();
}

void PSharedTessellation::SettleClientArrays() {
  // Four drawings take Mesa 22 past its first layout; a few more leave room for another version.
  constexpr int Drawings = 8;
  static const PVertex Vertex = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
  static const GLfloat Colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (int Drawing = 0; Drawing < Drawings; ++Drawing) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glInterleavedArrays(GL_N3F_V3F, 0, &Vertex);
    glColorPointer(4, GL_FLOAT, 0, Colour);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 0);
    glPopClientAttrib();
  }
}

void PSharedTessellation::SetVerticesPerFlush(std::size_t Vertices) {
  FlushEvery.store(Vertices, std::memory_order_relaxed);
}

std::size_t PSharedTessellation::VerticesPerFlush() {
  return FlushEvery.load(std::memory_order_relaxed);
}

PSharedTessellation::PSharedTessellation()
    : FDrawnCount(0), FGatherable(false), FNormal{0.0f, 0.0f, 1.0f}, FEdge(true), FEdgeGiven(false),
      FHasNormal(false), FOpen(false), FFinished(false) {}

void PSharedTessellation::Begin(unsigned int Mode) {
  RVL_CHECK(!FOpen);
  RVL_CHECK(!FFinished);
  FOpen = true;
  FPrimitives.push_back({Mode, static_cast<int>(FRecorded.size()), 0, 0, 0, 0});
}

// OpenGL keeps the current normal in single precision: the double calls round as it would.
void PSharedTessellation::Normal(double x, double y, double z) {
  FNormal[0] = static_cast<float>(x);
  FNormal[1] = static_cast<float>(y);
  FNormal[2] = static_cast<float>(z);
  FHasNormal = true;
}

void PSharedTessellation::Normal(const Vector3D &n) { Normal(n[0], n[1], n[2]); }

void PSharedTessellation::EdgeFlag(bool Value) {
  FEdge = Value;
  FEdgeGiven = true;
}

void PSharedTessellation::Vertex(double x, double y, double z) {
  RVL_CHECK(FOpen);
  RVL_CHECK(FHasNormal);
  RVL_CHECK(FRecorded.size() < std::numeric_limits<int>::max());
  FRecorded.push_back({{FNormal[0], FNormal[1], FNormal[2]},
                       {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}});
  FRecordedEdges.push_back(FEdge ? 1 : 0);
  ++FPrimitives.back().Count;
}

void PSharedTessellation::Vertex(const Vector3D &p) { Vertex(p[0], p[1], p[2]); }

void PSharedTessellation::End() {
  RVL_CHECK(FOpen);
  FOpen = false;
}

namespace {

// A vertex and its edge flag as bytes without padding, to find the vertices that are alike.
struct PVertexBytes {
  float Values[6];
  std::uint32_t Edge;
  bool operator==(const PVertexBytes &rhs) const {
    return std::memcmp(this, &rhs, sizeof *this) == 0;
  }
};
static_assert(sizeof(PVertexBytes) == 7 * 4, "no padding in a vertex's bytes");

struct PVertexBytesHash {
  std::size_t operator()(const PVertexBytes &v) const {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char *>(&v), sizeof v));
  }
};

} // namespace

void PSharedTessellation::Finish() {
  RVL_CHECK(!FOpen);
  RVL_CHECK(!FFinished);
  FFinished = true;
  FDrawnCount = FRecorded.size();
  std::vector<std::uint32_t> Order(FRecorded.size());
  {
    std::unordered_map<PVertexBytes, std::uint32_t, PVertexBytesHash> Places;
    Places.reserve(FRecorded.size());
    for (std::size_t i = 0; i < FRecorded.size(); ++i) {
      PVertexBytes Key;
      std::memcpy(Key.Values, &FRecorded[i], sizeof Key.Values);
      Key.Edge = FRecordedEdges[i];
      const auto Made = Places.emplace(Key, static_cast<std::uint32_t>(FDistinct.size()));
      if (Made.second) {
        FDistinct.push_back(FRecorded[i]);
        FEdges.push_back(FRecordedEdges[i]);
      }
      Order[i] = Made.first->second;
    }
  }
  const bool EveryVertexAnEdge =
      std::all_of(FEdges.begin(), FEdges.end(), [](unsigned char e) { return e != 0; });
  if (EveryVertexAnEdge)
    std::vector<unsigned char>().swap(FEdges);
  // Quadrangles go in order in every pass: their vertices are laid out so once.
  for (PPrimitive &Primitive : FPrimitives) {
    if (Primitive.Mode != GL_QUADS)
      continue;
    Primitive.QuadFirst = static_cast<int>(FQuads.size());
    const auto First = static_cast<std::size_t>(Primitive.First);
    const auto Last = First + static_cast<std::size_t>(Primitive.Count);
    FQuads.insert(FQuads.end(), FRecorded.begin() + First, FRecorded.begin() + Last);
    if (!EveryVertexAnEdge)
      FQuadEdges.insert(FQuadEdges.end(), FRecordedEdges.begin() + First,
                        FRecordedEdges.begin() + Last);
  }
  for (PPrimitive &Primitive : FPrimitives) {
    const auto First = Order.begin() + Primitive.First;
    const auto Last = First + Primitive.Count;
    if (Primitive.Count != 0) {
      Primitive.Low = *std::min_element(First, Last);
      Primitive.High = *std::max_element(First, Last);
    }
  }
  if (FDistinct.size() <= std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1)
    FShortIndices.assign(Order.begin(), Order.end());
  else
    FLongIndices.swap(Order);
  FGatherable =
      FEdges.empty() && std::all_of(FPrimitives.begin(), FPrimitives.end(),
                                    [](const PPrimitive &P) { return P.Mode == GL_TRIANGLES; });
  FDistinct.shrink_to_fit();
  FQuads.shrink_to_fit();
  FQuadEdges.shrink_to_fit();
  std::vector<PVertex>().swap(FRecorded);
  std::vector<unsigned char>().swap(FRecordedEdges);
}

void PSharedTessellation::Draw(bool Normals) const {
  RVL_CHECK(FFinished);
  if (FDrawnCount == 0)
    return;
  PBatch::Flush();
  DrawArrays(FDistinct.data(), FQuads.data(), Normals);
}

void PSharedTessellation::DrawArrays(const PVertex *Distinct, const PVertex *Quads,
                                     bool Normals) const {
  const auto Place = [this](std::size_t i) {
    return FShortIndices.empty() ? FLongIndices[i] : std::uint32_t{FShortIndices[i]};
  };
  GLint RenderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &RenderMode);
  // A small shape drawn lit in a picture takes the current colour from an array as well, as the
  // gathered drawings do: Mesa then runs the one vertex program it compiled for those, where a
  // colour of its own would have it compile a second one in each view's context (a tenth of a
  // second at a first opening). A large mesh keeps the current colour: an array of it would
  // cost more than the program.
  const std::size_t ColourCount = std::max(FDistinct.size(), FQuads.size());
  const bool Coloured = RenderMode == GL_RENDER && Normals && ColourCount <= ColouredVerticesAtMost;
  GLfloat Colour[4];
  const GLfloat *Colours = nullptr;
  if (Coloured) {
    glGetFloatv(GL_CURRENT_COLOR, Colour);
    Colours = CurrentColourArray(Colour, ColourCount);
  }
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  // The arrays in use: normals and points, or points alone, the colours where they go in one,
  // and the edge flags where any vertex is no edge; glInterleavedArrays switches every other
  // array off.
  const auto UseArrays = [Normals, Colours](const PVertex *Vertices, const unsigned char *Edges) {
    if (Normals)
      glInterleavedArrays(GL_N3F_V3F, 0, Vertices);
    else
      glInterleavedArrays(GL_V3F, sizeof(PVertex), Vertices->Point);
    if (Colours != nullptr) {
      glColorPointer(4, GL_FLOAT, 0, Colours);
      glEnableClientState(GL_COLOR_ARRAY);
    }
    if (Edges != nullptr) {
      glEdgeFlagPointer(0, Edges);
      glEnableClientState(GL_EDGE_FLAG_ARRAY);
    }
  };
  // A primitive goes by index, each distinct vertex lit once, or with its vertices in order:
  // always in Mesa's selection and feedback, which read indexed client arrays wrongly (the
  // vertices are laid out for the pass and let go after it), and for quadrangles, which Mesa
  // splits along the other diagonal when they come by index and would then shade otherwise than
  // immediate mode (laid out once, by Finish).
  const bool Render = RenderMode == GL_RENDER;
  const auto ByIndex = [Render](const PPrimitive &P) { return Render && P.Mode != GL_QUADS; };
  std::vector<PVertex> InOrder;
  std::vector<unsigned char> InOrderEdges;
  if (!Render) {
    InOrder.resize(FDrawnCount);
    InOrderEdges.resize(FEdges.empty() ? 0 : FDrawnCount);
    for (std::size_t At = 0; At < FDrawnCount; ++At) {
      InOrder[At] = Distinct[Place(At)];
      if (!InOrderEdges.empty())
        InOrderEdges[At] = FEdges[Place(At)];
    }
  }
  const PVertex *Ordered = Render ? Quads : InOrder.data();
  const std::vector<unsigned char> &OrderedEdges = Render ? FQuadEdges : InOrderEdges;
  enum { usNone, usDistinct, usInOrder } Using = usNone;
  std::vector<GLint> Firsts;
  std::vector<GLsizei> Counts;
  std::size_t Next = 0;
  while (Next < FPrimitives.size()) {
    const PPrimitive &P = FPrimitives[Next];
    if (ByIndex(P)) {
      if (Using != usDistinct)
        UseArrays(Distinct, FEdges.empty() ? nullptr : FEdges.data());
      Using = usDistinct;
      if (FShortIndices.empty())
        glDrawRangeElements(P.Mode, P.Low, P.High, P.Count, GL_UNSIGNED_INT,
                            FLongIndices.data() + P.First);
      else
        glDrawRangeElements(P.Mode, P.Low, P.High, P.Count, GL_UNSIGNED_SHORT,
                            FShortIndices.data() + P.First);
      ++Next;
      continue;
    }
    if (Using != usInOrder)
      UseArrays(Ordered, OrderedEdges.empty() ? nullptr : OrderedEdges.data());
    Using = usInOrder;
    // A run of one mode goes to OpenGL in one call, so that its vertices are handed over once.
    Firsts.clear();
    Counts.clear();
    for (; Next < FPrimitives.size() && !ByIndex(FPrimitives[Next]) &&
           FPrimitives[Next].Mode == P.Mode;
         ++Next) {
      const PPrimitive &Q = FPrimitives[Next];
      Firsts.push_back(Render ? Q.QuadFirst : Q.First);
      Counts.push_back(Q.Count);
    }
    glMultiDrawArrays(P.Mode, Firsts.data(), Counts.data(), static_cast<GLsizei>(Firsts.size()));
  }
  glPopClientAttrib();
  if (Coloured)
    glColor4fv(Colour);
  if (Render)
    CountDrawnVertices(FDrawnCount);
  // After the arrays OpenGL's current normal and edge flag are undefined; leave those that the
  // recorded calls left.
  if (Normals)
    glNormal3fv(FNormal);
  if (FEdgeGiven)
    glEdgeFlag(FEdge ? GL_TRUE : GL_FALSE);
}

void PSharedTessellation::DrawPlaced(const Matrix4D &Placed, bool Normals) const {
  RVL_CHECK(FFinished);
  if (FDrawnCount == 0)
    return;
  // The normals go by the cofactors of Placed's 3 by 3 part: its inverse transpose times its
  // determinant, which OpenGL's normalisation takes back to the inverse transpose's direction.
  // A mirroring Placed has a negative determinant: the sign is kept so that the normals turn as
  // the inverse transpose turns them.
  double Cofactor[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      Cofactor[i][j] = Placed[i1][j1] * Placed[i2][j2] - Placed[i1][j2] * Placed[i2][j1];
    }
  const double Determinant =
      Placed[0][0] * Cofactor[0][0] + Placed[0][1] * Cofactor[0][1] + Placed[0][2] * Cofactor[0][2];
  const double NormalScale = Determinant != 0.0 ? 1.0 / Determinant : 1.0;
  const auto Place = [&](const PVertex &From, float *Normal, float *Point) {
    const float *p = From.Point;
    const float *n = From.Normal;
    for (int i = 0; i < 3; ++i) {
      Point[i] = static_cast<float>(Placed[i][0] * p[0] + Placed[i][1] * p[1] +
                                    Placed[i][2] * p[2] + Placed[i][3]);
      Normal[i] = static_cast<float>(
          (Cofactor[i][0] * n[0] + Cofactor[i][1] * n[1] + Cofactor[i][2] * n[2]) * NormalScale);
    }
  };
  PGathered &Batch = Gathered();
  if (Batch.Gathering && Normals && FGatherable) {
    GLfloat Colour[4];
    GLboolean Edge = GL_TRUE;
    glGetFloatv(GL_CURRENT_COLOR, Colour);
    glGetBooleanv(GL_EDGE_FLAG, &Edge);
    if (Edge != Batch.Edge || Batch.Indices.size() + FDrawnCount > GatheredVerticesPerDrawing())
      PBatch::Flush();
    Batch.Edge = Edge;
    const auto Base = static_cast<std::uint32_t>(Batch.Vertices.size());
    Batch.Vertices.resize(Batch.Vertices.size() + FDistinct.size());
    Batch.Colours.resize(Batch.Vertices.size(), {{Colour[0], Colour[1], Colour[2], Colour[3]}});
    PGathered::PVertex *To = Batch.Vertices.data() + Base;
    for (const PVertex &From : FDistinct) {
      Place(From, To->Normal, To->Point);
      ++To;
    }
    if (FShortIndices.empty())
      for (const std::uint32_t Index : FLongIndices)
        Batch.Indices.push_back(Base + Index);
    else
      for (const std::uint16_t Index : FShortIndices)
        Batch.Indices.push_back(Base + Index);
    // What the drawing would have left current.
    LeaveCurrentState();
    return;
  }
  const auto Move = [&](const std::vector<PVertex> &From, std::vector<PVertex> &To) {
    To.resize(From.size());
    for (std::size_t v = 0; v < From.size(); ++v)
      Place(From[v], To[v].Normal, To[v].Point);
  };
  PBatch::Flush();
  // Kept from drawing to drawing, so that small shapes drawn by the thousand allocate nothing.
  static thread_local std::vector<PVertex> Distinct, Quads;
  Move(FDistinct, Distinct);
  Move(FQuads, Quads);
  DrawArrays(Distinct.data(), Quads.data(), Normals);
}

void PSharedTessellation::LeaveCurrentState() const {
  // As Draw, which leaves everything as it was when there is nothing to draw.
  if (FDrawnCount == 0)
    return;
  glNormal3fv(FNormal);
  if (FEdgeGiven)
    glEdgeFlag(FEdge ? GL_TRUE : GL_FALSE);
}

} // namespace RVL
