/*
 * Edits a scene's radiosity settings live through a modal form. Edit finds the radiosity, copies
 * its values into a command and then loads the controls; from there each control's event leads to
 * a handler that writes the one setting it belongs to. The command must be taken before the
 * controls are loaded, because loading already fires some of those handlers. FormClose gives the
 * command to the shared base code, which restores it on a cancel or pushes it for undo on an
 * acceptance. FRadiosity is the state the handlers share, and while it is null they do nothing.
 */
#include "RVLRadiosityDialogForm.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace RVL {

// Takes the snapshot by reading the settings through their getters. The pointer is checked before
// the reference is formed, and this is also where Edit ends up when it was given an object that is
// not a radiosity.
TRVLRadiosityDialogForm::TRVLCommand::TRVLCommand(PRadiosity *ARadiosity) : Radiosity(ARadiosity) {
  RVL_CHECK_TEXT(Radiosity != nullptr, "Radiosity != NULL");
  const PRadiosity &R = *Radiosity;
  SaveFileName = R.SaveFileName();
  LoadFileName = R.LoadFileName();
  NormalFlag = R.NormalFlag();
  MediaFlag = R.MediaFlag();
  AlwaysSampleFlag = R.AlwaysSampleFlag();
  SaveToFileFlag = R.SaveToFileFlag();
  LoadFromFileFlag = R.LoadFromFileFlag();
  Count = R.Count();
  RecursionLimit = R.RecursionLimit();
  NearestCount = R.NearestCount();
  AdcBailout = R.AdcBailout();
  Brightness = R.Brightness();
  ErrorBound = R.ErrorBound();
  GrayThreshold = R.GrayThreshold();
  LowErrorFactor = R.LowErrorFactor();
  MaxSample = R.MaxSample();
  MinimumReuse = R.MinimumReuse();
  PretraceEnd = R.PretraceEnd();
  PretraceStart = R.PretraceStart();
}

TRVLRadiosityDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swaps rather than copies, so the same command serves undo and redo. If Count was 35 at Edit and
// 100 after it, the first call sets 35 and keeps 100, and the next call sets 100 and keeps 35. A
// setting added to the constructor needs its swap here too, or Cancel would leave it changed.
void TRVLRadiosityDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Radiosity != nullptr, "Radiosity != NULL");
  PRadiosity &R = *Radiosity;
  PopupSwapValue(R, SaveFileName, &PRadiosity::SaveFileName, &PRadiosity::SetSaveFileName);
  PopupSwapValue(R, LoadFileName, &PRadiosity::LoadFileName, &PRadiosity::SetLoadFileName);
  PopupSwapValue(R, NormalFlag, &PRadiosity::NormalFlag, &PRadiosity::SetNormalFlag);
  PopupSwapValue(R, MediaFlag, &PRadiosity::MediaFlag, &PRadiosity::SetMediaFlag);
  PopupSwapValue(R, AlwaysSampleFlag, &PRadiosity::AlwaysSampleFlag,
                 &PRadiosity::SetAlwaysSampleFlag);
  PopupSwapValue(R, SaveToFileFlag, &PRadiosity::SaveToFileFlag, &PRadiosity::SetSaveToFileFlag);
  PopupSwapValue(R, LoadFromFileFlag, &PRadiosity::LoadFromFileFlag,
                 &PRadiosity::SetLoadFromFileFlag);
  PopupSwapValue(R, Count, &PRadiosity::Count, &PRadiosity::SetCount);
  PopupSwapValue(R, RecursionLimit, &PRadiosity::RecursionLimit, &PRadiosity::SetRecursionLimit);
  PopupSwapValue(R, NearestCount, &PRadiosity::NearestCount, &PRadiosity::SetNearestCount);
  PopupSwapValue(R, AdcBailout, &PRadiosity::AdcBailout, &PRadiosity::SetAdcBailout);
  PopupSwapValue(R, Brightness, &PRadiosity::Brightness, &PRadiosity::SetBrightness);
  PopupSwapValue(R, ErrorBound, &PRadiosity::ErrorBound, &PRadiosity::SetErrorBound);
  PopupSwapValue(R, GrayThreshold, &PRadiosity::GrayThreshold, &PRadiosity::SetGrayThreshold);
  PopupSwapValue(R, LowErrorFactor, &PRadiosity::LowErrorFactor, &PRadiosity::SetLowErrorFactor);
  PopupSwapValue(R, MaxSample, &PRadiosity::MaxSample, &PRadiosity::SetMaxSample);
  PopupSwapValue(R, MinimumReuse, &PRadiosity::MinimumReuse, &PRadiosity::SetMinimumReuse);
  PopupSwapValue(R, PretraceEnd, &PRadiosity::PretraceEnd, &PRadiosity::SetPretraceEnd);
  PopupSwapValue(R, PretraceStart, &PRadiosity::PretraceStart, &PRadiosity::SetPretraceStart);
  // Sent once after all the swaps, so whoever is notified finds the full set of values in place
  // and not a mixture.
  if (Dialog != nullptr)
    Dialog->NotifyChange(Radiosity, false);
}

// Creates the controls, lays them out and attaches the handlers last. FRadiosity is still null
// throughout, so nothing that happens during construction can reach a radiosity.
TRVLRadiosityDialogForm::TRVLRadiosityDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLRadiosityDialogForm"));
  setWindowTitle(QStringLiteral("Radiosity"));
  // The limits given here bound what the user can enter. The fields created with 0 decimals are
  // the ones RadiosityChanged converts to int.
  BrightnessSpinEdit = NewSpinEdit("BrightnessSpinEdit", 0, 100, 3);
  CountSpinEdit = NewSpinEdit("CountSpinEdit", 1, 1600, 0);
  GrayThresholdSpinEdit = NewSpinEdit("GrayThresholdSpinEdit", 0, 1, 3);
  MinimumReuseSpinEdit = NewSpinEdit("MinimumReuseSpinEdit", 0, 1, 3);
  NormalCheckBox = NewCheckBox("NormalCheckBox", QStringLiteral("Normal"));
  MediaCheckBox = NewCheckBox("MediaCheckBox", QStringLiteral("Media"));
  AlwaysSampleCheckBox = NewCheckBox("AlwaysSampleCheckBox", QStringLiteral("Always Sample"));
  // Set before the handlers are attached; Edit later replaces it with the stored flag.
  AlwaysSampleCheckBox->setChecked(true);
  AdcBailoutSpinEdit = NewSpinEdit("AdcBailoutSpinEdit", 0, 100, 3);
  ErrorBoundSpinEdit = NewSpinEdit("ErrorBoundSpinEdit", 0, 10, 3);
  LowErrorFactorSpinEdit = NewSpinEdit("LowErrorFactorSpinEdit", 0, 1, 3);
  NearestCountSpinEdit = NewSpinEdit("NearestCountSpinEdit", 1, 20, 0);
  RecursionLimitSpinEdit = NewSpinEdit("RecursionLimitSpinEdit", 0, 20, 0);
  MaxSampleSpinEdit = NewSpinEdit("MaxSampleSpinEdit", 0, 10, 3);
  PretraceEndSpinEdit = NewSpinEdit("PretraceEndSpinEdit", 0, 1, 3);
  PretraceStartSpinEdit = NewSpinEdit("PretraceStartSpinEdit", 0, 1, 3);
  CheckBox_Radiosity_LoadFromFile =
      NewCheckBox("CheckBox_Radiosity_LoadFromFile", QStringLiteral("Load From File"));
  RVLButtonEdit_Radiosity_LoadFromFile = NewButtonEdit("RVLButtonEdit_Radiosity_LoadFromFile");
  CheckBox_Radiosity_SaveToFile =
      NewCheckBox("CheckBox_Radiosity_SaveToFile", QStringLiteral("Save To File"));
  RVLButtonEdit_Radiosity_SaveToFile = NewButtonEdit("RVLButtonEdit_Radiosity_SaveToFile");
  // Both file fields start disabled to match their unticked boxes. Loading a flag that is false
  // causes no toggle, so without this the field would stay enabled beside an empty box.
  for (TRVLButtonEdit *Field :
       {RVLButtonEdit_Radiosity_LoadFromFile, RVLButtonEdit_Radiosity_SaveToFile}) {
    Field->setEnabled(false);
    Field->SetButtonEnabled(false);
  }

  auto *Grid = new QGridLayout;
  // Puts the label in Column and the control in the column to its right: "ADC:" with column 2
  // takes columns 2 and 3 of row 0. A null text leaves the label cell empty, which lines the check
  // boxes up under the fields.
  auto Place = [&](const char *Text, QWidget *Control, int Row, int Column) {
    if (Text != nullptr)
      Grid->addWidget(NewLabel(QString::fromLatin1(Text)), Row, Column);
    Grid->addWidget(Control, Row, Column + 1);
  };
  Place("Brightness:", BrightnessSpinEdit, 0, 0);
  Place("Count:", CountSpinEdit, 1, 0);
  Place("Gray Threshold:", GrayThresholdSpinEdit, 2, 0);
  Place("Minimum Reuse:", MinimumReuseSpinEdit, 3, 0);
  Place(nullptr, NormalCheckBox, 4, 0);
  Place(nullptr, MediaCheckBox, 5, 0);
  Place(nullptr, AlwaysSampleCheckBox, 6, 0);
  Place("ADC:", AdcBailoutSpinEdit, 0, 2);
  Place("Error Bound:", ErrorBoundSpinEdit, 1, 2);
  Place("Low error factor:", LowErrorFactorSpinEdit, 2, 2);
  Place("Nearest Count:", NearestCountSpinEdit, 3, 2);
  Place("Recursion Limit:", RecursionLimitSpinEdit, 4, 2);
  Place("Max Sample:", MaxSampleSpinEdit, 5, 2);
  Place("Pretrace End:", PretraceEndSpinEdit, 6, 2);
  Place("Pretrace Start:", PretraceStartSpinEdit, 7, 2);
  Grid->addWidget(CheckBox_Radiosity_LoadFromFile, 8, 0);
  // Spans columns 1 to 3, so the file name gets the width of three columns beside its check box.
  Grid->addWidget(RVLButtonEdit_Radiosity_LoadFromFile, 8, 1, 1, 3);
  Grid->addWidget(CheckBox_Radiosity_SaveToFile, 9, 0);
  Grid->addWidget(RVLButtonEdit_Radiosity_SaveToFile, 9, 1, 1, 3);
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addStretch(1);
  Layout->addWidget(MakeButtons(TButtons::OkCancelHelp));
  setFixedSize(424, 409);

  // PretraceStartSpinEdit is left out of this list on purpose: it is hooked to a different event
  // just below.
  for (TRVLSpinEdit *Edit :
       {BrightnessSpinEdit, CountSpinEdit, GrayThresholdSpinEdit, MinimumReuseSpinEdit,
        AdcBailoutSpinEdit, ErrorBoundSpinEdit, LowErrorFactorSpinEdit, NearestCountSpinEdit,
        RecursionLimitSpinEdit, MaxSampleSpinEdit, PretraceEndSpinEdit})
    Edit->OnChanged = [this](QObject *Sender) { RadiosityChanged(Sender); };
  // The pretrace start writes on every change of its value, the one set at loading included.
  PretraceStartSpinEdit->OnChange = [this](QObject *Sender) { RadiosityChanged(Sender); };
  for (TRVLButtonEdit *Field :
       {RVLButtonEdit_Radiosity_LoadFromFile, RVLButtonEdit_Radiosity_SaveToFile})
    Field->OnChanged = [this](QObject *Sender) { RadiosityChanged(Sender); };
  // toggled fires for setChecked as well as for a click, but only when the state really changes.
  // Box is captured by value because the loop variable is gone by the time the handler runs.
  for (QCheckBox *Box : {NormalCheckBox, MediaCheckBox, AlwaysSampleCheckBox})
    connect(Box, &QCheckBox::toggled, this, [this, Box](bool) { RadiosityChanged(Box); });
  // Both file boxes share one handler, which tells them apart by the pointer passed in.
  for (QCheckBox *Box : {CheckBox_Radiosity_LoadFromFile, CheckBox_Radiosity_SaveToFile})
    connect(Box, &QCheckBox::toggled, this,
            [this, Box](bool) { CheckBox_Radiosity_LoadFromFileClick(Box); });
  RVLButtonEdit_Radiosity_LoadFromFile->OnButtonClick = [this](QObject *) { OpenDialogClick(); };
  RVLButtonEdit_Radiosity_SaveToFile->OnButtonClick = [this](QObject *) { SaveDialogClick(); };
}

TRVLRadiosityDialogForm::~TRVLRadiosityDialogForm() = default;

// Starts the edit, once per form: FRadiosity is not reset after a successful Edit, so a second
// call on the same form fails the first check.
void TRVLRadiosityDialogForm::Edit(PPersistent *APersistent) {
  RVL_CHECK_TEXT(FRadiosity == nullptr, "FRadiosity == NULL");
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  // Gives null for an object of another type; the command's constructor then fails before any
  // control is loaded.
  FRadiosity = dynamic_cast<PRadiosity *>(APersistent);
  // Has to come before SetRadiosity, whose control updates write back into the radiosity. A
  // snapshot taken afterwards would hold those written values instead of the original ones.
  Command = std::make_unique<TRVLCommand>(FRadiosity);
  SetRadiosity();
}

// Copies the settings into the controls. Handlers that fire meanwhile write only the setting of
// their own control, so a control not yet loaded cannot overwrite a stored value.
void TRVLRadiosityDialogForm::SetRadiosity() {
  const PRadiosity &R = *FRadiosity;
  BrightnessSpinEdit->SetValue(R.Brightness());
  CountSpinEdit->SetValue(R.Count());
  GrayThresholdSpinEdit->SetValue(R.GrayThreshold());
  MaxSampleSpinEdit->SetValue(R.MaxSample());
  MinimumReuseSpinEdit->SetValue(R.MinimumReuse());
  ErrorBoundSpinEdit->SetValue(R.ErrorBound());
  LowErrorFactorSpinEdit->SetValue(R.LowErrorFactor());
  NearestCountSpinEdit->SetValue(R.NearestCount());
  RecursionLimitSpinEdit->SetValue(R.RecursionLimit());
  AdcBailoutSpinEdit->SetValue(R.AdcBailout());
  MediaCheckBox->setChecked(R.MediaFlag());
  NormalCheckBox->setChecked(R.NormalFlag());
  AlwaysSampleCheckBox->setChecked(R.AlwaysSampleFlag());
  PretraceEndSpinEdit->SetValue(R.PretraceEnd());
  PretraceStartSpinEdit->SetValue(R.PretraceStart());
  // A change of state here runs CheckBox_Radiosity_LoadFromFileClick, which also enables the
  // matching file field. When the state does not change, the field keeps the disabled state from
  // the constructor.
  CheckBox_Radiosity_LoadFromFile->setChecked(R.LoadFromFileFlag());
  CheckBox_Radiosity_SaveToFile->setChecked(R.SaveToFileFlag());
  // The names are loaded even when their boxes are off, so ticking a box later brings back the
  // stored name.
  RVLButtonEdit_Radiosity_SaveToFile->SetCaption(QString::fromStdString(R.SaveFileName()));
  RVLButtonEdit_Radiosity_LoadFromFile->SetCaption(QString::fromStdString(R.LoadFileName()));
}

// Finds the setting by comparing Sender with the controls and writes that one. A sender that
// matches none of them is ignored.
void TRVLRadiosityDialogForm::RadiosityChanged(QObject *Sender) {
  if (FRadiosity == nullptr)
    return;
  PRadiosity &R = *FRadiosity;
  // The cast is valid only for a spin edit. It sits in a lambda so that it runs just in the
  // branches that have already matched Sender to one; the check box and file branches never call
  // it.
  auto Value = [Sender] { return static_cast<TRVLSpinEdit *>(Sender)->GetValue(); };
  // Truncates toward zero, which loses nothing for a whole number.
  auto Int = [&Value] { return static_cast<int>(Value()); };
  auto Float = [&Value] { return static_cast<float>(Value()); };
  if (Sender == BrightnessSpinEdit)
    R.SetBrightness(Float());
  else if (Sender == CountSpinEdit)
    R.SetCount(Int());
  else if (Sender == GrayThresholdSpinEdit)
    R.SetGrayThreshold(Float());
  else if (Sender == MinimumReuseSpinEdit)
    R.SetMinimumReuse(Float());
  else if (Sender == AdcBailoutSpinEdit)
    R.SetAdcBailout(Float());
  else if (Sender == ErrorBoundSpinEdit)
    R.SetErrorBound(Float());
  else if (Sender == LowErrorFactorSpinEdit)
    R.SetLowErrorFactor(Float());
  else if (Sender == NearestCountSpinEdit)
    R.SetNearestCount(Int());
  else if (Sender == RecursionLimitSpinEdit)
    R.SetRecursionLimit(Int());
  else if (Sender == MaxSampleSpinEdit)
    R.SetMaxSample(Float());
  else if (Sender == PretraceEndSpinEdit)
    R.SetPretraceEnd(Float());
  else if (Sender == PretraceStartSpinEdit)
    R.SetPretraceStart(Float());
  else if (Sender == NormalCheckBox)
    R.SetNormalFlag(NormalCheckBox->isChecked());
  else if (Sender == MediaCheckBox)
    R.SetMediaFlag(MediaCheckBox->isChecked());
  else if (Sender == AlwaysSampleCheckBox)
    R.SetAlwaysSampleFlag(AlwaysSampleCheckBox->isChecked());
  else if (Sender == RVLButtonEdit_Radiosity_LoadFromFile)
    R.SetLoadFileName(RVLButtonEdit_Radiosity_LoadFromFile->text().trimmed().toStdString());
  else if (Sender == RVLButtonEdit_Radiosity_SaveToFile)
    R.SetSaveFileName(RVLButtonEdit_Radiosity_SaveToFile->text().trimmed().toStdString());
}

// Writes the flag of the box that changed, then sets the enabling of both fields from both boxes.
// Writing both flags instead would go wrong during loading: ticking the load box would store the
// save box's old state before its own flag had been read.
void TRVLRadiosityDialogForm::CheckBox_Radiosity_LoadFromFileClick(QObject *Sender) {
  if (FRadiosity == nullptr)
    return;
  if (Sender == CheckBox_Radiosity_LoadFromFile)
    FRadiosity->SetLoadFromFileFlag(CheckBox_Radiosity_LoadFromFile->isChecked());
  else if (Sender == CheckBox_Radiosity_SaveToFile)
    FRadiosity->SetSaveToFileFlag(CheckBox_Radiosity_SaveToFile->isChecked());
  const bool Load = CheckBox_Radiosity_LoadFromFile->isChecked();
  const bool Save = CheckBox_Radiosity_SaveToFile->isChecked();
  // The field and its browse button are switched separately, so the two calls must stay together
  // for each field.
  RVLButtonEdit_Radiosity_LoadFromFile->setEnabled(Load);
  RVLButtonEdit_Radiosity_LoadFromFile->SetButtonEnabled(Load);
  RVLButtonEdit_Radiosity_SaveToFile->setEnabled(Save);
  RVLButtonEdit_Radiosity_SaveToFile->SetButtonEnabled(Save);
}

// The browse result is stored by calling the change handler directly, so the radiosity gets the
// chosen name without relying on SetCaption to raise an event. A dismissed dialog changes nothing.
void TRVLRadiosityDialogForm::OpenDialogClick() {
  if (BrowsePopupFile(Dialog(), false, RVLButtonEdit_Radiosity_LoadFromFile))
    RadiosityChanged(RVLButtonEdit_Radiosity_LoadFromFile);
}

// Works as OpenDialogClick does, with the component's save dialog and the save name.
void TRVLRadiosityDialogForm::SaveDialogClick() {
  if (BrowsePopupFile(Dialog(), true, RVLButtonEdit_Radiosity_SaveToFile))
    RadiosityChanged(RVLButtonEdit_Radiosity_SaveToFile);
}

// The snapshot is gone after this call: restored and freed on a cancel, handed to the command
// stack on an acceptance. The trailing space in the prefix separates it from the object's caption.
void TRVLRadiosityDialogForm::FormClose(int ModalResult) {
  CloseWithSnapshot(ModalResult, Command, FRadiosity, "Edit Property radiosity for object ");
}

} // namespace RVL
