#pragma once

#include "Tavrel_Modeller/RVLSceneTreeDrop.h"

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace RVL {

class PObject;
class TRVLImageList;

// The geometry of a scene tree node, in pixels: the glyphs, the text, then one property icon
// every 19 pixels.
struct TRVLSceneTreeGeometry {
  static constexpr int Pitch = 19;
  // The gap between the end of the text and the first property icon.
  static constexpr int PropertyGap = 14;
  // Where the property icons start: the text's width, the content's left edge and the gap.
  static int PropStart(int TextWidth, int ContentLeft) {
    return TextWidth + ContentLeft + PropertyGap;
  }
  // The icon's left edge and the frame of a selected icon.
  static int IconLeft(int PropStart, int Index) { return PropStart + Pitch * Index - 3; }
  static int FrameLeft(int PropStart, int Index) { return PropStart + Pitch * Index - 4; }
  static constexpr int FrameWidth = 18;
  // The icon under X, each icon's zone being the open interval (S + 19 i - 1.5, S + 19 i +
  // 17.5); -1 when none of Count icons is under X.
  static int PropertyIndexAt(double Start, double X, int Count);
  // The width of the node: text + 4, and 10 + 19 n - 3 more for n > 0 properties.
  static int NodeWidth(int TextWidth, int PropertyCount) {
    return TextWidth + 4 + (PropertyCount > 0 ? 10 + Pitch * PropertyCount - 3 : 0);
  }
};

// Paints a node of the scene tree: its glyphs, its text with the focus colours, and the row of
// its properties' icons with a frame around the selected one.
class TRVLSceneTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit TRVLSceneTreeDelegate(QTreeView *Tree);

  TRVLImageList *Images = nullptr;
  // The selected property of the node's object, -1 when none (asked for the focused node only).
  std::function<int()> SelectedProperty;

  // The object of a node and its property icons' glyphs.
  static PObject *ItemAt(const QModelIndex &Index);
  static std::vector<int> PropertyImages(PObject *Item);
  // The left edge of the node's text, given the cell's rectangle.
  int ContentLeft(const QRect &Cell, const QModelIndex &Index) const;
  int TextWidth(const QModelIndex &Index) const;

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override;
  QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

private:
  QTreeView *FTree;
};

// The scene tree control (and the objects time-line window's tree): a tree view over the scene
// tree model that hands its presses, double clicks, context menus and drags to its owner.
// Drags carry a MIME type of ours naming the tree they left, and a drop is accepted only from
// the tree itself.
class TRVLSceneTreeView : public QTreeView {
  Q_OBJECT

public:
  explicit TRVLSceneTreeView(QWidget *Owner = nullptr);

  TRVLSceneTreeDelegate *Delegate() const { return FDelegate; }
  // The node's label (text and property icons) spans these x coordinates, in viewport pixels.
  bool OnItemLabel(const QModelIndex &Index, const QPoint &Point) const;
  // Where the property icons of the node start, in viewport pixels.
  int PropertyStart(const QModelIndex &Index) const;

  // The drop target and mode of the drag under way (or of the last one).
  QModelIndex DropTargetNode() const { return FDropTarget; }
  TRVLDropMode DropMode() const { return FDropMode; }
  // Whether a left press may start a drag (a right or middle press never does).
  bool DragAllowed = true;

  // Handlers; each may be unset.
  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Point)>
      OnMouseDown;
  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &Point)>
      OnMousePressed;
  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift)> OnMouseUp;
  std::function<void()> OnDblClick;
  std::function<void(const QPoint &Point)> OnContextMenu;
  // Asked during a drag over the tree: whether a drop at the node in that mode is accepted.
  std::function<bool(TRVLSceneTreeView *Source, const QModelIndex &Target, TRVLDropMode Mode)>
      OnDragOver;
  std::function<void(TRVLSceneTreeView *Source, const QModelIndex &Target, TRVLDropMode Mode)>
      OnDragDrop;

  static TRVLDropMode DropModeOf(QAbstractItemView::DropIndicatorPosition Position);

protected:
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void contextMenuEvent(QContextMenuEvent *Event) override;
  void startDrag(Qt::DropActions SupportedActions) override;
  void dragEnterEvent(QDragEnterEvent *Event) override;
  void dragMoveEvent(QDragMoveEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;

private:
  // The source of a drag that carries our MIME type naming this very tree; null otherwise.
  TRVLSceneTreeView *SourceOf(const QDropEvent *Event) const;
  TRVLSceneTreeDelegate *FDelegate;
  QModelIndex FDropTarget;
  TRVLDropMode FDropMode = dmNowhere;
};

} // namespace RVL
