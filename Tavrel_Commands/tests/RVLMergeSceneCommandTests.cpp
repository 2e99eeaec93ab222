#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace CommandsTest;

template <class Collection, class List> void InsertAll(Collection &To, const List &Items) {
  for (auto *Item : Items)
    Item->Interface().InsertTo(To.Count(), To.Interface());
}

template <class List> void DetachAll(const List &Items) {
  for (auto It = Items.rbegin(); It != Items.rend(); ++It)
    (*It)->Interface().DetachFromParent();
}

// The main window's handler of a merge: moves the carried items into the current scene or out
// of it, and the frame count with them.
void MergeSceneCommandDone(PScene &Scene, TRVLMergeSceneCommand *ACommand) {
  PAttributesCollection &A = Scene.Attributes;
  if (ACommand->OwnsItems) {
    if (ACommand->NewFrameCount != ACommand->OldFrameCount)
      Scene.SetFrameCount(ACommand->NewFrameCount);
    for (PLayer *Layer : ACommand->Layers)
      Scene.LayersManager().Add(Layer);
    for (PModel *Model : ACommand->Models)
      Model->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    InsertAll(A.Pigments, ACommand->Pigments);
    InsertAll(A.Finishes, ACommand->Finishes);
  } else {
    for (auto It = ACommand->Models.rbegin(); It != ACommand->Models.rend(); ++It) {
      TRVLMergeSceneCommand::DetachFromScene(*It);
      (*It)->Interface().DetachFromParent();
    }
    DetachAll(ACommand->Pigments);
    DetachAll(ACommand->Finishes);
    for (PLayer *Layer : ACommand->Layers)
      Scene.LayersManager().Remove(Layer);
    if (ACommand->NewFrameCount != ACommand->OldFrameCount)
      Scene.SetFrameCount(ACommand->OldFrameCount);
  }
  ACommand->OwnsItems = !ACommand->OwnsItems;
}

std::vector<std::string> ModelNames(const PScene &Scene) {
  std::vector<std::string> Names;
  for (int i = 0; i < Scene.ChildCount(); ++i)
    Names.push_back(Scene.Children(i)->Name());
  return Names;
}

class MergeSceneTest : public testing::Test {
protected:
  // A merged scene with two cameras (the second on a layer), a layer without models, two
  // pigments and a finish; built as the main window builds it and merged at once.
  TRVLMergeSceneCommand *Merge(int MergedFrameCount) {
    auto Merged = std::make_unique<PScene>(SceneInfo());
    Merged->SetFrameCount(MergedFrameCount);
    PLayersManager &MergedLayers = Merged->LayersManager();
    MergedLayers.Clear();
    auto *Used = new PLayer();
    Used->SetName("Used");
    MergedLayers.Add(Used);
    Empty = new PLayer();
    Empty->SetName("Empty");
    MergedLayers.Add(Empty);
    AddCamera(*Merged, "Camera_M1");
    AddCamera(*Merged, "Camera_M2")->SetLayer(Used);
    Merged->Attributes.Pigments.Add(NewPigment("Red"));
    Merged->Attributes.Pigments.Add(NewPigment("Blue"));
    Merged->Attributes.Finishes.Add(
        TestSupport::CreateOptical<PFinish>(idFinish, "Shiny"));

    auto *Command = new TRVLMergeSceneCommand(Merged.get(), Scene.FrameCount());
    EXPECT_EQ(Merged->ChildCount(), 0);
    EXPECT_EQ(Merged->Attributes.Count(), 0);
    EXPECT_EQ(MergedLayers.Count(), 1); // the layer without models stays behind
    EXPECT_EQ(MergedLayers[0], Empty);
    Command->SetDescription("Merge Current Scene With merged.rvl");
    Command->OnRestore = [this](TRVLMergeSceneCommand *ACommand) {
      MergeSceneCommandDone(Scene, ACommand);
    };
    Command->OwnsItems = true;
    Command->Restore();
    Merged.reset();
    return Command;
  }

  std::unique_ptr<PScene> OwnedScene = std::make_unique<PScene>(SceneInfo());
  PScene &Scene = *OwnedScene;
  PLayer *Empty = nullptr;
};

TEST_F(MergeSceneTest, ItemsKeepTheirOrderAndMoveWithUndoAndRedo) {
  AddCamera(Scene, "Camera_A");
  Scene.SetFrameCount(100);
  const int LayerCount = Scene.LayersManager().Count();
  TRVLUndoRedoManager Manager;
  TRVLMergeSceneCommand *Command = Merge(150);
  EXPECT_EQ(Command->OldFrameCount, 100);
  EXPECT_EQ(Command->NewFrameCount, 150);
  ASSERT_EQ(Command->Models.size(), 2u);
  EXPECT_EQ(Command->Models[0]->Name(), "Camera_M1");
  ASSERT_EQ(Command->Pigments.size(), 2u);
  EXPECT_EQ(Command->Pigments[0]->Name(), "Red");
  EXPECT_EQ(Command->Finishes.size(), 1u);
  EXPECT_EQ(Command->Layers.size(), 1u);
  Manager.PushCommand(Command);
  EXPECT_EQ(ModelNames(Scene), (std::vector<std::string>{"Camera_A", "Camera_M1", "Camera_M2"}));
  EXPECT_EQ(Scene.FrameCount(), 150);
  EXPECT_EQ(Scene.LayersManager().Count(), LayerCount + 1);
  EXPECT_EQ(Scene.Attribute("Blue"), Command->Pigments[1]);

  Manager.Undo(1);
  EXPECT_EQ(ModelNames(Scene), (std::vector<std::string>{"Camera_A"}));
  EXPECT_EQ(Scene.FrameCount(), 100);
  EXPECT_EQ(Scene.Attributes.Count(), 0);
  EXPECT_EQ(Scene.LayersManager().Count(), LayerCount);
  EXPECT_EQ(Command->Models[1]->Scene(), nullptr);
  Manager.Redo(1);
  EXPECT_EQ(ModelNames(Scene), (std::vector<std::string>{"Camera_A", "Camera_M1", "Camera_M2"}));
  // Dropped in the done state the items stay in the scene.
  Manager.Clear();
  EXPECT_EQ(Scene.ChildCount(), 3);
  EXPECT_EQ(Scene.Attributes.Count(), 3);
}

TEST_F(MergeSceneTest, DroppedUndoneItDeletesWhatItCarries) {
  for (const bool ByClear : {false, true}) {
    SCOPED_TRACE(ByClear);
    Scene.SetFrameCount(200);
    TLog Log; // outlives the manager, which writes into it
    TRVLUndoRedoManager Manager;
    TRVLMergeSceneCommand *Command = Merge(150);
    // A smaller merged frame count leaves the current one.
    EXPECT_EQ(Command->NewFrameCount, 200);
    Manager.PushCommand(Command);
    Manager.Undo(1);
    if (ByClear)
      Manager.Clear();
    else
      Manager.PushCommand(new TRecordingCommand("next", Log));
    // LSan and ASan watch that every model, attribute and the layer went exactly once.
    EXPECT_EQ(Scene.ChildCount(), 0);
    EXPECT_EQ(Scene.FrameCount(), 200);
  }
}

TEST_F(MergeSceneTest, AnEmptySceneMergesToEmptyLists) {
  auto Merged = std::make_unique<PScene>(SceneInfo());
  const int Layers = Merged->LayersManager().Count();
  TRVLMergeSceneCommand Command(Merged.get(), 100);
  EXPECT_TRUE(Command.Models.empty());
  EXPECT_TRUE(Command.Layers.empty());
  EXPECT_TRUE(Command.Pigments.empty() && Command.Materials.empty() && Command.Media.empty());
  EXPECT_EQ(Merged->LayersManager().Count(), Layers);
  Command.Restore(); // no handler: nothing happens
  EXPECT_THROW(TRVLMergeSceneCommand(nullptr, 100), EAssertionFailed);
  EXPECT_THROW(TRVLMergeSceneCommand::DetachFromScene(nullptr), EAssertionFailed);
}

TEST_F(MergeSceneTest, AnOwnedModelThatIsInASceneIsReportedNotDeleted) {
  std::unique_ptr<TRVLMergeSceneCommand> Command(Merge(100));
  Command->Restore(); // undone: the command owns the items
  PModel *Back = Command->Models[0];
  Back->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
  const std::string Err = CaptureStderr([&] { Command.reset(); });
  EXPECT_NE(Err.find("'(*It)->Scene() == NULL'. File: RVLMergeSceneCommand"), std::string::npos);
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1);
  EXPECT_EQ(Scene.ChildCount(), 1);
}

} // namespace
} // namespace RVL
