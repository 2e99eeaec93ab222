// The program opens the file its command line names at its first activation.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel3D_Controls/testsupport/RVLSignalChild.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace RVL {
namespace {

// tavrel3d run on a command line, with a home of its own and its prompts and captions logged.
class TDocumentProgram {
public:
  TDocumentProgram(const QString &Home, bool Offscreen) {
    for (const char *Sub : {"config", "data", "cache", "runtime"})
      QDir(Home).mkpath(QString::fromLatin1(Sub));
    QFile::setPermissions(Home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    FLog = Home + "/startup.log";
    FPrompts = Home + "/prompts.log";
    Process.setProcessEnvironment(TestSupport::ProgramEnvironment(Home, FLog, FPrompts, Offscreen));
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  ~TDocumentProgram() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished(10000);
    }
  }
  void Start(const QStringList &Arguments) {
    Process.start(QStringLiteral(TAVREL3D_PROGRAM), Arguments);
    ASSERT_TRUE(Process.waitForStarted(30000));
  }
  static QString Read(const QString &Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
  }
  QString Log() const { return Read(FLog); }
  QString Prompts() const { return Read(FPrompts); }
  // Waits until the log holds the line; false when the program ended or two minutes went by.
  bool WaitFor(const QString &Line) {
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < 120000) {
      if (Log().split('\n').contains(Line))
        return true;
      if (Process.state() == QProcess::NotRunning)
        return false;
      Process.waitForFinished(100);
    }
    return false;
  }
  // Ends the program with SIGTERM; true when it ended with 0.
  bool End() {
    RVL::TestSupport::SignalChild(Process, SIGTERM);
    return Process.waitForFinished(60000) && Process.exitStatus() == QProcess::NormalExit &&
           Process.exitCode() == 0;
  }

  QProcess Process;

private:
  QString FLog;
  QString FPrompts;
};

// A scene file with one camera, written in this process.
QString WriteCommandLineScene(const QString &Folder) {
  TestSupport::Shell();
  PSession Session;
  auto *Camera = static_cast<PModel *>(PFactories::Factories().ModelFactories().Create(idCamera));
  Camera->SetName("Command_Line_Camera");
  Camera->SetScene(Session.Scene());
  Session.Scene()->AddChild(Camera);
  const QString Path = Folder + "/command line.rvl";
  SaveSceneFile(Path.toStdString(), Session, PSceneFileWriteOptions());
  return Path;
}

void ExpectCommandLineFileNamesTheWindow(bool Offscreen) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  // Under a display the stored copy of such a file is used: building the windows in this process
  // too would load the display's libraries here and double the time of the run.
  QString Scene = Folder.path() + "/command line.rvl";
  if (Offscreen)
    Scene = WriteCommandLineScene(Folder.path());
  else
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_MODELLER_TEST_DATA "/command line.rvl"), Scene));
  TDocumentProgram Program(Folder.path(), Offscreen);
  Program.Start({Scene});
  EXPECT_TRUE(Program.WaitFor("Caption: Tavrel3D 1.0 - " + Scene)) << Program.Log().toStdString();
  EXPECT_TRUE(Program.Prompts().isEmpty()) << Program.Prompts().toStdString();
  EXPECT_TRUE(Program.End());
}

TEST(ProgramDocuments, CommandLineFileNamesTheWindow) { ExpectCommandLineFileNamesTheWindow(true); }

// A file that is not there, or a folder given as the file: the retry prompt says which, and,
// answered No, keeps the empty untitled scene.
TEST(ProgramDocuments, MissingCommandLineFileOffersARetry) {
  const struct {
    const char *Name;
    bool Folder;
  } Cases[] = {{"gone.rvl", false}, {"scenes.rvl", true}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Given = Folder.path() + "/" + QString::fromLatin1(Case.Name);
    if (Case.Folder) {
      ASSERT_TRUE(QDir().mkpath(Given));
    }
    TDocumentProgram Program(Folder.path(), true);
    Program.Start({Given});
    ASSERT_TRUE(Program.WaitFor("Shown")) << Program.Log().toStdString();
    QElapsedTimer Timer;
    Timer.start();
    while (Program.Prompts().isEmpty() && Timer.elapsed() < 60000)
      Program.Process.waitForFinished(100);
    EXPECT_EQ(Program.Prompts(),
              Case.Folder ? "Not a File|" + Given + " is a folder, not a scene file.\nRetry ?\n"
                          : QStringLiteral("Could not Loacate File|Retry ?\n"));
    EXPECT_FALSE(Program.Log().contains(QString::fromLatin1(Case.Name)));
    EXPECT_TRUE(Program.End());
  }
}

// Under an X server (scripts/run-under-xvfb.sh).
TEST(ScreenshotDocuments, CommandLineFileNamesTheWindowUnderXvfb) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  ExpectCommandLineFileNamesTheWindow(false);
}

} // namespace
} // namespace RVL
