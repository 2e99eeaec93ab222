/*
 * Shows a lathe's spline type in a combo box and makes each choice an undoable edit. A choice
 * saves the old type in a command, pushes it, writes the new type to the lathe and then notifies.
 * FLathe is null while no lathe is edited, and the handlers test it before they use it.
 */
#include "RVLLatheDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLLatheDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

namespace RVL {

namespace {

// The spline type of a combo item; fails "false" for another item.
PLathe::Spline_Type LatheSplineOfItem(int Index) {
  RVL_CHECK_TEXT(Index >= PLathe::stLinear && Index <= PLathe::stBezier, "false");
  return static_cast<PLathe::Spline_Type>(Index);
}

} // namespace

TRVLLatheDialogForm::TRVLCommand::TRVLCommand(PLathe *ALathe)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Lathe"), Lathe(ALathe) {}

TRVLLatheDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLLatheDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Lathe != nullptr, "Lathe != NULL");
  // A lathe changed from Linear to Cubic has Linear stored here. Undo leaves Cubic stored instead,
  // so the next call is the redo.
  SwapSavedValue(
      SplineType, [this] { return Lathe->SplineType(); },
      [this](PLathe::Spline_Type V) { Lathe->SetSplineType(V); });
  Lathe->Interface().UnevaluateParentAndObservers();
  FinishShapeCommandRestore(Dialog, Lathe, true);
}

TRVLLatheDialogForm::TRVLLatheDialogForm(TRVLLatheDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 54);
  Label2 = NewShapeFormLabel(this, "Label2", "Interpolation:", 8, 20, 81);
  RVLComboBox_Interpolation = new TRVLComboBox(this);
  RVLComboBox_Interpolation->setObjectName(QStringLiteral("RVLComboBox_Interpolation"));
  // The order has to match PLathe::Spline_Type: Edit uses the type as item index and
  // LatheSplineOfItem casts the index back.
  RVLComboBox_Interpolation->addItems({"Linear", "Quadratic", "Cubic", "Bezier"});
  RVLComboBox_Interpolation->SetDropDownCount(4);
  RVLComboBox_Interpolation->SetHintWidth(120);
  RVLComboBox_Interpolation->SetHintHeight(48);
  RVLComboBox_Interpolation->setGeometry(95, 16, 121, 21);
  RVLComboBox_Interpolation->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_InterpolationGetEnabledItem(Sender, Index, Enabled);
  };
  RVLComboBox_Interpolation->OnChanged = [this](QObject *Sender) {
    RVLComboBox_InterpolationChanged(Sender);
  };
}

TRVLLatheDialogForm::~TRVLLatheDialogForm() = default;

void TRVLLatheDialogForm::Edit(PPersistent *Target) {
  // Checked, so that a form handed another object stays empty instead of misreading it.
  FLathe = dynamic_cast<PLathe *>(Target);
  // The combo box keeps its old item, but with FLathe null its items are disabled and a change is
  // ignored.
  if (FLathe == nullptr)
    return;
  // While this is set the change handler returns at once, so loading a type cannot push a command.
  FUpdating = true;
  RVLComboBox_Interpolation->SetItemIndex(FLathe->SplineType());
  FUpdating = false;
}

void TRVLLatheDialogForm::Reload() {
  RVL_CHECK_TEXT(FLathe != nullptr, "Lathe != NULL");
  Edit(FLathe);
}

void TRVLLatheDialogForm::RVLComboBox_InterpolationChanged(QObject *) {
  if (FLathe == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FLathe);
  // Read before SetSplineType overwrites it, since this is the value that undo needs.
  Command->SplineType = FLathe->SplineType();
  PushCommand(Command);
  FLathe->SetSplineType(LatheSplineOfItem(RVLComboBox_Interpolation->ItemIndex()));
  FLathe->Interface().UnevaluateParentAndObservers();
  NotifyChange(FLathe, ChangeTypes(), true);
}

void TRVLLatheDialogForm::RVLComboBox_InterpolationGetEnabledItem(QObject *, int Index,
                                                                  bool &ItemEnabled) {
  if (FLathe == nullptr) {
    ItemEnabled = false;
    return;
  }
  // Having exactly the minimum number of points is enough for a type to be offered.
  ItemEnabled = FLathe->Count() >= FLathe->MinPointCount(LatheSplineOfItem(Index));
}

} // namespace RVL
