#include "RVLReflectionDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLReflection.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QFrame>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

constexpr std::uint8_t ReflectionMax = 0, ReflectionMin = 1, ReflectionFresnel = 2,
                       ReflectionExponent = 3, ReflectionFalloff = 4, ReflectionMetallic = 5;

float (PReflection::*ReflectionGetter(std::uint8_t Code))() const {
  switch (Code) {
  case ReflectionExponent:
    return &PReflection::Exponent;
  case ReflectionFalloff:
    return &PReflection::FallOff;
  case ReflectionMetallic:
    return &PReflection::Metallic;
  default:
    return nullptr;
  }
}

void (PReflection::*ReflectionSetter(std::uint8_t Code))(float) {
  switch (Code) {
  case ReflectionExponent:
    return &PReflection::SetExponent;
  case ReflectionFalloff:
    return &PReflection::SetFallOff;
  case ReflectionMetallic:
    return &PReflection::SetMetallic;
  default:
    return nullptr;
  }
}

QFrame *ReflectionSeparator(QWidget *Parent, int Top) {
  auto *Line = new QFrame(Parent);
  Line->setFrameShape(QFrame::HLine);
  Line->setFrameShadow(QFrame::Sunken);
  Line->setGeometry(8, Top, 376, 2);
  return Line;
}

} // namespace

TRVLReflectionDialogForm::TRVLCommand::TRVLCommand(PReflection *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit Reflection"), Optical(AOptical) {}

TRVLReflectionDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLReflectionDialogForm::TRVLCommand::Restore() {
  switch (Code) {
  case ReflectionMax:
    SwapColour(Optical->MaxColor, Value);
    break;
  case ReflectionMin:
    SwapColour(Optical->MinColor, Value);
    break;
  case ReflectionFresnel:
    SwapField(*Optical, &PReflection::FresnelFlag, &PReflection::SetFresnelFlag, Flag);
    break;
  default: {
    const auto Getter = ReflectionGetter(Code);
    RVL_CHECK_TEXT(Getter != nullptr, "false");
    SwapField(*Optical, Getter, ReflectionSetter(Code), Value[0]);
  }
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLReflectionDialogForm::TRVLReflectionDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 196);
  FMinRow = ColourRow(this, "Label_Min", "Min:", "RVLSpinEdit_Min_Red", "RVLSpinEdit_Min_Green",
                      "RVLSpinEdit_Min_Blue", "Panel_Reflection_Min", 8);
  FMaxRow = ColourRow(this, "Label_Max", "Max:", "RVLSpinEdit_Max_Red", "RVLSpinEdit_Max_Green",
                      "RVLSpinEdit_Max_Blue", "Panel_Reflection_Max", 38);
  RVLSpinEdit_Min_Red = FMinRow.Red;
  RVLSpinEdit_Min_Green = FMinRow.Green;
  RVLSpinEdit_Min_Blue = FMinRow.Blue;
  Panel_Reflection_Min = FMinRow.Panel;
  RVLSpinEdit_Max_Red = FMaxRow.Red;
  RVLSpinEdit_Max_Green = FMaxRow.Green;
  RVLSpinEdit_Max_Blue = FMaxRow.Blue;
  Panel_Reflection_Max = FMaxRow.Panel;
  ReflectionSeparator(this, 68);
  CheckBox_Reflection_Fresnel = new QCheckBox("Fresnel", this);
  CheckBox_Reflection_Fresnel->setObjectName("CheckBox_Reflection_Fresnel");
  CheckBox_Reflection_Fresnel->setGeometry(8, 74, 120, 20);
  ReflectionSeparator(this, 98);
  RowLabel(this, "Label_Exponent", "Exponent:", 8, 104);
  RVLFaderSpinEdit_Exponent = Fader(this, "RVLFaderSpinEdit_Exponent", 0, 1, 96, 104);
  RowLabel(this, "Label_Falloff", "Falloff:", 8, 134);
  RVLFaderSpinEdit_Falloff = Fader(this, "RVLFaderSpinEdit_Falloff", 0, 1, 96, 134);
  RowLabel(this, "Label_Metallic", "Metallic:", 8, 164);
  RVLFaderSpinEdit_Metallic = Fader(this, "RVLFaderSpinEdit_Metallic", 0, 1, 96, 164);

  for (TRVLSpinEdit *Edit : {FMinRow.Red, FMinRow.Green, FMinRow.Blue}) {
    Edit->OnChanged = [this](QObject *Sender) { RVLSpinEdit_Min_RedChanged(Sender); };
    Edit->OnChange = [this](QObject *Sender) { RVLSpinEdit_Min_RedChange(Sender); };
  }
  for (TRVLSpinEdit *Edit : {FMaxRow.Red, FMaxRow.Green, FMaxRow.Blue}) {
    Edit->OnChanged = [this](QObject *Sender) { RVLSpinEdit_Max_RedChanged(Sender); };
    Edit->OnChange = [this](QObject *Sender) { RVLSpinEdit_Max_RedChange(Sender); };
  }
  Panel_Reflection_Min->OnClick = [this](QObject *Sender) { Panel_Reflection_MinClick(Sender); };
  Panel_Reflection_Max->OnClick = [this](QObject *Sender) { Panel_Reflection_MaxClick(Sender); };
  // A check box reacts to the program's own changes too; Loading mutes them.
  connect(CheckBox_Reflection_Fresnel, &QCheckBox::toggled, this,
          [this] { CheckBox_Reflection_FresnelClick(); });
  RVLFaderSpinEdit_Exponent->OnChanged = [this](QObject *S) {
    RVLFaderSpinEdit_ExponentChanged(S);
  };
  RVLFaderSpinEdit_Falloff->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_FalloffChanged(S); };
  RVLFaderSpinEdit_Metallic->OnChanged = [this](QObject *S) {
    RVLFaderSpinEdit_MetallicChanged(S);
  };
}

TRVLReflectionDialogForm::~TRVLReflectionDialogForm() = default;

void TRVLReflectionDialogForm::Edit(PPersistent *Target) {
  Reflection = dynamic_cast<PReflection *>(Target);
  RVL_CHECK_TEXT(Reflection != nullptr, "Reflection != NULL");
  LoadReflection();
}

void TRVLReflectionDialogForm::Reload() {
  RVL_CHECK_TEXT(Reflection != nullptr, "Reflection != NULL");
  LoadReflection();
}

void TRVLReflectionDialogForm::LoadReflection() {
  if (Reflection == nullptr)
    return;
  Loading = true;
  FMaxRow.Show(Reflection->MaxColor);
  FMaxRow.Paint(Reflection->MaxColor);
  FMinRow.Show(Reflection->MinColor);
  FMinRow.Paint(Reflection->MinColor);
  CheckBox_Reflection_Fresnel->setChecked(Reflection->FresnelFlag());
  RVLFaderSpinEdit_Exponent->SetValue(Reflection->Exponent());
  RVLFaderSpinEdit_Falloff->SetValue(Reflection->FallOff());
  RVLFaderSpinEdit_Metallic->SetValue(Reflection->Metallic());
  Loading = false;
}

void TRVLReflectionDialogForm::ReflectionColourChanged(std::uint8_t Code) {
  if (Reflection == nullptr || Loading)
    return;
  PReflection *Target = Reflection;
  PColor &Colour = Code == ReflectionMax ? Target->MaxColor : Target->MinColor;
  const TColorRow &Row = Code == ReflectionMax ? FMaxRow : FMinRow;
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  ReadColour(Colour, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Row.Store(Colour);
}

void TRVLReflectionDialogForm::RVLSpinEdit_Min_RedChanged(QObject *) {
  ReflectionColourChanged(ReflectionMin);
}

void TRVLReflectionDialogForm::RVLSpinEdit_Max_RedChanged(QObject *) {
  ReflectionColourChanged(ReflectionMax);
}

void TRVLReflectionDialogForm::RVLSpinEdit_Min_RedChange(QObject *) {
  if (Reflection == nullptr || Loading)
    return;
  FMinRow.Preview();
}

void TRVLReflectionDialogForm::RVLSpinEdit_Max_RedChange(QObject *) {
  if (Reflection == nullptr || Loading)
    return;
  FMaxRow.Preview();
}

void TRVLReflectionDialogForm::ReflectionPanelClick(std::uint8_t Code) {
  if (Reflection == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  const TColorRow &Row = Code == ReflectionMax ? FMaxRow : FMinRow;
  TColor Chosen = QColorToTColor(Row.Panel->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PReflection *Target = Reflection;
  PColor &Colour = Code == ReflectionMax ? Target->MaxColor : Target->MinColor;
  Row.Panel->SetColor(TColorToQColor(Chosen));
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  ReadColour(Colour, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  TColorToPColor(Chosen, Colour);
  Loading = true;
  Row.Show(Colour);
  Loading = false;
}

void TRVLReflectionDialogForm::Panel_Reflection_MinClick(QObject *) {
  ReflectionPanelClick(ReflectionMin);
}

void TRVLReflectionDialogForm::Panel_Reflection_MaxClick(QObject *) {
  ReflectionPanelClick(ReflectionMax);
}

void TRVLReflectionDialogForm::CheckBox_Reflection_FresnelClick() {
  if (Reflection == nullptr || Loading)
    return;
  PReflection *Target = Reflection;
  auto *Command = new TRVLCommand(Target);
  Command->Code = ReflectionFresnel;
  Command->Flag = Target->FresnelFlag();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetFresnelFlag(CheckBox_Reflection_Fresnel->isChecked());
}

void TRVLReflectionDialogForm::ReflectionFloatChanged(std::uint8_t Code,
                                                      TRVLFaderSpinEdit *Control) {
  if (Reflection == nullptr || Loading)
    return;
  PReflection *Target = Reflection;
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  Command->Value[0] = (Target->*ReflectionGetter(Code))();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  // Read after the push: a locked buffer restores at once and reloads the control.
  (Target->*ReflectionSetter(Code))(static_cast<float>(Control->GetValue()));
}

void TRVLReflectionDialogForm::RVLFaderSpinEdit_ExponentChanged(QObject *) {
  ReflectionFloatChanged(ReflectionExponent, RVLFaderSpinEdit_Exponent);
}

void TRVLReflectionDialogForm::RVLFaderSpinEdit_FalloffChanged(QObject *) {
  ReflectionFloatChanged(ReflectionFalloff, RVLFaderSpinEdit_Falloff);
}

void TRVLReflectionDialogForm::RVLFaderSpinEdit_MetallicChanged(QObject *) {
  ReflectionFloatChanged(ReflectionMetallic, RVLFaderSpinEdit_Metallic);
}

} // namespace RVL
