#pragma once

// Who may read or write a file, and whose files beside a file a save or an open of it takes for
// versions of it. Internal to the kernel, not part of its public headers.

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace RVL {
namespace FileSaving {

// The name of the user of that id, or the id where it has none.
std::string UserNameOf(uid_t User);

// An ACL, freed when it goes.
struct TAclHolder {
  acl_t Acl;
  ~TAclHolder() {
    if (Acl != nullptr)
      acl_free(Acl);
  }
};

// Whether Permission (ACL_READ or ACL_WRITE) is among the entry's.
bool EntryGrants(acl_entry_t Entry, acl_perm_t Permission);

// Whether the user may read or write (Permission: ACL_READ, ACL_WRITE) the file of status File
// whose access ACL is Acl (null: its mode alone), as the system decides it: the superuser may;
// its owner by the owner's bits; a user named in the ACL by that entry within the mask; a member
// of the file's group or of a group the ACL names by those entries within the mask (any of them
// granting it); anyone else by the others' bits.
bool MayAccess(uid_t User, const struct stat &File, acl_t Acl, acl_perm_t Permission);

// Whose files beside a file a save or an open of it may take for its own (its backups, the copy
// and the new content of a save that was stopped): this user's, the file's owner's, and those of
// anyone who may write the file, who could as well have put that content in the file itself. A
// file of anyone else beside it, whatever its name, may have been put there to be opened or kept
// in the file's place: it counts for nothing. Without the file, this user's alone.
class TTrustedOwners {
public:
  explicit TTrustedOwners(const std::string &File);
  TTrustedOwners(const TTrustedOwners &) = delete;
  TTrustedOwners &operator=(const TTrustedOwners &) = delete;

  bool operator()(uid_t Owner) const;

private:
  struct stat FInfo {};
  bool FExists = false;
  TAclHolder FAcl{nullptr};
};

// What a file beside the file (or the file itself) holds, by the check of completeness: a
// complete version (also where there is no check), an incomplete one, or nothing that counts (no
// regular file, one that cannot be read, or not of a trusted owner).
enum class TCompleteness { Complete, Incomplete, Unreadable };

// Whether the file Path (of Owner, where Owner is not -1) holds a complete version by Complete.
TCompleteness CompletenessOf(const std::string &Path,
                             const PFileReplacement::TCompleteCheck &Complete,
                             uid_t Owner = static_cast<uid_t>(-1));

// Whether Path is a regular file of a trusted owner (Trusted) that holds a complete version by
// Complete: Unreadable where it is not such a file or cannot be read. Found, when given, is told
// the status of a file of a trusted owner.
TCompleteness TrustedCompletenessOf(const std::string &Path,
                                    const PFileReplacement::TCompleteCheck &Complete,
                                    const TTrustedOwners &Trusted, struct stat *Found = nullptr);

} // namespace FileSaving
} // namespace RVL
