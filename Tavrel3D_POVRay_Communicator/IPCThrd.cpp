#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"

#include "Tavrel3D_POVRay_Communicator/RVLThreadSanitizer.h"
#include "Tavrel3D_Platform/RVLPlatform.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <linux/futex.h>
#include <mutex>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace RVL {
namespace {

constexpr int MutexWaitMs = 2000;
constexpr int HandshakeWaitMs = 2000;
constexpr int ConfirmationWaitMs = 1000;
constexpr int ThreadEndWaitMs = 2000;
// Every wait of the link's threads is cut into slices of this length, so a stop is seen soon.
constexpr int SliceMs = 50;
// How often the monitor looks whether the connected client's process still exists.
constexpr int WatchIntervalMs = 250;
// How long the watch of the link's files waits for the directory's lock.
constexpr int WatchLockWaitMs = 20;
// How often a connect signal is repeated while its answer is awaited.
constexpr int ConnectRepeatMs = 300;
// How long a connected client waits for its live monitor to write back a cleared monitor word.
constexpr int MonitorWordGraceMs = 1500;

const char *const DirectoryName = "TAVREL3D_POV_CLIENT_DIRECTORY";
const char *const DirectoryMutexName = "TAVREL3D_POV_DIRECTORY_MUTEX";
const char *const MonitorEventName = "TAVREL3D_POV_MONITOR_EVENT";
const char *const ClientEventName = "TAVREL3D_POV_CLIENT_EVENT";
const char *const ConnectEventName = "TAVREL3D_POV_CONNECT_EVENT";
const char *const ConfirmationEventName = "TAVREL3D_POV_CONFIRMATION_EVENT";
const char *const MonitorLockName = "TAVREL3D_POV_MONITOR_LOCK";

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

std::string ErrorText(const std::string &name, int code) {
  char text[400];
  std::snprintf(text, sizeof(text), "Error creating shared memory %s (%d)", name.c_str(), code);
  return text;
}

std::uint32_t *FutexWord(TSharedMem &memory) {
  return static_cast<std::uint32_t *>(memory.Buffer());
}

long Futex(std::uint32_t *word, int op, std::uint32_t value, const timespec *timeout) {
  return syscall(SYS_futex, word, op, value, timeout, nullptr, 0);
}

// How long a process waits for another that creates or recreates a file of the link.
constexpr int CreateWaitMs = 2000;
// The poll step of the waits for a file lock (the kernel's lock has no time limit of its own).
constexpr int LockPollMs = 1;

std::atomic<unsigned> Damage{0};

// Takes the file lock within the time; false when it was not obtained.
bool LockWithin(int handle, int operation, int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (flock(handle, operation | LOCK_NB) == 0)
      return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
      return false;
    if (Clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(LockPollMs));
  }
}

// --- Files cut short under a mapping
//
// Another process of the user may cut a link file short while it is mapped here. Every access to
// a page that now lies wholly past the end of the file raises SIGBUS, which would end the
// process. The handler below finds the mapping the fault lies in and grows the file back to its
// size (zero-filled, as a recreated file is), so the access goes on against the file every peer
// maps; the link's own checks then see the damage. Only when the file cannot be grown are
// anonymous zero pages put over the mapping; the watch maps the file there again (RestoreSize).
// The handler uses only system calls and lock-free atomics, which are safe in a signal handler.

struct TMappedFile {
  std::atomic<bool> Used{false};
  // [Begin, End) of the mapping, whole pages; Begin is 0 while the entry is not published.
  std::atomic<std::uintptr_t> Begin{0};
  std::atomic<std::uintptr_t> End{0};
  std::atomic<int> Handle{-1};
  std::atomic<std::uint32_t> Size{0};
  // A fault was put right; the next RestoreSize reports it.
  std::atomic<bool> Faulted{false};
  // Zero pages stand in for the file.
  std::atomic<bool> Detached{false};
  // Faults seen while the file already had its size (another process had grown it between the
  // fault and the handler); a few are tried again, more mean the pages cannot be had at all.
  std::atomic<unsigned> Retries{0};
};

// More than the link's own nine mappings of a process, with room for a second copy of the link
// code and for tests; a mapping beyond these is only not protected.
constexpr int MaxMappedFiles = 64;
constexpr unsigned MaxFaultRetries = 8;
TMappedFile MappedFiles[MaxMappedFiles];
struct sigaction PreviousBusHandler;

// The fault lay in a link mapping: true when the access may go on.
bool RepairFault(TMappedFile &file) {
  const int handle = file.Handle.load();
  const std::uint32_t size = file.Size.load();
  struct stat info;
  if (fstat(handle, &info) == 0) {
    if (info.st_size < static_cast<off_t>(size) && ftruncate(handle, size) == 0) {
      file.Retries = 0;
      file.Faulted = true;
      IPCNoteDamage();
      return true;
    }
    if (info.st_size >= static_cast<off_t>(size) && file.Retries.fetch_add(1) < MaxFaultRetries)
      return true;
  }
  const std::uintptr_t begin = file.Begin.load();
  void *zeros = mmap(reinterpret_cast<void *>(begin), file.End.load() - begin,
                     PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (zeros == MAP_FAILED)
    return false;
  file.Retries = 0;
  file.Detached = true;
  file.Faulted = true;
  IPCNoteDamage();
  return true;
}

void OnBusError(int signal, siginfo_t *info, void *context) {
  const int savedErrno = errno;
  // Only faults raised by an access (not a SIGBUS sent by kill) name an address.
  if (info != nullptr && info->si_code > 0) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (TMappedFile &file : MappedFiles) {
      const std::uintptr_t begin = file.Begin.load();
      if (begin != 0 && address >= begin && address < file.End.load() && RepairFault(file)) {
        errno = savedErrno;
        return;
      }
    }
  }
  errno = savedErrno;
  // Not ours: what was there before decides.
  const bool sent = info == nullptr || info->si_code <= 0;
  if (PreviousBusHandler.sa_handler == SIG_IGN && sent)
    return;
  if (PreviousBusHandler.sa_handler == SIG_DFL || PreviousBusHandler.sa_handler == SIG_IGN) {
    // The default again: a faulting access faults once more (a fault cannot be ignored) and
    // ends the process as it would have; a sent signal is raised again.
    struct sigaction standard;
    std::memset(&standard, 0, sizeof(standard));
    standard.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &standard, nullptr);
    if (sent)
      raise(SIGBUS);
    return;
  }
  if ((PreviousBusHandler.sa_flags & SA_SIGINFO) != 0)
    PreviousBusHandler.sa_sigaction(signal, info, context);
  else
    PreviousBusHandler.sa_handler(signal);
}

void InstallBusHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &PreviousBusHandler);
  });
}

// The entry of a new mapping; -1 when the table is full.
int RegisterMapping(void *view, std::uint32_t size, int handle) {
  InstallBusHandler();
  const auto page = static_cast<std::uintptr_t>(Platform::PageSize());
  for (int i = 0; i < MaxMappedFiles; ++i) {
    bool unused = false;
    TMappedFile &file = MappedFiles[i];
    if (!file.Used.compare_exchange_strong(unused, true))
      continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(view);
    file.Handle = handle;
    file.Size = size;
    file.Faulted = false;
    file.Detached = false;
    file.Retries = 0;
    file.End = begin + (size + page - 1) / page * page;
    file.Begin = begin; // published last
    return i;
  }
  return -1;
}

void UnregisterMapping(int index) {
  if (index < 0)
    return;
  MappedFiles[index].Begin = 0;
  MappedFiles[index].Used = false;
}

// A file of the link that its user can no longer read or write (whose mode was changed: every
// process that opens it later would fail) is made the user's to read and write alone again;
// true when it had to be.
bool RestoreMode(int handle) {
  struct stat info;
  if (fstat(handle, &info) != 0 || (info.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR))
    return false;
  if (fchmod(handle, 0600) != 0)
    return false;
  IPCNoteDamage();
  return true;
}

int RemoveEntry(const char *path, const struct stat *, int, FTW *) { return remove(path); }

// The link's file at `path` (where it was opened), when what the path names is no longer the
// file `current` has open (it was removed, or a folder or another file was put in its place):
// the path's own file is opened (`handle`), made anew when there is none (`fresh`), so that
// every process of the link that looks comes to the same file. False when the file is still in
// its place, or when the path cannot be put right now (the next look tries again).
bool ReopenIfMoved(const std::string &path, int current, int &handle, bool &fresh) {
  // The link's folder itself, when it went with the file.
  const std::string folder = path.substr(0, path.rfind('/'));
  struct stat mine, there;
  if (lstat(folder.c_str(), &there) != 0 && mkdir(folder.c_str(), 0700) != 0)
    return false;
  if (lstat(folder.c_str(), &there) != 0 || !S_ISDIR(there.st_mode) || there.st_uid != getuid())
    return false;
  if (fstat(current, &mine) != 0)
    return false;
  if (lstat(path.c_str(), &there) == 0) {
    if (there.st_dev == mine.st_dev && there.st_ino == mine.st_ino)
      return false;
    // Not a file of ours: it goes, a folder with all in it (the link's folder is the user's
    // alone, so nothing in it is anyone else's).
    if (S_ISDIR(there.st_mode))
      nftw(path.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    else if (!S_ISREG(there.st_mode) || there.st_uid != getuid())
      unlink(path.c_str());
  }
  handle = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  fresh = handle >= 0;
  if (!fresh && errno == EEXIST)
    handle = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (handle < 0)
    return false;
  struct stat opened;
  if (fstat(handle, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != getuid()) {
    close(handle);
    handle = -1;
    return false;
  }
  RestoreMode(handle);
  return true;
}

} // namespace

void IPCNoteDamage() { Damage.fetch_add(1); }

unsigned IPCDamageCount() { return Damage.load(); }

namespace {

// Why a folder cannot hold the link's files, in words that name it and its owner; empty when it
// is a folder of this user, made private if it was not.
std::string NotAPrivateFolder(const std::string &folder) {
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0)
    return folder + ": " + std::strerror(errno);
  const std::string owner = Platform::UserText(info.st_uid);
  if (S_ISLNK(info.st_mode))
    return folder + " is a link of " + owner + ", not a folder";
  if (!S_ISDIR(info.st_mode))
    return folder + " is a file of " + owner + ", not a folder";
  if (info.st_uid != getuid())
    return folder + " is a folder of " + owner;
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
    return folder + ": " + std::strerror(errno);
  return std::string();
}

// The name, in the user's settings folder, of the link that records the folder the link uses
// when the one named after the user's id in the temporary folder is taken.
const char *const FolderRecordName = "link-folder";

std::string RecordedFolder(const std::string &record) {
  char target[PATH_MAX + 1];
  const ssize_t length = readlink(record.c_str(), target, PATH_MAX);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// Only one thread of a process looks for another folder and records it at a time.
std::mutex FolderSearch;

} // namespace

std::string IPCObjectFolder() {
  const std::string uid = std::to_string(static_cast<unsigned long>(getuid()));
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    // The user's own runtime folder: nobody else can take a name in it.
    const std::string folder = std::string(runtime) + "/Tavrel3D";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      throw EIPCAbort(folder + ": " + std::strerror(errno));
    const std::string why = NotAPrivateFolder(folder);
    if (!why.empty())
      throw EIPCAbort(why);
    return folder;
  }
  // In the temporary folder anyone may take the name first. A name that another user took, or
  // that holds something else, is left alone: the link uses another private folder, made with a
  // name nobody can foresee and recorded in the user's settings folder, where every process of
  // the link (the renderer host's GUI extension, a second modeler) finds the same one.
  const std::string base = Platform::TemporaryFolder();
  const std::string folder = base + "/Tavrel3D-" + uid;
  std::string why;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    why = folder + ": " + std::strerror(errno);
  else
    why = NotAPrivateFolder(folder);
  if (why.empty())
    return folder;
  const std::lock_guard<std::mutex> guard(FolderSearch);
  const std::string settings = Platform::SettingsFolder();
  const std::string record = settings + "/" + FolderRecordName;
  const std::string prefix = folder + "-";
  const auto usable = [&prefix](const std::string &candidate) {
    return candidate.compare(0, prefix.size(), prefix) == 0 &&
           candidate.find('/', prefix.size()) == std::string::npos &&
           NotAPrivateFolder(candidate).empty();
  };
  const std::string recorded = RecordedFolder(record);
  if (usable(recorded))
    return recorded;
  std::string made = prefix + "XXXXXX";
  if (mkdtemp(&made[0]) == nullptr)
    throw EIPCAbort(why + "; no other folder can be made in " + base + ": " + std::strerror(errno));
  const auto refuse = [&](const std::string &place) {
    const int error = errno;
    rmdir(made.c_str());
    return EIPCAbort(why + "; the folder used instead cannot be recorded in " + place + ": " +
                     std::strerror(error));
  };
  if (!Platform::MakeFolders(settings))
    throw refuse(settings);
  // A new record is made whole under the record's name; a stale one is replaced by a link made
  // beside it and renamed over it, so that a reader finds the one or the other.
  if (symlink(made.c_str(), record.c_str()) == 0)
    return made;
  if (errno != EEXIST)
    throw refuse(record);
  const std::string other = RecordedFolder(record);
  if (usable(other)) {
    // Another process recorded its folder meanwhile: that one is everybody's.
    rmdir(made.c_str());
    return other;
  }
  const std::string staged = record + "." + std::to_string(getpid());
  unlink(staged.c_str());
  if (symlink(made.c_str(), staged.c_str()) != 0 || rename(staged.c_str(), record.c_str()) != 0) {
    unlink(staged.c_str());
    throw refuse(record);
  }
  return made;
}

bool IPCProcessAlive(int pid) { return Platform::ProcessAlive(pid); }

bool IPCProcessAllThreadsEnded(int pid) { return Platform::ProcessAllThreadsEnded(pid); }

std::string IPCCutText(const std::string &text, std::size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes so that no sequence is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

std::string IPCReadText(const char *field, std::size_t size) {
  std::size_t length = 0;
  while (length + 1 < size && field[length] != '\0')
    ++length;
  return std::string(field, length);
}

// --- THandledObject

THandledObject::~THandledObject() {
  if (FHandle >= 0)
    close(FHandle);
}

// --- TSharedMem

TSharedMem::TSharedMem(const std::string &name, std::uint32_t size) : FName(name), FSize(size) {
  Open();
}

void TSharedMem::Open() {
  const std::string path = IPCObjectFolder() + "/" + FName;
  FPath = path;
  FHandle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FHandle < 0)
    throw EIPCException(ErrorText(FName, errno));
  // Alone with the file (the exclusive lock), or one of its users (a shared lock, which is
  // only ever kept from us for the moment another process creates the file).
  FAlone = flock(FHandle, LOCK_EX | LOCK_NB) == 0;
  if (!FAlone && !LockWithin(FHandle, LOCK_SH, CreateWaitMs))
    throw EIPCException(ErrorText(FName, errno == EWOULDBLOCK ? EBUSY : errno));
  struct stat info;
  int failure = 0;
  if (fstat(FHandle, &info) != 0) {
    failure = errno;
  } else if (!S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    failure = EPERM;
  } else if (info.st_size != static_cast<off_t>(FSize)) {
    // Nobody else uses it: made anew. Others map it: only the size is put right, so that no
    // mapping reaches past the end of the file; what they wrote stays.
    if (FAlone && ftruncate(FHandle, 0) != 0)
      failure = errno;
    else if (ftruncate(FHandle, FSize) != 0)
      failure = errno;
    else if (info.st_size == 0 && FAlone)
      FCreated = true;
    else
      FRecreated = true;
  }
  if (failure == 0) {
    void *view = mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_SHARED, FHandle, 0);
    if (view == MAP_FAILED)
      failure = errno;
    else
      FView = view;
  }
  if (FView != nullptr)
    FMapping = RegisterMapping(FView, FSize, FHandle);
  if (failure != 0)
    throw EIPCException(ErrorText(FName, failure));
  if (FRecreated)
    IPCNoteDamage();
  // Kept while the file is mapped: it tells later processes that it is in use.
  if (FAlone)
    flock(FHandle, LOCK_SH);
}

bool TSharedMem::RestoreSize() {
  TMappedFile *mapping = FMapping >= 0 ? &MappedFiles[FMapping] : nullptr;
  // A fault under the mapping that the bus error handler put right.
  const bool faulted = mapping != nullptr && mapping->Faulted.exchange(false);
  const bool moved = RestorePlace();
  struct stat info;
  bool resized = false;
  if (FHandle >= 0 && fstat(FHandle, &info) == 0 && info.st_size != static_cast<off_t>(FSize) &&
      ftruncate(FHandle, FSize) == 0) {
    IPCNoteDamage();
    resized = true;
  }
  if (mapping != nullptr && mapping->Detached.load() && fstat(FHandle, &info) == 0 &&
      info.st_size == static_cast<off_t>(FSize)) {
    // Zero pages stood in for the file while it could not be grown: the file goes back there.
    void *view = mmap(FView, FSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, FHandle, 0);
    if (view == FView)
      mapping->Detached = false;
  }
  return faulted || moved || resized;
}

bool TSharedMem::RestorePlace() {
  if (FHandle < 0 || FView == nullptr)
    return false;
  bool damaged = RestoreMode(FHandle);
  int handle = -1;
  bool fresh = false;
  if (!ReopenIfMoved(FPath, FHandle, handle, fresh))
    return damaged;
  // A file made here carries what the link holds now; one another process made meanwhile
  // already does. Its size is put right either way, before it is mapped.
  struct stat info;
  bool sound = fstat(handle, &info) == 0 &&
               (info.st_size == static_cast<off_t>(FSize) || ftruncate(handle, FSize) == 0);
  if (sound && fresh) {
    std::size_t done = 0;
    const auto *bytes = static_cast<const char *>(FView);
    while (sound && done < FSize) {
      const ssize_t written = pwrite(handle, bytes + done, FSize - done, static_cast<off_t>(done));
      if (written < 0 && errno == EINTR)
        continue;
      sound = written > 0;
      if (sound)
        done += static_cast<std::size_t>(written);
    }
  }
  // Mapped over the old file at the same place, so that every pointer into it stays good.
  if (!sound ||
      mmap(FView, FSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, handle, 0) != FView) {
    close(handle);
    return damaged;
  }
  flock(handle, LOCK_SH);
  if (FMapping >= 0) {
    MappedFiles[FMapping].Handle = handle;
    MappedFiles[FMapping].Detached = false;
  }
  close(FHandle);
  FHandle = handle;
  IPCNoteDamage();
  return true;
}

TSharedMem::~TSharedMem() {
  UnregisterMapping(FMapping);
  if (FView != nullptr)
    munmap(FView, FSize);
}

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
      if (FManualReset)
        return true;
      if (__atomic_compare_exchange_n(word, &value, 0u, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
        return true;
      continue;
    }
    const int left = RemainingMs(deadline);
    if (left <= 0)
      return false;
    timespec timeout{left / 1000, static_cast<long>(left % 1000) * 1000000L};
    Futex(word, FUTEX_WAIT, 0, &timeout);
  }
}

// --- TMutex

TMutex::TMutex(const std::string &name) {
  std::string path;
  try {
    path = IPCObjectFolder() + "/" + name;
  } catch (const EIPCException &error) {
    throw EIPCAbort(error.what());
  }
  FPath = path;
  FHandle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FHandle < 0)
    throw EIPCAbort(ErrorText(name, errno));
  struct stat info;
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
  flock(FHandle, LOCK_UN);
  FLocal.unlock();
  return true;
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

void TIPCEvent::SignalID(TRVLEventKind kind, int id) {
  std::uint8_t sequence = FSequence.load();
  std::uint8_t next;
  do
    next = static_cast<std::uint8_t>(sequence == 255 ? 1 : sequence + 1);
  while (!FSequence.compare_exchange_weak(sequence, next));
  {
    std::lock_guard<std::mutex> lock(FRecordLock);
    FRecord->ID = id;
    FRecord->Kind = kind;
    FRecord->Padding[0] = next;
  }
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
  const bool record = FMemory.RestoreSize();
  const bool word = RestoreSize();
  return record || word;
}

void TIPCEvent::SignalData(TRVLEventKind kind, int id) { SignalID(kind, id); }

bool TIPCEvent::WaitFor(int milliseconds, int id, TRVLEventKind kind) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const int left = RemainingMs(deadline);
    if (left <= 0 || (FOwner != nullptr && FOwner->Stopping()))
      return false;
    if (Wait(left < SliceMs ? left : SliceMs) && TakeFresh() && FTaken.ID == id &&
        FTaken.Kind == kind)
      return true;
  }
}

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
  if (!ThreadSanitizer::TryLockUntil(FSendLocal, deadline))
    return false;
  // An open file description's lock (not flock, which marks the file as mapped, nor a process's
  // record lock, which any close in the process would drop).
  const int handle = FMemory.Handle();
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
  fcntl(FSendHandle, F_OFD_SETLK, &range);
  FSendHandle = -1;
  FSendLocal.unlock();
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

void TClientDirectory::RemoveAtLocked(int index) {
  const int count = CountHeld();
  for (int i = index; i + 1 < count; ++i)
    std::memcpy(&FRecord->Clients[i], &FRecord->Clients[i + 1], sizeof(TClientRec));
  FRecord->Count = count > 0 ? count - 1 : 0;
}

void TClientDirectory::PurgeDeadLocked() {
  for (int i = CountHeld() - 1; i >= 0; --i)
    if (!IPCProcessAlive(FRecord->Clients[i].ID))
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
  TClientRec kept[IPCMaxClients];
  int keptCount = 0;
  for (int i = 0; i < count; ++i) {
    const TClientRec &client = record.Clients[i];
    bool sound = client.ID > 0 && client.ID != monitorID &&
                 std::memchr(client.Name, 0, sizeof(client.Name)) != nullptr;
    for (int k = 0; sound && k < keptCount; ++k)
      sound = kept[k].ID != client.ID;
    if (!sound) {
      damaged = true;
      continue;
    }
    // A record of a process that ended is no damage (its process died before leaving), but
    // it goes too.
    if (IPCProcessAlive(client.ID))
      kept[keptCount++] = client;
  }
  const bool changed = damaged || keptCount != count;
  if (changed) {
    TClientDirectoryRecord repaired;
    std::memset(&repaired, 0, sizeof(repaired));
    repaired.MonitorID = monitorID != 0 ? monitorID : (record.MonitorID < 0 ? 0 : record.MonitorID);
    repaired.Count = keptCount;
    for (int k = 0; k < keptCount; ++k)
      repaired.Clients[k] = kept[k];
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
  struct Releaser {
    TMutex &Mutex;
    ~Releaser() { Mutex.Release(); }
  } releaser{FMutex};
  std::lock_guard<std::mutex> lock(FRecordLock);
  PurgeDeadLocked();
  const int count = CountHeld();
  if (count >= FMaxCount)
    throw EIPCException("Maximun of " + std::to_string(FMaxCount) + " clients allowed.");
  for (int i = 0; i < count; ++i)
    if (FRecord->Clients[i].ID == id)
      throw EIPCException("Duplicate client ID");
  TClientRec &record = FRecord->Clients[count];
  const std::string text = IPCCutText(name, IPCClientNameSize - 1);
  std::memset(&record, 0, sizeof(record));
  record.ID = id;
  std::memcpy(record.Name, text.data(), text.size());
  FRecord->Count = count + 1;
  return count;
}

bool TClientDirectory::RemoveClient(int id) {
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

int TClientDirectory::IndexOf(int id) const {
  std::lock_guard<std::mutex> lock(FRecordLock);
  return IndexHeld(id);
}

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

// --- TIPCThread

TIPCThread::TIPCThread(int id, const std::string &name) : FID(id), FName(name) {
  FMonitorEvent = std::make_unique<TIPCEvent>(this, MonitorEventName, false);
  FClientEvent = std::make_unique<TIPCEvent>(this, ClientEventName, false);
  FConnectEvent = std::make_unique<TIPCEvent>(this, ConnectEventName, false);
  FConfirmationEvent = std::make_unique<TIPCEvent>(this, ConfirmationEventName, false);
  FDirectory = std::make_unique<TClientDirectory>(IPCMaxClients);
}

TIPCThread::~TIPCThread() {
  // The derived destructors stopped the thread; this only covers a thread that never ran.
  StopThread();
  FDirectory.reset();
  FClientEvent.reset();
  FConnectEvent.reset();
  FMonitorEvent.reset();
  FConfirmationEvent.reset();
  FState = 0;
}

void TIPCThread::Resume() {
  FStopping = false;
  FFinished = false;
  FThread = std::thread([this] { Run(); });
}

void TIPCThread::Run() {
  try {
    Execute();
  } catch (...) {
    // Nothing may end the process from the link's thread; the link just stops.
  }
  FState = 0;
  std::lock_guard<std::mutex> lock(FEndMutex);
  FFinished = true;
  FEnded.notify_all();
}

void TIPCThread::StopThread() {
  if (!FThread.joinable())
    return;
  {
    std::unique_lock<std::mutex> lock(FEndMutex);
    FEnded.wait_for(lock, std::chrono::milliseconds(ThreadEndWaitMs), [this] { return FFinished; });
  }
  FStopping = true;
  FThread.join();
}

void TIPCThread::Synchronize(const std::function<void()> &call) {
  if (FSynchronizer) {
    FHandingOver = true;
    FSynchronizer(call, FStopping);
    FHandingOver = false;
  } else if (!FStopping) {
    call();
  }
}

bool TIPCThread::SleepUnlessStopping(int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!FStopping) {
    const int left = RemainingMs(deadline);
    if (left <= 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(left < SliceMs ? left : SliceMs));
  }
  return false;
}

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
      if (FClientID == 0 && FDirectory->IndexOf(id) >= 0 && IPCProcessAlive(id)) {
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

bool TIPCThread::RestoreFiles() {
  bool damaged = false;
  for (TIPCEvent *event :
       {FMonitorEvent.get(), FClientEvent.get(), FConnectEvent.get(), FConfirmationEvent.get()})
    damaged = event->RestoreSizes() || damaged;
  damaged = FDirectory->Mutex().Restore() || damaged;
  return FDirectory->Memory().RestoreSize() || damaged;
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
  if (FState != 2 || IPCProcessAlive(id))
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
    FClientID = id;
    FState = 2;
  } else if (!IPCProcessAlive(id)) {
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
  if (wait &&
      (!IPCProcessAlive(id) || !FMonitorEvent->WaitFor(HandshakeWaitMs, id, ClientDisconnect)))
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
  const bool connectedLives = IPCProcessAlive(FConnectedMonitorID);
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
