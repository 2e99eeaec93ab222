/*
 * Decides whether a user may read or write a file from its owner, mode bits and access control
 * list, and whether the file at a path opens and passes a completeness check. TTrustedOwners
 * records one file's status and list when built, then accepts or refuses owner ids against them.
 * The completeness functions open the path once and test that descriptor, so the file tested is
 * the one the check reads even if the path is replaced meanwhile.
 */
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace RVL {
namespace FileSaving {
namespace {

// The groups the user is in: the user's own and the others the system lists; empty for a user
// the system does not know.
std::vector<gid_t> GroupsOf(uid_t User) {
  const struct passwd *Entry = ::getpwuid(User);
  if (Entry == nullptr)
    return {};
  // getpwuid returns storage that a later lookup may overwrite, so the name and group are copied
  // out first.
  const std::string Name = Entry->pw_name;
  const gid_t Own = Entry->pw_gid;
  int Count = 64;
  std::vector<gid_t> Groups(static_cast<std::size_t>(Count));
  // When the buffer is too small the call fails and puts the needed number in Count: with 100
  // groups the first try fails at 64 and the second has room for 100. If that fails too, only the
  // user's own group is reported.
  if (::getgrouplist(Name.c_str(), Own, Groups.data(), &Count) < 0) {
    Groups.resize(static_cast<std::size_t>(Count));
    if (::getgrouplist(Name.c_str(), Own, Groups.data(), &Count) < 0)
      return {Own};
  }
  Groups.resize(static_cast<std::size_t>(Count));
  return Groups;
}

// Opens Path for reading without following a link or waiting on a special file: a regular file
// (of Owner, where Owner is not -1), or -1.
int OpenRegular(const std::string &Path, uid_t Owner) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; O_NOFOLLOW refuses a link
  // only in the last path component.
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

} // namespace

std::string UserNameOf(uid_t User) {
  const struct passwd *Entry = ::getpwuid(User);
  return Entry != nullptr ? std::string(Entry->pw_name) : std::to_string(User);
}

bool EntryGrants(acl_entry_t Entry, acl_perm_t Permission) {
  acl_permset_t Permissions;
  return acl_get_permset(Entry, &Permissions) == 0 && acl_get_perm(Permissions, Permission) == 1;
}

// The first class that fits decides, with no fall back to a wider one: under mode 0604 a member of
// the file's group may not read, though others may.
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
    // The mask may come after the entries it limits, so it is only noted here and applied after
    // the loop.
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
      // Grants of several groups add up: with one group entry r, another rw and a mask of r,
      // GroupGrants is true for writing but the mask still denies it.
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

TTrustedOwners::TTrustedOwners(const std::string &File) {
  FExists = ::stat(File.c_str(), &FInfo) == 0;
  if (FExists)
    FAcl.Acl = acl_get_file(File.c_str(), ACL_TYPE_ACCESS);
}

bool TTrustedOwners::operator()(uid_t Owner) const {
  // FExists is tested first because FInfo is not filled when stat failed; then only the process's
  // own effective user is accepted.
  return Owner == ::geteuid() ||
         (FExists && (Owner == FInfo.st_uid || MayAccess(Owner, FInfo, FAcl.Acl, ACL_WRITE)));
}

TCompleteness CompletenessOf(const std::string &Path,
                             const PFileReplacement::TCompleteCheck &Complete, uid_t Owner) {
  const int Descriptor = OpenRegular(Path, Owner);
  if (Descriptor < 0)
    return TCompleteness::Unreadable;
  const TCompleteness Result =
      !Complete || Complete(Descriptor) ? TCompleteness::Complete : TCompleteness::Incomplete;
  ::close(Descriptor);
  return Result;
}

TCompleteness TrustedCompletenessOf(const std::string &Path,
                                    const PFileReplacement::TCompleteCheck &Complete,
                                    const TTrustedOwners &Trusted, struct stat *Found) {
  const int Descriptor = OpenRegular(Path, static_cast<uid_t>(-1));
  if (Descriptor < 0)
    return TCompleteness::Unreadable;
  struct stat Info;
  TCompleteness Result = TCompleteness::Unreadable;
  if (::fstat(Descriptor, &Info) == 0 && Trusted(Info.st_uid)) {
    Result =
        !Complete || Complete(Descriptor) ? TCompleteness::Complete : TCompleteness::Incomplete;
    // Found is filled for an incomplete file too, but left untouched when the owner is refused.
    if (Found != nullptr)
      *Found = Info;
  }
  ::close(Descriptor);
  return Result;
}

} // namespace FileSaving
} // namespace RVL
