#pragma once

// Guards a test of an open that must not wait on a named pipe: should the open still wait after a
// generous limit, the watchdog opens the pipe for writing and closes it again, which lets the
// stuck reader go on (it then reads the pipe's end), and notes that it had to. A regression then
// fails the test instead of hanging the run.

#include <fcntl.h>
#include <unistd.h>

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

  // Ends the watch; true when the open had to be released.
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
    // A writer that comes and goes: the reader's open returns, its reads find the end.
    const int Writer = ::open(FFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (Writer >= 0)
      ::close(Writer);
  }

  std::string FFifo;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDone = false;
  bool FFired = false;
  std::thread FThread;
};

} // namespace TestSupport
} // namespace RVL
