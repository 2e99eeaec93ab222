#include "Tavrel3D_POVRay_Host/RVLPvengineWindow.h"

#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>

namespace RVL {

TRVLPvengineWindow::TRVLPvengineWindow(int interfaceVersion) {
  setObjectName("pvengine");
  setWindowTitle("POV-Ray");
  FHost = std::make_unique<TRVLPvengineHost>(this, interfaceVersion);
  QMenu *file = menuBar()->addMenu("&File");
  file->addAction("E&xit", this, &QWidget::close);
  FFrame = new QLabel(this);
  FFrame->setObjectName("Frame");
  FFrame->setAlignment(Qt::AlignCenter);
  FFrame->setMinimumSize(320, 240);
  setCentralWidget(FFrame);
  statusBar();
  FHost->OnFrameShown = [this](const QImage &frame) {
    FFrame->setPixmap(QPixmap::fromImage(frame));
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

void TRVLPvengineWindow::closeEvent(QCloseEvent *event) {
  Shutdown();
  event->accept();
}

} // namespace RVL
