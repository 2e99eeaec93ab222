// The program with its plug-ins, run as a process: the shipped plug-ins' objects saved and read
// back, a scene whose plug-in is missing, and a plug-in that fails in every entry point.

#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLSignalChild.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace RVL {
namespace {

// tavrel3d with a home of its own, its prompts answered and logged, its plug-in probe given.
class TPluginProgram {
public:
  TPluginProgram(const QString &Home, const QString &Tag, bool Offscreen) {
    for (const char *Sub : {"config", "data", "cache", "runtime"})
      QDir(Home).mkpath(QString::fromLatin1(Sub));
    QFile::setPermissions(Home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    FLog = Home + "/" + Tag + ".log";
    FPrompts = Home + "/" + Tag + ".prompts";
    FEnvironment = TestSupport::ProgramEnvironment(Home, FLog, FPrompts, Offscreen);
  }
  ~TPluginProgram() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished(10000);
    }
  }
  void Set(const QString &Name, const QString &Value) { FEnvironment.insert(Name, Value); }
  void Start(const QStringList &Arguments = {}) {
    Process.setProcessEnvironment(FEnvironment);
    Process.start(QStringLiteral(TAVREL3D_PROGRAM), Arguments);
    ASSERT_TRUE(Process.waitForStarted(30000));
  }
  static QString Read(const QString &Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
  }
  QString Log() const { return Read(FLog); }
  QString Prompts() const { return Read(FPrompts); }
  // Waits for the probe's last line; false when the program ended or two minutes went by.
  bool WaitForProbe() {
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < 120000) {
      if (Log().split('\n').contains(QStringLiteral("Probe: done")))
        return true;
      if (Process.state() == QProcess::NotRunning)
        return false;
      Process.waitForFinished(100);
    }
    return false;
  }
  // Ends the program with SIGTERM; true when it ended normally with 0.
  bool End() {
    RVL::TestSupport::SignalChild(Process, SIGTERM);
    return Process.waitForFinished(60000) && Process.exitStatus() == QProcess::NormalExit &&
           Process.exitCode() == 0;
  }
  QString Errors() { return QString::fromLocal8Bit(Process.readAllStandardError()); }

  QProcess Process;

private:
  QProcessEnvironment FEnvironment;
  QString FLog;
  QString FPrompts;
};

QByteArray ReadFileBytes(const QString &Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// A folder whose "plugins" folder holds links to the given plug-in libraries only.
QString PluginFolder(const QString &Parent, const QString &Name, const QStringList &Libraries) {
  const QString Folder = Parent + "/" + Name;
  QDir().mkpath(Folder + "/plugins");
  for (const QString &Library : Libraries)
    QFile::link(Library, Folder + "/plugins/" + QFileInfo(Library).fileName());
  return Folder;
}

// The program builds a scene of a grass patch and a sphere carrying a raw script into File.
void BuildPluginScene(const QString &Home, const QString &File) {
  TPluginProgram Program(Home, "build", true);
  Program.Set("TAVREL_PLUGIN_PROBE", "build:" + File);
  Program.Start();
  ASSERT_TRUE(Program.WaitForProbe()) << Program.Log().toStdString();
  const QString Log = Program.Log();
  // Create > Plugins lists the grass plug-in; the raw-script plug-in makes no shape.
  EXPECT_TRUE(Log.contains("Probe: plugins GrassPatch plugin\n")) << Log.toStdString();
  EXPECT_TRUE(Log.contains("Probe: built GrassPatch0 Sphere0+raw script\n")) << Log.toStdString();
  ASSERT_TRUE(Log.contains("Probe: saved\n")) << Log.toStdString();
  EXPECT_TRUE(Program.Prompts().isEmpty()) << Program.Prompts().toStdString();
  EXPECT_TRUE(Program.End());
}

TEST(ProgramPlugins, GrassPatchAndRawScriptSavedReopenedAndSavedToTheSameBytes) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString First = Folder.path() + "/plugins scene.rvl";
  BuildPluginScene(Folder.path(), First);
  if (HasFatalFailure())
    return;
  const QByteArray Saved = ReadFileBytes(First);
  ASSERT_FALSE(Saved.isEmpty());
  // The grass patch and the raw script are stored by their plug-ins.
  EXPECT_TRUE(Saved.contains("tavrelhub_grass_plugin"));
  EXPECT_TRUE(Saved.contains("tavrelhub_raw_script_plugin"));
  EXPECT_TRUE(Saved.contains("// raw script of the probe"));

  const QString Second = Folder.path() + "/saved again.rvl";
  TPluginProgram Program(Folder.path(), "resave", true);
  Program.Set("TAVREL_PLUGIN_PROBE", "resave:" + Second);
  Program.Start({First});
  ASSERT_TRUE(Program.WaitForProbe()) << Program.Log().toStdString();
  EXPECT_TRUE(Program.Log().contains("Probe: objects GrassPatch0 Sphere0+raw script\n"))
      << Program.Log().toStdString();
  EXPECT_TRUE(Program.Prompts().isEmpty()) << Program.Prompts().toStdString();
  EXPECT_TRUE(Program.End());
  EXPECT_EQ(ReadFileBytes(Second), Saved);
}

TEST(ProgramPlugins, WithoutTheGrassPluginTheFileOpensWithoutThePatchOnRequest) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Scene = Folder.path() + "/plugins scene.rvl";
  BuildPluginScene(Folder.path(), Scene);
  if (HasFatalFailure())
    return;

  TPluginProgram Program(Folder.path(), "missing", true);
  Program.Set("TAVREL_PLUGIN_FOLDER",
              PluginFolder(Folder.path(), "raw script only",
                           {QStringLiteral(TAVREL_PLUGIN_DIR "/libRVLRawScriptPlugin.so")}));
  // OK to "Skip Missing Plugins?" (mrOk).
  Program.Set("TAVREL_PROMPT_ANSWERS", "1");
  Program.Set("TAVREL_PLUGIN_PROBE", "resave:" + Folder.path() + "/without patch.rvl");
  Program.Start({Scene});
  ASSERT_TRUE(Program.WaitForProbe()) << Program.Log().toStdString();
  const QString Log = Program.Log();
  EXPECT_TRUE(Log.contains("Probe: plugins (Empty)\n")) << Log.toStdString();
  EXPECT_TRUE(Log.contains("Caption: Tavrel3D 1.0 - " + Scene + "\n")) << Log.toStdString();
  EXPECT_TRUE(Log.contains("Probe: objects Sphere0+raw script\n")) << Log.toStdString();
  EXPECT_TRUE(Program.Prompts().startsWith("Skip Missing Plugins?|"))
      << Program.Prompts().toStdString();
  // One question, naming the missing plug-in, and nothing else shown.
  EXPECT_EQ(Program.Prompts().count(QStringLiteral("|")), 1) << Program.Prompts().toStdString();
  EXPECT_TRUE(Program.Prompts().contains(" Plugin: GrassPatch plugin\n"))
      << Program.Prompts().toStdString();
  EXPECT_TRUE(Program.End());
  EXPECT_FALSE(
      ReadFileBytes(Folder.path() + "/without patch.rvl").contains("tavrelhub_grass_plugin"));
}

// Under an X server (scripts/run-under-xvfb.sh), so that the views draw the plug-in's shape.
TEST(ScreenshotProgramPlugins, AThrowingPluginIsReportedEachTimeAndTheProgramGoesOn) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  TPluginProgram Program(Folder.path(), "throwing", false);
  Program.Set("TAVREL_PLUGIN_FOLDER",
              PluginFolder(Folder.path(), "throwing", {QStringLiteral(TAVREL_THROWING_PLUGIN)}));
  Program.Set("TAVREL_PLUGIN_PROBE", "throwing:" + Folder.path() + "/throwing.rvl");
  Program.Set("LSAN_OPTIONS", QStringLiteral("suppressions=" TAVREL_MODELLER_TEST_DATA
                                             "/throwing_plugin_leaks.supp"));
  Program.Process.setProcessChannelMode(QProcess::SeparateChannels);
  Program.Start();
  ASSERT_TRUE(Program.WaitForProbe()) << Program.Log().toStdString();
  const QString Log = Program.Log();
  EXPECT_TRUE(Log.contains("Probe: plugins Throwing Plugin\n")) << Log.toStdString();
  // The first creation failed, the second made the shape.
  EXPECT_TRUE(Log.contains("Probe: created 1\n")) << Log.toStdString();
  // Its form in the dialogs panel was shown and its failing button clicked.
  EXPECT_TRUE(Log.contains("Probe: clicked\n")) << Log.toStdString();
  EXPECT_TRUE(Log.contains("Probe: saved\n")) << Log.toStdString();
  // The failed reading kept the scene that was open.
  EXPECT_TRUE(Log.contains("Probe: reopened ThrowingShape0+throwing property\n"))
      << Log.toStdString();
  const QString Prompts = Program.Prompts();
  for (const char *Failure : {"Create", "Button_FailClick", "Edit", "FormShow", "ExportPov"})
    EXPECT_TRUE(
        Prompts.contains(QStringLiteral("Tavrel3D|Throwing test plug-in: ") + Failure + "\n"))
        << Failure << "\n"
        << Prompts.toStdString();
  EXPECT_TRUE(Prompts.contains("File Corrupted|")) << Prompts.toStdString();
  // The program still runs, and ends with 0.
  EXPECT_EQ(Program.Process.state(), QProcess::Running);
  EXPECT_TRUE(Program.End()) << Program.Errors().toStdString();
  // A failed drawing is written to the error output, not shown: it comes again with every paint.
  EXPECT_TRUE(Program.Errors().contains("Throwing test plug-in: Draw"))
      << Program.Errors().toStdString();
}

} // namespace
} // namespace RVL
