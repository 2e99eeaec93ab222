#include "Tavrel3D_POVRay_Host/RVLWindowFront.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace RVL {

namespace {

// The names the window manager publishes its view under (the Extended Window Manager Hints).
enum TFrontAtom : std::size_t {
  NetActiveWindow,
  NetClientListStacking,
  NetWmState,
  NetWmStateAbove,
  NetWmStateHidden,
  NetWmStateDemandsAttention,
  FrontAtomCount
};

constexpr std::array<const char *, FrontAtomCount> FrontAtomNames = {
    "_NET_ACTIVE_WINDOW",  "_NET_CLIENT_LIST_STACKING", "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN",      "_NET_WM_STATE_DEMANDS_ATTENTION"};

struct TFreeReply {
  void operator()(void *reply) const { std::free(reply); }
};

// Qt's own connection: requests sent on it come after the raise and the activation Qt sent.
xcb_connection_t *QtConnection() {
  auto *x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

struct TFrontServer {
  xcb_connection_t *Connection = nullptr;
  xcb_window_t Root = XCB_NONE;
  std::array<xcb_atom_t, FrontAtomCount> Atoms{};
};

// The connection, the root of the window's screen and the atoms; false when there is no X
// server (another platform) or it does not answer.
bool OpenFrontServer(xcb_window_t window, TFrontServer &server) {
  server.Connection = QtConnection();
  if (server.Connection == nullptr || xcb_connection_has_error(server.Connection) != 0)
    return false;
  std::array<xcb_intern_atom_cookie_t, FrontAtomCount> cookies{};
  for (std::size_t i = 0; i < FrontAtomCount; ++i)
    cookies[i] = xcb_intern_atom(server.Connection, 0,
                                 static_cast<std::uint16_t>(std::strlen(FrontAtomNames[i])),
                                 FrontAtomNames[i]);
  const xcb_query_tree_cookie_t tree = xcb_query_tree(server.Connection, window);
  bool ok = true;
  for (std::size_t i = 0; i < FrontAtomCount; ++i) {
    std::unique_ptr<xcb_intern_atom_reply_t, TFreeReply> atom(
        xcb_intern_atom_reply(server.Connection, cookies[i], nullptr));
    ok = ok && atom != nullptr;
    server.Atoms[i] = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  std::unique_ptr<xcb_query_tree_reply_t, TFreeReply> reply(
      xcb_query_tree_reply(server.Connection, tree, nullptr));
  if (reply == nullptr)
    return false;
  server.Root = reply->root;
  return ok;
}

// A property that lists 32-bit ids (windows, atoms); empty when it is not set.
std::vector<std::uint32_t> IdList(const TFrontServer &server, xcb_window_t window,
                                  xcb_atom_t property, xcb_atom_t type) {
  std::unique_ptr<xcb_get_property_reply_t, TFreeReply> reply(xcb_get_property_reply(
      server.Connection, xcb_get_property(server.Connection, 0, window, property, type, 0, 4096),
      nullptr));
  if (reply == nullptr || reply->format != 32 || reply->type != type)
    return {};
  const auto *ids = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
  return std::vector<std::uint32_t>(ids, ids + xcb_get_property_value_length(reply.get()) /
                                                   sizeof(std::uint32_t));
}

bool HasWmState(const TFrontServer &server, xcb_window_t window, TFrontAtom state) {
  const std::vector<std::uint32_t> states =
      IdList(server, window, server.Atoms[NetWmState], XCB_ATOM_ATOM);
  return std::find(states.begin(), states.end(), server.Atoms[state]) != states.end();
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
  const auto id = static_cast<xcb_window_t>(window.winId());
  TFrontServer server;
  if (!OpenFrontServer(id, server))
    return TRVLWindowFront::Unknown;
  // Bottom first, as the window manager stacks the windows it manages.
  const std::vector<std::uint32_t> stacking =
      IdList(server, server.Root, server.Atoms[NetClientListStacking], XCB_ATOM_WINDOW);
  const auto at = std::find(stacking.begin(), stacking.end(), id);
  if (at == stacking.end())
    return TRVLWindowFront::Unknown;
  if (HasWmState(server, id, NetWmStateHidden))
    return TRVLWindowFront::Behind;
  const std::vector<std::uint32_t> own = OwnWindows();
  const auto isOwn = [&own](std::uint32_t other) {
    return std::find(own.begin(), own.end(), other) != own.end();
  };
  const std::vector<std::uint32_t> active =
      IdList(server, server.Root, server.Atoms[NetActiveWindow], XCB_ATOM_WINDOW);
  if (!active.empty() && isOwn(active.front()))
    return TRVLWindowFront::InFront;
  for (auto above = at + 1; above != stacking.end(); ++above)
    if (!isOwn(*above) && !HasWmState(server, *above, NetWmStateAbove))
      return TRVLWindowFront::Behind;
  return TRVLWindowFront::InFront;
}

bool DemandAttention(const QWidget &window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  TFrontServer server;
  if (!OpenFrontServer(id, server))
    return false;
  // The window manager's part of the state: a client message to the root, as the hints ask
  // (1: add; the last word says an application asks).
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = server.Atoms[NetWmState];
  message.data.data32[0] = 1;
  message.data.data32[1] = server.Atoms[NetWmStateDemandsAttention];
  message.data.data32[2] = XCB_ATOM_NONE;
  message.data.data32[3] = 1;
  xcb_send_event(server.Connection, 0, server.Root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char *>(&message));
  return xcb_flush(server.Connection) > 0;
}

} // namespace RVL
