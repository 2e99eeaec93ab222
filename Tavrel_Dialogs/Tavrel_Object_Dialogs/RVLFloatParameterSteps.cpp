/*
 * Gives the dialogs' commands their shared steps for animatable parameters and rotation drags:
 * telling whether a parameter is animated, releasing a key, and turning a rotation into Euler
 * angles and back.
 */
#include "RVLFloatParameterSteps.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"

namespace RVL {

bool IsAnimatedParameter(const PFloatParameter &P) {
  return P.Track() != nullptr && P.Track()->Sequence() != nullptr;
}

PTrack *ParameterTrack(const PFloatParameter &P) { return P.Track(); }

void FreeOwnedKey(PKey *&Key, bool OwnsKey) {
  if (OwnsKey)
    delete Key;
  Key = nullptr;
}

Vector3D rotationStepAngles(const Matrix4D &R, const Matrix4D &Pre, const Matrix4D &Post,
                            const Vector3D &Hint) {
  Matrix4D Inverse = Pre;
  Inverse.Invert();
  const Matrix4D B = Inverse * R * Pre * Post;
  const Matrix3D A(B);
  Matrix3D V, U;
  Vector3D W;
  SingularValueDecomposition(A, V, U, W, 50);
  V.Transpose();
  Matrix3D Q = U * V;
  // Negating a 3 x 3 matrix flips the sign of its determinant, as (-1)^3 = -1, so a mirroring Q
  // becomes a proper rotation, which Euler angles can describe.
  if (Q.Det() < 0)
    Q *= -1.0;
  return ExtractEulerAngles(Hint, Q);
}

Matrix4D EulerRotationMatrix(const Vector3D &Angles) {
  Matrix4D M(1.0);
  // Each call multiplies on the right, hence the order Z, Y, X.
  M.PostMultiplyRotationZ(Angles[2]);
  M.PostMultiplyRotationY(Angles[1]);
  M.PostMultiplyRotationX(Angles[0]);
  return M;
}

} // namespace RVL
