#pragma once

// The protections a save's new file takes from the file it stands for (owner, group, extended
// attributes, ACL, mode), and the ACL entry that lets a file's owner read what another user's
// save made of it. Internal to the kernel, not part of its public headers.

#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace RVL {
namespace FileSaving {

// The mode a new file that will hold a file's content is created with: readable and writable by
// its owner alone, until it has the file's group.
constexpr mode_t PrivateMode = S_IRUSR | S_IWUSR;

// Whether the ACL names no one but the file's owner (Owner), as a copy that another user's save
// made of the file names him (TakeProtections).
bool NamesOnlyTheOwner(acl_t Acl, uid_t Owner);

// Gives a new file, created with PrivateMode, the protections of the file it stands for:
// - its owner and group, where the system allows (the superuser: both; a member of the group:
//   the group). Where the group cannot be kept, the new file is in the group its maker's files
//   go to, which was never given the content: the owning group's permissions (and set-group-ID)
//   are dropped then, and nothing else is;
// - its extended attributes;
// - its access ACL, entry by entry, so that named users and groups keep what they had (a deny
//   too) and the mask stays the mask. A file without an extended ACL gets its minimal ACL, its
//   mode, in place of what the folder's default ACL gave the new file. A new file that is not
//   its owner's (another user's save made it) names the file's owner, who may read it (an
//   entry user:<owner>:r--). Where the file system has no ACLs, the file's mode;
// - its set-user-ID, set-group-ID and sticky bits.
// From is the original's name, FromDescriptor the original open for reading (-1 where it could
// not be opened), Original its status; To and Descriptor the new file's name and descriptor.
bool TakeProtections(const std::string &From, int FromDescriptor, const struct stat &Original,
                     const std::string &To, int Descriptor);

} // namespace FileSaving
} // namespace RVL
