#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>

namespace RVL {

// A table of glyphs of one size, lent by a window to its controls and dialogs. It is an object
// so that those holding it by QPointer forget it when it goes.
class TAVREL3D_CONTROLS_API TRVLImageList : public QObject {
  Q_OBJECT

public:
  explicit TRVLImageList(const QSize &ImageSize = QSize(16, 16), QObject *Owner = nullptr);
  ~TRVLImageList() override;

  QList<QIcon> Images;
  int Width() const { return FImageSize.width(); }
  int Height() const { return FImageSize.height(); }
  int Count() const { return static_cast<int>(Images.size()); }
  // Draws the image at its size, enabled, with its top left at (X, Y); nothing for an index out
  // of range.
  void Draw(QPainter &Painter, int X, int Y, int Index) const;

private:
  QSize FImageSize;
};

} // namespace RVL
