/*
 * Draws the nodes of a scene tree and hands mouse, menu and drag events to handlers that the owner
 * sets. The delegate's ContentLeft, TextWidth and PropertyImages measure a node, and painting,
 * size hints and the view's hit tests all build on them, so what is drawn and what is hit agree. A
 * drag starts in startDrag with the view's own address as its data, and SourceOf checks that
 * address on enter, move and drop. The view moves no node itself: it records the target and mode,
 * and the owner's handlers decide and act.
 */
#include "Tavrel_Modeller/RVLSceneTreeView.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cstdint>

namespace RVL {

namespace {

// The glyphs of a node: the state image (the padlock) when there is one, then the class's image.
constexpr int GlyphWidth = 18;

// Image 0 is a real image, so only a negative number means none. A model that does not answer the
// role gives an empty variant, which toInt reads as 0, and the node then counts as having a state
// image.
bool HasStateImage(const QModelIndex &Index) {
  return Index.data(TRVLSceneTreeModel::StateImageRole).toInt() >= 0;
}

} // namespace

// With Start 100, icon 0 takes X between 98.5 and 117.5 and icon 1 takes 117.5 to 136.5: X 117
// gives 0 and 118 gives 1. Both ends are open, so exactly 117.5 gives -1, but whole pixels with a
// whole Start never land there.
int TRVLSceneTreeGeometry::PropertyIndexAt(double Start, double X, int Count) {
  for (int I = 0; I < Count; ++I)
    if (Start + Pitch * I - 1.5 < X && X < Start + Pitch * I + Pitch - 1.5)
      return I;
  return -1;
}

TRVLSceneTreeDelegate::TRVLSceneTreeDelegate(QTreeView *Tree)
    : QStyledItemDelegate(Tree), FTree(Tree) {}

// The role must hold exactly a PObject::PInterface pointer, because a void pointer is cast back
// without any adjustment. An invalid index yields an empty variant, hence a null pointer and a
// null result.
PObject *TRVLSceneTreeDelegate::ItemAt(const QModelIndex &Index) {
  auto *Interface = static_cast<PObject::PInterface *>(
      Index.data(TRVLSceneTreeModel::InterfaceRole).value<void *>());
  return Interface == nullptr ? nullptr : static_cast<PObject *>(Interface->Owner());
}

// The images keep the order of GetProperties, so a position in the result is also the number that
// SelectedProperty and PropertyIndexAt count by. The list is fetched anew on each call, on each
// paint and size hint too.
std::vector<int> TRVLSceneTreeDelegate::PropertyImages(PObject *Item) {
  std::vector<int> Images;
  if (Item == nullptr)
    return Images;
  std::vector<PObjectProperty *> Properties;
  Item->Interface().GetProperties(Properties);
  for (PObjectProperty *Property : Properties)
    Images.push_back(Property->Interface().ImageIndex());
  return Images;
}

// With a cell starting at 40 the text begins at 58, or at 76 when there is a state image. The room
// of the class's image is counted even if the node has no icon.
int TRVLSceneTreeDelegate::ContentLeft(const QRect &Cell, const QModelIndex &Index) const {
  return Cell.left() + GlyphWidth + (HasStateImage(Index) ? GlyphWidth : 0);
}

// Measured with the tree's font, since the hit tests have no style option to take one from.
int TRVLSceneTreeDelegate::TextWidth(const QModelIndex &Index) const {
  return FTree->fontMetrics().horizontalAdvance(Index.data(Qt::DisplayRole).toString());
}

void TRVLSceneTreeDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                                  const QModelIndex &Index) const {
  // The view goes on to other cells with the same painter, so the pens set below are undone by the
  // restore at the end.
  Painter->save();
  const QRect Cell = Option.rect;
  int X = Cell.left();
  const int State = Index.data(TRVLSceneTreeModel::StateImageRole).toInt();
  if (State >= 0) {
    if (Images != nullptr)
      Images->Draw(*Painter, X, Cell.top() + 1, State);
    // The step is taken even without an image list, because ContentLeft reserves this room in
    // either case.
    X += GlyphWidth;
  }
  const QIcon Icon = Index.data(Qt::DecorationRole).value<QIcon>();
  if (!Icon.isNull())
    Icon.paint(Painter, QRect(X, Cell.top() + 1, 16, 16));
  const int Left = ContentLeft(Cell, Index);
  const QString Text = Index.data(Qt::DisplayRole).toString();
  const int Width = TextWidth(Index);
  // The current index decides the highlight, not the selected flag in the style option.
  const bool Focused = FTree->currentIndex() == Index;
  const bool TreeFocused = FTree->hasFocus();
  const int Selected = Focused && SelectedProperty ? SelectedProperty() : -1;
  const QPalette &Palette = FTree->palette();
  QColor Brush = Palette.color(QPalette::Base);
  QColor Font = Palette.color(QPalette::Text);
  if (Focused) {
    Brush = Palette.color(TreeFocused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    Font = Palette.color(TreeFocused ? QPalette::Active : QPalette::Inactive,
                         QPalette::HighlightedText);
  }
  QRect TextRect(Left, Cell.top(), Width + 4, Cell.height());
  // The full bar with a dotted frame is for the current node of a focused tree with no property
  // selected. Otherwise the bar is one pixel smaller on each side, and a current node still gets
  // highlight colours, the inactive ones when the tree lacks focus.
  if (Selected < 0 && Focused && TreeFocused) {
    Painter->fillRect(TextRect, Brush);
    Painter->setPen(Font);
    Painter->drawText(TextRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text);
    Painter->setPen(QPen(Font, 1, Qt::DotLine));
    // A one pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
    // by one to stay within the bar.
    Painter->drawRect(TextRect.adjusted(0, 0, -1, -1));
  } else {
    Painter->fillRect(TextRect.adjusted(1, 1, -1, -1), Brush);
    Painter->setPen(Font);
    Painter->drawText(TextRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text);
  }
  // A text 50 wide at 58 gives Start 122: the icons are drawn at 119, 138 and so on, and the frame
  // of icon 0 begins at 118.
  const int Start = TRVLSceneTreeGeometry::PropStart(Width, Left);
  const std::vector<int> Glyphs = PropertyImages(ItemAt(Index));
  for (int I = 0; I < static_cast<int>(Glyphs.size()); ++I) {
    if (I == Selected) {
      const QRect Frame(TRVLSceneTreeGeometry::FrameLeft(Start, I), Cell.top(),
                        TRVLSceneTreeGeometry::FrameWidth, Cell.height());
      Painter->fillRect(Frame, Palette.color(TreeFocused ? QPalette::Active : QPalette::Inactive,
                                             QPalette::Highlight));
      Painter->setPen(Palette.color(QPalette::Text));
      Painter->drawRect(Frame.adjusted(0, 0, -1, -1));
    }
    if (Images != nullptr)
      Images->Draw(*Painter, TRVLSceneTreeGeometry::IconLeft(Start, I), Cell.top() + 1,
                   Glyphs[static_cast<std::size_t>(I)]);
  }
  Painter->restore();
}

// Must cover all that paint draws. A text 50 wide with a state image and two properties needs 36 +
// (50 + 4 + 10 + 38 - 3) = 135 pixels. The height depends on the font alone, never on the node, as
// uniform row heights require.
QSize TRVLSceneTreeDelegate::sizeHint(const QStyleOptionViewItem &Option,
                                      const QModelIndex &Index) const {
  const int Glyphs = GlyphWidth + (HasStateImage(Index) ? GlyphWidth : 0);
  const int Width = TRVLSceneTreeGeometry::NodeWidth(
      TextWidth(Index), static_cast<int>(PropertyImages(ItemAt(Index)).size()));
  return QSize(Glyphs + Width, std::max(Option.fontMetrics.height() + 4, 18));
}

TRVLSceneTreeView::TRVLSceneTreeView(QWidget *Owner)
    : QTreeView(Owner), FDelegate(new TRVLSceneTreeDelegate(this)) {
  // The view does not take ownership of a delegate; this one is freed as a child of the view,
  // which its constructor passes on as parent.
  setItemDelegate(FDelegate);
  // Every row is one line high: the view then lays out a scene of hundreds of thousands of
  // objects without asking each row its size.
  setUniformRowHeights(true);
  setHeaderHidden(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click reaches OnDblClick without also opening or closing the node.
  setExpandsOnDoubleClick(false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Moves with scrolling, as visualRect does. For a node under a collapsed parent that rectangle is
// empty, so the result means something only for a node that is laid out.
int TRVLSceneTreeView::PropertyStart(const QModelIndex &Index) const {
  const QRect Cell = visualRect(Index);
  return TRVLSceneTreeGeometry::PropStart(FDelegate->TextWidth(Index),
                                          FDelegate->ContentLeft(Cell, Index));
}

// The glyphs left of the text do not count as label. With the text at 58 and 50 wide, x 58 to 111
// hit without properties and 58 to 137 with one. QRect's bottom is the last row inside, hence the
// inclusive test.
bool TRVLSceneTreeView::OnItemLabel(const QModelIndex &Index, const QPoint &Point) const {
  if (!Index.isValid())
    return false;
  const QRect Cell = visualRect(Index);
  const int Left = FDelegate->ContentLeft(Cell, Index);
  const int Width = TRVLSceneTreeGeometry::NodeWidth(
      FDelegate->TextWidth(Index),
      static_cast<int>(
          TRVLSceneTreeDelegate::PropertyImages(TRVLSceneTreeDelegate::ItemAt(Index)).size()));
  return Point.x() >= Left && Point.x() < Left + Width && Point.y() >= Cell.top() &&
         Point.y() <= Cell.bottom();
}

TRVLDropMode TRVLSceneTreeView::DropModeOf(QAbstractItemView::DropIndicatorPosition Position) {
  switch (Position) {
  case QAbstractItemView::AboveItem:
    return dmAbove;
  case QAbstractItemView::BelowItem:
    return dmBelow;
  case QAbstractItemView::OnItem:
    return dmOnNode;
  case QAbstractItemView::OnViewport:
    return dmNowhere;
  }
  return dmNowhere;
}

// OnMouseDown runs while the previous node is still current; OnMousePressed runs after the base
// class has handled the press and sees the new one.
void TRVLSceneTreeView::mousePressEvent(QMouseEvent *Event) {
  const QPoint Point = Event->position().toPoint();
  if (OnMouseDown)
    OnMouseDown(Event->button(), Event->modifiers(), Point);
  QTreeView::mousePressEvent(Event);
  if (OnMousePressed)
    OnMousePressed(Event->button(), Event->modifiers(), Point);
}

void TRVLSceneTreeView::mouseReleaseEvent(QMouseEvent *Event) {
  QTreeView::mouseReleaseEvent(Event);
  if (OnMouseUp)
    OnMouseUp(Event->button(), Event->modifiers());
}

void TRVLSceneTreeView::mouseDoubleClickEvent(QMouseEvent *Event) {
  QTreeView::mouseDoubleClickEvent(Event);
  if (OnDblClick)
    OnDblClick();
}

void TRVLSceneTreeView::contextMenuEvent(QContextMenuEvent *Event) {
  // A right press focuses the node under it first.
  const QModelIndex Index = indexAt(Event->pos());
  // Over empty space the current node stays, and the handler is called all the same.
  if (Index.isValid() && Index != currentIndex())
    setCurrentIndex(Index);
  if (OnContextMenu)
    OnContextMenu(Event->pos());
}

// Replaces the base version, which removes the dragged rows after a completed move. The current
// node is what is dragged.
void TRVLSceneTreeView::startDrag(Qt::DropActions) {
  if (!DragAllowed || !currentIndex().isValid())
    return;
  auto *Data = new QMimeData;
  // The tree the drag leaves, so that another tree or program never takes it.
  const auto Address = reinterpret_cast<std::uintptr_t>(this);
  Data->setData(QString::fromLatin1(TRVLSceneTreeModel::MimeType),
                QByteArray::number(static_cast<qulonglong>(Address)));
  auto *Drag = new QDrag(this);
  // The drag now owns Data, and Qt deletes the drag object itself when it is over.
  Drag->setMimeData(Data);
  // Blocks until the drag ends; the move and drop events of this view arrive during this call.
  Drag->exec(Qt::MoveAction, Qt::MoveAction);
}

TRVLSceneTreeView *TRVLSceneTreeView::SourceOf(const QDropEvent *Event) const {
  const QMimeData *Data = Event->mimeData();
  const QString Type = QString::fromLatin1(TRVLSceneTreeModel::MimeType);
  if (Data == nullptr || !Data->hasFormat(Type))
    return nullptr;
  const auto Address = static_cast<std::uintptr_t>(Data->data(Type).toULongLong());
  // The address is only compared, never turned back into a pointer. Another process may have a
  // view at the same address, but there the event's source is null.
  if (Address != reinterpret_cast<std::uintptr_t>(this) || Event->source() != this)
    return nullptr;
  return const_cast<TRVLSceneTreeView *>(this);
}

void TRVLSceneTreeView::dragEnterEvent(QDragEnterEvent *Event) {
  if (SourceOf(Event) == nullptr) {
    Event->ignore();
    return;
  }
  QTreeView::dragEnterEvent(Event);
}

void TRVLSceneTreeView::dragMoveEvent(QDragMoveEvent *Event) {
  TRVLSceneTreeView *Source = SourceOf(Event);
  if (Source == nullptr) {
    Event->ignore();
    return;
  }
  // The base class places the drop indicator; the owner decides.
  QTreeView::dragMoveEvent(Event);
  // The indicator position is the one the base call has just set, so this must follow it.
  // FDropTarget is a plain index and holds only until the model next changes.
  FDropTarget = indexAt(Event->position().toPoint());
  FDropMode = FDropTarget.isValid() ? DropModeOf(dropIndicatorPosition()) : dmNowhere;
  // Without a handler each drop is refused. The answer replaces whatever the base class set on the
  // event.
  const bool Accept = OnDragOver && OnDragOver(Source, FDropTarget, FDropMode);
  if (Accept)
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TRVLSceneTreeView::dropEvent(QDropEvent *Event) {
  TRVLSceneTreeView *Source = SourceOf(Event);
  FDropTarget = indexAt(Event->position().toPoint());
  FDropMode = FDropTarget.isValid() ? DropModeOf(dropIndicatorPosition()) : dmNowhere;
  // The nodes are moved by the owner, in step with the kernel: the model takes no data.
  Event->setDropAction(Qt::IgnoreAction);
  Event->accept();
  if (Source != nullptr && OnDragDrop)
    OnDragDrop(Source, FDropTarget, FDropMode);
  // The base dropEvent is not called, so its closing steps are done here: without them the view
  // would stay in its dragging state and the drop indicator could remain on screen.
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
}

} // namespace RVL
