#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

class QComboBox;

namespace RVL {

class PWarpMapping;

// The mapping warp dialog: the mapping, orientation, distance exponent and major radius, each
// committed field one "modify warp mapping" command. The major radius is enabled only for the
// toroidal mapping.
class TRVLWarpMappingDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0 the mapping, 1-3 orientation x, y, z (kept as floats), 4 distance
  // exponent, 5 major radius; any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PWarpMapping *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PWarpMapping *Optical;
    float Value = 0;
    std::uint8_t Mapping = 0;
  };

  explicit TRVLWarpMappingDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLWarpMappingDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;

  void ComboBox_MappingChange(QObject *Sender);
  void RVLEdit_Orientation_XChanged(QObject *Sender);

  QComboBox *ComboBox_Mapping;
  TRVLEdit *RVLEdit_Orientation_X;
  TRVLEdit *RVLEdit_Orientation_Y;
  TRVLEdit *RVLEdit_Orientation_Z;
  TRVLEdit *RVLEdit_Distance;
  QLabel *Label_MajorRadius;
  TRVLEdit *RVLEdit_Major_Radius;

  PWarpMapping *WarpMapping = nullptr;
  bool Loading = false;

private:
  void ApplyMappingEnableRule(int Mapping);
};

} // namespace RVL
