#pragma once

#include <QAbstractScrollArea>
#include <QFont>

#include <functional>

namespace RVL {

// The owner-drawn tree of a time line: a 28-pixel header over two columns and at most one node of
// a variable height, scrolled in both directions with the scroll bars always shown. The host
// paints the node's cells and the header's columns; the tree keeps the columns' widths, the node
// and the scrolling.
class TRVLTimeLineTree : public QAbstractScrollArea {
public:
  explicit TRVLTimeLineTree(QWidget *Parent = nullptr);
  ~TRVLTimeLineTree() override;

  static constexpr int ColumnCount = 2;
  int ColumnWidth(int Column) const;
  void SetColumnWidth(int Column, int Width);
  // The column's left edge in the viewport, following the horizontal scrolling.
  int ColumnLeft(int Column) const;
  int HeaderHeight() const { return 28; }
  QFont HeaderFont() const { return FHeaderFont; }
  QWidget *Header() const { return FHeader; }

  int RootNodeCount() const { return FRootNodeCount; }
  // 0 or 1 node.
  void SetRootNodeCount(int Count);
  int NodeHeight() const { return FNodeHeight; }
  void SetNodeHeight(int Height);
  int HorizontalOffset() const;
  int VerticalOffset() const;
  void InvalidateNode();
  void InvalidateHeaderColumn(int Column);

  // Paints a node cell; Content is the cell in viewport coordinates.
  std::function<void(QPainter &Canvas, const QRect &Content, int Column)> OnDrawNode;
  // Paints a header column; Rect is the column in header coordinates, Clip what is visible of it.
  std::function<void(QPainter &Canvas, const QRect &Rect, const QRect &Clip, int Column)>
      OnHeaderDraw;
  // After a resize or a column resize, and after a horizontal scroll.
  std::function<void()> OnResize;
  std::function<void(int DeltaX)> OnScroll;

  void PaintHeader(QPainter &Canvas, const QRect &Clip);

protected:
  void paintEvent(QPaintEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void scrollContentsBy(int DeltaX, int DeltaY) override;

private:
  void UpdateScrollBars();

  int FColumnWidths[ColumnCount] = {100, 700};
  int FRootNodeCount = 0;
  int FNodeHeight = 18;
  QFont FHeaderFont;
  QWidget *FHeader;
};

} // namespace RVL
