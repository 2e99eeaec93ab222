// The main window's object and property commands: the builders that record a change already
// made, and the completion handlers that undo and redo it in the kernel and both trees.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Commands/RVLCreateObjectCommand.h"
#include "Tavrel_Commands/RVLCreateObjectPropertyCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectPropertyCommand.h"
#include "Tavrel_Commands/RVLMoveObjectCommand.h"
#include "Tavrel_Commands/RVLMoveObjectPropertyCommand.h"
#include "Tavrel_Commands/RVLRenameCommands.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QTreeView>

#include <memory>

namespace RVL {

namespace {

// The broadcast's change kind 0 alone.
ChangeTypes StructureChanged() { return ChangeTypes{ctReferences}; }

} // namespace

// The object must already sit under its parent, because the parent kept for a redo is read from
// the object itself. Detached false says the object is in the scene, so the first undo takes it
// out and the next redo puts it back at Index.
void TForm_Main::PushCreateObjectCommand(PObject *AObject, int Index, bool Paste) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  auto Command = std::make_unique<TRVLCreateObjectCommand>();
  Command->Object = AObject;
  Command->Parent = AObject->Interface().Parent();
  Command->Detached = false;
  Command->Index = Index;
  Command->SetDescription((Paste ? "Paste Object " : "Create Object ") +
                          AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLCreateObjectCommand *ACommand) {
    CreateObjectCommandDone(ACommand);
  };
  // The command is given up by the unique_ptr only here; an exception while the description is
  // built would still free it.
  UndoRedoManager.PushCommand(Command.release());
}

// The object is taken to be out of the tree already, so the caller passes the parent and index it
// had. Detached starts true, the reverse of a create, which makes the first undo put the object
// back.
void TForm_Main::PushDeleteObjectCommand(PObject *AObject, PObject *AParent, bool Cut, int Index) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  auto Command = std::make_unique<TRVLDeleteObjectCommand>();
  Command->Object = AObject;
  Command->Parent = AParent;
  Command->Index = Index;
  Command->Detached = true;
  Command->SetDescription((Cut ? "Cut Object " : "Delete Object ") +
                          AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLDeleteObjectCommand *ACommand) {
    DeleteObjectCommandDone(ACommand);
  };
  UndoRedoManager.PushCommand(Command.release());
}

// Call this after the move. The new place is not stored: MoveObjectCommandDone reads it from the
// object when the undo runs.
void TForm_Main::PushMoveObjectCommand(PObject *AObject, PObject *OldParent, int OldIndex) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  RVL_MAIN_CHECK(OldParent != nullptr, "OldParent != NULL");
  // OldIndex may equal the count because the object has already left: when the last of three
  // children went to another parent, OldIndex is 2 and two children remain.
  RVL_MAIN_CHECK(OldIndex >= 0 && OldIndex <= OldParent->Interface().ChildCount(),
                 "OldIndex >= 0 && OldIndex <= OldParent->Interface().ChildCount()");
  auto Command = std::make_unique<TRVLMoveObjectCommand>();
  Command->Object = AObject;
  Command->OldParent = OldParent;
  Command->OldIndex = OldIndex;
  Command->SetDescription("Move Object " + AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLMoveObjectCommand *ACommand) { MoveObjectCommandDone(ACommand); };
  UndoRedoManager.PushCommand(Command.release());
}

// The property no longer hangs on its owner, so the owner comes as an argument and Detached starts
// true: the first undo attaches the property again.
void TForm_Main::PushDeleteObjectPropertyCommand(PObjectProperty *AProperty, PObject *AOwner,
                                                 bool Cut) {
  RVL_MAIN_CHECK(AProperty != nullptr, "AProperty != NULL");
  auto Command = std::make_unique<TRVLDeleteObjectPropertyCommand>();
  Command->Object = AOwner;
  Command->Property = AProperty;
  Command->Detached = true;
  Command->SetDescription((Cut ? "Cut property " : "Delete property ") +
                          AProperty->Interface().Caption() + " of object " +
                          (AOwner == nullptr ? std::string() : AOwner->Interface().Caption()));
  Command->OnRestore = [this](TRVLDeleteObjectPropertyCommand *ACommand) {
    DeleteObjectPropertyCommandDone(ACommand);
  };
  UndoRedoManager.PushCommand(Command.release());
}

// The property must already be attached, since its owner is taken from Parent(). Detached false
// makes the first undo remove it.
void TForm_Main::PushCreateObjectPropertyCommand(PObjectProperty *AProperty, bool Paste) {
  RVL_MAIN_CHECK(AProperty != nullptr, "AProperty != NULL");
  auto Command = std::make_unique<TRVLCreateObjectPropertyCommand>();
  PObject *Owner = AProperty->Parent();
  Command->Object = Owner;
  Command->Property = AProperty;
  Command->Detached = false;
  const std::string Caption = AProperty->Interface().Caption();
  Command->SetDescription(
      Paste ? "Paste property " + Caption + " onto object " +
                  (Owner == nullptr ? std::string() : Owner->Interface().TopLevelCaption())
            : "Create property " + Caption + " for object " +
                  (Owner == nullptr ? std::string() : Owner->Interface().Caption()));
  Command->OnRestore = [this](TRVLCreateObjectPropertyCommand *ACommand) {
    CreateObjectPropertyCommandDone(ACommand);
  };
  UndoRedoManager.PushCommand(Command.release());
}

// The property already hangs on its new owner, which Parent() gives for the description; the owner
// it left can no longer be read from it and is passed in.
void TForm_Main::PushMoveObjectPropertyCommand(PObjectProperty *AProperty, PObject *OldOwner) {
  RVL_MAIN_CHECK(AProperty != nullptr, "AProperty != NULL");
  RVL_MAIN_CHECK(OldOwner != nullptr, "OldOwner != NULL");
  auto Command = std::make_unique<TRVLMoveObjectPropertyCommand>();
  Command->Property = AProperty;
  Command->OldOwner = OldOwner;
  PObject *Owner = AProperty->Parent();
  Command->SetDescription("Move Property " + AProperty->Interface().Caption() + " from object " +
                          OldOwner->Interface().Caption() + " to object " +
                          (Owner == nullptr ? std::string() : Owner->Interface().Caption()));
  Command->OnRestore = [this](TRVLMoveObjectPropertyCommand *ACommand) {
    MoveObjectPropertyCommandDone(ACommand);
  };
  UndoRedoManager.PushCommand(Command.release());
}

// No line here sets the caption, and NewName goes into the description alone. Call this while the
// object still has its old name: after the change, Name would hold the new caption and undo would
// have nothing to put back.
void TForm_Main::RenameObject(PObject *AObject, const std::string &NewName) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  auto Command = std::make_unique<TRVLRenameModelCommand>();
  Command->Object = AObject;
  Command->Name = AObject->Interface().Caption();
  Command->SetDescription("Rename Object " + AObject->Interface().Caption() + " as " + NewName);
  Command->OnRestore = [this](TRVLRenameModelCommand *ACommand) {
    RenameObjectCommandDone(ACommand);
  };
  UndoRedoManager.PushCommand(Command.release());
}

namespace {

// The work shared by the create and delete handlers: put a detached object back, or take it
// out. Detached toggles.
template <typename TCommand> void RestoreObject(TForm_Main &Main, TCommand *ACommand) {
  RVL_MAIN_CHECK(ACommand != nullptr, "ACommand != NULL");
  // Both command types have the same Object, Parent, Index and Detached members, so one body
  // serves them. Detached alone picks the direction; whether the call is an undo or a redo is not
  // asked.
  PObject *Object = ACommand->Object;
  if (ACommand->Detached) {
    // The kernel's parents refuse a model whose name is taken in their scene, so the subtree
    // is named (and enters the scene) before it goes back; a large one (and the walk that
    // finds its depth) off the window's thread, as a file is read.
    bool Fits = false;
    // The closure writes Fits on this stack frame and Fits is read right after, so the work must
    // be finished when RunLargeEdit returns. The depth is tested first, so that a refused object
    // is given no names in the scene.
    const auto Name = [&Main, &Fits, ACommand, Object] {
      Fits = PScene::NestingFits(*ACommand->Parent, *Object);
      if (Fits)
        Main.MakeUniqueNames(Object, false, false, false, false);
    };
    if (IsLargeEdit(*Object))
      RunLargeEdit(Main, Name);
    else
      Name();
    // On refusal Detached stays true and neither the kernel nor the trees have changed, so the
    // command still describes the object's real state.
    if (!Fits) {
      TellTooDeeplyNested();
      return;
    }
    // The kernel comes first, then the node: InsertChildNode is told just the parent and index,
    // and the child must already be there. UnevaluateParent comes last because it starts from the
    // object's new parent.
    Object->Interface().InsertTo(ACommand->Index, ACommand->Parent->Interface());
    ACommand->Detached = false;
    Main.InsertChildNode(ACommand->Parent, ACommand->Index);
    Main.UnevaluateParent(Object);
  } else {
    // This must run while the object still has a parent; after DetachFromParent there would be no
    // way up from it.
    Main.UnevaluateParent(Object);
    // The nodes go before the kernel link, so the trees never show an object that has left its
    // parent.
    Main.RemoveItemNodes(Object);
    // Each of a large object's models leaves the scene's names off the window's thread.
    if (IsLargeEdit(*Object))
      RunLargeEdit(Main, [&Main, Object] { Main.DetachFromScene(Object); });
    else
      Main.DetachFromScene(Object);
    // Parent and Index in the command are left as they were, and the next call uses them to put
    // the object back in the same place.
    Object->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
  // Both directions end here, after the kernel and the trees agree again.
  Main.BroadcastObjectChange(nullptr, Object, StructureChanged(), true);
  Main.RVLNavigator_Modeller.SceneChangeNotification(Object);
}

} // namespace

// A create starts attached, so calls alternate between taking out (undo) and putting back (redo).
void TForm_Main::CreateObjectCommandDone(TRVLCreateObjectCommand *ACommand) {
  RestoreObject(*this, ACommand);
}

// A delete starts detached, so the same work runs in the opposite order: put back on undo, take
// out on redo.
void TForm_Main::DeleteObjectCommandDone(TRVLDeleteObjectCommand *ACommand) {
  RestoreObject(*this, ACommand);
}

// One body does undo and redo by swapping the object's present place with the one in the command.
// With the object moved from A, index 2, to B, index 0, undo puts it at A, 2 and leaves B, 0 in
// the command for the redo.
void TForm_Main::MoveObjectCommandDone(TRVLMoveObjectCommand *ACommand) {
  RVL_MAIN_CHECK(ACommand != nullptr, "ACommand != NULL");
  PObject *Object = ACommand->Object;
  // A refusal leaves the command's place unswapped and the object where it is.
  if (!NestingAllowsEdit(*ACommand->OldParent, *Object))
    return;
  const TNode SourceNode1 = FindItemNode(VirtualDrawTree_Main, Object);
  const TNode SourceNode2 = SourceNode1;
  // The present index is read before anything moves, as it becomes the place for the next call.
  const int K = ChildIndex(Object);
  const TNode TargetNode1 = FindItemNode(VirtualDrawTree_Main, ACommand->OldParent);
  const TNode TargetNode2 = TargetNode1;
  RVL_MAIN_CHECK(SourceNode1.isValid(), "SourceNode1!=NULL");
  RVL_MAIN_CHECK(SourceNode2.isValid(), "SourceNode2!=NULL");
  RVL_MAIN_CHECK(TargetNode1.isValid(), "TargetNode1!=NULL");
  RVL_MAIN_CHECK(TargetNode2.isValid(), "TargetNode2!=NULL");
  // The old parent's children are made while they still mirror the kernel.
  SceneTreeModel->InitChildren(TargetNode1);
  PObject *P = Object->Interface().Parent();
  // Called on both sides of the move: here for the parent being left, and again below for the
  // parent that receives the object.
  UnevaluateParent(Object);
  Object->Interface().DetachFromParent();
  // The index counts the children without the object, also within one parent. If a in a, b, c was
  // moved to the end, undo detaches it from b, c, a and inserts at 0, giving a, b, c; the redo
  // then inserts at 2 into b, c.
  Object->Interface().InsertTo(ACommand->OldIndex, ACommand->OldParent->Interface());
  // The model places the node at the kernel's new position, counted without the node itself.
  const TNode Moved = SceneTreeModel->MoveNode(SourceNode1, TargetNode1, ACommand->OldIndex);
  if (TRVLObjectsTimeLineTree *Other = TimeLineObjectsTree())
    Other->expand(Moved.parent());
  ACommand->OldIndex = K;
  ACommand->OldParent = P;
  UnevaluateParent(Object);
  if (Object == SelectionInfo.Object())
    UpdateSelectedObjectLabel(Object);
  BroadcastObjectChange(nullptr, nullptr, StructureChanged(), true);
}

// The command starts detached, so the first call attaches the property again. No position among
// the owner's properties is kept; InsertTo gets the owner alone.
void TForm_Main::DeleteObjectPropertyCommandDone(TRVLDeleteObjectPropertyCommand *ACommand) {
  RVL_MAIN_CHECK(ACommand != nullptr, "ACommand != NULL");
  const TNode N = FindItemNode(VirtualDrawTree_Main, ACommand->Object);
  if (ACommand->Detached) {
    ACommand->Detached = false;
    ACommand->Property->Interface().InsertTo(ACommand->Object->Interface());
    AdjustPropertySelection(N, ACommand->Property, true);
  } else {
    // The selection is adjusted while the property is still attached, and the owner's node is
    // refreshed once it is gone.
    AdjustPropertySelection(N, ACommand->Property, false);
    ACommand->Property->Interface().DetachFromParent();
    RefreshPropertyNode(N);
    ACommand->Detached = true;
  }
  BroadcastObjectChange(nullptr, ACommand->Object, ChangeTypes(), false);
}

void TForm_Main::CreateObjectPropertyCommandDone(TRVLCreateObjectPropertyCommand *ACommand) {
  TNode N;
  if (ACommand->Detached) {
    N = FindItemNode(VirtualDrawTree_Main, ACommand->Object);
    ACommand->Property->Interface().InsertTo(ACommand->Object->Interface());
    ACommand->Detached = false;
  } else {
    // The owner is read again just before detaching, because Parent() cannot give it afterwards.
    // The redo then returns the property to the owner it was really taken from.
    ACommand->Object = ACommand->Property->Parent();
    N = FindItemNode(VirtualDrawTree_Main, ACommand->Object);
    ACommand->Property->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
  RefreshPropertyNode(N);
  BroadcastObjectChange(nullptr, ACommand->Object, ChangeTypes(), false);
}

// Like the object move, this swaps: the property returns to OldOwner and the owner it leaves
// becomes OldOwner, ready for the opposite call.
void TForm_Main::MoveObjectPropertyCommandDone(TRVLMoveObjectPropertyCommand *ACommand) {
  RVL_MAIN_CHECK(ACommand != nullptr, "ACommand != NULL");
  // Kept now, since Parent() gives the other owner once the property has been inserted there.
  PObject *P = ACommand->Property->Parent();
  const TNode N = FindItemNode(VirtualDrawTree_Main, ACommand->OldOwner);
  ACommand->Property->Interface().DetachFromParent();
  ACommand->Property->Interface().InsertTo(ACommand->OldOwner->Interface());
  AdjustPropertySelection(N, ACommand->Property, true);
  ACommand->OldOwner = P;
  const TNode M = FindItemNode(VirtualDrawTree_Main, P);
  // The owner that gave up the property is adjusted too, with false, as its node may still show
  // the property as selected.
  AdjustPropertySelection(M, ACommand->Property, false);
  BroadcastObjectChange(nullptr, nullptr, ChangeTypes(), false);
}

// Swaps the caption with the stored name. After Box was renamed Crate, Name holds Box; undo sets
// Box and stores Crate, and redo sets Crate and stores Box.
void TForm_Main::RenameObjectCommandDone(TRVLRenameModelCommand *ACommand) {
  RVL_MAIN_CHECK(ACommand != nullptr, "ACommand != NULL");
  RVL_MAIN_CHECK(ACommand->Object != nullptr, "ACommand->Object != NULL");
  const std::string Current = ACommand->Object->Interface().Caption();
  ACommand->Object->Interface().SetCaption(ACommand->Name);
  ACommand->Name = Current;
  BroadcastObjectChange(nullptr, ACommand->Object, ChangeTypes{ctFlags}, false);
}

} // namespace RVL
