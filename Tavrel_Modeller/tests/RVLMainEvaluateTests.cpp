// The main window's two Evaluate commands on a scene of its own with a union, a merge and a
// difference, Stop during a run, a second activation of the evaluation window, an empty scene,
// the selected object's dialogs, and Help > About; under Xvfb, pictures of both windows.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLAboutBoxForm.h"
#include "Tavrel_Custom_Dialogs/tests/RVLDialogsTestSupport.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/tests/RVLModellerTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TestSupport::Shell;

// Answers every prompt with OK and keeps what it was shown.
class TEvaluationPrompts : public TRVLPromptService {
public:
  TEvaluationPrompts() : FPrevious(SetPromptService(this)) {}
  ~TEvaluationPrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &Prompt) override {
    Shown.push_back(Prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Shown;

private:
  TRVLPromptService *FPrevious;
};

// A box that counts how often a CSG asks for its faces.
class TCountedBox : public PBox {
public:
  TCountedBox() : PBox(TestDoubles::ModelInfo()) { SetName("Counted"); }
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override {
    ++Loads;
    PBox::LoadFaces(Faces, Reporter, Frame);
  }
  int Loads = 0;
};

// The evaluated mesh's first face, null without faces: the same face after a command means the
// command left the mesh alone.
const void *FirstFace(const PCSG &Csg) {
  const PCSGEvaluator &Mesh = Csg.Evaluator();
  if (!Mesh.TriangularFaces.empty())
    return Mesh.TriangularFaces.front();
  if (!Mesh.QuadrangularFaces.empty())
    return Mesh.QuadrangularFaces.front();
  return nullptr;
}

PModel *MakeModel(std::uint32_t Id, const std::string &Name) {
  PModel *Model = PFactories::Factories().ModelFactories().Create(Id);
  Model->SetName(Name);
  return Model;
}

QAction *MenuCommand(const char *Name) {
  return Form_Main->findChild<QAction *>(QString::fromLatin1(Name));
}

// The main window with a fresh scene, which it leaves fresh again.
class MainWindowEvaluation : public testing::Test {
protected:
  void SetUp() override {
    Shell();
    NewScene();
  }
  void TearDown() override {
    Form_Main->SelectionInfo.SetObject(nullptr);
    Form_Main->SelectedObjectEvaluated = false;
    NewScene();
  }
  static void NewScene() {
    Form_Main->CloseScene();
    Form_Main->RefreshAfterSessionChange();
  }

  // A top-level CSG of two overlapping children (boxes unless First is given).
  PCSG *AddCsg(const std::string &Name, PCSG::Boolean_Operation Operation,
               PModel *First = nullptr) {
    PScene &Scene = *Form_Main->Scene();
    auto *Csg = static_cast<PCSG *>(MakeModel(idCSG, Name));
    Csg->SetScene(&Scene);
    Scene.AddChild(Csg);
    PModel *A = First != nullptr ? First : MakeModel(idBox, Name + "_A");
    PModel *B = MakeModel(idSphere, Name + "_B");
    static_cast<PSphere *>(B)->Transform().Translation().X()->SetValue(0.5, -1);
    for (PModel *Child : {A, B}) {
      Child->SetScene(&Scene);
      Csg->AddChild(Child);
    }
    Csg->SetOperation(Operation);
    return Csg;
  }

  void AddUnionMergeAndDifference() {
    Union = AddCsg("Joined", PCSG::boUnion);
    Merge = AddCsg("Melted", PCSG::boMerge);
    Difference = AddCsg("Cut", PCSG::boDifference);
  }

  // Runs the command, with Action run inside the evaluation at its first let-through of events
  // (when given) and a guard that ends a window that never closes. Returns whether a window ran.
  static bool Run(const char *Command,
                  std::function<void(TRVLProgressReportForm &)> Action = nullptr) {
    bool Ran = false;
    // Posted before the command: it runs first in the window's modal loop, before the start of
    // the evaluation that the window queues when shown, and queues Action behind that start.
    QMetaObject::invokeMethod(
        Form_Main,
        [&Ran, Action] {
          auto *Form = Form_Main->findChild<TRVLProgressReportForm *>();
          if (Form == nullptr)
            return;
          Ran = true;
          QTimer::singleShot(TestSupport::GenerousMilliseconds, Form, [Form] { Form->done(-1); });
          if (Action)
            QMetaObject::invokeMethod(
                Form, [Form, Action] { Action(*Form); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    MenuCommand(Command)->trigger();
    // Whatever did not run inside the window (no window) does not outlive the test.
    QCoreApplication::processEvents();
    return Ran;
  }

  PCSG *Union = nullptr;
  PCSG *Merge = nullptr;
  PCSG *Difference = nullptr;
};

constexpr const char *EvaluateAll = "MenuItem_MainMenu_EvaluateAllSceneObjects";
constexpr const char *EvaluateSome = "MenuItem_MainMenu_EvaluateAllSceneObjectsButUnionsAndMerges";

TEST_F(MainWindowEvaluation, TheCommandsAreInTheCommandsMenu) {
  QAction *All = MenuCommand(EvaluateAll);
  QAction *Some = MenuCommand(EvaluateSome);
  ASSERT_NE(nullptr, All);
  ASSERT_NE(nullptr, Some);
  EXPECT_EQ(QStringLiteral("Evaluate All Scene Objects"), All->text());
  EXPECT_EQ(QStringLiteral("Evaluate All Scene Objects But Unions And Merges"), Some->text());
  EXPECT_TRUE(All->isEnabled());
  EXPECT_TRUE(Some->isEnabled());
  auto *Commands = Form_Main->findChild<QMenu *>(QStringLiteral("MenuItem_MainMenu_Commands"));
  ASSERT_NE(nullptr, Commands);
  EXPECT_TRUE(Commands->actions().contains(All));
  EXPECT_TRUE(Commands->actions().contains(Some));
}

// Without unions and merges, those keep the previews they had (one evaluated, one not) while the
// difference is built; the whole-scene command then builds the rest. The window is gone after
// each run and the meshes stay.
TEST_F(MainWindowEvaluation, BothCommandsOnUnionMergeAndDifferenceLeaveThePreviewsTheyBuilt) {
  AddUnionMergeAndDifference();
  PProgressReporter Reporter;
  Union->Evaluate(Reporter, 0);
  ASSERT_TRUE(Union->Evaluated());
  const void *UnionFace = FirstFace(*Union);
  ASSERT_NE(nullptr, UnionFace);
  TEvaluationPrompts Prompts;

  ASSERT_TRUE(Run(EvaluateSome));
  EXPECT_TRUE(Union->Evaluated());
  EXPECT_EQ(UnionFace, FirstFace(*Union));
  EXPECT_FALSE(Merge->Evaluated());
  EXPECT_TRUE(Difference->Evaluated());
  EXPECT_EQ(nullptr, Form_Main->findChild<TRVLProgressReportForm *>());

  ASSERT_TRUE(Run(EvaluateAll));
  EXPECT_TRUE(Union->Evaluated());
  EXPECT_TRUE(Merge->Evaluated());
  EXPECT_TRUE(Difference->Evaluated());
  EXPECT_NE(nullptr, FirstFace(*Merge));
  EXPECT_NE(nullptr, FirstFace(*Difference));
  EXPECT_EQ(nullptr, Form_Main->findChild<TRVLProgressReportForm *>());
  EXPECT_TRUE(Prompts.Shown.empty());
}

// The window is modal and owned by the main window while it evaluates.
TEST_F(MainWindowEvaluation, TheWindowEvaluatesTheWholeSceneOwnedByTheMainWindow) {
  AddUnionMergeAndDifference();
  bool Owned = false, Modal = false;
  ASSERT_TRUE(Run(EvaluateAll, [&](TRVLProgressReportForm &Form) {
    Owned = Form.parentWidget() == Form_Main;
    Modal = QApplication::activeModalWidget() == &Form;
  }));
  EXPECT_TRUE(Owned);
  EXPECT_TRUE(Modal);
}

// Stop in the middle of a run of several CSG objects: every evaluation honours it, the window
// still closes, and the next command evaluates afresh.
TEST_F(MainWindowEvaluation, StopDuringASlowRunLeavesEverythingUnevaluated) {
  AddUnionMergeAndDifference();
  std::vector<PCSG *> More;
  for (int I = 0; I < 4; ++I)
    More.push_back(AddCsg("Extra" + std::to_string(I), PCSG::boDifference));
  bool RunningAtStop = false;
  std::string Shown;
  ASSERT_TRUE(Run(EvaluateAll, [&](TRVLProgressReportForm &Form) {
    RunningAtStop = Form.Running();
    Shown = Form.Label1->text().toStdString();
    Form.BitBtn2->click();
  }));
  EXPECT_TRUE(RunningAtStop);
  EXPECT_EQ("Evaluating Joined", Shown);
  for (PCSG *Csg : {Union, Merge, Difference})
    EXPECT_FALSE(Csg->Evaluated()) << Csg->Name();
  for (PCSG *Csg : More)
    EXPECT_FALSE(Csg->Evaluated()) << Csg->Name();

  ASSERT_TRUE(Run(EvaluateAll));
  for (PCSG *Csg : {Union, Merge, Difference})
    EXPECT_TRUE(Csg->Evaluated()) << Csg->Name();
  for (PCSG *Csg : More)
    EXPECT_TRUE(Csg->Evaluated()) << Csg->Name();
}

TEST_F(MainWindowEvaluation, AnEmptySceneOpensAndClosesTheWindowQuietly) {
  TEvaluationPrompts Prompts;
  for (const char *Command : {EvaluateAll, EvaluateSome}) {
    SCOPED_TRACE(Command);
    ASSERT_TRUE(Run(Command));
    EXPECT_EQ(nullptr, Form_Main->findChild<TRVLProgressReportForm *>());
  }
  EXPECT_EQ(0, Form_Main->Scene()->ChildCount());
  EXPECT_TRUE(Prompts.Shown.empty());
}

// Switching away and back during a run activates the window again: the difference still asks
// its children for their faces once.
TEST_F(MainWindowEvaluation, ASecondActivationDuringARunEvaluatesOnce) {
  auto *Counted = new TCountedBox;
  PCSG *Cut = AddCsg("Cut", PCSG::boDifference, Counted);
  bool Reactivated = false;
  ASSERT_TRUE(Run(EvaluateAll, [&](TRVLProgressReportForm &Form) {
    Reactivated = Form.Running();
    Form.FormActivate(&Form);
  }));
  EXPECT_TRUE(Reactivated);
  EXPECT_TRUE(Cut->Evaluated());
  EXPECT_EQ(1, Counted->Loads);
}

// The selected object's dialogs are read again when the command changed its evaluated state, and
// only then.
TEST_F(MainWindowEvaluation, TheSelectedObjectsDialogsReloadWhenItsStateFlipped) {
  AddUnionMergeAndDifference();
  DialogsTest::TLog Log;
  QWidget Panel;
  TRVLDialogsManager *Manager = Form_Main->RVLDialogsManager_Modeller;
  // The window's own panel comes back afterwards: later tests show real forms in it.
  QWidget *WindowPanel = Manager->DialogsParent();
  Manager->SetDialogsParent(&Panel);
  {
    DialogsTest::TTestDialog Dialog("CSG", Log);
    Dialog.SetDialogsManager(Manager);
    Dialog.SetExpanded(true);
    Manager->UpdateDialogs({&Dialog}, Difference);
    Form_Main->SelectionInfo.SetObject(Difference);
    Form_Main->SelectedObjectEvaluated = false;
    Log.clear();

    ASSERT_TRUE(Run(EvaluateSome));
    EXPECT_TRUE(Form_Main->SelectedObjectEvaluated);
    EXPECT_EQ(DialogsTest::TLog{"reload"}, Log);

    Log.clear();
    ASSERT_TRUE(Run(EvaluateAll));
    EXPECT_TRUE(Form_Main->SelectedObjectEvaluated);
    EXPECT_TRUE(Log.empty());
    Manager->UpdateDialogs({}, nullptr);
  }
  Manager->SetDialogsParent(WindowPanel);
  DialogsTest::FlushDeletes();
  Form_Main->SelectionInfo.SetObject(nullptr);
  EXPECT_TRUE(ModellerTest::FailsCheck([] { Form_Main->ReloadObjectDialogs(); },
                                       "SelectionInfo.Object != NULL", "Main"));
}

// Help > About shows the about box modally, owned by the active top-level window, and frees it.
class MainWindowAbout : public testing::Test {
protected:
  void SetUp() override {
    Shell();
    Form_Main->show();
    Form_Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Main, 30000));
  }
  void TearDown() override { Form_Main->hide(); }
};

TEST_F(MainWindowAbout, HelpAboutShowsTheAboutBoxModallyAndFreesIt) {
  QAction *About = MenuCommand("MenuItem_MainMenu_About");
  ASSERT_NE(nullptr, About);
  EXPECT_TRUE(About->isEnabled());
  EXPECT_EQ(QStringLiteral("About Tavrel3D"), Form_Main->Action("Action_About")->statusTip());
  QString Caption;
  QWidget *Owner = nullptr;
  bool Shown = false;
  QTimer::singleShot(0, Form_Main, [&] {
    auto *Box = qobject_cast<TRVLAboutBoxForm *>(QApplication::activeModalWidget());
    if (Box == nullptr)
      return;
    Shown = true;
    Caption = Box->windowTitle();
    Owner = Box->parentWidget();
    Box->BitBtn1->click();
  });
  About->trigger();
  EXPECT_TRUE(Shown);
  EXPECT_EQ(QStringLiteral("About Tavrel3D"), Caption);
  EXPECT_EQ(Form_Main, Owner);
  DialogsTest::FlushDeletes();
  EXPECT_EQ(nullptr, Form_Main->findChild<TRVLAboutBoxForm *>());
}

QString ScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

void SaveWindow(QWidget &Window, const char *Name) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  QCoreApplication::processEvents();
  const QPixmap Picture = Window.grab();
  ASSERT_FALSE(Picture.isNull());
  const QString Path = ScreenshotFolder() + "/" + Name;
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
}

// Under Xvfb, into the folder named by TAVREL_SCREENSHOT_DIR: the about box that Help > About
// shows, with its credits playing, and the evaluation window in the middle of Evaluate All.
class ScreenshotMainWindow : public MainWindowEvaluation {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || ScreenshotFolder().isEmpty())
      GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
    MainWindowEvaluation::SetUp();
    Form_Main->show();
    Form_Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Main, 30000));
  }
  void TearDown() override {
    if (IsSkipped())
      return;
    Form_Main->hide();
    MainWindowEvaluation::TearDown();
  }
};

TEST_F(ScreenshotMainWindow, AboutBoxWithItsCredits) {
  bool Saved = false;
  QTimer::singleShot(0, Form_Main, [&] {
    auto *Box = qobject_cast<TRVLAboutBoxForm *>(QApplication::activeModalWidget());
    if (Box == nullptr)
      return;
    SaveWindow(*Box, "main-about-box.png");
    Box->ShowCredits();
    SaveWindow(*Box, "main-about-box-credits.png");
    Saved = true;
    Box->BitBtn1->click();
  });
  MenuCommand("MenuItem_MainMenu_About")->trigger();
  EXPECT_TRUE(Saved);
}

TEST_F(ScreenshotMainWindow, EvaluationWindowDuringEvaluateAll) {
  AddUnionMergeAndDifference();
  bool Saved = false;
  ASSERT_TRUE(Run(EvaluateAll, [&](TRVLProgressReportForm &Form) {
    SaveWindow(Form, "main-evaluation-window.png");
    Saved = true;
  }));
  EXPECT_TRUE(Saved);
  EXPECT_TRUE(Difference->Evaluated());
}

} // namespace
} // namespace RVL
