/*
 * Turns mouse drags of the texture axis manipulators into edits of one X, Y, Z triple of the
 * model's texture axis transform. DoOnStartMouseEdition builds a command holding the start values,
 * the mouse handlers compute new values from those, and DoOnFinishMouseEdition pushes the command
 * or rolls it back. Command and DoPushCommand carry the state between these calls, so a drag must
 * be started before it is moved and finished before the next one starts. Drawing is separate: it
 * loads the matrices and leaves the lattice to the base class.
 */
#include "RVLTextureAxisTransformDialog.h"

#include "RVLFloatParameterSteps.h"
#include "RVLTextureAxisTransformDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

// The answers of a model interface's AttributeSpace().
const int TextureAxisNoSpace = 0;
const int TextureAxisLocalSpace = 1;
const int TextureAxisWorldSpace = 2;

// An index other than 0 or 1 yields Z, so callers must keep Axis within 0 to 2; the value 3 for
// "all axes" must not reach this function.
PFloatParameter *TextureAxisComponent(PTransform::PCustomParameters &Parameters, int Axis) {
  switch (Axis) {
  case 0:
    return Parameters.X();
  case 1:
    return Parameters.Y();
  default:
    return Parameters.Z();
  }
}

// Axis 3 stands for all three components: Axis 1 selects only I == 1, while Axis 3 selects 0, 1
// and 2.
bool TextureAxisSelects(signed char Axis, int I) { return Axis == 3 || Axis == I; }

} // namespace

// ---------------------------------------------------------------------------------------------
// The drag command

TRVLTextureAxisTransformDialog::TRVLCommand::TRVLCommand() = default;

// The flags are passed along because a key may belong to its track and not to the command:
// InitMouseEditCommand stores keys taken straight from the sequence and leaves the flags false.
TRVLTextureAxisTransformDialog::TRVLCommand::~TRVLCommand() {
  FreeOwnedKey(KeyX, OwnsKeyX);
  FreeOwnedKey(KeyY, OwnsKeyY);
  FreeOwnedKey(KeyZ, OwnsKeyZ);
}

// Restores only the components that the constraint let the drag write. Without a Dialog the values
// still go back, but nobody is notified.
void TRVLTextureAxisTransformDialog::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Parameters != nullptr, "Parameters != NULL");
  RVL_CHECK_TEXT(Axis >= 0 && Axis <= 3, "false && \"not here\"");
  if (TextureAxisSelects(Axis, 0))
    DoRestoreFloatParameter(*Parameters->X(), Frame, KeyX, ValueX, OwnsKeyX);
  if (TextureAxisSelects(Axis, 1))
    DoRestoreFloatParameter(*Parameters->Y(), Frame, KeyY, ValueY, OwnsKeyY);
  if (TextureAxisSelects(Axis, 2))
    DoRestoreFloatParameter(*Parameters->Z(), Frame, KeyZ, ValueZ, OwnsKeyZ);
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Model, ChangeTypes(), true);
  // A stored key means the drag added one at Frame, so the track's key count is reported as
  // changed; other animated components are reported as a plain key change.
  const PKey *Created[3] = {KeyX, KeyY, KeyZ};
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *TextureAxisComponent(*Parameters, I);
    if (Created[I] != nullptr)
      Dialog->NotifyKeyCountChange(Model, P.Track());
    else if (IsAnimatedParameter(P))
      Dialog->NotifyKeyChange(Model, P.Track());
  }
  // The selection may have moved on since the drag, so the form is reloaded only while it still
  // shows this model.
  if (Dialog->EditionTarget() == Model)
    Dialog->Reload();
}

// ---------------------------------------------------------------------------------------------
// The dialog

TRVLTextureAxisTransformDialog::TRVLTextureAxisTransformDialog(QObject *Owner)
    : TRVLCustomTextureAxisTransformDialog(Owner) {
  // DoOnStartMouseEdition has a case for each of these four modes; a mode added here needs one
  // there too, or starting the drag fails its check.
  FMouseEditionModes.insert({memScale, memTranslation, memRotation, memRotateScaleAxis});
}

// Command is non-null here only while a drag is open, because DoOnFinishMouseEdition clears it
// before pushing or dropping the command.
TRVLTextureAxisTransformDialog::~TRVLTextureAxisTransformDialog() { delete Command; }

TRVLCustomDialogForm *TRVLTextureAxisTransformDialog::CreateDialogForm() {
  return new TRVLTextureAxisTransformDialogForm(this);
}

// Fills the command with all that Restore needs: model, triple, axis, frame, start values and the
// keys that the drag adds. It also makes sure that each selected animated component has a key at
// Frame before the first move.
void TRVLTextureAxisTransformDialog::InitMouseEditCommand(TRVLCommand *ACommand,
                                                          PTransform::PCustomParameters &Parameters,
                                                          MouseEditionConstraint Constraint,
                                                          int Frame) {
  RVL_CHECK_TEXT(ACommand != nullptr, "Command != NULL");
  ACommand->Model = dynamic_cast<PModel *>(EditionTarget());
  RVL_CHECK_TEXT(ACommand->Model != nullptr, "Command->Model != NULL");
  ACommand->Parameters = &Parameters;
  switch (Constraint) {
  case mecNone:
    ACommand->Axis = 3;
    break;
  case mecX:
    ACommand->Axis = 0;
    break;
  case mecY:
    ACommand->Axis = 1;
    break;
  case mecZ:
    ACommand->Axis = 2;
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  ACommand->Frame = Frame;
  ACommand->Dialog = this;
  PKey **Keys[3] = {&ACommand->KeyX, &ACommand->KeyY, &ACommand->KeyZ};
  double *Values[3] = {&ACommand->ValueX, &ACommand->ValueY, &ACommand->ValueZ};
  for (int I = 0; I < 3; ++I) {
    if (!TextureAxisSelects(ACommand->Axis, I))
      continue;
    PFloatParameter &P = *TextureAxisComponent(Parameters, I);
    // Has to be worked out before SetValue, since afterwards the sequence has a key at Frame in
    // either case and a new key could not be told from an old one.
    const bool CreatesKey = IsAnimatedParameter(P) && !P.Track()->Sequence()->HasKey(Frame);
    *Values[I] = P.Value(Frame);
    // Writes the current value back unchanged, which gives an animated component its key at Frame.
    // With keys at 0 and 10 and a drag at frame 5, CreatesKey is true and the new key at 5 is
    // remembered; with a key already at 5, Keys[I] stays null.
    P.SetValue(*Values[I], Frame);
    if (CreatesKey)
      *Keys[I] = P.Track()->Sequence()->GetKey(Frame);
  }
}

// Reports key changes after a step. Keys are added once, at the start of the drag, so the key
// count is reported on the first move only and later moves count as changes to existing keys.
void TRVLTextureAxisTransformDialog::NotifyOnMouseEdition(TRVLCommand *ACommand, bool FirstMove) {
  RVL_CHECK_TEXT(ACommand != nullptr, "Command != NULL");
  RVL_CHECK_TEXT(ACommand->Parameters != nullptr, "Command->Parameters != NULL");
  PTransform::PCustomParameters &Parameters = *ACommand->Parameters;
  const PKey *Created[3] = {ACommand->KeyX, ACommand->KeyY, ACommand->KeyZ};
  // An unconstrained drag sends a single notification with a null track for the whole triple, in
  // place of one per component.
  if (ACommand->Axis == 3) {
    const bool AnyCreated = Created[0] != nullptr || Created[1] != nullptr || Created[2] != nullptr;
    if (AnyCreated && FirstMove)
      NotifyKeyCountChange(ACommand->Model, nullptr);
    else if (IsAnimatedParameter(*Parameters.X()) || IsAnimatedParameter(*Parameters.Y()) ||
             IsAnimatedParameter(*Parameters.Z()))
      NotifyKeyChange(ACommand->Model, nullptr);
    return;
  }
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *TextureAxisComponent(Parameters, I);
    if (Created[I] != nullptr && FirstMove)
      NotifyKeyCountChange(ACommand->Model, P.Track());
    else if (IsAnimatedParameter(P))
      NotifyKeyChange(ACommand->Model, P.Track());
  }
}

void TRVLTextureAxisTransformDialog::DoOnStartMouseEdition(MouseEditionMode Mode,
                                                           MouseEditionConstraint Constraint,
                                                           int Frame) {
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  // Stays false until FinishTextureAxisStep runs, which is how a press and release without a move
  // is recognised at the end.
  DoPushCommand = false;
  // Held by a smart pointer until the command is complete, so that leaving early frees it and
  // Command stays null.
  std::unique_ptr<TRVLCommand> Made(new TRVLCommand);
  auto *MyModel = dynamic_cast<PModel *>(EditionTarget());
  RVL_CHECK_TEXT(MyModel != nullptr, "MyModel != NULL");
  PSolidTransform *MyTransform = MyModel->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  // For the two rotation modes only the X constraint is kept. A Y or Z constraint turns into
  // mecNone, so Axis becomes 3 and all three angles are written.
  const MouseEditionConstraint OnlyX = Constraint == mecX ? mecX : mecNone;
  const char *Text = nullptr;
  switch (Mode) {
  case memRotateScaleAxis:
    InitMouseEditCommand(Made.get(), MyTransform->RotateAxis(), OnlyX, Frame);
    Text = "edit texture scale axis of object ";
    break;
  case memScale:
    InitMouseEditCommand(Made.get(), MyTransform->Scaling(), Constraint, Frame);
    Text = "scale texture axis of object ";
    break;
  case memTranslation:
    InitMouseEditCommand(Made.get(), MyTransform->Translation(), Constraint, Frame);
    Text = "translate texture axis of object ";
    break;
  case memRotation:
    InitMouseEditCommand(Made.get(), MyTransform->Rotation(), OnlyX, Frame);
    Text = "rotate texture axis of object ";
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  Made->SetDescription(Text + MyModel->Interface().Caption());
  Command = Made.release();
}

Matrix4D TRVLTextureAxisTransformDialog::TextureAxisParentSpace(PModel &Model, int Frame) const {
  Matrix4D P(1.0);
  const int Space = Model.Interface().AttributeSpace();
  if (Space == TextureAxisLocalSpace)
    Model.LoadModelViewMatrix(Model.Interface().Scene(), P, Frame);
  else
    RVL_CHECK_TEXT(Space == TextureAxisWorldSpace, "false");
  // Clears the translation column, because only the orientation of the parent space matters for
  // turning a rotation step into angles.
  P[0][3] = P[1][3] = P[2][3] = 0.0;
  return P;
}

// Each call starts again from the values stored at the press, so the offsets count from the start
// of the drag. With a start of 2 and offsets 0.5 and then 0.8, the second call works from 2 and
// 0.8, not from the result of the first.
void TRVLTextureAxisTransformDialog::DoOnMouseTranslation(float dx, float dy, float dz) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  PSolidTransform *Transform = Command->Model->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(Transform != nullptr, "Transform != NULL");
  const float Offsets[3] = {dx, dy, dz};
  const double Starts[3] = {Command->ValueX, Command->ValueY, Command->ValueZ};
  for (int I = 0; I < 3; ++I) {
    if (!TextureAxisSelects(Command->Axis, I))
      continue;
    double V = Starts[I];
    SnapQuantize(TRVLCustomSnapper::stTranslate, V, Offsets[I]);
    TextureAxisComponent(Transform->Translation(), I)->SetValue(V, Command->Frame);
  }
  FinishTextureAxisStep();
}

// Converts the rotation R into Euler angles in the parent space of the texture axis, then writes
// the selected angles.
void TRVLTextureAxisTransformDialog::DoOnMouseRotation(const Matrix4D &R) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  PSolidTransform *MyTransform = Command->Model->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  const int F = Command->Frame;
  PTransform::PCustomParameters &Rotation = MyTransform->Rotation();
  const Vector3D Start(Command->ValueX, Command->ValueY, Command->ValueZ);
  // Start stays at the angles of the press, while the hint follows the angles written by the
  // latest step; on the first step the two agree.
  const Vector3D Hint(Rotation.X()->Value(F), Rotation.Y()->Value(F), Rotation.Z()->Value(F));
  const Vector3D E = rotationStepAngles(R, TextureAxisParentSpace(*Command->Model, F),
                                        EulerRotationMatrix(Start), Hint);
  for (int I = 0; I < 3; ++I) {
    if (!TextureAxisSelects(Command->Axis, I))
      continue;
    double V = Start[I];
    // The new angle is expressed as an offset from the start, so snapping works as it does for
    // translation: a start of 30 and a result of 47 give an offset of 17.
    SnapQuantize(TRVLCustomSnapper::stRotate, V, E[I] - Start[I]);
    TextureAxisComponent(Rotation, I)->SetValue(V, F);
  }
  FinishTextureAxisStep();
}

// Works like DoOnMouseRotation, but on the RotateAxis triple, whose axes lie inside the
// transform's own rotation.
void TRVLTextureAxisTransformDialog::DoOnMouseRotateScaleAxis(const Matrix4D &R) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  PSolidTransform *MyTransform = Command->Model->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  const int F = Command->Frame;
  PTransform::PCustomParameters &Rotation = MyTransform->Rotation();
  PTransform::PCustomParameters &Axes = MyTransform->RotateAxis();
  const Matrix4D W = EulerRotationMatrix(
      Vector3D(Rotation.X()->Value(F), Rotation.Y()->Value(F), Rotation.Z()->Value(F)));
  const Vector3D Start(Command->ValueX, Command->ValueY, Command->ValueZ);
  const Vector3D Hint(Axes.X()->Value(F), Axes.Y()->Value(F), Axes.Z()->Value(F));
  // The transform's rotation W is multiplied onto the parent space, since the scaling axes turn
  // along with it; without W the drag would go about the wrong axes once Rotation is not zero.
  const Vector3D E = rotationStepAngles(R, TextureAxisParentSpace(*Command->Model, F) * W,
                                        EulerRotationMatrix(Start), Hint);
  for (int I = 0; I < 3; ++I) {
    if (!TextureAxisSelects(Command->Axis, I))
      continue;
    double V = Start[I];
    SnapQuantize(TRVLCustomSnapper::stRotateScaleAxis, V, E[I] - Start[I]);
    TextureAxisComponent(Axes, I)->SetValue(V, F);
  }
  FinishTextureAxisStep();
}

void TRVLTextureAxisTransformDialog::DoOnMouseScale(float dx, float dy, float dz) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  auto *MyModel = dynamic_cast<PModel *>(EditionTarget());
  RVL_CHECK_TEXT(MyModel != nullptr, "MyModel != NULL");
  PSolidTransform *MyTransform = MyModel->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  RVL_CHECK_TEXT(MyModel->Interface().Scene() != nullptr, "MyScene != NULL");
  const int F = GetFrameOnEdition();
  const float Offsets[3] = {dx, dy, dz};
  const double Starts[3] = {Command->ValueX, Command->ValueY, Command->ValueZ};
  for (int I = 0; I < 3; ++I) {
    if (!TextureAxisSelects(Command->Axis, I))
      continue;
    double V = Starts[I];
    // The offset is negated for a start that is not positive, so that a positive offset makes a
    // negative scale larger in size: a start of -2 with 0.5 passes -0.5, heading for -2.5.
    SnapQuantize(TRVLCustomSnapper::stScale, V, Starts[I] > 0 ? Offsets[I] : -Offsets[I]);
    TextureAxisComponent(MyTransform->Scaling(), I)->SetValue(V, F);
  }
  FinishTextureAxisStep();
}

// Common end of each mouse step. The form is reloaded first, and the views are redrawn only if the
// texture axis is visible.
void TRVLTextureAxisTransformDialog::FinishTextureAxisStep() {
  Reload();
  NotifyChange(Command->Model, ChangeTypes(), GetTextureAxisVisibility());
  // DoPushCommand is still false on the first step, so its negation serves as FirstMove; it must
  // be set only after this call.
  NotifyOnMouseEdition(Command, !DoPushCommand);
  DoPushCommand = true;
}

// Does nothing if no drag is open. After at least one step the command goes to the undo stack;
// otherwise it is undone and deleted.
void TRVLTextureAxisTransformDialog::DoOnFinishMouseEdition() {
  if (Command == nullptr)
    return;
  TRVLCommand *Finished = Command;
  // Cleared before anything else runs, so the dialog no longer refers to a command it has handed
  // over or is about to delete.
  Command = nullptr;
  if (DoPushCommand) {
    DoPushCommand = false;
    PushCommand(Finished);
    return;
  }
  std::unique_ptr<TRVLCommand> Dropped(Finished);
  // Even without a move, the start of the drag may have added keys; restoring takes that back
  // before the command is deleted.
  Dropped->Restore();
}

void TRVLTextureAxisTransformDialog::GetScalingAxisRotationAngles(Vector3D &Angles, int Frame) {
  auto *MyModel = dynamic_cast<PModel *>(EditionTarget());
  RVL_CHECK_TEXT(MyModel != nullptr, "MyModel != NULL");
  PSolidTransform *MyTransform = MyModel->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  PTransform::PCustomParameters &Axes = MyTransform->RotateAxis();
  Angles = Vector3D(Axes.X()->Value(Frame), Axes.Y()->Value(Frame), Axes.Z()->Value(Frame));
}

// Loads the matrices in order, the model's first and the texture axis transform on top, before the
// base class draws.
void TRVLTextureAxisTransformDialog::DrawTextureAxis(int Frame) {
  auto *MyModel = dynamic_cast<PModel *>(EditionTarget());
  RVL_CHECK_TEXT(MyModel != nullptr, "MyModel != NULL");
  PSolidTransform *MyTransform = MyModel->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  PScene *MyScene = MyModel->Interface().Scene();
  RVL_CHECK_TEXT(MyScene != nullptr, "MyScene != NULL");
  const int Space = MyModel->Interface().AttributeSpace();
  RVL_CHECK_TEXT(Space != TextureAxisNoSpace, "S != RVL::PObject::PInterface::asNonApplicable");
  // Stays false for a world space axis, where the model's matrix is not loaded; otherwise that
  // load sets it and LoadTransform receives it.
  bool Mirrored = false;
  if (Space != TextureAxisWorldSpace)
    MyModel->LoadOpenGLModelViewMatrix(MyScene, Mirrored, Frame);
  MyTransform->LoadTransform(Mirrored, Frame);
  TRVLCustomTextureAxisTransformDialog::DrawTextureAxis(Frame);
}

namespace Rvltextureaxistransformdialog {
void Register() {}
} // namespace Rvltextureaxistransformdialog

} // namespace RVL
