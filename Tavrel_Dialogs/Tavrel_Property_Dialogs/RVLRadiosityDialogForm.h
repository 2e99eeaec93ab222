#pragma once

#include "RVLPropertyPopupForm.h"

#include <string>

namespace RVL {

class PRadiosity;

// The "Radiosity" popup of the scene's radiosity settings and files. Every control writes into
// the radiosity at once; the snapshot taken at Edit goes back on Cancel or is pushed on OK.
class TRVLRadiosityDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Reads every edited field; fails "Radiosity != NULL".
    explicit TRVLCommand(PRadiosity *ARadiosity);
    ~TRVLCommand() override;
    void Restore() override;

    PRadiosity *Radiosity;
    std::string SaveFileName, LoadFileName;
    bool NormalFlag, MediaFlag, AlwaysSampleFlag, SaveToFileFlag, LoadFromFileFlag;
    int Count, RecursionLimit, NearestCount;
    float AdcBailout, Brightness, ErrorBound, GrayThreshold, LowErrorFactor, MaxSample,
        MinimumReuse, PretraceEnd, PretraceStart;
  };

  explicit TRVLRadiosityDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLRadiosityDialogForm() override;

  // Fails "FRadiosity == NULL" and "Command == NULL".
  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;

  void RadiosityChanged(QObject *Sender);
  void CheckBox_Radiosity_LoadFromFileClick(QObject *Sender);
  void OpenDialogClick();
  void SaveDialogClick();

  PRadiosity *Radiosity() const { return FRadiosity; }

  TRVLSpinEdit *BrightnessSpinEdit;
  TRVLSpinEdit *CountSpinEdit;
  TRVLSpinEdit *GrayThresholdSpinEdit;
  TRVLSpinEdit *MinimumReuseSpinEdit;
  QCheckBox *NormalCheckBox;
  QCheckBox *MediaCheckBox;
  QCheckBox *AlwaysSampleCheckBox;
  TRVLSpinEdit *AdcBailoutSpinEdit;
  TRVLSpinEdit *ErrorBoundSpinEdit;
  TRVLSpinEdit *LowErrorFactorSpinEdit;
  TRVLSpinEdit *NearestCountSpinEdit;
  TRVLSpinEdit *RecursionLimitSpinEdit;
  TRVLSpinEdit *MaxSampleSpinEdit;
  TRVLSpinEdit *PretraceEndSpinEdit;
  TRVLSpinEdit *PretraceStartSpinEdit;
  QCheckBox *CheckBox_Radiosity_LoadFromFile;
  TRVLButtonEdit *RVLButtonEdit_Radiosity_LoadFromFile;
  QCheckBox *CheckBox_Radiosity_SaveToFile;
  TRVLButtonEdit *RVLButtonEdit_Radiosity_SaveToFile;

private:
  void SetRadiosity();

  PRadiosity *FRadiosity = nullptr;
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
};

} // namespace RVL
