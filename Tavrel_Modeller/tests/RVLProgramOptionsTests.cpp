/*
 * Runs the program as a child process on a temporary home and checks how its options fare across a
 * start and an exit. A test may first write values through TRVLRegistry; it then runs the program
 * to its SIGTERM exit and reads back the store and the logged prompts. Test and child meet on one
 * store because WithStore points XDG_CONFIG_HOME at the same config folder that the child's
 * environment names, so registry access belongs inside WithStore.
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
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace {

// The program as a process on the offscreen platform, with a home of its own; its prompts are
// answered with OK and logged.
class TOptionsProgram {
public:
  explicit TOptionsProgram(const QString &Home) : FHome(Home) {
    for (const char *Sub : {"config", "data", "cache", "runtime"})
      QDir(Home).mkpath(QString::fromLatin1(Sub));
    // The XDG rules want the runtime folder open to its owner alone, and Qt checks this.
    QFile::setPermissions(Home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Starts the program, waits until its window is shown, ends it with SIGTERM; its exit code, or
  // -1 when it did not show or end.
  int Run(const QString &Tag) {
    const QString Log = FHome + "/" + Tag + ".log";
    // Set anew by each run, so Prompts() tells of the latest run only; a distinct Tag keeps an
    // earlier run's "Shown" line from being taken for this one's.
    FPrompts = FHome + "/" + Tag + ".prompts";
    QProcess Process;
    Process.setProcessEnvironment(TestSupport::ProgramEnvironment(FHome, Log, FPrompts, true));
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process.start(QStringLiteral(TAVREL3D_PROGRAM), {});
    if (!Process.waitForStarted(30000))
      return -1;
    QElapsedTimer Timer;
    Timer.start();
    bool Shown = false;
    while (!Shown && Timer.elapsed() < 120000 && Process.state() != QProcess::NotRunning) {
      // The log is read afresh and compared by whole lines, so a longer line that merely contains
      // the word does not count.
      Shown = Read(Log).split('\n').contains(QStringLiteral("Shown"));
      // This wait is the pause between polls and also lets QProcess notice an early exit: no event
      // loop runs here, so state() would otherwise stay at Running.
      if (!Shown)
        Process.waitForFinished(100);
    }
    if (!Shown) {
      Process.kill();
      Process.waitForFinished(10000);
      return -1;
    }
    RVL::TestSupport::SignalChild(Process, SIGTERM);
    // A program killed by the signal itself reports CrashExit and gives -1, so 0 means that it
    // handled SIGTERM and left normally.
    if (!Process.waitForFinished(60000) || Process.exitStatus() != QProcess::NormalExit)
      return -1;
    return Process.exitCode();
  }
  QString Prompts() const { return Read(FPrompts); }
  // Runs the action on the settings store of the program's home.
  void WithStore(const std::function<void()> &Action) const {
    const char *Previous = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards Previous only tells
    // an unset variable from an empty one.
    const std::string Saved = Previous == nullptr ? std::string() : Previous;
    setenv("XDG_CONFIG_HOME", (FHome + "/config").toLocal8Bit().constData(), 1);
    Action();
    if (Previous != nullptr)
      setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

private:
  static QString Read(const QString &Path) {
    QFile File(Path);
    // A file that does not exist yet reads as empty, so polling can start before the log is there.
    if (!File.open(QIODevice::ReadOnly))
      return QString();
    return QString::fromUtf8(File.readAll());
  }
  QString FHome;
  QString FPrompts;
};

// Ends in a backslash, so keys are appended without a leading one.
const std::string ProgramOptionsTop = "\\Software\\Tavrel3D\\v1.0\\";

// Gives -1 for a missing key as well as for a missing value.
int StoredOptionInt(const std::string &Key, const std::string &Name) {
  TRVLRegistry Registry;
  if (!Registry.KeyExists(ProgramOptionsTop + Key))
    return -1;
  Registry.OpenKey(ProgramOptionsTop + Key);
  return Registry.ReadInt(Name, -1);
}

std::string StoredOptionText(const std::string &Key, const std::string &Name) {
  TRVLRegistry Registry;
  Registry.OpenKey(ProgramOptionsTop + Key);
  return Registry.ReadString(Name, "(none)");
}

// The old Limit of 40 must arrive as the new Buffer size. The old value is then changed to 50 and
// the program run again: a repeated import would give 50, so 40 shows that it happened once.
TEST(ProgramOptions, AnOlderLayoutIsImportedOnceAndKept) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  TOptionsProgram Program(Folder.path());
  Program.WithStore([] {
    TRVLRegistry Registry;
    Registry.OpenKey(ProgramOptionsTop + "Action Buffer");
    Registry.WriteInt("Limit", 40);
    // A list section: the names of its values are the entries.
    Registry.OpenKey(ProgramOptionsTop + "Conditional Defines");
    Registry.WriteString("OLD_DEFINE", "");
  });
  ASSERT_EQ(Program.Run("first"), 0);
  EXPECT_TRUE(Program.Prompts().isEmpty()) << Program.Prompts().toStdString();
  Program.WithStore([] {
    EXPECT_EQ(StoredOptionInt("Tavrel3D options\\Modeler options\\Action buffer", "Buffer size"),
              40);
    EXPECT_EQ(
        StoredOptionText("Tavrel3D options\\Importer options\\Conditional defines", "Defines"),
        "OLD_DEFINE");
    // The old key is still there with its value: the import copies and does not move.
    EXPECT_EQ(StoredOptionInt("Action Buffer", "Limit"), 40);
    TRVLRegistry Registry;
    Registry.OpenKey(ProgramOptionsTop + "Action Buffer");
    Registry.WriteInt("Limit", 50);
  });
  ASSERT_EQ(Program.Run("second"), 0);
  Program.WithStore([] {
    EXPECT_EQ(StoredOptionInt("Tavrel3D options\\Modeler options\\Action buffer", "Buffer size"),
              40);
  });
}

TEST(ProgramOptions, BadStoredValuesGiveOneMessageAndAreRepairedAtExit) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  TOptionsProgram Program(Folder.path());
  const std::string Quick =
      "Tavrel3D options\\Render options\\Render default options\\Quick render";
  const std::string Colours = "Tavrel3D options\\Modeler options\\Colors";
  Program.WithStore([&] {
    TRVLRegistry Registry;
    Registry.OpenKey(ProgramOptionsTop + Quick);
    Registry.WriteInt("Quality", 0);
    Registry.OpenKey(ProgramOptionsTop + Colours);
    Registry.WriteString("Background", "no colour");
    // An integer where a colour text is expected, so this value is wrong in kind, not just in
    // content.
    Registry.WriteInt("Polygon overlay", 12);
  });
  ASSERT_EQ(Program.Run("bad"), 0);
  const QString Prompts = Program.Prompts();
  // A prompt is logged as its title, a bar and its text, so counting the title with its bar counts
  // the message boxes: three bad values, one box.
  EXPECT_EQ(Prompts.count(QStringLiteral("Tavrel3D|")), 1) << Prompts.toStdString();
  for (const char *Name :
       {"Quick render\\Quality", "Colors\\Background", "Colors\\Polygon overlay"})
    EXPECT_TRUE(Prompts.contains(QString::fromLatin1(Name))) << Name;
  Program.WithStore([&] {
    EXPECT_EQ(StoredOptionInt(Quick, "Quality"), 3);
    EXPECT_EQ(StoredOptionText(Colours, "Background"), "0x009F9F9F");
    EXPECT_EQ(StoredOptionText(Colours, "Polygon overlay"), "0x00C08080");
  });
  // A second run without prompts shows that the repaired values were stored and are accepted when
  // read.
  ASSERT_EQ(Program.Run("repaired"), 0);
  EXPECT_TRUE(Program.Prompts().isEmpty()) << Program.Prompts().toStdString();
}

TEST(ProgramOptions, AReadOnlyConfigFolderIsToldAtExitAndTheProgramEndsWithZero) {
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser writes into any folder";
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  TOptionsProgram Program(Folder.path());
  // This run also leaves the config/Tavrel3D folder that the chmod below needs.
  ASSERT_EQ(Program.Run("fresh"), 0);
  EXPECT_TRUE(Program.Prompts().isEmpty()) << Program.Prompts().toStdString();
  // A fresh account has no older layout to import: the sets keep their readers' defaults.
  Program.WithStore([] {
    EXPECT_EQ(
        StoredOptionText("Tavrel3D options\\Importer options\\Conditional defines", "Defines"),
        "TAVREL3D_IMPORTER");
  });
  const std::string Store = (Folder.path() + "/config/Tavrel3D").toStdString();
  // Mode 0500 still lets the program list the folder and open its files, but not create, rename or
  // delete any there.
  ASSERT_EQ(chmod(Store.c_str(), 0500), 0);
  const int Code = Program.Run("readonly");
  // Write access returns before anything is checked, so the temporary folder can be removed even
  // when an expectation fails.
  chmod(Store.c_str(), 0700);
  EXPECT_EQ(Code, 0);
  const QString Prompts = Program.Prompts();
  EXPECT_EQ(Prompts.count(QStringLiteral("The options could not be saved: ")), 1)
      << Prompts.toStdString();
  EXPECT_TRUE(Prompts.contains(QString::fromStdString(Store + "/registry")))
      << Prompts.toStdString();
}

} // namespace
} // namespace RVL
