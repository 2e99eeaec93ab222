/*
 * Builds the form for a rainbow's twelve animatable values and the undo command for editing them.
 * A numeric code from 0 to 11 ties the parts together: the constructor registers each field under
 * its code, Parameter turns the code into the rainbow's parameter, and a command keeps the code to
 * find that parameter again on Restore. The field handling itself is left to the base
 * TRVLFloatFieldsForm, to which this form gives the target, the parameters and new commands. Edit
 * has to set the rainbow before any of these is used.
 */
#include "RVLRainbowDialog.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

namespace RVL {

TRVLRainbowDialog::TRVLRainbowDialog(QObject *Owner) : TRVLCustomInnerTransformDialog(Owner) {}

TRVLRainbowDialog::~TRVLRainbowDialog() = default;

TRVLCustomDialogForm *TRVLRainbowDialog::CreateDialogForm() {
  return new TRVLRainbowDialogForm(this);
}

std::string TRVLRainbowDialog::GetInnerObjectName(int) { return std::string(); }

// No glyph is supplied for inner objects, whatever the index.
int TRVLRainbowDialog::GetInnerObjectImageIndex(int) { return -1; }

TRVLRainbowDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PRainbow *ARainbow)
    : Rainbow(ARainbow) {
  // The check must precede the description, which reads the caption through the pointer.
  RVL_CHECK_TEXT(ARainbow != nullptr, "ARainbow != NULL");
  SetDescription("Edit Object " + ARainbow->Interface().Caption());
}

TRVLRainbowDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

// The one place that gives the codes their meaning, shared by the form and by Restore. Codes 6 to
// 8 are the axes of Direction and 9 to 11 those of Up, in the order x, y, z; NonZeroPartners and
// the constructor rely on this grouping.
PFloatParameter &TRVLRainbowDialogForm::TRVLFloatParameterCommand::Parameter(PRainbow &Rainbow,
                                                                             int Code) {
  switch (Code) {
  case 0:
    return Rainbow.Angle();
  case 1:
    return Rainbow.Width();
  case 2:
    return Rainbow.Jitter();
  case 3:
    return Rainbow.ArcAngle();
  case 4:
    return Rainbow.FalloffAngle();
  case 5:
    return Rainbow.Distance();
  case 6:
    return Rainbow.Direction().X();
  case 7:
    return Rainbow.Direction().Y();
  case 8:
    return Rainbow.Direction().Z();
  case 9:
    return Rainbow.Up().X();
  case 10:
    return Rainbow.Up().Y();
  case 11:
    return Rainbow.Up().Z();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Rainbow.Angle();
}

void TRVLRainbowDialogForm::TRVLFloatParameterCommand::Restore() {
  // The parameter is looked up anew from rainbow and code on each Restore, so the command stores
  // no reference to it.
  PFloatParameter &P = Parameter(*Rainbow, Code);
  DoRestore(P);
  NotifyFloatParameterRestore(Dialog, Rainbow, P, Key != nullptr);
}

TRVLRainbowDialogForm::TRVLRainbowDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLFloatFieldsForm(Dialog) {
  setObjectName(QStringLiteral("RVLRainbowDialogForm"));
  const int LabelLeft = 8, EditLeft = 96, Width = 232, FieldWidth = Width - EditLeft - 4;
  int Top = 8;
  // Top is captured by reference, so each call places its row and moves the position on for the
  // next. The order of the calls sets the layout, while the code sets the parameter: Distance,
  // code 5, stands above Jitter, code 2.
  auto EditRow = [&](int Code, const char *LabelName, const char *Caption, TRVLEdit *&Edit,
                     const char *Name) {
    TRVLParameterLabel *Label = MakeParameterLabel(LabelName, Caption, LabelLeft, Top, 86);
    Edit = MakeEdit(Name, -100000, 100000, EditLeft, Top, FieldWidth);
    AddField(Code, Edit, Label);
    Top += 23;
  };
  auto SpinRow = [&](int Code, const char *LabelName, const char *Caption, TRVLSpinEdit *&Spin,
                     const char *Name) {
    TRVLParameterLabel *Label = MakeParameterLabel(LabelName, Caption, LabelLeft, Top, 86);
    Spin = MakeSpin(Name, 0, 180, 3, EditLeft, Top);
    AddField(Code, Spin, Label);
    Top += 25;
  };
  EditRow(0, "RVLParameterLabel_Angle", "Angle:", RVLEdit_Angle, "RVLEdit_Angle");
  EditRow(1, "RVLParameterLabel_Width", "Width:", RVLEdit_Width, "RVLEdit_Width");
  EditRow(5, "RVLParameterLabel_Distance", "Distance:", RVLEdit_Distance, "RVLEdit_Distance");
  EditRow(2, "RVLParameterLabel_Jitter", "Jitter:", RVLEdit_Jitter, "RVLEdit_Jitter");
  SpinRow(3, "RVLParameterLabel_ArcAngle", "Arc Angle:", RVLSpinEdit_ArcAngle,
          "RVLSpinEdit_ArcAngle");
  SpinRow(4, "RVLParameterLabel_FalloffAngle", "Falloff Angle:", RVLSpinEdit_FalloffAngle,
          "RVLSpinEdit_FalloffAngle");
  // Three equal columns between the margins: (232 - 16) / 3 = 72. Each holds an axis label of 14
  // and an edit of 54, which leaves a gap of 4.
  const int ThirdWidth = (Width - 2 * LabelLeft) / 3;
  // Adds a heading and a row of three fields for one vector. The fields get consecutive codes from
  // FirstCode, so Direction takes 6 to 8 and Up 9 to 11.
  auto Triple = [&](const char *Heading, const char *HeadingName, int FirstCode, const char *Prefix,
                    TRVLEdit **Edits[3]) {
    auto *Label = new QLabel(QString::fromLatin1(Heading), this);
    Label->setObjectName(QString::fromLatin1(HeadingName));
    Label->setGeometry(LabelLeft, Top + 4, 100, 16);
    Top += 22;
    const char *Axes[3] = {"X", "Y", "Z"};
    for (int I = 0; I < 3; ++I) {
      const int Left = LabelLeft + I * ThirdWidth;
      const std::string LabelName = std::string("RVLParameterLabel_") + Prefix + Axes[I];
      const std::string Name = std::string("RVLEdit_") + Prefix + Axes[I];
      TRVLParameterLabel *AxisLabel = MakeParameterLabel(LabelName.c_str(), Axes[I], Left, Top, 14);
      *Edits[I] = MakeEdit(Name.c_str(), -100000, 100000, Left + 14, Top, ThirdWidth - 18);
      AddField(FirstCode + I, *Edits[I], AxisLabel);
    }
    Top += 26;
  };
  // The array holds the addresses of the member pointers, so that Triple can store the edits it
  // creates in them.
  TRVLEdit **DirectionEdits[3] = {&RVLEdit_DirectionX, &RVLEdit_DirectionY, &RVLEdit_DirectionZ};
  Triple("Direction:", "Label_Direction", 6, "Direction", DirectionEdits);
  TRVLEdit **UpEdits[3] = {&RVLEdit_UpX, &RVLEdit_UpY, &RVLEdit_UpZ};
  Triple("Up:", "Label_Up", 9, "Up", UpEdits);
  resize(Width, Top + 6);
}

TRVLRainbowDialogForm::~TRVLRainbowDialogForm() = default;

PObject *TRVLRainbowDialogForm::Target() const { return FRainbow; }

PFloatParameter &TRVLRainbowDialogForm::Parameter(int Code) {
  return TRVLFloatParameterCommand::Parameter(*FRainbow, Code);
}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *
TRVLRainbowDialogForm::NewFloatCommand(int Code) {
  auto *Made = new TRVLFloatParameterCommand(FRainbow);
  // The codes 0 to 11 fit the narrow type of the field.
  Made->Code = static_cast<signed char>(Code);
  return Made;
}

// Gives the other two axes of the vector that Code belongs to, going round within its group of
// three: code 7 yields 8 and 6, code 11 yields 9 and 10. For the codes outside both vectors it
// returns false and leaves the outputs untouched.
bool TRVLRainbowDialogForm::NonZeroPartners(int Code, int &Other1, int &Other2) const {
  if (Code < 6 || Code > 11)
    return false;
  const int First = Code < 9 ? 6 : 9;
  Other1 = First + (Code - First + 1) % 3;
  Other2 = First + (Code - First + 2) % 3;
  return true;
}

void TRVLRainbowDialogForm::Edit(PPersistent *ATarget) {
  // A target of another type becomes null in the cast and fails the check before any field is
  // shown.
  FRainbow = dynamic_cast<PRainbow *>(ATarget);
  RVL_CHECK_TEXT(FRainbow != nullptr, "FRainbow != NULL");
  ShowFields();
}

void TRVLRainbowDialogForm::Reload() {
  RVL_CHECK_TEXT(FRainbow != nullptr, "FRainbow!=NULL");
  ShowFields();
}

void TRVLRainbowDialogForm::ReloadParameters() { Reload(); }

namespace Rvlrainbowdialog {
void Register() {}
} // namespace Rvlrainbowdialog

} // namespace RVL
