// The material editor's views of the references between items, Free Dependencies And Delete, the
// tree's sort rule and the map dialogs' sort requests, the expansion commands, where the edit
// shortcuts go, the generated script of an optical and the editor's help.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLMapListDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"
#include "Tavrel_Modeller/Form_Referencing.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace RVL {

namespace {

// The history's group of Free Dependencies And Delete, closed on every way out. Cancel rolls the
// grouped edits back instead of recording them. A group already open belongs to someone else and
// is left to its owner.
class TEditorDependencyGroup {
public:
  TEditorDependencyGroup(TRVLUndoRedoManager *Manager, const std::string &Description)
      : FManager(Manager != nullptr && !Manager->Grouping() ? Manager : nullptr) {
    if (FManager != nullptr)
      FManager->StartGrouping(Description);
  }
  ~TEditorDependencyGroup() {
    if (FManager != nullptr)
      FManager->FinishGrouping();
  }
  TEditorDependencyGroup(const TEditorDependencyGroup &) = delete;
  TEditorDependencyGroup &operator=(const TEditorDependencyGroup &) = delete;

  void Cancel() {
    if (FManager == nullptr)
      return;
    TRVLUndoRedoManager *Manager = FManager;
    FManager = nullptr;
    Manager->CancelGrouping();
  }

private:
  TRVLUndoRedoManager *FManager;
};

// The items of a scene among those that refer to the optical.
std::vector<PItem *> EditorObserversInScene(POptical *Optical) {
  std::vector<PItem *> InScene;
  POptical::PInterface &Interface = Optical->Interface();
  if (!Interface.HasObserversRecord() || Interface.IsObserversRecordEmpty())
    return InScene;
  std::set<PItem *> Observers;
  Interface.LoadObserversRecord(Observers);
  for (PItem *Observer : Observers)
    if (Observer->Interface().Scene() != nullptr)
      InScene.push_back(Observer);
  return InScene;
}

// The top-level captions of the items, each once, sorted, joined by commas.
std::string EditorTopLevelCaptions(const std::vector<PItem *> &Items) {
  std::set<std::string> Captions;
  for (PItem *Item : Items)
    Captions.insert(Item->Interface().TopLevelCaption());
  std::string Joined;
  for (const std::string &Caption : Captions)
    Joined += (Joined.empty() ? "" : ", ") + Caption;
  return Joined;
}

// The parent's order of two of its children.
int EditorCompareChildren(POptical::PInterface *A, POptical::PInterface *B) {
  POptical *Parent = A->Parent();
  return Parent->Interface().CompareChild(A->Optical(), B->Optical());
}

// Sets the expansion of the node and of every node below it; the tree's expansion handlers store
// it in the kernel one node at a time.
void EditorExpandSubtree(QTreeView *Tree, TRVLMaterialTreeModel *Model, const QModelIndex &Node,
                         bool Expand, bool Self) {
  Model->InitChildren(Node);
  const int Rows = Model->rowCount(Node);
  if (Expand && Self && Node.isValid() && Rows > 0)
    Tree->setExpanded(Node, true);
  for (int Row = 0; Row < Rows; ++Row)
    EditorExpandSubtree(Tree, Model, Model->index(Row, 0, Node), Expand, true);
  if (!Expand && Self && Node.isValid() && Tree->isExpanded(Node))
    Tree->setExpanded(Node, false);
}

// The text control that has the focus, as one of the kinds that the standard edit actions serve.
QLineEdit *EditorFocusedLineEdit() {
  QWidget *Focus = QApplication::focusWidget();
  if (auto *Line = qobject_cast<QLineEdit *>(Focus))
    return Line;
  if (qobject_cast<QAbstractSpinBox *>(Focus) != nullptr)
    return Focus->findChild<QLineEdit *>();
  return nullptr;
}

// One of the standard edit operations (0 cut, 1 copy, 2 paste, 3 delete) on a text control;
// Erase deletes its selection.
template <class TEdit, class TErase> void EditorRunOn(TEdit *Edit, int Kind, TErase Erase) {
  switch (Kind) {
  case 0:
    Edit->cut();
    break;
  case 1:
    Edit->copy();
    break;
  case 2:
    Edit->paste();
    break;
  default:
    Erase(Edit);
    break;
  }
}

// Runs one of the standard edit operations (0 cut, 1 copy, 2 paste, 3 delete) on the focused
// text control; nothing when no text control has the focus.
void EditorRunTextEdit(int Kind) {
  QWidget *Focus = QApplication::focusWidget();
  const auto EraseSelection = [](auto *Edit) { Edit->textCursor().removeSelectedText(); };
  if (QLineEdit *Line = EditorFocusedLineEdit())
    EditorRunOn(Line, Kind, [](QLineEdit *L) {
      if (L->hasSelectedText())
        L->del();
    });
  else if (auto *Text = qobject_cast<QTextEdit *>(Focus))
    EditorRunOn(Text, Kind, EraseSelection);
  else if (auto *Plain = qobject_cast<QPlainTextEdit *>(Focus))
    EditorRunOn(Plain, Kind, EraseSelection);
}

// Whether the focused text control has a selection that cut, copy and delete would act on.
bool EditorTextSelected() {
  QWidget *Focus = QApplication::focusWidget();
  if (QLineEdit *Line = EditorFocusedLineEdit())
    return Line->hasSelectedText();
  if (auto *Text = qobject_cast<QTextEdit *>(Focus))
    return Text->textCursor().hasSelection();
  if (auto *Plain = qobject_cast<QPlainTextEdit *>(Focus))
    return Plain->textCursor().hasSelection();
  return false;
}

const char *const EditorEditShortcuts[4] = {"Ctrl+X", "Ctrl+C", "Ctrl+V", "Del"};
const char *const EditorEditButtons[4] = {"ToolButton_Cut", "ToolButton_Copy", "ToolButton_Paste",
                                          "ToolButton_Delete"};

} // namespace

void TForm_MaterialEditor::CreateDependencyHandlers() {
  auto Connect = [this](const char *Name, void (TForm_MaterialEditor::*Handler)()) {
    if (auto *Made = PopupMenu_MaterialMenu->findChild<QAction *>(QString::fromLatin1(Name)))
      connect(Made, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
  };
  if (QMenu *Dependencies = MenuItem_MaterialMenu_Dependencies->menu())
    connect(Dependencies, &QMenu::aboutToShow, this,
            [this] { MenuItem_MaterialMenu_DependenciesClick(); });
  MenuItem_MaterialMenu_ReferencedBy = PopupMenu_MaterialMenu->findChild<QAction *>(
      QStringLiteral("MenuItem_MaterialMenu_ReferencedBy"));
  MenuItem_MaterialMenu_Referencing = PopupMenu_MaterialMenu->findChild<QAction *>(
      QStringLiteral("MenuItem_MaterialMenu_Referencing"));
  Connect("MenuItem_MaterialMenu_ReferencedBy",
          &TForm_MaterialEditor::MenuItem_MaterialMenu_ReferencedByClick);
  Connect("MenuItem_MaterialMenu_Referencing",
          &TForm_MaterialEditor::MenuItem_MaterialMenu_ReferencingClick);
  Connect("MenuItem_MaterialMenu_ExpandAllNodes",
          &TForm_MaterialEditor::MenuItem_MaterialMenu_ExpandAllNodesClick);
  Connect("MenuItem_MaterialMenu_CollapseAllNodes",
          &TForm_MaterialEditor::MenuItem_MaterialMenu_CollapseAllNodesClick);
  Connect("MenuItem_MaterialMenu_ExpandAllChildren",
          &TForm_MaterialEditor::MenuItem_MaterialMenu_ExpandAllChildrenClick);
  Connect("MenuItem_MaterialMenu_CollapseAllChildren",
          &TForm_MaterialEditor::MenuItem_MaterialMenu_CollapseAllChildrenClick);
  connect(MenuItem_MaterialMenu_InspectScript, &QAction::triggered, this,
          [this] { MenuItem_MaterialMenu_InspectScriptClick(); });
  connect(Action("Action_FreeDependenciesAndDelete"), &QAction::triggered, this,
          [this] { Action_FreeDependenciesAndDeleteExecute(); });
  if (auto *HelpOn = findChild<QAction *>(QStringLiteral("MenuItem_HelpOnMaterialEditor")))
    connect(HelpOn, &QAction::triggered, this,
            [this] { MenuItem_MainMenu_HelpOnMaterialEditorClick(); });

  // The four map dialogs ask for their map's children to be re-sorted in the tree.
  for (QObject *Child : children())
    if (auto *Map = qobject_cast<TRVLMapListDialog *>(Child))
      Map->OnSortChildrenRequest = [this](POptical *Requester) {
        RVLTextureMapDialogSortChildrenRequest(Requester);
      };

  // The two sets of edit actions; the tree's are bound at creation.
  const char *const Tree[4] = {"Action_Cut", "Action_Copy", "Action_Paste", "Action_Delete"};
  const char *const Text[4] = {"Action_EditCut", "Action_EditCopy", "Action_EditPaste",
                               "Action_EditDelete_Workaround"};
  for (int K = 0; K < 4; ++K) {
    FEditTreeActions[K] = Action(Tree[K]);
    FEditTextActions[K] = Action(Text[K]);
  }
  for (int K = 0; K < 3; ++K)
    connect(FEditTextActions[K], &QAction::triggered, this, [K] { EditorRunTextEdit(K); });
  connect(Action("Action_EditDelete"), &QAction::triggered, this, [] { EditorRunTextEdit(3); });
  // The standard edit actions follow the focused control's selection, as far as it can be seen
  // when the focus moves or the menu opens.
  auto FollowSelection = [this] {
    const bool Selected = EditorTextSelected();
    FEditTextActions[0]->setEnabled(Selected);
    FEditTextActions[1]->setEnabled(Selected);
    FEditTextActions[2]->setEnabled(EditorFocusedLineEdit() != nullptr ||
                                    qobject_cast<QTextEdit *>(QApplication::focusWidget()) ||
                                    qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()));
    FEditTextActions[3]->setEnabled(Selected);
    Action("Action_EditDelete")->setEnabled(Selected);
  };
  FollowSelection();
  if (FEditMenu != nullptr)
    connect(FEditMenu, &QMenu::aboutToShow, this, FollowSelection);
  // The shortcuts go where the focus goes: to the tree, or to the panel of the preview and the
  // dialogs.
  connect(qApp, &QApplication::focusChanged, this,
          [this, FollowSelection](QWidget *, QWidget *Now) {
            if (Now == nullptr || Now->window() != this)
              return;
            FollowSelection();
            QWidget *Back = findChild<QWidget *>(QStringLiteral("Panel_Back"));
            if (Now == VirtualDrawTree_Main || VirtualDrawTree_Main->isAncestorOf(Now))
              VirtualDrawTree_MainEnter();
            else if (Back != nullptr && Back->isAncestorOf(Now))
              Panel_BackEnter();
          });
}

// -----------------------------------------------------------------------------------------------
// Dependencies

void TForm_MaterialEditor::MenuItem_MaterialMenu_DependenciesClick() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Optical != nullptr, "SelectionInfo.Optical != NULL");
  POptical::PInterface &Interface = Optical->Interface();
  const bool TopLevel = static_cast<POptical *>(Optical->GetOpticalAttribute()) == Optical;
  if (!Interface.HasObserversRecord() || !TopLevel) {
    MenuItem_MaterialMenu_ReferencedBy->setVisible(false);
  } else {
    MenuItem_MaterialMenu_ReferencedBy->setVisible(true);
    // Items that refer to the optical only from the history or the clipboard do not count.
    const bool InScene = !EditorObserversInScene(Optical).empty();
    MenuItem_MaterialMenu_ReferencedBy->setEnabled(InScene);
    MenuItem_MaterialMenu_ReferencedBy->setText(InScene ? QStringLiteral("Referenced by...")
                                                        : QStringLiteral("Referenced by...(none)"));
  }
  if (Optical->IsSubjectsRecordEmpty()) {
    MenuItem_MaterialMenu_Referencing->setEnabled(false);
    MenuItem_MaterialMenu_Referencing->setText(QStringLiteral("Referencing...(none)"));
  } else {
    std::set<PItem *> Subjects;
    Optical->LoadSubjectsRecord(Subjects);
    for (PItem *Subject : Subjects)
      RVL_EDITOR_CHECK(Subject->Interface().Scene() != nullptr,
                       "(*It)->Interface().Scene() != NULL");
    MenuItem_MaterialMenu_Referencing->setEnabled(true);
    MenuItem_MaterialMenu_Referencing->setText(QStringLiteral("Referencing..."));
  }
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_ReferencedByClick() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Optical != nullptr, "SelectionInfo.Optical != NULL");
  TForm_ReferencedBy Form(this);
  Form.setWindowTitle(
      QString::fromStdString("Objects referencing " + Optical->Interface().Caption()));
  Form.Item = Optical;
  std::set<PItem *> Observers;
  Optical->Interface().LoadObserversRecord(Observers);
  Form.SetImages(PngImageList_Manager16);
  Form.SetItems(Observers);
  Form.UndoRedoManager = dynamic_cast<TRVLUndoRedoManager *>(UndoRedoManager);
  Form.OnObjectSelectionRequest = [this](PObject *Object) { ObjectSelectionRequest(Object); };
  Form.OnOpticalSelectionRequest = [this](POptical *Selected) {
    OpticalSelectionRequest(Selected);
  };
  Form.exec();
  // The window may have cut references: what may be done with the optical follows.
  UpdateEditActions();
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_ReferencingClick() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Optical != nullptr, "SelectionInfo.Optical != NULL");
  TForm_Referencing Form(this);
  Form.setWindowTitle(
      QString::fromStdString("Objects referenced by " + Optical->Interface().Caption()));
  Form.Item = Optical;
  std::set<PItem *> Subjects;
  Optical->LoadSubjectsRecord(Subjects);
  Form.SetImages(PngImageList_Manager16);
  Form.SetItems(Subjects);
  Form.UndoRedoManager = dynamic_cast<TRVLUndoRedoManager *>(UndoRedoManager);
  Form.OnObjectSelectionRequest = [this](PObject *Object) { ObjectSelectionRequest(Object); };
  Form.OnOpticalSelectionRequest = [this](POptical *Selected) {
    OpticalSelectionRequest(Selected);
  };
  Form.exec();
  UpdateEditActions();
}

void TForm_MaterialEditor::Action_FreeDependenciesAndDeleteExecute() {
  // Wherever the focus is (the tool button and the menus take it from the tree), the command
  // acts on the selected optical itself, never on a selected property.
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Optical != nullptr && SelectionInfo.PropertyIndex() < 0, "false");
  std::set<PItem *> Observers;
  Optical->Interface().LoadObserversRecord(Observers);
  const std::string Caption = Optical->Interface().Caption();
  std::vector<PItem *> Remaining;
  {
    TEditorDependencyGroup Group(dynamic_cast<TRVLUndoRedoManager *>(UndoRedoManager),
                                 "Clear Dependencies and Delete " + Caption);
    for (PItem *Observer : Observers)
      TRVLReferenceLists::DetachLink(Optical, Observer);
    // Only some dialogs can clear a reference: an item of the scene that still refers to the
    // optical would be left naming an identifier the script no longer declares.
    Remaining = EditorObserversInScene(Optical);
    if (Remaining.empty())
      Action_DeleteExecute(false);
    else
      Group.Cancel();
  }
  BroadcastOpticalChange(nullptr, nullptr, ChangeTypes{ctOpticalStructure}, false);
  if (!Remaining.empty())
    ShowMessageBox(Caption + " was not deleted: it is still used by " +
                       EditorTopLevelCaptions(Remaining) + ".",
                   "Free Dependencies And Delete", TRVLPromptIcon::Warning);
}

// -----------------------------------------------------------------------------------------------
// Sorting

int TForm_MaterialEditor::VirtualDrawTree_MainCompareNodes(const QModelIndex &Node1,
                                                           const QModelIndex &Node2) {
  RVL_EDITOR_CHECK(Node1.parent().isValid() && Node2.parent().isValid(), "Node1->Parent");
  RVL_EDITOR_CHECK(Node1.parent() == Node2.parent(), "Node1->Parent == Node2->Parent");
  TMaterialNodeData *MyData1 = MaterialTreeModel->NodeData(Node1);
  TMaterialNodeData *MyData2 = MaterialTreeModel->NodeData(Node2);
  POptical *Parent = MyData1->Interface->Parent();
  RVL_EDITOR_CHECK(Parent != nullptr, "MyData1->Interface->Parent()");
  RVL_EDITOR_CHECK(Parent == MyData2->Interface->Parent(),
                   "MyData1->Interface->Parent() == MyData2->Interface->Parent()");
  TMaterialNodeData *MyParentData = MaterialTreeModel->NodeData(Node1.parent());
  RVL_EDITOR_CHECK(MyParentData->Interface->Optical() == Parent,
                   "( &( MyParentData->Interface->Owner() ) ) == MyData1->Interface->Parent()");
  return EditorCompareChildren(MyData1->Interface, MyData2->Interface);
}

void TForm_MaterialEditor::RVLTextureMapDialogSortChildrenRequest(POptical *Requester) {
  RVL_EDITOR_CHECK(Requester != nullptr, "Requester != NULL");
  const QModelIndex MyNode = GetNodeOfItem(VirtualDrawTree_Main, Requester);
  RVL_EDITOR_CHECK(MyNode.isValid(), "MyNode != NULL");
  // Children never made have no order to show yet; they are read in the kernel's order.
  if (!MaterialTreeModel->ChildrenInitialized(MyNode))
    return;
  MaterialTreeModel->SortChildren(MyNode, EditorCompareChildren, true);
}

// -----------------------------------------------------------------------------------------------
// Expansion

void TForm_MaterialEditor::MenuItem_MaterialMenu_ExpandAllNodesClick() {
  EditorExpandSubtree(VirtualDrawTree_Main, MaterialTreeModel, QModelIndex(), true, false);
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_CollapseAllNodesClick() {
  EditorExpandSubtree(VirtualDrawTree_Main, MaterialTreeModel, QModelIndex(), false, false);
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_ExpandAllChildrenClick() {
  const QModelIndex Focused = FocusedNode();
  if (Focused.isValid())
    EditorExpandSubtree(VirtualDrawTree_Main, MaterialTreeModel, Focused, true, true);
}

void TForm_MaterialEditor::MenuItem_MaterialMenu_CollapseAllChildrenClick() {
  const QModelIndex Focused = FocusedNode();
  if (!Focused.isValid())
    return;
  VirtualDrawTree_Main->setUpdatesEnabled(false);
  EditorExpandSubtree(VirtualDrawTree_Main, MaterialTreeModel, Focused, false, false);
  VirtualDrawTree_Main->setUpdatesEnabled(true);
}

// -----------------------------------------------------------------------------------------------
// Edit shortcuts

QAction *TForm_MaterialEditor::BoundEditAction(int Kind) const {
  RVL_EDITOR_CHECK(Kind >= 0 && Kind < 4, "Kind >= 0 && Kind < 4");
  if (FEditMenu != nullptr && FEditMenu->actions().contains(FEditTextActions[Kind]))
    return FEditTextActions[Kind];
  return FEditTreeActions[Kind];
}

void TForm_MaterialEditor::SetEditShortcutsTarget(bool TextControls) {
  for (int K = 0; K < 4; ++K) {
    QAction *Target = TextControls ? FEditTextActions[K] : FEditTreeActions[K];
    QAction *Other = TextControls ? FEditTreeActions[K] : FEditTextActions[K];
    if (BoundEditAction(K) == Target)
      continue;
    Other->setShortcut(QKeySequence());
    Target->setShortcut(QKeySequence(QString::fromLatin1(EditorEditShortcuts[K])));
    if (FEditMenu != nullptr) {
      FEditMenu->insertAction(Other, Target);
      FEditMenu->removeAction(Other);
    }
    if (auto *Button = findChild<QToolButton *>(QString::fromLatin1(EditorEditButtons[K])))
      SetToolButtonAction(Button, Target);
  }
}

void TForm_MaterialEditor::VirtualDrawTree_MainEnter() { SetEditShortcutsTarget(false); }

void TForm_MaterialEditor::Panel_BackEnter() { SetEditShortcutsTarget(true); }

bool TForm_MaterialEditor::FormShortCut(int Key) {
  QWidget *Active = QApplication::focusWidget();
  if (Active != nullptr && Active->window() != this)
    Active = nullptr;
  auto PassOn = [Active](int PassedKey) {
    if (Active == nullptr)
      return;
    QKeyEvent Press(QEvent::KeyPress, PassedKey, Qt::NoModifier);
    QCoreApplication::sendEvent(Active, &Press);
  };
  if (Key == Qt::Key_Delete && BoundEditAction(3) == FEditTextActions[3] &&
      !FEditTextActions[3]->isEnabled()) {
    PassOn(Qt::Key_Delete);
    return true;
  }
  if (Key == Qt::Key_F2 && BoundEditAction(3) != FEditTreeActions[3] && Active != nullptr) {
    PassOn(Qt::Key_F2);
    return true;
  }
  return false;
}

// -----------------------------------------------------------------------------------------------
// Script and help

void TForm_MaterialEditor::MenuItem_MaterialMenu_InspectScriptClick() {
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  RVL_EDITOR_CHECK(Optical != nullptr, "SelectionInfo.Optical != NULL");
  TRVLOptionsManager *Options = OnGetOptionsManager ? OnGetOptionsManager() : nullptr;
  if (Options == nullptr)
    return;
  std::string Script;
  try {
    PPovStream S;
    S.SetGeneralTemporaryIdentifier(OnGetTemporaryIdentifier ? OnGetTemporaryIdentifier()
                                                             : std::string("temp"));
    S.Declaring = true;
    S.NonTexturized = true;
    if (PScene *Current = Scene()) {
      S.Frame = Current->Frame();
      Current->IdentifiersList().ResetPostFixesCache();
    }
    Optical->ExportPov(S);
    // The text ends where the writer stopped: no terminating character is shown.
    Script = S.Str();
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D", TRVLPromptIcon::Error);
    return;
  }
  TRVLInspectScriptForm Form(this, *Options);
  Form.SynEdit1->setText(QString::fromStdString(Script));
  Form.SynEdit1->setCursorPosition(0, 0);
  Form.exec();
}

void TForm_MaterialEditor::MenuItem_MainMenu_HelpOnMaterialEditorClick() {
  // The help system's context command.
  constexpr int HelpContextCommand = 1;
  if (OnDialogHelpCommand)
    OnDialogHelpCommand(HelpContextCommand, 6500);
}

} // namespace RVL
