#pragma once

// The link's channels: an auto-reset event (one futex word in a shared file) and the record it
// guards. Free of Qt.
//
// Every lock of the link, what it guards, who takes it, and the order where one is taken while
// another is held. Each wait for one is bounded except where said; a lock that another process
// holds is one the kernel drops when that process dies.
//
// 1. The monitor lock (TIPCMonitor): an exclusive flock of TAVREL3D_POV_MONITOR_LOCK. Guards the
//    monitor's place: one modeler at a time. Taken without waiting by Activate (and by
//    WatchFiles on the file put back in its place), held until DeActivate or the process's end,
//    so everything else a monitor locks is locked under it; it is never waited for.
// 2. The mapped files' locks (TSharedMem): a flock of each file of the link. Exclusive, tried
//    without waiting, while a process alone with the file creates or recreates it (Open); then
//    shared for as long as the file is mapped, which tells later processes that it is in use.
//    Waited for in Open (up to 2000 ms, for a creator to finish) and, without a bound, in
//    RestorePlace for the file made anew in a moved file's place (held exclusively for moments
//    only, by a process that takes no other lock meanwhile). A mapping is made while no other
//    lock of the link is held; under the exclusive lock Open only installs the bus error
//    handler (once per process).
// 3. The directory mutex (TMutex): a process-local timed mutex (FLocal), then an exclusive flock
//    of TAVREL3D_POV_DIRECTORY_MUTEX. Guards changes to the directory's records across
//    processes. Taken by TClientDirectory's AddClient (a client's Activate, on the owner's
//    thread, and its WatchMonitor, on the link's thread), RemoveClient (a client's DeActivate;
//    the monitor's WatchClient, ConnectToClient and DisconnectFromClient), PurgeDeadClients (the
//    modeler's communicator and render manager) and Repair (the monitor's Activate, the render
//    manager, and WatchFiles with a 20 ms wait), each within 2000 ms or its own wait. Restore
//    only tries FLocal, alone, to swap the lock's file.
// 4. The directory's record lock (TClientDirectory::FRecordLock): guards this process's reads
//    and writes of the directory's mapping; held for the copies and rewrites alone. Taken by
//    every getter on any thread, and by the changes of 3 under the directory mutex: after it,
//    never before it.
// 5. A channel's record lock (TIPCEvent::FRecordLock): guards this process's accesses to the
//    channel's record (ID, kind, the sequence byte, the copy into Taken). Taken by the getters
//    and setters, SignalID, and the waits' copies, on the link's thread and the owner's; nothing
//    else is locked while it is held.
// 6. A channel's senders' lock (TIPCEvent::LockSending): a process-local timed mutex
//    (FSendLocal), then an open file description's write lock of byte 0 of the record's file
//    (apart from the flocks of 2: the kernel keeps the two kinds of lock apart). Guards the one
//    record of the monitor channel, which every client writes. Taken by TIPCClient's
//    SendToMonitor, on the owner's thread (SignalMonitor, MakeCurrent) and the link's (its
//    handshakes and Leave), within 2000 ms. Held while the sender waits (polling the event
//    word, up to 2000 ms) for the monitor to take the last message and while it writes the
//    next: the directory's record lock (4, for GetMonitorRunning) and the monitor channel's
//    record lock (5) are taken under it.
// 7. The thread's end (TIPCThread::FEndMutex with FEnded): guards FFinished, set by the link's
//    thread as it ends; StopThread waits on it up to 2000 ms. Nothing else under it.
// 8. The folder search (FolderSearch, IPCMappedFile.cpp): one thread of a process at a time
//    looks for another folder of the link and records it (IPCObjectFolder). Taken with no lock
//    of the link held but the shared ones of 2; nothing of the link under it.
//
// The owners of the ends lock around calls into the link:
// 9.  The extension's event lock (TRVLPovTavrelCommunicator::FEventLock, recursive): guards the
//     record it builds. Held across SignalMonitor, so it comes before 6 (and 4, 5), and across
//     the wait for the monitor's confirmation (up to 1000 ms, holding no lock of the link). The
//     client's link thread takes it in the same order (OnMonitorSignal, a refused start's
//     answer), never under a lock of the link.
// 10. The modeler's pixel lock (TRVLTavrelPovCommunicator::FPixelLock): guards the picture that
//     pixels are copied into. The monitor's link thread holds it while it copies and confirms
//     (TakePixels: the confirmation channel's record lock, 5, under it) and queues a notice; the
//     GUI thread holds it to read the picture or set the target, with no lock of the link.
// 11. The hand-overs' locks (THandOver::Mutex of both communicators): one handed call's state;
//     nothing under them, and the thread that waits on one holds no lock of the link.
//
// The order, then: 1, 2 (held from the start) -> 3 -> 4; 9 -> 6 -> 4 or 5; 10 -> 5. No site
// takes two of them the other way round. The futex words of the events are no locks: nobody
// holds one, and every wait on one is bounded.

#include "Tavrel3D_POVRay_Communicator/IPCMappedFile.h"
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace RVL {

// An auto-reset event: one futex word in the shared file name + ".Data". A signal wakes one
// waiter (or the next one to wait); a waiter that dies inside a wait leaves nothing behind.
class TRVLEvent {
public:
  TRVLEvent(const std::string &name, bool manualReset);
  virtual ~TRVLEvent();

  void Signal();
  void Reset();
  // True when the event was signalled within the time; the signal is then consumed. 0 polls.
  bool Wait(int milliseconds);
  // True while a signal waits to be consumed.
  bool Signalled() const;
  // Puts the word's file back to its size; true when it had to.
  bool RestoreSize() { return FWord->RestoreSize(); }
  bool Recreated() const { return FWord->Recreated(); }

protected:
  // As Wait, but a signal is consumed only while `take` says so; one it refuses is left for
  // another waiter and looked at again a slice later.
  bool WaitTaking(int milliseconds, const std::function<bool()> &take);

private:
  std::unique_ptr<TSharedMem> FWord;
  bool FManualReset;
};

class TIPCThread;

// One channel: an event and the 3372-byte record it guards.
class TIPCEvent : public TRVLEvent {
public:
  TIPCEvent(TIPCThread *owner, const std::string &name, bool manualReset);
  ~TIPCEvent() override;

  int GetID() const;
  void SetID(int id);
  TRVLEventKind GetKind() const;
  void SetKind(TRVLEventKind kind);
  _TRVLEventData GetData() const;
  void SetData(const _TRVLEventData &data);
  _TRVLEventData &Data() const { return FRecord->Data; }
  TIPCEventRecord *Record() const { return FRecord; }

  int OwnerID() const { return FOwnerID; }
  void SetOwnerID(int id) { FOwnerID = id; }

  void Signal(TRVLEventKind kind);
  void SignalID(TRVLEventKind kind, int id);
  void SignalData(TRVLEventKind kind, int id);
  // The event's wait, which copies the record (Taken) before it consumes the signal. A sender
  // waits for its last message to be consumed before it writes the next one (Signalled), so a
  // record read once the signal was gone could already be that next message: the first was
  // then lost, and the next one was taken twice.
  bool Wait(int milliseconds);
  // The record of the message that the last successful wait took.
  const TIPCEventRecord &Taken() const { return FTaken; }
  // Called after a Wait succeeded: false when the record is the one taken last, repeated (a
  // scribbled event word wakes the waiter without a new message). Every sender numbers its
  // messages in the first padding byte of the record (1 to 255); 0 is a message of a peer that
  // does not number them, which is always taken.
  bool TakeFresh();
  // Puts the record's and the word's files back to their sizes; true when either had to.
  bool RestoreSizes();
  bool Recreated() const { return FMemory.Recreated() || TRVLEvent::Recreated(); }
  // Waits until the record holds the ID and the kind; other messages that arrive meanwhile are
  // taken and lost. Gives up at the time limit or as soon as the owning thread is told to stop.
  bool WaitFor(int milliseconds, int id, TRVLEventKind kind);
  // Waits for a message to `id`. One to another process is left for it: the clients that are not
  // connected all wait on the connect channel, and a connect taken by the wrong one was lost, so
  // that the monitor could end unconnected while the client it asked for waited. True once a
  // message was taken, which is one to `id` unless it was written over as it was taken.
  bool WaitAddressed(int milliseconds, int id);
  // The senders' lock of a channel that several processes write (the monitor channel, which
  // every client writes): its holder alone waits for the last message to be taken and then
  // writes and signals the next. Without it two clients could both find the channel free and
  // write the one record at once: one message was lost, or the other taken twice (and counted
  // as damage). A byte-range lock of the record's file, which the kernel drops with its holder;
  // threads of one process exclude each other first. False when it was not obtained in time
  // (a holder that hangs): the sender then goes on, as it did without the lock.
  bool LockSending(int milliseconds);
  void UnlockSending();

private:
  // Copies the record into Taken, just before the wait consumes the signal; always true.
  bool CopyRecord();

  TIPCThread *FOwner;
  int FOwnerID = 0;
  TSharedMem FMemory;
  TIPCEventRecord *FRecord;
  // Orders this process's own accesses to the record: a stop is signalled on the GUI thread
  // while the link's thread copies the record it takes. Another process writes it when it will,
  // which is why what is taken is checked.
  mutable std::mutex FRecordLock;
  std::timed_mutex FSendLocal;
  int FSendHandle = -1;
  // Sent from the owner's thread and the link's thread alike.
  std::atomic<std::uint8_t> FSequence{0};
  TIPCEventRecord FTaken{};
  bool FTakenAny = false;
  std::int32_t FTakenID = 0;
  std::uint8_t FTakenKind = 0;
  std::uint8_t FTakenSequence = 0;
};

} // namespace RVL
