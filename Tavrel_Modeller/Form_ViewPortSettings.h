#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace RVL {

class TRVLEdit;
class TRVLSpinEdit;
class TRVLTavrelView;

// The viewport settings dialog of a view: its camera (position, look-at, roll, sky), projection,
// grid plane, model appearance, caption and world axes. Edit loads it from a view; the owner reads
// the fields back after OK. Modified tells whether the camera or the projection was edited.
class TForm_ViewPortSettings : public QDialog {
  Q_OBJECT

public:
  explicit TForm_ViewPortSettings(QWidget *Owner);

  // Loads the view; a projection, grid plane or appearance outside the dialog's items fails the
  // check "false".
  void Edit(TRVLTavrelView *View);

  // The item index of a group: "Grid" (None, xy Plane, yz Plane, zx Plane), "Projection"
  // (Orthogonal, Perspective), "Model Appearence" (Smooth Shaded, Flat Shaded, Wireframe).
  static int ItemIndex(QButtonGroup *Group);
  static void SetItemIndex(QButtonGroup *Group, int Index);
  // The sky value a field must show after Component changed: a sky whose three magnitudes are all
  // below 0.001 means nothing, so the changed component becomes 0.001.
  static double SkyValueAfterChange(const double Sky[3], int Component);

  // A camera field or the projection changed.
  void RVLEdit_PositionXChange();
  void RVLEdit_SkyChange(int Component);
  void BitBtn3Click();

  // Told the help context when Help is pressed; there is no help file.
  std::function<void(int HelpContext)> OnHelpContext;

  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  QGroupBox *GroupBox_Camera;
  TRVLEdit *RVLEdit_PositionX;
  TRVLEdit *RVLEdit_PositionY;
  TRVLEdit *RVLEdit_PositionZ;
  TRVLEdit *RVLEdit_LookAtX;
  TRVLEdit *RVLEdit_LookAtY;
  TRVLEdit *RVLEdit_LookAtZ;
  TRVLSpinEdit *RVLSpinEdit_RollAngle;
  TRVLEdit *RVLEdit_SkyX;
  TRVLEdit *RVLEdit_SkyY;
  TRVLEdit *RVLEdit_SkyZ;
  QButtonGroup *RadioGroup_Grid;
  QButtonGroup *RadioGroup_Projection;
  QButtonGroup *RadioGroup_ModelAppearence;
  QGroupBox *GroupBox_Caption;
  QLineEdit *Edit_Caption;
  QGroupBox *GroupBox_HideWorldAxis;
  QCheckBox *CheckBox_HideWorldAxes;
  TRVLEdit *RVLEdit_WorldAxesSize;

  // The three fields of each vector, x to z.
  TRVLEdit *Position(int I) const;
  TRVLEdit *LookAt(int I) const;
  TRVLEdit *Sky(int I) const;

  // The user changed a camera value or the projection since Edit.
  bool Modified = false;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  bool FLoading = false;
  TRVLTavrelView *FView = nullptr;
};

} // namespace RVL
