#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QComboBox;
class QFrame;

namespace RVL {

class PWaveModifier;

// The wave modifier dialog: noise generator, wave form (with the polynomial wave's exponent,
// enabled only for "poly_wave "), frequency and phase, each commit one "Edit WaveModifier"
// command.
class TRVLWaveModifierDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 phase, 1 exponent, 2 wave form, 3 noise generator, 4 frequency; any
  // other code swaps nothing. Only the stored field that the code names is filled.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PWaveModifier *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PWaveModifier *Optical;
    std::uint8_t NoiseGenerator = 0;
    std::uint8_t WaveForm = 0;
    float Value = 0;
  };

  explicit TRVLWaveModifierDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLWaveModifierDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadWaveModifier();

  void ComboBox_NoiseGeneratorChange(QObject *Sender);
  void ComboBox_WaveFormChange(QObject *Sender);
  void RVLEdit_PolyWaveExponentChanged(QObject *Sender);
  void RVLEdit_FrequencyChanged(QObject *Sender);
  void RVLEdit_PhaseChanged(QObject *Sender);

  QLabel *Label_NoiseGenerator;
  QComboBox *ComboBox_NoiseGenerator;
  QFrame *Bevel6;
  QLabel *Label_WaveForm;
  QComboBox *ComboBox_WaveForm;
  QLabel *Label_PolyWaveExponent;
  TRVLEdit *RVLEdit_PolyWaveExponent;
  QLabel *Label_Frequency;
  TRVLEdit *RVLEdit_Frequency;
  QLabel *Label_Phase;
  TRVLEdit *RVLEdit_Phase;

  PWaveModifier *Modifier = nullptr;
  bool Loading = false;

private:
  void ApplyExponentRule();
  void WaveFloatChanged(std::uint8_t Code, TRVLEdit *Control);
};

} // namespace RVL
