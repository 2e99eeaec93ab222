#pragma once

// What the tests that play other users share: a child process that becomes one. Only the
// superuser can; a test that needs it skips visibly otherwise.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace RVL {
namespace SceneFileTest {

// Runs Work in a child process as the user Uid, of the group Gid and the supplementary Groups
// (as the process itself, whatever its groups, where it is that user and group already). The
// child's exit code: Work's, or 99 where the process could not become that user; -1 where it did
// not end by itself.
inline int RunAs(uid_t Uid, gid_t Gid, const std::vector<gid_t> &Groups,
                 const std::function<int()> &Work) {
  const bool Already = Uid == ::geteuid() && Gid == ::getegid();
  const pid_t Child = ::fork();
  if (Child == 0) {
    if (!Already && (::setgroups(Groups.size(), Groups.data()) != 0 || ::setgid(Gid) != 0 ||
                     ::setuid(Uid) != 0))
      ::_exit(99);
    ::_exit(Work());
  }
  int Status = 0;
  if (Child < 0 || ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status))
    return -1;
  return WEXITSTATUS(Status);
}

} // namespace SceneFileTest
} // namespace RVL
