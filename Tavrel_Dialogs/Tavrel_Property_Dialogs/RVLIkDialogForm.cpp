/*
 * Edits the lock, damping and limit settings of a joint for three axes, writing changes into the
 * object while the popup is open. Edit takes a snapshot command first, then SetIk loads the
 * controls with FLoading set so that their handlers stay quiet. Afterwards a handler stores the
 * sender's value, and the check boxes also refresh which controls are enabled. FormClose hands the
 * snapshot to CloseWithSnapshot; the command's Restore exchanges its values with the object's and
 * can be repeated to go the other way.
 */
#include "RVLIkDialogForm.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace RVL {

namespace {

// Puts a stored range back through the setters that order the limits against each other: the
// lower limit goes first when the stored upper one lies below the current lower one, else the
// upper first, so that neither write is cut by the other end of the range it replaces.
void IkSwapRange(PIk &Ik, double &StoredMax, double &StoredMin, double (PIk::*Max)() const,
                 double (PIk::*Min)() const, void (PIk::*SetMax)(double),
                 void (PIk::*SetMin)(double)) {
  // Both ends are read before either setter runs, as they decide the order and become the
  // command's values for the opposite step.
  const double CurrentMax = (Ik.*Max)();
  const double CurrentMin = (Ik.*Min)();
  // With a current range of 50 to 90 and a stored one of 10 to 20, 20 lies below 50, so the lower
  // limit drops to 10 first and the upper can then become 20. With 95 to 99 stored, the upper
  // limit rises to 99 first, which makes room for 95.
  if (StoredMax < CurrentMin) {
    (Ik.*SetMin)(StoredMin);
    (Ik.*SetMax)(StoredMax);
  } else {
    (Ik.*SetMax)(StoredMax);
    (Ik.*SetMin)(StoredMin);
  }
  StoredMax = CurrentMax;
  StoredMin = CurrentMin;
}

} // namespace

TRVLIkDialogForm::TRVLCommand::TRVLCommand(PIk *AIk) : Ik(AIk) {
  RVL_CHECK_TEXT(Ik != nullptr, "Ik != NULL");
  ConstrainedX = Ik->ConstrainedX();
  ConstrainedY = Ik->ConstrainedY();
  ConstrainedZ = Ik->ConstrainedZ();
  LockedX = Ik->LockedX();
  LockedY = Ik->LockedY();
  LockedZ = Ik->LockedZ();
  MaxX = Ik->MaxX();
  MaxY = Ik->MaxY();
  MaxZ = Ik->MaxZ();
  MinX = Ik->MinX();
  MinY = Ik->MinY();
  MinZ = Ik->MinZ();
  DampingX = Ik->DampingX();
  DampingY = Ik->DampingY();
  DampingZ = Ik->DampingZ();
}

TRVLIkDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the stored settings with the object's, so a second call undoes the first.
void TRVLIkDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Ik != nullptr, "Ik != NULL");
  PIk &K = *Ik;
  PopupSwapValue(K, ConstrainedX, &PIk::ConstrainedX, &PIk::SetConstrainedX);
  PopupSwapValue(K, ConstrainedY, &PIk::ConstrainedY, &PIk::SetConstrainedY);
  PopupSwapValue(K, ConstrainedZ, &PIk::ConstrainedZ, &PIk::SetConstrainedZ);
  PopupSwapValue(K, LockedX, &PIk::LockedX, &PIk::SetLockedX);
  PopupSwapValue(K, LockedY, &PIk::LockedY, &PIk::SetLockedY);
  PopupSwapValue(K, LockedZ, &PIk::LockedZ, &PIk::SetLockedZ);
  // The two ends of a range go through together; exchanging them one by one in a fixed order could
  // let a setter cut a value against the old opposite end.
  IkSwapRange(K, MaxX, MinX, &PIk::MaxX, &PIk::MinX, &PIk::SetMaxX, &PIk::SetMinX);
  IkSwapRange(K, MaxY, MinY, &PIk::MaxY, &PIk::MinY, &PIk::SetMaxY, &PIk::SetMinY);
  IkSwapRange(K, MaxZ, MinZ, &PIk::MaxZ, &PIk::MinZ, &PIk::SetMaxZ, &PIk::SetMinZ);
  PopupSwapValue(K, DampingX, &PIk::DampingX, &PIk::SetDampingX);
  PopupSwapValue(K, DampingY, &PIk::DampingY, &PIk::SetDampingY);
  PopupSwapValue(K, DampingZ, &PIk::DampingZ, &PIk::SetDampingZ);
  // Sent after the last exchange, so a listener finds the complete state.
  if (Dialog != nullptr)
    Dialog->NotifyChange(Ik, false);
}

TRVLIkDialogForm::TRVLIkDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLIkDialogForm"));
  setWindowTitle(QStringLiteral("Ik"));
  const char *Axes[] = {"X", "Y", "Z"};
  // These tables hold the addresses of the form's control pointers, so the loop below can create
  // the controls of an axis and store them in the named members. The entries must stay in X, Y, Z
  // order to match Axes.
  QCheckBox **Locks[] = {&CheckBox_LockedX, &CheckBox_LockedY, &CheckBox_LockedZ};
  TRVLSpinEdit **Dampings[] = {&RVLSpinEdit_DampingX, &RVLSpinEdit_DampingY, &RVLSpinEdit_DampingZ};
  QCheckBox **Limits[] = {&CheckBox_LimitX, &CheckBox_LimitY, &CheckBox_LimitZ};
  TRVLEdit **Maxima[] = {&RVLEdit_MaxX, &RVLEdit_MaxY, &RVLEdit_MaxZ};
  TRVLEdit **Minima[] = {&RVLEdit_MinX, &RVLEdit_MinY, &RVLEdit_MinZ};
  auto *Grid = new QGridLayout;
  const char *Rows[] = {"Lock:", "Damping:", "Limits:", "Max:", "Min"};
  for (int Row = 0; Row < 5; ++Row)
    Grid->addWidget(NewLabel(QString::fromLatin1(Rows[Row])), Row, 0);
  // Grid column 0 holds the row labels, so axis 0 goes in column 1. The row numbers used below
  // follow the order of Rows.
  for (int Axis = 0; Axis < 3; ++Axis) {
    // The letter completes the object names, such as "RVLEdit_MaxY" for axis 1, and serves as the
    // check boxes' caption. The limit edits start disabled and wait for UpdateControlStates to
    // enable them.
    const QString Letter = QString::fromLatin1(Axes[Axis]);
    *Locks[Axis] = NewCheckBox(("CheckBox_Locked" + Letter).toLatin1().constData(), Letter);
    *Dampings[Axis] = NewSpinEdit(("RVLSpinEdit_Damping" + Letter).toLatin1().constData(), 0, 1, 3);
    *Limits[Axis] = NewCheckBox(("CheckBox_Limit" + Letter).toLatin1().constData(), Letter);
    *Maxima[Axis] =
        NewEdit(("RVLEdit_Max" + Letter).toLatin1().constData(), -1000000000, 1000000000, "0.0##");
    *Minima[Axis] =
        NewEdit(("RVLEdit_Min" + Letter).toLatin1().constData(), -1000000000, 1000000000, "0.0##");
    (*Maxima[Axis])->setEnabled(false);
    (*Minima[Axis])->setEnabled(false);
    Grid->addWidget(*Locks[Axis], 0, Axis + 1);
    Grid->addWidget(*Dampings[Axis], 1, Axis + 1);
    Grid->addWidget(*Limits[Axis], 2, Axis + 1);
    Grid->addWidget(*Maxima[Axis], 3, Axis + 1);
    Grid->addWidget(*Minima[Axis], 4, Axis + 1);
    // Box is captured by value: the handler runs long after this loop variable is gone and needs
    // the pointer to know which box was toggled.
    for (QCheckBox *Box : {*Locks[Axis], *Limits[Axis]})
      connect(Box, &QCheckBox::toggled, this, [this, Box](bool) { CheckBox_LimitXClick(Box); });
    (*Dampings[Axis])->OnChanged = [this](QObject *Sender) { RVLSpinEdit_DampingXChanged(Sender); };
    (*Maxima[Axis])->OnChanged = [this](QObject *Sender) { RVLEdit_MaxXChanged(Sender); };
    (*Minima[Axis])->OnChanged = [this](QObject *Sender) { RVLEdit_MinXChanged(Sender); };
  }
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addStretch(1);
  Layout->addWidget(MakeButtons(TButtons::OkHelpCancel));
  setFixedSize(305, 203);
}

TRVLIkDialogForm::~TRVLIkDialogForm() = default;

// A form takes one object in its lifetime; a second call fails the checks, which protects the
// first snapshot from being replaced. The snapshot is taken before the controls are loaded and can
// be edited.
void TRVLIkDialogForm::Edit(PPersistent *APersistent) {
  RVL_CHECK_TEXT(FIk == nullptr, "FIk == NULL");
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  FIk = dynamic_cast<PIk *>(APersistent);
  Command = std::make_unique<TRVLCommand>(FIk);
  SetIk();
}

void TRVLIkDialogForm::SetIk() {
  // setChecked emits toggled, so without this flag loading would run the handlers and write to the
  // object while the controls are still half filled.
  FLoading = true;
  RVL_CHECK_TEXT(FIk != nullptr, "FIk != NULL");
  CheckBox_LimitX->setChecked(FIk->ConstrainedX());
  CheckBox_LimitY->setChecked(FIk->ConstrainedY());
  CheckBox_LimitZ->setChecked(FIk->ConstrainedZ());
  CheckBox_LockedX->setChecked(FIk->LockedX());
  CheckBox_LockedY->setChecked(FIk->LockedY());
  CheckBox_LockedZ->setChecked(FIk->LockedZ());
  RVLEdit_MaxX->SetValue(FIk->MaxX());
  RVLEdit_MaxY->SetValue(FIk->MaxY());
  RVLEdit_MaxZ->SetValue(FIk->MaxZ());
  RVLEdit_MinX->SetValue(FIk->MinX());
  RVLEdit_MinY->SetValue(FIk->MinY());
  RVLEdit_MinZ->SetValue(FIk->MinZ());
  RVLSpinEdit_DampingX->SetValue(FIk->DampingX());
  RVLSpinEdit_DampingY->SetValue(FIk->DampingY());
  RVLSpinEdit_DampingZ->SetValue(FIk->DampingZ());
  FLoading = false;
  // Has to be called here because the check box handler returns early during loading and so skips
  // its own refresh.
  UpdateControlStates();
}

// Serves the lock boxes as well as the limit boxes of the three axes, telling them apart by the
// sender.
void TRVLIkDialogForm::CheckBox_LimitXClick(QObject *Sender) {
  if (FLoading || FIk == nullptr)
    return;
  auto Checked = [Sender] { return static_cast<QCheckBox *>(Sender)->isChecked(); };
  if (Sender == CheckBox_LimitX)
    FIk->SetConstrainedX(Checked());
  else if (Sender == CheckBox_LimitY)
    FIk->SetConstrainedY(Checked());
  else if (Sender == CheckBox_LimitZ)
    FIk->SetConstrainedZ(Checked());
  else if (Sender == CheckBox_LockedX)
    FIk->SetLockedX(Checked());
  else if (Sender == CheckBox_LockedY)
    FIk->SetLockedY(Checked());
  else if (Sender == CheckBox_LockedZ)
    FIk->SetLockedZ(Checked());
  else
    RVL_CHECK_TEXT(false, "false");
  // Both kinds of box decide which other controls are usable, so the refresh follows either.
  UpdateControlStates();
}

// Handles the upper limit of the three axes. The value is read back after the setter because the
// setter orders it against the lower limit; the edit then shows what the object kept, which may
// differ from what was typed.
void TRVLIkDialogForm::RVLEdit_MaxXChanged(QObject *Sender) {
  if (FLoading || FIk == nullptr)
    return;
  auto *Edit = static_cast<TRVLEdit *>(Sender);
  if (Edit == RVLEdit_MaxX) {
    FIk->SetMaxX(Edit->Value());
    Edit->SetValue(FIk->MaxX());
  } else if (Edit == RVLEdit_MaxY) {
    FIk->SetMaxY(Edit->Value());
    Edit->SetValue(FIk->MaxY());
  } else if (Edit == RVLEdit_MaxZ) {
    FIk->SetMaxZ(Edit->Value());
    Edit->SetValue(FIk->MaxZ());
  }
}

// The counterpart for the lower limits, with the same read-back, since the upper limit can cut the
// value.
void TRVLIkDialogForm::RVLEdit_MinXChanged(QObject *Sender) {
  if (FLoading || FIk == nullptr)
    return;
  auto *Edit = static_cast<TRVLEdit *>(Sender);
  if (Edit == RVLEdit_MinX) {
    FIk->SetMinX(Edit->Value());
    Edit->SetValue(FIk->MinX());
  } else if (Edit == RVLEdit_MinY) {
    FIk->SetMinY(Edit->Value());
    Edit->SetValue(FIk->MinY());
  } else if (Edit == RVLEdit_MinZ) {
    FIk->SetMinZ(Edit->Value());
    Edit->SetValue(FIk->MinZ());
  }
}

// Damping has no opposite end to be ordered against, so the value is stored without being read
// back into the control.
void TRVLIkDialogForm::RVLSpinEdit_DampingXChanged(QObject *Sender) {
  if (FLoading || FIk == nullptr)
    return;
  const double Value = static_cast<TRVLSpinEdit *>(Sender)->GetValue();
  if (Sender == RVLSpinEdit_DampingX)
    FIk->SetDampingX(Value);
  else if (Sender == RVLSpinEdit_DampingY)
    FIk->SetDampingY(Value);
  else if (Sender == RVLSpinEdit_DampingZ)
    FIk->SetDampingZ(Value);
}

// Derives the enabled states from the object, not from the check boxes, so it must run after a
// change has been stored.
void TRVLIkDialogForm::UpdateControlStates() {
  if (FIk == nullptr)
    return;
  const bool Locked[] = {FIk->LockedX(), FIk->LockedY(), FIk->LockedZ()};
  const bool Limited[] = {FIk->ConstrainedX(), FIk->ConstrainedY(), FIk->ConstrainedZ()};
  QCheckBox *Limits[] = {CheckBox_LimitX, CheckBox_LimitY, CheckBox_LimitZ};
  TRVLSpinEdit *Dampings[] = {RVLSpinEdit_DampingX, RVLSpinEdit_DampingY, RVLSpinEdit_DampingZ};
  TRVLEdit *Maxima[] = {RVLEdit_MaxX, RVLEdit_MaxY, RVLEdit_MaxZ};
  TRVLEdit *Minima[] = {RVLEdit_MinX, RVLEdit_MinY, RVLEdit_MinZ};
  // A lock overrides the limits: a locked axis leaves just its lock box usable, even if it is
  // limited. Unlocked and unlimited, it gains damping and the limit box; unlocked and limited, the
  // maximum and minimum as well.
  for (int Axis = 0; Axis < 3; ++Axis) {
    Limits[Axis]->setEnabled(!Locked[Axis]);
    Dampings[Axis]->SetEnabled(!Locked[Axis]);
    Maxima[Axis]->setEnabled(Limited[Axis] && !Locked[Axis]);
    Minima[Axis]->setEnabled(Limited[Axis] && !Locked[Axis]);
  }
}

// Edits have been going into the object since Edit, so the earlier values have to come from the
// snapshot held in Command.
void TRVLIkDialogForm::FormClose(int ModalResult) {
  CloseWithSnapshot(ModalResult, Command, FIk, "Edit Property IK for object ");
}

} // namespace RVL
