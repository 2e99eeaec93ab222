#include "Tavrel_Modeller/tests/RVLSandboxHome.h"
#include "Tavrel_Modeller/tests/RVLPluginTestSupport.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char **argv) {
  // Every test runs with a home of its own, so nothing touches the user's settings or another
  // run's render link; windows on the offscreen platform unless a display is chosen.
  RVL::TestSupport::SandboxHome();
  if (std::getenv("DISPLAY") == nullptr || std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication Application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  // The shell's windows are shared by the tests of a process: each starts from the same state.
  RVL::TestSupport::ResetShellBeforeEachTest();
  const int Result = RUN_ALL_TESTS();
  RVL::TestSupport::CloseShell();
  RVL::PluginTest::LoadingResult.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return Result;
}
