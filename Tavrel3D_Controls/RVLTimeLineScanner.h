#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace RVL {

// The marker of one frame column of a time line, shaped like a T with a detached stem: a header
// bar HeaderSize pixels high across the whole width, a gap of HeaderSeparation pixels, then a
// one-pixel line down to the bottom. Only an opaque bar at least 3 pixels wide takes the mouse:
// the line and the gap let it through to the time line underneath. The line is drawn by a sibling
// that follows the scanner and never takes the mouse, since Qt hands a press on a child's own
// pixels to that child.
class TAVREL3D_CONTROLS_API TRVLTimeLineScanner : public QWidget {
public:
  explicit TRVLTimeLineScanner(QWidget *Parent = nullptr);
  ~TRVLTimeLineScanner() override;

  int HeaderSize() const { return FHeaderSize; }
  // Negative values become 0; a new value rebuilds the shape.
  void SetHeaderSize(int Value);
  int HeaderSeparation() const { return FHeaderSeparation; }
  void SetHeaderSeparation(int Value);
  bool HeaderTransparent() const { return FHeaderTransparent; }
  void SetHeaderTransparent(bool Value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor &Value);

  // The control's shape for its width and height: the bar and the line, or, narrower than 3
  // pixels, a full column broken by the gap.
  QRegion ShapeRegion(int Width, int Height) const;
  // Whether a press at the client point reaches the scanner rather than what lies beneath.
  bool TakesMouseAt(const QPoint &Point) const;
  // How often the shape was rebuilt (it is rebuilt only when it can change).
  int RegionBuilds() const { return FRegionBuilds; }
  // The line follows the scanner's visibility also while the host is not shown.
  void setVisible(bool Visible) override;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void moveEvent(QMoveEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void hideEvent(QHideEvent *Event) override;

private:
  void SetRegions(int Width, int Height);
  void PlaceStem();

  int FHeaderSize = 3;
  int FHeaderSeparation = 18;
  bool FHeaderTransparent = false;
  QColor FColor = QColor(128, 128, 128);
  int FRegionBuilds = 0;
  QPointer<QWidget> FStem;
};

} // namespace RVL
