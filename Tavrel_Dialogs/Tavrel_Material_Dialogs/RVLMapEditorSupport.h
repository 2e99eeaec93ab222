#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include <functional>

namespace RVL {

// The picture of a map editor: shows its bitmap stretched over the widget and hands every press,
// move and release on to the form in bitmap pixels, as the form's image handlers expect.
class TRVLMapImage : public QWidget {
  Q_OBJECT

public:
  using TMouseEvent =
      std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

  TRVLMapImage(QWidget *Parent, int Width, int Height);
  ~TRVLMapImage() override;

  QImage &Bitmap() { return FBitmap; }
  const QImage &Bitmap() const { return FBitmap; }
  // Shows the bitmap's present pixels.
  void Refresh() { update(); }

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

private:
  QPoint BitmapPoint(const QPointF &Point) const;

  QImage FBitmap;
};

// The rows of a map editor's entry list: only a count, since every row is drawn by the form from
// the map's entry of the same index.
class TRVLMapEntriesModel : public QAbstractListModel {
  Q_OBJECT

public:
  explicit TRVLMapEntriesModel(QObject *Parent);
  ~TRVLMapEntriesModel() override;

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;

  // Rebuilds the list with Count rows (no row is current afterwards).
  void SetRowCount(int Count);
  void InsertRow(int Row);
  void RemoveRow(int Row);
  // Every row is drawn again.
  void RepaintRows();
  void RepaintRow(int Row);

private:
  int FCount = 0;
};

// Draws each row of a map editor's list through the form.
class TRVLMapEntriesDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  // Row index, the cell rectangle, whether the row is focused and whether the list has focus.
  using TDrawNode = std::function<void(QPainter &Painter, const QRect &Cell, int Row, bool Focused,
                                       bool ListFocused)>;

  TRVLMapEntriesDelegate(QObject *Parent, TDrawNode DrawNode, int RowHeight);
  ~TRVLMapEntriesDelegate() override;

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override;
  QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

private:
  TDrawNode FDrawNode;
  int FRowHeight;
};

// A flat list without header whose focused row is its current index; the form learns of focus
// changes through OnFocusChanged.
class TRVLMapEntriesView : public QTreeView {
  Q_OBJECT

public:
  TRVLMapEntriesView(QWidget *Parent, TRVLMapEntriesDelegate::TDrawNode DrawNode);
  ~TRVLMapEntriesView() override;

  TRVLMapEntriesModel *Rows() const { return FModel; }
  // The focused row, -1 for none.
  int FocusedRow() const;
  void FocusRow(int Row);
  void ScrollToRow(int Row, bool Centred);

  std::function<void()> OnFocusChanged;
  // Whether a press of the right button focuses a row too (else only the left one does).
  bool RightButtonFocuses = true;

protected:
  void mousePressEvent(QMouseEvent *Event) override;

private:
  TRVLMapEntriesModel *FModel;
};

} // namespace RVL
