// Runs the track dialogs' tests inside a QApplication, on the offscreen platform unless the caller
// chose another. The settings they store go to a home of the run's own; a run started by another
// test with TAVREL_TIME_LINE_DIALOGS_HOME set shares that test's home instead.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir Home;
  QByteArray HomePath = qgetenv("TAVREL_TIME_LINE_DIALOGS_HOME");
  if (HomePath.isEmpty())
    HomePath = Home.path().toLocal8Bit();
  setenv("HOME", HomePath.constData(), 1);
  setenv("XDG_CONFIG_HOME", (HomePath + "/config").constData(), 1);
  setenv("XDG_DATA_HOME", (HomePath + "/data").constData(), 1);
  QApplication Application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
