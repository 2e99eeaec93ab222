#include "Tavrel3D_Managers/RVLAnimationManager.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

TEST(AnimationManager, ThreadStartsOnceAndEndsOnTerminate) {
  TRVLAnimationManager Manager;
  EXPECT_FALSE(Manager.ThreadStarted());
  Manager.StartThread();
  Manager.StartThread();
  EXPECT_TRUE(Manager.ThreadStarted());
  Manager.TerminateThread();
  EXPECT_FALSE(Manager.ThreadStarted());
  Manager.TerminateThread();
}

TEST(AnimationManager, DestructionEndsARunningThread) {
  auto *Manager = new TRVLAnimationManager;
  Manager->StartThread();
  delete Manager;
}

TEST(AnimationManager, FramesPerSecondIsAtLeastOne) {
  TRVLAnimationManager Manager;
  Manager.SetFramesPerSecond(0);
  EXPECT_EQ(1, Manager.FramesPerSecond());
  Manager.SetFramesPerSecond(30);
  EXPECT_EQ(30, Manager.FramesPerSecond());
}

TEST(AnimationManager, StopWhileStoppedNotifiesNothing) {
  TRVLAnimationManager Manager;
  int Notified = 0;
  Manager.OnStateChanged = [&] { ++Notified; };
  Manager.Stop();
  EXPECT_EQ(0, Notified);
}

} // namespace
} // namespace RVL
