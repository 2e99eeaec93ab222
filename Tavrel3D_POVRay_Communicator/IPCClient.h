#pragma once

// The GUI extension's end of the link: one client of the directory, which a monitor connects to
// and which sends it the renderer's progress and pixels. Free of Qt.

#include "Tavrel3D_POVRay_Communicator/IPCChannel.h"
#include "Tavrel3D_POVRay_Communicator/IPCLinkThread.h"
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace RVL {

// The extension's end.
class TIPCClient : public TIPCThread {
public:
  TIPCClient(int id, const std::string &name);
  ~TIPCClient() override;

  // Registers the client; the directory's exceptions pass to the caller.
  void Activate() override;
  void DeActivate() override;

  // Sends the record, its pixel area with it: copied into the channel only once this client
  // is the one sender and the monitor took the message before, so that it never overwrites
  // pixels the monitor has not read yet.
  void SignalMonitor(const _TRVLEventData &data, bool waitConfirmation);
  void MakeCurrent();
  bool GetMonitorRunning() const;
  int ClientCount() const;

protected:
  void Execute() override;
  void ConnectToMonitor();
  void DisconnectFromMonitor(bool wait);
  void DoOnSignal();
  void Leave();
  // A monitor whose process ended while connected is let go, so a new one can connect. A
  // client whose record was lost from the directory (damaged and repaired) registers again.
  void WatchMonitor();
  // The monitor channel holds one message: waits (bounded) until the monitor took the last one,
  // so the next one does not overwrite it unread.
  void WaitMonitorTook();
  // Sends one message to the monitor: under the channel's senders' lock, once the last message
  // (this client's or another's) was taken, `write` fills the record and signals.
  void SendToMonitor(const std::function<void()> &write);

private:
  std::atomic<TIPCEvent *> FWaitEvent{nullptr};
  int FConnectedMonitorID = 0;
  // The start of that monitor's process, read as it connected: a later process given its id is
  // not that monitor.
  std::uint64_t FConnectedMonitorStart = 0;
  // Since when the directory has named no monitor while the connected one lives.
  bool FMonitorWordCleared = false;
  std::chrono::steady_clock::time_point FMonitorWordClearedAt;
};

} // namespace RVL
