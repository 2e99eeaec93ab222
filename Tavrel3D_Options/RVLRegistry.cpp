#include "Tavrel3D_Options/RVLRegistry.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {

std::string RegistryFold(const std::string &text) {
  std::string folded = text;
  for (char &c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::string RegistryNormalise(const std::string &path) {
  std::string result;
  for (char c : path) {
    if (c == '\\' && (result.empty() || result.back() == '\\'))
      continue;
    result += c;
  }
  while (!result.empty() && result.back() == '\\')
    result.pop_back();
  return result;
}

bool DecodeRegistryFloat(const std::vector<std::uint8_t> &data, double &number) {
  if (data.size() != 8)
    return false;
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i)
    bits |= static_cast<std::uint64_t>(data[i]) << (8 * i);
  std::memcpy(&number, &bits, sizeof(number));
  return true;
}

namespace {

// The file holds one line per key ("K <path>") followed by one line per value
// ("V <name> <type> <data>"); paths, names and data are written in hexadecimal, so that any
// byte, a line end included, survives.
struct TKey {
  std::string Path;                                                        // as first written
  std::map<std::string, std::pair<std::string, TRVLRegistryValue>> Values; // by folded name
};
using THive = std::map<std::string, TKey>; // by folded path

std::string Fold(const std::string &text) { return RegistryFold(text); }

std::string Normalise(const std::string &path) { return RegistryNormalise(path); }

std::string Hex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text.empty() ? "-" : text;
}

bool Unhex(const std::string &text, std::string &bytes) {
  bytes.clear();
  if (text == "-")
    return true;
  if (text.size() % 2 != 0)
    return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char c = text[j];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else
        return false;
      value = value * 16 + digit;
    }
    bytes += static_cast<char>(value);
  }
  return true;
}

// Parses the file's text; lines that cannot be read are skipped and make Readable false.
THive Parse(const std::string &text, bool &Readable) {
  Readable = true;
  THive hive;
  std::istringstream in(text);
  std::string line;
  TKey *current = nullptr;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "K") {
      std::string hex, path;
      fields >> hex;
      if (!Unhex(hex, path)) {
        Readable = false;
        continue;
      }
      path = Normalise(path);
      TKey &key = hive[Fold(path)];
      key.Path = path;
      current = &key;
    } else if (tag == "V" && current != nullptr) {
      std::string hexName, hexData, name, data;
      std::uint32_t type = 0;
      fields >> hexName >> type >> hexData;
      if (!fields || !Unhex(hexName, name) || !Unhex(hexData, data)) {
        Readable = false;
        continue;
      }
      TRVLRegistryValue value;
      value.Type = static_cast<TRVLRegistryValueType>(type);
      value.Data.assign(data.begin(), data.end());
      current->Values[Fold(name)] = {name, value};
    } else if (!tag.empty()) {
      Readable = false;
    }
  }
  return hive;
}

std::string Print(const THive &hive) {
  std::string text;
  for (const auto &entry : hive) {
    text += "K " + Hex(entry.second.Path) + "\n";
    for (const auto &value : entry.second.Values) {
      const TRVLRegistryValue &v = value.second.second;
      text += "V " + Hex(value.second.first) + " " + std::to_string(v.Type) + " " +
              Hex(std::string(v.Data.begin(), v.Data.end())) + "\n";
    }
  }
  return text;
}

// Holds the store's lock file; shared for reading, exclusive for a change.
class TLock {
public:
  explicit TLock(bool exclusive) {
    const std::string folder = Platform::SettingsFolder();
    if (!Platform::MakeFolders(folder)) {
      FError = folder + ": " + std::strerror(errno);
      return;
    }
    FHandle = open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FHandle < 0)
      FError = folder + "/registry.lock: " + std::strerror(errno);
    if (FHandle >= 0 && flock(FHandle, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      FError = folder + "/registry.lock: " + std::strerror(errno);
      close(FHandle);
      FHandle = -1;
    }
  }
  const std::string &Error() const { return FError; }
  ~TLock() {
    if (FHandle >= 0)
      close(FHandle);
  }
  bool Held() const { return FHandle >= 0; }

private:
  int FHandle = -1;
  std::string FError;
};

// What tells one file on disk from another: a writer renames a new file over the old one, so
// the inode changes with every write; the size and times catch a file changed in place.
struct TStoreFileIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  static TStoreFileIdentity Of(const struct stat &info) {
    TStoreFileIdentity identity;
    identity.Exists = true;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = info.st_size;
    identity.Modified = info.st_mtim;
    identity.Changed = info.st_ctim;
    return identity;
  }
  bool operator==(const TStoreFileIdentity &other) const {
    if (Exists != other.Exists)
      return false;
    return !Exists ||
           (Device == other.Device && Inode == other.Inode && Size == other.Size &&
            Modified.tv_sec == other.Modified.tv_sec &&
            Modified.tv_nsec == other.Modified.tv_nsec && Changed.tv_sec == other.Changed.tv_sec &&
            Changed.tv_nsec == other.Changed.tv_nsec);
  }
};

// The process's parsed copy of the file and its open write batch. Every access holds Mutex.
struct TStoreState {
  std::mutex Mutex;
  std::string Path;   // the file the copy was read from
  bool Valid = false; // Hive is the file Identity names
  TStoreFileIdentity Identity;
  THive Hive;
  int BatchDepth = 0;
  std::unique_ptr<TLock> BatchLock; // held while a batch that could lock is open
  bool BatchDirty = false;
  bool BatchFailed = false;
  std::string LastError;     // why the last write or lock failed
  unsigned long Writes = 0;  // file replacements made
  std::string KeptAsidePath; // where an unreadable file was copied, once per process
  std::string FileFault;     // why the file could not be read the last time; empty when it was
};

} // namespace

// The store's unit is compiled into more than one module of a process: the options library is
// static, and the program links it as well as the controls library that the program and the
// plug-ins share. Each copy kept its own parsed file and its own write batch, so a batch opened
// through one copy held the file lock while a change through another copy waited for that lock
// for ever (and, had it got it, the batch's write would have undone the change). Every module
// exports its state under this name, and every copy uses the one the dynamic linker finds first:
// one state, one batch and one lock holder per process.
extern "C" __attribute__((visibility("default"))) void *RVLSettingsStoreStateOfModule() {
  static TStoreState state;
  return &state;
}

namespace {

TStoreState &StoreState() {
  static TStoreState &state = *static_cast<TStoreState *>([] {
    using TStateOf = void *(*)();
    if (auto shared =
            reinterpret_cast<TStateOf>(dlsym(RTLD_DEFAULT, "RVLSettingsStoreStateOfModule")))
      return shared();
    return RVLSettingsStoreStateOfModule();
  }());
  return state;
}

bool StoreIdentityOf(const std::string &path, TStoreFileIdentity &identity) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    identity = TStoreFileIdentity::Of(info);
    return true;
  }
  identity = TStoreFileIdentity();
  return errno == ENOENT;
}

// Copies a file that holds unreadable lines beside it under a name no other copy holds, so that
// the next write, which keeps only what could be read, loses nothing for good.
void KeepUnreadableFile(TStoreState &state, const std::string &path, const std::string &text) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string copy =
        path + ".unreadable" + (attempt == 0 ? std::string() : "." + std::to_string(attempt));
    const int handle = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0) {
      if (errno == EEXIST)
        continue;
      return;
    }
    const bool written =
        write(handle, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = close(handle) == 0;
    if (written && closed)
      state.KeptAsidePath = copy;
    else
      std::remove(copy.c_str());
    return;
  }
}

// The parsed file, read again only when another file stands under its name. Reads need no lock:
// writers replace the file whole by renaming, so an open file is always complete. While a batch
// holds the lock nobody else can write, and the copy carries the batch's pending changes.
THive &CurrentHive(TStoreState &state) {
  if (state.BatchLock)
    return state.Hive;
  const std::string path = TRVLSettingsStore::FilePath();
  TStoreFileIdentity identity;
  const bool known = StoreIdentityOf(path, identity);
  if (known && state.Valid && state.Path == path && state.Identity == identity)
    return state.Hive;
  state.Hive.clear();
  state.Valid = false;
  state.Path = path;
  // Through the kernel's door: a named pipe or a device under the name never waits, a file that
  // grows is read to the size it had, and what cannot be read is told, not taken as empty.
  std::string text;
  int error = 0;
  const TUserFileFault fault = ReadUserSettingsFile(path, text, error);
  state.FileFault.clear();
  if (fault == TUserFileFault::Missing) {
    // A missing file is an empty store.
    state.Identity = TStoreFileIdentity();
    state.Valid = error == ENOENT;
    return state.Hive;
  }
  if (fault != TUserFileFault::None) {
    // Not remembered: asked again, it is opened again, once it has been put right.
    state.FileFault = UserFileFaultText(fault, error);
    return state.Hive;
  }
  bool readable = true;
  state.Hive = Parse(text, readable);
  if (!readable && state.KeptAsidePath.empty())
    KeepUnreadableFile(state, path, text);
  // Remembered as the file under the name only when no writer replaced it while it was read: the
  // name led to the same file before and after.
  TStoreFileIdentity after;
  if (known && identity.Exists && StoreIdentityOf(path, after) && after == identity &&
      identity.Size == static_cast<off_t>(text.size())) {
    state.Identity = identity;
    state.Valid = true;
  }
  return state.Hive;
}

// Writes the copy as the file; on failure the copy is dropped, so that it is read again.
bool StoreHive(TStoreState &state) {
  const std::string path = TRVLSettingsStore::FilePath();
  const std::string temporary = path + ".tmp";
  bool ok = false;
  state.LastError.clear();
  if (!state.FileFault.empty()) {
    // What could not be read is not replaced by what was read of it (nothing).
    state.LastError = path + ": " + state.FileFault;
    state.Hive.clear();
    state.Valid = false;
    return false;
  }
  // Made anew under the lock: what a crash left under the name, or anything else there (a named
  // pipe would hold the open), is taken away first and never followed.
  unlink(temporary.c_str());
  const int handle =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (FILE *file = handle >= 0 ? fdopen(handle, "wb") : nullptr) {
    const std::string text = Print(state.Hive);
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
      state.LastError = path + ": " + std::strerror(errno);
      std::remove(temporary.c_str());
      ok = false;
    }
  } else {
    state.LastError = path + ": " + std::strerror(errno);
  }
  if (ok)
    ++state.Writes;
  TStoreFileIdentity identity;
  if (ok && state.Path == path && StoreIdentityOf(path, identity) && identity.Exists) {
    state.Identity = identity;
    state.Valid = true;
  } else {
    state.Hive.clear();
    state.Valid = false;
  }
  return ok;
}

void AddKey(THive &hive, const std::string &path) {
  const std::string normal = Normalise(path);
  std::size_t at = 0;
  while (at != std::string::npos) {
    at = normal.find('\\', at + 1);
    const std::string part = normal.substr(0, at);
    if (part.empty())
      continue;
    TKey &key = hive[Fold(part)];
    if (key.Path.empty())
      key.Path = part;
  }
}

// A locked read-change-write, or inside a batch a change of the pending copy.
template <class Change> bool Modify(const Change &change) {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  if (state.BatchDepth > 0) {
    if (!state.BatchLock)
      return false;
    change(state.Hive);
    state.BatchDirty = true;
    return true;
  }
  TLock lock(true);
  if (!lock.Held()) {
    state.LastError = lock.Error();
    return false;
  }
  change(CurrentHive(state));
  return StoreHive(state);
}

const TRVLRegistryValue *Find(const THive &hive, const std::string &key, const std::string &name) {
  const auto found = hive.find(Fold(Normalise(key)));
  if (found == hive.end())
    return nullptr;
  const auto value = found->second.Values.find(Fold(name));
  return value == found->second.Values.end() ? nullptr : &value->second.second;
}

TRVLRegistryValue DWordValue(std::uint32_t number) {
  TRVLRegistryValue value;
  value.Type = rvtDWord;
  for (int i = 0; i < 4; ++i)
    value.Data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  return value;
}

} // namespace

std::string TRVLSettingsStore::FilePath() { return Platform::SettingsFolder() + "/registry"; }

unsigned long TRVLSettingsStore::FileWrites() {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  return state.Writes;
}

std::vector<std::string> TRVLSettingsStore::ValueNames(const std::string &key) {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  std::vector<std::string> names;
  const THive &hive = CurrentHive(state);
  const auto found = hive.find(Fold(Normalise(key)));
  if (found != hive.end())
    for (const auto &value : found->second.Values)
      names.push_back(value.second.first);
  return names;
}

std::string TRVLSettingsStore::UnreadableCopyPath() {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  return state.KeptAsidePath;
}

bool TRVLSettingsStore::UnreadableFileKept() { return !UnreadableCopyPath().empty(); }

std::string TRVLSettingsStore::UnusableFileReason() {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  CurrentHive(state);
  return state.FileFault;
}

TRVLSettingsStore::TWriteBatch::TWriteBatch() {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  if (state.BatchDepth++ > 0)
    return;
  state.BatchDirty = false;
  state.BatchFailed = false;
  auto lock = std::make_unique<TLock>(true);
  if (!lock->Held()) {
    state.BatchFailed = true;
    state.LastError = lock->Error();
    return;
  }
  CurrentHive(state);
  state.BatchLock = std::move(lock);
}

TRVLSettingsStore::TWriteBatch::~TWriteBatch() {
  if (FOpen && !End())
    std::fprintf(stderr, "Tavrel3D: the settings could not be written to %s\n", FilePath().c_str());
}

bool TRVLSettingsStore::TWriteBatch::End() {
  if (!FOpen)
    return FResult;
  FOpen = false;
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  FResult = !state.BatchFailed;
  if (--state.BatchDepth > 0) {
    if (!FResult)
      FError = state.LastError;
    return FResult;
  }
  if (state.BatchLock && state.BatchDirty)
    FResult = StoreHive(state) && FResult;
  if (!FResult)
    FError = state.LastError;
  state.BatchLock.reset();
  state.BatchDirty = false;
  state.BatchFailed = false;
  return FResult;
}

bool TRVLSettingsStore::KeyExists(const std::string &key) {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  return CurrentHive(state).count(Fold(Normalise(key))) != 0;
}

bool TRVLSettingsStore::HasSubKeys(const std::string &key) {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  const THive &hive = CurrentHive(state);
  const std::string prefix = Fold(Normalise(key)) + "\\";
  const auto next = hive.lower_bound(prefix);
  return next != hive.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

bool TRVLSettingsStore::CreateKey(const std::string &key) {
  if (Normalise(key).empty())
    return true;
  if (KeyExists(key))
    return true;
  return Modify([&key](THive &hive) { AddKey(hive, key); });
}

bool TRVLSettingsStore::DeleteKey(const std::string &key) {
  const std::string folded = Fold(Normalise(key));
  if (folded.empty() || !KeyExists(key))
    return true;
  return Modify([&folded](THive &hive) {
    hive.erase(folded);
    const std::string prefix = folded + "\\";
    auto next = hive.lower_bound(prefix);
    while (next != hive.end() && next->first.compare(0, prefix.size(), prefix) == 0)
      next = hive.erase(next);
  });
}

bool TRVLSettingsStore::ValueExists(const std::string &key, const std::string &name) {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  return Find(CurrentHive(state), key, name) != nullptr;
}

bool TRVLSettingsStore::ReadValue(const std::string &key, const std::string &name,
                                  TRVLRegistryValue &value) {
  TStoreState &state = StoreState();
  const std::lock_guard<std::mutex> guard(state.Mutex);
  const TRVLRegistryValue *found = Find(CurrentHive(state), key, name);
  if (found == nullptr)
    return false;
  value = *found;
  return true;
}

bool TRVLSettingsStore::WriteValue(const std::string &key, const std::string &name,
                                   const TRVLRegistryValue &value) {
  return Modify([&](THive &hive) {
    AddKey(hive, key);
    hive[Fold(Normalise(key))].Values[Fold(name)] = {name, value};
  });
}

std::string TRVLSettingsStore::ReadString(const std::string &key, const std::string &name,
                                          const std::string &defaultValue) {
  TRVLRegistryValue value;
  if (!ReadValue(key, name, value) || (value.Type != rvtString && value.Type != rvtExpandString))
    return defaultValue;
  std::string text(value.Data.begin(), value.Data.end());
  const std::size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

bool TRVLSettingsStore::WriteString(const std::string &key, const std::string &name,
                                    const std::string &text) {
  TRVLRegistryValue value;
  value.Type = rvtString;
  value.Data.assign(text.begin(), text.end());
  value.Data.push_back(0);
  return WriteValue(key, name, value);
}

// --- TRVLRegistry

TRVLRegistry::TRVLRegistry() { OpenKey("Software\\Tavrel3D\\v1.0"); }

TRVLRegistry::TRVLRegistry(TBatched) : FBatch(std::make_unique<TRVLSettingsStore::TWriteBatch>()) {
  OpenKey("Software\\Tavrel3D\\v1.0");
}

TRVLRegistry::~TRVLRegistry() = default;

bool TRVLRegistry::Commit() {
  if (!FBatch)
    return FError.empty();
  const bool stored = FBatch->End();
  FError = FBatch->Error();
  if (!stored && FError.empty())
    FError = TRVLSettingsStore::FilePath() + ": the settings could not be written";
  FBatch.reset();
  return stored;
}

void TRVLRegistry::RejectValue(const std::string &name) const {
  const std::string path = FCurrentPath + "\\" + name;
  for (const std::string &known : FRejected)
    if (Fold(known) == Fold(path))
      return;
  FRejected.push_back(path);
}

bool TRVLRegistry::ReadTyped(const std::string &name, TRVLRegistryValueType kind1,
                             TRVLRegistryValueType kind2, TRVLRegistryValue &value) const {
  if (!FKeyOpen || !TRVLSettingsStore::ReadValue(FCurrentPath, name, value))
    return false;
  if (value.Type != kind1 && value.Type != kind2) {
    RejectValue(name);
    return false;
  }
  return true;
}

std::string TRVLRegistry::CurrentPath() const { return FKeyOpen ? FCurrentPath : std::string(); }

bool TRVLRegistry::IsKeyOpen() const { return FKeyOpen; }

bool TRVLRegistry::HasSubKeys() const {
  return FKeyOpen && TRVLSettingsStore::HasSubKeys(FCurrentPath);
}

std::string TRVLRegistry::FullPath(const std::string &key) const {
  if (!key.empty() && key[0] == '\\')
    return Normalise(key);
  if (FKeyOpen)
    return Normalise(FCurrentPath + "\\" + key);
  return Normalise(key);
}

bool TRVLRegistry::KeyExists(const std::string &key) const {
  return TRVLSettingsStore::KeyExists(FullPath(key));
}

bool TRVLRegistry::ValueExists(const std::string &name) const {
  return FKeyOpen && TRVLSettingsStore::ValueExists(FCurrentPath, name);
}

bool TRVLRegistry::OpenKey(const std::string &key) const {
  const std::string path = FullPath(key);
  if (path.empty() || !TRVLSettingsStore::CreateKey(path))
    return false;
  FCurrentPath = path;
  FKeyOpen = true;
  return true;
}

void TRVLRegistry::CloseKey() const {
  FKeyOpen = false;
  FCurrentPath.clear();
}

bool TRVLRegistry::WriteBool(const std::string &name, bool value) const {
  return FKeyOpen && TRVLSettingsStore::WriteValue(FCurrentPath, name, DWordValue(value ? 1 : 0));
}

bool TRVLRegistry::WriteInt(const std::string &name, int value) const {
  return FKeyOpen && TRVLSettingsStore::WriteValue(FCurrentPath, name,
                                                   DWordValue(static_cast<std::uint32_t>(value)));
}

bool TRVLRegistry::WriteFloat(const std::string &name, double number) const {
  if (!FKeyOpen)
    return false;
  TRVLRegistryValue value;
  value.Type = rvtBinary;
  std::uint64_t bits;
  std::memcpy(&bits, &number, sizeof(bits));
  for (int i = 0; i < 8; ++i)
    value.Data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return TRVLSettingsStore::WriteValue(FCurrentPath, name, value);
}

bool TRVLRegistry::WriteString(const std::string &name, const std::string &value) const {
  return FKeyOpen && TRVLSettingsStore::WriteString(FCurrentPath, name, value);
}

bool TRVLRegistry::ReadDWord(const std::string &name, std::uint32_t &number) const {
  TRVLRegistryValue value;
  if (!ReadTyped(name, rvtDWord, rvtDWord, value))
    return false;
  if (value.Data.size() != 4) {
    RejectValue(name);
    return false;
  }
  number = 0;
  for (int i = 0; i < 4; ++i)
    number |= static_cast<std::uint32_t>(value.Data[static_cast<std::size_t>(i)]) << (8 * i);
  return true;
}

bool TRVLRegistry::ReadBool(const std::string &name, bool defaultValue) const {
  std::uint32_t number;
  return ReadDWord(name, number) ? number != 0 : defaultValue;
}

int TRVLRegistry::ReadInt(const std::string &name, int defaultValue) const {
  std::uint32_t number;
  return ReadDWord(name, number) ? static_cast<int>(number) : defaultValue;
}

double TRVLRegistry::ReadFloat(const std::string &name, double defaultValue) const {
  TRVLRegistryValue value;
  if (!ReadTyped(name, rvtBinary, rvtBinary, value))
    return defaultValue;
  double number;
  if (!DecodeRegistryFloat(value.Data, number)) {
    RejectValue(name);
    return defaultValue;
  }
  return number;
}

std::string TRVLRegistry::ReadString(const std::string &name, std::string defaultValue) const {
  TRVLRegistryValue value;
  if (!ReadTyped(name, rvtString, rvtExpandString, value))
    return defaultValue;
  std::string text(value.Data.begin(), value.Data.end());
  const std::size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

} // namespace RVL
