#include "Tavrel3D_Shared/RVLPlatform.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
