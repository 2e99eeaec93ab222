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
    Merged->Attributes.Finishes.Add(TestSupport::CreateOptical<PFinish>(idFinish, "Shiny"));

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

// The main window takes many models out of the scene at once in three ways: the delete (or cut)
// of a union of thousands of boxes, the undo of its paste, and the undo of a merge of a scene
// of thousands of top-level boxes; each taken out as DetachFromScene does, and deleted when the
// command goes. The scene's indexes let go of them in work that grows with their number, never
// with its square (counted, not timed: taken one by one from a list, two thousand boxes moved
// the others two million times).
TEST(DetachFromSceneTest, ManyModelsLeaveTheSceneInLinearWork) {
  constexpr int Count = 2000;
  auto Info = [](const char *Name) {
    PObjectInterfaceInfoInitStruct Init;
    Init.DefaultName = Name;
    Init.Caption = Name;
    return PObjectInterfaceInfo(Init);
  };
  static const PObjectInterfaceInfo BoxInfo = Info("Box");
  static const PObjectInterfaceInfo UnionInfo = Info("Union");
  // Names a new box or union as the main window does, and inserts it into Parent, which is in
  // Scene.
  auto Place = [](PScene &Scene, PObject &Parent, bool Union) {
    std::unique_ptr<PModel> Made(Union ? static_cast<PModel *>(new PCSG(UnionInfo))
                                       : new PBox(BoxInfo));
    Made->SetName(Scene.IdentifiersList().MakeUniqueValidIdentifier(
        Made->Interface().Info().DefaultName, true));
    Made->Interface().SetScene(&Scene);
    Made->Interface().InsertTo(Parent.Interface().ChildCount(), Parent.Interface());
    return Made.release();
  };
  struct Case {
    const char *Name;
    // Takes the models out of Scene, as the command's handler does.
    std::function<void(PScene &Scene)> TakeOut;
  };
  const Case Cases[] = {
      {"delete of a union",
       [&Place](PScene &Scene) {
         PModel *Union = Place(Scene, Scene, true);
         for (int i = 0; i < Count; ++i)
           Place(Scene, *Union, false);
         const std::size_t Before = Scene.IndexSteps();
         Union->Interface().DetachFromParent();
         TRVLMergeSceneCommand::DetachFromScene(Union);
         delete Union;
         EXPECT_LE(Scene.IndexSteps() - Before, static_cast<std::size_t>(20 * Count));
       }},
      {"undo of a paste",
       [&Place](PScene &Scene) {
         PModel *Union = Place(Scene, Scene, true);
         for (int i = 0; i < Count; ++i)
           Place(Scene, *Union, false);
         const std::size_t Before = Scene.IndexSteps();
         TRVLMergeSceneCommand::DetachFromScene(Union);
         Union->Interface().DetachFromParent();
         delete Union;
         EXPECT_LE(Scene.IndexSteps() - Before, static_cast<std::size_t>(20 * Count));
       }},
      {"undo of a merge", [&Place](PScene &Scene) {
         auto Merged = std::make_unique<PScene>(SceneInfo());
         for (int i = 0; i < Count; ++i)
           Place(*Merged, *Merged, false);
         const std::size_t Before = Merged->IndexSteps();
         TRVLMergeSceneCommand Command(Merged.get(), 100);
         EXPECT_LE(Merged->IndexSteps() - Before, static_cast<std::size_t>(20 * Count));
         ASSERT_EQ(Command.Models.size(), static_cast<std::size_t>(Count));
         for (PModel *Model : Command.Models)
           Model->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
         const std::size_t Merging = Scene.IndexSteps();
         for (auto It = Command.Models.rbegin(); It != Command.Models.rend(); ++It) {
           TRVLMergeSceneCommand::DetachFromScene(*It);
           (*It)->Interface().DetachFromParent();
         }
         EXPECT_LE(Scene.IndexSteps() - Merging, static_cast<std::size_t>(20 * Count));
         Command.OwnsItems = true;
       }}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    PScene Scene(SceneInfo());
    C.TakeOut(Scene);
    EXPECT_EQ(Scene.ChildCount(), 0);
    EXPECT_EQ(Scene.Solids().Count() + Scene.CSGs().Count(), 0);
    EXPECT_TRUE(Scene.IdentifiersList().Identifiers().empty());
  }
}

} // namespace
} // namespace RVL
