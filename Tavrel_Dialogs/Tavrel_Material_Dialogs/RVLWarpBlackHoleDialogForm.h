#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class PWarpBlackHole;

// The black-hole warp dialog: location, radius, strength, falloff, the inverse and repeat flags,
// the repeat vector and the turbulence, each committed field one "modify warp black hole"
// command. The repeat and turbulence rows are enabled only while Repeat is ticked.
class TRVLWarpBlackHoleDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 repeat flag, 1 inverse flag, 2 strength, 3 falloff, 4 radius,
  // 5-7 repeat x, y, z, 8-10 turbulence x, y, z, 11-13 location x, y, z (components kept as
  // floats); any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PWarpBlackHole *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PWarpBlackHole *Optical;
    float Value = 0;
    bool Flag = false;
  };

  explicit TRVLWarpBlackHoleDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLWarpBlackHoleDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_Location_XChanged(QObject *Sender);
  void CheckBox_InverseClick();
  void CheckBox_RepeatClick();

  TRVLEdit *RVLEdit_Location_X;
  TRVLEdit *RVLEdit_Location_Y;
  TRVLEdit *RVLEdit_Location_Z;
  TRVLEdit *RVLEdit_Radius;
  TRVLEdit *RVLEdit_Strength;
  TRVLEdit *RVLEdit_Falloff;
  QCheckBox *CheckBox_Inverse;
  QCheckBox *CheckBox_Repeat;
  TRVLEdit *RVLEdit_Repeat_X;
  TRVLEdit *RVLEdit_Repeat_Y;
  TRVLEdit *RVLEdit_Repeat_Z;
  QLabel *Label_Turbulence;
  TRVLEdit *RVLEdit_Turbulence_X;
  TRVLEdit *RVLEdit_Turbulence_Y;
  TRVLEdit *RVLEdit_Turbulence_Z;

  PWarpBlackHole *WarpBlackHole = nullptr;
  bool Loading = false;
};

} // namespace RVL
