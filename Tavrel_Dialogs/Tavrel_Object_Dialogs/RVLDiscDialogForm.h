#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLDisc.h"

#include <cstdint>

namespace RVL {

class TRVLDiscDialog;
class TRVLEdit;
class TRVLParameterLabel;

// The disc's radius and hole radius at the frame on edition; the rim always stays outside the
// hole.
class TRVLDiscDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // ParameterIndex 0 the radius, 1 the hole radius.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PDisc> {
  public:
    explicit TRVLFloatParameterCommand(PDisc *ADisc);
    PFloatParameter &Parameter() override;
    std::uint8_t ParameterIndex = 0;
  };

  explicit TRVLDiscDialogForm(TRVLDiscDialog *Dialog);
  ~TRVLDiscDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_RadiusChanged(QObject *Sender);
  void RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  TRVLParameterLabel *RVLParameterLabel_Radius;
  TRVLEdit *RVLEdit_Radius;
  TRVLParameterLabel *RVLParameterLabel_HoleRadius;
  TRVLEdit *RVLEdit_HoleRadius;

private:
  void UpdateControls();

  bool FUpdating = true;
  PDisc *FDisc = nullptr;
};

} // namespace RVL
