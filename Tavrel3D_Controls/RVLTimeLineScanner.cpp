#include "Tavrel3D_Controls/RVLTimeLineScanner.h"

#include <QPainter>

namespace RVL {
namespace {

// The scanner's line, which the mouse passes through.
class TRVLScannerStem : public QWidget {
public:
  explicit TRVLScannerStem(QWidget *Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("ScannerStem"));
  }
  QColor Color;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), Color);
  }
};

} // namespace

TRVLTimeLineScanner::TRVLTimeLineScanner(QWidget *Parent) : QWidget(Parent) {
  FStem = new TRVLScannerStem(Parent);
  static_cast<TRVLScannerStem *>(FStem.data())->Color = FColor;
  FStem->hide();
  SetRegions(width(), height());
}

TRVLTimeLineScanner::~TRVLTimeLineScanner() { delete FStem.data(); }

void TRVLTimeLineScanner::SetHeaderSize(int Value) {
  Value = Value < 0 ? 0 : Value;
  if (Value == FHeaderSize)
    return;
  FHeaderSize = Value;
  SetRegions(width(), height());
}

void TRVLTimeLineScanner::SetHeaderSeparation(int Value) {
  Value = Value < 0 ? 0 : Value;
  if (Value == FHeaderSeparation)
    return;
  FHeaderSeparation = Value;
  SetRegions(width(), height());
}

void TRVLTimeLineScanner::SetHeaderTransparent(bool Value) {
  FHeaderTransparent = Value;
  setAttribute(Qt::WA_TransparentForMouseEvents, width() < 3 || FHeaderTransparent);
}

void TRVLTimeLineScanner::SetColor(const QColor &Value) {
  FColor = Value;
  if (FStem != nullptr) {
    static_cast<TRVLScannerStem *>(FStem.data())->Color = Value;
    FStem->update();
  }
  update();
}

QRegion TRVLTimeLineScanner::ShapeRegion(int Width, int Height) const {
  if (Width < 3)
    return QRegion(0, 0, Width, Height) ^ QRegion(0, FHeaderSize, Width, FHeaderSeparation);
  const int Left = static_cast<int>(Width * 0.5 - 0.5);
  const int Right = static_cast<int>(Width * 0.5 + 0.5);
  const int LineTop = FHeaderSize + FHeaderSeparation;
  return QRegion(0, 0, Width, FHeaderSize) +
         QRegion(Left, LineTop, Right - Left, Height > LineTop ? Height - LineTop : 0);
}

bool TRVLTimeLineScanner::TakesMouseAt(const QPoint &Point) const {
  if (width() < 3 || FHeaderTransparent)
    return false;
  // The bar's own pixels; its bottom row and right column end the bar.
  return Point.y() >= 0 && Point.y() < FHeaderSize && Point.x() >= 0 && Point.x() < width();
}

// The scanner itself keeps only the pixels that take the mouse; the rest of the shape is the
// stem's. A narrow or transparent scanner lets every press through and paints its whole shape.
void TRVLTimeLineScanner::SetRegions(int Width, int Height) {
  setAttribute(Qt::WA_TransparentForMouseEvents, Width < 3 || FHeaderTransparent);
  if (Width < 3 && FHeaderSeparation == 0)
    return;
  ++FRegionBuilds;
  if (Width < 3) {
    setMask(ShapeRegion(Width, Height));
  } else {
    setMask(QRegion(0, 0, Width, FHeaderSize > 0 ? FHeaderSize : 0));
  }
  PlaceStem();
}

void TRVLTimeLineScanner::PlaceStem() {
  if (FStem == nullptr)
    return;
  // The stem lives beside the scanner, in the same parent, also after the scanner moved to
  // another one; a scanner without a parent has nothing to draw its stem in.
  if (FStem->parentWidget() != parentWidget()) {
    FStem->setParent(parentWidget());
    FStem->hide();
  }
  const int Width = width();
  const int LineTop = FHeaderSize + FHeaderSeparation;
  if (Width < 3 || height() <= LineTop || isHidden() || parentWidget() == nullptr) {
    FStem->hide();
    return;
  }
  const int Left = static_cast<int>(Width * 0.5 - 0.5);
  const int Right = static_cast<int>(Width * 0.5 + 0.5);
  FStem->setGeometry(x() + Left, y() + LineTop, Right - Left, height() - LineTop);
  FStem->show();
  FStem->raise();
}

void TRVLTimeLineScanner::setVisible(bool Visible) {
  QWidget::setVisible(Visible);
  PlaceStem();
}

void TRVLTimeLineScanner::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  Painter.fillRect(rect(), FColor);
}

void TRVLTimeLineScanner::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  SetRegions(width(), height());
}

void TRVLTimeLineScanner::moveEvent(QMoveEvent *Event) {
  QWidget::moveEvent(Event);
  PlaceStem();
}

void TRVLTimeLineScanner::showEvent(QShowEvent *Event) {
  QWidget::showEvent(Event);
  PlaceStem();
}

void TRVLTimeLineScanner::hideEvent(QHideEvent *Event) {
  QWidget::hideEvent(Event);
  if (FStem != nullptr)
    FStem->hide();
}

} // namespace RVL
