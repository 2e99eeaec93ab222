/*
 * Connects the shared cylinder handles to a PCylindricalBlobComponent by fetching its radius and
 * height and by supplying the command that records a drag. The handle number travels in the
 * command's ParameterIndex, from NewDragCommand to DragIndex and DragParameter. Handles 0 and 1
 * therefore have to agree with the form's numbering of radius and height.
 */
#include "RVLCylindricalBlobComponentDialog.h"

#include "RVLCylindricalBlobComponentDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCylindricalBlobComponentDialog::TRVLCylindricalBlobComponentDialog(QObject *Owner)
    : TRVLCylinderHandlesDialog(Owner) {}

TRVLCylindricalBlobComponentDialog::~TRVLCylindricalBlobComponentDialog() = default;

TRVLCustomDialogForm *TRVLCylindricalBlobComponentDialog::CreateDialogForm() {
  return new TRVLCylindricalBlobComponentDialogForm(this);
}

PModel *TRVLCylindricalBlobComponentDialog::CheckedShape() {
  auto *MyCylindricalBlobComponent = dynamic_cast<PCylindricalBlobComponent *>(EditionTarget());
  RVL_CHECK_TEXT(MyCylindricalBlobComponent != nullptr, "MyCylindricalBlobComponent != NULL");
  return MyCylindricalBlobComponent;
}

// Shape must be a PCylindricalBlobComponent, the type CheckedShape tests for.
PFloatParameter &TRVLCylindricalBlobComponentDialog::CylinderRadius(PModel &Shape) {
  return static_cast<PCylindricalBlobComponent &>(Shape).Radius();
}

PFloatParameter &TRVLCylindricalBlobComponentDialog::CylinderHeight(PModel &Shape) {
  return static_cast<PCylindricalBlobComponent &>(Shape).Height();
}

int TRVLCylindricalBlobComponentDialog::DragIndex(TFloatCommand &ACommand) {
  return static_cast<TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand &>(ACommand)
      .ParameterIndex;
}

// The form's command type also knows index 2, the strength, but with two handles a drag gives 0 or
// 1, so the strength is edited in the form alone.
TRVLHandleDialog::TFloatCommand *TRVLCylindricalBlobComponentDialog::NewDragCommand(int Handle) {
  auto *New = new TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PCylindricalBlobComponent *>(EditionTarget()));
  New->ParameterIndex = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLCylindricalBlobComponentDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand &>(ACommand)
      .Parameter();
}

} // namespace RVL
