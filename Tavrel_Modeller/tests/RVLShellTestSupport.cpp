#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

namespace RVL {
namespace TestSupport {

namespace {
TShell *Instance = nullptr;

// Leaves none of the program's windows active, as a click on another program's window would.
// An active window keeps its window-wide keys live: a test that sent a key to a control of
// another window would see the active window's shortcut take it (Escape is Reset Camera Tools in
// the main window) only in the orders that ran a test activating that window before it.
QWidget *Elsewhere = nullptr;
void LeaveNoWindowActive() {
  if (Elsewhere == nullptr) {
    Elsewhere = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    Elsewhere->setObjectName(QStringLiteral("AnotherProgramsWindow"));
    Elsewhere->resize(1, 1);
  }
  QWidget *Active = QApplication::activeWindow();
  QWindow *Focus = QGuiApplication::focusWindow();
  if ((Active == nullptr || Active == Elsewhere) &&
      (Focus == nullptr || Focus == Elsewhere->windowHandle()))
    return;
  Elsewhere->show();
  QApplication::setActiveWindow(Elsewhere);
  Elsewhere->activateWindow();
  if (!QTest::qWaitForWindowActive(Elsewhere, 30000))
    ADD_FAILURE() << "no window but the program's could be made active";
  Elsewhere->hide();
  QCoreApplication::processEvents();
}

// The scene's frame count as the start-up left it.
int StartFrameCount = 0;
} // namespace

bool ActivateWindow(QWidget *Window) {
  Window->show();
  QElapsedTimer Waited;
  Waited.start();
  do {
    QApplication::setActiveWindow(Window);
    Window->activateWindow();
    if (QTest::qWaitForWindowActive(Window, 100) && (QCoreApplication::processEvents(), true) &&
        Window->isActiveWindow())
      return true;
  } while (Waited.elapsed() < 30000);
  return false;
}

TShell &Shell() {
  if (Instance == nullptr) {
    Instance = [] {
      auto *Made = new TShell;
      TForm_Splash Splash;
      Splash.OnStatusShown = [Made](const QString &Text, bool Detail) {
        Made->SplashTexts.push_back((Detail ? QStringLiteral("  ") : QString()) + Text);
      };
      InitSplashStatus(&Splash);
      // The windows live to the end of the process, like the program's.
      new TForm_Main;
      Form_MaterialEditor = new TForm_MaterialEditor;
      Form_ObjectsTimeLine = new TForm_ObjectsTimeLine;
      RunStartupSteps(&Splash);
      // The window's first activation, which the program has once it shows: it handles what is
      // pending and pauses, and a window activated or deactivated meanwhile would otherwise
      // leave that to whichever test happens to activate the window first.
      Form_Main->FormActivate();
      StartFrameCount = Form_Main->Scene()->FrameCount();
      Made->FileDialogsAtStart = 0;
      Made->ColorAndFontDialogsAtStart = 0;
      for (QWidget *Widget : QApplication::allWidgets()) {
        Made->FileDialogsAtStart += qobject_cast<QFileDialog *>(Widget) != nullptr ? 1 : 0;
        Made->ColorAndFontDialogsAtStart += qobject_cast<QColorDialog *>(Widget) != nullptr ||
                                                    qobject_cast<QFontDialog *>(Widget) != nullptr
                                                ? 1
                                                : 0;
      }
      Made->StartFolder = QDir::currentPath();
      return Made;
    }();
    // Each test starts from the same state, also the one that builds the windows.
    ResetShell();
  }
  return *Instance;
}

void CloseShell() {
  if (Instance == nullptr)
    return;
  delete Elsewhere;
  Elsewhere = nullptr;
  delete Form_Main;
  delete Form_ObjectsTimeLine;
  Form_ObjectsTimeLine = nullptr;
  delete Form_MaterialEditor;
  Form_MaterialEditor = nullptr;
  delete Instance;
  Instance = nullptr;
}

void ResetShell() {
  if (Instance == nullptr)
    return;
  while (QWidget *Popup = QApplication::activePopupWidget())
    Popup->close();
  LeaveNoWindowActive();
  // A menu closed from the keyboard leaves the menu bar holding the focus.
  Form_Main->DefocusControls();
  Form_Main->RouteEditActions(false);
  if (Form_Main->ActionListSuspended())
    Form_Main->FormActivate();
  Form_Main->UpdateToolHints();
  TRVLUndoRedoManager &Manager = Form_Main->UndoRedoManager;
  Manager.Clear();
  Form_Main->Clipboard.Clear();
  Form_Main->Clipboard.TrackCaption.clear();
  Form_Main->SetSelectedFrame(-1);
  PScene *Scene = Form_Main->Scene();
  Scene->SetRenderCamera(nullptr);
  Form_Main->CheckRenderCameraChange();
  // A test may have changed the scene behind the tree's back.
  Form_Main->RefreshSceneTree();
  for (int Left = Scene->Interface().ChildCount(); Left > 0;) {
    Form_Main->SelectItemNode(Scene->Interface().Children(0));
    Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    const int Now = Scene->Interface().ChildCount();
    if (Now >= Left) {
      ADD_FAILURE() << "the scene keeps an object the test before left";
      break;
    }
    Left = Now;
  }
  Manager.Clear();
  Manager.ResetModified();
  Form_Main->File.ForcedModified = false;
  Form_Main->UndoRedoManagerModifiedChange();
  // The undo and redo hints of the three windows as the manager's state gives them.
  Form_Main->UndoRedoManagerCanUndoChange();
  Form_Main->UndoRedoManagerCanRedoChange();
  Scene->SetFrameCount(StartFrameCount);
  Scene->SetFrame(0);
  Form_Main->RefreshSceneTree();
}

void ResetShellBeforeEachTest() {
  class TReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { ResetShell(); }
  };
  ::testing::UnitTest::GetInstance()->listeners().Append(new TReset);
}

} // namespace TestSupport
} // namespace RVL
