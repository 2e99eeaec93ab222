#include "Tavrel3D_Controls/RVLWindowPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QMargins>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace RVL {

namespace {

long long Overlap(const QRect &A, const QRect &B) {
  const QRect Common = A.intersected(B);
  return Common.isEmpty() ? 0 : static_cast<long long>(Common.width()) * Common.height();
}

// The squared distance between the centres of two rectangles.
long long Distance(const QRect &A, const QRect &B) {
  const long long Dx = A.center().x() - B.center().x();
  const long long Dy = A.center().y() - B.center().y();
  return Dx * Dx + Dy * Dy;
}

// The work area R overlaps most, or, overlapping none, the nearest.
QRect AreaOf(const QRect &R, const QList<QRect> &WorkAreas) {
  QRect Best;
  long long BestOverlap = 0;
  for (const QRect &Area : WorkAreas)
    if (Overlap(R, Area) > BestOverlap) {
      Best = Area;
      BestOverlap = Overlap(R, Area);
    }
  if (BestOverlap > 0)
    return Best;
  long long BestDistance = LLONG_MAX;
  for (const QRect &Area : WorkAreas)
    if (Distance(R, Area) < BestDistance) {
      Best = Area;
      BestDistance = Distance(R, Area);
    }
  return Best;
}

// R no larger than Area and moved wholly inside it.
QRect Inside(QRect R, const QRect &Area) {
  if (!Area.isValid())
    return R;
  R.setWidth(std::min(R.width(), Area.width()));
  R.setHeight(std::min(R.height(), Area.height()));
  if (R.right() > Area.right())
    R.moveRight(Area.right());
  if (R.left() < Area.left())
    R.moveLeft(Area.left());
  if (R.bottom() > Area.bottom())
    R.moveBottom(Area.bottom());
  if (R.top() < Area.top())
    R.moveTop(Area.top());
  return R;
}

// R inside Area, moved below Avoid when it covers it; what no longer fits below is cut off.
QRect Clear(QRect R, const QRect &Area, const QRect &Avoid) {
  R = Inside(R, Area);
  if (!Avoid.isValid() || !R.intersects(Avoid) || Avoid.bottom() >= Area.bottom())
    return R;
  R.moveTop(Avoid.bottom() + 1);
  if (Area.isValid() && R.bottom() > Area.bottom())
    R.setBottom(Area.bottom());
  return R;
}

// The frame a window manager has put around Window: none before it has.
QMargins FrameAround(const QWidget *Window) {
  const QRect Inner = Window->geometry();
  const QRect Outer = Window->frameGeometry();
  return QMargins(Inner.left() - Outer.left(), Inner.top() - Outer.top(),
                  Outer.right() - Inner.right(), Outer.bottom() - Inner.bottom());
}

// The frame a window manager will put around Window: the window's own once it has been shown in
// one, else Owner's (the same manager decorates both), else none. A frameless window has none.
QMargins FrameOf(const QWidget *Window, const QWidget *Owner) {
  if (Window->windowFlags().testFlag(Qt::FramelessWindowHint))
    return QMargins();
  for (const QWidget *Framed : {Window, Owner})
    if (Framed != nullptr && Framed->isVisible() && !FrameAround(Framed).isNull())
      return FrameAround(Framed);
  return QMargins();
}

// Owner's menu bar on the screen, when it shows one.
QRect MenuBarOf(const QWidget *Owner) {
  const auto *Main = qobject_cast<const QMainWindow *>(Owner);
  const QWidget *Bar = Main != nullptr ? Main->menuWidget() : nullptr;
  if (Bar == nullptr || !Bar->isVisible())
    return QRect();
  return QRect(Bar->mapToGlobal(QPoint(0, 0)), Bar->size());
}

} // namespace

QRect PlaceWindowRect(const QSize &Size, const QRect &Saved, const QRect &Owner,
                      const QList<QRect> &WorkAreas, const QRect &Avoid) {
  if (Saved.isValid())
    return Clear(Saved, AreaOf(Saved, WorkAreas), Avoid);
  QRect Around = Owner;
  if (!Around.isValid() && !WorkAreas.isEmpty())
    Around = WorkAreas.first();
  QRect R(QPoint(0, 0), Size);
  R.moveCenter(Around.center());
  return Clear(R, AreaOf(Around, WorkAreas), Avoid);
}

QList<QRect> ScreenWorkAreas() {
  QList<QRect> Areas;
  if (QScreen *Primary = QGuiApplication::primaryScreen())
    Areas << Primary->availableGeometry();
  for (QScreen *Screen : QGuiApplication::screens())
    if (Screen != QGuiApplication::primaryScreen())
      Areas << Screen->availableGeometry();
  return Areas;
}

void PlaceWindow(QWidget *Window, const QRect &Saved, const QWidget *Owner) {
  if (Window == nullptr)
    return;
  const bool Shown = Owner != nullptr && Owner->isVisible();
  const QRect Around = Shown ? Owner->frameGeometry() : QRect();
  // Places and sizes are stored as the window's own area, without the frame around it; the
  // place is chosen for the frame, so that the title bar is on the screen too.
  const QMargins Frame = FrameOf(Window, Owner);
  const QRect Placed =
      PlaceWindowRect(Window->size().grownBy(Frame), Saved.isValid() ? Saved + Frame : QRect(),
                      Around, ScreenWorkAreas(), Shown ? MenuBarOf(Owner) : QRect());
  // The window's own area inside the frame foreseen; the frame it gets is checked once it has
  // one (KeepFrameClear).
  Window->setGeometry(Placed.marginsRemoved(Frame));
}

void KeepFrameClear(QWidget *Window, const QWidget *Owner) {
  if (Window == nullptr || !Window->isVisible() || Window->isMaximized() ||
      Window->isMinimized() || Window->isFullScreen())
    return;
  const QRect Outer = Window->frameGeometry();
  const QRect Fixed =
      PlaceWindowRect(Outer.size(), Outer, QRect(), ScreenWorkAreas(),
                      Owner != nullptr && Owner->isVisible() ? MenuBarOf(Owner) : QRect());
  if (Fixed == Outer)
    return;
  // A shown window's move places its frame.
  Window->resize(Fixed.size().shrunkBy(FrameAround(Window)));
  Window->move(Fixed.topLeft());
}

void StackOverOpener(QWidget *Window) {
  if (Window == nullptr || !Window->isWindow() ||
      !(Window->isModal() || Window->testAttribute(Qt::WA_ShowModal)))
    return;
  switch (Window->windowType()) {
  case Qt::Window:
  case Qt::Dialog:
  case Qt::Sheet:
    break;
  default:
    return;
  }
  QWidget *Opener = QApplication::activeWindow();
  // A companion window that stays on top (the objects time line) would still cover a dialog that
  // another window opened: the dialog then belongs to the companion, which a window manager
  // stacks its dialogs over, in its own layer.
  const auto StaysOnTop = [Window](const QWidget *Other) {
    return Other != nullptr && Other != Window && Other->isVisible() &&
           (Other->windowType() == Qt::Window || Other->windowType() == Qt::Dialog) &&
           Other->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  if (!StaysOnTop(Opener))
    for (QWidget *Other : QApplication::topLevelWidgets())
      if (StaysOnTop(Other)) {
        Opener = Other;
        break;
      }
  if (Opener == nullptr || Opener == Window || Window->windowHandle() == nullptr ||
      Opener->windowHandle() == nullptr)
    return;
  Window->windowHandle()->setTransientParent(Opener->windowHandle());
}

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
  const int Room = View.height() - 2 * View.frameWidth() -
                   (ShowsHeader ? Header->sizeHint().height() : 0);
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
  const QScreen *Screen = Window.screen() != nullptr ? Window.screen()
                                                     : QGuiApplication::primaryScreen();
  if (Screen == nullptr)
    return;
  // The frame the window manager adds, when it is not known yet: a title bar and borders.
  const QRect Area = Screen->availableGeometry();
  const QSize Frame = Window.frameGeometry().size() - Window.size();
  const QSize Most(Area.width() - std::max(Frame.width(), 8),
                   Area.height() - std::max(Frame.height(), 32));
  Window.resize((Window.size() + Extra).boundedTo(Most).expandedTo(Window.size()));
}

TRVLWindowPlacer::TRVLWindowPlacer(QObject *Owner) : QObject(Owner) {}

TRVLWindowPlacer::~TRVLWindowPlacer() = default;

bool TRVLWindowPlacer::Manages(const QWidget *Window) const {
  if (Window == nullptr || !Window->isWindow() || Window->objectName().isEmpty())
    return false;
  if (OnGetMainWindow && Window == OnGetMainWindow())
    return false;
  switch (Window->windowType()) {
  case Qt::Window:
  case Qt::Dialog:
  case Qt::Tool:
    break;
  default:
    return false;
  }
  // Frameless windows are pictures that follow something (drag images, splash screens).
  return !Window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

void TRVLWindowPlacer::Save(QWidget *Window) {
  if (OnWritePlace && FPlaced.count(Window) != 0 && !Window->isMaximized() &&
      !Window->isMinimized())
    OnWritePlace(Window->objectName().toStdString(), Window->geometry());
}

void TRVLWindowPlacer::Settle(QWidget *Window) {
  // The window manager frames a window a moment after it is shown; a window without a frame by
  // then (none is put around it) keeps its place. A manager that is slow to finish taking a
  // window on may still put it back where it was first asked for after a correction (the
  // toolkit shows the corrected place meanwhile): the frame is kept clear all that while.
  auto *Timer = new QTimer(Window);
  Timer->setInterval(SettleIntervalMs);
  connect(Timer, &QTimer::timeout, Window, [this, Window, Timer, Ticks = 0]() mutable {
    if (!FrameAround(Window).isNull() && Window->isVisible())
      KeepFrameClear(Window, OnGetMainWindow ? OnGetMainWindow() : nullptr);
    if (++Ticks < SettleTicks && Window->isVisible())
      return;
    Timer->stop();
    Timer->deleteLater();
  });
  Timer->start();
}

void TRVLWindowPlacer::SavePlaces() {
  for (QWidget *Window : QApplication::topLevelWidgets())
    if (Window->isVisible() && Manages(Window))
      Save(Window);
}

bool TRVLWindowPlacer::eventFilter(QObject *Watched, QEvent *Event) {
  if (!Watched->isWidgetType())
    return false;
  auto *Window = static_cast<QWidget *>(Watched);
  switch (Event->type()) {
  case QEvent::Show:
    StackOverOpener(Window);
    // A window the program placed itself before showing it keeps that place (and stores its
    // own); a dialog that the toolkit merely centred on its parent counts as unplaced.
    if (FPlaced.count(Window) == 0 && FLeft.count(Window) == 0 && Manages(Window)) {
      const bool Placed = Window->testAttribute(Qt::WA_Moved);
      (Placed ? FLeft : FPlaced).insert(Window);
      connect(Window, &QObject::destroyed, this, [this, Window] {
        FPlaced.erase(Window);
        FLeft.erase(Window);
      });
      if (!Placed) {
        PlaceWindow(Window,
                    OnReadPlace ? OnReadPlace(Window->objectName().toStdString()) : QRect(),
                    OnGetMainWindow ? OnGetMainWindow() : nullptr);
        Settle(Window);
      }
    }
    break;
  case QEvent::Hide:
    if (Window->isWindow())
      Save(Window);
    break;
  default:
    break;
  }
  return false;
}

} // namespace RVL
