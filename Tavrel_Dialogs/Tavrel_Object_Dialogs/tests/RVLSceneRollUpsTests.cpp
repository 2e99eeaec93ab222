// The scene's "Frame Count" and "Handness" roll-ups on the offscreen platform, and the scans of
// the highest keyed frame.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLSceneFrameCountDialog.h"
#include "RVLSceneHandnessDialog.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

class SceneRollUps : public ::testing::Test {
protected:
  SceneRollUps() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Scene = Session->Scene();
    Scene->SetName("World");
    Scene->SetFrameCount(100);
  }
  ~SceneRollUps() noexcept override {
    Frames.reset();
    Hands.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  template <class T>
  T *Open(std::unique_ptr<TRVLCustomObjectDialog> &Dialog, TRVLCustomObjectDialog *Made) {
    Dialog.reset(Made);
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Scene);
    return static_cast<T *>(Dialog->DialogForm());
  }
  static void Type(TRVLEdit *Edit, const QString &Text) {
    Edit->setText(Text);
    Edit->ValidateInput();
  }

  std::unique_ptr<PSession> Session;
  PScene *Scene;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLCustomObjectDialog> Frames, Hands;
  std::unique_ptr<TRecordingHost> Host;
};

// The typed count is truncated, raised above the highest key and held within 10..10000; the
// same count again is no step; lowering it below the frame on edition moves that frame.
TEST_F(SceneRollUps, FrameCountRule) {
  auto *Form = Open<TRVLSceneFrameCountDialogForm>(Frames, new TRVLSceneFrameCountDialog);
  const struct {
    const char *Typed;
    int Count;
  } Cases[] = {{"5", 10}, {"25.7", 25}, {"2000", 2000}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Type(Form->RVLEdit_FrameCount, QString::fromLatin1(Case.Typed));
    EXPECT_EQ(Scene->FrameCount(), Case.Count);
    EXPECT_EQ(Form->RVLEdit_FrameCount->Value(), Case.Count);
  }
  EXPECT_EQ(Manager.UndoCount(), 3);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Scene ");
  Type(Form->RVLEdit_FrameCount, QStringLiteral("2000"));
  EXPECT_EQ(Manager.UndoCount(), 3);
  Host->Log.clear();
  Manager.Undo(1);
  EXPECT_EQ(Scene->FrameCount(), 25);
  EXPECT_EQ(Form->RVLEdit_FrameCount->Value(), 25);
  EXPECT_EQ(Host->Log, (TLog{"change World"}));

  // Keys up to frame 120, nested three levels down.
  auto *Outer =
      SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<PCSG>(idCSG, "Outer"));
  auto *Middle = SceneFileTest::CreateModel<PCSG>(idCSG, "Middle");
  Middle->Interface().InsertTo(0, Outer->Interface());
  auto *Ball = SceneFileTest::CreateModel<PSphere>(idSphere, "Ball");
  Ball->Interface().InsertTo(0, Middle->Interface());
  std::vector<PParameter *> Scratch;
  EXPECT_EQ(TRVLSceneFrameCountDialog::GetObjectHighestFrame(Outer, Scratch), 0);
  AnimateParameter(Ball->Radius(), {{0, 1}, {120, 2}});
  EXPECT_EQ(TRVLSceneFrameCountDialog::GetObjectHighestFrame(Outer, Scratch), 120);
  EXPECT_TRUE(Scratch.empty());
  EXPECT_EQ(TRVLSceneFrameCountDialog::GetSceneHighestFrame(Scene), 120);
  Scene->SetFrameCount(200);
  Scene->SetFrameOnEdition(150);
  Type(Form->RVLEdit_FrameCount, QStringLiteral("50"));
  EXPECT_EQ(Scene->FrameCount(), 121);
  EXPECT_EQ(Scene->FrameOnEdition(), 120);
}

// A click on the other button is one step, on the checked one none; loading checks without a
// step; undo checks the old button again.
TEST_F(SceneRollUps, Handedness) {
  Scene->SetHandness(PScene::shLeftHanded);
  auto *Form = Open<TRVLSceneHandnessDialogForm>(Hands, new TRVLSceneHandnessDialog);
  EXPECT_TRUE(Form->RadioButton_LeftHanded->isChecked());
  EXPECT_EQ(Manager.UndoCount(), 0);
  Form->RadioButton_LeftHanded->click();
  EXPECT_EQ(Manager.UndoCount(), 0);
  Host->Log.clear();
  Form->RadioButton_RightHanded->click();
  EXPECT_EQ(Scene->Handness(), PScene::shRightHanded);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Scene ");
  EXPECT_EQ(Host->Log, (TLog{"change World redraw"}));
  Manager.Undo(1);
  EXPECT_EQ(Scene->Handness(), PScene::shLeftHanded);
  EXPECT_TRUE(Form->RadioButton_LeftHanded->isChecked());
  Manager.Redo(1);
  EXPECT_TRUE(Form->RadioButton_RightHanded->isChecked());
}

} // namespace
} // namespace RVL
