/*
 * Draws one glyph of a table with QPainter; the index check lets a caller pass -1, or a position
 * past the end.
 */
#include "Tavrel3D_Controls/RVLImageList.h"

#include <QPainter>

namespace RVL {

TRVLImageList::TRVLImageList(const QSize &ImageSize, QObject *Owner)
    : QObject(Owner), FImageSize(ImageSize) {}

TRVLImageList::~TRVLImageList() = default;

void TRVLImageList::Draw(QPainter &Painter, int X, int Y, int Index) const {
  if (Index < 0 || Index >= Count())
    return;
  Painter.drawPixmap(X, Y, Images[Index].pixmap(FImageSize, QIcon::Normal));
}

} // namespace RVL
