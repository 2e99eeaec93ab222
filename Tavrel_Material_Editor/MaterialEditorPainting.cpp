// The material editor's node painting hooks, node width and image, and the context menu with
// the verbs of the selected optical.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeView.h"

#include <QAction>
#include <QMenu>

#include <initializer_list>
#include <memory>
#include <utility>

namespace RVL {

// Builds the whole menu once. VirtualDrawTree_MainGetPopupMenu reuses it for each click: it shows
// or hides these stored items and adds the verb items. An item whose visibility depends on the
// selection therefore has to be kept in a member here.
void TForm_MaterialEditor::CreatePopupMenu() {
  PopupMenu_MaterialMenu = new QMenu(this);
  PopupMenu_MaterialMenu->setObjectName(QStringLiteral("PopupMenu_MaterialMenu"));
  auto Item = [this](const char *Name, const char *Caption) {
    QAction *Made = PopupMenu_MaterialMenu->addAction(QString::fromLatin1(Caption));
    Made->setObjectName(QString::fromLatin1(Name));
    return Made;
  };
  auto Separator = [this](const char *Name) {
    QAction *Made = PopupMenu_MaterialMenu->addSeparator();
    Made->setObjectName(QString::fromLatin1(Name));
    return Made;
  };
  // Must stay the first entry: the custom attribute verbs are inserted before this separator,
  // which puts them at the very top of the menu.
  MenuItem_MaterialMenu_TopSeparator = Separator("MenuItem_MaterialMenu_TopSeparator");
  // Left empty here. Its items are the property verbs of the clicked optical, so they are cleared
  // and refilled at each popup.
  auto *Properties = new QMenu(QStringLiteral("Properties"), PopupMenu_MaterialMenu);
  Properties->setObjectName(QStringLiteral("MenuItem_MaterialMenu_PropertiesMenu"));
  MenuItem_MaterialMenu_Properties = PopupMenu_MaterialMenu->addMenu(Properties);
  MenuItem_MaterialMenu_Properties->setObjectName(
      QStringLiteral("MenuItem_MaterialMenu_Properties"));
  MenuItem_MaterialMenu_PropertiesSeparator =
      Separator("MenuItem_MaterialMenu_PropertiesSeparator");
  // Runs the same handler as a double click in the tree, so both ways of editing a property behave
  // alike.
  MenuItem_MaterialMenu_Edit = Item("MenuItem_MaterialMenu_Edit", "Edit Property");
  connect(MenuItem_MaterialMenu_Edit, &QAction::triggered, this,
          [this] { VirtualDrawTree_MainDblClick(); });
  MenuItem_MaterialMenu_EditPropertySeparator =
      Separator("MenuItem_MaterialMenu_EditPropertySeparator");
  // These are the editor's existing actions, not copies. Enabling or disabling one of them
  // elsewhere shows in this menu as well, with no extra code here.
  for (const char *Name : {"Action_Cut", "Action_Copy", "Action_Paste", "Action_Delete",
                           "Action_FreeDependenciesAndDelete"})
    PopupMenu_MaterialMenu->addAction(Action(Name));
  Separator("MenuItem_MaterialMenu_EditSeparator");
  // A submenu with its items, each named and captioned.
  auto SubMenu = [this](const char *Name, const char *Caption,
                        std::initializer_list<std::pair<const char *, const char *>> Items) {
    auto *Sub = new QMenu(QString::fromLatin1(Caption), PopupMenu_MaterialMenu);
    Sub->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Menu"));
    for (const auto &[ItemName, ItemCaption] : Items)
      Sub->addAction(QString::fromLatin1(ItemCaption))
          ->setObjectName(QString::fromLatin1(ItemName));
    // addMenu returns the action that stands for the submenu in its parent. That action is what
    // gets stored, because hiding it hides the whole submenu. The QMenu itself carries the same
    // object name with "Menu" appended, so the two can be told apart.
    QAction *Made = PopupMenu_MaterialMenu->addMenu(Sub);
    Made->setObjectName(QString::fromLatin1(Name));
    return Made;
  };
  MenuItem_MaterialMenu_Dependencies =
      SubMenu("MenuItem_MaterialMenu_Dependencies", "Dependencies",
              {{"MenuItem_MaterialMenu_ReferencedBy", "ReferencedBy..."},
               {"MenuItem_MaterialMenu_Referencing", "Referencing..."}});
  MenuItem_MaterialMenu_Rename = Item("MenuItem_MaterialMenu_Rename", "Rename...");
  MenuItem_MaterialMenu_Rename->setStatusTip(QStringLiteral("Rename the Selected Item"));
  MenuItem_MaterialMenu_DeleteUnused =
      Item("MenuItem_MaterialMenu_DeleteUnused", "Delete Unused Items in Collection");
  MenuItem_MaterialMenu_DeleteUnused->setStatusTip(
      QStringLiteral("Delete All Unused Items in the Selected Collection"));
  MenuItem_MaterialMenu_Sort = SubMenu("MenuItem_MaterialMenu_Sort", "Sort",
                                       {{"MenuItem_MaterialMenu_SortAscending", "Ascending"},
                                        {"MenuItem_MaterialMenu_SortDescending", "Descending"}});
  MenuItem_MaterialMenu_InspectScript =
      Item("MenuItem_MaterialMenu_InspectScript", "Inspect Generated Script");
  Separator("MenuItem_MaterialMenu_ViewSeparator");
  SubMenu("MenuItem_MaterialMenu_Collapse", "Collapse",
          {{"MenuItem_MaterialMenu_ThisNode", "This Node"},
           {"MenuItem_MaterialMenu_CollapseAllChildren", "All Children"},
           {"MenuItem_MaterialMenu_CollapseAllNodes", "All Nodes"}});
  SubMenu("MenuItem_MaterialMenu_Expand", "Expand",
          {{"MenuItem_MaterialMenu_ExpandThisNode", "This Node"},
           {"MenuItem_MaterialMenu_ExpandAllChildren", "All Children"},
           {"MenuItem_MaterialMenu_ExpandAllNodes", "All Nodes"}});
}

// The editor and the node delegate hold the same pointer and must change together, or the tree
// would paint from another list than the editor uses. Ownership is not taken here.
void TForm_MaterialEditor::SetImageList(TRVLImageList *Images) {
  PngImageList_Manager16 = Images;
  NodeDelegate->Images = Images;
}

// Turns a remembered mouse press on a node's label into a property selection. It acts only while
// Node is focused, an optical is selected without a property (index -1), and the press is still
// pending, meaning both coordinates are above zero. X0 is the horizontal origin from which
// PropertyIndexAtMouseDown measures the press.
void TForm_MaterialEditor::ResolvePendingLabelPress(const QModelIndex &Node, int X0) {
  if (Node != FocusedNode() || SelectionInfo.Optical() == nullptr ||
      SelectionInfo.PropertyIndex() != -1 || MouseDownPoint.x() <= 0 || MouseDownPoint.y() <= 0)
    return;
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node);
  if (Data == nullptr)
    return;
  std::vector<POpticalProperty *> Properties;
  Data->Interface->GetProperties(Properties);
  if (Properties.empty())
    return;
  SelectionInfo.SetPropertyIndex(PropertyIndexAtMouseDown(X0, Data->Interface));
  // Marks the press as used. With (-1, -1) stored, the test at the top returns at once, so one
  // press can't change the selection twice.
  MouseDownPoint = QPoint(-1, -1);
  // Has to follow SetPropertyIndex, since the edit actions depend on what is selected now.
  UpdateEditActions();
}

int TForm_MaterialEditor::VirtualDrawTree_MainGetNodeWidth(const QModelIndex &Node) const {
  return NodeWidth(Node);
}

// Overlay requests and nodes without data get -1, so there is no overlay picture for any node.
int TForm_MaterialEditor::VirtualDrawTree_MainGetImageIndex(const QModelIndex &Node,
                                                            bool Overlay) const {
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node);
  if (Overlay || Data == nullptr)
    return -1;
  return Data->Interface->ImageIndex();
}

QMenu *TForm_MaterialEditor::VirtualDrawTree_MainGetPopupMenu(const QModelIndex &,
                                                              const QPoint &ClickPoint) {
  // Settles a pending press before the menu is built: the property index it may set decides below
  // between the menu for an optical and the menu for one of its properties.
  const QModelIndex Focused = FocusedNode();
  if (MouseDownPoint.x() > 0 || MouseDownPoint.y() > 0)
    if (Focused.isValid())
      ResolvePendingLabelPress(
          Focused, NodeDelegate->X0(VirtualDrawTree_Main->visualRect(Focused), Focused));
  // The hit node decides whether a menu appears and whether the root layout is used, while the
  // optical comes from the selection. A click beside the label, or with nothing selected, gives
  // nullptr.
  const QModelIndex Hit = VirtualDrawTree_Main->indexAt(ClickPoint);
  if (!Hit.isValid() || !OnNodeLabel(Hit, ClickPoint))
    return nullptr;
  auto *Optical = static_cast<POptical *>(SelectionInfo.Optical());
  if (Optical == nullptr)
    return nullptr;
  QMenu *Properties = MenuItem_MaterialMenu_Properties->menu();
  // Old verb items go in two ways. Clearing the submenu deletes the actions it owns. The attribute
  // verbs sit among the fixed items of the main menu, which can't be cleared as a whole, so
  // FVerbActions remembers them for single deletion.
  Properties->clear();
  for (QAction *Old : FVerbActions)
    delete Old;
  FVerbActions.clear();
  POptical::PInterface &Interface = Optical->Interface();
  // A negative index means the optical itself is selected; otherwise one of its properties is, and
  // the else branch applies.
  if (SelectionInfo.PropertyIndex() < 0) {
    std::vector<POptical *> Children;
    const int ChildCount = Interface.ChildCount();
    // A node without a parent is a top-level one. It offers Delete Unused from one child on and
    // Sort from two: with 0 children both are disabled, with 1 only Delete Unused is enabled, with
    // 2 both are.
    if (!Hit.parent().isValid()) {
      MenuItem_MaterialMenu_Dependencies->setVisible(false);
      MenuItem_MaterialMenu_Rename->setVisible(false);
      MenuItem_MaterialMenu_InspectScript->setVisible(false);
      MenuItem_MaterialMenu_DeleteUnused->setVisible(true);
      MenuItem_MaterialMenu_DeleteUnused->setEnabled(ChildCount >= 1);
      MenuItem_MaterialMenu_Sort->setVisible(true);
      MenuItem_MaterialMenu_Sort->setEnabled(ChildCount > 1);
    } else {
      MenuItem_MaterialMenu_Sort->setVisible(false);
      MenuItem_MaterialMenu_DeleteUnused->setVisible(false);
      MenuItem_MaterialMenu_Dependencies->setVisible(true);
      PScene *Current = Scene();
      // A collection below the top level can be neither renamed nor inspected as a script. Without
      // a scene the test yields false, and both items are shown.
      const bool Collection = Current != nullptr && Current->Attributes.IsCollection(Optical);
      MenuItem_MaterialMenu_Rename->setVisible(!Collection);
      MenuItem_MaterialMenu_InspectScript->setVisible(!Collection);
    }
    MenuItem_MaterialMenu_Edit->setVisible(false);
    MenuItem_MaterialMenu_EditPropertySeparator->setVisible(false);
    // Verbs is a member because the click handlers look up their ids in it later. It must keep
    // matching the items on display, so it is refilled together with them.
    Verbs.Clear();
    Interface.LoadVerbs(Verbs);
    // One item per verb; the verb's name travels in the item's data, so that the caption's
    // accelerator marks never change what is looked up.
    const auto MakeVerb = [this, &Interface](QMenu *Into, QAction *Before, const PVerb &Verb,
                                             void (TForm_MaterialEditor::*Click)(QAction *)) {
      QAction *Made = nullptr;
      // A verb named "-" stands for a separator. It gets no data and no click handler.
      if (Verb.Name == "-") {
        Made = new QAction(Into);
        Made->setSeparator(true);
      } else {
        Made = new QAction(QString::fromStdString(Verb.Name), Into);
        Made->setData(QString::fromStdString(Verb.Name));
        Made->setEnabled(Interface.GetVerbStatus(Verb.Name));
        // The handler receives the action itself, from which it reads the verb's name. The
        // connection ends with the action when the next popup deletes it.
        connect(Made, &QAction::triggered, this, [this, Made, Click] { (this->*Click)(Made); });
      }
      // A null Before appends. With the top separator as Before, each verb lands directly above
      // it, so verbs A and B come out as A, B, separator, in their loaded order.
      Into->insertAction(Before, Made);
      return Made;
    };
    for (const PVerb &Verb : Verbs.PropertyVerbs)
      MakeVerb(Properties, nullptr, Verb, &TForm_MaterialEditor::PropertyVerbClick);
    MenuItem_MaterialMenu_Properties->setVisible(!Verbs.PropertyVerbs.empty());
    MenuItem_MaterialMenu_PropertiesSeparator->setVisible(!Verbs.PropertyVerbs.empty());
    // Kept in FVerbActions so that the next popup can delete them. The property verbs don't need
    // this, as clearing their submenu removes them.
    for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
      FVerbActions.push_back(MakeVerb(PopupMenu_MaterialMenu, MenuItem_MaterialMenu_TopSeparator,
                                      Verb, &TForm_MaterialEditor::AttributeVerbClick));
  } else {
    for (QAction *Made :
         {MenuItem_MaterialMenu_Properties, MenuItem_MaterialMenu_PropertiesSeparator,
          MenuItem_MaterialMenu_Dependencies, MenuItem_MaterialMenu_Rename,
          MenuItem_MaterialMenu_DeleteUnused, MenuItem_MaterialMenu_Sort})
      Made->setVisible(false);
    POpticalProperty *Property = SelectedProperty();
    // Editing from the menu is offered only for a property whose info names a popup dialog. If no
    // property can be found, the item and its separator are hidden too.
    const bool Popup = Property != nullptr && Property->Interface().Info().PopupDialog() != nullptr;
    MenuItem_MaterialMenu_Edit->setVisible(Popup);
    MenuItem_MaterialMenu_EditPropertySeparator->setVisible(Popup);
  }
  return PopupMenu_MaterialMenu;
}

// Creates the property behind a verb and adds it to the focused optical. The name in the action's
// data leads through Verbs to an id, and the property factories build the object for that id. Each
// early return leaves the optical unchanged, and the unique_ptr frees whatever was created.
void TForm_MaterialEditor::PropertyVerbClick(QAction *Sender) {
  const QModelIndex Focused = FocusedNode();
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Focused);
  if (Sender == nullptr || Data == nullptr)
    return;
  const std::uint32_t Id = Verbs.GetPropertyId(Sender->data().toString().toStdString());
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalPropertyFactories().Create(Id));
  // The cast gives null both for a null pointer and for an object of another kind, so one test
  // covers the two cases.
  auto *Property = dynamic_cast<POpticalProperty *>(Made.get());
  if (Property == nullptr)
    return;
  auto &Into = static_cast<POpticalProperty::PInterface &>(Property->Interface());
  // Two separate rules must agree: the property's own check on its new owner and the editor's
  // check on nesting. Both run before anything is changed.
  if (Into.CanInsertTo(*Data->Interface) != irOk ||
      !OpticalNestingAllowsEdit(*Data->Interface->Optical(), *Property))
    return;
  Into.InsertTo(*Data->Interface);
  // From here on the optical holds the property. Without the release, the unique_ptr would delete
  // it while it is still in use there.
  Made.release();
  MaterialTreeModel->InvalidateNode(Focused);
  UnevaluateOptical(Data->Interface->Optical());
  // The command is pushed last, when the property is already in place.
  PushCreateOpticalPropertyCommand(Property, false);
}

// Counterpart of PropertyVerbClick for child opticals: it creates the child, inserts it in the
// optical, then brings the tree, the commands and the listeners up to date, in that order.
void TForm_MaterialEditor::AttributeVerbClick(QAction *Sender) {
  // A persistent index, because rows are added to the tree below while this index is still needed
  // for inserting and expanding.
  const QPersistentModelIndex Focused(FocusedNode());
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Focused);
  if (Sender == nullptr || Data == nullptr)
    return;
  const std::uint32_t Id = Verbs.GetCustomAttributeId(Sender->data().toString().toStdString());
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  auto *New = dynamic_cast<POptical *>(Made.get());
  if (New == nullptr)
    return;
  POptical::PInterface &Into = *Data->Interface;
  // The end of the child list is what is asked for, but the answer carries its own index. Use
  // R.Index from here on, so that the optical, the tree and the command agree on the position.
  const InsertResult R = New->Interface().CanInsertTo(Into.ChildCount(), Into);
  if (R.Result != irOk || !OpticalNestingAllowsEdit(*Into.Optical(), *New))
    return;
  New->Interface().InsertTo(R.Index, Into);
  Made.release();
  POptical *Parent = Into.Optical();
  // A child that takes no part in the evaluation doesn't change how the parent looks, so the
  // parent's rendered preview is kept.
  if (Into.IsEvaluationParticipant(New))
    UnevaluateOptical(Parent);
  MaterialTreeModel->InitChildren(Focused);
  const QModelIndex Node = InsertNodeAt(VirtualDrawTree_Main, Focused, R.Index);
  // Only a map entry has a position of its own; -1 tells the command that there is none.
  const float EntryPosition = Into.IsChildMapEntry(New) ? Into.GetEntryPosition(New) : -1.0f;
  PushCreateOpticalCommand(New, R.Index, false, EntryPosition);
  VirtualDrawTree_Main->expand(Focused);
  if (Node.isValid())
    VirtualDrawTree_Main->setCurrentIndex(Node);
  // Sent after the child, its node and its command are in place, so a listener that reads the
  // scene or the tree finds the finished state.
  BroadcastOpticalChange(nullptr, New, ChangeTypes{ctOpticalStructure}, false);
}

// Tells whether a point lies on the label of a node rather than in the empty space to its right.
// The label's right edge depends on the caption width and the number of properties, so each
// property widens the area that accepts clicks. Point must be in viewport coordinates, as
// visualRect is.
bool TForm_MaterialEditor::OnNodeLabel(const QModelIndex &Node, const QPoint &Point) const {
  TMaterialNodeData *Data = MaterialTreeModel->NodeData(Node);
  if (Data == nullptr)
    return false;
  const QRect Rect = VirtualDrawTree_Main->visualRect(Node);
  std::vector<POpticalProperty *> Properties;
  Data->Interface->GetProperties(Properties);
  return Rect.contains(Point) && Point.x() < TRVLMaterialNodeGeometry::LabelRight(
                                                 Rect.left(), NodeDelegate->CaptionWidth(Node),
                                                 static_cast<int>(Properties.size()));
}

} // namespace RVL
