#pragma once

#include "RVLFloatParameterEdit.h"
#include "RVLPointTable.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPrism.h"

#include <cstdint>

class QCheckBox;
class QLabel;

namespace RVL {

class TRVLComboBox;
class TRVLEdit;
class TRVLImageList;
class TRVLParameterLabel;
class TRVLPrismDialog;
class TRVLSpinEdit;

// The role of point Node in the outline of a prism of its spline type, as the point list shows it
// by its glyph: 0 the first point of a contour, 1 a point that cannot close its contour, 2 a point
// that could close its contour and does not, 3 a point that closes its contour (equal to the
// contour's first point to a thousandth), 4 the control point before a contour, 5 the control
// point after a closed contour. Fails "c <= (unsigned int) FPrism->Count()" for a node beyond the
// points.
int PrismPointRole(const PPrism &Prism, int Node);

// The prism's interpolation, sweep, flags, divisions and two animatable heights at the frame on
// edition, and the list of its points, whose x and z can be typed. The names of the selected
// points are orange; each point shows its role in the outline.
class TRVLPrismDialogForm : public TRVLCustomObjectDialogForm, public TRVLPointTableSource {
  Q_OBJECT

public:
  enum TCommandKind : std::uint8_t {
    pfkPoint = 0,
    pfkRemovePoint = 1,
    pfkInsertPoint = 2,
    pfkSturm = 3,
    pfkDivisions = 4,
    pfkSweep = 5,
    pfkSpline = 6,
    pfkOpen = 7,
  };

  // One edit of the prism's settings or of one point; each Restore swaps the stored value with
  // the prism's, and turns a removal into an insertion and back. Coordinates are kept as doubles,
  // so undo gives back exactly what was there.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PPrism *APrism);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Kind = pfkPoint;
    PPrism *Prism;
    bool Flag = false;
    int Divisions = 0;
    int Index = 0;
    double X = 0.0;
    double Z = 0.0;
    PPrism::Spline_Type Spline = PPrism::stLinear;
    PPrism::Sweep_Type Sweep = PPrism::stLinearSweep;
  };

  // Kind 0 Height1, 1 Height2.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PPrism> {
  public:
    explicit TRVLFloatParameterCommand(PPrism *APrism);
    PFloatParameter &Parameter() override;
    std::uint8_t Kind = 0;
  };

  explicit TRVLPrismDialogForm(TRVLPrismDialog *SplineBasedDialog);
  ~TRVLPrismDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadPrism();
  void LoadPoints();

  void RVLComboBox_InterpolationGetEnabledItem(QObject *Sender, int Index, bool &Enabled);
  void RVLComboBox_InterpolationChanged(QObject *Sender);
  void RVLComboBox_SweepGetEnabledItem(QObject *Sender, int Index, bool &Enabled);
  void RVLComboBox_SweepChanged(QObject *Sender);
  void CheckBox_OpenClick(QObject *Sender);
  void CheckBox_SturmClick(QObject *Sender);
  void RVLSpinEdit_DivisionsChanged(QObject *Sender);
  void RVLEdit_Height2Changed(QObject *Sender);
  void RVLParameterLabel_Height1MouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void VirtualStringTree_PointsResize(QObject *Sender);

  QString VirtualStringTree_PointsGetText(int Row, int Column) override;
  QColor VirtualStringTree_PointsPaintText(int Row, int Column) override;
  int VirtualStringTree_PointsGetImageIndex(int Row, int Column) override;
  bool VirtualStringTree_PointsEditing(int Column) override;
  void VirtualStringTree_PointsNewText(int Row, int Column, const QString &NewText) override;

  PPrism *Prism() const { return FPrism; }
  bool Updating() const { return FUpdating; }

  QLabel *Label_Interpolation;
  TRVLComboBox *RVLComboBox_Interpolation;
  QLabel *Label_Sweep;
  TRVLComboBox *RVLComboBox_Sweep;
  QCheckBox *CheckBox_Open;
  QCheckBox *CheckBox_Sturm;
  QLabel *Label_Divisions;
  TRVLSpinEdit *RVLSpinEdit_Divisions;
  TRVLParameterLabel *RVLParameterLabel_Height1;
  TRVLEdit *RVLEdit_Height1;
  TRVLParameterLabel *RVLParameterLabel_Height2;
  TRVLEdit *RVLEdit_Height2;
  QLabel *Label_Points;
  TRVLPointTableView *VirtualStringTree_Points;
  TRVLImageList *ImageList1;

private:
  // Pushes a settings command holding the prism's current value of Kind.
  TRVLCommand *NewSettingsCommand(TCommandKind Kind);

  PPrism *FPrism = nullptr;
  TRVLPrismDialog *FPrismDialog;
  bool FUpdating = true;
};

} // namespace RVL
