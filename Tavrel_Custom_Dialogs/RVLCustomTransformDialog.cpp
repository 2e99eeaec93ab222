/*
 * Gives two transform dialog bases their neutral defaults: drag operations are ignored and scaling
 * axis angles are zeroed, so a derived dialog overrides just the operations it supports.
 * DrawTextureAxis is the exception, as it issues immediate-mode OpenGL calls and therefore needs a
 * current context.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"

#include <GL/gl.h>

namespace RVL {

TRVLCustomTransformDialog::TRVLCustomTransformDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLCustomTransformDialog::~TRVLCustomTransformDialog() = default;

void TRVLCustomTransformDialog::GetScalingAxisRotationAngles(Vector3D &Angles, int) {
  // Written in full, so the caller need not initialise Angles.
  Angles = Vector3D(0.0, 0.0, 0.0);
}

void TRVLCustomTransformDialog::DrawPathSpline(int, int) {}
void TRVLCustomTransformDialog::DoOnStartMouseEdition(MouseEditionMode, MouseEditionConstraint,
                                                      int) {}
void TRVLCustomTransformDialog::DoOnFinishMouseEdition() {}
void TRVLCustomTransformDialog::DoOnMouseRotation(const Matrix4D &) {}
void TRVLCustomTransformDialog::DoOnMouseRotateScaleAxis(const Matrix4D &) {}
void TRVLCustomTransformDialog::DoOnMouseTranslation(float, float, float) {}
void TRVLCustomTransformDialog::DoOnIkTargetPositioning(float, float, float, const Vector3D &) {}
void TRVLCustomTransformDialog::DoOnMouseScale(float, float, float) {}

TRVLCustomTextureAxisTransformDialog::TRVLCustomTextureAxisTransformDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLCustomTextureAxisTransformDialog::~TRVLCustomTextureAxisTransformDialog() = default;

void TRVLCustomTextureAxisTransformDialog::DrawTextureAxis(int) {
  // Nothing here restores the previous colour, so this one stays current after the call.
  glColor3f(1.0f, 0.5f, 0.0f);
  // GL_LINES joins the vertices in separate pairs, so the two ends of a segment must stay adjacent
  // in the calls below.
  glBegin(GL_LINES);
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      const float I = static_cast<float>(i), J = static_cast<float>(j);
      // Each pass adds one segment parallel to each axis. For i = 1 and j = -1 they run from (-2,
      // 1, -1) to (2, 1, -1), from (1, -2, -1) to (1, 2, -1) and from (1, -1, -2) to (1, -1, 2).
      glVertex3f(-2.0f, I, J);
      glVertex3f(2.0f, I, J);
      glVertex3f(I, -2.0f, J);
      glVertex3f(I, 2.0f, J);
      glVertex3f(I, J, -2.0f);
      glVertex3f(I, J, 2.0f);
    }
  glEnd();
}

void TRVLCustomTextureAxisTransformDialog::GetScalingAxisRotationAngles(Vector3D &Angles, int) {
  Angles = Vector3D(0.0, 0.0, 0.0);
}

void TRVLCustomTextureAxisTransformDialog::DoOnStartMouseEdition(MouseEditionMode,
                                                                 MouseEditionConstraint, int) {}
void TRVLCustomTextureAxisTransformDialog::DoOnFinishMouseEdition() {}
void TRVLCustomTextureAxisTransformDialog::DoOnMouseRotation(const Matrix4D &) {}
void TRVLCustomTextureAxisTransformDialog::DoOnMouseRotateScaleAxis(const Matrix4D &) {}
void TRVLCustomTextureAxisTransformDialog::DoOnMouseTranslation(float, float, float) {}
void TRVLCustomTextureAxisTransformDialog::DoOnMouseScale(float, float, float) {}

} // namespace RVL
