/*
 * Checks how a progress reporter clamps its count and passes notifications to its handler, also
 * from a copy.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"

#include <gtest/gtest.h>

#include <vector>

namespace RVL {
namespace {

TEST(RVLProgressReporterTests, CountIsNeverBelowOne) {
  PProgressReporter reporter;
  EXPECT_EQ(reporter.Count(), 1);
  EXPECT_EQ(reporter.Done(), 0);
  EXPECT_FALSE(reporter.Cancel());
  EXPECT_EQ(reporter.Description(), "");
  for (int n : {0, -5, 1, 7}) {
    SCOPED_TRACE(n);
    reporter.SetCount(n);
    EXPECT_EQ(reporter.Count(), n < 1 ? 1 : n);
  }
}

TEST(RVLProgressReporterTests, NotificationsReachTheReceiverOfTheReporterAndItsCopies) {
  PProgressReporter reporter;
  reporter.IncrementDoneAndNotifyProgress(); // nobody listens yet
  EXPECT_EQ(reporter.Done(), 1);

  std::vector<int> seen;
  reporter.OnProgress = [&](PProgressReporter &r) {
    seen.push_back(r.Done());
    if (r.Done() == 3)
      r.SetCancel(true);
  };
  reporter.SetCount(3);
  reporter.SetDescription("Saving");
  reporter.IncrementDoneAndNotifyProgress();
  reporter.SetDone(3);
  reporter.NotifyProgress();
  // Done runs 1, 2, 3. The first step had no handler, the increment to 2 notifies by itself, and
  // SetDone(3) is seen only through NotifyProgress.
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_TRUE(reporter.Cancel());

  PProgressReporter copy(reporter);
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.Done(), 3);
  EXPECT_TRUE(copy.Cancel());
  EXPECT_EQ(copy.Description(), "Saving");
  // The handler was copied too and still writes to the same vector, so the copy's step to 4 shows
  // up there.
  copy.IncrementDoneAndNotifyProgress();
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
}

} // namespace
} // namespace RVL
