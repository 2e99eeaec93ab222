/*
 * Declares the form that edits a spherical blob component's radius and strength, with a label and
 * a spin edit for each. The nested command picks which of the two it works on through Kind, so
 * Kind has to be set before Parameter() is asked for anything but the radius.
 */
#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphericalBlobComponent.h"

#include <cstdint>

namespace RVL {

// Only pointers to these classes appear here, so code that calls the controls must include their
// headers.
class TRVLParameterLabel;
class TRVLSphericalBlobComponentDialog;
class TRVLSpinEdit;

// The radius and strength of a spherical blob component at the frame on edition.
class TRVLSphericalBlobComponentDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0 the radius, 1 the strength.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PSphericalBlobComponent> {
  public:
    explicit TRVLFloatParameterCommand(PSphericalBlobComponent *ASphericalBlobComponent);
    PFloatParameter &Parameter() override;
    std::uint8_t Kind = 0;
  };

  explicit TRVLSphericalBlobComponentDialogForm(TRVLSphericalBlobComponentDialog *Dialog);
  ~TRVLSphericalBlobComponentDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadSphericalBlobComponent();
  void RVLSpinEdit_RadiusChanged(QObject *Sender);
  void RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  TRVLParameterLabel *RVLParameterLabel_Radius;
  TRVLParameterLabel *RVLParameterLabel_Strength;
  TRVLSpinEdit *RVLSpinEdit_Radius;
  TRVLSpinEdit *RVLSpinEdit_Strength;

private:
  bool FUpdating = true;
  // Null until the form is given a component.
  PSphericalBlobComponent *FSphericalBlobComponent = nullptr;
};

} // namespace RVL
