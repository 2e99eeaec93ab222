#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QImage>
#include <QWidget>

namespace RVL {

// The picture hint that the combo box shows beside its open list: a frameless topmost window that
// never takes the focus, showing a 24-bit bitmap that its owner draws into, inside a black
// one-pixel frame.
class TAVREL3D_CONTROLS_API TRVLComboBoxHintWindow : public QWidget {
  Q_OBJECT

public:
  explicit TRVLComboBoxHintWindow(QWidget *Owner);
  ~TRVLComboBoxHintWindow() override;

  // Sizes the bitmap and the window.
  void SetInitialSize(int Width, int Height);
  // The bitmap the owner draws on.
  QImage *Canvas() { return &FBitmap; }
  // Shows the window at the rectangle's top left with its own size (the rectangle's size and the
  // text are not used), on top and without activating it.
  void ActivateHint(const QRect &Rect, const QString &Text);

protected:
  void paintEvent(QPaintEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;

private:
  QImage FBitmap;
};

} // namespace RVL
