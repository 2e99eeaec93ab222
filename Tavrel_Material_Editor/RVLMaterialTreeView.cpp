/*
 * Draws the rows of the material tree and filters its drags. For painting, the model turns an
 * index into its record, the kernel interface in that record gives the caption and the properties,
 * and the geometry helper turns the caption's width into icon positions. The delegate asks
 * callbacks for the selected property and the drop target and stores neither. For drags, the move
 * handler records the node under the pointer and asks the owner about it, while leave and drop
 * clear that record and repaint.
 */
#include "Tavrel_Material_Editor/RVLMaterialTreeView.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeModel.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>

#include <vector>

namespace RVL {

// Both bounds are strict and the hit range is shorter than the pitch, which leaves a one-pixel
// gap. With X0 = 100, icon 0 takes X from 98 to 115, icon 1 from 117 to 134, and 116 hits nothing.
int TRVLMaterialNodeGeometry::PropertyAt(int X0, int X, int Count) {
  for (int I = 0; I < Count; ++I) {
    const int S = X0 + Pitch * I;
    if (S - 3 < X && X < S + IconSize)
      return I;
  }
  return -1;
}

// -----------------------------------------------------------------------------------------------
// Delegate

TRVLMaterialNodeDelegate::TRVLMaterialNodeDelegate(QTreeView *Tree, TRVLMaterialTreeModel *Model)
    : QStyledItemDelegate(Tree), FTree(Tree), FModel(Model) {}

int TRVLMaterialNodeDelegate::CaptionWidth(const QModelIndex &Index) const {
  TMaterialNodeData *Data = FModel->NodeData(Index);
  if (Data == nullptr)
    return 0;
  return QFontMetrics(FTree->font())
      .horizontalAdvance(QString::fromStdString(Data->Interface->Caption()));
}

int TRVLMaterialNodeDelegate::X0(const QRect &Cell, const QModelIndex &Index) const {
  return TRVLMaterialNodeGeometry::X0(Cell.left(), CaptionWidth(Index));
}

QSize TRVLMaterialNodeDelegate::sizeHint(const QStyleOptionViewItem &Option,
                                         const QModelIndex &Index) const {
  QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
  TMaterialNodeData *Data = FModel->NodeData(Index);
  if (Data == nullptr)
    return Size;
  std::vector<POpticalProperty *> Properties;
  Data->Interface->GetProperties(Properties);
  // The base width is replaced, while its height stays as a minimum. A 50-pixel caption with 3
  // properties gives 50 + 4 + 19 * 3 - 3 = 108; a height of at least 18 leaves a pixel above and
  // below the icon.
  Size.setWidth(TRVLMaterialNodeGeometry::NodeWidth(CaptionWidth(Index),
                                                    static_cast<int>(Properties.size())));
  Size.setHeight(std::max(Size.height(), TRVLMaterialNodeGeometry::IconSize + 2));
  return Size;
}

void TRVLMaterialNodeDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                                     const QModelIndex &Index) const {
  TMaterialNodeData *Data = FModel->NodeData(Index);
  if (Data == nullptr)
    return;
  POptical::PInterface &Interface = *Data->Interface;
  const QRect Cell = Option.rect;
  const int X0 = this->X0(Cell, Index);
  const bool Focused = Index == FTree->currentIndex();
  // Runs before SelectedProperty is asked below, so a selection made by the callback already shows
  // in this paint.
  if (Focused && OnPaintFocused)
    OnPaintFocused(Index, X0);
  std::vector<POpticalProperty *> Properties;
  Interface.GetProperties(Properties);
  const int Selected = Focused && SelectedProperty ? SelectedProperty() : -1;
  const bool TreeFocused = FTree->hasFocus();

  QColor Brush = FTree->palette().color(QPalette::Base);
  QColor Text = FTree->palette().color(QPalette::Text);
  if (Focused) {
    Brush = TreeFocused ? FTree->palette().color(QPalette::Active, QPalette::Highlight)
                        : InactiveCaption();
    Text = TreeFocused ? FTree->palette().color(QPalette::Active, QPalette::HighlightedText)
                       : QColor(Qt::black);
  }
  // Tested after the focus colours, so a focused node under a drag shows the drop colours.
  if (DropTarget && DropTarget().isValid() && DropTarget() == Index) {
    Brush = Qt::yellow;
    Text = Qt::red;
  }
  Painter->save();
  QFont Font = FTree->font();
  // The collections are written in bold.
  if (!Index.parent().isValid())
    Font.setBold(true);
  Painter->setFont(Font);
  const QString Caption = QString::fromStdString(Interface.Caption());
  QRect CaptionRect = Cell;
  CaptionRect.setRight(Cell.left() + QFontMetrics(Font).horizontalAdvance(Caption) + 4);
  // The dotted frame needs a focused caption with no property selected; otherwise the fill shrinks
  // by one pixel on each side.
  const bool Framed = Focused && Selected < 0 && TreeFocused;
  if (!Framed)
    CaptionRect.adjust(1, 1, -1, -1);
  Painter->fillRect(CaptionRect, Brush);
  Painter->setPen(Text);
  Painter->drawText(QRect(Cell.left() + 2, Cell.top(), CaptionRect.width(), Cell.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, Caption);
  if (Framed) {
    Painter->setPen(QPen(Text, 1, Qt::DotLine));
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height; the
    // reduction keeps the frame on the fill.
    Painter->drawRect(CaptionRect.adjusted(0, 0, -1, -1));
  }
  for (int I = 0; I < static_cast<int>(Properties.size()); ++I) {
    // Filled before the icon is drawn, so the glyph lies on top: the 18-pixel frame starts one
    // pixel left of the 16-pixel icon and ends one pixel right of it.
    if (Focused && I == Selected)
      Painter->fillRect(QRect(TRVLMaterialNodeGeometry::FrameLeft(X0, I), Cell.top(),
                              TRVLMaterialNodeGeometry::FrameWidth, Cell.height()),
                        TreeFocused ? FTree->palette().color(QPalette::Active, QPalette::Highlight)
                                    : InactiveCaption());
    if (Images != nullptr)
      Images->Draw(*Painter, TRVLMaterialNodeGeometry::IconLeft(X0, I), Cell.top() + 1,
                   Properties[I]->Interface().ImageIndex());
  }
  Painter->restore();
}

// -----------------------------------------------------------------------------------------------
// View

TRVLMaterialTreeView::TRVLMaterialTreeView(QWidget *Owner) : QTreeView(Owner) {
  setDragDropMode(QAbstractItemView::DragDrop);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDefaultDropAction(Qt::CopyAction);
}

TRVLDropMode TRVLMaterialTreeView::DropModeOf(QAbstractItemView::DropIndicatorPosition Position) {
  switch (Position) {
  case QAbstractItemView::AboveItem:
    return dmAbove;
  case QAbstractItemView::BelowItem:
    return dmBelow;
  case QAbstractItemView::OnItem:
    return dmOnNode;
  case QAbstractItemView::OnViewport:
    break;
  }
  return dmNowhere;
}

void TRVLMaterialTreeView::dragEnterEvent(QDragEnterEvent *Event) {
  if (Event->source() != this || !Event->mimeData()->hasFormat(QString::fromLatin1(MimeType))) {
    Event->ignore();
    return;
  }
  // The base may change the event's action and acceptance, so both are set after it.
  QTreeView::dragEnterEvent(Event);
  Event->setDropAction(Qt::CopyAction);
  Event->accept();
}

void TRVLMaterialTreeView::dragMoveEvent(QDragMoveEvent *Event) {
  if (Event->source() != this) {
    Event->ignore();
    return;
  }
  // The base places the drop indicator (and scrolls near the edges).
  QTreeView::dragMoveEvent(Event);
  const QModelIndex Target = indexAt(Event->position().toPoint());
  const TRVLDropMode Mode = DropModeOf(dropIndicatorPosition());
  // Only a change of node repaints; the whole viewport is updated because the old target must lose
  // its colours as the new one gains them.
  if (FDropTarget != Target) {
    FDropTarget = Target;
    viewport()->update();
  }
  // With OnDragOver unset, every position is refused.
  const bool Accepted =
      Target.isValid() && Mode != dmNowhere && OnDragOver && OnDragOver(Target, Mode);
  // A copy: the view must not remove the dragged rows itself after the drop.
  Event->setDropAction(Qt::CopyAction);
  Event->setAccepted(Accepted);
}

void TRVLMaterialTreeView::dragLeaveEvent(QDragLeaveEvent *Event) {
  FDropTarget = QPersistentModelIndex();
  viewport()->update();
  QTreeView::dragLeaveEvent(Event);
}

void TRVLMaterialTreeView::dropEvent(QDropEvent *Event) {
  const QModelIndex Target = indexAt(Event->position().toPoint());
  const TRVLDropMode Mode = DropModeOf(dropIndicatorPosition());
  // Cleared before the owner is called, so a repaint during OnDragDrop no longer shows the drop
  // colours; Target still holds the node.
  FDropTarget = QPersistentModelIndex();
  // The base dropEvent, which would end the dragging state, is not called, so the state is reset
  // here.
  setState(NoState);
  viewport()->update();
  if (Event->source() != this)
    return;
  Event->setDropAction(Qt::CopyAction);
  Event->accept();
  if (Target.isValid() && Mode != dmNowhere && OnDragDrop)
    OnDragDrop(Target, Mode);
}

void TRVLMaterialTreeView::contextMenuEvent(QContextMenuEvent *Event) {
  if (OnContextMenu)
    OnContextMenu(Event->pos());
}

} // namespace RVL
