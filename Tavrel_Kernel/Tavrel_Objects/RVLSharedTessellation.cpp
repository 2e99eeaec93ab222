#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
    : FNormal{0.0f, 0.0f, 1.0f}, FHasNormal(false), FOpen(false) {}

void PSharedTessellation::Begin(unsigned int Mode) {
  RVL_CHECK(!FOpen);
  FOpen = true;
  FModes.push_back(Mode);
  FFirsts.push_back(static_cast<int>(FVertices.size()));
  FCounts.push_back(0);
}

// OpenGL keeps the current normal in single precision: the double calls round as it would.
void PSharedTessellation::Normal(double x, double y, double z) {
  FNormal[0] = static_cast<float>(x);
  FNormal[1] = static_cast<float>(y);
  FNormal[2] = static_cast<float>(z);
  FHasNormal = true;
}

void PSharedTessellation::Normal(const Vector3D &n) { Normal(n[0], n[1], n[2]); }

void PSharedTessellation::Vertex(double x, double y, double z) {
  RVL_CHECK(FOpen);
  RVL_CHECK(FHasNormal);
  const PVertex Made{{FNormal[0], FNormal[1], FNormal[2]},
                     {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}};
  FVertices.push_back(Made);
  // Built once per kind, of a few hundred vertices: a linear search is fast enough.
  const auto Same = [&Made](const PVertex &V) { return std::memcmp(&V, &Made, sizeof V) == 0; };
  const auto Found = std::find_if(FDistinct.begin(), FDistinct.end(), Same);
  const std::size_t Index = static_cast<std::size_t>(Found - FDistinct.begin());
  if (Found == FDistinct.end()) {
    RVL_CHECK(FDistinct.size() < std::numeric_limits<unsigned short>::max());
    FDistinct.push_back(Made);
  }
  FIndices.push_back(static_cast<unsigned short>(Index));
  ++FCounts.back();
}

void PSharedTessellation::Vertex(const Vector3D &p) { Vertex(p[0], p[1], p[2]); }

void PSharedTessellation::End() {
  RVL_CHECK(FOpen);
  FOpen = false;
}

void PSharedTessellation::Draw() const {
  if (FVertices.empty())
    return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  GLint RenderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &RenderMode);
  if (RenderMode == GL_RENDER) {
    glInterleavedArrays(GL_N3F_V3F, 0, FDistinct.data());
    const GLuint Highest = static_cast<GLuint>(FDistinct.size() - 1);
    for (std::size_t i = 0; i < FModes.size(); ++i)
      glDrawRangeElements(FModes[i], 0, Highest, FCounts[i], GL_UNSIGNED_SHORT,
                          FIndices.data() + FFirsts[i]);
    CountDrawnVertices(FIndices.size());
  } else {
    // Mesa's selection and feedback read indexed client arrays wrongly: in order there.
    glInterleavedArrays(GL_N3F_V3F, 0, FVertices.data());
    // Runs of one mode go to OpenGL in one call, so that the vertices are handed over once.
    std::size_t First = 0;
    while (First < FModes.size()) {
      std::size_t Last = First + 1;
      while (Last < FModes.size() && FModes[Last] == FModes[First])
        ++Last;
      glMultiDrawArrays(FModes[First], FFirsts.data() + First, FCounts.data() + First,
                        static_cast<GLsizei>(Last - First));
      First = Last;
    }
  }
  glPopClientAttrib();
  // After the arrays OpenGL's current normal is undefined; leave the last one current.
  glNormal3fv(FVertices.back().Normal);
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
    return Made;
  }();
  return Tessellation;
}

const PCylinder &Cylinder() {
  static const PCylinder Cylinder = [] {
    PCylinder Made;
    Made.SidePoints.resize((CylinderBands + 1) * CylinderSegments);
    Made.SideNormals.resize(CylinderSegments);
    Made.HalfRing.resize(CylinderSegments);
    double Angle = 0.0;
    for (int j = 0; j < CylinderSegments; ++j) {
      const double s = std::sin(Angle), c = std::cos(Angle);
      Made.SideNormals[j] = Vector3D(s, 0.0, c);
      Made.HalfRing[j] = Vector3D(s / 2.0, 0.0, c / 2.0);
      double y = 0.0;
      for (int k = 0; k <= CylinderBands; ++k) {
        Made.SidePoints[CylinderSegments * k + j] = Vector3D(s, y, c);
        y += 1.0 / CylinderBands;
      }
      Angle += 2.0 * M_PI / CylinderSegments;
    }
    const auto Side = [&Made](int k, int j) -> const Vector3D & {
      return Made.SidePoints[CylinderSegments * k + j % CylinderSegments];
    };
    PSharedTessellation &T = Made.Side;
    for (int k = 0; k < CylinderBands; ++k) {
      T.Begin(GL_QUAD_STRIP);
      for (int j = 0; j <= CylinderSegments; ++j) {
        T.Normal(Made.SideNormals[j % CylinderSegments]);
        T.Vertex(Side(k + 1, j));
        T.Vertex(Side(k, j));
      }
      T.End();
    }
    PSharedTessellation &C = Made.Caps;
    C.Begin(GL_TRIANGLE_FAN);
    C.Normal(0.0, -1.0, 0.0);
    C.Vertex(0.0, 0.0, 0.0);
    for (int j = CylinderSegments - 1; j >= 0; --j)
      C.Vertex(Made.HalfRing[j]);
    C.Vertex(Made.HalfRing[CylinderSegments - 1]);
    C.End();
    C.Begin(GL_QUAD_STRIP);
    C.Normal(0.0, -1.0, 0.0);
    for (int j = 0; j <= CylinderSegments; ++j) {
      C.Vertex(Side(0, j));
      C.Vertex(Made.HalfRing[j % CylinderSegments]);
    }
    C.End();
    C.Begin(GL_TRIANGLE_FAN);
    C.Normal(0.0, 1.0, 0.0);
    C.Vertex(0.0, 1.0, 0.0);
    for (int j = 0; j <= CylinderSegments; ++j) {
      const Vector3D &p = Made.HalfRing[j % CylinderSegments];
      C.Vertex(p[0], 1.0, p[2]);
    }
    C.End();
    C.Begin(GL_QUAD_STRIP);
    C.Normal(0.0, 1.0, 0.0);
    for (int j = 0; j <= CylinderSegments; ++j) {
      const Vector3D &p = Made.HalfRing[j % CylinderSegments];
      C.Vertex(p[0], 1.0, p[2]);
      C.Vertex(Side(CylinderBands, j));
    }
    C.End();
    return Made;
  }();
  return Cylinder;
}

} // namespace UnitShapes

} // namespace RVL
