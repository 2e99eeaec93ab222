#pragma once

#include "RVLPropertyPopupForm.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"

class QComboBox;

namespace RVL {

class PGlobalSettings;
class TRVLColorPanel;

// A colour as the window system holds it: red in the low byte, then green, then blue.
using TPopupColor = unsigned;

// The "Global Settings" popup of the scene's global settings, with the ambient light and the
// iridescence wavelength each edited by three channels and a swatch that opens the colour dialog.
class TRVLGlobalSettingsDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Reads every edited field; fails "GlobalSettings != NULL".
    explicit TRVLCommand(PGlobalSettings *AGlobalSettings);
    // The kernel's colours may throw from their destructors; the command never does.
    ~TRVLCommand() noexcept override;
    void Restore() override;

    PGlobalSettings *GlobalSettings;
    bool HfGray16;
    int NoiseGenerator, Charset, MaxIntersections, MaxTraceLevel, NumberOfWaves;
    float AdcBailout, AssumedGamma;
    PColor IridWavelength, AmbientLight;
  };

  explicit TRVLGlobalSettingsDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLGlobalSettingsDialogForm() override;

  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;

  // Fails "false" for a sender that is none of the form's value controls.
  void GlobalSettingsChanged(QObject *Sender);
  void CharsetComboBoxChange();
  void NoiseGeneratorComboBoxChange();
  void IridRSpinEditChange();
  void AmbRSpinEditChange();
  void IridPanelClick();
  void AmbPanelClick();

  // Each kernel channel is its byte / 255.
  static void TColorToPColor(TPopupColor Color, PColor &Target);
  // Each byte is the kernel channel × 255 rounded and kept within 0 … 255.
  static TPopupColor PColorToTColor(const PColor &Color);

  PGlobalSettings *GlobalSettings() const { return FGlobalSettings; }

  TRVLSpinEdit *AdcBailoutSpinEdit;
  TRVLSpinEdit *AssumedGammaSpinEdit;
  TRVLSpinEdit *NumberOfWavesSpinEdit;
  TRVLSpinEdit *MaxIntersectionsSpinEdit;
  TRVLSpinEdit *MaxTraceLevelSpinEdit;
  QComboBox *CharsetComboBox;
  QComboBox *NoiseGeneratorComboBox;
  QCheckBox *HfGray16CheckBox;
  TRVLSpinEdit *IridRSpinEdit;
  TRVLSpinEdit *IridGSpinEdit;
  TRVLSpinEdit *IridBSpinEdit;
  TRVLColorPanel *IridPanel;
  TRVLSpinEdit *AmbRSpinEdit;
  TRVLSpinEdit *AmbGSpinEdit;
  TRVLSpinEdit *AmbBSpinEdit;
  TRVLColorPanel *AmbPanel;

private:
  void SetGlobalSettings();
  void PanelClick(PColor &Color, TRVLColorPanel *Panel, TRVLSpinEdit *R, TRVLSpinEdit *G,
                  TRVLSpinEdit *B);

  PGlobalSettings *FGlobalSettings = nullptr;
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
};

} // namespace RVL
