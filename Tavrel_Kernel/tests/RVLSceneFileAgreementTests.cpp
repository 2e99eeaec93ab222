// What the writer writes the reader reads: a scene the program can save opens again, whatever
// path left it as it is.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::FileBytes;
using SceneFileTest::FileContents;
using SceneFileTest::TemporaryFolder;

class SceneFileAgreement : public ::testing::Test {
protected:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    TestDoubles::InstallTestFactories();
  }
};

// Gives the first float parameter of the item a track with a key at each frame; false when it
// has none to animate.
bool KeyAt(PSceneItem::PInterface &Item, const std::vector<int> &Frames) {
  std::vector<PParameter *> Parameters;
  Item.GetParameters(Parameters);
  for (PParameter *Parameter : Parameters) {
    auto *Float = dynamic_cast<PFloatParameter *>(Parameter);
    if (Float == nullptr || Float->Track() != nullptr)
      continue;
    std::map<int, double> Keys;
    for (int Frame : Frames)
      Keys[Frame] = 0.5 + Frame;
    AnimationTest::AnimateKeys(*Float, new PFloatTrack(AnimationTest::TrackInfo()), Keys);
    return true;
  }
  return false;
}

template <class T> T *TopLevel(PScene &Scene, std::uint32_t Id, const std::string &Name) {
  return SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<T>(Id, Name));
}

// The frames of every key of the scene's models and named opticals, in the order met.
std::vector<int> KeyFrames(PScene &Scene) {
  std::vector<int> Frames;
  std::vector<PParameter *> Parameters;
  auto Collect = [&](PSceneItem::PInterface &Item) {
    Parameters.clear();
    Item.GetParameters(Parameters);
    for (PParameter *Parameter : Parameters)
      if (Parameter != nullptr && Parameter->Track() != nullptr &&
          Parameter->Track()->Sequence() != nullptr)
        Parameter->Track()->Sequence()->GetKeys(Frames);
  };
  std::vector<PObject *> Pending{&Scene};
  while (!Pending.empty()) {
    PObject::PInterface &Item = Pending.back()->Interface();
    Pending.pop_back();
    Collect(Item);
    for (int I = 0; I < Item.ChildCount(); ++I)
      Pending.push_back(Item.Children(I));
  }
  for (int I = 0; I < Scene.Attributes.Count(); ++I)
    Collect(Scene.Attributes[I]->Interface());
  return Frames;
}

// Keys left past the scene's last frame, as a plug-in, a kernel call, a pasted or merged track,
// an import or the undo of a frame count change can leave them: the program's save writes each
// scene, its open reads it again with every key, the frame count raised above the last key
// (within the largest frame count), and the file read is written again byte for byte.
TEST_F(SceneFileAgreement, EveryKeyPastTheLastFrameSavesAndOpensAgain) {
  const struct {
    const char *Label;
    std::function<void(PScene &)> Make;
    int FrameCount;
  } Cases[] = {
      {"lights and cameras keyed at 0, 30, 60 and 99 in 40 frames",
       [](PScene &Scene) {
         for (const char *Name : {"Key_Light", "Fill_Light"})
           ASSERT_TRUE(KeyAt(TopLevel<PLight>(Scene, idLight, Name)->Interface(), {0, 30, 60, 99}));
         for (const char *Name : {"Main_Camera", "Side_Camera"})
           ASSERT_TRUE(
               KeyAt(TopLevel<PCamera>(Scene, idCamera, Name)->Interface(), {0, 30, 60, 99}));
         Scene.SetFrameCount(40);
       },
       100},
      {"a key at the frame count itself",
       [](PScene &Scene) {
         ASSERT_TRUE(KeyAt(TopLevel<PCamera>(Scene, idCamera, "Camera")->Interface(), {40}));
         Scene.SetFrameCount(40);
       },
       41},
      {"a frame count lowered under the keys, as an undone raise leaves it",
       [](PScene &Scene) {
         Scene.SetFrameCount(200);
         ASSERT_TRUE(KeyAt(TopLevel<PLight>(Scene, idLight, "Light")->Interface(), {150}));
         Scene.SetFrameCount(10);
       },
       151},
      {"a shape keyed past the last frame",
       [](PScene &Scene) {
         ASSERT_TRUE(KeyAt(TopLevel<PBox>(Scene, idBox, "Crate")->Interface(), {3, 75}));
         Scene.SetFrameCount(20);
       },
       76},
      {"the scene's own background keyed past the last frame",
       [](PScene &Scene) {
         auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
         Scene.Background().Blue().SetTrack(Track);
         Track->SetSequence(new PFloatSequence());
         Scene.Background().Blue().SetValue(0.5, 64);
         Scene.SetFrameCount(64);
       },
       65},
      {"a key past the largest frame count",
       [](PScene &Scene) {
         ASSERT_TRUE(KeyAt(TopLevel<PCamera>(Scene, idCamera, "Camera")->Interface(), {5, 12000}));
         Scene.SetFrameCount(100);
       },
       10000},
      {"keys within the frames change nothing",
       [](PScene &Scene) {
         ASSERT_TRUE(KeyAt(TopLevel<PCamera>(Scene, idCamera, "Camera")->Interface(), {0, 39}));
         Scene.SetFrameCount(40);
       },
       40},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    TemporaryFolder Folder;
    const std::string Path = Folder / "probe.rvl";
    PSession Session;
    Case.Make(*Session.Scene());
    if (::testing::Test::HasFatalFailure())
      return;
    const std::vector<int> Keys = KeyFrames(*Session.Scene());

    PSceneFileRefusal Refusal;
    ASSERT_TRUE(SaveSceneFile(Path, Session, PSceneFileWriteOptions(), Refusal)) << Refusal.Text;
    std::unique_ptr<PSession> Loaded = OpenSceneFile(Path, PSceneFileReadOptions(), Refusal);
    ASSERT_NE(Loaded, nullptr) << Refusal.Caption << ": " << Refusal.Text;
    EXPECT_EQ(Refusal.Text, "");
    EXPECT_EQ(Loaded->Scene()->FrameCount(), Case.FrameCount);
    EXPECT_EQ(KeyFrames(*Loaded->Scene()), Keys);
    EXPECT_EQ(FileBytes(*Loaded), FileContents(Path));
    // The saved scene itself keeps its frame count: only the file holds the rule.
    EXPECT_EQ(Loaded->Scene()->FrameCount(), Session.Scene()->FrameCountHoldingKeys());
  }
}

// The language version an import gives a scene (a script's #version, whatever number it names)
// is one the reader takes: the scene saves and opens again with it, held to the file's range.
TEST_F(SceneFileAgreement, EveryLanguageVersionSavesAndOpensAgain) {
  const struct {
    double Given;
    double Kept;
  } Cases[] = {
      {3.7, 3.7},
      {200.0, PScene::MaxLanguageVersion},
      {std::numeric_limits<double>::infinity(), PScene::MaxLanguageVersion},
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
      {-1.0, 0.0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Given);
    TemporaryFolder Folder;
    const std::string Path = Folder / "imported.rvl";
    PSession Session;
    Session.Scene()->SetLanguageVersion(Case.Given);
    EXPECT_EQ(Session.Scene()->LanguageVersion(), Case.Kept);
    PSceneFileRefusal Refusal;
    ASSERT_TRUE(SaveSceneFile(Path, Session, PSceneFileWriteOptions(), Refusal)) << Refusal.Text;
    std::unique_ptr<PSession> Loaded = OpenSceneFile(Path, PSceneFileReadOptions(), Refusal);
    ASSERT_NE(Loaded, nullptr) << Refusal.Caption << ": " << Refusal.Text;
    EXPECT_EQ(Loaded->Scene()->LanguageVersion(), Case.Kept);
  }
}

// A file that an earlier writer of this version left with a frame count under its keys is read
// as older files always were, never as damaged.
TEST_F(SceneFileAgreement, AFileOfThisVersionWithKeysPastItsFramesOpens) {
  TestDoubles::TestScene Holder;
  auto *Camera = TopLevel<PCamera>(Holder, idCamera, "Camera");
  ASSERT_TRUE(KeyAt(Camera->Interface(), {0, 60}));
  SceneFileTest::SceneParts Parts;
  Parts.FrameCount = 20;
  Parts.Items = [&](PFiler &F) { F << *Camera; };
  Parts.TopLevel = {"Camera"};
  const std::string Bytes =
      std::string("\xD5RVLsdf\x1A", 8) +
      AnimationTest::MakeChunk(idVersionInfo,
                               [](PFiler &F) { F << PVersionInfo().CurrentVersion() << 10382u; }) +
      AnimationTest::MakeChunk(idSession, [&](PFiler &F) {
        F << 0;
        const std::string Scene = SceneFileTest::SceneChunk(Parts);
        F.Write(Scene.data(), Scene.size());
      });
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Caption << ": " << Refusal.Text;
  EXPECT_EQ(Loaded->Scene()->FrameCount(), 61);
  EXPECT_EQ(KeyFrames(*Loaded->Scene()), (std::vector<int>{0, 60}));
}

} // namespace
} // namespace RVL
