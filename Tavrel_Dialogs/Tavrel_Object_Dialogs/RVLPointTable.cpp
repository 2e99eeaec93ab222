/*
 * Shows a flat list of points in a Qt tree view and converts coordinates to cell text and back.
 * The view creates its own model and delegate; the model stores headers and a row count but no
 * cell contents, and passes cell reads and edits on to the source, which must therefore outlive
 * it. A changed shape reaches the screen through LoadRows, which resets the model when the count
 * differs and in either case has the cells read again.
 */
#include "RVLPointTable.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLImageList.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace RVL {

namespace {

// Every numeric field of the program keeps its values within this range.
constexpr double PointTableLimit = 10000000.0;

} // namespace

TRVLPointTableSource::~TRVLPointTableSource() = default;

int TRVLPointTableSource::VirtualStringTree_PointsGetImageIndex(int, int) { return -1; }

TRVLPointTableModel::TRVLPointTableModel(TRVLPointTableSource &Source, QStringList Headers,
                                         QObject *Owner)
    : QAbstractTableModel(Owner), FSource(Source), FHeaders(std::move(Headers)) {}

TRVLPointTableModel::~TRVLPointTableModel() = default;

int TRVLPointTableModel::rowCount(const QModelIndex &Parent) const {
  // A valid parent is a cell of the list itself; reporting 0 below it keeps the tree view from
  // nesting the same rows under each point.
  return Parent.isValid() ? 0 : FRows;
}

int TRVLPointTableModel::columnCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FHeaders.size());
}

QVariant TRVLPointTableModel::data(const QModelIndex &Index, int Role) const {
  if (!Index.isValid())
    return QVariant();
  switch (Role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return FSource.VirtualStringTree_PointsGetText(Index.row(), Index.column());
  case Qt::ForegroundRole:
    return FSource.VirtualStringTree_PointsPaintText(Index.row(), Index.column());
  case Qt::DecorationRole: {
    const int Image = FSource.VirtualStringTree_PointsGetImageIndex(Index.row(), Index.column());
    // The QPointer turns null when the image list is destroyed, so it is tested before use. An
    // index beyond the list is treated like -1: the cell shows no glyph.
    if (Image >= 0 && !Images.isNull() && Image < Images->Count())
      return Images->Images[Image];
    return QVariant();
  }
  default:
    return QVariant();
  }
}

QVariant TRVLPointTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 ||
      Section >= FHeaders.size())
    return QVariant();
  return FHeaders[Section];
}

Qt::ItemFlags TRVLPointTableModel::flags(const QModelIndex &Index) const {
  Qt::ItemFlags Flags = QAbstractTableModel::flags(Index);
  if (Index.isValid() && FSource.VirtualStringTree_PointsEditing(Index.column()))
    Flags |= Qt::ItemIsEditable;
  return Flags;
}

bool TRVLPointTableModel::setData(const QModelIndex &Index, const QVariant &Value, int Role) {
  if (!Index.isValid() || Role != Qt::EditRole)
    return false;
  FSource.VirtualStringTree_PointsNewText(Index.row(), Index.column(), Value.toString());
  return true;
}

void TRVLPointTableModel::SetRowCount(int Count) {
  beginResetModel();
  FRows = std::max(Count, 0);
  endResetModel();
}

void TRVLPointTableModel::Repaint() {
  // With no rows the last row would be -1, which gives no valid index to put in the signal.
  if (FRows > 0)
    emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
}

void TRVLPointTableModel::RepaintColumn(int Column) {
  if (FRows > 0)
    emit dataChanged(index(0, Column), index(FRows - 1, Column));
}

TRVLPointTableView::TRVLPointTableView(TRVLPointTableSource &Source, const QStringList &Headers,
                                       const QList<int> &Widths, QWidget *Parent)
    : QTreeView(Parent), FModel(new TRVLPointTableModel(Source, Headers, this)) {
  setModel(FModel);
  setItemDelegate(new TRVLPointTableDelegate(this));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(false);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  // The header has sections only once setModel has run, so the widths cannot be set earlier.
  for (int I = 0; I < Widths.size(); ++I)
    header()->resizeSection(I, Widths[I]);
}

TRVLPointTableView::~TRVLPointTableView() = default;

void TRVLPointTableView::LoadRows(int Count) {
  const bool Changed = FModel->rowCount() != Count;
  // The reset drops the current cell and the selection, hence the new focus on the first cell
  // below. An unchanged count skips both, so the user keeps their place.
  if (Changed)
    FModel->SetRowCount(Count);
  FModel->Repaint();
  viewport()->update();
  if (Changed && Count > 0) {
    const QModelIndex First = FModel->index(0, 0);
    setCurrentIndex(First);
    selectionModel()->select(First, QItemSelectionModel::ClearAndSelect);
  }
}

void TRVLPointTableView::ShareCoordinateColumns() {
  const int Last = FModel->columnCount() - 1;
  if (Last < 2)
    return;
  const int X = header()->sectionSize(1);
  const int Z = header()->sectionSize(Last);
  // Widths 60 and 101 give 60 + 41 / 2 = 80; widths 100 and 61 give 100 - 39 / 2 = 81, so column 1
  // can also shrink.
  header()->resizeSection(1, X + (Z - X) / 2);
}

void TRVLPointTableView::resizeEvent(QResizeEvent *Event) {
  QTreeView::resizeEvent(Event);
  if (OnResize)
    OnResize(this);
}

TRVLPointTableDelegate::TRVLPointTableDelegate(QObject *Owner) : QStyledItemDelegate(Owner) {}

TRVLPointTableDelegate::~TRVLPointTableDelegate() = default;

void TRVLPointTableDelegate::initStyleOption(QStyleOptionViewItem *Option,
                                             const QModelIndex &Index) const {
  QStyledItemDelegate::initStyleOption(Option, Index);
  // The list never shows its own selection: the orange names are the only mark.
  Option->state &= ~QStyle::State_Selected;
  // The base call has already put the cell's own text colour into the palette, so the highlight
  // colours must be set after it. Clearing the focus flag comes last, once it has been read, and
  // stops the style from drawing a focus frame as well.
  if (Option->state & QStyle::State_HasFocus) {
    Option->backgroundBrush = Option->palette.brush(QPalette::Highlight);
    Option->palette.setBrush(QPalette::Text, Option->palette.brush(QPalette::HighlightedText));
    Option->state &= ~QStyle::State_HasFocus;
  }
}

void TRVLPointTableDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                                   const QModelIndex &Index) const {
  QStyledItemDelegate::paint(Painter, Option, Index);
  // The lines come after the cell so that its background does not cover them; save and restore
  // keep the pen from carrying over to whatever is painted next.
  Painter->save();
  Painter->setPen(Option.palette.color(QPalette::Mid));
  Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
  Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
  Painter->restore();
}

QString PointTableNumber(double Value) { return ShowNumber("0.0##", Value); }

bool SameDisplayedValue(double A, double B) { return PointTableNumber(A) == PointTableNumber(B); }

bool ReadPointTableNumber(const QString &Text, double &Value) {
  double Read = 0.0;
  if (!ReadBoxNumber(Text, Read))
    return false;
  // Value is written only on success, so a caller keeps its old number when the text cannot be
  // read. A typed 25000000 is stored as 10000000.
  Value = std::clamp(Read, -PointTableLimit, PointTableLimit);
  return true;
}

} // namespace RVL
