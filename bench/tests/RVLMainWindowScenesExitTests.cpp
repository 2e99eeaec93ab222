// The main window benchmark's walk in a process of its own, whose X server goes while its windows
// are up: Qt's X connection (or Xlib) then ends the process with exit(1) from inside the window's
// events, and the process must end with that status, not crash in the exit handlers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

// A pipe whose ends lie above the descriptors the started program is handed and close at exec.
bool HighPipe(int Ends[2]) {
  int Low[2];
  if (::pipe(Low) != 0)
    return false;
  for (int I = 0; I < 2; ++I) {
    Ends[I] = ::fcntl(Low[I], F_DUPFD_CLOEXEC, 10);
    ::close(Low[I]);
  }
  return Ends[0] >= 0 && Ends[1] >= 0;
}

// The environment with Settings ("NAME=value") in place of the variables of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string> &Settings) {
  std::vector<std::string> Made;
  for (char **Variable = environ; *Variable != nullptr; ++Variable) {
    const std::string Entry = *Variable;
    bool Replaced = false;
    for (const std::string &Setting : Settings)
      Replaced = Replaced ||
                 Entry.compare(0, Setting.find('=') + 1, Setting, 0, Setting.find('=') + 1) == 0;
    if (!Replaced)
      Made.push_back(Entry);
  }
  Made.insert(Made.end(), Settings.begin(), Settings.end());
  return Made;
}

// The child of Parent whose program is Name, or 0.
pid_t ChildNamed(pid_t Parent, const std::string &Name) {
  const std::string Task = "/proc/" + std::to_string(Parent) + "/task/" + std::to_string(Parent);
  std::ifstream Children(Task + "/children");
  for (pid_t Child; Children >> Child;) {
    std::ifstream Comm("/proc/" + std::to_string(Child) + "/comm");
    std::string Program;
    std::getline(Comm, Program);
    if (Program == Name)
      return Child;
  }
  return 0;
}

TEST(MainWindowScenesBenchExit, AWalkWhoseXServerGoesEndsWithStatusOneNotACrash) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb is not installed";
  char Folder[] = "/tmp/rvl-bench-exit-XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  int Errors[2], Report[2];
  ASSERT_TRUE(HighPipe(Errors) && HighPipe(Report));
  // The walk of the first scene of boxes, on an X server of its own as the benchmark starts it,
  // in its smaller size.
  const std::vector<std::string> Environment =
      EnvironmentWith({"HOME=" + std::string(Folder), "TAVREL_BENCH_ON_XVFB=1",
                       "TAVREL_BENCH_SMOKE=1", "TAVREL_BENCH_BOXES_SCENE=0"});
  std::vector<char *> Variables;
  for (const std::string &Variable : Environment)
    Variables.push_back(const_cast<char *>(Variable.c_str()));
  Variables.push_back(nullptr);
  char *Arguments[] = {const_cast<char *>("bash"), const_cast<char *>(TAVREL_XVFB_SCRIPT),
                       const_cast<char *>(TAVREL_MAIN_WINDOW_SCENES_BENCH), nullptr};
  posix_spawn_file_actions_t Actions;
  ::posix_spawn_file_actions_init(&Actions);
  ::posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&Actions, Errors[1], 2);
  ::posix_spawn_file_actions_adddup2(&Actions, Report[1], 3);
  pid_t Script = 0;
  const int Spawned =
      ::posix_spawnp(&Script, "bash", &Actions, nullptr, Arguments, Variables.data());
  ::posix_spawn_file_actions_destroy(&Actions);
  ::close(Errors[1]);
  ::close(Report[1]);
  ASSERT_EQ(Spawned, 0) << std::strerror(Spawned);

  // Once the walk begins its first step, its main window has been shown and painted: the X
  // server goes then.
  std::string Said, Reported;
  bool ServerStopped = false;
  pollfd Readable[2] = {{Errors[0], POLLIN, 0}, {Report[0], POLLIN, 0}};
  for (int Open = 2; Open > 0;) {
    if (::poll(Readable, 2, -1) < 0) {
      ASSERT_EQ(errno, EINTR);
      continue;
    }
    for (pollfd &End : Readable) {
      if (End.fd < 0 || End.revents == 0)
        continue;
      char Block[4096];
      const ssize_t Count = ::read(End.fd, Block, sizeof Block);
      if (Count <= 0) {
        ::close(End.fd);
        End.fd = -1;
        --Open;
        continue;
      }
      (End.fd == Errors[0] ? Said : Reported).append(Block, static_cast<std::size_t>(Count));
    }
    if (!ServerStopped && Said.find(": install\n") != std::string::npos) {
      const pid_t Server = ChildNamed(Script, "Xvfb");
      ASSERT_NE(Server, 0) << "no X server under the script";
      ASSERT_EQ(::kill(Server, SIGTERM), 0);
      ServerStopped = true;
    }
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Script, &Status, 0), Script);
  EXPECT_EQ(std::system(("rm -rf '" + std::string(Folder) + "'").c_str()), 0);

  ASSERT_TRUE(ServerStopped) << "the walk never began its first step:\n" << Said;
  if (Reported.find("idle_MiB") != std::string::npos)
    GTEST_SKIP() << "the walk ended before its X server went";
  EXPECT_NE(Said.find("X11 connection broke"), std::string::npos) << Said;
  // The script hands back the program's own exit status, or 128 and the signal that ended it.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << "status " << Status << ":\n"
                                                             << Said;
  EXPECT_EQ(Said.find("Sanitizer"), std::string::npos) << Said;
}

} // namespace
