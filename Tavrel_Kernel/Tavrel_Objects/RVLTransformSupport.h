#pragma once

// Helpers that the transform units share inside the kernel library; not part of its interface.

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <memory>
#include <optional>
#include <string_view>

namespace RVL {

class Matrix4D;
class PFiler;
class PPovStream;

namespace TransformSupport {

// Whether some |component| reaches the tolerance (the script writes it).
bool Matters(const Vector3D &v, double tolerance);
// Whether every |component| is within the tolerance (the transform does nothing).
bool IsNull(const Vector3D &v, double tolerance);

// Starts an indented statement with the keyword left-aligned in a field of ten characters.
PPovStream &Statement(PPovStream &stream, Key_Word keyword);
// keyword <x,y,z> on a line of its own.
void WriteVector(PPovStream &stream, Key_Word keyword, const Vector3D &v);
// The inverse of rotate <a>: single-axis statements for z, then y, then x, each only when its
// angle reaches the tolerance.
void WriteInverseRotation(PPovStream &stream, const Vector3D &a, double tolerance);

// M <- M * Rz * Ry * Rx, and M <- M * Rx^-1 * Ry^-1 * Rz^-1, angles in degrees.
void PostMultiplyRotation(Matrix4D &m, const Vector3D &a);
void PostMultiplyInverseRotation(Matrix4D &m, const Vector3D &a);
// The same on the current OpenGL matrix.
void GLRotation(const Vector3D &a);
void GLInverseRotation(const Vector3D &a);

void SetValues(PTransform::PCustomParameters &parameters, const Vector3D &v, int frame);

// Writes one parameter of a triple as its chunk, the bytes of filer << p: a plain value straight
// into the filer, a tracked one through its Save. The triples hold parameters of these exact
// classes, whose chunk is the float parameter's.
void SaveParameter(PFiler &filer, const PFloatParameter &p);

// The singular value decomposition of m's upper-left block, P = u * diag(w) * vT, with u and v
// made proper rotations (a reflection of P then shows as negative values of w).
void Decompose(const Matrix4D &m, Matrix3D &u, Vector3D &w, Matrix3D &v);

} // namespace TransformSupport

struct PPointTransform::PMadeParameters {
  PMadeParameters(std::string_view prefix, PParameter::Parameter_Kind kind, Transform_Level level);
  PMadeParameters(const PMadeParameters &rhs) = default;
  PMadeParameters &operator=(const PMadeParameters &) = delete;

  // A block made or not; the triples are never destroyed through their base, which the block
  // makes plain.
  template <class T> struct PBlock final {
    template <class... A> explicit PBlock(A &&...Arguments) : Held(Arguments...) {}
    T Held;
  };

  PPointTransform::PParameters Translation;
  // Made for line and solid transforms.
  std::optional<PBlock<PLineTransform::PParameters>> Rotation;
  // Made for solid transforms.
  std::optional<PBlock<PSolidTransform::PParameters>> Solid;
};

template <class T> const T &PPointTransform::Lent() const {
  thread_local const std::unique_ptr<T> Kept = [] {
    auto Made = std::make_unique<T>("", PParameter::PInterface::pkGeometric);
    Made->Made();
    return Made;
  }();
  PutKept(Kept->Made());
  return *Kept;
}

template <class F> void PPointTransform::WithParametersMade(F Change) {
  const bool WasMade = ParametersMade();
  Made();
  Change();
  if (!WasMade)
    KeepPlainParameters();
}

} // namespace RVL
