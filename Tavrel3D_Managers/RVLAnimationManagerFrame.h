#pragma once

#include <QWidget>

class QLabel;
class QToolBar;
class QToolButton;

namespace RVL {

class TRVLAnimationManager;
class TRVLFaderSpinEdit;

// The time control: a 30-pixel bar with the label "Frame:", the frame field and the seven
// playback buttons, showing a player and handing it every press. The player stays Qt-free; this
// frame follows it through the player's OnFaderChange, which whoever ends the frame first clears.
class TRVLAnimationManagerFrame : public QWidget {
public:
  TRVLAnimationManagerFrame(TRVLAnimationManager &Player, QWidget *Parent = nullptr);
  ~TRVLAnimationManagerFrame() override;

  // Shows the player's frame field and Pause button, with the field's change handler detached;
  // AtOnce repaints the field before returning.
  void UpdateFromPlayer(bool AtOnce = false);

  QLabel *Label3;
  QToolBar *ToolBar1;
  QToolButton *ToolButton_FirstFrame;
  QToolButton *ToolButton_PreviousFrame;
  QToolButton *ToolButton_Pause;
  QToolButton *ToolButton_Stop;
  QToolButton *ToolButton_Play;
  QToolButton *ToolButton_NextFrame;
  QToolButton *ToolButton_LastFrame;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Frame;

private:
  TRVLAnimationManager &FPlayer;
  bool FUpdating = false;
};

} // namespace RVL
