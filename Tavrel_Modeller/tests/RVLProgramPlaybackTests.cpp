// The program plays a scene file's animation: the views change while the window keeps handling
// its events, Stop shows the frame on edition again and closing while playing ends cleanly.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace {

// The stored file holds what this writes: a sphere whose radius has keys at frames 0, 10 and 20.
QString WriteAnimatedSphere(const QString &Folder) {
  TestSupport::Shell();
  PSession Session;
  auto *Sphere = static_cast<PSphere *>(PFactories::Factories().ModelFactories().Create(idSphere));
  Sphere->SetName("Animated_Sphere");
  Sphere->SetScene(Session.Scene());
  Session.Scene()->AddChild(Sphere);
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  Sphere->Radius().SetTrack(Track);
  auto *Sequence = new PFloatSequence();
  Track->SetSequence(Sequence);
  for (const auto &[Frame, Value] : {std::pair<int, double>{0, 0.5}, {10, 2.0}, {20, 1.0}}) {
    auto *Key = new PFloatKey();
    Key->SetValue(Value);
    Sequence->InsertKey(Key, Frame);
  }
  const QString Path = Folder + "/animated sphere.rvl";
  SaveSceneFile(Path.toStdString(), Session, PSceneFileWriteOptions());
  return Path;
}

QString PlaybackRead(const QString &Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

// Runs the program on the scene with the playback probe and checks what it logged; Picture, when
// given, receives the time line with the sphere's track expanded.
void ExpectAnimatedSpherePlayback(const QString &Home, const QString &Scene, bool Offscreen,
                                  const QString &Picture) {
  for (const char *Sub : {"config", "data", "cache", "runtime"})
    QDir(Home).mkpath(QString::fromLatin1(Sub));
  QFile::setPermissions(Home + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString Log = Home + "/startup.log";
  QProcess Program;
  QProcessEnvironment Environment =
      TestSupport::ProgramEnvironment(Home, Log, Home + "/prompts.log", Offscreen);
  Environment.insert("TAVREL_PLAYBACK_PROBE", Picture);
  Program.setProcessEnvironment(Environment);
  Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Program.start(QStringLiteral(TAVREL3D_PROGRAM), {Scene});
  ASSERT_TRUE(Program.waitForStarted(30000));
  // The program closes itself once the probe is through (the wait guards against a hang).
  ASSERT_TRUE(Program.waitForFinished(180000)) << PlaybackRead(Log).toStdString();
  EXPECT_EQ(QProcess::NormalExit, Program.exitStatus());
  EXPECT_EQ(0, Program.exitCode());
  const QStringList Lines = PlaybackRead(Log).split('\n');
  EXPECT_TRUE(Lines.contains("Probe: views changed while events ran"))
      << Lines.join('\n').toStdString();
  EXPECT_TRUE(Lines.contains("Probe: stopped at the frame on edition"));
  EXPECT_TRUE(Lines.contains("Probe: closing while playing"));
  if (!Picture.isEmpty()) {
    EXPECT_TRUE(Lines.contains("Probe: time line saved"));
  }
}

TEST(ProgramPlayback, AnimatedSpherePlaysStopsAndClosesWhilePlaying) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  ExpectAnimatedSpherePlayback(Folder.path(), WriteAnimatedSphere(Folder.path()), true, QString());
}

// Under an X server (scripts/run-under-xvfb.sh), on the stored copy of that file: the views draw
// with OpenGL, and the time line's picture is saved into the build folder.
TEST(XvfbPlayback, AnimatedSpherePlaysStopsAndClosesWhilePlaying) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Scene = Folder.path() + "/animated sphere.rvl";
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_MODELLER_TEST_DATA "/animated sphere.rvl"), Scene));
  QString Picture;
  if (const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Directory));
    Picture = QString::fromLocal8Bit(Directory) + "/time-line-expanded-float-track.png";
  }
  ExpectAnimatedSpherePlayback(Folder.path(), Scene, false, Picture);
}

} // namespace
} // namespace RVL
