/*
 * Declares a popup form that edits one photon map, and the nested command that holds a copy of its
 * settings for undoing the edit. Edit attaches the map and starts the edit, the control handlers
 * change the map while the form is up, and FormClose settles the snapshot according to how the
 * form was left.
 */
#pragma once

#include "RVLPropertyPopupForm.h"

#include <string>

class QRadioButton;

namespace RVL {

class PPhotonMap;

// The "Photon Map" popup of the scene's photon mapping settings. Every control writes into the
// photon map at once; the snapshot taken at Edit goes back on Cancel or is pushed on OK.
class TRVLPhotonMapDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  // Inside this form the unqualified name TRVLCommand means this class and hides the base form's
  // command of the same name, which is why the Command field below spells out its type in full.
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Reads every edited field; fails "PhotonMap != NULL".
    explicit TRVLCommand(PPhotonMap *APhotonMap);
    ~TRVLCommand() override;
    void Restore() override;

    PPhotonMap *PhotonMap;
    bool SaveToFileFlag, LoadFromFileFlag, UseCountFlag, UseADCBailoutFlag, UseMaxTraceLevelFlag;
    int Count, MaxTraceLevel, MinGather, MaxGather, MaxSteps;
    float Spacing, Factor, Jitter, AdcBailout, AutoStop, PercentIncrease, ExpandMin, Radius,
        RadiusMultiplier, MediaRadius, MediaRadiusMultiplier;
    std::string SaveFileName, LoadFileName;
  };

  explicit TRVLPhotonMapDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLPhotonMapDialogForm() override;

  // Fails "APersistent != NULL" and "FPhotonMap == NULL".
  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;

  void PhotonMapChanged(QObject *Sender);
  void CheckBox_MaxTraceLevelClick();
  void CheckBox_ADCBailoutClick();
  void CheckBox_Photons_LoadFromFileClick(QObject *Sender);
  void OpenDialogClick();
  void SaveDialogClick();

  PPhotonMap *PhotonMap() const { return FPhotonMap; }
  // The downcast holds as long as Command is filled with this form's own TRVLCommand; with no
  // snapshot the result is null.
  TRVLCommand *PendingCommand() const { return static_cast<TRVLCommand *>(Command.get()); }

  QRadioButton *PcountRadioButton;
  TRVLSpinEdit *PcountSpinEdit;
  QRadioButton *PspacingRadioButton;
  TRVLSpinEdit *PspacingSpinEdit;
  TRVLSpinEdit *MinSpinEdit;
  TRVLSpinEdit *MaxSpinEdit;
  TRVLSpinEdit *MaxStepSpinEdit;
  TRVLSpinEdit *FactorSpinEdit;
  TRVLSpinEdit *PercSpinEdit;
  TRVLSpinEdit *MinThresholdSpinEdit;
  TRVLSpinEdit *JitterSpinEdit;
  QCheckBox *CheckBox_MaxTraceLevel;
  TRVLSpinEdit *MaxTraceLevelSpinEdit;
  TRVLSpinEdit *AutoStopSpinEdit;
  QCheckBox *CheckBox_ADCBailout;
  TRVLSpinEdit *AdcBailoutSpinEdit;
  TRVLSpinEdit *RadiusSpinEdit;
  TRVLSpinEdit *RVLSpinEdit_RadiusMultiplier;
  TRVLSpinEdit *RVLSpinEdit_MediaRadius;
  TRVLSpinEdit *RVLSpinEdit_MediaRadiusMultiplier;
  QCheckBox *CheckBox_Photons_LoadFromFile;
  TRVLButtonEdit *RVLButtonEdit_Photons_LoadFromFile;
  QCheckBox *CheckBox_Photons_SaveToFile;
  TRVLButtonEdit *RVLButtonEdit_Photons_SaveToFile;

private:
  void SetPhotonMap();

  PPhotonMap *FPhotonMap = nullptr;
  // Typed as the base command because CloseWithSnapshot takes a reference to a unique_ptr of
  // exactly that type; a unique_ptr of the derived command would not bind to it.
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
};

} // namespace RVL
