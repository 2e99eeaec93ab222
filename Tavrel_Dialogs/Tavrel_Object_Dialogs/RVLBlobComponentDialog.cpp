/*
 * Creates the form that edits a blob component's texture and, through Detach, takes a given
 * texture off a component with the form's own undo command.
 */
#include "RVLBlobComponentDialog.h"

#include "RVLBlobComponentDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

namespace RVL {

TRVLBlobComponentDialog::TRVLBlobComponentDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLBlobComponentDialog::~TRVLBlobComponentDialog() = default;

TRVLCustomDialogForm *TRVLBlobComponentDialog::CreateDialogForm() {
  return new TRVLBlobComponentDialogForm(this);
}

void TRVLBlobComponentDialog::Detach(PPersistent *Item, PPersistent *Object) {
  if (Item == nullptr || Object == nullptr)
    return;
  // The host asks only the dialogs of the object's class: the object is a blob component.
  auto *Component = static_cast<PBlobComponent *>(Object);
  if (Component->Texture() == nullptr || static_cast<PPersistent *>(Component->Texture()) != Item)
    return;
  auto *Command = new TRVLBlobComponentDialogForm::TRVLCommand(Component);
  Command->Kind = 0;
  // Stored before SetTexture clears it; later the command would hold null and undo could not bring
  // the texture back.
  Command->Texture = Component->Texture();
  PushCommand(Command);
  Component->SetTexture(nullptr);
  NotifyChange(Component, ChangeTypes{ctReferences}, false);
  // The form needs refilling only if it shows this component.
  if (EditionTarget() == Component)
    Reload();
}

} // namespace RVL
