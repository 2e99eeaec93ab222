#include "Tavrel3D_POVRay_Communicator/IPCClient.h"

#include "Tavrel3D_POVRay_Communicator/IPCDirectory.h"
#include "Tavrel3D_POVRay_Communicator/IPCLinkInternals.h"
#include "Tavrel3D_Platform/RVLPlatform.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace RVL {
using namespace IPCLink;

namespace {

constexpr int ConfirmationWaitMs = 1000;

// How long a connected client waits for its live monitor to write back a cleared monitor word.
constexpr int MonitorWordGraceMs = 1500;

} // namespace

// --- TIPCClient

TIPCClient::TIPCClient(int id, const std::string &name) : TIPCThread(id, name) {}

TIPCClient::~TIPCClient() { DeActivate(); }

void TIPCClient::Activate() {
  if (FState != 0)
    return;
  FWaitEvent = FConnectEvent.get();
  FMonitorEvent->SetOwnerID(FID);
  FConnectEvent->SetOwnerID(FID);
  FClientEvent->SetOwnerID(FID);
  if (FDirectory->AddClient(FID, FName) < 0)
    throw EIPCException("The client directory is locked");
  FState = 1;
  Resume();
}

void TIPCClient::DeActivate() {
  if (FState != 0 && ThreadRunning()) {
    TIPCEvent *wait = FWaitEvent;
    if (wait != nullptr)
      wait->SignalID(ClientExit, FID);
  }
  StopThread();
  FState = 0;
  FDirectory->RemoveClient(FID);
}

void TIPCClient::Leave() {
  if (GetMonitorRunning()) {
    if (FState == 2) {
      DisconnectFromMonitor(true);
    } else {
      SendToMonitor([this] { FMonitorEvent->SignalID(ClientStop, FID); });
    }
  }
}

void TIPCClient::WaitMonitorTook() {
  // Polled: the monitor consumes the signal without telling anyone. Not cut short by a stop,
  // since leaving must not overwrite the last message (often the end of a render) either.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(HandshakeWaitMs);
  while (FMonitorEvent->Signalled() && GetMonitorRunning() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TIPCClient::SendToMonitor(const std::function<void()> &write) {
  const bool locked = FMonitorEvent->LockSending(HandshakeWaitMs);
  WaitMonitorTook();
  write();
  if (locked)
    FMonitorEvent->UnlockSending();
}

void TIPCClient::WatchMonitor() {
  // Files cut short are put back here too: a renderer may run while no modeler watches them.
  RestoreFiles();
  if (FDirectory->IndexOf(FID) < 0) {
    // The record was lost (a damaged directory that the monitor cleared): without it the
    // modeler no longer knows this renderer and would start another one.
    try {
      if (FDirectory->AddClient(FID, FName) >= 0 && FState != 2 && GetMonitorRunning())
        SendToMonitor([this] { FMonitorEvent->SignalID(ClientStart, FID); });
    } catch (const EIPCException &) {
      // The directory is full: the record comes back once there is room.
    }
  }
  if (FState != 2)
    return;
  const int monitor = FDirectory->GetMonitorID();
  Platform::PProcessMark connected;
  connected.Pid = FConnectedMonitorID;
  connected.Start = FConnectedMonitorStart;
  const bool connectedLives = Platform::ProcessAlive(connected);
  if (monitor != 0 || !connectedLives)
    FMonitorWordCleared = false;
  if (monitor == FConnectedMonitorID && connectedLives)
    return;
  // A monitor word that names no process while the monitor this client is connected to lives
  // was scribbled; that monitor puts it right.
  if (monitor != 0 && !IPCProcessAlive(monitor) && connectedLives)
    return;
  // No monitor at all while the connected one lives: a monitor that leaves tells its client on
  // the channel before it clears the word, so the directory was cut to nothing or cleared, and
  // that monitor writes its id back within its next watch. Only when it does not is it let go.
  if (monitor == 0 && connectedLives) {
    const Clock::time_point now = Clock::now();
    if (!FMonitorWordCleared) {
      FMonitorWordCleared = true;
      FMonitorWordClearedAt = now;
    }
    if (now - FMonitorWordClearedAt < std::chrono::milliseconds(MonitorWordGraceMs))
      return;
    FMonitorWordCleared = false;
  }
  // The modeler ended without letting go, or another one runs now: wait for a connect again.
  FState = 1;
  FWaitEvent = FConnectEvent.get();
  if (OnConnect)
    OnConnect(this, false);
}

void TIPCClient::Execute() {
  if (GetMonitorRunning())
    SendToMonitor([this] { FMonitorEvent->SignalID(ClientStart, FID); });
  Clock::time_point nextWatch = Clock::now();
  for (;;) {
    TIPCEvent *wait = FWaitEvent;
    if (!wait->WaitAddressed(SliceMs, FID)) {
      if (Stopping()) {
        Leave();
        break;
      }
      if (Clock::now() >= nextWatch) {
        WatchMonitor();
        nextWatch = Clock::now() + std::chrono::milliseconds(WatchIntervalMs);
      }
      continue;
    }
    if (!wait->TakeFresh())
      continue;
    if (wait->Taken().ID != FID) {
      if (!SleepUnlessStopping(200)) {
        Leave();
        break;
      }
      continue;
    }
    const std::uint8_t kind = wait->Taken().Kind;
    if (kind == ClientExit) {
      Leave();
      break;
    }
    switch (kind) {
    case MonitorConnect:
      ConnectToMonitor();
      break;
    case MonitorDisconnect:
      DisconnectFromMonitor(false);
      SleepUnlessStopping(200);
      break;
    case MonitorSignal:
      DoOnSignal();
      break;
    default:
      break;
    }
  }
}

void TIPCClient::ConnectToMonitor() {
  FConnectEvent->Reset();
  FConnectedMonitorID = FDirectory->GetMonitorID();
  // The monitor asks for the connect just now: the process of its id now is the one.
  FConnectedMonitorStart = Platform::ProcessMark(FConnectedMonitorID).Start;
  FState = 2;
  FWaitEvent = FClientEvent.get();
  // A connect that waited for this client is taken just after the start it told the monitor of.
  // Written over that start before the monitor took it, the answer could land while the monitor
  // copied the record and have its signal consumed with the start's: the monitor then asked
  // again a client that no longer listens for connects, which counted itself connected.
  SendToMonitor([this] {
    FMonitorEvent->Data().Flag = cfConnected;
    FMonitorEvent->Signal(ClientConnect);
  });
  try {
    if (OnConnect)
      OnConnect(this, true);
  } catch (...) {
    SendToMonitor([this] {
      FMonitorEvent->Data().Flag = cfStartFailed0;
      FMonitorEvent->Signal(ClientConnect);
    });
  }
}

void TIPCClient::DisconnectFromMonitor(bool wait) {
  if (FState != 2)
    return;
  if (wait) {
    SendToMonitor([this] { FMonitorEvent->Signal(ClientDisconnect); });
    FClientEvent->WaitFor(HandshakeWaitMs, FID, MonitorDisconnect);
  }
  FState = 1;
  FWaitEvent = FConnectEvent.get();
  if (!wait)
    SendToMonitor([this] { FMonitorEvent->Signal(ClientDisconnect); });
  if (OnConnect)
    OnConnect(this, false);
}

void TIPCClient::DoOnSignal() {
  if (OnSignal) {
    _TRVLEventData data = FClientEvent->Taken().Data;
    OnSignal(this, data);
  }
}

void TIPCClient::SignalMonitor(const _TRVLEventData &data, bool waitConfirmation) {
  if (FState != 2)
    return;
  SendToMonitor([this, &data] {
    // The whole record: its pixels, and the renderer's reason with the end of a failed render.
    FMonitorEvent->Data() = data;
    FMonitorEvent->SignalData(ClientSignal, FID);
  });
  if (waitConfirmation)
    FConfirmationEvent->Wait(ConfirmationWaitMs);
}

void TIPCClient::MakeCurrent() {
  SendToMonitor([this] { FMonitorEvent->SignalID(ClientStart, FID); });
}

bool TIPCClient::GetMonitorRunning() const { return FDirectory->GetMonitorID() != 0; }

int TIPCClient::ClientCount() const { return FDirectory->GetCount(); }

} // namespace RVL
