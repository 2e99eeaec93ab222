#pragma once

#include "RVLTurbulenceFields.h"

#include "RVLModifierDialogSupport.h"

#include <cstdint>

namespace RVL {

class PWarpTurbulence;

// The turbulence warp dialog: the turbulence vector, octaves, omega and lambda of one
// turbulence warp, each committed field one "edit turbulence" command.
class TRVLWarpTurbulenceDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0, 1, 2 the vector's x, y, z (kept as floats), 3 octaves, 4 lambda,
  // 5 omega; any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PWarpTurbulence *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    float Value = 0;
    std::int32_t Octaves = 0;
    PWarpTurbulence *Optical;
  };

  explicit TRVLWarpTurbulenceDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLWarpTurbulenceDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_Turbulence_XChanged(QObject *Sender);

  TRVLEdit *RVLEdit_Turbulence_X;
  TRVLEdit *RVLEdit_Turbulence_Y;
  TRVLEdit *RVLEdit_Turbulence_Z;
  TRVLSpinEdit *RVLSpinEdit_Octaves;
  TRVLSpinEdit *RVLSpinEdit_Omega;
  TRVLSpinEdit *RVLSpinEdit_Lambda;

private:
  TurbulenceFields::TControls Controls() const;

public:
  PWarpTurbulence *WarpTurbulence = nullptr;
  bool Loading = false;
};

} // namespace RVL
