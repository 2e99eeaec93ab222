/*
 * Builds the form for one wave modifier and records the user's changes as commands. Edit and
 * Reload both go through LoadWaveModifier, which fills the controls with Loading set. The two
 * combo boxes have their own handlers, while exponent, frequency and phase share WaveFloatChanged,
 * which picks the getter and setter by command code. Restore uses the same codes to swap the
 * stored value with the modifier's.
 */
#include "RVLWaveModifierDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QComboBox>
#include <QFrame>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// These codes link the handlers to Restore: a handler stores one in the command, and Restore uses
// it to choose the field to swap.
constexpr std::uint8_t WavePhase = 0, WaveExponent = 1, WaveFormCode = 2, WaveNoise = 3,
                       WaveFrequency = 4;
// The wave form that uses the exponent. It equals the position of "poly_wave " in the combo box,
// counted from 0, so the two must change together.
constexpr int WavePoly = 5;

// Yields null for the wave form and noise codes and for unknown ones, which lets Restore use the
// result as its test for a float field.
float (PWaveModifier::*WaveGetter(std::uint8_t Code))() const {
  return Code == WavePhase       ? &PWaveModifier::Phase
         : Code == WaveExponent  ? &PWaveModifier::WaveExponent
         : Code == WaveFrequency ? &PWaveModifier::Frequency
                                 : nullptr;
}

// Must cover the same codes as WaveGetter: Restore tests only the getter and then uses this result
// unchecked.
void (PWaveModifier::*WaveSetter(std::uint8_t Code))(float) {
  return Code == WavePhase       ? &PWaveModifier::SetPhase
         : Code == WaveExponent  ? &PWaveModifier::SetWaveExponent
         : Code == WaveFrequency ? &PWaveModifier::SetFrequency
                                 : nullptr;
}

QComboBox *WaveCombo(QWidget *Parent, const char *Name, const QStringList &Items, int Top) {
  auto *Combo = new QComboBox(Parent);
  Combo->setObjectName(QString::fromLatin1(Name));
  Combo->addItems(Items);
  Combo->setGeometry(120, Top, 150, 22);
  return Combo;
}

} // namespace

TRVLWaveModifierDialogForm::TRVLCommand::TRVLCommand(PWaveModifier *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit WaveModifier"), Optical(AOptical) {}

TRVLWaveModifierDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swaps the one field that Code names. If the phase went from 0.25 to 0.5, the command holds 0.25;
// the first call sets 0.25 and keeps 0.5, and the next reverses that.
void TRVLWaveModifierDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Optical != nullptr, "Modifier != NULL");
  if (Code == WaveFormCode) {
    const std::uint8_t Current = Optical->WaveForm();
    Optical->SetWaveForm(static_cast<PWaveModifier::Wave_Form>(WaveForm));
    WaveForm = Current;
  } else if (Code == WaveNoise) {
    const std::uint8_t Current = Optical->NoiseGenerator();
    Optical->SetNoiseGenerator(static_cast<PWaveModifier::Noise_Generator>(NoiseGenerator));
    NoiseGenerator = Current;
  } else if (const auto Getter = WaveGetter(Code))
    SwapField(*Optical, Getter, WaveSetter(Code), Value);
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // Reloading also updates whether the exponent is enabled, which matters after a wave form
    // swap. Another modifier on show is left alone.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLWaveModifierDialogForm::TRVLWaveModifierDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 170);
  Label_NoiseGenerator = RowLabel(this, "Label_NoiseGenerator", "Noise Generator:", 8, 8, 108);
  // The item's index is cast straight to Noise_Generator, so the order of the items is the
  // numbering of the values.
  ComboBox_NoiseGenerator =
      WaveCombo(this, "ComboBox_NoiseGenerator", {"Pov 3.1", "Pov 3.1 Squezed", "Perlin"}, 8);
  Bevel6 = new QFrame(this);
  Bevel6->setObjectName("Bevel6");
  Bevel6->setFrameShape(QFrame::HLine);
  Bevel6->setFrameShadow(QFrame::Sunken);
  Bevel6->setGeometry(8, 38, 376, 2);
  Label_WaveForm = RowLabel(this, "Label_WaveForm", "Wave Form:", 8, 46, 108);
  // Here too the index is the stored value: "sine_wave " is third and gives 2. Inserting or
  // sorting items would change what each choice means.
  ComboBox_WaveForm = WaveCombo(
      this, "ComboBox_WaveForm",
      {"ramp_wave ", "triangle_wave ", "sine_wave ", "scallop_wave ", "cubic_wave ", "poly_wave "},
      46);
  Label_PolyWaveExponent = RowLabel(this, "Label_PolyWaveExponent", "Exponent:", 8, 76, 108);
  RVLEdit_PolyWaveExponent = NumberEdit(this, "RVLEdit_PolyWaveExponent", -100000, 100000, 120, 76);
  Label_Frequency = RowLabel(this, "Label_Frequency", "Frequency:", 8, 106, 108);
  RVLEdit_Frequency = NumberEdit(this, "RVLEdit_Frequency", -100000, 1000000, 120, 106);
  Label_Phase = RowLabel(this, "Label_Phase", "Phase:", 8, 136, 108);
  RVLEdit_Phase = NumberEdit(this, "RVLEdit_Phase", -1, 1, 120, 136);

  // Only the user's choice reports a change; setting the index in a load does not.
  connect(ComboBox_NoiseGenerator, &QComboBox::activated, this,
          [this] { ComboBox_NoiseGeneratorChange(ComboBox_NoiseGenerator); });
  connect(ComboBox_WaveForm, &QComboBox::activated, this,
          [this] { ComboBox_WaveFormChange(ComboBox_WaveForm); });
  RVLEdit_PolyWaveExponent->OnChanged = [this](QObject *S) { RVLEdit_PolyWaveExponentChanged(S); };
  RVLEdit_Frequency->OnChanged = [this](QObject *S) { RVLEdit_FrequencyChanged(S); };
  RVLEdit_Phase->OnChanged = [this](QObject *S) { RVLEdit_PhaseChanged(S); };
}

TRVLWaveModifierDialogForm::~TRVLWaveModifierDialogForm() = default;

void TRVLWaveModifierDialogForm::Edit(PPersistent *Target) {
  // No check: a foreign target leaves the form inert until the next modifier.
  Modifier = dynamic_cast<PWaveModifier *>(Target);
  LoadWaveModifier();
}

// Unlike Edit, this insists on a modifier, so it must not be called after Edit was given a null or
// foreign target.
void TRVLWaveModifierDialogForm::Reload() {
  RVL_CHECK_TEXT(Modifier != nullptr, "Modifier != NULL");
  LoadWaveModifier();
}

// Reads the wave form from the modifier and not from the combo box, so it must run after the
// modifier is updated. Modifier must not be null.
void TRVLWaveModifierDialogForm::ApplyExponentRule() {
  const bool Poly = Modifier->WaveForm() == WavePoly;
  Label_PolyWaveExponent->setEnabled(Poly);
  RVLEdit_PolyWaveExponent->setEnabled(Poly);
}

void TRVLWaveModifierDialogForm::LoadWaveModifier() {
  // With no modifier the controls keep what they showed before, and the handlers ignore input
  // because they test the same pointer.
  if (Modifier == nullptr)
    return;
  Loading = true;
  ComboBox_WaveForm->setCurrentIndex(Modifier->WaveForm());
  ComboBox_NoiseGenerator->setCurrentIndex(Modifier->NoiseGenerator());
  RVLEdit_PolyWaveExponent->SetValue(Modifier->WaveExponent());
  RVLEdit_Frequency->SetValue(Modifier->Frequency());
  RVLEdit_Phase->SetValue(Modifier->Phase());
  ApplyExponentRule();
  Loading = false;
}

void TRVLWaveModifierDialogForm::ComboBox_NoiseGeneratorChange(QObject *) {
  if (Modifier == nullptr || Loading)
    return;
  PWaveModifier *Target = Modifier;
  auto *Command = new TRVLCommand(Target);
  Command->Code = WaveNoise;
  // The combo box already shows the new choice, so the old value for the command has to come from
  // the modifier.
  Command->NoiseGenerator = Target->NoiseGenerator();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetNoiseGenerator(
      static_cast<PWaveModifier::Noise_Generator>(ComboBox_NoiseGenerator->currentIndex()));
}

void TRVLWaveModifierDialogForm::ComboBox_WaveFormChange(QObject *) {
  if (Modifier == nullptr || Loading)
    return;
  PWaveModifier *Target = Modifier;
  auto *Command = new TRVLCommand(Target);
  Command->Code = WaveFormCode;
  Command->WaveForm = Target->WaveForm();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetWaveForm(static_cast<PWaveModifier::Wave_Form>(ComboBox_WaveForm->currentIndex()));
  // Comes after SetWaveForm because the rule looks at the modifier. Going from form 2 to 5 enables
  // the exponent; going back disables it.
  ApplyExponentRule();
}

// Common path of the three number boxes. Code must be phase, exponent or frequency, since for
// others WaveGetter and WaveSetter return null and the calls through them are not guarded.
void TRVLWaveModifierDialogForm::WaveFloatChanged(std::uint8_t Code, TRVLEdit *Control) {
  if (Modifier == nullptr || Loading)
    return;
  PWaveModifier *Target = Modifier;
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  // Saves the value the modifier has before the setter at the end of this method replaces it.
  Command->Value = (Target->*WaveGetter(Code))();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  (Target->*WaveSetter(Code))(static_cast<float>(Control->Value()));
}

void TRVLWaveModifierDialogForm::RVLEdit_PolyWaveExponentChanged(QObject *) {
  WaveFloatChanged(WaveExponent, RVLEdit_PolyWaveExponent);
}

void TRVLWaveModifierDialogForm::RVLEdit_FrequencyChanged(QObject *) {
  WaveFloatChanged(WaveFrequency, RVLEdit_Frequency);
}

void TRVLWaveModifierDialogForm::RVLEdit_PhaseChanged(QObject *) {
  WaveFloatChanged(WavePhase, RVLEdit_Phase);
}

} // namespace RVL
