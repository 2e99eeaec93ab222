/*
 * Checks three undoable commands on a scene's attribute collections: deleting several opticals,
 * sorting a collection, and importing from a texture library. The commands hold the data and a
 * state flag, while the handlers defined here, set as OnRestore, do the work. Each handler reads
 * the flag, applies the change one way or the other and flips the flag, so the same Restore call
 * serves undo and redo. Commands are pushed with their change already made, since PushCommand does
 * not run Restore.
 */
#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLAddFromTextureLibraryCommand.h"
#include "Tavrel_Commands/RVLDeleteSeveralOpticalsCommand.h"
#include "Tavrel_Commands/RVLSortAttributeCollectionCommand.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace CommandsTest;

// The material editor's handler of a deletion of several opticals.
void DeleteSeveralOpticalsCommandDone(TRVLDeleteSeveralOpticalsCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Deleted) {
    // Entries run from the highest index to the lowest, so they go back in reverse. With entries
    // 6, 4, 1 and five children left, 1 goes in first, then 4, then 6; starting with 6 would ask
    // for a place past the end.
    for (auto It = ACommand->Entries.rbegin(); It != ACommand->Entries.rend(); ++It) {
      It->Child->Interface().InsertTo(It->Index, It->Parent->Interface());
      // A negative position marks a child that had none in a map. The others get theirs after
      // InsertTo, because SetEntryPosition finds the entry by its child.
      if (It->EntryPosition >= 0) {
        RVL_CHECK_TEXT(It->Parent->Interface().IsChildMapEntry(It->Child),
                       "MyEntry.Parent->Interface().IsChildMapEntry( MyEntry.Child )");
        It->Parent->Interface().SetEntryPosition(It->EntryPosition, It->Child);
      }
    }
    ACommand->Deleted = false;
  } else {
    for (auto &MyEntry : ACommand->Entries)
      MyEntry.Child->Interface().DetachFromParent();
    ACommand->Deleted = true;
  }
}

// The editor's deletion of the children at the indexes, walked from the last to the first.
TRVLDeleteSeveralOpticalsCommand *DeleteChildren(POptical &Parent, std::vector<int> Indexes) {
  auto *Command = new TRVLDeleteSeveralOpticalsCommand();
  Command->SetDescription("Delete Unused texture items");
  Command->Deleted = true;
  // Reverse iterators give descending order, so {1, 4, 6} becomes 6, 4, 1 and a detached child
  // does not shift the indexes still to come. The handler relies on this order. The indexes must
  // be distinct: a second 4 would take the child that had moved into place 4.
  std::sort(Indexes.rbegin(), Indexes.rend());
  for (const int Index : Indexes) {
    POptical *Child = Parent.Interface().Children(Index);
    // Read while the child is still in its parent; once it is detached, the parent has no entry
    // for it to ask about.
    const float Position =
        Parent.Interface().IsChildMapEntry(Child) ? Parent.Interface().GetEntryPosition(Child) : -1;
    Child->Interface().DetachFromParent();
    Command->AddEntry(Child, &Parent, Index, Position);
  }
  Command->OnRestore = DeleteSeveralOpticalsCommandDone;
  return Command;
}

std::vector<std::string> Captions(POptical &Parent) {
  std::vector<std::string> Result;
  for (int i = 0; i < Parent.Interface().ChildCount(); ++i)
    Result.push_back(Parent.Interface().Children(i)->Interface().Caption());
  return Result;
}

class OpticalCommandsTest : public testing::Test {
protected:
  OpticalCommandsTest() {
    TCountedPigment::Dead = 0;
    for (int i = 0; i < 8; ++i)
      Scene.Attributes.Pigments.Add(Counted("P" + std::to_string(i)));
  }
  // Declaration order matters: the scene must exist before the two references below are bound to
  // it.
  std::unique_ptr<PScene> OwnedScene = std::make_unique<PScene>(SceneInfo());
  PScene &Scene = *OwnedScene;
  PPigmentCollection &Pigments = Scene.Attributes.Pigments;
  const std::vector<std::string> Eight{"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"};
};

// The command is dropped in one of two states. Done, it holds P1, P4 and P6 outside the scene and
// deletes them, so Dead is 3; undone, they are back in the collection and Dead stays 0.
TEST_F(OpticalCommandsTest, DeletedOpticalsComeBackAtTheirIndexesAndGoWithTheCommand) {
  struct TCase {
    const char *Name;
    bool Undone;
    bool ByClear;
    int DeadAfterDrop;
  };
  for (const TCase &Case :
       {TCase{"trimmed done", false, false, 3}, TCase{"cleared done", false, true, 3},
        TCase{"discarded undone", true, false, 0}, TCase{"cleared undone", true, true, 0}}) {
    SCOPED_TRACE(Case.Name);
    TCountedPigment::Dead = 0;
    TLog Log;
    TRVLUndoRedoManager Manager;
    Manager.SetBufferLimit(8);
    Manager.PushCommand(DeleteChildren(Pigments, {1, 4, 6}));
    EXPECT_EQ(Captions(Pigments), (std::vector<std::string>{"P0", "P2", "P3", "P5", "P7"}));
    Manager.Undo(1);
    EXPECT_EQ(Captions(Pigments), Eight);
    Manager.Redo(1);
    EXPECT_EQ(Pigments.Count(), 5);
    if (Case.Undone)
      Manager.Undo(1);
    // For an undone command one new push is enough to discard the redo. A done command has to be
    // pushed out over the limit of 8, hence the eight empty commands.
    if (Case.ByClear)
      Manager.Clear();
    else if (Case.Undone)
      Manager.PushCommand(new TRecordingCommand("other", Log));
    else
      for (int i = 0; i < 8; ++i)
        Manager.PushCommand(new TRVLDeleteSeveralOpticalsCommand());
    EXPECT_EQ(TCountedPigment::Dead, Case.DeadAfterDrop);
    // The cases share one collection, so the deleted pigments are replaced for the next case,
    // lowest index first.
    if (Case.DeadAfterDrop != 0) {
      for (const int i : {1, 4, 6})
        Pigments.Insert(i, Counted("P" + std::to_string(i)));
    }
    EXPECT_EQ(Captions(Pigments), Eight);
  }
}

TEST_F(OpticalCommandsTest, AMapEntryComesBackAtItsPosition) {
  TTestMap Map("Map");
  for (const char *Name : {"A", "Mod"})
    NewPigment(Name)->Interface().InsertTo(Map.Interface().ChildCount(), Map.Interface());
  Map.Entries[0].second = 0.25f;
  // Index 1 is detached before index 0, so Entries[0] is "Mod", with no position set, and
  // Entries[1] is "A" with 0.25.
  std::unique_ptr<TRVLDeleteSeveralOpticalsCommand> Command(DeleteChildren(Map, {0, 1}));
  EXPECT_EQ(Command->Entries[0].EntryPosition, -1.0f);
  EXPECT_EQ(Command->Entries[1].EntryPosition, 0.25f);
  EXPECT_EQ(Map.Interface().ChildCount(), 0);
  Command->Restore();
  EXPECT_EQ(Captions(Map), (std::vector<std::string>{"A", "Mod"}));
  EXPECT_EQ(Map.Entries[0].second, 0.25f);
  EXPECT_EQ(Map.Entries[1].second, -1.0f);
  EXPECT_FALSE(Command->Deleted);
  EXPECT_THROW(Command->AddEntry(nullptr, &Map, 0, -1), EAssertionFailed);
  EXPECT_THROW(Command->AddEntry(&Map, &Map, -1, -1), EAssertionFailed);
}

TEST_F(OpticalCommandsTest, AChildThatHasAParentAgainIsReportedNotDeleted) {
  std::unique_ptr<TRVLDeleteSeveralOpticalsCommand> Command(DeleteChildren(Pigments, {2, 3}));
  // Entries[0] is P3, the higher of the two indexes. It goes back without the handler, so Deleted
  // stays true and the destructor meets one child with a parent and one without.
  POptical *Back = Command->Entries[0].Child;
  Back->Interface().InsertTo(2, Pigments.Interface());
  const std::string Err = CaptureStderr([&] { Command.reset(); });
  EXPECT_NE(Err.find("'(*It).Child && (*It).Child->Interface().Parent() == NULL'. File: "
                     "RVLDeleteSeveralOpticalsCommand"),
            std::string::npos);
  // One newline means one report: P3 is reported and kept, P2 is deleted, and the collection holds
  // 6 + 1 = 7 pigments.
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1);
  EXPECT_EQ(TCountedPigment::Dead, 1);
  EXPECT_EQ(Pigments.Count(), 7);
}

// The material editor's sort handler over a tree that lists the collection's children.
struct TTree {
  std::vector<POptical::PInterface *> Nodes;

  explicit TTree(POptical &Collection) {
    for (int i = 0; i < Collection.Interface().ChildCount(); ++i)
      Nodes.push_back(&Collection.Interface().Children(i)->Interface());
  }

  // The tree and the collection are sorted separately, the tree through CompareNodes and the
  // collection by ReorderCollection; the closing loop proves that both reached the same sequence.
  void SortCollectionCommandDone(TRVLSortAttributeCollectionCommand *ACommand) {
    RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
    RVL_CHECK_TEXT(ACommand->Collection != nullptr, "ACommand->Collection != NULL");
    // With Ascending false this is true for the first sort, false for the undo, when Sorted is
    // set, and true again for the redo. An undo is thus an ascending pass over the recorded order.
    // It must be worked out before Sorted is flipped.
    const bool Descending = !ACommand->Ascending && !ACommand->Sorted;
    // The tree's sort is a stable merge sort in both directions.
    std::stable_sort(Nodes.begin(), Nodes.end(),
                     [&](POptical::PInterface *a, POptical::PInterface *b) {
                       // Strict tests make equal items compare false in both directions, as
                       // std::stable_sort requires. Reversing a finished ascending list instead
                       // would swap "Same" and "SAME".
                       int Result = 0;
                       ACommand->CompareNodes(a, b, Result);
                       return Descending ? Result > 0 : Result < 0;
                     });
    ACommand->ReorderCollection();
    ACommand->Sorted = !ACommand->Sorted;
    POptical::PInterface &Collection = ACommand->Collection->Interface();
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
      RVL_CHECK_TEXT(static_cast<int>(i) < Collection.ChildCount(),
                     "i < ACommand->Collection->Interface().ChildCount()");
      RVL_CHECK_TEXT(Collection.Children(static_cast<int>(i)) == Nodes[i]->Optical(),
                     "ACommand->Collection->Interface().Children(i) == &( "
                     "MyData->Interface->Owner() )");
    }
  }
};

TEST(SortCollectionTest, SortsBothWaysAndUndoGivesTheRecordedOrderBack) {
  struct TCase {
    std::vector<std::string> Names;
    bool Ascending;
    std::vector<std::string> Sorted;
  };
  const std::vector<TCase> Cases{{{"beta", "Alpha", "gamma"}, true, {"Alpha", "beta", "gamma"}},
                                 {{"beta", "Alpha", "gamma"}, false, {"gamma", "beta", "Alpha"}},
                                 // Equal captions keep their order in both directions.
                                 {{"Same", "b", "SAME", "a"}, true, {"a", "b", "Same", "SAME"}},
                                 {{"Same", "b", "SAME", "a"}, false, {"Same", "SAME", "b", "a"}},
                                 // Lower-cased bytes: the underscore comes before the letters.
                                 {{"AZ", "A_b"}, true, {"A_b", "AZ"}},
                                 {{}, true, {}}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(::testing::PrintToString(Case.Names) + (Case.Ascending ? " up" : " down"));
    auto Scene = std::make_unique<PScene>(SceneInfo());
    PPigmentCollection &Pigments = Scene->Attributes.Pigments;
    for (const std::string &Name : Case.Names)
      Pigments.Add(NewPigment(Name));
    // Built after the pigments are added, because the tree lists the children just once, in its
    // constructor.
    TTree Tree(Pigments);
    TRVLUndoRedoManager Manager;
    auto *Command = new TRVLSortAttributeCollectionCommand(&Pigments);
    Command->Ascending = Case.Ascending;
    Command->SetDescription("sort Pigments collection");
    Command->OnRestore = [&Tree](TRVLSortAttributeCollectionCommand *ACommand) {
      Tree.SortCollectionCommandDone(ACommand);
    };
    Command->Restore();
    Manager.PushCommand(Command);
    EXPECT_EQ(Captions(Pigments), Case.Sorted);
    EXPECT_TRUE(Command->Sorted);
    if (!Case.Names.empty())
      Pigments[0]->SetName("Renamed"); // undo goes by the record, not by the names
    Manager.Undo(1);
    std::vector<std::string> Expected = Case.Names;
    // The renamed pigment carried the caption Case.Sorted[0], so that name is replaced in the
    // original list: beta, Alpha, gamma sorted upwards is expected back as beta, Renamed, gamma.
    // The empty case has no Sorted[0] to read.
    if (!Case.Names.empty())
      std::replace(Expected.begin(), Expected.end(), Case.Sorted[0], std::string("Renamed"));
    EXPECT_EQ(Captions(Pigments), Expected);
    Manager.Redo(1);
    EXPECT_EQ(Captions(Pigments).size(), Case.Names.size());
    Manager.Clear();
    EXPECT_EQ(Pigments.Count(), static_cast<int>(Case.Names.size()));
  }
  EXPECT_THROW(TRVLSortAttributeCollectionCommand(nullptr), EAssertionFailed);
  // The case folding decides this one: '_' is 95 and 'z' is 122, so "a_" is less, whereas 'Z' is
  // 90 and would give the opposite result.
  EXPECT_LT(_stricmp("a_", "aZ"), 0);
  EXPECT_EQ(_stricmp("ABC", "abc"), 0);
  EXPECT_GT(_stricmp("abcd", "ABC"), 0);
}

// The main window's handler of an import from the texture library.
void ImportFromTextureLibraryCommandDone(PScene *Scene, TRVLAddFromTextureLibraryCommand *Sender) {
  RVL_CHECK_TEXT(Sender != nullptr, "Sender != NULL");
  PAttributesCollection &A = Scene->Attributes;
  if (Sender->OutOfScene) {
    // Inserting at Count() appends, so the items keep their order and become the last children,
    // which the removal branch depends on.
    for (auto *Material : Sender->Materials) {
      RVL_CHECK_TEXT(Material->Scene() == nullptr, "(*It)->Scene() == NULL");
      RVL_CHECK_TEXT(Material->Parent() == nullptr, "(*It)->Parent() == NULL");
      A.Materials.Insert(A.Materials.Count(), Material);
    }
    for (auto *Texture : Sender->Textures) {
      const InsertResult R =
          Texture->Interface().CanInsertTo(A.Textures.Count(), A.Textures.Interface());
      RVL_CHECK_TEXT(R.Result == irOk, "R.Result == RVL::irOk");
      RVL_CHECK_TEXT(R.Index == A.Textures.Count(),
                     "R.Index == Scene->Attributes.Textures.Count()");
      Texture->Interface().InsertTo(R.Index, A.Textures.Interface());
    }
  } else {
    // Removal runs backwards and demands that the item is the last child: from Old_Material, Gold,
    // Silver it takes Silver, then Gold. Going forwards, the check would fail at Gold. Materials
    // added after the import must be gone before it is undone.
    for (auto It = Sender->Materials.rbegin(); It != Sender->Materials.rend(); ++It) {
      RVL_CHECK_TEXT((*It)->Scene() != nullptr, "(*It)->Scene() != NULL");
      RVL_CHECK_TEXT((*It) == A.Materials[A.Materials.Count() - 1],
                     "(*It) == Scene->Attributes.Materials[Scene->Attributes.Materials.Count()-1]");
      (*It)->Interface().DetachFromParent();
    }
    for (auto It = Sender->Textures.rbegin(); It != Sender->Textures.rend(); ++It) {
      RVL_CHECK_TEXT((*It)->Scene() != nullptr, "(*It)->Scene() != NULL");
      RVL_CHECK_TEXT((*It) == A.Textures[A.Textures.Count() - 1],
                     "(*It) == Scene->Attributes.Textures[Scene->Attributes.Textures.Count()-1]");
      (*It)->Interface().DetachFromParent();
    }
  }
  Sender->OutOfScene = !Sender->OutOfScene;
}

TEST(AddFromTextureLibraryTest, ImportedItemsAreTheLastChildrenAndGoWhenTheRedoIsDropped) {
  auto Scene = std::make_unique<PScene>(SceneInfo());
  PAttributesCollection &A = Scene->Attributes;
  A.Materials.Add(TestSupport::CreateOptical<PMaterial>(idMaterial, "Old_Material"));
  TLog Log;
  TRVLUndoRedoManager Manager;
  auto *Command = new TRVLAddFromTextureLibraryCommand();
  EXPECT_FALSE(Command->OutOfScene);
  Command->SetDescription("Import from texture library");
  Command->OnRestore = [&](TRVLAddFromTextureLibraryCommand *Sender) {
    ImportFromTextureLibraryCommandDone(Scene.get(), Sender);
  };
  // The constructor leaves the flag false, but the new items start outside the scene. Without this
  // line the first Restore would take the removal branch.
  Command->OutOfScene = true;
  Command->Materials = {TestSupport::CreateOptical<PMaterial>(idMaterial, "Gold"),
                        TestSupport::CreateOptical<PMaterial>(idMaterial, "Silver")};
  Command->Textures = {
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Wood")};
  Command->Restore();
  Manager.PushCommand(Command);
  EXPECT_EQ(Captions(A.Materials), (std::vector<std::string>{"Old_Material", "Gold", "Silver"}));
  EXPECT_EQ(Captions(A.Textures), (std::vector<std::string>{"Wood"}));
  Manager.Undo(1);
  EXPECT_EQ(Captions(A.Materials), (std::vector<std::string>{"Old_Material"}));
  EXPECT_EQ(A.Textures.Count(), 0);
  Manager.Redo(1);
  EXPECT_EQ(Captions(A.Materials), (std::vector<std::string>{"Old_Material", "Gold", "Silver"}));
  Manager.Undo(1);
  // A new push after the undo deletes the imported copies (LSan watches them).
  Manager.PushCommand(new TRecordingCommand("next", Log));
  EXPECT_EQ(A.Materials.Count(), 1);
  Manager.Clear();
}

} // namespace
} // namespace RVL
