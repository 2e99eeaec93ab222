#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RVL {

namespace {

// OpenGL guarantees a model-view stack of at least 32 matrices; the viewer sets the real limit.
constexpr int GuaranteedModelViewStackDepth = 32;

GLenum FrontFaceOf(PPolygonWinding Winding) {
  switch (Winding) {
  case Winding_Clockwise:
    return GL_CW;
  case Winding_CounterClockwise:
    return GL_CCW;
  }
  RVL_UNREACHABLE();
}

} // namespace

PRenderInfo::PRenderInfo()
    : Smooth(true), Lighting(true), CullBackFaces(false), Filled(true),
      MaxDepth(GuaranteedModelViewStackDepth), Frame(-1), ViewCamera(nullptr),
      FullyDrawnModel(nullptr), FDepth(1), FWinding(Winding_CounterClockwise),
      FDrawInModelColor(true), FTransparencyLevel(0) {}

PRenderInfo::~PRenderInfo() = default;

void PRenderInfo::SetDepth(int Value) {
  RVL_CHECK_TEXT(FStack.empty(), "FStack.empty()");
  FDepth = Value;
}

void PRenderInfo::PushMatrix() const {
  if (FDepth < MaxDepth) {
    glPushMatrix();
  } else {
    std::array<float, 16> Matrix;
    glGetFloatv(GL_MODELVIEW_MATRIX, Matrix.data());
    FStack.push_back(Matrix);
  }
  ++FDepth;
}

void PRenderInfo::PopMatrix() const {
  if (FDepth > MaxDepth) {
    RVL_CHECK_TEXT(!FStack.empty(), "!FStack.empty()");
    glLoadMatrixf(FStack.back().data());
    FStack.pop_back();
  } else {
    glPopMatrix();
  }
  --FDepth;
}

void PRenderInfo::SetPolygonWinding(PPolygonWinding Value) {
  // Checked before anything changes, so a bad value leaves the state as it was.
  const GLenum Face = FrontFaceOf(Value);
  // What a batch gathered is drawn with the winding it was gathered under.
  PSharedTessellation::PBatch::Flush();
  FWinding = Value;
  glFrontFace(Face);
}

void PRenderInfo::InvertWinding() const {
  PSharedTessellation::PBatch::Flush();
  FWinding = FWinding == Winding_Clockwise ? Winding_CounterClockwise : Winding_Clockwise;
  glFrontFace(FrontFaceOf(FWinding));
}

void PRenderInfo::SetTransparencyLevel(unsigned char Level) const {
  const unsigned char Stippled = Level > 0 ? 1 : 0;
  if (Stippled == FTransparencyLevel)
    return;
  PSharedTessellation::PBatch::Flush();
  FTransparencyLevel = Stippled;
  if (Stippled)
    glEnable(GL_POLYGON_STIPPLE);
  else
    glDisable(GL_POLYGON_STIPPLE);
}

PRenderInfo::PViewScale PRenderInfo::ViewScale(const Matrix4D &Placed, double Reach) const {
  GLdouble Current[16], P[16];
  GLint Viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, Current);
  glGetDoublev(GL_PROJECTION_MATRIX, P);
  glGetIntegerv(GL_VIEWPORT, Viewport);
  // The whole model-view, column-major as OpenGL's: Current times Placed.
  GLdouble M[16];
  for (int Column = 0; Column < 4; ++Column)
    for (int Row = 0; Row < 4; ++Row) {
      double Sum = 0.0;
      for (int k = 0; k < 4; ++k)
        Sum += Current[4 * k + Row] * Placed[k][Column];
      M[4 * Column + Row] = Sum;
    }
  PViewScale Scale;
  // A normal n goes to the eye as the inverse transpose of the model-view's 3 by 3 part A does
  // it: A's third row goes to the z axis exactly, of length 1, normalised or not.
  for (int c = 0; c < 3; ++c)
    Scale.TowardsViewer[c] = static_cast<float>(Current[4 * c + 2]);
  // The most that A stretches a length: its largest singular value, the root of the largest
  // eigenvalue of AtA, bounded by AtA's largest absolute row sum. The bound is exact for a
  // rotation and a uniform scale, the transforms of nearly every shape.
  double Stretch2 = 0.0;
  for (int i = 0; i < 3; ++i) {
    double Row = 0.0;
    for (int j = 0; j < 3; ++j) {
      double AtA = 0.0;
      for (int k = 0; k < 3; ++k)
        AtA += M[4 * i + k] * M[4 * j + k];
      Row += std::abs(AtA);
    }
    Stretch2 = std::max(Stretch2, Row);
  }
  const double Stretch = std::sqrt(Stretch2);
  // The origin in the eye's coordinates and in clip coordinates; P's rows i are P[i], P[4 + i],
  // P[8 + i], P[12 + i].
  const double Eye[3] = {M[12], M[13], M[14]};
  const auto Clip = [&](int Row) {
    return P[Row] * Eye[0] + P[4 + Row] * Eye[1] + P[8 + Row] * Eye[2] + P[12 + Row];
  };
  const auto Length = [&](int Row) {
    return std::sqrt(P[Row] * P[Row] + P[4 + Row] * P[4 + Row] + P[8 + Row] * P[8 + Row]);
  };
  // The window coordinate x / w changes by (Px - (x / w) Pw) / w a unit of the eye's space,
  // Px and Pw the first three of the rows of x and w: exact at the origin. Within the reach w
  // may shrink by the reach times |Pw| and x / w move by the reach times (|Px| + |x / w| |Pw|)
  // / w; both are taken at their worst.
  const double EyeReach = Reach * Stretch;
  const double Centre = Clip(3);
  const double W = Centre - EyeReach * Length(3);
  if (!(W > 1e-9 * std::max(1.0, std::abs(Centre)))) {
    Scale.PixelsPerUnit = std::numeric_limits<double>::infinity();
    return Scale;
  }
  double PixelsPerEyeUnit = 0.0;
  for (int Axis = 0; Axis < 2; ++Axis) {
    const double Ratio = Clip(Axis) / Centre;
    double Gradient = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double g = P[4 * k + Axis] - Ratio * P[4 * k + 3];
      Gradient += g * g;
    }
    const double Moved = EyeReach * (Length(Axis) + std::abs(Ratio) * Length(3)) / W;
    const double PerUnit = (std::sqrt(Gradient) + Moved * Length(3)) / W;
    PixelsPerEyeUnit = std::max(PixelsPerEyeUnit, PerUnit * Viewport[2 + Axis] / 2.0);
  }
  Scale.PixelsPerUnit = PixelsPerEyeUnit * Stretch;
  return Scale;
}

} // namespace RVL
