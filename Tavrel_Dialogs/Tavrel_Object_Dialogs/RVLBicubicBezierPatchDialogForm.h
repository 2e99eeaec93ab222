#pragma once

#include "RVLFloatParameterEdit.h"
#include "RVLPointTable.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBicubicBezierPatch.h"

#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;

namespace RVL {

class TRVLBicubicBezierPatchDialog;
class TRVLImageList;
class TRVLSpinEdit;

// The width that the y column of the patch's point list takes when the list is resized: Y grows
// by a third of what the last column (Z) has more, truncated toward zero in extended precision
// with the double nearest to a third, which lies just below it, so that a difference of exactly
// 3k adds k - 1. The x column then takes the same width.
int BicubicBezierPatchMiddleColumnWidth(int Y, int Z);

// The patch's flatness, u and v steps, divisions and type, and the list of its sixteen control
// points, whose x, y and z (animatable, shown at the frame on edition with their key state) can be
// typed in place. The names of the selected points are orange.
class TRVLBicubicBezierPatchDialogForm : public TRVLCustomObjectDialogForm,
                                         public TRVLPointTableSource {
  Q_OBJECT

public:
  enum TCommandKind : std::uint8_t {
    bfkFlatness = 1,
    bfkUSteps = 2,
    bfkVSteps = 3,
    bfkDivisions = 4,
    bfkType = 5,
  };

  // One edit of a setting of the patch; Restore swaps the stored value with the patch's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PBicubicBezierPatch *APatch);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Kind = bfkFlatness;
    PBicubicBezierPatch *BicubicBezierPatch;
    int Value = 0;
    float Flatness = 0.0f;
  };

  // One typed coordinate: Axis (0 x, 1 y, 2 z) of point Index.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PBicubicBezierPatch> {
  public:
    explicit TRVLFloatParameterCommand(PBicubicBezierPatch *ABicubicBezier);
    PFloatParameter &Parameter() override;

    std::uint8_t Axis = 0;
    int Index = 0;
  };

  // Fails "SplineBasedDialog != NULL" without a controller.
  explicit TRVLBicubicBezierPatchDialogForm(TRVLBicubicBezierPatchDialog *SplineBasedDialog);
  ~TRVLBicubicBezierPatchDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  // Only the point list, whose values and key states depend on the frame.
  void ReloadParameters() override;

  void LoadBicubicBezierPatch();
  void LoadPoints();

  void RVLSpinEdit_FlatnessChanged(QObject *Sender);
  void RVLSpinEdit_UStepsChanged(QObject *Sender);
  void RVLSpinEdit_VStepsChanged(QObject *Sender);
  void RVLSpinEdit_DivisionsChanged(QObject *Sender);
  void CheckBox_PeprocessClick(QObject *Sender);
  // A right click on a coordinate cell asks the host for the coordinate's menu at Position (in
  // the list's viewport).
  void VirtualStringTree_PointsMouseUp(Qt::MouseButton Button, const QPoint &Position);
  void VirtualStringTree_PointsResize(QObject *Sender);

  QString VirtualStringTree_PointsGetText(int Row, int Column) override;
  QColor VirtualStringTree_PointsPaintText(int Row, int Column) override;
  int VirtualStringTree_PointsGetImageIndex(int Row, int Column) override;
  bool VirtualStringTree_PointsEditing(int Column) override;
  void VirtualStringTree_PointsNewText(int Row, int Column, const QString &NewText) override;

  PBicubicBezierPatch *BicubicBezierPatch() const { return FBicubicBezierPatch; }
  bool Updating() const { return FUpdating; }

  QLabel *Label2;
  TRVLSpinEdit *RVLSpinEdit_Flatness;
  QLabel *Label3;
  QLabel *Label4;
  TRVLSpinEdit *RVLSpinEdit_USteps;
  TRVLSpinEdit *RVLSpinEdit_VSteps;
  QCheckBox *CheckBox_Peprocess;
  QFrame *Bevel2;
  QLabel *Label5;
  TRVLSpinEdit *RVLSpinEdit_Divisions;
  QFrame *Bevel1;
  QLabel *Label1;
  TRVLPointTableView *VirtualStringTree_Points;
  TRVLImageList *ImageList1;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // Pushes a command holding the patch's current value of Kind, then the notice's redraw flag.
  void PushSettingsCommand(TCommandKind Kind);
  PFloatParameter &Coordinate(int Index, int Axis);

  bool FUpdating = true;
  PBicubicBezierPatch *FBicubicBezierPatch = nullptr;
  TRVLBicubicBezierPatchDialog *FBicubicBezierPatchDialog;
};

} // namespace RVL
