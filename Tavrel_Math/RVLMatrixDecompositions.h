#pragma once

#include "Tavrel_Math/RVLMathExport.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLVector3D.h"

namespace RVL {

// The angles (x, y, z) in degrees of the rotation m = Rz(z) × Ry(y) × Rx(x). Of the equivalent
// solutions (the two branches of y, each angle shifted by whole turns) it returns the one nearest
// to `reference`, the previous angles in degrees, so that an animated rotation neither jumps by
// whole turns nor flips to the other branch. m[2][0] is clamped into [-1, 1]; near y = ±90
// degrees (gimbal lock) x is 0 and z takes the whole turn of the axis. Never fails.
TAVREL3D_MATH_API Vector3D ExtractEulerAngles(const Vector3D &reference, const Matrix3D &m);

// Factors a = u × diag(w) × vᵀ (Golub-Reinsch: Householder bidiagonalisation, then implicitly
// shifted QR), with at most `iterations` QR iterations per singular value; note the order of the
// outputs, v before u. The values are not sorted: w[i] belongs to column i of u and of v. Returns
// the largest number of iterations that any value took (1 for a diagonal matrix, iterations + 1
// for one that ran out). Running out is not an error: an unconverged w[i] may then be negative.
// The kernel and the program call it with 50 iterations.
TAVREL3D_MATH_API int SingularValueDecomposition(const Matrix3D &a, Matrix3D &v, Matrix3D &u,
                                                 Vector3D &w, int iterations);

// Stores in `out` the orthogonal factor of m (its scale and shear removed): u × vᵀ of the
// decomposition with 50 iterations, with the rows of vᵀ negated where w[i] is not >= 0. Of
// m = R × S (R a rotation, S positive scales) it gives R; a reflection is not removed.
TAVREL3D_MATH_API void NormalizeScalingParameters(const Matrix3D &m, Matrix3D &out);

// The eigenvalues (into d) and eigenvectors (into the columns of v) of the symmetric matrix a, by
// the cyclic Jacobi method with thresholds; only the upper triangle and diagonal of a are read.
// Performs sweeps 1 to sweeps − 1 at most and returns the sweep at which the off-diagonal sum was
// zero, or `sweeps` (a limit of 1 or less performs no sweep). The values are not sorted.
TAVREL3D_MATH_API int Jacobi(const Matrix3D &a, Matrix3D &v, Vector3D &d, int sweeps);

} // namespace RVL
