/*
 * Declares the form that edits a cylindrical blob component's three parameters and the command
 * that names one of them by index.
 */
#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCylindricalBlobComponent.h"

#include <cstdint>

namespace RVL {

class TRVLCylindricalBlobComponentDialog;
class TRVLParameterLabel;
class TRVLSpinEdit;

// The radius, height and strength of a cylindrical blob component at the frame on edition.
class TRVLCylindricalBlobComponentDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // ParameterIndex 0 the radius, 1 the height, 2 the strength.
  class TRVLFloatParameterCommand
      : public TRVLShapeFloatParameterCommand<PCylindricalBlobComponent> {
  public:
    explicit TRVLFloatParameterCommand(PCylindricalBlobComponent *ACylindricalBlobComponent);
    PFloatParameter &Parameter() override;
    // Starts at the radius; code that creates a command for another parameter sets this before it
    // calls Parameter().
    std::uint8_t ParameterIndex = 0;
  };

  explicit TRVLCylindricalBlobComponentDialogForm(TRVLCylindricalBlobComponentDialog *Dialog);
  ~TRVLCylindricalBlobComponentDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  // Shared by the three spin edits, with Sender telling which one changed.
  void RVLSpinEdit_RadiusChanged(QObject *Sender);
  void RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  TRVLParameterLabel *RVLParameterLabel_Radius;
  TRVLSpinEdit *RVLSpinEdit_Radius;
  TRVLParameterLabel *RVLParameterLabel_Height;
  TRVLSpinEdit *RVLSpinEdit_Height;
  TRVLParameterLabel *RVLParameterLabel_Strength;
  TRVLSpinEdit *RVLSpinEdit_Strength;

private:
  // Needs FCylindricalBlobComponent to be set, since it reads the component without a test of its
  // own.
  void UpdateControls();

  // True until the first UpdateControls has finished, and again during each later one.
  bool FUpdating = true;
  // Null until Edit binds a component; the change handler returns early while it is.
  PCylindricalBlobComponent *FCylindricalBlobComponent = nullptr;
};

} // namespace RVL
