/*
 * Drives a scene's editing interface against small test scenes and checks what the scene holds
 * afterwards. Each test takes the interface from a TestScene, asks or changes something through
 * it, then compares the answer or reads the result back through the scene. Insertion has two
 * steps: a CanInsert call gives a verdict and an adjusted index, and the Insert call then does the
 * work. The scene keeps the very settings objects it is given, so those living on a test's stack
 * are taken out again before the test ends, while models and comments created with new stay with
 * the scene.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::ExceptionMessage;
using AnimationTest::FailsCheck;
using AnimationTest::FailureText;
using TestDoubles::ModelInfo;
using TestDoubles::TestPatch;
using TestDoubles::TestScene;

// The function-local static is built on the first call and lives until the program ends, so the
// reference stays valid for each settings object constructed from it.
const PObjectPropertyInterfaceInfo &SceneInterfacePropertyInfo() {
  static const PObjectPropertyInterfaceInfo Info(PObjectPropertyInterfaceInfoInitStruct{});
  return Info;
}

using VerbList = std::vector<std::pair<std::string, std::uint32_t>>;

// Reduces verbs to name and id pairs in their listed order, so a comparison with a literal list
// also fails when the order changes.
VerbList Listed(const std::list<PVerb> &Verbs) {
  VerbList Result;
  for (const PVerb &Verb : Verbs)
    Result.emplace_back(Verb.Name, Verb.Id);
  return Result;
}

TEST(SceneInterfaceTest, VerbsAndTheirStatus) {
  TestScene Scene;
  PScene::PInterface &I = Scene.Interface();
  PObjectVerbs Verbs;
  I.LoadVerbs(Verbs);
  const auto Properties = Listed(Verbs.PropertyVerbs);
  // ASSERT rather than EXPECT, because the next check forms begin() + 4, which is undefined on a
  // shorter vector; the test has to stop here instead.
  ASSERT_GE(Properties.size(), 4u);
  EXPECT_EQ(VerbList(Properties.begin(), Properties.begin() + 4),
            (VerbList{{"global settings", 0xD0000000},
                      {"photon map", 0xD0020000},
                      {"radiosity", 0xD0010000},
                      {"render settings", 0xD0030000}}));
  // The object's verbs follow.
  EXPECT_EQ(Properties.back().first, "comments");
  // The item verbs are compared as a whole, so an added verb breaks this check. Of the property
  // verbs only the first four and the last are fixed, which leaves room for others in between.
  EXPECT_EQ(Listed(Verbs.ItemVerbs), (VerbList{{"rainbow", 0x30300000},
                                               {"sky sphere", 0x30320000},
                                               {"fog", 0x30310000},
                                               {"camera", 0x30390000}}));

  for (const char *Verb : {"global settings", "photon map", "radiosity", "render settings",
                           "rainbow", "sky sphere", "fog", "camera", "comments"})
    EXPECT_TRUE(I.GetVerbStatus(Verb)) << Verb;
  PGlobalSettings Settings(SceneInterfacePropertyInfo());
  Scene.SetGlobalSettings(&Settings);
  // Filling the one global settings slot turns off its own verb; the verbs of the other settings
  // and of the camera stay available.
  EXPECT_FALSE(I.GetVerbStatus("global settings"));
  for (const char *Verb : {"photon map", "radiosity", "render settings", "camera"})
    EXPECT_TRUE(I.GetVerbStatus(Verb)) << Verb;
  // A name that is not a known verb raises an exception, so a false status can be read as "known
  // but not available now".
  EXPECT_EQ(ExceptionMessage([&] { I.GetVerbStatus("teapot"); }), "unknown verb: teapot");
  // Settings is declared after Scene and so is destroyed first; without this the scene would be
  // left with a dangling pointer.
  Scene.SetGlobalSettings(nullptr);
}

// A requested index is brought into the range from 0 to the child count, where the count itself
// means appending. In the empty scene -5 becomes 0; with three children 100 becomes 3 and 2 stays
// 2.
TEST(SceneInterfaceTest, TopLevelPositionsAreClamped) {
  TestScene Scene;
  PScene::PInterface &I = Scene.Interface();
  PCamera Camera(ModelInfo());
  const InsertResult AtFront = I.CanInsertCamera(-5, Camera);
  EXPECT_EQ(AtFront.Result, irOk);
  EXPECT_EQ(AtFront.Index, 0);
  for (const char *Name : {"A", "B", "C"})
    Scene.AddChild(new TestDoubles::TestModel(Name));
  PLight Light(ModelInfo());
  const InsertResult AtEnd = I.CanInsertLight(100, Light);
  EXPECT_EQ(AtEnd.Result, irOk);
  // The answer also shows that asking inserts nothing: had the earlier camera query added its
  // camera, there would be four children and the end would be 4.
  EXPECT_EQ(AtEnd.Index, 3);
  EXPECT_EQ(I.CanInsertLight(2, Light).Index, 2);
}

TEST(SceneInterfaceTest, EveryKindGoesInAtItsPlaceAndInItsIndex) {
  TestScene Scene;
  PScene::PInterface &I = Scene.Interface();
  auto *Light = new PLight(ModelInfo());
  auto *Box = new TestDoubles::TestBox("Crate");
  auto *Blob = new TestDoubles::TestBlob("Goo");
  auto *Plane = new TestDoubles::TestPlane("Ground");
  auto *Quadric = new TestDoubles::TestQuadric("Bowl");
  auto *Patch = new TestPatch("Tile");
  auto *Fog = new PFog(ModelInfo());
  auto *Camera = new PCamera(ModelInfo());
  // These three are built without a name argument, so they are named here, before the loop looks
  // each model up in the scene by name.
  Light->SetName("Lamp");
  Fog->SetName("Mist");
  Camera->SetName("Eye");
  // Each enters at the front, through its own interface as the program inserts it.
  const std::vector<PModel *> Models{Light, Box, Blob, Plane, Quadric, Patch, Fog, Camera};
  for (PModel *Model : Models) {
    SCOPED_TRACE(Model->Name());
    // The index -1 is clamped to 0, and it is the answered index, not the requested one, that goes
    // on to InsertTo.
    const InsertResult Answer = Model->Interface().CanInsertTo(-1, I);
    EXPECT_EQ(Answer.Result, irOk);
    EXPECT_EQ(Answer.Index, 0);
    Model->Interface().InsertTo(Answer.Index, I);
    // One insertion has to show up in four places: the child list, the model's parent link, its
    // scene link and the lookup by name.
    EXPECT_EQ(Scene.Children(0), Model);
    EXPECT_EQ(Model->Parent(), &Scene);
    EXPECT_EQ(Model->Scene(), &Scene);
    EXPECT_EQ(Scene.Model(Model->Name()), Model);
  }
  EXPECT_EQ(I.ChildCount(), 8);
  // Each insertion at the front pushes the earlier models back by one, so the light, inserted
  // first of eight, ends at index 7.
  EXPECT_EQ(I.Children(7), Light);
  EXPECT_EQ(Scene.Lights()[0], Light);
  // The four are the box, blob, plane and quadric; the patch is kept in an index of its own and
  // does not count as a solid.
  EXPECT_EQ(Scene.Solids().Count(), 4);
  EXPECT_EQ(Scene.Patches()[0], Patch);
  EXPECT_EQ(Scene.Fogs()[0], Fog);
  EXPECT_EQ(Scene.Cameras()[0], Camera);
}

// The four settings pairs: the one held is taken again silently, another one is refused and the
// first kept.
template <class T>
void CheckSettingsPair(T *(PScene::*Get)() const, void (PScene::PInterface::*Insert)(T &),
                       Insert_Result (PScene::PInterface::*CanInsert)(T &)) {
  // The member pointers let one body serve the four settings types, with T deduced from them. A
  // fresh scene means the slot starts empty.
  TestScene Scene;
  PScene::PInterface &I = Scene.Interface();
  T First(SceneInterfacePropertyInfo()), Second(SceneInterfacePropertyInfo());
  EXPECT_EQ((I.*CanInsert)(First), irOk);
  (I.*Insert)(First);
  // Comparing addresses shows that the scene holds the object itself and not a copy.
  EXPECT_EQ((Scene.*Get)(), &First);
  EXPECT_EQ((I.*CanInsert)(First), irOk);
  (I.*Insert)(First);
  EXPECT_EQ((Scene.*Get)(), &First);
  EXPECT_EQ((I.*CanInsert)(Second), irOccupied);
  std::string Text = FailureText([&] { (I.*Insert)(Second); });
  // The text is cut before the line number so that edits to the scene's source do not break the
  // check. If the marker is missing, find returns npos, the whole text is kept and the comparison
  // fails.
  EXPECT_EQ(Text.substr(0, Text.find(". Line:")),
            "PException: 'property overwrite attempt'. File: RVLScene");
  EXPECT_EQ((Scene.*Get)(), &First);
  // The refused object must not be left half attached, with a parent that does not hold it.
  EXPECT_EQ(Second.Parent(), nullptr);
  // Removal goes through the general property call, since the template is handed no setter; it
  // must happen before First is destroyed.
  Scene.RemoveProperty(&First);
}

TEST(SceneInterfaceTest, SettingsPairs) {
  {
    // Failures inside the shared template report the same lines for each type, so the trace tells
    // which pair was being checked.
    SCOPED_TRACE("photon map");
    CheckSettingsPair(&PScene::PhotonMap, &PScene::PInterface::InsertPhotonMap,
                      &PScene::PInterface::CanInsertPhotonMap);
  }
  {
    SCOPED_TRACE("global settings");
    CheckSettingsPair(&PScene::GlobalSettings, &PScene::PInterface::InsertGlobalSettings,
                      &PScene::PInterface::CanInsertGlobalSettings);
  }
  {
    SCOPED_TRACE("radiosity");
    CheckSettingsPair(&PScene::Radiosity, &PScene::PInterface::InsertRadiosity,
                      &PScene::PInterface::CanInsertRadiosity);
  }
  {
    SCOPED_TRACE("render settings");
    CheckSettingsPair(&PScene::RenderSettings, &PScene::PInterface::InsertRenderSettings,
                      &PScene::PInterface::CanInsertRenderSettings);
  }
}

TEST(SceneInterfaceTest, PropertiesAndParameters) {
  TestScene Scene;
  PScene::PInterface &I = Scene.Interface();
  PRenderSettings Render(SceneInterfacePropertyInfo());
  PRadiosity Radiosity(SceneInterfacePropertyInfo());
  PPhotonMap Photons(SceneInterfacePropertyInfo());
  PGlobalSettings Global(SceneInterfacePropertyInfo());
  auto *Note = new PComment(SceneInterfacePropertyInfo());
  Scene.SetRenderSettings(&Render);
  Scene.SetRadiosity(&Radiosity);
  Scene.SetComment(Note);
  std::vector<PObjectProperty *> Properties;
  I.GetProperties(Properties);
  // Empty slots are skipped rather than listed as null, and the order is fixed by the interface:
  // render settings were set before radiosity but come after it.
  EXPECT_EQ(Properties, (std::vector<PObjectProperty *>{&Radiosity, &Render, Note}));
  Scene.SetPhotonMap(&Photons);
  Scene.SetGlobalSettings(&Global);
  // Emptying the vector keeps the second comparison independent of whether the call appends or
  // replaces.
  Properties.clear();
  I.GetProperties(Properties);
  EXPECT_EQ(Properties,
            (std::vector<PObjectProperty *>{&Global, &Photons, &Radiosity, &Render, Note}));

  std::vector<PParameter *> Parameters;
  I.GetParameters(Parameters);
  // The parameters are the addresses of the background's own colour components, so an edit through
  // them reaches the scene directly.
  EXPECT_EQ(Parameters,
            (std::vector<PParameter *>{&Scene.Background().Red(), &Scene.Background().Green(),
                                       &Scene.Background().Blue()}));
  // The four stack objects are detached here; Note was created with new and stays with the scene.
  Scene.SetRenderSettings(nullptr);
  Scene.SetRadiosity(nullptr);
  Scene.SetPhotonMap(nullptr);
  Scene.SetGlobalSettings(nullptr);
}

// Each case sets flags and names, then states the expected problems and file dependencies. A flag
// without a file name gives one error and no dependency.
TEST(SceneInterfaceTest, ReportsOfUnnamedAndReadSettingsFiles) {
  struct Case {
    const char *What;
    std::function<void(PRadiosity &, PPhotonMap &)> Set;
    std::vector<std::string> Problems;
    std::vector<std::pair<std::string, std::string>> Files;
  };
  const Case Cases[] = {
      {"nothing asked", [](PRadiosity &, PPhotonMap &) {}, {}, {}},
      {"radiosity saved without name",
       [](PRadiosity &R, PPhotonMap &) { R.SetSaveToFileFlag(true); },
       {"Save radiosity data to file checked but no file name given"},
       {}},
      {"radiosity saved with name",
       [](PRadiosity &R, PPhotonMap &) {
         // A named output file satisfies the check but is not a dependency, because the scene
         // writes it and does not need it to exist.
         R.SetSaveToFileFlag(true);
         R.SetSaveFileName("out.rad");
       },
       {},
       {}},
      {"radiosity read without name",
       [](PRadiosity &R, PPhotonMap &) { R.SetLoadFromFileFlag(true); },
       {"Load radiosity data from file checked but no file name given"},
       {}},
      {"radiosity read with name",
       [](PRadiosity &R, PPhotonMap &) {
         // A named input file is a dependency, so in.rad is expected in the file report and no
         // problem is raised.
         R.SetLoadFromFileFlag(true);
         R.SetLoadFileName("in.rad");
       },
       {},
       {{"in.rad", "radiosity data file"}}},
      {"photons saved without name",
       [](PRadiosity &, PPhotonMap &P) { P.SetSaveToFileFlag(true); },
       {"Save photon map data to file checked but no file name given"},
       {}},
      {"photons read without name",
       [](PRadiosity &, PPhotonMap &P) { P.SetLoadFromFileFlag(true); },
       {"Load photon map data from file checked but no file name given"},
       {}},
      {"photons read with name",
       [](PRadiosity &, PPhotonMap &P) {
         P.SetLoadFromFileFlag(true);
         P.SetLoadFileName("scene.ph");
       },
       {},
       {{"scene.ph", "photons data file"}}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    // Scene and settings are rebuilt for each case, so flags set by one case cannot leak into the
    // next.
    TestScene Scene;
    PRadiosity Radiosity(SceneInterfacePropertyInfo());
    PPhotonMap Photons(SceneInterfacePropertyInfo());
    C.Set(Radiosity, Photons);
    Scene.SetRadiosity(&Radiosity);
    Scene.SetPhotonMap(&Photons);

    PScriptSanityCheckReport Problems;
    Scene.Interface().LoadScriptReport(Problems, false);
    std::vector<std::string> Messages;
    for (const PScriptSanityCheckReportEntry &Entry : Problems) {
      Messages.push_back(Entry.Message);
      EXPECT_TRUE(Entry.IsError);
      // An entry points at the settings object that caused it, not at the scene.
      EXPECT_TRUE(Entry.Item == &Radiosity || Entry.Item == &Photons);
    }
    EXPECT_EQ(Messages, C.Problems);

    PFileDependencyReport Files;
    Scene.Interface().LoadFileDependencyReport(Files);
    // This local hides the verb helper of the same name for the rest of the loop body.
    std::vector<std::pair<std::string, std::string>> Listed;
    for (const PFileDependencyReportEntry &Entry : Files)
      Listed.emplace_back(Entry.FileName, Entry.FileKind);
    EXPECT_EQ(Listed, C.Files);

    // Both are detached before the iteration ends, as they are destroyed ahead of the scene.
    Scene.SetRadiosity(nullptr);
    Scene.SetPhotonMap(nullptr);
  }
}

TEST(SceneInterfaceTest, TheSceneCannotBeMovedNorCloned) {
  TestScene Scene, Other;
  PScene::PInterface &I = Scene.Interface();
  // The scene is the top of the tree, so its interface names the scene itself as both parent and
  // owner, and it has no transform.
  EXPECT_EQ(I.Parent(), &Scene);
  EXPECT_EQ(I.Owner(), &Scene);
  EXPECT_EQ(I.Transform(), nullptr);
  const struct {
    const char *Message;
    std::function<void()> Action;
  } Refusals[] = {
      {"attempt to clone the scene", [&] { I.Clone(); }},
      {"attempt to clone special the scene", [&] { I.CloneSpecial(); }},
      {"a scene cannot be parented", [&] { I.InsertTo(0, Other.Interface()); }},
  };
  for (const auto &R : Refusals) {
    const std::string Text = FailureText(R.Action);
    EXPECT_EQ(Text.substr(0, Text.find(". Line:")),
              "PException: '" + std::string(R.Message) + "'. File: RVLScene");
  }
  // These two are expected to end in a failed check on the condition false, unlike the three
  // above, which carry a worded message.
  EXPECT_TRUE(FailsCheck([&] { I.DetachFromParent(); }, "false", "RVLScene"));
  EXPECT_TRUE(FailsCheck([&] { I.SetScene(&Other); }, "false", "RVLScene"));
  I.SetCaption("Harbour");
  EXPECT_EQ(Scene.Name(), "Harbour");
  EXPECT_EQ(I.Caption(), "Harbour");
  EXPECT_EQ(I.TopLevelCaption(), "Harbour");
  // The caption is the scene's identifier, so one containing a space is rejected, and the next
  // check shows that the earlier name survives the failed call.
  EXPECT_EQ(ExceptionMessage([&] { I.SetCaption("no way"); }), "invalid identifier: no way");
  EXPECT_EQ(Scene.Name(), "Harbour");
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
