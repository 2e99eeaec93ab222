#include "Tavrel_Kernel/Tavrel_Objects/RVLUnitShapes.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

namespace RVL {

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
