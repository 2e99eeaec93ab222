#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLCreateObjectCommand.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace CommandsTest;

// A camera that counts the live ones, so that a test sees whether a command freed it.
class TCountedCamera : public PCamera {
public:
  TCountedCamera() : PCamera(CameraInfo()) { ++Live; }
  ~TCountedCamera() noexcept(false) override { --Live; }
  static inline int Live = 0;
};

// The creating window's handler: out of the scene when in it, back at its place otherwise.
void CreateObjectCommandDone(TRVLCreateObjectCommand *ACommand) {
  if (ACommand->Detached) {
    ACommand->Object->Interface().InsertTo(ACommand->Index, ACommand->Parent->Interface());
    ACommand->Detached = false;
  } else {
    TRVLMergeSceneCommand::DetachFromScene(ACommand->Object);
    ACommand->Object->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
}

// A camera created at the end of the scene and recorded as done.
TRVLCreateObjectCommand *Create(PScene &Scene, TRVLUndoRedoManager &Manager, const char *Name) {
  auto *Camera = new TCountedCamera;
  Camera->SetName(Name);
  const int Index = Scene.ChildCount();
  Camera->Interface().InsertTo(Index, Scene.Interface());
  auto *Command = new TRVLCreateObjectCommand;
  Command->Object = Camera;
  Command->Parent = &Scene;
  Command->Index = Index;
  Command->OnRestore = CreateObjectCommandDone;
  Command->SetDescription(std::string("Create Object ") + Name);
  Manager.PushCommand(Command);
  return Command;
}

TEST(CreateObjectCommandTest, StartsEmptyAndRestoresOnlyThroughItsHandler) {
  TRVLCreateObjectCommand Command;
  EXPECT_EQ(Command.Object, nullptr);
  EXPECT_EQ(Command.Parent, nullptr);
  EXPECT_FALSE(Command.Detached);
  EXPECT_EQ(Command.Index, -1);
  EXPECT_EQ(Command.Description(), "");
  Command.Restore();
  EXPECT_FALSE(Command.Detached);
}

TEST(CreateObjectCommandTest, AnUndoneCreationTakesItsObjectAlong) {
  PScene Scene(SceneInfo());
  {
    TRVLUndoRedoManager Manager;
    TRVLCreateObjectCommand *First = Create(Scene, Manager, "Camera_A");
    Create(Scene, Manager, "Camera_B");
    EXPECT_EQ(TCountedCamera::Live, 2);

    Manager.Undo(1);
    EXPECT_EQ(Scene.ChildCount(), 1);
    Manager.Redo(1);
    ASSERT_EQ(Scene.ChildCount(), 2);
    EXPECT_EQ(Scene.Children(1)->Name(), "Camera_B");

    // A done creation leaves its object to the scene when the history forgets it.
    Manager.Undo(1);
    EXPECT_FALSE(First->Detached);
    Manager.Clear();
    EXPECT_EQ(TCountedCamera::Live, 1);
    EXPECT_EQ(Scene.ChildCount(), 1);
  }
  EXPECT_EQ(TCountedCamera::Live, 1);
}

} // namespace
} // namespace RVL
