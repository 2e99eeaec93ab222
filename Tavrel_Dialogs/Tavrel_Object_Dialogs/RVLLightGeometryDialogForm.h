#pragma once

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace RVL {

class PFloatParameter;
class PLight;

// The "Light Source Geometry" roll-up: a light's location, type, parallel switch, point_at,
// cone and area-light settings. The fields that do not matter for the light's type and switches
// are disabled. Every change is one undoable command.
class TRVLLightGeometryDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // An animatable number: 0 radius, 1 falloff, 2..4 point_at x, y, z, 5..7 location x, y, z.
  // Also the command of the dialog's handle drags.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "ALight != NULL".
    explicit TRVLFloatParameterCommand(PLight *ALight);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;
    // The parameter of a code; fails for a code outside 0..7.
    static PFloatParameter &Parameter(PLight &Light, int Code);

    signed char Code = 0;
    PLight *Light;
  };

  // A plain setting: 0 tightness, 1 type, 2 orient, 3 parallel, 4 area light, 5 jitter,
  // 6 adaptive, 7 circular, 8 rows, 9 columns, 10..12 first axis x, y, z, 13..15 second axis.
  // Restore swaps the stored value with the light's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PLight *ALight);
    ~TRVLCommand() override;
    void Restore() override;

    signed char Kind = 0;
    PLight *Light;
    // Axis components keep their full width.
    double Float = 0;
    int Integer = 0;
    bool Bool = false;
    unsigned char LightType = 0;
  };

  explicit TRVLLightGeometryDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLLightGeometryDialogForm() override;

  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void ReloadParameters() override;
  // Fails "FLight != NULL" for a persistent that is not a light.
  void Edit(PPersistent *Target) override;
  // Fails "FLight!=NULL" without a light.
  void Reload() override;

  void RVLSpinEdit_FalloffChanged(QObject *Sender);
  // The handlers of the plain settings, by their command kind.
  void SettingChanged(int Kind);

  PLight *Light() const { return FLight; }

  TRVLParameterLabel *RVLParameterLabel_LocationX, *RVLParameterLabel_LocationY,
      *RVLParameterLabel_LocationZ;
  TRVLEdit *RVLEdit_LocationX, *RVLEdit_LocationY, *RVLEdit_LocationZ;
  QComboBox *ComboBox_LightType;
  QCheckBox *CheckBox_Parallel;
  TRVLParameterLabel *RVLParameterLabel_PointAtX, *RVLParameterLabel_PointAtY,
      *RVLParameterLabel_PointAtZ;
  TRVLEdit *RVLEdit_PointAtX, *RVLEdit_PointAtY, *RVLEdit_PointAtZ;
  TRVLParameterLabel *RVLParameterLabel_Falloff, *RVLParameterLabel_Radius;
  TRVLSpinEdit *RVLSpinEdit_Falloff, *RVLSpinEdit_Radius, *RVLSpinEdit_Tightness;
  QLabel *Label_Tightness;
  QCheckBox *CheckBox_AreaLight;
  QLabel *Label_Count, *Label_Times, *Label_Axes, *Label_Adaptive;
  TRVLSpinEdit *RVLSpinEdit_RowCount, *RVLSpinEdit_ColumnCount, *RVLSpinEdit_Adaptive;
  TRVLEdit *RVLEdit_Axis1X, *RVLEdit_Axis1Y, *RVLEdit_Axis1Z;
  TRVLEdit *RVLEdit_Axis2X, *RVLEdit_Axis2Y, *RVLEdit_Axis2Z;
  QCheckBox *CheckBox_Circular, *CheckBox_Orient, *CheckBox_Jitter;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void LoadControls();
  void ShowFloats();
  void ApplyEnabling();
  bool SpotLike() const;
  bool PointAtUsed() const;
  bool CircularUsable() const;
  bool OrientUsable() const;
  // The float fields with their labels, in code order.
  QWidget *FloatField(int Code) const;
  TRVLParameterLabel *FloatLabel(int Code) const;

  PLight *FLight = nullptr;
  bool FLoading = true;
  std::vector<QWidget *> FSpotControls, FPointAtControls, FAreaControls;
};

} // namespace RVL
