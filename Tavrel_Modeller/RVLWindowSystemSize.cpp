/*
 * Asks the X server for a window's size over Qt's own connection and scales the answer to Qt's
 * units; Size is written only on success.
 */
#include "Tavrel_Modeller/RVLWindowSystemSize.h"

#include "Tavrel3D_Shared/RVLPlatform.h"

#include <QGuiApplication>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>

namespace RVL {

bool WindowSystemSizeOf(const QWidget &Window, QSize &Size) {
  const QWindow *Handle = Window.windowHandle();
  // The handle is null until Qt has created a native window for the widget.
  if (Handle == nullptr || !Window.isVisible())
    return false;
  // Null when Qt runs on another platform plugin, such as Wayland.
  auto *X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (X11 == nullptr || X11->connection() == nullptr)
    return false;
  int Width = 0, Height = 0;
  if (!Platform::XWindowSize(X11->connection(), static_cast<std::uint32_t>(Handle->winId()), Width,
                             Height))
    return false;
  // The window system counts device pixels; the window's units are the toolkit's.
  const qreal Ratio = Handle->devicePixelRatio();
  // At a ratio of 1.25, 1001 device pixels give 800.8, rounded to 801.
  Size = QSize(qRound(Width / Ratio), qRound(Height / Ratio));
  return true;
}

} // namespace RVL
