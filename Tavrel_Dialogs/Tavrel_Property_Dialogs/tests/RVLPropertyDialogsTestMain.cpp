// Runs the property popups' tests inside a QApplication, on the offscreen platform unless the
// caller chose another (the screenshots run under Xvfb), in the C locale.
#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  testing::InitGoogleTest(&argc, argv);
  const int Result = RUN_ALL_TESTS();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return Result;
}
