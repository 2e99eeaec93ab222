// The menu builder on real menus: the order and flags of the built items, the items between two
// markers removed with their sub-menus, the item paths a click handler reads, and the checks.

#include "Tavrel_Modeller/RVLMenuBuilder.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using MenuBuilderNode = TRVLMenuBuilder::RVLNode;

// The defaults give a plain enabled command: unchecked, no radio item, image index -1. Returning
// by value loses nothing, because the node has no children yet; copying a node leaves its sub-tree
// behind.
MenuBuilderNode MenuNode(const std::string &Caption, bool Checked = false, bool RadioItem = false,
                         int ImageIndex = -1, bool Enabled = true) {
  MenuBuilderNode Node;
  Node.Caption = Caption;
  Node.Checked = Checked;
  Node.RadioItem = RadioItem;
  Node.ImageIndex = ImageIndex;
  Node.Enabled = Enabled;
  return Node;
}

// The captions of a menu's items, sub-menus written as "Caption(items...)".
std::string MenuOutline(QMenu *Menu) {
  // Each level builds its own string, so the space goes only between items of one level. A
  // sub-menu without items shows as "A()", and an item with an empty caption shows only its
  // brackets, as in "A((b) b)".
  std::string Text;
  for (QAction *Item : Menu->actions()) {
    if (!Text.empty())
      Text += ' ';
    Text += Item->isSeparator() ? std::string("|") : Item->text().toStdString();
    if (QMenu *Sub = QMenu::menuInAction(Item))
      Text += "(" + MenuOutline(Sub) + ")";
  }
  return Text;
}

// A call that fails no check gives "no failure", so a missing check shows up as a plain text
// mismatch. Exceptions of other types pass through to the test.
std::string MenuBuilderFailure(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Failure) {
    return Failure.what();
  }
  return "no failure";
}

// A popup with two separator markers around the place the builder fills, as the time line's
// popups hold them.
struct MenuBuilderPopup {
  // Popup must stay the first member, because the initializers below add their items to it. The
  // menu owns those items and the pointers only refer to them, so Top and Bottom dangle once the
  // markers are removed.
  QMenu Popup;
  QAction *Before = Popup.addAction(QStringLiteral("Before"));
  QAction *Top = Popup.addSeparator();
  QAction *Bottom = Popup.addSeparator();
  QAction *After = Popup.addAction(QStringLiteral("After"));
  // Looked up at each call, since the index moves as items are inserted: it is 2 in a fresh popup
  // (Before 0, Top 1, Bottom 2, After 3) and grows by one for each top-level item built before
  // Bottom.
  int BottomIndex() const { return static_cast<int>(Popup.actions().indexOf(Bottom)); }
};

// Follows one index per level: {2, 1, 0} takes item 2 of the menu, item 1 of its sub-menu, then
// item 0 of the sub-menu below. An empty path gives null.
QAction *MenuItemAt(QMenu *Menu, const std::vector<int> &Path) {
  QAction *Item = nullptr;
  for (int Index : Path) {
    Item = Menu->actions().at(Index);
    // This becomes null at a command, so a path may end at one but must not go on below it.
    Menu = QMenu::menuInAction(Item);
  }
  return Item;
}

TEST(MenuBuilder, LevelsSortByteWiseAndLandBetweenTheMarkers) {
  MenuBuilderPopup Popup;
  TRVLMenuBuilder Builder;
  // The captions are added out of order, so the sorted outline can't come from the order of
  // adding. "A.y", "A.w" and "A.v.deep" share one "A" although other nodes stand between them.
  for (const char *Caption : {"B.x", "A.y", "a.z", "A.w", "Single", "A.v.deep", "-"})
    Builder.AddNode(MenuNode(Caption));
  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), Popup.BottomIndex());
  // Upper case before lower case, "-" (0x2D) before letters; a caption without dots is a command
  // of the top level.
  EXPECT_EQ("Before | - A(v(deep) w y) B(x) Single a(z) | After", MenuOutline(&Popup.Popup));
  // A caption of "-" makes an ordinary item with that text, not a separator. Index 2 is the first
  // place after the top marker.
  EXPECT_FALSE(Popup.Popup.actions().at(2)->isSeparator());

  // Built again at the top marker: the tree is unchanged by building.
  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), 2);
  // Index 2 is where the first run began, so the second run is inserted in front of it and both
  // stand between the markers.
  EXPECT_EQ("Before | - A(v(deep) w y) B(x) Single a(z) - A(v(deep) w y) B(x) Single a(z) | After",
            MenuOutline(&Popup.Popup));
}

TEST(MenuBuilder, CommandItemsTakeTheirNodesFlagsAndTheFirstNodeWins) {
  MenuBuilderPopup Popup;
  TRVLMenuBuilder Builder;
  Builder.AddNode(MenuNode("Group.Checked", true, false, 4, true));
  // Same path as the node before, with every flag reversed. It is dropped whole: row 0 below still
  // expects checked, no radio, image 4 and enabled.
  Builder.AddNode(MenuNode("Group.Checked", false, true, 9, false));
  Builder.AddNode(MenuNode("Group.Radio", false, true, 2, false));
  Builder.AddNode(MenuNode("Group.RadioOn", true, true, -1, true));
  // The sub-menu "Group" came first with the flags above; a sub-menu shows none of them.
  Builder.AddNode(MenuNode("Plain"));
  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), Popup.BottomIndex());
  // An assertion rather than an expectation, because the index paths below rely on this layout:
  // Group is item 2 and Plain is item 3.
  ASSERT_EQ("Before | Group(Checked Radio RadioOn) Plain | After", MenuOutline(&Popup.Popup));

  QAction *Group = MenuItemAt(&Popup.Popup, {2});
  EXPECT_FALSE(Group->isChecked());
  EXPECT_TRUE(Group->isEnabled());
  // A missing property would read as 0 through toInt, so -1 shows that the sub-menu item carries
  // the property with its default value.
  EXPECT_EQ(-1, Group->property("ImageIndex").toInt());

  // One row per command in Group, in sorted order; Index is the position inside the sub-menu, not
  // in the popup.
  struct Expected {
    int Index;
    bool Checked, Radio;
    int Image;
    bool Enabled;
  };
  for (const Expected &Row : {Expected{0, true, false, 4, true}, Expected{1, false, true, 2, false},
                              Expected{2, true, true, -1, true}}) {
    SCOPED_TRACE(Row.Index);
    QAction *Item = MenuItemAt(&Popup.Popup, {2, Row.Index});
    EXPECT_EQ(Row.Checked, Item->isChecked());
    // A radio item is recognised by its exclusive action group. Being checkable would not tell it
    // apart from a checked command.
    EXPECT_EQ(Row.Radio, Item->actionGroup() != nullptr && Item->actionGroup()->isExclusive());
    EXPECT_EQ(Row.Image, Item->property("ImageIndex").toInt());
    EXPECT_EQ(Row.Enabled, Item->isEnabled());
  }
  QAction *Plain = MenuItemAt(&Popup.Popup, {3});
  // A node that is neither checked nor a radio item gives an item that can't be toggled at all.
  EXPECT_FALSE(Plain->isCheckable());
  EXPECT_TRUE(Plain->isEnabled());
}

TEST(MenuBuilder, ACommandThatReceivesChildrenBecomesASubMenu) {
  MenuBuilderPopup Popup;
  TRVLMenuBuilder Builder;
  Builder.AddNode(MenuNode("A", true));
  Builder.AddNode(MenuNode("A.b"));
  // "A" already exists, so this adds no second entry and leaves the child "b" in place.
  Builder.AddNode(MenuNode("A", false, false, 3));
  // Splits into "A", "" and "b". The empty component sorts before "b", so the outline reads "(b)
  // b" inside A.
  Builder.AddNode(MenuNode("A..b"));
  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), Popup.BottomIndex());
  // The empty component between the two dots is an item of its own.
  EXPECT_EQ("Before | A((b) b) | After", MenuOutline(&Popup.Popup));
  // The first node asked for a checked "A", but the flag no longer shows once the item is a
  // sub-menu.
  EXPECT_FALSE(MenuItemAt(&Popup.Popup, {2})->isChecked());
}

TEST(MenuBuilder, ACopiedNodeLeavesTheSubTreeBehind) {
  MenuBuilderNode Node = MenuNode("Parent", true, true, 7, false);
  Node.Children->insert(MenuNode("Child"));
  // All the plain fields are copied, while the copy gets an empty child container of its own. The
  // checks below also make sure that the source keeps its one child and that the two containers
  // are not shared.
  const MenuBuilderNode Copy(Node);
  EXPECT_EQ("Parent", Copy.Caption);
  EXPECT_TRUE(Copy.Checked && Copy.RadioItem && !Copy.Enabled);
  EXPECT_EQ(7, Copy.ImageIndex);
  EXPECT_TRUE(Copy.Children->empty());
  EXPECT_NE(Node.Children, Copy.Children);
  EXPECT_EQ(1u, Node.Children->size());
}

TEST(MenuBuilder, ClickedItemsGiveBackTheirAddedPaths) {
  MenuBuilderPopup Popup;
  TRVLMenuBuilder Builder;
  const std::vector<std::string> Captions = {"Interpolation.Linear", "Interpolation.Spline.Cubic",
                                             "Reverse", "A..b"};
  for (const std::string &Caption : Captions)
    Builder.AddNode(MenuNode(Caption));
  std::vector<std::string> Clicked;
  // The handler captures by reference, so Popup, Builder and Clicked must all outlive the triggers
  // below. It receives the clicked item as a QObject and reads the path from the menu, which is
  // why the paths still come out after Clear has emptied the tree.
  Builder.CreateMenuItems(
      [&](QObject *Sender) {
        Clicked.push_back(
            Builder.GetItemPath(qobject_cast<QAction *>(Sender), Popup.Popup.menuAction()));
      },
      Popup.Popup.menuAction(), Popup.BottomIndex());
  // The tree may be cleared once the items exist: they live on in the menu.
  Builder.Clear();
  // The top level is sorted, so "A" is item 2, "Interpolation" item 3 and "Reverse" item 4. The
  // empty component takes a level of its own and comes back as the double dot in "A..b".
  MenuItemAt(&Popup.Popup, {2, 0, 0})->trigger(); // A . "" . b
  MenuItemAt(&Popup.Popup, {3, 0})->trigger();    // Interpolation.Linear
  MenuItemAt(&Popup.Popup, {3, 1, 0})->trigger(); // Interpolation.Spline.Cubic
  MenuItemAt(&Popup.Popup, {4})->trigger();       // Reverse
  // Sub-menu items have no handler.
  MenuItemAt(&Popup.Popup, {3})->trigger();
  EXPECT_EQ((std::vector<std::string>{"A..b", "Interpolation.Linear", "Interpolation.Spline.Cubic",
                                      "Reverse"}),
            Clicked);

  // Built again after Clear: nothing.
  const int Count = static_cast<int>(Popup.Popup.actions().size());
  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), 0);
  EXPECT_EQ(Count, Popup.Popup.actions().size());
}

TEST(MenuBuilder, ItemPathsDropAmpersandsAndStopBelowTheRoot) {
  QMenu Popup;
  QMenu *Group = Popup.addMenu(QStringLiteral("&Group"));
  QAction *Second = Group->addAction(QStringLiteral("&Second"));
  QMenu *Inner = Group->addMenu(QStringLiteral("In&ner"));
  // Qt shows "&&" as one literal ampersand, but the path drops both characters and gives "Leaf".
  QAction *Leaf = Inner->addAction(QStringLiteral("Le&&af"));
  QAction Loose(QStringLiteral("&Loose"));
  TRVLMenuBuilder Builder;
  EXPECT_EQ("Group.Second", Builder.GetItemPath(Second, Popup.menuAction()));
  EXPECT_EQ("Group.Inner.Leaf", Builder.GetItemPath(Leaf, Popup.menuAction()));
  // A root further down gives the path below it; without a root the walk takes in the popup's
  // own item, whose caption is empty.
  EXPECT_EQ("Inner.Leaf", Builder.GetItemPath(Leaf, Group->menuAction()));
  // The popup's empty caption becomes the first component, which leaves the leading dot.
  EXPECT_EQ(".Group.Inner.Leaf", Builder.GetItemPath(Leaf, nullptr));
  // This item stands in no menu, so the walk ends after its own caption without meeting the root.
  EXPECT_EQ("Loose", Builder.GetItemPath(&Loose, Popup.menuAction()));
}

TEST(MenuBuilder, RemovingBetweenMarkersFreesTheItemsAndTheirSubMenus) {
  MenuBuilderPopup Popup;
  TRVLMenuBuilder Builder;
  for (const char *Caption : {"A.x", "A.y.z", "B"})
    Builder.AddNode(MenuNode(Caption));
  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), Popup.BottomIndex());
  // The popup holds A at 2 and B at 3, and A holds x and the sub-menu y. QPointer turns null when
  // its object is destroyed, so the checks after the removal can tell a deleted item from one
  // merely taken out of the menu.
  QPointer<QAction> Command = MenuItemAt(&Popup.Popup, {3});
  QPointer<QMenu> SubMenu = QMenu::menuInAction(MenuItemAt(&Popup.Popup, {2}));
  QPointer<QMenu> Nested = QMenu::menuInAction(MenuItemAt(&Popup.Popup, {2, 1}));
  QPointer<QAction> NestedItem = MenuItemAt(&Popup.Popup, {2, 1, 0});
  ASSERT_TRUE(Command && SubMenu && Nested && NestedItem);

  Builder.RemoveItemsBetween(Popup.Top, Popup.Bottom, false);
  EXPECT_EQ("Before | | After", MenuOutline(&Popup.Popup));
  // Checked right after the call with no event loop in between, so the objects must be gone at
  // once and not wait for a deferred delete.
  EXPECT_FALSE(Command || SubMenu || Nested || NestedItem);

  // Adjacent markers: nothing between them.
  Builder.RemoveItemsBetween(Popup.Top, Popup.Bottom, false);
  EXPECT_EQ("Before | | After", MenuOutline(&Popup.Popup));

  Builder.CreateMenuItems(nullptr, Popup.Popup.menuAction(), Popup.BottomIndex());
  // Passing true deletes the markers as well. The popup's own pointers would then dangle, so these
  // guarded ones are taken first.
  QPointer<QAction> Top = Popup.Top;
  QPointer<QAction> Bottom = Popup.Bottom;
  Builder.RemoveItemsBetween(Popup.Top, Popup.Bottom, true);
  EXPECT_EQ("Before After", MenuOutline(&Popup.Popup));
  EXPECT_FALSE(Top || Bottom);
}

TEST(MenuBuilder, DeletingItemsFreesTheirSubItemsDepthFirst) {
  QMenu Popup;
  TRVLMenuBuilder Builder;
  for (const char *Caption : {"A.x.y", "A.w", "B"})
    Builder.AddNode(MenuNode(Caption));
  Builder.CreateMenuItems(nullptr, Popup.menuAction(), 0);
  QAction *A = MenuItemAt(&Popup, {0});
  // A's items sort as w, x, so index 1 is the sub-menu x.
  QPointer<QMenu> X = QMenu::menuInAction(MenuItemAt(&Popup, {0, 1}));
  // Empties A but keeps the item and its sub-menu, hence "A()". DeleteMenuItem below removes both.
  Builder.DeleteSubItems(A);
  EXPECT_EQ("A() B", MenuOutline(&Popup));
  EXPECT_FALSE(X);

  QPointer<QMenu> AMenu = QMenu::menuInAction(A);
  Builder.DeleteMenuItem(A);
  EXPECT_EQ("B", MenuOutline(&Popup));
  EXPECT_FALSE(AMenu);

  // An item that stands in no menu keeps existing, without its sub-items.
  Builder.CreateMenuItems(nullptr, Popup.menuAction(), 0);
  // Popup is a local object and its menu action belongs to it, so only the items inside may be
  // deleted here.
  Builder.DeleteMenuItem(Popup.menuAction());
  EXPECT_TRUE(Popup.actions().isEmpty());
  EXPECT_EQ(&Popup, QMenu::menuInAction(Popup.menuAction()));
}

TEST(MenuBuilder, BrokenCallsRaiseTheirChecks) {
  MenuBuilderPopup Popup;
  QMenu Other;
  QAction *Foreign = Other.addAction(QStringLiteral("Foreign"));
  QAction Loose(QStringLiteral("Loose"));
  TRVLMenuBuilder Builder;
  // Head, condition, File and the number join into the full message, for example "Debug Assertion
  // Failed: 'First != NULL'. File: RVLMenuBuilder. Line: 39".
  const std::string Head = "Debug Assertion Failed: '";
  const std::string File = "'. File: RVLMenuBuilder. Line: ";
  struct Case {
    std::function<void()> Call;
    std::string Condition;
    int Line;
  };
  // Each row breaks one precondition: null arguments, a first item in no menu, a last item in
  // another menu, and markers in reverse order or the same marker twice. The numbers are the line
  // each check reports, so they must follow when a check moves in the builder's source.
  const std::vector<Case> Cases = {
      {[&] { Builder.RemoveItemsBetween(nullptr, Popup.Bottom, false); }, "First != NULL", 39},
      {[&] { Builder.RemoveItemsBetween(Popup.Top, nullptr, false); }, "Last != NULL", 40},
      {[&] { Builder.RemoveItemsBetween(&Loose, Popup.Bottom, false); }, "ParentMenuItem != NULL",
       44},
      {[&] { Builder.RemoveItemsBetween(Popup.Top, Foreign, false); },
       "ParentMenuItem == Last->Parent", 45},
      {[&] { Builder.RemoveItemsBetween(Popup.Bottom, Popup.Top, false); },
       "i < ParentMenuItem->IndexOf( Last )", 48},
      {[&] { Builder.RemoveItemsBetween(Popup.Top, Popup.Top, true); },
       "i < ParentMenuItem->IndexOf( Last )", 48},
      {[&] { Builder.DeleteSubItems(nullptr); }, "AMenuItem != NULL", 72},
      {[&] { Builder.DeleteMenuItem(nullptr); }, "AMenuItem != NULL", 85},
      {[&] { Builder.GetItemPath(nullptr, Popup.Popup.menuAction()); }, "Item != NULL", 98},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.Condition);
    EXPECT_EQ(Head + Row.Condition + File + std::to_string(Row.Line), MenuBuilderFailure(Row.Call));
  }
  // A refused call changes nothing.
  EXPECT_EQ("Before | | After", MenuOutline(&Popup.Popup));
}

} // namespace
} // namespace RVL
