/*
 * Shows a caption with a picture from a borrowed image list in the margin left of it. The setters
 * ask for a repaint only when both a list and an index can matter, and paintEvent lets QLabel draw
 * the caption before the picture.
 */
#include "Tavrel3D_Controls/RVLPicturedLabel.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QPainter>

#include <algorithm>

namespace RVL {
namespace {

constexpr int ImageRoom = 25;
constexpr int PicturedLabelMinimumHeight = 18;

} // namespace

TRVLPicturedLabel::TRVLPicturedLabel(QWidget *Parent) : QLabel(Parent) {
  setContentsMargins(ImageRoom, 0, 0, 0);
}

TRVLPicturedLabel::~TRVLPicturedLabel() = default;

void TRVLPicturedLabel::SetImageList(TRVLImageList *Value) {
  if (Value == FImageList)
    return;
  FImageList = Value;
  // With a negative index no picture shows, whichever list is held.
  if (FImageIndex >= 0)
    update();
}

void TRVLPicturedLabel::SetImageIndex(int Value) {
  if (Value == FImageIndex)
    return;
  FImageIndex = Value;
  if (FImageList)
    update();
}

QSize TRVLPicturedLabel::sizeHint() const {
  QSize Size = QLabel::sizeHint();
  Size.setHeight(std::max(Size.height(), PicturedLabelMinimumHeight));
  return Size;
}

QSize TRVLPicturedLabel::minimumSizeHint() const {
  QSize Size = QLabel::minimumSizeHint();
  Size.setHeight(std::max(Size.height(), PicturedLabelMinimumHeight));
  return Size;
}

void TRVLPicturedLabel::AdjustBounds() { resize(sizeHint()); }

void TRVLPicturedLabel::paintEvent(QPaintEvent *Event) {
  QLabel::paintEvent(Event);
  if (!FImageList || FImageIndex < 0)
    return;
  QPainter Painter(this);
  // An image 16 high in a label 18 high starts at row 1; Draw itself skips an index past the end.
  FImageList->Draw(Painter, 5, (height() - FImageList->Height()) / 2, FImageIndex);
}

} // namespace RVL
