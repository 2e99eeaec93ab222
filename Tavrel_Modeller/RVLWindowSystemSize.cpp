#include "Tavrel_Modeller/RVLWindowSystemSize.h"

#include <QGuiApplication>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace RVL {

bool WindowSystemSizeOf(const QWidget &Window, QSize &Size) {
  const QWindow *Handle = Window.windowHandle();
  if (Handle == nullptr || !Window.isVisible())
    return false;
  auto *X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (X11 == nullptr || X11->connection() == nullptr)
    return false;
  // A request with its reply on the toolkit's own connection: it reads no event, so the events
  // that wait stay queued for the toolkit.
  xcb_connection_t *Connection = X11->connection();
  const xcb_get_geometry_cookie_t Cookie =
      xcb_get_geometry(Connection, static_cast<xcb_drawable_t>(Handle->winId()));
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> Reply(
      xcb_get_geometry_reply(Connection, Cookie, nullptr), &std::free);
  if (Reply == nullptr)
    return false;
  // The window system counts device pixels; the window's units are the toolkit's.
  const qreal Ratio = Handle->devicePixelRatio();
  Size = QSize(qRound(Reply->width / Ratio), qRound(Reply->height / Ratio));
  return true;
}

} // namespace RVL
