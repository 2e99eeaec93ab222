#pragma once

#include "RVLTriangleDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSmoothTriangle.h"

namespace RVL {

// The smooth triangle's nine corner coordinates, each row followed by the row of its corner's
// normal. Normals are stored as typed: neither normalised nor tested for length.
class TRVLSmoothTriangleDialogForm : public TRVLCornerFieldsForm {
  Q_OBJECT

public:
  // One typed coordinate: ParameterIndex 0 to 8 the corners as in the triangle's form, 9 N0.x,
  // 10 N0.y, 11 N0.z, 12 N1.x ... 17 N2.z.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PSmoothTriangle> {
  public:
    // Fails "ASmoothTriangle != NULL".
    explicit TRVLFloatParameterCommand(PSmoothTriangle *ASmoothTriangle);
    PFloatParameter &Parameter() override;

    signed char ParameterIndex = 0;
  };

  explicit TRVLSmoothTriangleDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLSmoothTriangleDialogForm() override;

  // Fails "FSmoothTriangle != NULL" for a persistent that is not a smooth triangle.
  void Edit(PPersistent *Target) override;
  // Fails "FSmoothTriangle!=NULL" before Edit.
  void Reload() override;
  void ReloadParameters() override;

  // The OnChanged of the nine normal fields.
  void RVLSpinEdit_NormalChanged(QObject *Sender) { RVLSpinEdit_VerticeChanged(Sender); }

  PSmoothTriangle *SmoothTriangle() const { return FSmoothTriangle; }

protected:
  PObject *Target() const override;
  PModel *Shape() const override;
  PFloatParameter &Parameter(int Code) override;
  TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Code) override;

private:
  PSmoothTriangle *FSmoothTriangle = nullptr;
};

} // namespace RVL
