// The objects time-line window's main menu, tool bars and window commands on the shell's windows:
// the actions and items as the window shows them, Rename, Find, Dependencies and View as Text on
// a real scene through their modal windows, the default interpolation shared with the main window
// and the kernel, the header's double click, the shortcut guard during a graph edit, the wheel,
// the hand-overs to the main window and the failures a handler reports instead of throwing.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_Referencing.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"
#include "Tavrel_Text_Editor/Form_ViewAsText.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include <QWheelEvent>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Passed to CreateObject to get a camera. The result is cast to PCamera without a check, so the id
// must keep naming that kind of object.
constexpr std::uint32_t CommandsCameraId = 0x30390000;

using TCommandsPrompts = TestSupport::TOkPrompts;

using TestSupport::TModalAnswer;

// Each test starts from an empty scene of 101 frames, frame 0 on edition, an empty history and a
// recording prompt service, with the objects window shown and its tree focused.
class MainWindowObjectsTimeLineCommands : public ::testing::Test {
protected:
  // The shell has to exist before Form_Main is used, and the scene is emptied before the recording
  // prompts go in, so Prompts.Log starts without entries from the clean-up.
  void SetUp() override {
    TestSupport::Shell();
    Window = Form_Main->ObjectsTimeLine();
    Tree = Form_Main->TimeLineObjectsTree();
    Reset();
    // The former service is kept, because Prompts is a member and must be taken out again before
    // the fixture is destroyed.
    FOldPrompts = SetPromptService(&Prompts);
    Form_Main->ShowObjectsTimeLine();
    Window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window, 30000));
    Tree->setFocus();
  }
  // Puts the former prompt service back before cleaning up, so the log is no longer written to
  // while the scene is being deleted.
  void TearDown() override {
    Window->hide();
    SetPromptService(FOldPrompts);
    Reset();
  }
  // The windows are not made by the fixture, so scene, frames, history and modified flags are put
  // back by hand before and after each test.
  void Reset() {
    // Dropped first, so the selection does not keep pointing to an object that the loop below
    // deletes.
    Window->SelectionInfo.SetObject(nullptr);
    // Always takes the first child, so objects go in scene order. The loop ends only because each
    // deletion removes the selected child.
    while (Form_Main->Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Form_Main->Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->RefreshSceneTree();
    Form_Main->RenderManager()->SetFrameOnEdition(0);
    Form_Main->RenderManager()->SetFrameCount(101);
    // After the deletions, so that anything they recorded goes as well.
    Form_Main->UndoRedoManager.Clear();
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
  }
  // Creates the object through the main window and finds it as the scene's last child. The name is
  // set directly and not through RenameObject, which records a command.
  PCamera *NewCamera(const std::string &Name) {
    Form_Main->CreateObject(CommandsCameraId, Form_Main->Scene());
    PObject::PInterface &Scene = Form_Main->Scene()->Interface();
    auto *Camera = static_cast<PCamera *>(Scene.Children(Scene.ChildCount() - 1));
    Camera->SetName(Name);
    return Camera;
  }
  // A track of the program's float kind (its dialogs are the window's) with keys.
  static PFloatTrack *Animate(PFloatParameter &Parameter, const std::map<int, double> &Keys) {
    // Taken from the registered factory, since a track built by hand would need its own interface
    // info, as the shortcut test below shows.
    auto *Track =
        static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
    AnimationTest::AnimateKeys(Parameter, Track, Keys);
    return Track;
  }
  // The object row, or with Track >= 0 that track's sequence row with the keys selected.
  void Select(PObject *Object, int Track = -1, const std::vector<int> &Keys = {}) {
    Window->SelectObjectNode(Object);
    // The node may have been focused already: the selection starts from the object row.
    Window->SelectionInfo.SetObject(Object);
    // SetObject keeps the whole selection when the object is the same, so a track left from an
    // earlier call has to be dropped explicitly.
    Window->SelectionInfo.SetTrackIndex(-1);
    if (Track < 0)
      return;
    // The sequence index is the index of its track. The keys are added with true, so they are
    // selected together and the last one has the focus.
    Window->SelectionInfo.SetTrackIndex(Track);
    Window->SelectionInfo.SetSequenceIndex(Track);
    for (int Key : Keys)
      Window->SelectionInfo.SelectKey(Key, true);
  }
  // The window active and its tree focused (a dialog or another window may have taken both).
  void FocusTree() {
    Window->activateWindow();
    // The offscreen platform does not always hand the activation back after a dialog.
    (void)QTest::qWaitForWindowActive(Window);
    // Called whether or not the wait above succeeded; without an active window the tree would not
    // get the keyboard focus.
    QApplication::setActiveWindow(Window);
    Tree->setFocus();
  }
  // Looks the action up by its object name among the window's children and gives null if there is
  // none, so a renamed action shows up as a failure in the test that uses it.
  QAction *Named(const char *Name) const {
    return Window->findChild<QAction *>(QString::fromLatin1(Name));
  }
  static std::string Caption(PObject *Object) { return Object->Interface().Caption(); }

  // Both belong to the main window; the fixture only borrows them.
  TForm_ObjectsTimeLine *Window = nullptr;
  TRVLObjectsTimeLineTree *Tree = nullptr;
  TCommandsPrompts Prompts;

private:
  TRVLPromptService *FOldPrompts = nullptr;
};

// ---------------------------------------------------------------------------------------------
// What the window shows

TEST_F(MainWindowObjectsTimeLineCommands, ActionsCarryTheirCaptionsShortcutsAndHints) {
  struct TRow {
    const char *Name, *Caption, *Shortcut, *ToolTip, *StatusTip;
  };
  // Before the main window first reports its history, as the window is made; the undo actions'
  // hints are the main window's once it reports (checked below).
  const TRow Rows[] = {
      {"Action_UndoMultiple", "Undo Multiple", "Ctrl+Shift+Z", "Undo Multiple",
       "Undo Multiple Actions"},
      {"Action_RedoMultiple", "Redo Multiple", "Ctrl+Shift+Y", "Redo Multiple",
       "Redo Multiple Undone Actions"},
      {"Action_Rename", "Rename", "F2", "", ""},
      {"Action_HelpContents", "&Contents", "F1", "Help Contents", "Help Contents"},
      {"Action_Modeler_Select", "Action_Modeler_Select", "Shift+F10", "", ""},
      {"Action_Cut", "Cut", "Ctrl+X", "Cut", "Cut Selected Item and Add It To Clipboard"},
      {"Action_Copy", "Copy", "Ctrl+C", "Copy", "Copy Selected Item To Clipboard"},
      {"Action_CopySpecial", "Copy Special", "Ctrl+Shift+C", "Copy Special",
       "Copy Selected Item To Clipboard and Reassign Its Cross References"},
      {"Action_Paste", "Paste", "Ctrl+V", "Paste", "Paste Clipboard Content"},
      {"Action_Delete", "Delete", "Del", "Delete", "Delete Selected Item"},
      {"Action_FreeDependenciesAndDelete", "Free Dependencies And Delete", "Shift+Del",
       "Free Dependencies and Delete", "Free Dependencies and Delete Selected Item"},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    QAction *Action = Named(Row.Name);
    ASSERT_NE(nullptr, Action);
    EXPECT_EQ(QString::fromLatin1(Row.Caption), Action->text());
    EXPECT_EQ(QKeySequence(QString::fromLatin1(Row.Shortcut)), Action->shortcut());
    // A QAction without its own tool tip answers with its text, so an empty entry means "not
    // compared". The status tip has no such fallback and is compared even when empty.
    if (*Row.ToolTip != '\0') {
      EXPECT_EQ(QString::fromLatin1(Row.ToolTip), Action->toolTip());
    }
    EXPECT_EQ(QString::fromLatin1(Row.StatusTip), Action->statusTip());
    // Each is one action of the window: its shortcut fires once, wherever it shows.
    EXPECT_EQ(1, Window->findChildren<QAction *>(QString::fromLatin1(Row.Name)).size());
  }
  // The undo actions follow the one shared history.
  EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+Z")), Named("Action_Undo")->shortcut());
  EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+Y")), Named("Action_Redo")->shortcut());
  PCamera *Camera = NewCamera("Camera_A");
  Animate(Camera->RollAngle(), {{0, 1.0}});
  // The rename below is then the one entry in the history, and clearing it again must disable
  // undo.
  Form_Main->UndoRedoManager.Clear();
  Select(Camera);
  // One recorded command has to reach the action, both menu items and the tool button, without any
  // of them being refreshed from here.
  Form_Main->RenameObject(Camera, "Camera_B");
  EXPECT_TRUE(Named("Action_Undo")->isEnabled());
  EXPECT_TRUE(Named("MenuItem_MainMenu_Undo")->isEnabled());
  EXPECT_TRUE(Named("MenuItem_MainMenu_UndoMultiple")->isEnabled());
  EXPECT_TRUE(Window->findChild<QToolButton *>(QStringLiteral("ToolButton_Undo"))->isEnabled());
  EXPECT_EQ(QStringLiteral("Undo Last Action"), Named("Action_Undo")->statusTip());
  // Clearing reports at once too: the action and its menu item go grey and the hint changes.
  Form_Main->UndoRedoManager.Clear();
  EXPECT_FALSE(Named("Action_Undo")->isEnabled());
  EXPECT_FALSE(Named("MenuItem_MainMenu_Undo")->isEnabled());
  EXPECT_EQ(QStringLiteral("Nothing To Undo"), Named("Action_Undo")->statusTip());
}

TEST_F(MainWindowObjectsTimeLineCommands, MenusAndToolBarsListTheirItemsInOrder) {
  QMenuBar *Bar = Window->MainMenu1;
  ASSERT_NE(nullptr, Bar);
  EXPECT_EQ(QStringLiteral("MainMenu1"), Bar->objectName());
  // One line of text for each menu item, so a difference in order, caption or shortcut shows up in
  // a single comparison. Inner items are indented by two spaces.
  std::vector<std::string> Outline;
  for (QAction *Top : Bar->actions()) {
    Outline.push_back(Top->objectName().toStdString() + " " + Top->text().toStdString());
    for (QAction *Item : QMenu::menuInAction(Top)->actions()) {
      std::string Line = "  " + Item->objectName().toStdString();
      if (!Item->isSeparator())
        Line += " " + Item->text().toStdString();
      if (!Item->shortcut().isEmpty())
        Line += " [" + Item->shortcut().toString().toStdString() + "]";
      // A submenu's items are appended to their parent's line after " | ", with the shortcut in
      // brackets and "radio" for the ones that can be ticked.
      if (QMenu *Sub = QMenu::menuInAction(Item))
        for (QAction *Leaf : Sub->actions())
          Line += " | " + Leaf->objectName().toStdString() + " " + Leaf->text().toStdString() +
                  " [" + Leaf->shortcut().toString().toStdString() + "]" +
                  (Leaf->isCheckable() ? " radio" : "");
      Outline.push_back(Line);
    }
  }
  // The Edit items show no shortcut because the keys sit on the Action_ objects. In Qt the same
  // key on two enabled actions of one window is ambiguous and triggers neither.
  const std::vector<std::string> Expected = {
      "MenuItem_MainMenu_Edit &Edit",
      "  MenuItem_MainMenu_Undo Undo",
      "  MenuItem_MainMenu_Redo Redo",
      "  N1",
      "  MenuItem_MainMenu_UndoMultiple Undo Multiple",
      "  MenuItem_MainMenu_RedoMultiple Redo Multiple",
      "  N2",
      "  MenuItem_MainMenu_Cut Cut",
      "  MenuItem_MainMenu_Copy Copy",
      "  MenuItem_MainMenu_CopySpecial Copy Special",
      "  MenuItem_MainMenu_Paste Paste",
      "  MenuItem_MainMenu_Delete Delete",
      "  MenuItem_MainMenu_FreeDependenciesAndDelete Free Dependencies And Delete",
      "MenuItem_MainMenu_Search Search",
      "  MenuItem_MainMenu_Find Find [Ctrl+F]",
      "MenuItem_MainMenu_Window &Window",
      "  MenuItem_MainMenu_MaterialEditor Material Editor [F12]",
      "Settings1 Settings",
      "  MenuItem_MainMenu_Options Options",
      "  DefaultInterpolation1 Default Interpolation | CatmullRom1 Catmull-Rom [Ctrl+Alt+R] radio"
      " | Clamp1 Clamp [Ctrl+Alt+C] radio | Linear1 Linear [Ctrl+Alt+L] radio",
      "MenuItem_MainMenu_Help &Help",
      "  MenuItem_MainMenu_Contents &Contents",
      "  MenuItem_MainMenu_HelpOnTimeLine Help on Time Line",
      "  MenuItem_MainMenu_About About",
  };
  EXPECT_EQ(Expected, Outline);
  struct THint {
    const char *Name, *ToolTip, *StatusTip;
  };
  for (const THint &Hint :
       {THint{"MenuItem_MainMenu_Find", "Find and Select a Scene Item",
              "Find and Select a Scene Item"},
        THint{"MenuItem_MainMenu_MaterialEditor", "Show the Material Editor",
              "Show the Material Editor"},
        THint{"MenuItem_MainMenu_HelpOnTimeLine", "Help on Time Line", "Help on Time Line"},
        THint{"MenuItem_MainMenu_About", "About", "About Tavrel3D"}}) {
    SCOPED_TRACE(Hint.Name);
    EXPECT_EQ(QString::fromLatin1(Hint.ToolTip), Named(Hint.Name)->toolTip());
    EXPECT_EQ(QString::fromLatin1(Hint.StatusTip), Named(Hint.Name)->statusTip());
  }
  // A dynamic property that was not set would read as 0.
  EXPECT_EQ(12000, Named("MenuItem_MainMenu_HelpOnTimeLine")->property("HelpContext").toInt());

  // The tool bars stand in the control bar; the edit bar's buttons are its actions'.
  ASSERT_NE(nullptr, Window->ControlBar1);
  EXPECT_EQ(Window->ControlBar1, Window->ToolBar_Tools->parentWidget());
  EXPECT_EQ(Window->ControlBar1, Window->ToolBar_Edit->parentWidget());
  // Describes a bar button by button: "-" for a separator, " => action" for a button that stands
  // for an action, and " / status tip" for one with a click of its own.
  const auto Buttons = [](QToolBar *Bar) {
    std::vector<std::string> Names;
    for (QAction *Item : Bar->actions()) {
      if (Item->isSeparator()) {
        Names.push_back("-");
        continue;
      }
      // Anything on the bar that is not a separator must be a QToolButton, as the result is used
      // without a check.
      auto *Button = qobject_cast<QToolButton *>(Bar->widgetForAction(Item));
      Names.push_back(Button->objectName().toStdString() + " " + Button->toolTip().toStdString() +
                      (Button->defaultAction() != nullptr
                           ? " => " + Button->defaultAction()->objectName().toStdString()
                           : " / " + Button->statusTip().toStdString()));
    }
    return Names;
  };
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ((std::vector<std::string>{
                "ToolButton_LayersDialog Layers / Open the Layers Dialog",
                "ToolButton_SanityReport Scene Sanity Report / Show Scene Sanity Report"}),
            Buttons(Window->ToolBar_Tools));
  EXPECT_EQ(
      (std::vector<std::string>{
          "ToolButton_Cut Cut => Action_Cut", "ToolButton_Copy Copy => Action_Copy",
          "ToolButton_CopySpecial Copy Special => Action_CopySpecial",
          "ToolButton_Paste Paste => Action_Paste", "ToolButton_Delete Delete => Action_Delete",
          "ToolButton_FreeDependenciesAndDelete Free Dependencies and Delete => "
          "Action_FreeDependenciesAndDelete",
          "-", "ToolButton_Undo Undo => Action_Undo", "ToolButton_Redo Redo => Action_Redo"}),
      Buttons(Window->ToolBar_Edit));
}

// An Edit menu item is its action: enabled with it, and its click runs it.
TEST_F(MainWindowObjectsTimeLineCommands, EditItemsFollowAndRunTheirActions) {
  // The action and its menu item share the last part of the name, so one list yields both.
  for (const char *Name :
       {"Cut", "Copy", "CopySpecial", "Paste", "Delete", "FreeDependenciesAndDelete"}) {
    SCOPED_TRACE(Name);
    QAction *Action = Named(("Action_" + std::string(Name)).c_str());
    QAction *Item = Named(("MenuItem_MainMenu_" + std::string(Name)).c_str());
    ASSERT_TRUE(Action != nullptr && Item != nullptr);
    // Counts the action and not the item, which proves that the item's click really goes through
    // the action.
    int Runs = 0;
    const QMetaObject::Connection Counted =
        QObject::connect(Action, &QAction::triggered, [&Runs] { ++Runs; });
    // The window outlives the test, so the state forced below is put back at the end of each
    // round.
    const bool Was = Action->isEnabled();
    Action->setEnabled(true);
    EXPECT_TRUE(Item->isEnabled());
    Item->trigger();
    EXPECT_EQ(1, Runs);
    Action->setEnabled(false);
    EXPECT_FALSE(Item->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the count must stay at 1.
    Item->trigger();
    EXPECT_EQ(1, Runs);
    // The connection refers to the local counter and would outlive it on the window's action.
    QObject::disconnect(Counted);
    Action->setEnabled(Was);
  }
}

// ---------------------------------------------------------------------------------------------
// Rename, find and dependencies

TEST_F(MainWindowObjectsTimeLineCommands, RenameRecordsOneUndoableCommandThroughTheDialog) {
  PCamera *A = NewCamera("Camera_A");
  NewCamera("Camera_Used");
  Form_Main->RefreshSceneTree();
  // Creating the two cameras may have left entries, and the test expects exactly one command
  // afterwards.
  Form_Main->UndoRedoManager.Clear();
  Select(A);
  FocusTree();
  ASSERT_TRUE(Tree->hasFocus());
  // Prepared before the trigger, because the dialog opens and closes within it. The handler plays
  // the user, and Seen keeps the dialog's class name.
  TModalAnswer Answer([](QDialog &Dialog) {
    auto &Form = static_cast<TForm_Rename &>(Dialog);
    EXPECT_EQ("Camera_A", Form.GetItemName());
    // A name in use cannot be confirmed.
    Form.Edit_ItemName->setText(QStringLiteral("Camera_Used"));
    EXPECT_FALSE(Form.BitBtn1->isEnabled());
    Form.Edit_ItemName->setText(QStringLiteral("Camera_B"));
    Form.BitBtn1->click();
  });
  Named("Action_Rename")->trigger();
  EXPECT_EQ("RVL::TForm_Rename", Answer.Seen);
  EXPECT_EQ("Camera_B", Caption(A));
  // Must hold before the description of entry 0 can be read.
  ASSERT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
  EXPECT_EQ("Undo Rename Object Camera_A as Camera_B",
            Form_Main->UndoRedoManager.GetDescription(0));
  // Enabled by hand, since triggering it while disabled would do nothing and the old name would
  // not come back.
  Named("Action_Undo")->setEnabled(true);
  Named("Action_Undo")->trigger();
  EXPECT_EQ("Camera_A", Caption(A));
  EXPECT_TRUE(Prompts.Log.empty());
}

// F2 does nothing with the focus outside the tree or on a track row; an unchanged name or a
// cancelled dialog records nothing.
TEST_F(MainWindowObjectsTimeLineCommands, RenameDoesNothingOffTheObjectRowOrUnchanged) {
  PCamera *A = NewCamera("Camera_A");
  Animate(A->RollAngle(), {{0, 1.0}});
  Form_Main->RefreshSceneTree();
  Form_Main->UndoRedoManager.Clear();
  // Opens says whether the dialog is expected at all; where it is false, Typed is not used.
  struct TCase {
    const char *Name;
    bool TrackRow;
    bool FocusElsewhere;
    const char *Typed; // null: cancel
    bool Opens;
  };
  for (const TCase &Case : {TCase{"focus elsewhere", false, true, "Other", false},
                            TCase{"track row", true, false, "Other", false},
                            TCase{"unchanged", false, false, "Camera_A", true},
                            TCase{"cancelled", false, false, nullptr, true}}) {
    SCOPED_TRACE(Case.Name);
    Select(A, Case.TrackRow ? 0 : -1);
    FocusTree();
    // Lives for one round only; as a local it leaves the window by itself when the round ends.
    QLineEdit Elsewhere(Window->centralWidget());
    if (Case.FocusElsewhere) {
      Elsewhere.show();
      Elsewhere.setFocus();
    }
    // Confirms the starting point; otherwise a tree that lost its focus for another reason could
    // make a case pass.
    ASSERT_EQ(!Case.FocusElsewhere, Tree->hasFocus());
    const char *Typed = Case.Typed;
    TModalAnswer Answer([Typed](QDialog &Dialog) {
      auto &Form = static_cast<TForm_Rename &>(Dialog);
      if (Typed == nullptr) {
        Form.reject();
        return;
      }
      Form.Edit_ItemName->setText(QString::fromLatin1(Typed));
      Form.BitBtn1->click();
    });
    Named("Action_Rename")->trigger();
    // Lets queued events run, so that a dialog opened late would still be seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(Case.Opens, !Answer.Seen.empty());
    EXPECT_EQ("Camera_A", Caption(A));
    // Also covers the two cases in which the dialog does open: confirming the same name must not
    // record an empty command.
    EXPECT_EQ(0, Form_Main->UndoRedoManager.UndoCount());
  }
  Tree->setFocus();
}

TEST_F(MainWindowObjectsTimeLineCommands, FindFocusesTheModelsNodeWithoutScrollingSideways) {
  std::vector<PCamera *> Cameras;
  for (int I = 0; I < 40; ++I)
    Cameras.push_back(NewCamera("Camera_" + std::to_string(I)));
  Form_Main->RefreshSceneTree();
  Tree->expandAll();
  // Halfway, so that a shift to either side would change the value.
  Tree->horizontalScrollBar()->setValue(Tree->horizontalScrollBar()->maximum() / 2);
  const int Sideways = Tree->horizontalScrollBar()->value();
  TModalAnswer Answer([](QDialog &Dialog) {
    auto &Form = static_cast<TForm_Find &>(Dialog);
    Form.ComboBox_ItemName->setEditText(QStringLiteral("Camera_37"));
    ASSERT_TRUE(Form.BitBtn1->isEnabled());
    Form.BitBtn1->click();
  });
  Named("MenuItem_MainMenu_Find")->trigger();
  EXPECT_FALSE(Answer.Seen.empty());
  // The number in the name is the index in Cameras, so Camera_37 is element 37.
  EXPECT_EQ(Cameras[37], Window->NodeObject(Tree->currentIndex()));
  EXPECT_EQ(Cameras[37], Window->SelectionInfo.Object());
  // Partly visible is enough; the row does not have to fit the view completely.
  EXPECT_TRUE(Tree->viewport()->rect().intersects(Tree->visualRect(Tree->currentIndex())));
  EXPECT_EQ(Sideways, Tree->horizontalScrollBar()->value());
  // Cancelled, it changes nothing.
  TModalAnswer Cancel([](QDialog &Dialog) { Dialog.reject(); });
  // The second search is rejected, and the selection must stay on the camera found by the first.
  Named("MenuItem_MainMenu_Find")->trigger();
  EXPECT_FALSE(Cancel.Seen.empty());
  EXPECT_EQ(Cameras[37], Window->SelectionInfo.Object());
}

TEST_F(MainWindowObjectsTimeLineCommands, DependenciesItemsTellWhoRefersToTheObject) {
  PFactories &Registry = PFactories::Factories();
  // CanInsertTo is asked first and also returns the index to use, which InsertTo gets in place of
  // the one requested.
  const auto Insert = [](PModel *Child, PObject &Parent) {
    const InsertResult Answer =
        Child->Interface().CanInsertTo(Parent.ChildCount(), Parent.Interface());
    ASSERT_EQ(irOk, Answer.Result);
    Child->Interface().InsertTo(Answer.Index, Parent.Interface());
  };
  auto *Ball = static_cast<PCustomShape *>(Registry.ModelFactories().Create(idSphere));
  Ball->SetName("Ball");
  Insert(Ball, *Form_Main->Scene());
  auto *Plain = static_cast<PCustomShape *>(Registry.ModelFactories().Create(idSphere));
  Plain->SetName("Plain");
  Insert(Plain, *Form_Main->Scene());
  // A reference outside every scene does not count.
  std::unique_ptr<PCustomReference> Away(
      static_cast<PCustomReference *>(Registry.ModelFactories().Create(idReference)));
  Away->SetName("Away");
  // Plain is a target now, yet its "Referenced by" must still say none, because the reference is
  // not in the scene.
  Away->SetTarget(Plain);
  auto *Copy = static_cast<PCustomReference *>(Registry.ModelFactories().Create(idReference));
  Copy->SetName("BallCopy");
  Insert(Copy, *Form_Main->Scene());
  Copy->SetTarget(Ball);
  Form_Main->RefreshSceneTree();

  // Runs the handler that prepares the submenu and turns the two items into text: "hidden " if
  // invisible, then the caption, then + for enabled or - for disabled.
  const auto States = [&](PObject *Object) {
    Select(Object);
    Window->MenuItem_TimeLine_DependenciesClick();
    std::string Line;
    for (const char *Name : {"MenuItem_TimeLine_ReferencedBy", "MenuItem_TimeLine_Referencing"}) {
      QAction *Item = Named(Name);
      Line += (Item->isVisible() ? "" : "hidden ") + Item->text().toStdString() +
              (Item->isEnabled() ? " +" : " -") + ";";
    }
    return Line;
  };
  // Copy points to Ball, so Ball has a referrer and no target, Copy has a target and no referrer,
  // and Plain has neither.
  EXPECT_EQ("Referenced by... +;Referencing...(none) -;", States(Ball));
  EXPECT_EQ("Referenced by...(none) -;Referencing...(none) -;", States(Plain));
  EXPECT_EQ("Referenced by...(none) -;Referencing... +;", States(Copy));

  // Referenced By lists the scene's referrers in a window about the object.
  std::string Title;
  PItem *About = nullptr;
  // The hook is handed the list window, so the test can read its title and item. It refers to
  // local variables and has to be removed before they go.
  Form_Main->OnShowReferencesWindow = [&](TRVLItemsListForm &Form) {
    Title = Form.windowTitle().toStdString();
    EXPECT_EQ(Window, Form.parentWidget());
    About = Form.Item;
  };
  Select(Ball);
  Named("MenuItem_TimeLine_ReferencedBy")->setEnabled(true);
  Window->MenuItem_TimeLine_ReferencedByClick();
  EXPECT_EQ("Objects referencing Ball", Title);
  EXPECT_EQ(static_cast<PItem *>(Ball), About);
  // The handler leaves the items it found in the window's own set, where the referring copy must
  // appear once.
  EXPECT_EQ(1u, Window->ReferencingItems.count(Copy));
  Select(Copy);
  Window->MenuItem_TimeLine_ReferencingClick();
  EXPECT_EQ("Objects referenced by BallCopy", Title);
  EXPECT_EQ(static_cast<PItem *>(Copy), About);
  EXPECT_EQ(1u, Window->ReferencedItems.count(Ball));
  Form_Main->OnShowReferencesWindow = nullptr;
  // Off an object row the handlers' check fails.
  Window->SelectionInfo.SetObject(nullptr);
  // The handler is called directly here, so the failed check reaches the test as an exception;
  // through a menu click it would be shown in a window instead.
  EXPECT_THROW(Window->MenuItem_TimeLine_DependenciesClick(), EAssertionFailed);
  // Reset deletes from the front of the scene and Ball stands before its copy, so the references
  // are released before their targets go.
  Copy->SetTarget(nullptr);
  Away->SetTarget(nullptr);
}

// The popup's own items run their commands: the popup is shaped for the row, a submenu's
// opening sets its items' states, then the click reaches the command's window.
TEST_F(MainWindowObjectsTimeLineCommands, PopupItemsReachTheirCommands) {
  PFactories &Registry = PFactories::Factories();
  const auto Insert = [](PModel *Child, PObject &Parent) {
    const InsertResult Answer =
        Child->Interface().CanInsertTo(Parent.ChildCount(), Parent.Interface());
    ASSERT_EQ(irOk, Answer.Result);
    Child->Interface().InsertTo(Answer.Index, Parent.Interface());
  };
  auto *Ball = static_cast<PCustomShape *>(Registry.ModelFactories().Create(idSphere));
  Ball->SetName("Ball");
  Insert(Ball, *Form_Main->Scene());
  auto *Copy = static_cast<PCustomReference *>(Registry.ModelFactories().Create(idReference));
  Copy->SetName("BallCopy");
  Insert(Copy, *Form_Main->Scene());
  Copy->SetTarget(Ball);
  PCamera *Camera = NewCamera("Camera_A");
  // The roll angle is the only animated parameter, so its track has index 0, which the sequence
  // row below uses.
  Animate(Camera->RollAngle(), {{0, 1.0}, {12, 0.5}});
  Form_Main->RefreshSceneTree();

  // What the click opened: the modal window's class, or the reference list's title.
  std::string Seen;
  // Both kinds of window write to Seen, so the table needs only one expected text for each item.
  Form_Main->OnShowReferencesWindow = [&](TRVLItemsListForm &Form) {
    Seen = Form.windowTitle().toStdString();
  };
  // SequenceRow selects track 0's sequence instead of the object row. A null Submenu marks an item
  // that stands in the popup itself and opens a modal window.
  const struct {
    PObject *Object;
    bool SequenceRow;
    QMenu *Submenu;
    const char *Item;
    std::string Expected;
  } Cases[] = {
      {Ball, false, Window->MenuItem_TimeLine_Dependencies, "MenuItem_TimeLine_ReferencedBy",
       "Objects referencing Ball"},
      {Copy, false, Window->MenuItem_TimeLine_Dependencies, "MenuItem_TimeLine_Referencing",
       "Objects referenced by BallCopy"},
      {Camera, false, nullptr, "MenuItem_TimeLine_Rename", "RVL::TForm_Rename"},
      {Camera, true, nullptr, "MenuItem_TimeLine_ViewAsText", "RVL::TForm_ViewAsText"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Item);
    Seen.clear();
    Select(Case.Object, Case.SequenceRow ? 0 : -1);
    FocusTree();
    // Asking for the popup is also what fits its items to the selected row, so it has to come
    // before their visibility is checked.
    ASSERT_EQ(Window->PopupMenu_TimeLine,
              Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Tree->currentIndex()));
    QAction *Item = Named(Case.Item);
    ASSERT_NE(nullptr, Item);
    if (Case.Submenu != nullptr) {
      // Only the submenu's opening can enable its items.
      Item->setEnabled(false);
      // Stands for opening the submenu, without a popup on the screen that would wait for the
      // mouse.
      emit Case.Submenu->aboutToShow();
    }
    ASSERT_TRUE(Item->isVisible());
    ASSERT_TRUE(Item->isEnabled());
    // The reference lists come through the hook above; the other items open a modal window.
    std::optional<TModalAnswer> Answer;
    // Left empty for the reference lists, as no modal dialog will come for it to answer.
    if (Case.Submenu == nullptr)
      Answer.emplace([&](QDialog &Dialog) {
        Seen = Dialog.metaObject()->className();
        Dialog.reject();
      });
    Item->trigger();
    EXPECT_EQ(Case.Expected, Seen);
  }
  Form_Main->OnShowReferencesWindow = nullptr;
  // A handler that failed would have left its message here.
  EXPECT_TRUE(Prompts.Log.empty());
  EXPECT_EQ("Camera_A", Caption(Camera));
  // The copy lets go of Ball before the clean-up deletes Ball, which comes first in the scene.
  Copy->SetTarget(nullptr);
}

// ---------------------------------------------------------------------------------------------
// View as Text

TEST_F(MainWindowObjectsTimeLineCommands, ViewAsTextListsTheKeysAndIsReadOnlyOnALockedObject) {
  PCamera *Camera = NewCamera("Camera_A");
  Animate(Camera->RollAngle(), {{0, 1.0}, {12, 0.5}, {100, 2.25}});
  Form_Main->RefreshSceneTree();
  Select(Camera, 0);
  for (bool Locked : {false, true}) {
    SCOPED_TRACE(Locked ? "locked" : "unlocked");
    // A local of the round, so the camera must leave the layer before the round ends; otherwise it
    // would point to a destroyed one.
    PLayer Layer;
    if (Locked) {
      Camera->SetLayer(&Layer);
      Layer.SetLocked(true);
    }
    std::string Text, Undo;
    // Starts with the wrong answer, as LastFrame does with -1, so the checks fail if the dialog
    // does not open.
    bool ReadOnly = !Locked;
    int LastFrame = -1;
    TModalAnswer Answer([&](QDialog &Dialog) {
      auto &Form = static_cast<TForm_ViewAsText &>(Dialog);
      Text = Form.SynEdit1->text().toStdString();
      ReadOnly = Form.ReadOnly();
      LastFrame = Form.LastFrame();
      Undo = Form.Command()->Description();
      EXPECT_EQ(&Form_Main->UndoRedoManager, Form.UndoManager);
      Form.reject();
    });
    Window->MenuItem_TimeLine_ViewAsTextClick();
    // One line per key, the value starting in the eighth column: "12" is followed by five spaces
    // and "100" by four.
    EXPECT_EQ("0      1\n12     0.5\n100    2.25\n", Text);
    EXPECT_EQ(Locked, ReadOnly);
    // The scene has 101 frames counted from 0, so the last one is 100.
    EXPECT_EQ(100, LastFrame);
    EXPECT_EQ("Edit Keys for " + Camera->RollAngle().Interface().Caption() +
                  " track of object Camera_A",
              Undo);
    // Also takes the lock away, so the camera is free for the clean-up.
    Camera->SetLayer(nullptr);
  }
}

// Accepted edited text replaces the keys through one command, and the window's rows follow.
TEST_F(MainWindowObjectsTimeLineCommands, ViewAsTextEditsTheKeysUndoably) {
  PCamera *Camera = NewCamera("Camera_A");
  Animate(Camera->RollAngle(), {{0, 1.0}, {12, 0.5}});
  Form_Main->RefreshSceneTree();
  Form_Main->UndoRedoManager.Clear();
  Select(Camera, 0);
  TModalAnswer Answer([](QDialog &Dialog) {
    auto &Form = static_cast<TForm_ViewAsText &>(Dialog);
    // Key 12 is missing from the new text and 30 is added, so both a removal and an insertion have
    // to happen.
    Form.SynEdit1->setText(QStringLiteral("0 1\n30 4\n"));
    Form.BitBtn1Click();
  });
  Window->MenuItem_TimeLine_ViewAsTextClick();
  std::vector<int> Frames;
  Camera->RollAngle().Track()->Sequence()->GetKeys(Frames);
  EXPECT_EQ((std::vector<int>{0, 30}), Frames);
  // Replacing two keys has to count as one command, so that a single undo brings the old ones
  // back.
  ASSERT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
  Form_Main->UndoRedoManager.Undo(1);
  // Emptied so that the second comparison sees only the frames read after the undo.
  Frames.clear();
  Camera->RollAngle().Track()->Sequence()->GetKeys(Frames);
  EXPECT_EQ((std::vector<int>{0, 12}), Frames);
}

// ---------------------------------------------------------------------------------------------
// Default interpolation, header, shortcut guard and wheel

TEST_F(MainWindowObjectsTimeLineCommands,
       DefaultInterpolationIsOneValueForBothWindowsAndTheKernel) {
  TRVLModelerTimeLineOptions *Options =
      Form_Main->OptionsManager().ModelerOptions()->TimeLineOptions();
  // Both values outlive the test, so they are copied here and written back at the end.
  const auto Saved = Options->DefaultInterpolation();
  const auto SavedKernel = PFloatKey::DefaultInterpolation();
  QMenu *Own = Window->findChild<QMenu *>(QStringLiteral("DefaultInterpolation1"));
  QMenu *Main = Form_Main->findChild<QMenu *>(QStringLiteral("DefaultInterpolation1"));
  ASSERT_TRUE(Own != nullptr && Main != nullptr);
  // The ticks are refreshed when a menu opens, hence the signal before reading them. The names are
  // joined, so two ticked items would give "Clamp1Linear1" and fail the comparison.
  const auto Ticked = [](QMenu *Menu) {
    emit Menu->aboutToShow();
    std::string Names;
    for (QAction *Item : Menu->actions())
      if (Item->isChecked())
        Names += Item->objectName().toStdString();
    return Names;
  };
  // The options and the kernel number the kinds differently: Clamp is 0 in the options and 3 in
  // the kernel, while Linear is 1 and Catmull-Rom 2 in both. A value must therefore be translated,
  // not copied.
  struct TCase {
    QMenu *ChosenIn;
    const char *Item;
    int Option;
    int Kernel;
  };
  // Each row after the first picks another kind than the row before, so a choice that had no
  // effect cannot go unnoticed.
  for (const TCase &Case :
       {TCase{Own, "Clamp1", 0, 3}, TCase{Main, "Linear1", 1, 1}, TCase{Own, "CatmullRom1", 2, 2},
        TCase{Own, "Linear1", 1, 1}, TCase{Main, "Clamp1", 0, 3}}) {
    SCOPED_TRACE(std::string(Case.ChosenIn == Own ? "objects window " : "main window ") +
                 Case.Item);
    Case.ChosenIn->findChild<QAction *>(QString::fromLatin1(Case.Item))->trigger();
    EXPECT_EQ(Case.Option, Options->DefaultInterpolation());
    EXPECT_EQ(Case.Kernel, PFloatKey::DefaultInterpolation());
    EXPECT_EQ(Case.Item, Ticked(Own));
    EXPECT_EQ(Case.Item, Ticked(Main));
  }
  // A new float key takes the kind; one that exists keeps its own.
  PFloatKey Fresh;
  // The last row chose Clamp, so a key made now has to start with it.
  EXPECT_EQ(PFloatKey::ikClamp, Fresh.InterpolationKind());
  Options->SetDefaultInterpolation(Saved);
  PFloatKey::DefaultInterpolation() = SavedKernel;
}

TEST_F(MainWindowObjectsTimeLineCommands, HeaderDoubleClickPutsTheNearestFrameOnEdition) {
  const TRVLTimeLineRows &Rows = Form_Main->TimeLineRows;
  // The x of frame 10 in the header: the left edge of the keys column, the offset of frame 0 in
  // it, and ten frame widths.
  const int Frame10 = Window->KeysColumnLeft() + Rows.FFrameZeroX + 10 * Rows.FFrameWidth;
  struct TCase {
    const char *Name;
    int Column, X, Frame;
  };
  // Three pixels past frame 10 still round to 10, four go on to 11. Positions outside the frames
  // are held to 0 and to 100, the last of 101. The captions column must be ignored, and its 100 is
  // what the row before left, so the last two rows belong together.
  for (const TCase &Case :
       {TCase{"frame 10 plus 3", 2, Frame10 + 3, 10}, TCase{"frame 10 plus 4", 2, Frame10 + 4, 11},
        TCase{"left of frame 0", 2, Window->KeysColumnLeft() + 1, 0},
        TCase{"beyond the last frame", 2, Frame10 + 500 * Rows.FFrameWidth, 100},
        TCase{"captions column", 1, Frame10, 100}}) {
    SCOPED_TRACE(Case.Name);
    Window->VirtualDrawTree_TimeLine_ObjectsHeaderDblClick(Case.Column, Qt::LeftButton,
                                                           Qt::NoModifier, Case.X, 4);
    EXPECT_EQ(Case.Frame, Form_Main->FrameOnEdition());
  }
  // A real double click on the header.
  QWidget *Header = Tree->Header();
  // Goes through the event path instead of calling the handler. The frame stands at 100
  // beforehand, so reaching 10 proves that the header passes the click on.
  QMouseEvent Click(QEvent::MouseButtonDblClick, QPointF(Frame10, 4),
                    Header->mapToGlobal(QPointF(Frame10, 4)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(Header, &Click);
  EXPECT_EQ(10, Form_Main->FrameOnEdition());
}

// A track dialog whose graph edit is under way or not, as the test says.
class TEditingTrackDialog : public TRVLCustomTrackDialog {
public:
  // Only the two IsEditing answers matter to the test. The others do nothing, and GetKeyOnPoint
  // reports no key with -1.
  void Draw(QPainter *, QRect &, PTrack *, int, bool, std::set<int> *) override {}
  void StartEditing(PObject *, PTrack *, int, std::set<int> *, int) override {}
  void StartEditing(POptical *, PTrack *, int, std::set<int> *, int) override {}
  int DoOnEditing(const QPoint &, const QRect &) override { return 0; }
  int FinishEditing(bool) override { return 0; }
  bool IsEditing() override { return Editing; }
  bool IsEditing(PTrack *) override { return Editing; }
  int GetKeyOnPoint(PTrack *, const QRect &, const QPoint &, int) override { return -1; }
  void GetVerbs(TRVLTrackVerbs &, PTrack *, int, std::set<int> &, bool) override {}
  void ExecuteVerb(PObject *, PTrack *, std::string, int, std::set<int> &) override {}
  void ExecuteVerb(POptical *, PTrack *, std::string, int, std::set<int> &) override {}
  bool Editing = false;
};

TEST_F(MainWindowObjectsTimeLineCommands, NoShortcutFiresWhileTheTrackGraphIsEdited) {
  // They outlive the camera, which goes with the scene's clean-up.
  static TEditingTrackDialog Dialog;
  // Ties the dialog above to the track made with this info, which is how the window comes to ask
  // it whether an edit is under way.
  static const PTrackInterfaceInfo Info{
      PTrackInterfaceInfoInitStruct{100, &Dialog, nullptr, nullptr}};
  PCamera *Camera = NewCamera("Camera_A");
  auto *Track = new PFloatTrack(Info);
  Camera->RollAngle().SetTrack(Track);
  Track->SetSequence(new PFloatSequence());
  Track->Sequence()->InsertKey(new PFloatKey(), 5);
  Form_Main->RefreshSceneTree();
  // Selects the key inserted at frame 5, so that Delete has something to work on.
  Select(Camera, 0, {5});
  // Something to undo, so that the shared Undo has work when it runs.
  Form_Main->RenameObject(Camera, "Camera_B");
  // An action gets an entry only when it runs, so an empty map means that none of them did.
  std::map<std::string, int> Runs;
  std::vector<QMetaObject::Connection> Counted;
  for (const char *Name :
       {"Action_Undo", "Action_Delete", "Action_Rename", "MenuItem_MainMenu_Find"}) {
    QAction *Action = Named(Name);
    // A disabled action ignores its shortcut, which would make the first half of the test pass for
    // the wrong reason.
    Action->setEnabled(true);
    Counted.push_back(
        QObject::connect(Action, &QAction::triggered, [&Runs, Name] { ++Runs[Name]; }));
  }
  // Find opens its window when it runs; it is closed at once.
  QTimer Closer;
  // The key press does not return while a modal window is open, but that window's own event loop
  // keeps the timer running, and the timer then closes it.
  QObject::connect(&Closer, &QTimer::timeout, [] {
    if (auto *Modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
      Modal->reject();
  });
  Closer.start(10);
  const auto Press = [this] {
    QTest::keyClick(Tree, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Tree, Qt::Key_Delete);
    QTest::keyClick(Tree, Qt::Key_F2);
    QTest::keyClick(Tree, Qt::Key_F, Qt::ControlModifier);
  };
  Dialog.Editing = true;
  // The same four keys are pressed twice, and only the dialog's answer differs. The second round
  // shows that the keys do reach the actions when no edit is under way.
  Press();
  EXPECT_TRUE(Runs.empty());
  Dialog.Editing = false;
  Press();
  EXPECT_EQ((std::map<std::string, int>{{"Action_Undo", 1},
                                        {"Action_Delete", 1},
                                        {"Action_Rename", 1},
                                        {"MenuItem_MainMenu_Find", 1}}),
            Runs);
  Closer.stop();
  // The connections refer to the local map, while the actions live on with the window.
  for (const QMetaObject::Connection &Connection : Counted)
    QObject::disconnect(Connection);
  Dialog.Editing = false;
}

TEST_F(MainWindowObjectsTimeLineCommands, TheWheelOverTheTreeScrollsItWithTheFocusElsewhere) {
  for (int I = 0; I < 60; ++I)
    NewCamera("Camera_" + std::to_string(I));
  Form_Main->RefreshSceneTree();
  Tree->expandAll();
  QCoreApplication::processEvents();
  QScrollBar *Bar = Tree->verticalScrollBar();
  // Without more rows than fit the view the wheel could not move anything, and the checks below
  // would mean nothing.
  ASSERT_GT(Bar->maximum(), 0);
  Bar->setValue(0);
  // Another control of the window has the focus; the mouse is over the tree's rows.
  const auto Elsewhere = std::make_unique<QLineEdit>(Window->centralWidget());
  Elsewhere->setGeometry(0, 0, 40, 20);
  Elsewhere->show();
  Elsewhere->setFocus();
  const QRect Rows = Tree->viewport()->rect();
  // Near the bottom of the rows, well away from the small line edit in the top left corner.
  QCursor::setPos(Tree->viewport()->mapToGlobal(QPoint(Rows.width() / 2, Rows.height() - 10)));
  QCoreApplication::processEvents();
  // Some platforms ignore setPos, and the window cannot be asked to go by the cursor there.
  if (QApplication::widgetAt(QCursor::pos()) != Tree->viewport())
    GTEST_SKIP() << "the platform does not place the cursor";
  // The wheel as the focused control receives it.
  QWheelEvent Wheel(QPointF(2, 2), QCursor::pos(), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // One notch down, sent to the line edit although its global position lies over the tree. The
  // tree moves only if the window goes by the cursor and not by the focus.
  QApplication::sendEvent(Elsewhere.get(), &Wheel);
  EXPECT_GT(Bar->value(), 0);
  const int Down = Bar->value();
  QWheelEvent Up(QPointF(2, 2), QCursor::pos(), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  // Sent to the tree itself this time, one notch up; the bar only has to go back, not to reach 0.
  QApplication::sendEvent(Tree->viewport(), &Up);
  EXPECT_LT(Bar->value(), Down);
  Tree->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Hand-overs and failures

TEST_F(MainWindowObjectsTimeLineCommands, CommandsOfTheMainWindowReachIt) {
  PCamera *Camera = NewCamera("Camera_A");
  Form_Main->RefreshSceneTree();
  Select(Camera);

  // Material Editor: restored and shown.
  Form_MaterialEditor->showMinimized();
  Named("MenuItem_MainMenu_MaterialEditor")->trigger();
  EXPECT_TRUE(Form_MaterialEditor->isVisible());
  EXPECT_FALSE(Form_MaterialEditor->isMinimized());
  // Hidden again, because this window outlives the test.
  Form_MaterialEditor->hide();

  // Help: the topic of the time line, and the contents.
  Named("MenuItem_MainMenu_HelpOnTimeLine")->trigger();
  // The pair holds the help command and its topic; the contents are asked for with another command
  // and topic 0.
  EXPECT_EQ((std::pair<int, int>{1, 3100}), Form_Main->LastHelpCommand);
  Named("MenuItem_MainMenu_Contents")->trigger();
  EXPECT_EQ((std::pair<int, int>{3, 0}), Form_Main->LastHelpCommand);
  // The key dialogs' help asks the same help command for their topic.
  Window->RVLFloatKeyDialog_TimeLine->OnHelpContextCommand("ignored.hlp", 4321);
  // The topic arrives as given, and the help file's name plays no part in the recorded pair.
  EXPECT_EQ((std::pair<int, int>{1, 4321}), Form_Main->LastHelpCommand);

  // About and Options open the main window's modal windows.
  struct TModal {
    const char *Item;
    const char *Class;
  };
  for (const TModal &Modal : {TModal{"MenuItem_MainMenu_About", "RVL::TRVLAboutBoxForm"},
                              TModal{"MenuItem_MainMenu_Options", "RVL::TRVLOptionsManagerForm"}}) {
    SCOPED_TRACE(Modal.Item);
    // A new answer for each window, so Seen cannot still hold the class of the one before.
    TModalAnswer Answer([](QDialog &Dialog) { Dialog.reject(); });
    Named(Modal.Item)->trigger();
    EXPECT_EQ(Modal.Class, Answer.Seen);
  }

  // Layers: the layers dialog through the prompt service; Sanity Report: the inspection window.
  Window->findChild<QToolButton *>(QStringLiteral("ToolButton_LayersDialog"))->click();
  // The entry is read by index next, so the test must stop here if nothing was logged.
  ASSERT_EQ(1u, Prompts.Log.size());
  // An rfind limited to position 0 tests the beginning of the text, and an entry begins with its
  // title and a bar.
  EXPECT_EQ(0u, Prompts.Log[0].rfind("Layers Dialog|", 0)) << Prompts.Log[0];
  Window->findChild<QToolButton *>(QStringLiteral("ToolButton_SanityReport"))->click();
  ASSERT_NE(nullptr, Form_SceneInspect);
  EXPECT_TRUE(Form_SceneInspect->isVisible());
  Form_SceneInspect->hide();

  // Shift+F10: the main window, with the object focused in its tree.
  Form_Main->SelectItemNode(Form_Main->Scene());
  // The main tree was just moved to the scene, so finding the camera selected there afterwards can
  // only come from this action.
  Named("Action_Modeler_Select")->trigger();
  EXPECT_TRUE(Form_Main->isVisible());
  EXPECT_EQ(Camera, Form_Main->SelectionInfo.Object());
  // Still the one entry of the layers dialog: no other command of this test has prompted.
  EXPECT_EQ(1u, Prompts.Log.size());
}

TEST_F(MainWindowObjectsTimeLineCommands, ARefusalInAHandlerIsShownInTheExceptionWindow) {
  PCamera *Camera = NewCamera("Camera_A");
  Form_Main->RefreshSceneTree();
  Select(Camera);
  // A refusal of the kernel in a hand-over.
  const auto About = Window->OnAbout;
  // Replaces the hand-over with one that throws. The exception must be caught on the window's
  // side, since it may not pass through Qt's signal delivery.
  Window->OnAbout = [] { throw PException("RVLKernel", 7, "refused here"); };
  Named("MenuItem_MainMenu_About")->trigger();
  // Put back before the first check that can end the test, so the window is not left with the
  // throwing hand-over.
  Window->OnAbout = About;
  ASSERT_EQ(1u, Prompts.Log.size());
  // The title of the exception window is the class of the exception, which tells a kernel refusal
  // from a failed check.
  EXPECT_EQ(0u, Prompts.Log[0].rfind("PException|", 0)) << Prompts.Log[0];
  EXPECT_NE(std::string::npos, Prompts.Log[0].find("refused here")) << Prompts.Log[0];
  // A failed check: the popup's View as Text on an object row has no track.
  Window->MenuItem_TimeLine_ViewAsText->setEnabled(true);
  // The row has no track, so the item is enabled by hand to let the click reach the handler and
  // fail there.
  Window->MenuItem_TimeLine_ViewAsText->trigger();
  ASSERT_EQ(2u, Prompts.Log.size());
  EXPECT_EQ(0u, Prompts.Log[1].rfind("EAssertionFailed|", 0)) << Prompts.Log[1];
  // The message quotes the condition that failed, so the check is known to be the one for the
  // missing track.
  EXPECT_NE(std::string::npos, Prompts.Log[1].find("'SelectionInfo.Track != NULL'"))
      << Prompts.Log[1];
}

// ---------------------------------------------------------------------------------------------
// Under Xvfb, into the folder named by TAVREL_SCREENSHOT_DIR: the window with its menu and tool
// bars over an animated scene.

TEST(ScreenshotObjectsTimeLine, WindowWithItsMenuAndToolBars) {
  // Runs without the fixture, so it fetches the shell itself and has to clean up after itself.
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  // Decided before the shell is started, so a run without a display or a folder builds no windows
  // here.
  if (std::getenv("DISPLAY") == nullptr || Folder == nullptr)
    GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
  TestSupport::Shell();
  TForm_ObjectsTimeLine *Window = Form_Main->ObjectsTimeLine();
  TRVLObjectsTimeLineTree *Tree = Form_Main->TimeLineObjectsTree();
  Form_Main->CreateObject(CommandsCameraId, Form_Main->Scene());
  PObject::PInterface &Scene = Form_Main->Scene()->Interface();
  // The new camera is the last child of the scene, as in NewCamera above.
  auto *Camera = static_cast<PCamera *>(Scene.Children(Scene.ChildCount() - 1));
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  Camera->RollAngle().SetTrack(Track);
  Track->SetSequence(new PFloatSequence());
  // Three keys at uneven distances, to give the picture something to show in the keys column.
  for (int Frame : {0, 10, 25})
    Track->Sequence()->InsertKey(new PFloatKey(), Frame);
  Form_Main->RefreshSceneTree();
  Tree->expandAll();
  Window->resize(900, 400);
  Form_Main->ShowObjectsTimeLine();
  // Taking the picture before the window is exposed could catch it before its final layout.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window, 30000));
  QCoreApplication::processEvents();
  // Creates missing parent folders too and is content with a folder that exists.
  QDir().mkpath(QString::fromLocal8Bit(Folder));
  const QString Path = QString::fromLocal8Bit(Folder) + "/objects-time-line-menus.png";
  EXPECT_TRUE(Window->grab().save(Path, "PNG")) << Path.toStdString();
  Window->hide();
  // Removes the camera through the main window, then clears the history and the modified flags, so
  // that a test running later finds the shell as it expects it.
  Form_Main->SelectItemNode(Camera);
  Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
  Form_Main->UndoRedoManager.Clear();
  Form_Main->File.ForcedModified = false;
  Form_Main->UndoRedoManager.ResetModified();
}

} // namespace
} // namespace RVL
