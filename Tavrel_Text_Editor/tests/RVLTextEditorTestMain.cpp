/*
 * Runs the Google Test cases under a QApplication, with HOME and the XDG folders moved into a
 * temporary directory first, so that settings stay out of the user's own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir Home;
  setenv("HOME", Home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (Home.path() + "/config").toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", (Home.path() + "/data").toLocal8Bit().constData(), 1);
  QApplication Application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
