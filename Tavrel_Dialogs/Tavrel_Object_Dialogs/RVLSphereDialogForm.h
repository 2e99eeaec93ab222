#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphere.h"

#include <cstdint>

namespace RVL {

class TRVLEdit;
class TRVLParameterLabel;
class TRVLSphereDialog;

// The sphere's radius at the frame on edition.
class TRVLSphereDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0, the radius (the sphere has no other).
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PSphere> {
  public:
    explicit TRVLFloatParameterCommand(PSphere *ASphere);
    PFloatParameter &Parameter() override;
    std::uint8_t Kind = 0;
  };

  explicit TRVLSphereDialogForm(TRVLSphereDialog *Dialog);
  ~TRVLSphereDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadSphere();
  void RVLEdit_RadiusChanged(QObject *Sender);
  void RVLParameterLabel_RadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  TRVLParameterLabel *RVLParameterLabel_Radius;
  TRVLEdit *RVLEdit_Radius;

private:
  bool FUpdating = true;
  PSphere *FSphere = nullptr;
};

} // namespace RVL
