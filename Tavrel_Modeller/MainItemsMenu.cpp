// The scene tree's items menu built from the selected item's verbs, the dialogs panel, and the
// change notifications that keep every window in step after an edit.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace RVL {

namespace {

// Builds the tree's context menu once and reshapes it for the selected item at each opening, then
// carries edits on to the dialogs, time line, tree and views. The fixed entries come from
// CreateItemsMenu; verbs are inserted above the top separator and property verbs fill a submenu.
// The verbs loaded at opening stay in Verbs, where a later click looks up its class by caption.
// Change notifications pass the sender along so that a dialog is not notified of its own edit, and
// use SelectedObjectEvaluated to tell when the selected object's dialogs need reloading. An index
// outside the image list gives an empty icon.
QIcon ImageOf(TRVLImageList *Images, int Index) {
  if (Images == nullptr || Index < 0 || Index >= Images->Count())
    return QIcon();
  return Images->Images[Index];
}

// Adds an entry owned by the menu. The object name lets the entry be found by name, and the one
// hint serves both the status bar and the tool tip.
QAction *NamedItem(QMenu *Menu, const char *Name, const QString &Text, const QString &Hint) {
  QAction *Item = Menu->addAction(Text);
  Item->setObjectName(QString::fromLatin1(Name));
  Item->setStatusTip(Hint);
  Item->setToolTip(Hint);
  return Item;
}

// Separators are named too, since some of them are markers or are shown and hidden along with
// their neighbours.
QAction *Separator(QMenu *Menu, const char *Name) {
  QAction *Item = Menu->addSeparator();
  Item->setObjectName(QString::fromLatin1(Name));
  return Item;
}

} // namespace

// Inserts the item verbs as class items above the marker, in list order, after freeing the
// class items of the last opening.
void InsertObjectVerbsMenuItems(QAction *Marker, QMenu *Menu, const std::list<PVerb> &ItemVerbs,
                                const PFactoryCollection<PModelFactory> &Factories,
                                PObject::PInterface &Interface, TRVLImageList *Images,
                                const std::function<void(QAction *)> &OnClick) {
  if (Marker == nullptr || Menu == nullptr)
    return;
  // Clears all entries in front of the marker and leaves the marker and what follows. The marker
  // must be in this menu, otherwise the loop would empty the menu. removeAction only takes an
  // action out, so the delete is needed to free it.
  while (!Menu->actions().isEmpty() && Menu->actions().front() != Marker) {
    QAction *Old = Menu->actions().front();
    Menu->removeAction(Old);
    delete Old;
  }
  // Walking backwards and inserting at the front keeps the list's order: for verbs A, B and C, the
  // insertions C, B, A leave A, B, C above the marker.
  for (auto It = ItemVerbs.rbegin(); It != ItemVerbs.rend(); ++It) {
    // A separator keeps no caption: styles draw a captioned separator as a labelled section.
    auto *Item = new QAction(It->Name == "-" ? QString() : QString::fromStdString(It->Name), Menu);
    if (It->Name == "-") {
      Item->setSeparator(true);
    } else {
      Item->setEnabled(Interface.GetVerbStatus(It->Name));
      Item->setIcon(ImageOf(Images, Factories.GetImageIndex(It->Id)));
      // The caption alone is not enough for the handler, so the action itself is passed along. The
      // connection ends when the item is deleted at the next opening.
      QObject::connect(Item, &QAction::triggered, Menu, [Item, OnClick] { OnClick(Item); });
    }
    // On the first pass the front action is the marker, and afterwards it is the item inserted
    // just before.
    Menu->insertAction(Menu->actions().front(), Item);
  }
}

// Called to make the menu and its fixed entries; the order of the calls is the order on screen.
// Entries whose visibility or state changes later are kept in members, the others are reached
// through their connections or names only.
void TForm_Main::CreateItemsMenu() {
  PopupMenu_ItemsMenu = new QMenu(this);
  PopupMenu_ItemsMenu->setObjectName(QStringLiteral("PopupMenu_ItemsMenu"));
  QMenu *Menu = PopupMenu_ItemsMenu;
  // This separator must stay the first fixed entry, because whatever lies above it is treated as a
  // verb of the last opening and deleted.
  MenuItem_ItemsMenu_TopSeparator = Separator(Menu, "MenuItem_ItemsMenu_TopSeparator");
  MenuItem_ItemsMenu_Properties = new QMenu(QStringLiteral("Properties"), Menu);
  MenuItem_ItemsMenu_Properties->setObjectName(QStringLiteral("MenuItem_ItemsMenu_Properties"));
  // A submenu appears in its parent through its menuAction, which is a separate object, so the
  // name is given to both.
  MenuItem_ItemsMenu_Properties->menuAction()->setObjectName(
      QStringLiteral("MenuItem_ItemsMenu_Properties"));
  Menu->addMenu(MenuItem_ItemsMenu_Properties);
  MenuItem_ItemsMenu_EditPropertySeparator =
      Separator(Menu, "MenuItem_ItemsMenu_EditPropertySeparator");
  MenuItem_ItemsMenu_Edit =
      NamedItem(Menu, "MenuItem_ItemsMenu_Edit", QStringLiteral("Edit Property"),
                QStringLiteral("Edit the Selected Property"));
  connect(MenuItem_ItemsMenu_Edit, &QAction::triggered, this,
          [this] { VirtualDrawTree_MainDblClick(); });
  MenuItem_ItemsMenu_VerbsSeparator = Separator(Menu, "MenuItem_ItemsMenu_VerbsSeparator");
  MenuItem_ItemsMenu_Dependencies = new QMenu(QStringLiteral("Dependencies"), Menu);
  MenuItem_ItemsMenu_Dependencies->setObjectName(QStringLiteral("MenuItem_ItemsMenu_Dependencies"));
  Menu->addMenu(MenuItem_ItemsMenu_Dependencies);
  MenuItem_ItemsMenu_ReferencedBy =
      NamedItem(MenuItem_ItemsMenu_Dependencies, "MenuItem_ItemsMenu_ReferencedBy",
                QStringLiteral("Referenced by..."),
                QStringLiteral("List Items Referencing the Selected Object"));
  MenuItem_ItemsMenu_Referencing = NamedItem(
      MenuItem_ItemsMenu_Dependencies, "MenuItem_ItemsMenu_Referencing",
      QStringLiteral("Referencing..."), QStringLiteral("List Items Referenced by Selected Object"));
  // Connected to aboutToShow rather than to a click, so the handler runs just before the submenu
  // appears.
  connect(MenuItem_ItemsMenu_Dependencies, &QMenu::aboutToShow, this,
          [this] { MenuItem_ItemsMenu_DependenciesClick(); });
  connect(MenuItem_ItemsMenu_ReferencedBy, &QAction::triggered, this,
          [this] { MenuItem_ItemsMenu_ReferencedByClick(); });
  connect(MenuItem_ItemsMenu_Referencing, &QAction::triggered, this,
          [this] { MenuItem_ItemsMenu_ReferencingClick(); });
  Separator(Menu, "MenuItem_ItemsMenu_CollapseSeparator");
  MenuItem_ItemsMenu_Collapse = new QMenu(QStringLiteral("Collapse"), Menu);
  MenuItem_ItemsMenu_Collapse->setObjectName(QStringLiteral("MenuItem_ItemsMenu_Collapse"));
  Menu->addMenu(MenuItem_ItemsMenu_Collapse);
  connect(MenuItem_ItemsMenu_Collapse, &QMenu::aboutToShow, this,
          [this] { MenuItem_ItemsMenu_CollapseClick(); });
  MenuItem_ItemsMenu_CollapseThisNode =
      NamedItem(MenuItem_ItemsMenu_Collapse, "MenuItem_ItemsMenu_CollapseThisNode",
                QStringLiteral("This Node"), QStringLiteral("Collapse the Selected Node"));
  connect(MenuItem_ItemsMenu_CollapseThisNode, &QAction::triggered, this,
          [this] { MenuItem_ItemsMenu_CollapseThisNodeClick(); });
  connect(NamedItem(MenuItem_ItemsMenu_Collapse, "MenuItem_ItemsMenu_CollapseAllChildren",
                    QStringLiteral("All Chindren"),
                    QStringLiteral("Collapse the Children of the Selected Node")),
          &QAction::triggered, this, [this] { MenuItem_ItemsMenu_CollapseAllChildrenClick(); });
  connect(NamedItem(MenuItem_ItemsMenu_Collapse, "MenuItem_ItemsMenu_CollapseAllNodes",
                    QStringLiteral("All Nodes"),
                    QStringLiteral("Collapse All the Nodes in the Tree")),
          &QAction::triggered, this, [this] { MenuItem_ItemsMenu_CollapseAllNodesClick(); });
  MenuItem_ItemsMenu_Expand = new QMenu(QStringLiteral("Expand"), Menu);
  MenuItem_ItemsMenu_Expand->setObjectName(QStringLiteral("MenuItem_ItemsMenu_Expand"));
  Menu->addMenu(MenuItem_ItemsMenu_Expand);
  connect(NamedItem(MenuItem_ItemsMenu_Expand, "MenuItem_ItemsMenu_ExpandThisNode",
                    QStringLiteral("This Node"), QStringLiteral("Expand the Selected Node")),
          &QAction::triggered, this, [this] { MenuItem_ItemsMenu_ExpandThisNodeClick(); });
  connect(NamedItem(MenuItem_ItemsMenu_Expand, "MenuItem_ItemsMenu_ExpandAllChildren",
                    QStringLiteral("All Children"),
                    QStringLiteral("Expand the Children of the Selected Node")),
          &QAction::triggered, this, [this] { MenuItem_ItemsMenu_ExpandAllChildrenClick(); });
  connect(NamedItem(MenuItem_ItemsMenu_Expand, "MenuItem_ItemsMenu_ExpandAllNodes",
                    QStringLiteral("All Nodes"),
                    QStringLiteral("Expand All the Nodes in the Tree")),
          &QAction::triggered, this, [this] { MenuItem_ItemsMenu_ExpandAllNodesClick(); });
  Separator(Menu, "MenuItem_ItemsMenu_RenameSeparator");
  MenuItem_ItemsMenu_Rename =
      NamedItem(Menu, "MenuItem_ItemsMenu_Rename", QStringLiteral("Rename..."),
                QStringLiteral("Rename the Selected Object"));
  connect(MenuItem_ItemsMenu_Rename, &QAction::triggered, this, [this] { Action_RenameExecute(); });
  Separator(Menu, "MenuItem_ItemsMenu_EditSeparator");
  // Wired here, with the menu: the render components are made before the menu exists.
  connect(NamedItem(Menu, "MenuItem_ItemsMenu_InspectScript",
                    QStringLiteral("Inspect Generated Script"),
                    QStringLiteral("Inspect the POV-Ray SDL Script for the Selected Object")),
          &QAction::triggered, this, [this] { MenuItem_ItemsMenu_InspectScriptClick(); });
  Separator(Menu, "MenuItem_ItemsMenu_InspectSeparator");
  // Each row pairs the name of the new menu entry with the name of the main window action it
  // stands for.
  const char *Edits[][2] = {
      {"MenuItem_ItemsMenu_Cut", "Action_Cut"},
      {"MenuItem_ItemsMenu_Copy", "Action_Copy"},
      {"MenuItem_ItemsMenu_CopySpecial", "Action_CopySpecial"},
      {"MenuItem_ItemsMenu_Paste", "Action_Paste"},
      {"MenuItem_ItemsMenu_Delete", "Action_Delete"},
      {"MenuItem_ItemsMenu_FreeDependenciesAndDelete", "Action_FreeDependenciesAndDelete"}};
  for (const auto &Row : Edits) {
    QAction *Target = Action(Row[1]);
    // An action that cannot be found leaves its entry out; the remaining rows are still added.
    if (Target == nullptr)
      continue;
    // A separate entry is made instead of adding the shared action, so it can carry a menu name of
    // its own. Its text is copied once here; only the enabled state is followed afterwards.
    QAction *Item = Menu->addAction(Target->text());
    Item->setObjectName(QString::fromLatin1(Row[0]));
    Item->setEnabled(Target->isEnabled());
    // With Item as the context object, Qt drops this connection when the entry is destroyed, so
    // the lambda does not use a deleted entry.
    connect(Target, &QAction::changed, Item,
            [Item, Target] { Item->setEnabled(Target->isEnabled()); });
    // Goes through trigger rather than the handler, so the click takes the same path as the
    // action's other triggers and does nothing while the action is disabled.
    connect(Item, &QAction::triggered, Target, [Target] { Target->trigger(); });
  }
  connect(PopupMenu_ItemsMenu, &QMenu::aboutToShow, this, [this] { PopupMenu_ItemsMenuPopup(); });
}

// Returns the menu fitted to the current selection, or null when no menu is to open: for a click
// off an item's label, or with no object selected.
QMenu *TForm_Main::VirtualDrawTree_MainGetPopupMenu(const QPoint &P) {
  // A pending click on a property icon is resolved before the menu is built.
  if (PropertyClickPoint.x() > 0 || PropertyClickPoint.y() > 0)
    RefreshPropertyNode(VirtualDrawTree_Main->currentIndex());
  const TNode Hit = VirtualDrawTree_Main->indexAt(P);
  if (!Hit.isValid() || !VirtualDrawTree_Main->OnItemLabel(Hit, P))
    return nullptr;
  // Emptied before the object is looked at, so entries made for an earlier selection do not linger
  // on any path below.
  MenuItem_ItemsMenu_Properties->clear();
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return nullptr;
  PObject::PInterface &Interface = Object->Interface();
  if (SelectionInfo.PropertyIndex() < 0) {
    // Verbs is a member because it must outlive this call: InsertPropertyVerbClick searches it by
    // caption when an entry is chosen.
    Verbs.Clear();
    Interface.LoadVerbs(Verbs);
    LoadPropertyVerbsMenu(Verbs, Interface);
    // The separator copies the submenu's visibility, so LoadPropertyVerbsMenu has to run first to
    // settle it.
    MenuItem_ItemsMenu_VerbsSeparator->setVisible(
        MenuItem_ItemsMenu_Properties->menuAction()->isVisible());
    InsertObjectVerbsMenuItems(MenuItem_ItemsMenu_TopSeparator, PopupMenu_ItemsMenu,
                               Verbs.ItemVerbs, PFactories::Factories().ModelFactories(), Interface,
                               PngImageList_Manager16,
                               [this](QAction *Sender) { CreateObjectMenuItemClick(Sender); });
    MenuItem_ItemsMenu_Edit->setVisible(false);
    MenuItem_ItemsMenu_EditPropertySeparator->setVisible(false);
    MenuItem_ItemsMenu_Rename->setVisible(true);
  } else {
    // A property has no item verbs, so those left from an object's menu are freed here. The loop
    // ends at the top separator, which CreateItemsMenu put in the menu.
    while (PopupMenu_ItemsMenu->actions().front() != MenuItem_ItemsMenu_TopSeparator) {
      QAction *Old = PopupMenu_ItemsMenu->actions().front();
      PopupMenu_ItemsMenu->removeAction(Old);
      delete Old;
    }
    MenuItem_ItemsMenu_Properties->menuAction()->setVisible(false);
    MenuItem_ItemsMenu_VerbsSeparator->setVisible(false);
    MenuItem_ItemsMenu_Rename->setVisible(false);
    PObjectProperty *Property = SelectionInfo.Property();
    // Editing from the menu needs a popup dialog for this kind of property; without one, the entry
    // and its separator are hidden.
    const bool Popup = Property != nullptr && Property->Interface().Info().PopupDialog() != nullptr;
    MenuItem_ItemsMenu_Edit->setVisible(Popup);
    MenuItem_ItemsMenu_EditPropertySeparator->setVisible(Popup);
  }
  return PopupMenu_ItemsMenu;
}

void TForm_Main::PopupMenu_ItemsMenuPopup() {
  RefreshPropertyNode(VirtualDrawTree_Main->currentIndex());
}

// Fills the Properties submenu from the verb list, in list order. An empty list hides the
// submenu's entry instead of leaving one that opens on nothing.
void TForm_Main::LoadPropertyVerbsMenu(PObjectVerbs &AVerbs, PObject::PInterface &Interface) {
  MenuItem_ItemsMenu_Properties->clear();
  if (AVerbs.PropertyVerbs.empty()) {
    MenuItem_ItemsMenu_Properties->menuAction()->setVisible(false);
    return;
  }
  MenuItem_ItemsMenu_Properties->menuAction()->setVisible(true);
  const PFactories &Registry = PFactories::Factories();
  for (const PVerb &Verb : AVerbs.PropertyVerbs) {
    // A separator keeps no caption: styles draw a captioned separator as a labelled section.
    if (Verb.Name == "-") {
      MenuItem_ItemsMenu_Properties->addSeparator();
      continue;
    }
    QAction *Item = MenuItem_ItemsMenu_Properties->addAction(QString::fromStdString(Verb.Name));
    connect(Item, &QAction::triggered, this, [this, Item] { InsertPropertyVerbClick(Item); });
    // The object decides by verb name whether the verb applies at present; a verb that does not
    // apply stays visible but disabled.
    Item->setEnabled(Interface.GetVerbStatus(Verb.Name));
    // A verb with a plugin identifier takes its icon from the plugin factories by that identifier,
    // the others from the built-in factories by class id.
    const int Image =
        Verb.PluginIdentifier.empty()
            ? Registry.ObjectPropertyFactories().GetImageIndex(Verb.Id)
            : Registry.ObjectPropertyPluginFactories().GetImageIndex(Verb.PluginIdentifier);
    Item->setIcon(ImageOf(PngImageList_Manager16, Image));
  }
}

// Turns the clicked caption back into a class id, makes the property and inserts it into the
// object of the focused tree node. The ids come from Verbs, so the menu must have been filled by
// VirtualDrawTree_MainGetPopupMenu beforehand.
void TForm_Main::InsertPropertyVerbClick(QAction *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_MAIN_CHECK(SelectionInfo.Object() != nullptr, "SelectionInfo.Object != NULL");
  const TNode Focused = VirtualDrawTree_Main->currentIndex();
  PObject *Object = NodeItem(Focused);
  if (Object == nullptr)
    return;
  QString Caption = Sender->text();
  // In a Qt action text an ampersand marks the shortcut letter, so it is removed before the
  // lookup: a text such as "Co&lor" is searched for as "Color". Only the first one is taken out.
  const int Amp = Caption.indexOf(QLatin1Char('&'));
  if (Amp >= 0)
    Caption.remove(Amp, 1);
  const std::string Name = Caption.toStdString();
  const std::uint32_t ClassId = Verbs.GetPropertyId(Name);
  const PFactories &Registry = PFactories::Factories();
  PObjectProperty *Property = nullptr;
  // A caption that names no verb, or a class that no factory knows, makes no property: the
  // click is ignored rather than followed up on nothing.
  if (ClassId == 0x50300000) {
    // For this class id the factory is chosen by the verb's identifier string rather than by the
    // id, and it is asked only if it is installed.
    const std::string Identifier = Verbs.GetObjectPropertyPluginIdentifier(Name);
    if (Registry.ObjectPropertyPluginFactories().IsFactoryInstalled(Identifier))
      Property = Registry.ObjectPropertyPluginFactories().Create(Identifier);
  } else if (ClassId != 0xFFFFFFFFu) {
    Property = Registry.ObjectPropertyFactories().Create(ClassId);
  }
  if (Property == nullptr || Property->Interface().CanInsertTo(Object->Interface()) != irOk) {
    // The new property was not inserted, so it still belongs to this method and is freed here. If
    // none was made, deleting the null pointer does nothing.
    delete Property;
    Message_Label->setText(QStringLiteral("Could not insert"));
    return;
  }
  Property->Interface().InsertTo(Object->Interface());
  // The node is repainted after the insertion so that it shows the new property, and the command
  // is then pushed for a change already made.
  SceneTreeModel->InvalidateNode(Focused);
  PushCreateObjectPropertyCommand(Property, false);
}

// Lists the dialogs of the newly selected item in their declared order and hands them to the
// dialogs manager with the item's owner. With no new item, the list is empty and the owner null,
// so the manager is told that nothing is being edited.
void TForm_Main::UpdateDialogsPanel(PObject::PInterface *, PObject::PInterface *NewData) {
  FDialogList.clear();
  if (NewData != nullptr)
    for (int I = 0; I < NewData->Info().DialogCount(); ++I)
      FDialogList.push_back(NewData->Info().Dialogs(I));
  RVLDialogsManager_Modeller->UpdateDialogs(FDialogList,
                                            NewData == nullptr ? nullptr : NewData->Owner());
}

// Brings the window's remembered render camera into line with the scene's. The scene must exist.
void TForm_Main::CheckRenderCameraChange() {
  RVL_MAIN_CHECK(Scene() != nullptr, "Scene != NULL");
  if (Scene()->RenderCamera() != RenderCamera)
    RenderCamera = Scene()->RenderCamera();
}

// Entry point for a changed object. Changes of the scene itself are first carried to the viewer
// and the render manager, so that the dialogs and the time line, told next, meet the new settings.
// A null object is ignored.
void TForm_Main::ObjectChangeNotification(TRVLCustomDialog *Sender, PObject *Object,
                                          ChangeTypes Types, bool RedrawNeeded) {
  if (Object == nullptr)
    return;
  if (Object == Scene()) {
    if (Scene()->RenderCamera() != RenderCamera)
      CheckRenderCameraChange();
    TavrelViewer->SetLeftHanded(Scene()->Handness() == PScene::shLeftHanded);
    // Set only when it differs: with 100 frames on both sides nothing is called, and a scene
    // changed to 120 passes 120 on.
    if (Scene()->FrameCount() != FRenderManager->GetFrameCount())
      FRenderManager->SetFrameCount(Scene()->FrameCount());
  }
  BroadcastObjectChange(Sender, Object, Types, RedrawNeeded);
  // A change that needs no redraw ends after the broadcast; the evaluation state and the views are
  // left as they are.
  if (!RedrawNeeded)
    return;
  // Editing one object can alter whether another is evaluated, so the selected object's dialogs
  // are reloaded if its state no longer matches the remembered one.
  if (SelectionInfo.Object() != nullptr && SelectionInfo.Object() != Object)
    UpdateSelectedObjectDialogsState();
  // When the selected object is the one that changed, its new state is only noted. Its dialogs
  // have already had the broadcast, so they are not reloaded.
  if (Object == SelectionInfo.Object())
    SelectedObjectEvaluated = Object->Interface().Evaluated();
  InvalidateViews();
}

// Tells the dialogs first and then the time line, which may not exist, hence the null check.
void TForm_Main::BroadcastObjectChange(TRVLCustomDialog *Sender, PObject *Object, ChangeTypes Types,
                                       bool RedrawNeeded) {
  ObjectDialogsChangeNotification(Sender, Object, Types, RedrawNeeded);
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->ObjectChangeNotification(Sender, Object, Types, RedrawNeeded);
}

// The dialogs told are those of the selected object, even when Object is another one, since they
// may show something that depends on it.
void TForm_Main::ObjectDialogsChangeNotification(TRVLCustomDialog *Sender, PObject *Object,
                                                 ChangeTypes Types, bool RedrawNeeded) {
  if (PObject *Selected = SelectionInfo.Object()) {
    const PObjectInterfaceInfo &Info = Selected->Interface().Info();
    for (int I = 0; I < Info.DialogCount(); ++I) {
      TRVLCustomDialog *Dialog = Info.Dialogs(I);
      // The sender is left out because the change came from it, and a dialog without a target has
      // nothing to bring up to date.
      if (Dialog != nullptr && Dialog != Sender && Dialog->EditionTarget() != nullptr)
        Dialog->DoOnChangeNotification(Types);
    }
  }
  // Only a change of flags touches the label, the tree node and the report. Object may be null for
  // other kinds of change, so it is checked here and not at the top.
  if (Types.Contains(ctFlags)) {
    RVL_MAIN_CHECK(Object != nullptr, "Object != NULL");
    if (Object == SelectionInfo.Object())
      UpdateSelectedObjectLabel(Object);
    SceneTreeModel->InvalidateNode(FindItemNode(VirtualDrawTree_Main, Object));
    AddNewReportItems();
  }
  if (RedrawNeeded)
    InvalidateViews();
  // Runs on each call, whatever the kind of change and whether or not a redraw was asked for.
  MarkRemovedReportItems();
}

// Counterpart of ObjectDialogsChangeNotification for edits of opticals. It does not use the
// optical itself: the selected object's dialogs are told the kinds of change, and no tree node is
// repainted.
void TForm_Main::MaterialEditorChangeNotification(TRVLCustomDialog *Sender, POptical *,
                                                  ChangeTypes Types, bool RedrawNeeded) {
  if (PObject *Selected = SelectionInfo.Object()) {
    const PObjectInterfaceInfo &Info = Selected->Interface().Info();
    for (int I = 0; I < Info.DialogCount(); ++I) {
      TRVLCustomDialog *Dialog = Info.Dialogs(I);
      // The change kinds go along: an optical added, renamed or deleted refills the lists of
      // opticals that the object's roll-ups show.
      if (Dialog != nullptr && Dialog != Sender && Dialog->EditionTarget() != nullptr)
        Dialog->DoOnChangeNotification(Types);
    }
  }
  // Any kind of change leads to new report items here, while the object version adds them only for
  // a change of flags.
  if (!Types.Empty())
    AddNewReportItems();
  if (RedrawNeeded)
    InvalidateViews();
  MarkRemovedReportItems();
}

} // namespace RVL
