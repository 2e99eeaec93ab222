#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class PNormalModifier;

// The normal modifier dialog: bump size, accuracy and the no-bump-scale flag, each commit one
// "Edit NormalModifier" command.
class TRVLNormalModifierDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 bump size, 1 the flag, 2 accuracy; any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PNormalModifier *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PNormalModifier *Optical;
    float Value = 0;
    bool NoBumpScale = false;
  };

  explicit TRVLNormalModifierDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLNormalModifierDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadNormalModifier();

  void RVLEdit_BumpSizeChanged(QObject *Sender);
  void RVLEdit_AccuracyChanged(QObject *Sender);
  void CheckBox_NoBumpScaleClick();

  QLabel *Label_BumpSize;
  TRVLEdit *RVLEdit_BumpSize;
  QCheckBox *CheckBox_NoBumpScale;
  QLabel *Label_Phase;
  TRVLEdit *RVLEdit_Accuracy;

  PNormalModifier *Modifier = nullptr;
  bool Loading = false;
};

} // namespace RVL
