#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace RVL {

class TRVLButtonEdit;
class TRVLNumEdit;
class TRVLQuickRenderDefaultOptions;
class TRVLRenderAnimationDefaultOptions;
class TRVLRenderAntiAliasDefaultOptions;
class TRVLRenderIntegrationOptions;
class TRVLRenderOutputDefaultOptions;

// "Animation": the frame range. A confirmed frame pulls the other along so that the range never
// runs backwards; both are written again when the page goes.
class TRVLRenderAnimationDefaultOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLRenderAnimationDefaultOptionsDialogFrame(QWidget *Owner);

  TRVLNumEdit *RVLNumEdit_InitialFrame;
  TRVLNumEdit *RVLNumEdit_FinalFrame;

  void RVLNumEdit_InitialFrameChanged();
  void RVLNumEdit_FinalFrameChanged();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLRenderAnimationDefaultOptions *FAnimationOptions = nullptr;
};

// "Anti-aliasing": every control but the first follows the anti-alias check box; the jitter
// amount also follows the jitter box. Written when the page goes.
class TRVLRenderAntiAliasDefaultOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLRenderAntiAliasDefaultOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_AA;
  QLabel *Label_Method;
  QComboBox *ComboBox_Method;
  QCheckBox *CheckBox_Jitter;
  QLabel *Label_Threshold;
  TRVLNumEdit *RVLNumEdit_Threshold;
  TRVLNumEdit *RVLNumEdit_Jitter;
  QLabel *Label_Sampling;
  QComboBox *ComboBox_Sampling;

  void CheckBox_AAClick();
  void CheckBox_JitterClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLRenderAntiAliasDefaultOptions *FAntiAliasOptions = nullptr;
};

// "Output": image file and size. Under "preserve" the height follows the width and the camera's
// aspect ratio and cannot be typed; without a usable ratio it shows blank. The strategy is
// written at each click, the rest when the page goes.
class TRVLRenderOutputDefaultOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLRenderOutputDefaultOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_Save;
  QComboBox *ComboBox_FileType;
  QCheckBox *CheckBox_AlphaChannel;
  TRVLNumEdit *RVLNumEdit_Width;
  TRVLNumEdit *RVLNumEdit_Height;
  QRadioButton *RadioButton_PreserveAspectRatio;
  QRadioButton *RadioButton_AdustAspectRatio;
  QRadioButton *RadioButton_AllowDeformation;

  void CheckBox_SaveClick();
  void RadioButton_PreserveAspectRatioClick();
  void RVLNumEdit_WidthChanged();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  int CheckedStrategy(int Line) const;
  void RefreshHeight();

  TRVLRenderOutputDefaultOptions *FOutputOptions = nullptr;
};

// "Quick render": a quality bar (7 at the top) whose labels light up to the level chosen, and the
// two overrides. Written when the page goes.
class TRVLQuickRenderDefaultOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLQuickRenderDefaultOptionsDialogFrame(QWidget *Owner);

  QSlider *TrackBar_Quality;
  // Level 1 .. 7; index 0 unused.
  QLabel *Label_Quality[8];
  QCheckBox *CheckBox_QuickRenderSaveImage;
  QCheckBox *CheckBox_QuickRenderAntiAlias;

  int Quality() const;
  void TrackBar_QualityChange();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLQuickRenderDefaultOptions *FQuickRenderOptions = nullptr;
};

// "POV-Ray integration": the renderer's executable, browsed for through the prompt service, and
// the start-up delay. Written when the page goes.
class TRVLRenderIntegrationOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLRenderIntegrationOptionsDialogFrame(QWidget *Owner);

  TRVLButtonEdit *RVLButtonEdit_Pvengine;
  TRVLNumEdit *RVLNumEdit_StartupDelay;

  void RVLButtonEdit_PvengineButtonClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLRenderIntegrationOptions *FRenderIntegrationOptions = nullptr;
};

} // namespace RVL
