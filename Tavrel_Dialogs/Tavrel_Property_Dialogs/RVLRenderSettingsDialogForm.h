#pragma once

#include "RVLPropertyPopupForm.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace RVL {

class PRenderSettings;

// The "Render Settings" popup of the scene's render settings: image size and its relation to the
// render camera's aspect ratio, output, anti-aliasing and frame range on the "General" page, the
// quick render on the "Quick Render" page. F1 reaches the help only from the form itself.
class TRVLRenderSettingsDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Fails "RenderSettings != NULL".
    explicit TRVLCommand(PRenderSettings *ARenderSettings);
    ~TRVLCommand() override;
    // Fails "RenderSettings != NULL".
    void Restore() override;

    PRenderSettings *RenderSettings;
    int Width, Height, DeformingStrategy;
    float CameraAspectRatio;
    bool UseAA, OutputAlphaChannel;
    int SamplingMethod;
    bool Jitter;
    float JitterAmount, Threshold;
    int Depth, InitialFrame, FinalFrame, OutputFileType;
    bool SaveImage;
    int QuickRenderQuality;
    bool QuickRenderAntiAlias, QuickRenderSaveImage;
  };

  // The height kept under "Preserve Camera Aspect Ratio": Width / Ratio, rounded, within what
  // the renderer takes (1 … 262144).
  static int PreservedHeight(int Width, float Ratio);
  // The width that a height gives under the same rule, within 1 … 32768.
  static int PreservedWidth(int Height, float Ratio);

  explicit TRVLRenderSettingsDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLRenderSettingsDialogForm() override;

  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;

  void CheckBox_AAClick();
  void CheckBox_SaveClick();
  void CheckBox_AlphaChannelClick();
  void ComboBox_FileTypeChange();
  void ComboBox_MethodChange();
  void ComboBox_SamplingChange();
  void RVLSpinEdit_JitterChanged();
  void RVLSpinEdit_ThresholdChanged();
  void RVLEdit_WidthChanged();
  void RVLEdit_HeightChanged();
  void RVLEdit_InitialFrameChanged();
  void RVLEdit_FinalFrameChanged();
  void RadioButton_AspectRatioStrategy1Click();
  void RadioButton_AspectRatioStrategy2Click();
  void RadioButton_AspectRatioStrategy3Click();
  void CheckBox_QuickRenderAntiAliasClick();
  void CheckBox_QuickRenderSaveImageClick();
  void TrackBar_QualityChange();

  PRenderSettings *RenderSettings() const { return FRenderSettings; }

  QTabWidget *PageControl1;
  QCheckBox *CheckBox_Save;
  QLabel *Label_FileType;
  QComboBox *ComboBox_FileType;
  QCheckBox *CheckBox_AlphaChannel;
  TRVLEdit *RVLEdit_Width;
  TRVLEdit *RVLEdit_Height;
  QRadioButton *RadioButton_AspectRatioStrategy1;
  QRadioButton *RadioButton_AspectRatioStrategy2;
  QRadioButton *RadioButton_AspectRatioStrategy3;
  TRVLEdit *RVLEdit_InitialFrame;
  TRVLEdit *RVLEdit_FinalFrame;
  QCheckBox *CheckBox_AA;
  QLabel *Label_Method;
  QComboBox *ComboBox_Method;
  QCheckBox *CheckBox_Jitter;
  TRVLSpinEdit *RVLSpinEdit_Jitter;
  QLabel *Label_Threshold;
  TRVLSpinEdit *RVLSpinEdit_Threshold;
  QLabel *Label_Sampling;
  QComboBox *ComboBox_Sampling;
  QSlider *TrackBar_Quality;
  // Label_Quality[1] to Label_Quality[7]; [0] is unused.
  QLabel *Label_Quality[8];
  QCheckBox *CheckBox_QuickRenderSaveImage;
  QCheckBox *CheckBox_QuickRenderAntiAlias;

private:
  void SetRenderSettings();

  PRenderSettings *FRenderSettings = nullptr;
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
  bool FAADetached = false;
};

} // namespace RVL
