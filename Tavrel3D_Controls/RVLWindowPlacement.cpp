#include "Tavrel3D_Controls/RVLWindowPlacement.h"

#include "Tavrel3D_Controls/RVLWindowSizing.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <QMargins>
#include <QScreen>
#include <QTimer>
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

// The frame a window manager has put around Window: none before it has. Asked of the window
// system each time: the widget's own copy is renewed only when the window moves or changes size,
// and a window that the window manager frames where it was asked to be does neither.
QMargins FrameAround(const QWidget *Window) {
  const QWindow *Handle = Window->windowHandle();
  return Handle != nullptr ? Handle->frameMargins() : QMargins();
}

// Window's area with the frame around it.
QRect FrameRect(const QWidget *Window) {
  return Window->geometry().marginsAdded(FrameAround(Window));
}

// Whether Window has its frame: a frame the toolkit measured from one the window manager was
// still making (a window of a pixel, yet to be grown around the window) does not count.
bool HasFrame(const QWidget *Window) {
  const QMargins Frame = FrameAround(Window);
  return !Frame.isNull() && Frame.left() >= 0 && Frame.top() >= 0 && Frame.right() >= 0 &&
         Frame.bottom() >= 0;
}

// Whether Window shows in the frame a window manager gives a window it neither maximized nor
// made full-screen (which lose their borders, and often a line of the title bar).
bool NormallyFramed(const QWidget *Window) {
  return Window != nullptr && Window->isVisible() && HasFrame(Window) && !Window->isMaximized() &&
         !Window->isFullScreen() && !Window->isMinimized();
}

// The frame last seen around a normally framed window of the program (none before one was).
QMargins &LastNormalFrame() {
  static QMargins Frame;
  return Frame;
}

void NoteFrame(const QWidget *Window) {
  if (NormallyFramed(Window))
    LastNormalFrame() = FrameAround(Window);
}

// The frame a window manager will put around Window: the window's own once it has been shown in
// one; else Owner's when it is framed as a new window will be; else the one last seen around such
// a window (the same manager decorates them all); else that of Owner maximized, else none. A
// frame foreseen too thin would let the window manager map the window partly off the screen and
// push it back on by itself, over the menu bar. A frameless window has none.
QMargins FrameOf(const QWidget *Window, const QWidget *Owner) {
  if (Window->windowFlags().testFlag(Qt::FramelessWindowHint))
    return QMargins();
  if (Window->isVisible() && HasFrame(Window))
    return FrameAround(Window);
  NoteFrame(Owner);
  if (!LastNormalFrame().isNull())
    return LastNormalFrame();
  if (Owner != nullptr && Owner->isVisible() && HasFrame(Owner))
    return FrameAround(Owner);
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
  const QRect Around = Shown ? FrameRect(Owner) : QRect();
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
  if (Window == nullptr || !Window->isVisible() || Window->isMaximized() || Window->isMinimized() ||
      Window->isFullScreen())
    return;
  const QRect Outer = FrameRect(Window);
  const QRect Fixed =
      PlaceWindowRect(Outer.size(), Outer, QRect(), ScreenWorkAreas(),
                      Owner != nullptr && Owner->isVisible() ? MenuBarOf(Owner) : QRect());
  NoteFrame(Window);
  if (Fixed == Outer)
    return;
  // The window's own area inside the frame it has, in one request: the toolkit's move() places a
  // frame it may not have measured yet (then the window's own corner goes where the frame's
  // should), and a resize apart from the move lets the window manager see, in between, a window
  // that runs off the screen, which it pushes back on by itself.
  Window->setGeometry(Fixed.marginsRemoved(FrameAround(Window)));
}

QWidget *StackOverOpener(QWidget *Window) {
  if (Window == nullptr || !Window->isWindow() ||
      !(Window->isModal() || Window->testAttribute(Qt::WA_ShowModal)))
    return nullptr;
  switch (Window->windowType()) {
  case Qt::Window:
  case Qt::Dialog:
  case Qt::Sheet:
    break;
  default:
    return nullptr;
  }
  QWidget *const Active = QApplication::activeWindow();
  QWidget *Opener = Active;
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
    return nullptr;
  Window->windowHandle()->setTransientParent(Opener->windowHandle());
  // A window manager gives the keys back to the window a dialog belongs to: when that is not the
  // window it was opened from, the opener takes them back itself.
  return Opener != Active && Active != nullptr && Active != Window ? Active : nullptr;
}

void ShowInFront(QWidget *Window) {
  if (Window == nullptr)
    return;
  Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
  Window->show();
  Window->raise();
  // A window being mapped is activated once it is on the screen (the toolkit waits for that).
  Window->activateWindow();
}

TRVLWindowPlacer::TRVLWindowPlacer(QObject *Owner) : QObject(Owner) {}

TRVLWindowPlacer::~TRVLWindowPlacer() = default;

TRVLWindowPlacer::TWindowState &TRVLWindowPlacer::StateOf(QWidget *Window) {
  const auto Found = FWindows.find(Window);
  if (Found != FWindows.end())
    return Found->second;
  connect(Window, &QObject::destroyed, this, [this, Window] { FWindows.erase(Window); });
  return FWindows[Window];
}

TRVLWindowPlacer::TWindowState *TRVLWindowPlacer::FoundState(const QWidget *Window) {
  const auto Found = FWindows.find(Window);
  return Found != FWindows.end() ? &Found->second : nullptr;
}

bool TRVLWindowPlacer::Correcting(const QWidget *Window) const {
  const auto Found = FWindows.find(Window);
  return Found != FWindows.end() && Found->second.AwaitingFrame;
}

bool TRVLWindowPlacer::Guarding(const QWidget *Window) const {
  const auto Found = FWindows.find(Window);
  return Found != FWindows.end() && Found->second.GuardingTitleBar;
}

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
  const TWindowState *State = FoundState(Window);
  if (OnWritePlace && State != nullptr && State->PlacedHere && !Window->isMaximized() &&
      !Window->isMinimized())
    OnWritePlace(Window->objectName().toStdString(), Window->geometry());
}

void TRVLWindowPlacer::Framed(QWidget *Window) {
  // The window manager's taking the window on (its first move or change of state) may come
  // before the toolkit knows the frame it put around: the frame is looked for a little later
  // then, until it is there. The place is corrected once, for the frame the window really got;
  // what happens to the window afterwards (the user dragging it) is not the placer's to undo.
  TWindowState *State = FoundState(Window);
  if (State == nullptr || !State->AwaitingFrame)
    return;
  if (!Window->isVisible()) {
    State->AwaitingFrame = false;
    State->FrameLooks = 0;
    return;
  }
  if (!HasFrame(Window)) {
    LookLater(Window);
    return;
  }
  State->AwaitingFrame = false;
  State->FrameLooks = 0;
  KeepFrameClear(Window, OnGetMainWindow ? OnGetMainWindow() : nullptr);
  // While the window manager finishes taking the window on, the toolkit may still send the
  // window a place it read from the window manager's half-made frame (the screen's corner, title
  // bar above the screen, or a border off its edge), with a change of size: such a move alone is
  // undone, for a short while. A user's drags, over the menu bar too, stay, as long as the whole
  // frame stays on the screen.
  State->GuardingTitleBar = true;
  QTimer::singleShot(GuardMs, Window, [this, Window] {
    if (TWindowState *Guarded = FoundState(Window))
      Guarded->GuardingTitleBar = false;
  });
}

void TRVLWindowPlacer::Guard(QWidget *Window) {
  const TWindowState *State = FoundState(Window);
  if (State == nullptr || !State->GuardingTitleBar || !Window->isVisible() || !HasFrame(Window))
    return;
  // The toolkit's place may also be the opener's corner with the frame's border off the screen's
  // edge: whatever puts part of the frame off the screen then is undone.
  // A frame across two screens is on the screen too.
  QRegion Off(FrameRect(Window));
  for (const QRect &Area : ScreenWorkAreas())
    Off -= Area;
  if (Off.isEmpty())
    return;
  KeepFrameClear(Window, OnGetMainWindow ? OnGetMainWindow() : nullptr);
}

void TRVLWindowPlacer::LookLater(QWidget *Window) {
  // Without a window manager no frame ever comes: the window keeps its place.
  TWindowState &State = StateOf(Window);
  if (State.FrameLookPending || ++State.FrameLooks > MostFrameLooks)
    return;
  State.FrameLookPending = true;
  QTimer::singleShot(FrameLookMs, Window, [this, Window] {
    if (TWindowState *Looked = FoundState(Window))
      Looked->FrameLookPending = false;
    Framed(Window);
  });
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
    if (QWidget *Opener = StackOverOpener(Window))
      StateOf(Window).Opener = Opener;
    // A window the program placed itself before showing it keeps that place (and stores its
    // own); a dialog that the toolkit merely centred on its parent counts as unplaced.
    if (const TWindowState *Seen = FoundState(Window);
        (Seen == nullptr || !Seen->TakenOn) && Manages(Window)) {
      TWindowState &State = StateOf(Window);
      const bool PlacedItself = Window->testAttribute(Qt::WA_Moved);
      State.TakenOn = true;
      State.PlacedHere = !PlacedItself;
      if (!PlacedItself) {
        // Placed at the size it shows with: what its children's showing changed (a status bar
        // takes room for its size grip then) is laid out first. A window that grew after it is
        // shown, while the window manager takes it on, could be sent by the toolkit to the
        // place of the window manager's half-made frame, the screen's corner.
        LayOutAsShown(*Window);
        PlaceWindow(Window, OnReadPlace ? OnReadPlace(Window->objectName().toStdString()) : QRect(),
                    OnGetMainWindow ? OnGetMainWindow() : nullptr);
        State.AwaitingFrame = true;
        // Not while it is being shown: the window lays itself out first.
        LookLater(Window);
      }
    }
    break;
  case QEvent::Move:
  case QEvent::WindowStateChange:
    if (Window->isWindow()) {
      Guard(Window);
      Framed(Window);
    }
    break;
  case QEvent::Hide:
    if (Window->isWindow()) {
      Save(Window);
      TWindowState *State = FoundState(Window);
      if (State != nullptr)
        State->AwaitingFrame = false;
      if (State != nullptr && State->Opener != nullptr) {
        const QPointer<QWidget> Back = State->Opener;
        State->Opener = nullptr;
        // Once the window manager has let the dialog go.
        QTimer::singleShot(0, this, [Back] {
          if (Back != nullptr && Back->isVisible() && QApplication::activeModalWidget() == nullptr)
            Back->activateWindow();
        });
      }
    }
    break;
  default:
    break;
  }
  return false;
}

} // namespace RVL
