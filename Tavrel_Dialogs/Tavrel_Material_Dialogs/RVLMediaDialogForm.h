#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QComboBox;

namespace RVL {

class PMedia;

// The media dialog: sampling method and parameters, anti-aliasing level and threshold, emission
// and absorption of one media, each commit one "Edit Media" command.
class TRVLMediaDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 absorption, 1 emission, 2 sampling method, 3 intervals, 4 minimum
  // samples, 5 maximum samples, 6 anti-aliasing level, 7 confidence, 8 variance, 9 ratio,
  // 10 anti-aliasing threshold; any other code fails "false". Codes 4 and 5 keep both sample
  // counts, because the kernel raises the maximum with the minimum: they restore the minimum,
  // then the maximum, so an undo takes back the raised maximum too.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PMedia *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    // Red, green and blue for the colours, one float for codes 7-10.
    float Value[3] = {0, 0, 0};
    // The method for code 2.
    std::uint8_t Method = 0;
    // The integer for codes 3 and 6, the minimum samples for codes 4 and 5.
    std::int32_t Count = 0;
    // The maximum samples for codes 4 and 5.
    std::int32_t CountMax = 0;
    PMedia *Optical;
  };

  explicit TRVLMediaDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLMediaDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadMedia();

  void ComboBox_SamplingMethodChange(QObject *Sender);
  void RVLSpinEdit_IntervalsChanged(QObject *Sender);
  void RVLSpinEdit_SamplesMinChanged(QObject *Sender);
  void RVLSpinEdit_SamplesMaxChanged(QObject *Sender);
  void RVLSpinEdit_AaLevelChanged(QObject *Sender);
  void RVLSpinEdit_ConfidenceChanged(QObject *Sender);
  void RVLSpinEdit_VarianceChanged(QObject *Sender);
  void RVLSpinEdit_RatioChanged(QObject *Sender);
  void RVLSpinEdit_AaThresholdChanged(QObject *Sender);
  void RVLSpinEdit_Absorption_RedChanged(QObject *Sender);
  void RVLSpinEdit_Emission_RedChanged(QObject *Sender);
  void RVLSpinEdit_Absorption_BlueChange(QObject *Sender);
  void RVLSpinEdit_Emission_RedChange(QObject *Sender);
  void Panel_AbsorptionClick(QObject *Sender);
  void Panel_EmissionClick(QObject *Sender);

  QComboBox *ComboBox_SamplingMethod;
  TRVLSpinEdit *RVLSpinEdit_SamplesMin;
  TRVLSpinEdit *RVLSpinEdit_SamplesMax;
  TRVLSpinEdit *RVLSpinEdit_Intervals;
  TRVLSpinEdit *RVLSpinEdit_Confidence;
  TRVLSpinEdit *RVLSpinEdit_Variance;
  TRVLSpinEdit *RVLSpinEdit_Ratio;
  TRVLSpinEdit *RVLSpinEdit_AaLevel;
  TRVLSpinEdit *RVLSpinEdit_AaThreshold;
  TRVLSpinEdit *RVLSpinEdit_Emission_Red;
  TRVLSpinEdit *RVLSpinEdit_Emission_Green;
  TRVLSpinEdit *RVLSpinEdit_Emission_Blue;
  TRVLColorPanel *Panel_Emission;
  TRVLSpinEdit *RVLSpinEdit_Absorption_Red;
  TRVLSpinEdit *RVLSpinEdit_Absorption_Green;
  TRVLSpinEdit *RVLSpinEdit_Absorption_Blue;
  TRVLColorPanel *Panel_Absorption;

  PMedia *Media = nullptr;
  bool Loading = false;

private:
  void MediaIntegerChanged(std::uint8_t Code, TRVLSpinEdit *Control);
  void MediaFloatChanged(std::uint8_t Code, TRVLSpinEdit *Control);
  void MediaColourChanged(std::uint8_t Code);
  void MediaPanelClick(std::uint8_t Code);
  ModifierDialogSupport::TColorRow FEmissionRow;
  ModifierDialogSupport::TColorRow FAbsorptionRow;
};

} // namespace RVL
