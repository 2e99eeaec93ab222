/*
 * Handles mouse drags that scale an object or turn its scaling axes, and leaves other drags to the
 * line transform dialog. The start of a drag creates ScaleCommand, which holds the starting
 * values; the step handlers compute new values from those and the mouse movement, write them to
 * the transform and end in FinishSolidStep. The finish hands the command over together with
 * DoPushScaleCommand, which tells whether a step took place. The steps therefore need a start
 * before them, and a start needs the previous drag finished.
 */
#include "RVLSolidTransformDialog.h"

#include "RVLFloatParameterSteps.h"
#include "RVLSolidTransformDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

PSolidTransform &SolidTransformOf(PPersistent *Target, PObject *&Object) {
  Object = dynamic_cast<PObject *>(Target);
  RVL_CHECK_TEXT(Object != nullptr, "MyObject != NULL");
  auto *MyTransform = dynamic_cast<PSolidTransform *>(Object->Interface().Transform());
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  return *MyTransform;
}

} // namespace

TRVLSolidTransformDialog::TRVLSolidTransformDialog(QObject *Owner)
    : TRVLLineTransformDialog(Owner) {
  FMouseEditionModes.insert(memScale);
}

// Frees the command of a drag that was still under way; deleting null does nothing.
TRVLSolidTransformDialog::~TRVLSolidTransformDialog() { delete ScaleCommand; }

TRVLCustomDialogForm *TRVLSolidTransformDialog::CreateDialogForm() {
  return new TRVLSolidTransformDialogForm(this);
}

void TRVLSolidTransformDialog::GetScalingAxisRotationAngles(Vector3D &Angles, int Frame) {
  PObject *MyObject;
  PSolidTransform &T = SolidTransformOf(EditionTarget(), MyObject);
  Angles = Vector3D(T.RotateAxis().X()->Value(Frame), T.RotateAxis().Y()->Value(Frame),
                    T.RotateAxis().Z()->Value(Frame));
}

void TRVLSolidTransformDialog::DoOnStartMouseEdition(MouseEditionMode Mode,
                                                     MouseEditionConstraint Constraint, int Frame) {
  if (Mode != memScale && Mode != memRotateScaleAxis) {
    TRVLLineTransformDialog::DoOnStartMouseEdition(Mode, Constraint, Frame);
    return;
  }
  RVL_CHECK_TEXT(ScaleCommand == nullptr, "Command == NULL");
  DoPushScaleCommand = false;
  // Owned locally until it is fully set up, so that an exception on the way frees it and leaves
  // ScaleCommand null.
  std::unique_ptr<TRVLCommand> Made(new TRVLCommand);
  PObject *MyObject;
  PSolidTransform &T = SolidTransformOf(EditionTarget(), MyObject);
  if (Mode == memRotateScaleAxis) {
    InitMouseEditCommand(Made.get(), T.RotateAxis(), Constraint == mecX ? mecX : mecNone, Frame);
    Made->SetDescription("edit scale axis of object " + MyObject->Interface().Caption());
  } else {
    InitMouseEditCommand(Made.get(), T.Scaling(), Constraint, Frame);
    Made->SetDescription("scale object " + MyObject->Interface().Caption());
  }
  ScaleCommand = Made.release();
}

void TRVLSolidTransformDialog::DoOnMouseScale(float X, float Y, float Z) {
  RVL_CHECK_TEXT(ScaleCommand != nullptr, "Command != NULL");
  PObject *MyObject;
  PSolidTransform &T = SolidTransformOf(EditionTarget(), MyObject);
  RVL_CHECK_TEXT(MyObject->Interface().Scene() != nullptr, "MyScene != NULL");
  const int F = GetFrameOnEdition();
  const float Offsets[3] = {X, Y, Z};
  // Offsets count from the start of the drag, so each step begins again at the recorded values;
  // adding to the current factors would apply earlier movement twice.
  const double Starts[3] = {ScaleCommand->ValueX, ScaleCommand->ValueY, ScaleCommand->ValueZ};
  PFloatParameter *Components[3] = {T.Scaling().X(), T.Scaling().Y(), T.Scaling().Z()};
  for (int I = 0; I < 3; ++I) {
    // Axis 3 stands for all three components; 0 to 2 lets only that one change.
    if (ScaleCommand->Axis != 3 && ScaleCommand->Axis != I)
      continue;
    double V = Starts[I];
    // The sign turns for a negative factor: from -2, an offset of 0.5 is passed as -0.5 and leads
    // toward -2.5, so the magnitude grows just as it does from 2 toward 2.5.
    SnapQuantize(TRVLCustomSnapper::stScale, V, Starts[I] > 0 ? Offsets[I] : -Offsets[I]);
    Components[I]->SetValue(V, F);
  }
  FinishSolidStep();
}

void TRVLSolidTransformDialog::DoOnMouseRotateScaleAxis(const Matrix4D &R) {
  RVL_CHECK_TEXT(ScaleCommand != nullptr, "Command != NULL");
  TRVLCommand &C = *ScaleCommand;
  const int F = C.Frame;
  auto *MyTransform = dynamic_cast<PSolidTransform *>(C.Object->Interface().Transform());
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  PTransform::PCustomParameters &Rotation = MyTransform->Rotation();
  PTransform::PCustomParameters &Axes = MyTransform->RotateAxis();
  // The drag carried into the object's own frame, after its rotation.
  const Matrix4D W = EulerRotationMatrix(
      Vector3D(Rotation.X()->Value(F), Rotation.Y()->Value(F), Rotation.Z()->Value(F)));
  const Matrix4D Pre = ParentRotationSpace(*C.Object, F) * W;
  const Vector3D Start(C.ValueX, C.ValueY, C.ValueZ);
  // Start is the axis setting when the drag began, whereas Hint is the present one, as the step
  // before left it.
  const Vector3D Hint(Axes.X()->Value(F), Axes.Y()->Value(F), Axes.Z()->Value(F));
  const Vector3D E = rotationStepAngles(R, Pre, EulerRotationMatrix(Start), Hint);
  PFloatParameter *Components[3] = {Axes.X(), Axes.Y(), Axes.Z()};
  for (int I = 0; I < 3; ++I) {
    if (C.Axis != 3 && C.Axis != I)
      continue;
    double V = Start[I];
    SnapQuantize(TRVLCustomSnapper::stRotateScaleAxis, V, E[I] - Start[I]);
    Components[I]->SetValue(V, F);
  }
  FinishSolidStep();
}

void TRVLSolidTransformDialog::FinishSolidStep() {
  Reload();
  ScaleCommand->Object->Interface().UnevaluateParentAndObservers();
  NotifyChange(ScaleCommand->Object, ChangeTypes(), true);
  // The flag is still false on the first step after a start, so the second argument is true for
  // that step and false for later ones.
  NotifyOnMouseEdition(ScaleCommand, !DoPushScaleCommand);
  DoPushScaleCommand = true;
}

void TRVLSolidTransformDialog::DoOnFinishMouseEdition() {
  // A press and release without a step leaves DoPushScaleCommand false, and the command is then
  // finished with that false value.
  if (ScaleCommand != nullptr)
    FinishPointCommand(ScaleCommand, DoPushScaleCommand);
  else
    TRVLLineTransformDialog::DoOnFinishMouseEdition();
}

namespace Rvlsolidtransformdialog {
void Register() {}
} // namespace Rvlsolidtransformdialog

} // namespace RVL
