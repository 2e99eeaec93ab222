#pragma once

#include "RVLFloatParameterEdit.h"
#include "RVLPointTable.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphereSweep.h"

#include <cstdint>

class QFrame;
class QLabel;

namespace RVL {

class TRVLComboBox;
class TRVLEdit;
class TRVLSphereSweepDialog;
class TRVLSpinEdit;

// A sphere sweep's interpolation, segment divisions and tolerance, and the list of its control
// spheres, whose centre and radius can be typed.
class TRVLSphereSweepDialogForm : public TRVLCustomObjectDialogForm, public TRVLPointTableSource {
  Q_OBJECT

public:
  enum TCommandKind : std::uint8_t {
    sfkSphere = 0,
    sfkRemoveSphere = 1,
    sfkInsertSphere = 2,
    sfkDivisions = 4,
    sfkTolerance = 5,
    sfkSpline = 6,
  };

  // One edit of a setting or of one sphere; each Restore swaps the stored value with the sweep's,
  // and turns a removal into an insertion and back. Spheres are kept in single precision, as the
  // kernel keeps them.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PSphereSweep *ASphereSweep);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Kind = sfkSphere;
    PSphereSweep *SphereSweep;
    double Tolerance = 0.0;
    int Divisions = 0;
    int Index = 0;
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float Radius = 0.0f;
    PSphereSweep::Spline_Type Spline = PSphereSweep::stLinear;
  };

  explicit TRVLSphereSweepDialogForm(TRVLSphereSweepDialog *SphereSweepDialog);
  ~TRVLSphereSweepDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadSphereSweep();
  void LoadSpheres();

  void RVLComboBox_InterpolationGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);
  void RVLComboBox_InterpolationChanged(QObject *Sender);
  void RVLSpinEdit_DivisionsChanged(QObject *Sender);
  void RVLEdit_ToleranceChanged(QObject *Sender);
  // The "x", "y" and "z" columns share the width with "radius", which takes up every change.
  void VirtualStringTree_SpheresResize(QObject *Sender);

  QString VirtualStringTree_PointsGetText(int Row, int Column) override;
  QColor VirtualStringTree_PointsPaintText(int Row, int Column) override;
  bool VirtualStringTree_PointsEditing(int Column) override;
  void VirtualStringTree_PointsNewText(int Row, int Column, const QString &NewText) override;

  PSphereSweep *SphereSweep() const { return FSphereSweep; }
  bool Updating() const { return FUpdating; }

  QLabel *Label_Interpolation;
  TRVLComboBox *RVLComboBox_Interpolation;
  QFrame *Bevel1;
  QLabel *Label_Divisions;
  TRVLSpinEdit *RVLSpinEdit_Divisions;
  QFrame *Bevel2;
  QLabel *Label_Tolerance;
  TRVLEdit *RVLEdit_Tolerance;
  QFrame *Bevel3;
  QLabel *Label_Spheres;
  TRVLPointTableView *VirtualStringTree_Spheres;

private:
  TRVLCommand *NewSettingsCommand(TCommandKind Kind);

  PSphereSweep *FSphereSweep = nullptr;
  TRVLSphereSweepDialog *FSphereSweepDialog;
  bool FUpdating = true;
};

} // namespace RVL
