#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "highlighters/SynHighlighterPov.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using TestSupport::ActivateWindow;
using TestSupport::Shell;

struct TActionCase {
  const char *Name;
  const char *Caption;
  const char *Shortcut;
  bool Enabled;
};

// The commands keep their names, captions and shortcuts; those whose handlers come later, and
// the tools (live only while no control has the focus), start disabled; defocusing is offered
// while a control has the focus.
TEST(MainWindow, ActionsCarryTheirCaptionsShortcutsAndStartState) {
  Shell();
  const TActionCase Cases[] = {
      {"Action_Save", "&Save", "Ctrl+S", false},
      {"Action_Undo", "Undo", "Ctrl+Z", false},
      {"Action_Redo", "Redo", "Ctrl+Y", false},
      {"Action_CopySpecial", "Copy Special", "Ctrl+Shift+C", false},
      {"Action_EditDelete_Workaround", "&Delete", "", false},
      {"Action_Rename", "Rename", "F2", true},
      {"Action_DefocusAllControls", "Defocus All Controls", "Ctrl+Space", true},
      {"Action_HelpContents", "&Contents", "F1", true},
      {"Action_RenderCurrentFrame", "Render Current Frame", "F9", true},
      {"Action_QuickRenderCurrentFrame", "Quick Render Current Frame", "Shift+F9", true},
      {"Action_RenderSelectedFrames", "Render Selected Frames", "Ctrl+F9", true},
      {"Action_QuickRenderSelectedFrames", "Quick Render Selected Frames", "Ctrl+Shift+F9", true},
      {"Action_RenderWindow", "Render Window", "Ctrl+Shift+Alt+F9", true},
      {"Action_CameraPan", "Camera Pan", "P", false},
      {"Action_Toggle", "Toggle texture axis tool/object tool", "Space", false},
      {"Action_ResetCameraTools", "Reset Camera Tools", "Esc", false},
  };
  // As after start-up, a control holds the focus: the tools are off and defocusing is offered.
  Form_Main->show();
  Form_Main->findChild<QWidget *>(QStringLiteral("VirtualDrawTree_Main"))->setFocus();
  ASSERT_NE(nullptr, Form_Main->focusWidget());
  // The offscreen window is never active, so the focus change routes nothing by itself: a test
  // before may have left the text route in place.
  Form_Main->RouteEditActionsToFocus(Form_Main->focusWidget());
  Form_Main->UpdateToolHints();
  for (const TActionCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QAction *Action = Form_Main->Action(Case.Name);
    ASSERT_NE(nullptr, Action);
    EXPECT_EQ(QString::fromLatin1(Case.Caption), Action->text());
    EXPECT_EQ(QKeySequence(QString::fromLatin1(Case.Shortcut)), Action->shortcut());
    EXPECT_EQ(Case.Enabled, Action->isEnabled());
  }
}

// While another window is active the window's action list is suspended: a shortcut that reaches
// one of its actions runs nothing; the next activation makes the list live again.
// Making a file dialog reads its folder: the start-up makes none, in any window.
TEST(MainWindow, StartMakesNoFileDialog) { EXPECT_EQ(0, Shell().FileDialogsAtStart); }

// Nor does it make the colour and font dialogs, some 30 ms of the window's thread as it starts:
// each is made the first time it is asked for, through the window or through what it lent to
// the render manager and to the dialogs, one dialog of the window's, named as before.
TEST(MainWindow, EachColorAndFontDialogIsOneMadeWhenFirstAskedFor) {
  EXPECT_EQ(0, Shell().ColorAndFontDialogsAtStart);
  TRVLCustomDialog *Lent = Form_Main->findChild<TRVLCustomDialog *>();
  TRVLCustomPopupDialog *LentPopup = Form_Main->findChild<TRVLCustomPopupDialog *>();
  ASSERT_NE(nullptr, Lent);
  ASSERT_NE(nullptr, LentPopup);
  TRVLManager *Manager = Form_Main->RenderManager();
  EXPECT_FALSE(Lent->ColorDialog.isNull());
  EXPECT_FALSE(LentPopup->FontDialog.isNull());
  QColorDialog *Color = Manager->ColorDialog;
  ASSERT_NE(nullptr, Color);
  EXPECT_EQ(QStringLiteral("ColorDialog"), Color->objectName());
  EXPECT_EQ(Form_Main, Color->parent());
  for (QColorDialog *Reached :
       {Form_Main->ColorDialog.data(), Lent->ColorDialog.data(), LentPopup->ColorDialog.data()})
    EXPECT_EQ(Color, Reached);
  EXPECT_EQ(1, Form_Main->findChildren<QColorDialog *>().size());
  QFontDialog *Font = LentPopup->FontDialog;
  ASSERT_NE(nullptr, Font);
  EXPECT_EQ(QStringLiteral("FontDialog"), Font->objectName());
  EXPECT_EQ(Form_Main, Font->parent());
  for (QFontDialog *Reached :
       {Form_Main->FontDialog.data(), Manager->FontDialog.data(), Lent->FontDialog.data()})
    EXPECT_EQ(Font, Reached);
  EXPECT_EQ(1, Form_Main->findChildren<QFontDialog *>().size());
}

// Each shared file dialog is made the first time it is asked for, through the window or through
// what it lent to the render manager and to the dialogs: one dialog, the window's, named as
// before, started in the folder the program started in.
TEST(MainWindow, EachSharedFileDialogIsOneMadeWhenFirstAskedFor) {
  const auto &Started = Shell();
  TRVLCustomDialog *Lent = Form_Main->findChild<TRVLCustomDialog *>();
  TRVLCustomPopupDialog *LentPopup = Form_Main->findChild<TRVLCustomPopupDialog *>();
  ASSERT_NE(nullptr, Lent);
  ASSERT_NE(nullptr, LentPopup);
  TRVLManager *Manager = Form_Main->RenderManager();
  struct TCase {
    const char *Name;
    const TRVLFileDialogLink &Own, &Managed, &Dialog, &Popup;
  };
  const TCase Cases[] = {
      {"OpenDialog", Form_Main->OpenDialog, Manager->OpenDialog, Lent->OpenDialog,
       LentPopup->OpenDialog},
      {"SaveDialog", Form_Main->SaveDialog, Manager->SaveDialog, Lent->SaveDialog,
       LentPopup->SaveDialog},
      {"OpenPictureDialog", Form_Main->OpenPictureDialog, Manager->OpenPictureDialog,
       Lent->OpenPictureDialog, LentPopup->OpenPictureDialog},
      {"SavePictureDialog", Form_Main->SavePictureDialog, Manager->SavePictureDialog,
       Lent->SavePictureDialog, LentPopup->SavePictureDialog},
  };
  // The working folder moves before the first ask: the dialog still starts where the program
  // did.
  QTemporaryDir Elsewhere;
  ASSERT_TRUE(Elsewhere.isValid());
  struct TBack {
    QString Was;
    ~TBack() { QDir::setCurrent(Was); }
  } Back{QDir::currentPath()};
  ASSERT_TRUE(QDir::setCurrent(Elsewhere.path()));
  int FoldersSeen = 0;
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Name = QString::fromLatin1(Case.Name);
    const bool MadeBefore = Form_Main->findChild<QFileDialog *>(Name) != nullptr;
    QFileDialog *Dialog = Case.Managed;
    ASSERT_NE(nullptr, Dialog);
    EXPECT_EQ(Name, Dialog->objectName());
    EXPECT_EQ(Form_Main, Dialog->parent());
    EXPECT_EQ(Dialog, Case.Own.data());
    EXPECT_EQ(Dialog, Case.Dialog.data());
    EXPECT_EQ(Dialog, Case.Popup.data());
    EXPECT_EQ(1, Form_Main->findChildren<QFileDialog *>(Name).size());
    if (!MadeBefore) {
      EXPECT_EQ(QDir(Started.StartFolder).absolutePath().toStdString(),
                Dialog->directory().absolutePath().toStdString());
      ++FoldersSeen;
    }
  }
  if (FoldersSeen == 0)
    GTEST_SKIP() << "every shared file dialog was made by a test before: no first folder seen";
}

TEST(MainWindow, DeactivationSuspendsTheActionsUntilTheNextActivation) {
  Shell();
  // The window is active, as when the user works in it.
  Form_Main->FormActivate();
  QAction *Help = Form_Main->Action("Action_HelpContents");
  ASSERT_NE(nullptr, Help);
  ASSERT_TRUE(Help->isEnabled());
  int Runs = 0;
  QObject Counter;
  QObject::connect(Help, &QAction::triggered, &Counter, [&Runs] { ++Runs; });
  auto PressShortcut = [Help] {
    QShortcutEvent Event(Help->shortcut(), 0);
    QCoreApplication::sendEvent(Help, &Event);
  };
  PressShortcut();
  EXPECT_EQ(1, Runs);
  QEvent Deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(Form_Main, &Deactivate);
  EXPECT_TRUE(Form_Main->ActionListSuspended());
  PressShortcut();
  EXPECT_EQ(1, Runs);
  Form_Main->FormActivate();
  EXPECT_FALSE(Form_Main->ActionListSuspended());
  PressShortcut();
  EXPECT_EQ(2, Runs);
}

TEST(MainWindow, MenusNameTheirItemsAndTheWindowCommandsHaveTheirKeys) {
  Shell();
  auto Item = [](const char *Name) {
    return Form_Main->findChild<QAction *>(QString::fromLatin1(Name));
  };
  ASSERT_NE(nullptr, Item("MenuItem_MainMenu_MaterialEditor"));
  EXPECT_EQ(QKeySequence(Qt::Key_F12), Item("MenuItem_MainMenu_MaterialEditor")->shortcut());
  EXPECT_EQ(QKeySequence(Qt::Key_F11), Item("MenuItem_MainMenu_TimeLine")->shortcut());
  ASSERT_NE(nullptr, Item("MenuItem_MainMenu_Merge"));
  EXPECT_EQ(QStringLiteral("Open a File and Merge its Contents With the Current Scene"),
            Item("MenuItem_MainMenu_Merge")->statusTip());
  EXPECT_EQ(QStringLiteral("Loaded Plugins"), Item("MenuItem_MainMenu_LoadedPlugins")->text());
  EXPECT_EQ(QStringLiteral("Plugins in Use"), Item("MenuItem_MainMenu_PluginsInUse")->text());
  // Create > Plugins lists the shape plug-ins found beside the program, or keeps its one
  // placeholder without them.
  std::vector<RVL::PFactory *> Shapes;
  RVL::PFactories::Factories().ShapePluginFactories().LoadFactories(Shapes);
  const QList<QAction *> Entries = Form_Main->MenuItem_MainMenu_Plugins->actions();
  ASSERT_EQ(std::max<qsizetype>(1, static_cast<qsizetype>(Shapes.size())), Entries.size());
  if (Shapes.empty()) {
    EXPECT_EQ(QStringLiteral("(Empty)"), Entries[0]->text());
  } else {
    EXPECT_NE(QStringLiteral("(Empty)"), Entries[0]->text());
  }
  for (int I = 0; I < 10; ++I) {
    EXPECT_NE(nullptr, Item(QStringLiteral("Reopen%1").arg(I).toLatin1().constData()));
    EXPECT_NE(nullptr, Item(QStringLiteral("OpenTemplate%1").arg(I).toLatin1().constData()));
  }
  // A menu item that carries an action follows its state.
  QAction *Save = Item("MenuItem_MainMenu_Save");
  ASSERT_NE(nullptr, Save);
  EXPECT_EQ(QStringLiteral("&Save"), Save->text());
  Form_Main->Action("Action_Save")->setEnabled(true);
  EXPECT_TRUE(Save->isEnabled());
  Form_Main->Action("Action_Save")->setEnabled(false);
  EXPECT_FALSE(Save->isEnabled());
}

// Every item of the menus below the menu bar, submenus included.
void MainMenuItems(const QList<QAction *> &Items, std::vector<QAction *> &Found) {
  for (QAction *Item : Items) {
    Found.push_back(Item);
    if (Item->menu() != nullptr)
      MainMenuItems(Item->menu()->actions(), Found);
  }
}

// The main window, shown and active, so that its keys reach it.
void ActivateMainWindow() {
  ASSERT_TRUE(ActivateWindow(Form_Main));
  Form_Main->FormActivate();
}

// Each item of the main menu that carries an action shows that action's key and picture, on the
// scene's route of the edit commands and on the text fields' route; the key still runs the action
// once (were the item's key live too, the window would run neither).
TEST(MainWindow, MenuItemsShowTheKeysAndPicturesOfTheirActions) {
  Shell();
  ActivateMainWindow();
  const std::pair<const char *, const char *> Shown[] = {
      {"MenuItem_MainMenu_Save", "Ctrl+S"},     {"MenuItem_MainMenu_Undo", "Ctrl+Z"},
      {"MenuItem_MainMenu_Redo", "Ctrl+Y"},     {"MenuItem_MainMenu_Cut", "Ctrl+X"},
      {"MenuItem_MainMenu_Copy", "Ctrl+C"},     {"MenuItem_MainMenu_Paste", "Ctrl+V"},
      {"MenuItem_MainMenu_Delete", "Del"},      {"MenuItem_MainMenu_Rename", "F2"},
      {"MenuItem_MainMenu_HelpContents", "F1"}, {"MenuItem_MainMenu_RenderCurrentFrame", "F9"},
  };
  for (bool Text : {false, true, false}) {
    SCOPED_TRACE(Text ? "text route" : "scene route");
    Form_Main->RouteEditActions(Text);
    std::vector<QAction *> Items;
    MainMenuItems(Form_Main->menuBar()->actions(), Items);
    int Carrying = 0;
    for (QAction *Item : Items) {
      QAction *Target =
          Form_Main->Action(Item->property("carriesAction").toByteArray().constData());
      if (Target == nullptr)
        continue;
      SCOPED_TRACE(Item->objectName().toStdString());
      ++Carrying;
      EXPECT_EQ(Target->shortcut().toString(), Item->shortcut().toString());
      EXPECT_EQ(Target->icon().cacheKey(), Item->icon().cacheKey());
      EXPECT_EQ(Target->text(), Item->text());
    }
    EXPECT_GE(Carrying, 18);
    for (const auto &[Name, Key] : Shown) {
      SCOPED_TRACE(Name);
      auto *Item = Form_Main->findChild<QAction *>(QString::fromLatin1(Name));
      ASSERT_NE(nullptr, Item);
      EXPECT_EQ(QKeySequence(QString::fromLatin1(Key)).toString(), Item->shortcut().toString());
    }
  }
  for (const char *Name :
       {"MenuItem_MainMenu_Save", "MenuItem_MainMenu_Cut", "MenuItem_MainMenu_Undo"}) {
    SCOPED_TRACE(Name);
    EXPECT_FALSE(Form_Main->findChild<QAction *>(QString::fromLatin1(Name))->icon().isNull());
  }
  QAction *Help = Form_Main->Action("Action_HelpContents");
  int Runs = 0;
  QObject Counter;
  QObject::connect(Help, &QAction::triggered, &Counter, [&Runs] { ++Runs; });
  QTest::keyClick(Form_Main, Qt::Key_F1);
  EXPECT_EQ(1, Runs);
}

// A menu opened from the keyboard and closed leaves the menu bar holding the focus, where Qt
// matches each menu item's key too: the key still runs the action the item carries, once.
TEST(MainWindow, AnActionsKeyRunsItOnceWhileTheMenuBarHoldsTheFocus) {
  Shell();
  ActivateMainWindow();
  QAction *Help = Form_Main->Action("Action_HelpContents");
  ASSERT_NE(nullptr, Help);
  for (QWidget *Holder : {static_cast<QWidget *>(Form_Main->VirtualDrawTree_Main),
                          static_cast<QWidget *>(Form_Main->menuBar())}) {
    SCOPED_TRACE(Holder->objectName().toStdString());
    Holder->setFocus();
    ASSERT_EQ(Holder, QApplication::focusWidget());
    int Runs = 0;
    QObject Counter;
    QObject::connect(Help, &QAction::triggered, &Counter, [&Runs] { ++Runs; });
    for (int Press = 1; Press <= 2; ++Press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
      EXPECT_EQ(Press, Runs);
    }
  }
  Form_Main->VirtualDrawTree_Main->setFocus();
}

// Each menu of the menu bar has a letter of its own: Alt with that letter opens it.
TEST(MainWindow, EachTopLevelMenuOpensWithAnAltKeyOfItsOwn) {
  Shell();
  ActivateMainWindow();
  std::set<int> Keys;
  int Menus = 0;
  for (QAction *Top : Form_Main->menuBar()->actions()) {
    if (Top->menu() == nullptr || !Top->isVisible())
      continue;
    SCOPED_TRACE(Top->text().toStdString());
    ++Menus;
    // A closed menu leaves the window inactive without a window manager to hand it back.
    ActivateMainWindow();
    const QKeySequence Mnemonic = QKeySequence::mnemonic(Top->text());
    if (Mnemonic.isEmpty()) {
      ADD_FAILURE() << "no letter";
      continue;
    }
    EXPECT_TRUE(Keys.insert(Mnemonic[0].toCombined()).second) << "a letter of another menu";
    QTest::keyClick(Form_Main, Mnemonic[0].key(), Mnemonic[0].keyboardModifiers());
    EXPECT_EQ(Top->menu(), QApplication::activePopupWidget());
    if (QWidget *Popup = QApplication::activePopupWidget())
      Popup->close();
    QApplication::processEvents();
  }
  EXPECT_EQ(11, Menus);
}

struct THintCase {
  const char *Button;
  const char *Short;
  const char *Long;
  const char *Action;
  const char *Key;
};

// The tool buttons name their keys; the roll tool keeps its blank after the parenthesis.
TEST(MainWindow, ToolButtonsNameTheirKeysInTheirHints) {
  Shell();
  Form_Main->ApplyToolShortcuts();
  const THintCase Cases[] = {
      {"ToolButton_Select", "Control point manipulator (C)", "Control point manipulator",
       "Action_ControlPointsManipulator", "C"},
      {"ToolButton_Translate", "Translation manipulator (T)", "Translation manipulator",
       "Action_TranslateManipulator", "T"},
      {"ToolButton_ScaleAxis", "Scaling axis manipulator (A)", "Scaling axis manipulator",
       "Action_ScaleAxisManipulator", "A"},
      {"ToolButton_Ik", "IK manipulator (I)", "IK manipulator", "Action_IkManipulator", "I"},
      {"ToolButton_Pan", "Camera pan (P)", "Camera pan", "Action_CameraPan", "P"},
      {"ToolButton_Roll", "Camera roll ( L)", "Camera roll", "Action_CameraRoll", "L"},
      {"ToolButton_ZoomTarget", "Zoom to target window (W)", "Zoom to target window",
       "Action_CameraZoomTarget", "W"},
      {"ToolButton_TextureAxisObject", "Toggle texture axis tool/object tool (Space)",
       "Toggle texture axis tool/object tool", "Action_Toggle", "Space"},
  };
  for (const THintCase &Case : Cases) {
    SCOPED_TRACE(Case.Button);
    QToolButton *Button = Form_Main->ToolButton(Case.Button);
    ASSERT_NE(nullptr, Button);
    EXPECT_EQ(QString::fromLatin1(Case.Short), Button->toolTip());
    EXPECT_EQ(QString::fromLatin1(Case.Long), Button->statusTip());
    EXPECT_EQ(QKeySequence(QString::fromLatin1(Case.Key)),
              Form_Main->Action(Case.Action)->shortcut());
  }
}

// Storing writes every factory dialog's state under its own key once, restoring reads it back.
TEST(MainWindow, DialogStateIsStoredUnderEachDialogsKeyAndRestored) {
  Shell();
  // The dialogs come back only when the options say so; other tests may have reset them.
  auto *Dialogs = Form_Main->OptionsManager().ModelerOptions()->DialogsOptions();
  const bool Remembered = Dialogs->RememberStateBetweenSessions();
  Dialogs->SetRememberStateBetweenSessions(true);
  TRVLCustomDialog *Sphere = Form_Main->ObjectDialog("RVLSphereDialog_Modeller");
  ASSERT_NE(nullptr, Sphere);
  Sphere->SetExpanded(true);
  Form_Main->ConnectFactoryDialogs(false);
  const std::string Top = TForm_Main::ApplicationRegistryTopKey();
  EXPECT_EQ("Software\\Tavrel3D\\v1.0", Top);
  for (const char *Name : TForm_Main::ObjectDialogNames()) {
    SCOPED_TRACE(Name);
    EXPECT_TRUE(TRVLSettingsStore::ValueExists(Top + "\\" + Name, "Expanded"));
  }
  for (const char *Name : TForm_Main::PopupDialogNames()) {
    SCOPED_TRACE(Name);
    EXPECT_TRUE(TRVLSettingsStore::KeyExists(Top + "\\" + Name));
  }
  Sphere->SetExpanded(false);
  Form_Main->ConnectFactoryDialogs(true);
  EXPECT_TRUE(Sphere->Expanded());
  Dialogs->SetRememberStateBetweenSessions(Remembered);
}

// The options tree goes to the store under its root's name and comes back from it.
TEST(MainWindow, OptionsAreSavedUnderTheTreesRootAndLoadedBack) {
  Shell();
  Form_Main->SaveOptions();
  EXPECT_TRUE(TRVLSettingsStore::KeyExists("Software\\Tavrel3D\\v1.0\\Tavrel3D options"));
  EXPECT_NO_THROW(Form_Main->LoadOptions());
}

// Writes an integer or a text below the options tree's key.
void StoreOption(const std::string &Set, const std::string &Name, int Value) {
  TRVLRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey("Tavrel3D options\\Modeler options\\" + Set));
  Registry.WriteInt(Name, Value);
}

void StoreOption(const std::string &Set, const std::string &Name, double Value) {
  TRVLRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey("Tavrel3D options\\Modeler options\\" + Set));
  Registry.WriteFloat(Name, Value);
}

void StoreOption(const std::string &Set, const std::string &Name, const std::string &Value) {
  TRVLRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey("Tavrel3D options\\Modeler options\\" + Set));
  Registry.WriteString(Name, Value);
}

// Options read from a filled store reach their targets, each through its setter's limits; a
// fresh tree (the defaults) puts them back.
TEST(MainWindow, StoredOptionsReachTheirTargetsWithinTheirLimits) {
  Shell();
  StoreOption("Action buffer", "Buffer size", 1000); // limit 256
  StoreOption("Animation", "Frames per second", 0);  // at least 1
  StoreOption("Animation", "Animation mode", 2);     // ping-pong
  StoreOption("Grid", "Major lines count", 7);
  StoreOption("Grid", "Major lines division", 4);
  StoreOption("OpenGL\xC2\xAE", "Near", 0.01); // at least 0.1
  StoreOption("OpenGL\xC2\xAE", "Far", 5000.0);
  StoreOption("Tools shortcuts", "Shortcuts", std::string("ZWQDLBE CTRSAI"));
  Form_Main->LoadOptions();
  Form_Main->ApplyUserPreferences();
  EXPECT_EQ(256u, Form_Main->UndoRedoManager.BufferLimit());
  EXPECT_EQ(1, Form_Main->RVLAnimationManager.FramesPerSecond());
  EXPECT_EQ(TRVLAnimationManager::amPingPong, Form_Main->RVLAnimationManager.AnimationMode());
  EXPECT_EQ(7, Form_Main->TavrelViewer->Grid.MajorLinesCount);
  EXPECT_EQ(3, Form_Main->TavrelViewer->Grid.MinorLines);
  for (int I = 0; I < 4; ++I) {
    EXPECT_FLOAT_EQ(0.1f, Form_Main->TavrelViewer->GetViews(I)->Projection().Near());
    EXPECT_FLOAT_EQ(5000.0f, Form_Main->TavrelViewer->GetViews(I)->Projection().Far());
  }
  EXPECT_EQ(QKeySequence(QStringLiteral("Q")), Form_Main->Action("Action_CameraPan")->shortcut());
  EXPECT_EQ(QStringLiteral("Camera pan (Q)"), Form_Main->ToolButton("ToolButton_Pan")->toolTip());

  Form_Main->OptionsManager().Reset();
  Form_Main->ApplyUserPreferences();
  EXPECT_EQ(32u, Form_Main->UndoRedoManager.BufferLimit());
  EXPECT_EQ(11, Form_Main->TavrelViewer->Grid.MajorLinesCount);
  EXPECT_EQ(9, Form_Main->TavrelViewer->Grid.MinorLines);
  EXPECT_EQ(24, Form_Main->RVLAnimationManager.FramesPerSecond());
  EXPECT_EQ(QStringLiteral("Camera pan (P)"), Form_Main->ToolButton("ToolButton_Pan")->toolTip());
  Form_Main->SaveOptions();
}

// Answers every prompt with the next scripted result and records the texts.
class TScriptedPrompts : public TRVLPromptService {
public:
  explicit TScriptedPrompts(std::vector<int> Answers) : FAnswers(std::move(Answers)) {
    FPrevious = SetPromptService(this);
  }
  ~TScriptedPrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &Prompt) override {
    Texts.push_back(Prompt.Text);
    return FNext < FAnswers.size() ? FAnswers[FNext++] : mrCancel;
  }
  std::vector<std::string> Texts;

private:
  std::vector<int> FAnswers;
  std::size_t FNext = 0;
  TRVLPromptService *FPrevious = nullptr;
};

// The desktop's request to end the session asks the save question alone: the companion windows
// and the views stay as they are, so a logout cancelled elsewhere leaves a working window.
TEST(MainWindow, SessionEndAsksOnlyTheSaveQuestion) {
  Shell();
  Form_ObjectsTimeLine->show();
  {
    TScriptedPrompts Prompts({});
    Form_Main->File.Modified = false;
    EXPECT_TRUE(Form_Main->SessionEndQuery());
    EXPECT_TRUE(Prompts.Texts.empty());
  }
  Form_Main->File.Modified = true;
  {
    TScriptedPrompts Prompts({mrCancel});
    EXPECT_FALSE(Form_Main->SessionEndQuery());
    EXPECT_EQ(std::vector<std::string>{"Save changes to file untitled.rvl?"}, Prompts.Texts);
  }
  {
    TScriptedPrompts Prompts({mrNo});
    EXPECT_TRUE(Form_Main->SessionEndQuery());
  }
  // Yes with no save done (untitled, nothing written) counts as cancel.
  {
    TScriptedPrompts Prompts({mrYes});
    EXPECT_FALSE(Form_Main->SessionEndQuery());
  }
  EXPECT_TRUE(Form_ObjectsTimeLine->isVisible());
  EXPECT_FALSE(Form_Main->ViewsSuspended());
  Form_ObjectsTimeLine->hide();
  Form_Main->File.Modified = false;
}

// Two requests for the same object post one selection, made by focusing the object's node once
// back in the event loop; a focus change before it runs drops it.
TEST(MainWindow, PendingSelectionIsHandledOnceBackInTheEventLoop) {
  Shell();
  PScene *Scene = Form_Main->Scene();
  Form_Main->CreateObject(0x30000000, Scene);
  PModel *Sphere = Scene->Interface().Children(Scene->Interface().ChildCount() - 1);
  Form_Main->SelectItemNode(Scene);
  Form_Main->ObjectSelectionRequest(Sphere);
  Form_Main->ObjectSelectionRequest(Sphere);
  EXPECT_EQ(Sphere, Form_Main->PendingSelection());
  EXPECT_NE(Sphere, Form_Main->SelectionInfo.Object());
  QCoreApplication::processEvents();
  EXPECT_EQ(Sphere, Form_Main->SelectionInfo.Object());
  EXPECT_EQ(nullptr, Form_Main->PendingSelection());
  Form_Main->SelectItemNode(Scene);
  Form_Main->ObjectSelectionRequest(Sphere);
  Form_Main->ClearPendingSelection();
  QCoreApplication::processEvents();
  EXPECT_EQ(Scene, Form_Main->SelectionInfo.Object());
  Form_Main->SelectItemNode(Sphere);
  Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
  Form_Main->UndoRedoManager.Clear();
  Form_Main->UndoRedoManager.ResetModified();
  Form_Main->File.Modified = false;
}

// The highlighters exist before the options are read: the options' syntax set holds the window's
// set, which picks a highlighter by extension.
TEST(MainWindow, HighlighterSetIsFilledAndHandedToTheOptions) {
  Shell();
  TRVLTextEditorHighlighters *Set =
      Form_Main->OptionsManager().TextEditorOptions()->SyntaxHighlightingOptions()->Highlighters();
  ASSERT_NE(nullptr, Set);
  EXPECT_EQ(2, Set->Count());
  ASSERT_NE(nullptr, Set->PovHighlighter());
  ASSERT_NE(nullptr, Set->PovNumHighlighter());
  EXPECT_EQ(QStringLiteral("POV-Ray"), Set->PovHighlighter()->GetLanguageName());
  EXPECT_EQ(Set->PovHighlighter(), Set->SelectHighlighter(".inc"));
  ASSERT_NE(nullptr, Set->SelectHighlighter(".ini"));
  EXPECT_EQ(QStringLiteral("INI"), Set->SelectHighlighter(".ini")->GetLanguageName());
  EXPECT_EQ(nullptr, Set->SelectHighlighter(".txt"));
  TSynPovSyn Second;
  try {
    Set->SetPovHighlighter(&Second);
    ADD_FAILURE() << "a second POV-Ray highlighter was taken";
  } catch (const EAssertionFailed &Failure) {
    EXPECT_NE(std::string::npos,
              Failure.Message().find("Precondition Check Failed: 'FPovHighlighter == NULL'"));
  }
}

struct TImageCase {
  const char *Name;
  QImage::Format Format;
  const char *Type;
  int BitsPerPixel; // 0: no bitmap
  bool Grey;
};

// The image loader normalizes to 24 bits for deep pictures and 8 bits for the others; grey only
// for a deep grey picture; unreadable files give no bitmap and no message.
TEST(MainWindow, ImageLoaderNormalizesFormats) {
  Shell();
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const TImageCase Cases[] = {
      {"palette.bmp", QImage::Format_Indexed8, "BMP", 8, false},
      {"rgb.bmp", QImage::Format_RGB888, "BMP", 24, false},
      {"rgba.png", QImage::Format_ARGB32, "PNG", 24, false},
      {"grey8.png", QImage::Format_Grayscale8, "PNG", 8, false},
      {"grey16.png", QImage::Format_Grayscale16, "PNG", 24, true},
  };
  for (const TImageCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QImage Image(5, 3, Case.Format);
    if (Case.Format == QImage::Format_Indexed8) {
      Image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
      Image.fill(1);
    } else {
      Image.fill(QColor(10, 20, 30));
    }
    const QString Path = Folder.filePath(QString::fromLatin1(Case.Name));
    ASSERT_TRUE(Image.save(Path, Case.Type));
    PBitmap *Bitmap = nullptr;
    bool Grey = true;
    int Depth = 0;
    Form_Main->LoadImageFile(Bitmap, Path.toStdString(), Grey, Depth);
    std::unique_ptr<PBitmap> Owned(Bitmap);
    ASSERT_NE(nullptr, Bitmap);
    EXPECT_EQ(Case.BitsPerPixel, Bitmap->BitsPerPixel());
    EXPECT_EQ(5, Bitmap->Width());
    EXPECT_EQ(3, Bitmap->Height());
    EXPECT_EQ(Case.Grey, Grey);
    if (Case.Grey) {
      EXPECT_EQ(16, Depth);
    }
  }
  // An 8-bit picture keeps its palette; a 24-bit pixel is blue, green, red.
  {
    PBitmap *Bitmap = nullptr;
    bool Grey = false;
    int Depth = 0;
    Form_Main->LoadImageFile(Bitmap, Folder.filePath("palette.bmp").toStdString(), Grey, Depth);
    std::unique_ptr<PBitmap> Owned(Bitmap);
    ASSERT_NE(nullptr, Bitmap);
    ASSERT_GE(Bitmap->Palette.size(), 2u);
    EXPECT_EQ(0x0000FFu, Bitmap->Palette[Bitmap->ScanLine(0)[0]]);
  }
  {
    PBitmap *Bitmap = nullptr;
    bool Grey = false;
    int Depth = 0;
    Form_Main->LoadImageFile(Bitmap, Folder.filePath("rgb.bmp").toStdString(), Grey, Depth);
    std::unique_ptr<PBitmap> Owned(Bitmap);
    ASSERT_NE(nullptr, Bitmap);
    EXPECT_EQ(30, Bitmap->ScanLine(0)[0]);
    EXPECT_EQ(10, Bitmap->ScanLine(0)[2]);
  }
  // Unreadable files.
  QFile Garbage(Folder.filePath("garbage.png"));
  ASSERT_TRUE(Garbage.open(QIODevice::WriteOnly));
  Garbage.write("not a picture at all");
  Garbage.close();
  for (const QString &Path : {Folder.filePath("garbage.png"), Folder.filePath("missing.png")}) {
    PBitmap *Bitmap = nullptr;
    bool Grey = false;
    int Depth = 0;
    Form_Main->LoadImageFile(Bitmap, Path.toStdString(), Grey, Depth);
    EXPECT_EQ(nullptr, Bitmap);
  }
  // The kernel reads pictures through the installed loader.
  PBitmap *Bitmap = nullptr;
  int Depth = 0;
  EXPECT_EQ(brOk, PBitmapConverter::BitmapConverter().GetBitmap(
                      Bitmap, Folder.filePath("rgb.bmp").toStdString(), Depth, false));
  delete Bitmap;
}

} // namespace
} // namespace RVL
