#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Controls/testsupport/RVLSignalChild.h"
#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace {

// The program run as a process with a home of its own, its message boxes answered and logged and
// its start-up logged through the test builds' environment variables.
class TProgram {
public:
  TProgram(const QString &Home, const QString &Tag, bool Offscreen) : FHome(Home) {
    FLog = Home + "/" + Tag + ".log";
    FPrompts = Home + "/" + Tag + ".prompts";
    Process.setProcessEnvironment(TestSupport::ProgramEnvironment(Home, FLog, FPrompts, Offscreen));
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  ~TProgram() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished(10000);
    }
  }
  void Start(const QString &ScreenshotFile = QString(), const QStringList &Arguments = {},
             const char *ScreenshotVariable = "TAVREL_SCREENSHOT_FILE") {
    if (!ScreenshotFile.isEmpty()) {
      QProcessEnvironment Environment = Process.processEnvironment();
      Environment.insert(QString::fromLatin1(ScreenshotVariable), ScreenshotFile);
      Process.setProcessEnvironment(Environment);
    }
    Process.start(QStringLiteral(TAVREL3D_PROGRAM), Arguments);
    ASSERT_TRUE(Process.waitForStarted(30000));
  }
  QString Log() const { return Read(FLog); }
  QString Prompts() const { return Read(FPrompts); }
  // Waits until the log holds the line; false when the program ended or a minute went by.
  bool WaitForLine(const QString &Line) {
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
  // Asks a program started with TAVREL_WIDGET_MAP for its widget map twice and waits for each
  // answer, which it writes from its event loop: once the second is there, what the program had
  // queued before the first question has been handled. False when it ended or did not answer.
  bool AnswersTwice() {
    const QString Map = Process.processEnvironment().value(QStringLiteral("TAVREL_WIDGET_MAP"));
    for (int Round = 0; Round < 2; ++Round) {
      QFile::remove(Map);
      RVL::TestSupport::SignalChild(Process, SIGUSR1);
      QElapsedTimer Timer;
      Timer.start();
      while (!QFile::exists(Map)) {
        if (Process.state() == QProcess::NotRunning || Timer.elapsed() > 120000)
          return false;
        Process.waitForFinished(20);
      }
    }
    return true;
  }
  void Terminate() { RVL::TestSupport::SignalChild(Process, SIGTERM); }
  bool WaitForEnd() { return Process.waitForFinished(60000); }
  // Sends SIGTERM and waits up to a minute for the end: the milliseconds from the signal to the
  // end, or -1 when it did not end.
  qint64 TerminateAndWait() {
    QElapsedTimer Timer;
    Timer.start();
    Terminate();
    return WaitForEnd() ? Timer.elapsed() : -1;
  }

  QProcess Process;

private:
  static QString Read(const QString &Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
      return QString();
    return QString::fromUtf8(File.readAll());
  }
  QString FHome;
  QString FLog;
  QString FPrompts;
};

QString MakeHome(QTemporaryDir &Folder) {
  for (const char *Sub : {"config", "data", "cache", "runtime"})
    QDir(Folder.path()).mkpath(QString::fromLatin1(Sub));
  QFile::setPermissions(Folder.path() + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return Folder.path();
}

// Whether the settings store of that home holds the key.
bool StoreHasKey(const QString &Home, const std::string &Key) {
  const char *Previous = std::getenv("XDG_CONFIG_HOME");
  const std::string Saved = Previous == nullptr ? std::string() : Previous;
  setenv("XDG_CONFIG_HOME", (Home + "/config").toLocal8Bit().constData(), 1);
  const bool Found = TRVLSettingsStore::KeyExists(Key);
  setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
  return Found;
}

TEST(Program, StaysUpEndsOnSigtermWithZeroAndLeavesTheOptionsTree) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = MakeHome(Folder);
  TProgram Program(Home, "first", true);
  QProcessEnvironment Environment = Program.Process.processEnvironment();
  Environment.insert(QStringLiteral("TAVREL_WIDGET_MAP"), Home + "/widget-map");
  Program.Process.setProcessEnvironment(Environment);
  Program.Start();
  ASSERT_TRUE(Program.WaitForLine("Shown")) << Program.Log().toStdString();
  // Up, and still up once what it queued as it showed its window has been handled.
  EXPECT_TRUE(Program.AnswersTwice()) << Program.Log().toStdString();
  EXPECT_EQ(QProcess::Running, Program.Process.state());
  EXPECT_TRUE(Program.Log().contains("Caption: Tavrel3D 1.0 - untitled.rvl\n"));
  EXPECT_TRUE(Program.Log().startsWith("Creating Application Enviroment\nCreating Factories\n"
                                       "  Initiating Scene Factory\n"));
  EXPECT_FALSE(StoreHasKey(Home, "Software\\Tavrel3D\\v1.0\\Tavrel3D options"));
  const qint64 Ended = Program.TerminateAndWait();
  ASSERT_GE(Ended, 0);
  // The options and every dialog's state are stored on the way. How fast the end comes is not
  // timed here (a sanitized build on a loaded machine took over 2 s); a program that waited on
  // something would not end within the minute.
  EXPECT_EQ(QProcess::NormalExit, Program.Process.exitStatus());
  EXPECT_EQ(0, Program.Process.exitCode());
  EXPECT_TRUE(StoreHasKey(Home, "Software\\Tavrel3D\\v1.0\\Tavrel3D options"));
  EXPECT_TRUE(StoreHasKey(Home, "Software\\Tavrel3D\\v1.0\\RVLSphereDialog_Modeller"));
  EXPECT_TRUE(Program.Prompts().isEmpty());
}

// ps, top, pgrep and killall know a process by its name in /proc: the started program, once its
// window is shown, must still be the process that was started under its own name.
TEST(Program, RunsUnderItsOwnName) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  TProgram Program(MakeHome(Folder), "name", true);
  Program.Start();
  ASSERT_TRUE(Program.WaitForLine("Shown")) << Program.Log().toStdString();
  QFile Name(QStringLiteral("/proc/%1/comm").arg(Program.Process.processId()));
  ASSERT_TRUE(Name.open(QIODevice::ReadOnly));
  EXPECT_EQ("tavrel3d\n", Name.readAll().toStdString());
  ASSERT_GE(Program.TerminateAndWait(), 0);
  EXPECT_EQ(0, Program.Process.exitCode());
}

TEST(Program, ASecondInstanceShowsOnlyTheRefusalAndEndsWithZero) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = MakeHome(Folder);
  TProgram First(Home, "first", true);
  First.Start();
  ASSERT_TRUE(First.WaitForLine("Shown")) << First.Log().toStdString();
  TProgram Second(Home, "second", true);
  Second.Start();
  ASSERT_TRUE(Second.WaitForEnd());
  EXPECT_EQ(QProcess::NormalExit, Second.Process.exitStatus());
  EXPECT_EQ(0, Second.Process.exitCode());
  EXPECT_EQ(
      QStringLiteral("Application Already Active|Another instance of Tavrel3D is already active\n"),
      Second.Prompts());
  EXPECT_EQ(QStringLiteral("Creating Application Enviroment\n"), Second.Log());
  // The first one is undisturbed.
  EXPECT_EQ(QProcess::Running, First.Process.state());
  First.Terminate();
  ASSERT_TRUE(First.WaitForEnd());
  EXPECT_EQ(0, First.Process.exitCode());
}

// A named pipe where the settings file belongs (a mistaken command, a tool's leftover) never
// holds the start: the program shows its window with the default settings, says why, and leaves
// the pipe as it is; SIGTERM ends it as always.
TEST(Program, ANamedPipeForTheSettingsFileIsToldAndTheStartGoesOn) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = MakeHome(Folder);
  ASSERT_TRUE(QDir(Home).mkpath("config/Tavrel3D"));
  const std::string Fifo = (Home + "/config/Tavrel3D/registry").toStdString();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  TProgram Program(Home, "fifo", true);
  Program.Start();
  ASSERT_TRUE(Program.WaitForLine("Shown")) << Program.Log().toStdString();
  EXPECT_TRUE(Program.Prompts().startsWith(QString::fromStdString(
      "Tavrel3D|The settings file " + Fifo +
      " cannot be read: it is not a regular file. Tavrel3D starts with its default settings and "
      "leaves the file as it is; the settings changed now are not kept.\n")))
      << Program.Prompts().toStdString();
  ASSERT_GE(Program.TerminateAndWait(), 0);
  EXPECT_EQ(QProcess::NormalExit, Program.Process.exitStatus());
  EXPECT_EQ(0, Program.Process.exitCode());
  struct stat Info;
  ASSERT_EQ(::lstat(Fifo.c_str(), &Info), 0);
  EXPECT_TRUE(S_ISFIFO(Info.st_mode));
}

// SIGTERM ends the program at any moment of its start, also while the start waits on something
// that never answers, before any event is handled: here the test builds' start-up log, a named
// pipe whose reader holds it full.
TEST(Program, SigtermEndsAStartThatWaits) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = MakeHome(Folder);
  const std::string Fifo = (Home + "/startup.fifo").toStdString();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  // Both ends, so that the program's open finds a reader; filled, so that its first line waits.
  const int Held = ::open(Fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(Held, 0);
  const std::string Block(4096, 'x');
  while (::write(Held, Block.data(), Block.size()) > 0) {
  }
  TProgram Program(Home, "waiting", true);
  QProcessEnvironment Environment = Program.Process.processEnvironment();
  Environment.insert("TAVREL_STARTUP_LOG", QString::fromStdString(Fifo));
  Program.Process.setProcessEnvironment(Environment);
  Program.Start();
  // Once the program holds the pipe open, its start is past the handler and waits to write.
  const auto HoldsThePipe = [&Program, &Fifo] {
    const QString Descriptors = QStringLiteral("/proc/%1/fd").arg(Program.Process.processId());
    for (const QFileInfo &Entry : QDir(Descriptors).entryInfoList(QDir::System | QDir::Files))
      if (Entry.symLinkTarget().toStdString() == Fifo)
        return true;
    return false;
  };
  QElapsedTimer Timer;
  Timer.start();
  while (!HoldsThePipe() && Program.Process.state() != QProcess::NotRunning &&
         Timer.elapsed() < 120000)
    Program.Process.waitForFinished(20);
  ASSERT_TRUE(HoldsThePipe()) << "the program did not open its start-up log";
  EXPECT_GE(Program.TerminateAndWait(), 0) << "the start went on waiting";
  EXPECT_EQ(QProcess::CrashExit, Program.Process.exitStatus());
  ::close(Held);
}

// SIGTERM ends the program whatever it is doing, without a question and without saving: during an
// import in the script editor (a loop that only computes, which would run until cancelled) and
// with the editor still open after a Replace left the scene modified.
TEST(Program, SigtermEndsTheProgramDuringAnImportAndWithTheScriptEditorOpen) {
  struct Case {
    const char *Tag;
    const char *Script;
    const char *Waited;
  };
  const Case Cases[] = {
      {"importing", "#declare I = 0;\n#while (I < 10)\n  #declare J = I;\n#end\n",
       "Import started"},
      {"replaced", "sphere { <0, 1, 2>, 1 }\n", "Import ended"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Tag);
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Home = MakeHome(Folder);
    const QString Script = Folder.path() + "/scene.pov";
    {
      QFile File(Script);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(C.Script);
    }
    TProgram Program(Home, C.Tag, true);
    QProcessEnvironment Environment = Program.Process.processEnvironment();
    Environment.insert("TAVREL_EDITOR_IMPORT", "1");
    Program.Process.setProcessEnvironment(Environment);
    Program.Process.setProcessChannelMode(QProcess::SeparateChannels);
    Program.Start(QString(), {Script});
    ASSERT_TRUE(Program.WaitForLine(C.Waited)) << Program.Log().toStdString();
    ASSERT_EQ(QProcess::Running, Program.Process.state());
    const qint64 Ended = Program.TerminateAndWait();
    ASSERT_GE(Ended, 0);
    EXPECT_EQ(QProcess::NormalExit, Program.Process.exitStatus());
    EXPECT_EQ(0, Program.Process.exitCode());
    // Nothing asked, nothing saved; the replaced scene's changes are named as not saved.
    EXPECT_EQ(Program.Prompts().count("Save changes"), 0) << Program.Prompts().toStdString();
    EXPECT_EQ(QDir(Folder.path()).entryList({"*.rvl"}, QDir::Files), QStringList());
    const QString Errors = QString::fromUtf8(Program.Process.readAllStandardError());
    EXPECT_EQ(Errors.contains("Tavrel3D: ended by SIGTERM; the changes to ") &&
                  Errors.contains(" were not saved\n"),
              std::string(C.Tag) == "replaced")
        << Errors.toStdString();
  }
}

// The views in the window's picture: the areas between black frame lines that hold at least 100
// pixels of the views' background colour (the picture's commonest), counted along two rows that
// cross the upper and the lower pair.
int ViewsShown(const QImage &Picture) {
  if (Picture.isNull())
    return 0;
  std::map<QRgb, int> Counts;
  for (int Y = 0; Y < Picture.height(); Y += 4)
    for (int X = 0; X < Picture.width(); X += 4)
      ++Counts[Picture.pixel(X, Y)];
  QRgb Background = 0;
  int Most = 0;
  for (const auto &Entry : Counts)
    if (Entry.second > Most) {
      Most = Entry.second;
      Background = Entry.first;
    }
  int Views = 0;
  for (int Y : {Picture.height() / 4, Picture.height() * 5 / 8}) {
    // Each view is framed by black lines, which nothing else inside a view is drawn in.
    int Inside = 0;
    for (int X = 0; X <= Picture.width(); ++X) {
      const bool Frame = X == Picture.width() || (Picture.pixel(X, Y) & 0xFFFFFFu) == 0;
      if (!Frame) {
        Inside += Picture.pixel(X, Y) == Background ? 1 : 0;
        continue;
      }
      if (Inside >= 100)
        ++Views;
      Inside = 0;
    }
  }
  return Views;
}

// Under an X server (scripts/run-under-xvfb.sh): the shown window's caption and its picture in
// the build folder, which shows the four views.
TEST(Screenshot, ProgramWindowUnderXvfb) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = MakeHome(Folder);
  const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR");
  const QString Picture =
      (Directory != nullptr ? QString::fromLocal8Bit(Directory) : Folder.path()) +
      "/tavrel3d-main-window.png";
  QFile::remove(Picture);
  TProgram Program(Home, "xvfb", false);
  Program.Start(Picture);
  ASSERT_TRUE(Program.WaitForLine("Shown")) << Program.Log().toStdString();
  EXPECT_TRUE(Program.Log().contains("Caption: Tavrel3D 1.0 - untitled.rvl\n"));
  EXPECT_GT(QFileInfo(Picture).size(), 0);
  EXPECT_EQ(4, ViewsShown(QImage(Picture)));
  Program.Terminate();
  ASSERT_TRUE(Program.WaitForEnd());
  EXPECT_EQ(0, Program.Process.exitCode());
}

// A script named on the command line opens in the script editor, titled with its path; the
// picture shows the highlighted script with a message's line painted yellow.
TEST(Screenshot, ScriptEditorOnACommandLineFileUnderXvfb) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Home = MakeHome(Folder);
  const QString Script = Folder.path() + "/scene.pov";
  {
    QFile File(Script);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("// A small scene\n#include \"colors.inc\"\n"
               "sphere { <0, 1, 2>, 1.5 pigment { color rgb <1, 0, 0> } }\n");
  }
  const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR");
  const QString Picture =
      (Directory != nullptr ? QString::fromLocal8Bit(Directory) : Folder.path()) +
      "/tavrel3d-script-editor.png";
  QFile::remove(Picture);
  TProgram Program(Home, "editor", false);
  Program.Start(Picture, {Script}, "TAVREL_EDITOR_SCREENSHOT_FILE");
  ASSERT_TRUE(Program.WaitForLine("Editor caption: " + Script)) << Program.Log().toStdString();
  ASSERT_TRUE(Program.WaitForLine("Editor pictured")) << Program.Log().toStdString();
  const QImage Image(Picture);
  ASSERT_FALSE(Image.isNull());
  // The message's line (line 2) is painted pure yellow somewhere in the picture.
  int Yellow = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) == qRgb(255, 255, 0))
        ++Yellow;
  EXPECT_GT(Yellow, 100);
  Program.Terminate();
  ASSERT_TRUE(Program.WaitForEnd());
  EXPECT_EQ(0, Program.Process.exitCode());
}

} // namespace
} // namespace RVL
