/*
 * Builds the fog's form and turns its edits into undoable commands. Animatable numbers are known
 * by a code from 0 to 11, which links a field to its parameter and its float command; the fog type
 * and the octaves go through a separate command that swaps values. Edit sets the fog and loads the
 * controls, with FLoading raised so that filling them is not taken for an edit. The ground fog's
 * controls are enabled by the fog type and the lock together.
 */
#include "RVLFogDialog.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace RVL {

TRVLFogDialog::TRVLFogDialog(QObject *Owner) : TRVLCustomInnerTransformDialog(Owner) {}

TRVLFogDialog::~TRVLFogDialog() = default;

TRVLCustomDialogForm *TRVLFogDialog::CreateDialogForm() { return new TRVLFogDialogForm(this); }

std::string TRVLFogDialog::GetInnerObjectName(int) { return std::string(); }

int TRVLFogDialog::GetInnerObjectImageIndex(int) { return -1; }

TRVLFogDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PFog *AFog) : Fog(AFog) {
  RVL_CHECK_TEXT(AFog != nullptr, "AFog != NULL");
  SetDescription("Edit Object " + AFog->Interface().Caption());
}

TRVLFogDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

PFloatParameter &TRVLFogDialogForm::TRVLFloatParameterCommand::Parameter(PFog &Fog, int Code) {
  switch (Code) {
  case 0:
    return Fog.TurbDepth();
  case 1:
    return Fog.FogAlt();
  case 2:
    return Fog.FogOffset();
  case 3:
    return Fog.Lambda();
  case 4:
    return Fog.Omega();
  case 5:
    return Fog.Distance();
  case 6:
    return Fog.Turbulence().X();
  case 7:
    return Fog.Turbulence().Y();
  case 8:
    return Fog.Turbulence().Z();
  case 9:
    return Fog.Up().X();
  case 10:
    return Fog.Up().Y();
  case 11:
    return Fog.Up().Z();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Fog.Distance();
}

void TRVLFogDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter(*Fog, Code);
  DoRestore(P);
  NotifyFloatParameterRestore(Dialog, Fog, P, Key != nullptr);
}

TRVLFogDialogForm::TRVLCommand::TRVLCommand(PFog *AFog)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Fog " + AFog->Name()), Fog(AFog) {}

TRVLFogDialogForm::TRVLCommand::~TRVLCommand() = default;

// The swap makes one method serve for both undo and redo. If the octaves went from 6 to 8, the
// command holds 6; the first Restore gives the fog 6 and keeps 8, and the next one gives back 8
// and keeps 6.
void TRVLFogDialogForm::TRVLCommand::Restore() {
  if (Kind == 0) {
    const unsigned char Old = Fog->FogType();
    Fog->SetFogType(static_cast<PFog::Fog_Type>(FogType));
    FogType = Old;
  } else if (Kind == 1) {
    const int Old = Fog->Octaves();
    Fog->SetOctaves(Octaves);
    Octaves = Old;
  } else {
    RVL_CHECK_TEXT(false, "false");
  }
  // Without a dialog the value is still swapped, but there is nobody to notify.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Fog, ChangeTypes(), false);
  // The dialog may have moved on to another object since the edit, in which case its fields do not
  // show this fog and need no reload.
  if (Dialog->EditionTarget() == Fog)
    Dialog->Reload();
}

TRVLFogDialogForm::TRVLFogDialogForm(TRVLCustomObjectDialog *Dialog) : TRVLFloatFieldsForm(Dialog) {
  setObjectName(QStringLiteral("RVLFogDialogForm"));
  const int LabelLeft = 8, EditLeft = 84, Width = 232, FieldWidth = Width - EditLeft - 4;
  auto *TypeLabel = new QLabel(QStringLiteral("Fog Type:"), this);
  TypeLabel->setObjectName(QStringLiteral("Label_FogType"));
  TypeLabel->setGeometry(LabelLeft, 10, 72, 16);
  ComboBox_FogType = new QComboBox(this);
  ComboBox_FogType->setObjectName(QStringLiteral("ComboBox_FogType"));
  ComboBox_FogType->addItems({QStringLiteral("Constant"), QStringLiteral("Ground")});
  ComboBox_FogType->setGeometry(EditLeft, 8, FieldWidth, 22);
  int Top = 36;
  // The row builders capture Top by reference and advance it, so the order of the calls is the
  // order on the form. The rows start at 36, 59 and 82, which leaves Top at 105 for the first
  // triple.
  auto Row = [&](int Code, const char *LabelName, const char *Caption, TRVLEdit *&Edit,
                 const char *Name) {
    TRVLParameterLabel *Label = MakeParameterLabel(LabelName, Caption, LabelLeft, Top, 72);
    Edit = MakeEdit(Name, -100000, 100000, EditLeft, Top, FieldWidth);
    AddField(Code, Edit, Label);
    Top += 23;
    return Label;
  };
  Row(5, "RVLParameterLabel_Distance", "Distance:", RVLEdit_Distance, "RVLEdit_Distance");
  TRVLParameterLabel *AltLabel =
      Row(1, "RVLParameterLabel_FogAlt", "Fog Alt:", RVLEdit_FogAlt, "RVLEdit_FogAlt");
  TRVLParameterLabel *OffsetLabel =
      Row(2, "RVLParameterLabel_FogOffset", "Fog Offset:", RVLEdit_FogOffset, "RVLEdit_FogOffset");
  // This assignment replaces the whole list, so it has to come before the Up triple, which appends
  // its own fields and labels.
  FGroundControls = {RVLEdit_FogAlt, AltLabel, RVLEdit_FogOffset, OffsetLabel};
  // Three fields in a row under a heading, each with its X, Y or Z label.
  const int ThirdWidth = (Width - 2 * LabelLeft) / 3;
  auto Triple = [&](const char *Heading, const char *HeadingName, int FirstCode,
                    const char *Names[3], const char *LabelNames[3], TRVLEdit **Edits[3],
                    bool Ground) {
    auto *Label = new QLabel(QString::fromLatin1(Heading), this);
    Label->setObjectName(QString::fromLatin1(HeadingName));
    Label->setGeometry(LabelLeft, Top + 4, 100, 16);
    Top += 22;
    const char *Axes[3] = {"X", "Y", "Z"};
    for (int I = 0; I < 3; ++I) {
      // ThirdWidth is (232 - 16) / 3 = 72, so the columns start at 8, 80 and 152; after the 14
      // pixel axis label each field is 72 - 18 = 54 wide.
      const int Left = LabelLeft + I * ThirdWidth;
      TRVLParameterLabel *AxisLabel = MakeParameterLabel(LabelNames[I], Axes[I], Left, Top, 14);
      *Edits[I] = MakeEdit(Names[I], -100000, 100000, Left + 14, Top, ThirdWidth - 18);
      // The code follows the axis: for Up, FirstCode 9 gives 9, 10 and 11 for X, Y and Z.
      AddField(FirstCode + I, *Edits[I], AxisLabel);
      if (Ground) {
        FGroundControls.push_back(*Edits[I]);
        FGroundControls.push_back(AxisLabel);
      }
    }
    Top += 26;
  };
  const char *UpNames[3] = {"RVLEdit_UpX", "RVLEdit_UpY", "RVLEdit_UpZ"};
  const char *UpLabels[3] = {"RVLParameterLabel_UpX", "RVLParameterLabel_UpY",
                             "RVLParameterLabel_UpZ"};
  TRVLEdit **UpEdits[3] = {&RVLEdit_UpX, &RVLEdit_UpY, &RVLEdit_UpZ};
  Triple("Up:", "Label_Up", 9, UpNames, UpLabels, UpEdits, true);
  const char *TurbNames[3] = {"RVLEdit_TurbulenceX", "RVLEdit_TurbulenceY", "RVLEdit_TurbulenceZ"};
  const char *TurbLabels[3] = {"RVLParameterLabel_TurbulenceX", "RVLParameterLabel_TurbulenceY",
                               "RVLParameterLabel_TurbulenceZ"};
  TRVLEdit **TurbEdits[3] = {&RVLEdit_TurbulenceX, &RVLEdit_TurbulenceY, &RVLEdit_TurbulenceZ};
  Triple("Turbulence:", "Label_Turbulence", 6, TurbNames, TurbLabels, TurbEdits, false);
  auto SpinRow = [&](int Code, const char *LabelName, const char *Caption, TRVLSpinEdit *&Spin,
                     const char *Name) {
    TRVLParameterLabel *Label = MakeParameterLabel(LabelName, Caption, LabelLeft, Top, 72);
    Spin = MakeSpin(Name, 0, 5, 3, EditLeft, Top);
    AddField(Code, Spin, Label);
    Top += 25;
  };
  SpinRow(0, "RVLParameterLabel_TurbDepth", "TurbDepth:", RVLSpinEdit_TurbDepth,
          "RVLSpinEdit_TurbDepth");
  SpinRow(3, "RVLParameterLabel_Lambda", "Lambda:", RVLSpinEdit_Lambda, "RVLSpinEdit_Lambda");
  SpinRow(4, "RVLParameterLabel_Omega", "Omega:", RVLSpinEdit_Omega, "RVLSpinEdit_Omega");
  auto *OctavesLabel = new QLabel(QStringLiteral("Octaves:"), this);
  OctavesLabel->setObjectName(QStringLiteral("Label_Octaves"));
  OctavesLabel->setGeometry(LabelLeft, Top + 2, 72, 16);
  RVLSpinEdit_Octaves = MakeSpin("RVLSpinEdit_Octaves", 1, 10, 0, EditLeft, Top);
  // Set before OnChanged is attached, so this starting value cannot reach the handler.
  RVLSpinEdit_Octaves->SetValue(6);
  RVLSpinEdit_Octaves->OnChanged = [this](QObject *) { RVLSpinEdit_OctavesChanged(); };
  // Top is 276 here: 105 after the three rows, 48 more for each of the two triples and 25 for each
  // of the three spin rows. The form becomes 232 by 306.
  resize(Width, Top + 30);
  // Only the user's choice is an edit; loading sets the item without a command.
  connect(ComboBox_FogType, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { ComboBox_FogTypeChange(); });
}

TRVLFogDialogForm::~TRVLFogDialogForm() = default;

PObject *TRVLFogDialogForm::Target() const { return FFog; }

PFloatParameter &TRVLFogDialogForm::Parameter(int Code) {
  return TRVLFloatParameterCommand::Parameter(*FFog, Code);
}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *
TRVLFogDialogForm::NewFloatCommand(int Code) {
  auto *Made = new TRVLFloatParameterCommand(FFog);
  // Restore looks the parameter up by this code, so it must be the code of the edited field.
  Made->Code = static_cast<signed char>(Code);
  return Made;
}

// Names the two other components of the up vector, wrapping around within 9 to 11. For code 10
// they are 9 + 2 % 3 = 11 and 9 + 3 % 3 = 9. For other codes the result is false and Other1 and
// Other2 are left as they were.
bool TRVLFogDialogForm::NonZeroPartners(int Code, int &Other1, int &Other2) const {
  if (Code < 9 || Code > 11)
    return false;
  Other1 = 9 + (Code - 9 + 1) % 3;
  Other2 = 9 + (Code - 9 + 2) % 3;
  return true;
}

// Needs a fog, since FFog is read without a test. It combines the type with the lock, so a locked
// ground fog keeps these controls disabled.
void TRVLFogDialogForm::EnableGroundFog() {
  const bool Ground = FFog->FogType() == PFog::ftGround && !GetLocked();
  for (QWidget *Control : FGroundControls)
    Control->setEnabled(Ground);
}

// Answers for the unlocked state, so the lock is not looked at here. A ground control depends on
// the fog type; without a fog, or for another control, the base form decides.
bool TRVLFogDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (FFog != nullptr &&
      std::find(FGroundControls.begin(), FGroundControls.end(), Control) != FGroundControls.end())
    return FFog->FogType() == PFog::ftGround;
  return TRVLFloatFieldsForm::EnabledControlIfUnlocked(Control);
}

void TRVLFogDialogForm::LoadFog() {
  // Setting the octaves below could otherwise run the change handler and push a command for a
  // value that was just read from the fog. FLoading also starts out true, which keeps both
  // handlers idle until a first load has finished.
  FLoading = true;
  // A type other than ftConstant is shown as Ground.
  ComboBox_FogType->setCurrentIndex(FFog->FogType() == PFog::ftConstant ? 0 : 1);
  ShowFields();
  RVLSpinEdit_Octaves->SetValue(FFog->Octaves());
  EnableGroundFog();
  FLoading = false;
}

void TRVLFogDialogForm::Edit(PPersistent *ATarget) {
  FFog = dynamic_cast<PFog *>(ATarget);
  RVL_CHECK_TEXT(FFog != nullptr, "FFog != NULL");
  LoadFog();
}

void TRVLFogDialogForm::Reload() {
  RVL_CHECK_TEXT(FFog != nullptr, "FFog!=NULL");
  LoadFog();
}

void TRVLFogDialogForm::ReloadParameters() { Reload(); }

// Pushed even when unchanged; told to nobody until undone.
void TRVLFogDialogForm::RVLSpinEdit_OctavesChanged() {
  if (FFog == nullptr || FLoading)
    return;
  auto *Command = new TRVLCommand(FFog);
  // The old value must be taken before SetOctaves, because the command has to hold what an undo
  // puts back.
  Command->Octaves = FFog->Octaves();
  Command->Kind = 1;
  // The cast drops any fraction, as the fog's octaves are an int.
  FFog->SetOctaves(static_cast<int>(RVLSpinEdit_Octaves->GetValue()));
  PushCommand(Command);
}

void TRVLFogDialogForm::ComboBox_FogTypeChange() {
  if (FFog == nullptr || FLoading)
    return;
  auto *Command = new TRVLCommand(FFog);
  Command->FogType = FFog->FogType();
  Command->Kind = 0;
  FFog->SetFogType(ComboBox_FogType->currentIndex() != 0 ? PFog::ftGround : PFog::ftConstant);
  PushCommand(Command);
  // Reads the type from the fog, not from the combo box, so it has to follow SetFogType.
  EnableGroundFog();
}

namespace Rvlfogdialog {
void Register() {}
} // namespace Rvlfogdialog

} // namespace RVL
