/*
 * Builds the unit sphere, cone and cylinder geometry and draws spheres and cylinders from it at a
 * detail that suits their size on screen. The shared shapes are function-local statics, made on
 * first use and then handed out by reference. DrawSphere and DrawCylinder first offer the shape to
 * DrawSmall, which turns the view's scale into a level and draws a point or a coarse tessellation.
 * When it declines, they flush the pending batch, load the model's matrix and draw the full
 * tessellation under it. The scale and translation are thus given twice, as a matrix for the
 * coarse path and as OpenGL calls for the full one, and the two must agree.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLUnitShapes.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace RVL {

namespace UnitShapes {

const Vector3D *SpherePoints() {
  static const std::vector<Vector3D> Points = [] {
    std::vector<Vector3D> Made(SphereRings * SphereSegments);
    const double LatitudeStep = M_PI / SphereRings;
    const double LongitudeStep = 2.0 * M_PI / SphereSegments;
    // The first ring lies one step, about 9.47 degrees, above the south pole. After 18 more steps
    // the last ring reaches latitude +90, where its points practically meet at the north pole.
    double Latitude = -M_PI / 2 + LatitudeStep;
    for (int i = 0; i < SphereRings; ++i) {
      // Sines and cosines are rounded to single precision before they are multiplied, although the
      // points are stored as doubles.
      const double CosLat = static_cast<float>(std::cos(Latitude));
      const double SinLat = static_cast<float>(std::sin(Latitude));
      double Longitude = 0.0;
      for (int j = 0; j < SphereSegments; ++j) {
        const double SinLon = static_cast<float>(std::sin(Longitude));
        const double CosLon = static_cast<float>(std::cos(Longitude));
        // Longitude 0 points along +z and grows towards +x. Point j of ring i sits at 20 * i + j,
        // the layout Sphere() indexes by.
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
    // The ring is walked backwards so that the fan's front faces down, out of the sphere. Point 19
    // is sent again at the end to close it, which makes 20 triangles.
    for (int j = SphereSegments - 1; j >= 0; --j)
      SphereVertex(Points[j]);
    SphereVertex(Points[SphereSegments - 1]);
    Made.End();
    for (int i = 0; i < SphereRings - 1; ++i) {
      Made.Begin(GL_QUAD_STRIP);
      // Runs one past the last segment, and the modulo brings j = 20 back to point 0, closing the
      // strip without a stored duplicate.
      for (int j = 0; j <= SphereSegments; ++j) {
        // Upper point first, then lower: with growing longitude this order turns the quads' fronts
        // outwards.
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

// Divides by h, Bands and Segments, so none of them may be zero.
PConeGrid ConeGrid(double h, double b, double t, int Segments, int Bands) {
  PConeGrid Grid;
  Grid.SidePoints.resize((Bands + 1) * Segments);
  Grid.SideNormals.resize(Segments);
  Grid.BaseRing.resize(Segments);
  Grid.TopRing.resize(Segments);
  // The radius lost per unit of height, which is also the y part of the side's normals. With h =
  // 2, b = 1 and t = 0.5 it is 0.25, so the radius at y = 2 is 1 - 0.25 * 2 = 0.5. The normals are
  // perpendicular to the side but longer than 1 unless b equals t.
  const double Slope = (b - t) / h;
  const double Step = h / Bands;
  double Angle = 0.0;
  for (int j = 0; j < Segments; ++j) {
    const double s = std::sin(Angle), c = std::cos(Angle);
    Grid.SideNormals[j] = Vector3D(s, Slope, c);
    // The middle rings lie at half the radius and split each cap into an inner fan and an outer
    // strip.
    Grid.BaseRing[j] = Vector3D(s * b / 2.0, 0.0, c * b / 2.0);
    Grid.TopRing[j] = Vector3D(s * t / 2.0, h, c * t / 2.0);
    double y = 0.0;
    for (int k = 0; k <= Bands; ++k) {
      const double r = b - Slope * y;
      Grid.SidePoints[Segments * k + j] = Vector3D(r * s, y, r * c);
      y += Step;
    }
    Angle += 2.0 * M_PI / Segments;
  }
  return Grid;
}

PSideAndCaps ConeDrawing(float h, float b, float t, int Segments, int Bands) {
  const PConeGrid Grid = ConeGrid(h, b, t, Segments, Bands);
  const auto Side = [&Grid, Segments](int k, int j) -> const Vector3D & {
    return Grid.SidePoints[Segments * k + j % Segments];
  };
  PSideAndCaps Made;
  PSharedTessellation &S = Made.Side;
  for (int k = 0; k < Bands; ++k) {
    S.Begin(GL_QUAD_STRIP);
    for (int j = 0; j <= Segments; ++j) {
      S.Normal(Grid.SideNormals[j % Segments]);
      S.Vertex(Side(k + 1, j));
      S.Vertex(Side(k, j));
    }
    S.End();
  }
  S.Finish();
  PSharedTessellation &C = Made.Caps;
  // An end that narrows to a point gets no cap.
  if (b > 0.0009f) {
    C.Begin(GL_TRIANGLE_FAN);
    C.Normal(0.0, -1.0, 0.0);
    C.Vertex(0.0, 0.0, 0.0);
    // Backwards again, so that the base faces down; the top's fan below runs forwards to face up.
    for (int j = Segments - 1; j >= 0; --j)
      C.Vertex(Grid.BaseRing[j]);
    C.Vertex(Grid.BaseRing[Segments - 1]);
    C.End();
    C.Begin(GL_QUAD_STRIP);
    C.Normal(0.0, -1.0, 0.0);
    for (int j = 0; j <= Segments; ++j) {
      // Outer point before middle point here, the reverse of the top's strip, because the two caps
      // face opposite ways.
      C.Vertex(Side(0, j));
      C.Vertex(Grid.BaseRing[j % Segments]);
    }
    C.End();
  }
  if (t > 0.0009f) {
    C.Begin(GL_TRIANGLE_FAN);
    C.Normal(0.0, 1.0, 0.0);
    C.Vertex(0.0, h, 0.0);
    for (int j = 0; j <= Segments; ++j)
      C.Vertex(Grid.TopRing[j % Segments]);
    C.End();
    C.Begin(GL_QUAD_STRIP);
    C.Normal(0.0, 1.0, 0.0);
    for (int j = 0; j <= Segments; ++j) {
      C.Vertex(Grid.TopRing[j % Segments]);
      C.Vertex(Side(Bands, j));
    }
    C.End();
  }
  C.Finish();
  return Made;
}

const PCylinder &Cylinder() {
  static const PCylinder Cylinder = [] {
    // ConeDrawing computes the same grid for itself, so this one can be moved from. With equal
    // radii the slope is 0 and the side normals are horizontal unit vectors.
    PConeGrid Grid = ConeGrid(1.0, 1.0, 1.0, ConeSegments, ConeBands);
    PSideAndCaps Drawing = ConeDrawing(1.0f, 1.0f, 1.0f, ConeSegments, ConeBands);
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

int DetailSegments(double PixelRadius, int FullSegments) {
  // Written as a negated comparison so that NaN, like infinity, gives the full tessellation.
  if (!(PixelRadius < std::numeric_limits<double>::max()))
    return FullSegments;
  if (PixelRadius < 0.5)
    return 0;
  if (PixelRadius > InsideRadius)
    return FullSegments;
  // The levels run from fewest segments up, so the first that fits is the coarsest allowed. At 1
  // pixel, 4 segments stray 0.29 and are taken; at 2 pixels they would stray 0.59, so 6 segments,
  // straying 0.27, are used.
  for (const int Segments : DetailLevels)
    if (Segments < FullSegments &&
        PixelRadius * (1.0 - std::cos(M_PI / Segments)) <= DetailTolerance)
      return Segments;
  return FullSegments;
}

bool DrawSmall(const PRenderInfo &Info, const PModel &Model, const PObject *Relative, double Reach,
               const Matrix4D &Geometry, const PChooseLevel &Choose,
               const std::function<void(int Level, const Matrix4D &Placed)> &DrawCoarse) {
  if (Info.FullyDrawnModel == &Model)
    return false;
  Matrix4D Placed;
  Model.LoadModelViewMatrix(Relative, Placed, Info.Frame);
  const PRenderInfo::PViewScale Scale = Info.ViewScale(Placed, Reach);
  if (!(Scale.PixelsPerUnit < std::numeric_limits<double>::max()))
    return false;
  const int Level = Choose(Scale.PixelsPerUnit);
  if (Level == FullLevel)
    return false;
  // The determinant of the 3x3 part is negative when the placement mirrors the shape, which
  // reverses the winding of its triangles; a scale of (-1, 1, 1) gives -1.
  const double Determinant =
      Placed[0][0] * (Placed[1][1] * Placed[2][2] - Placed[1][2] * Placed[2][1]) -
      Placed[0][1] * (Placed[1][0] * Placed[2][2] - Placed[1][2] * Placed[2][0]) +
      Placed[0][2] * (Placed[1][0] * Placed[2][1] - Placed[1][1] * Placed[2][0]);
  Model.SetDrawState(Info, Determinant < 0.0);
  if (Level == PointLevel) {
    // The point is sent at once, so shapes still waiting in the batch have to go before it.
    PSharedTessellation::PBatch::Flush();
    glBegin(GL_POINTS);
    if (Info.Lighting)
      glNormal3fv(Scale.TowardsViewer);
    // The translation column is where the placement puts Model's origin.
    glVertex3d(Placed[0][3], Placed[1][3], Placed[2][3]);
    glEnd();
  } else {
    // From here Placed takes the shared unit geometry all the way, so the coarse drawing needs no
    // change to the current matrix.
    Placed *= Geometry;
    DrawCoarse(Level, Placed);
  }
  return true;
}

bool DrawSmall(const PRenderInfo &Info, const PModel &Model, const PObject *Relative, double Radius,
               double Reach, int FullSegments, const Matrix4D &Geometry,
               const std::function<void(int Segments, const Matrix4D &Placed)> &DrawCoarse) {
  return DrawSmall(
      Info, Model, Relative, Reach, Geometry,
      [Radius, FullSegments](double PixelsPerUnit) {
        // The result 0 passes through as PointLevel, since the two are equal, and 4 or 6 become
        // levels of their own. A radius of 0.5 at 4 pixels a unit is 2 pixels and gives level 6.
        const int Segments = DetailSegments(Radius * PixelsPerUnit, FullSegments);
        return Segments >= FullSegments ? FullLevel : Segments;
      },
      DrawCoarse);
}

namespace {

// The unit sphere of Segments segments around, its rings from the south as the full sphere's.
PSharedTessellation MakeCoarseSphere(int Segments) {
  // Four segments give 2 bands with one ring between the poles: 6 points and 8 triangles. Six
  // segments give 3 bands, 14 points and 24 triangles.
  const int Bands = Segments / 2;
  std::vector<Vector3D> Points;
  Points.emplace_back(0.0, -1.0, 0.0);
  for (int i = 1; i < Bands; ++i) {
    const double Latitude = -M_PI / 2 + M_PI * i / Bands;
    for (int j = 0; j < Segments; ++j) {
      const double Longitude = 2.0 * M_PI * j / Segments;
      Points.emplace_back(std::cos(Latitude) * std::sin(Longitude), std::sin(Latitude),
                          std::cos(Latitude) * std::cos(Longitude));
    }
  }
  Points.emplace_back(0.0, 1.0, 0.0);
  const int North = static_cast<int>(Points.size()) - 1;
  // Rings count from 1 because index 0 is the south pole, and j wraps round: with 6 segments,
  // Ring(2, 6) is 1 + 6 + 0 = 7.
  const auto Ring = [Segments](int i, int j) { return 1 + (i - 1) * Segments + j % Segments; };
  PSharedTessellation Made;
  Made.Begin(GL_TRIANGLES);
  // Each triangle turns its front outwards, as the full sphere's do.
  const auto Triangle = [&](int a, int b, int c) {
    const Vector3D &A = Points[a], &B = Points[b], &C = Points[c];
    const Vector3D Side1 = B - A, Side2 = C - A;
    const Vector3D Normal(Side1[1] * Side2[2] - Side1[2] * Side2[1],
                          Side1[2] * Side2[0] - Side1[0] * Side2[2],
                          Side1[0] * Side2[1] - Side1[1] * Side2[0]);
    // The sphere is centred on the origin, so corner A itself points outwards; a normal against it
    // means the winding is inward, and swapping two corners turns it.
    if (Normal[0] * A[0] + Normal[1] * A[1] + Normal[2] * A[2] < 0.0)
      std::swap(b, c);
    for (const int v : {a, b, c}) {
      Made.Normal(Points[v]);
      Made.Vertex(Points[v]);
    }
  };
  for (int j = 0; j < Segments; ++j) {
    Triangle(0, Ring(1, j), Ring(1, j + 1));
    for (int i = 1; i < Bands - 1; ++i) {
      Triangle(Ring(i, j), Ring(i + 1, j), Ring(i + 1, j + 1));
      Triangle(Ring(i, j), Ring(i + 1, j + 1), Ring(i, j + 1));
    }
    Triangle(North, Ring(Bands - 1, j + 1), Ring(Bands - 1, j));
  }
  Made.End();
  Made.Finish();
  return Made;
}

// One drawing for each of DetailLevels, made by Make(segments).
template <typename T, typename Maker>
std::array<T, std::size(DetailLevels)> MakeLevels(const Maker &Make) {
  std::array<T, std::size(DetailLevels)> Made;
  for (std::size_t i = 0; i < Made.size(); ++i)
    Made[i] = Make(DetailLevels[i]);
  return Made;
}

// The place of Segments among DetailLevels.
std::size_t LevelIndex(int Segments) {
  // Gives the index MakeLevels stored the drawing under. A count that is not in DetailLevels must
  // not be passed.
  for (std::size_t i = 0; i < std::size(DetailLevels); ++i)
    if (DetailLevels[i] == Segments)
      return i;
  RVL_UNREACHABLE();
}

} // namespace

const PSharedTessellation &CoarseSphere(int Segments) {
  static const auto Levels = MakeLevels<PSharedTessellation>(MakeCoarseSphere);
  return Levels[LevelIndex(Segments)];
}

void DrawSphere(const PRenderInfo &Info, const PModel &Model, const PObject *Relative,
                float Radius) {
  const PSharedTessellation &Full = Sphere();
  Matrix4D Scale;
  Scale.LoadScale(Radius, Radius, Radius);
  // A negative radius would otherwise give negative pixels, which DetailSegments would take for a
  // point.
  const double Size = std::abs(Radius);
  if (DrawSmall(Info, Model, Relative, Size, Size, SphereSegments, Scale,
                [](int Segments, const Matrix4D &Placed) {
                  CoarseSphere(Segments).DrawPlaced(Placed);
                })) {
    Full.LeaveCurrentState();
    return;
  }
  // Drawn under a matrix of its own: what a batch gathered goes first, under the one it was
  // gathered under.
  PSharedTessellation::PBatch::Flush();
  int Name = 0;
  // The qualified call bypasses the virtual Draw, so a shape whose own Draw leads here does not
  // re-enter itself.
  Model.PModel::Draw(Info, Relative, Name);
  glScalef(Radius, Radius, Radius);
  Full.Draw();
}

const PSideAndCaps &CoarseCylinder(int Segments) {
  static const auto Levels =
      MakeLevels<PSideAndCaps>([](int Each) { return ConeDrawing(1.0f, 1.0f, 1.0f, Each, 1); });
  return Levels[LevelIndex(Segments)];
}

void DrawCylinder(const PRenderInfo &Info, const PModel &Model, const PObject *Relative,
                  float Radius, float Height, bool Open) {
  const PCylinder &Full = Cylinder();
  Matrix4D Geometry;
  // Centres the unit cylinder on the origin: with Height 4, y = 0 goes to -2 and y = 1 to 2.
  Geometry.LoadTranslate(0.0, -Height / 2.0f, 0.0);
  Geometry.PostMultiplyScale(Radius, Height, Radius);
  // The rims are the farthest points from the origin: Radius 3 and Height 8 reach 5.
  const double Reach = std::hypot(static_cast<double>(Radius), Height / 2.0);
  if (DrawSmall(Info, Model, Relative, std::abs(Radius), Reach, CylinderSegments, Geometry,
                [Open](int Segments, const Matrix4D &Placed) {
                  const PSideAndCaps &Coarse = CoarseCylinder(Segments);
                  Coarse.Side.DrawPlaced(Placed);
                  if (!Open)
                    Coarse.Caps.DrawPlaced(Placed);
                })) {
    (Open ? Full.Side : Full.Caps).LeaveCurrentState();
    return;
  }
  PSharedTessellation::PBatch::Flush();
  int Name = 0;
  Model.PModel::Draw(Info, Relative, Name);
  // The same translation and scale as Geometry, in the same order; scaling first would multiply
  // the shift by Height.
  glTranslatef(0.0f, -Height / 2.0f, 0.0f);
  glScalef(Radius, Height, Radius);
  Full.Side.Draw();
  if (!Open)
    Full.Caps.Draw();
}

} // namespace UnitShapes

} // namespace RVL
