// The objects time line's tree on its own: rows laid out lazily at the heights the host gives,
// the nodes of a model fetched only when their parent opens, painting confined to the rows in
// view, and the mouse either handed to the host's hooks or, without them, focusing.
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include "Tavrel_Kernel/testsupport/RVLHeapInUse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace RVL {
namespace {

// A model whose items may hold children not made yet: they are made when a view fetches them.
// Each item names itself under KeyRole, as the scene tree's nodes name their objects.
class TLazyModel : public QStandardItemModel {
public:
  static constexpr int KeyRole = Qt::UserRole + 7;
  static QStandardItem *Item(const QString &Text) {
    auto *Made = new QStandardItem(Text);
    Made->setData(QVariant::fromValue(static_cast<void *>(Made)), KeyRole);
    return Made;
  }
  std::map<QStandardItem *, std::vector<QString>> Pending;
  int Fetches = 0;

  bool hasChildren(const QModelIndex &Parent) const override {
    const auto It = Pending.find(itemFromIndex(Parent));
    return (It != Pending.end() && !It->second.empty()) || QStandardItemModel::hasChildren(Parent);
  }
  bool canFetchMore(const QModelIndex &Parent) const override {
    const auto It = Pending.find(itemFromIndex(Parent));
    return It != Pending.end() && !It->second.empty();
  }
  void fetchMore(const QModelIndex &Parent) override {
    QStandardItem *Item = itemFromIndex(Parent);
    ++Fetches;
    for (const QString &Text : Pending[Item])
      Item->appendRow(TLazyModel::Item(Text));
    Pending[Item].clear();
  }
};

class ObjectsTimeLineTreeRows : public testing::Test {
protected:
  void SetUp() override {
    QStandardItem *Root = TLazyModel::Item(QStringLiteral("R"));
    for (const char *Text : {"c0", "c1", "c2"})
      Root->appendRow(TLazyModel::Item(QString::fromLatin1(Text)));
    Model.appendRow(Root);
    Tree.NodeKeyRole = TLazyModel::KeyRole;
    Model.Pending[Root->child(1)] = {QStringLiteral("c1a"), QStringLiteral("c1b")};
    Tree.OnInitNodeHeight = [this](const QModelIndex &Node) {
      ++Measured;
      return Heights.at(Node.data().toString().toStdString());
    };
    Tree.setModel(&Model);
  }
  QModelIndex Node(const char *Text) {
    const QList<QStandardItem *> Found =
        Model.findItems(QString::fromLatin1(Text), Qt::MatchRecursive);
    return Found.isEmpty() ? QModelIndex() : Found.front()->index();
  }
  int Top(const char *Text) { return Tree.visualRect(Node(Text)).top(); }

  std::map<std::string, int> Heights{{"R", 18},  {"c0", 127}, {"c1", 18},
                                     {"c2", 91}, {"c1a", 18}, {"c1b", 36}};
  int Measured = 0;
  TLazyModel Model;
  TRVLObjectsTimeLineTree Tree;
};

TEST_F(ObjectsTimeLineTreeRows, RowsAreLaidOutLazilyAtTheHostsHeights) {
  // The root starts open, its children closed: their children are neither fetched nor measured,
  // and no row's height is asked before the row shows.
  EXPECT_EQ(4, Tree.ShownRowCount());
  EXPECT_EQ(0, Model.Fetches);
  EXPECT_EQ(0, Measured);
  EXPECT_TRUE(Tree.isExpanded(Node("R")));
  EXPECT_FALSE(Tree.isExpanded(Node("c1")));
  EXPECT_EQ(0, Top("R"));
  EXPECT_EQ(18, Top("c0"));
  EXPECT_EQ(145, Top("c1"));
  EXPECT_EQ(163, Top("c2"));
  EXPECT_EQ(127, Tree.visualRect(Node("c0")).height());
  EXPECT_EQ(4, Measured);
  Tree.expand(Node("c1"));
  EXPECT_EQ(1, Model.Fetches);
  EXPECT_EQ(6, Tree.ShownRowCount());
  EXPECT_EQ(163, Top("c1a"));
  EXPECT_EQ(181, Top("c1b"));
  EXPECT_EQ(217, Top("c2"));
  EXPECT_EQ(Node("c1a"), Tree.indexBelow(Node("c1")));
  EXPECT_EQ(Node("c1b"), Tree.indexAbove(Node("c2")));
  // Closing and opening again neither fetches nor measures again.
  Tree.collapse(Node("c1"));
  EXPECT_EQ(4, Tree.ShownRowCount());
  EXPECT_TRUE(Tree.visualRect(Node("c1a")).isEmpty());
  Tree.expand(Node("c1"));
  EXPECT_EQ(1, Model.Fetches);
  EXPECT_EQ(6, Measured);
  // A new height moves what lies below.
  Tree.SetNodeHeight(Node("c0"), 18);
  EXPECT_EQ(36, Top("c1"));
  // A removed node takes its state along.
  Model.removeRow(0, Node("R"));
  EXPECT_EQ(5, Tree.ShownRowCount());
  EXPECT_EQ(18, Top("c1"));
}

TEST_F(ObjectsTimeLineTreeRows, RefusedCollapseKeepsTheRowsOpen) {
  std::vector<std::string> Collapsed;
  Tree.OnCollapsing = [](const QModelIndex &Node) { return Node.parent().isValid(); };
  Tree.OnCollapsed = [&](const QModelIndex &Node) {
    Collapsed.push_back(Node.data().toString().toStdString());
  };
  Tree.expand(Node("c1"));
  Tree.collapse(Node("R"));
  EXPECT_TRUE(Tree.isExpanded(Node("R")));
  Tree.collapse(Node("c1"));
  EXPECT_FALSE(Tree.isExpanded(Node("c1")));
  EXPECT_EQ((std::vector<std::string>{"c1"}), Collapsed);
}

// Painting finds the first row in view by its top and stops below the viewport, whatever the
// number of rows.
// The rows laid out for a scene of many objects go once the tree shows a small scene.
TEST(ObjectsTimeLineTreeMemory, ASmallTreeKeepsNothingOfALargeOnesRows) {
  constexpr int Count = 20000;
  QStandardItemModel Large;
  for (int Row = 0; Row < Count; ++Row)
    Large.appendRow(new QStandardItem(QStringLiteral("o")));
  QStandardItemModel Small;
  Small.appendRow(new QStandardItem(QStringLiteral("o")));
  TRVLObjectsTimeLineTree Tree;
  Tree.setModel(&Small);
  ASSERT_EQ(Tree.ShownRowCount(), 1);
  const std::size_t Before = Testing::HeapBytesInUse();
  Tree.setModel(&Large);
  ASSERT_EQ(Tree.ShownRowCount(), Count);
  Tree.setModel(&Small);
  ASSERT_EQ(Tree.ShownRowCount(), 1);
  const double Kept = static_cast<double>(Testing::HeapBytesInUse()) - static_cast<double>(Before);
  EXPECT_LT(Kept, 64.0 * 1024.0);
}

// A tree in a window that is not shown lays nothing out as its model changes; it does so when
// the window shows.
TEST(ObjectsTimeLineTreeLayout, ATreeInAHiddenWindowLaysOutWhenShown) {
  QStandardItemModel Model;
  auto *Root = new QStandardItem(QStringLiteral("R"));
  for (int I = 0; I < 500; ++I)
    Root->appendRow(new QStandardItem(QString::number(I)));
  Model.appendRow(Root);
  QWidget Window;
  auto *Tree = new TRVLObjectsTimeLineTree(&Window);
  Tree->resize(300, 200);
  int Asked = 0;
  Tree->OnInitNodeExpanded = [&Asked](const QModelIndex &) {
    ++Asked;
    return false;
  };
  Tree->setModel(&Model);
  Model.appendRow(new QStandardItem(QStringLiteral("S")));
  QCoreApplication::processEvents();
  EXPECT_EQ(0, Asked);
  Window.show();
  QCoreApplication::processEvents();
  EXPECT_GE(Asked, 500);
  EXPECT_GT(Tree->verticalScrollBar()->maximum(), 0);
}

TEST(ObjectsTimeLineTreePainting, PaintingWalksOnlyTheRowsInView) {
  QStandardItemModel Model;
  auto *Root = new QStandardItem(QStringLiteral("R"));
  for (int I = 0; I < 2000; ++I)
    Root->appendRow(new QStandardItem(QString::number(I)));
  Model.appendRow(Root);
  TRVLObjectsTimeLineTree Tree;
  int Measured = 0;
  Tree.OnInitNodeHeight = [&Measured](const QModelIndex &) {
    ++Measured;
    return 18;
  };
  Tree.setModel(&Model);
  std::vector<int> Drawn;
  Tree.OnDrawNode = [&](QPainter &, const QRect &, const QModelIndex &Node, int Column) {
    if (Column == 1)
      Drawn.push_back(Node.parent().isValid() ? Node.row() : -1);
  };
  Tree.resize(400, 300);
  const int Visible = Tree.viewport()->height() / 18 + 2;
  Tree.verticalScrollBar()->setValue(18 * 1000);
  Drawn.clear();
  (void)Tree.grab();
  ASSERT_FALSE(Drawn.empty());
  EXPECT_LE(Tree.PaintedRowCount(), Visible);
  EXPECT_LE(static_cast<int>(Drawn.size()), Visible);
  // Row 1000 of the layout is child 999; it stands at the viewport's top.
  EXPECT_EQ(999, Drawn.front());
  EXPECT_EQ(Model.index(999, 0, Model.index(0, 0)), Tree.indexAt(QPoint(5, 0)));
  EXPECT_EQ(2001, Tree.ShownRowCount());
  // Only the rows that showed were asked their heights.
  EXPECT_GT(Measured, 0);
  EXPECT_LE(Measured, 2 * Visible);
}

void Press(QWidget *Viewport, const QPoint &At, Qt::MouseButton Button,
           Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QMouseEvent Event(QEvent::MouseButtonPress, QPointF(At), Viewport->mapToGlobal(QPointF(At)),
                    Button, Button, Modifiers);
  QApplication::sendEvent(Viewport, &Event);
}

// Without a press hook a press focuses the row under it; with one the hook gets the press and
// the focus stays for it to decide. A press on an expand button only opens or closes the row.
TEST_F(ObjectsTimeLineTreeRows, PressesFocusOrGoToTheHooks) {
  Tree.resize(500, 400);
  const QPoint OnC2(Tree.ColumnLeft(1) + 10, Tree.visualRect(Node("c2")).center().y());
  Press(Tree.viewport(), OnC2, Qt::LeftButton);
  EXPECT_EQ(Node("c2"), Tree.currentIndex());
  const TRVLObjectsTimeLineTree::THitInfo Hit = Tree.HitTest(OnC2);
  EXPECT_EQ(Node("c2"), Hit.Node);
  EXPECT_EQ(1, Hit.Column);
  EXPECT_FALSE(Hit.OnButton);

  std::vector<std::string> Heard;
  Tree.OnMouseDown = [&](const QPoint &At, Qt::MouseButton Button,
                         Qt::KeyboardModifiers Modifiers) {
    Heard.push_back(std::to_string(At.x()) + "," + std::to_string(At.y()) + " " +
                    std::to_string(Button) + " " + std::to_string(Modifiers));
  };
  const QPoint OnC0(Tree.ColumnLeft(2) + 10, Tree.visualRect(Node("c0")).center().y());
  Press(Tree.viewport(), OnC0, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(Node("c2"), Tree.currentIndex());
  EXPECT_EQ((std::vector<std::string>{std::to_string(OnC0.x()) + "," + std::to_string(OnC0.y()) +
                                      " " + std::to_string(Qt::RightButton) + " " +
                                      std::to_string(int(Qt::ControlModifier))}),
            Heard);
  // The expand button of c1 sits in its indent slot.
  const QRect RowC1 = Tree.visualRect(Node("c1"));
  const QPoint Button(Tree.ColumnLeft(0) + TRVLObjectsTimeLineTree::Indent +
                          TRVLObjectsTimeLineTree::Indent / 2,
                      RowC1.center().y());
  EXPECT_TRUE(Tree.HitTest(Button).OnButton);
  Press(Tree.viewport(), Button, Qt::LeftButton);
  EXPECT_TRUE(Tree.isExpanded(Node("c1")));
  EXPECT_EQ(1u, Heard.size());
}

} // namespace
} // namespace RVL
