/*
 * Edits a photon map live: each field, box or radio button writes its value to the map as it
 * changes, with no separate apply step. Edit stores the map, snapshots its properties in a
 * TRVLCommand and only then fills the controls, because filling them can already run handlers that
 * write to the map. Controls report to PhotonMapChanged or to a check box handler, which also
 * enable or disable the dependent fields. FormClose passes the snapshot on, and Restore exchanges
 * the two file flags between it and the map in an order that respects their setters.
 */
#include "RVLPhotonMapDialogForm.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace RVL {

// Copies the properties by value, so later edits to the map leave the snapshot as it was. A
// property added to the form has to be read here and handled in Restore as well, or undoing would
// miss it.
TRVLPhotonMapDialogForm::TRVLCommand::TRVLCommand(PPhotonMap *APhotonMap) : PhotonMap(APhotonMap) {
  RVL_CHECK_TEXT(PhotonMap != nullptr, "PhotonMap != NULL");
  SaveToFileFlag = PhotonMap->SaveToFileFlag();
  LoadFromFileFlag = PhotonMap->LoadFromFileFlag();
  UseCountFlag = PhotonMap->UseCountFlag();
  UseADCBailoutFlag = PhotonMap->UseADCBailoutFlag();
  UseMaxTraceLevelFlag = PhotonMap->UseMaxTraceLevelFlag();
  Count = PhotonMap->Count();
  MaxTraceLevel = PhotonMap->MaxTraceLevel();
  MinGather = PhotonMap->MinGather();
  MaxGather = PhotonMap->MaxGather();
  MaxSteps = PhotonMap->MaxSteps();
  Spacing = PhotonMap->Spacing();
  Factor = PhotonMap->Factor();
  Jitter = PhotonMap->Jitter();
  AdcBailout = PhotonMap->AdcBailout();
  AutoStop = PhotonMap->AutoStop();
  PercentIncrease = PhotonMap->PercentIncrease();
  ExpandMin = PhotonMap->ExpandMin();
  Radius = PhotonMap->Radius();
  RadiusMultiplier = PhotonMap->RadiusMultiplier();
  MediaRadius = PhotonMap->MediaRadius();
  MediaRadiusMultiplier = PhotonMap->MediaRadiusMultiplier();
  SaveFileName = PhotonMap->SaveFileName();
  LoadFileName = PhotonMap->LoadFileName();
}

TRVLPhotonMapDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLPhotonMapDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(PhotonMap != nullptr, "PhotonMap != NULL");
  PPhotonMap &P = *PhotonMap;
  // The two file flags exclude each other through their setters: both are read first, and the
  // flag to clear is written before the flag to set, so that setting one never wipes the other.
  const bool CurrentSave = P.SaveToFileFlag();
  const bool CurrentLoad = P.LoadFromFileFlag();
  if (SaveToFileFlag) {
    P.SetLoadFromFileFlag(LoadFromFileFlag);
    P.SetSaveToFileFlag(SaveToFileFlag);
  } else {
    P.SetSaveToFileFlag(SaveToFileFlag);
    P.SetLoadFromFileFlag(LoadFromFileFlag);
  }
  // The replaced flags move into the command, so a second Restore reverses the first. With save on
  // and load off in the snapshot, and the opposite in the map, the map ends with save on and load
  // off, and the command now holds save off and load on.
  SaveToFileFlag = CurrentSave;
  LoadFromFileFlag = CurrentLoad;
  PopupSwapValue(P, UseCountFlag, &PPhotonMap::UseCountFlag, &PPhotonMap::SetUseCountFlag);
  PopupSwapValue(P, UseADCBailoutFlag, &PPhotonMap::UseADCBailoutFlag,
                 &PPhotonMap::SetUseADCBailoutFlag);
  PopupSwapValue(P, UseMaxTraceLevelFlag, &PPhotonMap::UseMaxTraceLevelFlag,
                 &PPhotonMap::SetUseMaxTraceLevelFlag);
  PopupSwapValue(P, Count, &PPhotonMap::Count, &PPhotonMap::SetCount);
  PopupSwapValue(P, MaxTraceLevel, &PPhotonMap::MaxTraceLevel, &PPhotonMap::SetMaxTraceLevel);
  PopupSwapValue(P, MinGather, &PPhotonMap::MinGather, &PPhotonMap::SetMinGather);
  PopupSwapValue(P, MaxGather, &PPhotonMap::MaxGather, &PPhotonMap::SetMaxGather);
  PopupSwapValue(P, MaxSteps, &PPhotonMap::MaxSteps, &PPhotonMap::SetMaxSteps);
  PopupSwapValue(P, Spacing, &PPhotonMap::Spacing, &PPhotonMap::SetSpacing);
  PopupSwapValue(P, Factor, &PPhotonMap::Factor, &PPhotonMap::SetFactor);
  PopupSwapValue(P, Jitter, &PPhotonMap::Jitter, &PPhotonMap::SetJitter);
  PopupSwapValue(P, AdcBailout, &PPhotonMap::AdcBailout, &PPhotonMap::SetAdcBailout);
  PopupSwapValue(P, AutoStop, &PPhotonMap::AutoStop, &PPhotonMap::SetAutoStop);
  PopupSwapValue(P, PercentIncrease, &PPhotonMap::PercentIncrease, &PPhotonMap::SetPercentIncrease);
  PopupSwapValue(P, ExpandMin, &PPhotonMap::ExpandMin, &PPhotonMap::SetExpandMin);
  PopupSwapValue(P, Radius, &PPhotonMap::Radius, &PPhotonMap::SetRadius);
  PopupSwapValue(P, RadiusMultiplier, &PPhotonMap::RadiusMultiplier,
                 &PPhotonMap::SetRadiusMultiplier);
  PopupSwapValue(P, MediaRadius, &PPhotonMap::MediaRadius, &PPhotonMap::SetMediaRadius);
  PopupSwapValue(P, MediaRadiusMultiplier, &PPhotonMap::MediaRadiusMultiplier,
                 &PPhotonMap::SetMediaRadiusMultiplier);
  PopupSwapValue(P, SaveFileName, &PPhotonMap::SaveFileName, &PPhotonMap::SetSaveFileName);
  PopupSwapValue(P, LoadFileName, &PPhotonMap::LoadFileName, &PPhotonMap::SetLoadFileName);
  // A command without a dialog still restores the map, but notifies nobody.
  if (Dialog != nullptr)
    Dialog->NotifyChange(PhotonMap, false);
}

TRVLPhotonMapDialogForm::TRVLPhotonMapDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLPhotonMapDialogForm"));
  setWindowTitle(QStringLiteral("Photon Map"));
  PcountRadioButton = new QRadioButton(QStringLiteral("Count"), this);
  PcountRadioButton->setObjectName(QStringLiteral("PcountRadioButton"));
  // Count mode is the starting state, matched by the spacing field being disabled below.
  // SetPhotonMap relies on this pair: checking a button that is already checked emits no signal,
  // so nothing else would set the fields for a map in count mode.
  PcountRadioButton->setChecked(true);
  PcountSpinEdit = NewSpinEdit("PcountSpinEdit", 1, 1000000, 0);
  PspacingRadioButton = new QRadioButton(QStringLiteral("Spacing"), this);
  PspacingRadioButton->setObjectName(QStringLiteral("PspacingRadioButton"));
  PspacingSpinEdit = NewSpinEdit("PspacingSpinEdit", 0, 1000000, 3);
  PspacingSpinEdit->SetEnabled(false);
  MinSpinEdit = NewSpinEdit("MinSpinEdit", 0, 1000000, 0);
  MaxSpinEdit = NewSpinEdit("MaxSpinEdit", 0, 1000000, 0);
  MaxStepSpinEdit = NewSpinEdit("MaxStepSpinEdit", 0, 1000000, 0);
  FactorSpinEdit = NewSpinEdit("FactorSpinEdit", 0, 100, 3);
  PercSpinEdit = NewSpinEdit("PercSpinEdit", 0, 1, 3);
  MinThresholdSpinEdit = NewSpinEdit("MinThresholdSpinEdit", 0, 1000, 3);
  JitterSpinEdit = NewSpinEdit("JitterSpinEdit", 0, 10, 3);
  CheckBox_MaxTraceLevel =
      NewCheckBox("CheckBox_MaxTraceLevel", QStringLiteral("Max Trace Level:"));
  MaxTraceLevelSpinEdit = NewSpinEdit("MaxTraceLevelSpinEdit", 0, 256, 0);
  AutoStopSpinEdit = NewSpinEdit("AutoStopSpinEdit", 0, 1, 3);
  CheckBox_ADCBailout = NewCheckBox("CheckBox_ADCBailout", QStringLiteral("ADC Bailout:"));
  AdcBailoutSpinEdit = NewSpinEdit("AdcBailoutSpinEdit", 0, 1, 3);
  RadiusSpinEdit = NewSpinEdit("RadiusSpinEdit", 0, 1000000, 3);
  RVLSpinEdit_RadiusMultiplier = NewSpinEdit("RVLSpinEdit_RadiusMultiplier", 0, 100, 3);
  RVLSpinEdit_MediaRadius = NewSpinEdit("RVLSpinEdit_MediaRadius", 0, 1000000, 3);
  RVLSpinEdit_MediaRadiusMultiplier = NewSpinEdit("RVLSpinEdit_MediaRadiusMultiplier", 0, 100, 3);
  CheckBox_Photons_LoadFromFile =
      NewCheckBox("CheckBox_Photons_LoadFromFile", QStringLiteral("Load From File"));
  RVLButtonEdit_Photons_LoadFromFile = NewButtonEdit("RVLButtonEdit_Photons_LoadFromFile");
  CheckBox_Photons_SaveToFile =
      NewCheckBox("CheckBox_Photons_SaveToFile", QStringLiteral("Save To File"));
  RVLButtonEdit_Photons_SaveToFile = NewButtonEdit("RVLButtonEdit_Photons_SaveToFile");
  // Both file fields start disabled to match their boxes. For a map with neither file flag set, no
  // box changes during loading, so its handler never runs and this state is what the user sees.
  for (TRVLButtonEdit *Field :
       {RVLButtonEdit_Photons_LoadFromFile, RVLButtonEdit_Photons_SaveToFile}) {
    Field->setEnabled(false);
    Field->SetButtonEnabled(false);
  }

  auto *Grid = new QGridLayout;
  int Row = 0;
  // A heading spans all four columns and moves on to the next row by itself. Row is captured by
  // reference, so the lambdas and the explicit increments below share one counter.
  auto Heading = [&](const char *Text) {
    Grid->addWidget(NewLabel(QString::fromLatin1(Text)), Row++, 0, 1, 4);
  };
  // Fills two columns of the current row without advancing, so that a second pair can sit beside
  // the first at column 2; the caller increments Row afterwards. For example, "Photons:" takes row
  // 0, the count pair row 1 in columns 0 and 1, the spacing pair row 1 in columns 2 and 3, and
  // "Gather:" then lands on row 2.
  auto Pair = [&](QWidget *Left, TRVLSpinEdit *Edit, int Column) {
    Grid->addWidget(Left, Row, Column);
    Grid->addWidget(Edit, Row, Column + 1);
  };
  auto Labelled = [&](const char *Text, TRVLSpinEdit *Edit, int Column) {
    Pair(NewLabel(QString::fromLatin1(Text)), Edit, Column);
  };
  Heading("Photons:");
  Pair(PcountRadioButton, PcountSpinEdit, 0);
  Pair(PspacingRadioButton, PspacingSpinEdit, 2);
  ++Row;
  Heading("Gather:");
  Labelled("Min:", MinSpinEdit, 0);
  Labelled("Max:", MaxSpinEdit, 2);
  ++Row;
  Heading("Media:");
  Labelled("Max Step:", MaxStepSpinEdit, 0);
  Labelled("Factor:", FactorSpinEdit, 2);
  ++Row;
  Heading("Expand Thresholds:");
  Labelled("Perc.", PercSpinEdit, 0);
  Labelled("Min:", MinThresholdSpinEdit, 2);
  ++Row;
  Labelled("Jitter:", JitterSpinEdit, 0);
  ++Row;
  Pair(CheckBox_MaxTraceLevel, MaxTraceLevelSpinEdit, 0);
  Labelled("Auto Stop:", AutoStopSpinEdit, 2);
  ++Row;
  Pair(CheckBox_ADCBailout, AdcBailoutSpinEdit, 0);
  Labelled("Radius:", RadiusSpinEdit, 2);
  ++Row;
  Labelled("Radius Multiplier:", RVLSpinEdit_RadiusMultiplier, 0);
  Labelled("Media Radius:", RVLSpinEdit_MediaRadius, 2);
  ++Row;
  Labelled("Media Radius Multiplier:", RVLSpinEdit_MediaRadiusMultiplier, 0);
  ++Row;
  Heading("File:");
  Grid->addWidget(CheckBox_Photons_LoadFromFile, Row, 0);
  // The increment belongs to the second widget of the row, so the box and its field share it: load
  // is on row 14 and save on row 15, each field spanning columns 1 to 3.
  Grid->addWidget(RVLButtonEdit_Photons_LoadFromFile, Row++, 1, 1, 3);
  Grid->addWidget(CheckBox_Photons_SaveToFile, Row, 0);
  Grid->addWidget(RVLButtonEdit_Photons_SaveToFile, Row++, 1, 1, 3);
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addStretch(1);
  Layout->addWidget(MakeButtons(TButtons::OkCancelHelp));
  setFixedSize(389, 468);

  // A spin edit missing from this list would still show its value, but changes to it would not
  // reach the map. A new one also needs a branch in PhotonMapChanged.
  for (TRVLSpinEdit *Edit :
       {PcountSpinEdit, PspacingSpinEdit, MinSpinEdit, MaxSpinEdit, MaxStepSpinEdit, FactorSpinEdit,
        PercSpinEdit, MinThresholdSpinEdit, JitterSpinEdit, MaxTraceLevelSpinEdit, AutoStopSpinEdit,
        AdcBailoutSpinEdit, RadiusSpinEdit, RVLSpinEdit_RadiusMultiplier, RVLSpinEdit_MediaRadius,
        RVLSpinEdit_MediaRadiusMultiplier})
    Edit->OnChanged = [this](QObject *Sender) { PhotonMapChanged(Sender); };
  for (TRVLButtonEdit *Field :
       {RVLButtonEdit_Photons_LoadFromFile, RVLButtonEdit_Photons_SaveToFile})
    Field->OnChanged = [this](QObject *Sender) { PhotonMapChanged(Sender); };
  for (QRadioButton *Radio : {PcountRadioButton, PspacingRadioButton})
    connect(Radio, &QRadioButton::toggled, this, [this, Radio](bool On) {
      // Switching modes toggles both buttons, one off and one on. Only the one going on is
      // reported; the other would select the mode that is just being left.
      if (On)
        PhotonMapChanged(Radio);
    });
  connect(CheckBox_MaxTraceLevel, &QCheckBox::toggled, this,
          [this](bool) { CheckBox_MaxTraceLevelClick(); });
  connect(CheckBox_ADCBailout, &QCheckBox::toggled, this,
          [this](bool) { CheckBox_ADCBailoutClick(); });
  // The signal carries only the new state, so the lambda captures the box to tell the shared
  // handler which one changed.
  for (QCheckBox *Box : {CheckBox_Photons_LoadFromFile, CheckBox_Photons_SaveToFile})
    connect(Box, &QCheckBox::toggled, this,
            [this, Box](bool) { CheckBox_Photons_LoadFromFileClick(Box); });
  RVLButtonEdit_Photons_LoadFromFile->OnButtonClick = [this](QObject *) { OpenDialogClick(); };
  RVLButtonEdit_Photons_SaveToFile->OnButtonClick = [this](QObject *) { SaveDialogClick(); };
}

TRVLPhotonMapDialogForm::~TRVLPhotonMapDialogForm() = default;

void TRVLPhotonMapDialogForm::Edit(PPersistent *APersistent) {
  RVL_CHECK_TEXT(APersistent != nullptr, "APersistent != NULL");
  // A form accepts one map in its lifetime of editing: a second Edit while FPhotonMap is set fails
  // here. An object that is not a photon map fails the check after the cast.
  RVL_CHECK_TEXT(FPhotonMap == nullptr, "FPhotonMap == NULL");
  FPhotonMap = dynamic_cast<PPhotonMap *>(APersistent);
  RVL_CHECK_TEXT(FPhotonMap != nullptr, "FPhotonMap != NULL");
  // The snapshot has to come before SetPhotonMap, which can alter the map: with both file flags
  // set, loading clears the save flag, and only the command still knows it was on.
  Command = std::make_unique<TRVLCommand>(FPhotonMap);
  SetPhotonMap();
}

void TRVLPhotonMapDialogForm::SetPhotonMap() {
  PPhotonMap &P = *FPhotonMap;
  // For a map in spacing mode, checking the other button runs PhotonMapChanged, which enables the
  // spacing field and disables the count field. That handler returns early without a map, so
  // FPhotonMap must be set before this runs.
  if (P.UseCountFlag())
    PcountRadioButton->setChecked(true);
  else
    PspacingRadioButton->setChecked(true);
  PcountSpinEdit->SetValue(P.Count());
  PspacingSpinEdit->SetValue(P.Spacing());
  MinSpinEdit->SetValue(P.MinGather());
  MaxSpinEdit->SetValue(P.MaxGather());
  MaxStepSpinEdit->SetValue(P.MaxSteps());
  FactorSpinEdit->SetValue(P.Factor());
  PercSpinEdit->SetValue(P.PercentIncrease());
  MinThresholdSpinEdit->SetValue(P.ExpandMin());
  JitterSpinEdit->SetValue(P.Jitter());
  MaxTraceLevelSpinEdit->SetValue(P.MaxTraceLevel());
  AdcBailoutSpinEdit->SetValue(P.AdcBailout());
  RadiusSpinEdit->SetValue(P.Radius());
  AutoStopSpinEdit->SetValue(P.AutoStop());
  RVLButtonEdit_Photons_LoadFromFile->SetCaption(QString::fromStdString(P.LoadFileName()));
  RVLButtonEdit_Photons_SaveToFile->SetCaption(QString::fromStdString(P.SaveFileName()));
  // Setting the load box first runs its handler, which clears the save flag: a photon map that
  // arrives with both flags set opens with only "Load From File" checked.
  CheckBox_Photons_LoadFromFile->setChecked(P.LoadFromFileFlag());
  // The flag is read again from the map here, after the load box's handler may have cleared it. A
  // value fetched before that step could check this box and in turn clear the load flag.
  CheckBox_Photons_SaveToFile->setChecked(P.SaveToFileFlag());
  CheckBox_MaxTraceLevel->setChecked(P.UseMaxTraceLevelFlag());
  CheckBox_ADCBailout->setChecked(P.UseADCBailoutFlag());
  // Set explicitly because toggled is emitted only on a change: a box that is already unchecked
  // stays silent when the flag is off, and its handler would not disable the field.
  MaxTraceLevelSpinEdit->SetEnabled(P.UseMaxTraceLevelFlag());
  AdcBailoutSpinEdit->SetEnabled(P.UseADCBailoutFlag());
  RVLSpinEdit_RadiusMultiplier->SetValue(P.RadiusMultiplier());
  RVLSpinEdit_MediaRadius->SetValue(P.MediaRadius());
  RVLSpinEdit_MediaRadiusMultiplier->SetValue(P.MediaRadiusMultiplier());
}

// Finds the property by comparing the sender with each control; a sender that matches none is
// ignored. Before Edit there is no map, so early reports do nothing. File names lose leading and
// trailing spaces on the way to the map, so " a.ph " is stored as "a.ph", while the text in the
// field is left alone.
void TRVLPhotonMapDialogForm::PhotonMapChanged(QObject *Sender) {
  if (FPhotonMap == nullptr)
    return;
  PPhotonMap &P = *FPhotonMap;
  // The cast is unchecked, so Int and Float may be called only in branches where the sender is
  // known to be a spin edit. Conversion to int drops the fraction, turning 2.7 into 2; the fields
  // read this way are those created with 0 as their last argument.
  auto Int = [](QObject *Edit) {
    return static_cast<int>(static_cast<TRVLSpinEdit *>(Edit)->GetValue());
  };
  auto Float = [](QObject *Edit) {
    return static_cast<float>(static_cast<TRVLSpinEdit *>(Edit)->GetValue());
  };
  if (Sender == PcountSpinEdit)
    P.SetCount(Int(Sender));
  else if (Sender == PspacingSpinEdit)
    P.SetSpacing(Float(Sender));
  else if (Sender == MinSpinEdit)
    P.SetMinGather(Int(Sender));
  else if (Sender == MaxSpinEdit)
    P.SetMaxGather(Int(Sender));
  else if (Sender == MaxStepSpinEdit)
    P.SetMaxSteps(Int(Sender));
  else if (Sender == FactorSpinEdit)
    P.SetFactor(Float(Sender));
  else if (Sender == PercSpinEdit)
    P.SetPercentIncrease(Float(Sender));
  else if (Sender == MinThresholdSpinEdit)
    P.SetExpandMin(Float(Sender));
  else if (Sender == JitterSpinEdit)
    P.SetJitter(Float(Sender));
  else if (Sender == MaxTraceLevelSpinEdit)
    P.SetMaxTraceLevel(Int(Sender));
  else if (Sender == AutoStopSpinEdit)
    P.SetAutoStop(Float(Sender));
  else if (Sender == AdcBailoutSpinEdit)
    P.SetAdcBailout(Float(Sender));
  else if (Sender == RadiusSpinEdit)
    P.SetRadius(Float(Sender));
  else if (Sender == RVLSpinEdit_RadiusMultiplier)
    P.SetRadiusMultiplier(Float(Sender));
  else if (Sender == RVLSpinEdit_MediaRadius)
    P.SetMediaRadius(Float(Sender));
  else if (Sender == RVLSpinEdit_MediaRadiusMultiplier)
    P.SetMediaRadiusMultiplier(Float(Sender));
  else if (Sender == RVLButtonEdit_Photons_LoadFromFile)
    P.SetLoadFileName(RVLButtonEdit_Photons_LoadFromFile->text().trimmed().toStdString());
  else if (Sender == RVLButtonEdit_Photons_SaveToFile)
    P.SetSaveFileName(RVLButtonEdit_Photons_SaveToFile->text().trimmed().toStdString());
  else if (Sender == PcountRadioButton) {
    // Count and spacing are alternatives under a single flag, so exactly one of the two fields is
    // left enabled. The value in the disabled field stays in the map and is there again when the
    // user switches back.
    PcountSpinEdit->SetEnabled(true);
    PspacingSpinEdit->SetEnabled(false);
    P.SetUseCountFlag(true);
  } else if (Sender == PspacingRadioButton) {
    PcountSpinEdit->SetEnabled(false);
    PspacingSpinEdit->SetEnabled(true);
    P.SetUseCountFlag(false);
  }
}

void TRVLPhotonMapDialogForm::CheckBox_MaxTraceLevelClick() {
  if (FPhotonMap == nullptr)
    return;
  FPhotonMap->SetUseMaxTraceLevelFlag(CheckBox_MaxTraceLevel->isChecked());
  // The field follows the flag as the map reports it after the setter, not the box, so it shows
  // what was really stored.
  MaxTraceLevelSpinEdit->SetEnabled(FPhotonMap->UseMaxTraceLevelFlag());
}

void TRVLPhotonMapDialogForm::CheckBox_ADCBailoutClick() {
  if (FPhotonMap == nullptr)
    return;
  // Only the flag changes; the bailout value itself is kept while its field is disabled.
  FPhotonMap->SetUseADCBailoutFlag(CheckBox_ADCBailout->isChecked());
  AdcBailoutSpinEdit->SetEnabled(FPhotonMap->UseADCBailoutFlag());
}

void TRVLPhotonMapDialogForm::CheckBox_Photons_LoadFromFileClick(QObject *Sender) {
  if (FPhotonMap == nullptr)
    return;
  // Checking one box unchecks the other and clears its flag before setting its own, since the
  // setters exclude each other. Unchecking clears just its own flag, so both may be off. Checking
  // save while load is on, for instance, gives load off, then save on.
  auto Exclusive = [this](QCheckBox *Box, QCheckBox *Other, void (PPhotonMap::*Set)(bool),
                          void (PPhotonMap::*SetOther)(bool)) {
    if (Box->isChecked()) {
      {
        // Without the blocker, unchecking the other box would emit toggled and enter this handler
        // again in the middle of the change. The inner braces end the blocking as soon as the box
        // is updated.
        const QSignalBlocker Detached(Other);
        Other->setChecked(false);
      }
      (FPhotonMap->*SetOther)(false);
      (FPhotonMap->*Set)(true);
    } else {
      (FPhotonMap->*Set)(false);
    }
  };
  if (Sender == CheckBox_Photons_LoadFromFile)
    Exclusive(CheckBox_Photons_LoadFromFile, CheckBox_Photons_SaveToFile,
              &PPhotonMap::SetLoadFromFileFlag, &PPhotonMap::SetSaveToFileFlag);
  else if (Sender == CheckBox_Photons_SaveToFile)
    Exclusive(CheckBox_Photons_SaveToFile, CheckBox_Photons_LoadFromFile,
              &PPhotonMap::SetSaveToFileFlag, &PPhotonMap::SetLoadFromFileFlag);
  // Both fields are refreshed whichever box was clicked, because the other box may have been
  // unchecked with its signals blocked and so gets no handler call of its own.
  const bool Save = CheckBox_Photons_SaveToFile->isChecked();
  const bool Load = CheckBox_Photons_LoadFromFile->isChecked();
  RVLButtonEdit_Photons_SaveToFile->setEnabled(Save);
  RVLButtonEdit_Photons_SaveToFile->SetButtonEnabled(Save);
  RVLButtonEdit_Photons_LoadFromFile->setEnabled(Load);
  RVLButtonEdit_Photons_LoadFromFile->SetButtonEnabled(Load);
}

// On success the field is reported by hand, and PhotonMapChanged stores the text it holds at that
// moment. When browsing returns false, nothing is reported from here. SaveDialogClick works the
// same way for the save field, passing true instead of false.
void TRVLPhotonMapDialogForm::OpenDialogClick() {
  if (BrowsePopupFile(Dialog(), false, RVLButtonEdit_Photons_LoadFromFile))
    PhotonMapChanged(RVLButtonEdit_Photons_LoadFromFile);
}

void TRVLPhotonMapDialogForm::SaveDialogClick() {
  if (BrowsePopupFile(Dialog(), true, RVLButtonEdit_Photons_SaveToFile))
    PhotonMapChanged(RVLButtonEdit_Photons_SaveToFile);
}

// The command passed on dates from before the controls were filled, so it covers changes made by
// loading as well as those made by the user.
void TRVLPhotonMapDialogForm::FormClose(int ModalResult) {
  CloseWithSnapshot(ModalResult, Command, FPhotonMap, "Edit Property photon map for object ");
}

} // namespace RVL
