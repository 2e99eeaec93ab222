#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace RVL {

class TRVLModelerActionBufferOptions;
class TRVLModelerAnimationOptions;
class TRVLModelerDialogsOptions;
class TRVLModelerTimeLineOptions;
class TRVLNumEdit;
class TRVLSpinEdit;

// "Action buffer": the count, written at each change. The field takes up to 1024 while the set
// keeps at most 256.
class TRVLModelerActionBufferOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerActionBufferOptionsDialogFrame(QWidget *Owner);

  TRVLNumEdit *RVLNumEdit_Count;

  void RVLNumEdit_CountChanged();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLModelerActionBufferOptions *FActionBufferOptions = nullptr;
};

// "Time line": every control is written when the page goes.
class TRVLModelerTimeLineOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerTimeLineOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_UseTracksSubmenus;
  QComboBox *ComboBox_Interpolation;
  QGroupBox *GroupBox_ChannelsRange;
  QCheckBox *CheckBox_ChannelsRange;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerTimeLineOptions *FTimeLineOptions = nullptr;
};

// "Animation": frames per second and playback mode, written at each change.
class TRVLModelerAnimationOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerAnimationOptionsDialogFrame(QWidget *Owner);

  TRVLSpinEdit *RVLSpinEdit_FramesPerSecond;
  QComboBox *ComboBox_AnimationMode;

  void RVLSpinEdit_FramesPerSecondChanged();
  void ComboBox_AnimationModeChange();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLModelerAnimationOptions *FAnimationOptions = nullptr;
};

// "Dialogs": whether dialogs keep their state between runs, written when the page goes.
class TRVLModelerDialogsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerDialogsOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_RememberState;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerDialogsOptions *FDialogsOptions = nullptr;
};

} // namespace RVL
