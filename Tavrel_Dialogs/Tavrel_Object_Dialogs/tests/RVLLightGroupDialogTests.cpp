// The "Light Group" roll-up on the offscreen platform: the global-lights switch as one undoable
// command, loading without a command, and the locked manager.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLLightGroupDialog.h"
#include "RVLLightGroupDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using TransformTest::TRecordingHost;

class LightGroupForm : public ::testing::Test {
protected:
  LightGroupForm() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Group = SceneFileTest::AddTopLevel(
        *Session->Scene(), SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Bulb"));
    Dialog = std::make_unique<TRVLLightGroupDialog>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Group);
    Box = Dialog->DialogForm()->findChild<QCheckBox *>(QStringLiteral("CheckBox_GlobalLights"));
  }
  ~LightGroupForm() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }

  std::unique_ptr<PSession> Session;
  PLightGroup *Group;
  // A manager that can be held locked, as it is while it undoes or redoes.
  struct TLockableManager : TRVLUndoRedoManager {
    bool GetLocked() const override { return Locked || TRVLUndoRedoManager::GetLocked(); }
    bool Locked = false;
  } Manager;
  std::unique_ptr<TRVLLightGroupDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
  QCheckBox *Box = nullptr;
};

// Loading groups either way sets the box and records nothing; a click is one step that undo and
// redo take back and forth, the box following through the reload.
TEST_F(LightGroupForm, ClickIsOneStepAndLoadingIsNone) {
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->text(), QStringLiteral("Global Lights"));
  for (bool Initial : {false, true}) {
    SCOPED_TRACE(Initial);
    Manager.Clear();
    Group->SetGlobalLights(Initial);
    Dialog->Reload();
    EXPECT_EQ(Box->isChecked(), Initial);
    EXPECT_FALSE(Manager.GetCanUndo());
    Host->Log.clear();
    Box->click();
    EXPECT_EQ(Group->GlobalLights(), !Initial);
    ASSERT_EQ(Manager.UndoCount(), 1);
    EXPECT_EQ(Manager.GetDescription(0), "Undo Edit LightGroup ");
    Manager.Undo(1);
    EXPECT_EQ(Group->GlobalLights(), Initial);
    EXPECT_EQ(Box->isChecked(), Initial);
    Manager.Redo(1);
    EXPECT_EQ(Group->GlobalLights(), !Initial);
    EXPECT_EQ(Box->isChecked(), !Initial);
    EXPECT_EQ(Host->Log, (TransformTest::TLog{"change Bulb", "change Bulb", "change Bulb"}));
  }
}

// Under a locked manager (while undoing or redoing) the click still sets the switch, without a
// step.
TEST_F(LightGroupForm, LockedManagerKeepsTheClickWithoutStep) {
  Group->SetGlobalLights(false);
  Dialog->Reload();
  Manager.Locked = true;
  Box->click();
  Manager.Locked = false;
  EXPECT_TRUE(Group->GlobalLights());
  EXPECT_EQ(Manager.UndoCount(), 0);
}

} // namespace
} // namespace RVL
