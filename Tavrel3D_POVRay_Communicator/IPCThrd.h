#pragma once

// The shared-memory link between the modeler (one monitor) and the GUI extensions inside the
// POV-Ray processes (up to six clients). Compiled into both ends; free of Qt.
//
// Every named object is a file in the per-user folder of the link ($XDG_RUNTIME_DIR/Tavrel3D/,
// created 0700): a channel is a mapped record file and a ".Data" file holding one futex word
// (the auto-reset event), the directory a mapped file guarded by a lock that the kernel keeps
// (and drops when its holder dies). The other side of the link is not trusted: every count,
// size, position and name read from the shared records is clamped or bounded before it is used,
// and files that another process of the user damaged are recreated or repaired.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace RVL {

// The channel kind byte: the link's own handshakes.
enum TRVLEventKind : std::uint8_t {
  MonitorConnect = 0,
  MonitorDisconnect = 1,
  MonitorSignal = 2,
  MonitorConfirmation = 3,
  MonitorExit = 4,
  ClientStart = 5,
  ClientStop = 6,
  ClientConnect = 7,
  ClientDisconnect = 8,
  ClientSwitch = 9,
  ClientSignal = 10,
  ClientExit = 11
};

// The message flag byte: render requests and data messages.
enum TClientFlag : std::uint8_t {
  cfStartFailed0 = 0,
  cfRender = 1,
  cfRenderPreview = 2,
  cfCancel = 3,
  cfAbandon = 4,
  cfDisabled = 5,
  cfBusy = 6,
  cfStartFailed7 = 7,
  cfStatus = 8,
  cfStartFailed9 = 9,
  cfPixel = 10,
  cfRow = 11,
  cfBlock = 12,
  cfRectangle = 13,
  cfFinished = 14,
  cfConnected = 15,
  // Monitor to client: bring the renderer's window to the front (the user asked for POV-Ray
  // while it runs).
  cfShowWindow = 16
};

constexpr int IPCMaxFileName = 260;   // bytes of FileName, the terminating zero included
constexpr int IPCMaxPixels = 1024;    // pixels one message carries
constexpr int IPCMaxClients = 6;      // records of the directory
constexpr int IPCClientNameSize = 60; // bytes of a client name, the terminating zero included

// The data part of a channel record, byte for byte as both ends lay it out.
struct _TRVLEventData {
  char FileName[IPCMaxFileName];
  std::int32_t Width;
  std::int32_t Height;
  std::int32_t AreaWidth;
  std::int32_t AreaHeight;
  std::int32_t X;
  std::int32_t Y;
  std::uint8_t Pixels[3 * IPCMaxPixels];
  std::int32_t Status;
  std::uint8_t Flag; // a TClientFlag; kept as a byte since the peer may write any value
  std::uint8_t Padding[3];
};
static_assert(sizeof(_TRVLEventData) == 3364, "record layout");
static_assert(offsetof(_TRVLEventData, Width) == 260, "record layout");
static_assert(offsetof(_TRVLEventData, Pixels) == 284, "record layout");
static_assert(offsetof(_TRVLEventData, Status) == 3356, "record layout");
static_assert(offsetof(_TRVLEventData, Flag) == 3360, "record layout");

// How a render ended, as the renderer host tells its extensions (the parameter of the render-end
// event) and the link's record carries it (Status of a finished message).
enum class TRVLRenderEnd : std::int32_t { Finished = 0, Failed = 1, Cancelled = 2 };

// The whole mapping of one channel.
struct TIPCEventRecord {
  std::int32_t ID;
  std::uint8_t Kind; // a TRVLEventKind
  std::uint8_t Padding[3];
  _TRVLEventData Data;
};
static_assert(sizeof(TIPCEventRecord) == 3372, "record layout");
static_assert(offsetof(TIPCEventRecord, Data) == 8, "record layout");

// One 64-byte record of the client directory.
struct TClientRec {
  std::int32_t ID;
  char Name[IPCClientNameSize];
};
static_assert(sizeof(TClientRec) == 64, "record layout");

// The client directory mapping: 8 bytes of header and six records.
struct TClientDirectoryRecord {
  std::int32_t MonitorID;
  std::int32_t Count;
  TClientRec Clients[IPCMaxClients];
};
static_assert(sizeof(TClientDirectoryRecord) == 392, "record layout");

// The link's failures (the platform's general exception at the other end of the link).
class EIPCException : public std::runtime_error {
public:
  explicit EIPCException(const std::string &message) : std::runtime_error(message) {}
};

// A named object that cannot be made: the constructor gives up without a message of its own.
class EIPCAbort : public EIPCException {
public:
  explicit EIPCAbort(const std::string &message) : EIPCException(message) {}
};

// Raised by a monitor's Activate while another monitor runs.
class EMonitorActive : public EIPCException {
public:
  explicit EMonitorActive(const std::string &message) : EIPCException(message) {}
};

// The folder of the named objects: $XDG_RUNTIME_DIR/Tavrel3D, or, when the variable is unset,
// <temporary folder>/Tavrel3D-<uid>. Created with mode 0700. Where the name in the temporary
// folder is taken (another user's folder, a link, a file), another private folder of the user,
// <temporary folder>/Tavrel3D-<uid>-XXXXXX, is made and recorded as the link "link-folder" in the
// user's settings folder, where every end of the link finds it. A folder that cannot be used is
// refused (EIPCAbort) in words that name it and its owner.
std::string IPCObjectFolder();

// True when a process of this pid exists and is not a zombie (a pid of 0 or below is none).
bool IPCProcessAlive(int pid);

// True when no process of this pid is there, or only a zombie whose threads have all ended.
bool IPCProcessAllThreadsEnded(int pid);

// Cuts text to at most maxBytes bytes without splitting a UTF-8 sequence.
std::string IPCCutText(const std::string &text, std::size_t maxBytes);

// Reads a zero-terminated text of at most size - 1 bytes from a shared field.
std::string IPCReadText(const char *field, std::size_t size);

// Damage found in the link's files (a wrong size, records that cannot be true, a message
// repeated by a scribbled event word) is counted, process wide, once it was put right; the
// modeler tells the user when the count grows.
void IPCNoteDamage();
unsigned IPCDamageCount();

// One open file of the link's folder; closes it on destruction.
class THandledObject {
public:
  THandledObject() = default;
  THandledObject(const THandledObject &) = delete;
  THandledObject &operator=(const THandledObject &) = delete;
  virtual ~THandledObject();

  int Handle() const { return FHandle; }

protected:
  int FHandle = -1;
};

// A file mapping of a fixed size, shared by every process of the user. Every process that maps
// the file holds a shared file lock on it while it does, so a process that gets the exclusive
// lock knows that nobody else uses the file: it then creates it, or recreates it (zero-filled)
// when its size is wrong. A file of a wrong size that others still map is put back to its size
// (a mapping past the end of a file faults), which is counted as damage too.
class TSharedMem : public THandledObject {
public:
  TSharedMem(const std::string &name, std::uint32_t size);
  ~TSharedMem() override;

  const std::string &Name() const { return FName; }
  std::uint32_t Size() const { return FSize; }
  void *Buffer() const { return FView; }
  // True when this object created (and zero-filled) the file.
  bool Created() const { return FCreated; }
  // True when the file had a wrong size and was recreated or resized.
  bool Recreated() const { return FRecreated; }
  // True when no other process maps the file (it was created or recreated by this object).
  bool Alone() const { return FAlone; }
  // Puts a file that was cut or grown since back to its size; true when it had to, or when an
  // access faulted on the file cut short under the mapping (a bus error, which a handler of the
  // link puts right at once: it grows the file back, or puts zero pages over the mapping when it
  // cannot, and then the file is mapped there again here).
  // The file is also made the user's alone again (its mode), and, when its path no longer names
  // it (removed, or a folder or another file put there), the path's file is mapped in its place:
  // made anew with what the link holds now, or the one another process of the link made so.
  bool RestoreSize();

private:
  void Open();
  bool RestorePlace();

  std::string FName;
  // Where the file was opened: the link's folder as it was named then.
  std::string FPath;
  std::uint32_t FSize;
  void *FView = nullptr;
  bool FCreated = false;
  bool FRecreated = false;
  bool FAlone = false;
  // The entry of the mapping in the bus error handler's table (-1: none).
  int FMapping = -1;
};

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

// The directory mutex. Its state is kept by the kernel, not in the shared file: a lock word in
// memory that every process of the user may write can be scribbled into a state that the C
// library's robust mutex asserts on (or follows pointers from), and nothing can be read from it
// that proves it sound. The file lock is dropped by the kernel when its holder dies, as a robust
// mutex is; the file's contents are never read. Threads of one process exclude each other with
// a local mutex first. Every wait is bounded.
class TMutex {
public:
  explicit TMutex(const std::string &name);
  ~TMutex();
  TMutex(const TMutex &) = delete;
  TMutex &operator=(const TMutex &) = delete;

  bool Get(int milliseconds);
  bool Release();
  // Makes the lock's file the user's alone again and, when its path no longer names it (removed,
  // or something else put there), opens the path's file instead (made anew when there is none),
  // so that every process of the link locks the same file again. True when it had to.
  bool Restore();

private:
  std::string FPath;
  int FHandle = -1;
  std::timed_mutex FLocal;
  bool FHeld = false;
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

// The client directory; changes are made under the directory mutex. Reads take only this
// process's own lock of the record, which is held for the copies alone: the directory mutex may
// be held by another process, and the GUI thread must not wait for one. Count is clamped to
// 0 .. 6 on every read, whatever the shared word holds.
class TClientDirectory {
public:
  explicit TClientDirectory(int maxCount);
  ~TClientDirectory();

  // The index of the new record; -1 when the mutex was not obtained within 2000 ms. Records
  // of processes that no longer exist are dropped first. Raises EIPCException "Maximun of 6
  // clients allowed." or "Duplicate client ID".
  int AddClient(int id, const std::string &name);
  bool RemoveClient(int id);
  // Drops the records of processes that no longer exist; false when the mutex was not obtained.
  bool PurgeDeadClients();
  // Checks every record under the lock: a count outside 0 .. 6, an id that is no process, a
  // repeated id, a name without its end, or a monitor id that is not `monitorID` (0: not
  // checked). Damage is put right (the sound records of live processes are kept, the rest
  // cleared, the monitor id rewritten) and counted; true when there was any.
  // waitMs bounds the wait for the lock (false when it was not obtained).
  bool Repair(int monitorID, int waitMs = 2000);
  // The files of the directory and its mutex were recreated when they were opened.
  bool Recreated() const { return FMemory.Recreated(); }
  TSharedMem &Memory() { return FMemory; }
  TMutex &Mutex() { return FMutex; }

  int GetCount() const;
  TClientRec GetClientRec(int index) const; // EIPCException "Invalid client list index"
  std::string GetClientName(int id) const;
  int IndexOf(int id) const;
  int Last() const;
  int GetMonitorID() const;
  void SetMonitorID(int id);

private:
  // These hold FRecordLock already; the two that change the records, the directory mutex too.
  int CountHeld() const;
  // The record's count, within 0 and the most clients there may be.
  int CountOf(const TClientDirectoryRecord &record) const;
  int IndexHeld(int id) const;
  void PurgeDeadLocked();
  void RemoveAtLocked(int index);

  TMutex FMutex;
  TSharedMem FMemory;
  int FMaxCount;
  TClientDirectoryRecord *FRecord;
  // Orders this process's own accesses to the record (taken after FMutex, never before it):
  // the watch repairs the directory on the link's thread while the GUI thread looks a client up.
  mutable std::mutex FRecordLock;
};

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
  std::atomic<int> FClientID{0};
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
  // Since when the directory has named no monitor while the connected one lives.
  bool FMonitorWordCleared = false;
  std::chrono::steady_clock::time_point FMonitorWordClearedAt;
};

} // namespace RVL
