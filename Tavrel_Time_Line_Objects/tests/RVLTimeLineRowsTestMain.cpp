// Runs the time-line rows' tests inside a QApplication, on the offscreen platform unless the caller
// chose another, with the home and the settings in a folder of their own that goes at the end.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir Home;
  if (!Home.isValid())
    return 1;
  const QByteArray Path = Home.path().toLocal8Bit();
  qputenv("HOME", Path);
  qputenv("XDG_CONFIG_HOME", Path + "/config");
  qputenv("XDG_DATA_HOME", Path + "/data");
  QApplication Application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
