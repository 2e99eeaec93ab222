#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace RVL {

namespace {

// Mesa's software renderer (llvmpipe) sorts a frame's triangles into the screen's tiles and keeps
// what it sorted until it reuses that memory: it holds a frame in parts of up to 36 MB, and a
// later frame reuses the first free part only. A frame of tens of thousands of objects thus stayed
// in memory behind every smaller frame drawn after it, even after File > New. Handing the work
// over every 8192 vertices (some ten spheres) keeps each part small: at 32768 a scene of 20,000
// spheres still left 13 to 25 MiB behind, at 131072 30 to 34. The frame draws the same. Other
// renderers keep no such parts, and a flush costs them a submission each.
constexpr std::size_t VerticesPerFlush = 1 << 13;

bool KeepsSortedFrames() {
  // One process draws with one driver; a context is current wherever shapes draw.
  static thread_local const bool Keeps = [] {
    const auto *Renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    return Renderer != nullptr && std::strstr(Renderer, "llvmpipe") != nullptr;
  }();
  return Keeps;
}

void CountDrawnVertices(std::size_t Count) {
  if (!KeepsSortedFrames())
    return;
  static thread_local std::size_t SinceFlush = 0;
  SinceFlush += Count;
  if (SinceFlush < VerticesPerFlush)
    return;
  SinceFlush = 0;
  glFlush();
}

} // namespace

PSharedTessellation::PSharedTessellation()
    : FDrawnCount(0), FNormal{0.0f, 0.0f, 1.0f}, FEdge(true), FEdgeGiven(false), FHasNormal(false),
      FOpen(false), FFinished(false) {}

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
  const auto Place = [this](std::size_t i) {
    return FShortIndices.empty() ? FLongIndices[i] : std::uint32_t{FShortIndices[i]};
  };
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  // The arrays in use: normals and points, or points alone, and the edge flags where any vertex
  // is no edge; glInterleavedArrays switches every other array off.
  const auto UseArrays = [Normals](const PVertex *Vertices, const unsigned char *Edges) {
    if (Normals)
      glInterleavedArrays(GL_N3F_V3F, 0, Vertices);
    else
      glInterleavedArrays(GL_V3F, sizeof(PVertex), Vertices->Point);
    if (Edges != nullptr) {
      glEdgeFlagPointer(0, Edges);
      glEnableClientState(GL_EDGE_FLAG_ARRAY);
    }
  };
  GLint RenderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &RenderMode);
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
      InOrder[At] = FDistinct[Place(At)];
      if (!InOrderEdges.empty())
        InOrderEdges[At] = FEdges[Place(At)];
    }
  }
  const PVertex *Ordered = Render ? FQuads.data() : InOrder.data();
  const std::vector<unsigned char> &OrderedEdges = Render ? FQuadEdges : InOrderEdges;
  enum { usNone, usDistinct, usInOrder } Using = usNone;
  std::vector<GLint> Firsts;
  std::vector<GLsizei> Counts;
  std::size_t Next = 0;
  while (Next < FPrimitives.size()) {
    const PPrimitive &P = FPrimitives[Next];
    if (ByIndex(P)) {
      if (Using != usDistinct)
        UseArrays(FDistinct.data(), FEdges.empty() ? nullptr : FEdges.data());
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
  if (Render)
    CountDrawnVertices(FDrawnCount);
  // After the arrays OpenGL's current normal and edge flag are undefined; leave those that the
  // recorded calls left.
  if (Normals)
    glNormal3fv(FNormal);
  if (FEdgeGiven)
    glEdgeFlag(FEdge ? GL_TRUE : GL_FALSE);
}

void PShadedDrawings::Draw(bool Lighting, bool Smooth, const PFind &Find) {
  if (!Lighting && (FSmooth != nullptr || FFlat != nullptr)) {
    (FSmooth != nullptr ? *FSmooth : *FFlat).Draw(false);
    return;
  }
  const bool SmoothDrawing = Smooth || !Lighting;
  std::shared_ptr<const PSharedTessellation> &Held = SmoothDrawing ? FSmooth : FFlat;
  if (Held == nullptr)
    Held = Find(SmoothDrawing);
  Held->Draw(Lighting);
}

void PShadedDrawings::Clear() {
  FSmooth.reset();
  FFlat.reset();
}

namespace UnitShapes {

const Vector3D *SpherePoints() {
  static const std::vector<Vector3D> Points = [] {
    std::vector<Vector3D> Made(SphereRings * SphereSegments);
    const double LatitudeStep = M_PI / SphereRings;
    const double LongitudeStep = 2.0 * M_PI / SphereSegments;
    double Latitude = -M_PI / 2 + LatitudeStep;
    for (int i = 0; i < SphereRings; ++i) {
      const double CosLat = static_cast<float>(std::cos(Latitude));
      const double SinLat = static_cast<float>(std::sin(Latitude));
      double Longitude = 0.0;
      for (int j = 0; j < SphereSegments; ++j) {
        const double SinLon = static_cast<float>(std::sin(Longitude));
        const double CosLon = static_cast<float>(std::cos(Longitude));
        Made[SphereSegments * i + j] = Vector3D(CosLat * SinLon, SinLat, CosLat * CosLon);
        Longitude += LongitudeStep;
      }
      Latitude += LatitudeStep;
    }
    return Made;
  }();
  return Points.data();
}

const PSharedTessellation &Sphere() {
  static const PSharedTessellation Tessellation = [] {
    const Vector3D *Points = SpherePoints();
    PSharedTessellation Made;
    const auto SphereVertex = [&Made](const Vector3D &p) {
      Made.Normal(p);
      Made.Vertex(p);
    };
    const Vector3D South(0.0, -1.0, 0.0), North(0.0, 1.0, 0.0);
    Made.Begin(GL_TRIANGLE_FAN);
    SphereVertex(South);
    for (int j = SphereSegments - 1; j >= 0; --j)
      SphereVertex(Points[j]);
    SphereVertex(Points[SphereSegments - 1]);
    Made.End();
    for (int i = 0; i < SphereRings - 1; ++i) {
      Made.Begin(GL_QUAD_STRIP);
      for (int j = 0; j <= SphereSegments; ++j) {
        SphereVertex(Points[SphereSegments * (i + 1) + j % SphereSegments]);
        SphereVertex(Points[SphereSegments * i + j % SphereSegments]);
      }
      Made.End();
    }
    Made.Begin(GL_TRIANGLE_FAN);
    SphereVertex(North);
    for (int j = 0; j <= SphereSegments; ++j)
      SphereVertex(Points[SphereSegments * (SphereRings - 1) + j % SphereSegments]);
    Made.End();
    Made.Finish();
    return Made;
  }();
  return Tessellation;
}

PConeGrid ConeGrid(double h, double b, double t) {
  PConeGrid Grid;
  Grid.SidePoints.resize((ConeBands + 1) * ConeSegments);
  Grid.SideNormals.resize(ConeSegments);
  Grid.BaseRing.resize(ConeSegments);
  Grid.TopRing.resize(ConeSegments);
  const double Slope = (b - t) / h;
  const double Step = h / ConeBands;
  double Angle = 0.0;
  for (int j = 0; j < ConeSegments; ++j) {
    const double s = std::sin(Angle), c = std::cos(Angle);
    Grid.SideNormals[j] = Vector3D(s, Slope, c);
    Grid.BaseRing[j] = Vector3D(s * b / 2.0, 0.0, c * b / 2.0);
    Grid.TopRing[j] = Vector3D(s * t / 2.0, h, c * t / 2.0);
    double y = 0.0;
    for (int k = 0; k <= ConeBands; ++k) {
      const double r = b - Slope * y;
      Grid.SidePoints[ConeSegments * k + j] = Vector3D(r * s, y, r * c);
      y += Step;
    }
    Angle += 2.0 * M_PI / ConeSegments;
  }
  return Grid;
}

PSideAndCaps ConeDrawing(float h, float b, float t) {
  const PConeGrid Grid = ConeGrid(h, b, t);
  const auto Side = [&Grid](int k, int j) -> const Vector3D & {
    return Grid.SidePoints[ConeSegments * k + j % ConeSegments];
  };
  PSideAndCaps Made;
  PSharedTessellation &S = Made.Side;
  for (int k = 0; k < ConeBands; ++k) {
    S.Begin(GL_QUAD_STRIP);
    for (int j = 0; j <= ConeSegments; ++j) {
      S.Normal(Grid.SideNormals[j % ConeSegments]);
      S.Vertex(Side(k + 1, j));
      S.Vertex(Side(k, j));
    }
    S.End();
  }
  S.Finish();
  PSharedTessellation &C = Made.Caps;
  if (b > 0.0009f) {
    C.Begin(GL_TRIANGLE_FAN);
    C.Normal(0.0, -1.0, 0.0);
    C.Vertex(0.0, 0.0, 0.0);
    for (int j = ConeSegments - 1; j >= 0; --j)
      C.Vertex(Grid.BaseRing[j]);
    C.Vertex(Grid.BaseRing[ConeSegments - 1]);
    C.End();
    C.Begin(GL_QUAD_STRIP);
    C.Normal(0.0, -1.0, 0.0);
    for (int j = 0; j <= ConeSegments; ++j) {
      C.Vertex(Side(0, j));
      C.Vertex(Grid.BaseRing[j % ConeSegments]);
    }
    C.End();
  }
  if (t > 0.0009f) {
    C.Begin(GL_TRIANGLE_FAN);
    C.Normal(0.0, 1.0, 0.0);
    C.Vertex(0.0, h, 0.0);
    for (int j = 0; j <= ConeSegments; ++j)
      C.Vertex(Grid.TopRing[j % ConeSegments]);
    C.End();
    C.Begin(GL_QUAD_STRIP);
    C.Normal(0.0, 1.0, 0.0);
    for (int j = 0; j <= ConeSegments; ++j) {
      C.Vertex(Grid.TopRing[j % ConeSegments]);
      C.Vertex(Side(ConeBands, j));
    }
    C.End();
  }
  C.Finish();
  return Made;
}

const PCylinder &Cylinder() {
  static const PCylinder Cylinder = [] {
    PConeGrid Grid = ConeGrid(1.0, 1.0, 1.0);
    PSideAndCaps Drawing = ConeDrawing(1.0f, 1.0f, 1.0f);
    PCylinder Made;
    Made.SidePoints = std::move(Grid.SidePoints);
    Made.SideNormals = std::move(Grid.SideNormals);
    Made.HalfRing = std::move(Grid.BaseRing);
    Made.Side = std::move(Drawing.Side);
    Made.Caps = std::move(Drawing.Caps);
    return Made;
  }();
  return Cylinder;
}

} // namespace UnitShapes

} // namespace RVL
