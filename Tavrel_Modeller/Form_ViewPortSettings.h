#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace RVL {

class TRVLTavrelView;

// The viewport settings dialog of a view: its camera (position, look-at, sky, roll), projection,
// grid plane, model appearance, caption and world axes. Edit loads it from a view; the caller
// reads the fields back after OK. FCameraChanged tells whether the camera or the projection was
// edited since Edit.
class TForm_ViewPortSettings : public QDialog {
  Q_OBJECT

public:
  explicit TForm_ViewPortSettings(QWidget *Owner);

  void Edit(TRVLTavrelView *View);

  // The item index of a group: "Grid" (None, xy Plane, yz Plane, zx Plane), "Projection"
  // (Orthogonal, Perspective), "Model Appearence" (Smooth Shaded, Flat Shaded, Wireframe).
  static int ItemIndex(QButtonGroup *Group);
  static void SetItemIndex(QButtonGroup *Group, int Index);

  QButtonGroup *RadioGroup_Grid;
  QButtonGroup *RadioGroup_Projection;
  QButtonGroup *RadioGroup_ModelAppearence;
  // X, Y and Z of "Position:", "LookAt:" and "Sky:".
  QDoubleSpinBox *Edit_Position[3];
  QDoubleSpinBox *Edit_LookAt[3];
  QDoubleSpinBox *Edit_Sky[3];
  QDoubleSpinBox *Edit_RollAngle;
  QLineEdit *Edit_Caption;
  QCheckBox *CheckBox_HideWorldAxes;
  QDoubleSpinBox *Edit_AxisSize;
  bool FCameraChanged = false;

private:
  void SkyChanged(int Component);
  bool FLoading = false;
};

} // namespace RVL
