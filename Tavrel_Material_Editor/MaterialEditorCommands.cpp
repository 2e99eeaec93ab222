// The material editor's undoable commands: the push operations, which record a change already
// made, and the completion handlers, which switch the kernel and the tree between the two states
// a command records, at every undo and every redo.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Commands/RVLCreateOpticalCommand.h"
#include "Tavrel_Commands/RVLCreateOpticalPropertyCommand.h"
#include "Tavrel_Commands/RVLDeleteOpticalCommand.h"
#include "Tavrel_Commands/RVLDeleteOpticalPropertyCommand.h"
#include "Tavrel_Commands/RVLDeleteSeveralOpticalsCommand.h"
#include "Tavrel_Commands/RVLMoveOpticalCommand.h"
#include "Tavrel_Commands/RVLMoveOpticalPropertyCommand.h"
#include "Tavrel_Commands/RVLRenameCommands.h"
#include "Tavrel_Commands/RVLSortAttributeCollectionCommand.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"

#include <QTreeView>

#include <memory>

namespace RVL {

namespace {

POpticalProperty::PInterface &EditorPropertyInterface(POpticalProperty *Property) {
  return static_cast<POpticalProperty::PInterface &>(Property->Interface());
}

// A null item gives an empty caption, so descriptions can be built even for a property without a
// parent.
std::string EditorCaptionOf(PItem *Item) {
  return Item == nullptr ? std::string() : Item->Interface().Caption();
}

// The -1 for a missing map entry matches the tests for >= 0 in the handlers below, which then
// leave the position alone.
float EditorEntryPositionOf(POptical *Child, POptical *Parent) {
  if (Parent == nullptr || !Parent->Interface().IsChildMapEntry(Child))
    return -1.0f;
  return Parent->Interface().GetEntryPosition(Child);
}

} // namespace

// Takes ownership of the command from the first line on. Without a manager the command is
// destroyed on return, and the change it describes stays made but cannot be undone. Callers must
// not touch the command afterwards.
void TForm_MaterialEditor::PushToManager(TRVLCustomUndoRedoManager::TRVLCommand *ACommand) {
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Holder(ACommand);
  if (UndoRedoManager == nullptr)
    return;
  UndoRedoManager->PushCommand(Holder.release());
}

// Asks the parent about a child, so the handlers call it while the optical is attached: before
// DetachFromParent on the way out and after InsertTo on the way in.
void TForm_MaterialEditor::DropParentEvaluation(POptical *AOptical, POptical *AParent) {
  if (AParent != nullptr && AParent->Interface().IsEvaluationParticipant(AOptical))
    UnevaluateOptical(AParent);
}

void TForm_MaterialEditor::Announce(POptical *AOptical) {
  BroadcastOpticalChange(nullptr, AOptical, ChangeTypes{ctOpticalStructure}, false);
}

// -----------------------------------------------------------------------------------------------
// Push operations

void TForm_MaterialEditor::PushCreateOpticalCommand(POptical *AOptical, int Index, bool Paste,
                                                    float EntryPosition) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  auto *Command = new TRVLCreateOpticalCommand;
  Command->Child = AOptical;
  // The parent is read from the optical, so the optical must already be inserted when this is
  // called.
  Command->Parent = AOptical->Interface().Parent();
  // Detached tells where the optical is now, not what the command does. With false, the first undo
  // takes it out; the handler flips the flag on each run.
  Command->Detached = false;
  Command->Index = Index;
  Command->EntryPosition = EntryPosition;
  // The parentheses matter: + binds tighter than ?:, so without them the caption would be added to
  // "Create " only and a paste would be described without it.
  Command->SetDescription((Paste ? "Paste " : "Create ") + EditorCaptionOf(AOptical));
  // The callback captures the form by a bare pointer, so the command may run only while the form
  // exists. The same holds for the other push operations.
  Command->OnRestore = [this](TRVLCreateOpticalCommand *C) { CreateOpticalCommandRestored(C); };
  PushToManager(Command);
}

void TForm_MaterialEditor::PushDeleteOpticalCommand(POptical *AOptical, POptical *AParent,
                                                    int Index, bool Cut, float EntryPosition) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  RVL_EDITOR_CHECK(AParent != nullptr, "AParent != NULL");
  // The optical has already left the parent, which is why Index may equal ChildCount. Removing the
  // last of three children, index 2, leaves a count of 2.
  RVL_EDITOR_CHECK(Index >= 0 && Index <= AParent->Interface().ChildCount(),
                   "Index >= 0 && Index <= AParent->Interface().ChildCount()");
  auto *Command = new TRVLDeleteOpticalCommand;
  Command->Child = AOptical;
  Command->Parent = AParent;
  // Starts as true, because the removal has already happened; the first undo therefore takes the
  // inserting branch of the handler.
  Command->Detached = true;
  Command->Index = Index;
  Command->EntryPosition = EntryPosition;
  Command->SetDescription((Cut ? "Cut Object " : "Delete Object ") + EditorCaptionOf(AOptical));
  Command->OnRestore = [this](TRVLDeleteOpticalCommand *C) { DeleteOpticalCommandRestored(C); };
  PushToManager(Command);
}

void TForm_MaterialEditor::PushCreateOpticalPropertyCommand(POpticalProperty *AProperty,
                                                            bool Paste) {
  RVL_EDITOR_CHECK(AProperty != nullptr, "AProperty != NULL");
  auto *Command = new TRVLCreateOpticalPropertyCommand;
  Command->Property = AProperty;
  // Relies on the property being attached already: owner and description both come from its
  // current parent.
  Command->Owner = AProperty->Parent();
  Command->Detached = false;
  Command->SetDescription(Paste ? "Paste property " + EditorCaptionOf(AProperty) + " onto " +
                                      EditorCaptionOf(AProperty->Parent())
                                : "Create property " + EditorCaptionOf(AProperty) + " for " +
                                      EditorCaptionOf(AProperty->Parent()));
  Command->OnRestore = [this](TRVLCreateOpticalPropertyCommand *C) {
    CreateOpticalPropertyCommandRestored(C);
  };
  PushToManager(Command);
}

void TForm_MaterialEditor::PushDeleteOpticalPropertyCommand(POpticalProperty *AProperty,
                                                            POptical *AOwner, bool Cut) {
  RVL_EDITOR_CHECK(AProperty != nullptr, "AProperty != NULL");
  RVL_EDITOR_CHECK(AOwner != nullptr, "AOwner != NULL");
  auto *Command = new TRVLDeleteOpticalPropertyCommand;
  // The owner comes from the caller, as the property is detached by now and its parent no longer
  // leads there.
  Command->Property = AProperty;
  Command->Owner = AOwner;
  Command->Detached = true;
  Command->SetDescription(std::string(Cut ? "Cut property " : "Delete property ") +
                          EditorCaptionOf(AProperty) + " of " + EditorCaptionOf(AOwner));
  Command->OnRestore = [this](TRVLDeleteOpticalPropertyCommand *C) {
    DeleteOpticalPropertyCommandRestored(C);
  };
  PushToManager(Command);
}

void TForm_MaterialEditor::PushMoveOpticalCommand(POptical *AOptical, POptical *OldParent,
                                                  int OldIndex, float OldEntryPosition,
                                                  const std::string &OldName) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  RVL_EDITOR_CHECK(OldParent != nullptr, "OldParent != NULL");
  // As with a deletion, the upper bound is inclusive. An optical that was last at index 2 of three
  // and moved to another parent leaves a count of 2 behind.
  RVL_EDITOR_CHECK(OldIndex >= 0 && OldIndex <= OldParent->Interface().ChildCount(),
                   "OldIndex >= 0 && OldIndex <= OldParent->Interface().ChildCount()");
  auto *Command = new TRVLMoveOpticalCommand;
  // A move needs no Detached flag. The command holds the place to go to next, and each run of the
  // handler exchanges it with the place the optical is leaving.
  Command->Child = AOptical;
  Command->OldParent = OldParent;
  Command->OldIndex = OldIndex;
  Command->OldName = OldName;
  Command->EntryPosition = OldEntryPosition;
  Command->SetDescription("Move Optical " + EditorCaptionOf(AOptical));
  Command->OnRestore = [this](TRVLMoveOpticalCommand *C) { MoveOpticalCommandRestored(C); };
  PushToManager(Command);
}

void TForm_MaterialEditor::PushMoveOpticalPropertyCommand(POpticalProperty *AProperty,
                                                          POptical *OldParent) {
  RVL_EDITOR_CHECK(AProperty != nullptr, "AProperty != NULL");
  RVL_EDITOR_CHECK(OldParent != nullptr, "OldParent != NULL");
  auto *Command = new TRVLMoveOpticalPropertyCommand;
  // Only the old owner is stored. The new one is always found through the property itself, and the
  // description reads it there, so the move must be complete before this call.
  Command->Property = AProperty;
  Command->OldOwner = OldParent;
  Command->SetDescription("Move Property " + EditorCaptionOf(AProperty) + " from Optical " +
                          EditorCaptionOf(OldParent) + " to Optical " +
                          EditorCaptionOf(AProperty->Parent()));
  Command->OnRestore = [this](TRVLMoveOpticalPropertyCommand *C) {
    MoveOpticalPropertyCommandRestored(C);
  };
  PushToManager(Command);
}

void TForm_MaterialEditor::PushRenameAttributeCommand(
    PCustomOpticalAttribute *ACustomOpticalAttribute, const std::string &NewName) {
  RVL_EDITOR_CHECK(ACustomOpticalAttribute != nullptr, "ACustomOpticalAttribute != NULL");
  auto *Command = new TRVLRenameCustomOpticalAttributeCommand;
  Command->CustomOpticalAttribute = ACustomOpticalAttribute;
  // Must be called before the attribute is renamed: the name stored here is the one undo will set,
  // and the description also needs it as the old name. Renaming "Gloss" to "Shine" stores "Gloss"
  // and gives "Rename Attribute Gloss as Shine".
  Command->Name = ACustomOpticalAttribute->Name();
  Command->SetDescription("Rename Attribute " + ACustomOpticalAttribute->Name() + " as " + NewName);
  Command->OnRestore = [this](TRVLRenameCustomOpticalAttributeCommand *C) {
    RenameAttributeCommandRestored(C);
  };
  PushToManager(Command);
}

// -----------------------------------------------------------------------------------------------
// Completion handlers

void TForm_MaterialEditor::CreateOpticalCommandRestored(TRVLCreateOpticalCommand *ACommand) {
  // Serves both undo and redo. Detached picks the direction: true puts the optical back, false
  // takes it out.
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  POptical *Child = ACommand->Child;
  POptical *Parent = ACommand->Parent;
  if (ACommand->Detached) {
    // The parent may have been moved deeper since the optical left it.
    if (!OpticalNestingAllowsEdit(*Parent, *Child))
      return;
    // The kernel is changed first and the tree node follows at the same index. A refusal by the
    // nesting check above leaves before either, with Detached still true, so kernel, tree and
    // command keep agreeing.
    Child->Interface().InsertTo(ACommand->Index, Parent->Interface());
    ACommand->Detached = false;
    DropParentEvaluation(Child, Parent);
    InsertItemNode(Parent, ACommand->Index, false);
    // Can only come after InsertTo, since the position belongs to the parent's entry for this
    // child. A value of -1 means there was none to restore.
    if (ACommand->EntryPosition >= 0)
      Parent->Interface().SetEntryPosition(ACommand->EntryPosition, Child);
  } else {
    // Undoing the creation takes the optical out of the scene: a render of it, or of an optical
    // in it, must not end in it.
    CancelRenderingOf(Child);
    // The order matters. The parent's evaluation, the focus and the node are dealt with while the
    // optical is still under its parent, because the node is looked up from the item itself.
    // Detaching comes last.
    DropParentEvaluation(Child, Parent);
    MoveFocusOffItem(Child);
    DeleteItemNode(Child);
    Child->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
  Announce(Child);
  RVLNavigator_MaterialEditor.SceneChangeNotification(Child);
}

void TForm_MaterialEditor::DeleteOpticalCommandRestored(TRVLDeleteOpticalCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  POptical *Child = ACommand->Child;
  POptical *Parent = ACommand->Parent;
  // A deletion starts out detached, so the first run is an undo and inserts; the next one, a redo,
  // removes again.
  if (ACommand->Detached) {
    if (!OpticalNestingAllowsEdit(*Parent, *Child))
      return;
    // The parent's node is looked up before the insertion and held persistently, so it can receive
    // the new child node afterwards.
    const QPersistentModelIndex ParentNode(GetNodeOfItem(VirtualDrawTree_Main, Parent));
    Child->Interface().InsertTo(ACommand->Index, Parent->Interface());
    ACommand->Detached = false;
    DropParentEvaluation(Child, Parent);
    InsertNodeAt(VirtualDrawTree_Main, ParentNode, ACommand->Index);
    // The parent must have made a map entry for the returned optical by now; this is checked
    // because a position >= 0 was recorded from such an entry.
    if (ACommand->EntryPosition >= 0) {
      RVL_EDITOR_CHECK(ACommand->Parent->Interface().IsChildMapEntry(ACommand->Child),
                       "ACommand->Parent->Interface().IsChildMapEntry( ACommand->Child )");
      Parent->Interface().SetEntryPosition(ACommand->EntryPosition, Child);
    }
  } else {
    // The node is found up front, so unlike in the handler for a created optical, it can be
    // deleted after the optical has been detached.
    const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, Child));
    CancelRenderingOf(Child);
    DropParentEvaluation(Child, Parent);
    MoveFocusOffNode(VirtualDrawTree_Main, Node);
    Child->Interface().DetachFromParent();
    ACommand->Detached = true;
    DeleteNode(VirtualDrawTree_Main, Node);
  }
  Announce(Child);
  RVLNavigator_MaterialEditor.SceneChangeNotification(Child);
}

void TForm_MaterialEditor::CreateOpticalPropertyCommandRestored(
    TRVLCreateOpticalPropertyCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  QPersistentModelIndex Node;
  if (ACommand->Detached) {
    if (!OpticalNestingAllowsEdit(*ACommand->Owner, *ACommand->Property))
      return;
    Node = GetNodeOfItem(VirtualDrawTree_Main, ACommand->Owner);
    EditorPropertyInterface(ACommand->Property).InsertTo(ACommand->Owner->Interface());
    ACommand->Detached = false;
  } else {
    // The owner is read again from the property before it is detached. A later redo then returns
    // it to the optical it was really taken from, and the shared lines below refresh that one.
    ACommand->Owner = ACommand->Property->Parent();
    Node = GetNodeOfItem(VirtualDrawTree_Main, ACommand->Owner);
    ACommand->Property->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
  // Both branches leave Owner set to the affected optical, so dropping its evaluation and
  // refreshing its node can be done once for both directions.
  UnevaluateOptical(ACommand->Owner);
  RefreshNodeProperties(Node);
}

void TForm_MaterialEditor::DeleteOpticalPropertyCommandRestored(
    TRVLDeleteOpticalPropertyCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  // Nesting is tested only on the way in, because taking a property out cannot make the tree
  // deeper. A refusal leaves the command unchanged.
  if (ACommand->Detached && !OpticalNestingAllowsEdit(*ACommand->Owner, *ACommand->Property))
    return;
  const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, ACommand->Owner));
  if (ACommand->Detached) {
    EditorPropertyInterface(ACommand->Property).InsertTo(ACommand->Owner->Interface());
    ACommand->Detached = false;
    UnevaluateOptical(ACommand->Owner);
    AdjustPropertyIndex(Node, ACommand->Property, true);
  } else {
    AdjustPropertyIndex(Node, ACommand->Property, false);
    ACommand->Property->Interface().DetachFromParent();
    ACommand->Detached = true;
    UnevaluateOptical(ACommand->Owner);
    RefreshNodeProperties(Node);
  }
}

// Undo and redo are the same exchange. If an optical went from index 3 of one parent to index 0 of
// another, the first run returns it to index 3 and leaves the second parent with index 0 in the
// command, ready for the next run.
void TForm_MaterialEditor::MoveOpticalCommandRestored(TRVLMoveOpticalCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  POptical *Child = ACommand->Child;
  if (!OpticalNestingAllowsEdit(*ACommand->OldParent, *Child))
    return;
  const QPersistentModelIndex SourceNode(GetNodeOfItem(VirtualDrawTree_Main, Child));
  RVL_EDITOR_CHECK(SourceNode.isValid(), "SourceNode != NULL");
  // Read before the detachment; it becomes the command's OldIndex at the end.
  const int N = ChildIndexOfItem(Child);
  // The target branch, and the node after which the optical goes (the branch itself for the
  // first place), found while the optical's own node still sits among its siblings.
  const QPersistentModelIndex BranchNode(GetNodeOfItem(VirtualDrawTree_Main, ACommand->OldParent));
  QPersistentModelIndex TargetNode = BranchNode;
  if (ACommand->OldIndex > 0) {
    // Under the same parent, the optical's own row pushes later siblings down by one. Going from
    // row 1 to index 3, the node it must follow is in row 3 - 1 + 1 = 3. Going from row 3 to index
    // 1, it is in row 1 - 1 + 0 = 0.
    const bool Below = Child->Interface().Parent() == ACommand->OldParent && N < ACommand->OldIndex;
    TargetNode = MaterialTreeModel->ChildNode(BranchNode, ACommand->OldIndex - 1 + (Below ? 1 : 0));
  }
  RVL_EDITOR_CHECK(TargetNode.isValid(), "TargetNode != NULL");
  POptical *P = Child->Interface().Parent();
  // The parent being left loses its evaluation here, before the detachment. The receiving one
  // follows after the insertion, and under the same parent both calls concern one optical.
  DropParentEvaluation(Child, P);
  // Must be read before DetachFromParent, while the current parent still has an entry for the
  // child. It is stored for the opposite move.
  const float E = EditorEntryPositionOf(Child, P);
  Child->Interface().DetachFromParent();
  // The names exchanged below belong to custom optical attributes, hence the cast and its check.
  auto *MyCustomOpticalAttribute = dynamic_cast<PCustomOpticalAttribute *>(Child);
  RVL_EDITOR_CHECK(MyCustomOpticalAttribute != nullptr, "MyCustomOpticalAttribute != NULL");
  const std::string Current = MyCustomOpticalAttribute->Name();
  // The name is exchanged between leaving and entering, so the optical joins the other parent
  // already under the name recorded for that place.
  MyCustomOpticalAttribute->SetName(ACommand->OldName);
  ACommand->OldName = Current;
  // The description is built anew, because the name in it has just changed.
  ACommand->SetDescription("Move Optical " + MyCustomOpticalAttribute->Name());
  Child->Interface().InsertTo(ACommand->OldIndex, ACommand->OldParent->Interface());
  // The kernel now holds the optical at OldIndex of the branch: the node goes to the same place.
  MaterialTreeModel->MoveNode(SourceNode, BranchNode, ACommand->OldIndex);
  if (ACommand->EntryPosition >= 0) {
    RVL_EDITOR_CHECK(ACommand->OldParent->Interface().IsChildMapEntry(ACommand->Child),
                     "ACommand->OldParent->Interface().IsChildMapEntry( ACommand->Child )");
    ACommand->OldParent->Interface().SetEntryPosition(ACommand->EntryPosition, Child);
  }
  DropParentEvaluation(Child, ACommand->OldParent);
  // The command is turned round only here, since the steps above still need the old target. From
  // now on it describes the place the optical has just left.
  ACommand->OldIndex = N;
  ACommand->OldParent = P;
  ACommand->EntryPosition = E;
  Announce(Child);
}

void TForm_MaterialEditor::MoveOpticalPropertyCommandRestored(
    TRVLMoveOpticalPropertyCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  // The receiving optical is tested before anything is touched, so a refusal leaves the property,
  // both owners and the command as they were.
  if (!OpticalNestingAllowsEdit(*ACommand->OldOwner, *ACommand->Property))
    return;
  // Saved before the detachment, after which the property no longer leads to this owner. It is
  // needed for the exchange and for the last tree update.
  POptical *P = ACommand->Property->Parent();
  UnevaluateOptical(P);
  const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, ACommand->OldOwner));
  ACommand->Property->Interface().DetachFromParent();
  EditorPropertyInterface(ACommand->Property).InsertTo(ACommand->OldOwner->Interface());
  UnevaluateOptical(ACommand->OldOwner);
  AdjustPropertyIndex(Node, ACommand->Property, true);
  // The exchange makes the next run go the other way. The remaining line works with P, the optical
  // that has just lost the property.
  ACommand->OldOwner = P;
  AdjustPropertyIndex(GetNodeOfItem(VirtualDrawTree_Main, P), ACommand->Property, false);
}

void TForm_MaterialEditor::RenameAttributeCommandRestored(
    TRVLRenameCustomOpticalAttributeCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  RVL_EDITOR_CHECK(ACommand->CustomOpticalAttribute != nullptr,
                   "ACommand->CustomOpticalAttribute != NULL");
  PCustomOpticalAttribute *Attribute = ACommand->CustomOpticalAttribute;
  // Attribute and command swap names. With "Shine" on the attribute and "Gloss" in the command,
  // one run sets "Gloss" and keeps "Shine" for the redo.
  const std::string Current = Attribute->Name();
  Attribute->SetName(ACommand->Name);
  ACommand->Name = Current;
  POptical *Parent = Attribute->Interface().Parent();
  PScene *Current_ = Scene();
  // The parent's evaluation is dropped only if the parent is one of the scene's attribute
  // collections. An attribute without a parent, or an editor without a scene, skips this.
  if (Parent != nullptr && Current_ != nullptr && Current_->Attributes.IsCollection(Parent))
    Parent->Interface().Unevaluate();
  BroadcastOpticalChange(nullptr, Attribute, ChangeTypes{ctOpticalCaption}, false);
}

void TForm_MaterialEditor::SortCollectionCommandRestored(
    TRVLSortAttributeCollectionCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  RVL_EDITOR_CHECK(ACommand->Collection != nullptr, "ACommand->Collection != NULL");
  const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, ACommand->Collection));
  // Comes before the sort, which compares the nodes through the interfaces of their opticals.
  MaterialTreeModel->InitializeAll();
  MaterialTreeModel->SortChildren(
      Node,
      [ACommand](POptical::PInterface *A, POptical::PInterface *B) {
        // Adapts CompareNodes, which reports through an output argument, to the returned value
        // that SortChildren expects. Result starts at 0, so it is defined in any case.
        int Result = 0;
        ACommand->CompareNodes(A, B, Result);
        return Result;
      },
      ACommand->Ascending || ACommand->Sorted);
  // Tree and kernel are ordered separately, first the nodes and then the collection. Sorted is
  // flipped only when both are done, as the sort direction above depends on its old value.
  ACommand->ReorderCollection();
  ACommand->Sorted = !ACommand->Sorted;
  POptical::PInterface &Collection = ACommand->Collection->Interface();
  for (int I = 0, Rows = MaterialTreeModel->rowCount(Node); I < Rows; ++I) {
    TMaterialNodeData *MyData = MaterialTreeModel->NodeData(MaterialTreeModel->index(I, 0, Node));
    RVL_EDITOR_CHECK(I < Collection.ChildCount(),
                     "i < ACommand->Collection->Interface().ChildCount()");
    RVL_EDITOR_CHECK(Collection.Children(I) == MyData->Interface->Optical(),
                     "ACommand->Collection->Interface().Children(i) == &( "
                     "MyData->Interface->Owner() )");
  }
  // Sent with no optical and an empty set of changes, since the order changed but no single
  // optical did.
  BroadcastOpticalChange(nullptr, nullptr, ChangeTypes(), false);
}

void TForm_MaterialEditor::DeleteSeveralOpticalsCommandRestored(
    TRVLDeleteSeveralOpticalsCommand *ACommand) {
  RVL_EDITOR_CHECK(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Deleted) {
    // Entries go back in reverse order, so each index is valid again when it is used. If A and
    // then B were removed from A, B, C, both at index 0, inserting B and then A at 0 gives A, B,
    // C. Going forward would give B, A, C.
    for (auto It = ACommand->Entries.rbegin(); It != ACommand->Entries.rend(); ++It) {
      const TRVLDeleteSeveralOpticalsCommand::Entry &MyEntry = *It;
      const QPersistentModelIndex ParentNode(GetNodeOfItem(VirtualDrawTree_Main, MyEntry.Parent));
      MyEntry.Child->Interface().InsertTo(MyEntry.Index, MyEntry.Parent->Interface());
      DropParentEvaluation(MyEntry.Child, MyEntry.Parent);
      InsertNodeAt(VirtualDrawTree_Main, ParentNode, MyEntry.Index);
      // Set per entry right after its insertion, as the position belongs to the parent's entry for
      // that child.
      if (MyEntry.EntryPosition >= 0) {
        RVL_EDITOR_CHECK(MyEntry.Parent->Interface().IsChildMapEntry(MyEntry.Child),
                         "MyEntry.Parent->Interface().IsChildMapEntry( MyEntry.Child )");
        MyEntry.Parent->Interface().SetEntryPosition(MyEntry.EntryPosition, MyEntry.Child);
      }
    }
    ACommand->Deleted = false;
  } else {
    // A redo removes in the recorded order, the mirror image of the undo above, so the stored
    // indices stay right for the next undo.
    for (const TRVLDeleteSeveralOpticalsCommand::Entry &MyEntry : ACommand->Entries) {
      // Found while the optical is still attached and kept persistent, because the node is deleted
      // only after the focus has moved and the kernel has let go of the optical.
      const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, MyEntry.Child));
      CancelRenderingOf(MyEntry.Child);
      DropParentEvaluation(MyEntry.Child, MyEntry.Parent);
      MoveFocusOffNode(VirtualDrawTree_Main, Node);
      MyEntry.Child->Interface().DetachFromParent();
      DeleteNode(VirtualDrawTree_Main, Node);
    }
    ACommand->Deleted = true;
  }
  // The history offers a removed attribute again only once it is back.
  for (const TRVLDeleteSeveralOpticalsCommand::Entry &MyEntry : ACommand->Entries)
    RVLNavigator_MaterialEditor.SceneChangeNotification(MyEntry.Child);
  // One broadcast without a particular optical covers the whole batch, where the handlers for a
  // single optical announce it by name.
  BroadcastOpticalChange(nullptr, nullptr, ChangeTypes{ctOpticalStructure}, false);
}

} // namespace RVL
