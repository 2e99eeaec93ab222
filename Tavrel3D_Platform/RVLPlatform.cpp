#include "Tavrel3D_Platform/RVLPlatform.h"

#include <xcb/xcb.h>

#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace RVL {
namespace Platform {

int UsableProcessors() {
  cpu_set_t Usable;
  CPU_ZERO(&Usable);
  if (sched_getaffinity(0, sizeof(Usable), &Usable) != 0)
    return 0;
  return CPU_COUNT(&Usable);
}

int MachineProcessors() {
  const long Online = sysconf(_SC_NPROCESSORS_ONLN);
  return Online > 0 && Online <= INT_MAX ? static_cast<int>(Online) : 0;
}

std::string ExecutablePath() {
  std::array<char, PATH_MAX + 1> Buffer{};
  const ssize_t Length = readlink("/proc/self/exe", Buffer.data(), PATH_MAX);
  return Length > 0 ? std::string(Buffer.data(), static_cast<std::size_t>(Length)) : std::string();
}

bool ProcessAlive(int Pid) {
  if (Pid <= 0)
    return false;
  if (kill(Pid, 0) != 0 && errno != EPERM)
    return false;
  // A zombie still answers kill() but will never answer anything again.
  std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string Line;
  if (!std::getline(Stat, Line))
    return true;
  // The state follows the command name, which may itself hold ") ".
  const std::size_t Close = Line.rfind(')');
  if (Close == std::string::npos || Close + 2 >= Line.size())
    return true;
  return Line[Close + 2] != 'Z' && Line[Close + 2] != 'X';
}

std::int64_t AvailableMemory() {
  std::ifstream MemInfo("/proc/meminfo");
  std::string Key;
  std::int64_t KiB = 0;
  std::string Unit;
  while (MemInfo >> Key >> KiB) {
    std::getline(MemInfo, Unit);
    if (Key == "MemAvailable:")
      return KiB * 1024;
  }
  const long Pages = sysconf(_SC_AVPHYS_PAGES);
  const long PageSize = sysconf(_SC_PAGESIZE);
  return Pages > 0 && PageSize > 0 ? std::int64_t(Pages) * PageSize : 0;
}

std::size_t PageSize() {
  const long Size = sysconf(_SC_PAGESIZE);
  return Size > 0 ? static_cast<std::size_t>(Size) : 4096;
}

void ReturnFreedMemory() { malloc_trim(0); }

// glibc gives threads heaps of their own (arenas, up to eight per core), each in a mapping of up
// to 64 MB. malloc_trim gives back the free top of the main heap, but of another heap only the
// free blocks between those in use: another heap gives back its top itself as it frees, and only
// above the trim threshold, which the views set far above 64 MB to keep the renderer's frames. A
// scene read on the file thread thus kept up to 64 MB resident for good after it was deleted.
// With one heap for all threads everything freed is given back, and where a block lies no longer
// depends on which thread asked first; the threads take turns at the heap's lock, which cost
// nothing measurable in opening a scene or in Mesa's drawing. A thread keeps the heap it was once
// given, so the limit is set before any thread starts.
void ShareOneHeapAcrossThreads() { mallopt(M_ARENA_MAX, 1); }

void SetHeapThresholds(std::size_t MapAbove, std::size_t TrimAbove) {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<std::size_t>(MapAbove, INT_MAX)));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(TrimAbove, INT_MAX)));
}

namespace {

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
  for (std::size_t i = 0; i < FrontAtomCount; ++i)
    Cookies[i] = xcb_intern_atom(Connection, 0,
                                 static_cast<std::uint16_t>(std::strlen(FrontAtomNames[i])),
                                 FrontAtomNames[i]);
  const xcb_query_tree_cookie_t Tree = xcb_query_tree(Connection, Window);
  bool Ok = true;
  for (std::size_t i = 0; i < FrontAtomCount; ++i) {
    std::unique_ptr<xcb_intern_atom_reply_t, PFreeReply> Atom(
        xcb_intern_atom_reply(Connection, Cookies[i], nullptr));
    Ok = Ok && Atom != nullptr;
    Server.Atoms[i] = Atom != nullptr ? Atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  std::unique_ptr<xcb_query_tree_reply_t, PFreeReply> Reply(
      xcb_query_tree_reply(Connection, Tree, nullptr));
  if (Reply == nullptr)
    return false;
  Server.Root = Reply->root;
  return Ok;
}

// A property that lists 32-bit ids (windows, atoms); empty when it is not set.
std::vector<std::uint32_t> IdList(const PFrontServer &Server, xcb_window_t Window,
                                  xcb_atom_t Property, xcb_atom_t Type) {
  std::unique_ptr<xcb_get_property_reply_t, PFreeReply> Reply(xcb_get_property_reply(
      Server.Connection, xcb_get_property(Server.Connection, 0, Window, Property, Type, 0, 4096),
      nullptr));
  if (Reply == nullptr || Reply->format != 32 || Reply->type != Type)
    return {};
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
  if (HasWmState(Server, Window, NetWmStateHidden))
    return PXWindowFront::Behind;
  const auto IsOwn = [&OwnWindows](std::uint32_t Other) {
    return std::find(OwnWindows.begin(), OwnWindows.end(), Other) != OwnWindows.end();
  };
  const std::vector<std::uint32_t> Active =
      IdList(Server, Server.Root, Server.Atoms[NetActiveWindow], XCB_ATOM_WINDOW);
  if (!Active.empty() && IsOwn(Active.front()))
    return PXWindowFront::InFront;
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
  return xcb_flush(Connection) > 0;
}

} // namespace Platform
} // namespace RVL
