#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

namespace RVL {

class PInterior;

// The interior dialog: index of refraction, caustics, dispersion and its samples, fade distance,
// power and colour of one interior, each commit one "Edit Interior" command.
class TRVLInteriorDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 ior, 1 caustics, 2 fade distance, 3 fade power, 4 dispersion,
  // 5 dispersion samples, 6 fade colour; any other code fails "false".
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PInterior *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PInterior *Optical;
    // One float for codes 0-4, red, green and blue for code 6; Samples for code 5.
    float Value[3] = {0, 0, 0};
    std::int32_t Samples = 0;
  };

  explicit TRVLInteriorDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLInteriorDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadInterior();

  void RVLEdit_RefractionIndexChanged(QObject *Sender);
  void RVLSpinEdit_RedChanged(QObject *Sender);
  void RVLSpinEdit_RedChange(QObject *Sender);
  void Panel_FadeColorClick(QObject *Sender);

  TRVLEdit *RVLEdit_RefractionIndex;
  TRVLEdit *RVLEdit_Caustics;
  TRVLEdit *RVLEdit_Dispersion;
  TRVLEdit *RVLEdit_DispersionSamples;
  TRVLEdit *RVLEdit_FadeDistance;
  TRVLEdit *RVLEdit_FadePower;
  TRVLSpinEdit *RVLSpinEdit_Red;
  TRVLSpinEdit *RVLSpinEdit_Green;
  TRVLSpinEdit *RVLSpinEdit_Blue;
  TRVLColorPanel *Panel_FadeColor;

  PInterior *Interior = nullptr;
  bool Loading = false;

private:
  ModifierDialogSupport::TColorRow FFadeRow;
};

} // namespace RVL
