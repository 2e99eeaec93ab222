#include "Tavrel3D_Controls/RVLParameterLabel.h"

#include <QPainter>

#include <algorithm>

namespace RVL {
namespace {

constexpr int MarkWidth = 17;
constexpr int ParameterLabelMinimumHeight = 12;

} // namespace

TRVLParameterLabel::TRVLParameterLabel(QWidget *Parent) : QLabel(Parent) {
  // The caption is drawn right of the mark's room.
  setContentsMargins(MarkWidth, 0, 0, 0);
}

TRVLParameterLabel::~TRVLParameterLabel() = default;

void TRVLParameterLabel::SetCheckLabelState(TRVLParameterLabelState Value) {
  if (Value == FState)
    return;
  FState = Value;
  repaint();
  if (OnChange)
    OnChange(this);
}

QSize TRVLParameterLabel::sizeHint() const {
  QSize Size = QLabel::sizeHint();
  Size.setHeight(std::max(Size.height(), ParameterLabelMinimumHeight));
  return Size;
}

QSize TRVLParameterLabel::minimumSizeHint() const {
  QSize Size = QLabel::minimumSizeHint();
  Size.setHeight(std::max(Size.height(), ParameterLabelMinimumHeight));
  return Size;
}

void TRVLParameterLabel::AdjustBounds() { resize(sizeHint()); }

void TRVLParameterLabel::paintEvent(QPaintEvent *Event) {
  QLabel::paintEvent(Event);
  if (FState == tsClear)
    return;
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  const int y = height() / 2;
  // Each line covers the pixels from its start up to, not including, its end point, the way
  // the system's line drawing does.
  Painter.fillRect(1, y - 1, 14, 2, Qt::black);
  Painter.fillRect(3, y - 4, 2, 7, Qt::black);
  Painter.fillRect(11, y - 4, 2, 7, Qt::black);
  if (FState == tsKey)
    Painter.fillRect(7, y - 4, 2, 7, Qt::red);
}

} // namespace RVL
