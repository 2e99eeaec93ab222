// The main window's scene tree: building it, its nodes' operations, the focus that selects an
// object, property clicks, expansion, and the selected-object label.

#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLObjectsTimeLineMouseWiring.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Controls/RVLPicturedLabel.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <exception>

namespace RVL {

// Order matters here: the model goes into the tree before the selection signals are connected,
// because QAbstractItemView::setModel gives the view a new selection model and a connection made
// earlier would stay on the old one. The label and the navigator's buttons follow, since the focus
// handlers write to them.
void TForm_Main::CreateSceneEditing() {
  SceneTreeModel = new TRVLSceneTreeModel(this);
  SceneTreeModel->SetImageList(PngImageList_Manager16);
  VirtualDrawTree_Main->setModel(SceneTreeModel);
  VirtualDrawTree_Main->Delegate()->Images = PngImageList_Manager16;
  VirtualDrawTree_Main->Delegate()->SelectedProperty = [this] {
    return SelectionInfo.PropertyIndex();
  };
  VirtualDrawTree_Main->OnMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                             const QPoint &Point) {
    VirtualDrawTree_MainMouseDown(Button, Shift, Point);
  };
  VirtualDrawTree_Main->OnMousePressed = [this](Qt::MouseButton, Qt::KeyboardModifiers,
                                                const QPoint &) {
    // The press has moved the focus, when it did: the newly focused node resolves the click.
    if (PropertyClickPoint.x() > 0 && PropertyClickPoint.y() > 0)
      RefreshPropertyNode(QModelIndex());
  };
  VirtualDrawTree_Main->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
    VirtualDrawTree_MainMouseUp(Button, Shift);
  };
  VirtualDrawTree_Main->OnDblClick = [this] { VirtualDrawTree_MainDblClick(); };
  VirtualDrawTree_Main->OnContextMenu = [this](const QPoint &Point) {
    if (QMenu *Menu = VirtualDrawTree_MainGetPopupMenu(Point))
      Menu->popup(VirtualDrawTree_Main->viewport()->mapToGlobal(Point));
  };
  VirtualDrawTree_Main->OnDragOver = [this](TRVLSceneTreeView *, const QModelIndex &Target,
                                            TRVLDropMode Mode) {
    return VirtualDrawTree_MainDragOver(VirtualDrawTree_Main, Target, Mode);
  };
  VirtualDrawTree_Main->OnDragDrop = [this](TRVLSceneTreeView *Source, const QModelIndex &Target,
                                            TRVLDropMode Mode) {
    VirtualDrawTree_MainDragDrop(VirtualDrawTree_Main, Source, Target, Mode);
  };
  // Qt emits currentChanged once the current index has already moved, so both handlers see the new
  // node in currentIndex(). FocusChanging stores the new object in SelectionInfo first, and
  // FocusChanged then refreshes the actions and redraws from it.
  connect(VirtualDrawTree_Main->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &Previous) {
            // While this flag is set the focus can move without touching SelectionInfo, the
            // navigator, the label or the views.
            if (FTreeEventsDetached)
              return;
            VirtualDrawTree_MainFocusChanging(Previous, Current);
            VirtualDrawTree_MainFocusChanged(Current);
          });
  connect(VirtualDrawTree_Main, &QTreeView::collapsed, this,
          [this](const QModelIndex &Node) { VirtualDrawTree_MainCollapsed(Node); });
  connect(VirtualDrawTree_Main, &QTreeView::expanded, this,
          [this](const QModelIndex &Node) { VirtualDrawTree_MainExpanded(Node); });

  // The selected-object label with the navigator's buttons, and the debug panel's label.
  auto *Panel = new QWidget(VirtualDrawTree_Main->parentWidget());
  Panel->setObjectName(QStringLiteral("Panel_DummyDoubleBuffered"));
  auto *Row = new QHBoxLayout(Panel);
  Row->setContentsMargins(0, 0, 0, 0);
  RVLPicturedLabel_SelectedObject = new TRVLPicturedLabel(Panel);
  RVLPicturedLabel_SelectedObject->setObjectName(QStringLiteral("RVLPicturedLabel_SelectedObject"));
  RVLPicturedLabel_SelectedObject->SetImageList(PngImageList_Manager16);
  QFont Bold = RVLPicturedLabel_SelectedObject->font();
  Bold.setBold(true);
  RVLPicturedLabel_SelectedObject->setFont(Bold);
  Row->addWidget(RVLPicturedLabel_SelectedObject, 1);
  auto *Navigator = new QToolBar(Panel);
  Navigator->setObjectName(QStringLiteral("ToolBar_Navigator"));
  auto NavigatorButton = [Navigator](const char *Name, const QString &Text, const QString &Hint) {
    auto *Button = new QToolButton(Navigator);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setText(Text);
    // The hint holds tool tip and status tip in one string. For "Back|Go Back" Bar is 4, so
    // left(4) gives "Back" and mid(5) gives "Go Back". Without a bar, indexOf returns -1 and both
    // calls return the whole text.
    const int Bar = Hint.indexOf(QLatin1Char('|'));
    Button->setToolTip(Hint.left(Bar));
    Button->setStatusTip(Hint.mid(Bar + 1));
    // The buttons start disabled as nothing is selected yet. A focus change later decides Upward,
    // and UpdateSelectedObjectLabel decides Target.
    Button->setEnabled(false);
    Navigator->addWidget(Button);
    return Button;
  };
  ToolButton_Backward =
      NavigatorButton("ToolButton_Backward", QStringLiteral("<"), QStringLiteral("Back|Go Back"));
  ToolButton_Upward =
      NavigatorButton("ToolButton_Upward", QStringLiteral("^"), QStringLiteral("Up|Select Parent"));
  ToolButton_Forward = NavigatorButton("ToolButton_Forward", QStringLiteral(">"),
                                       QStringLiteral("Forward|Go Forward"));
  ToolButton_Target = NavigatorButton("ToolButton_Target", QStringLiteral("T"),
                                      QStringLiteral("Target|Select Target"));
  connect(ToolButton_Backward, &QToolButton::clicked, this, [this] { ToolButton_BackwardClick(); });
  connect(ToolButton_Forward, &QToolButton::clicked, this, [this] { ToolButton_ForwardClick(); });
  connect(ToolButton_Upward, &QToolButton::clicked, this, [this] { ToolButton_UpwardClick(); });
  connect(ToolButton_Target, &QToolButton::clicked, this, [this] { ToolButton_TargetClick(); });
  Row->addWidget(Navigator);
  RVLNavigator_Modeller.SetBufferLimit(8);
  RVLNavigator_Modeller.OnChange = [this](TRVLNavigator *) { RVLNavigator_ModellerChange(); };
  RVLNavigator_Modeller.RequestSelection = [this](PSceneItem *Item) {
    RVLNavigator_ModellerRequestSelection(Item);
  };
  CreateItemsMenu();
  WireViewerSceneEditing();
  QAction *Rename = Action("Action_Rename");
  Rename->setEnabled(true);
  connect(Rename, &QAction::triggered, this, [this] { Action_RenameExecute(); });
  // Every object dialog reports its changes and its selection requests here.
  for (const char *Name : ObjectDialogNames())
    if (auto *Dialog = dynamic_cast<TRVLCustomObjectDialog *>(ObjectDialog(Name)))
      Dialog->OnChange = [this](TRVLCustomDialog *Sender, PObject *Object, ChangeTypes Types,
                                bool RedrawNeeded) {
        ObjectChangeNotification(Sender, Object, Types, RedrawNeeded);
      };
}

// Returns null while the time line window does not exist, so callers have to test the result. The
// first call that finds the window without a tree creates one, which means that even a plain query
// can build widgets.
TRVLObjectsTimeLineTree *TForm_Main::TimeLineObjectsTree() const {
  if (Form_ObjectsTimeLine == nullptr)
    return nullptr;
  if (Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects == nullptr) {
    // The window comes after the main window: its tree is made over the scene tree's model
    // the first time it is needed.
    auto *Tree = new TRVLObjectsTimeLineTree;
    Tree->setModel(SceneTreeModel);
    Tree->Images = PngImageList_Manager16;
    Form_ObjectsTimeLine->SetObjectsTree(Tree);
    if (SceneTreeModel->RootNode().isValid())
      Tree->expand(SceneTreeModel->RootNode());
    // Its mouse comes with it; the wiring changes the window, never this one.
    WireObjectsTimeLineMouse(const_cast<TForm_Main &>(*this), *Form_ObjectsTimeLine);
  }
  // Reads the window's field again instead of the local Tree, so both paths rely on SetObjectsTree
  // having stored it there.
  return Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects;
}

PObject *TForm_Main::NodeItem(const TNode &Node) const { return SceneTreeModel->ItemOf(Node); }

// Finds the position by comparing pointers along the parent's children. The result is -1 for null,
// for an object without a parent and for the scene's root, which is its own parent and so is
// nobody's child.
int TForm_Main::ChildIndex(PObject *Object) const {
  if (Object == nullptr)
    return -1;
  PObject *Parent = Object->Interface().Parent();
  if (Parent == nullptr || Parent == Object)
    return -1;
  PObject::PInterface &Interface = Parent->Interface();
  for (int I = 0; I < Interface.ChildCount(); ++I)
    if (Interface.Children(I) == Object)
      return I;
  return -1;
}

// Climbs from the object to the root, the one object that is its own parent, and turns each child
// index into a model row on the way back. For child 2 of the root's child 0 it takes the root
// node, then its row 0, then row 2 of that. Model rows must therefore stay in the order of the
// kernel's children.
TForm_Main::TNode TForm_Main::FindItemNode(QAbstractScrollArea *, PObject *Item) {
  if (Item == nullptr)
    return TNode();
  if (Item->Interface().Parent() == Item)
    return SceneTreeModel->RootNode();
  const TNode ParentNode = FindItemNode(nullptr, Item->Interface().Parent());
  const int Index = ChildIndex(Item);
  // A null object, a broken parent chain or an object its parent does not list ends here or above
  // as an invalid node, and this passes down through all the levels of the recursion.
  if (!ParentNode.isValid() || Index < 0)
    return TNode();
  return SceneTreeModel->ChildNode(ParentNode, Index);
}

// Counts from the root's first child, not from the root: 0 is that child and 3 is three NextNode
// steps after it. Running past the last node stops the loop and returns an invalid node.
TForm_Main::TNode TForm_Main::NodeFromPickIndex(int Index) {
  TNode Node = SceneTreeModel->ChildNode(SceneTreeModel->RootNode(), 0);
  for (int I = 0; I < Index && Node.isValid(); ++I)
    Node = SceneTreeModel->NextNode(Node);
  return Node;
}

// Converts the x of the stored click into a property index. Start is where the node's property
// icons begin, in the same view coordinates as the click; the click's y is not looked at, as the
// caller has already settled the row.
int TForm_Main::PropertyIndexAt(int Start, PObject::PInterface *Interface) const {
  if (Interface == nullptr)
    return -1;
  std::vector<PObjectProperty *> Properties;
  Interface->GetProperties(Properties);
  return TRVLSceneTreeGeometry::PropertyIndexAt(Start, PropertyClickPoint.x(),
                                                static_cast<int>(Properties.size()));
}

int TForm_Main::PropertyIndexOf(PObject::PInterface *Interface, PObjectProperty *Property) const {
  if (Interface == nullptr || Property == nullptr)
    return -1;
  std::vector<PObjectProperty *> Properties;
  Interface->GetProperties(Properties);
  for (std::size_t I = 0; I < Properties.size(); ++I)
    if (Properties[I] == Property)
      return static_cast<int>(I);
  return -1;
}

// Tree serves just as a null check: the model is shared, so the focus is moved in both trees
// whichever one is passed. That has to happen before RemoveNode, while the focus handlers can
// still look up the old node's object.
void TForm_Main::DeleteTreeNode(QTreeView *Tree, const TNode &Node) {
  if (Tree == nullptr || !Node.isValid())
    return;
  // Every tree over the model whose focus is on the node or below it moves it up first.
  const auto MoveFocusAbove = [&Node](auto *View) {
    if (View == nullptr)
      return;
    // Walks from the focus up through its ancestors, so a focus several levels below Node is found
    // too. The new focus is taken above Node, not above the focus, because the row above a deeper
    // focus could itself be inside the branch being removed.
    for (QModelIndex Focus = View->currentIndex(); Focus.isValid(); Focus = Focus.parent())
      if (Focus == Node) {
        View->setCurrentIndex(View->indexAbove(Node));
        break;
      }
  };
  MoveFocusAbove(static_cast<QTreeView *>(VirtualDrawTree_Main));
  // This call may create the time line's tree, or return null when there is no window; the lambda
  // accepts null for that reason.
  MoveFocusAbove(TimeLineObjectsTree());
  SceneTreeModel->RemoveNode(Node);
}

TForm_Main::TNode TForm_Main::InsertTreeNode(QTreeView *Tree, const TNode &Parent, int Index) {
  if (Tree == nullptr || !Parent.isValid())
    return TNode();
  return SceneTreeModel->InsertChild(Parent, Index);
}

void TForm_Main::RemoveItemNodes(PObject *Item) {
  const TNode Node = FindItemNode(VirtualDrawTree_Main, Item);
  // Both trees show the one model: removing the node once removes it from both.
  DeleteTreeNode(VirtualDrawTree_Main, Node);
}

// Index may go up to ChildCount() + 1, which is the value AppendChildNode passes: for a parent
// that reports 3 children it is 4. A parent that has no node in the model is skipped quietly,
// unlike a null parent or a bad index, which the checks catch.
void TForm_Main::InsertChildNode(PObject *AParent, int Index) {
  RVL_MAIN_CHECK(AParent != nullptr, "AParent != NULL");
  RVL_MAIN_CHECK(Index >= 0, "Index >= 0");
  RVL_MAIN_CHECK(Index <= AParent->Interface().ChildCount() + 1,
                 "Index <= AParent->Interface().ChildCount() +1");
  const TNode Node = FindItemNode(VirtualDrawTree_Main, AParent);
  if (!Node.isValid())
    return;
  // When the parent's children are already in the model, the views are brought in line as well:
  // the main tree takes the kernel's expanded flag, while the time line's tree opens the parent
  // regardless of it. Otherwise just the model is told.
  if (SceneTreeModel->ChildrenInitialized(Node)) {
    InsertTreeNode(VirtualDrawTree_Main, Node, Index);
    VirtualDrawTree_Main->setExpanded(Node, AParent->Interface().Expanded());
    if (TRVLObjectsTimeLineTree *Other = TimeLineObjectsTree())
      Other->expand(Node);
  } else {
    SceneTreeModel->InsertChild(Node, Index);
  }
}

void TForm_Main::AppendChildNode(PObject *AParent) {
  InsertChildNode(AParent, AParent->Interface().ChildCount() + 1);
}

// Redraws a node and, when it is the focused one, first settles which of its properties is
// selected. It completes the click begun in MouseDown, which leaves the point in
// PropertyClickPoint and the index at -1.
void TForm_Main::RefreshPropertyNode(const TNode &Node) {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  // An invalid node asks to resolve a pending click on the focused node.
  const TNode Target = Node.isValid() ? Node : Focused;
  if (!Target.isValid())
    return;
  PObject *Object = SelectionInfo.Object();
  // SelectionInfo describes the focused object, so a refresh of another node must leave the
  // property index alone and go straight to the repaint.
  if (Target == Focused && Object != nullptr) {
    std::vector<PObjectProperty *> Properties;
    Object->Interface().GetProperties(Properties);
    const int Count = static_cast<int>(Properties.size());
    // A press on the focused node's label picks the icon under it.
    if (SelectionInfo.PropertyIndex() == -1 && PropertyClickPoint.x() > 0 &&
        PropertyClickPoint.y() > 0 && Count > 0) {
      const int Picked =
          PropertyIndexAt(VirtualDrawTree_Main->PropertyStart(Focused), &Object->Interface());
      if (Picked >= 0)
        SelectionInfo.SetPropertyIndex(Picked);
      // The click is used up even if it hit no icon. Otherwise the next refresh, perhaps from an
      // edit, would pick a property again from an old point.
      PropertyClickPoint = QPoint(-1, -1);
    }
    // Keeps the index within a list that has become shorter: with 3 properties left, 3 becomes 2.
    // With none left, 0 becomes -1, which is also the value for no property selected.
    if (SelectionInfo.PropertyIndex() >= Count)
      SelectionInfo.SetPropertyIndex(Count - 1);
    // The property selection decides the edit actions.
    RefreshSelectionActions();
  }
  SceneTreeModel->InvalidateNode(Target);
}

// Keeps the same property selected when another is inserted or removed before it. Inserting at 1
// moves a selection of 1 to 2, and removing 1 moves a selection of 3 to 2. Removing the selected
// property itself does not shift the index.
void TForm_Main::AdjustPropertySelection(const TNode &Node, PObjectProperty *Property,
                                         bool Inserted) {
  if (!Node.isValid())
    return;
  if (Node == VirtualDrawTree_Main->currentIndex() && SelectionInfo.PropertyIndex() >= 0) {
    PObject *Object = NodeItem(Node);
    // The property has to be in the object's list at the time of the call, for a removal as well
    // as for an insertion. If it is not, P is -1 and the index is not shifted.
    const int P = PropertyIndexOf(Object == nullptr ? nullptr : &Object->Interface(), Property);
    if (P >= 0) {
      if (Inserted && SelectionInfo.PropertyIndex() >= P)
        SelectionInfo.SetPropertyIndex(SelectionInfo.PropertyIndex() + 1);
      else if (!Inserted && P < SelectionInfo.PropertyIndex())
        SelectionInfo.SetPropertyIndex(SelectionInfo.PropertyIndex() - 1);
    }
  }
  RefreshPropertyNode(Node);
}

// Runs before the tree moves its focus, so SelectionInfo may still belong to the previously
// focused node. A hit on a label records the point and clears the property index; the icon is
// worked out once the right node has the focus.
void TForm_Main::VirtualDrawTree_MainMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers,
                                               const QPoint &Point) {
  // A right or middle press never starts a drag.
  VirtualDrawTree_Main->DragAllowed = Button == Qt::LeftButton;
  const TNode Node = VirtualDrawTree_Main->indexAt(Point);
  if (Node.isValid() && VirtualDrawTree_Main->OnItemLabel(Node, Point)) {
    PropertyClickPoint = Point;
    SelectionInfo.SetPropertyIndex(-1);
    SelectionInfo.ItemLabelHit = true;
  } else {
    SelectionInfo.ItemLabelHit = false;
  }
  // A press on the node that already has the focus brings no currentChanged, so the click is
  // resolved here. For another node it waits for OnMousePressed, after the focus has moved.
  if (Node.isValid() && Node == VirtualDrawTree_Main->currentIndex())
    RefreshPropertyNode(Node);
}

// Releasing the right or middle button leaves dragging off. It comes back with the next left
// press, or with the release of another button.
void TForm_Main::VirtualDrawTree_MainMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers) {
  if (Button != Qt::RightButton && Button != Qt::MiddleButton)
    VirtualDrawTree_Main->DragAllowed = true;
}

// Uses what the preceding press stored. A double click on a property icon opens that property's
// editor, and one on the rest of the label starts a rename.
void TForm_Main::VirtualDrawTree_MainDblClick() {
  PObject *Object = SelectionInfo.Object();
  if (SelectionInfo.PropertyIndex() >= 0 && SelectionInfo.ItemLabelHit) {
    if (PObjectProperty *Property = SelectionInfo.Property())
      if (TRVLCustomPopupDialog *Dialog = Property->Interface().Info().PopupDialog()) {
        // A plug-in's editor may fail in its handlers: reported, and the tree goes on.
        try {
          Dialog->SetEditionTarget(Property);
        } catch (const std::exception &Error) {
          ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
        }
      }
    // Returns even when the property has no popup dialog, so a double click on an icon does not
    // fall through to renaming the object.
    return;
  }
  if (SelectionInfo.ItemLabelHit && Object != nullptr)
    Action_RenameExecute();
}

void TForm_Main::VirtualDrawTree_MainFocusChanging(const TNode &OldNode, const TNode &NewNode) {
  // PropertyClickPoint is (-1, -1) when no click is waiting. With a click waiting, the old
  // property index is dropped, so that RefreshPropertyNode can pick one for the new object.
  const bool Pending = PropertyClickPoint.x() >= 0 && PropertyClickPoint.y() >= 0;
  if (NewNode == OldNode) {
    if (Pending)
      SelectionInfo.SetPropertyIndex(-1);
  } else {
    if (Pending)
      SelectionInfo.SetPropertyIndex(-1);
    PObject *Object = NodeItem(NewNode);
    // SelectionInfo must hold the new object before UpdateSelectedObjectLabel runs, because that
    // method checks that the object it is given is the selected one.
    SelectionInfo.SetObject(Object);
    RebuildTimeLineRows();
    if (Object != nullptr)
      RVLNavigator_Modeller.PushNavigationalItem(Object);
    SelectedObjectEvaluated = Object != nullptr && Object->Interface().Evaluated();
    UpdateSelectedObjectLabel(Object);
    if (Object != nullptr) {
      // The scene's root is its own parent, so there is nothing above it to go to.
      ToolButton_Upward->setEnabled(Object->Interface().Parent() != Object);
    } else {
      ToolButton_Upward->setEnabled(false);
    }
    Message_Label->setText(
        Object != nullptr ? QString::fromStdString(Object->Interface().Caption() + " " +
                                                   std::to_string(Object->Interface().ChildCount()))
                          : QStringLiteral("SelectionInfo.Object == NULL "));
    PObject *Old = NodeItem(OldNode);
    UpdateDialogsPanel(Old == nullptr ? nullptr : &Old->Interface(),
                       Object == nullptr ? nullptr : &Object->Interface());
  }
  TavrelViewer->SetCustomToolEditionMode(false);
}

// Relies on FocusChanging having run first: the actions and the views are refreshed from the
// object it put into SelectionInfo. While an animation is playing, no redraw is requested here.
void TForm_Main::VirtualDrawTree_MainFocusChanged(const TNode &) {
  // A focus change made by the user wins over a selection a dialog asked for.
  ClearPendingSelection();
  RefreshSelectionActions();
  // The scene is as it was (an edit that moved the focus marked it changed itself): each view
  // draws the new selection over the picture of the scene it keeps.
  if (!RVLAnimationManager.Playing())
    TavrelViewer->UpdateViews();
}

void TForm_Main::VirtualDrawTree_MainCollapsed(const TNode &Node) {
  // The scene's node never collapses.
  if (Node == SceneTreeModel->RootNode()) {
    // Expanding again from inside the signal undoes the collapse, and the early return keeps the
    // root's expanded flag in the kernel from being cleared.
    VirtualDrawTree_Main->expand(Node);
    return;
  }
  // The search starts at the focus's parent, so a focus on the collapsed node itself stays put. A
  // focus anywhere deeper would end up on a hidden row, so it moves to the node that was closed.
  for (TNode Focus = VirtualDrawTree_Main->currentIndex().parent(); Focus.isValid();
       Focus = Focus.parent())
    if (Focus == Node) {
      VirtualDrawTree_Main->setCurrentIndex(Node);
      break;
    }
  if (PObject *Object = NodeItem(Node))
    Object->Interface().SetExpanded(false);
}

// Stores the open state in the kernel, then reopens the branch as it was. Each expand of a child
// emits the signal again and re-enters this method, so the branch opens level by level until a
// child's flag is off.
void TForm_Main::VirtualDrawTree_MainExpanded(const TNode &Node) {
  PObject *Object = NodeItem(Node);
  if (Object == nullptr)
    return;
  Object->Interface().SetExpanded(true);
  // The rows must exist before the loop, since rowCount is what it runs over.
  SceneTreeModel->InitChildren(Node);
  // Children that the kernel keeps expanded open with their parent.
  for (int I = 0; I < SceneTreeModel->rowCount(Node); ++I) {
    const TNode Child = SceneTreeModel->index(I, 0, Node);
    PObject *Item = NodeItem(Child);
    if (Item != nullptr && Item->Interface().Expanded() && !VirtualDrawTree_Main->isExpanded(Child))
      VirtualDrawTree_Main->expand(Child);
  }
}

void TForm_Main::MenuItem_ItemsMenu_CollapseClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  // The item is greyed out just when the root has the focus. With no focus it stays enabled, and
  // its click handler tests the focus again and does nothing.
  MenuItem_ItemsMenu_CollapseThisNode->setEnabled(!Focused.isValid() ||
                                                  Focused != SceneTreeModel->RootNode());
}

void TForm_Main::MenuItem_ItemsMenu_CollapseThisNodeClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  if (Focused.isValid() && Focused != SceneTreeModel->RootNode())
    VirtualDrawTree_Main->collapse(Focused);
}

void TForm_Main::MenuItem_ItemsMenu_CollapseAllChildrenClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  if (!Focused.isValid())
    return;
  const bool Expanded = VirtualDrawTree_Main->isExpanded(Focused);
  // Works from the deepest level up, so every node is closed before its parent is. Each collapse
  // goes through VirtualDrawTree_MainCollapsed, which clears the kernel's flag; without that, the
  // children would spring open again when their parent is next expanded.
  std::function<void(const TNode &)> Collapse = [&](const TNode &Node) {
    for (int I = 0; I < SceneTreeModel->rowCount(Node); ++I) {
      const TNode Child = SceneTreeModel->index(I, 0, Node);
      Collapse(Child);
      if (VirtualDrawTree_Main->isExpanded(Child))
        VirtualDrawTree_Main->collapse(Child);
    }
  };
  Collapse(Focused);
  // Puts the focused node back as it was, since the command is about what lies under it.
  VirtualDrawTree_Main->setExpanded(Focused, Expanded);
}

void TForm_Main::MenuItem_ItemsMenu_CollapseAllNodesClick() {
  VirtualDrawTree_Main->collapseAll();
  // collapseAll closes the scene's node as well, and that one has to stay open.
  VirtualDrawTree_Main->expand(SceneTreeModel->RootNode());
}

void TForm_Main::MenuItem_ItemsMenu_ExpandThisNodeClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  if (Focused.isValid())
    VirtualDrawTree_Main->expand(Focused);
}

void TForm_Main::MenuItem_ItemsMenu_ExpandAllChildrenClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  if (!Focused.isValid())
    return;
  // Goes from the top down because a node's rows have to be set up by InitChildren before its
  // children can be visited. The whole branch is thus loaded into the model, which can take time
  // for a large scene.
  std::function<void(const TNode &)> Expand = [&](const TNode &Node) {
    SceneTreeModel->InitChildren(Node);
    VirtualDrawTree_Main->expand(Node);
    for (int I = 0; I < SceneTreeModel->rowCount(Node); ++I)
      Expand(SceneTreeModel->index(I, 0, Node));
  };
  Expand(Focused);
}

void TForm_Main::MenuItem_ItemsMenu_ExpandAllNodesClick() {
  if (SceneTreeModel->RootNode().isValid()) {
    VirtualDrawTree_Main->setCurrentIndex(VirtualDrawTree_Main->currentIndex());
    const TNode Keep = VirtualDrawTree_Main->currentIndex();
    // ExpandAllChildren works on the focused node, so the focus is lent to the root and then given
    // back. Unless the tree's events are detached, each real move also runs the focus handlers,
    // with their effect on the navigator, the label and the dialogs.
    VirtualDrawTree_Main->setCurrentIndex(SceneTreeModel->RootNode());
    MenuItem_ItemsMenu_ExpandAllChildrenClick();
    VirtualDrawTree_Main->setCurrentIndex(Keep);
  }
}

// Shows the caption with the target's name in brackets: an object "Arm" aimed at "Ball" reads "Arm
// [Ball]". A non-null object must be the one in SelectionInfo, while null empties the label.
void TForm_Main::UpdateSelectedObjectLabel(PObject *AObject) {
  if (AObject == nullptr) {
    RVLPicturedLabel_SelectedObject->setText(QString());
    RVLPicturedLabel_SelectedObject->setToolTip(QString());
    RVLPicturedLabel_SelectedObject->setStatusTip(QString());
    RVLPicturedLabel_SelectedObject->SetImageIndex(-1);
    return;
  }
  RVL_MAIN_CHECK(AObject == SelectionInfo.Object(), "AObject == SelectionInfo.Object");
  PObject::PInterface &Interface = AObject->Interface();
  std::string Text = Interface.Caption();
  if (PModel *Target = Interface.Target()) {
    ToolButton_Target->setEnabled(true);
    Text += " [" + Target->Interface().Caption() + "]";
  } else {
    ToolButton_Target->setEnabled(false);
  }
  RVLPicturedLabel_SelectedObject->SetImageIndex(Interface.Info().ImageIndex);
  RVLPicturedLabel_SelectedObject->setText(QString::fromStdString(Text));
  const std::string ObjectPart = "Object: " + Text + " (" + Interface.Info().Caption + ")";
  PObject *Parent = Interface.Parent();
  // The root, being its own parent, gets no parent part. For the others the tool tip puts the
  // parent on a second line, and the status tip joins both with a dash because it has one line.
  if (Parent != nullptr && Parent != AObject) {
    const std::string ParentPart = "Parent: " + Parent->Interface().Caption() + " (" +
                                   Parent->Interface().Info().Caption + ")";
    RVLPicturedLabel_SelectedObject->setToolTip(
        QString::fromStdString(ObjectPart + "\n" + ParentPart));
    RVLPicturedLabel_SelectedObject->setStatusTip(
        QString::fromStdString(ObjectPart + " - " + ParentPart));
  } else {
    RVLPicturedLabel_SelectedObject->setToolTip(QString::fromStdString(ObjectPart));
    RVLPicturedLabel_SelectedObject->setStatusTip(QString::fromStdString(ObjectPart));
  }
}

// Refreshes the dialogs after the kernel has dropped the results of the parent and the observers,
// so that they show the new state.
void TForm_Main::UnevaluateParent(PObject *AChild) {
  RVL_MAIN_CHECK(AChild != nullptr, "AChild != NULL");
  AChild->Interface().UnevaluateParentAndObservers();
  UpdateSelectedObjectDialogsState();
}

// Drops the results that the object's animation tracks make out of date, for the object and
// everything below it. Children go first, so the evaluated states read afterwards already include
// what their tracks changed.
void TForm_Main::ApplyFrameToObject(PObject *AObject) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  PObject::PInterface &Interface = AObject->Interface();
  for (int I = 0; I < Interface.ChildCount(); ++I)
    ApplyFrameToObject(Interface.Children(I));
  PObject *Parent = Interface.Parent();
  // True when the parent holds a result that this object contributes to. If the parent is already
  // unevaluated, there is nothing there to drop.
  bool Participant = Parent != nullptr && Parent != AObject && Parent->Interface().Evaluated() &&
                     Parent->Interface().IsEvaluationParticipant(AObject);
  if (!Interface.Evaluated())
    return;
  std::vector<PTrack *> Tracks;
  GetObjectTracks(Interface, Tracks);
  for (PTrack *Track : Tracks) {
    PParameter *Parameter = Track->Interface().Parent();
    // A sequence with fewer than two entries has nothing to change between, so its track does not
    // cost a new evaluation.
    if (Parameter == nullptr || Track->Sequence() == nullptr || Track->Sequence()->Count() <= 1)
      continue;
    const auto Kind = Parameter->Interface().ParameterKind();
    if (Kind == PParameter::PInterface::pkShape) {
      // A changed shape spoils the object's own result. No later track can add to that, so the
      // loop ends.
      Interface.Unevaluate();
      break;
    }
    // A geometric change leaves the object's own result alone and affects those that use it.
    // Clearing Participant limits this to one call, yet the loop goes on: with tracks geometric,
    // geometric, shape, the first notifies the parent, the second is passed over and the third
    // still unevaluates the object.
    if (Kind == PParameter::PInterface::pkGeometric && Participant) {
      Interface.UnevaluateParentAndObservers();
      Participant = false;
    }
  }
}

} // namespace RVL
