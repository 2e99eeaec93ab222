#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/testsupport/RVLHeapInUse.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using namespace RVL;

// The process's resident memory in bytes; 0 when the system does not say.
std::size_t ResidentBytes() {
  std::ifstream Statm("/proc/self/statm");
  std::size_t Pages = 0, Resident = 0;
  Statm >> Pages >> Resident;
  return Resident * Platform::PageSize();
}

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

// What the process that takes and frees the blocks finds, as its exit status.
enum class PHeapReturn { Returned = 0, Kept = 1, Unmeasured = 2 };

// A scene read on the file thread is deleted on the window's thread, under the heap thresholds the
// views set: what it took must go back to the system all the same, or File > New after opening a
// large scene keeps tens of megabytes.
TEST(Platform, MemoryAThreadTookGoesBackOnceFreedOnAnother) {
#ifdef RVL_HEAP_OF_SANITIZER
  GTEST_SKIP() << "the address sanitizer's heap neither has glibc's per-thread heaps nor returns "
                  "memory through it";
#endif
  constexpr std::size_t Block = 512;
  constexpr std::size_t Taken = std::size_t{48} << 20;
  int Status = -1;
  // In a process of its own, started afresh as the program is: no thread has allocated yet. It
  // reports its figures on its standard error, which a failure shows.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Platform::ShareOneHeapAcrossThreads();
        Platform::SetHeapThresholds(std::size_t{32} << 20, std::size_t{256} << 20);
        std::vector<char *> Blocks;
        Blocks.reserve(Taken / Block);
        const std::size_t Before = ResidentBytes();
        std::thread([&Blocks] {
          while (Blocks.size() < Blocks.capacity()) {
            Blocks.push_back(static_cast<char *>(std::malloc(Block)));
            std::memset(Blocks.back(), 1, Block);
          }
        }).join();
        const std::size_t Held = ResidentBytes();
        for (char *Freed : Blocks)
          std::free(Freed);
        Platform::ReturnFreedMemory();
        const std::size_t After = ResidentBytes();
        std::fprintf(stderr, "%zu bytes before, %zu with the blocks, %zu once freed\n", Before,
                     Held, After);
        std::exit(static_cast<int>(Held < Before + Taken * 3 / 4 ? PHeapReturn::Unmeasured
                                   : After < Before + Taken / 8  ? PHeapReturn::Returned
                                                                 : PHeapReturn::Kept));
      },
      [&Status](int Exit) {
        Status = WIFEXITED(Exit) ? WEXITSTATUS(Exit) : -1;
        return Status == static_cast<int>(PHeapReturn::Returned) ||
               Status == static_cast<int>(PHeapReturn::Unmeasured);
      },
      "");
  if (Status == static_cast<int>(PHeapReturn::Unmeasured))
    GTEST_SKIP() << "the blocks the thread took did not show in the resident memory";
}

} // namespace
