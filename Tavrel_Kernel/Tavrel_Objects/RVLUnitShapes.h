#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLVector3D.h"

#include <functional>
#include <vector>

namespace RVL {

class Matrix4D;
class PModel;
class PObject;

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
TAVREL3D_KERNEL_API PConeGrid ConeGrid(double h, double b, double t, int Segments = ConeSegments,
                                       int Bands = ConeBands);
// The cone as drawn: the side's strips, then a fan and a strip at each end whose radius is above
// 0.0009.
TAVREL3D_KERNEL_API PSideAndCaps ConeDrawing(float h, float b, float t, int Segments = ConeSegments,
                                             int Bands = ConeBands);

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

// The detail a shape drawn from shared geometry needs where a view shows it. Its full
// tessellation is made for a shape seen large; where the shape covers a few pixels, a polygon of
// far fewer segments stays within DetailTolerance pixels of its circles (a polygon of n segments
// strays r (1 - cos(pi / n)) from a circle of r pixels), and a shape narrower than a pixel is a
// point. A shape more than InsideRadius pixels in radius has an inside, which Gouraud shading
// lights from the vertices' normals: a coarse polygon lights it visibly otherwise (a few percent
// darker between vertices far apart), so it keeps its full tessellation. Only the views' drawing
// chooses: meshes and scripts keep the full tessellation.
constexpr double DetailTolerance = 0.5;
constexpr double InsideRadius = 2.5;
// The segments of the coarse levels, fewest first.
constexpr int DetailLevels[] = {4, 6};
// The segments a circle of PixelRadius pixels needs among DetailLevels, 0 below half a pixel
// (a point) and FullSegments above InsideRadius or where no coarse level keeps to the tolerance.
TAVREL3D_KERNEL_API int DetailSegments(double PixelRadius, int FullSegments);

// What a shape's chooser makes of the pixels one unit of its geometry covers where a view shows
// it: a point, its full drawing, or (any other level, above 0) a coarse drawing of its own.
constexpr int PointLevel = 0;
constexpr int FullLevel = -1;
using PChooseLevel = std::function<int(double PixelsPerUnit)>;

// Draws Model's shape where the view shows it small, and answers whether it did; where it
// answers no, the shape is due its full drawing. Reach is how far the shape reaches from Model's
// origin, in Model's coordinates; Choose picks the level from the pixels a unit of them covers
// (never asked for the model Info draws fully, nor where the view cannot tell its scale).
// Geometry takes the shape's shared geometry to Model's coordinates (the scale and translation
// its full drawing applies). A point stands at Model's origin, lit as the shape's side that faces
// the viewer, so that it still gives its pixel, a selection hit and a feedback point; a coarse
// level is DrawCoarse(Level, Placed), which draws its coarse geometry with DrawPlaced. Either way
// Model's colour is set and the current matrix stays as it is; without lighting the point sends
// no normal, and the caller leaves the current normal as its full drawing would.
TAVREL3D_KERNEL_API bool
DrawSmall(const PRenderInfo &Info, const PModel &Model, const PObject *Relative, double Reach,
          const Matrix4D &Geometry, const PChooseLevel &Choose,
          const std::function<void(int Level, const Matrix4D &Placed)> &DrawCoarse);
// The same for a shape whose polygons stand for circles of at most Radius in Model's
// coordinates, drawn with FullSegments in full: its level is DetailSegments of the circle's
// pixels, which DrawCoarse gets as the segments to draw.
TAVREL3D_KERNEL_API bool
DrawSmall(const PRenderInfo &Info, const PModel &Model, const PObject *Relative, double Radius,
          double Reach, int FullSegments, const Matrix4D &Geometry,
          const std::function<void(int Segments, const Matrix4D &Placed)> &DrawCoarse);

// The unit sphere of Segments segments around and Segments / 2 from pole to pole, one list of
// triangles, for Segments among DetailLevels.
TAVREL3D_KERNEL_API const PSharedTessellation &CoarseSphere(int Segments);
// Draws the unit sphere scaled by Radius at the detail the view needs of Model, or its full
// drawing under the model's matrix.
TAVREL3D_KERNEL_API void DrawSphere(const PRenderInfo &Info, const PModel &Model,
                                    const PObject *Relative, float Radius);

// The unit cylinder of Segments segments around and one band, for Segments among DetailLevels.
TAVREL3D_KERNEL_API const PSideAndCaps &CoarseCylinder(int Segments);
// Draws the unit cylinder scaled to Radius and Height about Model's origin, its side alone when
// Open, at the detail the view needs of Model, or its full drawing under the model's matrix.
TAVREL3D_KERNEL_API void DrawCylinder(const PRenderInfo &Info, const PModel &Model,
                                      const PObject *Relative, float Radius, float Height,
                                      bool Open);

} // namespace UnitShapes

} // namespace RVL
