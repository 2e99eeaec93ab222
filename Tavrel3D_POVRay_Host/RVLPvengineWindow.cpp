#include "Tavrel3D_POVRay_Host/RVLPvengineWindow.h"

#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

namespace RVL {

namespace {

// How long the window manager is given to hand the focus over before the window asks for the
// user's attention instead.
constexpr int ActivationGraceMs = 500;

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

  FFrame = new QLabel;
  FFrame->setObjectName("Frame");
  FFrame->setAlignment(Qt::AlignCenter);
  FScroller = new QScrollArea(this);
  FScroller->setObjectName("FrameScroller");
  FScroller->setAlignment(Qt::AlignCenter);
  FScroller->setBackgroundRole(QPalette::Dark);
  FScroller->setWidget(FFrame);
  FScroller->setMinimumSize(320, 240);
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
  statusBar()->addPermanentWidget(FProgress);

  FHost->OnFrameShown = [this](const QImage &frame) {
    FFrame->setPixmap(QPixmap::fromImage(frame));
    FFrame->adjustSize();
  };
  FHost->OnRenderStarted = [this](int width, int height, bool toFront) {
    RenderStarted(width, height, toFront);
  };
  FHost->OnShowWindow = [this] { BringToFront(); };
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
  // A window manager that prevents focus stealing may refuse a process the user has not
  // worked with lately: the window then asks for attention (its entry flashes). It may also
  // hand the window the keys for a moment and give them back to the window the user works in
  // (a message box of the modeler's open there), or tell of its answer late on a loaded
  // machine: the window looks again a little later, and asks then if it is still not active.
  QPointer<TRVLPvengineWindow> self(this);
  for (const int after : {ActivationGraceMs, 4 * ActivationGraceMs, 10 * ActivationGraceMs})
    QTimer::singleShot(after, this, [self] {
      if (self && self->isVisible() && !self->isActiveWindow())
        QApplication::alert(self);
    });
}

void TRVLPvengineWindow::RenderStarted(int width, int height, bool toFront) {
  // The last picture goes: an empty one of the new render's size stands in until it is done.
  QPixmap empty(width, height);
  empty.fill(palette().color(QPalette::Mid));
  FFrame->setPixmap(empty);
  FFrame->adjustSize();
  FProgress->setValue(0);
  FProgress->show();
  FStop->setEnabled(true);
  FState->setText(QStringLiteral("Rendering..."));
  FToFront = toFront;
  if (FToFront)
    BringToFront();
}

void TRVLPvengineWindow::RenderProgress(long done, long total) {
  if (total <= 0)
    return;
  FProgress->setValue(static_cast<int>(100 * done / total));
  FState->setText(QStringLiteral("Rendered %1 of %2 pixels").arg(done).arg(total));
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
