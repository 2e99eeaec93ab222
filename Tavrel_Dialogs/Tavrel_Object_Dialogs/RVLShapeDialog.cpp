/*
 * Creates the form that edits a shape's texture or material, and takes a removed attribute off a
 * shape as an undoable step that the form's own command class can restore.
 */
#include "RVLShapeDialog.h"

#include "RVLShapeDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

namespace RVL {

TRVLShapeDialog::TRVLShapeDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLShapeDialog::~TRVLShapeDialog() = default;

TRVLCustomDialogForm *TRVLShapeDialog::CreateDialogForm() { return new TRVLShapeDialogForm(this); }

void TRVLShapeDialog::Detach(PPersistent *Removed, PPersistent *Referrer) {
  if (Removed == nullptr || Referrer == nullptr)
    return;
  // The host asks only the dialogs of the referrer's class: the referrer is a shape.
  auto *Shape = static_cast<PShape *>(Referrer);
  auto *Command = new TRVLShapeDialogForm::TRVLCommand(Shape);
  // Compared as PPersistent pointers, so identity decides and not the name.
  if (Shape->Texture() != nullptr && static_cast<PPersistent *>(Shape->Texture()) == Removed) {
    Command->Kind = 0;
    Command->Texture = Shape->Texture();
    Shape->SetTexture(nullptr);
  } else if (Shape->Material() != nullptr &&
             static_cast<PPersistent *>(Shape->Material()) == Removed) {
    Command->Kind = 1;
    Command->Material = Shape->Material();
    Shape->SetMaterial(nullptr);
  } else {
    // The shape wears something else or nothing: the command was never pushed, so it is still
    // owned here.
    delete Command;
    return;
  }
  PushCommand(Command);
  NotifyChange(Shape, ChangeTypes{ctReferences}, false);
  // A form showing another shape needs no refresh.
  if (EditionTarget() == Shape)
    Reload();
}

} // namespace RVL
