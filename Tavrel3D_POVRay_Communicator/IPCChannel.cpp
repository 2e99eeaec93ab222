/*
 * Passes messages between processes through two shared files per channel: a record with the ID,
 * kind and data, and a futex word that says a message is waiting. A sender fills the record and
 * then sets the word; a waiter copies the record into FTaken and then clears the word, so the copy
 * is made while the signal still stands. The waits all run through WaitTaking, whose callback
 * makes the copy and may refuse the message. TakeFresh then tells repeats from new messages, and
 * LockSending keeps several senders of one channel apart.
 */
#include "Tavrel3D_POVRay_Communicator/IPCChannel.h"

#include "Tavrel3D_POVRay_Communicator/IPCLinkInternals.h"
#include "Tavrel3D_POVRay_Communicator/IPCLinkThread.h"
#include "Tavrel3D_Shared/RVLThreadSanitizer.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace RVL {
using namespace IPCLink;

namespace {

std::uint32_t *FutexWord(TSharedMem &memory) {
  return static_cast<std::uint32_t *>(memory.Buffer());
}

// The operations are passed without FUTEX_PRIVATE_FLAG, because the word is shared between
// processes. The timeout of a wait is relative.
long Futex(std::uint32_t *word, int op, std::uint32_t value, const timespec *timeout) {
  return syscall(SYS_futex, word, op, value, timeout, nullptr, 0);
}

} // namespace

// --- TRVLEvent

TRVLEvent::TRVLEvent(const std::string &name, bool manualReset) : FManualReset(manualReset) {
  try {
    FWord = std::make_unique<TSharedMem>(name + ".Data", sizeof(std::uint32_t));
  } catch (const EIPCException &error) {
    throw EIPCAbort(error.what());
  }
}

TRVLEvent::~TRVLEvent() = default;

void TRVLEvent::Signal() {
  std::uint32_t *word = FutexWord(*FWord);
  // The word is set before the wake, so a woken waiter finds it nonzero. With nobody waiting it
  // stays set for the next wait.
  __atomic_store_n(word, 1u, __ATOMIC_SEQ_CST);
  Futex(word, FUTEX_WAKE, FManualReset ? INT_MAX : 1, nullptr);
}

void TRVLEvent::Reset() { __atomic_store_n(FutexWord(*FWord), 0u, __ATOMIC_SEQ_CST); }

bool TRVLEvent::Signalled() const {
  return __atomic_load_n(FutexWord(*FWord), __ATOMIC_SEQ_CST) != 0;
}

bool TRVLEvent::Wait(int milliseconds) {
  return WaitTaking(milliseconds, [] { return true; });
}

// The word is looked at before the deadline, so 0 milliseconds still takes a signal that is
// already set. The callback can run several times in one wait, so it must bear repeating.
bool TRVLEvent::WaitTaking(int milliseconds, const std::function<bool()> &take) {
  std::uint32_t *word = FutexWord(*FWord);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    std::uint32_t value = __atomic_load_n(word, __ATOMIC_SEQ_CST);
    // Any value but 0 counts as set, so a scribbled word cannot make the wait spin.
    if (value != 0 && !take()) {
      // Not woken for it: the signal stays set, so the word is looked at again after a pause.
      const int left = RemainingMs(deadline);
      if (left <= 0)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(left < SliceMs ? left : SliceMs));
      continue;
    }
    if (value != 0) {
      // A manual-reset event leaves the word set, so waits keep succeeding until Reset.
      if (FManualReset)
        return true;
      // Swaps the value just seen for 0, so of several waiters one wins. A loser starts over, even
      // though its callback has already run.
      if (__atomic_compare_exchange_n(word, &value, 0u, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
        return true;
      continue;
    }
    const int left = RemainingMs(deadline);
    if (left <= 0)
      return false;
    // Splits the time left into seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns.
    timespec timeout{left / 1000, static_cast<long>(left % 1000) * 1000000L};
    // The kernel sleeps only if the word is still 0, so a signal set since the load above is not
    // missed. The result is not needed: after a wake, a timeout or an interruption the loop checks
    // the word and the clock again.
    Futex(word, FUTEX_WAIT, 0, &timeout);
  }
}

// --- TIPCEvent

TIPCEvent::TIPCEvent(TIPCThread *owner, const std::string &name, bool manualReset)
    : TRVLEvent(name, manualReset), FOwner(owner), FMemory(name, sizeof(TIPCEventRecord)),
      FRecord(static_cast<TIPCEventRecord *>(FMemory.Buffer())) {}

TIPCEvent::~TIPCEvent() = default;

int TIPCEvent::GetID() const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  return FRecord->ID;
}

void TIPCEvent::SetID(int id) {
  std::lock_guard<std::mutex> lock(FRecordLock);
  FRecord->ID = id;
}

TRVLEventKind TIPCEvent::GetKind() const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  return static_cast<TRVLEventKind>(FRecord->Kind);
}

void TIPCEvent::SetKind(TRVLEventKind kind) {
  std::lock_guard<std::mutex> lock(FRecordLock);
  FRecord->Kind = kind;
}

_TRVLEventData TIPCEvent::GetData() const {
  _TRVLEventData data;
  std::lock_guard<std::mutex> lock(FRecordLock);
  std::memcpy(&data, &FRecord->Data, sizeof(data));
  return data;
}

void TIPCEvent::SetData(const _TRVLEventData &data) {
  std::lock_guard<std::mutex> lock(FRecordLock);
  std::memcpy(&FRecord->Data, &data, sizeof(data));
}

void TIPCEvent::Signal(TRVLEventKind kind) { SignalID(kind, FOwnerID); }

// Writes the ID, kind and sequence number but leaves the data alone, so data that belongs to the
// message must be in the record before this call.
void TIPCEvent::SignalID(TRVLEventKind kind, int id) {
  std::uint8_t sequence = FSequence.load();
  std::uint8_t next;
  // Draws the next number without a lock: 254 is followed by 255, then by 1, since 0 marks an
  // unnumbered message. A failed exchange reloads sequence, so two threads do not draw the same
  // step.
  do
    next = static_cast<std::uint8_t>(sequence == 255 ? 1 : sequence + 1);
  while (!FSequence.compare_exchange_weak(sequence, next));
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    FRecord->ID = id;
    FRecord->Kind = kind;
    FRecord->Padding[0] = next;
  }
  // Comes after the record is complete, since a waiter may copy it as soon as the word is set.
  TRVLEvent::Signal();
}

bool TIPCEvent::CopyRecord() {
  std::lock_guard<std::mutex> lock(FRecordLock);
  std::memcpy(&FTaken, FRecord, sizeof(FTaken));
  return true;
}

bool TIPCEvent::Wait(int milliseconds) {
  return WaitTaking(milliseconds, [this] { return CopyRecord(); });
}

bool TIPCEvent::TakeFresh() {
  const std::int32_t id = FTaken.ID;
  const std::uint8_t kind = FTaken.Kind;
  const std::uint8_t sequence = FTaken.Padding[0];
  // The number alone does not prove a repeat, because each sending object counts for itself; ID
  // and kind must match too. Only the message taken last is compared.
  if (sequence != 0 && FTakenAny && id == FTakenID && kind == FTakenKind &&
      sequence == FTakenSequence) {
    IPCNoteDamage();
    return false;
  }
  FTakenAny = true;
  FTakenID = id;
  FTakenKind = kind;
  FTakenSequence = sequence;
  return true;
}

bool TIPCEvent::RestoreSizes() {
  // Both calls are made before the results are combined; joined directly with ||, a restored
  // record would skip the word's file.
  const bool record = FMemory.RestoreSize();
  const bool word = RestoreSize();
  return record || word;
}

void TIPCEvent::SignalData(TRVLEventKind kind, int id) { SignalID(kind, id); }

bool TIPCEvent::WaitFor(int milliseconds, int id, TRVLEventKind kind) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const int left = RemainingMs(deadline);
    // Unlike Wait, a time of 0 returns false here without a look at the word.
    if (left <= 0 || (FOwner != nullptr && FOwner->Stopping()))
      return false;
    // Waiting in slices lets a stop request be noticed within about SliceMs. TakeFresh runs before
    // the comparison, so messages that do not match are remembered as taken as well.
    if (Wait(left < SliceMs ? left : SliceMs) && TakeFresh() && FTaken.ID == id &&
        FTaken.Kind == kind)
      return true;
  }
}

// A refused message leaves both the signal and FTaken as they were. The ID check and the copy
// share one hold of the lock, so this process cannot change the record between them.
bool TIPCEvent::WaitAddressed(int milliseconds, int id) {
  return WaitTaking(milliseconds, [this, id] {
    std::lock_guard<std::mutex> lock(FRecordLock);
    if (FRecord->ID != id)
      return false;
    std::memcpy(&FTaken, FRecord, sizeof(FTaken));
    return true;
  });
}

bool TIPCEvent::LockSending(int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  // The local mutex comes first because threads that share one open file description do not
  // exclude each other through its lock.
  if (!ThreadSanitizer::TryLockUntil(FSendLocal, deadline))
    return false;
  // An open file description's lock (not flock, which marks the file as mapped, nor a process's
  // record lock, which any close in the process would drop).
  const int handle = FMemory.Handle();
  // Zeroing the structure also sets l_pid to 0, which the kernel demands for this kind of lock.
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  for (;;) {
    if (fcntl(handle, F_OFD_SETLK, &range) == 0) {
      FSendHandle = handle;
      return true;
    }
    // Another holder or an interruption is retried until the deadline; other errors give up at
    // once. The local mutex is released on failure, so UnlockSending may follow only a true
    // result.
    if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || Clock::now() >= deadline) {
      FSendLocal.unlock();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(LockPollMs));
  }
}

void TIPCEvent::UnlockSending() {
  struct flock range {};
  range.l_type = F_UNLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  // The file lock goes before the local mutex. The other way round, another thread could lock
  // through the same description and have its lock dropped by this call.
  fcntl(FSendHandle, F_OFD_SETLK, &range);
  FSendHandle = -1;
  FSendLocal.unlock();
}

} // namespace RVL
