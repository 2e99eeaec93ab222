/*
 * Sets up a current OpenGL context or a shown view for a test, and writes images to disk on
 * request.
 */
#include "RVLTestViews.h"

#include <QDir>

#include <stdexcept>

namespace RVL {
namespace Testing {

PCurrentContext::PCurrentContext() {
  // Qt reads the format only in create(), so it must be set first.
  FSurface.setFormat(TGLControl::DefaultFormat());
  FSurface.create();
  FContext.setFormat(TGLControl::DefaultFormat());
  if (!FContext.create() || !FContext.makeCurrent(&FSurface))
    throw std::runtime_error("no OpenGL context");
}

PCurrentContext::~PCurrentContext() { FContext.doneCurrent(); }

PShownView::PShownView(int Width, int Height) : View(new TRVLTavrelView) {
  Viewer.resize(Width, Height);
  View->SetParent(&Viewer);
  View->setGeometry(0, 0, Width, Height);
  Viewer.show();
  // FRC stays null until the view is set up, so this wait has to follow show().
  TestSupport::WaitUntil([this] { return View->FRC != nullptr; }, Testing::ShowMilliseconds);
}

PShownView::~PShownView() = default;

void SaveScreenshot(const QImage &Image, const std::string &Name) {
  const QByteArray Folder = qgetenv("TAVREL_SCREENSHOT_DIR");
  // An unset variable and an empty one both read as empty, so neither saves anything.
  if (Folder.isEmpty())
    return;
  QDir().mkpath(QString::fromLocal8Bit(Folder));
  Image.save(QString::fromLocal8Bit(Folder) + "/" + QString::fromStdString(Name) + ".png");
}

} // namespace Testing
} // namespace RVL
