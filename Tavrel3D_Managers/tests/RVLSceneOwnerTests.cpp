// The scenes' one owner: what the window's thread asks to run while a file operation has the
// scenes waits for the operation's end, then runs in the order asked, between the window's events.

#include "Tavrel3D_Managers/RVLSceneOwner.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace RVL {
namespace {

// Handles the window's events until nothing is held any more.
bool HeldRun() {
  return TestSupport::WaitUntil([] { return TRVLSceneOwner::HeldCount() == 0; });
}

// Handles the window's events until a call queued now has run: whatever was queued before it
// has run too.
bool RoundTrip() {
  bool Back = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&Back] { Back = true; }, Qt::QueuedConnection);
  return TestSupport::WaitUntil([&Back] { return Back; });
}

TEST(SceneOwner, RunsAtOnceUnlessTheScenesAreLent) {
  std::string Log;
  QObject Context;
  ASSERT_FALSE(TRVLSceneOwner::Lent());
  TRVLSceneOwner::Run(&Context, [&] { Log += "a"; });
  EXPECT_EQ(Log, "a");
  {
    TRVLSceneOwner::TLoan Loan;
    EXPECT_TRUE(TRVLSceneOwner::Lent());
    TRVLSceneOwner::Run(&Context, [&] { Log += "b"; });
    TRVLSceneOwner::Run(nullptr, [&] { Log += "c"; });
    EXPECT_EQ(Log, "a");
    EXPECT_EQ(TRVLSceneOwner::HeldCount(), 2);
  }
  // Not within the loan's end: its caller finishes first.
  EXPECT_FALSE(TRVLSceneOwner::Lent());
  EXPECT_EQ(Log, "a");
  ASSERT_TRUE(HeldRun());
  EXPECT_EQ(Log, "abc");
}

// Every way Run takes work, with the scenes lent or not: what runs at once (and Run's answer),
// what waits, what runs once they are back, in the order asked and never twice, and what of a
// context destroyed meanwhile runs not at all. A call of no context follows each, held in turn.
TEST(SceneOwner, RunDoesWhatEachWayAsksAndNothingTwice) {
  using W = TRVLSceneOwner::TWhileLent;
  struct TCase {
    const char *What;
    bool Lent;
    W WhileLent;
    bool ContextGone; // destroyed before the scenes are back
    bool RanNow;
    const char *LogNow;
    int HeldNow;
    bool TimerActiveNow;
    const char *LogBack;
  };
  const TCase Cases[] = {
      {"held, not lent", false, W::Hold, false, true, "w+", 0, true, "w+"},
      {"skipped, not lent", false, W::Skip, false, true, "w+", 0, true, "w+"},
      {"a timer's, not lent", false, W::PauseTimer, false, true, "w+", 0, true, "w+"},
      {"held, lent", true, W::Hold, false, false, "", 2, true, "w+"},
      {"held, lent, its context gone", true, W::Hold, true, false, "", 2, true, "+"},
      {"skipped, lent", true, W::Skip, false, false, "", 1, true, "+"},
      // The timer's next timeout runs the work, not the owner.
      {"a timer's, lent", true, W::PauseTimer, false, false, "", 2, false, "+"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.What);
    std::string Log;
    // A timer that would not time out during the case.
    auto Context = std::make_unique<QTimer>();
    Context->setInterval(3600 * 1000);
    Context->start();
    {
      std::optional<TRVLSceneOwner::TLoan> Loan;
      if (Case.Lent)
        Loan.emplace();
      EXPECT_EQ(TRVLSceneOwner::Run(
                    Context.get(), [&] { Log += "w"; }, Case.WhileLent),
                Case.RanNow);
      TRVLSceneOwner::Run(nullptr, [&] { Log += "+"; });
      EXPECT_EQ(Log, Case.LogNow);
      EXPECT_EQ(TRVLSceneOwner::HeldCount(), Case.HeldNow);
      EXPECT_EQ(Context->isActive(), Case.TimerActiveNow);
      if (Case.ContextGone)
        Context.reset();
    }
    ASSERT_TRUE(HeldRun());
    ASSERT_TRUE(RoundTrip());
    EXPECT_EQ(Log, Case.LogBack);
    if (Context != nullptr) {
      EXPECT_TRUE(Context->isActive());
    }
    // Another loan and its end run nothing again.
    { TRVLSceneOwner::TLoan Again; }
    ASSERT_TRUE(RoundTrip());
    EXPECT_EQ(Log, Case.LogBack);
    EXPECT_EQ(TRVLSceneOwner::HeldCount(), 0);
  }
}

// Loans overlap: the scenes are back once the last has ended.
TEST(SceneOwner, OverlappingLoansHoldUntilTheLastEnds) {
  std::string Log;
  auto First = std::make_unique<TRVLSceneOwner::TLoan>();
  auto Second = std::make_unique<TRVLSceneOwner::TLoan>();
  TRVLSceneOwner::Run(nullptr, [&] { Log += "x"; });
  First.reset();
  EXPECT_TRUE(TRVLSceneOwner::Lent());
  ASSERT_TRUE(RoundTrip());
  EXPECT_EQ(Log, "");
  Second.reset();
  ASSERT_TRUE(HeldRun());
  EXPECT_EQ(Log, "x");
}

// A held call whose context is gone is dropped; one of a key and context waiting is enough,
// another context's call of the same key is its own.
TEST(SceneOwner, HeldCallsOfAGoneContextDropAndKeysRunOnce) {
  std::string Log;
  auto Gone = std::make_unique<QObject>();
  QObject Kept, Other;
  const char Key = 0;
  {
    TRVLSceneOwner::TLoan Loan;
    TRVLSceneOwner::Run(Gone.get(), [&] { Log += "g"; });
    TRVLSceneOwner::Run(
        &Kept, [&] { Log += "1"; }, TRVLSceneOwner::TWhileLent::Hold, &Key);
    TRVLSceneOwner::Run(
        &Kept, [&] { Log += "2"; }, TRVLSceneOwner::TWhileLent::Hold, &Key);
    TRVLSceneOwner::Run(
        &Other, [&] { Log += "o"; }, TRVLSceneOwner::TWhileLent::Hold, &Key);
    TRVLSceneOwner::Run(&Kept, [&] { Log += "k"; });
    Gone.reset();
  }
  ASSERT_TRUE(HeldRun());
  EXPECT_EQ(Log, "1ok");
}

// A held call that lends the scenes again leaves the calls after it for that loan's end.
TEST(SceneOwner, AHeldCallThatLendsAgainHoldsTheRest) {
  std::string Log;
  std::optional<TRVLSceneOwner::TLoan> Again;
  {
    TRVLSceneOwner::TLoan Loan;
    TRVLSceneOwner::Run(nullptr, [&] {
      Log += "a";
      Again.emplace();
    });
    TRVLSceneOwner::Run(nullptr, [&] { Log += "b"; });
  }
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Log.empty(); }));
  ASSERT_TRUE(RoundTrip());
  EXPECT_EQ(Log, "a");
  EXPECT_EQ(TRVLSceneOwner::HeldCount(), 1);
  Again.reset();
  ASSERT_TRUE(HeldRun());
  EXPECT_EQ(Log, "ab");
}

// A timer of no interval stops while the scenes are lent, instead of taking the window's thread,
// and goes on once they are back.
TEST(SceneOwner, ATimerHeldStopsAndStartsAgain) {
  QTimer Timer;
  Timer.setInterval(0);
  int Ticks = 0;
  QObject::connect(&Timer, &QTimer::timeout, [&] {
    TRVLSceneOwner::Run(
        &Timer,
        [&] {
          if (++Ticks == 3)
            Timer.stop();
        },
        TRVLSceneOwner::TWhileLent::PauseTimer);
  });
  {
    TRVLSceneOwner::TLoan Loan;
    Timer.start();
    // Its first tick stops it.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Timer.isActive(); }));
    EXPECT_EQ(Ticks, 0);
  }
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Ticks == 3; }));
}

} // namespace
} // namespace RVL
