#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QCheckBox;
class QRadioButton;

namespace RVL {

class PWarpRepeat;

// The repeat warp dialog: width, direction, offset and the three flips, each committed field one
// "modify warp repeat" command. A width change smaller than 0.001 is refused.
class TRVLWarpRepeatDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 width, 1-3 offset x, y, z (kept as floats), 4 axis, 5-7 flip x, y, z;
  // any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PWarpRepeat *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PWarpRepeat *Optical;
    float Value = 0;
    // The axis for code 4, a flip for codes 5-7.
    std::uint8_t Byte = 0;
  };

  explicit TRVLWarpRepeatDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLWarpRepeatDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_WidthChanged(QObject *Sender);
  void RadioButton_Direction_XClick(QObject *Sender);
  void CheckBox_Flip_XClick(QObject *Sender);

  TRVLEdit *RVLEdit_Width;
  QRadioButton *RadioButton_Direction_X;
  QRadioButton *RadioButton_Direction_Y;
  QRadioButton *RadioButton_Direction_Z;
  TRVLEdit *RVLEdit_Offset_X;
  TRVLEdit *RVLEdit_Offset_Y;
  TRVLEdit *RVLEdit_Offset_Z;
  QCheckBox *CheckBox_Flip_X;
  QCheckBox *CheckBox_Flip_Y;
  QCheckBox *CheckBox_Flip_Z;

  PWarpRepeat *WarpRepeat = nullptr;
  bool Loading = false;
};

} // namespace RVL
