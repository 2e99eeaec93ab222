/*
 * Owns the four channels and the client directory that both ends of the link work on, and runs a
 * derived class's Execute on a thread of its own. Resume starts that thread and StopThread joins
 * it; the stop flag between them also ends sliced sleeps and drops hand-overs.
 */
#include "Tavrel3D_POVRay_Communicator/IPCLinkThread.h"

#include "Tavrel3D_POVRay_Communicator/IPCLinkInternals.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace RVL {
using namespace IPCLink;

namespace {

constexpr int ThreadEndWaitMs = 2000;

const char *const MonitorEventName = "TAVREL3D_POV_MONITOR_EVENT";
const char *const ClientEventName = "TAVREL3D_POV_CLIENT_EVENT";
const char *const ConnectEventName = "TAVREL3D_POV_CONNECT_EVENT";
const char *const ConfirmationEventName = "TAVREL3D_POV_CONFIRMATION_EVENT";

} // namespace

// --- TIPCThread

TIPCThread::TIPCThread(int id, const std::string &name) : FID(id), FName(name) {
  FMonitorEvent = std::make_unique<TIPCEvent>(this, MonitorEventName, false);
  FClientEvent = std::make_unique<TIPCEvent>(this, ClientEventName, false);
  FConnectEvent = std::make_unique<TIPCEvent>(this, ConnectEventName, false);
  FConfirmationEvent = std::make_unique<TIPCEvent>(this, ConfirmationEventName, false);
  FDirectory = std::make_unique<TClientDirectory>(IPCMaxClients);
}

TIPCThread::~TIPCThread() {
  // The derived destructors stopped the thread; this only covers a thread that never ran.
  StopThread();
  FDirectory.reset();
  FClientEvent.reset();
  FConnectEvent.reset();
  FMonitorEvent.reset();
  FConfirmationEvent.reset();
  FState = 0;
}

void TIPCThread::Resume() {
  FStopping = false;
  FFinished = false;
  // The earlier thread must have been joined by now: assigning over a joinable std::thread ends
  // the process.
  FThread = std::thread([this] { Run(); });
}

void TIPCThread::Run() {
  try {
    Execute();
  } catch (...) {
    // Nothing may end the process from the link's thread; the link just stops.
  }
  FState = 0;
  // Set under the mutex, so that StopThread cannot miss the notification between its check and its
  // sleep.
  std::lock_guard<std::mutex> lock(FEndMutex);
  FFinished = true;
  FEnded.notify_all();
}

void TIPCThread::StopThread() {
  if (!FThread.joinable())
    return;
  {
    // The lock must be gone before the join, as Run needs it to finish.
    std::unique_lock<std::mutex> lock(FEndMutex);
    FEnded.wait_for(lock, std::chrono::milliseconds(ThreadEndWaitMs), [this] { return FFinished; });
  }
  FStopping = true;
  FThread.join();
}

void TIPCThread::Synchronize(const std::function<void()> &call) {
  if (FSynchronizer) {
    FHandingOver = true;
    // The flag goes by reference, so a stop requested during the hand-over is still seen.
    FSynchronizer(call, FStopping);
    FHandingOver = false;
  } else if (!FStopping) {
    call();
  }
}

bool TIPCThread::SleepUnlessStopping(int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!FStopping) {
    const int left = RemainingMs(deadline);
    if (left <= 0)
      return true;
    // A sleep of 120 ms is cut into about 50, 50 and 20.
    std::this_thread::sleep_for(std::chrono::milliseconds(left < SliceMs ? left : SliceMs));
  }
  return false;
}

bool TIPCThread::RestoreFiles() {
  bool damaged = false;
  // The call stands left of ||, so every file is restored even after damage was found.
  for (TIPCEvent *event :
       {FMonitorEvent.get(), FClientEvent.get(), FConnectEvent.get(), FConfirmationEvent.get()})
    damaged = event->RestoreSizes() || damaged;
  damaged = FDirectory->Mutex().Restore() || damaged;
  return FDirectory->Memory().RestoreSize() || damaged;
}

} // namespace RVL
