/*
 * Checks which plug-in libraries the loader keeps, what it registers for them, and how the menu,
 * the undo history and the plug-in windows use the result. Most tests start with Loading(), which
 * loads one prepared folder a single time per process, so they share its registered factories and
 * image lists and must leave these unchanged. Scenes, undo managers and menus are made anew in
 * each test. The last test needs a process in which nothing was loaded and is skipped unless an
 * environment variable says so.
 */
#include "RVLPluginTestSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Modeller/Form_InspectPlugins.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <set>

namespace RVL {
namespace {

using namespace PluginTest;

// Whether the library at Path is loaded in the process now.
bool IsLoaded(const QString &Path) {
  // RTLD_NOLOAD makes dlopen give a handle only for a library already in the process, so asking
  // does not load it and spoil the answer.
  void *Handle = dlopen(Path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
  if (Handle == nullptr)
    return false;
  // A successful dlopen adds a reference even with RTLD_NOLOAD; without this the check itself
  // would keep the library loaded.
  dlclose(Handle);
  return true;
}

// The names of the records that the test plug-ins registered, in the order given.
template <class Infos> std::vector<std::string> TestPluginNames(const Infos &List) {
  // Takes a vector or a set. Records by other authors are skipped, so expected lists need not name
  // them. A set of pointers is ordered by address, so its names can be compared as a list only
  // when a single one is expected.
  std::vector<std::string> Names;
  for (const PPluginInfo *Info : List)
    if (Info->Author() == "Tavrel3D tests")
      Names.push_back(Info->Name());
  return Names;
}

const PSceneInterfaceInfo &SceneInfo() {
  // Made at the first call and kept until the process ends, so the reference stays good for the
  // scenes that the tests build on it.
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

// Answers every prompt with OK and records it.
class TRecordingPrompts : public TRVLPromptService {
public:
  // Takes the place of the current prompt service and keeps the former one for the destructor to
  // put back. Recorders that overlap must therefore go in the reverse order of their making.
  TRecordingPrompts() : FPrevious(SetPromptService(this)) {}
  ~TRecordingPrompts() override { SetPromptService(FPrevious); }
  // Returns at once, so a prompt does not hold up the test waiting for a user.
  int Show(const TRVLPrompt &Prompt) override {
    Prompts.push_back(Prompt);
    return mrOk;
  }
  std::vector<TRVLPrompt> Prompts;

private:
  TRVLPromptService *FPrevious;
};

TEST(PluginLoading, KeepsOnlyTheLibrariesWhoseInitPluginRan) {
  const TLoading &L = Loading();
  const struct {
    const char *File;
    bool Loaded;
  } Cases[] = {
      {"libTestPluginA_Good.so", true},     {"libTestPluginB_Old.so", false},
      {"libTestPluginC_Silent.so", false},  {"libTestPluginD_Newer.so", false},
      {"libTestPluginE_NoInit.so", false},  {"libTestPluginF_NoVersion.so", false},
      {"libTestPluginG_Throwing.so", true}, {"libTestPluginH_Duplicate.so", true},
      {"libTestPluginI_Upper.SO", false},   {".libTestPluginI_Upper.so", false},
      {"libTestPluginK_Text.so", false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.File);
    EXPECT_EQ(IsLoaded(L.PluginFolder + "/" + Case.File), Case.Loaded);
  }
}

TEST(PluginLoading, ShowsOneDetailLinePerInitializedPlugin) {
  // One "show" and one "hide" enclose all the details, however many plug-ins there are. The
  // libraries that were turned down leave no line between them.
  const std::vector<std::string> Expected = {
      "show", "Loading Good Plugin", "Loading Throwing Plugin", "Loading Duplicate Plugin", "hide"};
  EXPECT_EQ(Loading().Splash, Expected);
}

TEST(PluginLoading, WithoutThePluginsFolderNothingHappens) {
  EnsureApplication();
  QTemporaryDir Empty;
  std::vector<std::string> Splash;
  TRVLPluginLoadingSplash Hooks;
  // Both hooks write to the same list, so even a detail line shown or hidden without a text would
  // fail the test.
  Hooks.ShowDetail = [&Splash](bool) { Splash.push_back("detail"); };
  Hooks.SetDetail = [&Splash](const std::string &Text) { Splash.push_back(Text); };
  TRVLPluginInitializer Initializer;
  LoadPlugins(Empty.path().toStdString(), Initializer, Hooks);
  EXPECT_TRUE(Splash.empty());
}

TEST(PluginLoading, RegistersTheAcceptedPluginsAndTheirGlyphs) {
  const TLoading &L = Loading();
  std::vector<const PPluginInfo *> Infos;
  CollectLoadedPlugins(Infos);
  // Shapes before properties, each in the registry's order; the duplicate identifier keeps the
  // first plug-in, and the throwing plug-in's registration before it failed holds.
  const std::vector<std::string> Expected = {"Good Plugin", "Throwing Plugin",
                                             "Good Plugin property"};
  EXPECT_EQ(TestPluginNames(Infos), Expected);

  const PShapePluginInterfaceInfo &Good =
      PFactories::Factories().ShapePluginFactories().GetInfo("test_good_plugin");
  // Object glyphs follow the list's own three: the good plug-in's shape, its property, then the
  // shapes of the next two plug-ins.
  EXPECT_EQ(Good.ImageIndex, 3);
  EXPECT_EQ(L.Manager16.Count(), 3 + 4);
  // The 48-pixel list starts empty and is numbered by itself, one picture for each of the three
  // initialized libraries, so the first has index 0 here and not 3.
  EXPECT_EQ(Good.PluginInfo()->PluginGlyphImageIndex(), 0);
  EXPECT_EQ(L.Plugins.Count(), 3);
  EXPECT_FALSE(L.Plugins.Images[0].pixmap(48, 48).isNull());
}

TEST(PluginLoading, PluginsMenuCreatesAnUndoableObject) {
  Loading();
  QMenu Menu;
  QAction *Placeholder = Menu.addAction(QStringLiteral("(Empty)"));
  Placeholder->setEnabled(false);
  std::map<QAction *, std::string> Items;
  // An action that is not in the map gives an empty identifier instead of an error.
  EXPECT_EQ(PluginMenuItemIdentifier(Items, Placeholder), "");

  PScene Scene(SceneInfo());
  // Declared after the scene, so it is destroyed first and its commands go while the scene still
  // exists.
  TRVLUndoRedoManager UndoRedoManager;
  std::vector<std::string> Clicked;
  // The handler gets the clicked action and looks its identifier up in Items, which this call
  // fills. It holds references to locals of the test, so these must live for as long as items may
  // be triggered.
  BuildPluginsMenu(&Menu, &Loading().Manager16, Items, [&](QAction *Sender) {
    const std::string Identifier = PluginMenuItemIdentifier(Items, Sender);
    Clicked.push_back(Identifier);
    CreatePluginObject(Identifier, &Scene, &Scene, &UndoRedoManager, 0x0000FF);
  });

  // The placeholder made room for one item per shape plug-in; property plug-ins get none.
  std::vector<std::string> Captions;
  for (QAction *Item : Menu.actions())
    Captions.push_back(Item->text().toStdString());
  EXPECT_EQ(std::count(Captions.begin(), Captions.end(), "(Empty)"), 0);
  EXPECT_EQ(std::count(Captions.begin(), Captions.end(), "Good Plugin"), 1);
  EXPECT_EQ(std::count(Captions.begin(), Captions.end(), "Throwing Plugin"), 1);
  EXPECT_EQ(std::count(Captions.begin(), Captions.end(), "Good Plugin property"), 0);
  // Equal sizes mean that no item is left in the menu without an identifier.
  EXPECT_EQ(Items.size(), Menu.actions().size());

  QAction *Good = nullptr;
  for (QAction *Item : Menu.actions())
    if (Item->text() == QStringLiteral("Good Plugin"))
      Good = Item;
  ASSERT_NE(Good, nullptr);
  EXPECT_FALSE(Good->icon().isNull());
  // Two clicks on one item show that each makes a new object and that the names count up,
  // TestShape0 and then TestShape1.
  Good->trigger();
  Good->trigger();
  EXPECT_EQ(Clicked, std::vector<std::string>(2, "test_good_plugin"));

  ASSERT_EQ(Scene.ChildCount(), 2);
  PModel *First = Scene.Children(0);
  EXPECT_EQ(First->Name(), "TestShape0");
  EXPECT_EQ(Scene.Children(1)->Name(), "TestShape1");
  EXPECT_EQ(First->Scene(), &Scene);
  // The colour 0x0000FF carries red in its lowest byte, so the object is fully red with no blue;
  // reading it as RGB would swap the two.
  EXPECT_FLOAT_EQ(First->ModelColor().Red(), 1.0f);
  EXPECT_FLOAT_EQ(First->ModelColor().Blue(), 0.0f);
  // Index 0 is the latest entry, hence the second object and not the first.
  EXPECT_EQ(UndoRedoManager.GetDescription(0), "Undo Create Object TestShape1");

  // Two objects of the same plug-in give one record, since the result is a set.
  std::set<const PPluginInfo *> InUse;
  CollectPluginsInUse(&Scene, InUse);
  EXPECT_EQ(TestPluginNames(InUse), std::vector<std::string>{"Good Plugin"});

  // Undo takes the second object out of the scene and frees its name; redo puts it back.
  PModel *Second = Scene.Children(1);
  // The command keeps the object while it is undone, so Second stays a valid pointer and the redo
  // must bring back the same object, not a copy.
  UndoRedoManager.Undo(1);
  EXPECT_EQ(Scene.ChildCount(), 1);
  EXPECT_EQ(Second->Scene(), nullptr);
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("TestShape1"));
  UndoRedoManager.Redo(1);
  ASSERT_EQ(Scene.ChildCount(), 2);
  EXPECT_EQ(Scene.Children(1), Second);
  EXPECT_EQ(Second->Name(), "TestShape1");
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("TestShape1"));
  // An undone creation dies with its command when the history forgets it.
  UndoRedoManager.Undo(2);
  EXPECT_EQ(Scene.ChildCount(), 0);
  UndoRedoManager.Clear();
}

// A plug-in's object goes into the deepest group that a scene file holds, and its undo and redo
// take it out and back; one level deeper it is refused with a message naming the limit, and
// nothing is made or recorded.
TEST(PluginLoading, APluginsObjectIsMadeNoDeeperThanAFileHolds) {
  Loading();
  PScene Scene(SceneInfo());
  // A chain of groups to the limit, made without the program's factories.
  static const PObjectInterfaceInfo GroupInfo = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.DefaultName = "CSG";
    Init.Caption = "CSG";
    return PObjectInterfaceInfo(Init);
  }();
  PObject *Group = &Scene;
  // Level 1 is a child of the scene. With a limit of 256 the loop makes groups at levels 1 to 255,
  // and Deepest, put into the last of them, stands at level 256.
  for (int Level = 1; Level < PScene::MaxNestingDepth; ++Level) {
    auto *Made = new PCSG(GroupInfo);
    Made->SetName("Group" + std::to_string(Level));
    Made->Interface().InsertTo(Group->Interface().ChildCount(), Group->Interface());
    Group = Made;
  }
  auto *Deepest = new PCSG(GroupInfo);
  Deepest->SetName("Deepest");
  Deepest->Interface().InsertTo(0, Group->Interface());
  for (const int Past : {0, 1}) {
    SCOPED_TRACE(Past ? "a level past the limit" : "to the limit");
    // The first pass adds beside Deepest, at level 256, and is accepted. The second adds inside
    // Deepest, which would be level 257, and is refused. Children(0) is Deepest because the first
    // pass takes its own object out again.
    PObject *Target = Past ? Group->Interface().Children(0) : Group;
    // Made anew in each pass, so prompts and undo entries of the first cannot count in the second.
    TRecordingPrompts Prompts;
    TRVLUndoRedoManager UndoRedoManager;
    PModel *Made = CreatePluginObject("test_good_plugin", Target, &Scene, &UndoRedoManager, 0);
    EXPECT_EQ(Made == nullptr, Past == 1);
    EXPECT_EQ(UndoRedoManager.GetCanUndo(), Past == 0);
    // Two children are Deepest and the new object; none are in Deepest after the refusal.
    EXPECT_EQ(Target->Interface().ChildCount(), Past ? 0 : 2);
    if (Past) {
      ASSERT_EQ(Prompts.Prompts.size(), 1u);
      EXPECT_EQ(Prompts.Prompts[0].Caption, "Too Deeply Nested");
      EXPECT_EQ(Prompts.Prompts[0].Text, PScene::TooDeeplyNestedText());
      EXPECT_NE(Prompts.Prompts[0].Text.find("256"), std::string::npos);
      // A refused creation left nothing to undo, so the steps below are for the accepted one.
      continue;
    }
    EXPECT_TRUE(Prompts.Prompts.empty());
    UndoRedoManager.Undo(1);
    EXPECT_EQ(Target->Interface().ChildCount(), 1);
    UndoRedoManager.Redo(1);
    EXPECT_EQ(Target->Interface().ChildCount(), 2);
    EXPECT_TRUE(Prompts.Prompts.empty());
    // The object has to be out of the group before the history is cleared, so that the next pass
    // finds Deepest alone there.
    UndoRedoManager.Undo(1);
    UndoRedoManager.Clear();
  }
}

TEST(PluginLoading, CreationWithoutFactoryOrTargetMakesNothing) {
  Loading();
  PScene Scene(SceneInfo());
  TRVLUndoRedoManager UndoRedoManager;
  // The library of this plug-in was turned down at loading, so no factory has its identifier. The
  // next call has a factory but no target; both must leave the scene and the history as they were.
  EXPECT_EQ(CreatePluginObject("test_old_plugin", &Scene, &Scene, &UndoRedoManager, 0), nullptr);
  EXPECT_EQ(CreatePluginObject("test_good_plugin", nullptr, &Scene, &UndoRedoManager, 0), nullptr);
  EXPECT_EQ(Scene.ChildCount(), 0);
  EXPECT_FALSE(UndoRedoManager.GetCanUndo());
}

TEST(PluginLoading, ViewMenuListsShowTheWindowOrTheMessage) {
  Loading();
  TRecordingPrompts Prompts;
  PScene Scene(SceneInfo());
  // The scene is empty, so a message comes in place of a window.
  ShowPluginsInUse(nullptr, &Scene, &Loading().Plugins);
  ASSERT_EQ(Prompts.Prompts.size(), 1u);
  EXPECT_EQ(Prompts.Prompts[0].Text, "No plugin in use");
  EXPECT_EQ(Prompts.Prompts[0].Caption, "Plugins in Use");

  std::string Title, Version, Description;
  // No row count can be -1, so the comparison fails if the timer's function never read the window.
  int Rows = -1;
  // Must be set before the window is shown: ShowLoadedPlugins returns only after the modal window
  // closes, and the timer fires in that window's own event loop, where the function reads the
  // labels and accepts the form.
  QTimer::singleShot(0, [&] {
    auto *Form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(Form, nullptr);
    Title = Form->windowTitle().toStdString();
    Rows = Form->findChild<QTreeView *>("VirtualStringTree_Plugins")->model()->rowCount();
    Version = Form->findChild<QLabel *>("Label_Version")->text().toStdString();
    Description = Form->findChild<QLabel *>("Label_Description")->text().toStdString();
    Form->accept();
  });
  ShowLoadedPlugins(nullptr, &Loading().Plugins);
  // Still the one prompt from before, so the loaded plug-ins were shown in a window and not in a
  // message.
  EXPECT_EQ(Prompts.Prompts.size(), 1u);
  EXPECT_EQ(Title, "Loaded Plugins");
  std::vector<const PPluginInfo *> Infos;
  CollectLoadedPlugins(Infos);
  EXPECT_EQ(Rows, static_cast<int>(Infos.size()));
  // The labels describe the first record as soon as the window opens, with no row chosen by the
  // test.
  EXPECT_EQ(Version, TForm_InspectPlugins::VersionText(Infos[0]->Version()));
  EXPECT_EQ(Description, "Description: " + Infos[0]->Description());
}

// Runs in a process of its own, in which no plug-in was loaded (see tests/CMakeLists.txt).
TEST(PluginsMenuWithoutPlugins, KeepsTheEmptyItemAndReportsNoPlugin) {
  if (!qEnvironmentVariableIsSet("TAVREL_TEST_NO_PLUGINS"))
    GTEST_SKIP() << "needs a process without plug-ins";
  // Loading() must not be called here, as it would register the plug-ins this test has to do
  // without.
  EnsureApplication();
  QMenu Menu;
  QAction *Placeholder = Menu.addAction(QStringLiteral("(Empty)"));
  Placeholder->setEnabled(false);
  std::map<QAction *, std::string> Items;
  int Clicks = 0;
  BuildPluginsMenu(&Menu, nullptr, Items, [&Clicks](QAction *) { ++Clicks; });
  EXPECT_EQ(Menu.actions(), QList<QAction *>{Placeholder});
  EXPECT_TRUE(Items.empty());
  // Qt ignores trigger() on a disabled action. Enabling it first proves that the click handler was
  // not connected to the placeholder, rather than that the item was merely disabled.
  Placeholder->setEnabled(true);
  Placeholder->trigger();
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(PluginMenuItemIdentifier(Items, Placeholder), "");

  TRecordingPrompts Prompts;
  ShowLoadedPlugins(nullptr, nullptr);
  ASSERT_EQ(Prompts.Prompts.size(), 1u);
  EXPECT_EQ(Prompts.Prompts[0].Text, "No plugin Loaded");
  EXPECT_EQ(Prompts.Prompts[0].Caption, "Loaded Plugins");
  EXPECT_EQ(Prompts.Prompts[0].Icon, TRVLPromptIcon::Information);
}

} // namespace
} // namespace RVL
