/*
 * Applies a scaling along turned axes on top of the line transform's move and rotation, and takes
 * an edited matrix apart into those values again. Matrix and GL code multiplies from the right, so
 * it runs the line transform first and the scaling second; the inverse matrix reverses this. Scene
 * statements act in the order written, so there the scaling comes first, and last in the inverse.
 * The matrix and identity queries first try the values kept as read. These queries, the exports
 * and the GL call go to a lent transform while the parameters are not made; loading and setting a
 * matrix work on made ones.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransformSupport.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

namespace RVL {

using namespace TransformSupport;

namespace {

constexpr double SmallestScale = 1.0e-6;

// One factor that is off by the tolerance or more is enough: at 0.001, (1, 1, 1.002) matters and
// (1, 1, 1.0005) does not. A factor of -1 is 2 away from 1, so a pure reflection counts too.
bool ScaleMatters(const Vector3D &s, double tolerance) {
  return std::fabs(s[0] - 1.0) >= tolerance || std::fabs(s[1] - 1.0) >= tolerance ||
         std::fabs(s[2] - 1.0) >= tolerance;
}

// Exchanging two rows also flips the sign of the determinant, which SetMatrixOfMade tracks in
// `odd`.
void SwapRows(Matrix3D &m, int a, int b) { std::swap(m[a], m[b]); }

// Solid transforms are made by the thousand when a scene is read, nearly all without a prefix:
// those share the captions of their scale and axis triples, made once.
const PTransform::PParameters::PCaptions &UnprefixedScaleCaptions() {
  // Initialised on the first call, once even with several threads, and alive until the program
  // exits, so callers may use the returned reference freely.
  static const PTransform::PParameters::PCaptions Captions =
      PTransform::PParameters::CaptionsOf("", "scale");
  return Captions;
}

const PTransform::PParameters::PCaptions &UnprefixedAxisCaptions() {
  static const PTransform::PParameters::PCaptions Captions =
      PTransform::PParameters::CaptionsOf("", "rotate_scale_axis");
  return Captions;
}

} // namespace

// Scale parameter ----------------------------------------------------------------------------

PSolidTransform::PParameters::PScaleParameter::PScaleParameter(PCaption name,
                                                               PParameter::Parameter_Kind kind)
    : PFloatParameter(name, 1.0, kind) {}

PSolidTransform::PParameters::PScaleParameter::PScaleParameter(PCaption name,
                                                               PParameter::Parameter_Kind kind,
                                                               double value)
    : PFloatParameter(name, kind) {
  // In the constructor body the object is already a PScaleParameter, so the virtual Validate that
  // applies is the one below and not the base class's.
  SetValue(value, -1);
}

PSolidTransform::PParameters::PScaleParameter::PScaleParameter(const PScaleParameter &rhs)
    : PFloatParameter(rhs) {}

PSolidTransform::PParameters::PScaleParameter::~PScaleParameter() noexcept(false) {}

// Clamps what the base class lets through. With a stored value of -2, a 0 becomes -1e-6; 3e-7
// becomes 1e-6, -3e-7 becomes -1e-6, and -5 stays. A NaN result fails every comparison and is
// returned as it is.
double PSolidTransform::PParameters::PScaleParameter::Validate(double value, int frame) const {
  double result = PFloatParameter::Validate(value, frame);
  // A zero keeps the sign of the stored unanimated value.
  if (result == 0.0)
    result = FValue < 0.0 ? -SmallestScale : SmallestScale;
  if (result >= 0.0 && result < SmallestScale)
    result = SmallestScale;
  else if (result < 0.0 && result > -SmallestScale)
    result = -SmallestScale;
  return result;
}

// Scale triple -------------------------------------------------------------------------------

PSolidTransform::PParameters::PScaleParameters::PScaleParameters(std::string_view prefix,
                                                                 PParameter::Parameter_Kind kind)
    : PScaleParameters(prefix.empty() ? UnprefixedScaleCaptions()
                                      : PTransform::PParameters::CaptionsOf(prefix, "scale"),
                       kind) {}

PSolidTransform::PParameters::PScaleParameters::PScaleParameters(
    const PTransform::PParameters::PCaptions &captions, PParameter::Parameter_Kind kind)
    : FX(captions.X, kind, 1.0), FY(captions.Y, kind, 1.0), FZ(captions.Z, kind, 1.0) {}

PSolidTransform::PParameters::PScaleParameters::PScaleParameters(const PScaleParameters &rhs)
    : PCustomParameters(rhs), FX(rhs.FX), FY(rhs.FY), FZ(rhs.FZ) {}

PSolidTransform::PParameters::PScaleParameters::~PScaleParameters() noexcept(false) {}

void PSolidTransform::PParameters::PScaleParameters::Save(PFiler &filer) const {
  // Load reads the factors back by position, so both must keep the order x, y, z.
  SaveParameter(filer, FX);
  SaveParameter(filer, FY);
  SaveParameter(filer, FZ);
}

void PSolidTransform::PParameters::PScaleParameters::Load(PFiler &filer) {
  filer >> FX >> FY >> FZ;
}

// Scaling block ------------------------------------------------------------------------------

PSolidTransform::PParameters::PParameters(std::string_view prefix, PParameter::Parameter_Kind kind)
    : FRotateAxis(prefix.empty() ? UnprefixedAxisCaptions()
                                 : PTransform::PParameters::CaptionsOf(prefix, "rotate_scale_axis"),
                  kind),
      FScaling(prefix, kind) {}

PSolidTransform::PParameters::~PParameters() noexcept(false) {}

// GL multiplies the current matrix from the right, so the call made last acts on the vertices
// first: they are turned onto the coordinate axes, scaled, then turned back.
void PSolidTransform::PParameters::GLTransform(int frame) const {
  const Vector3D a = FRotateAxis.Values(frame);
  const Vector3D s = FScaling.Values(frame);
  GLRotation(a);
  glScalef(static_cast<GLfloat>(s[0]), static_cast<GLfloat>(s[1]), static_cast<GLfloat>(s[2]));
  GLInverseRotation(a);
}

void PSolidTransform::PParameters::LoadMatrix(Matrix4D &m, int frame) const {
  LoadMatrixOf(m, FRotateAxis.Values(frame), FScaling.Values(frame));
}

// Static, so that a matrix can be built from plain values without any parameter object. With a =
// (0, 0, 90) and s = (2, 1, 1) the stretch by 2 lands on y, while x and z keep their size.
void PSolidTransform::PParameters::LoadMatrixOf(Matrix4D &m, const Vector3D &a, const Vector3D &s) {
  PostMultiplyRotation(m, a);
  m.PostMultiplyScale(s[0], s[1], s[2]);
  PostMultiplyInverseRotation(m, a);
}

void PSolidTransform::PParameters::LoadInverseMatrix(Matrix4D &m, int frame) const {
  LoadInverseMatrixOf(m, FRotateAxis.Values(frame), FScaling.Values(frame));
}

// Inverting A * S * A^-1 keeps both turns where they are and only inverts S, so s = (2, 4, 1)
// scales by (0.5, 0.25, 1). No factor of s may be 0, which Validate ensures for values that pass
// through it.
void PSolidTransform::PParameters::LoadInverseMatrixOf(Matrix4D &m, const Vector3D &a,
                                                       const Vector3D &s) {
  PostMultiplyRotation(m, a);
  m.PostMultiplyScale(1.0 / s[0], 1.0 / s[1], 1.0 / s[2]);
  PostMultiplyInverseRotation(m, a);
}

void PSolidTransform::PParameters::ExportBlock(PPovStream &stream, double tolerance,
                                               bool inverse) const {
  const Vector3D s = FScaling.Values(stream.Frame);
  // The factors themselves are tested for the inverse too, so both exports write the block or skip
  // it together.
  if (!ScaleMatters(s, tolerance))
    return;
  const Vector3D a = FRotateAxis.Values(stream.Frame);
  WriteInverseRotation(stream, a, tolerance);
  WriteVector(stream, kwScale,
              inverse ? Vector3D(1.0 / s[0], 1.0 / s[1], 1.0 / s[2]) : Vector3D(s[0], s[1], s[2]));
  if (Matters(a, tolerance))
    WriteVector(stream, kwRotate, a);
}

void PSolidTransform::PParameters::ExportPov(PPovStream &stream, double tolerance) const {
  ExportBlock(stream, tolerance, false);
}

void PSolidTransform::PParameters::ExportPovInverse(PPovStream &stream, double tolerance) const {
  ExportBlock(stream, tolerance, true);
}

void PSolidTransform::PParameters::Save(PFiler &filer) const {
  FScaling.Save(filer);
  FRotateAxis.Save(filer);
}

void PSolidTransform::PParameters::Load(PFiler &filer) {
  FScaling.Load(filer);
  FRotateAxis.Load(filer);
}

// Solid transform ----------------------------------------------------------------------------

PSolidTransform::PSolidTransform(std::string_view prefix, PParameter::Parameter_Kind kind)
    : PLineTransform(prefix, kind, tlSolid) {}

PSolidTransform::~PSolidTransform() noexcept(false) {}

// Goes through Made(), so reading methods test ParametersMade() before they come here. The
// reference is mutable although the method is const, which lets the const and non-const accessors
// share it.
PSolidTransform::PParameters &PSolidTransform::Solid() const { return Made().Solid->Held; }

PSolidTransform::PParameters::PScaleParameters &PSolidTransform::Scaling() {
  return Solid().Scaling();
}

const PSolidTransform::PParameters::PScaleParameters &PSolidTransform::Scaling() const {
  return Solid().Scaling();
}

PTransform::PParameters &PSolidTransform::RotateAxis() { return Solid().RotateAxis(); }

const PTransform::PParameters &PSolidTransform::RotateAxis() const { return Solid().RotateAxis(); }

std::uint32_t PSolidTransform::Identifier() const { return idSolidTransform; }

void PSolidTransform::Save(PFiler &filer) const {
  // When SavePlain returns true the save is finished, and nothing may be written after it.
  if (SavePlain(filer))
    return;
  PLineTransform::Save(filer);
  Solid().Save(filer);
}

void PSolidTransform::Load(PFiler &filer) {
  WithParametersMade([&] {
    PLineTransform::Load(filer);
    Solid().Load(filer);
  });
}

void PSolidTransform::SetMatrix(const Matrix4D &m, int frame) {
  WithParametersMade([&] { SetMatrixOfMade(m, frame); });
}

// Needs the parameters made. It splits the 3 x 3 part into a rotation and a scaling along axes,
// matches the factors to the present ones in order and then in sign, and stores scale, axis angles
// and rotation. Every adjustment on the way leaves the product of the parts unchanged.
void PSolidTransform::SetMatrixOfMade(const Matrix4D &m, int frame) {
  SetValues(Translation(), Vector3D(m[0][3], m[1][3], m[2][3]), frame);

  // P = U * diag(w) * W with U and W proper; W's rows are the scaling axes and Q = U * W the
  // rotation, so that P = Q * (Wt * diag(w) * W).
  Matrix3D u, v;
  Vector3D w;
  Decompose(m, u, w, v);
  // Decompose delivers the axes as columns of v. Transposed, each axis is a row, so that SwapRows
  // can move it together with its factor.
  Matrix3D W(v);
  W.Transpose();
  Matrix3D q = u * W;

  // Give the new factors the places of the current ones whose magnitudes they match best, so
  // that an edited matrix does not reorder the scale.
  const Vector3D current = Scaling().Values(frame);
  Matrix3D d(W);
  Vector3D e(w);
  // Slot i of d and e holds what Decompose returned at place perm[i]. With current (1, 2, 3) and w
  // = (3, 2, 1), slot 0 takes the third factor, giving e = (1, 2, 3), perm = (2, 1, 0) and odd =
  // true.
  int perm[3] = {0, 1, 2};
  bool odd = false;
  int k = 0;
  double best = std::fabs(std::fabs(current[0]) - std::fabs(e[0]));
  for (int i = 1; i < 3; ++i) {
    const double distance = std::fabs(std::fabs(current[0]) - std::fabs(e[i]));
    // The strict comparison leaves equal matches where they are, so a uniform scale is not
    // reordered.
    if (distance < best) {
      best = distance;
      k = i;
    }
  }
  if (k != 0) {
    std::swap(perm[0], perm[k]);
    odd = !odd;
    SwapRows(d, 0, k);
    std::swap(e[0], e[k]);
  }
  // Slot 1 chooses between the two factors left over, and slot 2 gets the remaining one. Signs
  // play no part until the next step.
  if (std::fabs(std::fabs(current[1]) - std::fabs(e[2])) <
      std::fabs(std::fabs(current[1]) - std::fabs(e[1]))) {
    std::swap(perm[1], perm[2]);
    odd = !odd;
    SwapRows(d, 1, 2);
    std::swap(e[1], e[2]);
  }

  // Two factors whose signs disagree with the current ones amount to a half turn, which moves
  // into the rotation; one or three disagreements (a reflection) stay in the scale.
  int disagreements = 0;
  for (int i = 0; i < 3; ++i)
    if (current[i] * e[i] < 0.0)
      ++disagreements;
  // With current (-2, -3, 1) and e = (2, 3, 1), the first two signs disagree and e becomes (-2,
  // -3, 1). Flipping one or three signs instead would make q a reflection, which Euler angles
  // cannot express.
  if (disagreements == 2) {
    Matrix3D h(1.0);
    for (int i = 0; i < 3; ++i)
      if (current[i] * e[i] < 0.0) {
        // h is multiplied between u and W, which still have the order Decompose gave them, so the
        // slot has to be mapped back through perm.
        h[perm[i]][perm[i]] = -1.0;
        e[i] = -e[i];
      }
    q = u * h * W;
  }
  // An odd permutation of the rows made the axis frame a reflection.
  if (odd)
    d = -d;

  SetValues(Scaling(), e, frame);
  RVL_CHECK_TEXT(d.Det() >= 0, "V.Det()>=0");
  RVL_CHECK_TEXT(q.Det() >= 0, "Q.Det()>=0");
  // The axis frame has the scaling axes as its columns, while d has them as rows.
  Matrix3D axes(d);
  axes.Transpose();
  SetValues(RotateAxis(), ExtractEulerAngles(RotateAxis().Values(frame), axes), frame);
  SetValues(Rotation(), ExtractEulerAngles(Rotation().Values(frame), q), frame);
}

void PSolidTransform::ExportPov(PPovStream &stream) const {
  // Forwarding the whole call keeps this transform's own parameters unmade, since Solid() below
  // would make them.
  if (!ParametersMade())
    return Lent<PSolidTransform>().ExportPov(stream);
  Solid().ExportPov(stream, Epsilon());
  PLineTransform::ExportPov(stream);
}

void PSolidTransform::ExportPovInverse(PPovStream &stream) const {
  if (!ParametersMade())
    return Lent<PSolidTransform>().ExportPovInverse(stream);
  // The inverse undoes the outermost step first: the move and rotation, then the scaling, which is
  // the reverse of ExportPov.
  PLineTransform::ExportPovInverse(stream);
  Solid().ExportPovInverse(stream, Epsilon());
}

void PSolidTransform::LoadTransform(bool &mirrored, int frame) const {
  if (!ParametersMade())
    return Lent<PSolidTransform>().LoadTransform(mirrored, frame);
  PLineTransform::LoadTransform(mirrored, frame);
  Solid().GLTransform(frame);
  const Vector3D s = Scaling().Values(frame);
  // The flag is toggled and not set, so a reflection inside another reflection cancels out. A
  // scale of (-1, 1, 1) toggles it, (-1, -1, 1) does not.
  if (s[0] * s[1] * s[2] < 0.0)
    mirrored = !mirrored;
}

void PSolidTransform::LoadMatrix(Matrix4D &m, int frame) const {
  // Filled with the translation, the rotation, the axis angles and the scale, in that order, when
  // KeptAsRead succeeds. They are multiplied on just as the made parameters would be.
  Vector3D Kept[4];
  if (KeptAsRead(frame, Kept)) {
    PPointTransform::PParameters::LoadMatrixOf(m, Kept[0]);
    PLineTransform::PParameters::LoadMatrixOf(m, Kept[1]);
    return PParameters::LoadMatrixOf(m, Kept[2], Kept[3]);
  }
  if (!ParametersMade())
    return Lent<PSolidTransform>().LoadMatrix(m, frame);
  PLineTransform::LoadMatrix(m, frame);
  Solid().LoadMatrix(m, frame);
}

void PSolidTransform::LoadInverseMatrix(Matrix4D &m, int frame) const {
  Vector3D Kept[4];
  if (KeptAsRead(frame, Kept)) {
    // The factors follow in reverse: inverse scaling, inverse rotation, inverse translation. Any
    // other order would not undo LoadMatrix.
    PParameters::LoadInverseMatrixOf(m, Kept[2], Kept[3]);
    PLineTransform::PParameters::LoadInverseMatrixOf(m, Kept[1]);
    return PPointTransform::PParameters::LoadInverseMatrixOf(m, Kept[0]);
  }
  if (!ParametersMade())
    return Lent<PSolidTransform>().LoadInverseMatrix(m, frame);
  Solid().LoadInverseMatrix(m, frame);
  PLineTransform::LoadInverseMatrix(m, frame);
}

bool PSolidTransform::IsIdentity(int frame) const {
  // The result of KeptIsIdentity counts only when it sets Told; otherwise the question is answered
  // from parameters.
  bool Told = false;
  const bool Kept = KeptIsIdentity(tlSolid, frame, Told);
  if (Told)
    return Kept;
  if (!ParametersMade())
    return Lent<PSolidTransform>().IsIdentity(frame);
  if (!PLineTransform::IsIdentity(frame))
    return false;
  const Vector3D s = Scaling().Values(frame);
  // A NaN factor fails these comparisons, so such a transform does not pass for the identity.
  return std::fabs(s[0] - 1.0) <= Epsilon() && std::fabs(s[1] - 1.0) <= Epsilon() &&
         std::fabs(s[2] - 1.0) <= Epsilon();
}

} // namespace RVL
