#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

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
  FWinding = Value;
  glFrontFace(Face);
}

void PRenderInfo::InvertWinding() const {
  FWinding = FWinding == Winding_Clockwise ? Winding_CounterClockwise : Winding_Clockwise;
  glFrontFace(FrontFaceOf(FWinding));
}

void PRenderInfo::SetTransparencyLevel(unsigned char Level) const {
  const unsigned char Stippled = Level > 0 ? 1 : 0;
  if (Stippled == FTransparencyLevel)
    return;
  FTransparencyLevel = Stippled;
  if (Stippled)
    glEnable(GL_POLYGON_STIPPLE);
  else
    glDisable(GL_POLYGON_STIPPLE);
}

} // namespace RVL
