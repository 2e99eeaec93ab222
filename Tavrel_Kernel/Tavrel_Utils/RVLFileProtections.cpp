#include "Tavrel_Kernel/Tavrel_Utils/RVLFileProtections.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace RVL {
namespace FileSaving {
namespace {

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

} // namespace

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

} // namespace FileSaving
} // namespace RVL
