// The main window's structural edits from the trees: drag and drop of objects and properties,
// and paste, cut and delete of the focused item, with unique names and leaving the scene.

#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainLargeEdits.h"

#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLPluginLoading.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QTreeView>

#include <algorithm>

namespace RVL {

namespace {

// The focused node of either tree that lists the scene's objects: the main window's view or the
// objects time line's painted tree.
QModelIndex TreeFocusedNode(QAbstractScrollArea *Tree) {
  if (auto *View = qobject_cast<QTreeView *>(Tree))
    return View->currentIndex();
  if (auto *TimeLine = dynamic_cast<TRVLObjectsTimeLineTree *>(Tree))
    return TimeLine->currentIndex();
  return QModelIndex();
}

} // namespace

bool TForm_Main::VirtualDrawTree_MainDragOver(TRVLSceneTreeView *Sender, const TNode &Target,
                                              TRVLDropMode Mode) {
  if (Sender == nullptr || !Target.isValid() || !Sender->currentIndex().isValid())
    return false;
  RVL_MAIN_CHECK(NodeItem(Target) != nullptr, "MyData != NULL");
  RVL_MAIN_CHECK(NodeItem(Sender->currentIndex()) != nullptr, "temp != NULL");
  PObject *Dragged = NodeItem(Sender->currentIndex());
  PObjectProperty *Property =
      SelectionInfo.PropertyIndex() >= 0 ? SelectionInfo.Property() : nullptr;
  return SceneTreeDropAccepted(Dragged, Property, Sender == VirtualDrawTree_Main, NodeItem(Target),
                               Mode);
}

void TForm_Main::VirtualDrawTree_MainDragDrop(TRVLSceneTreeView *Sender, TRVLSceneTreeView *Source,
                                              const TNode &Target, TRVLDropMode Mode) {
  if (Source != Sender || Sender == nullptr || !Target.isValid())
    return;
  const TNode Focused = Sender->currentIndex();
  if (!Focused.isValid() || Focused == Target)
    return;
  PObject *TargetObject = NodeItem(Target);
  RVL_MAIN_CHECK(TargetObject != nullptr, "MyData != NULL");
  if (SelectionInfo.PropertyIndex() >= 0) {
    if (Mode != dmOnNode || Sender != VirtualDrawTree_Main)
      return;
    PObject *Owner = SelectionInfo.Object();
    RVL_MAIN_CHECK(Owner != nullptr, "SelectionInfo.Object != NULL");
    PObjectProperty *Property = SelectionInfo.Property();
    if (Property == nullptr || Property->Interface().CanInsertTo(TargetObject->Interface()) != irOk)
      return;
    AdjustPropertySelection(Focused, Property, false);
    Property->Interface().DetachFromParent();
    Property->Interface().InsertTo(TargetObject->Interface());
    RefreshPropertyNode(Focused);
    AdjustPropertySelection(Target, Property, true);
    PushMoveObjectPropertyCommand(Property, Owner);
    return;
  }
  PObject *Dragged = NodeItem(Focused);
  RVL_MAIN_CHECK(Dragged != nullptr, "temp != NULL");
  PObject *OldParent = Dragged->Interface().Parent();
  const int OldIndex = Focused.row();
  const TRVLObjectDrop Drop = PlanObjectDrop(Dragged, TargetObject, Mode);
  if (!Drop.Move || !NestingAllowsEdit(*Drop.Parent, *Dragged))
    return;
  // The nodes are found while the tree still mirrors the kernel.
  const TNode ParentNode = FindItemNode(Sender, Drop.Parent);
  SceneTreeModel->InitChildren(ParentNode);
  UnevaluateParent(Dragged);
  Dragged->Interface().DetachFromParent();
  Dragged->Interface().InsertTo(Drop.Position, Drop.Parent->Interface());
  const TNode Moved = SceneTreeModel->MoveNode(Focused, ParentNode, Drop.Position);
  if (Drop.Into) {
    Sender->expand(Moved.parent());
    // Both trees show the moved node's new parent open.
    if (Sender != VirtualDrawTree_Main)
      VirtualDrawTree_Main->expand(Moved.parent());
    else if (TRVLObjectsTimeLineTree *Other = TimeLineObjectsTree())
      Other->expand(Moved.parent());
  }
  Sender->setCurrentIndex(Moved);
  UnevaluateParent(Dragged);
  PushMoveObjectCommand(Dragged, OldParent, OldIndex);
  if (Dragged == SelectionInfo.Object())
    UpdateSelectedObjectLabel(Dragged);
  BroadcastObjectChange(nullptr, nullptr, ChangeTypes{ctReferences}, true);
}

void TForm_Main::PasteObject(QAbstractScrollArea *ATree) {
  RVL_MAIN_CHECK(Clipboard.Object != nullptr, "Clipboard.Object != NULL");
  RVL_MAIN_CHECK(ATree != nullptr, "ATree != NULL");
  const TNode Focused = TreeFocusedNode(ATree);
  RVL_MAIN_CHECK(Focused.isValid(), "ATree->FocusedNode != NULL");
  // The focused object's own place among its siblings, as the Paste action's enabling asked it
  // (the scene, its own parent, is asked for its first place).
  PObject *Parent = NodeItem(Focused)->Interface().Parent();
  const int Position = std::max(0, ChildIndex(NodeItem(Focused)));
  const InsertResult R = Clipboard.Object->Interface().CanInsertTo(Position, Parent->Interface());
  RVL_MAIN_CHECK(R.Result == irOk, "R.Result == RVL::irOk");
  PObject *MyObject = nullptr;
  // The walk that finds the copy's depth is as long as the copy: it runs where the copy is made.
  bool Fits = false;
  const auto Make = [this, &MyObject, &Fits, Parent] {
    Fits = PScene::NestingFits(*Parent, *Clipboard.Object);
    if (!Fits)
      return;
    MyObject = CloneObjectForPaste();
    // Named first: the kernel's parents refuse a model whose name is taken in their scene.
    MakeUniqueNames(MyObject, false, true, true, true);
  };
  // A large copy is made and named off the window's thread, as a file is read.
  if (IsLargeEdit(*Clipboard.Object))
    RunLargeEdit(*this, Make);
  else
    Make();
  if (!Fits) {
    TellTooDeeplyNested();
    return;
  }
  MyObject->Interface().InsertTo(R.Index, Parent->Interface());
  RVL_MAIN_CHECK(Parent->Interface().Children(R.Index) == MyObject, "MyModel == MyObject");
  PushCreateObjectCommand(MyObject, R.Index, true);
  InsertChildNode(Parent, R.Index);
  UnevaluateParent(MyObject);
  BroadcastObjectChange(nullptr, MyObject, ChangeTypes{ctReferences}, true);
}

namespace {

void RemoveFocusedItem(TForm_Main &Main, QAbstractScrollArea *ATree, bool Cut) {
  RVL_MAIN_CHECK(ATree != nullptr, "ATree != NULL");
  const QModelIndex Focused = TreeFocusedNode(ATree);
  RVL_MAIN_CHECK(Focused.isValid(), "ATree->FocusedNode != NULL");
  PObject *MyObject = Main.NodeItem(Focused);
  RVL_MAIN_CHECK(MyObject != Main.Scene(), "MyObject != Scene");
  PObject *MyParent = MyObject->Interface().Parent();
  RVL_MAIN_CHECK(MyParent != nullptr, "MyParent != NULL");
  const int I = Main.ChildIndex(MyObject);
  RVL_MAIN_CHECK(I >= 0 && I < MyParent->Interface().ChildCount(),
                 "i >= 0 && i < MyParent->ChildCount()");
  const bool Large = IsLargeEdit(*MyObject);
  if (Cut && !Large)
    Main.CopyObjectToClipboard(*MyObject, true);
  Main.UnevaluateParent(MyObject);
  Main.RemoveItemNodes(MyObject);
  // A large object's copy and its models' leaving the scene's names run off the window's
  // thread, as one file operation, once the trees no longer show them.
  if (Large) {
    const auto Leave = [&Main, MyObject] { Main.DetachFromScene(MyObject); };
    if (Cut)
      Main.CopyObjectToClipboard(*MyObject, true, Leave);
    else
      RunLargeEdit(Main, Leave);
  }
  MyObject->Interface().DetachFromParent();
  Main.PushDeleteObjectCommand(MyObject, MyParent, Cut, I);
  if (!Large)
    Main.DetachFromScene(MyObject);
  Main.RVLNavigator_Modeller.SceneChangeNotification(MyObject);
  Main.BroadcastObjectChange(nullptr, MyObject, ChangeTypes{ctReferences}, true);
}

} // namespace

void TForm_Main::DeleteSelectedItem(QAbstractScrollArea *ATree) {
  RemoveFocusedItem(*this, ATree, false);
}

void TForm_Main::CutSelectedItem(QAbstractScrollArea *ATree) {
  RemoveFocusedItem(*this, ATree, true);
}

void TForm_Main::MakeUniqueNames(PObject *AObject, bool UseClassName, bool ForceNumber, bool Trim,
                                 bool TrimOnlyIfUsed) {
  RVL::MakeUniqueNames(AObject, Scene(), UseClassName, ForceNumber, Trim, TrimOnlyIfUsed);
}

void TForm_Main::DetachFromScene(PObject *AObject) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  TRVLMergeSceneCommand::DetachFromScene(AObject);
}

} // namespace RVL
