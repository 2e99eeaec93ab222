// The "Blob Dialog" and "CSG Dialog" roll-ups on the offscreen platform, with the kernel's real
// evaluations inside the real modal progress window: every edit with its command and notice,
// evaluation finished, stopped (from a timer, inside the window), undone and redone, and the
// previews of a CSG that holds the blob.

#include "RVLTransformDialogsTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "RVLBlobDialog.h"
#include "RVLBlobDialogForm.h"
#include "RVLCSGDialog.h"
#include "RVLCSGDialogForm.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLProgressReportForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace RVL {
namespace {

using TransformTest::TLog;
using TransformTest::TRecordingHost;

void CommitBlobCsgField(TRVLSpinEdit *Field, const QString &Text) {
  auto *Edit = Field->EditPart();
  Edit->selectAll();
  QTest::keyClicks(Edit, Text);
  QTest::keyClick(Edit, Qt::Key_Return);
}

// Runs Click; when it opens the evaluation window, Stop is pressed from a timer as soon as the
// evaluation lets events through (when asked). Returns whether a window ran.
bool RunBlobCsgEvaluation(const std::function<void()> &Click, bool Stop) {
  bool Ran = false;
  QMetaObject::invokeMethod(
      qApp,
      [&Ran, Stop] {
        for (QWidget *Window : QApplication::topLevelWidgets()) {
          auto *Form = qobject_cast<TRVLProgressReportForm *>(Window);
          if (Form == nullptr || !Form->isVisible())
            continue;
          Ran = true;
          QTimer::singleShot(TestSupport::GenerousMilliseconds, Form, [Form] { Form->done(-1); });
          if (Stop)
            QTimer::singleShot(0, Form, [Form] { Form->BitBtn2->click(); });
        }
      },
      Qt::QueuedConnection);
  Click();
  QCoreApplication::processEvents();
  return Ran;
}

class BlobCsgForms : public ::testing::Test {
protected:
  BlobCsgForms() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    PScene &Scene = *Session->Scene();
    Scene.SetFrameCount(30);
    // A CSG holding a blob of two components and a box.
    Holder = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PCSG>(idCSG, "Holder"));
    Drop = SceneFileTest::CreateModel<PBlob>(idBlob, "Drop");
    Drop->SetScene(&Scene);
    Holder->AddChild(Drop);
    for (const char *Name : {"Ball", "Bead"}) {
      auto *Component =
          SceneFileTest::CreateModel<PSphericalBlobComponent>(idSphericalBlobComponent, Name);
      Component->SetScene(&Scene);
      Drop->AddChild(Component);
    }
    auto *Box = SceneFileTest::CreateModel<PBox>(idBox, "Brick");
    Box->SetScene(&Scene);
    Holder->AddChild(Box);
  }
  ~BlobCsgForms() noexcept override {
    BlobDialog.reset();
    CsgDialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  TRVLBlobDialogForm &EditBlob() {
    BlobDialog = std::make_unique<TRVLBlobDialog>();
    Host = std::make_unique<TRecordingHost>(*BlobDialog);
    Host->Frame = 3;
    BlobDialog->UndoRedoManager = &Manager;
    BlobDialog->SetExpanded(true);
    BlobDialog->SetEditionTarget(Drop);
    return *static_cast<TRVLBlobDialogForm *>(BlobDialog->DialogForm());
  }
  TRVLCSGDialogForm &EditCsg() {
    CsgDialog = std::make_unique<TRVLCSGDialog>();
    Host = std::make_unique<TRecordingHost>(*CsgDialog);
    Host->Frame = 3;
    CsgDialog->OnChange = [this](TRVLCustomDialog *, PObject *Object, ChangeTypes Types,
                                 bool RedrawNeeded) {
      Host->Log.push_back("change " + Object->Name() + (Types.Contains(ctFlags) ? " {1}" : "") +
                          (RedrawNeeded ? " redraw" : " quiet"));
    };
    CsgDialog->UndoRedoManager = &Manager;
    CsgDialog->SetExpanded(true);
    CsgDialog->SetEditionTarget(Holder);
    return *static_cast<TRVLCSGDialogForm *>(CsgDialog->DialogForm());
  }
  void EvaluateBoth() {
    PProgressReporter Reporter;
    Drop->Evaluate(Reporter, 0);
    Holder->Evaluate(Reporter, 0);
    ASSERT_TRUE(Drop->Evaluated());
    ASSERT_TRUE(Holder->Evaluated());
  }

  std::unique_ptr<PSession> Session;
  PCSG *Holder = nullptr;
  PBlob *Drop = nullptr;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLBlobDialog> BlobDialog;
  std::unique_ptr<TRVLCSGDialog> CsgDialog;
  std::unique_ptr<TRecordingHost> Host;
};

// Threshold and grid resolution drop the blob's preview and the CSG's built from it, whether or
// not the blob itself held a mesh (a blob without one used to leave the CSG's stale preview).
TEST_F(BlobCsgForms, ThresholdAndResolutionDropEveryPreviewBuiltFromTheBlob) {
  struct TRow {
    const char *Field;
    bool BlobEvaluated;
    const char *Typed;
    TLog Notices;
  };
  const TRow Rows[] = {
      {"RVLSpinEdit_Threshold", true, "0.5", {"change Drop redraw", "change Drop redraw"}},
      {"RVLSpinEdit_Threshold", false, "0.25", {"change Drop redraw", "change Drop"}},
      {"RVLSpinEdit_GridResolution", true, "7", {"change Drop redraw"}},
      {"RVLSpinEdit_GridResolution", false, "2", {"change Drop"}},
  };
  TRVLBlobDialogForm &Form = EditBlob();
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(std::string(Row.Field) + (Row.BlobEvaluated ? " evaluated" : ""));
    EvaluateBoth();
    if (!Row.BlobEvaluated)
      Drop->Unevaluate();
    BlobDialog->Reload();
    EXPECT_EQ(Form.CheckBox_Evaluate->isChecked(), Row.BlobEvaluated);
    Host->Log.clear();
    Manager.Clear();
    CommitBlobCsgField(Form.findChild<TRVLSpinEdit *>(QString::fromLatin1(Row.Field)),
                       QString::fromLatin1(Row.Typed));
    EXPECT_FALSE(Drop->Evaluated());
    EXPECT_FALSE(Holder->Evaluated());
    EXPECT_FALSE(Form.CheckBox_Evaluate->isChecked());
    EXPECT_EQ(Host->Log, Row.Notices);
    ASSERT_EQ(Manager.UndoCount(), 1);
    EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Drop");
  }
  EXPECT_DOUBLE_EQ(Drop->Threshold().Value(3), 0.25);
  EXPECT_FLOAT_EQ(Drop->GridResolution(), 2.0f);
  // Undo of each brings the old value back and drops the CSG's preview again.
  EvaluateBoth();
  Manager.Undo(1);
  EXPECT_FLOAT_EQ(Drop->GridResolution(), 7.0f);
  EXPECT_FALSE(Holder->Evaluated());
  EXPECT_EQ(Form.RVLSpinEdit_GridResolution->GetValue(), 7.0);
}

// A threshold edit at a frame of an animated threshold without a key creates the key there; undo
// takes it out again, both with a key-count notice.
TEST_F(BlobCsgForms, AnimatedThresholdGetsAKeyThatUndoRemoves) {
  TransformTest::AnimateParameter(Drop->Threshold(), {{0, 1.0}, {10, 2.0}});
  TRVLBlobDialogForm &Form = EditBlob();
  Host->NameTrack(Drop->Threshold(), "threshold");
  Host->Log.clear();
  CommitBlobCsgField(Form.RVLSpinEdit_Threshold, "5");
  EXPECT_TRUE(Drop->Threshold().Track()->Sequence()->HasKey(3));
  EXPECT_EQ(Host->Log, (TLog{"change Drop redraw", "keycount Drop threshold", "change Drop"}));
  Host->Log.clear();
  Manager.Undo(1);
  EXPECT_FALSE(Drop->Threshold().Track()->Sequence()->HasKey(3));
  EXPECT_EQ(Host->Log, (TLog{"change Drop redraw", "keycount Drop threshold"}));
}

// Sturm and hierarchy: one quiet step each, undone and redone with the box following.
TEST_F(BlobCsgForms, BlobFlagsAreQuietSteps) {
  TRVLBlobDialogForm &Form = EditBlob();
  struct TRow {
    QCheckBox *Box;
    std::function<bool()> Get;
  };
  const TRow Rows[] = {{Form.CheckBox_Sturm, [&] { return Drop->Sturm(); }},
                       {Form.CheckBox_Hierarchy, [&] { return Drop->Hierarchy(); }}};
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Box->text().toStdString());
    Host->Log.clear();
    const bool Before = Row.Get();
    Row.Box->click();
    EXPECT_EQ(Row.Get(), !Before);
    Manager.Undo(1);
    EXPECT_EQ(Row.Get(), Before);
    EXPECT_EQ(Row.Box->isChecked(), Before);
    Manager.Redo(1);
    EXPECT_EQ(Row.Box->isChecked(), !Before);
    EXPECT_EQ(Host->Log, (TLog{"change Drop", "change Drop", "change Drop"}));
  }
}

// "Evaluate" runs the kernel's evaluation in the progress window: a stopped run leaves nothing
// (no step, no notice, box clear); a finished one is a step whose undo drops the mesh and whose
// redo evaluates again in the window; unchecking drops the mesh as a step of its own.
TEST_F(BlobCsgForms, BlobEvaluationStoppedFinishedUndoneRedone) {
  TRVLBlobDialogForm &Form = EditBlob();
  Host->Log.clear();
  EXPECT_TRUE(RunBlobCsgEvaluation([&] { Form.CheckBox_Evaluate->click(); }, true));
  EXPECT_FALSE(Drop->Evaluated());
  EXPECT_FALSE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_EQ(Manager.UndoCount(), 0);
  EXPECT_TRUE(Host->Log.empty());

  EXPECT_TRUE(RunBlobCsgEvaluation([&] { Form.CheckBox_Evaluate->click(); }, false));
  EXPECT_TRUE(Drop->Evaluated());
  EXPECT_TRUE(Form.CheckBox_Evaluate->isChecked());
  ASSERT_EQ(Manager.UndoCount(), 1);
  Manager.Undo(1);
  EXPECT_FALSE(Drop->Evaluated());
  EXPECT_FALSE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_TRUE(RunBlobCsgEvaluation([&] { Manager.Redo(1); }, false));
  EXPECT_TRUE(Drop->Evaluated());
  EXPECT_TRUE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_EQ(Host->Log, (TLog{"change Drop redraw", "change Drop redraw", "change Drop redraw"}));

  Form.CheckBox_Evaluate->click();
  EXPECT_FALSE(Drop->Evaluated());
  EXPECT_EQ(Manager.UndoCount(), 2);
}

// The operation list and its options: each operation shows its entry and enables its options;
// changing it on an evaluated object drops the mesh and asks for a redraw with flags, on one
// without a mesh only flags; undo restores the operation, with flags and a redraw.
TEST_F(BlobCsgForms, OperationChangesWithTheirOptionsAndNotices) {
  struct TRow {
    PCSG::Boolean_Operation Operation;
    const char *Text;
    bool Split, Cutaway;
  };
  const TRow Rows[] = {{PCSG::boUnion, "Union", true, false},
                       {PCSG::boMerge, "Merge", false, false},
                       {PCSG::boDifference, "Difference", false, true},
                       {PCSG::boIntersection, "Intersection", false, true}};
  TRVLCSGDialogForm &Form = EditCsg();
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Text);
    Holder->SetOperation(Row.Operation);
    CsgDialog->Reload();
    EXPECT_EQ(Form.ComboBox_Operation->currentText().toStdString(), Row.Text);
    EXPECT_EQ(Form.CheckBox_SplitUnion->isEnabled(), Row.Split);
    EXPECT_EQ(Form.CheckBox_CutawayTextures->isEnabled(), Row.Cutaway);
  }
  EXPECT_EQ(Manager.UndoCount(), 0);
  EvaluateBoth();
  CsgDialog->Reload();
  Host->Log.clear();
  Form.ComboBox_Operation->setCurrentIndex(0);
  EXPECT_EQ(Holder->Operation(), PCSG::boDifference);
  EXPECT_FALSE(Holder->Evaluated());
  EXPECT_FALSE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_TRUE(Form.CheckBox_CutawayTextures->isEnabled());
  Form.ComboBox_Operation->setCurrentIndex(2);
  ASSERT_EQ(Manager.UndoCount(), 2);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit CSG");
  Manager.Undo(2);
  EXPECT_EQ(Holder->Operation(), PCSG::boIntersection);
  EXPECT_EQ(Form.ComboBox_Operation->currentIndex(), 1);
  EXPECT_EQ(Host->Log, (TLog{"change Holder {1} redraw", "change Holder {1} quiet",
                             "change Holder {1} redraw", "change Holder {1} redraw"}));
}

// The options are quiet steps; the CSG's evaluation behaves as the blob's: stopped leaves
// nothing, finished is a step that undo drops and redo evaluates again.
TEST_F(BlobCsgForms, CsgOptionsAndEvaluation) {
  Holder->SetOperation(PCSG::boUnion);
  TRVLCSGDialogForm &Form = EditCsg();
  Host->Log.clear();
  const bool Split = Holder->SplitUnion();
  const bool Cutaway = Holder->CutawayTextures();
  Form.CheckBox_SplitUnion->click();
  EXPECT_EQ(Holder->SplitUnion(), !Split);
  Holder->SetOperation(PCSG::boDifference);
  CsgDialog->Reload();
  Form.CheckBox_CutawayTextures->click();
  EXPECT_EQ(Holder->CutawayTextures(), !Cutaway);
  Manager.Undo(2);
  EXPECT_EQ(Holder->SplitUnion(), Split);
  EXPECT_EQ(Holder->CutawayTextures(), Cutaway);
  EXPECT_EQ(Form.CheckBox_CutawayTextures->isChecked(), Cutaway);
  EXPECT_EQ(Host->Log, (TLog(4, "change Holder quiet")));

  Manager.Clear();
  Host->Log.clear();
  EXPECT_TRUE(RunBlobCsgEvaluation([&] { Form.CheckBox_Evaluate->click(); }, true));
  EXPECT_FALSE(Holder->Evaluated());
  EXPECT_FALSE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_EQ(Manager.UndoCount(), 0);
  EXPECT_TRUE(Host->Log.empty());
  EXPECT_TRUE(RunBlobCsgEvaluation([&] { Form.CheckBox_Evaluate->click(); }, false));
  EXPECT_TRUE(Holder->Evaluated());
  Manager.Undo(1);
  EXPECT_FALSE(Holder->Evaluated());
  EXPECT_FALSE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_TRUE(RunBlobCsgEvaluation([&] { Manager.Redo(1); }, false));
  EXPECT_TRUE(Holder->Evaluated());
  EXPECT_TRUE(Form.CheckBox_Evaluate->isChecked());
  EXPECT_EQ(Host->Log,
            (TLog{"change Holder redraw", "change Holder redraw", "change Holder redraw"}));
}

} // namespace
} // namespace RVL
