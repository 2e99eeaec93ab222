/*
 * Shows a bitmap inside a black frame in a tooltip window that takes no focus. The owner sizes it,
 * draws into the bitmap and then calls ActivateHint, which places the window and repaints it.
 */
#include "Tavrel3D_Controls/RVLComboBoxHintWindow.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace RVL {

TRVLComboBoxHintWindow::TRVLComboBoxHintWindow(QWidget *Owner)
    : QWidget(Owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus),
      FBitmap(1, 1, QImage::Format_RGB888) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The bitmap covers the window: nothing is erased before it is painted.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FBitmap.fill(Qt::white);
}

TRVLComboBoxHintWindow::~TRVLComboBoxHintWindow() = default;

void TRVLComboBoxHintWindow::SetInitialSize(int Width, int Height) {
  // At least one pixel each way, since an image of size zero is null and cannot be drawn on.
  FBitmap = QImage(std::max(1, Width), std::max(1, Height), QImage::Format_RGB888);
  FBitmap.fill(Qt::white);
  resize(Width, Height);
}

void TRVLComboBoxHintWindow::ActivateHint(const QRect &Rect, const QString &) {
  move(Rect.topLeft());
  show();
  raise();
  update();
}

void TRVLComboBoxHintWindow::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // After SetInitialSize the sizes already agree and the bitmap stays; any other resize keeps the
  // old picture at the top left over white.
  if (FBitmap.size() != size() && !size().isEmpty()) {
    QImage Bitmap(size(), QImage::Format_RGB888);
    Bitmap.fill(Qt::white);
    QPainter(&Bitmap).drawImage(0, 0, FBitmap);
    FBitmap = Bitmap;
  }
}

void TRVLComboBoxHintWindow::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  // The bitmap starts inside the frame, which covers its overhang: a 122 x 50 window shows 120 x
  // 48 of it.
  Painter.drawImage(1, 1, FBitmap);
  Painter.setPen(QPen(Qt::black, 1));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawRect(0, 0, width() - 1, height() - 1);
}

} // namespace RVL
