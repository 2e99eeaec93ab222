#pragma once

#include "RVLFloatParameterEdit.h"
#include "RVLPointTable.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRevolutionSolid.h"

#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;

namespace RVL {

class TRVLRevolutionSolidDialog;
class TRVLSpinEdit;

// The Sturm flag, slices and segment divisions of a lathe or surface of revolution, and the list of
// its profile points, whose x and y can be typed. The names of the selected points are orange.
class TRVLRevolutionSolidDialogForm : public TRVLCustomObjectDialogForm,
                                      public TRVLPointTableSource {
  Q_OBJECT

public:
  enum TCommandKind : std::uint8_t {
    pfkPoint = 0,
    pfkRemovePoint = 1,
    pfkInsertPoint = 2,
    pfkSturm = 3,
    pfkDivisions = 4,
    pfkSlices = 5,
  };

  // One edit of a setting or of one point; each Restore swaps the stored value with the solid's,
  // and turns a removal into an insertion and back. Coordinates are kept as doubles, as the kernel
  // keeps them, so undo gives back exactly what was there.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PRevolutionSolid *ARevolutionSolid);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Kind = pfkPoint;
    PRevolutionSolid *RevolutionSolid;
    bool Flag = false;
    int Value = 0;
    int Index = 0;
    double X = 0.0;
    double Y = 0.0;
  };

  explicit TRVLRevolutionSolidDialogForm(TRVLRevolutionSolidDialog *SplineBasedDialog);
  ~TRVLRevolutionSolidDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadRevolutionSolid();
  void LoadPoints();

  void CheckBox_SturmClick(QObject *Sender);
  void RVLSpinEdit_SlicesChanged(QObject *Sender);
  void RVLSpinEdit_DivisionsChanged(QObject *Sender);
  void VirtualStringTree_PointsResize(QObject *Sender);

  QString VirtualStringTree_PointsGetText(int Row, int Column) override;
  QColor VirtualStringTree_PointsPaintText(int Row, int Column) override;
  bool VirtualStringTree_PointsEditing(int Column) override;
  void VirtualStringTree_PointsNewText(int Row, int Column, const QString &NewText) override;

  PRevolutionSolid *RevolutionSolid() const { return FRevolutionSolid; }
  bool Updating() const { return FUpdating; }

  QCheckBox *CheckBox_Sturm;
  QLabel *Label2;
  TRVLSpinEdit *RVLSpinEdit_Slices;
  QLabel *Label3;
  TRVLSpinEdit *RVLSpinEdit_Divisions;
  QFrame *Bevel1;
  QFrame *Bevel2;
  QLabel *Label1;
  TRVLPointTableView *VirtualStringTree_Points;

private:
  // A settings command holding the solid's current value of Kind.
  TRVLCommand *NewSettingsCommand(TCommandKind Kind);
  // Writes what the kernel kept into a spin edit, without raising its events' work.
  void ShowKept(TRVLSpinEdit *Field, int Value);

  bool FUpdating = true;
  PRevolutionSolid *FRevolutionSolid = nullptr;
  TRVLRevolutionSolidDialog *FRevolutionSolidDialog;
};

} // namespace RVL
