#pragma once

#include "Tavrel_Modeller/RVLSceneTreeDrop.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace RVL {

class TRVLImageList;
class TRVLMaterialTreeModel;

// The geometry of a node of the material tree: the caption, then one property icon every 19
// pixels. Painting, the hit test of a press and the node's width all come from here, so the
// three agree.
struct TRVLMaterialNodeGeometry {
  static constexpr int Pitch = 19;
  static constexpr int IconSize = 16;
  static constexpr int FrameWidth = 18;
  // From the content's left edge past the caption to the first icon.
  static constexpr int PropertyGap = 14;

  // Where the icons start: the content's left edge, the gap and the caption's width.
  static int X0(int ContentLeft, int CaptionWidth) {
    return ContentLeft + PropertyGap + CaptionWidth;
  }
  static int IconLeft(int X0, int Index) { return X0 + Pitch * Index - 3; }
  static int FrameLeft(int X0, int Index) { return X0 + Pitch * Index - 4; }
  // The icon under X: icon i is hit when X0 + 19 i - 3 < X < X0 + 19 i + 16; -1 for none of
  // Count icons.
  static int PropertyAt(int X0, int X, int Count);
  // Where a press still counts as one on the label: past the node's width while the last icon
  // reaches further.
  static int LabelRight(int ContentLeft, int CaptionWidth, int PropertyCount) {
    const int Width = ContentLeft + NodeWidth(CaptionWidth, PropertyCount);
    if (PropertyCount == 0)
      return Width;
    const int Icons = IconLeft(X0(ContentLeft, CaptionWidth), PropertyCount - 1) + IconSize;
    return Icons > Width ? Icons : Width;
  }
  // The caption's width + 4, and 19 n - 3 more for n > 0 properties.
  static int NodeWidth(int CaptionWidth, int PropertyCount) {
    return CaptionWidth + 4 + (PropertyCount > 0 ? Pitch * PropertyCount - 3 : 0);
  }
};

// Paints a node of the material tree: its caption (bold for the collections) in the focus
// colours, or yellow with red text while it is the drop target of a drag, and the icons of its
// optical's properties with a frame around the selected one.
class TRVLMaterialNodeDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  TRVLMaterialNodeDelegate(QTreeView *Tree, TRVLMaterialTreeModel *Model);

  // The 16-pixel glyphs of the property icons; not owned.
  TRVLImageList *Images = nullptr;
  // The selected property of the focused node, -1 when none.
  std::function<int()> SelectedProperty;
  // Called before the focused node is painted, with where its icons start, so that a pending
  // press on its label becomes a selection.
  std::function<void(const QModelIndex &Node, int X0)> OnPaintFocused;
  // The node a drag would drop onto now; invalid when none.
  std::function<QModelIndex()> DropTarget;

  // The caption's width in the tree's font, and where the node's icons start in viewport
  // pixels given the node's cell.
  int CaptionWidth(const QModelIndex &Index) const;
  int X0(const QRect &Cell, const QModelIndex &Index) const;

  // The colours of the caption: the focused node while the tree has the focus, the focused node
  // without it, any other node and the drop target.
  static QColor InactiveCaption() { return QColor(191, 205, 219); }

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override;
  QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

private:
  QTreeView *FTree;
  TRVLMaterialTreeModel *FModel;
};

// The material editor's tree: a tree view whose drags stay inside it. A drag over the tree asks
// its owner whether a drop at the node under the pointer, in the drop indicator's mode, is
// accepted, and the drop hands both to the owner; the view itself never moves a node.
class TRVLMaterialTreeView : public QTreeView {
  Q_OBJECT

public:
  explicit TRVLMaterialTreeView(QWidget *Owner = nullptr);

  QModelIndex DropTargetNode() const { return FDropTarget; }
  static TRVLDropMode DropModeOf(QAbstractItemView::DropIndicatorPosition Position);

  std::function<bool(const QModelIndex &Target, TRVLDropMode Mode)> OnDragOver;
  std::function<void(const QModelIndex &Target, TRVLDropMode Mode)> OnDragDrop;
  std::function<void(const QPoint &Point)> OnContextMenu;

  static constexpr const char *MimeType = "application/x-tavrel3d-material-node";

protected:
  void dragEnterEvent(QDragEnterEvent *Event) override;
  void dragMoveEvent(QDragMoveEvent *Event) override;
  void dragLeaveEvent(QDragLeaveEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;
  void contextMenuEvent(QContextMenuEvent *Event) override;

private:
  QPersistentModelIndex FDropTarget;
};

} // namespace RVL
