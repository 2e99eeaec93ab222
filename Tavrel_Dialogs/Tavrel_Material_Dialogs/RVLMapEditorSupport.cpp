/*
 * Gives the map editors a clickable picture and an entry list whose contents stay with the form.
 * The image turns widget positions into bitmap pixels before calling the form's handlers. The list
 * view owns a model that holds just a row count and a delegate that hands each row to the form's
 * draw callback, so whoever changes the map must keep the count in step and ask for repaints.
 */
#include "RVLMapEditorSupport.h"

#include <QMouseEvent>
#include <QPainter>

namespace RVL {

TRVLMapImage::TRVLMapImage(QWidget *Parent, int Width, int Height)
    : QWidget(Parent), FBitmap(Width, Height, QImage::Format_RGB888) {
  // A new QImage has undefined pixels until it is filled.
  FBitmap.fill(Qt::black);
  resize(Width, Height);
  // Moves arrive only while a button is held, so OnMouseMove means a drag.
  setMouseTracking(false);
}

TRVLMapImage::~TRVLMapImage() = default;

void TRVLMapImage::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  Painter.drawImage(rect(), FBitmap);
}

// Scales by bitmap size over widget size and cuts the fraction: a 256 pixel bitmap on a 128 pixel
// wide widget turns x 64.5 into 129. Nothing is clamped, so a drag beyond the edge yields points
// outside the bitmap.
QPoint TRVLMapImage::BitmapPoint(const QPointF &Point) const {
  const double ScaleX = width() > 0 ? double(FBitmap.width()) / width() : 1.0;
  const double ScaleY = height() > 0 ? double(FBitmap.height()) / height() : 1.0;
  return QPoint(static_cast<int>(Point.x() * ScaleX), static_cast<int>(Point.y() * ScaleY));
}

void TRVLMapImage::mousePressEvent(QMouseEvent *Event) {
  const QPoint P = BitmapPoint(Event->position());
  if (OnMouseDown)
    OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TRVLMapImage::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint P = BitmapPoint(Event->position());
  if (OnMouseMove)
    OnMouseMove(Qt::NoButton, Event->modifiers(), P.x(), P.y());
}

void TRVLMapImage::mouseReleaseEvent(QMouseEvent *Event) {
  const QPoint P = BitmapPoint(Event->position());
  if (OnMouseUp)
    OnMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
}

TRVLMapEntriesModel::TRVLMapEntriesModel(QObject *Parent) : QAbstractListModel(Parent) {}

TRVLMapEntriesModel::~TRVLMapEntriesModel() = default;

int TRVLMapEntriesModel::rowCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : FCount;
}

// Empty for each role, as the delegate paints without asking the model.
QVariant TRVLMapEntriesModel::data(const QModelIndex &, int) const { return QVariant(); }

void TRVLMapEntriesModel::SetRowCount(int Count) {
  beginResetModel();
  FCount = Count < 0 ? 0 : Count;
  endResetModel();
}

// Precondition: Row is between 0 and the present count, the latter appending.
void TRVLMapEntriesModel::InsertRow(int Row) {
  beginInsertRows(QModelIndex(), Row, Row);
  ++FCount;
  endInsertRows();
}

void TRVLMapEntriesModel::RemoveRow(int Row) {
  if (Row < 0 || Row >= FCount)
    return;
  beginRemoveRows(QModelIndex(), Row, Row);
  --FCount;
  endRemoveRows();
}

void TRVLMapEntriesModel::RepaintRows() {
  // An empty list has no last row to name in the signal.
  if (FCount > 0)
    emit dataChanged(index(0), index(FCount - 1));
}

void TRVLMapEntriesModel::RepaintRow(int Row) {
  if (Row >= 0 && Row < FCount)
    emit dataChanged(index(Row), index(Row));
}

TRVLMapEntriesDelegate::TRVLMapEntriesDelegate(QObject *Parent, TDrawNode DrawNode, int RowHeight)
    : QStyledItemDelegate(Parent), FDrawNode(std::move(DrawNode)), FRowHeight(RowHeight) {}

TRVLMapEntriesDelegate::~TRVLMapEntriesDelegate() = default;

void TRVLMapEntriesDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                                   const QModelIndex &Index) const {
  if (!FDrawNode)
    return;
  const auto *View = qobject_cast<const QAbstractItemView *>(Option.widget);
  const bool Focused = View != nullptr && View->currentIndex() == Index;
  const bool ListFocused = View != nullptr && View->hasFocus();
  // Keeps the pen, font or clip set by the callback from leaking into the next row.
  Painter->save();
  FDrawNode(*Painter, Option.rect, Index.row(), Focused, ListFocused);
  Painter->restore();
}

QSize TRVLMapEntriesDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
  // Rows are 50 pixels wide at least, as the lists answer for their node width.
  return QSize(50, FRowHeight);
}

TRVLMapEntriesView::TRVLMapEntriesView(QWidget *Parent, TRVLMapEntriesDelegate::TDrawNode DrawNode)
    : QTreeView(Parent), FModel(new TRVLMapEntriesModel(this)) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new TRVLMapEntriesDelegate(this, std::move(DrawNode), 20));
  setModel(FModel);
  // Connected after setModel, which creates the selection model used here.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (OnFocusChanged)
      OnFocusChanged();
  });
}

TRVLMapEntriesView::~TRVLMapEntriesView() = default;

void TRVLMapEntriesView::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton ||
      (Event->button() == Qt::RightButton && RightButtonFocuses)) {
    QTreeView::mousePressEvent(Event);
    return;
  }
  // The base class is not called, so the focus stays where it is and the event goes on to the
  // parent.
  Event->ignore();
}

int TRVLMapEntriesView::FocusedRow() const {
  const QModelIndex Current = currentIndex();
  return Current.isValid() ? Current.row() : -1;
}

// A row out of range, such as the -1 of FocusedRow, clears the focus.
void TRVLMapEntriesView::FocusRow(int Row) {
  if (Row < 0 || Row >= FModel->rowCount()) {
    setCurrentIndex(QModelIndex());
    return;
  }
  setCurrentIndex(FModel->index(Row));
}

void TRVLMapEntriesView::ScrollToRow(int Row, bool Centred) {
  if (Row >= 0 && Row < FModel->rowCount())
    scrollTo(FModel->index(Row),
             Centred ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
}

} // namespace RVL
