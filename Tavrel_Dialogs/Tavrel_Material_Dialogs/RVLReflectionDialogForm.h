#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class PReflection;

// The reflection dialog: the minimum and maximum reflection colours, the fresnel flag, exponent,
// falloff and metallic of one reflection, each commit one "Edit Reflection" command.
class TRVLReflectionDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 the maximum colour, 1 the minimum colour, 2 the fresnel flag,
  // 3 exponent, 4 falloff, 5 metallic; any other code fails "false".
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PReflection *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    // Red, green and blue for the colours, one float for codes 3-5; Flag for code 2.
    float Value[3] = {0, 0, 0};
    bool Flag = false;
    PReflection *Optical;
  };

  explicit TRVLReflectionDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLReflectionDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadReflection();

  void RVLSpinEdit_Min_RedChanged(QObject *Sender);
  void RVLSpinEdit_Max_RedChanged(QObject *Sender);
  void RVLSpinEdit_Min_RedChange(QObject *Sender);
  void RVLSpinEdit_Max_RedChange(QObject *Sender);
  void Panel_Reflection_MinClick(QObject *Sender);
  void Panel_Reflection_MaxClick(QObject *Sender);
  void CheckBox_Reflection_FresnelClick();
  void RVLFaderSpinEdit_ExponentChanged(QObject *Sender);
  void RVLFaderSpinEdit_FalloffChanged(QObject *Sender);
  void RVLFaderSpinEdit_MetallicChanged(QObject *Sender);

  TRVLSpinEdit *RVLSpinEdit_Min_Red;
  TRVLSpinEdit *RVLSpinEdit_Min_Green;
  TRVLSpinEdit *RVLSpinEdit_Min_Blue;
  TRVLColorPanel *Panel_Reflection_Min;
  TRVLSpinEdit *RVLSpinEdit_Max_Red;
  TRVLSpinEdit *RVLSpinEdit_Max_Green;
  TRVLSpinEdit *RVLSpinEdit_Max_Blue;
  TRVLColorPanel *Panel_Reflection_Max;
  QCheckBox *CheckBox_Reflection_Fresnel;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Exponent;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Falloff;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Metallic;

  PReflection *Reflection = nullptr;
  bool Loading = false;

private:
  void ReflectionColourChanged(std::uint8_t Code);
  void ReflectionPanelClick(std::uint8_t Code);
  void ReflectionFloatChanged(std::uint8_t Code, TRVLFaderSpinEdit *Control);
  ModifierDialogSupport::TColorRow FMinRow;
  ModifierDialogSupport::TColorRow FMaxRow;
};

} // namespace RVL
