#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCylinder.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class TRVLCylinderDialog;
class TRVLEdit;
class TRVLParameterLabel;

// The cylinder's radius and height at the frame on edition, and whether its ends are open.
class TRVLCylinderDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // ParameterIndex 0 the radius, 1 the height.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PCylinder> {
  public:
    explicit TRVLFloatParameterCommand(PCylinder *ACylinder);
    PFloatParameter &Parameter() override;
    std::uint8_t ParameterIndex = 0;
  };

  // The Open flag (Kind 2), swapped on every Restore.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PCylinder *ACylinder);
    ~TRVLCommand() override;
    void Restore() override;
    std::uint8_t Kind = 2;
    PCylinder *Cylinder;
    bool Open = false;
  };

  explicit TRVLCylinderDialogForm(TRVLCylinderDialog *Dialog);
  ~TRVLCylinderDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_RadiusChanged(QObject *Sender);
  void RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void CheckBox_OpenClick(QObject *Sender);

  TRVLParameterLabel *RVLParameterLabel_Radius;
  TRVLEdit *RVLEdit_Radius;
  TRVLParameterLabel *RVLParameterLabel_Height;
  TRVLEdit *RVLEdit_Height;
  QCheckBox *CheckBox_Open;

private:
  void UpdateControls();

  bool FUpdating = true;
  PCylinder *FCylinder = nullptr;
};

} // namespace RVL
