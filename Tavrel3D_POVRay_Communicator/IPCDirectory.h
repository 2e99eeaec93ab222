#pragma once

// The client directory: the records of the renderers that run, in a mapped file that every end
// of the link reads, and the mutex its changes are made under. Free of Qt.

#include "Tavrel3D_POVRay_Communicator/IPCMappedFile.h"
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace RVL {

// True when a process of this pid exists and is not a zombie (a pid of 0 or below is none). Of a
// pid the link's records name, ask the record's judge (TClientDirectory::ClientAlive,
// TIPCMonitor::ClientAlive): the number may have been given to another process since.
bool IPCProcessAlive(int pid);

// True when no process of this pid is there, or only a zombie whose threads have all ended.
bool IPCProcessAllThreadsEnded(int pid);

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

// The client directory; changes are made under the directory mutex. Reads take only this
// process's own lock of the record, which is held for the copies alone: the directory mutex may
// be held by another process, and the GUI thread must not wait for one. Count is clamped to
// 0 .. 6 on every read, whatever the shared word holds.
class TClientDirectory {
public:
  explicit TClientDirectory(int maxCount);
  ~TClientDirectory();

  // The index of the new record, which keeps the start of the process of this id where its name
  // leaves room; -1 when the mutex was not obtained within 2000 ms. Records of processes that no
  // longer exist are dropped first. Raises EIPCException "Maximun of 6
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

  // Whether a record of this id is listed and its process lives: the process of that id, where
  // the record keeps the start of its process (IPCClientStart), started then.
  bool ClientAlive(int id) const;
  // The start its record keeps of the process of this id; 0 where none is kept or listed.
  std::uint64_t ClientStart(int id) const;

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

} // namespace RVL
