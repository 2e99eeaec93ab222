#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBox.h"

#include <cstdint>

namespace RVL {

class TRVLBoxDialog;
class TRVLEdit;
class TRVLParameterLabel;

// The box's lengths along x, y and z, each shown at the frame on edition with its key state.
class TRVLBoxDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // ParameterIndex 0, 1, 2: the length along x, y, z.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PBox> {
  public:
    explicit TRVLFloatParameterCommand(PBox *ABox);
    PFloatParameter &Parameter() override;
    std::uint8_t ParameterIndex = 0;
  };

  explicit TRVLBoxDialogForm(TRVLBoxDialog *Dialog);
  ~TRVLBoxDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_LengthXChanged(QObject *Sender);
  void RVLParameterLabel_LengthXMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  TRVLParameterLabel *RVLParameterLabel_LengthX;
  TRVLEdit *RVLEdit_LengthX;
  TRVLParameterLabel *RVLParameterLabel_LengthY;
  TRVLEdit *RVLEdit_LengthY;
  TRVLParameterLabel *RVLParameterLabel_LengthZ;
  TRVLEdit *RVLEdit_LengthZ;

private:
  void UpdateControls();

  bool FUpdating = true;
  PBox *FBox = nullptr;
};

} // namespace RVL
