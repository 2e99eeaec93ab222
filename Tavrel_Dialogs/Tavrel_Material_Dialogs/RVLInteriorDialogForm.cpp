/*
 * Edits the scalar values and fade colour of one interior and makes each committed change
 * undoable. Loading copies the interior into the controls with Loading set, so that the change
 * handlers stay quiet. A committed edit saves the old value in a command, writes the new one to
 * the interior, pushes the command and announces the change. The command later swaps its saved
 * value with the current one, so it serves undo and redo alike. A field code ties the handlers to
 * the command and selects which of its value members is in use.
 */
#include "RVLInteriorDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLInterior.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// The handlers store these codes in a command and Restore reads them back, so both must agree on
// their meaning.
constexpr std::uint8_t InteriorIor = 0, InteriorCaustics = 1, InteriorFadeDistance = 2,
                       InteriorFadePower = 3, InteriorDispersion = 4, InteriorSamples = 5,
                       InteriorFadeColour = 6;

// Yields null for the sample count and the fade colour, which are not float properties, and for
// unknown codes. Restore handles those two before it asks for a getter.
float (PInterior::*InteriorGetter(std::uint8_t Code))() const {
  switch (Code) {
  case InteriorIor:
    return &PInterior::Ior;
  case InteriorCaustics:
    return &PInterior::Caustics;
  case InteriorFadeDistance:
    return &PInterior::FadeDistance;
  case InteriorFadePower:
    return &PInterior::FadePower;
  case InteriorDispersion:
    return &PInterior::Dispersion;
  default:
    return nullptr;
  }
}

// Must cover the same codes as InteriorGetter: Restore checks only the getter for null before it
// uses both.
void (PInterior::*InteriorSetter(std::uint8_t Code))(float) {
  switch (Code) {
  case InteriorIor:
    return &PInterior::SetIor;
  case InteriorCaustics:
    return &PInterior::SetCaustics;
  case InteriorFadeDistance:
    return &PInterior::SetFadeDistance;
  case InteriorFadePower:
    return &PInterior::SetFadePower;
  case InteriorDispersion:
    return &PInterior::SetDispersion;
  default:
    return nullptr;
  }
}

} // namespace

TRVLInteriorDialogForm::TRVLCommand::TRVLCommand(PInterior *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit Interior"), Optical(AOptical) {}

TRVLInteriorDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swapping makes one command work both ways. If Ior went from 1 to 1.5, the command holds 1; the
// first Restore puts 1 back and keeps 1.5, and the next one does the reverse.
void TRVLInteriorDialogForm::TRVLCommand::Restore() {
  if (Code == InteriorFadeColour)
    SwapColour(Optical->FadeColor, Value);
  else if (Code == InteriorSamples)
    SwapField(*Optical, &PInterior::DispersionSamples, &PInterior::SetDispersionSamples, Samples);
  else {
    const auto Getter = InteriorGetter(Code);
    RVL_CHECK_TEXT(Getter != nullptr, "false");
    SwapField(*Optical, Getter, InteriorSetter(Code), Value[0]);
  }
  // Without a dialog the value is still swapped, but nobody is told. The form is reloaded only
  // while it still edits this interior, as it may have moved on to another target.
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLInteriorDialogForm::TRVLInteriorDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 132);
  RowLabel(this, "Label_Ior", "Ior:", 8, 8);
  RVLEdit_RefractionIndex = NumberEdit(this, "RVLEdit_RefractionIndex", 0, 1000000, 96, 8);
  RowLabel(this, "Label_Caustics", "Caustics:", 200, 8);
  RVLEdit_Caustics = NumberEdit(this, "RVLEdit_Caustics", 0, 100000, 316, 8);
  RowLabel(this, "Label_Dispersion", "Dispersion:", 8, 38);
  RVLEdit_Dispersion = NumberEdit(this, "RVLEdit_Dispersion", 0.001, 1000, 96, 38);
  RVLEdit_Dispersion->SetValue(1);
  RowLabel(this, "Label_DispersionSamples", "Dispersion Samples:", 200, 38, 124);
  RVLEdit_DispersionSamples =
      NumberEdit(this, "RVLEdit_DispersionSamples", 2, 150, 328, 38, Qt::black, "0");
  RowLabel(this, "Label_FadeDistance", "Fade Distace:", 8, 68);
  RVLEdit_FadeDistance = NumberEdit(this, "RVLEdit_FadeDistance", 0, 100000, 96, 68);
  RVLEdit_FadeDistance->SetLimited(false);
  RowLabel(this, "Label_FadePower", "Fade Power:", 200, 68);
  RVLEdit_FadePower = NumberEdit(this, "RVLEdit_FadePower", 0, 100000, 316, 68);
  FFadeRow = ColourRow(this, "Label_FadeColor", "Fade Color:", "RVLSpinEdit_Red",
                       "RVLSpinEdit_Green", "RVLSpinEdit_Blue", "Panel_FadeColor", 98);
  RVLSpinEdit_Red = FFadeRow.Red;
  RVLSpinEdit_Green = FFadeRow.Green;
  RVLSpinEdit_Blue = FFadeRow.Blue;
  Panel_FadeColor = FFadeRow.Panel;

  // The six edits share one handler, which finds the field by comparing Sender with the controls.
  // A new edit added here also needs an entry there.
  for (TRVLEdit *Edit : {RVLEdit_RefractionIndex, RVLEdit_Caustics, RVLEdit_Dispersion,
                         RVLEdit_DispersionSamples, RVLEdit_FadeDistance, RVLEdit_FadePower})
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_RefractionIndexChanged(Sender); };
  // OnChange only repaints the preview, while OnChanged writes the interior and pushes a command.
  for (TRVLSpinEdit *Edit : {RVLSpinEdit_Red, RVLSpinEdit_Green, RVLSpinEdit_Blue}) {
    Edit->OnChanged = [this](QObject *Sender) { RVLSpinEdit_RedChanged(Sender); };
    Edit->OnChange = [this](QObject *Sender) { RVLSpinEdit_RedChange(Sender); };
  }
  Panel_FadeColor->OnClick = [this](QObject *Sender) { Panel_FadeColorClick(Sender); };
}

TRVLInteriorDialogForm::~TRVLInteriorDialogForm() = default;

void TRVLInteriorDialogForm::Edit(PPersistent *Target) {
  // A null target or one of another class leaves Interior null before the check fails, and the
  // committing handlers then return early.
  Interior = dynamic_cast<PInterior *>(Target);
  RVL_CHECK_TEXT(Interior != nullptr, "Interior != NULL");
  LoadInterior();
}

void TRVLInteriorDialogForm::Reload() {
  RVL_CHECK_TEXT(Interior != nullptr, "Interior != NULL");
  LoadInterior();
}

void TRVLInteriorDialogForm::LoadInterior() {
  RVL_CHECK_TEXT(Interior != nullptr, "Interior != NULL");
  Loading = true;
  RVLEdit_RefractionIndex->SetValue(Interior->Ior());
  RVLEdit_Caustics->SetValue(Interior->Caustics());
  RVLEdit_FadeDistance->SetValue(Interior->FadeDistance());
  RVLEdit_FadePower->SetValue(Interior->FadePower());
  RVLEdit_DispersionSamples->SetValue(Interior->DispersionSamples());
  RVLEdit_Dispersion->SetValue(Interior->Dispersion());
  FFadeRow.Show(Interior->FadeColor);
  FFadeRow.Paint(Interior->FadeColor);
  Loading = false;
}

void TRVLInteriorDialogForm::RVLEdit_RefractionIndexChanged(QObject *Sender) {
  if (Interior == nullptr || Loading)
    return;
  PInterior *Target = Interior;
  auto *Command = new TRVLCommand(Target);
  if (Sender == RVLEdit_DispersionSamples) {
    Command->Code = InteriorSamples;
    Command->Samples = Target->DispersionSamples();
    // Adding 0.5 before the cast rounds to the nearest whole count: 7.6 becomes 8.1 and is stored
    // as 8.
    Target->SetDispersionSamples(static_cast<int>(RVLEdit_DispersionSamples->Value() + 0.5));
  } else {
    const std::pair<const QObject *, std::uint8_t> Fields[] = {
        {RVLEdit_RefractionIndex, InteriorIor},
        {RVLEdit_Caustics, InteriorCaustics},
        {RVLEdit_FadeDistance, InteriorFadeDistance},
        {RVLEdit_FadePower, InteriorFadePower},
        {RVLEdit_Dispersion, InteriorDispersion}};
    const auto Found = std::find_if(std::begin(Fields), std::end(Fields),
                                    [Sender](const auto &Field) { return Field.first == Sender; });
    if (Found == std::end(Fields)) {
      // Freed before the check, so the command does not leak whether the check throws or falls
      // through to the return.
      delete Command;
      RVL_CHECK_TEXT(false, "false && \"not here\"");
      return;
    }
    Command->Code = Found->second;
    // The old value has to be read before the setter runs, since it is what Restore brings back.
    Command->Value[0] = (Target->*InteriorGetter(Command->Code))();
    (Target->*InteriorSetter(Command->Code))(
        static_cast<float>(static_cast<TRVLEdit *>(Sender)->Value()));
  }
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLInteriorDialogForm::RVLSpinEdit_RedChanged(QObject *) {
  if (Interior == nullptr || Loading)
    return;
  PInterior *Target = Interior;
  auto *Command = new TRVLCommand(Target);
  Command->Code = InteriorFadeColour;
  // Saves the old colour first, because Store overwrites it with the channels from the spins.
  ReadColour(Target->FadeColor, Command->Value);
  FFadeRow.Store(Target->FadeColor);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLInteriorDialogForm::RVLSpinEdit_RedChange(QObject *) {
  if (Loading)
    return;
  // Works on the colour row alone, so no interior is needed and none is changed.
  FFadeRow.Preview();
}

void TRVLInteriorDialogForm::Panel_FadeColorClick(QObject *) {
  if (Interior == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  // The picker starts from the colour on the panel; cancelling returns before a command exists or
  // anything has changed.
  TColor Chosen = QColorToTColor(Panel_FadeColor->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PInterior *Target = Interior;
  Panel_FadeColor->SetColor(TColorToQColor(Chosen));
  auto *Command = new TRVLCommand(Target);
  Command->Code = InteriorFadeColour;
  ReadColour(Target->FadeColor, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  // With Loading set, a spin change raised by Show returns early instead of pushing a second
  // command for the same pick.
  Loading = true;
  TColorToPColor(Chosen, Target->FadeColor);
  FFadeRow.Show(Target->FadeColor);
  Loading = false;
}

} // namespace RVL
