/*
 * Presents the tree of opticals to Qt views through a parallel tree of nodes, made lazily from the
 * kernel. A branch gets its nodes when a view fetches it, when a caller asks for its children, or
 * bit by bit in a walk that stops at a deadline and resumes on the next call. Kernel data is read
 * by index while nodes are made, so an insertion or move must reach the kernel before the model is
 * told. Each edit restarts the walk, whose stack holds raw node pointers and row numbers.
 * Resetting the tree only sets old nodes aside, and they are freed later in timed portions.
 */
#include "Tavrel_Material_Editor/RVLMaterialTreeModel.h"

#include <QMimeData>

#include <algorithm>
#include <vector>

namespace RVL {

// Model indexes carry the node's address as internal pointer, so nodes live on the heap and keep
// their address when the owning vectors grow, are sorted or hand a node over. While Initialized is
// false, Children may already hold part of a branch the walk is making; those nodes must stay
// hidden from views.
struct TRVLMaterialTreeModel::TNode {
  TMaterialNodeData Data;
  TNode *Parent = nullptr;
  std::vector<std::unique_ptr<TNode>> Children;
  // Whether the children's nodes exist.
  bool Initialized = false;
  // Until then: the children counted, read when the node was made and raised by insertions.
  int PendingCount = 0;

  // The row is searched for and not stored, so insertions, moves and sorts have no row numbers to
  // update; the cost grows with the number of siblings. A node its parent does not hold gives -1.
  int Row() const {
    if (Parent == nullptr)
      return 0;
    for (std::size_t I = 0; I < Parent->Children.size(); ++I)
      if (Parent->Children[I].get() == this)
        return static_cast<int>(I);
    return -1;
  }
};

TRVLMaterialTreeModel::TRVLMaterialTreeModel(QObject *Owner)
    : QAbstractItemModel(Owner), FRoot(std::make_unique<TNode>()) {
  // The hidden root has no Interface, so it must count as initialized from the start: Fetch would
  // otherwise read children through a null pointer.
  FRoot->Initialized = true;
}

TRVLMaterialTreeModel::~TRVLMaterialTreeModel() = default;

std::unique_ptr<TRVLMaterialTreeModel::TNode> TRVLMaterialTreeModel::MakeNode(TNode *Parent,
                                                                              int Index) const {
  auto Node = std::make_unique<TNode>();
  // Top nodes are read through FAttributes, because the root carries no interface of its own. The
  // optical is dereferenced at once, so Index must name an existing child in the kernel.
  POptical *Optical = Parent == FRoot.get() ? FAttributes->Interface().Children(Index)
                                            : Parent->Data.Interface->Children(Index);
  Node->Data.Interface = &Optical->Interface();
  Node->Parent = Parent;
  Node->PendingCount = Node->Data.Interface->ChildCount();
  return Node;
}

int TRVLMaterialTreeModel::SetRoots(POptical *Attributes, bool Whole,
                                    std::chrono::steady_clock::time_point Until) {
  // The new generation tells a walk that is inside its callback that its stack is gone. The stack
  // and FHalfMade point into the old nodes and are dropped before those are.
  ++FWalkGeneration;
  FWalk.clear();
  FHalfMade = nullptr;
  beginResetModel();
  Discard(FRoot->Children);
  FAttributes = Attributes;
  int Made = 0;
  if (Attributes != nullptr) {
    const int Count = Attributes->Interface().ChildCount();
    for (int I = 0; I < Count; ++I) {
      FRoot->Children.push_back(MakeNode(FRoot.get(), I));
      ++Made;
    }
    // Inside the reset no view has seen a node yet: what is made now is made quietly.
    if (Whole)
      InitializeSomeUntil(Until, nullptr);
  }
  // If the deadline cut the walk short, its stack is kept and the next InitializeSomeUntil goes on
  // from there. The returned count covers the top nodes only.
  endResetModel();
  return Made;
}

// Only for nodes that no view knows yet, as no rows are announced. The result counts all
// descendants: two children, one of them with three leaves, give 1 + (1 + 3) = 5.
int TRVLMaterialTreeModel::BuildQuietly(TNode *Node) {
  Node->Initialized = true;
  const int Count = Node->PendingCount;
  Node->PendingCount = 0;
  int Made = 0;
  for (int I = 0; I < Count; ++I) {
    Node->Children.push_back(MakeNode(Node, I));
    Made += 1 + BuildQuietly(Node->Children.back().get());
  }
  return Made;
}

void TRVLMaterialTreeModel::Clear() {
  ++FWalkGeneration;
  FWalk.clear();
  FHalfMade = nullptr;
  beginResetModel();
  Discard(FRoot->Children);
  FAttributes = nullptr;
  endResetModel();
}

// Only ownership moves here, so a reset does not wait for a large tree to be destroyed.
void TRVLMaterialTreeModel::Discard(std::vector<std::unique_ptr<TNode>> &Nodes) {
  for (std::unique_ptr<TNode> &Node : Nodes)
    FDiscarded.push_back(std::move(Node));
  Nodes.clear();
}

bool TRVLMaterialTreeModel::DiscardSomeUntil(std::chrono::steady_clock::time_point Deadline) {
  int Steps = 0;
  while (!FDiscarded.empty()) {
    // The clock is read at every 1024th step only, so even a deadline already past lets 1023 nodes
    // go and repeated calls are sure to finish. False means that nodes are left.
    if ((++Steps & 1023) == 0 && std::chrono::steady_clock::now() >= Deadline)
      return false;
    // A node goes once its children wait in its place: no walk down a deep tree.
    std::unique_ptr<TNode> Node = std::move(FDiscarded.back());
    FDiscarded.pop_back();
    Discard(Node->Children);
  }
  FDiscarded.shrink_to_fit();
  return true;
}

// An invalid index stands for the hidden root, as is usual in Qt. Methods that must not act on the
// root therefore test isValid before coming here.
TRVLMaterialTreeModel::TNode *TRVLMaterialTreeModel::NodeOf(const QModelIndex &Index) const {
  if (!Index.isValid())
    return FRoot.get();
  return static_cast<TNode *>(Index.internalPointer());
}

QModelIndex TRVLMaterialTreeModel::IndexOf(TNode *Node) const {
  if (Node == nullptr || Node == FRoot.get())
    return QModelIndex();
  return createIndex(Node->Row(), 0, Node);
}

TMaterialNodeData *TRVLMaterialTreeModel::NodeData(const QModelIndex &Node) const {
  return Node.isValid() ? &NodeOf(Node)->Data : nullptr;
}

POptical *TRVLMaterialTreeModel::OpticalOf(const QModelIndex &Node) const {
  TMaterialNodeData *Data = NodeData(Node);
  return Data == nullptr || Data->Interface == nullptr ? nullptr : Data->Interface->Optical();
}

QModelIndex TRVLMaterialTreeModel::RootNode(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FRoot->Children.size()))
    return QModelIndex();
  return IndexOf(FRoot->Children[static_cast<std::size_t>(Index)].get());
}

void TRVLMaterialTreeModel::Fetch(TNode *Node, const QModelIndex &Index) {
  if (Node->Initialized)
    return;
  // Children a walk made so far are no view's yet: they are made again, whole.
  Node->Children.clear();
  // Set before the rows are announced: canFetchMore then says no, so a view reacting to the
  // insertion cannot start a second fetch.
  Node->Initialized = true;
  // The count is read afresh from the kernel, since PendingCount is only an estimate kept for
  // display until now.
  const int Count = Node->Data.Interface->ChildCount();
  Node->PendingCount = 0;
  // An empty branch must leave here, because the announcement below would otherwise name -1 as its
  // last row.
  if (Count <= 0)
    return;
  // The new rows come complete, so that no view reacting to their insertion finds a branch
  // still to be made (and makes it while this insertion is being announced).
  std::vector<std::unique_ptr<TNode>> Made;
  for (int I = 0; I < Count; ++I) {
    Made.push_back(MakeNode(Node, I));
    BuildQuietly(Made.back().get());
  }
  beginInsertRows(Index, 0, Count - 1);
  for (auto &Child : Made)
    Node->Children.push_back(std::move(Child));
  endInsertRows();
}

void TRVLMaterialTreeModel::InitChildren(const QModelIndex &Node) {
  if (Node.isValid())
    Fetch(NodeOf(Node), Node);
}

bool TRVLMaterialTreeModel::ChildrenInitialized(const QModelIndex &Node) const {
  return NodeOf(Node)->Initialized;
}

QModelIndex TRVLMaterialTreeModel::ChildNode(const QModelIndex &Node, int Index) {
  InitChildren(Node);
  TNode *Parent = NodeOf(Node);
  if (Index < 0 || Index >= static_cast<int>(Parent->Children.size()))
    return QModelIndex();
  return IndexOf(Parent->Children[static_cast<std::size_t>(Index)].get());
}

int TRVLMaterialTreeModel::Subtree(TNode *Node, const QModelIndex &Index) {
  Fetch(Node, Index);
  int Count = 0;
  for (std::size_t I = 0; I < Node->Children.size(); ++I) {
    TNode *Child = Node->Children[I].get();
    Count += 1 + Subtree(Child, createIndex(static_cast<int>(I), 0, Child));
  }
  return Count;
}

void TRVLMaterialTreeModel::RestartWalk() {
  // Every edit calls this first, since it may shift the rows or remove the nodes the stack refers
  // to. Starting again from the root is cheap, as finished branches are not made anew.
  ++FWalkGeneration;
  // A half-made branch was read against the kernel's earlier children and is dropped. If Fetch has
  // completed it meanwhile, its nodes are in use by views and stay.
  if (FHalfMade != nullptr && !FHalfMade->Initialized)
    FHalfMade->Children.clear();
  FHalfMade = nullptr;
  // An empty stack means that no walk is under way, and none is begun here.
  if (!FWalk.empty())
    FWalk.assign(1, {FRoot.get(), 0});
}

bool TRVLMaterialTreeModel::InitializeSomeUntil(
    std::chrono::steady_clock::time_point Deadline,
    const std::function<void(const QModelIndex &Node)> &Made) {
  // The stack holds a node and the next row to visit in it, so the walk goes depth first without
  // recursion. An empty stack begins a new walk, also after a finished one.
  if (FWalk.empty())
    FWalk.assign(1, {FRoot.get(), 0});
  int Steps = 0;
  while (!FWalk.empty()) {
    if ((++Steps & 255) == 0 && std::chrono::steady_clock::now() >= Deadline)
      return false;
    TNode *Parent = FWalk.back().first;
    // The row is advanced before its node is handled; a branch cut off by the deadline takes the
    // step back below, so that the next call returns to the same node.
    const std::size_t Row = FWalk.back().second++;
    if (Row >= Parent->Children.size()) {
      FWalk.pop_back();
      continue;
    }
    TNode *Node = Parent->Children[Row].get();
    if (!Node->Initialized) {
      // A branch of hundreds of thousands of children is made over several parts; until the last
      // is made it reads as never opened.
      const int Count = Node->Data.Interface->ChildCount();
      Node->Children.reserve(static_cast<std::size_t>(std::max(Count, 0)));
      while (static_cast<int>(Node->Children.size()) < Count) {
        if ((++Steps & 255) == 0 && std::chrono::steady_clock::now() >= Deadline) {
          --FWalk.back().second;
          FHalfMade = Node;
          return false;
        }
        // The next child's index is the number already made, so an interrupted branch continues
        // where it stopped.
        Node->Children.push_back(MakeNode(Node, static_cast<int>(Node->Children.size())));
      }
      Node->Initialized = true;
      Node->PendingCount = 0;
      FHalfMade = nullptr;
      if (Made) {
        // The callback may edit or reset the tree and so destroy Node. The generation is compared
        // before Node is touched again.
        const unsigned Generation = FWalkGeneration;
        Made(createIndex(static_cast<int>(Row), 0, Node));
        // What Made did changed the tree: the walk has started over.
        if (Generation != FWalkGeneration)
          continue;
      }
    }
    FWalk.push_back({Node, 0});
  }
  return true;
}

int TRVLMaterialTreeModel::InitializeAll() { return Subtree(FRoot.get(), QModelIndex()); }

void TRVLMaterialTreeModel::InitializeSubtree(const QModelIndex &Node) {
  if (Node.isValid())
    Subtree(NodeOf(Node), Node);
}

QModelIndex TRVLMaterialTreeModel::InsertNodeAt(const QModelIndex &Parent, int Index) {
  RestartWalk();
  if (!Parent.isValid())
    return QModelIndex();
  TNode *Node = NodeOf(Parent);
  if (!Node->Initialized) {
    // Making the children reads the new one with its siblings.
    Fetch(Node, Parent);
    return ChildNode(Parent, std::clamp(Index, 0, static_cast<int>(Node->Children.size()) - 1));
  }
  // The size itself is a valid row here, for appending: with three children an Index of 9 becomes
  // 3. In the branch above the new node already exists, so the last row is the limit.
  const int Row = std::clamp(Index, 0, static_cast<int>(Node->Children.size()));
  std::unique_ptr<TNode> Child = MakeNode(Node, Row);
  BuildQuietly(Child.get());
  // The plain pointer stays good after ownership passes to the vector, and finds the row for the
  // result.
  TNode *Made = Child.get();
  beginInsertRows(Parent, Row, Row);
  Node->Children.insert(Node->Children.begin() + Row, std::move(Child));
  endInsertRows();
  return IndexOf(Made);
}

void TRVLMaterialTreeModel::DeleteNode(const QModelIndex &Node) {
  RestartWalk();
  if (!Node.isValid())
    return;
  TNode *Removed = NodeOf(Node);
  TNode *Parent = Removed->Parent;
  const int Row = Removed->Row();
  beginRemoveRows(IndexOf(Parent), Row, Row);
  Parent->Children.erase(Parent->Children.begin() + Row);
  endRemoveRows();
}

QModelIndex TRVLMaterialTreeModel::MoveNode(const QModelIndex &Node, const QModelIndex &NewParent,
                                            int Row) {
  RestartWalk();
  if (!Node.isValid() || !NewParent.isValid())
    return QModelIndex();
  if (!NodeOf(NewParent)->Initialized) {
    // The kernel already holds the optical there: making the branch's children reads it.
    const QPersistentModelIndex Target(NewParent);
    // Removing the node can shift NewParent's own row, which is why the target is held as a
    // persistent index.
    DeleteNode(Node);
    InitChildren(Target);
    return ChildNode(Target, Row);
  }
  TNode *Moved = NodeOf(Node);
  TNode *From = Moved->Parent;
  TNode *To = NodeOf(NewParent);
  const int OldRow = Moved->Row();
  // Row counts places as they are once the node has left. With four siblings, moving row 1 to row
  // 3 gives Count 3 and NewRow 3, while Qt is told destination 4.
  const int Count = static_cast<int>(To->Children.size()) - (From == To ? 1 : 0);
  const int NewRow = std::clamp(Row, 0, Count);
  if (From == To && NewRow == OldRow)
    return Node;
  // Qt counts the destination among the rows before the move.
  const int Destination = From == To && NewRow > OldRow ? NewRow + 1 : NewRow;
  // Qt refuses a move it holds invalid, such as one into the node's own branch; nothing has been
  // changed by then.
  if (!beginMoveRows(IndexOf(From), OldRow, OldRow, NewParent, Destination))
    return Node;
  // Ownership is taken out before the erase, so the node survives and the indexes pointing to it
  // keep their target.
  std::unique_ptr<TNode> Holder = std::move(From->Children[static_cast<std::size_t>(OldRow)]);
  From->Children.erase(From->Children.begin() + OldRow);
  Holder->Parent = To;
  To->Children.insert(To->Children.begin() + NewRow, std::move(Holder));
  endMoveRows();
  return IndexOf(Moved);
}

void TRVLMaterialTreeModel::SortChildren(
    const QModelIndex &Node,
    const std::function<int(POptical::PInterface *, POptical::PInterface *)> &Compare,
    bool Ascending) {
  RestartWalk();
  if (!Node.isValid())
    return;
  InitChildren(Node);
  TNode *Parent = NodeOf(Node);
  emit layoutAboutToBeChanged({QPersistentModelIndex(Node)});
  // The list is taken after the signal, because views may create persistent indexes in answer to
  // it, and before the sort, while the old rows still hold.
  const QModelIndexList Before = persistentIndexList();
  std::vector<TNode *> OldOrder;
  for (auto &Child : Parent->Children)
    OldOrder.push_back(Child.get());
  // Descending order tests for > 0 and does not reverse the result, so equal children keep their
  // relative order in both directions. Only nodes are rearranged, not the kernel's opticals.
  std::stable_sort(Parent->Children.begin(), Parent->Children.end(),
                   [&](const std::unique_ptr<TNode> &a, const std::unique_ptr<TNode> &b) {
                     const int Order = Compare(a->Data.Interface, b->Data.Interface);
                     return Ascending ? Order < 0 : Order > 0;
                   });
  QModelIndexList From, To;
  for (const QModelIndex &Old : Before) {
    auto *Kept = static_cast<TNode *>(Old.internalPointer());
    // Only direct children change rows; an index deeper down keeps its row and its pointer.
    if (Kept != nullptr && Kept->Parent == Parent) {
      From.push_back(Old);
      To.push_back(createIndex(Kept->Row(), Old.column(), Kept));
    }
  }
  changePersistentIndexList(From, To);
  emit layoutChanged({QPersistentModelIndex(Node)});
}

void TRVLMaterialTreeModel::RaiseChildCount(const QModelIndex &Node) {
  RestartWalk();
  if (!Node.isValid())
    return;
  TNode *Parent = NodeOf(Node);
  // An initialized branch counts its real nodes, so a raised number would have no effect. For an
  // unopened one, going from 0 to 1 makes hasChildren true and lets a view fetch it.
  if (Parent->Initialized)
    return;
  ++Parent->PendingCount;
  emit dataChanged(Node, Node);
}

int TRVLMaterialTreeModel::ChildCount(const QModelIndex &Node) const {
  TNode *Parent = NodeOf(Node);
  return Parent->Initialized ? static_cast<int>(Parent->Children.size()) : Parent->PendingCount;
}

void TRVLMaterialTreeModel::InvalidateNode(const QModelIndex &Node) {
  if (Node.isValid())
    emit dataChanged(Node, Node);
}

QModelIndex TRVLMaterialTreeModel::index(int Row, int Column, const QModelIndex &Parent) const {
  if (Column != 0 || Row < 0)
    return QModelIndex();
  TNode *Node = NodeOf(Parent);
  // Nodes of an unfinished branch are withheld here, in agreement with rowCount; asking for an
  // index never makes children.
  if (!Node->Initialized || Row >= static_cast<int>(Node->Children.size()))
    return QModelIndex();
  return createIndex(Row, 0, Node->Children[static_cast<std::size_t>(Row)].get());
}

QModelIndex TRVLMaterialTreeModel::parent(const QModelIndex &Child) const {
  if (!Child.isValid())
    return QModelIndex();
  return IndexOf(NodeOf(Child)->Parent);
}

int TRVLMaterialTreeModel::rowCount(const QModelIndex &Parent) const {
  if (Parent.isValid() && Parent.column() != 0)
    return 0;
  const TNode *Node = NodeOf(Parent);
  // Only finished rows are reported, while hasChildren goes by the pending count too. A view can
  // thus offer to expand a branch with no rows yet and then call fetchMore.
  return Node->Initialized ? static_cast<int>(Node->Children.size()) : 0;
}

int TRVLMaterialTreeModel::columnCount(const QModelIndex &) const { return 1; }

bool TRVLMaterialTreeModel::hasChildren(const QModelIndex &Parent) const {
  if (Parent.isValid() && Parent.column() != 0)
    return false;
  return ChildCount(Parent) > 0;
}

bool TRVLMaterialTreeModel::canFetchMore(const QModelIndex &Parent) const {
  if (!Parent.isValid())
    return false;
  TNode *Node = NodeOf(Parent);
  return !Node->Initialized && Node->PendingCount > 0;
}

void TRVLMaterialTreeModel::fetchMore(const QModelIndex &Parent) {
  if (Parent.isValid())
    Fetch(NodeOf(Parent), Parent);
}

QVariant TRVLMaterialTreeModel::data(const QModelIndex &Index, int Role) const {
  TMaterialNodeData *Data = NodeData(Index);
  if (Data == nullptr || Data->Interface == nullptr)
    return QVariant();
  switch (Role) {
  case Qt::DisplayRole:
    return QString::fromStdString(Data->Interface->Caption());
  case InterfaceRole:
    // The pointer travels as void *, so a reader must take it out as void * and cast it back to
    // exactly POptical::PInterface *.
    return QVariant::fromValue(static_cast<void *>(Data->Interface));
  default:
    return QVariant();
  }
}

Qt::ItemFlags TRVLMaterialTreeModel::flags(const QModelIndex &Index) const {
  if (!Index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TRVLMaterialTreeModel::mimeTypes() const {
  return {QStringLiteral("application/x-tavrel3d-material-node")};
}

QMimeData *TRVLMaterialTreeModel::mimeData(const QModelIndexList &) const {
  auto *Data = new QMimeData;
  // The payload is empty and the indexes are ignored: the format name only marks the drag as one
  // of material nodes, and the receiver must know the dragged node by other means. The caller
  // takes ownership of the object, as Qt expects.
  Data->setData(QStringLiteral("application/x-tavrel3d-material-node"), QByteArray());
  return Data;
}

} // namespace RVL
