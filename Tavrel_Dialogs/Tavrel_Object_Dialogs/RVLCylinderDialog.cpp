/*
 * Connects the shared cylinder handles to a PCylinder by fetching its radius and height and by
 * supplying the command that records a drag. NewDragCommand stores the handle number as
 * ParameterIndex. DragIndex and DragParameter read it back later, so handle 0 must stay the radius
 * and handle 1 the height.
 */
#include "RVLCylinderDialog.h"

#include "RVLCylinderDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCylinderDialog::TRVLCylinderDialog(QObject *Owner) : TRVLCylinderHandlesDialog(Owner) {}

TRVLCylinderDialog::~TRVLCylinderDialog() = default;

TRVLCustomDialogForm *TRVLCylinderDialog::CreateDialogForm() {
  return new TRVLCylinderDialogForm(this);
}

PModel *TRVLCylinderDialog::CheckedShape() {
  auto *MyCylinder = dynamic_cast<PCylinder *>(EditionTarget());
  RVL_CHECK_TEXT(MyCylinder != nullptr, "MyCylinder != NULL");
  return MyCylinder;
}

// Shape must be a PCylinder, the type CheckedShape tests for.
PFloatParameter &TRVLCylinderDialog::CylinderRadius(PModel &Shape) {
  return static_cast<PCylinder &>(Shape).Radius();
}

PFloatParameter &TRVLCylinderDialog::CylinderHeight(PModel &Shape) {
  return static_cast<PCylinder &>(Shape).Height();
}

// Expects a command of the type NewDragCommand creates.
int TRVLCylinderDialog::DragIndex(TFloatCommand &ACommand) {
  return static_cast<TRVLCylinderDialogForm::TRVLFloatParameterCommand &>(ACommand).ParameterIndex;
}

TRVLHandleDialog::TFloatCommand *TRVLCylinderDialog::NewDragCommand(int Handle) {
  auto *New = new TRVLCylinderDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PCylinder *>(EditionTarget()));
  New->ParameterIndex = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLCylinderDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLCylinderDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

} // namespace RVL
