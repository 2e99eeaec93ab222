#include "Tavrel3D_Controls/RVLColorPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace RVL {

TRVLColorPanel::TRVLColorPanel(QWidget *Parent) : QFrame(Parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  // Every pixel is painted: nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TRVLColorPanel::~TRVLColorPanel() = default;

void TRVLColorPanel::SetColor(const QColor &Value) {
  if (Value == FColor)
    return;
  FColor = Value;
  update();
}

void TRVLColorPanel::paintEvent(QPaintEvent *Event) {
  {
    // The bevel's own area, which the frame does not fill.
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().color(backgroundRole()));
  }
  QFrame::paintEvent(Event);
  QPainter Painter(this);
  Painter.fillRect(contentsRect(), FColor);
}

void TRVLColorPanel::mouseReleaseEvent(QMouseEvent *Event) {
  QFrame::mouseReleaseEvent(Event);
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
    OnClick(this);
}

} // namespace RVL
