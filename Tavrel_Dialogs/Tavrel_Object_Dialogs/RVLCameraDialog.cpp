#include "RVLCameraDialog.h"

#include "RVLCameraDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCameraDialog::TRVLLookAtCommand::TRVLLookAtCommand(PCamera &ACamera)
    : Camera(&ACamera), Parameter(&ACamera.LookAt()), FComponents(ACamera.LookAt()) {
  Parameters = &FComponents;
}

TRVLCameraDialog::TRVLLookAtCommand::~TRVLLookAtCommand() = default;

PFloatParameter *TRVLCameraDialog::TRVLLookAtCommand::PLookAtComponents::X() { return &FVector.X(); }
PFloatParameter *TRVLCameraDialog::TRVLLookAtCommand::PLookAtComponents::Y() { return &FVector.Y(); }
PFloatParameter *TRVLCameraDialog::TRVLLookAtCommand::PLookAtComponents::Z() { return &FVector.Z(); }
const PFloatParameter *TRVLCameraDialog::TRVLLookAtCommand::PLookAtComponents::X() const {
  return &FVector.X();
}
const PFloatParameter *TRVLCameraDialog::TRVLLookAtCommand::PLookAtComponents::Y() const {
  return &FVector.Y();
}
const PFloatParameter *TRVLCameraDialog::TRVLLookAtCommand::PLookAtComponents::Z() const {
  return &FVector.Z();
}

TRVLCameraDialog::TRVLCameraDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLCameraDialog::~TRVLCameraDialog() = default;

TRVLCustomDialogForm *TRVLCameraDialog::CreateDialogForm() { return new TRVLCameraDialogForm(this); }

TRVLCameraDialog::TRVLLookAtCommand *TRVLCameraDialog::LookAtCommand() const {
  return static_cast<TRVLLookAtCommand *>(Command.get());
}

PModel *TRVLCameraDialog::CheckedShape() {
  auto *MyCamera = dynamic_cast<PCamera *>(EditionTarget());
  RVL_CHECK_TEXT(MyCamera != nullptr, "MyCamera != NULL");
  return MyCamera;
}

// Drawn in the camera's own frame, whose origin is its location: the handle sits on the look-at
// point of the parent's space.
Vector3D TRVLCameraDialog::HandlePosition(PModel &Shape, int, int Frame) {
  auto &Camera = static_cast<PCamera &>(Shape);
  PTransform::PCustomParameters &Location = Camera.Transform().Translation();
  return Vector3D(Camera.LookAt().X().Value(Frame) - Location.X()->Value(Frame),
                  Camera.LookAt().Y().Value(Frame) - Location.Y()->Value(Frame),
                  Camera.LookAt().Z().Value(Frame) - Location.Z()->Value(Frame));
}

TRVLCustomUndoRedoManager::TRVLCommand *TRVLCameraDialog::StartDrag(int, int Frame) {
  auto &Camera = static_cast<PCamera &>(*CheckedShape());
  std::unique_ptr<TRVLLookAtCommand> Made(new TRVLLookAtCommand(Camera));
  // The handle always moves freely; the start keeps the values at full width, so a click
  // without a move changes nothing.
  TRVLPointTransformDialog::InitMouseEditCommand(*this, Made.get(), *Made->Parameters, mecNone,
                                                 Frame);
  // Pushing names the dialog; a drag taken back without a move restores silently, as its start
  // told nobody of the keys it made.
  Made->Dialog = nullptr;
  Made->SetDescription("Edit object " + Camera.Interface().Caption());
  return Made.release();
}

void TRVLCameraDialog::MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX,
                                float DY, float DZ) {
  auto &Drag = static_cast<TRVLLookAtCommand &>(ACommand);
  const float Offsets[3] = {DX, DY, DZ};
  const double Starts[3] = {Drag.ValueX, Drag.ValueY, Drag.ValueZ};
  PFloatParameter *Components[3] = {&Drag.Parameter->X(), &Drag.Parameter->Y(),
                                    &Drag.Parameter->Z()};
  for (int I = 0; I < 3; ++I) {
    double Value = Starts[I];
    SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Value, Offsets[I]);
    Components[I]->SetValue(Value, Drag.Frame);
  }
  Reload();
  NotifyChange(Drag.Camera, ChangeTypes(), true);
  TRVLPointTransformDialog::NotifyOnMouseEdition(*this, &Drag, !FModified);
}

namespace Rvlcameradialog {
void Register() {}
} // namespace Rvlcameradialog

} // namespace RVL
