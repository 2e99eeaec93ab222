#include "Tavrel_Modeller/RVLMenuBuilder.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <utility>

namespace RVL {

namespace {

// The menu that holds the item, or null for an item that stands in no menu.
QMenu *MenuBuilderHolderOf(QAction *Item) {
  for (QObject *Object : Item->associatedObjects()) {
    auto *Menu = qobject_cast<QMenu *>(Object);
    if (Menu != nullptr && Menu->actions().contains(Item))
      return Menu;
  }
  return nullptr;
}

// The parent item: the menu action of the menu that holds the item.
QAction *MenuBuilderParentOf(QAction *Item) {
  QMenu *Holder = MenuBuilderHolderOf(Item);
  return Holder != nullptr ? Holder->menuAction() : nullptr;
}

// The menu in which the item's sub-items stand, if it has one.
QMenu *MenuBuilderSubMenuOf(QAction *Item) { return QMenu::menuInAction(Item); }

// Frees an item that no menu holds any more: a sub-menu item goes with its menu, which owns it.
void MenuBuilderFree(QAction *Item) {
  QMenu *SubMenu = MenuBuilderSubMenuOf(Item);
  if (SubMenu != nullptr && SubMenu->menuAction() == Item)
    delete SubMenu;
  else
    delete Item;
}

// Inserts the item into the menu at the index (appended at or past the end).
void MenuBuilderInsert(QMenu *Menu, int Index, QAction *Item) {
  const QList<QAction *> Items = Menu->actions();
  Menu->insertAction(Index >= 0 && Index < Items.size() ? Items[Index] : nullptr, Item);
}

} // namespace

bool operator<(const TRVLMenuBuilder::RVLNode &Left, const TRVLMenuBuilder::RVLNode &Right) {
  return Left.Caption < Right.Caption;
}

TRVLMenuBuilder::RVLNode::RVLNode() : Children(new std::set<RVLNode, std::less<RVLNode>>) {}

TRVLMenuBuilder::RVLNode::RVLNode(const RVLNode &Node)
    : Caption(Node.Caption), Checked(Node.Checked), RadioItem(Node.RadioItem),
      ImageIndex(Node.ImageIndex), Enabled(Node.Enabled),
      Children(new std::set<RVLNode, std::less<RVLNode>>) {}

TRVLMenuBuilder::RVLNode::~RVLNode() { delete Children; }

TRVLMenuBuilder::TRVLMenuBuilder() = default;

TRVLMenuBuilder::~TRVLMenuBuilder() = default;

namespace {

// Inserts the node (caption: a dotted path) below the parent, creating or reusing a node for each
// leading component.
void MenuBuilderInsertNode(TRVLMenuBuilder::RVLNode &Parent, TRVLMenuBuilder::RVLNode Node) {
  const std::string::size_type Dot = Node.Caption.find('.');
  if (Dot == std::string::npos) {
    Parent.Children->insert(Node);
    return;
  }
  TRVLMenuBuilder::RVLNode Head(Node);
  Head.Caption = Node.Caption.substr(0, Dot);
  // The head node of a caption already present keeps its flags and its sub-tree.
  auto It = Parent.Children->insert(Head).first;
  Node.Caption = Node.Caption.substr(Dot + 1);
  // Elements of a set are constant; their children hang behind a pointer of their own.
  MenuBuilderInsertNode(const_cast<TRVLMenuBuilder::RVLNode &>(*It), Node);
}

QAction *MenuBuilderCreateItem(const TRVLMenuBuilder::RVLNode &Node,
                               const TRVLMenuBuilder::TNotifyEvent &OnClick, QMenu *Menu, int Index,
                               QActionGroup *&RadioGroup) {
  if (Node.Children->empty()) {
    auto *Item = new QAction(QString::fromStdString(Node.Caption), Menu);
    Item->setCheckable(Node.Checked || Node.RadioItem);
    Item->setChecked(Node.Checked);
    Item->setEnabled(Node.Enabled);
    Item->setProperty("ImageIndex", Node.ImageIndex);
    if (Node.RadioItem) {
      // The radio items of one level share a group, which gives them the radio look.
      if (RadioGroup == nullptr) {
        RadioGroup = new QActionGroup(Item);
        RadioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      RadioGroup->addAction(Item);
    }
    if (OnClick)
      QObject::connect(Item, &QAction::triggered, Item, [Item, OnClick] { OnClick(Item); });
    MenuBuilderInsert(Menu, Index, Item);
    return Item;
  }
  auto *SubMenu = new QMenu(QString::fromStdString(Node.Caption), Menu);
  QAction *Item = SubMenu->menuAction();
  Item->setProperty("ImageIndex", -1);
  MenuBuilderInsert(Menu, Index, Item);
  int ChildIndex = 0;
  QActionGroup *ChildRadioGroup = nullptr;
  for (const TRVLMenuBuilder::RVLNode &Child : *Node.Children)
    MenuBuilderCreateItem(Child, OnClick, SubMenu, ChildIndex++, ChildRadioGroup);
  return Item;
}

} // namespace

void TRVLMenuBuilder::AddNode(RVLNode Node) { MenuBuilderInsertNode(FRoot, Node); }

void TRVLMenuBuilder::Clear() { FRoot.Children->clear(); }

void TRVLMenuBuilder::CreateMenuItems(TNotifyEvent OnClick, QAction *Parent, int Index) {
  RVL_CHECK(Parent != nullptr);
  QMenu *Menu = MenuBuilderSubMenuOf(Parent);
  RVL_CHECK(Menu != nullptr);
  QActionGroup *RadioGroup = nullptr;
  for (const RVLNode &Node : *FRoot.Children)
    MenuBuilderCreateItem(Node, OnClick, Menu, Index++, RadioGroup);
}

void TRVLMenuBuilder::RemoveItemsBetween(QAction *First, QAction *Last, bool RemoveMarkers) {
  RVL_CHECK_AT(First != nullptr, "First != NULL", 39);
  RVL_CHECK_AT(Last != nullptr, "Last != NULL", 40);
  QMenu *ParentMenu = MenuBuilderHolderOf(First);
  RVL_CHECK_AT(ParentMenu != nullptr, "ParentMenuItem != NULL", 44);
  RVL_CHECK_AT(ParentMenu == MenuBuilderHolderOf(Last), "ParentMenuItem == Last->Parent", 45);
  const int I = static_cast<int>(ParentMenu->actions().indexOf(First));
  RVL_CHECK_AT(I < ParentMenu->actions().indexOf(Last), "i < ParentMenuItem->IndexOf( Last )", 48);
  for (;;) {
    QAction *Item = ParentMenu->actions().at(I + 1);
    if (Item == Last)
      break;
    ParentMenu->removeAction(Item);
    DeleteSubItems(Item);
    MenuBuilderFree(Item);
  }
  if (RemoveMarkers) {
    DeleteMenuItem(First);
    DeleteMenuItem(Last);
  }
}

void TRVLMenuBuilder::DeleteSubItems(QAction *AMenuItem) {
  RVL_CHECK_AT(AMenuItem != nullptr, "AMenuItem != NULL", 72);
  QMenu *SubMenu = MenuBuilderSubMenuOf(AMenuItem);
  if (SubMenu == nullptr)
    return;
  while (!SubMenu->actions().isEmpty()) {
    QAction *Item = SubMenu->actions().last();
    DeleteSubItems(Item);
    SubMenu->removeAction(Item);
    MenuBuilderFree(Item);
  }
}

void TRVLMenuBuilder::DeleteMenuItem(QAction *AMenuItem) {
  RVL_CHECK_AT(AMenuItem != nullptr, "AMenuItem != NULL", 85);
  DeleteSubItems(AMenuItem);
  if (QMenu *Holder = MenuBuilderHolderOf(AMenuItem)) {
    Holder->removeAction(AMenuItem);
    MenuBuilderFree(AMenuItem);
  }
}

std::string TRVLMenuBuilder::GetItemPath(QAction *Item, QAction *Root) {
  RVL_CHECK_AT(Item != nullptr, "Item != NULL", 98);
  QString Path = Item->text();
  QAction *Current = Item;
  for (QAction *Parent = MenuBuilderParentOf(Current); Parent != nullptr && Parent != Root;
       Parent = MenuBuilderParentOf(Current)) {
    Current = Parent;
    Path = Current->text() + QLatin1Char('.') + Path;
  }
  Path.remove(QLatin1Char('&'));
  return Path.toStdString();
}

} // namespace RVL
