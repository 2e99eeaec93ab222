// Runs the controls' tests inside a QApplication, on the offscreen platform unless the caller
// chose another (the screenshots run under Xvfb). QApplication sets the C library's locale from
// the environment, as it does in the program; nothing resets it here, so a run under a German
// locale shows that number text does not depend on it.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
