#include "Tavrel3D_POVRay_Host/RVLPvengineWindow.h"

#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"
#include "Tavrel3D_POVRay_Host/RVLWindowFront.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <array>

namespace RVL {

namespace {

// When, after a bring to the front, the window looks whether it is still in front (ms after the
// look before). The window manager may take a moment to hand the focus over, or tell of its
// answer late on a loaded machine; it may also hand the window the keys for a moment and give
// them back to the window the user works in, or raise another program's window (with the
// program's main window under it) that asked for the front a little later.
constexpr std::array<int, 3> FrontLookDelaysMs = {500, 1500, 3000};

// How long the parts povray drew wait to be shown together.
constexpr int PictureShownDelayMs = 250;

} // namespace

TRVLPvengineWindow::TRVLPvengineWindow(int interfaceVersion) {
  setObjectName("pvengine");
  setWindowTitle("POV-Ray");
  FHost = std::make_unique<TRVLPvengineHost>(this, interfaceVersion);
  QMenu *file = menuBar()->addMenu("&File");
  file->addAction("E&xit", this, &QWidget::close);
  QMenu *render = menuBar()->addMenu("&Render");
  render->setObjectName("Render");
  // The same stop as the modeler's cancel: povray is interrupted, and the extensions hear of a
  // render that was stopped.
  FStop = render->addAction("&Stop Rendering", this,
                            [this] { FHost->Request(prStopRendering, nullptr); });
  FStop->setObjectName("StopRendering");
  FStop->setShortcut(Qt::Key_Escape);
  FStop->setEnabled(false);
  // A picture larger than the room the screen gives the window is shown shrunk to fit, whole;
  // this shows it pixel for pixel instead, with scroll bars.
  QMenu *view = menuBar()->addMenu("&View");
  FActualSize = view->addAction("&Actual Size", this, [this] { ShowPicture(); });
  FActualSize->setObjectName("ActualSize");
  FActualSize->setCheckable(true);
  FActualSize->setShortcut(Qt::CTRL | Qt::Key_1);

  FFrame = new QLabel;
  FFrame->setObjectName("Frame");
  FFrame->setAlignment(Qt::AlignCenter);
  FScroller = new QScrollArea(this);
  FScroller->setObjectName("FrameScroller");
  FScroller->setAlignment(Qt::AlignCenter);
  FScroller->setBackgroundRole(QPalette::Dark);
  FScroller->setWidget(FFrame);
  FScroller->setMinimumSize(320, 240);
  // A picture shrunk to fit follows the room it has.
  FScroller->viewport()->installEventFilter(this);
  setCentralWidget(FScroller);

  FProgress = new QProgressBar;
  FProgress->setObjectName("Progress");
  FProgress->setRange(0, 100);
  FProgress->setMaximumWidth(200);
  FProgress->hide();
  // The render's state stays in the status bar; the menus' tips show over it for a while.
  FState = new QLabel;
  FState->setObjectName("State");
  statusBar()->addWidget(FState, 1);
  // Why the picture is not drawn here as povray draws it, when it is not.
  FPreviewNote = new QLabel;
  FPreviewNote->setObjectName("PreviewNote");
  FPreviewNote->hide();
  statusBar()->addWidget(FPreviewNote, 2);
  statusBar()->addPermanentWidget(FProgress);

  FFrontLook = new QTimer(this);
  FFrontLook->setSingleShot(true);
  connect(FFrontLook, &QTimer::timeout, this, [this] {
    ++FFrontLooks;
    if (FFrontLooks < FrontLookDelaysMs.size())
      FFrontLook->start(FrontLookDelaysMs[FFrontLooks]);
    LookAtFront();
  });

  FHost->OnFrameShown = [this](const QImage &frame) {
    FPicture = QImage();
    FPictureShown->stop();
    const bool resized = frame.size() != FShown.size();
    FShown = frame;
    if (resized)
      FitToPicture();
    ShowPicture();
  };
  // What povray draws goes into the picture at once, and the picture to the screen a moment
  // later: a large picture costs milliseconds to show, povray draws many parts a second.
  FPictureShown = new QTimer(this);
  FPictureShown->setSingleShot(true);
  connect(FPictureShown, &QTimer::timeout, this, [this] {
    if (FPicture.isNull())
      return;
    FShown = FPicture;
    ShowPicture();
  });
  FHost->OnRegionShown = [this](int x, int y, const QImage &pixels) {
    if (FPicture.isNull())
      return;
    QPainter painter(&FPicture);
    painter.drawImage(x, y, pixels);
    painter.end();
    if (!FPictureShown->isActive())
      FPictureShown->start(PictureShownDelayMs);
  };
  // A range shows each frame as povray draws it, from a cleared picture, and its number.
  FHost->OnFrameStarted = [this](int frame, int frames) {
    if (frames < 2)
      return;
    FFrameText = QStringLiteral("Rendering frame %1 of %2").arg(frame).arg(frames);
    FState->setText(FFrameText);
    if (frame == 1 || FFrame->pixmap().isNull())
      return;
    FPicture = QImage(FFrame->pixmap().size(), QImage::Format_RGB32);
    FPicture.fill(Qt::black);
    FPictureShown->stop();
    FFrame->setPixmap(QPixmap::fromImage(FPicture));
  };
  FHost->OnRenderStarted = [this](int width, int height, bool toFront) {
    RenderStarted(width, height, toFront);
  };
  FHost->OnShowWindow = [this] { BringToFront(); };
  FHost->OnPreviewNote = [this](const std::string &note) {
    FPreviewNote->setText(QString::fromStdString(note));
    FPreviewNote->setVisible(!note.empty());
  };
  FHost->OnProgressShown = [this](long done, long total) { RenderProgress(done, total); };
  FHost->OnRenderEnded = [this](TRVLRenderEnd end, const std::string &error) {
    RenderEnded(end, error);
  };
}

TRVLPvengineWindow::~TRVLPvengineWindow() { Shutdown(); }

void TRVLPvengineWindow::LoadExtensions() {
  FHost->LoadExtensions(TRVLPvengineHost::ExtensionPaths(TRVLPvengineHost::IniFile()));
  for (const auto &extension : FHost->Extensions()) {
    auto *menu = static_cast<QMenu *>(extension->Init.Menu);
    if (menu == nullptr)
      continue;
    if (extension->Init.Name != nullptr)
      menu->setTitle(QString::fromUtf8(extension->Init.Name));
    menuBar()->addMenu(menu);
    TRVLPvengineHost::TExtension *entry = extension.get();
    connect(menu, &QMenu::triggered, this, [entry](QAction *action) {
      if (entry->Block.ExtensionMenuSelect != nullptr)
        entry->Block.ExtensionMenuSelect(&entry->Record,
                                         action->data().toInt() - entry->Record.FirstMenuId);
    });
    connect(menu, &QMenu::hovered, this, [this, entry](QAction *action) {
      if (entry->Block.ExtensionMenuTip == nullptr)
        return;
      const char *tip = entry->Block.ExtensionMenuTip(
          &entry->Record, action->data().toInt() - entry->Record.FirstMenuId);
      statusBar()->showMessage(QString::fromUtf8(tip != nullptr ? tip : ""));
    });
  }
}

void TRVLPvengineWindow::Shutdown() {
  if (FHost)
    FHost->Shutdown();
}

void TRVLPvengineWindow::BringToFront() {
  // A minimised window comes back in the state it had before (maximised stays maximised).
  if (isMinimized())
    setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  // A window manager that prevents focus stealing may refuse a process the user has not worked
  // with lately: the window then asks for attention (its entry flashes). Whether it came to the
  // front is asked of the X server, which alone knows the stacking.
  FFrontLooks = 0;
  FFrontLook->start(FrontLookDelaysMs.front());
}

void TRVLPvengineWindow::LookAtFront() {
  if (!isVisible())
    return;
  const TRVLWindowFront front = WindowFront(*this);
  if (front == TRVLWindowFront::Behind)
    DemandAttention(*this);
  else if (front == TRVLWindowFront::Unknown && !isActiveWindow())
    // Another platform, or no window manager: what Qt knows.
    QApplication::alert(this);
}

void TRVLPvengineWindow::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  // The keys went elsewhere while the window looks after a bring to the front: maybe to a window
  // that came over it. A look a moment later, once the window manager has restacked.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && FFrontLook != nullptr &&
      FFrontLook->isActive())
    QTimer::singleShot(200, this, [this] { LookAtFront(); });
}

void TRVLPvengineWindow::RenderStarted(int width, int height, bool toFront) {
  // The last picture goes: an empty one of the new render's size stands in, and povray's parts
  // fill it as it draws them.
  FPicture = QImage(width, height, QImage::Format_RGB32);
  FPicture.fill(palette().color(QPalette::Mid));
  FPictureShown->stop();
  FShown = FPicture;
  FitToPicture();
  ShowPicture();
  FProgress->setValue(0);
  FProgress->show();
  FStop->setEnabled(true);
  FState->setText(QStringLiteral("Rendering..."));
  FFrameText.clear();
  FToFront = toFront;
  if (FToFront)
    BringToFront();
}

QSize TRVLPvengineWindow::PictureRoom() const {
  // What the window would have around the picture without scroll bars: its menu and status
  // bars, the scroll area's frame, and the window manager's frame.
  const QSize chrome = size() - FScroller->maximumViewportSize();
  const QSize frame = frameGeometry().size() - size();
  const QScreen *screen = this->screen();
  const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(640, 480);
  return (available - chrome - frame).expandedTo(QSize(1, 1));
}

void TRVLPvengineWindow::FitToPicture() {
  if (FShown.isNull())
    return;
  // The window takes the picture's size, as far as the screen has room for it; it keeps its
  // least size, and a maximised window stays as it is.
  if (isMaximized() || isFullScreen())
    return;
  const QSize chrome = size() - FScroller->maximumViewportSize();
  const QSize wanted = FShown.size().boundedTo(PictureRoom()) + chrome;
  resize(wanted.expandedTo(minimumSizeHint()));
  // Kept on its screen: the part that grew past the screen's edge comes back.
  if (const QScreen *screen = this->screen()) {
    const QRect available = screen->availableGeometry();
    QRect place = frameGeometry();
    place.moveRight(std::min(place.right(), available.right()));
    place.moveBottom(std::min(place.bottom(), available.bottom()));
    place.moveLeft(std::max(place.left(), available.left()));
    place.moveTop(std::max(place.top(), available.top()));
    if (place.topLeft() != frameGeometry().topLeft())
      move(place.topLeft());
  }
}

void TRVLPvengineWindow::ShowPicture() {
  if (FShown.isNull()) {
    FFrame->setPixmap(QPixmap());
    FFrame->adjustSize();
    return;
  }
  const QSize room = FScroller->maximumViewportSize();
  const bool fits = FShown.width() <= room.width() && FShown.height() <= room.height();
  if (FActualSize->isChecked() || fits) {
    FFrame->setPixmap(QPixmap::fromImage(FShown));
  } else {
    // Shrunk whole into the room, its proportions kept.
    FFrame->setPixmap(
        QPixmap::fromImage(FShown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  FFrame->adjustSize();
}

bool TRVLPvengineWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FScroller->viewport() && event->type() == QEvent::Resize &&
      !FActualSize->isChecked() && !FShown.isNull())
    ShowPicture();
  return QMainWindow::eventFilter(watched, event);
}

void TRVLPvengineWindow::RenderProgress(long done, long total) {
  if (total <= 0)
    return;
  FProgress->setValue(static_cast<int>(100 * done / total));
  const QString pixels = QStringLiteral("Rendered %1 of %2 pixels").arg(done).arg(total);
  FState->setText(FFrameText.isEmpty() ? pixels : FFrameText + ": " + pixels);
}

void TRVLPvengineWindow::RenderEnded(TRVLRenderEnd end, const std::string &error) {
  FProgress->hide();
  FStop->setEnabled(false);
  if (end == TRVLRenderEnd::Cancelled) {
    // Stopped by the user, here or in the modeler, who is working where the stop came from.
    FState->setText(QStringLiteral("Rendering stopped"));
    return;
  }
  if (end == TRVLRenderEnd::Finished) {
    FState->setText(QStringLiteral("Done"));
  } else {
    // povray's first error line says most.
    const QString reason = QString::fromStdString(error.substr(0, error.find('\n')));
    FState->setText(QStringLiteral("Render failed") + (reason.isEmpty() ? "" : ": " + reason));
  }
  if (FToFront)
    BringToFront();
}

void TRVLPvengineWindow::closeEvent(QCloseEvent *event) {
  Shutdown();
  event->accept();
}

} // namespace RVL
