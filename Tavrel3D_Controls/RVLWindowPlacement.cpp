#include "Tavrel3D_Controls/RVLWindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

} // namespace

QRect PlaceWindowRect(const QSize &Size, const QRect &Saved, const QRect &Owner,
                      const QList<QRect> &WorkAreas) {
  if (Saved.isValid())
    return Inside(Saved, AreaOf(Saved, WorkAreas));
  QRect Around = Owner;
  if (!Around.isValid() && !WorkAreas.isEmpty())
    Around = WorkAreas.first();
  QRect R(QPoint(0, 0), Size);
  R.moveCenter(Around.center());
  return Inside(R, AreaOf(Around, WorkAreas));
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
  const QRect Around =
      Owner != nullptr && Owner->isVisible() ? Owner->frameGeometry() : QRect();
  // Places and sizes are the window's own area, without the frame around it, as stored.
  Window->setGeometry(PlaceWindowRect(Window->size(), Saved, Around, ScreenWorkAreas()));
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
    // A window the program placed itself before showing it keeps that place (and stores its
    // own); a dialog that the toolkit merely centred on its parent counts as unplaced.
    if (FPlaced.count(Window) == 0 && FLeft.count(Window) == 0 && Manages(Window)) {
      const bool Placed = Window->testAttribute(Qt::WA_Moved);
      (Placed ? FLeft : FPlaced).insert(Window);
      connect(Window, &QObject::destroyed, this, [this, Window] {
        FPlaced.erase(Window);
        FLeft.erase(Window);
      });
      if (!Placed)
        PlaceWindow(Window,
                    OnReadPlace ? OnReadPlace(Window->objectName().toStdString()) : QRect(),
                    OnGetMainWindow ? OnGetMainWindow() : nullptr);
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
