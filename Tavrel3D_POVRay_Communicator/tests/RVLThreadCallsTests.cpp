#include "Tavrel3D_Shared/RVLThreadCalls.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

// Calls queued from another thread run on the context's thread, in the order queued, and see
// what that thread wrote before it queued them (plain memory, no lock: under ThreadSanitizer a
// hand-over it is not told of reports here); one whose context is gone first never runs.
TEST(ThreadCalls, QueuedCallsRunOnTheContextsThreadInOrderAndNeverAfterItIsGone) {
  QObject Context;
  auto Gone = std::make_unique<QObject>();
  std::vector<std::string> Ran;
  std::vector<std::thread::id> RanOn;
  bool GoneRan = false;
  std::thread Worker([&] {
    for (const char *Name : {"first", "second", "third"}) {
      auto Made = std::make_unique<std::string>(Name);
      QueueCall(&Context, [&, Made = std::shared_ptr<std::string>(std::move(Made))] {
        Ran.push_back(*Made);
        RanOn.push_back(std::this_thread::get_id());
      });
    }
    QueueCall(Gone.get(), [&GoneRan] { GoneRan = true; });
  });
  Worker.join();
  Gone.reset();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Ran.size() == 3; }));
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(Ran, std::vector<std::string>({"first", "second", "third"}));
  EXPECT_EQ(RanOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
  EXPECT_FALSE(GoneRan);
}

// A blocking call runs on the context's thread and returns once it has run: what it wrote is
// the calling thread's to read then.
TEST(ThreadCalls, ABlockingCallReturnsOnceItRanAndItsWritesAreSeen) {
  QObject Context;
  const std::thread::id Window = std::this_thread::get_id();
  std::vector<int> Written;
  std::thread::id RanOn;
  std::vector<int> SeenByWorker;
  std::atomic<bool> Returned{false};
  std::thread Worker([&] {
    const std::vector<int> Given{1, 2, 3};
    BlockingCall(&Context, [&] {
      Written = Given;
      Written.push_back(4);
      RanOn = std::this_thread::get_id();
    });
    SeenByWorker = Written;
    Returned = true;
  });
  const bool Ended = TestSupport::WaitUntil([&] { return Returned.load(); });
  Worker.join();
  ASSERT_TRUE(Ended);
  EXPECT_EQ(SeenByWorker, std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(RanOn, Window);
}

} // namespace
} // namespace RVL
