#pragma once

#include <QWidget>

namespace RVL {

class TRVLCustomKeyDialog;
class TRVLCustomKeysDialog;
class TRVLCustomTrackDialog;

// The objects time-line window. Only what the program's start-up needs exists so far: the window,
// created hidden at start-up, and the three dialogs of float tracks that the track factory names.
class TForm_ObjectsTimeLine : public QWidget {
  Q_OBJECT

public:
  explicit TForm_ObjectsTimeLine(QWidget *Owner = nullptr);
  ~TForm_ObjectsTimeLine() override;

  // Resets the selection and the tree to one expanded root.
  void ResetTree();
  int ResetCount() const { return FResetCount; }

  TRVLCustomTrackDialog *RVLFloatTrackDialog_TimeLine;
  TRVLCustomKeyDialog *RVLFloatKeyDialog_TimeLine;
  TRVLCustomKeysDialog *RVLFloatKeysDialog_TimeLine;

private:
  int FResetCount = 0;
};

// The objects time-line window of the running program, created by the start-up sequence.
extern TForm_ObjectsTimeLine *Form_ObjectsTimeLine;

} // namespace RVL
