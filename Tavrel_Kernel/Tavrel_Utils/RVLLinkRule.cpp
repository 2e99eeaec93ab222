#include "Tavrel_Kernel/Tavrel_Utils/RVLLinkRule.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileAccess.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLSaveTemporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <string>

namespace RVL {
namespace FileSaving {
namespace {

// Links followed before a chain counts as a loop, as the system counts them.
constexpr int MostLinksFollowed = 40;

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

} // namespace

bool FollowLinks(const std::string &Path, std::string &Resolved, std::string *Refusal) {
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

} // namespace FileSaving
} // namespace RVL
