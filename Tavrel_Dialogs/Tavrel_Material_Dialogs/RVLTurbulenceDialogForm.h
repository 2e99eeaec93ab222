#pragma once

#include "RVLTurbulenceFields.h"

#include "RVLModifierDialogSupport.h"

#include <cstdint>

namespace RVL {

class PTurbulence;

// The classical turbulence dialog: the turbulence vector, octaves, omega and lambda of one
// pigment, normal, density or patterned texture turbulence, each committed field one "edit
// turbulence" command.
class TRVLTurbulenceDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0, 1, 2 the vector's x, y, z (kept as floats), 3 octaves, 4 lambda,
  // 5 omega; any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PTurbulence *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    float Value = 0;
    std::int32_t Octaves = 0;
    PTurbulence *Optical;
  };

  explicit TRVLTurbulenceDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLTurbulenceDialogForm() override;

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
  PTurbulence *Turbulence = nullptr;
  bool Loading = false;
};

} // namespace RVL
