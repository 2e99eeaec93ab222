/*
 * Checks the commands that rename an object or attribute, edit the layer list and edit the render
 * camera. They work by exchange: a restore swaps what the command holds with what is live, so the
 * same step undoes and redoes. The layer and camera commands record the earlier state in their
 * constructors and must be built before the edit, while the rename takes the old name through its
 * Name field. Layers and keys that are out of use belong to the command, and the tests drop it in
 * different states to see what it deletes, keeps or reports on stderr.
 */
#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLEditRenderCameraCommand.h"
#include "Tavrel_Commands/RVLRenameCommands.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLEditLayersCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace RVL {
namespace {

using namespace CommandsTest;

// The main window's handler of a rename: swaps the object's caption with the command's name.
void RenameObjectCommandDone(TRVLRenameModelCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(ACommand->Object != nullptr, "ACommand->Object != NULL");
  // Saved first, because SetCaption overwrites it. On the first undo the caption is Camera_B and
  // Name is Camera_A; afterwards they have changed places, ready for the redo.
  const std::string Current = ACommand->Object->Interface().Caption();
  ACommand->Object->Interface().SetCaption(ACommand->Name);
  ACommand->Name = Current;
}

// The main window's rename: the command is pushed without Restore, then the caption is set.
void RenameObject(TRVLUndoRedoManager &Manager, PObject *AObject, const std::string &NewName) {
  auto *Command = new TRVLRenameModelCommand();
  Command->Object = AObject;
  // Name must take the old caption before SetCaption runs below; otherwise both sides of the swap
  // would be equal and an undo would change nothing.
  Command->Name = AObject->Interface().Caption();
  Command->OnRestore = RenameObjectCommandDone;
  Command->SetDescription("Rename Object " + Command->Name + " as " + NewName);
  Manager.PushCommand(Command);
  AObject->Interface().SetCaption(NewName);
}

TEST(RenameCommandTest, EveryRestoreSwapsTheOldAndTheNewName) {
  PScene Scene(SceneInfo());
  PCamera *Camera = AddCamera(Scene, "Camera_A");
  TRVLUndoRedoManager Manager;
  RenameObject(Manager, Camera, "Camera_B");
  EXPECT_EQ(Manager.GetDescription(0), "Undo Rename Object Camera_A as Camera_B");
  EXPECT_EQ(Camera->Name(), "Camera_B");
  Manager.Undo(1);
  EXPECT_EQ(Camera->Name(), "Camera_A");
  Manager.Redo(1);
  EXPECT_EQ(Camera->Name(), "Camera_B");
  Manager.Undo(1);
  EXPECT_EQ(Camera->Name(), "Camera_A");

  // The attribute's rename goes through the material editor's handler in the same way.
  PPigment *Pigment = NewPigment("Red");
  Scene.Attributes.Pigments.Add(Pigment);
  auto *Command = new TRVLRenameCustomOpticalAttributeCommand();
  Command->CustomOpticalAttribute = Pigment;
  Command->Name = Pigment->Name();
  Command->OnRestore = [](TRVLRenameCustomOpticalAttributeCommand *ACommand) {
    const std::string Current = ACommand->CustomOpticalAttribute->Name();
    ACommand->CustomOpticalAttribute->SetName(ACommand->Name);
    ACommand->Name = Current;
    // Needs the attribute to have a parent, which the Add call above has given it.
    ACommand->CustomOpticalAttribute->Parent()->Interface().Unevaluate();
  };
  Command->SetDescription("Rename Attribute Red as Crimson");
  Manager.PushCommand(Command);
  Pigment->SetName("Crimson");
  Manager.Undo(1);
  EXPECT_EQ(Pigment->Name(), "Red");
  // The lookup by name has to follow the rename, not just the pigment's own Name().
  EXPECT_EQ(Scene.Attribute("Red"), Pigment);
  Manager.Redo(1);
  EXPECT_EQ(Scene.Attribute("Crimson"), Pigment);
  Manager.Clear();
}

// A layer that counts its destruction.
class TCountedLayer : public PLayer {
public:
  explicit TCountedLayer(const std::string &Name) { SetName(Name); }
  ~TCountedLayer() noexcept(false) override { ++Dead; }
  static inline int Dead = 0;
};

class EditLayersTest : public testing::Test {
protected:
  EditLayersTest() {
    TCountedLayer::Dead = 0;
    // Starts from an empty list, so First and Second are at indexes 0 and 1.
    Layers.Clear();
    First = new TCountedLayer("First");
    Second = new TCountedLayer("Second");
    Second->Color.SetRed(0.5f);
    Second->SetLocked(true);
    Layers.Add(First);
    Layers.Add(Second);
  }
  // The dialog's edit: the second layer goes, a third comes.
  TRVLEditLayersCommand *Edit() {
    // The constructor records First and Second, so it comes before the changes. Remove takes
    // Second out of the list without deleting it; from then on the command is responsible for it.
    auto *Command = new TRVLEditLayersCommand(&Layers);
    Layers.Remove(Second);
    Third = new TCountedLayer("Third");
    Layers.Add(Third);
    return Command;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> Result;
    for (int i = 0; i < Layers.Count(); ++i)
      Result.push_back(Layers[i]->Name());
    return Result;
  }

  // Held by pointer: the kernel's destructors may throw, a fixture's may not.
  std::unique_ptr<PLayersManager> OwnedLayers = std::make_unique<PLayersManager>();
  PLayersManager &Layers = *OwnedLayers;
  TCountedLayer *First, *Second, *Third = nullptr;
};

TEST_F(EditLayersTest, RestoreExchangesTheListAndTheCommandOwnsWhatIsOut) {
  TRVLUndoRedoManager Manager;
  Manager.SetBufferLimit(8);
  TRVLEditLayersCommand *Command = Edit();
  EXPECT_EQ(Command->Description(), "Edit Scene Layers");
  // Red 0.5 gives 0.5 * 255 = 127.5, stored as 127 in the low byte. The undo therefore brings back
  // 127 / 255, about 0.498, and not the 0.5 that was set.
  EXPECT_EQ(Command->Colors[1], 127u);
  int Done = 0;
  Command->OnRestore = [&](TRVLEditLayersCommand *) { ++Done; };
  Manager.PushCommand(Command);
  Manager.Undo(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(Layers[1], Second);
  EXPECT_TRUE(Second->Locked());
  EXPECT_FLOAT_EQ(Second->Color.Red(), 127 / 255.0f);
  Manager.Redo(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Third"}));
  EXPECT_EQ(Done, 2);
  // Second and Third have each been out of the list once, and neither was deleted while the
  // command could still bring it back.
  EXPECT_EQ(TCountedLayer::Dead, 0);
  // Trimmed out of the undo buffer in its done state: the removed second layer goes.
  for (int i = 0; i < 8; ++i)
    Manager.PushCommand(new TRVLEditLayersCommand(&Layers));
  EXPECT_EQ(TCountedLayer::Dead, 1);
}

TEST_F(EditLayersTest, DroppedFromTheRedoBufferItDeletesTheAddedLayer) {
  // After the undo, Third is the layer outside the list, so it dies with the command. The list is
  // First and Second again, which lets the second round start from the same state with a new
  // Third.
  for (const bool ByClear : {false, true}) {
    SCOPED_TRACE(ByClear);
    TCountedLayer::Dead = 0;
    TRVLUndoRedoManager Manager;
    Manager.PushCommand(Edit());
    Manager.Undo(1);
    if (ByClear)
      Manager.Clear();
    else
      Manager.PushCommand(new TRVLEditLayersCommand(&Layers));
    EXPECT_EQ(TCountedLayer::Dead, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
  }
  EXPECT_THROW(TRVLEditLayersCommand(nullptr), EAssertionFailed);
}

TEST_F(EditLayersTest, AHeldLayerWithAModelInTheSceneIsReportedNotDeleted) {
  PScene Scene(SceneInfo());
  PCamera *Camera = AddCamera(Scene, "Camera_A");
  auto Command = std::unique_ptr<TRVLEditLayersCommand>(Edit());
  Camera->SetLayer(Second);
  const std::string Err = CaptureStderr([&] { Command.reset(); });
  // The line number is taken from the message itself, from its last space to the end, so the
  // comparison covers the whole text without fixing that number.
  EXPECT_EQ(Err, "Debug Assertion Failed: 'MyLayer->HasAnyModelInScene() == false'. File: "
                 "RVLEditLayersCommand. Line: " +
                     Err.substr(Err.rfind(' ') + 1));
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1);
  EXPECT_EQ(TCountedLayer::Dead, 0);
  // The command kept the layer alive and the list no longer holds it, so the test has to delete
  // it, after the camera has let go of it.
  Camera->SetLayer(nullptr);
  delete Second;
}

// The render camera with its translation X animated by one key at frame 0.
class EditRenderCameraTest : public testing::Test {
protected:
  // Camera is created in the initializer list, which works because OwnedScene and Scene are
  // declared before it.
  EditRenderCameraTest() : Camera(AddCamera(Scene, "Camera_A")) {
    auto *Track = new PFloatTrack(Info());
    X().SetTrack(Track);
    Sequence = new PFloatSequence();
    Track->SetSequence(Sequence);
    // Comes after the track and sequence are attached, so that the value is stored as a key in
    // Sequence.
    X().SetValue(1, 0);
    Scene.SetRenderCamera(Camera);
  }
  static const PTrackInterfaceInfo &Info() {
    static const PTrackInterfaceInfo Info(
        PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
    return Info;
  }
  PFloatParameter &X() { return *Camera->Transform().Translation().X(); }

  std::unique_ptr<PScene> OwnedScene = std::make_unique<PScene>(SceneInfo());
  PScene &Scene = *OwnedScene;
  PCamera *Camera;
  PFloatSequence *Sequence;
};

TEST_F(EditRenderCameraTest, CreatedKeysGoOutAndComeBackAsTheSameObjects) {
  TRVLUndoRedoManager Manager;
  // Built while frame 5 has no key, so the undo has to take out the key that the edit creates
  // there.
  auto *Command = new TRVLEditRenderCameraCommand(Camera, 5);
  EXPECT_EQ(Command->Description(), "Edit Render Camera (Camera_A)");
  int Done = 0;
  Command->OnRestore = [&](TRVLEditRenderCameraCommand *ACommand) {
    EXPECT_EQ(ACommand->Camera, Scene.RenderCamera());
    ++Done;
  };
  X().SetValue(7, 5);
  Camera->Fovx().SetValue(40, 5); // not animated: a plain value
  PKey *Created = Sequence->GetKey(5);
  ASSERT_NE(Created, nullptr);
  Manager.PushCommand(Command);
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_TRUE(Command->TranslationX.OwnsKey);
  // With the key at 5 gone, the key at frame 0 supplies the value 1.
  EXPECT_DOUBLE_EQ(X().Value(5), 1);
  EXPECT_NE(Camera->Fovx().Value(5), 40);
  Manager.Redo(1);
  // A pointer comparison: the redo puts back the very key that was taken out, not a new one with
  // the same value.
  EXPECT_EQ(Sequence->GetKey(5), Created);
  EXPECT_DOUBLE_EQ(X().Value(5), 7);
  EXPECT_DOUBLE_EQ(Camera->Fovx().Value(5), 40);
  EXPECT_EQ(Done, 2);
  // Dropped after an undo it deletes the key it holds (LSan and ASan watch both states).
  Manager.Undo(1);
  Manager.Clear();
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_DOUBLE_EQ(X().Value(5), 1);
}

TEST_F(EditRenderCameraTest, AnExistingKeyAndPlainValuesAreExchangedInSinglePrecision) {
  X().SetValue(2, 5);
  Camera->SetSkyX(0);
  Camera->SetSkyY(1);
  Camera->SetSkyZ(0);
  // Here frame 5 already has a key, so a restore swaps the values and the key stays in the
  // sequence.
  TRVLEditRenderCameraCommand Command(Camera, 5);
  X().SetValue(0.1, 5);
  Camera->RollAngle().SetValue(1.0 / 3, 5);
  Camera->SetCameraType(PCamera::ctOrthogonal);
  Camera->SetSkyZ(1);
  Camera->SetSkyY(0);
  Command.Restore();
  EXPECT_DOUBLE_EQ(X().Value(5), 2);
  EXPECT_EQ(Command.TranslationX.Value, 0.1f);
  EXPECT_EQ(Command.RollAngle.Value, static_cast<float>(1.0 / 3));
  EXPECT_EQ(Camera->CameraType(), PCamera::ctPerspective);
  EXPECT_EQ(Camera->SkyX(), 0.0f);
  EXPECT_EQ(Camera->SkyY(), 1.0f);
  EXPECT_EQ(Camera->SkyZ(), 0.0f);
  EXPECT_EQ(Command.Sky[1], 0.0f);
  EXPECT_EQ(Command.Sky[2], 1.0f);
  Command.Restore();
  // The value has passed through a float, so 0.1 comes back as about 0.1000000015. That is too far
  // from the double 0.1 for EXPECT_DOUBLE_EQ, hence the cast on the expected side.
  EXPECT_DOUBLE_EQ(X().Value(5), static_cast<float>(0.1));
  EXPECT_EQ(Camera->RollAngle().Value(5), static_cast<float>(1.0 / 3));
  EXPECT_EQ(Camera->CameraType(), PCamera::ctOrthogonal);
  EXPECT_EQ(Camera->SkyY(), 0.0f);
  EXPECT_EQ(Camera->SkyZ(), 1.0f);
}

TEST_F(EditRenderCameraTest, AKeyStillInASequenceIsReportedWhenTheCommandGoes) {
  auto Command = std::make_unique<TRVLEditRenderCameraCommand>(Camera, 5);
  X().SetValue(7, 5);
  // Takes the new key out of the sequence and leaves it with the command, which is the state in
  // which the destructor would delete it.
  Command->Restore();
  PKey *Held = Command->TranslationX.Key;
  // Put back behind the command's back: its destructor must not delete a key in a sequence.
  Held->Interface()->InsertTo(5, *Sequence->Interface());
  const std::string Err = CaptureStderr([&] { Command.reset(); });
  EXPECT_NE(Err.find("'Key->Parent() == NULL'. File: RVLEditRenderCameraCommand"),
            std::string::npos);
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1);
  // The key survived and belongs to the sequence again; a deletion by the command would have left
  // the sequence with a dangling pointer.
  EXPECT_EQ(Sequence->GetKey(5), Held);
}

} // namespace
} // namespace RVL
