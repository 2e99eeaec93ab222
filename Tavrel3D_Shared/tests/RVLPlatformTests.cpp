#include "Tavrel3D_Shared/RVLPlatform.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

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

} // namespace
