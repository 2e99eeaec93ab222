#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QPainter;

namespace RVL {

class TRVLImageList;

// The owner-drawn tree of the objects time-line window: a 28-pixel header over three columns
// (objects, track captions, keys) and one row per object of an item model, each row as high as
// its host says. Children are fetched from the model only when their parent is first expanded,
// and a node's height and expanded state are asked of the host once, when the node is first laid
// out. A node's height is asked when its row is first painted, scrolled to or measured; until then
// the row counts as DefaultNodeHeight, so that laying out the rows of a large scene asks nothing
// of every object. Painting walks only the rows that the viewport shows, found by their tops.
//
// Column 0 shows the tree itself (indentation, expand buttons, tree lines, the state and class
// images); the host paints the rest of every cell and the header columns. Its members that
// mirror QTreeView's keep their meaning, so code written for that view reads the same.
class TRVLObjectsTimeLineTree : public QAbstractScrollArea {
public:
  explicit TRVLObjectsTimeLineTree(QWidget *Parent = nullptr);
  ~TRVLObjectsTimeLineTree() override;

  static constexpr int ColumnCount = 3;
  static constexpr int Indent = 18;
  static constexpr int ImageSize = 16;
  // The height a row counts for until its node's own height is asked.
  static constexpr int DefaultNodeHeight = 18;

  // ---- The model and its nodes (QTreeView's meaning).
  void setModel(QAbstractItemModel *Model);
  QAbstractItemModel *model() const { return FModel; }
  QModelIndex currentIndex() const { return FCurrent; }
  // Focuses the node (the focus-changing and focus-changed hooks run around the change); the
  // same node again changes nothing.
  void setCurrentIndex(const QModelIndex &Node);
  bool isExpanded(const QModelIndex &Node) const;
  void expand(const QModelIndex &Node);
  // Asks OnCollapsing first: a refused collapse leaves the node expanded.
  void collapse(const QModelIndex &Node);
  void setExpanded(const QModelIndex &Node, bool Expanded);
  void expandAll();
  // Every shown node that may collapse, deepest first, each through collapse().
  void collapseAll();
  // The row above in the shown order, or an invalid index for the first.
  QModelIndex indexAbove(const QModelIndex &Node) const;
  QModelIndex indexBelow(const QModelIndex &Node) const;
  // The node's row in viewport coordinates (all three columns); empty for a node not shown.
  QRect visualRect(const QModelIndex &Node) const;
  QModelIndex indexAt(const QPoint &Point) const;
  enum ScrollHint { EnsureVisible, PositionAtTop, PositionAtBottom, PositionAtCenter };
  // Scrolls vertically only, so that the row is shown.
  void scrollTo(const QModelIndex &Node, ScrollHint Hint = EnsureVisible);
  // Repaints the node's row.
  void update(const QModelIndex &Node);
  using QAbstractScrollArea::update;

  // ---- Columns and header.
  int ColumnWidth(int Column) const;
  void SetColumnWidth(int Column, int Width);
  // The column's left edge in viewport coordinates, after horizontal scrolling.
  int ColumnLeft(int Column) const;
  int HeaderHeight() const { return 28; }
  QWidget *Header() const { return FHeader; }
  void InvalidateHeaderColumn(int Column);
  int HorizontalOffset() const;
  int VerticalOffset() const;

  // ---- Rows.
  // The number of nodes below the hidden root (the scene: 0 or 1).
  int RootNodeCount() const;
  int NodeHeight(const QModelIndex &Node) const;
  // A new height moves the rows below; the same height changes nothing.
  void SetNodeHeight(const QModelIndex &Node, int Height);
  // Nesting depth: 0 for the root's row.
  int NodeLevel(const QModelIndex &Node) const;
  // Where column 0's caption starts for the node, after the indentation and the images, in
  // viewport coordinates.
  int NodeContentLeft(const QModelIndex &Node) const;
  // The rows laid out so far (the expanded part of the tree).
  int ShownRowCount() const;
  // The height of those rows together, every row's own height asked.
  int ShownRowsHeight() const;
  // The rows the last paint walked: the visible ones only.
  int PaintedRowCount() const { return FPaintedRows; }

  // What lies under a viewport point: the node (invalid for none), the column (-1 outside the
  // columns) and whether the point is on the node's expand button.
  struct THitInfo {
    QModelIndex Node;
    int Column = -1;
    bool OnButton = false;
  };
  THitInfo HitTest(const QPoint &Point) const;

  // ---- The host's part.
  // The model's role whose data is a pointer that tells a node apart for as long as it lives
  // (the object's interface); -1 to tell nodes apart by their place.
  int NodeKeyRole = -1;
  // The 16-pixel images of column 0; not owned.
  QPointer<TRVLImageList> Images;
  // The node's height, asked once, when its row is first shown; and whether it starts expanded,
  // asked once, when the node is first laid out.
  std::function<int(const QModelIndex &Node)> OnInitNodeHeight;
  std::function<bool(const QModelIndex &Node)> OnInitNodeExpanded;
  // The node's class image and its state image (-1 for none).
  std::function<int(const QModelIndex &Node, bool State)> OnGetImageIndex;
  // Fills a cell's background before it is painted (Cell in viewport coordinates).
  std::function<void(QPainter &Canvas, const QRect &Cell, const QModelIndex &Node, int Column)>
      OnBeforeCellPaint;
  // Paints a cell: for column 0 Content starts right of the images, for the others it is the
  // whole cell.
  std::function<void(QPainter &Canvas, const QRect &Content, const QModelIndex &Node, int Column)>
      OnDrawNode;
  // Paints a header column: Rect is the column in header coordinates, Clip what shows of it.
  std::function<void(QPainter &Canvas, const QRect &Rect, const QRect &Clip, int Column)>
      OnHeaderDraw;
  std::function<void(const QModelIndex &Old, const QModelIndex &New)> OnFocusChanging;
  std::function<void(const QModelIndex &Node)> OnFocusChanged;
  // The keyboard focus came into the tree.
  std::function<void()> OnEnter;
  // False refuses the collapse.
  std::function<bool(const QModelIndex &Node)> OnCollapsing;
  std::function<void(const QModelIndex &Node)> OnCollapsed;
  // After a resize of the tree or of a column, and after every scroll (with its deltas).
  std::function<void()> OnResize;
  std::function<void(int DeltaX, int DeltaY)> OnScroll;
  // The mouse over the viewport (viewport coordinates). While OnMouseDown is unset a press
  // focuses the node under it; a press on an expand button toggles the node and goes no further.
  std::function<void(const QPoint &Point, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)>
      OnMouseDown;
  std::function<void(const QPoint &Point, Qt::MouseButtons Buttons,
                     Qt::KeyboardModifiers Modifiers)>
      OnMouseMove;
  std::function<void(const QPoint &Point, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)>
      OnMouseUp;
  std::function<void(const QPoint &Point, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)>
      OnDblClick;

  void PaintHeader(QPainter &Canvas, const QRect &Clip);

protected:
  void paintEvent(QPaintEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void scrollContentsBy(int DeltaX, int DeltaY) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  void focusInEvent(QFocusEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;

private:
  struct TRow {
    QModelIndex Node;
    int Level;
    int Top;
    int Height;
    // Whether Height is the node's own, asked of the host, or DefaultNodeHeight meanwhile.
    bool Measured;
  };
  struct TNodeState {
    // -1 until asked of the host.
    int Height = -1;
    bool Expanded = false;
    bool Initialized = false;
  };
  // Node states are kept by the model's internal identity of the node (stable while it lives),
  // for the nodes that were shown, measured, opened or closed.
  const void *Key(const QModelIndex &Node) const;
  TNodeState &State(const QModelIndex &Node) const;
  void Invalidate();
  // Lays the shown rows out again when the tree changed since the last time.
  void EnsureLayout() const;
  void AddRows(const QModelIndex &Parent, int Level) const;
  int RowOf(const QModelIndex &Node) const;
  int RowAtY(int ContentY) const;
  // Asks the heights of the rows First to Last that were not asked yet and moves the rows below
  // where one differs; true when any moved.
  bool MeasureRows(int First, int Last) const;
  void UpdateScrollBars();
  // Whether the tree sits in a window that is not shown: it then lays nothing out until shown
  // or asked.
  bool InHiddenWindow() const { return !isWindow() && !isVisible(); }
  bool FScrollBarsStale = false;
  void ForgetSubtree(const QModelIndex &Parent, int First, int Last);
  QRect ButtonRect(const TRow &Row) const;
  void PaintTreeColumn(QPainter &Canvas, const TRow &Row, const QRect &Cell, int RowIndex);

  QAbstractItemModel *FModel = nullptr;
  QPersistentModelIndex FCurrent;
  int FColumnWidths[ColumnCount] = {150, 100, 700};
  mutable QHash<const void *, TNodeState> FStates;
  mutable std::vector<TRow> FRows;
  // The row of each laid-out node, by its key; made when first asked after a layout.
  mutable QHash<const void *, int> FRowOfKey;
  mutable bool FRowOfKeyValid = false;
  mutable bool FLayoutValid = false;
  mutable bool FLayingOut = false;
  mutable int FTotalHeight = 0;
  int FPaintedRows = 0;
  QWidget *FHeader;
  std::vector<QMetaObject::Connection> FModelConnections;
};

} // namespace RVL
