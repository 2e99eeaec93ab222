/*
 * Creates the light form and, when an object goes away, clears the references a light holds to it,
 * recording the cleared shape in one pushed command so that undo can put it back.
 */
#include "RVLLightDialog.h"

#include "RVLLightDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"

namespace RVL {

TRVLLightDialog::TRVLLightDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLLightDialog::~TRVLLightDialog() = default;

TRVLCustomDialogForm *TRVLLightDialog::CreateDialogForm() { return new TRVLLightDialogForm(this); }

void TRVLLightDialog::Detach(PPersistent *Item, PPersistent *Holder) {
  auto *Light = dynamic_cast<PLight *>(Holder);
  if (Item == nullptr || Light == nullptr)
    return;
  // Item may fill one slot, both or neither; with neither, nothing is pushed or notified.
  const bool Looks =
      Light->LooksLike() != nullptr && static_cast<PPersistent *>(Light->LooksLike()) == Item;
  const bool Through = Light->ProjectedThrough() != nullptr &&
                       static_cast<PPersistent *>(Light->ProjectedThrough()) == Item;
  if (!Looks && !Through)
    return;
  auto *Command = new TRVLLightDialogForm::TRVLCommand(Light);
  Command->Shape = Looks ? Light->LooksLike() : Light->ProjectedThrough();
  // Both slots hold the same Item here, so the one Shape recorded is enough for kind 2 to refill
  // both on undo.
  if (Looks && Through) {
    Command->Kind = 2;
    Light->SetLooksLike(nullptr);
    Light->SetProjectedThrough(nullptr);
  } else if (Looks) {
    Command->Kind = 0;
    Light->SetLooksLike(nullptr);
  } else {
    Command->Kind = 1;
    Light->SetProjectedThrough(nullptr);
  }
  PushCommand(Command);
  NotifyChange(Light, ChangeTypes{ctReferences, ctFlags}, true);
  if (EditionTarget() == Light)
    Reload();
}

namespace Rvllightdialog {
void Register() {}
} // namespace Rvllightdialog

} // namespace RVL
