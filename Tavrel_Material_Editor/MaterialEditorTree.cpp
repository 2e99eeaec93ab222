// The material editor's tree: lifecycle for a scene, node lookup and node operations, the focus
// sequence, presses and double clicks, deferred messages and the change broadcast.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeView.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QTimer>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

namespace RVL {

namespace {

// One key per kind of deferred message: one of a kind held is enough.
const char MaterialEditorMessageKeys[2] = {};

// Opens in the view every node of the subtree whose optical is flagged expanded, as far as the
// nodes exist, so the view shows the expansion stored in the kernel.
// Long enough that a scene of a few thousand opticals has its whole tree at once, short enough
// that the window answers while a larger one's is made.
constexpr std::chrono::milliseconds TreeBuildSlice{25};

// Walks depth first from Node and makes the view follow the flag held by each optical's interface,
// never the reverse. An invalid Node stands for the invisible root, so passing QModelIndex()
// covers the whole tree.
void ApplyEditorKernelExpansion(QTreeView *Tree, TRVLMaterialTreeModel *Model,
                                const QModelIndex &Node) {
  if (Node.isValid()) {
    // The comparison leaves alone nodes that already agree. A real change makes the view emit
    // expanded or collapsed, and the handlers connected in ConnectTree then write the same value
    // back to the interface.
    TMaterialNodeData *Data = Model->NodeData(Node);
    if (Data->Interface->Expanded() != Tree->isExpanded(Node))
      Tree->setExpanded(Node, Data->Interface->Expanded());
    // Children not made yet are left for later: BuildSomeOfTree opens such nodes through its
    // callback as they are made.
    if (!Model->ChildrenInitialized(Node))
      return;
  }
  const int Rows = Model->rowCount(Node);
  for (int Row = 0; Row < Rows; ++Row)
    ApplyEditorKernelExpansion(Tree, Model, Model->index(Row, 0, Node));
}

// A node counts as lying in itself, so callers that mean strict descendants must exclude equality,
// as VirtualDrawTree_MainCollapsed does. An invalid Node lies in nothing, so having no focus gives
// false.
bool EditorNodeLiesIn(const QModelIndex &Node, const QModelIndex &Ancestor) {
  for (QModelIndex At = Node; At.isValid(); At = At.parent())
    if (At == Ancestor)
      return true;
  return false;
}

// Opens the parents from the nearest upward and leaves Node's own state alone. Each opening
// reaches VirtualDrawTree_MainExpanded, so the kernel's flags for these ancestors become true as
// well.
void ExpandEditorAncestors(QTreeView *Tree, const QModelIndex &Node) {
  for (QModelIndex At = Node.parent(); At.isValid(); At = At.parent())
    if (!Tree->isExpanded(At))
      Tree->expand(At);
}

} // namespace

// Hooks up the view, its delegate and the edit actions. The callbacks capture this and read the
// form's state at the time of the call, so the delegate always paints with the current property
// selection and drop target.
void TForm_MaterialEditor::ConnectTree() {
  NodeDelegate->SelectedProperty = [this] { return SelectionInfo.PropertyIndex(); };
  // A press on a label is turned into a property index only when the focused node is painted,
  // because the paint supplies X0, which the geometry needs beside the pressed point.
  NodeDelegate->OnPaintFocused = [this](const QModelIndex &Node, int X0) {
    ResolvePendingLabelPress(Node, X0);
  };
  NodeDelegate->DropTarget = [this] { return VirtualDrawTree_Main->DropTargetNode(); };
  VirtualDrawTree_Main->OnDragOver = [this](const QModelIndex &Target, TRVLDropMode Mode) {
    return VirtualDrawTree_MainDragOver(Target, Mode);
  };
  VirtualDrawTree_Main->OnDragDrop = [this](const QModelIndex &Target, TRVLDropMode Mode) {
    VirtualDrawTree_MainDragDrop(Target, Mode);
  };
  VirtualDrawTree_Main->OnContextMenu = [this](const QPoint &Point) {
    if (QMenu *Menu = VirtualDrawTree_MainGetPopupMenu(VirtualDrawTree_Main->indexAt(Point), Point))
      Menu->popup(VirtualDrawTree_Main->viewport()->mapToGlobal(Point));
  };
  connect(Action("Action_Cut"), &QAction::triggered, this, [this] { Action_CutExecute(); });
  connect(Action("Action_Copy"), &QAction::triggered, this, [this] { Action_CopyExecute(); });
  connect(Action("Action_Paste"), &QAction::triggered, this, [this] { Action_PasteExecute(); });
  connect(Action("Action_Delete"), &QAction::triggered, this,
          [this] { Action_DeleteExecute(true); });
  // Qt's single currentChanged signal drives both focus handlers in a fixed order: the selection
  // is switched first, then the node and the edit actions are refreshed from it.
  connect(VirtualDrawTree_Main->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &Previous) {
            // Set while the model's roots are replaced or cleared, so that focus changes caused by
            // the model itself don't reach the selection, the navigator or the dialogs.
            if (FFocusEventsDetached)
              return;
            VirtualDrawTree_MainFocusChanging(Previous, Current);
            VirtualDrawTree_MainFocusChanged(Current);
          });
  connect(VirtualDrawTree_Main, &QTreeView::expanded, this,
          [this](const QModelIndex &Node) { VirtualDrawTree_MainExpanded(Node); });
  connect(VirtualDrawTree_Main, &QTreeView::collapsed, this,
          [this](const QModelIndex &Node) { VirtualDrawTree_MainCollapsed(Node); });
}

// -----------------------------------------------------------------------------------------------
// Lifecycle

void TForm_MaterialEditor::ResetForScene() {
  // The render, the navigator, the selection and the pending request are dropped before the roots
  // change, since all of them may refer to opticals of the scene being left.
  ++FResetCount;
  if (RenderingTarget != nullptr)
    CancelRenderingOf(RenderingTarget);
  RVLNavigator_MaterialEditor.Clear();
  SelectionInfo.SetOptical(nullptr);
  PendingSelection = nullptr;
  PScene *Current = Scene();
  // The whole optical tree is made now, not when branches open: the roots at once, the rest a
  // part at a time, so that a scene of hundreds of thousands of opticals leaves the window
  // answering; a small scene's tree is whole before this returns.
  FFocusEventsDetached = true;
  // A null scene gives null roots, which leaves an empty tree. The deadline limits how long this
  // first part of the tree may take; BuildSomeOfTree below then gets a slice of its own.
  MaterialTreeModel->SetRoots(Current == nullptr ? nullptr : &Current->Attributes, true,
                              std::chrono::steady_clock::now() + TreeBuildSlice);
  FFocusEventsDetached = false;
  // Covers the nodes SetRoots has just made. Nodes made in later slices are opened one by one by
  // the callback in BuildSomeOfTree.
  ApplyEditorKernelExpansion(VirtualDrawTree_Main, MaterialTreeModel, QModelIndex());
  BuildSomeOfTree();
  UpdateEditActions();
  ShowDialogsOfNode(nullptr, nullptr);
  PreviewTarget = nullptr;
  UpdatePreview(false);
}

// Does one time slice of work and, if some is left, schedules the next through a zero-interval
// timer, so the event loop runs in between. ResetForScene and ReleaseScene both start it, and it
// may be called when there is nothing to do.
void TForm_MaterialEditor::BuildSomeOfTree() {
  const auto ExpandAsTheKernelSays = [this](const QModelIndex &Node) {
    const TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node);
    if (Data != nullptr && Data->Interface->Expanded())
      VirtualDrawTree_Main->expand(Node);
  };
  // The nodes of the scene that went first, then the new scene's still to make.
  const auto Deadline = std::chrono::steady_clock::now() + TreeBuildSlice;
  // Discarding and making share one deadline: with 25 ms, if discarding takes 10, about 15 remain
  // for new nodes. While old nodes remain the && stops early, so no new ones are made in that
  // slice.
  if (MaterialTreeModel->DiscardSomeUntil(Deadline) &&
      (!MaterialTreeModel->Initializing() ||
       MaterialTreeModel->InitializeSomeUntil(Deadline, ExpandAsTheKernelSays))) {
    // The timer may still be waiting from an earlier slice when a direct call finishes the work;
    // stopping it also makes BuildingTree report false.
    if (FTreeBuildTimer != nullptr)
      FTreeBuildTimer->stop();
    return;
  }
  if (FTreeBuildTimer == nullptr) {
    FTreeBuildTimer = new QTimer(this);
    // Single shot, so each slice must ask for the next one. The timer is made on first need,
    // belongs to the form and is reused for later scenes.
    FTreeBuildTimer->setSingleShot(true);
    FTreeBuildTimer->setInterval(0);
    connect(FTreeBuildTimer, &QTimer::timeout, this, [this] {
      TRVLSceneOwner::Run(
          FTreeBuildTimer, [this] { BuildSomeOfTree(); }, TRVLSceneOwner::TWhileLent::PauseTimer);
    });
  }
  FTreeBuildTimer->start();
}

// The timer is started only when a slice ends with work left, so an active timer means nodes are
// still to be discarded or made.
bool TForm_MaterialEditor::BuildingTree() const {
  return FTreeBuildTimer != nullptr && FTreeBuildTimer->isActive();
}

void TForm_MaterialEditor::ReleaseScene() {
  // The optical being rendered goes with the scene: its render must not end in it.
  if (RenderingTarget != nullptr)
    CancelRenderingOf(RenderingTarget);
  // Done before the focus events are detached, so the handlers run once with an invalid new node
  // and empty the selection, the preview and the dialogs while the scene's nodes still exist.
  VirtualDrawTree_Main->setCurrentIndex(QModelIndex());
  FFocusEventsDetached = true;
  MaterialTreeModel->Clear();
  FFocusEventsDetached = false;
  // A large scene's nodes go between the window's events.
  BuildSomeOfTree();
  RVLNavigator_MaterialEditor.Clear();
  SelectionInfo.SetOptical(nullptr);
  PendingSelection = nullptr;
  PreviewTarget = nullptr;
  RenderingTarget = nullptr;
}

// -----------------------------------------------------------------------------------------------
// Nodes

int TForm_MaterialEditor::ChildIndexOfItem(PSceneItem *AOptical) const {
  // Gives -1 for null, for an optical without a parent, for the scene's root collection and for
  // one that is its own parent. Otherwise it is a linear search through the parent's children, so
  // the cost grows with the number of siblings.
  if (AOptical == nullptr)
    return -1;
  auto *Optical = static_cast<POptical *>(AOptical);
  POptical *Parent = Optical->Interface().Parent();
  if (Parent == nullptr || Optical == MaterialTreeModel->Attributes() || Parent == Optical)
    return -1;
  POptical::PInterface &Of = Parent->Interface();
  for (int I = 0, Count = Of.ChildCount(); I < Count; ++I)
    if (Of.Children(I) == Optical)
      return I;
  return -1;
}

// Climbs the kernel's parent links to the root collection, then finds the row at each level on the
// way back. The row is the child's position in the kernel, so tree rows and kernel children must
// be in the same order. An invalid index anywhere above makes the result invalid.
QModelIndex TForm_MaterialEditor::GetNodeOfItem(QTreeView *ATree, PSceneItem *AOptical) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  RVL_EDITOR_CHECK(ATree != nullptr, "ATree != NULL");
  auto *Optical = static_cast<POptical *>(AOptical);
  POptical *Parent = Optical->Interface().Parent();
  if (Parent != nullptr && Parent == MaterialTreeModel->Attributes())
    return MaterialTreeModel->RootNode(ChildIndexOfItem(Optical));
  const QModelIndex ParentNode = GetNodeOfItem(ATree, Parent);
  if (!ParentNode.isValid())
    return QModelIndex();
  return MaterialTreeModel->ChildNode(ParentNode, ChildIndexOfItem(Optical));
}

QModelIndex TForm_MaterialEditor::InsertNodeAt(QTreeView *ATree, const QModelIndex &Parent,
                                               int Index) {
  if (ATree == nullptr || !Parent.isValid())
    return QModelIndex();
  // The new node may arrive with a subtree, so the stored expansion is applied from it downward.
  const QModelIndex Made = MaterialTreeModel->InsertNodeAt(Parent, Index);
  ApplyEditorKernelExpansion(ATree, MaterialTreeModel, Made);
  return Made;
}

QModelIndex TForm_MaterialEditor::FocusedNode() const {
  return VirtualDrawTree_Main->currentIndex();
}

// Does nothing unless the focus is on Node or inside it. Otherwise the focus goes to the row shown
// just above, which survives Node's removal.
void TForm_MaterialEditor::MoveFocusOffNode(QTreeView *ATree, const QModelIndex &Node) {
  if (!Node.isValid() || !EditorNodeLiesIn(ATree->currentIndex(), Node))
    return;
  // The node visible just before: the previous sibling's last open descendant, else the parent.
  QModelIndex Before;
  if (Node.row() > 0) {
    // For example, if Node is row 2 and row 1 is open with three children, the walk goes to the
    // third child, and on into its last child if that is open too. It ends at the first node that
    // is closed or has no rows.
    Before = Node.sibling(Node.row() - 1, 0);
    while (ATree->isExpanded(Before) && MaterialTreeModel->rowCount(Before) > 0)
      Before = MaterialTreeModel->index(MaterialTreeModel->rowCount(Before) - 1, 0, Before);
  } else {
    // A first child hands the focus to its parent. For the very first top-level node the parent is
    // invalid, so the focus is cleared.
    Before = Node.parent();
  }
  ATree->setCurrentIndex(Before);
}

// The focus must move before the model drops the node, so that the focus handlers run while the
// old node and its optical can still be reached.
void TForm_MaterialEditor::DeleteNode(QTreeView *ATree, const QModelIndex &Node) {
  MoveFocusOffNode(ATree, Node);
  // A selection still to be made of an optical that leaves the tree is dropped: the optical may
  // be gone by the time the message runs.
  if (POptical *Leaving = MaterialTreeModel->OpticalOf(Node))
    if (PendingSelection != nullptr &&
        (PendingSelection == Leaving || PendingSelection->Interface().HasAsParent(Leaving)))
      PendingSelection = nullptr;
  MaterialTreeModel->DeleteNode(Node);
}

// Brings the tree in line with a child added under AParent in the kernel. With Focus the parent's
// children are made first and the new node is revealed, centred and focused; without it a parent
// whose children aren't made only has its count raised.
void TForm_MaterialEditor::InsertItemNode(PItem *AParent, int Index, bool Focus) {
  RVL_EDITOR_CHECK(AParent != nullptr, "AParent != NULL");
  RVL_EDITOR_CHECK(Index >= 0, "Index >= 0");
  auto *Parent = static_cast<POptical *>(AParent);
  RVL_EDITOR_CHECK(Index <= Parent->Interface().ChildCount() + 1,
                   "Index <= AParent->Interface().ChildCount() +1");
  if (MaterialTreeModel->Attributes() == nullptr)
    return;
  // Persistent, because making the subtree and inserting rows change the model while this index is
  // still in use; a plain QModelIndex is not kept up to date.
  const QPersistentModelIndex ParentNode(GetNodeOfItem(VirtualDrawTree_Main, Parent));
  if (!ParentNode.isValid())
    return;
  if (Focus) {
    MaterialTreeModel->InitializeSubtree(ParentNode);
    RVL_EDITOR_CHECK(MaterialTreeModel->ChildrenInitialized(ParentNode) == true,
                     "VirtualDrawTree_Main->ChildrenInitialized[MyParentNode] == true");
  }
  if (MaterialTreeModel->ChildrenInitialized(ParentNode)) {
    // A row is added only when the tree has fewer than the kernel: 3 rows against 4 children
    // inserts one, while 4 against 4 means the child already has its node.
    if (MaterialTreeModel->rowCount(ParentNode) < Parent->Interface().ChildCount()) {
      const QModelIndex Made = InsertNodeAt(VirtualDrawTree_Main, ParentNode, Index);
      if (Focus && Made.isValid()) {
        ExpandEditorAncestors(VirtualDrawTree_Main, Made);
        VirtualDrawTree_Main->scrollTo(Made, QAbstractItemView::PositionAtCenter);
        // Set last, after the ancestors are open and the node is in view. This runs the focus
        // handlers, so the selection and the dialogs follow the new optical.
        VirtualDrawTree_Main->setCurrentIndex(Made);
      }
    }
  } else {
    MaterialTreeModel->RaiseChildCount(ParentNode);
  }
  // The parent's own flag has the last word, so the view opens or closes it to match, whatever the
  // insertion did.
  const bool Open = Parent->Interface().Expanded();
  if (VirtualDrawTree_Main->isExpanded(ParentNode) != Open)
    VirtualDrawTree_Main->setExpanded(ParentNode, Open);
}

// Finds the node through the optical's parent and its position there, so call it while the optical
// is still among its parent's children.
void TForm_MaterialEditor::DeleteItemNode(PItem *AOptical) {
  if (MaterialTreeModel->Attributes() == nullptr)
    return;
  DeleteNode(VirtualDrawTree_Main,
             GetNodeOfItem(VirtualDrawTree_Main, static_cast<POptical *>(AOptical)));
}

void TForm_MaterialEditor::MoveFocusOffItem(PSceneItem *AOptical) {
  MoveFocusOffNode(VirtualDrawTree_Main, GetNodeOfItem(VirtualDrawTree_Main, AOptical));
}

// The index counts in the order GetProperties gives, the same order used for the selected property
// index and for hits on the label. A property not in the list gives -1.
int TForm_MaterialEditor::IndexOfProperty(POptical::PInterface *AInterface,
                                          POpticalProperty *AProperty) const {
  RVL_EDITOR_CHECK(AInterface != nullptr, "AInterface != NULL");
  RVL_EDITOR_CHECK(AProperty != nullptr, "AProperty != NULL");
  std::vector<POpticalProperty *> Properties;
  AInterface->GetProperties(Properties);
  for (std::size_t I = 0; I < Properties.size(); ++I)
    if (Properties[I] == AProperty)
      return static_cast<int>(I);
  return -1;
}

// Keeps the same property selected when another is added or removed before it. The property must
// be in the list at the call, so call this after an insertion but before a removal; otherwise no
// index is found and the selection stays as it is.
void TForm_MaterialEditor::AdjustPropertyIndex(const QModelIndex &ANode,
                                               POpticalProperty *AProperty, bool Inserted) {
  RVL_EDITOR_CHECK(ANode.isValid(), "ANode != NULL");
  const int Selected = SelectionInfo.PropertyIndex();
  if (ANode == FocusedNode() && Selected >= 0) {
    const int B = IndexOfProperty(MaterialTreeModel->NodeData(ANode)->Interface, AProperty);
    if (B >= 0) {
      // With index 2 selected, an insertion at 1 or at 2 moves it to 3. A removal at 1 moves it to
      // 1, while a removal at 2 or later leaves it at 2.
      if (Inserted && Selected >= B)
        SelectionInfo.SetPropertyIndex(Selected + 1);
      else if (!Inserted && B < Selected)
        SelectionInfo.SetPropertyIndex(Selected - 1);
    }
  }
  RefreshNodeProperties(ANode);
}

void TForm_MaterialEditor::RefreshNodeProperties(const QModelIndex &Node) {
  if (Node.isValid() && Node == FocusedNode() && SelectionInfo.Optical() != nullptr) {
    std::vector<POpticalProperty *> Properties;
    MaterialTreeModel->NodeData(Node)->Interface->GetProperties(Properties);
    // An empty list gives -1, which is also the value for no property selected, so the clamp
    // clears the selection in that case. With three properties an index of 5 becomes 2.
    const int Last = static_cast<int>(Properties.size()) - 1;
    if (SelectionInfo.PropertyIndex() > Last)
      SelectionInfo.SetPropertyIndex(Last);
  }
  MaterialTreeModel->InvalidateNode(Node);
}

int TForm_MaterialEditor::PropertyIndexAtMouseDown(int X0, POptical::PInterface *AInterface) const {
  std::vector<POpticalProperty *> Properties;
  AInterface->GetProperties(Properties);
  return TRVLMaterialNodeGeometry::PropertyAt(X0, MouseDownPoint.x(),
                                              static_cast<int>(Properties.size()));
}

// The caption's width comes from the delegate and the rest from the number of properties, so the
// result follows a renamed optical or a changed property list. A node without data has width 0.
int TForm_MaterialEditor::NodeWidth(const QModelIndex &Node) const {
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node);
  if (Data == nullptr)
    return 0;
  std::vector<POpticalProperty *> Properties;
  Data->Interface->GetProperties(Properties);
  return TRVLMaterialNodeGeometry::NodeWidth(NodeDelegate->CaptionWidth(Node),
                                             static_cast<int>(Properties.size()));
}

void TForm_MaterialEditor::FocusOpticalNode(POptical *AOptical) {
  if (AOptical == nullptr || MaterialTreeModel->Attributes() == nullptr)
    return;
  const QModelIndex Node = GetNodeOfItem(VirtualDrawTree_Main, AOptical);
  if (!Node.isValid())
    return;
  // The ancestors are opened first, as a row inside a closed branch has no place to scroll to.
  ExpandEditorAncestors(VirtualDrawTree_Main, Node);
  VirtualDrawTree_Main->scrollTo(Node, QAbstractItemView::PositionAtCenter);
  VirtualDrawTree_Main->setCurrentIndex(Node);
}

// -----------------------------------------------------------------------------------------------
// Deferred messages

void TForm_MaterialEditor::PostMessage(int Message) {
  // A message reads the scene (the optical being rendered, the one to select): it waits while
  // a file operation has the scene, and one of a kind waiting is enough.
  QMetaObject::invokeMethod(
      this,
      [this, Message] {
        // Only the address of a key matters, not its content. The refresh message has the first
        // key and every other message shares the second, so a new kind of message that must be
        // held separately needs its own key.
        TRVLSceneOwner::Run(
            this, [this, Message] { Dispatch(Message); }, TRVLSceneOwner::TWhileLent::Hold,
            &MaterialEditorMessageKeys[Message == WM_REFRESH_RENDERING_PICTURE ? 0 : 1]);
      },
      Qt::QueuedConnection);
}

void TForm_MaterialEditor::Dispatch(int Message) {
  switch (Message) {
  case WM_REFRESH_RENDERING_PICTURE:
    RefreshRenderingPicture();
    break;
  case WM_SELECT_PENDING_OPTICAL:
    // The local copy is needed because moving the focus runs VirtualDrawTree_MainFocusChanging,
    // which clears PendingSelection. The assignment after the call covers the case where the
    // optical already had the focus and no signal came.
    if (POptical *Pending = PendingSelection) {
      FocusOpticalNode(Pending);
      PendingSelection = nullptr;
    }
    break;
  default:
    break;
  }
}

// The last request wins: while one is waiting, a second only replaces the optical and posts
// nothing new. If the focus moves before the message runs, the request is dropped and the message
// finds nothing to do.
void TForm_MaterialEditor::OpticalSelectionRequest(POptical *Requester) {
  RVL_EDITOR_CHECK(Requester != nullptr, "Optical != NULL");
  const bool Posted = PendingSelection != nullptr;
  PendingSelection = Requester;
  if (!Posted)
    PostMessage(WM_SELECT_PENDING_OPTICAL);
}

// -----------------------------------------------------------------------------------------------
// Tree events

void TForm_MaterialEditor::VirtualDrawTree_MainFocusChanging(const QModelIndex &OldNode,
                                                             const QModelIndex &NewNode) {
  PendingSelection = nullptr;
  // Coordinates of zero or more mark a label press not yet matched to a property. The old index is
  // cleared before the optical is switched, so it can't be taken for a property of the new one.
  const bool PendingClick = MouseDownPoint.x() >= 0 && MouseDownPoint.y() >= 0;
  if (PendingClick && SelectionInfo.Optical() != nullptr)
    SelectionInfo.SetPropertyIndex(-1);
  if (NewNode == OldNode)
    return;
  TMaterialNodeData *NewData = MaterialTreeModel->NodeData(NewNode);
  SelectionInfo.SetOptical(NewData == nullptr ? nullptr : NewData->Interface->Optical());
  if (SelectionInfo.Optical() != nullptr) {
    RVLNavigator_MaterialEditor.PushNavigationalItem(SelectionInfo.Optical());
    // Top-level nodes have no valid parent index, so there is nothing to go up to from them.
    ToolButton_Upward->setEnabled(NewNode.parent().isValid());
  }
  UpdatePreview(false);
  // The old node may be gone by now; the stack needs only the new one.
  ShowDialogsOfNode(nullptr, NewData);
}

void TForm_MaterialEditor::VirtualDrawTree_MainFocusChanged(const QModelIndex &Node) {
  // Repainting the node is what resolves a waiting label press, through the delegate's
  // OnPaintFocused.
  if (MouseDownPoint.x() >= 0 && MouseDownPoint.y() >= 0)
    MaterialTreeModel->InvalidateNode(Node);
  UpdateEditActions();
}

void TForm_MaterialEditor::VirtualDrawTree_MainExpanded(const QModelIndex &Node) {
  if (TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node))
    Data->Interface->SetExpanded(true);
}

void TForm_MaterialEditor::VirtualDrawTree_MainCollapsed(const QModelIndex &Node) {
  // The focus must not stay on a row that is no longer shown, so it moves up to the collapsed
  // node. The node's own focus is left alone by the inequality test.
  const QModelIndex Focused = FocusedNode();
  if (Focused.isValid() && Focused != Node && EditorNodeLiesIn(Focused, Node))
    VirtualDrawTree_Main->setCurrentIndex(Node);
  if (TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node))
    Data->Interface->SetExpanded(false);
}

void TForm_MaterialEditor::VirtualDrawTree_MainMouseDown(Qt::MouseButton Button,
                                                         Qt::MouseButtons Held, int X, int Y) {
  // A drag may begin only with the left button while neither the right nor the middle one is held.
  DragAllowed = Button == Qt::LeftButton && !(Held & (Qt::RightButton | Qt::MiddleButton));
  VirtualDrawTree_Main->setDragEnabled(DragAllowed);
  const QModelIndex Hit = VirtualDrawTree_Main->indexAt(QPoint(X, Y));
  if (Hit.isValid() && OnNodeLabel(Hit, QPoint(X, Y))) {
    // Only the point is stored here; which property was hit is settled at the next paint of the
    // focused node. Until then the property index is -1.
    MouseDownPoint = QPoint(X, Y);
    if (SelectionInfo.Optical() != nullptr)
      SelectionInfo.SetPropertyIndex(-1);
    SelectionInfo.ClickedOnLabel = true;
  } else {
    SelectionInfo.ClickedOnLabel = false;
  }
  // Pressing the node that already has the focus emits no currentChanged, so the repaint that
  // resolves the press has to be asked for here.
  if (Hit.isValid() && Hit == FocusedNode())
    MaterialTreeModel->InvalidateNode(Hit);
}

void TForm_MaterialEditor::VirtualDrawTree_MainDblClick() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  if (Optical == nullptr)
    return;
  // A double click on a property opens that property's popup dialog, if it has one. It returns
  // either way, so it never falls through to renaming the optical.
  if (SelectionInfo.PropertyIndex() >= 0 && SelectionInfo.ClickedOnLabel) {
    std::vector<POpticalProperty *> Properties;
    Optical->Interface().GetProperties(Properties);
    const auto Index = static_cast<std::size_t>(SelectionInfo.PropertyIndex());
    // The list is read afresh, so the stored index is checked against its present size before use.
    if (Index < Properties.size())
      if (TRVLCustomPopupDialog *Popup = Properties[Index]->Interface().Info().PopupDialog())
        Popup->SetEditionTarget(Properties[Index]);
    return;
  }
  PScene *Current = Scene();
  // Collections of the scene are left out, so renaming starts only for other opticals.
  if (Current != nullptr && !Current->Attributes.IsCollection(Optical))
    Action("Action_Rename")->trigger();
}

// -----------------------------------------------------------------------------------------------
// Change broadcast

void TForm_MaterialEditor::OpticalChangeNotification(TRVLCustomDialog *Sender, POptical *Optical,
                                                     ChangeTypes Types, bool RedrawNeeded) {
  BroadcastOpticalChange(Sender, Optical, Types, RedrawNeeded);
}

// The editor applies the change to itself first, so its evaluation state and tree are up to date
// before the main window and the time line are told. Either of those may be absent.
void TForm_MaterialEditor::BroadcastOpticalChange(TRVLCustomDialog *Sender, POptical *Optical,
                                                  ChangeTypes Types, bool RedrawNeeded) {
  ApplyOpticalChange(Sender, Optical, Types, RedrawNeeded);
  if (OnMainWindowChangeNotification)
    OnMainWindowChangeNotification(Sender, Optical, Types, RedrawNeeded);
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->OpticalChangeNotification(Sender, Optical, Types, RedrawNeeded);
}

void TForm_MaterialEditor::ApplyOpticalChange(TRVLCustomDialog *Sender, POptical *Optical,
                                              ChangeTypes Types, bool RedrawNeeded) {
  if (RedrawNeeded) {
    RVL_EDITOR_CHECK(Optical != nullptr, "Optical != NULL");
    // The cached evaluation must be dropped before the preview is updated, or the preview could
    // show the optical as it was before the change.
    Optical->Interface().Unevaluate();
    UpdatePreview(false);
  }
  NotifyOtherDialogs(Sender, Optical, Types, RedrawNeeded);
  if (Types.Contains(ctOpticalCaption)) {
    RVL_EDITOR_CHECK(Optical != nullptr, "Optical != NULL");
    MaterialTreeModel->InvalidateNode(GetNodeOfItem(VirtualDrawTree_Main, Optical));
    // With RedrawNeeded the preview has already been updated above, so a caption change asks for
    // it only when that didn't happen.
    if (!RedrawNeeded)
      UpdatePreview(false);
  }
}

void TForm_MaterialEditor::NotifyOtherDialogs(TRVLCustomDialog *Sender, POptical *,
                                              ChangeTypes Types, bool) {
  // The dialogs told are those of the selected optical, whichever optical changed. With nothing
  // selected no dialog is told and the edit actions are not refreshed.
  auto *Selected = static_cast<POptical *>(SelectionInfo.Optical());
  if (Selected == nullptr)
    return;
  UpdateEditActions();
  const PInterfaceInfo &Info = Selected->Interface().Info();
  for (int I = 0; I < Info.DialogCount(); ++I) {
    TRVLCustomDialog *Other = Info.Dialogs(I);
    // The sender is skipped because it made the change itself, and a dialog without an edition
    // target has nothing to refresh.
    if (Other != nullptr && Other != Sender && Other->EditionTarget() != nullptr)
      Other->DoOnChangeNotification(Types);
  }
}

} // namespace RVL
