/*
 * Edits a black-hole warp directly and records each committed change as a command with a code and
 * the old value. The codes are the link between the two directions: the change handlers choose one
 * for the control that was used, and Restore uses it to find the same setting again. Edit fills
 * the controls from the warp with Loading set, which keeps the handlers from recording that as a
 * user's change. Restore swaps values and then has the dialog reload if it still shows the warp.
 */
#include "RVLWarpBlackHoleDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpBlackHole.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

#include <initializer_list>
#include <utility>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// The three vector codes are the first of three in a row, one for each component: turbulence y is
// 8 + 1 = 9. A new code must stay clear of 5 to 13, and Restore and the handlers must agree on it.
constexpr std::uint8_t BlackHoleRepeatFlag = 0, BlackHoleInverse = 1, BlackHoleStrength = 2,
                       BlackHoleFalloff = 3, BlackHoleRadius = 4, BlackHoleRepeat = 5,
                       BlackHoleTurbulence = 8, BlackHoleLocation = 11;

// The vector component that a code from 5 to 13 names, or null.
double *BlackHoleComponent(PWarpBlackHole &Warp, std::uint8_t Code) {
  // Each test covers three codes, so the index stays within 0 to 2: code 12 gives 12 - 11 = 1, the
  // y of Location.
  if (Code >= BlackHoleLocation && Code < BlackHoleLocation + 3)
    return &Warp.Location[Code - BlackHoleLocation];
  if (Code >= BlackHoleTurbulence && Code < BlackHoleTurbulence + 3)
    return &Warp.Turbulence[Code - BlackHoleTurbulence];
  if (Code >= BlackHoleRepeat && Code < BlackHoleRepeat + 3)
    return &Warp.Repeat[Code - BlackHoleRepeat];
  // Null tells the caller that the code is a flag, a scalar or unknown.
  return nullptr;
}

// Picks the reader of a scalar setting. Null for every code but 2, 3 and 4, which Restore uses to
// move on to the vector components.
float (PWarpBlackHole::*BlackHoleGetter(std::uint8_t Code))() const {
  return Code == BlackHoleStrength  ? &PWarpBlackHole::Strength
         : Code == BlackHoleFalloff ? &PWarpBlackHole::FallOff
         : Code == BlackHoleRadius  ? &PWarpBlackHole::Radius
                                    : nullptr;
}

// Must know the same codes as BlackHoleGetter: Restore tests only the getter for null before it
// uses both.
void (PWarpBlackHole::*BlackHoleSetter(std::uint8_t Code))(float) {
  return Code == BlackHoleStrength  ? &PWarpBlackHole::SetStrength
         : Code == BlackHoleFalloff ? &PWarpBlackHole::SetFallOff
         : Code == BlackHoleRadius  ? &PWarpBlackHole::SetRadius
                                    : nullptr;
}

} // namespace

TRVLWarpBlackHoleDialogForm::TRVLCommand::TRVLCommand(PWarpBlackHole *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("modify warp black hole"), Optical(AOptical) {}

TRVLWarpBlackHoleDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the command's stored value with the warp's, so that the next Restore reverses this
// one. Flags use Flag, the other settings Value.
void TRVLWarpBlackHoleDialogForm::TRVLCommand::Restore() {
  if (Code == BlackHoleRepeatFlag)
    SwapField(*Optical, &PWarpBlackHole::RepeatFlag, &PWarpBlackHole::SetRepeatFlag, Flag);
  else if (Code == BlackHoleInverse)
    SwapField(*Optical, &PWarpBlackHole::InverseFlag, &PWarpBlackHole::SetInverseFlag, Flag);
  else if (const auto Getter = BlackHoleGetter(Code))
    SwapField(*Optical, Getter, BlackHoleSetter(Code), Value);
  else if (double *Component = BlackHoleComponent(*Optical, Code)) {
    // With 2.5 in the warp and 1 in the command, the warp gets 1 and the command keeps 2.5 for the
    // next Restore.
    const float Current = static_cast<float>(*Component);
    *Component = Value;
    Value = Current;
  }
  // Without a dialog the setting is still exchanged, but no change is reported and no controls are
  // refreshed.
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // Controls that show another optical are left alone.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLWarpBlackHoleDialogForm::TRVLWarpBlackHoleDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 244);
  constexpr double Limit = 1000000;
  RowLabel(this, "Label1", "Location:", 8, 8);
  RVLEdit_Location_X = NumberEdit(this, "RVLEdit_Location_X", -Limit, Limit, 96, 8, Qt::red);
  RVLEdit_Location_Y = NumberEdit(this, "RVLEdit_Location_Y", -Limit, Limit, 168, 8, RVLAxisYGreen);
  RVLEdit_Location_Z = NumberEdit(this, "RVLEdit_Location_Z", -Limit, Limit, 240, 8, Qt::blue);
  RowLabel(this, "Label2", "Radius:", 8, 40);
  RVLEdit_Radius = NumberEdit(this, "RVLEdit_Radius", -Limit, Limit, 96, 40);
  RowLabel(this, "Label3", "Strength:", 8, 72);
  RVLEdit_Strength = NumberEdit(this, "RVLEdit_Strength", -Limit, Limit, 96, 72);
  RVLEdit_Strength->SetValue(1);
  RowLabel(this, "Label4", "Falloff:", 8, 104);
  RVLEdit_Falloff = NumberEdit(this, "RVLEdit_Falloff", -Limit, Limit, 96, 104);
  RVLEdit_Falloff->SetValue(1);
  CheckBox_Inverse = new QCheckBox("Inverse", this);
  CheckBox_Inverse->setObjectName("CheckBox_Inverse");
  CheckBox_Inverse->setGeometry(8, 136, 120, 20);
  CheckBox_Repeat = new QCheckBox("Repeat:", this);
  CheckBox_Repeat->setObjectName("CheckBox_Repeat");
  CheckBox_Repeat->setGeometry(8, 168, 84, 20);
  // Ticked before toggled is connected below, so CheckBox_RepeatClick does not run here. The rows
  // it governs are enabled at this point, which fits the tick.
  CheckBox_Repeat->setChecked(true);
  RVLEdit_Repeat_X = NumberEdit(this, "RVLEdit_Repeat_X", -Limit, Limit, 96, 168, Qt::red);
  RVLEdit_Repeat_Y = NumberEdit(this, "RVLEdit_Repeat_Y", -Limit, Limit, 168, 168, RVLAxisYGreen);
  RVLEdit_Repeat_Z = NumberEdit(this, "RVLEdit_Repeat_Z", -Limit, Limit, 240, 168, Qt::blue);
  Label_Turbulence = RowLabel(this, "Label_Turbulence", "Turbulence:", 8, 200);
  RVLEdit_Turbulence_X = NumberEdit(this, "RVLEdit_Turbulence_X", -5, 5, 96, 200, Qt::red);
  RVLEdit_Turbulence_Y = NumberEdit(this, "RVLEdit_Turbulence_Y", -5, 5, 168, 200, RVLAxisYGreen);
  RVLEdit_Turbulence_Z = NumberEdit(this, "RVLEdit_Turbulence_Z", -5, 5, 240, 200, Qt::blue);

  for (TRVLEdit *Edit :
       {RVLEdit_Location_X, RVLEdit_Location_Y, RVLEdit_Location_Z, RVLEdit_Radius,
        RVLEdit_Strength, RVLEdit_Falloff, RVLEdit_Repeat_X, RVLEdit_Repeat_Y, RVLEdit_Repeat_Z,
        RVLEdit_Turbulence_X, RVLEdit_Turbulence_Y, RVLEdit_Turbulence_Z})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_Location_XChanged(Sender); };
  // Check boxes react to the program's own changes too: the enable rule of Repeat relies on it.
  connect(CheckBox_Inverse, &QCheckBox::toggled, this, [this] { CheckBox_InverseClick(); });
  connect(CheckBox_Repeat, &QCheckBox::toggled, this, [this] { CheckBox_RepeatClick(); });
}

TRVLWarpBlackHoleDialogForm::~TRVLWarpBlackHoleDialogForm() = default;

void TRVLWarpBlackHoleDialogForm::Edit(PPersistent *Target) {
  // Stored before the check, so a target of another class leaves the form with no warp, and the
  // handlers then record nothing.
  WarpBlackHole = dynamic_cast<PWarpBlackHole *>(Target);
  RVL_CHECK_TEXT(WarpBlackHole != nullptr, "WarpBlackHole != NULL");
  // Needed for the check boxes above all: setChecked emits toggled when the state changes, and
  // without this flag loading a warp would push commands of its own.
  Loading = true;
  RVLEdit_Location_X->SetValue(WarpBlackHole->Location[0]);
  RVLEdit_Location_Y->SetValue(WarpBlackHole->Location[1]);
  RVLEdit_Location_Z->SetValue(WarpBlackHole->Location[2]);
  RVLEdit_Radius->SetValue(WarpBlackHole->Radius());
  RVLEdit_Strength->SetValue(WarpBlackHole->Strength());
  RVLEdit_Falloff->SetValue(WarpBlackHole->FallOff());
  CheckBox_Inverse->setChecked(WarpBlackHole->InverseFlag());
  // If this changes the tick, CheckBox_RepeatClick runs at once and sets the rows' enabled state.
  // If the tick stays as it was, the rows already match it.
  CheckBox_Repeat->setChecked(WarpBlackHole->RepeatFlag());
  RVLEdit_Repeat_X->SetValue(WarpBlackHole->Repeat[0]);
  RVLEdit_Repeat_Y->SetValue(WarpBlackHole->Repeat[1]);
  RVLEdit_Repeat_Z->SetValue(WarpBlackHole->Repeat[2]);
  RVLEdit_Turbulence_X->SetValue(WarpBlackHole->Turbulence[0]);
  RVLEdit_Turbulence_Y->SetValue(WarpBlackHole->Turbulence[1]);
  RVLEdit_Turbulence_Z->SetValue(WarpBlackHole->Turbulence[2]);
  Loading = false;
}

void TRVLWarpBlackHoleDialogForm::Reload() {
  RVL_CHECK_TEXT(WarpBlackHole != nullptr, "WarpBlackHole!=NULL");
  Edit(WarpBlackHole);
}

// Runs for the user's click and for a change made by Edit. The enabling comes before the Loading
// test because a load needs it too; only the recording below is for the user's change.
void TRVLWarpBlackHoleDialogForm::CheckBox_RepeatClick() {
  const bool Ticked = CheckBox_Repeat->isChecked();
  for (QWidget *Control : std::initializer_list<QWidget *>{
           RVLEdit_Repeat_X, RVLEdit_Repeat_Y, RVLEdit_Repeat_Z, Label_Turbulence,
           RVLEdit_Turbulence_X, RVLEdit_Turbulence_Y, RVLEdit_Turbulence_Z})
    Control->setEnabled(Ticked);
  if (WarpBlackHole == nullptr || Loading)
    return;
  PWarpBlackHole *Target = WarpBlackHole;
  auto *Command = new TRVLCommand(Target);
  Command->Code = BlackHoleRepeatFlag;
  // Read before the write on the next line; afterwards the old flag would be lost to Restore.
  Command->Flag = Target->RepeatFlag();
  Target->SetRepeatFlag(Ticked);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLWarpBlackHoleDialogForm::CheckBox_InverseClick() {
  // No control depends on Inverse, so during a load there is nothing at all to do here.
  if (WarpBlackHole == nullptr || Loading)
    return;
  PWarpBlackHole *Target = WarpBlackHole;
  auto *Command = new TRVLCommand(Target);
  Command->Code = BlackHoleInverse;
  Command->Flag = Target->InverseFlag();
  Target->SetInverseFlag(CheckBox_Inverse->isChecked());
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

// The one commit handler of all twelve number edits. The sender decides the code, and the code
// decides where the old value is read and the new one written.
void TRVLWarpBlackHoleDialogForm::RVLEdit_Location_XChanged(QObject *Sender) {
  if (WarpBlackHole == nullptr || Loading)
    return;
  PWarpBlackHole *Target = WarpBlackHole;
  // Pairs each edit with the code Restore understands. An edit that is connected but left out here
  // would have its input dropped without a command.
  const std::pair<const QObject *, int> Fields[] = {{RVLEdit_Location_X, BlackHoleLocation},
                                                    {RVLEdit_Location_Y, BlackHoleLocation + 1},
                                                    {RVLEdit_Location_Z, BlackHoleLocation + 2},
                                                    {RVLEdit_Turbulence_X, BlackHoleTurbulence},
                                                    {RVLEdit_Turbulence_Y, BlackHoleTurbulence + 1},
                                                    {RVLEdit_Turbulence_Z, BlackHoleTurbulence + 2},
                                                    {RVLEdit_Repeat_X, BlackHoleRepeat},
                                                    {RVLEdit_Repeat_Y, BlackHoleRepeat + 1},
                                                    {RVLEdit_Repeat_Z, BlackHoleRepeat + 2},
                                                    {RVLEdit_Radius, BlackHoleRadius},
                                                    {RVLEdit_Strength, BlackHoleStrength},
                                                    {RVLEdit_Falloff, BlackHoleFalloff}};
  auto *Command = new TRVLCommand(Target);
  const std::pair<const QObject *, int> *Found = nullptr;
  for (const auto &Field : Fields)
    if (Field.first == Sender)
      Found = &Field;
  if (Found == nullptr) {
    // The sender is not in the table: the warp is untouched and the command was not pushed, so it
    // is freed here.
    delete Command;
    return;
  }
  Command->Code = static_cast<std::uint8_t>(Found->second);
  const double Typed = static_cast<TRVLEdit *>(Sender)->Value();
  // Codes 5 to 13 yield a component, which takes the typed double in full while the command keeps
  // the old one as float. The scalars go to the else branch.
  if (double *Component = BlackHoleComponent(*Target, Command->Code)) {
    Command->Value = static_cast<float>(*Component);
    *Component = Typed;
  } else {
    // Only codes 2, 3 and 4 of the table arrive here, so neither member pointer is null. With
    // strength 1 and 3 typed, the command keeps 1 and the warp gets 3; Restore then exchanges
    // them.
    Command->Value = (Target->*BlackHoleGetter(Command->Code))();
    (Target->*BlackHoleSetter(Command->Code))(static_cast<float>(Typed));
  }
  // Pushed only once the code and the old value are in place, since Restore depends on both.
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

} // namespace RVL
