/*
 * Shows a pattern transform as four rows of x, y and z edits and records each change as a
 * restorable command. A single numeric code, 0 to 11, identifies a component throughout:
 * PatternRowCode derives it from the edit that changed, the command stores it, and Component turns
 * it back into the parameter. Edit fills the controls from the parameters; the change handlers go
 * the other way, saving the old value before writing the new one. Scale has its own handler
 * because it must keep values away from zero.
 */
#include "RVLPatternTransformDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// The first code of each group. They are multiples of three, so the remainder by three gives the
// axis, and the codes written out in Component and Edit must stay in step with them.
constexpr std::uint8_t PatternScale = 0, PatternRotate = 3, PatternTranslate = 6,
                       PatternScaleAxis = 9;
// The frame at which a parameter answers its own value, whatever its track holds.
constexpr int PatternOwnValue = -1;

} // namespace

// The range of the code selects the group and its remainder the axis. Code 10, for example, is
// below 12 but not below 9, so it picks RotateAxis, and 10 % 3 = 1 picks Y.
PFloatParameter *TRVLPatternTransformDialogForm::Component(PPatternTransform &Optical,
                                                           std::uint8_t Code) {
  PSolidTransform &Solid = Optical.Transform();
  PTransform::PCustomParameters *Group =
      Code < 3    ? static_cast<PTransform::PCustomParameters *>(&Solid.Scaling())
      : Code < 6  ? &Solid.Rotation()
      : Code < 9  ? &Solid.Translation()
      : Code < 12 ? &Solid.RotateAxis()
                  : nullptr;
  if (Group == nullptr)
    return nullptr;
  switch (Code % 3) {
  case 0:
    return Group->X();
  case 1:
    return Group->Y();
  default:
    return Group->Z();
  }
}

TRVLPatternTransformDialogForm::TRVLCommand::TRVLCommand(PPatternTransform *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit transform"), Optical(AOptical) {}

TRVLPatternTransformDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the stored and the current value, so a second call reverses the first. After a change
// from 1 to 2, Value is 1; Restore writes 1 and keeps 2 for the next call.
void TRVLPatternTransformDialogForm::TRVLCommand::Restore() {
  if (PFloatParameter *Parameter = Component(*Optical, Code)) {
    const double Current = Parameter->Value(PatternOwnValue);
    Parameter->SetValue(Value, PatternOwnValue);
    Value = Current;
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLPatternTransformDialogForm::TRVLPatternTransformDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 148);
  // Edits holds the addresses of the form's member pointers, so that the loop below can create
  // each control and store it in its member.
  struct TPatternRow {
    const char *Label, *Caption, *X, *Y, *Z;
    TRVLEdit **Edits[3];
    double Initial;
  };
  // The rows stand in screen order, which differs from code order: the scaling axis comes first
  // here but has the highest codes.
  const TPatternRow Rows[] = {
      {"Label1",
       "Rotate Scaling Axis:",
       "RVLEdit_RotateScaleAxisX",
       "RVLEdit_RotateScaleAxisY",
       "RVLEdit_RotateScaleAxisZ",
       {&RVLEdit_RotateScaleAxisX, &RVLEdit_RotateScaleAxisY, &RVLEdit_RotateScaleAxisZ},
       0},
      {"Label2",
       "Scale:",
       "RVLEdit_ScaleX",
       "RVLEdit_ScaleY",
       "RVLEdit_ScaleZ",
       {&RVLEdit_ScaleX, &RVLEdit_ScaleY, &RVLEdit_ScaleZ},
       1},
      {"Label3",
       "Rotate:",
       "RVLEdit_RotateX",
       "RVLEdit_RotateY",
       "RVLEdit_RotateZ",
       {&RVLEdit_RotateX, &RVLEdit_RotateY, &RVLEdit_RotateZ},
       0},
      {"Label4",
       "Translate:",
       "RVLEdit_TranslateX",
       "RVLEdit_TranslateY",
       "RVLEdit_TranslateZ",
       {&RVLEdit_TranslateX, &RVLEdit_TranslateY, &RVLEdit_TranslateZ},
       0},
  };
  // The rows start at 8, 42, 76 and 110, and the edits of each at 132, 216 and 300.
  int Top = 8;
  for (const TPatternRow &Row : Rows) {
    RowLabel(this, Row.Label, Row.Caption, 8, Top, 120);
    const char *Names[] = {Row.X, Row.Y, Row.Z};
    const QColor Digits[] = {Qt::red, RVLAxisYGreen, Qt::blue};
    for (int i = 0; i < 3; ++i) {
      TRVLEdit *Edit = NumberEdit(this, Names[i], -1, 1, 132 + 84 * i, Top, Digits[i]);
      Edit->SetLimited(false);
      Edit->SetValue(Row.Initial);
      *Row.Edits[i] = Edit;
    }
    Top += 34;
  }
  // The handlers are attached after the initial values are set. Each row shares one handler, which
  // tells its axis by the sender, although the handler's name mentions only X.
  for (TRVLEdit *Edit : {RVLEdit_ScaleX, RVLEdit_ScaleY, RVLEdit_ScaleZ})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_ScaleXChanged(Sender); };
  for (TRVLEdit *Edit : {RVLEdit_RotateX, RVLEdit_RotateY, RVLEdit_RotateZ})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_RotateXChanged(Sender); };
  for (TRVLEdit *Edit : {RVLEdit_TranslateX, RVLEdit_TranslateY, RVLEdit_TranslateZ})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_TranslateXChanged(Sender); };
  for (TRVLEdit *Edit :
       {RVLEdit_RotateScaleAxisX, RVLEdit_RotateScaleAxisY, RVLEdit_RotateScaleAxisZ})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_RotateScaleAxisXChanged(Sender); };
}

TRVLPatternTransformDialogForm::~TRVLPatternTransformDialogForm() = default;

void TRVLPatternTransformDialogForm::Edit(PPersistent *Target) {
  // Assigned before the check, so a target of another class leaves Transform null rather than
  // pointing to the previous one.
  Transform = dynamic_cast<PPatternTransform *>(Target);
  RVL_CHECK_TEXT(Transform != nullptr, "Transform != NULL");
  Loading = true;
  // Pairs each edit with its component code. The scaling axis is loaded before the translation, so
  // the codes don't run in sequence and must be given explicitly.
  const std::pair<TRVLEdit *, std::uint8_t> Order[] = {{RVLEdit_ScaleX, 0},
                                                       {RVLEdit_ScaleY, 1},
                                                       {RVLEdit_ScaleZ, 2},
                                                       {RVLEdit_RotateX, 3},
                                                       {RVLEdit_RotateY, 4},
                                                       {RVLEdit_RotateZ, 5},
                                                       {RVLEdit_RotateScaleAxisX, 9},
                                                       {RVLEdit_RotateScaleAxisY, 10},
                                                       {RVLEdit_RotateScaleAxisZ, 11},
                                                       {RVLEdit_TranslateX, 6},
                                                       {RVLEdit_TranslateY, 7},
                                                       {RVLEdit_TranslateZ, 8}};
  for (const auto &Item : Order)
    Item.first->SetValue(Component(*Transform, Item.second)->Value(PatternOwnValue));
  Loading = false;
}

void TRVLPatternTransformDialogForm::Reload() {
  RVL_CHECK_TEXT(Transform != nullptr, "Transform != NULL");
  Edit(Transform);
}

// Only the row that starts at First is searched. RVLEdit_RotateY with First 3 gives 3 + 1 = 4, but
// the same edit with First 0 gives -1.
int TRVLPatternTransformDialogForm::PatternRowCode(QObject *Sender, std::uint8_t First) const {
  const std::uint8_t Firsts[] = {PatternScale, PatternRotate, PatternTranslate, PatternScaleAxis};
  TRVLEdit *const Rows[][3] = {
      {RVLEdit_ScaleX, RVLEdit_ScaleY, RVLEdit_ScaleZ},
      {RVLEdit_RotateX, RVLEdit_RotateY, RVLEdit_RotateZ},
      {RVLEdit_TranslateX, RVLEdit_TranslateY, RVLEdit_TranslateZ},
      {RVLEdit_RotateScaleAxisX, RVLEdit_RotateScaleAxisY, RVLEdit_RotateScaleAxisZ}};
  for (int Row = 0; Row < 4; ++Row)
    if (Firsts[Row] == First)
      for (int i = 0; i < 3; ++i)
        if (Sender == Rows[Row][i])
          return First + i;
  return -1;
}

// Common path of the rotation, translation and scaling-axis rows, which accept any value the edit
// delivers.
void TRVLPatternTransformDialogForm::PatternComponentChanged(QObject *Sender, std::uint8_t First) {
  // Loading is not tested: writing the edits in Edit raises no commit.
  if (Transform == nullptr)
    return;
  PPatternTransform *Target = Transform;
  auto *Command = new TRVLCommand(Target);
  const int Code = PatternRowCode(Sender, First);
  if (Code < 0) {
    // The command hasn't been pushed yet, so it is still this method's to delete.
    delete Command;
    RVL_CHECK_TEXT(false, "false && \"not here\"");
    return;
  }
  Command->Code = static_cast<std::uint8_t>(Code);
  PFloatParameter *Parameter = Component(*Target, Command->Code);
  // Has to precede SetValue, which overwrites the value that Restore needs.
  Command->Value = Parameter->Value(PatternOwnValue);
  Parameter->SetValue(static_cast<TRVLEdit *>(Sender)->Value(), PatternOwnValue);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLPatternTransformDialogForm::RVLEdit_RotateXChanged(QObject *Sender) {
  PatternComponentChanged(Sender, PatternRotate);
}

void TRVLPatternTransformDialogForm::RVLEdit_TranslateXChanged(QObject *Sender) {
  PatternComponentChanged(Sender, PatternTranslate);
}

void TRVLPatternTransformDialogForm::RVLEdit_RotateScaleAxisXChanged(QObject *Sender) {
  PatternComponentChanged(Sender, PatternScaleAxis);
}

void TRVLPatternTransformDialogForm::RVLEdit_ScaleXChanged(QObject *Sender) {
  const int Code = PatternRowCode(Sender, PatternScale);
  RVL_CHECK_TEXT(Code >= 0, "false && \"not here\"");
  if (Transform == nullptr)
    return;
  PPatternTransform *Target = Transform;
  auto *Edit = static_cast<TRVLEdit *>(Sender);
  PFloatParameter *Parameter = Component(*Target, static_cast<std::uint8_t>(Code));
  if (std::fabs(Edit->Value()) < 0.001) {
    // An entry of -0.0004 becomes -0.001, and exactly 0 becomes 0.001. The edit itself is
    // corrected, so the control shows the value used below.
    Edit->SetValue(Edit->Value() >= 0 ? 0.001 : -0.001);
    // If the corrected entry practically equals the parameter, there is nothing to record. Typing
    // 0 over 0.001 ends here without a command, while typing 0 over 1 goes on, storing 1 and
    // writing 0.001.
    if (std::fabs(Edit->Value() - Parameter->Value(PatternOwnValue)) < 0.001)
      return;
  }
  auto *Command = new TRVLCommand(Target);
  Command->Code = static_cast<std::uint8_t>(Code);
  Command->Value = Parameter->Value(PatternOwnValue);
  Parameter->SetValue(Edit->Value(), PatternOwnValue);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

} // namespace RVL
