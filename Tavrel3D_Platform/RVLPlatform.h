#pragma once

// What the program, the renderer host, the importer and the render link ask of the operating
// system and the X server beyond the standard library and Qt: the processors a process may run
// on, where its program lies, whether another process still lives, the machine's free memory, and
// the X server's own view of a window (its place in the stacking, a request for the user's
// attention). Each answer comes from one place, so the callers read alike and a port has
// one file to change. No Qt here: callers that have a toolkit hand over its X connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace RVL {
namespace Platform {

// The processors the calling thread may run on (its affinity); 0 when the system does not say.
int UsableProcessors();
// The processors the machine has online; 0 when the system does not say.
int MachineProcessors();

// The full path of the running program's file; empty when the system does not say.
std::string ExecutablePath();

// Whether a process of that id exists and is not a zombie (one that has ended but whose parent
// has not collected it, and that will never answer again). A process of another user counts.
bool ProcessAlive(int Pid);

// The memory the machine has available now: MemAvailable of /proc/meminfo, else the free pages;
// 0 when neither can be read.
std::int64_t AvailableMemory();

// The size of a page of memory, in bytes.
std::size_t PageSize();

// Gives the heap's freed memory back to the system, so that a process that let go of a large
// scene holds no more than an idle one.
void ReturnFreedMemory();
// Has every thread of the process allocate from the one heap that ReturnFreedMemory empties
// entirely, so that a scene read on another thread goes back to the system too once it is
// deleted. It takes effect only before a second thread has allocated: the program's first call.
void ShareOneHeapAcrossThreads();
// Has the heap serve blocks up to MapAbove bytes itself (larger ones are mappings of their own)
// and keep up to TrimAbove bytes of freed memory at its top before it gives them back. Setting
// either ends the allocator's own moving of both, so both are set.
void SetHeapThresholds(std::size_t MapAbove, std::size_t TrimAbove);

// Where a top-level window stands as the X server and its window manager have it.
enum class PXWindowFront {
  // No X server or no window manager that publishes its stacking: nothing to ask of.
  Unknown,
  // The active window, or under nothing but windows of OwnWindows and windows the window manager
  // keeps above all others (a modal message box of another program).
  InFront,
  // Minimised, or under a window that the user may work in.
  Behind
};
PXWindowFront XWindowFront(xcb_connection_t *Connection, std::uint32_t Window,
                           const std::vector<std::uint32_t> &OwnWindows);

// Asks the window manager to mark the window as wanting the user's attention
// (_NET_WM_STATE_DEMANDS_ATTENTION: its entry flashes), sent at once; false where there is no
// X server to ask.
bool XDemandAttention(xcb_connection_t *Connection, std::uint32_t Window);

} // namespace Platform
} // namespace RVL
