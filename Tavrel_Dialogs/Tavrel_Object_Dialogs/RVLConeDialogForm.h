#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCone.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class TRVLConeDialog;
class TRVLEdit;
class TRVLParameterLabel;

// The cone's radii and height at the frame on edition, and whether its ends are open. Both radii
// never fall below 0.000001 together.
class TRVLConeDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // ParameterIndex 0 the top radius, 1 the base radius, 2 the height.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PCone> {
  public:
    explicit TRVLFloatParameterCommand(PCone *ACone);
    PFloatParameter &Parameter() override;
    std::uint8_t ParameterIndex = 0;
  };

  // The Open flag (Kind 2), swapped on every Restore.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PCone *ACone);
    ~TRVLCommand() override;
    void Restore() override;
    std::uint8_t Kind = 2;
    PCone *Cone;
    bool Open = false;
  };

  explicit TRVLConeDialogForm(TRVLConeDialog *Dialog);
  ~TRVLConeDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_TopRadiusChanged(QObject *Sender);
  void RVLParameterLabel_TopRadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void CheckBox_OpenClick(QObject *Sender);

  TRVLParameterLabel *RVLParameterLabel_BaseRadius;
  TRVLEdit *RVLEdit_BaseRadius;
  TRVLParameterLabel *RVLParameterLabel_TopRadius;
  TRVLEdit *RVLEdit_TopRadius;
  TRVLParameterLabel *RVLParameterLabel_Height;
  TRVLEdit *RVLEdit_Height;
  QCheckBox *CheckBox_Open;

private:
  void UpdateControls();

  bool FUpdating = true;
  PCone *FCone = nullptr;
};

} // namespace RVL
