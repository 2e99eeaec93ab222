/*
 * Runs the program twice with the same home and changes its stored settings between the runs, to
 * show that a start and an orderly exit keep them. One helper runs the program from start to
 * SIGTERM, and another points this process at the home's settings store for the length of an
 * action. The store is touched only while the program is not running, because the program writes
 * its settings at exit and would replace values put in earlier.
 */
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Controls/testsupport/RVLSignalChild.h"
#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace RVL {
namespace {

// Starts the program offscreen with the home, waits for its window and ends it with SIGTERM;
// its exit code, or -1 when it did not show or end.
int RunOptionsPagesProgram(const QString &Home, const QString &Tag, QString &Prompts) {
  for (const char *Sub : {"config", "data", "cache", "runtime"})
    QDir(Home).mkpath(QString::fromLatin1(Sub));
  QFile::setPermissions(Home + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The tag gives each run its own logs; with a shared one, "Shown" from the first run could end
  // the wait of the second too early.
  const QString Log = Home + "/" + Tag + ".log";
  const QString PromptLog = Home + "/" + Tag + ".prompts";
  QProcess Process;
  Process.setProcessEnvironment(TestSupport::ProgramEnvironment(Home, Log, PromptLog, true));
  Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Process.start(QStringLiteral(TAVREL3D_PROGRAM), {});
  if (!Process.waitForStarted(30000))
    return -1;
  QElapsedTimer Timer;
  Timer.start();
  bool Shown = false;
  // Ends when the window is shown, when the program stops or after two minutes. The log is read
  // afresh each time, and the line must match as a whole.
  while (!Shown && Timer.elapsed() < 120000 && Process.state() != QProcess::NotRunning) {
    QFile File(Log);
    Shown = File.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(File.readAll()).split('\n').contains(QStringLiteral("Shown"));
    // Serves as the pause between two readings and also lets QProcess notice that the program
    // ended, as no event loop runs here.
    if (!Shown)
      Process.waitForFinished(100);
  }
  if (!Shown) {
    Process.kill();
    Process.waitForFinished(10000);
    return -1;
  }
  // An orderly end matters here: the settings are written back at exit, which killing the program
  // would skip.
  RVL::TestSupport::SignalChild(Process, SIGTERM);
  if (!Process.waitForFinished(60000) || Process.exitStatus() != QProcess::NormalExit)
    return -1;
  QFile File(PromptLog);
  // No prompt file counts as no prompts. Prompts is set only when the program ended normally, so
  // after -1 it still holds its former value.
  Prompts = File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
  return Process.exitCode();
}

// The settings store of the home, for the action.
template <class TAction> void InOptionsPagesStore(const QString &Home, const TAction &Action) {
  const char *Previous = std::getenv("XDG_CONFIG_HOME");
  // A copy is needed because the pointer from getenv may no longer be good after setenv changes
  // the same variable.
  const std::string Saved = Previous == nullptr ? std::string() : Previous;
  setenv("XDG_CONFIG_HOME", (Home + "/config").toLocal8Bit().constData(), 1);
  Action();
  // A variable that was not set before is removed again, since an empty value would not be the
  // same as none.
  if (Previous != nullptr)
    setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

// Ends with a separator, so a page's name can be appended directly.
const std::string OptionsPagesModeler =
    "\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Modeler options\\";

// Settings as the options dialog stores them on OK are read at the next start and written back
// unchanged at exit: snap, colours, tool keys (a lower-case key upper-cased) and the reopen list.
TEST(ProgramOptionsPages, DialogSettingsSurviveARestart) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = Folder.path();
  QString Prompts;
  // A first run takes the new home through a full start and exit, so the values below go into a
  // store that the program has already used.
  ASSERT_EQ(RunOptionsPagesProgram(Home, "fresh", Prompts), 0);
  InOptionsPagesStore(Home, [] {
    TRVLRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Snap"));
    Registry.WriteBool("Enabled", false);
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Snap\\Translate"));
    Registry.WriteFloat("Grid size", 0.5);
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Colors"));
    Registry.WriteString("Background", "clRed");
    Registry.WriteString("Polygon overlay", "0x00123456");
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Tools shortcuts"));
    // Stored in lower case on purpose: the restart must give "ZWQDLBE CTRSAI", with the order and
    // the space kept.
    Registry.WriteString("Shortcuts", "zwqdlbe ctrsai");
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Recent files"));
    // The first path contains a space and is therefore quoted; the quotes must come back as well.
    Registry.WriteString("Recent files", "\"/scenes/my scene.rvl\",/scenes/b.rvl");
  });
  ASSERT_EQ(RunOptionsPagesProgram(Home, "restart", Prompts), 0);
  EXPECT_TRUE(Prompts.isEmpty()) << Prompts.toStdString();
  InOptionsPagesStore(Home, [] {
    TRVLRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Snap"));
    // The defaults given to the reads differ from the stored values, here true against false and
    // below 0 against 0.5, so a setting that was lost cannot pass as kept.
    EXPECT_FALSE(Registry.ReadBool("Enabled", true));
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Snap\\Translate"));
    EXPECT_EQ(Registry.ReadFloat("Grid size", 0), 0.5);
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Colors"));
    EXPECT_EQ(Registry.ReadString("Background", ""), "clRed");
    EXPECT_EQ(Registry.ReadString("Polygon overlay", ""), "0x00123456");
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Tools shortcuts"));
    EXPECT_EQ(Registry.ReadString("Shortcuts", ""), "ZWQDLBE CTRSAI");
    ASSERT_TRUE(Registry.OpenKey(OptionsPagesModeler + "Recent files"));
    EXPECT_EQ(Registry.ReadString("Recent files", ""), "\"/scenes/my scene.rvl\",/scenes/b.rvl");
  });
}

} // namespace
} // namespace RVL
