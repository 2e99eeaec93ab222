// The evaluation window on real scenes: both scene-wide evaluations with a union, a merge and a
// difference, one model, Stop, Escape and re-activation during a run, failures and no models.

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLProgressReportForm.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Answers every prompt with OK and keeps what it was shown.
class TRecordingPrompts : public TRVLPromptService {
public:
  TRecordingPrompts() : FPrevious(SetPromptService(this)) {}
  ~TRecordingPrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &Prompt) override {
    Shown.push_back(Prompt.Text);
    return mrOk;
  }
  std::vector<std::string> Shown;

private:
  TRVLPromptService *FPrevious;
};

// A box whose faces arrive with a failure.
class TFailingBox : public PBox {
public:
  TFailingBox() : PBox(TestDoubles::ModelInfo()) { SetName("Failing"); }
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override {
    PBox::LoadFaces(Faces, Reporter, Frame);
    throw PException("RVLProgressReportFormTests", __LINE__, "no faces today");
  }
};

PCSG *AddCsg(PScene &Scene, const std::string &Name, PCSG::Boolean_Operation Operation,
             PModel *Extra = nullptr) {
  auto *Csg = AddTopLevel(Scene, CreateModel<PCSG>(idCSG, Name));
  auto *A = CreateModel<PBox>(idBox, Name + "_A");
  auto *B = CreateModel<PBox>(idBox, Name + "_B");
  B->Transform().Translation().X()->SetValue(0.5, -1);
  B->Transform().Translation().Y()->SetValue(0.25, -1);
  for (PModel *Child : {static_cast<PModel *>(A), static_cast<PModel *>(B), Extra}) {
    if (Child == nullptr)
      continue;
    Child->SetScene(&Scene);
    Csg->AddChild(Child);
  }
  Csg->SetOperation(Operation);
  return Csg;
}

// The factories go in before the session makes its scene.
struct TFactories {
  TFactories() { SceneFileTest::InstallFactories(); }
};

struct TSceneWithCsgs : TFactories {
  TSceneWithCsgs() {
    PScene &Scene = *Session.Scene();
    Union = AddCsg(Scene, "Joined", PCSG::boUnion);
    Merge = AddCsg(Scene, "Melted", PCSG::boMerge);
    Difference = AddCsg(Scene, "Cut", PCSG::boDifference);
  }
  PSession Session;
  PCSG *Union;
  PCSG *Merge;
  PCSG *Difference;
};

// Runs the window modally, with a guard that ends a run that never closes (result -1), and
// returns the modal result.
int RunModally(TRVLProgressReportForm &Form) {
  QTimer Guard;
  Guard.setSingleShot(true);
  QObject::connect(&Guard, &QTimer::timeout, &Form, [&Form] { Form.done(-1); });
  Guard.start(20000);
  return Form.exec();
}

// Queues Action to run inside the evaluation, at its first let-through of events: queued from a
// queued call, it lands behind the start of the evaluation that the window queues when shown.
void DuringTheRun(TRVLProgressReportForm &Form, std::function<void()> Action) {
  QMetaObject::invokeMethod(
      &Form, [&Form, Action] { QMetaObject::invokeMethod(&Form, Action, Qt::QueuedConnection); },
      Qt::QueuedConnection);
}

TEST(ProgressReportForm, BothSceneEvaluationsWithAndWithoutUnionsAndMerges) {
  for (bool Skip : {false, true}) {
    SCOPED_TRACE(Skip);
    TSceneWithCsgs F;
    int Result;
    {
      TRVLProgressReportForm Form(nullptr, Skip, 0, F.Session.Scene());
      EXPECT_EQ(Form.windowTitle().toStdString(), "Evaluating...");
      EXPECT_EQ(Form.BitBtn2->text().toStdString(), "Stop");
      Result = RunModally(Form);
      EXPECT_EQ(Form.BitBtn2->text().toStdString(), "OK");
      EXPECT_FALSE(Form.isVisible());
      EXPECT_FALSE(Form.Reporter().Cancel());
    }
    EXPECT_EQ(Result, mrOk);
    // The previews stay with the models after the window is gone.
    EXPECT_EQ(F.Union->Evaluated(), !Skip);
    EXPECT_EQ(F.Merge->Evaluated(), !Skip);
    EXPECT_TRUE(F.Difference->Evaluated());
  }
}

TEST(ProgressReportForm, OneModelIsEvaluatedWhateverItsOperation) {
  TSceneWithCsgs F;
  TRVLProgressReportForm Form(nullptr, 0, F.Union);
  EXPECT_EQ(RunModally(Form), mrOk);
  EXPECT_TRUE(F.Union->Evaluated());
  EXPECT_FALSE(F.Merge->Evaluated());
}

TEST(ProgressReportForm, AnEmptySceneClosesAtOnceWithOk) {
  SceneFileTest::InstallFactories();
  PSession Session;
  TRVLProgressReportForm Form(nullptr, false, 0, Session.Scene());
  EXPECT_EQ(RunModally(Form), mrOk);
  EXPECT_EQ(Form.BitBtn2->text().toStdString(), "OK");
}

TEST(ProgressReportForm, StopDuringARunCancelsAndTheWindowStillClosesWithOk) {
  TSceneWithCsgs F;
  TRVLProgressReportForm Form(nullptr, false, 0, F.Session.Scene());
  bool RunningAtStop = false;
  DuringTheRun(Form, [&] {
    RunningAtStop = Form.Running();
    Form.BitBtn2->click();
  });
  EXPECT_EQ(RunModally(Form), mrOk);
  EXPECT_TRUE(RunningAtStop);
  EXPECT_TRUE(Form.Reporter().Cancel());
  // Cancelled evaluations leave their models unevaluated.
  EXPECT_FALSE(F.Union->Evaluated());
  EXPECT_FALSE(F.Difference->Evaluated());
}

TEST(ProgressReportForm, EscapeAndTheCloseBoxNeverHideTheWindowDuringARun) {
  TSceneWithCsgs F;
  TRVLProgressReportForm Form(nullptr, false, 0, F.Session.Scene());
  bool VisibleAfterEscape = false, VisibleAfterClose = false;
  DuringTheRun(Form, [&] {
    Form.reject();
    VisibleAfterEscape = Form.isVisible();
    Form.close();
    VisibleAfterClose = Form.isVisible();
  });
  EXPECT_EQ(RunModally(Form), mrOk);
  EXPECT_TRUE(VisibleAfterEscape);
  EXPECT_TRUE(VisibleAfterClose);
  EXPECT_TRUE(F.Difference->Evaluated());
}

// A box that counts its evaluations, each of three reported steps.
class TCountingBox : public PBox {
public:
  TCountingBox() : PBox(TestDoubles::ModelInfo()) { SetName("Counting"); }
  void Evaluate(PProgressReporter &Reporter, int) override {
    ++Evaluations;
    Reporter.SetCount(3);
    for (int Step = 0; Step < 3; ++Step)
      Reporter.IncrementDoneAndNotifyProgress();
  }
  int Evaluations = 0;
};

// A second activation while the evaluation lets events through (the user switching to another
// program and back) must not evaluate again inside the running evaluation.
TEST(ProgressReportForm, ASecondActivationDuringARunEvaluatesNothingMore) {
  TCountingBox Box;
  TRVLProgressReportForm Form(nullptr, 0, &Box);
  bool Reactivated = false;
  DuringTheRun(Form, [&] {
    Reactivated = Form.Running();
    Form.FormActivate(&Form);
  });
  EXPECT_EQ(RunModally(Form), mrOk);
  EXPECT_TRUE(Reactivated);
  EXPECT_EQ(Box.Evaluations, 1);
  EXPECT_EQ(Form.ProgressBar1->maximum(), 3);
  EXPECT_EQ(Form.ProgressBar1->value(), 3);
}

TEST(ProgressReportForm, AFailingEvaluationIsShownAndTheWindowCloses) {
  SceneFileTest::InstallFactories();
  PSession Session;
  auto *Csg = AddCsg(*Session.Scene(), "Broken", PCSG::boDifference, new TFailingBox);
  TRecordingPrompts Prompts;
  TRVLProgressReportForm Form(nullptr, false, 0, Session.Scene());
  EXPECT_EQ(RunModally(Form), mrOk);
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_NE(Prompts.Shown[0].find("no faces today"), std::string::npos);
  EXPECT_FALSE(Csg->Evaluated());
  EXPECT_FALSE(Form.Running());
}

TEST(ProgressReportForm, NullTargetsFailTheirChecks) {
  try {
    TRVLProgressReportForm Form(nullptr, 0, nullptr);
    FAIL();
  } catch (const EAssertionFailed &Error) {
    EXPECT_NE(std::string(Error.what()).find("'Model != NULL'"), std::string::npos);
  }
  try {
    TRVLProgressReportForm Form(nullptr, true, 0, nullptr);
    FAIL();
  } catch (const EAssertionFailed &Error) {
    EXPECT_NE(std::string(Error.what()).find("'Scene != NULL'"), std::string::npos);
  }
}

} // namespace
} // namespace RVL
