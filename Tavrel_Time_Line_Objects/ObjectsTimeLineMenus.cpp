// The objects time-line window's popup: its items, how each request shapes it to the selection
// target, the New Track submenu, the track verbs between their two markers, the key dialogs of the
// track's class, Collapse and Expand; and the boundary at which a menu command's failure is shown.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLMenuBuilder.h"
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Time_Line_Objects/RVLParameterMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace RVL {

namespace {

QAction *PopupItem(QMenu *Menu, const char *Name, const char *Caption, const char *Hint = nullptr) {
  QAction *Item = Menu->addAction(QString::fromLatin1(Caption));
  Item->setObjectName(QString::fromLatin1(Name));
  if (Hint != nullptr)
    Item->setStatusTip(QString::fromLatin1(Hint));
  return Item;
}

QAction *PopupSeparator(QMenu *Menu, const char *Name) {
  QAction *Item = Menu->addSeparator();
  Item->setObjectName(QString::fromLatin1(Name));
  return Item;
}

QMenu *PopupSubmenu(QMenu *Menu, const char *Name, const char *Caption) {
  auto *Sub = new QMenu(QString::fromLatin1(Caption), Menu);
  Sub->setObjectName(QString::fromLatin1(Name));
  Sub->menuAction()->setObjectName(QString::fromLatin1(Name));
  Menu->addMenu(Sub);
  return Sub;
}

void ApplyPopupItem(QAction *Item, const TRVLObjectsPopupItem &State) {
  Item->setVisible(State.Visible);
  if (State.SetsEnabled)
    Item->setEnabled(State.Enabled);
}

// The verb items show the pictures of the edit image list that the builder noted.
void VerbIcons(QAction *Item, const TRVLImageList *Images) {
  const int Index = Item->property("ImageIndex").toInt();
  if (Images != nullptr && Index >= 0 && Index < Images->Count())
    Item->setIcon(Images->Images[Index]);
  if (QMenu *Sub = QMenu::menuInAction(Item))
    for (QAction *Child : Sub->actions())
      VerbIcons(Child, Images);
}

QMenu *HolderOf(QAction *Item) {
  for (QObject *Object : Item->associatedObjects())
    if (auto *Menu = qobject_cast<QMenu *>(Object))
      if (Menu->actions().contains(Item))
        return Menu;
  return nullptr;
}

} // namespace

void TForm_ObjectsTimeLine::RunMenuCommand(const std::function<void()> &Command) {
  // No exception leaves a handler of the window: a refusal of the kernel or a failed check is
  // shown in the exception window (the main window's when it lends one), and the window goes on.
  try {
    if (OnRunMenuCommand)
      OnRunMenuCommand(Command);
    else
      Command();
  } catch (const PException &Error) {
    TForm_Exception Window(this);
    Window.Describe(Error);
    Window.ShowModal();
  } catch (const EAssertionFailed &Error) {
    TForm_Exception Window(this);
    Window.SetCaption("EAssertionFailed");
    Window.AddLine("Description: " + Error.Message());
    Window.ShowModal();
  } catch (const std::exception &Error) {
    // Any other failure: the status bar tells it.
    SetStatusPanelText(2, QString::fromStdString(Error.what()));
  }
}

void TForm_ObjectsTimeLine::CreatePopupMenu() {
  const auto Click = [this](QAction *Item, void (TForm_ObjectsTimeLine::*Handler)(QObject *)) {
    connect(Item, &QAction::triggered, this,
            [this, Item, Handler] { RunMenuCommand([&] { (this->*Handler)(Item); }); });
  };
  const auto Run = [this](QAction *Item, void (TForm_ObjectsTimeLine::*Handler)()) {
    connect(Item, &QAction::triggered, this,
            [this, Handler] { RunMenuCommand([&] { (this->*Handler)(); }); });
  };
  PopupMenu_TimeLine = new QMenu(this);
  PopupMenu_TimeLine->setObjectName(QStringLiteral("PopupMenu_TimeLine"));
  MenuItem_TimeLine_Tracks->menuAction()->setObjectName(QStringLiteral("MenuItem_TimeLine_Tracks"));
  PopupMenu_TimeLine->addMenu(MenuItem_TimeLine_Tracks);
  MenuItem_TimeLine_NewSequence =
      PopupItem(PopupMenu_TimeLine, "MenuItem_TimeLine_NewSequence", "New Sequence",
                "Create a New Sequence for the Selected Track");
  Click(MenuItem_TimeLine_NewSequence, &TForm_ObjectsTimeLine::MenuItem_TimeLine_NewSequenceClick);
  MenuItem_TimeLine_NewKey = PopupItem(PopupMenu_TimeLine, "MenuItem_TimeLine_NewKey", "New Key",
                                       "Create a New Key for the Selected Sequence");
  Click(MenuItem_TimeLine_NewKey, &TForm_ObjectsTimeLine::MenuItem_TimeLine_NewKeyClick);
  MenuItem_TimeLine_EditKeys =
      PopupItem(PopupMenu_TimeLine, "MenuItem_TimeLine_EditKeys", "Edit Keys");
  Click(MenuItem_TimeLine_EditKeys, &TForm_ObjectsTimeLine::MenuItem_TimeLine_EditKeysClick);
  MenuItem_TimeLine_EditKey = PopupItem(PopupMenu_TimeLine, "MenuItem_TimeLine_EditKey", "Edit Key",
                                        "Edit the Selected Key");
  Click(MenuItem_TimeLine_EditKey, &TForm_ObjectsTimeLine::MenuItem_TimeLine_EditKeyClick);
  MenuItem_TimeLine_TracksVerbsTopSeparator =
      PopupSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_TracksVerbsTopSeparator");
  PopupItem(PopupMenu_TimeLine, "TracksVerbsSpaceHolder", "Tracks Verbs Space Holder")
      ->setVisible(false);
  MenuItem_TimeLine_TracksVerbsBottomSeparator =
      PopupSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_TracksVerbsBottomSeparator");
  MenuItem_TimeLine_ViewAsText =
      PopupItem(PopupMenu_TimeLine, "MenuItem_TimeLine_ViewAsText", "View as Text");
  MenuItem_TimeLine_ViewAsText->setVisible(false);
  Run(MenuItem_TimeLine_ViewAsText, &TForm_ObjectsTimeLine::MenuItem_TimeLine_ViewAsTextClick);
  PopupSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_DependenciesSeparator");
  MenuItem_TimeLine_Dependencies =
      PopupSubmenu(PopupMenu_TimeLine, "MenuItem_TimeLine_Dependencies", "Dependencies");
  // The two items' captions and states are set each time the submenu opens.
  connect(MenuItem_TimeLine_Dependencies, &QMenu::aboutToShow, this,
          [this] { RunMenuCommand([this] { MenuItem_TimeLine_DependenciesClick(); }); });
  Run(PopupItem(MenuItem_TimeLine_Dependencies, "MenuItem_TimeLine_ReferencedBy",
                "Referenced By..."),
      &TForm_ObjectsTimeLine::MenuItem_TimeLine_ReferencedByClick);
  Run(PopupItem(MenuItem_TimeLine_Dependencies, "MenuItem_TimeLine_Referencing", "Referencing..."),
      &TForm_ObjectsTimeLine::MenuItem_TimeLine_ReferencingClick);
  PopupSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_CollapseSeparator");
  MenuItem_TimeLine_Collapse =
      PopupSubmenu(PopupMenu_TimeLine, "MenuItem_TimeLine_Collapse", "Collapse");
  connect(MenuItem_TimeLine_Collapse, &QMenu::aboutToShow, this, [this] {
    RunMenuCommand([&] { MenuItem_TimeLine_CollapseClick(MenuItem_TimeLine_Collapse); });
  });
  MenuItem_TimeLine_CollapseThisNode =
      PopupItem(MenuItem_TimeLine_Collapse, "MenuItem_TimeLine_CollapseThisNode", "This Node",
                "Collapse the Selected Node");
  Click(MenuItem_TimeLine_CollapseThisNode,
        &TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseThisNodeClick);
  Click(PopupItem(MenuItem_TimeLine_Collapse, "MenuItem_TimeLine_CollapseAllChildren",
                  "All Children", "Collapse the Children of the Selected Node"),
        &TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseAllChildrenClick);
  Click(PopupItem(MenuItem_TimeLine_Collapse, "MenuItem_TimeLine_CollapseAllNodes", "All Nodes",
                  "Collapse All the Nodes in the Tree"),
        &TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseAllNodesClick);
  MenuItem_TimeLine_Expand = PopupSubmenu(PopupMenu_TimeLine, "MenuItem_TimeLine_Expand", "Expand");
  Click(PopupItem(MenuItem_TimeLine_Expand, "MenuItem_TimeLine_ExpandThisNode", "This Node",
                  "Expand the Selected Node"),
        &TForm_ObjectsTimeLine::MenuItem_TimeLine_ExpandThisNodeClick);
  Click(PopupItem(MenuItem_TimeLine_Expand, "MenuItem_TimeLine_ExpandAllChildren", "All Children",
                  "Expand the Children of the Selected Node"),
        &TForm_ObjectsTimeLine::MenuItem_TimeLine_ExpandAllChildrenClick);
  Click(PopupItem(MenuItem_TimeLine_Expand, "MenuItem_TimeLine_ExpandAllNodes", "All Nodes",
                  "Expand All the Nodes in the Tree"),
        &TForm_ObjectsTimeLine::MenuItem_TimeLine_ExpandAllNodesClick);
  PopupSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_RenameSeparator");
  MenuItem_TimeLine_Rename = PopupItem(PopupMenu_TimeLine, "MenuItem_TimeLine_Rename", "Rename...",
                                       "Rename the Selected Object");
  // The item is the window's Rename action, which the main menu's construction makes after the
  // popup: it is looked up when clicked.
  connect(MenuItem_TimeLine_Rename, &QAction::triggered, this, [this] {
    if (QAction *Rename = TimeLineAction("Action_Rename"))
      Rename->trigger();
  });
  PopupSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_EditSeparator");
  // The edit items are the window's actions themselves, so they carry their states.
  const char *const EditItems[][2] = {
      {"MenuItem_TimeLine_Cut", "Action_Cut"},
      {"MenuItem_TimeLine_Copy", "Action_Copy"},
      {"MenuItem_TimeLine_CopySpecial", "Action_CopySpecial"},
      {"MenuItem_TimeLine_Paste", "Action_Paste"},
      {"MenuItem_TimeLine_Delete", "Action_Delete"},
      {"MenuItem_ItemsMenu_FreeDependenciesAndDelete", "Action_FreeDependenciesAndDelete"}};
  for (int I = 0; I < 6; ++I) {
    QAction *Target = EditAction(EditItems[I][1]);
    QAction *Item = PopupItem(PopupMenu_TimeLine, EditItems[I][0], "");
    Item->setText(Target->text());
    Item->setShortcut(Target->shortcut());
    Item->setEnabled(Target->isEnabled());
    // The item shows its action's picture of the edit image list.
    Item->setProperty("ImageIndex", EditActionImage(QString::fromLatin1(EditItems[I][1])));
    Item->setIcon(Target->icon());
    connect(Target, &QAction::changed, Item, [Item, Target] {
      Item->setText(Target->text());
      Item->setEnabled(Target->isEnabled());
      Item->setIcon(Target->icon());
    });
    connect(Item, &QAction::triggered, Target, [Target] { Target->trigger(); });
    if (I == 5)
      MenuItem_ItemsMenu_FreeDependenciesAndDelete = Item;
  }
  // The key dialogs' help goes to the main window's help.
  RVLFloatKeyDialog_TimeLine->OnHelpContextCommand = [this](const std::string &File, int Context) {
    RVLFloatKeyDialog_TimeLineHelpContextCommand(File, Context);
  };
  RVLFloatKeysDialog_TimeLine->OnHelpContextCommand =
      RVLFloatKeyDialog_TimeLine->OnHelpContextCommand;
  RVLFloatTrackDialog_TimeLine->OnHelpContextCommand =
      RVLFloatKeyDialog_TimeLine->OnHelpContextCommand;
}

void TForm_ObjectsTimeLine::ConnectPopupMenu() {
  auto *Tree = VirtualDrawTree_TimeLine_Objects;
  if (Tree == nullptr)
    return;
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Tree, &QWidget::customContextMenuRequested, this, [this, Tree](const QPoint &P) {
    QMenu *Menu = nullptr;
    RunMenuCommand([&] { Menu = VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Tree->indexAt(P)); });
    if (Menu != nullptr)
      Menu->popup(Tree->viewport()->mapToGlobal(P));
  });
}

QMenu *TForm_ObjectsTimeLine::VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(const TNode &Node) {
  MenuBuilder->RemoveItemsBetween(MenuItem_TimeLine_TracksVerbsTopSeparator,
                                  MenuItem_TimeLine_TracksVerbsBottomSeparator, false);
  PObject *Object = SelectionInfo.Object();
  PObject *Under = NodeObject(Node);
  PScene *Scene = CurrentScene();
  TRVLObjectsPopupInput Input;
  Input.Target = static_cast<TRVLObjectsTimeLineTarget>(SelectionInfo.SelectionTarget());
  Input.NodeUnderMouse = Under != nullptr;
  Input.Locked = Object != nullptr && Object->Interface().Locked();
  Input.NodeLocked = Under != nullptr && Under->Interface().Locked();
  Input.SelectedKeyCount = SelectionInfo.SelectedKeyCount();
  Input.SelectedFrame = SelectedFrame;
  Input.FrameCount = Scene != nullptr ? Scene->FrameCount() : 0;
  PTrack *Track = nullptr;
  if (Object != nullptr && SelectionInfo.TrackIndex() >= 0) {
    GetObjectTracks(*Object, TracksVector);
    if (SelectionInfo.TrackIndex() < static_cast<int>(TracksVector.size()))
      Track = TracksVector[SelectionInfo.TrackIndex()];
  }
  PSequence *Sequence = Track != nullptr ? Track->Sequence() : nullptr;
  Input.TrackHasSequence = Sequence != nullptr;
  Input.KeyAtSelectedFrame =
      Sequence != nullptr && SelectedFrame >= 0 && Sequence->HasKey(SelectedFrame);
  const TRVLObjectsPopupStates States = ObjectsTimeLinePopupStates(Input);
  if (!States.Popup)
    return nullptr;
  ApplyPopupItem(MenuItem_TimeLine_Tracks->menuAction(), States.NewTrack);
  ApplyPopupItem(MenuItem_TimeLine_NewSequence, States.NewSequence);
  ApplyPopupItem(MenuItem_TimeLine_NewKey, States.NewKey);
  ApplyPopupItem(MenuItem_TimeLine_EditKey, States.EditKey);
  ApplyPopupItem(MenuItem_TimeLine_EditKeys, States.EditKeys);
  ApplyPopupItem(MenuItem_TimeLine_ViewAsText, States.ViewAsText);
  ApplyPopupItem(MenuItem_TimeLine_Dependencies->menuAction(), States.Dependencies);
  ApplyPopupItem(MenuItem_TimeLine_Collapse->menuAction(), States.Collapse);
  ApplyPopupItem(MenuItem_TimeLine_Expand->menuAction(), States.Expand);
  ApplyPopupItem(MenuItem_TimeLine_Rename, States.Rename);
  ApplyPopupItem(MenuItem_ItemsMenu_FreeDependenciesAndDelete, States.FreeDependenciesAndDelete);
  if (States.FillNewTrack) {
    std::vector<PParameter *> Parameters;
    Under->Interface().GetParameters(Parameters);
    BuildParameterMenu(
        MenuItem_TimeLine_Tracks, Parameters, PFactories::Factories().TrackFactories(),
        OnGetUseTracksSubmenus ? OnGetUseTracksSubmenus() : false, 0,
        [this](QAction *Leaf) {
          RunMenuCommand([&] { MenuItem_TimeLine_NewTrackItemClick(Leaf); });
        },
        EditImages);
    // An object without parameters still shows the item, disabled.
    MenuItem_TimeLine_Tracks->menuAction()->setVisible(true);
  }
  if (States.BuildVerbs && Track != nullptr) {
    std::set<int> Keys;
    SelectionInfo.GetSelectedKeys(Keys);
    BuildTrackVerbsMenu(
        MenuItem_TimeLine_TracksVerbsTopSeparator, MenuItem_TimeLine_TracksVerbsBottomSeparator,
        [this](QObject *Sender) {
          RunMenuCommand([&] { MenuItem_TimeLine_TracksVerbClick(Sender); });
        },
        Track, SelectionInfo.FocusedKey(), Keys, Input.Locked);
  }
  return PopupMenu_TimeLine;
}

void TForm_ObjectsTimeLine::BuildTrackVerbsMenu(QAction *TopSeparator, QAction *BottomSeparator,
                                                const TRVLMenuBuilder::TNotifyEvent &OnClick,
                                                PTrack *ATrack, int FocusedKey,
                                                std::set<int> &SelectedKeys, bool Locked) {
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(TopSeparator != nullptr, "TopSeparator != NULL");
  RVL_CHECK_TEXT(BottomSeparator != nullptr, "BottomSeparator != NULL");
  MenuBuilder->RemoveItemsBetween(TopSeparator, BottomSeparator, false);
  TRVLCustomTrackDialog *Dialog = ATrack->Interface().Info().Dialog();
  if (Dialog == nullptr)
    return;
  TrackVerbs->Clear();
  MenuBuilder->Clear();
  Dialog->GetVerbs(*TrackVerbs, ATrack, FocusedKey, SelectedKeys, Locked);
  if (TrackVerbs->Count() == 0)
    return;
  for (int I = 0; I < TrackVerbs->Count(); ++I) {
    const TRVLTrackVerb &Verb = TrackVerbs->Verb(I);
    TRVLMenuBuilder::RVLNode Node;
    Node.Caption = Verb.Name;
    Node.Checked = Verb.Checked;
    Node.RadioItem = Verb.RadioItem;
    Node.ImageIndex = Verb.ImageIndex;
    Node.Enabled = Verb.Enabled;
    MenuBuilder->AddNode(Node);
  }
  QMenu *Holder = HolderOf(BottomSeparator);
  RVL_CHECK_TEXT(Holder != nullptr, "ParentMenuItem != NULL");
  MenuBuilder->CreateMenuItems(OnClick, Holder->menuAction(),
                               static_cast<int>(Holder->actions().indexOf(BottomSeparator)));
  const QList<QAction *> Items = Holder->actions();
  const int First = static_cast<int>(Items.indexOf(TopSeparator));
  const int Last = static_cast<int>(Items.indexOf(BottomSeparator));
  for (int I = First + 1; I < Last; ++I)
    VerbIcons(Items[I], EditImages);
}

void TForm_ObjectsTimeLine::LoadTrackVerbs(QAction *TopSeparator, QAction *BottomSeparator,
                                           bool Locked, std::set<int> &SelectedKeys, int FocusedKey,
                                           PTrack *ATrack,
                                           const TRVLMenuBuilder::TNotifyEvent &OnClick) {
  if (ATrack == nullptr) {
    // Nothing to ask for verbs: the old ones still go.
    MenuBuilder->RemoveItemsBetween(TopSeparator, BottomSeparator, false);
    return;
  }
  BuildTrackVerbsMenu(TopSeparator, BottomSeparator, OnClick, ATrack, FocusedKey, SelectedKeys,
                      Locked);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_TracksVerbClick(QObject *Sender) {
  PTrack *Track = SelectionInfo.Track();
  RVL_CHECK_TEXT(Track != nullptr, "SelectionInfo.Track != NULL");
  TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog();
  RVL_CHECK_TEXT(Dialog != nullptr, "SelectionInfo.Track->Interface().Info().Dialog()");
  std::set<int> Keys;
  SelectionInfo.GetSelectedKeys(Keys);
  struct TClearVerbs {
    TRVLTrackVerbs &Verbs;
    ~TClearVerbs() { Verbs.Clear(); }
  } Clear{*TrackVerbs};
  if (auto *Item = qobject_cast<QAction *>(Sender))
    Dialog->ExecuteVerb(SelectionInfo.Object(), Track,
                        MenuBuilder->GetItemPath(Item, PopupMenu_TimeLine->menuAction()),
                        SelectionInfo.FocusedKey(), Keys);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_EditKeyClick(QObject *) {
  struct TClearPanel {
    TForm_ObjectsTimeLine &Window;
    ~TClearPanel() { Window.SetStatusPanelText(2, QString()); }
  } Clear{*this};
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr || SelectionInfo.FocusedKey() < 0 || Object->Interface().Locked())
    return;
  PTrack *Track = SelectionInfo.Track();
  RVL_CHECK_TEXT(Track != nullptr && Track->Sequence() != nullptr,
                 "SelectionInfo.Track->Sequence() != NULL");
  PKey *Key = Track->Sequence()->GetKey(SelectionInfo.FocusedKey());
  if (TRVLCustomKeyDialog *KeyDialog = Track->Interface().Info().KeyDialog()) {
    // The key dialogs are shared with the main window: their edits go to the one history.
    if (KeyDialog->UndoRedoManager == nullptr)
      KeyDialog->UndoRedoManager = UndoRedoManager;
    KeyDialog->Edit(Object, Track, Key, QCursor::pos());
  }
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_EditKeysClick(QObject *) {
  struct TClearPanel {
    TForm_ObjectsTimeLine &Window;
    ~TClearPanel() { Window.SetStatusPanelText(2, QString()); }
  } Clear{*this};
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr || SelectionInfo.SelectedKeyCount() <= 1 || Object->Interface().Locked())
    return;
  PTrack *Track = SelectionInfo.Track();
  RVL_CHECK_TEXT(Track != nullptr && Track->Sequence() != nullptr,
                 "SelectionInfo.Track->Sequence() != NULL");
  std::vector<PKey *> Keys;
  for (int I = 0; I < SelectionInfo.SelectedKeyCount(); ++I)
    Keys.push_back(Track->Sequence()->GetKey(SelectionInfo.SelectedKey(I)));
  if (TRVLCustomKeysDialog *KeysDialog = Track->Interface().Info().KeysDialog()) {
    if (KeysDialog->UndoRedoManager == nullptr)
      KeysDialog->UndoRedoManager = UndoRedoManager;
    KeysDialog->Edit(Object, Track, Keys, QCursor::pos());
  }
}

void TForm_ObjectsTimeLine::RVLFloatKeyDialog_TimeLineHelpContextCommand(const std::string &,
                                                                         int HelpContext) {
  // The help file is the main window's; the command is HELP_CONTEXT.
  if (OnHelpCommand)
    OnHelpCommand(1, HelpContext);
}

// ---- Collapse and Expand

namespace {

template <class Tree> void CollapseSubtree(Tree *View, const QModelIndex &Node) {
  const QAbstractItemModel *Model = View->model();
  for (int Row = 0; Row < Model->rowCount(Node); ++Row)
    CollapseSubtree(View, Model->index(Row, 0, Node));
  View->collapse(Node);
}

template <class Tree> void ExpandSubtree(Tree *View, const QModelIndex &Node) {
  View->expand(Node);
  const QAbstractItemModel *Model = View->model();
  for (int Row = 0; Row < Model->rowCount(Node); ++Row)
    ExpandSubtree(View, Model->index(Row, 0, Node));
}

} // namespace

void TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseClick(QObject *) {
  auto *Tree = VirtualDrawTree_TimeLine_Objects;
  const TNode Focused = FocusedNode();
  // The scene's row, the tree's first node, never collapses.
  const bool First = Tree != nullptr && Tree->model() != nullptr && Focused.isValid() &&
                     Focused == Tree->model()->index(0, 0);
  MenuItem_TimeLine_CollapseThisNode->setEnabled(!First);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseThisNodeClick(QObject *) {
  const TNode Focused = FocusedNode();
  if (Focused.isValid())
    VirtualDrawTree_TimeLine_Objects->collapse(Focused);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseAllChildrenClick(QObject *) {
  auto *Tree = VirtualDrawTree_TimeLine_Objects;
  const TNode Focused = FocusedNode();
  if (!Focused.isValid())
    return;
  const bool Expanded = Tree->isExpanded(Focused);
  Tree->setUpdatesEnabled(false);
  CollapseSubtree(Tree, Focused);
  if (Expanded)
    Tree->expand(Focused);
  Tree->setUpdatesEnabled(true);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_CollapseAllNodesClick(QObject *) {
  if (auto *Tree = VirtualDrawTree_TimeLine_Objects)
    Tree->collapseAll();
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_ExpandThisNodeClick(QObject *) {
  const TNode Focused = FocusedNode();
  if (Focused.isValid())
    VirtualDrawTree_TimeLine_Objects->expand(Focused);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_ExpandAllChildrenClick(QObject *) {
  const TNode Focused = FocusedNode();
  if (!Focused.isValid())
    return;
  auto *Tree = VirtualDrawTree_TimeLine_Objects;
  Tree->setUpdatesEnabled(false);
  ExpandSubtree(Tree, Focused);
  Tree->setUpdatesEnabled(true);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_ExpandAllNodesClick(QObject *) {
  if (auto *Tree = VirtualDrawTree_TimeLine_Objects)
    Tree->expandAll();
}

} // namespace RVL
