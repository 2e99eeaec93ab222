#include "RVLLineTransformDialog.h"

#include "RVLFloatParameterSteps.h"
#include "RVLLineTransformDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

TRVLLineTransformDialog::TRVLLineTransformDialog(QObject *Owner) : TRVLPointTransformDialog(Owner) {
  FMouseEditionModes.insert(memRotation);
}

TRVLLineTransformDialog::~TRVLLineTransformDialog() { delete RotationCommand; }

TRVLCustomDialogForm *TRVLLineTransformDialog::CreateDialogForm() {
  return new TRVLLineTransformDialogForm(this);
}

Matrix4D TRVLLineTransformDialog::ParentRotationSpace(PObject &Object, int Frame) {
  Matrix4D P(1.0);
  if (PObject *Parent = Object.Interface().Parent())
    Parent->LoadModelViewMatrix(Object.Interface().Scene(), P, Frame);
  P[0][3] = P[1][3] = P[2][3] = 0.0;
  return P;
}

void TRVLLineTransformDialog::DoOnStartMouseEdition(MouseEditionMode Mode,
                                                    MouseEditionConstraint Constraint, int Frame) {
  if (Mode != memRotation) {
    TRVLPointTransformDialog::DoOnStartMouseEdition(Mode, Constraint, Frame);
    return;
  }
  RVL_CHECK_TEXT(RotationCommand == nullptr, "Command == NULL");
  DoPushRotationCommand = false;
  std::unique_ptr<TRVLCommand> Made(new TRVLCommand);
  auto *MyObject = dynamic_cast<PObject *>(EditionTarget());
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  auto *MyTransform = dynamic_cast<PLineTransform *>(MyObject->Interface().Transform());
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  // About X alone, or all three angles rewritten.
  InitMouseEditCommand(Made.get(), MyTransform->Rotation(), Constraint == mecX ? mecX : mecNone,
                       Frame);
  Made->SetDescription("rotate object " + MyObject->Interface().Caption());
  RotationCommand = Made.release();
}

void TRVLLineTransformDialog::DoOnMouseRotation(const Matrix4D &R) {
  RVL_CHECK_TEXT(RotationCommand != nullptr, "Command != NULL");
  TRVLCommand &C = *RotationCommand;
  const int F = C.Frame;
  const Matrix4D P = ParentRotationSpace(*C.Object, F);
  const Vector3D Start(C.ValueX, C.ValueY, C.ValueZ);
  PTransform::PCustomParameters &Rotation = *C.Parameters;
  const Vector3D Hint(Rotation.X()->Value(F), Rotation.Y()->Value(F), Rotation.Z()->Value(F));
  const Vector3D E = rotationStepAngles(R, P, EulerRotationMatrix(Start), Hint);
  PFloatParameter *Components[3] = {Rotation.X(), Rotation.Y(), Rotation.Z()};
  for (int I = 0; I < 3; ++I) {
    if (C.Axis != 3 && C.Axis != I)
      continue;
    double V = Start[I];
    SnapQuantize(TRVLCustomSnapper::stRotate, V, E[I] - Start[I]);
    Components[I]->SetValue(V, F);
  }
  Reload();
  C.Object->Interface().UnevaluateParentAndObservers();
  NotifyChange(C.Object, ChangeTypes(), true);
  NotifyOnMouseEdition(RotationCommand, !DoPushRotationCommand);
  DoPushRotationCommand = true;
}

void TRVLLineTransformDialog::DoOnFinishMouseEdition() {
  if (RotationCommand != nullptr)
    FinishPointCommand(RotationCommand, DoPushRotationCommand);
  else
    TRVLPointTransformDialog::DoOnFinishMouseEdition();
}

namespace Rvllinetransformdialog {
void Register() {}
} // namespace Rvllinetransformdialog

} // namespace RVL
