#pragma once

// What the link's own files share and its callers never see: the lengths of the waits that more
// than one of them makes, and the helpers for the files of the link's folder (defined with the
// mapped files). Not part of IPCThrd.h.

#include <chrono>
#include <string>

namespace RVL {
namespace IPCLink {

constexpr int HandshakeWaitMs = 2000;
// Every wait of the link's threads is cut into slices of this length, so a stop is seen soon.
constexpr int SliceMs = 50;
// How often the monitor looks whether the connected client's process still exists.
constexpr int WatchIntervalMs = 250;
// The poll step of the waits for a file lock (the kernel's lock has no time limit of its own).
constexpr int LockPollMs = 1;

using Clock = std::chrono::steady_clock;

inline int RemainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// The message of a named object of the link that cannot be made, with the error's number.
std::string ErrorText(const std::string &name, int code);

// Takes the file lock within the time; false when it was not obtained.
bool LockWithin(int handle, int operation, int milliseconds);

// A file of the link that its user can no longer read or write (whose mode was changed: every
// process that opens it later would fail) is made the user's to read and write alone again;
// true when it had to be.
bool RestoreMode(int handle);

// The link's file at `path` (where it was opened), when what the path names is no longer the
// file `current` has open (it was removed, or a folder or another file was put in its place):
// the path's own file is opened (`handle`), made anew when there is none (`fresh`), so that
// every process of the link that looks comes to the same file. False when the file is still in
// its place, or when the path cannot be put right now (the next look tries again).
bool ReopenIfMoved(const std::string &path, int current, int &handle, bool &fresh);

} // namespace IPCLink
} // namespace RVL
