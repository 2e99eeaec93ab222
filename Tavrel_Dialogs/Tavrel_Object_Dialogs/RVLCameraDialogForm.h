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

class PCamera;
class PFloatParameter;

// The "Camera" roll-up: projection type, look-at point, sky, roll, aspect ratio, field of view
// or horizontal range, and focal blur. Animated settings show their key state at the frame on
// edition; every change is one undoable command.
class TRVLCameraDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // An animatable number: 0..2 look_at x, y, z, 3..5 focal point x, y, z, 6 fovx,
  // 7 horizontal range, 8 roll angle.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "ACamera != NULL".
    explicit TRVLFloatParameterCommand(PCamera *ACamera);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;
    // The parameter of a kind; fails for a kind outside 0..8.
    static PFloatParameter &Parameter(PCamera &Camera, int Kind);

    signed char Kind = 0;
    PCamera *Camera;
  };

  // A plain setting: 0 aspect ratio, 1 camera type, 2 focal blur, 3 confidence, 4 variance,
  // 5 samples, 6 aperture, 7..9 sky x, y, z. Restore swaps the stored value with the camera's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PCamera *ACamera);
    ~TRVLCommand() override;
    void Restore() override;

    signed char Kind = 0;
    PCamera *Camera;
    float Float = 0;
    int Integer = 0;
    bool Bool = false;
    unsigned char CameraType = 0;
  };

  explicit TRVLCameraDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLCameraDialogForm() override;

  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void ReloadParameters() override;
  // Fails "FCamera != NULL" for a persistent that is not a camera.
  void Edit(PPersistent *Target) override;
  // Fails "FCamera!=NULL" without a camera.
  void Reload() override;

  // The one handler of the nine animated fields.
  void RVLEdit_LookAtXChanged(QObject *Sender);
  // The handlers of the plain settings, by their command kind (0..6).
  void SettingChanged(int Kind);
  // The sky fields, component 0..2.
  void SkyChanged(int Component);
  void LoadCamera();
  void UpdateControlsState();

  PCamera *Camera() const { return FCamera; }

  QComboBox *ComboBox_CameraType;
  TRVLParameterLabel *RVLParameterLabel_LookAtX, *RVLParameterLabel_LookAtY,
      *RVLParameterLabel_LookAtZ;
  TRVLEdit *RVLEdit_LookAtX, *RVLEdit_LookAtY, *RVLEdit_LookAtZ;
  TRVLEdit *RVLEdit_SkyX, *RVLEdit_SkyY, *RVLEdit_SkyZ;
  TRVLParameterLabel *RVLParameterLabel_RollAngle, *RVLParameterLabel_Fovx,
      *RVLParameterLabel_HorizontalRange;
  TRVLSpinEdit *RVLSpinEdit_RollAngle, *RVLSpinEdit_AspectRatio, *RVLSpinEdit_Fovx;
  TRVLEdit *RVLEdit_HorizontalRange;
  QCheckBox *CheckBox_FocalBlur;
  QLabel *Label_Aperture, *Label_Samples, *Label_Confidence, *Label_Variance;
  TRVLSpinEdit *RVLSpinEdit_Aperture, *RVLSpinEdit_Samples, *RVLSpinEdit_Confidence,
      *RVLSpinEdit_Variance;
  TRVLParameterLabel *RVLParameterLabel_FocalPointX, *RVLParameterLabel_FocalPointY,
      *RVLParameterLabel_FocalPointZ;
  TRVLEdit *RVLEdit_FocalPointX, *RVLEdit_FocalPointY, *RVLEdit_FocalPointZ;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  bool FocalBlurUsable() const;
  bool Perspective() const;
  bool Orthogonal() const;
  // The animated fields with their labels, in kind order.
  QWidget *FloatField(int Kind) const;
  TRVLParameterLabel *FloatLabel(int Kind) const;
  void ShowFloat(int Kind, int Frame);

  PCamera *FCamera = nullptr;
  bool FLoading = true;
  std::vector<QWidget *> FFocalBlurControls;
};

} // namespace RVL
