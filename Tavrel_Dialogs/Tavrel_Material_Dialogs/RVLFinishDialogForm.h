#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"

#include <cstdint>

class QCheckBox;
class QLabel;

namespace RVL {

class PFinish;
class TRVLColorPanel;
class TRVLFaderSpinEdit;
class TRVLSpinEdit;

// The finish dialog: ambient colour and multiplier, diffuse, brilliance, phong, phong size,
// specular, roughness, metallic, crand and the energy-conserving flag of one finish. Every commit
// is one "Edit Finish" command; the faders' and spin edits' live changes only recolour the panel.
class TRVLFinishDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores one field of the finish by Code: 0 specular, 1 diffuse, 2 metallic, 3 phong,
  // 4 phong size, 5 brilliance, 6 roughness, 7 crand, 8 the ambient colour, 9 the flag,
  // 10 the multiplier; any other code fails "false".
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PFinish *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PFinish *Optical;
    // One float for the float fields, red, green and blue for the colour, Flag for code 9.
    float Value[3] = {0, 0, 0};
    bool Flag = false;
  };

  explicit TRVLFinishDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLFinishDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadFinish();

  void RVLFaderSpinEdit_SpecularChanged(QObject *Sender);
  void RVLSpinEdit_Ambient_RedChanged(QObject *Sender);
  void RVLSpinEdit_Ambient_RedChange(QObject *Sender);
  void Panel_AmbientClick(QObject *Sender);
  void CheckBox_Conserve_EnergyClick();
  void RVLSpinEdit_Ambient_MultiplierChanged(QObject *Sender);

  TRVLSpinEdit *RVLSpinEdit_Ambient_Red;
  TRVLSpinEdit *RVLSpinEdit_Ambient_Green;
  TRVLSpinEdit *RVLSpinEdit_Ambient_Blue;
  TRVLColorPanel *Panel_Ambient;
  TRVLSpinEdit *RVLSpinEdit_Ambient_Multiplier;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Diffuse;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Brilliance;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Phong;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Phong_Size;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Specular;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Roughness;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Metallic;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Crand;
  QCheckBox *CheckBox_Conserve_Energy;

  PFinish *Finish = nullptr;
  bool Loading = false;

private:
  // The code of a fader, or -1 for none of the eight.
  int FinishFaderCode(QObject *Sender) const;
};

} // namespace RVL
