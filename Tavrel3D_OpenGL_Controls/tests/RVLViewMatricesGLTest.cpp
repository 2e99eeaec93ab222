/*
 * Loads a range of cameras and projections into OpenGL's fixed-function matrix stacks, reads the
 * matrices back and compares them with the ones the same objects build in a Matrix4D. The OpenGL
 * calls need a current context, which the test holds for its whole run.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"

#include "RVLTestViews.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>

namespace RVL {
namespace {

using Testing::PCurrentContext;

// OpenGL's matrix (column-major) against ours (row, column), relative to the larger entry.
void ExpectSameMatrix(const std::array<GLdouble, 16> &GL, const Matrix4D &M) {
  // A fixed tolerance would be too strict for matrices with large translations, such as an eye 200
  // units away, so it scales with the largest magnitude.
  double Largest = 0;
  for (int I = 0; I < 16; ++I)
    Largest = std::fmax(Largest, std::fabs(GL[static_cast<std::size_t>(I)]));
  // OpenGL stores columns one after another: the x translation M[0][3] is element 3 * 4 + 0 = 12.
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 4; ++Column)
      EXPECT_NEAR(M[Row][Column], GL[static_cast<std::size_t>(Column * 4 + Row)], 1e-6 * Largest)
          << "row " << Row << ", column " << Column;
}

std::array<GLdouble, 16> Current(GLenum Which) {
  std::array<GLdouble, 16> Matrix;
  glGetDoublev(Which, Matrix.data());
  return Matrix;
}

struct MatrixCase {
  Vector3D Position;
  Vector3D LookAt;
  Vector3D Sky;
  float Roll;
  TRVLProjectionMode Mode;
  float Aspect;
};

// Each camera and projection loaded into OpenGL gives the matrix the software form builds, in
// both handednesses (the left-handed view scales its model-view matrix by -1).
TEST(ViewMatrices, SoftwareFormsEqualOpenGLs) {
  // Must be created before the first OpenGL call and outlive the last one, glGetError included.
  PCurrentContext Context;
  const MatrixCase Cases[] = {
      {{-10, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0, pmOrthogonal, 1.0f},
      {{0, 0, 200}, {0, 0, 0}, {0, 1, 0}, 0, pmOrthogonal, 2.0f},
      {{0, 200, 0}, {0, 0, 0}, {0, 0, 1}, 0, pmOrthogonal, 0.5f},
      {{10, 10, 10}, {0, 0, 0}, {0, 1, 0}, 0, pmPerspective, 4.0f / 3.0f},
      {{3, -4, 7}, {1, 2, -1}, {1, 1, 0}, 25, pmPerspective, 0.6f},
      {{-5, 2, 1}, {0, 0, 0}, {0, 0, 1}, -70, pmOrthogonal, 1.7f},
      {{0, -10, 0}, {0, 0, 0}, {0, 1, 0}, 0, pmPerspective, 1.0f}, // sky along the sight
  };
  for (const MatrixCase &Case : Cases)
    for (bool LeftHanded : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "case at (" << Case.Position[0] << ", " << Case.Position[1] << ", "
                   << Case.Position[2] << "), left-handed " << LeftHanded);
      TRVLTavrelView View;
      TRVLCamera &Camera = View.Camera();
      Camera.SetPosition(Case.Position);
      Camera.SetLookAt(Case.LookAt);
      Camera.SetSky(Case.Sky);
      Camera.SetRollAngle(Case.Roll);
      Camera.SetLeftHanded(LeftHanded);
      TRVLProjection &Projection = View.Projection();
      Projection.SetProjectionMode(Case.Mode);
      Projection.SetFovy(40);
      Projection.SetNear(0.5);
      Projection.SetFar(500);
      Projection.SetRadius(7);

      glMatrixMode(GL_PROJECTION);
      // The loading call multiplies onto the current matrix, so leftovers from the previous case
      // must be cleared. The new Matrix4D below starts as the identity for the same reason.
      glLoadIdentity();
      Projection.LoadProjectionMatrix(Case.Aspect);
      Matrix4D P;
      Projection.LoadProjectionMatrix(P, Case.Aspect);
      ExpectSameMatrix(Current(GL_PROJECTION_MATRIX), P);

      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      Camera.LoadCameraMatrix();
      // The OpenGL form leaves the mirroring to its caller, while the software form includes it.
      // Scaling on the right negates the first three columns and keeps the translation column.
      if (LeftHanded)
        glScalef(-1, -1, -1);
      Matrix4D M;
      Camera.LoadCameraMatrix(M);
      ExpectSameMatrix(Current(GL_MODELVIEW_MATRIX), M);
    }
  // OpenGL keeps an error flag until it is read, so one check here covers the calls of all cases.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace RVL
