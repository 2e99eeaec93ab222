/*
 * Keeps the list of running clients and the monitor's id in a mapped record shared between
 * processes, together with the file lock that guards changes to the list. Adding, removing,
 * purging and repairing take the directory mutex first and FRecordLock second, while lookups take
 * FRecordLock alone, so they don't wait for another process. The shared words are distrusted: the
 * count is clamped at each use, and names are bounded or cut when read. A client whose process has
 * ended stays listed until an add, purge or repair drops it.
 */
#include "Tavrel3D_POVRay_Communicator/IPCDirectory.h"

#include "Tavrel3D_POVRay_Communicator/IPCLinkInternals.h"
#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel3D_Shared/RVLThreadSanitizer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
using namespace IPCLink;

namespace {

constexpr int MutexWaitMs = 2000;

const char *const DirectoryName = "TAVREL3D_POV_CLIENT_DIRECTORY";
const char *const DirectoryMutexName = "TAVREL3D_POV_DIRECTORY_MUTEX";

// The process a client's record names.
Platform::PProcessMark ProcessOf(const TClientRec &client) {
  Platform::PProcessMark mark;
  mark.Pid = client.ID;
  mark.Start = IPCClientStart(client);
  return mark;
}

} // namespace

bool IPCProcessAlive(int pid) { return Platform::ProcessAlive(pid); }

bool IPCProcessAllThreadsEnded(int pid) { return Platform::ProcessAllThreadsEnded(pid); }

// --- TMutex

TMutex::TMutex(const std::string &name) {
  std::string path;
  try {
    path = IPCObjectFolder() + "/" + name;
  } catch (const EIPCException &error) {
    throw EIPCAbort(error.what());
  }
  FPath = path;
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. O_CLOEXEC
  // keeps the descriptor out of programs this process executes, which would otherwise share its
  // file lock.
  FHandle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FHandle < 0)
    throw EIPCAbort(ErrorText(name, errno));
  struct stat info;
  // Checked on the opened descriptor, not on the path, so the answer is about the very file that
  // gets locked. The destructor does not run when a constructor throws, hence the close here.
  if (fstat(FHandle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    close(FHandle);
    FHandle = -1;
    throw EIPCAbort(ErrorText(name, EPERM));
  }
}

TMutex::~TMutex() {
  if (FHandle >= 0)
    close(FHandle);
}

// Both stages share one deadline: of 2000 ms, 1500 spent waiting for FLocal leave about 500 for
// the file lock. The local mutex is needed because flock belongs to the open file, so threads
// sharing FHandle would not exclude each other.
bool TMutex::Get(int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  if (!ThreadSanitizer::TryLockUntil(FLocal, deadline))
    return false;
  if (!LockWithin(FHandle, LOCK_EX, RemainingMs(deadline))) {
    FLocal.unlock();
    return false;
  }
  FHeld = true;
  return true;
}

// Must not be called by the thread that holds the mutex, since FLocal is not recursive. When
// another thread holds it, only the mode is restored and the path is left for a later call.
bool TMutex::Restore() {
  if (FHandle < 0)
    return false;
  bool damaged = RestoreMode(FHandle);
  // Swapped only while no thread of this process holds the lock.
  if (!FLocal.try_lock())
    return damaged;
  int handle = -1;
  bool fresh = false;
  if (ReopenIfMoved(FPath, FHandle, handle, fresh)) {
    close(FHandle);
    FHandle = handle;
    IPCNoteDamage();
    damaged = true;
  }
  FLocal.unlock();
  return damaged;
}

bool TMutex::Release() {
  if (!FHeld)
    return false;
  FHeld = false;
  // The file lock goes before FLocal. In the opposite order another thread could enter Get, obtain
  // the lock on the same open file at once, and then lose it to this unlock.
  flock(FHandle, LOCK_UN);
  FLocal.unlock();
  return true;
}

// --- TClientDirectory

TClientDirectory::TClientDirectory(int maxCount)
    : FMutex(DirectoryMutexName), FMemory(DirectoryName, sizeof(TClientDirectoryRecord)),
      FMaxCount(maxCount < 0 ? 0 : (maxCount > IPCMaxClients ? IPCMaxClients : maxCount)),
      FRecord(static_cast<TClientDirectoryRecord *>(FMemory.Buffer())) {}

TClientDirectory::~TClientDirectory() = default;

int TClientDirectory::GetCount() const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  return CountHeld();
}

int TClientDirectory::CountHeld() const { return CountOf(*FRecord); }

int TClientDirectory::CountOf(const TClientDirectoryRecord &record) const {
  // Read into a local first, so the value tested is the value returned. With FMaxCount at 6, a
  // stored 9 gives 6 and a stored -3 gives 0.
  const std::int32_t count = record.Count;
  if (count < 0)
    return 0;
  return count > FMaxCount ? FMaxCount : count;
}

int TClientDirectory::IndexHeld(int id) const {
  const int count = CountHeld();
  for (int i = 0; i < count; ++i)
    if (FRecord->Clients[i].ID == id)
      return i;
  return -1;
}

// Closes the gap and keeps the order: with four records and index 1, records 2 and 3 move to 1 and
// 2 and Count becomes 3. The old bytes in slot 3 stay, but lie beyond Count.
void TClientDirectory::RemoveAtLocked(int index) {
  const int count = CountHeld();
  for (int i = index; i + 1 < count; ++i)
    std::memcpy(&FRecord->Clients[i], &FRecord->Clients[i + 1], sizeof(TClientRec));
  FRecord->Count = count > 0 ? count - 1 : 0;
}

void TClientDirectory::PurgeDeadLocked() {
  // Runs from the end because a removal shifts only the records after it, which have been checked
  // already.
  for (int i = CountHeld() - 1; i >= 0; --i)
    if (!Platform::ProcessAlive(ProcessOf(FRecord->Clients[i])))
      RemoveAtLocked(i);
  // A corrupt count is put right here, under the lock.
  FRecord->Count = CountHeld();
}

bool TClientDirectory::PurgeDeadClients() {
  if (!FMutex.Get(MutexWaitMs))
    return false;
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    PurgeDeadLocked();
  }
  FMutex.Release();
  return true;
}

bool TClientDirectory::Repair(int monitorID, int waitMs) {
  if (!FMutex.Get(waitMs))
    return false;
  // Judged on a copy, so that the readers of this process wait only for the copy and the
  // rewrite, not for the looks at the processes between.
  TClientDirectoryRecord record;
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    std::memcpy(&record, FRecord, sizeof(record));
  }
  bool damaged = record.Count < 0 || record.Count > FMaxCount ||
                 (monitorID != 0 && record.MonitorID != monitorID) || record.MonitorID < 0;
  const int count = CountOf(record);
  // Cannot overflow: count is at most FMaxCount, which the constructor limits to IPCMaxClients.
  TClientRec kept[IPCMaxClients];
  int keptCount = 0;
  for (int i = 0; i < count; ++i) {
    const TClientRec &client = record.Clients[i];
    bool sound = client.ID > 0 && client.ID != monitorID &&
                 std::memchr(client.Name, 0, sizeof(client.Name)) != nullptr;
    // The first live record of an id wins. For live processes, ids 40, 40, 52 keep 40 and 52, and
    // the repeat counts as damage.
    for (int k = 0; sound && k < keptCount; ++k)
      sound = kept[k].ID != client.ID;
    if (!sound) {
      damaged = true;
      continue;
    }
    // A record of a process that ended is no damage (its process died before leaving), but
    // it goes too.
    if (Platform::ProcessAlive(ProcessOf(client)))
      kept[keptCount++] = client;
  }
  // Ended processes alone cause a rewrite too, but the result is then still false.
  const bool changed = damaged || keptCount != count;
  if (changed) {
    TClientDirectoryRecord repaired;
    std::memset(&repaired, 0, sizeof(repaired));
    repaired.MonitorID = monitorID != 0 ? monitorID : (record.MonitorID < 0 ? 0 : record.MonitorID);
    repaired.Count = keptCount;
    for (int k = 0; k < keptCount; ++k)
      repaired.Clients[k] = kept[k];
    // The directory mutex has been held since before the copy, so no client added by another
    // process is lost in this rewrite.
    std::lock_guard<std::mutex> lock(FRecordLock);
    std::memcpy(FRecord, &repaired, sizeof(repaired));
  }
  FMutex.Release();
  if (damaged)
    IPCNoteDamage();
  return damaged;
}

int TClientDirectory::AddClient(int id, const std::string &name) {
  if (!FMutex.Get(MutexWaitMs))
    return -1;
  // Releases the mutex on the exceptions below as well. Declared before the record lock, it is
  // destroyed after it, so the locks are undone in reverse order.
  struct Releaser {
    TMutex &Mutex;
    ~Releaser() { Mutex.Release(); }
  } releaser{FMutex};
  std::lock_guard<std::mutex> lock(FRecordLock);
  // Purged before the limit and duplicate checks, so ended clients neither fill the list nor block
  // their id.
  PurgeDeadLocked();
  const int count = CountHeld();
  if (count >= FMaxCount)
    throw EIPCException("Maximun of " + std::to_string(FMaxCount) + " clients allowed.");
  for (int i = 0; i < count; ++i)
    if (FRecord->Clients[i].ID == id)
      throw EIPCException("Duplicate client ID");
  TClientRec &record = FRecord->Clients[count];
  // One byte is left over for the terminating zero, which the memset provides.
  const std::string text = IPCCutText(name, IPCClientNameSize - 1);
  std::memset(&record, 0, sizeof(record));
  record.ID = id;
  std::memcpy(record.Name, text.data(), text.size());
  // What tells this client from a later process given its id, should it end without leaving.
  (void)IPCSetClientStart(record, Platform::ProcessMark(id).Start);
  FRecord->Count = count + 1;
  return count;
}

bool TClientDirectory::RemoveClient(int id) {
  // An id that is not listed returns here without waiting for the directory mutex.
  if (IndexOf(id) < 0)
    return false;
  if (!FMutex.Get(MutexWaitMs))
    return false;
  int index;
  {
    // Looked up again under the lock: another process may have changed the records meanwhile.
    std::lock_guard<std::mutex> lock(FRecordLock);
    index = IndexHeld(id);
    if (index >= 0)
      RemoveAtLocked(index);
  }
  FMutex.Release();
  return index >= 0;
}

TClientRec TClientDirectory::GetClientRec(int index) const {
  TClientRec record;
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    if (index < 0 || index >= CountHeld())
      throw EIPCException("Invalid client list index");
    std::memcpy(&record, &FRecord->Clients[index], sizeof(record));
  }
  record.Name[IPCClientNameSize - 1] = '\0';
  return record;
}

std::string TClientDirectory::GetClientName(int id) const {
  TClientRec record;
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    const int index = IndexHeld(id);
    if (index < 0)
      return std::string();
    std::memcpy(&record, &FRecord->Clients[index], sizeof(record));
  }
  return IPCReadText(record.Name, IPCClientNameSize);
}

bool TClientDirectory::ClientAlive(int id) const {
  TClientRec record;
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    const int index = IndexHeld(id);
    if (index < 0)
      return false;
    std::memcpy(&record, &FRecord->Clients[index], sizeof(record));
  }
  // Asked after the lock is released, on the copy, so other readers do not wait for the look at
  // the process.
  return Platform::ProcessAlive(ProcessOf(record));
}

std::uint64_t TClientDirectory::ClientStart(int id) const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  const int index = IndexHeld(id);
  return index < 0 ? 0 : IPCClientStart(FRecord->Clients[index]);
}

int TClientDirectory::IndexOf(int id) const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  return IndexHeld(id);
}

// Gives the id of the most recently added client still listed, not its index, because AddClient
// appends; 0 when the list is empty.
int TClientDirectory::Last() const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  const int count = CountHeld();
  return count == 0 ? 0 : FRecord->Clients[count - 1].ID;
}

int TClientDirectory::GetMonitorID() const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  return FRecord->MonitorID;
}

void TClientDirectory::SetMonitorID(int id) {
  std::lock_guard<std::mutex> lock(FRecordLock);
  FRecord->MonitorID = id;
}

} // namespace RVL
