/*
 * Shows one media's settings and turns each committed edit into a command that can be reversed.
 * Edit() selects the media and LoadMedia() fills the controls with Loading raised, which makes the
 * combo box and spin edit handlers return early. A commit stores the old value in a command,
 * pushes it, sends the notification and only then writes the new value into the media. The colour
 * rows also preview on their panels while a value is changing, without touching the media.
 */
#include "RVLMediaDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMedia.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QComboBox>
#include <QFrame>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// Handlers stamp their command with a code and Restore() dispatches on it. The code also decides
// where the old value lies: Value for 0, 1 and 7 to 10, Method for 2, Count for 3 to 6, with
// CountMax added for 4 and 5.
constexpr std::uint8_t MediaAbsorption = 0, MediaEmission = 1, MediaMethod = 2, MediaIntervals = 3,
                       MediaSamplesMin = 4, MediaSamplesMax = 5, MediaAaLevel = 6,
                       MediaConfidence = 7, MediaVariance = 8, MediaRatio = 9,
                       MediaAaThreshold = 10;

// The two sample codes yield null: those counts are handled as a pair, so callers must branch off
// before calling through the pointer.
int (PMedia::*MediaIntGetter(std::uint8_t Code))() const {
  return Code == MediaIntervals ? &PMedia::Intervals
         : Code == MediaAaLevel ? &PMedia::AaLevel
                                : nullptr;
}

void (PMedia::*MediaIntSetter(std::uint8_t Code))(int) {
  return Code == MediaIntervals ? &PMedia::SetIntervals
         : Code == MediaAaLevel ? &PMedia::SetAaLevel
                                : nullptr;
}

// The null for an unlisted code is what Restore() tests to reject an unknown command code.
float (PMedia::*MediaFloatGetter(std::uint8_t Code))() const {
  switch (Code) {
  case MediaConfidence:
    return &PMedia::Confidence;
  case MediaVariance:
    return &PMedia::Variance;
  case MediaRatio:
    return &PMedia::Ratio;
  case MediaAaThreshold:
    return &PMedia::AaThreshold;
  default:
    return nullptr;
  }
}

// Must list the same codes as MediaFloatGetter(), because Restore() tests only the getter for null
// before it uses both.
void (PMedia::*MediaFloatSetter(std::uint8_t Code))(float) {
  switch (Code) {
  case MediaConfidence:
    return &PMedia::SetConfidence;
  case MediaVariance:
    return &PMedia::SetVariance;
  case MediaRatio:
    return &PMedia::SetRatio;
  case MediaAaThreshold:
    return &PMedia::SetAaThreshold;
  default:
    return nullptr;
  }
}

// The parent owns the line, so the constructor can drop the returned pointer. In the form's width
// of 392 it leaves equal margins: 392 - 8 - 376 = 8.
QFrame *MediaSeparator(QWidget *Parent, int Top) {
  auto *Line = new QFrame(Parent);
  Line->setFrameShape(QFrame::HLine);
  Line->setFrameShadow(QFrame::Sunken);
  Line->setGeometry(8, Top, 376, 2);
  return Line;
}

} // namespace

TRVLMediaDialogForm::TRVLCommand::TRVLCommand(PMedia *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit Media"), Optical(AOptical) {}

TRVLMediaDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the stored value with the media's present one. If the variance went from 0.2 to 0.5,
// the command holds 0.2; the first call writes 0.2 and keeps 0.5, the next writes 0.5 and keeps
// 0.2.
void TRVLMediaDialogForm::TRVLCommand::Restore() {
  switch (Code) {
  case MediaAbsorption:
    SwapColour(Optical->Absorption, Value);
    break;
  case MediaEmission:
    SwapColour(Optical->Emission, Value);
    break;
  // Swapped by hand because the setter takes the enum, while SwapField() would pass the plain byte
  // without a cast.
  case MediaMethod: {
    const std::uint8_t Current = Optical->SamplingMethod();
    Optical->SetSamplingMethod(static_cast<PMedia::Sampling_Method>(Method));
    Method = Current;
    break;
  }
  case MediaSamplesMin:
  case MediaSamplesMax: {
    // Both present counts are read before either setter runs, as setting the minimum can move the
    // maximum. Say 4 and 8 became 20 and 20 when the minimum was set to 20: this writes 4, then 8,
    // and keeps 20 and 20 for the next call.
    const std::int32_t CurrentMin = Optical->SamplesMin(), CurrentMax = Optical->SamplesMax();
    Optical->SetSamplesMin(Count);
    Optical->SetSamplesMax(CountMax);
    Count = CurrentMin;
    CountMax = CurrentMax;
    break;
  }
  case MediaIntervals:
  case MediaAaLevel:
    SwapField(*Optical, MediaIntGetter(Code), MediaIntSetter(Code), Count);
    break;
  // The float codes share this branch and use only Value[0]. The check precedes the swap, since
  // calling through a null member pointer is undefined.
  default: {
    const auto Getter = MediaFloatGetter(Code);
    RVL_CHECK_TEXT(Getter != nullptr, "false");
    SwapField(*Optical, Getter, MediaFloatSetter(Code), Value[0]);
  }
  }
  // Without a dialog only the media is restored. The reload is limited to a dialog still editing
  // this media, so restoring one media leaves the controls of another alone.
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLMediaDialogForm::TRVLMediaDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 236);
  RowLabel(this, "Label_Method", "Method:", 8, 8);
  ComboBox_SamplingMethod = new QComboBox(this);
  ComboBox_SamplingMethod->setObjectName("ComboBox_SamplingMethod");
  ComboBox_SamplingMethod->addItems({"Method 1", "Method 2", "Method 3"});
  ComboBox_SamplingMethod->setGeometry(96, 8, 110, 22);
  RowLabel(this, "Label_SamplesMin", "Min Samples:", 8, 38);
  RVLSpinEdit_SamplesMin = SpinEdit(this, "RVLSpinEdit_SamplesMin", 1, 100000, 0, 96, 38);
  // The integer edits start at their minimum of 1. The OnChanged callbacks are assigned further
  // down, so these initial values reach no handler.
  RVLSpinEdit_SamplesMin->SetValue(1);
  RowLabel(this, "Label_SamplesMax", "Max. Samples:", 200, 38);
  RVLSpinEdit_SamplesMax = SpinEdit(this, "RVLSpinEdit_SamplesMax", 1, 100000, 0, 290, 38);
  RVLSpinEdit_SamplesMax->SetValue(1);
  RowLabel(this, "Label_Intervals", "Intervals:", 8, 68);
  RVLSpinEdit_Intervals = SpinEdit(this, "RVLSpinEdit_Intervals", 1, 10000, 0, 96, 68);
  RVLSpinEdit_Intervals->SetValue(1);
  RowLabel(this, "Label_Confidence", "Confidence:", 200, 68);
  RVLSpinEdit_Confidence = SpinEdit(this, "RVLSpinEdit_Confidence", 0, 1, 3, 290, 68);
  RowLabel(this, "Label_Variance", "Variance:", 8, 98);
  RVLSpinEdit_Variance = SpinEdit(this, "RVLSpinEdit_Variance", 0, 1, 3, 96, 98);
  RowLabel(this, "Label_Ratio", "Ratio:", 200, 98);
  RVLSpinEdit_Ratio = SpinEdit(this, "RVLSpinEdit_Ratio", 0, 1, 3, 290, 98);
  MediaSeparator(this, 126);
  RowLabel(this, "Label_AaLevel", "AA Level:", 8, 132);
  RVLSpinEdit_AaLevel = SpinEdit(this, "RVLSpinEdit_AaLevel", 1, 9, 0, 96, 132);
  RVLSpinEdit_AaLevel->SetValue(1);
  RowLabel(this, "Label_AaThreshold", "AA Threshold:", 200, 132);
  RVLSpinEdit_AaThreshold = SpinEdit(this, "RVLSpinEdit_AaThreshold", 0, 1, 3, 290, 132);
  MediaSeparator(this, 160);
  FEmissionRow =
      ColourRow(this, "Label_Emission", "Emission:", "RVLSpinEdit_Emission_Red",
                "RVLSpinEdit_Emission_Green", "RVLSpinEdit_Emission_Blue", "Panel_Emission", 168);
  FAbsorptionRow = ColourRow(this, "Label_Absorption", "Absorption:", "RVLSpinEdit_Absorption_Red",
                             "RVLSpinEdit_Absorption_Green", "RVLSpinEdit_Absorption_Blue",
                             "Panel_Absorption", 200);
  RVLSpinEdit_Emission_Red = FEmissionRow.Red;
  RVLSpinEdit_Emission_Green = FEmissionRow.Green;
  RVLSpinEdit_Emission_Blue = FEmissionRow.Blue;
  Panel_Emission = FEmissionRow.Panel;
  RVLSpinEdit_Absorption_Red = FAbsorptionRow.Red;
  RVLSpinEdit_Absorption_Green = FAbsorptionRow.Green;
  RVLSpinEdit_Absorption_Blue = FAbsorptionRow.Blue;
  Panel_Absorption = FAbsorptionRow.Panel;

  // Only the user's choice reports a change; setting the index in a load does not.
  connect(ComboBox_SamplingMethod, &QComboBox::activated, this,
          [this] { ComboBox_SamplingMethodChange(ComboBox_SamplingMethod); });
  RVLSpinEdit_Intervals->OnChanged = [this](QObject *S) { RVLSpinEdit_IntervalsChanged(S); };
  RVLSpinEdit_SamplesMin->OnChanged = [this](QObject *S) { RVLSpinEdit_SamplesMinChanged(S); };
  RVLSpinEdit_SamplesMax->OnChanged = [this](QObject *S) { RVLSpinEdit_SamplesMaxChanged(S); };
  RVLSpinEdit_AaLevel->OnChanged = [this](QObject *S) { RVLSpinEdit_AaLevelChanged(S); };
  RVLSpinEdit_Confidence->OnChanged = [this](QObject *S) { RVLSpinEdit_ConfidenceChanged(S); };
  RVLSpinEdit_Variance->OnChanged = [this](QObject *S) { RVLSpinEdit_VarianceChanged(S); };
  RVLSpinEdit_Ratio->OnChanged = [this](QObject *S) { RVLSpinEdit_RatioChanged(S); };
  RVLSpinEdit_AaThreshold->OnChanged = [this](QObject *S) { RVLSpinEdit_AaThresholdChanged(S); };
  // A colour is committed as a whole, so its three edits share one handler, whichever channel that
  // handler is named after. OnChanged commits to the media, while OnChange only repaints the
  // panel.
  for (TRVLSpinEdit *Edit : {FAbsorptionRow.Red, FAbsorptionRow.Green, FAbsorptionRow.Blue}) {
    Edit->OnChanged = [this](QObject *S) { RVLSpinEdit_Absorption_RedChanged(S); };
    Edit->OnChange = [this](QObject *S) { RVLSpinEdit_Absorption_BlueChange(S); };
  }
  for (TRVLSpinEdit *Edit : {FEmissionRow.Red, FEmissionRow.Green, FEmissionRow.Blue}) {
    Edit->OnChanged = [this](QObject *S) { RVLSpinEdit_Emission_RedChanged(S); };
    Edit->OnChange = [this](QObject *S) { RVLSpinEdit_Emission_RedChange(S); };
  }
  Panel_Absorption->OnClick = [this](QObject *S) { Panel_AbsorptionClick(S); };
  Panel_Emission->OnClick = [this](QObject *S) { Panel_EmissionClick(S); };
}

TRVLMediaDialogForm::~TRVLMediaDialogForm() = default;

void TRVLMediaDialogForm::Edit(PPersistent *Target) {
  Media = dynamic_cast<PMedia *>(Target);
  RVL_CHECK_TEXT(Media != nullptr, "Media != NULL");
  LoadMedia();
}

void TRVLMediaDialogForm::Reload() {
  RVL_CHECK_TEXT(Media != nullptr, "Media != NULL");
  LoadMedia();
}

void TRVLMediaDialogForm::LoadMedia() {
  // Raised for the whole load so that a callback fired by SetValue() cannot push a command or
  // write a half-loaded set of controls back to the media.
  Loading = true;
  RVLSpinEdit_Intervals->SetValue(Media->Intervals());
  RVLSpinEdit_SamplesMin->SetValue(Media->SamplesMin());
  RVLSpinEdit_SamplesMax->SetValue(Media->SamplesMax());
  RVLSpinEdit_Confidence->SetValue(Media->Confidence());
  RVLSpinEdit_Variance->SetValue(Media->Variance());
  RVLSpinEdit_Ratio->SetValue(Media->Ratio());
  RVLSpinEdit_AaThreshold->SetValue(Media->AaThreshold());
  RVLSpinEdit_AaLevel->SetValue(Media->AaLevel());
  FAbsorptionRow.Show(Media->Absorption);
  FEmissionRow.Show(Media->Emission);
  // The panels are painted explicitly because the preview handlers do nothing while Loading is
  // set.
  FAbsorptionRow.Paint(Media->Absorption);
  FEmissionRow.Paint(Media->Emission);
  // The item index is the method's numeric value, so the order of the items must follow the enum:
  // value 0 selects "Method 1".
  ComboBox_SamplingMethod->setCurrentIndex(Media->SamplingMethod());
  Loading = false;
}

void TRVLMediaDialogForm::ComboBox_SamplingMethodChange(QObject *) {
  if (Media == nullptr || Loading)
    return;
  PMedia *Target = Media;
  // The old method must be read before the setter runs at the end; the combo box already shows the
  // new one.
  auto *Command = new TRVLCommand(Target);
  Command->Code = MediaMethod;
  Command->Method = Target->SamplingMethod();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetSamplingMethod(
      static_cast<PMedia::Sampling_Method>(ComboBox_SamplingMethod->currentIndex()));
}

// Code must be one of 3 to 6, as any other yields a null member pointer. Either sample code saves
// both counts, because Restore() writes both back.
void TRVLMediaDialogForm::MediaIntegerChanged(std::uint8_t Code, TRVLSpinEdit *Control) {
  if (Media == nullptr || Loading)
    return;
  PMedia *Target = Media;
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  if (Code == MediaSamplesMin || Code == MediaSamplesMax) {
    Command->Count = Target->SamplesMin();
    Command->CountMax = Target->SamplesMax();
  } else
    Command->Count = (Target->*MediaIntGetter(Code))();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  const int Written = static_cast<int>(Control->GetValue());
  switch (Code) {
  case MediaSamplesMin:
    Target->SetSamplesMin(Written);
    break;
  case MediaSamplesMax:
    Target->SetSamplesMax(Written);
    break;
  default:
    (Target->*MediaIntSetter(Code))(Written);
  }
}

// Code must be one of 7 to 10. Only Value[0] is filled, matching what Restore() swaps.
void TRVLMediaDialogForm::MediaFloatChanged(std::uint8_t Code, TRVLSpinEdit *Control) {
  if (Media == nullptr || Loading)
    return;
  PMedia *Target = Media;
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  Command->Value[0] = (Target->*MediaFloatGetter(Code))();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  (Target->*MediaFloatSetter(Code))(static_cast<float>(Control->GetValue()));
}

void TRVLMediaDialogForm::RVLSpinEdit_IntervalsChanged(QObject *) {
  MediaIntegerChanged(MediaIntervals, RVLSpinEdit_Intervals);
}
void TRVLMediaDialogForm::RVLSpinEdit_SamplesMinChanged(QObject *) {
  MediaIntegerChanged(MediaSamplesMin, RVLSpinEdit_SamplesMin);
}
void TRVLMediaDialogForm::RVLSpinEdit_SamplesMaxChanged(QObject *) {
  MediaIntegerChanged(MediaSamplesMax, RVLSpinEdit_SamplesMax);
}
void TRVLMediaDialogForm::RVLSpinEdit_AaLevelChanged(QObject *) {
  MediaIntegerChanged(MediaAaLevel, RVLSpinEdit_AaLevel);
}
void TRVLMediaDialogForm::RVLSpinEdit_ConfidenceChanged(QObject *) {
  MediaFloatChanged(MediaConfidence, RVLSpinEdit_Confidence);
}
void TRVLMediaDialogForm::RVLSpinEdit_VarianceChanged(QObject *) {
  MediaFloatChanged(MediaVariance, RVLSpinEdit_Variance);
}
void TRVLMediaDialogForm::RVLSpinEdit_RatioChanged(QObject *) {
  MediaFloatChanged(MediaRatio, RVLSpinEdit_Ratio);
}
void TRVLMediaDialogForm::RVLSpinEdit_AaThresholdChanged(QObject *) {
  MediaFloatChanged(MediaAaThreshold, RVLSpinEdit_AaThreshold);
}

void TRVLMediaDialogForm::MediaColourChanged(std::uint8_t Code) {
  if (Media == nullptr || Loading)
    return;
  PMedia *Target = Media;
  PColor &Colour = Code == MediaAbsorption ? Target->Absorption : Target->Emission;
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  // Colour refers to the media's live member, so its components are copied out before Store()
  // overwrites them. Changing red from 0.2 to 0.6 with green and blue at 0.1 saves 0.2, 0.1, 0.1
  // and stores 0.6, 0.1, 0.1.
  ReadColour(Colour, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  (Code == MediaAbsorption ? FAbsorptionRow : FEmissionRow).Store(Colour);
}

void TRVLMediaDialogForm::RVLSpinEdit_Absorption_RedChanged(QObject *) {
  MediaColourChanged(MediaAbsorption);
}
void TRVLMediaDialogForm::RVLSpinEdit_Emission_RedChanged(QObject *) {
  MediaColourChanged(MediaEmission);
}

void TRVLMediaDialogForm::RVLSpinEdit_Absorption_BlueChange(QObject *) {
  if (Media == nullptr || Loading)
    return;
  // Paints from the three edits alone; the media keeps its colour until the commit.
  FAbsorptionRow.Preview();
}

void TRVLMediaDialogForm::RVLSpinEdit_Emission_RedChange(QObject *) {
  if (Media == nullptr || Loading)
    return;
  FEmissionRow.Preview();
}

void TRVLMediaDialogForm::MediaPanelClick(std::uint8_t Code) {
  if (Media == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  const TColorRow &Row = Code == MediaAbsorption ? FAbsorptionRow : FEmissionRow;
  // The choice starts from the panel's present colour; a false result returns before a command
  // exists or the media changes.
  TColor Chosen = QColorToTColor(Row.Panel->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PMedia *Target = Media;
  PColor &Colour = Code == MediaAbsorption ? Target->Absorption : Target->Emission;
  Row.Panel->SetColor(TColorToQColor(Chosen));
  auto *Command = new TRVLCommand(Target);
  Command->Code = Code;
  ReadColour(Colour, Command->Value);
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  // Show() sets the three edits, whose callbacks could otherwise push a second command for the
  // same choice. The panel already has its colour from SetColor(), so it needs no preview.
  Loading = true;
  TColorToPColor(Chosen, Colour);
  Row.Show(Colour);
  Loading = false;
}

void TRVLMediaDialogForm::Panel_AbsorptionClick(QObject *) { MediaPanelClick(MediaAbsorption); }
void TRVLMediaDialogForm::Panel_EmissionClick(QObject *) { MediaPanelClick(MediaEmission); }

} // namespace RVL
