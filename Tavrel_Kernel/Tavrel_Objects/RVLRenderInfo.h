#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <array>
#include <vector>

namespace RVL {

class Matrix4D;
class PCamera;
class PModel;

// The winding that counts as front-facing. A fixed underlying type, so that any stored value is
// well-defined and SetPolygonWinding can refuse the ones that are not enumerators.
enum PPolygonWinding : int {
  Winding_Clockwise = 0,       // GL_CW
  Winding_CounterClockwise = 1 // GL_CCW
};

// The OpenGL draw state of one pass over the scene (a visible frame, or the selection pass that
// finds what lies under the mouse), handed by constant reference to every Draw. It says how to
// colour, shade, fill and cull, which frame of the animation to show and which winding is front,
// and it keeps a model-view matrix stack that goes on working when OpenGL's own stack is full.
//
// Selection names: every model has the number of its place in a depth-first walk of the scene
// tree (parents first, from 0, drawn or not). The scene and the groups push that number with
// glPushName around each member they draw and skip TotalChildCount() + 1 numbers for a member
// they do not draw; a negative counter asks for no names at all.
//
// The setters that change the state of the pass are const, because Draw receives the state by
// constant reference. Used on the user-interface thread only, with a current OpenGL context.
class TAVREL3D_KERNEL_API PRenderInfo {
public:
  PRenderInfo();
  PRenderInfo(const PRenderInfo &) = delete;
  PRenderInfo &operator=(const PRenderInfo &) = delete;
  ~PRenderInfo();

  // The depth of the model-view stack, OpenGL's own and the saved matrices together. The viewer
  // sets it to GL_MODELVIEW_STACK_DEPTH before drawing; it may not change while matrices are
  // saved (check "FStack.empty()").
  int Depth() const { return FDepth; }
  void SetDepth(int Value);

  // Pushes the current model-view matrix: on OpenGL's stack while the depth is below MaxDepth,
  // else into the saved matrices. PopMatrix undoes the latest push; above MaxDepth it fails the
  // check "!FStack.empty()" when nothing is saved. Below the limit an unpaired pop reaches
  // OpenGL's own stack underflow.
  void PushMatrix() const;
  void PopMatrix() const;

  PPolygonWinding Winding() const { return FWinding; }
  // Stores the winding and makes OpenGL's front face match it; any value other than the two
  // enumerators fails the check "false".
  void SetPolygonWinding(PPolygonWinding Value);
  // Switches to the other winding, keeping glFrontFace in step; a mirroring transform calls it.
  void InvertWinding() const;

  bool DrawInModelColor() const { return FDrawInModelColor; }
  void SetDrawInModelColor(bool Value) const { FDrawInModelColor = Value; }

  // 0 (opaque) or 1 (stippled); any level above 0 counts as 1. OpenGL's polygon stipple is
  // switched only when the level changes, so models of equal levels cost no state change.
  unsigned char TransparencyLevel() const { return FTransparencyLevel; }
  void SetTransparencyLevel(unsigned char Level) const;

  // How large a shape comes out in the viewport, for the detail its drawing needs there: the
  // shape lies in coordinates that Placed takes to those of the current model-view matrix (a
  // model's matrix relative to the object whose frame is loaded, as PModel::LoadModelViewMatrix
  // gives it). The scale is the most pixels that one unit of the shape's coordinates covers
  // anywhere within Reach units of their origin; the direction is the normal, in the current
  // model-view's coordinates, that faces the viewer (the one it turns into the eye's z axis). Reads
  // the current matrices and viewport, so it holds in every pass, the selection pass's picking
  // projection included. The scale is infinite where it cannot be told: for a shape that reaches
  // the eye's plane or behind it.
  struct PViewScale {
    double PixelsPerUnit;
    float TowardsViewer[3];
  };
  PViewScale ViewScale(const Matrix4D &Placed, double Reach) const;

  // Set by the viewer after construction and read directly by the drawing code.
  bool Smooth;               // per-vertex normals and smooth quadrics; flat normals when false
  bool Lighting;             // lighting is on, so shapes send normals
  bool CullBackFaces;        // evaluated meshes (CSG, blobs) are drawn with back faces culled
  bool Filled;               // polygons are filled; outlines (quadrics in line style) when false
  int MaxDepth;              // the depth OpenGL's model-view stack allows
  int Frame;                 // the animation frame drawn; -1 reads the plain values
  const PCamera *ViewCamera; // the camera the view looks through; it does not draw itself
  const PModel *FullyDrawnModel; // drawn in full detail even where its class draws less

private:
  mutable int FDepth;
  // The model-view matrices saved beyond OpenGL's stack, as glGetFloatv returns them.
  mutable std::vector<std::array<float, 16>> FStack;
  mutable PPolygonWinding FWinding;
  mutable bool FDrawInModelColor;
  mutable unsigned char FTransparencyLevel;
};

} // namespace RVL
