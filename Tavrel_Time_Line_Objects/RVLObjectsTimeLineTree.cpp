/*
 * Shows an item model as a tree with columns, painting its rows itself and leaving cell contents,
 * heights and most input to optional host callbacks. The open nodes are flattened into FRows, a
 * list ordered from top to bottom that painting, hit tests and key navigation share. Changes of
 * structure, expansion or height call Invalidate; the next EnsureLayout walks the model again, and
 * MeasureRows replaces default heights with real ones when rows are needed. Expansion and height
 * live in FStates under a key per node, so they outlast a layout. Rows are stored in content
 * coordinates; subtracting the scroll offset gives viewport coordinates.
 */
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace RVL {
namespace {

const QColor GridColor(192, 192, 192);
const QColor TreeLineColor(128, 128, 128);
// An odd size gives the button a middle pixel, with 9 / 2 = 4 pixels on either side of it.
constexpr int ButtonSize = 9;

// The strip above the viewport. It hands its painting back to the tree, which knows the column
// widths and the horizontal scroll offset.
class TRVLObjectsTimeLineHeader : public QWidget {
public:
  explicit TRVLObjectsTimeLineHeader(TRVLObjectsTimeLineTree *Tree) : QWidget(Tree), FTree(Tree) {
    setObjectName(QStringLiteral("Header"));
  }

protected:
  void paintEvent(QPaintEvent *Event) override {
    QPainter Canvas(this);
    FTree->PaintHeader(Canvas, Event->rect());
  }

private:
  TRVLObjectsTimeLineTree *FTree;
};

} // namespace

TRVLObjectsTimeLineTree::TRVLObjectsTimeLineTree(QWidget *Parent)
    : QAbstractScrollArea(Parent), FHeader(new TRVLObjectsTimeLineHeader(this)) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  // The viewport starts at the tree's edge, so that the scanners beside the tree line up with
  // its columns.
  setFrameShape(QFrame::NoFrame);
  // Reserves the strip at the top into which resizeEvent places the header.
  setViewportMargins(0, HeaderHeight(), 0, 0);
  viewport()->setBackgroundRole(QPalette::Base);
  // Without tracking, moves would arrive only while a button is held, and OnMouseMove would miss
  // plain hovering.
  viewport()->setMouseTracking(true);
  horizontalScrollBar()->setSingleStep(7);
  verticalScrollBar()->setSingleStep(18);
  UpdateScrollBars();
}

// The connected lambdas use this class's members. QObject would cut the connections in its own
// destructor, which runs after those members are gone, so they are cut here.
TRVLObjectsTimeLineTree::~TRVLObjectsTimeLineTree() {
  for (const QMetaObject::Connection &Connection : FModelConnections)
    disconnect(Connection);
}

// ---------------------------------------------------------------------------------------------
// The model and the nodes' states

const void *TRVLObjectsTimeLineTree::Key(const QModelIndex &Node) const {
  // The node's own identity when the model gives one under NodeKeyRole (it then survives moves);
  // otherwise its place, which holds until the next structural change.
  if (NodeKeyRole >= 0)
    if (const void *Identity = Node.data(NodeKeyRole).value<void *>())
      return Identity;
  // For internal id 2 and row 3 this gives 2 * 131 + 3 + 1 = 266. The final 1 keeps id 0 with row
  // 0 from giving a null key. Keys can coincide: id 1 with row 131 and id 2 with row 0 both give
  // 263, so RowOf compares the node itself as well.
  return reinterpret_cast<const void *>((static_cast<quintptr>(Node.internalId()) * 131u) +
                                        static_cast<quintptr>(Node.row()) + 1u);
}

TRVLObjectsTimeLineTree::TNodeState &TRVLObjectsTimeLineTree::State(const QModelIndex &Node) const {
  // Makes a default entry when the node has none. Readers that must not leave an entry behind,
  // such as isExpanded and NodeHeight, use constFind instead.
  return FStates[Key(Node)];
}

void TRVLObjectsTimeLineTree::setModel(QAbstractItemModel *Model) {
  // The old model is cut off first, or its later changes would go on invalidating a layout that no
  // longer shows it.
  for (const QMetaObject::Connection &Connection : FModelConnections)
    disconnect(Connection);
  FModelConnections.clear();
  FModel = Model;
  // The states are keyed by nodes of the old model and mean nothing for the new one. The current
  // node is dropped too, without a call to OnFocusChanging or OnFocusChanged.
  FStates.clear();
  FCurrent = QPersistentModelIndex();
  if (Model != nullptr) {
    const auto Changed = [this] { Invalidate(); };
    FModelConnections.push_back(connect(Model, &QAbstractItemModel::rowsInserted, this, Changed));
    FModelConnections.push_back(connect(Model, &QAbstractItemModel::rowsRemoved, this, Changed));
    FModelConnections.push_back(connect(Model, &QAbstractItemModel::rowsMoved, this, Changed));
    FModelConnections.push_back(connect(Model, &QAbstractItemModel::layoutChanged, this, Changed));
    // Taken before the removal, while the nodes still exist and their keys can be worked out.
    FModelConnections.push_back(connect(Model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                        [this](const QModelIndex &Parent, int First, int Last) {
                                          ForgetSubtree(Parent, First, Last);
                                        }));
    // After a reset there are no old nodes left to walk, so the states are dropped all at once.
    FModelConnections.push_back(connect(Model, &QAbstractItemModel::modelReset, this, [this] {
      FStates.clear();
      Invalidate();
    }));
    // Changed data repaints the view but keeps the layout and the measured heights.
    FModelConnections.push_back(
        connect(Model, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); }));
  }
  Invalidate();
}

void TRVLObjectsTimeLineTree::ForgetSubtree(const QModelIndex &Parent, int First, int Last) {
  // A node that goes takes its state along, so that a node made later at the same address
  // starts afresh.
  for (int Row = First; Row <= Last; ++Row) {
    const QModelIndex Node = FModel->index(Row, 0, Parent);
    const auto It = FStates.find(Key(Node));
    if (It == FStates.end())
      continue;
    // Copied out because erasing the entry ends the iterator's validity.
    const bool Expanded = It->Expanded;
    FStates.erase(It);
    // The walk follows open nodes, and leaves out those whose children are still to be fetched.
    if (Expanded && !FModel->canFetchMore(Node))
      ForgetSubtree(Node, 0, FModel->rowCount(Node) - 1);
  }
}

void TRVLObjectsTimeLineTree::Invalidate() {
  // Cleared even during a layout: EnsureLayout sees it after its walk and walks again.
  FLayoutValid = false;
  // Rows that the model makes while the layout fetches them are taken by that layout.
  if (FLayingOut)
    return;
  UpdateScrollBars();
  viewport()->update();
}

// Appends a node before its children and its later siblings, so the tops in FRows ascend, which
// the search in RowAtY relies on.
void TRVLObjectsTimeLineTree::AddRows(const QModelIndex &Parent, int Level) const {
  // Fetched before the count is read, so that the new children are in it. The fetch can reach
  // Invalidate through rowsInserted, which makes EnsureLayout repeat the walk.
  if (Parent.isValid() && FModel->canFetchMore(Parent))
    FModel->fetchMore(Parent);
  const int Count = FModel->rowCount(Parent);
  for (int Row = 0; Row < Count; ++Row) {
    const QModelIndex Node = FModel->index(Row, 0, Parent);
    // Most nodes of a large scene are closed and not yet shown: they keep no state, and the host
    // says whether they start expanded until they have one (the root's row always does).
    const void *NodeKey = Key(Node);
    auto Found = FStates.find(NodeKey);
    bool Expanded;
    if (Found != FStates.end() && Found->Initialized) {
      Expanded = Found->Expanded;
    } else {
      Expanded = !Parent.isValid() || (OnInitNodeExpanded && OnInitNodeExpanded(Node));
      if (Expanded) {
        // An entry may exist already without being initialized, for instance when SetNodeHeight
        // came before the first layout; its height is kept.
        Found = FStates.insert(NodeKey, Found == FStates.end() ? TNodeState() : *Found);
        Found->Initialized = true;
        Found->Expanded = true;
      }
    }
    const bool Measured = Found != FStates.end() && Found->Height >= 0;
    // A row without a known height takes the default one for now, so FTotalHeight is an estimate
    // until the rows are measured.
    const int Height = Measured ? Found->Height : DefaultNodeHeight;
    FRows.push_back({Node, Level, FTotalHeight, Height, Measured});
    FTotalHeight += Height;
    if (Expanded && FModel->hasChildren(Node))
      AddRows(Node, Level + 1);
  }
}

// Brings FRows up to date, and must run before FRows or FTotalHeight is read. FLayingOut turns
// away calls that come back in while the model is fetching.
void TRVLObjectsTimeLineTree::EnsureLayout() const {
  if (FLayoutValid || FLayingOut)
    return;
  FLayingOut = true;
  // A fetch during the walk changes the model: the walk then runs again over what is fetched.
  do {
    // Set before the walk and not after it, so that an Invalidate during the walk is still visible
    // to the loop condition. The loop ends with a pass that changed nothing: the first pass may
    // fetch a node's children, and the second then finds them there.
    FLayoutValid = true;
    // The former row count is a good guess for the new one and saves growing the list step by
    // step.
    const std::size_t Before = FRows.size();
    FRows.clear();
    FRows.reserve(Before);
    FRowOfKey.clear();
    FRowOfKeyValid = false;
    FTotalHeight = 0;
    if (FModel != nullptr)
      AddRows(QModelIndex(), 0);
  } while (!FLayoutValid);
  // The rows of a large scene would otherwise stay with the tree after File > New.
  if (FRows.capacity() > 2 * FRows.size())
    FRows.shrink_to_fit();
  FLayingOut = false;
}

// Gives the rows from First to Last their real heights and says whether a row changed size. The
// range is cut to the existing rows, so an empty tree or a range past the end does no harm to the
// list.
bool TRVLObjectsTimeLineTree::MeasureRows(int First, int Last) const {
  EnsureLayout();
  First = std::max(First, 0);
  Last = std::min(Last, static_cast<int>(FRows.size()) - 1);
  int Moved = -1;
  for (int I = First; I <= Last; ++I) {
    TRow &Row = FRows[static_cast<std::size_t>(I)];
    if (Row.Measured)
      continue;
    Row.Measured = true;
    TNodeState &Node_State = State(Row.Node);
    // A negative height means not yet known. The host is asked once and the answer is kept in the
    // node's state, so later layouts do not ask again; the minimum of 1 keeps rows from sharing a
    // top.
    if (Node_State.Height < 0)
      Node_State.Height =
          std::max(1, OnInitNodeHeight ? OnInitNodeHeight(Row.Node) : DefaultNodeHeight);
    if (Node_State.Height != Row.Height) {
      Row.Height = Node_State.Height;
      if (Moved < 0)
        Moved = I;
    }
  }
  if (Moved < 0)
    return false;
  // Rows above the first changed one keep their tops; those after it are shifted. With three rows
  // of 18 at 0, 18 and 36, a second row growing to 40 keeps its top at 18, moves the third to 58
  // and makes the total 76.
  int Top = FRows[static_cast<std::size_t>(Moved)].Top;
  for (std::size_t I = static_cast<std::size_t>(Moved); I < FRows.size(); ++I) {
    FRows[I].Top = Top;
    Top += FRows[I].Height;
  }
  FTotalHeight = Top;
  return true;
}

// Returns -1 for a node that has no row, be it invalid, from another model or inside a closed
// parent.
int TRVLObjectsTimeLineTree::RowOf(const QModelIndex &Node) const {
  if (!Node.isValid() || Node.model() != FModel)
    return -1;
  EnsureLayout();
  if (!FRowOfKeyValid) {
    // Made when first asked after a layout: painting and hit tests find rows by their tops.
    FRowOfKey.reserve(static_cast<qsizetype>(FRows.size()));
    for (std::size_t I = 0; I < FRows.size(); ++I)
      FRowOfKey.insert(Key(FRows[I].Node), static_cast<int>(I));
    FRowOfKeyValid = true;
  }
  // Rows are stored by their first column, so an index of another column is brought there before
  // comparing.
  const QModelIndex First = Node.siblingAtColumn(0);
  const auto It = FRowOfKey.constFind(Key(First));
  if (It != FRowOfKey.constEnd() && FRows[static_cast<std::size_t>(*It)].Node == First)
    return *It;
  // Nodes told apart by their place may share a key with a node elsewhere: look them up.
  for (std::size_t I = 0; I < FRows.size(); ++I)
    if (FRows[I].Node == First)
      return static_cast<int>(I);
  return -1;
}

// Maps a content coordinate to a row by binary search. With tops 0, 18 and 58, a ContentY of 18
// finds 58 as the first greater top, at index 2, and so gives row 1; 57 gives row 1 as well.
int TRVLObjectsTimeLineTree::RowAtY(int ContentY) const {
  EnsureLayout();
  if (ContentY < 0 || ContentY >= FTotalHeight)
    return -1;
  // The last row whose top is not below the point.
  const auto It = std::upper_bound(FRows.begin(), FRows.end(), ContentY,
                                   [](int Y, const TRow &Row) { return Y < Row.Top; });
  return static_cast<int>(It - FRows.begin()) - 1;
}

int TRVLObjectsTimeLineTree::RootNodeCount() const {
  return FModel == nullptr ? 0 : FModel->rowCount(QModelIndex());
}

int TRVLObjectsTimeLineTree::ShownRowCount() const {
  EnsureLayout();
  return static_cast<int>(FRows.size());
}

// Measures the whole list, so the sum is exact and not partly built from default heights; on a
// large tree this may ask the host about many nodes.
int TRVLObjectsTimeLineTree::ShownRowsHeight() const {
  EnsureLayout();
  MeasureRows(0, static_cast<int>(FRows.size()) - 1);
  return FTotalHeight;
}

void TRVLObjectsTimeLineTree::setCurrentIndex(const QModelIndex &Node) {
  const QModelIndex New = Node.isValid() ? Node.siblingAtColumn(0) : QModelIndex();
  const QModelIndex Old = FCurrent;
  if (New == Old)
    return;
  // Called while FCurrent still holds the old node; OnFocusChanged follows once the new one is in
  // place. An invalid node clears the current one by the same path.
  if (OnFocusChanging)
    OnFocusChanging(Old, New);
  FCurrent = New;
  viewport()->update();
  if (OnFocusChanged)
    OnFocusChanged(New);
}

bool TRVLObjectsTimeLineTree::isExpanded(const QModelIndex &Node) const {
  if (!Node.isValid())
    return false;
  // The layout comes first because it creates the states of nodes that start out expanded.
  EnsureLayout();
  const auto It = FStates.constFind(Key(Node.siblingAtColumn(0)));
  return It != FStates.constEnd() && It->Expanded;
}

void TRVLObjectsTimeLineTree::setExpanded(const QModelIndex &Node, bool Expanded) {
  if (Expanded)
    expand(Node);
  else
    collapse(Node);
}

void TRVLObjectsTimeLineTree::expand(const QModelIndex &Node) {
  if (!Node.isValid())
    return;
  // Read from the node's state, not from a layout: a closed window lays nothing out.
  const auto Known = FStates.constFind(Key(Node.siblingAtColumn(0)));
  if (Known != FStates.constEnd() && Known->Initialized && Known->Expanded)
    return;
  // A node not laid out yet is expanded from the start: the host is not asked any more.
  TNodeState &Node_State = State(Node.siblingAtColumn(0));
  Node_State.Initialized = true;
  Node_State.Expanded = true;
  Invalidate();
}

void TRVLObjectsTimeLineTree::collapse(const QModelIndex &Node) {
  if (!isExpanded(Node))
    return;
  // The host can refuse by returning false, and then nothing has changed yet. OnCollapsed comes
  // after the state is closed and the layout dropped.
  if (OnCollapsing && !OnCollapsing(Node))
    return;
  TNodeState &Node_State = State(Node.siblingAtColumn(0));
  Node_State.Initialized = true;
  Node_State.Expanded = false;
  Invalidate();
  if (OnCollapsed)
    OnCollapsed(Node);
}

void TRVLObjectsTimeLineTree::expandAll() {
  if (FModel == nullptr)
    return;
  // Every expansion lays the next level out, so the walk reaches the whole tree.
  for (int I = 0; I < ShownRowCount(); ++I) {
    const QModelIndex Node = FRows[static_cast<std::size_t>(I)].Node;
    if (FModel->hasChildren(Node))
      expand(Node);
  }
}

void TRVLObjectsTimeLineTree::collapseAll() {
  // Collected before the first collapse, since closing a node changes the rows being walked. Going
  // backwards closes children before their parents.
  std::vector<QModelIndex> Expanded;
  for (int I = 0; I < ShownRowCount(); ++I) {
    const QModelIndex Node = FRows[static_cast<std::size_t>(I)].Node;
    if (isExpanded(Node))
      Expanded.push_back(Node);
  }
  for (auto It = Expanded.rbegin(); It != Expanded.rend(); ++It)
    collapse(*It);
}

QModelIndex TRVLObjectsTimeLineTree::indexAbove(const QModelIndex &Node) const {
  const int Row = RowOf(Node);
  return Row > 0 ? FRows[static_cast<std::size_t>(Row - 1)].Node : QModelIndex();
}

QModelIndex TRVLObjectsTimeLineTree::indexBelow(const QModelIndex &Node) const {
  const int Row = RowOf(Node);
  // The test for Row >= 0 matters: a node without a row gives -1, and -1 + 1 would name the first
  // row.
  return Row >= 0 && Row + 1 < static_cast<int>(FRows.size())
             ? FRows[static_cast<std::size_t>(Row + 1)].Node
             : QModelIndex();
}

QRect TRVLObjectsTimeLineTree::visualRect(const QModelIndex &Node) const {
  const int Row = RowOf(Node);
  if (Row < 0)
    return QRect();
  // Measured first, so the rectangle has the real height. It is in viewport coordinates, spans all
  // columns and may lie outside the view.
  MeasureRows(Row, Row);
  const TRow &Shown = FRows[static_cast<std::size_t>(Row)];
  return QRect(ColumnLeft(0), Shown.Top - VerticalOffset(), ColumnLeft(ColumnCount) - ColumnLeft(0),
               Shown.Height);
}

QModelIndex TRVLObjectsTimeLineTree::indexAt(const QPoint &Point) const {
  return HitTest(Point).Node;
}

void TRVLObjectsTimeLineTree::scrollTo(const QModelIndex &Node, ScrollHint Hint) {
  const int Row = RowOf(Node);
  if (Row < 0)
    return;
  MeasureRows(Row, Row);
  // Measuring may have made the tree taller, and setValue below is limited to the range, so the
  // range is renewed first.
  UpdateScrollBars();
  const TRow &Shown = FRows[static_cast<std::size_t>(Row)];
  const int Height = viewport()->height();
  const int Offset = VerticalOffset();
  int Target = Offset;
  switch (Hint) {
  case EnsureVisible:
    // Scrolls as little as possible. In a view of 200, a row at 500 of height 18 lies below offset
    // 0, and min(500, 318) brings its bottom to the view's edge. A row taller than the view shows
    // its top instead: at 100, 50 high in a view of 30, min(100, 120) gives 100.
    if (Shown.Top < Offset)
      Target = Shown.Top;
    else if (Shown.Top + Shown.Height > Offset + Height)
      Target = std::min(Shown.Top, Shown.Top + Shown.Height - Height);
    break;
  case PositionAtTop:
    Target = Shown.Top;
    break;
  case PositionAtBottom:
    Target = Shown.Top + Shown.Height - Height;
    break;
  case PositionAtCenter:
    Target = Shown.Top + Shown.Height / 2 - Height / 2;
    break;
  }
  // Targets outside the range are cut by the scroll bar: the first row, 18 high, positioned at the
  // bottom of a view of 200 gives -182 and ends at 0.
  verticalScrollBar()->setValue(Target);
}

void TRVLObjectsTimeLineTree::update(const QModelIndex &Node) {
  const QRect Row = visualRect(Node);
  if (!Row.isEmpty())
    viewport()->update(QRect(0, Row.top(), viewport()->width(), Row.height()));
}

int TRVLObjectsTimeLineTree::NodeHeight(const QModelIndex &Node) const {
  if (!Node.isValid())
    return 0;
  EnsureLayout();
  const int Row = RowOf(Node);
  if (Row >= 0)
    MeasureRows(Row, Row);
  const auto It = FStates.constFind(Key(Node.siblingAtColumn(0)));
  // A node that has no row and was never given a height reports 0, which no known height can be.
  return It == FStates.constEnd() || It->Height < 0 ? 0 : It->Height;
}

void TRVLObjectsTimeLineTree::SetNodeHeight(const QModelIndex &Node, int Height) {
  if (!Node.isValid())
    return;
  Height = std::max(1, Height);
  // May come before the node is laid out. Initialized is left alone, so the host is still asked
  // whether the node starts expanded.
  TNodeState &Node_State = State(Node.siblingAtColumn(0));
  if (Node_State.Height == Height)
    return;
  Node_State.Height = Height;
  Invalidate();
}

// Counts the steps up to the root: a top node gives 0, its child 1, and an invalid index -1.
int TRVLObjectsTimeLineTree::NodeLevel(const QModelIndex &Node) const {
  int Level = -1;
  for (QModelIndex Walk = Node; Walk.isValid(); Walk = Walk.parent())
    ++Level;
  return Level;
}

// Repeats the arithmetic of PaintTreeColumn and has to stay in step with it. A node of level 1
// with both images starts its content at 2 * Indent + 2 * (ImageSize + 2) from the column's left
// edge.
int TRVLObjectsTimeLineTree::NodeContentLeft(const QModelIndex &Node) const {
  int Left = ColumnLeft(0) + (NodeLevel(Node) + 1) * Indent;
  if (OnGetImageIndex && OnGetImageIndex(Node, true) >= 0)
    Left += ImageSize + 2;
  if (OnGetImageIndex && OnGetImageIndex(Node, false) >= 0)
    Left += ImageSize + 2;
  return Left;
}

TRVLObjectsTimeLineTree::THitInfo TRVLObjectsTimeLineTree::HitTest(const QPoint &Point) const {
  THitInfo Hit;
  // Left edges belong to a column and right edges to the next one, so a point matches one column
  // at most and a column of width 0 is never hit.
  for (int Column = 0; Column < ColumnCount; ++Column)
    if (Point.x() >= ColumnLeft(Column) && Point.x() < ColumnLeft(Column + 1))
      Hit.Column = Column;
  const int Row = RowAtY(Point.y() + VerticalOffset());
  if (Row < 0)
    return Hit;
  const TRow &Shown = FRows[static_cast<std::size_t>(Row)];
  Hit.Node = Shown.Node;
  // The area that reacts is two pixels larger on each side than the button drawn, 13 by 13 instead
  // of 9 by 9.
  Hit.OnButton = Hit.Column == 0 && FModel->hasChildren(Shown.Node) &&
                 ButtonRect(Shown).adjusted(-2, -2, 2, 2).contains(Point);
  return Hit;
}

// ---------------------------------------------------------------------------------------------
// Columns and scrolling

int TRVLObjectsTimeLineTree::ColumnWidth(int Column) const {
  return Column >= 0 && Column < ColumnCount ? FColumnWidths[Column] : 0;
}

void TRVLObjectsTimeLineTree::SetColumnWidth(int Column, int Width) {
  if (Column < 0 || Column >= ColumnCount)
    return;
  Width = std::max(Width, 0);
  if (FColumnWidths[Column] == Width)
    return;
  FColumnWidths[Column] = Width;
  // The scroll range depends on the sum of the widths, so it is renewed before the repaints and
  // before the host hears of the new width.
  UpdateScrollBars();
  viewport()->update();
  FHeader->update();
  if (OnResize)
    OnResize();
}

// Gives viewport coordinates. With widths 100 and 50 and an offset of 30 the left edges are -30
// and 70; asking for ColumnCount gives 120, the right edge of the last column.
int TRVLObjectsTimeLineTree::ColumnLeft(int Column) const {
  int Left = -HorizontalOffset();
  for (int I = 0; I < Column && I < ColumnCount; ++I)
    Left += FColumnWidths[I];
  return Left;
}

int TRVLObjectsTimeLineTree::HorizontalOffset() const { return horizontalScrollBar()->value(); }
int TRVLObjectsTimeLineTree::VerticalOffset() const { return verticalScrollBar()->value(); }

void TRVLObjectsTimeLineTree::InvalidateHeaderColumn(int Column) {
  FHeader->update(QRect(ColumnLeft(Column), 0, ColumnWidth(Column), HeaderHeight()));
}

void TRVLObjectsTimeLineTree::UpdateScrollBars() {
  // A closed objects time line would lay out every row of a large scene on each change for
  // nobody: it does so when it shows.
  if (InHiddenWindow()) {
    // Remembered for showEvent, which does the skipped work when the tree appears.
    FScrollBarsStale = true;
    return;
  }
  FScrollBarsStale = false;
  EnsureLayout();
  int Width = 0;
  for (int Column : FColumnWidths)
    Width += Column;
  // The range is what does not fit: content of 500 in a view of 200 scrolls from 0 to 300, and
  // content that fits gives 0. A smaller range can lower the current value.
  horizontalScrollBar()->setRange(0, std::max(0, Width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, FTotalHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
}

void TRVLObjectsTimeLineTree::resizeEvent(QResizeEvent *Event) {
  QAbstractScrollArea::resizeEvent(Event);
  const QRect Area = viewport()->geometry();
  // The header has no layout of its own and is placed by hand, right above the viewport and as
  // wide as it.
  FHeader->setGeometry(Area.x(), Area.y() - HeaderHeight(), Area.width(), HeaderHeight());
  UpdateScrollBars();
  if (OnResize)
    OnResize();
}

void TRVLObjectsTimeLineTree::showEvent(QShowEvent *Event) {
  QAbstractScrollArea::showEvent(Event);
  if (FScrollBarsStale)
    UpdateScrollBars();
}

// The contents are repainted in full and not shifted. The header follows sideways scrolling alone,
// so a vertical step does not redraw it.
void TRVLObjectsTimeLineTree::scrollContentsBy(int DeltaX, int DeltaY) {
  viewport()->update();
  if (DeltaX != 0)
    FHeader->update();
  if (OnScroll)
    OnScroll(DeltaX, DeltaY);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TRVLObjectsTimeLineTree::PaintHeader(QPainter &Canvas, const QRect &Clip) {
  for (int Column = 0; Column < ColumnCount; ++Column) {
    const QRect Rect(ColumnLeft(Column), 0, FColumnWidths[Column], HeaderHeight());
    const QRect Visible = Rect & Clip;
    if (Visible.isEmpty())
      continue;
    // Saved and restored around the host's drawing, so that its pen or clip does not carry over to
    // the next column.
    Canvas.save();
    Canvas.setClipRect(Visible);
    if (OnHeaderDraw)
      OnHeaderDraw(Canvas, Rect, Visible, Column);
    Canvas.restore();
  }
  // The columns may end before the header does; the rest is filled in the button colour.
  const int End = ColumnLeft(ColumnCount);
  if (End < FHeader->width())
    Canvas.fillRect(QRect(End, 0, FHeader->width() - End, HeaderHeight()),
                    palette().color(QPalette::Button));
}

// Centres the button in the indent step of the row's own level: for level 2 that is two and a half
// indents from the column's left edge.
QRect TRVLObjectsTimeLineTree::ButtonRect(const TRow &Row) const {
  const int CentreX = ColumnLeft(0) + Row.Level * Indent + Indent / 2;
  const int CentreY = Row.Top - VerticalOffset() + Row.Height / 2;
  return QRect(CentreX - ButtonSize / 2, CentreY - ButtonSize / 2, ButtonSize, ButtonSize);
}

void TRVLObjectsTimeLineTree::PaintTreeColumn(QPainter &Canvas, const TRow &Row, const QRect &Cell,
                                              int RowIndex) {
  const int Left = ColumnLeft(0);
  const int MidY = Cell.top() + Row.Height / 2;
  // Tree lines: for every ancestor level whose node has a later sibling a line through the row,
  // and from the parent's line to this node.
  Canvas.setPen(QPen(TreeLineColor, 1, Qt::DotLine));
  // Walk and Level go up together, from the parent to the root, and Walk is the node whose line
  // stands at Level.
  QModelIndex Walk = Row.Node.parent();
  for (int Level = Row.Level - 1; Level >= 0 && Walk.isValid(); --Level, Walk = Walk.parent()) {
    const bool Later = Walk.row() + 1 < FModel->rowCount(Walk.parent());
    const int X = Left + Level * Indent + Indent / 2;
    // At the parent's level the line comes down from above and branches to this node. For the last
    // child it stops at the middle of the row, as no sibling follows below.
    if (Level == Row.Level - 1) {
      const bool LastChild = Row.Node.row() + 1 >= FModel->rowCount(Walk);
      Canvas.drawLine(X, Cell.top(), X, LastChild ? MidY : Cell.bottom());
      Canvas.drawLine(X, MidY, X + Indent / 2, MidY);
    } else if (Later) {
      Canvas.drawLine(X, Cell.top(), X, Cell.bottom());
    }
  }
  if (FModel->hasChildren(Row.Node)) {
    const QRect Button = ButtonRect(Row);
    Canvas.setPen(TreeLineColor);
    Canvas.fillRect(Button, palette().color(QPalette::Base));
    Canvas.drawRect(Button.adjusted(0, 0, -1, -1));
    Canvas.setPen(palette().color(QPalette::Text));
    const QPoint C = Button.center();
    Canvas.drawLine(C.x() - 2, C.y(), C.x() + 2, C.y());
    // The horizontal stroke alone reads as a minus; a closed node gets the vertical one too, which
    // makes a plus.
    const bool Expanded = State(Row.Node).Expanded;
    if (!Expanded)
      Canvas.drawLine(C.x(), C.y() - 2, C.x(), C.y() + 2);
  }
  (void)RowIndex;
  int X = Left + (Row.Level + 1) * Indent;
  const int ImageTop = MidY - ImageSize / 2;
  // The state image comes before the node's own. An image takes its width even when Images is
  // null, as NodeContentLeft also counts it.
  for (bool StateImage : {true, false}) {
    const int Image = OnGetImageIndex ? OnGetImageIndex(Row.Node, StateImage) : -1;
    if (Image < 0)
      continue;
    if (Images != nullptr)
      Images->Draw(Canvas, X, ImageTop, Image);
    X += ImageSize + 2;
  }
  if (OnDrawNode) {
    // QRect::right() is the last pixel inside, so 1 is added to get the width; a column narrower
    // than the images leaves an empty content area, never a negative one.
    const QRect Content(X, Cell.top(), std::max(0, Cell.right() + 1 - X), Cell.height());
    Canvas.save();
    Canvas.setClipRect(Cell);
    OnDrawNode(Canvas, Content, Row.Node, 0);
    Canvas.restore();
  }
}

void TRVLObjectsTimeLineTree::paintEvent(QPaintEvent *Event) {
  // Done before the offset is read below, since a tree that became shorter can lower the scroll
  // position.
  if (!FLayoutValid)
    UpdateScrollBars();
  QPainter Canvas(viewport());
  EnsureLayout();
  FPaintedRows = 0;
  const QRect Clip = Event->rect();
  const int Offset = VerticalOffset();
  // The rows in view get their own heights now; a row that grows pushes the ones below out of
  // view, so a few rounds settle which rows show.
  bool Moved = false;
  // Stops as soon as a round changes no height. A clip reaching past the last row gives Bottom =
  // -1, which is taken as the last row.
  for (int Round = 0; Round < 4; ++Round) {
    const int Top = RowAtY(std::max(0, Clip.top() + Offset));
    int Bottom = RowAtY(Clip.bottom() + Offset);
    if (Top < 0)
      break;
    if (Bottom < 0)
      Bottom = static_cast<int>(FRows.size()) - 1;
    if (!MeasureRows(Top, Bottom))
      break;
    Moved = true;
  }
  // Queued, so the ranges change after this paint has ended: a new range can move the scroll
  // position and ask for another repaint.
  if (Moved)
    QMetaObject::invokeMethod(
        this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
  // Looked up again, because the measuring may have moved the tops.
  int First = RowAtY(std::max(0, Clip.top() + Offset));
  if (First < 0 && Clip.top() + Offset < 0)
    First = 0;
  const int Bottom = Clip.bottom() + Offset;
  for (int I = std::max(First, 0); First >= 0 && I < static_cast<int>(FRows.size()); ++I) {
    const TRow &Row = FRows[static_cast<std::size_t>(I)];
    // The tops ascend, so nothing after this row can be in the clip either.
    if (Row.Top > Bottom)
      break;
    ++FPaintedRows;
    for (int Column = 0; Column < ColumnCount; ++Column) {
      const QRect Cell(ColumnLeft(Column), Row.Top - Offset, FColumnWidths[Column], Row.Height);
      // The callbacks get the whole cell for placing their contents, while the painter is clipped
      // to the part being repainted.
      const QRect Visible = Cell & Clip;
      if (Visible.isEmpty())
        continue;
      Canvas.save();
      Canvas.setClipRect(Visible);
      if (OnBeforeCellPaint)
        OnBeforeCellPaint(Canvas, Cell, Row.Node, Column);
      if (Column == 0)
        PaintTreeColumn(Canvas, Row, Cell, I);
      else if (OnDrawNode)
        OnDrawNode(Canvas, Cell, Row.Node, Column);
      Canvas.restore();
    }
    // The horizontal grid line under the row.
    Canvas.fillRect(QRect(ColumnLeft(0), Row.Top - Offset + Row.Height - 1,
                          ColumnLeft(ColumnCount) - ColumnLeft(0), 1),
                    GridColor);
  }
  // Full vertical grid lines at the columns' right edges.
  for (int Column = 1; Column <= ColumnCount; ++Column)
    Canvas.fillRect(QRect(ColumnLeft(Column) - 1, 0, 1, viewport()->height()), GridColor);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keyboard

void TRVLObjectsTimeLineTree::mousePressEvent(QMouseEvent *Event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint Point = Event->position().toPoint();
  const THitInfo Hit = HitTest(Point);
  // A left press on the button toggles the node and ends there: OnMouseDown is not called and the
  // current node stays.
  if (Hit.OnButton && Event->button() == Qt::LeftButton) {
    setExpanded(Hit.Node, !isExpanded(Hit.Node));
    return;
  }
  // A host that sets OnMouseDown takes over the choice of the current node; the tree chooses it
  // itself only without that handler.
  if (OnMouseDown) {
    OnMouseDown(Point, Event->button(), Event->modifiers());
    return;
  }
  if (Hit.Node.isValid())
    setCurrentIndex(Hit.Node);
}

void TRVLObjectsTimeLineTree::mouseMoveEvent(QMouseEvent *Event) {
  if (OnMouseMove)
    OnMouseMove(Event->position().toPoint(), Event->buttons(), Event->modifiers());
}

void TRVLObjectsTimeLineTree::mouseReleaseEvent(QMouseEvent *Event) {
  if (OnMouseUp)
    OnMouseUp(Event->position().toPoint(), Event->button(), Event->modifiers());
}

void TRVLObjectsTimeLineTree::mouseDoubleClickEvent(QMouseEvent *Event) {
  const QPoint Point = Event->position().toPoint();
  const THitInfo Hit = HitTest(Point);
  // Qt delivers the second press of a double click here and not to mousePressEvent, so the button
  // has toggled once and the second press on it is dropped.
  if (Hit.OnButton)
    return;
  if (OnDblClick)
    OnDblClick(Point, Event->button(), Event->modifiers());
}

void TRVLObjectsTimeLineTree::keyPressEvent(QKeyEvent *Event) {
  EnsureLayout();
  const QModelIndex Current = FCurrent;
  const int Row = RowOf(Current);
  const int Last = static_cast<int>(FRows.size()) - 1;
  const auto Focus = [this](int Index) {
    // Targets outside the list are ignored, so Up on the first row and Down on the last one leave
    // the current node in place.
    if (Index < 0 || Index >= static_cast<int>(FRows.size()))
      return;
    const QModelIndex Node = FRows[static_cast<std::size_t>(Index)].Node;
    setCurrentIndex(Node);
    scrollTo(Node);
  };
  switch (Event->key()) {
  case Qt::Key_Up:
    // Without a current row, both Up and Down begin at the first one.
    Focus(Row < 0 ? 0 : Row - 1);
    break;
  case Qt::Key_Down:
    Focus(Row < 0 ? 0 : Row + 1);
    break;
  case Qt::Key_Home:
    Focus(0);
    break;
  case Qt::Key_End:
    Focus(Last);
    break;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: {
    // A page is counted in rows of 18 pixels, the scroll bar's single step: a view of 360 moves by
    // 20 rows, a very low one still by 1.
    const int Step = std::max(1, viewport()->height() / 18);
    // From row 45 of 50, a step of 20 is held at 49. In an empty tree the limits become 0 and 0,
    // and Focus then ignores row 0.
    Focus(std::clamp(Row + (Event->key() == Qt::Key_PageUp ? -Step : Step), 0, std::max(0, Last)));
    break;
  }
  case Qt::Key_Left:
  case Qt::Key_Minus:
    // An open node with children closes; otherwise Left moves to the parent, while Minus does
    // nothing more.
    if (Current.isValid() && isExpanded(Current) && FModel->hasChildren(Current))
      collapse(Current);
    else if (Current.parent().isValid() && Event->key() == Qt::Key_Left)
      Focus(RowOf(Current.parent()));
    break;
  case Qt::Key_Right:
  case Qt::Key_Plus:
    if (Current.isValid())
      expand(Current);
    break;
  default:
    // Keys the tree does not use go to the base class, and the return skips accept so that its
    // decision about the event stands.
    QAbstractScrollArea::keyPressEvent(Event);
    return;
  }
  Event->accept();
}

void TRVLObjectsTimeLineTree::focusInEvent(QFocusEvent *Event) {
  QAbstractScrollArea::focusInEvent(Event);
  // Repainted here and in focusOutEvent, so that cells the host draws differently with and without
  // focus are renewed.
  viewport()->update();
  if (OnEnter)
    OnEnter();
}

void TRVLObjectsTimeLineTree::focusOutEvent(QFocusEvent *Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  viewport()->update();
}

} // namespace RVL
