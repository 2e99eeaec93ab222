/*
 * Shows two columns of at most one node under a header and leaves the drawing of both to the
 * host's callbacks. The header is a separate child widget in the margin above the viewport, so the
 * two stay aligned because both take their column positions from ColumnLeft, which follows the
 * horizontal scroll bar. The setters for the widths, the node count and the node height skip a
 * value that changes nothing; otherwise they recompute the scroll ranges and schedule a repaint. A
 * resize or a changed column width also reaches the host through OnResize.
 */
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace RVL {
namespace {

// Has no state of its own: it forwards the exposed rectangle to the tree, which knows the columns
// and the scrolling.
class TRVLTimeLineHeader : public QWidget {
public:
  TRVLTimeLineHeader(TRVLTimeLineTree *Tree) : QWidget(Tree), FTree(Tree) {
    setObjectName(QStringLiteral("Header"));
  }

protected:
  void paintEvent(QPaintEvent *Event) override {
    QPainter Canvas(this);
    FTree->PaintHeader(Canvas, Event->rect());
  }

private:
  TRVLTimeLineTree *FTree;
};

} // namespace

TRVLTimeLineTree::TRVLTimeLineTree(QWidget *Parent) : QAbstractScrollArea(Parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  FHeaderFont = font();
  FHeaderFont.setPixelSize(11);
  FHeader = new TRVLTimeLineHeader(this);
  // Keeps a strip of the header's height free above the viewport; resizeEvent places the header
  // there.
  setViewportMargins(0, HeaderHeight(), 0, 0);
  viewport()->setBackgroundRole(QPalette::Base);
  horizontalScrollBar()->setSingleStep(7);
  verticalScrollBar()->setSingleStep(18);
  UpdateScrollBars();
}

TRVLTimeLineTree::~TRVLTimeLineTree() = default;

int TRVLTimeLineTree::ColumnWidth(int Column) const {
  return Column >= 0 && Column < ColumnCount ? FColumnWidths[Column] : 0;
}

void TRVLTimeLineTree::SetColumnWidth(int Column, int Width) {
  if (Column < 0 || Column >= ColumnCount)
    return;
  if (Column == 0)
    Width = std::max(Width, 50);
  Width = std::max(Width, 0);
  // Compared after the limits are applied: asking for 20 on column 0 while it is 50 wide changes
  // nothing and does not call OnResize.
  if (FColumnWidths[Column] == Width)
    return;
  FColumnWidths[Column] = Width;
  UpdateScrollBars();
  viewport()->update();
  FHeader->update();
  if (OnResize)
    OnResize();
}

// Column may equal ColumnCount, which gives the right edge of the last column. With widths 100 and
// 700 and an offset of 30 the results for 0, 1 and 2 are -30, 70 and 770.
int TRVLTimeLineTree::ColumnLeft(int Column) const {
  int Left = -HorizontalOffset();
  for (int I = 0; I < Column && I < ColumnCount; ++I)
    Left += FColumnWidths[I];
  return Left;
}

void TRVLTimeLineTree::SetRootNodeCount(int Count) {
  Count = Count > 0 ? 1 : 0;
  if (Count == FRootNodeCount)
    return;
  FRootNodeCount = Count;
  UpdateScrollBars();
  viewport()->update();
}

void TRVLTimeLineTree::SetNodeHeight(int Height) {
  if (Height == FNodeHeight)
    return;
  FNodeHeight = Height;
  UpdateScrollBars();
  viewport()->update();
}

int TRVLTimeLineTree::HorizontalOffset() const { return horizontalScrollBar()->value(); }
int TRVLTimeLineTree::VerticalOffset() const { return verticalScrollBar()->value(); }

void TRVLTimeLineTree::InvalidateNode() { viewport()->update(); }

void TRVLTimeLineTree::InvalidateHeaderColumn(int Column) {
  FHeader->update(QRect(ColumnLeft(Column), 0, ColumnWidth(Column), HeaderHeight()));
}

void TRVLTimeLineTree::PaintHeader(QPainter &Canvas, const QRect &Clip) {
  for (int Column = 0; Column < ColumnCount; ++Column) {
    const QRect Rect(ColumnLeft(Column), 0, FColumnWidths[Column], HeaderHeight());
    const QRect Visible = Rect & Clip;
    if (Visible.isEmpty())
      continue;
    Canvas.save();
    // The clip keeps a callback inside its own column, and save and restore keep its painter
    // settings from reaching the next one.
    Canvas.setClipRect(Visible);
    if (OnHeaderDraw)
      OnHeaderDraw(Canvas, Rect, Visible, Column);
    Canvas.restore();
  }
  // Right of the last column the header is plain.
  const int End = ColumnLeft(ColumnCount);
  if (End < FHeader->width())
    Canvas.fillRect(QRect(End, 0, FHeader->width() - End, HeaderHeight()),
                    palette().color(QPalette::Button));
}

void TRVLTimeLineTree::paintEvent(QPaintEvent *Event) {
  QPainter Canvas(viewport());
  if (FRootNodeCount == 0)
    return;
  for (int Column = 0; Column < ColumnCount; ++Column) {
    // The whole cell is handed over, not just its exposed part, so its top is negative once
    // scrolled down.
    const QRect Content(ColumnLeft(Column), -VerticalOffset(), FColumnWidths[Column], FNodeHeight);
    const QRect Visible = Content & Event->rect();
    if (Visible.isEmpty())
      continue;
    Canvas.save();
    Canvas.setClipRect(Visible);
    if (OnDrawNode)
      OnDrawNode(Canvas, Content, Column);
    Canvas.restore();
  }
  // The vertical grid line between the columns, over the full height.
  Canvas.fillRect(QRect(ColumnLeft(1) - 1, 0, 1, viewport()->height()), QColor(192, 192, 192));
}

void TRVLTimeLineTree::resizeEvent(QResizeEvent *Event) {
  QAbstractScrollArea::resizeEvent(Event);
  const QRect Area = viewport()->geometry();
  FHeader->setGeometry(Area.x(), Area.y() - HeaderHeight(), Area.width(), HeaderHeight());
  UpdateScrollBars();
  if (OnResize)
    OnResize();
}

void TRVLTimeLineTree::scrollContentsBy(int DeltaX, int DeltaY) {
  // Cells are placed from the scroll bars' values on each paint, so a full repaint replaces
  // shifting the old pixels.
  viewport()->update();
  if (DeltaX != 0) {
    FHeader->update();
    if (OnScroll)
      OnScroll(DeltaX);
  }
  (void)DeltaY;
}

void TRVLTimeLineTree::UpdateScrollBars() {
  const int Width = FColumnWidths[0] + FColumnWidths[1];
  const int Height = FRootNodeCount > 0 ? FNodeHeight : 0;
  // Columns of 800 pixels in a viewport of 500 scroll from 0 to 300; in one of 900 the range is 0
  // to 0.
  horizontalScrollBar()->setRange(0, std::max(0, Width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, Height - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
}

} // namespace RVL
