#include "Tavrel3D_Controls/RVLWindowSizing.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace RVL {

void FitWindowToList(QWidget &Window, QAbstractItemView &View) {
  QAbstractItemModel *Model = View.model();
  if (Model == nullptr)
    return;
  // Laid out as it will show: polished (a menu bar takes its height then) and its layout run.
  Window.ensurePolished();
  if (Window.layout() != nullptr) {
    Window.layout()->invalidate();
    Window.layout()->activate();
  }
  // Rows: at most as many as could ever fit on a screen are measured.
  constexpr int MostRows = 100;
  int RowsHeight = 0;
  auto *Tree = qobject_cast<QTreeView *>(&View);
  if (Tree != nullptr) {
    int Rows = 0;
    Tree->doItemsLayout();
    // A row is as high as its highest cell, or as the tree lays it out.
    for (QModelIndex Row = Model->index(0, 0, Tree->rootIndex()); Row.isValid() && Rows < MostRows;
         Row = Tree->indexBelow(Row), ++Rows) {
      int Height = Tree->visualRect(Row).height();
      for (int Column = 0; Column < Model->columnCount(Row.parent()); ++Column)
        Height = std::max(Height, Tree->sizeHintForIndex(Row.siblingAtColumn(Column)).height());
      RowsHeight += Height;
    }
  } else {
    const int Rows = std::min(MostRows, Model->rowCount(View.rootIndex()));
    for (int Row = 0; Row < Rows; ++Row)
      RowsHeight += std::max(0, View.sizeHintForRow(Row));
  }
  QHeaderView *Header = Tree != nullptr ? Tree->header() : nullptr;
  if (auto *Table = qobject_cast<QTableView *>(&View))
    Header = Table->horizontalHeader();
  const bool ShowsHeader = Header != nullptr && !Header->isHidden();
  // The list's room for rows: its height within its frame, under its header.
  const int Room =
      View.height() - 2 * View.frameWidth() - (ShowsHeader ? Header->sizeHint().height() : 0);
  const int ExtraHeight = std::max(0, RowsHeight - Room);
  int ExtraWidth = 0;
  if (ShowsHeader) {
    int Columns = 0;
    for (int Column = 0; Column < Header->count(); ++Column) {
      if (Header->isSectionHidden(Column))
        continue;
      const int Wanted = std::max(Header->sectionSizeHint(Column), View.sizeHintForColumn(Column));
      if (Wanted > Header->sectionSize(Column))
        Header->resizeSection(Column, Wanted);
      Columns += Header->sectionSize(Column);
    }
    // What the columns take together beyond the list's width, and a little room to spare so that
    // no scroll bar is needed for the last pixels.
    ExtraWidth = std::max(0, Columns + 4 - (View.width() - 2 * View.frameWidth()));
  } else if (Tree == nullptr) {
    ExtraWidth = std::max(0, View.sizeHintForColumn(0) - (View.width() - 2 * View.frameWidth()));
  }
  // Room for a scroll bar under the rows besides: columns wider than the screen, or cells that
  // grow once the window shows more of them, bring one.
  const int Bar = ExtraHeight > 0 ? View.horizontalScrollBar()->sizeHint().height() : 0;
  GrowWindow(Window, QSize(ExtraWidth, ExtraHeight + Bar));
}

void GrowWindow(QWidget &Window, const QSize &Extra) {
  if (Extra.isNull())
    return;
  const QScreen *Screen =
      Window.screen() != nullptr ? Window.screen() : QGuiApplication::primaryScreen();
  if (Screen == nullptr)
    return;
  // The frame the window manager adds, when it is not known yet: a title bar and borders.
  const QRect Area = Screen->availableGeometry();
  const QSize Frame = Window.frameGeometry().size() - Window.size();
  const QSize Most(Area.width() - std::max(Frame.width(), 8),
                   Area.height() - std::max(Frame.height(), 32));
  Window.resize((Window.size() + Extra).boundedTo(Most).expandedTo(Window.size()));
}

void LayOutAsShown(QWidget &Window) {
  // A widget whose size hint changed asks its parent to lay out again, one level a request: the
  // requests are handled from the innermost widgets out to the window.
  const QList<QWidget *> Widgets = Window.findChildren<QWidget *>();
  for (auto Widget = Widgets.rbegin(); Widget != Widgets.rend(); ++Widget)
    QCoreApplication::sendPostedEvents(*Widget, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(&Window, QEvent::LayoutRequest);
  if (QLayout *Layout = Window.layout())
    Layout->activate();
}

} // namespace RVL
