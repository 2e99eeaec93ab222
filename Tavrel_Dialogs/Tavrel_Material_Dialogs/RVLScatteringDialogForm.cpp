#include "RVLScatteringDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLScattering.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QComboBox>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

constexpr std::uint8_t ScatteringColour = 0, ScatteringTypeCode = 1, ScatteringExtinction = 2,
                       ScatteringEccentricity = 3;

} // namespace

TRVLScatteringDialogForm::TRVLCommand::TRVLCommand(PScattering *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit Scattering"), Optical(AOptical) {}

TRVLScatteringDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLScatteringDialogForm::TRVLCommand::Restore() {
  switch (Code) {
  case ScatteringColour:
    SwapColour(Optical->Color, Value);
    break;
  case ScatteringTypeCode: {
    const std::uint8_t Current = Optical->ScatteringType();
    Optical->SetScatteringType(static_cast<PScattering::Scattering_Type>(Type));
    Type = Current;
    break;
  }
  case ScatteringExtinction:
    SwapField(*Optical, &PScattering::Extinction, &PScattering::SetExtinction, Value[0]);
    break;
  case ScatteringEccentricity:
    SwapField(*Optical, &PScattering::Eccentricity, &PScattering::SetEccentricity, Value[0]);
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLScatteringDialogForm::TRVLScatteringDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 104);
  RowLabel(this, "Label_Scattering", "Scattering:", 8, 8);
  ComboBox_Scattering = new QComboBox(this);
  ComboBox_Scattering->setObjectName("ComboBox_Scattering");
  ComboBox_Scattering->addItems(
      {"Isotropic", "Mie Haze", "Mie Murky", "Rayleigh", "Henyey-Greenstein"});
  ComboBox_Scattering->setGeometry(96, 8, 130, 22);
  ComboBox_Scattering->setCurrentIndex(0);
  Label_Eccentricity = RowLabel(this, "Label_Eccentricity", "Eccentricity:", 236, 8, 76);
  RVLSpinEdit_Eccentricity = SpinEdit(this, "RVLSpinEdit_Eccentricity", 0, 10000, 3, 316, 8);
  RowLabel(this, "Label_Extinction", "Extinction:", 8, 40);
  RVLSpinEdit_Extinction = SpinEdit(this, "RVLSpinEdit_Extinction", 0, 10000, 3, 96, 40);
  FColourRow = ColourRow(this, "Label_Color", "Scatt. Color:", "RVLSpinEdit_Red",
                         "RVLSpinEdit_Green", "RVLSpinEdit_Blue", "Panel_Color", 72);
  RVLSpinEdit_Red = FColourRow.Red;
  RVLSpinEdit_Green = FColourRow.Green;
  RVLSpinEdit_Blue = FColourRow.Blue;
  Panel_Color = FColourRow.Panel;

  // Only the user's choice reports a change; setting the index in a load does not.
  connect(ComboBox_Scattering, &QComboBox::activated, this,
          [this] { ComboBox_ScatteringChange(ComboBox_Scattering); });
  RVLSpinEdit_Eccentricity->OnChanged = [this](QObject *S) { RVLSpinEdit_EccentricityChanged(S); };
  RVLSpinEdit_Extinction->OnChanged = [this](QObject *S) { RVLSpinEdit_ExtinctionChanged(S); };
  for (TRVLSpinEdit *Edit : {RVLSpinEdit_Red, RVLSpinEdit_Green, RVLSpinEdit_Blue}) {
    Edit->OnChanged = [this](QObject *Sender) { RVLSpinEdit_RedChanged(Sender); };
    Edit->OnChange = [this](QObject *Sender) { RVLSpinEdit_RedChange(Sender); };
  }
  Panel_Color->OnClick = [this](QObject *Sender) { Panel_ColorClick(Sender); };
}

TRVLScatteringDialogForm::~TRVLScatteringDialogForm() = default;

void TRVLScatteringDialogForm::Edit(PPersistent *Target) {
  Scattering = dynamic_cast<PScattering *>(Target);
  RVL_CHECK_TEXT(Scattering != nullptr, "Scattering != NULL");
  LoadScattering();
}

void TRVLScatteringDialogForm::Reload() {
  RVL_CHECK_TEXT(Scattering != nullptr, "Scattering != NULL");
  LoadScattering();
}

void TRVLScatteringDialogForm::ApplyScatteringEnableRule() {
  Label_Eccentricity->setEnabled(ComboBox_Scattering->currentIndex() == 4);
  RVLSpinEdit_Eccentricity->SetEnabled(Label_Eccentricity->isEnabled());
}

void TRVLScatteringDialogForm::LoadScattering() {
  Loading = true;
  RVLSpinEdit_Eccentricity->SetValue(Scattering->Eccentricity());
  RVLSpinEdit_Extinction->SetValue(Scattering->Extinction());
  ComboBox_Scattering->setCurrentIndex(Scattering->ScatteringType());
  FColourRow.Show(Scattering->Color);
  FColourRow.Paint(Scattering->Color);
  ApplyScatteringEnableRule();
  Loading = false;
}

void TRVLScatteringDialogForm::ComboBox_ScatteringChange(QObject *) {
  if (Scattering == nullptr || Loading)
    return;
  PScattering *Target = Scattering;
  auto *Command = new TRVLCommand(Target);
  Command->Code = ScatteringTypeCode;
  Command->Type = Target->ScatteringType();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetScatteringType(
      static_cast<PScattering::Scattering_Type>(ComboBox_Scattering->currentIndex()));
  ApplyScatteringEnableRule();
}

void TRVLScatteringDialogForm::RVLSpinEdit_EccentricityChanged(QObject *) {
  if (Scattering == nullptr || Loading)
    return;
  PScattering *Target = Scattering;
  auto *Command = new TRVLCommand(Target);
  Command->Code = ScatteringEccentricity;
  Command->Value[0] = Target->Eccentricity();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetEccentricity(static_cast<float>(RVLSpinEdit_Eccentricity->GetValue()));
}

void TRVLScatteringDialogForm::RVLSpinEdit_ExtinctionChanged(QObject *) {
  if (Scattering == nullptr || Loading)
    return;
  PScattering *Target = Scattering;
  auto *Command = new TRVLCommand(Target);
  Command->Code = ScatteringExtinction;
  Command->Value[0] = Target->Extinction();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetExtinction(static_cast<float>(RVLSpinEdit_Extinction->GetValue()));
}

void TRVLScatteringDialogForm::RVLSpinEdit_RedChanged(QObject *) {
  if (Scattering == nullptr || Loading)
    return;
  PScattering *Target = Scattering;
  auto *Command = new TRVLCommand(Target);
  Command->Code = ScatteringColour;
  ReadColour(Target->Color, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  FColourRow.Store(Target->Color);
}

void TRVLScatteringDialogForm::RVLSpinEdit_RedChange(QObject *) {
  if (Scattering == nullptr || Loading)
    return;
  FColourRow.Preview();
}

void TRVLScatteringDialogForm::Panel_ColorClick(QObject *) {
  if (Scattering == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  TColor Chosen = QColorToTColor(Panel_Color->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PScattering *Target = Scattering;
  Panel_Color->SetColor(TColorToQColor(Chosen));
  auto *Command = new TRVLCommand(Target);
  Command->Code = ScatteringColour;
  ReadColour(Target->Color, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Loading = true;
  TColorToPColor(Chosen, Target->Color);
  FColourRow.Show(Target->Color);
  Loading = false;
}

} // namespace RVL
