/*
 * Asks the X server about a window, or sends it requests, over a connection that the caller owns
 * and that is not closed here. The stacking query and the attention request both begin with
 * OpenFrontServer, which fetches the root window and the atoms afresh into a PFrontServer on the
 * stack, so nothing is kept between calls. IdList and HasWmState then read the window manager's
 * properties through it, each read waiting for the server's reply. A null or broken connection
 * gives Unknown or false.
 */
#include "Tavrel3D_Platform/RVLPlatformX.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace RVL {
namespace Platform {

namespace {

// xcb allocates replies with malloc, so they must go back through free, not delete.
struct PFreeReply {
  void operator()(void *Reply) const { std::free(Reply); }
};

// The names the window manager publishes its view under (the Extended Window Manager Hints).
enum PFrontAtom : std::size_t {
  NetActiveWindow,
  NetClientListStacking,
  NetWmState,
  NetWmStateAbove,
  NetWmStateHidden,
  NetWmStateDemandsAttention,
  FrontAtomCount
};

// Must keep the order of PFrontAtom: the same index picks a name here and its atom in
// PFrontServer.
constexpr std::array<const char *, FrontAtomCount> FrontAtomNames = {
    "_NET_ACTIVE_WINDOW",  "_NET_CLIENT_LIST_STACKING", "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN",      "_NET_WM_STATE_DEMANDS_ATTENTION"};

struct PFrontServer {
  xcb_connection_t *Connection = nullptr;
  xcb_window_t Root = XCB_NONE;
  std::array<xcb_atom_t, FrontAtomCount> Atoms{};
};

bool Usable(xcb_connection_t *Connection) {
  return Connection != nullptr && xcb_connection_has_error(Connection) == 0;
}

// The root of the window's screen and the atoms; false when the server does not answer.
bool OpenFrontServer(xcb_connection_t *Connection, xcb_window_t Window, PFrontServer &Server) {
  if (!Usable(Connection))
    return false;
  Server.Connection = Connection;
  std::array<xcb_intern_atom_cookie_t, FrontAtomCount> Cookies{};
  // All requests go out before the first reply is awaited, so the lot costs about one round trip
  // instead of one per name.
  for (std::size_t i = 0; i < FrontAtomCount; ++i)
    Cookies[i] =
        xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(FrontAtomNames[i])),
                        FrontAtomNames[i]);
  const xcb_query_tree_cookie_t Tree = xcb_query_tree(Connection, Window);
  bool Ok = true;
  // The loop runs on after a failure, so that every cookie's reply is collected and none stays
  // queued in the connection.
  for (std::size_t i = 0; i < FrontAtomCount; ++i) {
    std::unique_ptr<xcb_intern_atom_reply_t, PFreeReply> Atom(
        xcb_intern_atom_reply(Connection, Cookies[i], nullptr));
    Ok = Ok && Atom != nullptr;
    Server.Atoms[i] = Atom != nullptr ? Atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  std::unique_ptr<xcb_query_tree_reply_t, PFreeReply> Reply(
      xcb_query_tree_reply(Connection, Tree, nullptr));
  // No reply also means that the window no longer exists.
  if (Reply == nullptr)
    return false;
  Server.Root = Reply->root;
  return Ok;
}

// A property that lists 32-bit ids (windows, atoms); empty when it is not set.
std::vector<std::uint32_t> IdList(const PFrontServer &Server, xcb_window_t Window,
                                  xcb_atom_t Property, xcb_atom_t Type) {
  // The length counts 32-bit units, so one read takes at most 4096 ids.
  std::unique_ptr<xcb_get_property_reply_t, PFreeReply> Reply(xcb_get_property_reply(
      Server.Connection, xcb_get_property(Server.Connection, 0, Window, Property, Type, 0, 4096),
      nullptr));
  // A property that is not set comes back as a reply with format 0, not as a null one, hence the
  // checks on format and type.
  if (Reply == nullptr || Reply->format != 32 || Reply->type != Type)
    return {};
  // The ids lie inside the reply, so they are copied out before it is freed. The length is in
  // bytes: 12 bytes make 3 ids.
  const auto *Ids = static_cast<const std::uint32_t *>(xcb_get_property_value(Reply.get()));
  return std::vector<std::uint32_t>(Ids, Ids + xcb_get_property_value_length(Reply.get()) /
                                                   sizeof(std::uint32_t));
}

bool HasWmState(const PFrontServer &Server, xcb_window_t Window, PFrontAtom State) {
  const std::vector<std::uint32_t> States =
      IdList(Server, Window, Server.Atoms[NetWmState], XCB_ATOM_ATOM);
  return std::find(States.begin(), States.end(), Server.Atoms[State]) != States.end();
}

} // namespace

PXWindowFront XWindowFront(xcb_connection_t *Connection, std::uint32_t Window,
                           const std::vector<std::uint32_t> &OwnWindows) {
  PFrontServer Server;
  if (!OpenFrontServer(Connection, Window, Server))
    return PXWindowFront::Unknown;
  // Bottom first, as the window manager stacks the windows it manages.
  const std::vector<std::uint32_t> Stacking =
      IdList(Server, Server.Root, Server.Atoms[NetClientListStacking], XCB_ATOM_WINDOW);
  const auto At = std::find(Stacking.begin(), Stacking.end(), Window);
  if (At == Stacking.end())
    return PXWindowFront::Unknown;
  // Tested before the active window, so a minimised window is Behind even when another of
  // OwnWindows is active.
  if (HasWmState(Server, Window, NetWmStateHidden))
    return PXWindowFront::Behind;
  const auto IsOwn = [&OwnWindows](std::uint32_t Other) {
    return std::find(OwnWindows.begin(), OwnWindows.end(), Other) != OwnWindows.end();
  };
  const std::vector<std::uint32_t> Active =
      IdList(Server, Server.Root, Server.Atoms[NetActiveWindow], XCB_ATOM_WINDOW);
  if (!Active.empty() && IsOwn(Active.front()))
    return PXWindowFront::InFront;
  // For example, with a stacking of 5, 7, 9, Window 5 and OwnWindows 5 and 7, window 7 is passed
  // over and 9 decides: Behind, unless 9 is kept above. The own-window test comes first because it
  // needs no round trip.
  for (auto Above = At + 1; Above != Stacking.end(); ++Above)
    if (!IsOwn(*Above) && !HasWmState(Server, *Above, NetWmStateAbove))
      return PXWindowFront::Behind;
  return PXWindowFront::InFront;
}

bool XDemandAttention(xcb_connection_t *Connection, std::uint32_t Window) {
  PFrontServer Server;
  if (!OpenFrontServer(Connection, Window, Server))
    return false;
  // The window manager's part of the state: a client message to the root, as the hints ask
  // (1: add; the last word says an application asks).
  xcb_client_message_event_t Message{};
  Message.response_type = XCB_CLIENT_MESSAGE;
  Message.format = 32;
  Message.window = Window;
  Message.type = Server.Atoms[NetWmState];
  Message.data.data32[0] = 1;
  Message.data.data32[1] = Server.Atoms[NetWmStateDemandsAttention];
  Message.data.data32[2] = XCB_ATOM_NONE;
  Message.data.data32[3] = 1;
  xcb_send_event(Connection, 0, Server.Root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char *>(&Message));
  // True says only that the request was written out, not that the window manager acted on it.
  return xcb_flush(Connection) > 0;
}

bool XFlush(xcb_connection_t *Connection) {
  return Connection != nullptr && xcb_connection_has_error(Connection) == 0 &&
         xcb_flush(Connection) > 0;
}

bool XIsCloseRequest(xcb_connection_t *Connection, const void *Event, std::uint32_t Window) {
  const auto *Generic = static_cast<const xcb_generic_event_t *>(Event);
  // The top bit marks an event sent by another client, as a close request is: 0xA1 masked with
  // 0x7f gives 33, XCB_CLIENT_MESSAGE.
  if (Generic == nullptr || (Generic->response_type & 0x7f) != XCB_CLIENT_MESSAGE ||
      !Usable(Connection))
    return false;
  const auto *Message = static_cast<const xcb_client_message_event_t *>(Event);
  if (Message->window != Window || Message->format != 32)
    return false;
  // Asked only for the rare message to the window: both names are known to every server.
  const auto Atom = [Connection](const char *Name) {
    std::unique_ptr<xcb_intern_atom_reply_t, PFreeReply> Reply(xcb_intern_atom_reply(
        Connection,
        xcb_intern_atom(Connection, 1, static_cast<std::uint16_t>(std::strlen(Name)), Name),
        nullptr));
    return Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  const xcb_atom_t Protocols = Atom("WM_PROTOCOLS");
  // The second name is asked for only once the message's type has matched.
  return Protocols != XCB_ATOM_NONE && Message->type == Protocols &&
         Message->data.data32[0] == Atom("WM_DELETE_WINDOW");
}

} // namespace Platform
} // namespace RVL
