#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::ExceptionMessage;
using AnimationTest::FailsCheck;
using TestDoubles::ModelInfo;
using TestDoubles::TestAttribute;
using TestDoubles::TestModel;
using TestDoubles::TestScene;

const PObjectPropertyInterfaceInfo &ScenePropertyInfo() {
  static const PObjectPropertyInterfaceInfo Info(PObjectPropertyInterfaceInfoInitStruct{});
  return Info;
}

// Global settings that say when they are destroyed, for the teardown of the scene.
class WatchedSettings : public PGlobalSettings {
public:
  explicit WatchedSettings(std::vector<std::string> &ALog)
      : PGlobalSettings(ScenePropertyInfo()), FLog(ALog) {}
  ~WatchedSettings() noexcept(false) override {
    FLog.push_back(Parent() == nullptr ? "settings unset" : "settings still set");
  }

private:
  std::vector<std::string> &FLog;
};

// A model that says when it is destroyed, draws one point so that a selection pass records its
// name, has a box of its own and stands for a group of as many descendants as it is told, whose
// numbers its drawing passes over as a group's drawing of its members does.
class SceneModel : public TestModel {
public:
  explicit SceneModel(const std::string &AName, std::vector<std::string> *ALog = nullptr)
      : TestModel(AName), FLog(ALog) {}
  ~SceneModel() noexcept(false) override {
    if (FLog != nullptr)
      FLog->push_back(Name() + (Parent() == nullptr ? " deleted" : " deleted with a parent"));
  }
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override {
    PModel::Draw(Info, Relative, Name);
    WindingDrawn = Info.Winding();
    // A mirroring transform leaves the winding flipped for whoever draws after it.
    if (Mirrors)
      Info.InvertWinding();
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    if (Name >= 0)
      Name += Descendants;
    Drawn = true;
  }
  int TotalChildCount() const override { return Descendants; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int) const override { Box = OwnBox; }

  int Descendants = 0;
  PBoundingBox OwnBox;
  bool Mirrors = false;
  mutable bool Drawn = false;
  mutable PPolygonWinding WindingDrawn = Winding_CounterClockwise;

private:
  std::vector<std::string> *FLog;
};

TEST(SceneTest, NewSceneAndItsSettings) {
  TestScene Scene;
  EXPECT_EQ(Scene.Name(), "scene");
  EXPECT_EQ(Scene.Identifier(), 0x30110000u);
  EXPECT_EQ(Scene.Handness(), PScene::shRightHanded);
  EXPECT_EQ(Scene.Parent(), nullptr);
  EXPECT_TRUE(Scene.MustBeExported(0));
  EXPECT_EQ(Scene.LayersManager().Count(), 3);
  EXPECT_EQ(Scene.Lights().Count() + Scene.Cameras().Count() + Scene.Fogs().Count(), 0);
  Scene.SetHandness(PScene::shLeftHanded);
  EXPECT_EQ(Scene.Handness(), PScene::shLeftHanded);
  EXPECT_TRUE(FailsCheck([&] { Scene.SetHandness(static_cast<PScene::Scene_Handness>(2)); },
                         "rhs <= shLeftHanded", "RVLScene"));
  EXPECT_EQ(ExceptionMessage([&] { Scene.SetName("1scene"); }), "invalid identifier: 1scene");
  Scene.SetName("Town");
  EXPECT_EQ(Scene.Interface().Caption(), "Town");
  EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
}

TEST(SceneTest, InterfaceRefusesToBeMovedDeletedOrCloned) {
  TestScene Scene, Other;
  PObject::PInterface &I = Scene.Interface();
  EXPECT_EQ(I.CanInsertTo(0, Other.Interface()).Result, irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { I.InsertTo(0, Other.Interface()); }),
            "a scene cannot be parented");
  std::set<PItem *> Record;
  EXPECT_EQ(I.CanDelete(Record, &Scene), drScene);
  EXPECT_FALSE(I.CanClone());
  EXPECT_EQ(I.Scene(), &Scene);
}

TEST(SceneTest, TopLevelModelsInOrder) {
  TestScene Scene;
  auto *A = new TestModel("A");
  auto *B = new TestModel("B");
  Scene.AddChild(A);
  Scene.InsertChild(0, B);
  EXPECT_EQ(Scene.ChildCount(), 2);
  EXPECT_EQ(Scene.Children(0), B);
  EXPECT_EQ(Scene.Interface().Children(1), A);
  TestModel C("C");
  EXPECT_TRUE(FailsCheck([&] { Scene.InsertChild(3, &C); },
                         "index >= 0 && index <= FModels.Count()", "RVLScene"));
  Scene.RemoveChild(B);
  EXPECT_EQ(B->Parent(), nullptr);
  EXPECT_EQ(Scene.ChildCount(), 1);
  delete B;
}

TEST(SceneTest, NewSceneDefaults) {
  TestScene Scene;
  EXPECT_EQ(Scene.FrameCount(), 100);
  EXPECT_EQ(Scene.Frame(), 0);
  EXPECT_EQ(Scene.FrameOnEdition(), 0);
  EXPECT_EQ(Scene.ChildCount(), 0);
  EXPECT_EQ(Scene.MediaCount(), 0);
  EXPECT_EQ(Scene.GlobalSettings(), nullptr);
  EXPECT_EQ(Scene.PhotonMap(), nullptr);
  EXPECT_EQ(Scene.Radiosity(), nullptr);
  EXPECT_EQ(Scene.RenderSettings(), nullptr);
  EXPECT_EQ(Scene.RenderCamera(), nullptr);
  EXPECT_EQ(Scene.DefaultTexture(), nullptr);
  EXPECT_EQ(Scene.Background().Red().Value(-1), 0.0);
  EXPECT_EQ(Scene.Background().Green().Value(-1), 0.0);
  EXPECT_EQ(Scene.Background().Blue().Value(-1), 0.0);
  EXPECT_EQ(Scene.Patches().Count(), 0);
  EXPECT_EQ(Scene.Solids().Count(), 0);
  EXPECT_TRUE(FailsCheck([&] { Scene.SetHandness(static_cast<PScene::Scene_Handness>(0xFF)); },
                         "rhs >= shRightHanded", "RVLScene"));
  EXPECT_EQ(Scene.Handness(), PScene::shRightHanded);
}

TEST(SceneTest, FramesAreClamped) {
  struct Case {
    const char *What;
    void (PScene::*Set)(int);
    int (PScene::*Get)() const;
    int Value;
    int Stored;
  };
  const Case Cases[] = {
      {"count below", &PScene::SetFrameCount, &PScene::FrameCount, 5, 10},
      {"count above", &PScene::SetFrameCount, &PScene::FrameCount, 20000, 10000},
      {"count inside", &PScene::SetFrameCount, &PScene::FrameCount, 250, 250},
      {"frame below", &PScene::SetFrame, &PScene::Frame, -3, 0},
      {"frame at count", &PScene::SetFrame, &PScene::Frame, 100, 99},
      {"frame inside", &PScene::SetFrame, &PScene::Frame, 42, 42},
      {"edition below", &PScene::SetFrameOnEdition, &PScene::FrameOnEdition, -1, 0},
      {"edition at count", &PScene::SetFrameOnEdition, &PScene::FrameOnEdition, 100, 99},
      {"edition inside", &PScene::SetFrameOnEdition, &PScene::FrameOnEdition, 7, 7},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    TestScene Scene;
    (Scene.*C.Set)(C.Value);
    EXPECT_EQ((Scene.*C.Get)(), C.Stored);
  }
}

TEST(SceneTest, FewerFramesLowerTheFrames) {
  TestScene Scene;
  Scene.SetFrame(50);
  Scene.SetFrameOnEdition(70);
  Scene.SetFrameCount(40);
  EXPECT_EQ(Scene.FrameCount(), 40);
  EXPECT_EQ(Scene.Frame(), 39);
  EXPECT_EQ(Scene.FrameOnEdition(), 39);
  Scene.SetFrameCount(60);
  EXPECT_EQ(Scene.Frame(), 39);
  EXPECT_EQ(Scene.FrameOnEdition(), 39);
}

// Each settings property: the one held is set again without change; another one replaces it and
// is left registered nowhere and undeleted; removing it as a property unsets it.
template <class T> void CheckSettingsSetter(T *(PScene::*Get)() const, void (PScene::*Set)(T *)) {
  TestScene Scene;
  T First(ScenePropertyInfo()), Second(ScenePropertyInfo());
  (Scene.*Set)(&First);
  EXPECT_EQ((Scene.*Get)(), &First);
  EXPECT_EQ(First.Parent(), &Scene);
  (Scene.*Set)(&First);
  EXPECT_EQ((Scene.*Get)(), &First);
  EXPECT_EQ(First.Parent(), &Scene);
  (Scene.*Set)(&Second);
  EXPECT_EQ((Scene.*Get)(), &Second);
  EXPECT_EQ(First.Parent(), nullptr);
  EXPECT_EQ(Second.Parent(), &Scene);
  ASSERT_NE(Scene.Properties(), nullptr);
  EXPECT_EQ(Scene.Properties()->count(&First), 0u);
  Scene.RemoveProperty(&Second);
  EXPECT_EQ((Scene.*Get)(), nullptr);
  EXPECT_EQ(Second.Parent(), nullptr);
  EXPECT_EQ(Scene.Properties(), nullptr);
}

TEST(SceneTest, SettingsSetters) {
  {
    SCOPED_TRACE("global settings");
    CheckSettingsSetter(&PScene::GlobalSettings, &PScene::SetGlobalSettings);
  }
  {
    SCOPED_TRACE("photon map");
    CheckSettingsSetter(&PScene::PhotonMap, &PScene::SetPhotonMap);
  }
  {
    SCOPED_TRACE("radiosity");
    CheckSettingsSetter(&PScene::Radiosity, &PScene::SetRadiosity);
  }
  {
    SCOPED_TRACE("render settings");
    CheckSettingsSetter(&PScene::RenderSettings, &PScene::SetRenderSettings);
  }
}

TEST(SceneTest, TeardownUnsetsAndDeletesSettingsThenModels) {
  std::vector<std::string> Log;
  {
    TestScene Scene;
    Scene.SetGlobalSettings(new WatchedSettings(Log));
    Scene.SetPhotonMap(new PPhotonMap(ScenePropertyInfo()));
    Scene.SetRadiosity(new PRadiosity(ScenePropertyInfo()));
    Scene.SetRenderSettings(new PRenderSettings(ScenePropertyInfo()));
    for (const char *Name : {"First", "Second"}) {
      auto *Model = new SceneModel(Name, &Log);
      Scene.AddChild(Model);
      Model->SetScene(&Scene);
    }
    auto *Camera = new PCamera(ModelInfo());
    Camera->SetName("Eye");
    Scene.AddChild(Camera);
    Camera->SetScene(&Scene);
    Scene.SetRenderCamera(Camera);
  }
  EXPECT_EQ(Log, (std::vector<std::string>{"settings unset", "First deleted", "Second deleted"}));
}

TEST(SceneTest, RenderCameraIsASubjectOfTheScene) {
  TestScene Scene;
  PCamera Camera(ModelInfo()), Other(ModelInfo());
  Camera.SetName("Eye");
  Other.SetName("Spare");
  Camera.SetScene(&Scene);
  Other.SetScene(&Scene);
  Scene.SetRenderCamera(&Camera);
  std::set<PItem *> Observers;
  Camera.LoadObserversRecord(Observers);
  EXPECT_EQ(Observers, (std::set<PItem *>{&Scene}));
  Scene.SetRenderCamera(&Other);
  EXPECT_TRUE(Camera.IsObserversRecordEmpty());
  EXPECT_FALSE(Other.IsObserversRecordEmpty());
  // A camera that leaves the scene stops being its render camera.
  Other.SetScene(nullptr);
  EXPECT_EQ(Scene.RenderCamera(), nullptr);
  EXPECT_TRUE(Other.IsObserversRecordEmpty());
  EXPECT_TRUE(Scene.IsSubjectsRecordEmpty());
  Camera.SetScene(nullptr);
}

TEST(SceneTest, MediaAreSubjectsInExportOrder) {
  TestScene Scene;
  // Named media, as the scene media are.
  auto NamedMedia = [&](const char *Name) -> PMedia & {
    auto *Media = TestSupport::CreateOptical<PMedia>(idMedia, Name);
    Scene.Attributes.Medias.Add(Media);
    return *Media;
  };
  PMedia &Mist = NamedMedia("Mist");
  PMedia &Smoke = NamedMedia("Smoke");
  PMedia &Dust = NamedMedia("Dust");
  Scene.AddMedia(&Mist);
  Scene.AddMedia(&Smoke);
  Scene.InsertMedia(0, &Dust);
  ASSERT_EQ(Scene.MediaCount(), 3);
  EXPECT_EQ(Scene.Media(0), &Dust);
  EXPECT_EQ(Scene.Media(1), &Mist);
  EXPECT_EQ(Scene.Media(2), &Smoke);
  EXPECT_FALSE(Mist.IsObserversRecordEmpty());
  EXPECT_TRUE(FailsCheck([&] { Scene.InsertMedia(4, &Mist); },
                         "index >= 0 && index <= FMediaLayers.Count()", "RVLScene"));
  // A medium already among the scene media is refused and keeps its one reference.
  EXPECT_NE(AnimationTest::FailureText([&] { Scene.AddMedia(&Mist); }), "");
  EXPECT_EQ(Scene.MediaCount(), 3);
  Scene.RemoveMedia(1);
  EXPECT_TRUE(Mist.IsObserversRecordEmpty());
  EXPECT_EQ(Scene.Media(1), &Smoke);
  // A medium that goes away leaves the scene media.
  Scene.RemoveSubject(&Dust);
  ASSERT_EQ(Scene.MediaCount(), 1);
  EXPECT_EQ(Scene.Media(0), &Smoke);
  EXPECT_TRUE(Dust.IsObserversRecordEmpty());
}

TEST(SceneTest, DefaultTextureIsASubjectLetGoWhenItGoes) {
  TestScene Scene;
  auto *Plain = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  auto *Checks = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Checks");
  Scene.Attributes.Textures.Add(Plain);
  Scene.Attributes.Textures.Add(Checks);
  Scene.SetDefaultTexture(Plain);
  Scene.SetDefaultTexture(Plain);
  EXPECT_EQ(Scene.DefaultTexture(), Plain);
  Scene.SetDefaultTexture(Checks);
  EXPECT_TRUE(Plain->IsObserversRecordEmpty());
  Scene.SetDefaultTexture(Plain);
  EXPECT_TRUE(Checks->IsObserversRecordEmpty());
  Scene.Attributes.Textures.RemoveCustomAttribute(Plain);
  delete Plain;
  EXPECT_EQ(Scene.DefaultTexture(), nullptr);
  EXPECT_TRUE(Scene.IsSubjectsRecordEmpty());
}

TEST(SceneTest, ModelsAndAttributesByName) {
  TestScene Scene;
  PLight Light(ModelInfo());
  TestDoubles::TestBox Box("Crate");
  TestDoubles::TestBlob Blob("Goo");
  PCamera Camera(ModelInfo());
  PFog Fog(ModelInfo());
  Light.SetName("Lamp");
  Camera.SetName("Eye");
  Fog.SetName("Mist");
  std::vector<PModel *> Models{&Light, &Box, &Blob, &Camera, &Fog};
  for (PModel *Model : Models)
    Model->SetScene(&Scene);
  for (PModel *Model : Models)
    EXPECT_EQ(Scene.Model(Model->Name()), Model) << Model->Name();
  EXPECT_EQ(Scene.Model("lamp"), nullptr);
  auto *Red = TestSupport::CreateOptical<PInterior>(idInterior, "Red");
  Scene.Attributes.Interiors.Add(Red);
  EXPECT_EQ(Scene.Attribute("Red"), Red);
  EXPECT_EQ(Scene.Attribute("Lamp"), nullptr);
  EXPECT_EQ(Scene.Model("Red"), nullptr);
  for (PModel *Model : Models)
    Model->SetScene(nullptr);
}

TEST(SceneTest, PatchesAreIndexed) {
  TestScene Scene, Other;
  class Patch : public PPatch {
  public:
    Patch() : FInterface(*this, ModelInfo()) { SetName("Tile"); }
    std::uint32_t Identifier() const override { return 0x30090000; }
    PPatch::PInterface &Interface() override { return FInterface; }
    PModel *Clone() const override { return nullptr; }

  private:
    PPatch::PInterface FInterface;
  } Tile;
  Tile.SetScene(&Scene);
  EXPECT_EQ(Scene.Patches()["Tile"], &Tile);
  EXPECT_EQ(Scene.Model("Tile"), &Tile);
  Tile.SetScene(&Other);
  EXPECT_EQ(Scene.Patches().Count(), 0);
  EXPECT_EQ(Other.Patches()[0], &Tile);
  Tile.SetScene(nullptr);
  EXPECT_EQ(Other.Patches().Count(), 0);
}

TEST(SceneTest, DependencyOrderPutsTheDefaultTextureFirst) {
  TestScene Scene;
  auto *Plain = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  Scene.Attributes.Textures.Add(Plain);
  auto *A = new SceneModel("A");
  auto *B = new SceneModel("B");
  for (SceneModel *Model : {A, B}) {
    Scene.AddChild(Model);
    Model->SetScene(&Scene);
  }
  Scene.SetDefaultTexture(Plain);
  std::set<PItem *> ItemsInList;
  std::list<PItem *> List;
  Scene.PushNamedItemsInSortedDependencyList(ItemsInList, List);
  EXPECT_EQ(List, (std::list<PItem *>{Plain, A, B}));
  EXPECT_EQ(ItemsInList.count(&Scene), 0u);

  // A set that holds more than the list is a fault of the caller's bookkeeping.
  TestAttribute Stray("Stray");
  std::set<PItem *> Uneven{&Stray};
  std::list<PItem *> Short;
  EXPECT_TRUE(FailsCheck([&] { Scene.PushNamedItemsInSortedDependencyList(Uneven, Short); },
                         "ItemsInList.size() == List.size()", "RVLScene"));
  Scene.SetDefaultTexture(nullptr);
}

TEST(SceneTest, HiddenModelsKeepTheSelectionNamesOfTheOthers) {
  Testing::POffscreenContext Context;
  TestScene Scene;
  std::vector<SceneModel *> Models;
  for (const char *Name : {"A", "B", "C"}) {
    auto *Model = new SceneModel(Name);
    Scene.AddChild(Model);
    Models.push_back(Model);
  }
  Models[1]->Descendants = 3;
  const auto NamesDrawn = [&](int &Name) {
    std::vector<std::vector<GLuint>> Names;
    PRenderInfo Info;
    Info.SetDepth(Testing::POffscreenContext::ModelViewStackDepth());
    for (const auto &Hit :
         Testing::POffscreenContext::Select([&] { Scene.Draw(Info, &Scene, Name); }))
      Names.push_back(Hit.Names);
    return Names;
  };
  int Name = 0;
  EXPECT_EQ(NamesDrawn(Name), (std::vector<std::vector<GLuint>>{{0}, {1}, {5}}));
  EXPECT_EQ(Name, 6);
  Models[1]->SetVisibleInEditor(false);
  Models[1]->Drawn = false;
  Name = 0;
  EXPECT_EQ(NamesDrawn(Name), (std::vector<std::vector<GLuint>>{{0}, {5}}));
  EXPECT_EQ(Name, 6);
  EXPECT_FALSE(Models[1]->Drawn);
  // A negative counter asks for no names, as it does of the groups.
  Name = -1;
  for (const auto &Names : NamesDrawn(Name))
    EXPECT_TRUE(Names.empty());
  EXPECT_EQ(Name, -1);
  EXPECT_TRUE(Models[2]->Drawn);
  EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), 1);
  EXPECT_EQ(Testing::POffscreenContext::NameStackDepth(), 0);
}

// Drawn in parts, each stopping at a deadline already passed (one model a part), the scene draws
// what one drawing draws: the same selection names in the same order, the counter ending where
// it ends, each model starting with the pass's winding whatever the one before it mirrored, and
// the matrix and name stacks as they were after each part.
TEST(SceneTest, DrawingInPartsDrawsWhatOneDrawingDraws) {
  Testing::POffscreenContext Context;
  TestScene Scene;
  std::vector<SceneModel *> Models;
  for (const char *Name : {"A", "B", "C", "D", "E"}) {
    auto *Model = new SceneModel(Name);
    Scene.AddChild(Model);
    Models.push_back(Model);
  }
  Models[0]->Mirrors = true;
  Models[1]->Descendants = 3;
  Models[2]->SetVisibleInEditor(false);
  Models[3]->Mirrors = true;
  PRenderInfo Info;
  Info.SetDepth(Testing::POffscreenContext::ModelViewStackDepth());
  Info.SetPolygonWinding(Winding_Clockwise);
  const auto NamesOf = [](const std::vector<Testing::PSelectionHit> &Hits) {
    std::vector<std::vector<GLuint>> Names;
    for (const auto &Hit : Hits)
      Names.push_back(Hit.Names);
    return Names;
  };
  int WholeName = 0;
  const auto Whole =
      NamesOf(Testing::POffscreenContext::Select([&] { Scene.Draw(Info, &Scene, WholeName); }));
  ASSERT_EQ(Whole, (std::vector<std::vector<GLuint>>{{0}, {1}, {6}, {7}}));

  int PartsName = 0;
  std::vector<int> Ends;
  const auto Parts = NamesOf(Testing::POffscreenContext::Select([&] {
    for (int Next = 0; Next < Scene.ChildCount();) {
      Next = Scene.DrawModels(Info, Next, std::chrono::steady_clock::now(), PartsName);
      Ends.push_back(Next);
      EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), 1);
      EXPECT_EQ(Info.Winding(), Winding_Clockwise);
    }
  }));
  EXPECT_EQ(Parts, Whole);
  EXPECT_EQ(PartsName, WholeName);
  EXPECT_EQ(Ends, (std::vector<int>{1, 2, 3, 4, 5}));
  for (SceneModel *Model : {Models[0], Models[1], Models[3], Models[4]})
    EXPECT_EQ(Model->WindingDrawn, Winding_Clockwise) << Model->Name();
  EXPECT_EQ(Testing::POffscreenContext::NameStackDepth(), 0);
  // Without a deadline a part is the whole drawing.
  PartsName = 0;
  int End = 0;
  const auto Once = NamesOf(Testing::POffscreenContext::Select([&] {
    End = Scene.DrawModels(Info, 0, std::chrono::steady_clock::time_point::max(), PartsName);
  }));
  EXPECT_EQ(End, Scene.ChildCount());
  EXPECT_EQ(Once, Whole);
  EXPECT_EQ(PartsName, WholeName);
}

TEST(SceneTest, BoxOfTheTopLevelModels) {
  TestScene Scene;
  PBoundingBox Box;
  Box.SetBounds(Vector3D(7, 7, 7), Vector3D(8, 8, 8));
  Scene.GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Min()[0], 7.0);
  EXPECT_EQ(Box.Max()[2], 8.0);
  EXPECT_TRUE(Box.Initialized());

  auto *A = new SceneModel("A");
  auto *B = new SceneModel("B");
  A->OwnBox.SetBounds(Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  B->OwnBox.SetBounds(Vector3D(-2, 0, 0), Vector3D(0, 3, 1));
  Scene.AddChild(A);
  Scene.AddChild(B);
  Scene.GetUntransformedBoundingBox(Box, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Box.Min()[i], (Vector3D(-2, 0, 0)[i])) << i;
    EXPECT_EQ(Box.Max()[i], (Vector3D(1, 3, 1)[i])) << i;
  }
}

// Clearing deletes every model, each with its tree, and every named attribute, and the scene's
// indexes and identifiers let go of them all; the reporter hears of each top-level model and
// attribute. The settings stay.
TEST(SceneTest, ClearDeletesEveryModelAndAttribute) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  TestDoubles::TestScene Scene;
  SceneFileTest::FillScene(Scene);
  const int Steps = Scene.ChildCount() + Scene.Attributes.Count();
  int Told = 0;
  PProgressReporter Reporter;
  Reporter.OnProgress = [&](PProgressReporter &R) {
    ++Told;
    EXPECT_EQ(R.Done(), Told);
    EXPECT_EQ(R.Count(), Steps);
  };
  Scene.Clear(Reporter);
  EXPECT_EQ(Told, Steps);
  EXPECT_EQ(Scene.ChildCount(), 0);
  EXPECT_EQ(Scene.Attributes.Count(), 0);
  EXPECT_EQ(Scene.RenderCamera(), nullptr);
  EXPECT_EQ(Scene.DefaultTexture(), nullptr);
  EXPECT_EQ(Scene.MediaCount(), 0);
  EXPECT_EQ(Scene.Solids().Count() + Scene.Lights().Count() + Scene.LightGroups().Count() +
                Scene.CSGs().Count() + Scene.Cameras().Count() + Scene.Fogs().Count() +
                Scene.CustomReferences().Count() + Scene.Patches().Count(),
            0);
  EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
  EXPECT_NE(Scene.GlobalSettings(), nullptr);
  // The names are free again, a group member's too.
  SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
  SceneFileTest::AddTopLevel(Scene, new SceneFileTest::FiledMember("Member_A"));
  EXPECT_EQ(Scene.Solids().Count(), 1);
}

// Clearing in pieces: a deadline already passed still takes one top-level model or attribute
// per call, and the scene's indexes let go of what went at each call's end; a deadline far off
// clears all at once.
TEST(SceneTest, ClearUntilTakesAtLeastOnePerCallAndEndsEmpty) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  TestDoubles::TestScene Scene;
  SceneFileTest::FillScene(Scene);
  const int Steps = Scene.ChildCount() + Scene.Attributes.Count();
  ASSERT_GT(Scene.ChildCount(), 1);
  ASSERT_GT(Scene.Attributes.Count(), 1);
  const auto Passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  int Calls = 1;
  int Solids = Scene.Solids().Count();
  while (!Scene.ClearUntil(Passed)) {
    ASSERT_LT(Calls, Steps) << "the scene is still not empty";
    EXPECT_EQ(Scene.ChildCount() + Scene.Attributes.Count(), Steps - Calls);
    EXPECT_LE(Scene.Solids().Count(), Solids) << Calls;
    if (Scene.ChildCount() == 0) {
      EXPECT_EQ(Scene.Solids().Count(), 0) << Calls;
    }
    Solids = Scene.Solids().Count();
    ++Calls;
  }
  EXPECT_EQ(Calls, Steps);
  EXPECT_EQ(Scene.ChildCount(), 0);
  EXPECT_EQ(Scene.Attributes.Count(), 0);
  EXPECT_EQ(Scene.Solids().Count(), 0);
  EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());

  TestDoubles::TestScene Another;
  SceneFileTest::FillScene(Another);
  EXPECT_TRUE(Another.ClearUntil(std::chrono::steady_clock::now() + std::chrono::hours(1)));
  EXPECT_EQ(Another.ChildCount() + Another.Attributes.Count(), 0);
}

// A union of boxes built as the importer builds one: each box named, joined to the scene and
// inserted; the union itself is the caller's.
PCSG *PileOfBoxes(PScene &Scene, int Boxes) {
  auto *Pile = SceneFileTest::CreateModel<PCSG>(idCSG, "Pile");
  for (int i = 0; i < Boxes; ++i) {
    auto *Box = SceneFileTest::CreateModel<PBox>(idBox, "Box" + std::to_string(i));
    Box->Interface().SetScene(&Scene);
    Box->Interface().InsertTo(i, Pile->Interface());
  }
  return Pile;
}

// A tree whose models were joined to the scene but which stands outside its tree (the union an
// import was building when it was cancelled) is the scene's to delete once handed to it: in
// pieces, a model at a time, the leaves first, each leaving the names and indexes and the scene
// whole in between, so that a window's slices stay short however large the tree; at once by
// Clear, which counts it as one step; or with the scene (the leak check sees to it).
TEST(SceneTest, ATreeLeftToTheSceneGoesAModelAtATimeOrWithIt) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  enum class TWay { InPieces, AtOnce, WithTheScene };
  constexpr int Boxes = 5;
  for (const TWay Way : {TWay::InPieces, TWay::AtOnce, TWay::WithTheScene}) {
    SCOPED_TRACE(static_cast<int>(Way));
    TestDoubles::TestScene Scene;
    SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
    Scene.DeleteWithScene(PileOfBoxes(Scene, Boxes));
    ASSERT_EQ(Scene.Solids().Count(), Boxes + 1);
    ASSERT_EQ(Scene.IdentifiersList().Identifiers().size(), static_cast<std::size_t>(Boxes + 1));
    if (Way == TWay::InPieces) {
      const auto Passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
      for (int Left = Boxes - 1; Left >= 0; --Left) {
        EXPECT_FALSE(Scene.ClearUntil(Passed));
        EXPECT_EQ(Scene.Solids().Count(), Left + 1);
        EXPECT_EQ(Scene.IdentifiersList().Identifiers().size(), static_cast<std::size_t>(Left + 1));
        EXPECT_EQ(Scene.ChildCount(), 1);
      }
      // The union itself, then the top level.
      EXPECT_FALSE(Scene.ClearUntil(Passed));
      EXPECT_EQ(Scene.ChildCount(), 1);
      EXPECT_TRUE(Scene.ClearUntil(Passed));
      EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
    } else if (Way == TWay::AtOnce) {
      int Told = 0;
      PProgressReporter Reporter;
      Reporter.OnProgress = [&Told](PProgressReporter &R) {
        ++Told;
        EXPECT_EQ(R.Count(), 2);
      };
      Scene.Clear(Reporter);
      EXPECT_EQ(Told, 2);
      EXPECT_EQ(Scene.Solids().Count(), 0);
      EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
    }
  }
}

// A scene in the scene's own tree torn down in pieces: a union of thousands of boxes at the top
// level goes a box at a time, as a tree left to the scene does, and smaller models whole.
TEST(SceneTest, ALargeTopLevelTreeGoesAModelAtATime) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  constexpr int Boxes = 2000;
  TestDoubles::TestScene Scene;
  SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
  SceneFileTest::AddTopLevel(Scene, PileOfBoxes(Scene, Boxes));
  // The boxes and the crate.
  ASSERT_EQ(Scene.Solids().Count(), Boxes + 1);
  const auto Passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  for (int Call = 1; Call <= 3; ++Call) {
    EXPECT_FALSE(Scene.ClearUntil(Passed));
    EXPECT_EQ(Scene.Solids().Count(), Boxes + 1 - Call);
  }
  int Calls = 3;
  while (!Scene.ClearUntil(Passed) && Calls < 3 * Boxes)
    ++Calls;
  EXPECT_EQ(Calls, Boxes + 1);
  EXPECT_EQ(Scene.Solids().Count(), 0);
  EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
