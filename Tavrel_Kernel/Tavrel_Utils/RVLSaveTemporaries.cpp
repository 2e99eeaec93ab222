#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveTemporaries.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <string>

namespace RVL {
namespace FileSaving {
namespace {

// Name cut to at most Room bytes (Room > 17) so that it stays apart from every other name cut
// so: its first bytes, ending on a whole UTF-8 character, then "~" and the 16 hexadecimal digits
// of its 64-bit FNV-1a hash.
std::string ShortenedName(const std::string &Name, std::size_t Room) {
  std::uint64_t Hash = 14695981039346656037ULL;
  for (const char Byte : Name) {
    Hash ^= static_cast<unsigned char>(Byte);
    Hash *= 1099511628211ULL;
  }
  static const char Digits[] = "0123456789abcdef";
  std::string Suffix = "~";
  for (int Shift = 60; Shift >= 0; Shift -= 4)
    Suffix += Digits[(Hash >> Shift) & 0xF];
  std::size_t Kept = std::min(Name.size(), Room - Suffix.size());
  // A UTF-8 character's continuation bytes are 10xxxxxx: never cut in front of one.
  while (Kept > 0 && Kept < Name.size() && (static_cast<unsigned char>(Name[Kept]) & 0xC0) == 0x80)
    --Kept;
  return Name.substr(0, Kept) + Suffix;
}

// The temporaries of this process that are in use, so that a sweep spares them and two
// replacements of one file at once get names of their own.
std::mutex &LiveTemporariesLock() {
  static std::mutex Lock;
  return Lock;
}

std::set<std::string> &LiveTemporaries() {
  static std::set<std::string> Names;
  return Names;
}

// The longest suffix a temporary's name adds to its stem: ".saving-", a process id (at most 7
// digits on Linux), "-", the name's random letters, then the saver's mark (its start and the
// boot's, Platform::ProcessMarkName). Older saves left out the mark, and cut long stems to leave
// room for the rest alone.
constexpr std::size_t RandomLetters = 8;
constexpr std::size_t UnmarkedSuffixRoom = 16 + RandomLetters;
constexpr std::size_t TemporarySuffixRoom = UnmarkedSuffixRoom + Platform::ProcessMarkNameRoom;

std::string StemWithin(const std::string &Base, std::size_t Room) {
  if (Base.size() + Room <= NAME_MAX)
    return Base;
  return ShortenedName(Base, NAME_MAX - Room);
}

void FillRandom(unsigned char *Bytes, std::size_t Size) {
  const auto &Random = PFileReplacement::Hooks().Random;
  if (Random) {
    Random(Bytes, Size);
    return;
  }
  std::size_t Done = 0;
  while (Done < Size) {
    const ssize_t Got = ::getrandom(Bytes + Done, Size - Done, 0);
    if (Got > 0)
      Done += static_cast<std::size_t>(Got);
    else if (errno != EINTR)
      break;
  }
  // Without the system's randomness (called with the names' lock held).
  static std::mt19937_64 Fallback(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(::getpid()));
  for (std::size_t At = Done; At < Size; ++At)
    Bytes[At] = static_cast<unsigned char>(Fallback());
}

// Claims a new name of the form <folder>/<stem>.saving-<pid>-<random letters><mark>, which
// nobody can guess and create first: the process id and the mark tell the sweep whose it is, the
// letters keep another user from taking the name ahead of the save. An older program reads the
// name as one of its own with random letters, and judges it by the id.
std::string ClaimTemporaryName(const std::string &File) {
  static const char Letters[] = "0123456789abcdefghijklmnopqrstuv";
  const std::string Folder = FolderOf(File);
  const pid_t Me = ::getpid();
  const std::string Stem =
      Folder + TemporaryStem(File.substr(Folder.size())) + ".saving-" + std::to_string(Me) + "-";
  const std::lock_guard<std::mutex> Guard(LiveTemporariesLock());
  // What tells the sweep that the process of the name's id is still the saver: ids are given
  // again once a process has ended, and the name outlives a boot. Neither the process's start
  // nor the boot changes while it runs, and reading them from /proc took up to 5 ms of a save
  // on a loaded machine: they are read once per process (a forked child, of another id, reads
  // its own; a start that could not be read is asked again the next time).
  static pid_t MarkedProcess = 0;
  static std::string Mark;
  if (MarkedProcess != Me) {
    const Platform::PProcessMark Read = Platform::ProcessMark(static_cast<int>(Me));
    Mark = Platform::ProcessMarkName(Read);
    MarkedProcess = Read.Start != 0 ? Me : 0;
  }
  for (;;) {
    unsigned char Bytes[RandomLetters];
    FillRandom(Bytes, sizeof Bytes);
    std::string Name = Stem;
    for (const unsigned char Byte : Bytes)
      Name += Letters[Byte & 31];
    Name += Mark;
    if (LiveTemporaries().insert(Name).second)
      return Name;
  }
}

bool IsLiveTemporary(const std::string &Name) {
  const std::lock_guard<std::mutex> Guard(LiveTemporariesLock());
  return LiveTemporaries().count(Name) != 0;
}

// Reads a process id of up to nine digits at Text[At], advancing At past it.
bool ReadProcessId(const std::string &Text, std::size_t &At, pid_t &Id) {
  const std::size_t Start = At;
  long Value = 0;
  while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9' && At - Start < 9)
    Value = Value * 10 + (Text[At++] - '0');
  Id = static_cast<pid_t>(Value);
  return At > Start && Value > 0;
}

// Whether Entry is a temporary of the file whose temporaries' names begin with Stem.
bool IsTemporaryWithStem(const std::string &Entry, const std::string &Stem,
                         Platform::PProcessMark &Owner) {
  if (Entry.size() <= Stem.size() + 1 || Entry.compare(0, Stem.size(), Stem) != 0 ||
      Entry[Stem.size()] != '.')
    return false;
  std::size_t At = Stem.size() + 1;
  pid_t Id = 0;
  static const std::string Saving = "saving-";
  if (Entry.compare(At, Saving.size(), Saving) == 0) {
    At += Saving.size();
    if (!ReadProcessId(Entry, At, Id))
      return false;
    Owner = Platform::PProcessMark();
    Owner.Pid = static_cast<int>(Id);
    if (At == Entry.size())
      return true;
    // "-<n>" of older saves, "-<random letters>" of later ones, and the saver's mark after them.
    if (Entry[At] != '-' || At + 1 == Entry.size())
      return false;
    const std::size_t Letters = ++At;
    for (; At < Entry.size(); ++At)
      if (!std::isdigit(static_cast<unsigned char>(Entry[At])) &&
          !std::islower(static_cast<unsigned char>(Entry[At])))
        return false;
    if (Entry.size() > Letters + RandomLetters)
      (void)Platform::ReadProcessMarkName(Entry.substr(Letters + RandomLetters), Owner);
    return true;
  }
  if (!ReadProcessId(Entry, At, Id) || Entry.compare(At, std::string::npos, ".saving") != 0)
    return false;
  Owner = Platform::PProcessMark();
  Owner.Pid = static_cast<int>(Id);
  return true;
}

} // namespace

std::string FolderOf(const std::string &Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

std::string BaseNameOf(const std::string &Path) { return Path.substr(FolderOf(Path).size()); }

std::string NameWithExtension(const std::string &FileName, const std::string &Extension) {
  const std::size_t Slash = FileName.rfind('/');
  const std::size_t NameStart = Slash == std::string::npos ? 0 : Slash + 1;
  const std::string Name = FileName.substr(NameStart);
  if (Name.size() + Extension.size() <= NAME_MAX)
    return FileName + Extension;
  return FileName.substr(0, NameStart) + ShortenedName(Name, NAME_MAX - Extension.size()) +
         Extension;
}

std::string TemporaryStem(const std::string &Base) { return StemWithin(Base, TemporarySuffixRoom); }

bool IsTemporaryOf(const std::string &Entry, const std::string &Base,
                   Platform::PProcessMark &Owner) {
  if (IsTemporaryWithStem(Entry, TemporaryStem(Base), Owner))
    return true;
  const std::string Unmarked = StemWithin(Base, UnmarkedSuffixRoom);
  return Unmarked != TemporaryStem(Base) && IsTemporaryWithStem(Entry, Unmarked, Owner);
}

void ReleaseTemporaryName(const std::string &Name) {
  if (Name.empty())
    return;
  const std::lock_guard<std::mutex> Guard(LiveTemporariesLock());
  LiveTemporaries().erase(Name);
}

int MakeTemporary(const std::string &File, const std::function<int(const std::string &)> &Make,
                  std::string &Name) {
  for (int Tries = 0; Tries < 64; ++Tries) {
    Name = ClaimTemporaryName(File);
    const int Made = Make(Name);
    if (Made >= 0)
      return Made;
    const int Error = errno;
    ReleaseTemporaryName(Name);
    Name.clear();
    errno = Error;
    if (Error != EEXIST)
      return -1;
  }
  errno = EEXIST;
  return -1;
}

int CreateTemporary(const std::string &File, int Flags, mode_t Mode, std::string &Name) {
  return MakeTemporary(
      File,
      [Flags, Mode](const std::string &Candidate) {
        return ::open(Candidate.c_str(), Flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, Mode);
      },
      Name);
}

void SweepStaleTemporaries(const std::string &Folder, const std::string &Base, bool FileComplete,
                           const PFileReplacement::TCompleteCheck &Complete) {
  DIR *Entries = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (Entries == nullptr)
    return;
  const uid_t Me = ::geteuid();
  while (const dirent *Entry = ::readdir(Entries)) {
    Platform::PProcessMark Owner;
    if (!IsTemporaryOf(Entry->d_name, Base, Owner))
      continue;
    const std::string Name = Folder + Entry->d_name;
    // An ended process that its parent has not collected yet writes no more, nor does one that
    // ended before another was given its id: their temporaries are stale.
    if (Owner.Pid == ::getpid() ? IsLiveTemporary(Name) : Platform::ProcessAlive(Owner))
      continue;
    struct stat Info;
    if (::lstat(Name.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_uid != Me)
      continue;
    if (!FileComplete && CompletenessOf(Name, Complete, Me) == TCompleteness::Complete)
      continue;
    ::unlink(Name.c_str());
  }
  ::closedir(Entries);
}

} // namespace FileSaving
} // namespace RVL
