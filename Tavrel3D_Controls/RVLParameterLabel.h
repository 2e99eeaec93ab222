#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QLabel>

namespace RVL {

// Whether a parameter is animated, and whether it has a key at the frame being edited.
enum TRVLParameterLabelState { tsClear = 0, tsSequence = 1, tsKey = 2 };

// The caption of an animatable parameter with a mark in the 17 pixels left of the text: none for
// tsClear, a bar between two strokes for tsSequence, and a red stroke between them for tsKey.
// The forms handle a click on the label themselves.
class TAVREL3D_CONTROLS_API TRVLParameterLabel : public QLabel {
  Q_OBJECT

public:
  explicit TRVLParameterLabel(QWidget *Parent = nullptr);
  ~TRVLParameterLabel() override;

  TRVLParameterLabelState State() const { return FState; }
  // Nothing for the state held; otherwise stores it, repaints at once and fires OnChange.
  void SetCheckLabelState(TRVLParameterLabelState Value);
  // Sizes to the caption, at least 12 pixels high.
  void AdjustBounds();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnChange;

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  TRVLParameterLabelState FState = tsClear;
};

} // namespace RVL
