#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

namespace RVL {

class PIridescence;

// The iridescence dialog: amount, thickness and turbulence of one iridescence, each commit one
// "edit iridescence" command.
class TRVLIridescenceDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 turbulence, 1 thickness, 2 amount; any other code swaps nothing but
  // still notifies and reloads.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PIridescence *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    double Value = 0;
    PIridescence *Optical;
  };

  explicit TRVLIridescenceDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLIridescenceDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadIridescence();

  void RVLFaderSpinEdit_Iridescence_AmountChanged(QObject *Sender);

  TRVLFaderSpinEdit *RVLFaderSpinEdit_Iridescence_Amount;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Iridescence_Thickness;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Iridescence_Turbulence;

  PIridescence *Iridescence = nullptr;
  bool Loading = false;
};

} // namespace RVL
