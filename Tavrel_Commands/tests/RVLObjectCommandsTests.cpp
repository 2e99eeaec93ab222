/*
 * Drives create, delete and move commands for scene objects, opticals and their properties through
 * an undo/redo manager and checks where the item ends up and who deletes it. The handler
 * templates, called through OnRestore, do the actual insertion and removal and keep the command's
 * Detached flag in step with the item. RunLifecycle takes create and delete commands through undo,
 * redo and the ways of being dropped, while a global counter raised by item destructors shows
 * whether the command took its item along. Move handlers instead swap the item's present place
 * with the stored one, so one handler serves undo and redo.
 */
#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLCreateObjectCommand.h"
#include "Tavrel_Commands/RVLCreateObjectPropertyCommand.h"
#include "Tavrel_Commands/RVLCreateOpticalCommand.h"
#include "Tavrel_Commands/RVLCreateOpticalPropertyCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectPropertyCommand.h"
#include "Tavrel_Commands/RVLDeleteOpticalCommand.h"
#include "Tavrel_Commands/RVLDeleteOpticalPropertyCommand.h"
#include "Tavrel_Commands/RVLMoveObjectCommand.h"
#include "Tavrel_Commands/RVLMoveObjectPropertyCommand.h"
#include "Tavrel_Commands/RVLMoveOpticalCommand.h"
#include "Tavrel_Commands/RVLMoveOpticalPropertyCommand.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLUVMapping.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace CommandsTest;

// Items of the four kinds that count their destruction.
int Deaths = 0;

class TDeathCountingCamera : public PCamera {
public:
  TDeathCountingCamera() : PCamera(CameraInfo()) {}
  // An overriding destructor may be declared noexcept(false) only when the base destructor can
  // throw too; C++ rejects an override with a looser exception specification.
  ~TDeathCountingCamera() noexcept(false) override { ++Deaths; }
};

class TCountedProperty : public TestDoubles::TestPluginProperty {
public:
  explicit TCountedProperty(const std::string &Caption)
      : TestDoubles::TestPluginProperty(TestDoubles::PluginInfo(Caption)) {}
  ~TCountedProperty() noexcept(false) override { ++Deaths; }
};

const POpticalPropertyInterfaceInfo &MappingInfo() {
  // Being static, the record is built at the first call and lives until the program ends, so the
  // returned reference stays valid for mappings created in any test.
  static const POpticalPropertyInterfaceInfo Info(
      POpticalPropertyInterfaceInfoInitStruct{3, "UV Mapping", nullptr});
  return Info;
}

class TCountedMapping : public PUVMapping {
public:
  TCountedMapping() : PUVMapping(MappingInfo()) {}
  ~TCountedMapping() noexcept(false) override { ++Deaths; }
};

// Takes over the base constructors, so it is created from a name like its base, and adds its own
// destruction to the shared counter.
class TCountedOptical : public TCountedPigment {
public:
  using TCountedPigment::TCountedPigment;
  ~TCountedOptical() noexcept(false) override { ++Deaths; }
};

// The interface of an optical property as the material editor uses it.
POpticalProperty::PInterface &Of(POpticalProperty *Property) {
  // The cast is unchecked: it relies on the property's interface object really being of the
  // derived class that has the optical InsertTo.
  return static_cast<POpticalProperty::PInterface &>(Property->Interface());
}

// The completion handlers of the creating windows, as far as the commands rely on them: insert
// the item back when Detached, take it out otherwise, and toggle the flag.
template <class C> void ObjectCommandDone(C *ACommand) {
  // Checked before the first access, because everything below reads through the command.
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  PObject::PInterface &Object = ACommand->Object->Interface();
  // Index and Parent matter only on the way in, but a create command is undone first and inserted
  // again by the redo, so both must be set before it is pushed.
  if (ACommand->Detached)
    Object.InsertTo(ACommand->Index, ACommand->Parent->Interface());
  else
    Object.DetachFromParent();
  // Flipped last: if the insertion or removal throws, the flag still describes where the item was
  // before the call, and the command's ownership follows that flag.
  ACommand->Detached = !ACommand->Detached;
}

template <class C> void PropertyCommandDone(C *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  // A property has no index among its siblings here, so the owning object alone is enough to put
  // it back.
  if (ACommand->Detached)
    ACommand->Property->Interface().InsertTo(ACommand->Object->Interface());
  else
    ACommand->Property->Interface().DetachFromParent();
  ACommand->Detached = !ACommand->Detached;
}

template <class C> void OpticalCommandDone(C *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Detached) {
    ACommand->Child->Interface().InsertTo(ACommand->Index, ACommand->Parent->Interface());
    // The position belongs to an entry of the parent, so the child is inserted first and given its
    // position afterwards. A negative value means that there is no position to restore; with -1,
    // as for a plain collection, the step is skipped.
    if (ACommand->EntryPosition >= 0)
      ACommand->Parent->Interface().SetEntryPosition(ACommand->EntryPosition, ACommand->Child);
  } else {
    ACommand->Child->Interface().DetachFromParent();
  }
  ACommand->Detached = !ACommand->Detached;
}

template <class C> void OpticalPropertyCommandDone(C *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  // The same toggle as for object properties, except that the calls go through Of, since the
  // optical InsertTo is reached through the derived interface class.
  if (ACommand->Detached)
    Of(ACommand->Property).InsertTo(ACommand->Owner->Interface());
  else
    Of(ACommand->Property).DetachFromParent();
  ACommand->Detached = !ACommand->Detached;
}

// Looks the child up by address and returns its place among the parent's children, or -1 if it is
// not there. The child itself is not dereferenced. With children P0, P1, P2 the result for P1 is
// 1, and after P1 is detached it is -1.
template <class P, class C> int IndexOf(P &Parent, const C *Child) {
  for (int i = 0; i < Parent.Interface().ChildCount(); ++i)
    if (Parent.Interface().Children(i) == Child)
      return i;
  return -1;
}

// Gives each test a fresh scene with three cameras at indices 0 to 2 and three pigments, P0 to P2,
// at the same indices of the pigment collection. Tests that insert at index 1 or 2 therefore have
// neighbours on both sides, so a wrong index shows up.
class ObjectCommandsTest : public testing::Test {
protected:
  ObjectCommandsTest() {
    TestDoubles::InstallTestFactories();
    // The counter is global and survives from test to test, so it starts again at zero here.
    Deaths = 0;
    for (const char *Name : {"Camera_A", "Camera_B", "Camera_C"})
      AddCamera(Scene, Name);
    for (int i = 0; i < 3; ++i)
      Pigments.Add(NewPigment("P" + std::to_string(i)));
  }

  // Lists the children in scene order, so that a move can be checked by comparing the whole order
  // instead of one index.
  std::vector<std::string> Names() const {
    std::vector<std::string> Result;
    for (int i = 0; i < Scene.ChildCount(); ++i)
      Result.push_back(Scene.Children(i)->Name());
    return Result;
  }

  // One command of a create or a delete kind through its whole life in the undo/redo manager:
  // pushed done, undone, redone, left done or undone, then dropped by a clear, by the trim of
  // the undo list or by the discard of the redo list. The item goes with the command exactly when
  // it is out of the scene then (undone create, done delete).
  void RunLifecycle(bool Create,
                    const std::function<TRVLCustomUndoRedoManager::TRVLCommand *()> &Make,
                    const std::function<bool()> &InScene, const std::function<void()> &Discard) {
    // Four rounds cover both final states with both ways of dropping the command. Make runs anew
    // in each round, because the item of the previous round is gone by then, either with its
    // command or through Discard.
    for (const bool Undone : {false, true})
      for (const bool ByClear : {false, true}) {
        SCOPED_TRACE(std::string(Undone ? "undone" : "done") +
                     (ByClear ? ", cleared" : ", dropped"));
        Deaths = 0;
        // Declared before Manager and therefore destroyed after it, so the log outlives the
        // recording commands that the manager still holds.
        TLog Log;
        TRVLUndoRedoManager Manager;
        Manager.SetBufferLimit(8);
        // The command is pushed as already done: Make has carried out the action itself, and
        // pushing does not run the handler. A created item is therefore in the scene right after
        // the push and a deleted one is not.
        Manager.PushCommand(Make());
        EXPECT_EQ(InScene(), Create);
        Manager.Undo(1);
        EXPECT_EQ(InScene(), !Create);
        Manager.Redo(1);
        EXPECT_EQ(InScene(), Create);
        if (Undone)
          Manager.Undo(1);
        // An undone command sits in the redo list, which a new push discards. A done command sits
        // in the undo list, where eight further pushes make nine commands against a limit of
        // eight, so the oldest one, the command under test, is trimmed.
        if (ByClear)
          Manager.Clear();
        else if (Undone)
          Manager.PushCommand(new TRecordingCommand("discards the redo list", Log));
        else
          for (int i = 0; i < 8; ++i)
            Manager.PushCommand(new TRecordingCommand("trims the undo list", Log));
        // True for an undone create and for a done delete. For example, Create = false with Undone
        // = false gives true: the deleted item was out of the scene, so one death is expected.
        const bool Gone = Create == Undone;
        // Has to be read before Discard, whose own delete raises the same counter.
        EXPECT_EQ(Deaths, Gone ? 1 : 0);
        // When the item went with its command its pointer is dangling, and some InScene callbacks
        // read through it, so the item is looked at and discarded only if it survived.
        if (!Gone) {
          EXPECT_TRUE(InScene());
          Discard();
        }
      }
  }

  // The order of these three members matters: Scene refers to the object held by OwnedScene, and
  // Pigments refers to a member of Scene.
  std::unique_ptr<PScene> OwnedScene = std::make_unique<PScene>(SceneInfo());
  PScene &Scene = *OwnedScene;
  PPigmentCollection &Pigments = Scene.Attributes.Pigments;
};

TEST_F(ObjectCommandsTest, ObjectsGoWithTheCommandOnlyWhileDetached) {
  // Captured by reference in the callbacks, so that InScene and Discard see the camera made by the
  // latest Make call.
  PCamera *Camera = nullptr;
  const auto InScene = [&] { return IndexOf(Scene, Camera) == 1; };
  const auto Discard = [&] {
    // Taken out before the delete, so that the fixture's scene does not keep a pointer to a
    // deleted camera.
    Camera->Interface().DetachFromParent();
    delete Camera;
  };
  RunLifecycle(
      true,
      [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
        Camera = new TDeathCountingCamera();
        Camera->SetName("Made");
        // Gives the order Camera_A, Made, Camera_B, Camera_C. The command stores the same index 1,
        // and InScene accepts only that place, so a redo that appended the camera would fail.
        Camera->Interface().InsertTo(1, Scene.Interface());
        auto *Command = new TRVLCreateObjectCommand();
        EXPECT_FALSE(Command->Detached);
        EXPECT_EQ(Command->Index, -1);
        Command->SetDescription("Create Object Made");
        Command->Object = Camera;
        Command->Parent = &Scene;
        Command->Index = 1;
        Command->OnRestore = ObjectCommandDone<TRVLCreateObjectCommand>;
        return Command;
      },
      InScene, Discard);
  RunLifecycle(
      false,
      [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
        Camera = new TDeathCountingCamera();
        Camera->SetName("Doomed");
        Camera->Interface().InsertTo(1, Scene.Interface());
        // Leaves the camera without a parent, which is the state a delete command is pushed in. It
        // starts with Detached true, so dropping it without an undo deletes the camera.
        Camera->Interface().DetachFromParent();
        auto *Command = new TRVLDeleteObjectCommand();
        EXPECT_TRUE(Command->Detached);
        Command->Object = Camera;
        Command->Parent = &Scene;
        Command->Index = 1;
        Command->OnRestore = ObjectCommandDone<TRVLDeleteObjectCommand>;
        return Command;
      },
      InScene, Discard);
}

TEST_F(ObjectCommandsTest, PropertiesGoWithTheCommandOnlyWhileDetached) {
  PObject *Camera = Scene.Children(0);
  PObjectProperty *Property = nullptr;
  // Reads through the property, so it may be called only while the property exists.
  const auto InScene = [&] { return Property->Parent() == Camera; };
  const auto Discard = [&] {
    Property->Interface().DetachFromParent();
    delete Property;
  };
  for (const bool Create : {true, false})
    RunLifecycle(
        Create,
        [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
          Property = new TCountedProperty("A");
          Property->Interface().InsertTo(Camera->Interface());
          if (Create) {
            auto *Command = new TRVLCreateObjectPropertyCommand();
            Command->Object = Camera;
            Command->Property = Property;
            Command->OnRestore = PropertyCommandDone<TRVLCreateObjectPropertyCommand>;
            // The lambda spells out its return type because its two branches return different
            // command classes, from which no common type could be deduced.
            return Command;
          }
          Property->Interface().DetachFromParent();
          auto *Command = new TRVLDeleteObjectPropertyCommand();
          Command->Object = Camera;
          Command->Property = Property;
          Command->OnRestore = PropertyCommandDone<TRVLDeleteObjectPropertyCommand>;
          return Command;
        },
        InScene, Discard);
}

TEST_F(ObjectCommandsTest, OpticalsGoWithTheCommandOnlyWhileDetached) {
  POptical *Pigment = nullptr;
  // The pigment is inserted between P1 and P2, so index 2 is its place both after creation and
  // after an undone delete.
  const auto InScene = [&] { return IndexOf(Pigments, Pigment) == 2; };
  const auto Discard = [&] {
    Pigment->Interface().DetachFromParent();
    delete Pigment;
  };
  for (const bool Create : {true, false})
    RunLifecycle(
        Create,
        [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
          Pigment = new TCountedOptical("Made");
          Pigment->Interface().InsertTo(2, Pigments.Interface());
          if (Create) {
            auto *Command = new TRVLCreateOpticalCommand();
            // The negative default tells the handler to set no entry position, which suits a
            // collection that is not a map.
            EXPECT_EQ(Command->EntryPosition, -1.0f);
            Command->Child = Pigment;
            Command->Parent = &Pigments;
            Command->Index = 2;
            Command->OnRestore = OpticalCommandDone<TRVLCreateOpticalCommand>;
            return Command;
          }
          Pigment->Interface().DetachFromParent();
          auto *Command = new TRVLDeleteOpticalCommand();
          Command->Child = Pigment;
          Command->Parent = &Pigments;
          Command->Index = 2;
          Command->OnRestore = OpticalCommandDone<TRVLDeleteOpticalCommand>;
          return Command;
        },
        InScene, Discard);
}

TEST_F(ObjectCommandsTest, OpticalPropertiesGoWithTheCommandOnlyWhileDetached) {
  // P0 owns the mapping in each round. Discard or the command removes the mapping again, so the
  // next round starts with the pigment as it was.
  POptical *Owner = Pigments.Interface().Children(0);
  POpticalProperty *Mapping = nullptr;
  const auto InScene = [&] { return Mapping->Parent() == Owner; };
  const auto Discard = [&] {
    Of(Mapping).DetachFromParent();
    delete Mapping;
  };
  for (const bool Create : {true, false})
    RunLifecycle(
        Create,
        [&]() -> TRVLCustomUndoRedoManager::TRVLCommand * {
          Mapping = new TCountedMapping();
          Of(Mapping).InsertTo(Owner->Interface());
          if (Create) {
            auto *Command = new TRVLCreateOpticalPropertyCommand();
            Command->Owner = Owner;
            Command->Property = Mapping;
            Command->OnRestore = OpticalPropertyCommandDone<TRVLCreateOpticalPropertyCommand>;
            return Command;
          }
          Of(Mapping).DetachFromParent();
          auto *Command = new TRVLDeleteOpticalPropertyCommand();
          Command->Owner = Owner;
          Command->Property = Mapping;
          Command->OnRestore = OpticalPropertyCommandDone<TRVLDeleteOpticalPropertyCommand>;
          return Command;
        },
        InScene, Discard);
}

// Without a handler nothing changes; a Detached item that has a parent again is reported on
// standard error and left alone (the process goes on).
TEST_F(ObjectCommandsTest, AnAttachedItemIsReportedNotDeleted) {
  auto *Camera = new TDeathCountingCamera();
  Camera->SetName("Back");
  auto Command = std::make_unique<TRVLDeleteObjectCommand>();
  Command->Object = Camera;
  // OnRestore is empty, so Restore moves nothing and must not flip Detached either.
  Command->Restore();
  EXPECT_TRUE(Command->Detached);
  // Inserted without the command's knowledge: Detached still says that the command owns the camera
  // while the scene holds it. Deleting it now would leave the scene with a dangling pointer, so
  // the destructor has to check the parent.
  Camera->Interface().InsertTo(0, Scene.Interface());
  std::string Err = CaptureStderr([&] { Command.reset(); });
  EXPECT_NE(Err.find("'Object->Parent() == NULL'. File: RVLDeleteObjectCommand"), std::string::npos)
      << Err;
  EXPECT_EQ(Deaths, 0);

  auto *Mapping = new TCountedMapping();
  Of(Mapping).InsertTo(Pigments.Interface().Children(1)->Interface());
  auto Create = std::make_unique<TRVLCreateOpticalPropertyCommand>();
  Create->Property = Mapping;
  // A create command starts with Detached false, so the flag is set by hand to bring about the
  // same contradiction.
  Create->Detached = true;
  Err = CaptureStderr([&] { Create.reset(); });
  EXPECT_NE(Err.find("'Property->Parent() == NULL'. File: RVLCreateOpticalPropertyCommand"),
            std::string::npos)
      << Err;
  EXPECT_EQ(Deaths, 0);
}

// The window's move handlers note the item's place, move it to the old one and store the noted
// place in the command.
void MoveObjectCommandDone(TRVLMoveObjectCommand *ACommand) {
  PObject *Parent = ACommand->Object->Interface().Parent();
  // Parent and index are read before the detach; afterwards the object has no parent and could not
  // be found in the list.
  const int Index = IndexOf(*Parent, ACommand->Object);
  ACommand->Object->Interface().DetachFromParent();
  // OldIndex counts the places with the object already taken out. From Camera_C, Camera_A,
  // Camera_B with OldIndex 2, the detach leaves two cameras, and inserting at 2 puts Camera_C at
  // the end. The command then stores 0 for the redo.
  ACommand->Object->Interface().InsertTo(ACommand->OldIndex, ACommand->OldParent->Interface());
  ACommand->OldParent = Parent;
  ACommand->OldIndex = Index;
}

void MoveObjectPropertyCommandDone(TRVLMoveObjectPropertyCommand *ACommand) {
  PObject *Owner = ACommand->Property->Parent();
  ACommand->Property->Interface().DetachFromParent();
  ACommand->Property->Interface().InsertTo(ACommand->OldOwner->Interface());
  ACommand->OldOwner = Owner;
}

void MoveOpticalCommandDone(TRVLMoveOpticalCommand *ACommand) {
  POptical::PInterface &Child = ACommand->Child->Interface();
  POptical *Parent = Child.Parent();
  const int Index = IndexOf(*Parent, ACommand->Child);
  // A copy, because the item is renamed below and the present name is still needed for the next
  // restore.
  const std::string Name = Child.Caption();
  // The position is asked for only when the child is an entry of a map; for another parent -1
  // records that there is none.
  const float Position = Parent->Interface().IsChildMapEntry(ACommand->Child)
                             ? Parent->Interface().GetEntryPosition(ACommand->Child)
                             : -1.0f;
  Child.DetachFromParent();
  // Renamed while it has no parent, so the item enters the old parent already under its old name.
  static_cast<PCustomOpticalAttribute *>(ACommand->Child)->SetName(ACommand->OldName);
  Child.InsertTo(ACommand->OldIndex, ACommand->OldParent->Interface());
  // Uses the stored position of the place being returned to. It has to be read before the fields
  // below are overwritten with the place just left.
  if (ACommand->EntryPosition >= 0)
    ACommand->OldParent->Interface().SetEntryPosition(ACommand->EntryPosition, ACommand->Child);
  ACommand->OldParent = Parent;
  ACommand->OldIndex = Index;
  ACommand->OldName = Name;
  ACommand->EntryPosition = Position;
}

void MoveOpticalPropertyCommandDone(TRVLMoveOpticalPropertyCommand *ACommand) {
  POptical *Owner = ACommand->Property->Parent();
  Of(ACommand->Property).DetachFromParent();
  Of(ACommand->Property).InsertTo(ACommand->OldOwner->Interface());
  ACommand->OldOwner = Owner;
}

TEST_F(ObjectCommandsTest, MovesSwapThePlaceAtEachRestoreAndOwnNothing) {
  TRVLUndoRedoManager Manager;
  // Camera_C from the end to the front.
  PObject *Moved = Scene.Children(2);
  // The test carries out the move itself and pushes the command as done, with the former place in
  // OldParent and OldIndex.
  Moved->Interface().DetachFromParent();
  Moved->Interface().InsertTo(0, Scene.Interface());
  auto *Move = new TRVLMoveObjectCommand();
  EXPECT_EQ(Move->OldIndex, -1);
  Move->Object = Moved;
  Move->OldParent = &Scene;
  Move->OldIndex = 2;
  Move->OnRestore = MoveObjectCommandDone;
  Manager.PushCommand(Move);
  Manager.Undo(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Camera_A", "Camera_B", "Camera_C"}));
  // The undo left the place where it found the camera, the front, so the redo knows where to go.
  EXPECT_EQ(Move->OldIndex, 0);
  Manager.Redo(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Camera_C", "Camera_A", "Camera_B"}));
  EXPECT_EQ(Move->OldParent, &Scene);
  EXPECT_EQ(Move->OldIndex, 2);

  // A property from the first camera to the second.
  PObject *From = Scene.Children(0);
  PObject *To = Scene.Children(1);
  auto *Property = new TCountedProperty("B");
  // The property never was in From; the command merely claims so through OldOwner, and the first
  // undo puts it there.
  Property->Interface().InsertTo(To->Interface());
  auto *MoveProperty = new TRVLMoveObjectPropertyCommand();
  MoveProperty->Property = Property;
  MoveProperty->OldOwner = From;
  MoveProperty->OnRestore = MoveObjectPropertyCommandDone;
  Manager.PushCommand(MoveProperty);
  Manager.Undo(1);
  EXPECT_EQ(Property->Parent(), From);
  EXPECT_EQ(MoveProperty->OldOwner, To);
  Manager.Redo(1);
  EXPECT_EQ(Property->Parent(), To);

  // A pigment from the collection into a map, where it was entry "Entry" at 0.75.
  TTestMap Map("Map");
  POptical *Pigment = Pigments.Interface().Children(1);
  Pigment->Interface().DetachFromParent();
  static_cast<PCustomOpticalAttribute *>(Pigment)->SetName("Entry");
  Pigment->Interface().InsertTo(0, Map.Interface());
  // Sets the position directly in the map's entry, so that the undo has something other than a
  // default to note.
  Map.Entries[0].second = 0.75f;
  auto *MoveOptical = new TRVLMoveOpticalCommand();
  MoveOptical->Child = Pigment;
  MoveOptical->OldParent = &Pigments;
  MoveOptical->OldIndex = 1;
  MoveOptical->OldName = "P1";
  MoveOptical->OnRestore = MoveOpticalCommandDone;
  Manager.PushCommand(MoveOptical);
  Manager.Undo(1);
  EXPECT_EQ(IndexOf(Pigments, Pigment), 1);
  EXPECT_EQ(Pigment->Interface().Caption(), "P1");
  EXPECT_EQ(MoveOptical->OldName, "Entry");
  // Noted while the pigment was still a map entry. The redo hands it to SetEntryPosition, which is
  // how 0.75 returns to the map.
  EXPECT_EQ(MoveOptical->EntryPosition, 0.75f);
  Manager.Redo(1);
  EXPECT_EQ(Map.Entries.at(0), std::make_pair(Pigment, 0.75f));
  EXPECT_EQ(Pigment->Interface().Caption(), "Entry");
  EXPECT_EQ(MoveOptical->OldName, "P1");
  EXPECT_LT(MoveOptical->EntryPosition, 0.0f);

  // A UV mapping from one pigment to another.
  POptical *First = Pigments.Interface().Children(0);
  // P1 is in the map at this point, so the collection holds P0 and P2, and index 1 means P2.
  POptical *Last = Pigments.Interface().Children(1);
  auto *Mapping = new TCountedMapping();
  Of(Mapping).InsertTo(Last->Interface());
  auto *MoveMapping = new TRVLMoveOpticalPropertyCommand();
  MoveMapping->Property = Mapping;
  MoveMapping->OldOwner = First;
  MoveMapping->OnRestore = MoveOpticalPropertyCommandDone;
  Manager.PushCommand(MoveMapping);
  Manager.Undo(1);
  EXPECT_EQ(Mapping->Parent(), First);
  Manager.Redo(1);
  EXPECT_EQ(Mapping->Parent(), Last);

  // Dropping the moves, done or undone, deletes nothing.
  Manager.Undo(2);
  // Of the four moves two are done and two undone now, so the clear empties both lists. The
  // counter would show the loss of the moved property or the mapping, whose destructors raise it.
  Manager.Clear();
  EXPECT_EQ(Deaths, 0);
  Pigment->Interface().DetachFromParent();
  Pigment->Interface().InsertTo(1, Pigments.Interface());
}

} // namespace
} // namespace RVL
