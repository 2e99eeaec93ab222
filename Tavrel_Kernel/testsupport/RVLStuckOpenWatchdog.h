#pragma once

// Guards a test of opens that must not wait on a named pipe: should an open still wait after a
// generous limit, the watchdog opens the pipe for writing and closes it again, which lets the
// stuck reader go on (it then reads the pipe's end), and notes that it had to. It goes on doing so
// until the watch ends, so every open of the pipe that waits after the first is let go as well: a
// regression then fails the test instead of hanging the run, however many opens the test makes.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace RVL {
namespace TestSupport {

class PStuckOpenWatchdog {
public:
  explicit PStuckOpenWatchdog(std::string Fifo,
                              std::chrono::seconds Limit = std::chrono::seconds(60))
      : FFifo(std::move(Fifo)), FThread([this, Limit] { Watch(Limit); }) {}
  ~PStuckOpenWatchdog() { Stop(); }
  PStuckOpenWatchdog(const PStuckOpenWatchdog &) = delete;
  PStuckOpenWatchdog &operator=(const PStuckOpenWatchdog &) = delete;

  // Ends the watch; true when an open had to be released.
  bool Stop() {
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FDone = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
      FThread.join();
    return FFired;
  }

private:
  void Watch(std::chrono::seconds Limit) {
    std::unique_lock<std::mutex> Lock(FMutex);
    if (FWake.wait_for(Lock, Limit, [this] { return FDone; }))
      return;
    FFired = true;
    // Past the limit the test has failed already; what is left is to let it end. A reader blocks
    // in open() until a writer comes, and nothing tells from outside whether one waits, so a
    // writer comes and goes again and again: each open that waits returns, its reads find the end.
    do {
      const int Writer = ::open(FFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (Writer >= 0)
        ::close(Writer);
    } while (!FWake.wait_for(Lock, std::chrono::milliseconds(20), [this] { return FDone; }));
  }

  std::string FFifo;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDone = false;
  bool FFired = false;
  std::thread FThread;
};

// A socket bound at Name, so that a socket file stands where a test gives a file name: the
// descriptor to close when done, or -1 when the socket could not be made or bound there (a name
// longer than a socket's address holds included).
inline int SocketBoundAt(const std::string &Name) {
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  if (Name.size() >= sizeof Address.sun_path)
    return -1;
  std::copy(Name.begin(), Name.end(), Address.sun_path);
  const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Socket >= 0 &&
      ::bind(Socket, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) != 0) {
    const int Error = errno;
    ::close(Socket);
    errno = Error;
    return -1;
  }
  return Socket;
}

} // namespace TestSupport
} // namespace RVL
