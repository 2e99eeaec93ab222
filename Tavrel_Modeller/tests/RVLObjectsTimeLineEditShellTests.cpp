// The objects time-line window's edit actions on object rows with the shell's windows: objects
// are cut, deleted and pasted through the main window's tree operations on the window's tree, an
// enabled Paste lands where its enabling asked, and a failed command is shown in the exception
// window instead of leaving the Qt handler.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Drives the time-line window's own actions against a scene held by the one main window, which the
// tests share through Form_Main. A test makes objects, refreshes the tree, focuses a row and
// triggers an action, then reads the result from the object tree, the clipboard, the options or
// the undo history. Since that state outlives a test, the fixture empties it both before and after
// each one. Undo and redo are run on the main window's manager, which shows that the window's
// commands land in the common history.
constexpr std::uint32_t WindowSphereId = 0x30000000;
constexpr std::uint32_t WindowCsgId = 0x30210000;
constexpr std::uint32_t WindowCameraId = 0x30390000;

// Answers the exception window at once and records what it showed.
class TExceptionWindowAnswer : public TRVLPromptService {
public:
  // A plain prompt is cancelled and leaves no record, so a failure reported this way would not
  // count as the one exception window a test expects.
  int Show(const TRVLPrompt &) override { return mrCancel; }
  // Both lists grow by one entry per call, so the same index in Windows and Texts describes the
  // same window. The cast yields null for any dialog that is not a TForm_Exception, which records
  // false.
  int ShowWindow(const TRVLPrompt &Prompt, QDialog *Window) override {
    Windows.push_back(qobject_cast<TForm_Exception *>(Window) != nullptr);
    Texts.push_back(Prompt.Text);
    return mrOk;
  }
  std::vector<bool> Windows;
  std::vector<std::string> Texts;
};

class MainWindowObjectsTimeLineEdit : public ::testing::Test {
protected:
  // Shell() comes first because Clean already works through Form_Main. Cleaning here as well as in
  // TearDown keeps leftovers of other tests in the same process out of the child counts and the
  // history.
  void SetUp() override {
    TestSupport::Shell();
    Clean();
    Window = Form_Main->ObjectsTimeLine();
    Form_Main->TimeLineObjectsTree();
  }
  void TearDown() override {
    Form_ObjectsTimeLine->hide();
    Clean();
  }
  static void Clean() {
    Form_Main->SelectionInfo.SetObject(nullptr);
    Form_Main->Clipboard.Clear();
    // Takes the first child each time instead of walking an index, since the children move up as
    // they are deleted. The loop ends only because each deletion takes its object out of the
    // scene.
    while (Form_Main->Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Form_Main->Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->RefreshSceneTree();
    // Cleared after the loop, so that whatever the deletions left in the history or the modified
    // state goes too.
    Form_Main->UndoRedoManager.Clear();
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
  }
  // Returns the parent's last child, so it relies on CreateObject appending the new object to that
  // parent. Successive calls therefore give children in creation order.
  static PModel *Make(std::uint32_t ClassId, PObject *Parent) {
    Form_Main->CreateObject(ClassId, Parent);
    return Parent->Interface().Children(Parent->Interface().ChildCount() - 1);
  }
  // Focuses the object's node in the window, as Shift+F11 does.
  void Focus(PObject *Object) {
    ASSERT_TRUE(Form_Main->SelectItemNode(Object));
    Form_Main->Action("Action_TimeLine_Selecte")->trigger();
    // The main window's selection has to arrive in the time-line window's own selection, because
    // the window's actions are tested on the latter.
    ASSERT_EQ(Object, Window->SelectionInfo.Object());
    Window->UpdateSelectionActions();
  }
  QAction *Own(const char *Name) { return Window->findChild<QAction *>(QString::fromLatin1(Name)); }
  // The front entry of the loaded list is taken as the latest command; an empty history gives an
  // empty string.
  static std::string LastCommand() {
    std::vector<std::string> Texts;
    Form_Main->UndoRedoManager.LoadUndoList(&Texts);
    return Texts.empty() ? std::string() : Texts.front();
  }

  TForm_ObjectsTimeLine *Window = nullptr;
};

// The focused object's place is asked, as the paste takes it: an enabled Paste lands just before
// the focused object, inside a group too.
TEST_F(MainWindowObjectsTimeLineEdit, EnabledPasteAsksThePlaceItPastesAt) {
  // The group holds three spheres at 0, 1 and 2, with Third in the middle, so a paste at either
  // end or outside the group would be told apart from one just before Third.
  PModel *Group = Make(WindowCsgId, Form_Main->Scene());
  Make(WindowSphereId, Group);
  PModel *Third = Make(WindowSphereId, Group);
  Make(WindowSphereId, Group);
  Form_Main->RefreshSceneTree();
  Focus(Third);
  ASSERT_TRUE(Own("Action_Copy")->isEnabled());
  Own("Action_Copy")->trigger();
  ASSERT_NE(nullptr, Form_Main->Clipboard.Object);
  EXPECT_FALSE(Form_Main->Clipboard.Special);
  // Focusing again runs UpdateSelectionActions with the clipboard now filled, so the enabled state
  // of Paste is worked out for this place.
  Focus(Third);
  ASSERT_TRUE(Own("Action_Paste")->isEnabled());
  Own("Action_Paste")->trigger();
  EXPECT_EQ(4, Group->Interface().ChildCount());
  // The copy takes index 1 and pushes Third from 1 to 2, giving four children in all.
  EXPECT_EQ(2, Form_Main->ChildIndex(Third));
  EXPECT_EQ("Paste Object " + Group->Interface().Children(1)->Interface().Caption(), LastCommand());
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(3, Group->Interface().ChildCount());
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(4, Group->Interface().ChildCount());
}

TEST_F(MainWindowObjectsTimeLineEdit, CutAndDeleteOfAnObjectRowAreUndone) {
  PModel *Sphere = Make(WindowSphereId, Form_Main->Scene());
  Form_Main->RefreshSceneTree();
  const std::string Caption = Sphere->Interface().Caption();
  Focus(Sphere);
  EXPECT_FALSE(Own("Action_FreeDependenciesAndDelete")->isEnabled());
  Own("Action_Cut")->trigger();
  // The cut sphere has left the scene but is still read through the same pointer, and Undo must
  // bring back this very object.
  EXPECT_EQ(nullptr, Sphere->Interface().Scene());
  EXPECT_TRUE(Form_Main->Clipboard.Special);
  EXPECT_EQ("Cut Object " + Caption, LastCommand());
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Form_Main->Scene(), Sphere->Interface().Scene());
  Form_Main->RefreshSceneTree();
  Focus(Sphere);
  Own("Action_Delete")->trigger();
  EXPECT_EQ(nullptr, Sphere->Interface().Scene());
  EXPECT_EQ("Delete Object " + Caption, LastCommand());
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Form_Main->Scene(), Sphere->Interface().Scene());
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(nullptr, Sphere->Interface().Scene());
}

// A command that fails its check inside the window's action is shown in the exception window.
TEST_F(MainWindowObjectsTimeLineEdit, FailedCommandIsShownInTheExceptionWindow) {
  PModel *Sphere = Make(WindowSphereId, Form_Main->Scene());
  Form_Main->RefreshSceneTree();
  Focus(Sphere);
  TExceptionWindowAnswer Answers;
  TRVLPromptService *Previous = SetPromptService(&Answers);
  // Copy Special of the scene row fails its check.
  ASSERT_TRUE(Form_Main->SelectItemNode(Form_Main->Scene()));
  Form_Main->Action("Action_TimeLine_Selecte")->trigger();
  QAction *Special = Own("Action_CopySpecial");
  // QAction::trigger does nothing on a disabled action, so it is enabled by force to make sure the
  // handler runs.
  Special->setEnabled(true);
  Special->trigger();
  SetPromptService(Previous);
  ASSERT_EQ(1u, Answers.Windows.size());
  EXPECT_TRUE(Answers.Windows[0]);
  // The window's text must contain the condition that failed, not just a general message.
  EXPECT_NE(std::string::npos, Answers.Texts[0].find("SelectionInfo.Object != Form_Main->Scene"))
      << Answers.Texts[0];
  // Clean left the clipboard empty, so null here shows that the command failed before it put
  // anything there.
  EXPECT_EQ(nullptr, Form_Main->Clipboard.Object);
}

// Either window's items change the one options value and the kernel's value, and each window's
// submenu ticks what the other chose.
TEST_F(MainWindowObjectsTimeLineEdit, DefaultInterpolationIsOneValueForBothWindows) {
  TRVLModelerTimeLineOptions &Options =
      *Form_Main->OptionsManager().ModelerOptions()->TimeLineOptions();
  Window->Clamp1Click(nullptr);
  EXPECT_EQ(TRVLModelerTimeLineOptions::ikClamp, Options.DefaultInterpolation());
  EXPECT_EQ(PFloatKey::ikClamp, PFloatKey::DefaultInterpolation());
  // The ticks are read only after this handler has run, as it brings the submenu in line with the
  // option the other window changed.
  Form_Main->DefaultInterpolation1Click();
  EXPECT_TRUE(Form_Main->findChild<QAction *>(QStringLiteral("Clamp1"))->isChecked());
  Form_Main->findChild<QAction *>(QStringLiteral("Linear1"))->trigger();
  EXPECT_STREQ("Linear1", TForm_ObjectsTimeLine::DefaultInterpolationItemName(Options));
  EXPECT_EQ(PFloatKey::ikLinear, PFloatKey::DefaultInterpolation());
  Window->CatmullRom1Click(nullptr);
  EXPECT_EQ(PFloatKey::ikCatmullRom, PFloatKey::DefaultInterpolation());
  Form_Main->DefaultInterpolation1Click();
  EXPECT_TRUE(Form_Main->findChild<QAction *>(QStringLiteral("CatmullRom1"))->isChecked());
}

// The interpolation verbs of the float track class's dialog, clicked in the window's popup, set the
// selected keys' interpolation through one command of the shared history.
TEST_F(MainWindowObjectsTimeLineEdit, InterpolationVerbsAreOneUndoableCommand) {
  auto *Camera = static_cast<PCamera *>(Make(WindowCameraId, Form_Main->Scene()));
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  // All three keys start as linear, so a change to clamp shows on each of them.
  PFloatSequence *Sequence = AnimationTest::AnimateKeys(
      Camera->RollAngle(), Track, {{10, 0.0}, {14, 0.0}, {20, 0.0}}, PFloatKey::ikLinear);
  Form_Main->RefreshSceneTree();
  Focus(Camera);
  Window->SelectionInfo.SetTrackIndex(0);
  Window->SelectionInfo.SetSequenceIndex(0);
  // Keys are selected by frame number, not by their position in the sequence.
  for (int Frame : {10, 14, 20})
    Window->SelectionInfo.SelectKey(Frame, true);
  QMenu *Menu = Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Window->FocusedNode());
  ASSERT_NE(nullptr, Menu);
  QAction *Clamp = nullptr;
  for (QAction *Each : Menu->actions())
    if (Each->menu() != nullptr && Each->text() == QLatin1String("Interpolation"))
      for (QAction *Child : Each->menu()->actions())
        if (Child->text() == QLatin1String("Clamp"))
          Clamp = Child;
  ASSERT_NE(nullptr, Clamp);
  // Emptied just before the trigger, so the count of one below covers the verb alone and not the
  // setup. Three changed keys must still make a single entry.
  Form_Main->UndoRedoManager.Clear();
  Clamp->trigger();
  // Looks the keys up by frame on every call instead of keeping pointers, so the check holds even
  // if undo or redo replaces key objects.
  const auto Kinds = [Sequence] {
    std::vector<int> Result;
    for (int Frame : {10, 14, 20})
      Result.push_back(static_cast<PFloatKey *>(Sequence->GetKey(Frame))->InterpolationKind());
    return Result;
  };
  EXPECT_EQ(std::vector<int>(3, PFloatKey::ikClamp), Kinds());
  ASSERT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
  EXPECT_EQ("Edit Keys for track roll of object " + Camera->Interface().Caption(), LastCommand());
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(std::vector<int>(3, PFloatKey::ikLinear), Kinds());
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(std::vector<int>(3, PFloatKey::ikClamp), Kinds());
}

// Under Xvfb, into the folder named by TAVREL_SCREENSHOT_DIR: the window's popup on two keys of a
// float track, with the Interpolation submenu of the track dialog's verbs open.
class ScreenshotObjectsTimeLinePopup : public MainWindowObjectsTimeLineEdit {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from here, so the base SetUp does not run when either variable is unset.
    if (std::getenv("DISPLAY") == nullptr || std::getenv("TAVREL_SCREENSHOT_DIR") == nullptr)
      GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
    MainWindowObjectsTimeLineEdit::SetUp();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a skip in SetUp; the base version would then work on a
    // shell this test never set up.
    if (!IsSkipped())
      MainWindowObjectsTimeLineEdit::TearDown();
  }
};

TEST_F(ScreenshotObjectsTimeLinePopup, InterpolationSubmenuOfTwoKeys) {
  auto *Camera = static_cast<PCamera *>(Make(WindowCameraId, Form_Main->Scene()));
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  AnimationTest::AnimateKeys(Camera->RollAngle(), Track, {{10, 1.0}, {20, 2.0}},
                             PFloatKey::ikLinear);
  Form_Main->RefreshSceneTree();
  Focus(Camera);
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window, 30000));
  Window->SelectionInfo.SetTrackIndex(0);
  Window->SelectionInfo.SetSequenceIndex(0);
  Window->SelectionInfo.SelectKey(10, true);
  Window->SelectionInfo.SelectKey(20, true);
  Window->UpdateSelectionActions();
  EXPECT_FALSE(Own("Action_CopySpecial")->isEnabled());
  QMenu *Menu = Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Window->FocusedNode());
  ASSERT_NE(nullptr, Menu);
  QAction *Interpolation = nullptr;
  for (QAction *Each : Menu->actions())
    if (Each->menu() != nullptr && Each->text() == QLatin1String("Interpolation"))
      Interpolation = Each;
  ASSERT_NE(nullptr, Interpolation);
  std::vector<std::string> Items;
  // A ticked item gets a star, so one comparison covers names, order and tick: both keys are
  // linear, hence "Linear*".
  for (QAction *Each : Interpolation->menu()->actions())
    Items.push_back(Each->text().toStdString() + (Each->isChecked() ? "*" : ""));
  EXPECT_EQ((std::vector<std::string>{"Catmull-Rom", "Clamp", "Linear*"}), Items);
  // popup returns at once, unlike exec, so the test can go on to open the submenu and take the
  // picture.
  Menu->popup(Window->mapToGlobal(QPoint(80, 60)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu, 30000));
  Menu->setActiveAction(Interpolation);
  QMenu *Sub = Interpolation->menu();
  Sub->popup(Menu->mapToGlobal(Menu->actionGeometry(Interpolation).topRight()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Sub, 30000));
  // Lets pending paint events run before the screen is read.
  QCoreApplication::processEvents();
  // The menus are top-level windows of their own and may reach past the main frame, so the area is
  // the union of all three rectangles. It is cut from the screen, since grabbing the widget alone
  // would leave the menus out.
  const QRect Area = Window->frameGeometry().united(Menu->geometry()).united(Sub->geometry());
  const QPixmap Picture = QGuiApplication::primaryScreen()->grabWindow(0, Area.x(), Area.y(),
                                                                       Area.width(), Area.height());
  ASSERT_FALSE(Picture.isNull());
  const QString Path =
      QString::fromLocal8Bit(std::getenv("TAVREL_SCREENSHOT_DIR")) + "/objects-time-line-popup.png";
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
  Sub->hide();
  Menu->hide();
  Window->hide();
}

} // namespace
} // namespace RVL
