// The program edits a scene file's animation through the objects time-line window: the window
// lists the nested objects, and a new key, a moved track and deleted keys survive saving and
// reading the file again.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/tests/RVLProgramTestSupport.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace RVL {
namespace {

// Creates the model through its factory and ties it to the scene without placing it in the tree;
// the caller still has to add it to a parent. The factory's result is cast on by callers, so the
// identifier must match the class they cast to.
PModel *ObjectsProbeModel(std::uint32_t Id, const std::string &Name, PScene *Scene) {
  auto *Model = static_cast<PModel *>(PFactories::Factories().ModelFactories().Create(Id));
  Model->SetName(Name);
  Model->SetScene(Scene);
  return Model;
}

// Gives the sphere's radius a float track with one key for each frame and value of the map. The
// track goes to the radius, the sequence to the track and the keys to the sequence; each is handed
// on and not deleted here.
void ObjectsProbeAnimate(PSphere *Sphere, const std::map<int, double> &Keys) {
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  Sphere->Radius().SetTrack(Track);
  auto *Sequence = new PFloatSequence();
  Track->SetSequence(Sequence);
  for (const auto &[Frame, Value] : Keys) {
    auto *Key = new PFloatKey();
    Key->SetValue(Value);
    Sequence->InsertKey(Key, Frame);
  }
}

// Group (CSG) holding Outer (animated) and Nest (CSG) holding Inner (animated) and Free.
QString WriteNestedAnimation(const QString &Folder) {
  TestSupport::Shell();
  PSession Session;
  PScene *Scene = Session.Scene();
  auto *Group = static_cast<PCSG *>(ObjectsProbeModel(idCSG, "Group", Scene));
  Scene->AddChild(Group);
  auto *Outer = static_cast<PSphere *>(ObjectsProbeModel(idSphere, "Outer", Scene));
  // The window's edits are expected to add a key at 15 to these three, giving 0, 10, 15 and 20 in
  // the reopened file.
  ObjectsProbeAnimate(Outer, {{0, 1.0}, {10, 2.0}, {20, 3.0}});
  Group->AddChild(Outer);
  auto *Nest = static_cast<PCSG *>(ObjectsProbeModel(idCSG, "Nest", Scene));
  Group->AddChild(Nest);
  auto *Inner = static_cast<PSphere *>(ObjectsProbeModel(idSphere, "Inner", Scene));
  // Of these frames only 9 is expected to remain, and on Free, which starts without a track so
  // that it can take this one over.
  ObjectsProbeAnimate(Inner, {{0, 0.5}, {5, 1.5}, {9, 2.5}});
  Nest->AddChild(Inner);
  Nest->AddChild(ObjectsProbeModel(idSphere, "Free", Scene));
  const QString Path = Folder + "/nested animation.rvl";
  SaveSceneFile(Path.toStdString(), Session, PSceneFileWriteOptions());
  return Path;
}

// Searches depth first, a parent before its children, and returns the first match or null. The
// cast is unchecked, so ask only for names that belong to spheres: "Group" or "Nest" would come
// back as a pointer of the wrong type.
PSphere *ObjectsProbeFind(PObject *Root, const std::string &Name) {
  if (Root->Interface().Caption() == Name)
    return static_cast<PSphere *>(Root);
  for (int I = 0; I < Root->Interface().ChildCount(); ++I)
    if (PSphere *Found = ObjectsProbeFind(Root->Interface().Children(I), Name))
      return Found;
  return nullptr;
}

// A radius without a track, or a track without a sequence, gives an empty list, so a lost
// animation shows as a failed comparison and not as a crash.
std::vector<int> ObjectsProbeFrames(PSphere *Sphere) {
  std::vector<int> Frames;
  if (Sphere->Radius().Track() != nullptr && Sphere->Radius().Track()->Sequence() != nullptr)
    Sphere->Radius().Track()->Sequence()->GetKeys(Frames);
  return Frames;
}

// Runs the program on the scene file with the probe variable set, checks its log, then opens the
// file again in this process to see what was really saved. The program writes over Scene itself,
// so each call needs a file of its own.
void ExpectObjectsTimeLineEdits(const QString &Home, const QString &Scene, bool Offscreen,
                                const QString &Picture) {
  for (const char *Sub : {"config", "data", "cache", "runtime"})
    QDir(Home).mkpath(QString::fromLatin1(Sub));
  // An XDG runtime folder has to be open to its owner alone.
  QFile::setPermissions(Home + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString Log = Home + "/startup.log";
  QProcess Program;
  QProcessEnvironment Environment =
      TestSupport::ProgramEnvironment(Home, Log, Home + "/prompts.log", Offscreen);
  Environment.insert("TAVREL_OBJECTS_TIME_LINE_PROBE", Picture);
  Program.setProcessEnvironment(Environment);
  Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Program.start(QStringLiteral(TAVREL3D_PROGRAM), {Scene});
  ASSERT_TRUE(Program.waitForStarted(30000));
  // No signal is sent: the program must finish the edits and end by itself within three minutes.
  // The log is read only afterwards, when it is complete.
  ASSERT_TRUE(Program.waitForFinished(180000));
  EXPECT_EQ(QProcess::NormalExit, Program.exitStatus());
  EXPECT_EQ(0, Program.exitCode());
  QFile LogFile(Log);
  ASSERT_TRUE(LogFile.open(QIODevice::ReadOnly));
  const QStringList Lines = QString::fromUtf8(LogFile.readAll()).split('\n');
  // The order is that of the tree, each group followed by its contents: Nest comes after Outer,
  // and Inner and Free after Nest.
  EXPECT_TRUE(Lines.contains("Probe: listed Group Outer Nest Inner Free"))
      << Lines.join('\n').toStdString();
  EXPECT_TRUE(Lines.contains("Probe: scene saved"));
  if (!Picture.isEmpty()) {
    EXPECT_TRUE(Lines.contains("Probe: window saved"));
  }

  // The log tells only that the program believes it saved; reading the file back proves what it
  // holds.
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Reopened =
      OpenSceneFile(Scene.toStdString(), PSceneFileReadOptions(), Refusal);
  ASSERT_NE(nullptr, Reopened);
  PSphere *Outer = ObjectsProbeFind(Reopened->Scene(), "Outer");
  PSphere *Inner = ObjectsProbeFind(Reopened->Scene(), "Inner");
  PSphere *Free = ObjectsProbeFind(Reopened->Scene(), "Free");
  // Stops here if an object is missing, since the lines below dereference the pointers.
  ASSERT_TRUE(Outer != nullptr && Inner != nullptr && Free != nullptr);
  EXPECT_EQ((std::vector<int>{0, 10, 15, 20}), ObjectsProbeFrames(Outer));
  // The track has left Inner altogether, not just lost its keys, and Free now has the one key at
  // 9.
  EXPECT_EQ(nullptr, Inner->Radius().Track());
  EXPECT_EQ((std::vector<int>{9}), ObjectsProbeFrames(Free));
}

TEST(ProgramObjectsTimeLine, EditsThroughTheWindowSurviveSaving) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  // The scene is written before the program starts, as the argument is evaluated before the call.
  // The empty picture path leaves out the check for a saved window.
  ExpectObjectsTimeLineEdits(Folder.path(), WriteNestedAnimation(Folder.path()), true, QString());
}

// Under an X server (scripts/run-under-xvfb.sh) the window's picture goes to the build folder.
TEST(XvfbObjectsTimeLine, EditsThroughTheWindowSurviveSaving) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  QString Picture;
  // Without this variable the path stays empty and the edits are still tested, just without a
  // picture.
  if (const char *Directory = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Directory));
    Picture = QString::fromLocal8Bit(Directory) + "/objects-time-line.png";
  }
  ExpectObjectsTimeLineEdits(Folder.path(), WriteNestedAnimation(Folder.path()), false, Picture);
}

} // namespace
} // namespace RVL
