/*
 * Builds the form that edits one repeat warp and records the user's changes as commands. Edit
 * copies the warp into the controls with Loading set; the handlers go the other way, saving the
 * old value in a TRVLCommand, changing the warp, pushing the command and then notifying. Restore
 * swaps the saved value with the current one, so one command can go back and forth. The handlers
 * do nothing until Edit has set WarpRepeat.
 */
#include "RVLWarpRepeatDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpRepeat.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QRadioButton>

#include <cmath>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// Offset and flip are base codes to which an axis index of 0 to 2 is added, so they take 1 to 3
// and 5 to 7. A new code must stay outside both ranges.
constexpr std::uint8_t RepeatWidth = 0, RepeatOffset = 1, RepeatAxis = 4, RepeatFlip = 5;

// Returns a member pointer so that callers can pick a flip by index. Any axis other than 0 and 1
// yields z, so callers must keep the index within 0 to 2.
bool (PWarpRepeat::*RepeatFlipGetter(int Axis))() const {
  return Axis == 0 ? &PWarpRepeat::FlipX : Axis == 1 ? &PWarpRepeat::FlipY : &PWarpRepeat::FlipZ;
}

// Must map the axes exactly as RepeatFlipGetter does, or a restore would save one flip and
// overwrite another.
void (PWarpRepeat::*RepeatFlipSetter(int Axis))(bool) {
  return Axis == 0   ? &PWarpRepeat::SetFlipX
         : Axis == 1 ? &PWarpRepeat::SetFlipY
                     : &PWarpRepeat::SetFlipZ;
}

QCheckBox *RepeatBox(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top) {
  auto *Box = new QCheckBox(QString::fromLatin1(Caption), Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(Left, Top, 40, 20);
  return Box;
}

QRadioButton *RepeatRadio(QWidget *Parent, const char *Name, const char *Caption, int Left) {
  auto *Button = new QRadioButton(QString::fromLatin1(Caption), Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setGeometry(Left, 8, 40, 20);
  return Button;
}

} // namespace

TRVLWarpRepeatDialogForm::TRVLCommand::TRVLCommand(PWarpRepeat *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("modify warp repeat"), Optical(AOptical) {}

TRVLWarpRepeatDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the stored value with the warp's. After a width change from 2 to 5 the command holds
// 2; the first call sets 2 and keeps 5, the next sets 5 and keeps 2.
void TRVLWarpRepeatDialogForm::TRVLCommand::Restore() {
  if (Code == RepeatWidth)
    SwapField(*Optical, &PWarpRepeat::Width, &PWarpRepeat::SetWidth, Value);
  else if (Code >= RepeatOffset && Code < RepeatOffset + 3) {
    // Code 3 gives index 3 - 1 = 2, the z offset. The current value is read before the write,
    // since the next Restore needs it.
    const float Current = static_cast<float>(Optical->Offset[Code - RepeatOffset]);
    Optical->Offset[Code - RepeatOffset] = Value;
    Value = Current;
  } else if (Code == RepeatAxis) {
    const std::uint8_t Current = Optical->Axis();
    Optical->SetAxis(static_cast<PWarpRepeat::Cartesian_Axis>(Byte));
    Byte = Current;
  } else if (Code >= RepeatFlip && Code < RepeatFlip + 3) {
    // Code 6 gives axis 6 - 5 = 1, the y flip.
    const bool Current = (Optical->*RepeatFlipGetter(Code - RepeatFlip))();
    (Optical->*RepeatFlipSetter(Code - RepeatFlip))(Byte != 0);
    Byte = Current ? 1 : 0;
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // The form may show another warp by the time a command is restored, so it reloads only when
    // this warp is still the edited one.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLWarpRepeatDialogForm::TRVLWarpRepeatDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 111);
  constexpr double Limit = 1000000;
  RowLabel(this, "Label1", "Width:", 8, 8);
  RVLEdit_Width = NumberEdit(this, "RVLEdit_Width", -Limit, Limit, 96, 8);
  RowLabel(this, "Label2", "Direction:", 180, 8, 64);
  RadioButton_Direction_X = RepeatRadio(this, "RadioButton_Direction_X", "x", 248);
  RadioButton_Direction_Y = RepeatRadio(this, "RadioButton_Direction_Y", "y", 292);
  RadioButton_Direction_Z = RepeatRadio(this, "RadioButton_Direction_Z", "z", 336);
  // Checked before the signals are connected below, so this default never reaches the handler.
  RadioButton_Direction_X->setChecked(true);
  RowLabel(this, "Label3", "Offset:", 8, 42);
  RVLEdit_Offset_X = NumberEdit(this, "RVLEdit_Offset_X", -Limit, Limit, 96, 42, Qt::red);
  RVLEdit_Offset_Y = NumberEdit(this, "RVLEdit_Offset_Y", -Limit, Limit, 168, 42, RVLAxisYGreen);
  RVLEdit_Offset_Z = NumberEdit(this, "RVLEdit_Offset_Z", -Limit, Limit, 240, 42, Qt::blue);
  RowLabel(this, "Label5", "Flip:", 8, 76);
  CheckBox_Flip_X = RepeatBox(this, "CheckBox_Flip_X", "x", 96, 76);
  CheckBox_Flip_Y = RepeatBox(this, "CheckBox_Flip_Y", "y", 168, 76);
  CheckBox_Flip_Z = RepeatBox(this, "CheckBox_Flip_Z", "z", 240, 76);

  for (TRVLEdit *Edit : {RVLEdit_Width, RVLEdit_Offset_X, RVLEdit_Offset_Y, RVLEdit_Offset_Z})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_WidthChanged(Sender); };
  // A radio button reports only when it becomes selected, also when the program selects it.
  for (QRadioButton *Button :
       {RadioButton_Direction_X, RadioButton_Direction_Y, RadioButton_Direction_Z})
    connect(Button, &QRadioButton::toggled, this, [this, Button](bool Selected) {
      // Going from x to y toggles both buttons; passing on only the one switched on makes that a
      // single command.
      if (Selected)
        RadioButton_Direction_XClick(Button);
    });
  // This signal also fires for the setChecked calls in Edit; the handler drops those while Loading
  // is set.
  for (QCheckBox *Box : {CheckBox_Flip_X, CheckBox_Flip_Y, CheckBox_Flip_Z})
    connect(Box, &QCheckBox::toggled, this, [this, Box] { CheckBox_Flip_XClick(Box); });
}

TRVLWarpRepeatDialogForm::~TRVLWarpRepeatDialogForm() = default;

void TRVLWarpRepeatDialogForm::Edit(PPersistent *Target) {
  WarpRepeat = dynamic_cast<PWarpRepeat *>(Target);
  RVL_CHECK_TEXT(WarpRepeat != nullptr, "WarpRepeat != NULL");
  // Without this flag, loading a warp whose axis or flips differ from the controls would record
  // commands for it.
  Loading = true;
  RVLEdit_Width->SetValue(WarpRepeat->Width());
  switch (WarpRepeat->Axis()) {
  case PWarpRepeat::caX:
    RadioButton_Direction_X->setChecked(true);
    break;
  case PWarpRepeat::caY:
    RadioButton_Direction_Y->setChecked(true);
    break;
  case PWarpRepeat::caZ:
    RadioButton_Direction_Z->setChecked(true);
    break;
  default:
    // Cleared ahead of the failing check, so the handlers do not stay muted if the check leaves
    // the method.
    Loading = false;
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  RVLEdit_Offset_X->SetValue(WarpRepeat->Offset[0]);
  RVLEdit_Offset_Y->SetValue(WarpRepeat->Offset[1]);
  RVLEdit_Offset_Z->SetValue(WarpRepeat->Offset[2]);
  CheckBox_Flip_X->setChecked(WarpRepeat->FlipX());
  CheckBox_Flip_Y->setChecked(WarpRepeat->FlipY());
  CheckBox_Flip_Z->setChecked(WarpRepeat->FlipZ());
  Loading = false;
}

void TRVLWarpRepeatDialogForm::Reload() {
  RVL_CHECK_TEXT(WarpRepeat != nullptr, "WarpRepeat!=NULL");
  Edit(WarpRepeat);
}

// Serves the width box and the three offset boxes, told apart by Sender.
void TRVLWarpRepeatDialogForm::RVLEdit_WidthChanged(QObject *Sender) {
  if (WarpRepeat == nullptr)
    return;
  PWarpRepeat *Target = WarpRepeat;
  if (Sender == RVLEdit_Width) {
    if (Loading)
      return;
    const float Old = Target->Width();
    Target->SetWidth(static_cast<float>(RVLEdit_Width->Value()));
    // Read back from the warp, so the comparison and the box use what the setter really stored.
    const float New = Target->Width();
    // With an old width of 2, an entry of 2.0005 is refused: warp and box get exactly 2 again and
    // no command is made. An entry of 2.01 is kept.
    if (std::fabs(Old - New) < 0.001f) {
      Target->SetWidth(Old);
      RVLEdit_Width->SetValue(Old);
      return;
    }
    RVLEdit_Width->SetValue(New);
    auto *Command = new TRVLCommand(Target);
    Command->Code = RepeatWidth;
    Command->Value = Old;
    PushCommand(Command);
    NotifyChange(Target, ChangeTypes(), true);
    return;
  }
  auto *Command = new TRVLCommand(Target);
  const QObject *Components[] = {RVLEdit_Offset_X, RVLEdit_Offset_Y, RVLEdit_Offset_Z};
  int Component = -1;
  for (int i = 0; i < 3; ++i)
    if (Sender == Components[i])
      Component = i;
  // An unknown sender changes nothing, and the command, not yet pushed, is still this method's to
  // delete.
  if (Component < 0) {
    delete Command;
    return;
  }
  Command->Code = static_cast<std::uint8_t>(RepeatOffset + Component);
  Command->Value = static_cast<float>(Target->Offset[Component]);
  Target->Offset[Component] = static_cast<TRVLEdit *>(Sender)->Value();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

// Ignores the sender and reads the buttons themselves; z is taken when neither x nor y is checked.
void TRVLWarpRepeatDialogForm::RadioButton_Direction_XClick(QObject *) {
  if (WarpRepeat == nullptr || Loading)
    return;
  PWarpRepeat *Target = WarpRepeat;
  auto *Command = new TRVLCommand(Target);
  Command->Code = RepeatAxis;
  Command->Byte = Target->Axis();
  Target->SetAxis(RadioButton_Direction_X->isChecked()   ? PWarpRepeat::caX
                  : RadioButton_Direction_Y->isChecked() ? PWarpRepeat::caY
                                                         : PWarpRepeat::caZ);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLWarpRepeatDialogForm::CheckBox_Flip_XClick(QObject *Sender) {
  if (WarpRepeat == nullptr || Loading)
    return;
  const QCheckBox *Boxes[] = {CheckBox_Flip_X, CheckBox_Flip_Y, CheckBox_Flip_Z};
  for (int Axis = 0; Axis < 3; ++Axis) {
    if (Sender != Boxes[Axis])
      continue;
    PWarpRepeat *Target = WarpRepeat;
    auto *Command = new TRVLCommand(Target);
    Command->Code = static_cast<std::uint8_t>(RepeatFlip + Axis);
    // The box has already changed when this runs, so the old state must come from the warp, before
    // the setter call.
    Command->Byte = (Target->*RepeatFlipGetter(Axis))() ? 1 : 0;
    (Target->*RepeatFlipSetter(Axis))(Boxes[Axis]->isChecked());
    PushCommand(Command);
    NotifyChange(Target, ChangeTypes(), true);
  }
}

} // namespace RVL
