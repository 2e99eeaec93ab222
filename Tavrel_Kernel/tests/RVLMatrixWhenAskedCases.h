#pragma once

// The matrices that the tests of a solid transform made when asked (a shape's texture axis, a
// pattern transform) set, kept or at once, and compare: both hold their matrix the same way, so
// both meet the same translations, turns, shears and mirrors.

#include "Tavrel_Math/RVLMatrix4D.h"

#include <vector>

namespace RVL {
namespace MatrixWhenAskedTest {

// A scale with a negative factor and a turn: what a load replaces in the tests.
inline Matrix4D Mirrored() {
  Matrix4D M(1.0);
  M.PreMultiplyScale(-1, 2, 3);
  M.PreMultiplyRotationZ(170);
  return M;
}

// Each case is the matrices set one after the other.
inline std::vector<std::vector<Matrix4D>> Cases() {
  Matrix4D Moved(1.0);
  Moved.PreMultiplyTranslate(-3, -12, 0);
  Matrix4D Turned(1.0);
  Turned.PreMultiplyScale(0.5, 0.5, 0.5);
  Turned.PreMultiplyRotationY(20);
  Matrix4D Sheared(1.0);
  Sheared[0][1] = 0.75;
  Sheared.PreMultiplyRotationX(-35);
  Sheared.PreMultiplyTranslate(1, -2, 3.25);
  // A translation is kept as its three values; a -0 in the rest keeps the matrix whole.
  Matrix4D SignedZero(1.0);
  SignedZero[0][1] = -0.0;
  SignedZero.PreMultiplyTranslate(-0.0, 2, 0);
  // A translation alone, kept as its three values and made by moving the transform decomposed
  // for the identity, with the extremes a file or a script may give.
  Matrix4D MovedFar(1.0);
  MovedFar.PreMultiplyTranslate(-0.0, 1e300, -2.5e-300);
  // An affine matrix is kept as its first three rows; one whose last row holds a -0 whole.
  Matrix4D LastRowSignedZero(Sheared);
  LastRowSignedZero[3][1] = -0.0;
  return {{Matrix4D(1.0)},
          {LastRowSignedZero},
          {LastRowSignedZero, Turned},
          {Moved},
          {MovedFar},
          {MovedFar, Turned},
          {Turned},
          {Sheared},
          {Mirrored()},
          {SignedZero},
          {Moved, Mirrored()},
          {Mirrored(), Moved},
          {Turned, Mirrored()},
          {Mirrored(), Sheared}};
}

} // namespace MatrixWhenAskedTest
} // namespace RVL
