// The main window's ways through the scene: rename, find, the dependency lists, the navigator's
// history, Up and Target, the dialogs' selection requests, and evaluating every object.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_Referencing.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>

namespace RVL {

// Moves the main window's selection through the scene and shows what refers to what. The scene
// tree's current index is the common end point: find, Up, Target, the navigator and the dialogs'
// requests for objects all set it, and most of them go through SelectItemNode. Requests from
// dialogs are first parked in FPendingSelection and carried out later from the event loop. The
// dependency menu and the two reference windows share the FReferencedItems and FReferencingItems
// sets, which are cleared before each load.
void TForm_Main::Action_RenameExecute() {
  // The selected object is renamed wherever the keyboard focus is (F2 over the views, Edit >
  // Rename from a roll-up); a text field keeps F2 for itself (FormShortCut).
  PObject *Object = SelectionInfo.Object();
  // With a property selected there is still an object, but the command is not meant for it, so
  // nothing happens.
  if (Object == nullptr || SelectionInfo.Property() != nullptr)
    return;
  TForm_Rename Form(this);
  Form.Scene = Object == Scene() ? nullptr : Scene();
  const std::string Current = Object->Interface().Caption();
  Form.SetItemName(Current);
  if (Form.exec() != QDialog::Accepted)
    return;
  const std::string NewName = Form.GetItemName();
  // An unchanged name ends here, before anything is renamed or broadcast.
  if (NewName == Current)
    return;
  RenameObject(Object, NewName);
  Object->Interface().SetCaption(NewName);
  BroadcastObjectChange(nullptr, Object, ChangeTypes{ctFlags}, false);
}

void TForm_Main::MenuItem_MainMenu_FindClick() {
  if (Scene() == nullptr)
    return;
  TForm_Find Form(this);
  Form.SetItemKind(0);
  Form.SetRoot(Scene());
  if (Form.exec() != mrOk)
    return;
  const std::string Name = Form.GetItemName();
  // Models are looked up before attributes, so a name carried by both finds the model. The search
  // ends there even if the model has no node in the tree. A name that matches neither is passed
  // over silently.
  if (PModel *Model = Scene()->Model(Name)) {
    const TNode Node = FindItemNode(VirtualDrawTree_Main, Model);
    if (Node.isValid()) {
      VirtualDrawTree_Main->setCurrentIndex(Node);
      VirtualDrawTree_Main->scrollTo(Node, QAbstractItemView::PositionAtCenter);
    }
    return;
  }
  if (POpticalAttribute *Attribute = Scene()->Attribute(Name))
    OpticalSelectionRequest(Attribute);
}

void TForm_Main::MenuItem_ItemsMenu_DependenciesClick() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  // A negative property index means the object itself is selected; the property case is handled at
  // the end.
  if (SelectionInfo.PropertyIndex() < 0) {
    PObject::PInterface &Interface = Object->Interface();
    if (!Interface.HasObserversRecord()) {
      MenuItem_ItemsMenu_ReferencedBy->setVisible(false);
    } else {
      MenuItem_ItemsMenu_ReferencedBy->setVisible(true);
      bool InScene = false;
      // Observers outside the scene do not count: with three observers of which one has a scene,
      // the entry is enabled, and with none it reads "(none)". An empty record is not loaded and
      // gives the same result as no observer in the scene.
      if (!Interface.IsObserversRecordEmpty()) {
        FReferencingItems.clear();
        Interface.LoadObserversRecord(FReferencingItems);
        for (PItem *Item : FReferencingItems)
          InScene = InScene || Item->Interface().Scene() != nullptr;
      }
      MenuItem_ItemsMenu_ReferencedBy->setEnabled(InScene);
      MenuItem_ItemsMenu_ReferencedBy->setText(InScene ? QStringLiteral("Referenced by...")
                                                       : QStringLiteral("Referenced by...(none)"));
    }
    if (Object->IsSubjectsRecordEmpty()) {
      MenuItem_ItemsMenu_Referencing->setEnabled(false);
      MenuItem_ItemsMenu_Referencing->setText(QStringLiteral("Referencing...(none)"));
    } else {
      FReferencedItems.clear();
      Object->LoadSubjectsRecord(FReferencedItems);
      // Unlike observers, which may be outside the scene, everything the object refers to must be
      // in it.
      for (PItem *Item : FReferencedItems)
        RVL_MAIN_CHECK(Item->Interface().Scene() != nullptr, "(*It)->Interface().Scene() != NULL");
      MenuItem_ItemsMenu_Referencing->setEnabled(true);
      MenuItem_ItemsMenu_Referencing->setText(QStringLiteral("Referencing..."));
    }
    return;
  }
  // A property offers only the "Referencing" entry, and a null property counts as referring to
  // nothing.
  MenuItem_ItemsMenu_ReferencedBy->setVisible(false);
  PObjectProperty *Property = SelectionInfo.Property();
  const bool Refers = Property != nullptr && !Property->IsSubjectsRecordEmpty();
  MenuItem_ItemsMenu_Referencing->setEnabled(Refers);
  MenuItem_ItemsMenu_Referencing->setText(Refers ? QStringLiteral("Referencing...")
                                                 : QStringLiteral("Referencing...(none)"));
}

void TForm_Main::MenuItem_ItemsMenu_ReferencingClick() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  TForm_Referencing Form(this);
  Form.setWindowTitle(
      QString::fromStdString("Objects referenced by " + Object->Interface().Caption()));
  // Loaded afresh, because the set may still hold what an earlier menu or window put there.
  FReferencedItems.clear();
  Object->LoadSubjectsRecord(FReferencedItems);
  ShowReferencesWindow(Form, FReferencedItems, Object);
}

void TForm_Main::MenuItem_ItemsMenu_ReferencedByClick() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  TForm_ReferencedBy Form(this);
  Form.setWindowTitle(
      QString::fromStdString("Objects referencing " + Object->Interface().Caption()));
  FReferencingItems.clear();
  Object->Interface().LoadObserversRecord(FReferencingItems);
  ShowReferencesWindow(Form, FReferencingItems, Object);
}

void TForm_Main::ShowReferencesWindow(TRVLItemsListForm &Form, std::set<PItem *> &Items,
                                      PItem *Item) {
  Form.SetImages(PngImageList_Manager16);
  Form.SetItems(Items);
  Form.Item = Item;
  Form.UndoRedoManager = &UndoRedoManager;
  // The selection itself is queued by ObjectSelectionRequest, so the main window is raised before
  // the tree moves.
  Form.OnObjectSelectionRequest = [this](PObject *Selected) {
    ObjectSelectionRequest(Selected);
    show();
    activateWindow();
  };
  Form.OnOpticalSelectionRequest = [this](POptical *Selected) {
    OpticalSelectionRequest(Selected);
  };
  // A handler set here replaces the modal run and decides what to do with the form. The form is a
  // local of the calling click handler, so it must not be kept after the handler returns.
  if (OnShowReferencesWindow)
    OnShowReferencesWindow(Form);
  else
    Form.exec();
}

void TForm_Main::ToolButton_BackwardClick() { RVLNavigator_Modeller.MoveBackward(); }

void TForm_Main::ToolButton_ForwardClick() { RVLNavigator_Modeller.MoveForward(); }

void TForm_Main::ToolButton_UpwardClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  // A top-level node has no parent to go to.
  if (!Focused.isValid() || !Focused.parent().isValid())
    return;
  VirtualDrawTree_Main->setCurrentIndex(Focused.parent());
  VirtualDrawTree_Main->scrollTo(Focused.parent(), QAbstractItemView::PositionAtCenter);
}

void TForm_Main::ToolButton_TargetClick() {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return;
  // An object without a target leaves the selection as it is; a target that exists must have a
  // node, as SelectItemNode checks.
  if (PModel *Target = Object->Interface().Target())
    SelectItemNode(Target);
}

void TForm_Main::RVLNavigator_ModellerChange() {
  ToolButton_Backward->setEnabled(RVLNavigator_Modeller.GetCanMoveBackward());
  ToolButton_Forward->setEnabled(RVLNavigator_Modeller.GetCanMoveForward());
}

bool TForm_Main::RVLNavigator_ModellerRequestSelection(PSceneItem *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_MAIN_CHECK(Sender->Interface().Object() != nullptr, "Sender->Interface().Object() != NULL");
  // The navigator's steps come back as scene items, and the tree is moved to the object behind the
  // item.
  return SelectItemNode(Sender->Interface().Object());
}

// Only scrolls the current node back into view; the selection does not change.
void TForm_Main::RVLPicturedLabel_SelectedObjectDblClick() {
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  if (Focused.isValid())
    VirtualDrawTree_Main->scrollTo(Focused, QAbstractItemView::PositionAtCenter);
}

// The result is true whenever it returns normally: a missing node fails the check and is not
// reported as false. Callers whose object may have left the tree must look for its node first, as
// the queued request below does.
bool TForm_Main::SelectItemNode(PObject *Object) {
  RVL_MAIN_CHECK(Object != nullptr, "Object != NULL");
  const TNode MyNode = FindItemNode(VirtualDrawTree_Main, Object);
  RVL_MAIN_CHECK(MyNode.isValid(), "MyNode != NULL");
  VirtualDrawTree_Main->setCurrentIndex(MyNode);
  VirtualDrawTree_Main->scrollTo(MyNode, QAbstractItemView::PositionAtCenter);
  return true;
}

void TForm_Main::ObjectSelectionRequest(PObject *Object) {
  RVL_MAIN_CHECK(Object != nullptr, "Object != NULL");
  // The same object is already waiting, so a second call need not be queued. A different object
  // replaces it: if A and then B are requested before the event loop runs, two calls are queued,
  // the first selects B and the second finds nothing pending.
  if (Object == FPendingSelection)
    return;
  FPendingSelection = Object;
  // The selection waits until the requesting dialog's event is over; a focus change meanwhile
  // drops it.
  // It waits too while a file operation has the scene.
  QMetaObject::invokeMethod(
      this,
      [this] {
        TRVLSceneOwner::Run(
            this,
            [this] {
              if (FPendingSelection == nullptr)
                return;
              PObject *Selected = FPendingSelection;
              // Cleared before selecting, so that a new request for the same object made during
              // the selection is not taken for the one still waiting.
              FPendingSelection = nullptr;
              // An object that left the scene since the request has no node to focus: the
              // request lapses instead of failing inside the event loop.
              if (FindItemNode(VirtualDrawTree_Main, Selected).isValid())
                SelectItemNode(Selected);
            },
            TRVLSceneOwner::TWhileLent::Hold, &FPendingSelection);
      },
      Qt::QueuedConnection);
}

// Collects the tracks of those parameters that have one, so five parameters with two tracks
// between them give two entries. Both lists are emptied first; FScratchParameters is a shared
// buffer whose contents last only until the next call.
void TForm_Main::GetObjectTracks(PSceneItem::PInterface &Interface, std::vector<PTrack *> &Tracks) {
  FScratchParameters.clear();
  Tracks.clear();
  Interface.GetParameters(FScratchParameters);
  for (PParameter *Parameter : FScratchParameters)
    if (PTrack *Track = Parameter->Track())
      Tracks.push_back(Track);
}

void TForm_Main::MenuItem_MainMenu_UnevaluateAllSceneObjectsClick() {
  if (Scene() == nullptr)
    return;
  for (int I = 0; I < Scene()->Solids().Count(); ++I)
    Scene()->Solids()[I]->Interface().Unevaluate();
  for (int I = 0; I < Scene()->CSGs().Count(); ++I)
    Scene()->CSGs()[I]->Interface().Unevaluate();
  // The dialogs and the views are refreshed once, after both loops, so they meet solids and CSGs
  // that have all been reset.
  UpdateSelectedObjectDialogsState();
  TavrelViewer->InvalidateViews(nullptr);
}

} // namespace RVL
