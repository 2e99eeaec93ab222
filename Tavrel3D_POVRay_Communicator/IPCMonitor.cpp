#include "Tavrel3D_POVRay_Communicator/IPCMonitor.h"

#include "Tavrel3D_POVRay_Communicator/IPCDirectory.h"
#include "Tavrel3D_POVRay_Communicator/IPCLinkInternals.h"
#include "Tavrel3D_POVRay_Communicator/IPCMappedFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace RVL {
using namespace IPCLink;

namespace {

// How long the watch of the link's files waits for the directory's lock.
constexpr int WatchLockWaitMs = 20;
// How often a connect signal is repeated while its answer is awaited.
constexpr int ConnectRepeatMs = 300;

const char *const MonitorLockName = "TAVREL3D_POV_MONITOR_LOCK";

} // namespace

// --- TIPCMonitor

TIPCMonitor::TIPCMonitor(int id, const std::string &name) : TIPCThread(id, name) {}

TIPCMonitor::~TIPCMonitor() {
  DeActivate();
  if (FLockHandle >= 0)
    close(FLockHandle);
}

void TIPCMonitor::Activate() {
  if (FState != 0)
    return;
  if (FLockHandle < 0) {
    const std::string path = IPCObjectFolder() + "/" + MonitorLockName;
    const int handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (handle < 0)
      throw EIPCException(ErrorText(MonitorLockName, errno));
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
      close(handle);
      throw EMonitorActive("Tavrel3D is Already Active.");
    }
    FLockHandle = handle;
    FLockPath = path;
  }
  // Clients of processes that ended while no monitor ran are forgotten before the first connect;
  // records that cannot be true are cleared.
  FDirectory->Repair(0);
  FDirectory->SetMonitorID(FID);
  FState = 1;
  Resume();
}

void TIPCMonitor::DeActivate() {
  if (FState == 0 || !ThreadRunning()) {
    if (ThreadRunning())
      StopThread();
    return;
  }
  // The GUI thread waits here, so the hand-overs still to come are dropped at once.
  RequestStop();
  FMonitorEvent->SignalID(MonitorExit, 0);
  StopThread();
  // Only now: the thread's watch of the directory puts this monitor's id back while it runs.
  FDirectory->SetMonitorID(0);
  FState = 0;
  // The lock goes with the monitor, so another modeler may start now.
  if (FLockHandle >= 0) {
    close(FLockHandle);
    FLockHandle = -1;
  }
}

void TIPCMonitor::Execute() {
  // The last client registered before this monitor started is connected as its start would be.
  // Not through the channel: a start written there by this monitor, numbered by its own count,
  // could cross the client's own first start (its thread may begin only now) and be taken for
  // that one repeated, which is damage; and the client may be writing the record meanwhile.
  if (const int last = FDirectory->Last(); last != 0) {
    ConnectToClient(last);
    Synchronize([this] { DoOnDirUpdate(); });
  }
  Clock::time_point nextWatch = Clock::now();
  for (;;) {
    if (const int asked = FSwitchTo.exchange(0); asked != 0)
      SwitchTo(asked);
    if (!FMonitorEvent->Wait(SliceMs)) {
      if (Stopping())
        break;
      if (Clock::now() >= nextWatch) {
        WatchFiles();
        WatchClient();
        ++FWatchPasses;
        nextWatch = Clock::now() + std::chrono::milliseconds(WatchIntervalMs);
      }
      continue;
    }
    if (!FMonitorEvent->TakeFresh())
      continue;
    const TIPCEventRecord &message = FMonitorEvent->Taken();
    const int id = message.ID;
    const std::uint8_t kind = message.Kind;
    if (kind == MonitorExit && id == 0)
      break;
    if (kind < MonitorExit || kind > ClientExit) {
      // No message of this channel: the record was scribbled.
      IPCNoteDamage();
      continue;
    }
    switch (kind) {
    case ClientStart:
      if (FClientID == 0)
        ConnectToClient(id);
      Synchronize([this] { DoOnDirUpdate(); });
      break;
    case ClientStop:
      Synchronize([this] { DoOnDirUpdate(); });
      break;
    case ClientConnect:
      // An answer that came after the handshake's wait (a client slow to be scheduled): that
      // client counts itself connected and no longer hears connects, so the link is taken up
      // here, or, with another client connected meanwhile, it is let go to wait for a connect.
      // Dropping it would leave both sides half open for good.
      if (id == 0 || id == FClientID || message.Data.Flag != cfConnected)
        break;
      if (FClientID == 0 && FDirectory->ClientAlive(id)) {
        FClientStart = StartOfAnswering(id);
        FClientID = id;
        FState = 2;
        // The connected client is part of what a directory update tells: who hears of the
        // updates learns of this one only so, and of its end later.
        Synchronize([this] {
          DoOnConnect();
          DoOnDirUpdate();
        });
      } else {
        FClientEvent->SignalID(MonitorDisconnect, id);
      }
      break;
    case ClientDisconnect:
      // Only the connected client's own leaving drops the connection: a late answer to an
      // earlier disconnect must not cut the connection made since.
      if (id == FClientID) {
        DisconnectFromClient(false);
        SleepUnlessStopping(100);
      }
      break;
    case ClientSwitch:
      SwitchTo(id);
      break;
    case ClientSignal:
      if (OnSignal) {
        FSignalID = id;
        FSignalData = message.Data;
        if (OnSignalDirect && id == FClientID && id != 0 && OnSignalDirect(this, FSignalData))
          break;
        Synchronize([this] { DoOnSignal(); });
      }
      break;
    default:
      break;
    }
  }
  DisconnectFromClient(false);
}

void TIPCMonitor::WatchFiles() {
  if (Stopping())
    return;
  bool damaged = RestoreFiles();
  // The lock that keeps a second modeler out is put back too, and taken again.
  int handle = -1;
  bool fresh = false;
  if (FLockHandle >= 0 && ReopenIfMoved(FLockPath, FLockHandle, handle, fresh)) {
    flock(handle, LOCK_EX | LOCK_NB);
    close(FLockHandle);
    FLockHandle = handle;
    IPCNoteDamage();
    damaged = true;
  } else if (FLockHandle >= 0) {
    damaged = RestoreMode(FLockHandle) || damaged;
  }
  // A short wait: the lock is held for moments only, and the watch comes again soon; a holder
  // that was stopped must not stall the link's messages.
  damaged = FDirectory->Repair(FID, WatchLockWaitMs) || damaged;
  if (damaged)
    Synchronize([this] { DoOnDirUpdate(); });
}

void TIPCMonitor::WatchClient() {
  const int id = FClientID;
  if (FState != 2 || ClientAlive())
    return;
  FDirectory->RemoveClient(id);
  FClientID = 0;
  FState = 1;
  Synchronize([this] {
    if (OnConnect)
      OnConnect(this, false);
  });
  Synchronize([this] { DoOnDirUpdate(); });
}

void TIPCMonitor::ConnectToClient(int id) {
  if (id == FClientID)
    return;
  FConnecting = true;
  if (FState == 2)
    DisconnectFromClient(true);
  if (id == 0) {
    FConnecting = false;
    return;
  }
  // Every client that is not connected waits on the connect channel, and one that takes a
  // signal meant for another drops it; so the signal is repeated within the answer's time.
  bool answered = false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(HandshakeWaitMs);
  while (!answered && !Stopping()) {
    const int left = RemainingMs(deadline);
    if (left <= 0)
      break;
    FConnectEvent->SignalID(MonitorConnect, id);
    answered =
        FMonitorEvent->WaitFor(left < ConnectRepeatMs ? left : ConnectRepeatMs, id, ClientConnect);
  }
  if (answered && FConnectEvent->GetID() == id && FConnectEvent->GetKind() == MonitorConnect) {
    // A repeat sent while the answer was on its way would wait for the client, which no longer
    // listens there (no other client takes it), and connect it again unasked after its next
    // disconnect, its answer then crossing another client's.
    FConnectEvent->Reset();
  }
  if (answered && FMonitorEvent->Taken().Data.Flag == cfConnected) {
    FClientStart = StartOfAnswering(id);
    FClientID = id;
    FState = 2;
  } else if (!FDirectory->ClientAlive(id)) {
    // A record left by a process that ended would be tried on every request.
    FDirectory->RemoveClient(id);
  }
  FConnecting = false;
  Synchronize([this] { DoOnConnect(); });
}

void TIPCMonitor::SwitchTo(int id) {
  // Asked for the client it connected to meanwhile (a ClientStart came first): the one who
  // asked still hears that it is connected.
  if (id != 0 && id == FClientID) {
    Synchronize([this] { DoOnConnect(); });
    return;
  }
  const int before = FClientID;
  ConnectToClient(id);
  if (FClientID != before)
    Synchronize([this] { DoOnDirUpdate(); });
}

void TIPCMonitor::DisconnectFromClient(bool wait) {
  if (FState != 2)
    return;
  const int id = FClientID;
  FClientEvent->SignalID(MonitorDisconnect, id);
  // A client whose process ended answers nothing: its record goes without the wait.
  if (wait && (!ClientAlive() || !FMonitorEvent->WaitFor(HandshakeWaitMs, id, ClientDisconnect)))
    FDirectory->RemoveClient(id);
  FClientID = 0;
  FState = 1;
  Synchronize([this] {
    if (OnConnect)
      OnConnect(this, false);
  });
  if (!wait)
    Synchronize([this] { DoOnDirUpdate(); });
}

std::uint64_t TIPCMonitor::StartOfAnswering(int id) const {
  // A client of an older build keeps no start in its record; it answered just now, so the
  // process of its id now is the one.
  const std::uint64_t kept = FDirectory->ClientStart(id);
  return kept != 0 ? kept : Platform::ProcessMark(id).Start;
}

Platform::PProcessMark TIPCMonitor::ClientMark() const {
  Platform::PProcessMark mark;
  // The start read between two equal looks at the id is that client's: a new one's start is
  // written before its id.
  do {
    mark.Pid = FClientID.load();
    mark.Start = FClientStart.load();
  } while (FClientID.load() != mark.Pid);
  return mark;
}

bool TIPCMonitor::ClientAlive() const {
  const Platform::PProcessMark mark = ClientMark();
  return mark.Pid != 0 && Platform::ProcessAlive(mark);
}

void TIPCMonitor::DoOnSignal() {
  if (OnSignal && FSignalID == FClientID && FClientID != 0)
    OnSignal(this, FSignalData);
}

void TIPCMonitor::DoOnConnect() {
  if (OnConnect)
    OnConnect(this, FState == 2);
}

void TIPCMonitor::DoOnDirUpdate() {
  if (OnDirUpdate)
    OnDirUpdate(this);
}

void TIPCMonitor::SignalClient(TClientFlag flag) {
  if (FState != 2)
    return;
  FClientEvent->Data().Flag = flag;
  FClientEvent->SignalID(MonitorSignal, FClientID);
}

void TIPCMonitor::SignalClient(TClientFlag flag, int width, int height,
                               const std::string &fileName) {
  if (FState != 2)
    return;
  _TRVLEventData &data = FClientEvent->Data();
  const std::string text = IPCCutText(fileName, IPCMaxFileName - 1);
  data.Flag = flag;
  data.Width = width;
  data.Height = height;
  std::memset(data.FileName, 0, sizeof(data.FileName));
  std::memcpy(data.FileName, text.data(), text.size());
  FClientEvent->SignalID(MonitorSignal, FClientID);
}

void TIPCMonitor::SignalClientConfirmation() {
  if (FState != 2)
    return;
  FConfirmationEvent->SignalID(MonitorConfirmation, FClientID);
}

void TIPCMonitor::SetCurrentClient(int id) {
  if (id == 0)
    id = FDirectory->Last();
  // Handed to the link's thread in this process, not through the channel's record: the
  // clients answer a connect in that record, and a switch written there while an answer waits
  // to be taken would overwrite it. The connect then failed while the client took itself for
  // connected, and no request reached it again.
  if (id != 0)
    FSwitchTo = id;
}

void TIPCMonitor::SetAsCurrent(int index) {
  const TClientRec record = FDirectory->GetClientRec(index);
  if (record.ID == FClientID && FClientID != 0)
    DoOnConnect();
  else
    SetCurrentClient(record.ID);
}

int TIPCMonitor::ClientCount() const { return FDirectory->GetCount(); }

std::string TIPCMonitor::GetClientName() const { return FDirectory->GetClientName(FClientID); }

void TIPCMonitor::GetClientNames(std::vector<TIPCClientName> &list) const {
  list.clear();
  const int count = FDirectory->GetCount();
  for (int i = 0; i < count; ++i) {
    TClientRec record;
    try {
      record = FDirectory->GetClientRec(i);
    } catch (const EIPCException &) {
      break; // another process removed records meanwhile
    }
    const std::string name = IPCReadText(record.Name, IPCClientNameSize);
    std::string text = name;
    auto taken = [&list](const std::string &candidate) {
      for (const TIPCClientName &entry : list)
        if (entry.Text == candidate)
          return true;
      return false;
    };
    for (int n = 2; taken(text); ++n) {
      char numbered[IPCClientNameSize + 32];
      std::snprintf(numbered, sizeof(numbered), "%s (%d)", name.c_str(), n);
      text = numbered;
    }
    list.push_back({text, record.ID});
  }
}

} // namespace RVL
