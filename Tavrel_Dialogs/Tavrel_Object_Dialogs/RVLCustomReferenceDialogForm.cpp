/*
 * Lets the user pick the shape that a reference stands for, from a combo box, and jump to that
 * shape with a button. FTargets owns the knowledge of the list: it fills it, maps an item to a
 * shape, and answers which items are enabled and which image they get. A choice goes through
 * ChangeReferenceTarget with a command, after which the button state is set again and the change
 * is announced. The button is usable only while the reference has a target.
 */
#include "RVLCustomReferenceDialogForm.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>
#include <QToolButton>

namespace RVL {

TRVLCustomReferenceDialogForm::TRVLCustomReferenceDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog),
      FTargets(this, Dialog, "CustomReference != NULL", __FILE__) {
  resize(232, 56);
  Label1 = new QLabel(QStringLiteral("Target:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 25, 34, 13);
  RVLComboBox_Target = FTargets.Combo();
  RVLComboBox_Target->setGeometry(48, 22, 152, 22);
  SpeedButton_EditCustomReference = new QToolButton(this);
  SpeedButton_EditCustomReference->setObjectName(QStringLiteral("SpeedButton_EditCustomReference"));
  SpeedButton_EditCustomReference->setToolTip(QStringLiteral("Edit Target"));
  SpeedButton_EditCustomReference->setText(QStringLiteral("..."));
  // Stays off until Edit finds a reference that has a target.
  SpeedButton_EditCustomReference->setEnabled(false);
  SpeedButton_EditCustomReference->setGeometry(203, 22, 23, 22);

  RVLComboBox_Target->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_TargetGetEnabledItem(Sender, Index, Enabled);
  };
  RVLComboBox_Target->OnChanged = [this](QObject *Sender) { RVLComboBox_TargetChanged(Sender); };
  RVLComboBox_Target->OnGetImageIndex = [this](QObject *Sender, int Index, int &ImageIndex) {
    RVLComboBox_TargetGetImageIndex(Sender, Index, ImageIndex);
  };
  connect(SpeedButton_EditCustomReference, &QToolButton::clicked, this,
          [this] { SpeedButton_EditCustomReferenceClick(SpeedButton_EditCustomReference); });
}

TRVLCustomReferenceDialogForm::~TRVLCustomReferenceDialogForm() = default;

// Null is accepted: the reference is forgotten, the controls keep their contents, and the handlers
// do nothing because they test the pointer.
void TRVLCustomReferenceDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog references only.
  CustomReference = static_cast<PCustomReference *>(Target);
  if (CustomReference == nullptr)
    return;
  // Filling the list may move its selection; with the flag up, RVLComboBox_TargetChanged doesn't
  // take that for a user's choice.
  FUpdating = true;
  PrepareLists();
  SpeedButton_EditCustomReference->setEnabled(CustomReference->Target() != nullptr);
  FUpdating = false;
}

// Unlike Edit, this needs a reference to be present. It repeats the whole of Edit, so the button
// follows the target as well as the list.
void TRVLCustomReferenceDialogForm::Reload() {
  RVL_CHECK_TEXT(CustomReference != nullptr, "CustomReference != NULL");
  Edit(CustomReference);
}

// The list is rebuilt for changes of references or flags alone, and the base class gets the notice
// in every case.
void TRVLCustomReferenceDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (CustomReference != nullptr && (Types.Contains(ctReferences) || Types.Contains(ctFlags)))
    PrepareLists();
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

// Without this case the button could be enabled for a reference that has no target to jump to.
bool TRVLCustomReferenceDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == SpeedButton_EditCustomReference)
    return CustomReference != nullptr && CustomReference->Target() != nullptr;
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

void TRVLCustomReferenceDialogForm::PrepareLists() { FTargets.Fill(CustomReference); }

void TRVLCustomReferenceDialogForm::RVLComboBox_TargetGetEnabledItem(QObject *, int Index,
                                                                     bool &ItemEnabled) {
  FTargets.GetEnabledItem(CustomReference, Index, ItemEnabled);
}

void TRVLCustomReferenceDialogForm::RVLComboBox_TargetChanged(QObject *) {
  if (CustomReference == nullptr || FUpdating)
    return;
  const int Item = RVLComboBox_Target->ItemIndex();
  // Item 0 stands for no target, so it gives null, as does a reference that is not in a scene.
  PCustomShape *Chosen =
      Item != 0 && CustomReference->Scene() != nullptr ? FTargets.ShapeOf(Item) : nullptr;
  // Going from no target to no target makes no command and so no empty undo step. A chosen shape,
  // or the clearing of an existing target, does make one.
  if (Chosen != nullptr || CustomReference->Target() != nullptr)
    ChangeReferenceTarget(*this, *CustomReference, Chosen, new TRVLCommand(CustomReference),
                          "CustomReference->Parent() != NULL");
  // Read after the change, so it reflects the target that the reference really has now.
  SpeedButton_EditCustomReference->setEnabled(CustomReference->Target() != nullptr);
  NotifyChange(CustomReference, ChangeTypes{ctReferences, ctFlags}, true);
}

void TRVLCustomReferenceDialogForm::RVLComboBox_TargetGetImageIndex(QObject *, int Index,
                                                                    int &ImageIndex) {
  FTargets.GetImageIndex(Index, ImageIndex);
}

void TRVLCustomReferenceDialogForm::SpeedButton_EditCustomReferenceClick(QObject *) {
  // Tests the target again at the click instead of relying on the button's enabled state.
  if (CustomReference != nullptr && !FUpdating && CustomReference->Target() != nullptr)
    RequestObjectSelection(CustomReference->Target());
}

} // namespace RVL
