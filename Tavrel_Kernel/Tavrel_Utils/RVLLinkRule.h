#pragma once

// Which symbolic links a save, and an open that looks beside a file, follows: those the kernel's
// protected_symlinks rule would follow, whatever the system's setting. Internal to the kernel,
// not part of its public headers.

#include <string>

namespace RVL {
namespace FileSaving {

// Follows the symbolic links that name Path's last component, to the file they end at (which may
// not exist yet), each only where the rule allows: the link is this user's, or its folder's
// owner's, or the folder is neither sticky nor writable by its group or others (nobody but its
// owner could have put a link there). Returns false with errno set for a loop, an unreadable link
// or a link not followed (EPERM; Refusal, where given, then says whose link it is and where it
// leads: "x.rvl is a link of <user> to <target>").
bool FollowLinks(const std::string &Path, std::string &Resolved, std::string *Refusal = nullptr);

} // namespace FileSaving
} // namespace RVL
