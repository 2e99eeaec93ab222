#pragma once

// The common part of both ends of the link: its four channels, the client directory and the
// thread that serves them, with the hand-over of calls to the owner's thread. Free of Qt.

#include "Tavrel3D_POVRay_Communicator/IPCChannel.h"
#include "Tavrel3D_POVRay_Communicator/IPCDirectory.h"
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace RVL {

// A blocking hand-over of a call to the owner's thread. It returns once the call ran, or at
// once without running it when `stop` is set before the owner's thread took the call, so a
// thread that is being stopped never waits for an owner that waits for it.
using TIPCSynchronizer =
    std::function<void(const std::function<void()> &call, const std::atomic<bool> &stop)>;

// The common part of both ends: the four channels, the directory and the thread.
class TIPCThread {
public:
  using TSignalEvent = std::function<void(TIPCThread *sender, _TRVLEventData &data)>;
  using TConnectEvent = std::function<void(TIPCThread *sender, bool connecting)>;

  TIPCThread(int id, const std::string &name);
  TIPCThread(const TIPCThread &) = delete;
  TIPCThread &operator=(const TIPCThread &) = delete;
  virtual ~TIPCThread();

  virtual void Activate() = 0;
  virtual void DeActivate() = 0;

  int ID() const { return FID; }
  const std::string &Name() const { return FName; }
  // 0 inactive, 1 active, 2 connected.
  int State() const { return FState.load(); }
  TClientDirectory &Directory() const { return *FDirectory; }
  bool Stopping() const { return FStopping.load(); }

  // Set by the owner before Activate; without one, hand-overs run on the link's thread.
  void SetSynchronizer(TIPCSynchronizer synchronizer) { FSynchronizer = std::move(synchronizer); }
  // True while the link's thread waits for the owner's thread to run a call it handed over: it
  // takes no message and watches nothing meanwhile.
  bool HandingOver() const { return FHandingOver.load(); }

  TSignalEvent OnSignal;
  TConnectEvent OnConnect;

protected:
  virtual void Execute() = 0;
  // Starts the thread body.
  void Resume();
  // Tells the thread to stop, waits up to 2000 ms for it to end of its own, then waits for it
  // to notice the stop flag (every wait of the thread is sliced), so it is never killed.
  void StopThread();
  void RequestStop() { FStopping = true; }
  bool ThreadRunning() const { return FThread.joinable(); }
  void Synchronize(const std::function<void()> &call);
  // Sleeps in short slices; false when the thread was told to stop.
  bool SleepUnlessStopping(int milliseconds);
  // Puts every file of the link back to its size; true when any was damaged.
  bool RestoreFiles();

  int FID;
  std::string FName;
  std::atomic<int> FState{0};
  std::unique_ptr<TClientDirectory> FDirectory;
  std::unique_ptr<TIPCEvent> FClientEvent;
  std::unique_ptr<TIPCEvent> FConnectEvent;
  std::unique_ptr<TIPCEvent> FMonitorEvent;
  std::unique_ptr<TIPCEvent> FConfirmationEvent;

private:
  friend class TIPCEvent;
  void Run();

  TIPCSynchronizer FSynchronizer;
  std::atomic<bool> FHandingOver{false};
  std::atomic<bool> FStopping{false};
  std::thread FThread;
  std::mutex FEndMutex;
  std::condition_variable FEnded;
  bool FFinished = false;
};

} // namespace RVL
