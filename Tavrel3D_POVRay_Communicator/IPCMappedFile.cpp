#include "Tavrel3D_POVRay_Communicator/IPCMappedFile.h"

#include "Tavrel3D_POVRay_Communicator/IPCLinkInternals.h"
#include "Tavrel3D_Platform/RVLPlatform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <mutex>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace RVL {
using namespace IPCLink;

namespace {

// How long a process waits for another that creates or recreates a file of the link.
constexpr int CreateWaitMs = 2000;

std::atomic<unsigned> Damage{0};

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

int RemoveEntry(const char *path, const struct stat *, int, FTW *) { return remove(path); }

} // namespace

namespace IPCLink {

std::string ErrorText(const std::string &name, int code) {
  char text[400];
  std::snprintf(text, sizeof(text), "Error creating shared memory %s (%d)", name.c_str(), code);
  return text;
}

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

bool RestoreMode(int handle) {
  struct stat info;
  if (fstat(handle, &info) != 0 || (info.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR))
    return false;
  if (fchmod(handle, 0600) != 0)
    return false;
  IPCNoteDamage();
  return true;
}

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

} // namespace IPCLink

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

} // namespace RVL
