#pragma once

#include "RVLFloatFieldsForm.h"
#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTriangle.h"

#include <vector>

namespace RVL {

class PModel;
class PVectorParameter;

// The forms of triangles and smooth triangles: rows of three fields x, y, z (red, green, blue),
// each under its parameter label, every field an animatable coordinate typed at the frame on
// edition. Codes count the coordinates row by row in their parameter order; a right click on a
// label asks for the coordinate's menu.
class TRVLCornerFieldsForm : public TRVLFloatFieldsForm {
  Q_OBJECT

public:
  explicit TRVLCornerFieldsForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLCornerFieldsForm() override;

  // The OnChanged of every field: the value goes to its coordinate as one command, and the
  // shape's parent and observers are evaluated anew.
  void RVLSpinEdit_VerticeChanged(QObject *Sender);

  // The fields and labels in the order they were added.
  std::vector<TRVLEdit *> Fields;
  std::vector<TRVLParameterLabel *> Labels;

protected:
  // One row of fields under labels: Prefix "V0" gives RVLParameterLabel_V0X ... RVLEdit_V0Z,
  // captioned Captions, for the codes FirstCode to FirstCode + 2.
  void AddCornerRow(const char *Prefix, const char *const Captions[3], int FirstCode, int Top);
  virtual PModel *Shape() const = 0;
};

// The triangle's nine corner coordinates.
class TRVLTriangleDialogForm : public TRVLCornerFieldsForm {
  Q_OBJECT

public:
  // One typed coordinate: ParameterIndex 0 V0.x, 1 V0.y, 2 V0.z, 3 V1.x ... 8 V2.z.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PTriangle> {
  public:
    // Fails "ATriangle != NULL".
    explicit TRVLFloatParameterCommand(PTriangle *ATriangle);
    PFloatParameter &Parameter() override;

    signed char ParameterIndex = 0;
  };

  explicit TRVLTriangleDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLTriangleDialogForm() override;

  // Fails "FTriangle != NULL" for a persistent that is not a triangle.
  void Edit(PPersistent *Target) override;
  // Fails "FTriangle!=NULL" before Edit.
  void Reload() override;
  void ReloadParameters() override;

  PTriangle *Triangle() const { return FTriangle; }

protected:
  PObject *Target() const override;
  PModel *Shape() const override;
  PFloatParameter &Parameter(int Code) override;
  TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Code) override;

private:
  PTriangle *FTriangle = nullptr;
};

// Coordinate Index (0 to 8, or 0 to 17 with Normals given) of the corners V0, V1, V2 and then of
// the normals N0, N1, N2, x before y before z; another index fails 'false && "not here"'.
PFloatParameter &CornerCoordinate(PVectorParameter *const Corners[3],
                                  PVectorParameter *const Normals[3], int Index);

} // namespace RVL
