// The material editor's edit actions on its own optical clipboard (cut, copy, paste, delete) and
// the moves of opticals and properties by dragging inside the tree.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"

#include <QTreeView>

#include <set>

namespace RVL {

namespace {

// The cast is unchecked. It gives access to CanInsertTo and InsertTo, which the paste and drop
// code calls with the interface of the receiving optical.
POpticalProperty::PInterface &ClipboardPropertyInterface(POpticalProperty *Property) {
  return static_cast<POpticalProperty::PInterface &>(Property->Interface());
}

// Returns -1 when there is no parent or the parent keeps no map entry for the child. The undo
// handlers set a position back only when it is >= 0, so -1 travels through a command as "nothing
// to restore".
float ClipboardEntryPosition(POptical *Child, POptical *Parent) {
  if (Parent == nullptr || !Parent->Interface().IsChildMapEntry(Child))
    return -1.0f;
  return Parent->Interface().GetEntryPosition(Child);
}

// Removes the item's references to items that no longer lie in a scene.
void DropClipboardOutsideReferences(PItem *Item) {
  std::set<PItem *> Subjects;
  // The subjects are gathered in a local set first, so RemoveSubject can change the item's own
  // record without disturbing the loop.
  Item->LoadSubjectsRecord(Subjects);
  for (PItem *Subject : Subjects)
    if (Subject->Interface().Scene() == nullptr)
      Item->RemoveSubject(Subject);
}

} // namespace

// Gives nullptr when nothing is selected, when the index is negative (the optical itself is
// selected), or when the index lies past the optical's present properties. Callers therefore test
// the result even after seeing an index >= 0.
POpticalProperty *TForm_MaterialEditor::SelectedProperty() const {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  const int Index = SelectionInfo.PropertyIndex();
  if (Optical == nullptr || Index < 0)
    return nullptr;
  std::vector<POpticalProperty *> Properties;
  Optical->Interface().GetProperties(Properties);
  return static_cast<std::size_t>(Index) < Properties.size() ? Properties[Index] : nullptr;
}

// -----------------------------------------------------------------------------------------------
// Copies out of the clipboard

POpticalProperty *TForm_MaterialEditor::CopyClipboardProperty() {
  RVL_EDITOR_CHECK(Clipboard.Property != nullptr, "Clipboard.Property != NULL");
  // Only a clone leaves the clipboard. The held property stays there, so the same content can be
  // pasted again.
  POpticalProperty *Copy = Clipboard.Property->Clone();
  DropClipboardOutsideReferences(Copy);
  return Copy;
}

// The returned copy has no parent yet. The caller has to insert it and then record it in a
// command.
POptical *TForm_MaterialEditor::CopyClipboardOptical() {
  RVL_EDITOR_CHECK(Clipboard.Optical != nullptr, "Clipboard.Optical != NULL");
  POptical *MyOptical = Clipboard.Optical->Interface().Clone();
  RVL_EDITOR_CHECK(MyOptical != nullptr, "MyOptical != NULL");
  DropReferencesOutsideScene(MyOptical);
  return MyOptical;
}

// Works depth first: the references of all descendants are dropped before those of the optical
// itself.
void TForm_MaterialEditor::DropReferencesOutsideScene(POptical *AOptical) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  POptical::PInterface &Of = AOptical->Interface();
  for (int I = 0; I < Of.ChildCount(); ++I)
    DropReferencesOutsideScene(Of.Children(I));
  DropClipboardOutsideReferences(AOptical);
}

// -----------------------------------------------------------------------------------------------
// Edit actions

void TForm_MaterialEditor::Action_CopyExecute() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  // A property selection wins over the optical that carries it. If the index is >= 0 but matches
  // no property, neither branch runs and the clipboard keeps what it had.
  if (POpticalProperty *Property = SelectedProperty()) {
    Clipboard.SetProperty(Property->Clone());
  } else if (Optical != nullptr && SelectionInfo.PropertyIndex() < 0 &&
             Optical->Interface().Parent() != MaterialTreeModel->Attributes()) {
    // A collection is never copied.
    Clipboard.SetOptical(Optical->Interface().Clone());
  }
  UpdateEditActions();
}

// Shared by cut and delete. It takes the optical out of the kernel and the tree, records the undo
// command and, for a cut, fills the clipboard. The caller must have checked that an optical is
// selected, since the pointer is used at once.
void TForm_MaterialEditor::RemoveSelectedOptical(bool Cut, bool Announce) {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  // The index is persistent because it is used again after the focus has moved and the optical has
  // been detached. A plain QModelIndex is not kept up to date across changes to the model.
  const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, Optical));
  POptical *Parent = Optical->Interface().Parent();
  // Position and child index are read while the optical still hangs under its parent. After the
  // detachment they could no longer be found, and undo needs both to put it back in the same
  // place.
  const float EntryPosition = ClipboardEntryPosition(Optical, Parent);
  const int Index = ChildIndexOfItem(Optical);
  // The render of this optical, or of one it holds, must not end in an optical that left the
  // scene.
  CancelRenderingOf(Optical);
  // The parent is asked before the detachment, while the optical still counts among its children.
  // Its evaluation is dropped only if the optical took part in it.
  if (Parent->Interface().IsEvaluationParticipant(Optical))
    UnevaluateOptical(Parent);
  MoveFocusOffNode(VirtualDrawTree_Main, Node);
  Optical->Interface().DetachFromParent();
  DeleteNode(VirtualDrawTree_Main, Node);
  PushDeleteOpticalCommand(Optical, Parent, Index, Cut, EntryPosition);
  RVLNavigator_MaterialEditor.SceneChangeNotification(Optical);
  // The clipboard gets its own clone, because the removed optical itself is what the undo command
  // inserts again.
  if (Cut)
    Clipboard.SetOptical(Optical->Interface().Clone());
  if (Announce)
    BroadcastOpticalChange(nullptr, Optical, ChangeTypes{ctOpticalStructure}, false);
}

void TForm_MaterialEditor::Action_CutExecute() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Optical != nullptr, "SelectionInfo.Optical != NULL");
  if (SelectionInfo.PropertyIndex() < 0) {
    RemoveSelectedOptical(true, true);
  } else if (POpticalProperty *Property = SelectedProperty()) {
    const QModelIndex Node = GetNodeOfItem(VirtualDrawTree_Main, Optical);
    Property->Interface().DetachFromParent();
    RefreshNodeProperties(Node);
    // The owner is passed explicitly, since the property has already been detached and can no
    // longer name it.
    PushDeleteOpticalPropertyCommand(Property, Optical, true);
    UnevaluateOptical(Optical);
    Clipboard.SetProperty(Property->Clone());
  }
  UpdateEditActions();
}

void TForm_MaterialEditor::Action_DeleteExecute(bool WithSender) {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  // Deleting with nothing selected is a silent no-op, whereas the cut action treats the same state
  // as a failed check.
  if (Optical == nullptr)
    return;
  if (SelectionInfo.PropertyIndex() < 0) {
    RemoveSelectedOptical(false, WithSender);
  } else if (POpticalProperty *Property = SelectedProperty()) {
    const QModelIndex Node = GetNodeOfItem(VirtualDrawTree_Main, Optical);
    Property->Interface().DetachFromParent();
    AdjustPropertyIndex(Node, Property, false);
    RefreshNodeProperties(Node);
    UpdateEditActions();
    PushDeleteOpticalPropertyCommand(Property, Optical, false);
    UnevaluateOptical(Optical);
  }
  UpdateEditActions();
}

void TForm_MaterialEditor::Action_PasteExecute() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  if (Optical == nullptr)
    return;
  POptical::PInterface &Selected = Optical->Interface();
  // A held property takes precedence. Each way out of this branch returns, so an optical is pasted
  // only when the clipboard holds no property.
  if (Clipboard.Property != nullptr) {
    if (ClipboardPropertyInterface(Clipboard.Property).CanInsertTo(Selected) != irOk ||
        !OpticalNestingAllowsEdit(*Optical, *Clipboard.Property))
      return;
    POpticalProperty *Copy = CopyClipboardProperty();
    ClipboardPropertyInterface(Copy).InsertTo(Selected);
    // Must follow InsertTo, because the command takes the owner from the property's current
    // parent.
    PushCreateOpticalPropertyCommand(Copy, true);
    UnevaluateOptical(Optical);
    AdjustPropertyIndex(FocusedNode(), Copy, true);
    return;
  }
  const QModelIndex Focused = FocusedNode();
  if (Clipboard.Optical == nullptr || !Focused.isValid())
    return;
  const int I = Focused.row();
  POptical::PInterface &Held = Clipboard.Optical->Interface();
  POptical *Into = nullptr;
  // The copy is offered first as a sibling, then as a child. With row 2 focused, the parent is
  // asked for index 2; if it refuses, or there is no parent, the selected optical is asked for
  // index 2 among its own children. R.Index, not the focused row, decides the final place.
  InsertResult R = Selected.Parent() != nullptr
                       ? Held.CanInsertTo(I, Selected.Parent()->Interface())
                       : InsertResult(irNotAccepted, -1);
  if (Selected.Parent() != nullptr && R.Result == irOk) {
    Into = Selected.Parent();
  } else {
    R = Held.CanInsertTo(I, Selected);
    if (R.Result != irOk)
      return;
    Into = Optical;
  }
  // The copy has the clipboard's tree, so the clipboard's own is measured.
  if (!OpticalNestingAllowsEdit(*Into, *Clipboard.Optical))
    return;
  // The copy is made only after every refusal has been ruled out, so a rejected paste leaves no
  // stray optical behind.
  POptical *Copy = CopyClipboardOptical();
  Copy->Interface().InsertTo(R.Index, Into->Interface());
  if (Into->Interface().IsEvaluationParticipant(Copy))
    UnevaluateOptical(Into);
  // The entry position is read after InsertTo, as the map entry can exist only once the copy is a
  // child of Into.
  PushCreateOpticalCommand(Copy, R.Index, true, ClipboardEntryPosition(Copy, Into));
  InsertItemNode(Into, R.Index, false);
  // Expanding is needed only when the copy went below the selected optical; as a sibling it
  // appears at a level that is already open.
  if (Into == Optical)
    VirtualDrawTree_Main->expand(FocusedNode());
  BroadcastOpticalChange(nullptr, Copy, ChangeTypes{ctOpticalStructure}, false);
}

// -----------------------------------------------------------------------------------------------
// Drag and drop

TRVLDropTarget TForm_MaterialEditor::DropTargetOf(const QModelIndex &Target) const {
  // An index without node data gives back the default target. Both drag handlers recognise it by
  // its null Interface and refuse.
  TRVLDropTarget Made;
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Target);
  if (Data == nullptr)
    return Made;
  Made.Interface = Data->Interface;
  POptical *Parent = Data->Interface->Parent();
  Made.ParentInterface = Parent == nullptr ? nullptr : &Parent->Interface();
  Made.Index = Target.row();
  const QModelIndex Dragged = FocusedNode();
  Made.IsDragged = Target == Dragged;
  // Notes whether the dragged node is a direct neighbour of the target. With the dragged node in
  // row 1 and the target in row 2, PreviousIsDragged is true. Row 0 has no previous row, so the
  // sibling is not looked up there.
  Made.PreviousIsDragged = Target.row() > 0 && Target.sibling(Target.row() - 1, 0) == Dragged;
  Made.NextIsDragged = Target.sibling(Target.row() + 1, 0).isValid() &&
                       Target.sibling(Target.row() + 1, 0) == Dragged;
  return Made;
}

// Only answers whether the drop would be accepted and changes nothing. The drop handler makes its
// own checks again before it moves anything.
bool TForm_MaterialEditor::VirtualDrawTree_MainDragOver(const QModelIndex &Target,
                                                        TRVLDropMode Mode) {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  const TRVLDropTarget Made = DropTargetOf(Target);
  if (Made.Interface == nullptr || Optical == nullptr)
    return false;
  if (SelectionInfo.PropertyIndex() >= 0)
    return EditorPropertyDropAccepted(SelectedProperty(), Optical, Made, Mode);
  return EditorOpticalDropAccepted(Optical, Made, Mode);
}

void TForm_MaterialEditor::VirtualDrawTree_MainDragDrop(const QModelIndex &Target,
                                                        TRVLDropMode Mode) {
  // Held as a persistent index, because the moves below shift rows while the index is still in
  // use.
  const QPersistentModelIndex Focused(FocusedNode());
  if (!Target.isValid() || !Focused.isValid() || Target == Focused)
    return;
  const TRVLDropTarget Made = DropTargetOf(Target);
  if (Made.Interface == nullptr)
    return;
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  if (SelectionInfo.PropertyIndex() >= 0) {
    // A property can only be dropped onto an optical, since it has no place between two nodes.
    if (Mode != dmOnNode)
      return;
    RVL_EDITOR_CHECK(Optical != nullptr, "SelectionInfo.Optical != NULL");
    POpticalProperty *MyProperty = SelectedProperty();
    if (MyProperty == nullptr ||
        ClipboardPropertyInterface(MyProperty).CanInsertTo(*Made.Interface) != irOk ||
        !OpticalNestingAllowsEdit(*Made.Interface->Optical(), *MyProperty))
      return;
    const QPersistentModelIndex TargetNode(Target);
    AdjustPropertyIndex(Focused, MyProperty, false);
    MyProperty->Interface().DetachFromParent();
    // Both owners lose their evaluation: the old one here, before the property arrives elsewhere,
    // and the new one right after InsertTo.
    UnevaluateOptical(Optical);
    ClipboardPropertyInterface(MyProperty).InsertTo(*Made.Interface);
    UnevaluateOptical(Made.Interface->Optical());
    RefreshNodeProperties(Focused);
    AdjustPropertyIndex(TargetNode, MyProperty, true);
    // Recorded after the move: the new owner is read from the property, and only the old one has
    // to be passed.
    PushMoveOpticalPropertyCommand(MyProperty, Optical);
    return;
  }
  if (Optical == nullptr)
    return;
  POptical::PInterface &Moving = Optical->Interface();
  POptical *OldParent = Moving.Parent();
  // Name, row and entry position are saved before anything moves. Undo sets all three back, the
  // name included.
  const std::string OldName = Moving.Caption();
  const int OldIndex = Focused.row();
  const float OldEntryPosition = ClipboardEntryPosition(Optical, OldParent);
  if (Mode == dmOnNode) {
    const InsertResult R = Moving.CanInsertTo(0, *Made.Interface);
    if (R.Result != irOk)
      return;
    // Dropping an optical on its own parent at the index it already has would change nothing, so
    // no command is recorded. An example is row 0 dropped on its parent when the kernel answers
    // index 0.
    if (Focused.parent() == Target && Focused.row() == R.Index)
      return;
    if (!OpticalNestingAllowsEdit(*Made.Interface->Optical(), *Optical))
      return;
    RVL_EDITOR_CHECK(OldParent != nullptr, "SelectionInfo.Optical->Interface().Parent() != NULL");
    const QPersistentModelIndex TargetNode(Target);
    if (OldParent->Interface().IsEvaluationParticipant(Optical))
      UnevaluateOptical(OldParent);
    Moving.DetachFromParent();
    Moving.InsertTo(R.Index, *Made.Interface);
    if (Made.Interface->IsEvaluationParticipant(Optical))
      UnevaluateOptical(Made.Interface->Optical());
    // The node goes where the kernel put the optical; the row is counted without it.
    MaterialTreeModel->InitChildren(TargetNode);
    const QModelIndex Moved =
        MaterialTreeModel->MoveNode(Focused, TargetNode, ChildIndexOfItem(Optical));
    VirtualDrawTree_Main->expand(TargetNode);
    VirtualDrawTree_Main->setCurrentIndex(Moved);
  } else {
    const bool SameParent =
        Made.ParentInterface != nullptr && Made.ParentInterface->Optical() == OldParent;
    // The optical's own index is passed only when it stays under the same parent, where removing
    // it shifts the later siblings. For another parent -1 is passed instead.
    const int I = EditorSiblingDropIndex(Made, Mode, SameParent ? ChildIndexOfItem(Optical) : -1);
    if (I < 0 || Made.ParentInterface == nullptr)
      return;
    const InsertResult R = Moving.CanInsertTo(I, *Made.ParentInterface);
    // A drop between nodes names an exact place. If the parent would put the optical at any other
    // index than I, the drop is refused rather than redirected.
    if (R.Result != irOk || R.Index != I ||
        !OpticalNestingAllowsEdit(*Made.ParentInterface->Optical(), *Optical))
      return;
    RVL_EDITOR_CHECK(OldParent != nullptr, "SelectionInfo.Optical->Interface().Parent() != NULL");
    // Taken before the move, because the target's own row may shift when the dragged node leaves.
    const QPersistentModelIndex ParentNode(Target.parent());
    if (OldParent->Interface().IsEvaluationParticipant(Optical))
      UnevaluateOptical(OldParent);
    Moving.DetachFromParent();
    Moving.InsertTo(R.Index, *Made.ParentInterface);
    if (Made.ParentInterface->IsEvaluationParticipant(Optical))
      UnevaluateOptical(Made.ParentInterface->Optical());
    const QModelIndex Moved =
        MaterialTreeModel->MoveNode(Focused, ParentNode, ChildIndexOfItem(Optical));
    VirtualDrawTree_Main->setCurrentIndex(Moved);
  }
  // Both kinds of optical drop end here, with the optical already in its new place. The early
  // returns above leave before any change, so no command is recorded for them.
  PushMoveOpticalCommand(Optical, OldParent, OldIndex, OldEntryPosition, OldName);
  BroadcastOpticalChange(nullptr, Optical, ChangeTypes{ctOpticalStructure}, false);
}

} // namespace RVL
