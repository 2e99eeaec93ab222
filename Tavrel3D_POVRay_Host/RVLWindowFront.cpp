#include "Tavrel3D_POVRay_Host/RVLWindowFront.h"

#include "Tavrel3D_Platform/RVLPlatformX.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <vector>

namespace RVL {

namespace {

// Qt's own connection: requests sent on it come after the raise and the activation Qt sent.
xcb_connection_t *QtConnection() {
  auto *x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The top-level windows of this program that the server knows.
std::vector<std::uint32_t> OwnWindows() {
  std::vector<std::uint32_t> windows;
  for (QWindow *window : QGuiApplication::topLevelWindows())
    if (window->handle() != nullptr)
      windows.push_back(static_cast<std::uint32_t>(window->winId()));
  return windows;
}

} // namespace

TRVLWindowFront WindowFront(const QWidget &window) {
  const auto id = static_cast<std::uint32_t>(window.winId());
  switch (Platform::XWindowFront(QtConnection(), id, OwnWindows())) {
  case Platform::PXWindowFront::InFront:
    return TRVLWindowFront::InFront;
  case Platform::PXWindowFront::Behind:
    return TRVLWindowFront::Behind;
  case Platform::PXWindowFront::Unknown:
    break;
  }
  return TRVLWindowFront::Unknown;
}

bool DemandAttention(const QWidget &window) {
  return Platform::XDemandAttention(QtConnection(), static_cast<std::uint32_t>(window.winId()));
}

} // namespace RVL
