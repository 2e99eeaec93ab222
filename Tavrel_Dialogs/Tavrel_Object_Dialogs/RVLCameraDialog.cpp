/*
 * Puts a camera's look-at point into the views as a handle and turns a drag of it into one
 * undoable command. StartDrag asks CheckedShape for the edited camera and wraps its look-at vector
 * in a TRVLLookAtCommand; MoveDrag then feeds the movement to that same command. HandlePosition
 * works out where the handle is drawn.
 */
#include "RVLCameraDialog.h"

#include "RVLCameraDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCameraDialog::TRVLLookAtCommand::TRVLLookAtCommand(PCamera &ACamera)
    : TRVLVectorCommand(ACamera.LookAt()), Camera(&ACamera) {}

TRVLCameraDialog::TRVLLookAtCommand::~TRVLLookAtCommand() = default;

TRVLCameraDialog::TRVLCameraDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLCameraDialog::~TRVLCameraDialog() = default;

TRVLCustomDialogForm *TRVLCameraDialog::CreateDialogForm() {
  return new TRVLCameraDialogForm(this);
}

TRVLCameraDialog::TRVLLookAtCommand *TRVLCameraDialog::LookAtCommand() const {
  // The unchecked cast relies on StartDrag, which creates this command type for the drags of this
  // dialog.
  return static_cast<TRVLLookAtCommand *>(Command.get());
}

PModel *TRVLCameraDialog::CheckedShape() {
  auto *MyCamera = dynamic_cast<PCamera *>(EditionTarget());
  // StartDrag casts the result to PCamera without a test of its own, so it relies on this check.
  RVL_CHECK_TEXT(MyCamera != nullptr, "MyCamera != NULL");
  return MyCamera;
}

// Drawn in the camera's own frame, whose origin is its location: the handle sits on the look-at
// point of the parent's space.
Vector3D TRVLCameraDialog::HandlePosition(PModel &Shape, int, int Frame) {
  auto &Camera = static_cast<PCamera &>(Shape);
  PTransform::PCustomParameters &Location = Camera.Transform().Translation();
  // A look-at x of 5 with a location x of 2 gives 3.
  return Vector3D(Camera.LookAt().X().Value(Frame) - Location.X()->Value(Frame),
                  Camera.LookAt().Y().Value(Frame) - Location.Y()->Value(Frame),
                  Camera.LookAt().Z().Value(Frame) - Location.Z()->Value(Frame));
}

// The handle always moves freely in three dimensions.
TRVLCustomUndoRedoManager::TRVLCommand *TRVLCameraDialog::StartDrag(int, int Frame) {
  auto &Camera = static_cast<PCamera &>(*CheckedShape());
  return StartVectorDrag(new TRVLLookAtCommand(Camera), Frame,
                         "Edit object " + Camera.Interface().Caption());
}

void TRVLCameraDialog::MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX,
                                float DY, float DZ) {
  MoveVectorDrag(static_cast<TRVLLookAtCommand &>(ACommand), DX, DY, DZ);
}

namespace Rvlcameradialog {
void Register() {}
} // namespace Rvlcameradialog

} // namespace RVL
