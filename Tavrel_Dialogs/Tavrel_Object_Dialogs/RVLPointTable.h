#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <string>

namespace RVL {

class TRVLImageList;

// What a point list asks of the form that shows it: every cell is read from the kernel when it is
// painted, so the list always shows the shape as it is.
class TRVLPointTableSource {
public:
  virtual ~TRVLPointTableSource();
  virtual QString VirtualStringTree_PointsGetText(int Row, int Column) = 0;
  // The colour of a cell's text when it is not the focused cell of a focused list.
  virtual QColor VirtualStringTree_PointsPaintText(int Row, int Column) = 0;
  // The glyph of a cell in the list's image list, -1 for none.
  virtual int VirtualStringTree_PointsGetImageIndex(int Row, int Column);
  virtual bool VirtualStringTree_PointsEditing(int Column) = 0;
  virtual void VirtualStringTree_PointsNewText(int Row, int Column, const QString &NewText) = 0;
};

// The rows of a point list: one per point, row i standing for point i. The row count changes only
// when the form sets it; the cells are read live.
class TRVLPointTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  TRVLPointTableModel(TRVLPointTableSource &Source, QStringList Headers, QObject *Owner);
  ~TRVLPointTableModel() override;

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex &Index) const override;
  // The form's new-text step; always accepted, since the cell shows the kernel's value afterwards.
  bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override;

  void SetRowCount(int Count);
  // Every cell is read again.
  void Repaint();
  void RepaintColumn(int Column);

  QPointer<TRVLImageList> Images;

private:
  TRVLPointTableSource &FSource;
  QStringList FHeaders;
  int FRows = 0;
};

// The list view of the point lists: cells focused one by one, editing at once, no row selection
// drawn (the form marks selected points itself), grid lines, and the coordinate columns sharing
// the width that the last column takes up.
class TRVLPointTableView : public QTreeView {
  Q_OBJECT

public:
  // Widths are those of the columns from the first on; the last column stretches.
  TRVLPointTableView(TRVLPointTableSource &Source, const QStringList &Headers,
                     const QList<int> &Widths, QWidget *Parent);
  ~TRVLPointTableView() override;

  TRVLPointTableModel *Points() const { return FModel; }
  // Sets the row count when it differs and repaints; a changed count focuses the first cell.
  void LoadRows(int Count);
  // Column 1 grows by half of what the last column has more (truncated toward zero).
  void ShareCoordinateColumns();
  // Whether a cell's text is being edited in place.
  bool Editing() const { return state() == QAbstractItemView::EditingState; }

  std::function<void(QObject *Sender)> OnResize;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  TRVLPointTableModel *FModel;
};

// Paints the cells of a point list: no selection, the focused cell of a focused list in the
// highlight colours, grid lines on the right and at the bottom.
class TRVLPointTableDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit TRVLPointTableDelegate(QObject *Owner);
  ~TRVLPointTableDelegate() override;

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override;

protected:
  void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override;
};

// The cell text of a coordinate.
QString PointTableNumber(double Value);
// Whether two values show the same text in a coordinate cell.
bool SameDisplayedValue(double A, double B);
// A typed coordinate: the program's number reader first, then the expression evaluator (which reads
// a decimal comma where the user's locale writes one). Values are kept within the range of every
// numeric field; false for a text that neither reads.
bool ReadPointTableNumber(const QString &Text, double &Value);

} // namespace RVL
