#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"

#include "Tavrel_Math/RVLMatrix4D.h"

#include <cstdint>

namespace RVL {

class PModel;
class PObject;

// The part of space a drawing pass can reach: OpenGL's clip volume, seen through the projection
// and model-view matrices of the moment the pass began. Whatever lies wholly outside it gives no
// pixel, no selection hit and no feedback, so a pass may leave such models out and draw the same
// picture. In a large scene most models usually lie outside a view, and Mesa's software renderer
// would otherwise transform and clip every one of their triangles only to throw them away.
//
// A box counts as outside when all its corners lie beyond one face of the volume; a box that
// merely straddles a corner of the volume counts as inside, which costs a drawing, never a pixel.
class TAVREL3D_KERNEL_API PViewVolume {
public:
  // The volume of the current OpenGL projection and model-view matrices (needs a current context).
  static PViewVolume Current();
  // The volume of a clip matrix (projection × model-view), acting on column vectors.
  explicit PViewVolume(const Matrix4D &Clip);

  // Whether the box, given in the coordinates the clip matrix takes, lies wholly outside.
  bool Excludes(const PBoundingBox &Box) const;
  // Whether Model, placed relative to Relative at Frame as its Draw places it, draws wholly
  // outside. Answers no for every kind of model that may draw beyond its bounding box (lights,
  // cameras, groups, plug-ins, meshes, ...): only the primitives whose drawing is known to stay
  // within it are ever left out.
  bool Excludes(const PModel &Model, const PObject *Relative, int Frame) const;
  // How a shape that draws within its box is drawn: its kind, its own box and its place.
  struct PDrawnShape {
    std::uint32_t Kind = 0;
    PBoundingBox Own;
    Matrix4D Placed;
  };
  // The kinds that Excludes may leave out draw within their box: Model's box, carried by its
  // place relative to Relative at Frame, is added to Box, and Shape (when given) gets how it is
  // drawn. False, Box unchanged, for any other.
  static bool AddDrawnBox(const PModel &Model, const PObject *Relative, int Frame,
                          PBoundingBox &Box, PDrawnShape *Shape = nullptr);
  // Whether two shapes so described send the very same primitives: only the kinds whose drawing
  // their own box and place give whole (boxes, spheres) can be told alike.
  static bool DrawnAlike(const PDrawnShape &A, const PDrawnShape &B);
  // Whether some of the box lies on the eye's side of the near plane, where the drawing of its
  // faces is cut away and what lies inside it may show through the cut.
  bool ReachesNearPlane(const PBoundingBox &Box) const;

private:
  Matrix4D FClip;
};

} // namespace RVL
