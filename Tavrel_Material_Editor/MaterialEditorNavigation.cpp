// The material editor's ways through the opticals and its clean-up: selection requests, the
// navigator's Back, Forward and Up, Find, Rename, deleting unused attributes of the whole tree or
// of one collection, sorting a collection, the status text of the node under the mouse, the
// events answered for every hosted dialog and the small menu and tool-bar handlers.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Commands/RVLDeleteSeveralOpticalsCommand.h"
#include "Tavrel_Commands/RVLSortAttributeCollectionCommand.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace RVL {

namespace {

// Whether the item is used: an object is; an optical attribute is when an item that refers to it
// is, each referring optical standing for the top-level attribute that holds it. With a
// collection, an attribute that lies outside it counts as used too.
bool EditorItemUsed(PItem *Item, POptical *Collection) {
  // An item without a scene ends its branch of the search as unused, so a reference held by
  // something that has left the scene keeps nothing alive.
  PItem::PInterface &Interface = Item->Interface();
  if (Interface.Scene() == nullptr)
    return false;
  if (Interface.ItemKind() == itObject)
    return true;
  // For example, pigment P is referred to by texture T, and nothing refers to T. Without a
  // collection P is unused, because T is. With the pigments collection, the question reaches T,
  // whose parent is the textures collection, and the answer is true, so P is kept.
  if (Collection != nullptr)
    if (POptical *Optical = Interface.Optical()) {
      POpticalAttribute *Attribute = Optical->GetOpticalAttribute();
      if (Attribute != nullptr && Attribute->Interface().Parent() != Collection)
        return true;
    }
  if (!Interface.HasObserversRecord() || Interface.IsObserversRecordEmpty())
    return false;
  std::set<PItem *> Observers;
  Interface.LoadObserversRecord(Observers);
  for (PItem *Observer : Observers) {
    PItem *Asked = Observer;
    if (POptical *Optical = Observer->Interface().Optical()) {
      // A nested optical is judged by its holder: a pigment inside a texture is in use when that
      // texture is. One without a holding attribute says nothing about use and is passed over.
      Asked = Optical->GetOpticalAttribute();
      if (Asked == nullptr)
        continue;
    }
    // One used observer settles the answer, so the rest are not visited.
    if (EditorItemUsed(Asked, Collection))
      return true;
  }
  return false;
}

// Hands the events of a widget to a handler of the window, passing them on.
class TEditorEventHook : public QObject {
public:
  // The watched widget becomes the hook's parent and deletes it, which is why the callers below
  // create hooks with new and keep no pointer.
  TEditorEventHook(QWidget *Watched, std::function<void(QEvent *)> OnEvent)
      : QObject(Watched), FOnEvent(std::move(OnEvent)) {
    Watched->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    // The handler runs before the widget sees the event, and the false below lets the event go on
    // to it. Returning true would stop the tree and the panel from handling their own events.
    FOnEvent(Event);
    return false;
  }

private:
  std::function<void(QEvent *)> FOnEvent;
};

} // namespace

// Wires the navigator, the buttons, the menu items, the status bar and the hosted dialogs. Most
// controls are looked up by object name, and one that is not found is skipped without a message,
// so a renamed control simply stops responding. The dialogs have to be children of the form by the
// time this runs, since the loop near the end visits only those present.
void TForm_MaterialEditor::CreateNavigationHandlers() {
  RVLNavigator_MaterialEditor.OnChange = [this](TRVLNavigator *) {
    RVLNavigator_MaterialEditorChange();
  };
  RVLNavigator_MaterialEditor.RequestSelection = [this](PSceneItem *Item) {
    RVLNavigator_MaterialEditorRequestSelection(Item);
  };
  // Click is captured by value because the connection outlives this helper; the click then calls
  // the member on the form.
  auto Button = [this](const char *Name, void (TForm_MaterialEditor::*Click)()) {
    if (auto *Made = findChild<QToolButton *>(QString::fromLatin1(Name)))
      connect(Made, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
  };
  Button("ToolButton_Backward", &TForm_MaterialEditor::ToolButton_BackwardClick);
  Button("ToolButton_Forward", &TForm_MaterialEditor::ToolButton_ForwardClick);
  Button("ToolButton_Upward", &TForm_MaterialEditor::ToolButton_UpwardClick);
  Button("ToolButton_DeleteUnusedItems", &TForm_MaterialEditor::ToolButton_DeleteUnusedItemsClick);
  Button("ToolButton_SanityReport", &TForm_MaterialEditor::ToolButton_SanityReportClick);
  auto Item = [this](const char *Name, void (TForm_MaterialEditor::*Click)()) {
    if (auto *Made = findChild<QAction *>(QString::fromLatin1(Name)))
      connect(Made, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
  };
  Item("MenuItem_Find", &TForm_MaterialEditor::MenuItem_MainMenu_FindClick);
  Item("MenuItem_TimeLine", &TForm_MaterialEditor::MenuItem_MainMenu_TimeLineClick);
  Item("MenuItem_Options", &TForm_MaterialEditor::MenuItem_MainMenu_OptionsClick);
  Item("MenuItem_About", &TForm_MaterialEditor::MenuItem_MainMenu_AboutClick);
  Item("Action_HelpContents", &TForm_MaterialEditor::Action_HelpContentsExecute);
  Item("Action_EditDelete_Workaround", &TForm_MaterialEditor::Action_EditDelete_WorkaroundExecute);
  Item("MenuItem_MaterialMenu_DeleteUnused",
       &TForm_MaterialEditor::MenuItem_MaterialMenu_DeleteUnusedClick);
  Item("MenuItem_MaterialMenu_ThisNode",
       &TForm_MaterialEditor::MenuItem_MaterialMenu_ThisNodeClick);
  Item("MenuItem_MaterialMenu_ExpandThisNode",
       &TForm_MaterialEditor::MenuItem_MaterialMenu_ExpandThisNodeClick);
  if (auto *Find = findChild<QAction *>(QStringLiteral("MenuItem_Find")))
    Find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
  // Both directions share one handler whose flag means descending, hence false here and true for
  // the other item.
  if (auto *Ascending = findChild<QAction *>(QStringLiteral("MenuItem_MaterialMenu_SortAscending")))
    connect(Ascending, &QAction::triggered, this,
            [this] { MenuItem_MaterialMenu_SortAscendingClick(false); });
  if (auto *Descending =
          findChild<QAction *>(QStringLiteral("MenuItem_MaterialMenu_SortDescending")))
    connect(Descending, &QAction::triggered, this,
            [this] { MenuItem_MaterialMenu_SortAscendingClick(true); });
  // F2 reaches a focused text control while the edit shortcuts are the text controls'; else it
  // renames.
  connect(Action("Action_Rename"), &QAction::triggered, this, [this] {
    if (!FormShortCut(Qt::Key_F2))
      Action_RenameExecute();
  });
  // Goes through the action instead of calling Action_RenameExecute, so the menu item follows the
  // same path as F2 and does nothing while the action is disabled.
  connect(MenuItem_MaterialMenu_Rename, &QAction::triggered, this,
          [this] { Action("Action_Rename")->trigger(); });

  // Panel 0 carries the text of the node under the mouse.
  StatusBar1_Panel0 = new QLabel(statusBar());
  StatusBar1_Panel0->setObjectName(QStringLiteral("StatusBar1_Panel0"));
  StatusBar1_Panel0->setFixedWidth(350);
  statusBar()->addWidget(StatusBar1_Panel0);
  auto *Panel1Label = new QLabel(statusBar());
  Panel1Label->setObjectName(QStringLiteral("StatusBar1_Panel1"));
  Panel1Label->setFixedWidth(50);
  statusBar()->addWidget(Panel1Label);
  // Without tracking, Qt reports mouse moves only while a button is held, and the text would not
  // follow a plain hover. The scroll area passes the setting on to its viewport.
  VirtualDrawTree_Main->setMouseTracking(true);
  // The viewport is watched, not the tree itself, because an item view receives its mouse events
  // there. Event positions are then already in the coordinates that indexAt expects.
  new TEditorEventHook(VirtualDrawTree_Main->viewport(), [this](QEvent *Event) {
    // While this flag is set, mouse events change neither the hot node nor the status text nor the
    // drag state.
    if (FFocusEventsDetached)
      return;
    // Starting from the present node means that events which do not move the mouse compare equal
    // below and change nothing.
    QModelIndex Hot = FHotNode;
    switch (Event->type()) {
    case QEvent::Leave:
      Hot = QModelIndex();
      break;
    case QEvent::MouseMove:
      // Over empty space indexAt gives an invalid index, which clears the text just as leaving the
      // tree does.
      Hot = VirtualDrawTree_Main->indexAt(static_cast<QMouseEvent *>(Event)->position().toPoint());
      break;
    case QEvent::MouseButtonRelease:
      // For a release, buttons() holds the buttons that are still down, without the one just let
      // go; the handler's test depends on that.
      VirtualDrawTree_MainMouseUp(static_cast<QMouseEvent *>(Event)->buttons());
      break;
    default:
      break;
    }
    // Moves inside one cell give an equal index, so the caption is not rebuilt for each of them.
    if (FHotNode != Hot)
      VirtualDrawTree_MainHotChange(Hot);
  });
  // A collection's count changes under a still mouse (a texture made from the tool bar or the
  // node's menu): the text says what the tree holds now, not what it held when the mouse came.
  auto RefreshHotText = [this] {
    if (!FFocusEventsDetached)
      StatusBar1_Panel0->setText(HotText());
  };
  connect(MaterialTreeModel, &QAbstractItemModel::rowsInserted, this, RefreshHotText);
  connect(MaterialTreeModel, &QAbstractItemModel::rowsRemoved, this, RefreshHotText);
  connect(MaterialTreeModel, &QAbstractItemModel::modelReset, this, RefreshHotText);
  connect(MaterialTreeModel, &QAbstractItemModel::layoutChanged, this, RefreshHotText);
  connect(MaterialTreeModel, &QAbstractItemModel::dataChanged, this, RefreshHotText);
  new TEditorEventHook(Panel_Dialogs, [this](QEvent *Event) {
    if (Event->type() == QEvent::Resize && !FFocusEventsDetached)
      Panel_DialogsResize();
  });

  // Every hosted dialog keeps its state as the main window says.
  for (QObject *Child : children())
    if (auto *Dialog = qobject_cast<TRVLCustomDialog *>(Child)) {
      // The answer goes back through the reference argument. The form's own handler is tested when
      // the dialog asks, not now, so the main window may set it after this function has run; until
      // then the answer is false.
      Dialog->OnGetRememberLastSessionState = [this](QObject *, bool &Remember) {
        Remember = OnRememberDialogsState ? OnRememberDialogsState() : false;
      };
      Dialog->OnGetApplicationRegistryTopKey = [this](QObject *, std::string &Key) {
        Key = OnGetApplicationRegistryTopKey ? OnGetApplicationRegistryTopKey() : std::string();
      };
    }
  // Gives Back and Forward their first state, before the navigator has reported any change.
  RVLNavigator_MaterialEditorChange();
}

// -----------------------------------------------------------------------------------------------
// Selection requests and the navigator

void TForm_MaterialEditor::ObjectSelectionRequest(PObject *Object) {
  // The editor does not select objects itself; the request goes to the owner's handler, and a null
  // object or an unset handler drops it.
  if (Object != nullptr && OnObjectSelectionRequest)
    OnObjectSelectionRequest(Object);
}

void TForm_MaterialEditor::RVLNavigator_MaterialEditorChange() {
  if (auto *Back = findChild<QToolButton *>(QStringLiteral("ToolButton_Backward")))
    Back->setEnabled(RVLNavigator_MaterialEditor.GetCanMoveBackward());
  if (auto *Forward = findChild<QToolButton *>(QStringLiteral("ToolButton_Forward")))
    Forward->setEnabled(RVLNavigator_MaterialEditor.GetCanMoveForward());
}

// The Back and Forward handlers only tell the navigator to move. The item to show comes back
// through RequestSelection, connected in CreateNavigationHandlers, and must be an optical, since
// this tree has nodes for nothing else.
void TForm_MaterialEditor::RVLNavigator_MaterialEditorRequestSelection(PSceneItem *Sender) {
  RVL_EDITOR_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_EDITOR_CHECK(Sender->Interface().Optical() != nullptr,
                   "Sender->Interface().Optical() != NULL");
  FocusOpticalNode(Sender->Interface().Optical());
}

void TForm_MaterialEditor::ToolButton_BackwardClick() {
  RVLNavigator_MaterialEditor.MoveBackward();
}

void TForm_MaterialEditor::ToolButton_ForwardClick() { RVLNavigator_MaterialEditor.MoveForward(); }

void TForm_MaterialEditor::ToolButton_UpwardClick() {
  const QModelIndex Focused = FocusedNode();
  // A node without a parent is a collection at the top of the tree, so Up ends there.
  if (!Focused.isValid() || !Focused.parent().isValid())
    return;
  const QModelIndex Parent = Focused.parent();
  VirtualDrawTree_Main->scrollTo(Parent, QAbstractItemView::PositionAtCenter);
  VirtualDrawTree_Main->setCurrentIndex(Parent);
}

// -----------------------------------------------------------------------------------------------
// Find and rename

void TForm_MaterialEditor::MenuItem_MainMenu_FindClick() {
  PScene *Current = Scene();
  if (Current == nullptr)
    return;
  TForm_Find Form(this);
  Form.SetItemKind(itOptical);
  // The kind and the root have to be set before exec, which blocks until the window closes; a
  // cancelled search changes nothing.
  Form.SetRoot(Current);
  if (Form.exec() != QDialog::Accepted)
    return;
  const std::string Name = Form.GetItemName();
  // An object of the name wins over an attribute of the same name.
  if (PModel *Model = Current->Model(Name)) {
    // The return below is taken even when no handler is set: a name that belongs to a model never
    // moves the focus in this tree.
    if (OnSelectSceneModel)
      OnSelectSceneModel(Model);
    return;
  }
  // A name that is neither a model nor an attribute leaves the selection as it is.
  if (POpticalAttribute *Attribute = Current->Attribute(Name))
    FocusOpticalNode(Attribute);
}

void TForm_MaterialEditor::Action_RenameExecute() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  PScene *Current = Scene();
  // Rename acts on an attribute selected in the tree that has the focus. A selected property, a
  // collection or a form without a scene makes it return quietly.
  if (!VirtualDrawTree_Main->hasFocus() || Optical == nullptr ||
      SelectionInfo.PropertyIndex() >= 0 || Current == nullptr ||
      Current->Attributes.IsCollection(Optical))
    return;
  // Collections were ruled out above, so any other optical that reaches this point is expected to
  // carry a name of its own.
  auto *MyCustomOpticalAttribute = dynamic_cast<PCustomOpticalAttribute *>(Optical);
  RVL_EDITOR_CHECK(MyCustomOpticalAttribute != nullptr, "MyCustomOpticalAttribute != NULL");
  POptical *Parent = Optical->Interface().Parent();
  // Top-level means that the parent is one of the scene's collections. This decides both how the
  // name is checked and whether the parent is unevaluated.
  const bool TopLevel = Parent != nullptr && Current->Attributes.IsCollection(Parent);
  TForm_Rename Form(this);
  // A top-level attribute's name must be free in the scene; a nested one only valid.
  Form.Scene = TopLevel ? Current : nullptr;
  const std::string OldName = MyCustomOpticalAttribute->Name();
  Form.SetItemName(OldName);
  if (Form.exec() != QDialog::Accepted)
    return;
  const std::string NewName = Form.GetItemName();
  if (NewName == OldName)
    return;
  // The command has to be pushed while the attribute still bears its old name: the call receives
  // only the new one, so after SetName the old name could no longer be read from the attribute.
  PushRenameAttributeCommand(MyCustomOpticalAttribute, NewName);
  MyCustomOpticalAttribute->SetName(NewName);
  // Renaming a nested attribute leaves its parent's evaluated state alone; for a top-level one the
  // parent is the collection.
  if (TopLevel)
    Parent->Interface().Unevaluate();
  BroadcastOpticalChange(nullptr, Optical, ChangeTypes{ctOpticalCaption}, false);
}

// -----------------------------------------------------------------------------------------------
// Clean-up

bool TForm_MaterialEditor::IsOpticalUsed(POptical *rhs) {
  // With no collection given, only a chain of references that ends at an object of the scene
  // counts. Two attributes of which one refers to the other are both unused if no object refers to
  // either.
  RVL_EDITOR_CHECK(rhs != nullptr, "rhs != NULL");
  return EditorItemUsed(rhs, nullptr);
}

bool TForm_MaterialEditor::IsUsedOutsideCollection(POptical *rhs, POptical *Parent) {
  RVL_EDITOR_CHECK(rhs != nullptr, "rhs != NULL");
  RVL_EDITOR_CHECK(Parent != nullptr, "Parent != NULL");
  // Wider than IsOpticalUsed: a reference from another collection is enough, even when the
  // attribute that holds it is unused itself.
  return EditorItemUsed(rhs, Parent);
}

// Removes the unused candidates and records them in one command, so a single undo step covers them
// all. Count is taken once by the caller, while Candidate and Used are asked during the loop and
// see the scene as the earlier removals left it.
void TForm_MaterialEditor::DeleteUnusedOpticals(
    int Count, const std::function<POptical *(int Index)> &Candidate,
    const std::function<bool(POptical *)> &Used, const std::string &Caption) {
  // Owned here until it is pushed, so a run that removes nothing frees it on return.
  auto Command = std::make_unique<TRVLDeleteSeveralOpticalsCommand>();
  // The command holds what leaves the scene from the first removal on.
  Command->Deleted = true;
  // Runs backwards because a removal shifts the items after it. Of 5 items, removing number 3
  // moves 4 down to 3, but 2, 1 and 0, still to be visited, keep their numbers.
  for (int I = Count - 1; I >= 0; --I) {
    POptical *MyOptical = Candidate(I);
    RVL_EDITOR_CHECK(MyOptical != nullptr, "MyOptical != NULL");
    if (Used(MyOptical))
      continue;
    // A persistent index follows the row through model changes; a plain one could be stale by the
    // time DeleteNode uses it.
    const QPersistentModelIndex Node(GetNodeOfItem(VirtualDrawTree_Main, MyOptical));
    // Parent, entry position and child index are all read before the detachment, since the optical
    // no longer has them afterwards and the command needs them to put it back.
    POptical *Parent = MyOptical->Interface().Parent();
    const float Position = Parent->Interface().IsChildMapEntry(MyOptical)
                               ? Parent->Interface().GetEntryPosition(MyOptical)
                               : -1.0f;
    const int Index = ChildIndexOfItem(MyOptical);
    CancelRenderingOf(MyOptical);
    // Asked while the optical is still a child, because the parent judges its participation.
    if (Parent->Interface().IsEvaluationParticipant(MyOptical))
      UnevaluateOptical(Parent);
    // The focus leaves before the row does, so the current node is not the one being deleted.
    MoveFocusOffNode(VirtualDrawTree_Main, Node);
    MyOptical->Interface().DetachFromParent();
    DeleteNode(VirtualDrawTree_Main, Node);
    // Within one collection the entries run from the highest index down. If 3 and then 1 are
    // removed, putting back 1 first and then 3 gives both their old places, so the order of the
    // entries matters for a restore.
    Command->AddEntry(MyOptical, Parent, Index, Position);
    RVLNavigator_MaterialEditor.SceneChangeNotification(MyOptical);
  }
  // With nothing removed there is no history entry, no broadcast and no change to the edit
  // actions.
  if (Command->Entries.empty())
    return;
  Command->SetDescription(Caption);
  Command->OnRestore = [this](TRVLDeleteSeveralOpticalsCommand *C) {
    DeleteSeveralOpticalsCommandRestored(C);
  };
  // The manager takes the pointer over, so Command is empty from here and must not be used.
  PushToManager(Command.release());
  // Sent once after the loop, with null opticals, because the change concerns no single one of
  // them.
  BroadcastOpticalChange(nullptr, nullptr, ChangeTypes{ctOpticalStructure}, false);
  UpdateEditActions();
}

void TForm_MaterialEditor::ToolButton_DeleteUnusedItemsClick() {
  PScene *Current = Scene();
  if (Current == nullptr)
    return;
  PAttributesCollection &Attributes = Current->Attributes;
  // The lambdas may refer to locals because DeleteUnusedOpticals finishes with them before it
  // returns and stores neither in the command.
  DeleteUnusedOpticals(
      Attributes.Count(), [&Attributes](int Index) -> POptical * { return Attributes[Index]; },
      [this](POptical *Optical) { return IsOpticalUsed(Optical); }, "Delete Unused texture items");
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_DeleteUnusedClick() {
  auto *Collection = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Collection != nullptr, "SelectionInfo.Optical != NULL");
  PScene *Current = Scene();
  RVL_EDITOR_CHECK(Current != nullptr && Current->Attributes.IsCollection(Collection),
                   "Form_Main->Scene->Attributes.IsCollection( SelectionInfo.Optical )");
  POptical::PInterface &Of = Collection->Interface();
  // Uses the wider test because this command leaves the other collections alone: an attribute
  // there that refers to a removed one would remain in the scene with its reference broken.
  DeleteUnusedOpticals(
      Of.ChildCount(), [&Of](int Index) { return Of.Children(Index); },
      [this, Collection](POptical *Optical) {
        return IsUsedOutsideCollection(Optical, Collection);
      },
      "Delete unused items in " + Of.Caption() + " collection");
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_SortAscendingClick(bool Descending) {
  auto *Collection = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Collection != nullptr, "SelectionInfo.Optical != NULL");
  PScene *Current = Scene();
  RVL_EDITOR_CHECK(Current != nullptr && Current->Attributes.IsCollection(Collection),
                   "Form_Main->Scene->Attributes.IsCollection( SelectionInfo.Optical )");
  auto Command = std::make_unique<TRVLSortAttributeCollectionCommand>(Collection);
  // The parameter means descending while the command's flag means ascending, hence the negation.
  Command->Ascending = !Descending;
  Command->SetDescription("sort " + Collection->Interface().Caption() + " collection");
  Command->OnRestore = [this](TRVLSortAttributeCollectionCommand *C) {
    SortCollectionCommandRestored(C);
  };
  // Restore carries out the sort, so the first run and a later replay share one path. The callback
  // is set before it, and the command goes to the manager with the sort already done.
  Command->Restore();
  PushToManager(Command.release());
}

// -----------------------------------------------------------------------------------------------
// Status text

QString TForm_MaterialEditor::HotText() const {
  // An invalid node gives an empty text, which clears the panel.
  if (!FHotNode.isValid())
    return QString();
  TMaterialNodeData *MyData = MaterialTreeModel->NodeData(FHotNode);
  RVL_EDITOR_CHECK(MyData != nullptr, "MyData != NULL");
  std::string Text = MyData->Interface->Caption();
  // Nodes without a parent are the collections and show their size: "Textures" with 3 children
  // reads "Textures [3 Items in Collection]". Other nodes show the caption of their kind in
  // parentheses.
  if (!FHotNode.parent().isValid())
    Text += " [" + std::to_string(MyData->Interface->ChildCount()) + " Items in Collection]";
  else
    Text += " (" + MyData->Interface->Info().Caption + ")";
  return QString::fromStdString(Text);
}

void TForm_MaterialEditor::VirtualDrawTree_MainHotChange(const QModelIndex &Node) {
  // Stored first, because HotText reads this field and would otherwise describe the previous node.
  FHotNode = Node;
  StatusBar1_Panel0->setText(HotText());
}

// -----------------------------------------------------------------------------------------------
// Small handlers

void TForm_MaterialEditor::MenuItem_MainMenu_TimeLineClick() {
  if (Form_ObjectsTimeLine == nullptr)
    return;
  // A minimized window stays minimized after a bare show, so it is restored first.
  if (Form_ObjectsTimeLine->isMinimized())
    Form_ObjectsTimeLine->showNormal();
  Form_ObjectsTimeLine->show();
}

void TForm_MaterialEditor::Action_EditDelete_WorkaroundExecute() {
  // The actual deletion hangs on Action_EditDelete, connected in CreateDependencyHandlers. That
  // function connects only cut, copy and paste of the text controls' set directly; connecting this
  // one there too would delete twice. The trigger works only while Action_EditDelete is enabled,
  // and both actions are enabled together.
  Action("Action_EditDelete")->trigger();
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_ThisNodeClick() {
  const QModelIndex Focused = FocusedNode();
  if (Focused.isValid())
    VirtualDrawTree_Main->collapse(Focused);
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_ExpandThisNodeClick() {
  const QModelIndex Focused = FocusedNode();
  if (Focused.isValid())
    VirtualDrawTree_Main->expand(Focused);
}

void TForm_MaterialEditor::ToolButton_SanityReportClick() {
  if (OnSceneSanityReport)
    OnSceneSanityReport();
}

void TForm_MaterialEditor::VirtualDrawTree_MainMouseUp(Qt::MouseButtons Held) {
  // Held names the buttons still down. Letting go of the left button while the right one is held
  // returns here and leaves dragging as it was.
  if (Held & (Qt::RightButton | Qt::MiddleButton))
    return;
  // The form's flag and the view's own setting are changed together so that they do not disagree.
  DragAllowed = true;
  VirtualDrawTree_Main->setDragEnabled(true);
}

void TForm_MaterialEditor::Panel_DialogsResize() {
  const int Width = Panel_Dialogs->contentsRect().width();
  // Only direct children take the panel's inner width, and they keep their height; widgets deeper
  // down are left to their own parents.
  for (QWidget *Control : Panel_Dialogs->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    Control->resize(Width, Control->height());
}

void TForm_MaterialEditor::MenuItem_MainMenu_AboutClick() {
  // Like the sanity report, help contents and options, this is left to the form's owner, and an
  // unset handler makes the command do nothing.
  if (OnAbout)
    OnAbout();
}

void TForm_MaterialEditor::Action_HelpContentsExecute() {
  if (OnHelpContents)
    OnHelpContents();
}

void TForm_MaterialEditor::MenuItem_MainMenu_OptionsClick() {
  if (OnOptions)
    OnOptions();
}

} // namespace RVL
