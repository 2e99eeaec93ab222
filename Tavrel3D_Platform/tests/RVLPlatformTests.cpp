#include "Tavrel3D_Platform/RVLPlatform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RVL;

// A child that has ended is a zombie until it is collected and then no process at all: the link
// must count neither as a peer that may still answer.
TEST(Platform, AProcessLivesUntilItEndsWhetherOrNotItWasCollected) {
  const pid_t Ended = fork();
  ASSERT_GE(Ended, 0);
  if (Ended == 0)
    _exit(0);
  // The child is a zombie once it has ended; waitid with WNOWAIT tells that without collecting it.
  siginfo_t Info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(Ended), &Info, WEXITED | WNOWAIT), 0);
  const bool ZombieAlive = Platform::ProcessAlive(Ended);
  ASSERT_EQ(waitpid(Ended, nullptr, 0), Ended);
  const struct {
    const char *What;
    int Pid;
    bool Alive;
  } Cases[] = {
      {"this process", static_cast<int>(getpid()), true},
      {"the parent", static_cast<int>(getppid()), true},
      {"no id", 0, false},
      {"a negative id", -1, false},
      {"a collected child", static_cast<int>(Ended), false},
  };
  for (const auto &Case : Cases)
    EXPECT_EQ(Platform::ProcessAlive(Case.Pid), Case.Alive) << Case.What;
  EXPECT_FALSE(ZombieAlive) << "an ended, uncollected child";
}

// Holds the child's other thread until the read end gives nothing more, then ends the child.
void *EndOnEof(void *Descriptor) {
  char Byte;
  while (read(*static_cast<int *>(Descriptor), &Byte, 1) != 0) {
  }
  _exit(0);
}

// A process whose first thread has ended shows as a zombie while its other threads still run;
// those, and the children they started, which end with them, may still write. It has wholly
// ended only with its last thread, collected or not.
TEST(Platform, AProcessIsGoneOnlyWhenItsLastThreadHasEnded) {
  int Hold[2];
  ASSERT_EQ(pipe(Hold), 0);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    close(Hold[1]);
    pthread_t Other;
    if (pthread_create(&Other, nullptr, EndOnEof, &Hold[0]) != 0)
      _exit(1);
    // Ends this thread alone.
    syscall(SYS_exit, 0);
  }
  close(Hold[0]);
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (Platform::ProcessAlive(Child) && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool LeaderEnded = !Platform::ProcessAlive(Child);
  const bool GoneWhileItsThreadRuns = Platform::ProcessAllThreadsEnded(Child);
  close(Hold[1]);
  // Told only once the last thread has ended; waitid with WNOWAIT leaves it uncollected.
  siginfo_t Info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(Child), &Info, WEXITED | WNOWAIT), 0);
  const bool GoneUncollected = Platform::ProcessAllThreadsEnded(Child);
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  if (!LeaderEnded)
    GTEST_SKIP() << "the child's first thread was never seen to end";
  EXPECT_FALSE(GoneWhileItsThreadRuns) << "a zombie whose other thread runs";
  EXPECT_TRUE(GoneUncollected) << "an ended, uncollected child";
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
  const struct {
    const char *What;
    int Pid;
    bool Gone;
  } Cases[] = {
      {"this process", static_cast<int>(getpid()), false},
      {"no id", 0, true},
      {"a collected child", static_cast<int>(Child), true},
  };
  for (const auto &Case : Cases)
    EXPECT_EQ(Platform::ProcessAllThreadsEnded(Case.Pid), Case.Gone) << Case.What;
}

// A record that names a process by its id keeps its start and boot too: ids are given again
// once a process has ended (they wrap at 32768 here), and a later process under the id is not
// the one recorded. One whose start or boot the record does not say is judged by the id, as
// records written before they said it are.
TEST(Platform, AProcessMarkedAtAnotherStartOrBootIsNotTheOneUnderItsIdNow) {
  const Platform::PProcessMark Me = Platform::ProcessMark(static_cast<int>(getpid()));
  ASSERT_EQ(Me.Pid, static_cast<int>(getpid()));
  ASSERT_NE(Me.Start, 0u) << "this process's start cannot be read";
  if (Me.Boot.empty())
    GTEST_SKIP() << "the system tells no boot id";
  // A child started after this process started later, and ended leaves its id to nobody.
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0)
    _exit(0);
  siginfo_t Info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(Child), &Info, WEXITED | WNOWAIT), 0);
  const Platform::PProcessMark Zombie = Platform::ProcessMark(Child);
  ASSERT_EQ(waitpid(Child, nullptr, 0), Child);
  EXPECT_GE(Zombie.Start, Me.Start);
  std::string OtherBoot = Me.Boot;
  OtherBoot[0] = OtherBoot[0] == '0' ? '1' : '0';
  const auto Marked = [](int Pid, std::uint64_t Start, const std::string &Boot) {
    Platform::PProcessMark Mark;
    Mark.Pid = Pid;
    Mark.Start = Start;
    Mark.Boot = Boot;
    return Mark;
  };
  const struct {
    const char *What;
    Platform::PProcessMark Mark;
    bool Alive;
  } Cases[] = {
      {"this process", Me, true},
      {"this process, the boot's first letters", Marked(Me.Pid, Me.Start, Me.Boot.substr(0, 8)),
       true},
      {"another start under this id", Marked(Me.Pid, Me.Start + 1, Me.Boot), false},
      {"an earlier start under this id", Marked(Me.Pid, Me.Start - 1, Me.Boot), false},
      {"another boot", Marked(Me.Pid, Me.Start, OtherBoot), false},
      {"another boot's first letters", Marked(Me.Pid, Me.Start, OtherBoot.substr(0, 8)), false},
      {"no start: the id alone", Marked(Me.Pid, 0, ""), true},
      {"no start, this boot", Marked(Me.Pid, 0, Me.Boot), true},
      {"no start, another boot", Marked(Me.Pid, 0, OtherBoot), false},
      {"a collected child", Zombie, false},
      {"a collected child, no start", Marked(Child, 0, ""), false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(Platform::ProcessAlive(Case.Mark), Case.Alive);
    // Another process under the id means the one marked has ended, every thread of it.
    EXPECT_EQ(Platform::ProcessAllThreadsEnded(Case.Mark), !Case.Alive);
    // The form a file name keeps it in gives back the start and the boot's first letters.
    Platform::PProcessMark Read;
    Read.Pid = Case.Mark.Pid;
    ASSERT_TRUE(Platform::ReadProcessMarkName(Platform::ProcessMarkName(Case.Mark), Read))
        << Platform::ProcessMarkName(Case.Mark);
    EXPECT_LE(Platform::ProcessMarkName(Case.Mark).size(), Platform::ProcessMarkNameRoom);
    EXPECT_EQ(Platform::ProcessAlive(Read), Case.Alive);
  }
  Platform::PProcessMark Unread;
  for (const char *Text : {"", "w", "ww", "w12", "w12w123456789", "wxw", "w1w-", "12w3", "w1wABC"})
    EXPECT_FALSE(Platform::ReadProcessMarkName(Text, Unread)) << Text;
  EXPECT_EQ(Unread.Start, 0u);
}

// A process this user may not inspect (another user's, where /proc hides them: hidepid=2) has
// no start to compare: it is judged by its id alone, as before records kept the start, whatever
// start the record says. Played by a child that mounts such a /proc of its own and becomes the
// user nobody, judging this process; only the superuser can set that up.
TEST(Platform, AProcessThatCannotBeInspectedIsJudgedByItsIdAlone) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can mount a /proc that hides other users' processes";
  const Platform::PProcessMark Me = Platform::ProcessMark(static_cast<int>(getpid()));
  ASSERT_NE(Me.Start, 0u);
  Platform::PProcessMark Other = Me;
  Other.Start = Me.Start + 7;
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("proc", "/proc", "proc", 0, "hidepid=2") != 0 || setgid(65534) != 0 ||
        setuid(65534) != 0)
      _exit(100);
    std::ifstream Hidden("/proc/" + std::to_string(Me.Pid) + "/stat");
    if (Hidden)
      _exit(101);
    // One bit for each judgement that is not "alive".
    _exit((Platform::ProcessAlive(Me) ? 0 : 1) | (Platform::ProcessAlive(Other) ? 0 : 2) |
          (Platform::ProcessAlive(Me.Pid) ? 0 : 4) |
          (Platform::ProcessAllThreadsEnded(Other) ? 8 : 0));
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << Status;
  if (WEXITSTATUS(Status) == 100)
    GTEST_SKIP() << "a /proc with hidepid=2 could not be mounted for the user nobody";
  ASSERT_NE(WEXITSTATUS(Status), 101) << "the mounted /proc still shows this process";
  EXPECT_EQ(WEXITSTATUS(Status) & 1, 0) << "its own start";
  EXPECT_EQ(WEXITSTATUS(Status) & 2, 0) << "another start";
  EXPECT_EQ(WEXITSTATUS(Status) & 4, 0) << "the id alone";
  EXPECT_EQ(WEXITSTATUS(Status) & 8, 0) << "another start, every thread ended";
}

// All a descriptor gives until every writer has closed it; the descriptor is closed.
std::string ReadAll(int Descriptor) {
  std::string Text;
  char Buffer[4096];
  ssize_t Got;
  while ((Got = read(Descriptor, Buffer, sizeof(Buffer))) != 0) {
    if (Got > 0)
      Text.append(Buffer, static_cast<std::size_t>(Got));
    else if (errno != EINTR)
      break;
  }
  close(Descriptor);
  return Text;
}

// The fields of a /proc/<pid>/status text, by name.
std::map<std::string, std::string> StatusFields(const std::string &Text) {
  std::map<std::string, std::string> Fields;
  std::istringstream Lines(Text);
  std::string Line;
  while (std::getline(Lines, Line)) {
    const std::size_t Colon = Line.find(':');
    if (Colon == std::string::npos)
      continue;
    const std::size_t Value = Line.find_first_not_of(" \t", Colon + 1);
    Fields[Line.substr(0, Colon)] = Value == std::string::npos ? "" : Line.substr(Value);
  }
  return Fields;
}

// The caller's signal state, which a child must not inherit: a blocked and an ignored signal.
class SpawnedSignals {
public:
  SpawnedSignals() {
    sigset_t Blocked;
    sigemptyset(&Blocked);
    sigaddset(&Blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &Blocked, &FMask);
    struct sigaction Ignore {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &Ignore, &FAction);
  }
  ~SpawnedSignals() {
    sigaction(SIGUSR2, &FAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &FMask, nullptr);
  }

private:
  sigset_t FMask;
  struct sigaction FAction {};
};

// A child runs with the default handling of every signal and none blocked, whatever the caller's;
// in a session of its own when asked; and left to init, its session the middle child's, when
// detached. cat reads its own status from /proc, which tells all of it.
TEST(PlatformSpawn, AChildHasItsOwnSignalsSessionAndParentAsAsked) {
  const SpawnedSignals Caller;
  const struct {
    const char *What;
    bool NewSession, Detached;
  } Cases[] = {
      {"a plain child", false, false},
      {"a child in a session of its own", true, false},
      {"a detached child in a session of its own", true, true},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    int Ends[2];
    ASSERT_EQ(pipe2(Ends, O_CLOEXEC), 0);
    Platform::PSpawn Request;
    Request.Program = "/bin/cat";
    Request.Arguments = {"cat", "/proc/self/status"};
    Request.Environment = Platform::EnvironmentWith("TAVREL_SPAWN_PROBE", "");
    Request.Output = Ends[1];
    Request.NewSession = Case.NewSession;
    Request.Detached = Case.Detached;
    const Platform::PSpawned Child = Platform::Spawn(Request);
    close(Ends[1]);
    const std::map<std::string, std::string> Fields = StatusFields(ReadAll(Ends[0]));
    ASSERT_TRUE(Child.Started()) << std::strerror(Child.Error);
    if (!Case.Detached) {
      int Status = -1;
      ASSERT_TRUE(Platform::CollectChild(Child.Pid, Status, true));
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    }
    ASSERT_TRUE(Fields.count("NSsid") && Fields.count("Pid") && Fields.count("PPid"))
        << "the system's /proc tells no session";
    EXPECT_EQ(Fields.at("SigBlk"), "0000000000000000");
    EXPECT_EQ(Fields.at("SigIgn"), "0000000000000000");
    const std::string Own = std::to_string(getpid());
    const std::string OwnSession = std::to_string(getsid(0));
    if (Case.Detached) {
      EXPECT_EQ(Child.Pid, 0);
      EXPECT_NE(Fields.at("PPid"), Own);
      EXPECT_NE(Fields.at("NSsid"), OwnSession);
      EXPECT_NE(Fields.at("NSsid"), Fields.at("Pid")) << "a session leader may gain a terminal";
    } else {
      EXPECT_EQ(Fields.at("Pid"), std::to_string(Child.Pid));
      EXPECT_EQ(Fields.at("PPid"), Own);
      EXPECT_EQ(Fields.at("NSsid"), Case.NewSession ? Fields.at("Pid") : OwnSession);
    }
  }
}

// A child starts in its folder, with its environment (a variable of the caller's replaced or
// taken out), its standard descriptors and the descriptors it keeps, detached or not.
TEST(PlatformSpawn, AChildStartsInItsFolderWithItsEnvironmentAndDescriptors) {
  ASSERT_EQ(setenv("TAVREL_SPAWN_PROBE", "the caller's", 1), 0);
  const struct {
    const char *What;
    std::string Value;
    bool Detached;
    std::string Seen;
  } Cases[] = {
      {"a variable replaced", "the child's", false, "the child's"},
      {"a variable taken out", "", false, "unset"},
      {"a detached child", "detached", true, "detached"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    int Input[2], Output[2], Error[2], Kept[2];
    for (int *Ends : {Input, Output, Error, Kept})
      ASSERT_EQ(pipe2(Ends, O_CLOEXEC), 0);
    ASSERT_EQ(write(Input[1], "what it reads\n", 14), 14);
    close(Input[1]);
    Platform::PSpawn Request;
    Request.Program = "/bin/sh";
    Request.Arguments = {"sh", "-c",
                         "pwd; printf '%s\\n' \"${TAVREL_SPAWN_PROBE-unset}\"; env | grep -c "
                         "'^TAVREL_SPAWN_PROBE=' >&2; cat; echo kept >/proc/self/fd/" +
                             std::to_string(Kept[1])};
    Request.Environment = Platform::EnvironmentWith("TAVREL_SPAWN_PROBE", Case.Value);
    Request.Folder = "/";
    Request.Input = Input[0];
    Request.Output = Output[1];
    Request.Error = Error[1];
    Request.Kept = {Kept[1]};
    Request.Detached = Case.Detached;
    const Platform::PSpawned Child = Platform::Spawn(Request);
    for (const int End : {Input[0], Output[1], Error[1], Kept[1]})
      close(End);
    EXPECT_EQ(ReadAll(Output[0]), "/\n" + Case.Seen + "\nwhat it reads\n");
    EXPECT_EQ(ReadAll(Error[0]), Case.Value.empty() ? "0\n" : "1\n");
    EXPECT_EQ(ReadAll(Kept[0]), "kept\n");
    ASSERT_TRUE(Child.Started()) << std::strerror(Child.Error);
    int Status = -1;
    if (!Case.Detached) {
      EXPECT_TRUE(Platform::CollectChild(Child.Pid, Status, true));
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    }
  }
  unsetenv("TAVREL_SPAWN_PROBE");
}

// A program that cannot start is told by the errno that stopped it, and leaves no child behind.
TEST(PlatformSpawn, AProgramThatCannotStartIsToldWhy) {
  const struct {
    const char *What;
    const char *Program;
    const char *Folder;
    bool Detached;
    int Error;
  } Cases[] = {
      {"no such program", "/nonexistent/tavrel-program", "", false, ENOENT},
      {"no such program, detached", "/nonexistent/tavrel-program", "", true, ENOENT},
      {"not a program", "/etc/passwd", "", false, EACCES},
      {"no such folder", "/bin/true", "/nonexistent/tavrel-folder", false, ENOENT},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    Platform::PSpawn Request;
    Request.Program = Case.Program;
    Request.Environment = Platform::EnvironmentWith("TAVREL_SPAWN_PROBE", "");
    Request.Folder = Case.Folder;
    Request.Detached = Case.Detached;
    const Platform::PSpawned Child = Platform::Spawn(Request);
    EXPECT_FALSE(Child.Started());
    EXPECT_EQ(Child.Error, Case.Error) << std::strerror(Child.Error);
    EXPECT_EQ(Child.Pid, 0);
  }
  // Every child was collected: none is left to wait for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A child that ends with its caller is killed when the thread that started it ends (as the
// renderer's povray is when its host dies), and runs until then.
TEST(PlatformSpawn, AChildThatEndsWithItsCallerIsKilledWithIt) {
  Platform::PSpawned Child;
  bool RanMeanwhile = false;
  std::thread([&] {
    Platform::PSpawn Request;
    Request.Program = "/bin/sleep";
    Request.Arguments = {"sleep", "600"};
    Request.Environment = Platform::EnvironmentWith("TAVREL_SPAWN_PROBE", "");
    Request.EndsWithCaller = true;
    Child = Platform::Spawn(Request);
    int Status = -1;
    RanMeanwhile = Child.Started() && !Platform::CollectChild(Child.Pid, Status);
  }).join();
  ASSERT_TRUE(Child.Started()) << std::strerror(Child.Error);
  EXPECT_TRUE(RanMeanwhile);
  int Status = -1;
  ASSERT_TRUE(Platform::CollectChild(Child.Pid, Status, true));
  EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << Status;
}

// A process held to some of the machine's processors (a container's share, taskset) must learn
// that count, not the machine's.
TEST(Platform, TheUsableProcessorsFollowTheThreadsAffinity) {
  const int Machine = Platform::MachineProcessors();
  ASSERT_GT(Machine, 0);
  EXPECT_LE(Platform::UsableProcessors(), Machine);
  int Held = 0;
  std::thread([&Held] {
    cpu_set_t One;
    CPU_ZERO(&One);
    if (sched_getaffinity(0, sizeof(One), &One) != 0)
      return;
    int First = 0;
    while (First < CPU_SETSIZE && !CPU_ISSET(First, &One))
      ++First;
    CPU_ZERO(&One);
    CPU_SET(First, &One);
    if (sched_setaffinity(0, sizeof(One), &One) == 0)
      Held = Platform::UsableProcessors();
  }).join();
  EXPECT_EQ(Held, 1);
}

// A scene read on the file thread is deleted on the window's thread, under the heap thresholds the
// views set: what it took must go back to the system all the same, or File > New after opening a
// large scene keeps tens of megabytes. Measured in a process of its own built without the
// sanitizers (RVLHeapReturnProbe), whose allocator would take the place of the heap measured.
TEST(Platform, MemoryAThreadTookGoesBackOnceFreedOnAnother) {
  std::vector<char> Self(4096, '\0');
  ASSERT_GT(readlink("/proc/self/exe", Self.data(), Self.size() - 1), 0);
  std::string Probe(Self.data());
  Probe = Probe.substr(0, Probe.rfind('/') + 1) + "RVLHeapReturnProbe";
  int Told[2];
  ASSERT_EQ(pipe(Told), 0);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    dup2(Told[1], STDERR_FILENO);
    close(Told[0]);
    close(Told[1]);
    execl(Probe.c_str(), Probe.c_str(), static_cast<char *>(nullptr));
    std::fprintf(stderr, "cannot run %s: %s", Probe.c_str(), std::strerror(errno));
    _exit(127);
  }
  close(Told[1]);
  std::string Figures;
  char Chunk[256];
  for (ssize_t Got; (Got = read(Told[0], Chunk, sizeof Chunk)) > 0;)
    Figures.append(Chunk, static_cast<std::size_t>(Got));
  close(Told[0]);
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << Figures;
  if (WEXITSTATUS(Status) == 2)
    GTEST_SKIP() << "the blocks the thread took did not show in the resident memory: " << Figures;
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "the freed memory was kept: " << Figures;
}

} // namespace
