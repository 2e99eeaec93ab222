#include "RVLFloatParameterSteps.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"

namespace RVL {

namespace {

// The restore step in the width of the caller's stored value: the value read is kept in that
// width and widened again when it is written back.
template <class TWidth>
void FloatStepsRestore(PFloatParameter &P, int Frame, PKey *Key, TWidth &Value, bool &OwnsKey) {
  if (Key == nullptr) {
    const TWidth Current = static_cast<TWidth>(P.Value(Frame));
    P.SetValue(static_cast<double>(Value), Frame);
    Value = Current;
    return;
  }
  RVL_CHECK_TEXT(P.Track() != nullptr, "P.Track()!= NULL");
  PSequence *Sequence = P.Track()->Sequence();
  RVL_CHECK_TEXT(Sequence != nullptr, "P.Track()->Sequence() != NULL");
  PKey *MyKey = Sequence->GetKey(Frame);
  if (MyKey == nullptr) {
    Key->Interface()->InsertTo(Frame, *Sequence->Interface());
    OwnsKey = false;
  } else {
    RVL_CHECK_TEXT(MyKey == Key, "MyKey == Key");
    Key->Interface()->DetachFromParent();
    OwnsKey = true;
  }
}

} // namespace

bool IsAnimatedParameter(const PFloatParameter &P) {
  return P.Track() != nullptr && P.Track()->Sequence() != nullptr;
}

PTrack *ParameterTrack(const PFloatParameter &P) { return P.Track(); }

void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key, double &Value,
                             bool &OwnsKey) {
  FloatStepsRestore(P, Frame, Key, Value, OwnsKey);
}

void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key, float &Value,
                             bool &OwnsKey) {
  FloatStepsRestore(P, Frame, Key, Value, OwnsKey);
}

void FreeOwnedKey(PKey *&Key, bool OwnsKey) {
  if (OwnsKey)
    delete Key;
  Key = nullptr;
}

bool EditFloatParameter(TRVLCustomDialogForm::TRVLFloatParameterCommand &Command,
                        PFloatParameter &P, double Value, int Frame) {
  Command.Frame = Frame;
  const bool CreatesKey = IsAnimatedParameter(P) && !P.Track()->Sequence()->HasKey(Frame);
  Command.Value = P.Value(Frame);
  P.SetValue(Value, Frame);
  if (CreatesKey)
    Command.Key = P.Track()->Sequence()->GetKey(Frame);
  return Command.Key != nullptr;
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
  if (Q.Det() < 0)
    Q *= -1.0;
  return ExtractEulerAngles(Hint, Q);
}

Matrix4D EulerRotationMatrix(const Vector3D &Angles) {
  Matrix4D M(1.0);
  M.PostMultiplyRotationZ(Angles[2]);
  M.PostMultiplyRotationY(Angles[1]);
  M.PostMultiplyRotationX(Angles[0]);
  return M;
}

} // namespace RVL
