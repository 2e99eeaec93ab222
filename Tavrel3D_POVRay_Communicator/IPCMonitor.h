#pragma once

// The modeler's end of the link: the one monitor, which connects to one client at a time and
// hands what it takes to the modeler's thread. Free of Qt.

#include "Tavrel3D_POVRay_Communicator/IPCLinkThread.h"
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"
#include "Tavrel3D_Platform/RVLPlatform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RVL {

// Raised by a monitor's Activate while another monitor runs.
class EMonitorActive : public EIPCException {
public:
  explicit EMonitorActive(const std::string &message) : EIPCException(message) {}
};

// One entry of the display list of clients.
struct TIPCClientName {
  std::string Text;
  int ID;
};

// The modeler's end.
class TIPCMonitor : public TIPCThread {
public:
  using TNotifyEvent = std::function<void(TIPCThread *sender)>;

  TIPCMonitor(int id, const std::string &name);
  ~TIPCMonitor() override;

  // Raises EMonitorActive "Tavrel3D is Already Active." while another monitor lives. Whether
  // one lives is decided by a lock that a monitor holds until it stops or its process ends, so
  // the MonitorID left behind by a modeler that died does not lock every later start out.
  void Activate() override;
  void DeActivate() override;

  void SignalClient(TClientFlag flag);
  // FileName is cut to 259 bytes at a character boundary; callers refuse longer names first.
  void SignalClient(TClientFlag flag, int width, int height, const std::string &fileName);
  void SignalClientConfirmation();
  // Asks the link's thread to connect to the client (0: the last one registered).
  void SetCurrentClient(int id);
  void SetAsCurrent(int index);

  int ClientID() const { return FClientID.load(); }
  // The connected client's process (Pid 0: none), with its start as it was when it answered.
  Platform::PProcessMark ClientMark() const;
  // Whether a client is connected and its process lives: the one that answered, not a later
  // process given its id.
  bool ClientAlive() const;
  // True while the last message to the client has not been taken by it.
  bool ClientMessagePending() const { return FClientEvent->Signalled(); }
  // True from the start of a connect attempt until just before its result is handed over.
  bool Connecting() const { return FConnecting.load(); }
  // True while a connect asked for with SetCurrentClient waits for the link's thread to take it
  // up: a notice handed over meanwhile (the loss of a client, the end of an earlier attempt) is
  // no answer to it.
  bool SwitchPending() const { return FSwitchTo.load() != 0; }
  int ClientCount() const;
  std::string GetClientName() const;
  void GetClientNames(std::vector<TIPCClientName> &list) const;
  // The passes the link's watch (of its files and of the connected client) has made to their
  // end: one that ends after another has ended began after it.
  unsigned WatchPasses() const { return FWatchPasses.load(); }

  TNotifyEvent OnDirUpdate;
  // Offered each data message of the connected client on the link's own thread before it is
  // handed over; true when it took the message there (then it is not handed over). Lets pixel
  // messages be copied and confirmed without a round trip through a (possibly busy) GUI thread.
  std::function<bool(TIPCThread *sender, const _TRVLEventData &data)> OnSignalDirect;

  // The hand-overs' targets, run on the owner's thread.
  void DoOnSignal();
  void DoOnConnect();
  void DoOnDirUpdate();

protected:
  void Execute() override;
  void ConnectToClient(int id);
  void DisconnectFromClient(bool wait);
  // A connected client whose process ended is dropped as if it had left.
  void WatchClient();
  // Checks the link's files: sizes, and the directory's records; repairs what is damaged.
  void WatchFiles();
  // Connects to the client, or tells again that it is connected when it is already.
  void SwitchTo(int id);

private:
  // The start of the process of the id that answered a connect: its record's, else read then.
  std::uint64_t StartOfAnswering(int id) const;

  std::atomic<int> FClientID{0};
  // The connected client's start, written before its id.
  std::atomic<std::uint64_t> FClientStart{0};
  // A switch asked for on the owner's thread, for the link's thread to make (0: none).
  std::atomic<int> FSwitchTo{0};
  std::atomic<bool> FConnecting{false};
  std::atomic<unsigned> FWatchPasses{0};
  // The message being handed over, copied as it was taken: the client may write the channel's
  // record again as soon as the signal was consumed.
  int FSignalID = 0;
  _TRVLEventData FSignalData{};
  int FLockHandle = -1;
  std::string FLockPath;
};

} // namespace RVL
