#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QComboBox;

namespace RVL {

class PScattering;

// The scattering dialog: type, eccentricity (only for Henyey-Greenstein), extinction and colour
// of one media's scattering, each commit one "Edit Scattering" command.
class TRVLScatteringDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 the colour, 1 the type, 2 extinction, 3 eccentricity; any other code
  // fails "false".
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PScattering *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    // Red, green and blue for code 0, one float for codes 2 and 3; Type for code 1.
    float Value[3] = {0, 0, 0};
    std::uint8_t Type = 0;
    PScattering *Optical;
  };

  explicit TRVLScatteringDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLScatteringDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadScattering();

  void ComboBox_ScatteringChange(QObject *Sender);
  void RVLSpinEdit_EccentricityChanged(QObject *Sender);
  void RVLSpinEdit_ExtinctionChanged(QObject *Sender);
  void RVLSpinEdit_RedChanged(QObject *Sender);
  void RVLSpinEdit_RedChange(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);

  QComboBox *ComboBox_Scattering;
  QLabel *Label_Eccentricity;
  TRVLSpinEdit *RVLSpinEdit_Eccentricity;
  TRVLSpinEdit *RVLSpinEdit_Extinction;
  TRVLSpinEdit *RVLSpinEdit_Red;
  TRVLSpinEdit *RVLSpinEdit_Green;
  TRVLSpinEdit *RVLSpinEdit_Blue;
  TRVLColorPanel *Panel_Color;

  PScattering *Scattering = nullptr;
  bool Loading = false;

private:
  // The eccentricity row is enabled exactly for Henyey-Greenstein.
  void ApplyScatteringEnableRule();
  ModifierDialogSupport::TColorRow FColourRow;
};

} // namespace RVL
