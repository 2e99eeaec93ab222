#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

// Links followed before a chain counts as a loop, as the system counts them.
constexpr int MostLinksFollowed = 40;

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

// The folder part of a path, with its slash; "" for a bare name.
std::string FolderOf(const std::string &Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

// The longest suffix a temporary's name adds to its stem: ".saving-", a process id (at most 7
// digits on Linux), "-" and the name's random letters.
constexpr std::size_t RandomLetters = 8;
constexpr std::size_t TemporarySuffixRoom = 16 + RandomLetters;

// What a temporary of the file named Base (without folders) is named after: Base itself where
// the temporary's name stays within the system's limit on names; else Base's first bytes and a
// hash of the whole name, so that the temporaries of each file still have names of their own.
std::string TemporaryStem(const std::string &Base) {
  if (Base.size() + TemporarySuffixRoom <= NAME_MAX)
    return Base;
  return ShortenedName(Base, NAME_MAX - TemporarySuffixRoom);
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

// Claims a new name of the form <folder>/<stem>.saving-<pid>-<random letters>, which nobody can
// guess and create first: the process id tells the sweep whose it is, the letters keep another
// user from taking the name ahead of the save.
std::string ClaimTemporaryName(const std::string &File) {
  static const char Letters[] = "0123456789abcdefghijklmnopqrstuv";
  const std::string Folder = FolderOf(File);
  const std::string Stem = Folder + TemporaryStem(File.substr(Folder.size())) + ".saving-" +
                           std::to_string(::getpid()) + "-";
  const std::lock_guard<std::mutex> Guard(LiveTemporariesLock());
  for (;;) {
    unsigned char Bytes[RandomLetters];
    FillRandom(Bytes, sizeof Bytes);
    std::string Name = Stem;
    for (const unsigned char Byte : Bytes)
      Name += Letters[Byte & 31];
    if (LiveTemporaries().insert(Name).second)
      return Name;
  }
}

void ReleaseTemporaryName(const std::string &Name) {
  if (Name.empty())
    return;
  const std::lock_guard<std::mutex> Guard(LiveTemporariesLock());
  LiveTemporaries().erase(Name);
}

// Makes a new file under a new temporary name of File with Make, which returns -1 with errno
// EEXIST where the name is taken (as open with O_CREAT | O_EXCL and link do); another name is
// tried then. Returns what Make returned, with Name holding the claimed name; -1 with errno set
// and Name empty when nothing was made.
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

// Opens a temporary file of File, created for this save alone and never through a link.
int CreateTemporary(const std::string &File, int Flags, mode_t Mode, std::string &Name) {
  return MakeTemporary(
      File,
      [Flags, Mode](const std::string &Candidate) {
        return ::open(Candidate.c_str(), Flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, Mode);
      },
      Name);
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

// Whether Entry is a temporary of a save of the file named Base, and of which process:
// "Base.saving-<pid>" or "Base.saving-<pid>-<n>", and "Base.<pid>.saving", the name the kernel's
// save once used.
bool IsTemporaryOf(const std::string &Entry, const std::string &Base, pid_t &Owner) {
  if (Entry.size() <= Base.size() + 1 || Entry.compare(0, Base.size(), Base) != 0 ||
      Entry[Base.size()] != '.')
    return false;
  std::size_t At = Base.size() + 1;
  static const std::string Saving = "saving-";
  if (Entry.compare(At, Saving.size(), Saving) == 0) {
    At += Saving.size();
    if (!ReadProcessId(Entry, At, Owner))
      return false;
    if (At == Entry.size())
      return true;
    // "-<n>" of older saves, "-<random letters>" of later ones.
    if (Entry[At] != '-' || At + 1 == Entry.size())
      return false;
    for (++At; At < Entry.size(); ++At)
      if (!std::isdigit(static_cast<unsigned char>(Entry[At])) &&
          !std::islower(static_cast<unsigned char>(Entry[At])))
        return false;
    return true;
  }
  return ReadProcessId(Entry, At, Owner) && Entry.compare(At, std::string::npos, ".saving") == 0;
}

// An ended process that its parent has not collected yet writes no more: its temporary is stale.
bool ProcessNotAlive(pid_t Id) { return !Platform::ProcessAlive(Id); }

// Opens Path for reading without following a link or waiting on a special file: a regular file
// (of Owner, where Owner is not -1), or -1.
int OpenRegular(const std::string &Path, uid_t Owner) {
  const int Descriptor =
      ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat Info;
  if (Descriptor >= 0 && (::fstat(Descriptor, &Info) != 0 || !S_ISREG(Info.st_mode) ||
                          (Owner != static_cast<uid_t>(-1) && Info.st_uid != Owner))) {
    ::close(Descriptor);
    return -1;
  }
  return Descriptor;
}

// Whether the file Path holds a complete version by Complete: 1 when it does (or without a
// check), 0 when it does not, -1 when it cannot be read.
int CompletenessOf(const std::string &Path, const PFileReplacement::TCompleteCheck &Complete,
                   uid_t Owner = static_cast<uid_t>(-1)) {
  const int Descriptor = OpenRegular(Path, Owner);
  if (Descriptor < 0)
    return -1;
  const int Result = !Complete || Complete(Descriptor) ? 1 : 0;
  ::close(Descriptor);
  return Result;
}

// Removes the temporaries that saves of Folder + Base by processes now gone left behind: this
// user's own alone, never a file another user put there, and never through a link. While the
// file itself is incomplete (FileComplete false), a complete one stays: it may be the only
// complete version left.
void SweepStaleTemporaries(const std::string &Folder, const std::string &Base, bool FileComplete,
                           const PFileReplacement::TCompleteCheck &Complete) {
  DIR *Entries = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (Entries == nullptr)
    return;
  const std::string Stem = TemporaryStem(Base);
  const uid_t Me = ::geteuid();
  while (const dirent *Entry = ::readdir(Entries)) {
    pid_t Owner = 0;
    if (!IsTemporaryOf(Entry->d_name, Stem, Owner))
      continue;
    const std::string Name = Folder + Entry->d_name;
    if (Owner == ::getpid() ? IsLiveTemporary(Name) : !ProcessNotAlive(Owner))
      continue;
    struct stat Info;
    if (::lstat(Name.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_uid != Me)
      continue;
    if (!FileComplete && CompletenessOf(Name, Complete, Me) == 1)
      continue;
    ::unlink(Name.c_str());
  }
  ::closedir(Entries);
}

// The name of the user of that id, or the id where it has none.
std::string UserNameOf(uid_t User) {
  const struct passwd *Entry = ::getpwuid(User);
  return Entry != nullptr ? std::string(Entry->pw_name) : std::to_string(User);
}

// Whether the link of status Link in the folder Folder may be followed by the kernel's
// protected_symlinks rule, here whatever the system's setting: the link is this user's, or the
// folder's owner's, or the folder is neither sticky nor writable by its group or others (nobody
// but its owner could have put a link there).
bool MayFollow(const std::string &Folder, const struct stat &Link) {
  if (Link.st_uid == ::geteuid())
    return true;
  struct stat Info;
  if (::stat(Folder.empty() ? "." : Folder.c_str(), &Info) != 0)
    return false;
  return Link.st_uid == Info.st_uid || (Info.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) == 0;
}

// Follows the symbolic links that name Path's last component, to the file they end at (which may
// not exist yet), each only where MayFollow allows. Returns false with errno set for a loop, an
// unreadable link or a link not followed (EPERM; Refusal, where given, then says whose link it is
// and where it leads: "x.rvl is a link of <user> to <target>").
bool FollowLinks(const std::string &Path, std::string &Resolved, std::string *Refusal = nullptr) {
  Resolved = Path;
  for (int Followed = 0;; ++Followed) {
    struct stat Info;
    if (::lstat(Resolved.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode))
      return true;
    if (Followed == MostLinksFollowed) {
      errno = ELOOP;
      return false;
    }
    std::string Link(PATH_MAX, '\0');
    const ssize_t Length = ::readlink(Resolved.c_str(), &Link[0], Link.size());
    if (Length < 0)
      return false;
    Link.resize(static_cast<std::size_t>(Length));
    if (!MayFollow(FolderOf(Resolved), Info)) {
      if (Refusal != nullptr)
        *Refusal = Resolved.substr(FolderOf(Resolved).size()) + " is a link of " +
                   UserNameOf(Info.st_uid) + " to " + Link;
      errno = EPERM;
      return false;
    }
    Resolved = !Link.empty() && Link[0] == '/' ? Link : FolderOf(Resolved) + Link;
  }
}

PFileIdentity IdentityOf(const struct stat &Info) {
  PFileIdentity Identity;
  Identity.Known = true;
  Identity.Device = static_cast<unsigned long long>(Info.st_dev);
  Identity.Inode = static_cast<unsigned long long>(Info.st_ino);
  Identity.Size = static_cast<long long>(Info.st_size);
  Identity.ModifiedNs = static_cast<long long>(Info.st_mtim.tv_sec) * 1000000000LL +
                        static_cast<long long>(Info.st_mtim.tv_nsec);
  return Identity;
}

// ---- One writer at a time

// A save's lock covers the bytes below OwnerArea, which any other program's lock of the whole
// file meets; past it, each save locks one byte more, at OwnerArea + (user id << 22) + process
// id, which tells a waiting save who holds the file (F_OFD_GETLK gives no process id of an
// open-file-description lock). Process ids stay below 2^22 on Linux.
constexpr off_t OwnerArea = static_cast<off_t>(1) << 62;
constexpr int ProcessIdBits = 22;

int LockCall(int Descriptor, int Command, struct flock *Lock) {
  const auto &Hook = PFileReplacement::Hooks().Lock;
  for (;;) {
    const int Result = Hook ? Hook(Descriptor, Command, Lock) : ::fcntl(Descriptor, Command, Lock);
    if (Result == 0 || errno != EINTR)
      return Result;
  }
}

struct flock WriteLock(off_t Start, off_t Length) {
  struct flock Lock {};
  Lock.l_type = F_WRLCK;
  Lock.l_whence = SEEK_SET;
  Lock.l_start = Start;
  Lock.l_len = Length;
  return Lock;
}

// Takes the save's lock on the file open (for writing) as Descriptor: 1 when taken, 0 while
// another holds it, -1 with errno where the file system takes no such lock.
int TryLock(int Descriptor) {
  struct flock Lock = WriteLock(0, OwnerArea);
  if (LockCall(Descriptor, F_OFD_SETLK, &Lock) != 0)
    return errno == EAGAIN || errno == EACCES ? 0 : -1;
  const off_t Owner = OwnerArea + (static_cast<off_t>(::geteuid()) << ProcessIdBits) +
                      static_cast<off_t>(::getpid());
  struct flock Mark = WriteLock(Owner, 1);
  // The mark only names the saver to another one: the save goes on without it.
  (void)LockCall(Descriptor, F_OFD_SETLK, &Mark);
  return 1;
}

std::string SaverText(uid_t User, long Process) {
  return UserNameOf(User) + " (process " + std::to_string(Process) + ")";
}

// Who holds the lock on the file open as Descriptor, by the mark of its save: "B (process
// 4242)"; "another program" where it is not a save's lock; "" where nobody holds it.
std::string LockHolder(int Descriptor) {
  struct flock Mark = WriteLock(OwnerArea, 0);
  if (LockCall(Descriptor, F_OFD_GETLK, &Mark) != 0 || Mark.l_type == F_UNLCK) {
    struct flock Whole = WriteLock(0, OwnerArea);
    if (LockCall(Descriptor, F_OFD_GETLK, &Whole) != 0 || Whole.l_type == F_UNLCK)
      return std::string();
    return "another program";
  }
  if (Mark.l_start < OwnerArea)
    return "another program";
  const off_t Code = Mark.l_start - OwnerArea;
  return SaverText(static_cast<uid_t>(Code >> ProcessIdBits),
                   static_cast<long>(Code & ((static_cast<off_t>(1) << ProcessIdBits) - 1)));
}

// The name of the lock file of File where its file system takes no locks: "<file>.lock", cut
// as a long backup name is.
std::string LockFileName(const std::string &File);

std::string HostName() {
  char Name[256] = {};
  if (::gethostname(Name, sizeof Name - 1) != 0)
    return std::string();
  return Name;
}

bool MayAccess(uid_t User, const struct stat &File, acl_t Acl, acl_perm_t Permission);

// Where the file of status File takes no locks: makes its lock file Name, holding this
// process's id, user and host. True when the save may go on: Made is the lock file made (-1
// where the name holds a stale lock another user's folder keeps, or a file that no saver of the
// file made); false while a live save holds it, Holder naming it.
bool TryLockFile(const std::string &Name, const struct stat &File, int &Made, std::string &Holder) {
  Made = -1;
  for (int Tries = 0; Tries < 4; ++Tries) {
    const int Descriptor =
        ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (Descriptor >= 0) {
      const std::string Record =
          std::to_string(::getpid()) + " " + std::to_string(::geteuid()) + " " + HostName() + "\n";
      (void)!::write(Descriptor, Record.data(), Record.size());
      Made = Descriptor;
      return true;
    }
    if (errno != EEXIST)
      return true;
    const int Old = ::open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat Info;
    char Bytes[320] = {};
    const bool Read = Old >= 0 && ::fstat(Old, &Info) == 0 && S_ISREG(Info.st_mode) &&
                      ::pread(Old, Bytes, sizeof Bytes - 1, 0) > 0;
    if (Old >= 0)
      ::close(Old);
    long Process = 0;
    unsigned long User = 0;
    char Host[256] = {};
    // A file that no one who may write the file made says nothing of a save.
    if (!Read || std::sscanf(Bytes, "%ld %lu %255s", &Process, &User, Host) < 2 ||
        User != Info.st_uid || !MayAccess(Info.st_uid, File, nullptr, ACL_WRITE))
      return true;
    if (Host == HostName() && !Platform::ProcessAlive(static_cast<int>(Process))) {
      // Stale: this user's goes; another user's, which a sticky folder keeps, is passed over.
      if (Info.st_uid == ::geteuid() && ::unlink(Name.c_str()) == 0)
        continue;
      return true;
    }
    Holder =
        SaverText(Info.st_uid, Process) + (Host == HostName() ? "" : std::string(" on ") + Host);
    return false;
  }
  return true;
}

int SyncDescriptor(int Descriptor) {
  const PFileReplacement::THooks &Hooks = PFileReplacement::Hooks();
  return Hooks.Sync ? Hooks.Sync(Descriptor) : ::fsync(Descriptor);
}

void ReportStepDone(const char *Step) {
  const PFileReplacement::THooks &Hooks = PFileReplacement::Hooks();
  if (Hooks.AfterStep)
    Hooks.AfterStep(Step);
}

// The mode a new file that will hold a file's content is created with: readable and writable by
// its owner alone, until it has the file's group.
constexpr mode_t PrivateMode = S_IRUSR | S_IWUSR;

// What libattr's copy of extended attributes reports: the first failure other than a file system
// that takes no attributes of a kind. The context comes first, so that the copy's callback finds
// the record from the context it is given.
struct TAttributeCopy {
  error_context Context{&TAttributeCopy::Note, nullptr, nullptr};
  int Error = 0;

  static void Note(error_context *Context, const char *, ...) {
    const int Reason = errno;
    TAttributeCopy &Copy = *reinterpret_cast<TAttributeCopy *>(Context);
    if (Copy.Error == 0 && Reason != ENOTSUP && Reason != ENOSYS)
      Copy.Error = Reason;
  }
};

bool IsSecurityAttribute(const char *Name) { return std::strncmp(Name, "security.", 9) == 0; }

// Which attributes are copied: those the system's list (/etc/xattr.conf) lets through, which
// leaves out the ACL (set on its own, below) and what only the kernel may write.
int CopiedStrictly(const char *Name, error_context *Context) {
  return attr_copy_action(Name, Context) == 0 && !IsSecurityAttribute(Name);
}
int CopiedWhereAllowed(const char *Name, error_context *Context) {
  return attr_copy_action(Name, Context) == 0 && IsSecurityAttribute(Name);
}

// Copies the extended attributes of From (read through FromDescriptor, or by name where it could
// not be opened) to the file To, open as ToDescriptor. Every attribute kept, or false with errno
// set; a file system that takes none is no failure. The security namespace (security labels,
// file capabilities) takes privileges a user may lack, and a new file gets a label of its own:
// those are copied where the system allows.
bool CopyAttributes(const std::string &From, int FromDescriptor, const std::string &To,
                    int ToDescriptor) {
  auto Copy = [&](int (*Check)(const char *, error_context *), TAttributeCopy &Record) {
    return FromDescriptor >= 0 ? attr_copy_fd(From.c_str(), FromDescriptor, To.c_str(),
                                              ToDescriptor, Check, &Record.Context)
                               : attr_copy_file(From.c_str(), To.c_str(), Check, &Record.Context);
  };
  TAttributeCopy Lenient;
  (void)Copy(CopiedWhereAllowed, Lenient);
  TAttributeCopy Strict;
  if (Copy(CopiedStrictly, Strict) == 0 || Strict.Error == 0)
    return true;
  errno = Strict.Error;
  return false;
}

// An ACL, freed when it goes.
struct TAclHolder {
  acl_t Acl;
  ~TAclHolder() {
    if (Acl != nullptr)
      acl_free(Acl);
  }
};

// Whether Permission (ACL_READ or ACL_WRITE) is among the entry's.
bool EntryGrants(acl_entry_t Entry, acl_perm_t Permission) {
  acl_permset_t Permissions;
  return acl_get_permset(Entry, &Permissions) == 0 && acl_get_perm(Permissions, Permission) == 1;
}

// The groups the user is in: the user's own and the others the system lists; empty for a user
// the system does not know.
std::vector<gid_t> GroupsOf(uid_t User) {
  const struct passwd *Entry = ::getpwuid(User);
  if (Entry == nullptr)
    return {};
  const std::string Name = Entry->pw_name;
  const gid_t Own = Entry->pw_gid;
  int Count = 64;
  std::vector<gid_t> Groups(static_cast<std::size_t>(Count));
  if (::getgrouplist(Name.c_str(), Own, Groups.data(), &Count) < 0) {
    Groups.resize(static_cast<std::size_t>(Count));
    if (::getgrouplist(Name.c_str(), Own, Groups.data(), &Count) < 0)
      return {Own};
  }
  Groups.resize(static_cast<std::size_t>(Count));
  return Groups;
}

// Whether the user may read or write (Permission: ACL_READ, ACL_WRITE) the file of status File
// whose access ACL is Acl (null: its mode alone), as the system decides it: the superuser may;
// its owner by the owner's bits; a user named in the ACL by that entry within the mask; a member
// of the file's group or of a group the ACL names by those entries within the mask (any of them
// granting it); anyone else by the others' bits.
bool MayAccess(uid_t User, const struct stat &File, acl_t Acl, acl_perm_t Permission) {
  const mode_t Bits = Permission == ACL_READ ? 4 : 2;
  if (User == 0)
    return true;
  if (User == File.st_uid)
    return (File.st_mode & (Bits << 6)) != 0;
  const std::vector<gid_t> Groups = GroupsOf(User);
  auto InGroup = [&Groups](gid_t Group) {
    return std::find(Groups.begin(), Groups.end(), Group) != Groups.end();
  };
  if (Acl == nullptr || acl_equiv_mode(Acl, nullptr) == 0) {
    if (InGroup(File.st_gid))
      return (File.st_mode & (Bits << 3)) != 0;
    return (File.st_mode & Bits) != 0;
  }
  bool Masked = true, Named = false, NamedGrants = false, Grouped = false, GroupGrants = false;
  acl_entry_t Entry;
  for (int Which = ACL_FIRST_ENTRY; acl_get_entry(Acl, Which, &Entry) == 1;
       Which = ACL_NEXT_ENTRY) {
    acl_tag_t Tag;
    if (acl_get_tag_type(Entry, &Tag) != 0)
      return false;
    if (Tag == ACL_MASK) {
      Masked = EntryGrants(Entry, Permission);
      continue;
    }
    if (Tag != ACL_USER && Tag != ACL_GROUP && Tag != ACL_GROUP_OBJ)
      continue;
    bool Matches = Tag == ACL_GROUP_OBJ && InGroup(File.st_gid);
    if (Tag != ACL_GROUP_OBJ) {
      void *Qualifier = acl_get_qualifier(Entry);
      if (Qualifier == nullptr)
        return false;
      Matches = Tag == ACL_USER ? *static_cast<uid_t *>(Qualifier) == User
                                : InGroup(*static_cast<gid_t *>(Qualifier));
      acl_free(Qualifier);
    }
    if (!Matches)
      continue;
    if (Tag == ACL_USER) {
      Named = true;
      NamedGrants = EntryGrants(Entry, Permission);
    } else {
      Grouped = true;
      GroupGrants = GroupGrants || EntryGrants(Entry, Permission);
    }
  }
  if (Named)
    return NamedGrants && Masked;
  if (Grouped)
    return GroupGrants && Masked;
  return (File.st_mode & Bits) != 0;
}

// Gives the owner of a file (Owner) the right to read a copy of it that another user's save
// makes (a backup, the previous content kept while the file is written in place, the new content
// itself), to be given Acl (taken from the file: its owner's entry is the saver's): an entry
// user:<Owner>:r--, with writing where the file's owner may write the file (Mode, the file's),
// so that the owner can read the copy and be offered it after a save that stopped, and write it
// as he writes the file. The mask is opened to those permissions only where that lets nobody
// else do more: where it cannot be opened to writing, the entry grants reading alone; where not
// to reading, nothing is added, and the owner reaches the copy as its group and mode let him.
void LetOwnerRead(acl_t &Acl, uid_t Owner, mode_t Mode) {
  std::vector<acl_perm_t> Grants{ACL_READ};
  if ((Mode & S_IWUSR) != 0)
    Grants.push_back(ACL_WRITE);
  acl_entry_t Entry, Named = nullptr, Mask = nullptr;
  // What the group's entry grants, which a mask made here keeps; what the entries that a mask
  // limits grant besides the owner's.
  std::vector<acl_perm_t> Grouped, Limited;
  for (int Which = ACL_FIRST_ENTRY; acl_get_entry(Acl, Which, &Entry) == 1;
       Which = ACL_NEXT_ENTRY) {
    acl_tag_t Tag;
    if (acl_get_tag_type(Entry, &Tag) != 0)
      return;
    if (Tag == ACL_MASK) {
      Mask = Entry;
      continue;
    }
    if (Tag != ACL_GROUP_OBJ && Tag != ACL_USER && Tag != ACL_GROUP)
      continue;
    if (Tag == ACL_USER) {
      void *Qualifier = acl_get_qualifier(Entry);
      if (Qualifier == nullptr)
        return;
      const bool Ours = *static_cast<uid_t *>(Qualifier) == Owner;
      acl_free(Qualifier);
      if (Ours) {
        Named = Entry;
        continue;
      }
    }
    for (const acl_perm_t Each : {ACL_READ, ACL_WRITE, ACL_EXECUTE})
      if (EntryGrants(Entry, Each)) {
        Limited.push_back(Each);
        if (Tag == ACL_GROUP_OBJ)
          Grouped.push_back(Each);
      }
  }
  if (Mask != nullptr) {
    auto Widens = [&](acl_perm_t Each) {
      return !EntryGrants(Mask, Each) &&
             std::find(Limited.begin(), Limited.end(), Each) != Limited.end();
    };
    if (Widens(ACL_READ))
      return;
    Grants.erase(std::remove_if(Grants.begin(), Grants.end(), Widens), Grants.end());
  }
  acl_permset_t Permissions;
  if (Named == nullptr &&
      (acl_create_entry(&Acl, &Named) != 0 || acl_set_tag_type(Named, ACL_USER) != 0 ||
       acl_set_qualifier(Named, &Owner) != 0))
    return;
  if (acl_get_permset(Named, &Permissions) != 0)
    return;
  for (const acl_perm_t Each : Grants)
    acl_add_perm(Permissions, Each);
  if (acl_set_permset(Named, Permissions) != 0)
    return;
  if (Mask == nullptr) {
    // A minimal ACL's group permission bits are its group's entry; the mask that a named entry
    // needs keeps them.
    if (acl_create_entry(&Acl, &Mask) != 0 || acl_set_tag_type(Mask, ACL_MASK) != 0 ||
        acl_get_permset(Mask, &Permissions) != 0 || acl_clear_perms(Permissions) != 0)
      return;
    for (const acl_perm_t Each : Grouped)
      acl_add_perm(Permissions, Each);
  } else if (acl_get_permset(Mask, &Permissions) != 0) {
    return;
  }
  for (const acl_perm_t Each : Grants)
    acl_add_perm(Permissions, Each);
  acl_set_permset(Mask, Permissions);
}

// Whether the ACL names no one but the file's owner (Owner), as LetOwnerRead names him.
bool NamesOnlyTheOwner(acl_t Acl, uid_t Owner) {
  acl_entry_t Entry;
  for (int Which = ACL_FIRST_ENTRY; acl_get_entry(Acl, Which, &Entry) == 1;
       Which = ACL_NEXT_ENTRY) {
    acl_tag_t Tag;
    if (acl_get_tag_type(Entry, &Tag) != 0 || Tag == ACL_GROUP)
      return false;
    if (Tag != ACL_USER)
      continue;
    void *Qualifier = acl_get_qualifier(Entry);
    const bool Ours = Qualifier != nullptr && *static_cast<uid_t *>(Qualifier) == Owner;
    if (Qualifier != nullptr)
      acl_free(Qualifier);
    if (!Ours)
      return false;
  }
  return true;
}

// Gives a new file, created with PrivateMode, the protections of the file it stands for:
// - its owner and group, where the system allows (the superuser: both; a member of the group:
//   the group). Where the group cannot be kept, the new file is in the group its maker's files
//   go to, which was never given the content: the owning group's permissions (and set-group-ID)
//   are dropped then, and nothing else is;
// - its extended attributes;
// - its access ACL, entry by entry, so that named users and groups keep what they had (a deny
//   too) and the mask stays the mask. A file without an extended ACL gets its minimal ACL, its
//   mode, in place of what the folder's default ACL gave the new file. A new file that is not
//   its owner's (another user's save made it) names the file's owner, who may read it
//   (LetOwnerRead). Where the file system has no ACLs, the file's mode;
// - its set-user-ID, set-group-ID and sticky bits.
// From is the original's name, FromDescriptor the original open for reading (-1 where it could
// not be opened), Original its status; To and Descriptor the new file's name and descriptor.
bool TakeProtections(const std::string &From, int FromDescriptor, const struct stat &Original,
                     const std::string &To, int Descriptor) {
  struct stat Info;
  if (::fstat(Descriptor, &Info) != 0)
    return false;
  if ((Info.st_uid != Original.st_uid || Info.st_gid != Original.st_gid) &&
      ::fchown(Descriptor, Original.st_uid, Original.st_gid) != 0 &&
      ::fchown(Descriptor, static_cast<uid_t>(-1), Original.st_gid) != 0) {
    // Neither is allowed: the new file belongs to this user, as any file the user makes.
  }
  if (::fstat(Descriptor, &Info) != 0)
    return false;
  const bool GroupKept = Info.st_gid == Original.st_gid;
  // After the change of owner, which clears file capabilities.
  if (!CopyAttributes(From, FromDescriptor, To, Descriptor))
    return false;

  mode_t Mode = Original.st_mode & 07777;
  if (!GroupKept)
    Mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
  // A copy that is not its owner's would be a set-ID program of the one who saved it.
  if (Info.st_uid != Original.st_uid)
    Mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  TAclHolder Acl{FromDescriptor >= 0 ? acl_get_fd(FromDescriptor)
                                     : acl_get_file(From.c_str(), ACL_TYPE_ACCESS)};
  if (Acl.Acl == nullptr && errno != ENOTSUP && errno != ENOSYS)
    return false;
  const bool Extended = Acl.Acl != nullptr && acl_equiv_mode(Acl.Acl, nullptr) != 0;
  if (Acl.Acl != nullptr) {
    if (!GroupKept) {
      acl_entry_t Entry;
      for (int Which = ACL_FIRST_ENTRY; acl_get_entry(Acl.Acl, Which, &Entry) == 1;
           Which = ACL_NEXT_ENTRY) {
        acl_tag_t Tag;
        acl_permset_t Permissions;
        if (acl_get_tag_type(Entry, &Tag) == 0 && Tag == ACL_GROUP_OBJ &&
            (acl_get_permset(Entry, &Permissions) != 0 || acl_clear_perms(Permissions) != 0 ||
             acl_set_permset(Entry, Permissions) != 0))
          return false;
      }
    }
    if (Info.st_uid != Original.st_uid && Original.st_uid != 0)
      LetOwnerRead(Acl.Acl, Original.st_uid, Original.st_mode);
    if (acl_set_fd(Descriptor, Acl.Acl) == 0) {
      // The ACL set the permission bits (the group's are its mask): only the others remain.
      if (::fstat(Descriptor, &Info) != 0)
        return false;
      Mode = (Info.st_mode & 0777) | (Mode & 07000);
    } else if ((errno != ENOTSUP && errno != ENOSYS) || Extended) {
      // An extended ACL that cannot be set is not replaced by a mode that would open the file
      // to its group.
      return false;
    }
  }
  return ::fchmod(Descriptor, Mode) == 0;
}

// Closes a descriptor, keeping errno when it was set before.
void CloseQuietly(int Descriptor) {
  const int Saved = errno;
  ::close(Descriptor);
  errno = Saved;
}

// Writes Bytes whole into Descriptor, at its file offset or, where At is not -1, from the offset
// At on (pwrite, which leaves the file offset as it was); false with errno set.
bool WriteAll(int Descriptor, const char *Bytes, std::size_t Size, off_t At = -1) {
  while (Size > 0) {
    const ssize_t Written =
        At < 0 ? ::write(Descriptor, Bytes, Size) : ::pwrite(Descriptor, Bytes, Size, At);
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0) {
      if (Written == 0)
        errno = EIO;
      return false;
    }
    Bytes += Written;
    Size -= static_cast<std::size_t>(Written);
    if (At >= 0)
      At += Written;
  }
  return true;
}

} // namespace

// A stream buffer that writes into a file descriptor and keeps the error number of the first
// write that failed; after it, every write fails. Outside the file's anonymous namespace because
// the replacement's state, which has external linkage, holds one.
class TReplacementBuffer : public std::streambuf {
public:
  TReplacementBuffer() { setp(FBytes, FBytes + sizeof FBytes); }
  void Attach(int Descriptor) { FDescriptor = Descriptor; }
  int Error() const { return FError; }

protected:
  int_type overflow(int_type Char) override {
    if (!Drain())
      return traits_type::eof();
    if (!traits_type::eq_int_type(Char, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(Char);
      pbump(1);
    }
    return traits_type::not_eof(Char);
  }
  int sync() override { return Drain() ? 0 : -1; }
  // The scene writer patches chunk sizes it wrote before: what is buffered goes first, then the
  // file's own position moves.
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Direction,
                   std::ios_base::openmode Which) override {
    if ((Which & std::ios_base::out) == 0 || !Drain())
      return pos_type(off_type(-1));
    const int Whence = Direction == std::ios_base::beg   ? SEEK_SET
                       : Direction == std::ios_base::cur ? SEEK_CUR
                                                         : SEEK_END;
    const off_t At = ::lseek(FDescriptor, static_cast<off_t>(Offset), Whence);
    return At < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(At));
  }
  pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override {
    return seekoff(off_type(Position), std::ios_base::beg, Which);
  }

private:
  bool Drain() {
    if (FError == 0 && FDescriptor >= 0 &&
        !WriteAll(FDescriptor, pbase(), static_cast<std::size_t>(pptr() - pbase())))
      FError = errno;
    setp(FBytes, FBytes + sizeof FBytes);
    return FError == 0 && FDescriptor >= 0;
  }

  char FBytes[65536];
  int FDescriptor = -1;
  int FError = 0;
};

namespace {

// A write by a user without the privilege to keep them clears a file's set-user-ID and
// set-group-ID bits, so they are given back once the bytes are written. Mode is what the file
// had before.
bool KeepSetIdBits(int Descriptor, mode_t Mode) {
  struct stat Info;
  if (::fstat(Descriptor, &Info) != 0)
    return false;
  if ((Info.st_mode & 07777) == (Mode & 07777))
    return true;
  return ::fchmod(Descriptor, Mode & 07777) == 0;
}

// Whether this user could remove again a second name of a file of the given owner made in
// Folder: in a sticky folder only the file's owner, the folder's and the superuser can.
bool LinkRemovable(const std::string &Folder, uid_t Owner) {
  struct stat Info;
  if (::stat(Folder.empty() ? "." : Folder.c_str(), &Info) != 0)
    return false;
  const uid_t Me = ::geteuid();
  return (Info.st_mode & S_ISVTX) == 0 || Me == 0 || Me == Owner || Me == Info.st_uid;
}

// The first bytes of a file written in place, which are cleared before and written after all
// others: a signature there is missing at every moment the file holds neither content whole.
// One sector, which the disk writes whole.
constexpr off_t HeadBytes = 512;

// Writes Size bytes of From at Offset over To at the same offset. False with errno set.
bool CopyRange(int From, int To, off_t Offset, off_t Size) {
  char Bytes[65536];
  while (Size > 0) {
    const ssize_t Read =
        ::pread(From, Bytes, static_cast<std::size_t>(std::min<off_t>(Size, sizeof Bytes)), Offset);
    if (Read < 0 && errno == EINTR)
      continue;
    if (Read <= 0) {
      if (Read == 0)
        errno = EIO;
      return false;
    }
    if (!WriteAll(To, Bytes, static_cast<std::size_t>(Read), Offset))
      return false;
    Offset += Read;
    Size -= Read;
  }
  return true;
}

// Writes the whole of the file open as From over the file open as To and cuts To to that length,
// synced. The first HeadBytes of To are cleared (and synced) first and written last, so that
// between the two To lacks its head. False with errno set. Step, when given, is told once the
// head is cleared: from then on To holds neither its old content nor the new one.
bool OverwriteWith(int From, int To, const char *Step) {
  struct stat Source, Target;
  if (::fstat(From, &Source) != 0 || ::fstat(To, &Target) != 0)
    return false;
  const off_t Size = Source.st_size;
  const off_t Head = std::min(Size, HeadBytes);
  const off_t Cleared = std::min(Target.st_size, HeadBytes);
  if (Cleared > 0) {
    static const char Zeros[HeadBytes] = {};
    if (::pwrite(To, Zeros, static_cast<std::size_t>(Cleared), 0) != Cleared)
      return false;
    if (SyncDescriptor(To) != 0)
      return false;
  }
  if (Step != nullptr)
    ReportStepDone(Step);
  if (!CopyRange(From, To, Head, Size - Head) || ::ftruncate(To, Size) != 0 ||
      SyncDescriptor(To) != 0)
    return false;
  return CopyRange(From, To, 0, Head) && SyncDescriptor(To) == 0;
}

// Puts the names in the folder of File on the disk, so that a rename or a new name lasts.
void SyncFolderOf(const std::string &File) {
  const std::string Folder = FolderOf(File);
  const int Descriptor =
      ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Descriptor >= 0) {
    (void)SyncDescriptor(Descriptor);
    ::close(Descriptor);
  }
}

// Copies the file From into a new temporary of From, named in To, with From's protections
// (TakeProtections), synced to disk. False with errno set; nothing of the copy is left then.
bool CopyFile(const std::string &From, std::string &To) {
  const int Source = ::open(From.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Source < 0)
    return false;
  struct stat Info;
  const int Copy =
      ::fstat(Source, &Info) == 0 ? CreateTemporary(From, O_WRONLY, PrivateMode, To) : -1;
  if (Copy < 0) {
    CloseQuietly(Source);
    return false;
  }
  ReportStepDone("opened");
  bool Done = TakeProtections(From, Source, Info, To, Copy);
  struct stat Protected;
  Done = Done && ::fstat(Copy, &Protected) == 0;
  char Bytes[65536];
  while (Done) {
    const ssize_t Read = ::read(Source, Bytes, sizeof Bytes);
    if (Read < 0 && errno == EINTR)
      continue;
    if (Read <= 0) {
      Done = Read == 0;
      break;
    }
    Done = WriteAll(Copy, Bytes, static_cast<std::size_t>(Read));
  }
  Done = Done && KeepSetIdBits(Copy, Protected.st_mode) && SyncDescriptor(Copy) == 0;
  CloseQuietly(Source);
  if (::close(Copy) != 0)
    Done = false;
  if (!Done) {
    const int Saved = errno;
    ::unlink(To.c_str());
    ReleaseTemporaryName(To);
    To.clear();
    errno = Saved;
  }
  return Done;
}

// The name without its folders.
std::string BaseNameOf(const std::string &Path) { return Path.substr(FolderOf(Path).size()); }

// Whose files beside a file a save or an open of it may take for its own (its backups, the copy
// and the new content of a save that was stopped): this user's, the file's owner's, and those of
// anyone who may write the file, who could as well have put that content in the file itself. A
// file of anyone else beside it, whatever its name, may have been put there to be opened or kept
// in the file's place: it counts for nothing. Without the file, this user's alone.
class TTrustedOwners {
public:
  explicit TTrustedOwners(const std::string &File) {
    FExists = ::stat(File.c_str(), &FInfo) == 0;
    if (FExists)
      FAcl.Acl = acl_get_file(File.c_str(), ACL_TYPE_ACCESS);
  }
  TTrustedOwners(const TTrustedOwners &) = delete;
  TTrustedOwners &operator=(const TTrustedOwners &) = delete;

  bool operator()(uid_t Owner) const {
    return Owner == ::geteuid() ||
           (FExists && (Owner == FInfo.st_uid || MayAccess(Owner, FInfo, FAcl.Acl, ACL_WRITE)));
  }

private:
  struct stat FInfo {};
  bool FExists = false;
  TAclHolder FAcl{nullptr};
};

// Whether Path is a regular file of a trusted owner (Trusted) that holds a complete version by
// Complete: 1 when it does, 0 when it does not, -1 when it is not such a file or cannot be read.
// Found, when given, is told the status of a file of a trusted owner.
int TrustedCompletenessOf(const std::string &Path, const PFileReplacement::TCompleteCheck &Complete,
                          const TTrustedOwners &Trusted, struct stat *Found = nullptr) {
  const int Descriptor = OpenRegular(Path, static_cast<uid_t>(-1));
  if (Descriptor < 0)
    return -1;
  struct stat Info;
  int Result = -1;
  if (::fstat(Descriptor, &Info) == 0 && Trusted(Info.st_uid)) {
    Result = !Complete || Complete(Descriptor) ? 1 : 0;
    if (Found != nullptr)
      *Found = Info;
  }
  ::close(Descriptor);
  return Result;
}

// File's name followed by Extension, cut where it would pass the system's limit on names: on a
// whole UTF-8 character, followed by "~" and a hash of the whole name before Extension.
std::string NameWithExtension(const std::string &FileName, const std::string &Extension) {
  const std::size_t Slash = FileName.rfind('/');
  const std::size_t NameStart = Slash == std::string::npos ? 0 : Slash + 1;
  const std::string Name = FileName.substr(NameStart);
  if (Name.size() + Extension.size() <= NAME_MAX)
    return FileName + Extension;
  return FileName.substr(0, NameStart) + ShortenedName(Name, NAME_MAX - Extension.size()) +
         Extension;
}

std::string LockFileName(const std::string &File) { return NameWithExtension(File, ".lock"); }

} // namespace

std::string RVLBackupFileName(const std::string &FileName) {
  // The whole name, extension and all, is kept: "scene.rvl" and "scene.pov" have backups of
  // their own, and neither is ever "scene.bak", a name the user may have given another file.
  return NameWithExtension(FileName, ".bak");
}

bool PFileIdentity::operator==(const PFileIdentity &Other) const {
  return Known == Other.Known && Device == Other.Device && Inode == Other.Inode &&
         Size == Other.Size && ModifiedNs == Other.ModifiedNs;
}

PFileIdentity RVLFileIdentity(const std::string &FileName) {
  std::string File;
  struct stat Info;
  if (!FollowLinks(FileName, File) || ::stat(File.c_str(), &Info) != 0)
    return PFileIdentity();
  return IdentityOf(Info);
}

std::string RVLCompleteVersionBeside(const std::string &FileName,
                                     const PFileReplacement::TCompleteCheck &Complete) {
  std::string File;
  if (!FollowLinks(FileName, File))
    return std::string();
  const std::string Folder = FolderOf(File);
  std::vector<std::string> Candidates;
  const std::string Backup = RVLBackupFileName(File);
  Candidates.push_back(Backup);
  for (int N = 2; N <= 9; ++N)
    Candidates.push_back(Backup + "-" + std::to_string(N));
  if (DIR *Entries = ::opendir(Folder.empty() ? "." : Folder.c_str())) {
    const std::string Stem = TemporaryStem(File.substr(Folder.size()));
    while (const dirent *Entry = ::readdir(Entries)) {
      pid_t Owner = 0;
      if (IsTemporaryOf(Entry->d_name, Stem, Owner))
        Candidates.push_back(Folder + Entry->d_name);
    }
    ::closedir(Entries);
  }
  // Only files of the users the file trusts, never one that another user could have put there
  // to be opened in its place, however new it says it is.
  const TTrustedOwners Trusted(File);
  std::string Newest;
  struct timespec NewestTime {};
  for (const std::string &Candidate : Candidates) {
    struct stat Info;
    if (TrustedCompletenessOf(Candidate, Complete, Trusted, &Info) == 1 &&
        (Newest.empty() || Info.st_mtim.tv_sec > NewestTime.tv_sec ||
         (Info.st_mtim.tv_sec == NewestTime.tv_sec && Info.st_mtim.tv_nsec > NewestTime.tv_nsec))) {
      Newest = Candidate;
      NewestTime = Info.st_mtim;
    }
  }
  return Newest;
}

bool RVLIsCompleteScriptFile(int Descriptor) {
  char Head[HeadBytes];
  ssize_t Read;
  do
    Read = ::pread(Descriptor, Head, sizeof Head, 0);
  while (Read < 0 && errno == EINTR);
  if (Read < 0)
    return false;
  return Read == 0 || std::any_of(Head, Head + Read, [](char Byte) { return Byte != '\0'; });
}

std::string RVLCompleteVersionQuestion(const std::string &FileName, const std::string &Version) {
  const std::string Name = BaseNameOf(Version);
  std::string Whose;
  struct stat Info;
  if (::lstat(Version.c_str(), &Info) == 0 && Info.st_uid != ::geteuid()) {
    const struct passwd *Owner = ::getpwuid(Info.st_uid);
    Whose = " (a file of user " +
            (Owner != nullptr ? std::string(Owner->pw_name) : std::to_string(Info.st_uid)) + ")";
  }
  return "The file " + BaseNameOf(FileName) + " is incomplete or damaged. Its last complete " +
         "version is " + Name + Whose + ", beside it.\nOpen " + Name + "?";
}

struct PFileReplacement::TState {
  TState() : Out(&Buffer) {}

  // Fails with the given step and error number, removing the temporaries.
  bool Fail(TFailure Step, int Error) {
    Failure = Step;
    ErrorNumber = Error;
    Discard();
    return false;
  }
  // Closes and removes the temporary, if there is one, gives its name up, and lets the next
  // save of the file go.
  void Discard() {
    if (Descriptor >= 0)
      CloseQuietly(Descriptor);
    Descriptor = -1;
    Buffer.Attach(-1);
    if (!Temporary.empty()) {
      const int Saved = errno;
      ::unlink(Temporary.c_str());
      errno = Saved;
      ReleaseTemporaryName(Temporary);
      Temporary.clear();
    }
    Unlock();
  }
  // Lets the next save of the file go: the locks go with their descriptors, the lock file made
  // goes where it is still this save's.
  void Unlock() {
    for (int *Held : {&Locked, &TemporaryLock})
      if (*Held >= 0) {
        CloseQuietly(*Held);
        *Held = -1;
      }
    if (LockFile < 0)
      return;
    struct stat Made, Named;
    const int Saved = errno;
    if (::fstat(LockFile, &Made) == 0 && ::lstat(LockFileName(Target).c_str(), &Named) == 0 &&
        Made.st_ino == Named.st_ino && Made.st_dev == Named.st_dev)
      ::unlink(LockFileName(Target).c_str());
    ::close(LockFile);
    LockFile = -1;
    errno = Saved;
  }
  // Keeps the old file under its backup name, replacing an older backup only once the new one
  // is complete. The backup is a second name of the old file where that name could be removed
  // again should the save fail (in a sticky folder a link to another user's file could not be),
  // and where the file is not to be written in place (the backup would change with it); a copy
  // otherwise. A file that is not complete never goes over a complete backup (one of a user
  // TTrustedOwners trusts: another's is no version of the file). Where the older
  // backup cannot be replaced, it is written in place or the backup goes under another name
  // (KeepElsewhere), and where neither can be, there is none: the save goes on. BackupName is
  // where the old file went, Note why not under its own name. False with errno set only where
  // no copy of the old file could be made.
  bool MakeBackup(bool CopyOnly) {
    const std::string Backup = RVLBackupFileName(Target);
    const THooks &Seams = Hooks();
    std::string Staged;
    bool Made = false;
    if (!CopyOnly && LinkRemovable(FolderOf(Target), Original.st_uid))
      Made = MakeTemporary(
                 Target,
                 [&](const std::string &Name) {
                   return Seams.Link ? Seams.Link(Target.c_str(), Name.c_str())
                                     : ::link(Target.c_str(), Name.c_str());
                 },
                 Staged) == 0;
    if (!Made && !CopyFile(Target, Staged))
      return false;
    // Judged on what the backup would be, once made: the file as it is now, not as it was.
    if (CompletenessOf(Staged, Complete) == 0 &&
        TrustedCompletenessOf(Backup, Complete, TTrustedOwners(Target)) == 1) {
      Note = BaseNameOf(Target) + " was incomplete: its backup " + BaseNameOf(Backup) +
             " keeps the last complete version";
      ::unlink(Staged.c_str());
      ReleaseTemporaryName(Staged);
      return true;
    }
    struct stat StagedInfo;
    const bool Known = ::lstat(Staged.c_str(), &StagedInfo) == 0;
    if (::rename(Staged.c_str(), Backup.c_str()) == 0) {
      BackupName = Backup;
      // A backup that is already the target itself (a save that stopped between its steps)
      // makes the rename do nothing and leave the staged name, which goes then.
      struct stat Left;
      if (Known && ::lstat(Staged.c_str(), &Left) == 0 && Left.st_ino == StagedInfo.st_ino &&
          Left.st_dev == StagedInfo.st_dev)
        ::unlink(Staged.c_str());
    } else {
      const int Error = errno;
      KeepElsewhere(Staged, Backup, Error);
      ::unlink(Staged.c_str());
    }
    ReleaseTemporaryName(Staged);
    return true;
  }

  // Where the staged backup could not be renamed over the older backup (Error): writes it over
  // the older backup in place where this user may write that and it lets nobody read the file
  // who may not already (its owner may; it has no other names and no further readers), giving
  // it no set-ID bits; else renames it to the first free name "<backup>-<n>", or over one of
  // this user's own; else there is no backup. Tells why in Note.
  void KeepElsewhere(const std::string &Staged, const std::string &Backup, int Error) {
    const std::string Name = BaseNameOf(Backup);
    const int Old =
        ::open(Backup.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Old >= 0) {
      struct stat Info;
      bool Written = ::fstat(Old, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_nlink == 1 &&
                     ReadersWithin(Old, Info);
      if (Written) {
        const int From = ::open(Staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        Written = From >= 0 && OverwriteWith(From, Old, nullptr);
        if (From >= 0)
          ::close(From);
        if (Written && (Info.st_mode & (S_ISUID | S_ISGID)) != 0 && ::fstat(Old, &Info) == 0 &&
            (Info.st_mode & (S_ISUID | S_ISGID)) != 0)
          (void)::fchmod(Old, Info.st_mode & 01777 & ~static_cast<mode_t>(S_ISGID));
      }
      ::close(Old);
      if (Written) {
        BackupName = Backup;
        return;
      }
    }
    const uid_t Me = ::geteuid();
    for (int N = 2; N <= 9; ++N) {
      const std::string Other = Backup + "-" + std::to_string(N);
      struct stat Info;
      const bool Free = ::lstat(Other.c_str(), &Info) != 0 && errno == ENOENT;
      const bool Mine = !Free && S_ISREG(Info.st_mode) && Info.st_uid == Me && Info.st_nlink == 1;
      if (!Free && !Mine)
        continue;
      if ((Free ? ::renameat2(AT_FDCWD, Staged.c_str(), AT_FDCWD, Other.c_str(), RENAME_NOREPLACE)
                : ::rename(Staged.c_str(), Other.c_str())) == 0) {
        BackupName = Other;
        Note = Name + " cannot be replaced (" + std::strerror(Error) + "): the backup of " +
               BaseNameOf(Target) + " is " + BaseNameOf(Other);
        return;
      }
    }
    Note = BaseNameOf(Target) + " was saved without a backup: " + Name + " cannot be replaced (" +
           std::strerror(Error) + ")";
  }

  // Whether the file open as Descriptor, of status Info, lets nobody read it who may not read
  // the file replaced: its owner may, and its group and others may read it only where they may
  // read the file; its ACL names no one beyond its mode but the file's owner (as a copy another
  // user's save made of the file names him).
  bool ReadersWithin(int Descriptor, const struct stat &Info) const {
    if (!MayAccess(Info.st_uid, Original, nullptr, ACL_READ))
      return false;
    const bool OthersRead = (Original.st_mode & S_IROTH) != 0;
    if ((Info.st_mode & S_IROTH) != 0 && !OthersRead)
      return false;
    if ((Info.st_mode & S_IRGRP) != 0 && !OthersRead &&
        (Info.st_gid != Original.st_gid || (Original.st_mode & S_IRGRP) == 0))
      return false;
    const TAclHolder Acl{acl_get_fd(Descriptor)};
    return Acl.Acl == nullptr || acl_equiv_mode(Acl.Acl, nullptr) == 0 ||
           NamesOnlyTheOwner(Acl.Acl, Original.st_uid);
  }

  // Writes the new content over the file itself, which so keeps its owner, group, ACL and other
  // names. The previous content is first kept in a synced copy, the backup or, without one, a
  // temporary copy removed once the file is written: a save killed while it writes leaves the
  // previous content there. A file that is not complete needs no copy: nothing complete of it
  // would be lost. A write that fails puts the previous content back from that copy.
  bool CommitInPlace(bool Backup) {
    std::string Copy;
    if (Backup) {
      if (!MakeBackup(true))
        return Fail(TFailure::Backup, errno);
      ReportStepDone("backup");
    }
    if (BackupName.empty() && TargetComplete && !CopyFile(Target, Copy))
      return Fail(TFailure::Write, errno);
    const std::string Previous = !BackupName.empty() ? BackupName : Copy;
    // The copy's name is on the disk before a byte of the file changes.
    SyncFolderOf(Target);
    ReportStepDone("copied");
    auto Forget = [&Copy] {
      if (Copy.empty())
        return;
      const int Saved = errno;
      ::unlink(Copy.c_str());
      errno = Saved;
      ReleaseTemporaryName(Copy);
    };
    const int File = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat Info;
    int Error = 0;
    if (File < 0 || ::fstat(File, &Info) != 0)
      Error = errno;
    else if (Info.st_ino != Original.st_ino || Info.st_dev != Original.st_dev)
      Error = ESTALE; // another file took the name meanwhile: it is not written over
    if (Error != 0) {
      if (File >= 0)
        ::close(File);
      Forget();
      return Fail(TFailure::Replace, Error);
    }
    struct stat New;
    // The room the new content needs is claimed before a byte of the file changes, where the
    // file system can: a full disk then leaves the file as it was.
    if (::fstat(Descriptor, &New) != 0 ||
        (New.st_size > 0 && ::fallocate(File, FALLOC_FL_KEEP_SIZE, 0, New.st_size) != 0 &&
         errno != EOPNOTSUPP && errno != ENOSYS)) {
      Error = errno;
      ::close(File);
      Forget();
      return Fail(TFailure::Write, Error);
    }
    if (!OverwriteWith(Descriptor, File, "overwriting")) {
      Error = errno;
      const int Kept =
          Previous.empty() ? -1 : ::open(Previous.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      const bool Restored = Kept >= 0 && OverwriteWith(Kept, File, nullptr);
      if (Kept >= 0)
        ::close(Kept);
      ::close(File);
      // Where the file could not be given its previous content back, the copy keeps it.
      if (Restored)
        Forget();
      else if (!Copy.empty())
        ReleaseTemporaryName(Copy);
      return Fail(TFailure::Write, Error);
    }
    // Only the file's owner may give back set-ID bits that the write cleared.
    (void)KeepSetIdBits(File, Original.st_mode);
    struct stat Written;
    if (::fstat(File, &Written) == 0)
      SavedAs = IdentityOf(Written);
    ::close(File);
    ReportStepDone("replaced");
    Forget();
    Discard();
    return true;
  }

  TReplacementBuffer Buffer;
  std::ostream Out;
  std::string Target;
  std::string Temporary;
  int Descriptor = -1;
  bool Existed = false;
  // The file as Begin found it, and the mode its temporary was given.
  struct stat Original {};
  mode_t Mode = 0;
  // Whether Commit writes over the file rather than renaming the temporary over it: where the
  // rename would give the file another owner or group or part it from its other names.
  bool InPlace = false;
  // What tells whether a version of the file is complete, and whether the file was when Begin
  // found it (or could not be read).
  TCompleteCheck Complete;
  bool TargetComplete = true;
  // Where the old file went, and why not under its backup name.
  std::string BackupName;
  std::string Note;
  TFailure Failure = TFailure::None;
  int ErrorNumber = 0;
  std::string Detail;
  // The file locked for the save, the temporary's lock kept past its close, the lock file made
  // where the file system takes no locks.
  int Locked = -1;
  int TemporaryLock = -1;
  int LockFile = -1;
  PFileIdentity Expected;
  PFileIdentity SavedAs;
  std::function<void(const std::string &)> Waiting;
};

PFileReplacement::PFileReplacement() : FState(std::make_unique<TState>()) {}

PFileReplacement::~PFileReplacement() { FState->Discard(); }

PFileReplacement::THooks &PFileReplacement::Hooks() {
  static THooks Seams;
  return Seams;
}

void PFileReplacement::SetExpected(const PFileIdentity &Expected) { FState->Expected = Expected; }

void PFileReplacement::SetWaiting(std::function<void(const std::string &)> Waiting) {
  FState->Waiting = std::move(Waiting);
}

bool PFileReplacement::Begin(const std::string &FileName, TCompleteCheck Complete) {
  TState &S = *FState;
  RVL_CHECK_TEXT(S.Temporary.empty(), "Temporary.empty()");
  S.Complete = std::move(Complete);
  S.BackupName.clear();
  S.Note.clear();
  S.Detail.clear();
  S.SavedAs = PFileIdentity();
  S.InPlace = false;
  const THooks &Seams = Hooks();
  const auto Deadline = std::chrono::steady_clock::now() +
                        (Seams.LockWait ? Seams.LockWait() : std::chrono::milliseconds(120000));
  std::chrono::milliseconds Pause(1);
  std::string Told;
  struct stat Info;
  // Until the file the name leads to is this save's alone: another save of it may replace it
  // while this one waits, and the name then leads to its new file. Restarts counts the times the
  // name led elsewhere once followed: only a name that keeps changing under the save does so a
  // thousand times.
  int Restarts = 0;
  for (;; ++Restarts) {
    if (Restarts == 1000)
      return S.Fail(TFailure::Create, ELOOP);
    if (!FollowLinks(FileName, S.Target, &S.Detail))
      return S.Fail(errno == EPERM && !S.Detail.empty() ? TFailure::Link : TFailure::Create, errno);
    if (S.Target.size() == FolderOf(S.Target).size())
      return S.Fail(TFailure::Create, ENOENT);
    S.Existed = ::lstat(S.Target.c_str(), &Info) == 0;
    if (!S.Existed)
      break;
    // A link put there since it was followed is followed again, by the rule.
    if (S_ISLNK(Info.st_mode))
      continue;
    if (!S_ISREG(Info.st_mode))
      return S.Fail(TFailure::NotRegular, 0);
    if ((Info.st_mode & 0222) == 0)
      return S.Fail(TFailure::ReadOnly, 0);
    if (::access(S.Target.c_str(), W_OK) != 0)
      return S.Fail(TFailure::ReadOnly, errno);
    // Open for writing, which the lock needs; for reading too where this user may read it.
    const int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    S.Locked = ::open(S.Target.c_str(), O_RDWR | Flags);
    if (S.Locked < 0 && errno == EACCES)
      S.Locked = ::open(S.Target.c_str(), O_WRONLY | Flags);
    if (S.Locked < 0) {
      const int Error = errno;
      // Gone, or a link now: the name is followed again.
      if (Error == ENOENT || Error == ELOOP)
        continue;
      return S.Fail(Error == EACCES ? TFailure::ReadOnly : TFailure::Create, Error);
    }
    struct stat Opened;
    if (::fstat(S.Locked, &Opened) != 0)
      return S.Fail(TFailure::Create, errno);
    if (Opened.st_ino != Info.st_ino || Opened.st_dev != Info.st_dev) {
      S.Unlock();
      continue;
    }
    std::string Holder;
    int Taken = TryLock(S.Locked);
    if (Taken < 0)
      Taken = TryLockFile(LockFileName(S.Target), Info, S.LockFile, Holder) ? 1 : 0;
    else if (Taken == 0)
      Holder = LockHolder(S.Locked);
    if (Taken == 1) {
      // Still the file the name leads to: else another save replaced it meanwhile.
      std::string Again;
      struct stat Now;
      if (FollowLinks(FileName, Again) && Again == S.Target && ::lstat(Again.c_str(), &Now) == 0 &&
          Now.st_ino == Info.st_ino && Now.st_dev == Info.st_dev) {
        Info = Opened;
        break;
      }
      S.Unlock();
      continue;
    }
    S.Unlock();
    if (Holder.empty())
      Holder = "another save";
    if (std::chrono::steady_clock::now() >= Deadline) {
      S.Detail = BaseNameOf(FileName) + " is being saved by " + Holder;
      return S.Fail(TFailure::Busy, EAGAIN);
    }
    // Waiting is no restart.
    --Restarts;
    if (Holder != Told && S.Waiting)
      S.Waiting(Holder);
    Told = Holder;
    std::this_thread::sleep_for(Pause);
    Pause = std::min(Pause * 2, std::chrono::milliseconds(20));
  }
  S.Original = Info;
  const std::string Folder = FolderOf(S.Target);
  if (S.Expected.Known && S.Existed && IdentityOf(Info) != S.Expected) {
    S.Detail = BaseNameOf(FileName) + " was changed on disk since you opened it";
    return S.Fail(TFailure::Changed, 0);
  }

  // A file that cannot be read counts as complete: nothing is kept for it.
  S.TargetComplete = !S.Existed || CompletenessOf(S.Target, S.Complete) != 0;
  SweepStaleTemporaries(Folder, S.Target.substr(Folder.size()), S.TargetComplete, S.Complete);
  // Created private and opened to the file's group and others only once it is in the file's
  // group, so that the new content is never readable by anyone the file does not let read it,
  // not even for a moment. A new file is made as any other file of this user.
  S.Descriptor = CreateTemporary(S.Target, O_RDWR, S.Existed ? PrivateMode : 0666, S.Temporary);
  if (S.Descriptor < 0) {
    const int Error = errno;
    if (Error == EACCES || Error == EPERM) {
      const std::string Named =
          Folder.empty() ? std::string(".") : Folder.substr(0, Folder.size() - 1);
      S.Detail = "The folder " + (Named.empty() ? std::string("/") : Named) +
                 " does not let you create files in it (" + std::strerror(Error) + ")";
    }
    return S.Fail(TFailure::Create, Error);
  }
  // The new file is this save's too once it takes the name, until its last sync.
  (void)TryLock(S.Descriptor);
  ReportStepDone("opened");
  if (S.Existed) {
    // The file's attributes are read through a descriptor where this user may read it; by name
    // otherwise (its ACL can be read so, its user attributes cannot).
    int Original = ::open(S.Target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat Opened;
    if (Original >= 0 && (::fstat(Original, &Opened) != 0 || !S_ISREG(Opened.st_mode))) {
      ::close(Original);
      Original = -1;
    }
    const bool Taken = TakeProtections(S.Target, Original, Info, S.Temporary, S.Descriptor);
    if (Original >= 0)
      CloseQuietly(Original);
    if (!Taken)
      return S.Fail(TFailure::Create, errno);
  }
  struct stat Made;
  if (::fstat(S.Descriptor, &Made) != 0)
    return S.Fail(TFailure::Create, errno);
  S.Mode = Made.st_mode;
  S.InPlace =
      S.Existed && (Info.st_nlink > 1 || Made.st_uid != Info.st_uid || Made.st_gid != Info.st_gid);
  S.Buffer.Attach(S.Descriptor);
  S.Out.clear();
  ReportStepDone("created");
  return true;
}

std::ostream &PFileReplacement::Stream() { return FState->Out; }

bool PFileReplacement::Commit(bool Backup) {
  TState &S = *FState;
  RVL_CHECK_TEXT(S.Descriptor >= 0, "Descriptor >= 0");
  S.Out.flush();
  if (S.Buffer.Error() != 0 || !S.Out)
    return S.Fail(TFailure::Write, S.Buffer.Error() != 0 ? S.Buffer.Error() : EIO);
  S.Buffer.Attach(-1);
  if (S.InPlace)
    return S.CommitInPlace(Backup);
  if (!KeepSetIdBits(S.Descriptor, S.Mode))
    return S.Fail(TFailure::Write, errno);
  // The bytes are on the disk before any name points at them.
  if (SyncDescriptor(S.Descriptor) != 0)
    return S.Fail(TFailure::Write, errno);
  const int Descriptor = S.Descriptor;
  S.Descriptor = -1;
  struct stat Written;
  if (::fstat(Descriptor, &Written) == 0)
    S.SavedAs = IdentityOf(Written);
  // Its lock lasts past the close, until the folder is synced.
  S.TemporaryLock = ::fcntl(Descriptor, F_DUPFD_CLOEXEC, 0);
  if (::close(Descriptor) != 0)
    return S.Fail(TFailure::Write, errno);
  ReportStepDone("written");

  if (Backup && S.Existed) {
    if (!S.MakeBackup(false))
      return S.Fail(TFailure::Backup, errno);
    ReportStepDone("backup");
  }
  if (::rename(S.Temporary.c_str(), S.Target.c_str()) != 0)
    return S.Fail(TFailure::Replace, errno);
  ReleaseTemporaryName(S.Temporary);
  S.Temporary.clear();
  ReportStepDone("replaced");
  // The rename lasts once the folder is on the disk too.
  SyncFolderOf(S.Target);
  S.Unlock();
  return true;
}

PFileReplacement::TFailure PFileReplacement::Failure() const { return FState->Failure; }

int PFileReplacement::ErrorNumber() const {
  // A write that failed is known before Commit reports it.
  return FState->ErrorNumber != 0 ? FState->ErrorNumber : FState->Buffer.Error();
}

const std::string &PFileReplacement::Detail() const { return FState->Detail; }

const std::string &PFileReplacement::Target() const { return FState->Target; }

const PFileIdentity &PFileReplacement::Identity() const { return FState->SavedAs; }

const std::string &PFileReplacement::Backup() const { return FState->BackupName; }

const std::string &PFileReplacement::BackupNote() const { return FState->Note; }

} // namespace RVL
