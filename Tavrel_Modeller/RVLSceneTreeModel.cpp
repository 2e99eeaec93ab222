/*
 * Presents the kernel's object tree to Qt's item views through nodes that are made only when their
 * parent is first opened. Each model index carries a node's address, so nodes live in fixed blocks
 * and are recycled through a free list instead of being moved or deleted one by one. A hidden root
 * without kernel data holds the scene's node as its single child and stands for the invalid index.
 * The node tree does not follow the kernel by itself: InsertChild, RemoveNode and MoveNode repeat
 * each edit on the nodes and announce it to the views.
 */
#include "Tavrel_Modeller/RVLSceneTreeModel.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QIcon>

#include <algorithm>

namespace RVL {

const char *const TRVLSceneTreeModel::MimeType = "application/x-tavrel3d-scene-tree-node";

struct TRVLSceneTreeModel::TNode {
  // Borrowed from the kernel; null in the hidden root and in nodes on the free list.
  PObject::PInterface *Data = nullptr;
  TNode *Parent = nullptr;
  // Owned by the model's blocks, not by the parent.
  std::vector<TNode *> Children;
  // Whether the children's nodes exist; until then hasChildren asks the kernel.
  bool Initialized = false;
  // Marked by an insertion into a node whose children were never made.
  bool MarkedWithChildren = false;

  // The row where the node was last found. An edit moves its siblings by a row or a few, so
  // the search starts there and widens to both sides: asking a node of a large scene for its
  // row, as every parent() and every step through the tree does, costs no walk over the rows
  // before it.
  mutable std::size_t RowHint = 0;

  // Returns -1 when the parent does not list the node. With 8 siblings and a hint of 5 the rows
  // are tried in the order 5, 6, 4, 7, 3, 2, 1, 0.
  int Row() const {
    if (Parent == nullptr)
      return 0;
    const std::vector<TNode *> &Siblings = Parent->Children;
    const std::size_t Count = Siblings.size();
    if (Count == 0)
      return -1;
    // The siblings may have become fewer since the hint was stored, so it is cut to the last row.
    const std::size_t Start = std::min(RowHint, Count - 1);
    for (std::size_t Step = 0; Step <= Start || Start + Step < Count; ++Step) {
      if (Start + Step < Count && Siblings[Start + Step] == this)
        return Found(Start + Step);
      if (Step != 0 && Step <= Start && Siblings[Start - Step] == this)
        return Found(Start - Step);
    }
    return -1;
  }

private:
  int Found(std::size_t At) const {
    RowHint = At;
    return static_cast<int>(At);
  }
};

TRVLSceneTreeModel::TRVLSceneTreeModel(QObject *Owner)
    : QAbstractItemModel(Owner), FRoot(std::make_unique<TNode>()) {
  // The hidden root has no kernel children to fetch; SetScene fills it directly.
  FRoot->Initialized = true;
}

TRVLSceneTreeModel::~TRVLSceneTreeModel() = default;

// Every index handed out earlier becomes invalid. The child list and the free list point into the
// blocks, so they have to be emptied along with them, all between the begin and end of the reset.
void TRVLSceneTreeModel::SetScene(PScene *Scene) {
  beginResetModel();
  FRoot->Children.clear();
  FBlocks.clear();
  FBlockUsed = 0;
  FFreeNodes.clear();
  FScene = Scene;
  if (Scene != nullptr) {
    TNode *Node = NewNode(FRoot.get(), 0);
    // NewNode takes no data for children of the hidden root, so the scene's is set by hand.
    Node->Data = &Scene->Interface();
    FRoot->Children.push_back(Node);
  }
  endResetModel();
}

// Takes a recycled node first, else the next unused one of the last block. Below the hidden root
// it reads the kernel child at Row, so the kernel must already hold the new child at that place.
TRVLSceneTreeModel::TNode *TRVLSceneTreeModel::NewNode(TNode *Parent, std::size_t Row) {
  TNode *Node = nullptr;
  if (!FFreeNodes.empty()) {
    Node = FFreeNodes.back();
    FFreeNodes.pop_back();
  } else {
    if (FBlocks.empty() || FBlockUsed == NodesPerBlock) {
      // A block never grows, so the addresses inside model indexes stay valid when more nodes are
      // made.
      FBlocks.push_back(std::make_unique<TNode[]>(NodesPerBlock));
      FBlockUsed = 0;
    }
    Node = &FBlocks.back()[FBlockUsed++];
  }
  Node->Parent = Parent;
  Node->RowHint = Row;
  if (Parent != nullptr && Parent->Data != nullptr && Parent != FRoot.get())
    Node->Data = &Parent->Data->Children(static_cast<int>(Row))->Interface();
  return Node;
}

// Returns a node and all its descendants to the free list, with an explicit stack instead of
// recursion. Only nodes are recycled; the kernel objects are not touched.
void TRVLSceneTreeModel::FreeSubtree(TNode *Node) {
  std::vector<TNode *> Pending{Node};
  while (!Pending.empty()) {
    TNode *Freed = Pending.back();
    Pending.pop_back();
    Pending.insert(Pending.end(), Freed->Children.begin(), Freed->Children.end());
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<TNode *>().swap(Freed->Children);
    Freed->Data = nullptr;
    Freed->Parent = nullptr;
    Freed->Initialized = false;
    Freed->MarkedWithChildren = false;
    FFreeNodes.push_back(Freed);
  }
}

// Never returns null for an invalid index but the hidden root, so callers that need a real object
// test the index first.
TRVLSceneTreeModel::TNode *TRVLSceneTreeModel::NodeOf(const QModelIndex &Index) const {
  if (!Index.isValid())
    return FRoot.get();
  return static_cast<TNode *>(Index.internalPointer());
}

// The hidden root maps to the invalid index, as Qt expects for the parent of a top-level row.
QModelIndex TRVLSceneTreeModel::IndexOf(TNode *Node) const {
  if (Node == nullptr || Node == FRoot.get())
    return QModelIndex();
  return createIndex(Node->Row(), 0, Node);
}

PObject *TRVLSceneTreeModel::ItemOf(const QModelIndex &Index) const {
  if (!Index.isValid())
    return nullptr;
  TNode *Node = NodeOf(Index);
  return Node->Data == nullptr ? nullptr : static_cast<PObject *>(Node->Data->Owner());
}

QModelIndex TRVLSceneTreeModel::RootNode() const {
  return FRoot->Children.empty() ? QModelIndex() : IndexOf(FRoot->Children.front());
}

void TRVLSceneTreeModel::Fetch(TNode *Node, const QModelIndex &Index) {
  if (Node->Initialized)
    return;
  // Set before the rows are announced, so a view that asks again from within the signals does not
  // start a second fetch.
  Node->Initialized = true;
  Node->MarkedWithChildren = false;
  const int Count = Node->Data == nullptr ? 0 : Node->Data->ChildCount();
  // An empty node counts as opened from now on, but no insertion is announced, since there is no
  // row range to name.
  if (Count <= 0)
    return;
  beginInsertRows(Index, 0, Count - 1);
  Node->Children.reserve(static_cast<std::size_t>(Count));
  for (int I = 0; I < Count; ++I)
    Node->Children.push_back(NewNode(Node, static_cast<std::size_t>(I)));
  endInsertRows();
}

void TRVLSceneTreeModel::InitChildren(const QModelIndex &Node) { Fetch(NodeOf(Node), Node); }

bool TRVLSceneTreeModel::ChildrenInitialized(const QModelIndex &Node) const {
  return NodeOf(Node)->Initialized;
}

QModelIndex TRVLSceneTreeModel::ChildNode(const QModelIndex &Node, int Index) {
  if (!Node.isValid())
    return QModelIndex();
  InitChildren(Node);
  TNode *Parent = NodeOf(Node);
  if (Index < 0 || Index >= static_cast<int>(Parent->Children.size()))
    return QModelIndex();
  return IndexOf(Parent->Children[static_cast<std::size_t>(Index)]);
}

// Steps through the tree in depth-first order, parent before children, and opens each node on the
// way. For a scene with A, its child A1, and B, the steps give scene, A, A1, B and then the
// invalid index.
QModelIndex TRVLSceneTreeModel::NextNode(const QModelIndex &Node) {
  if (!Node.isValid())
    return QModelIndex();
  InitChildren(Node);
  TNode *Current = NodeOf(Node);
  if (!Current->Children.empty())
    return IndexOf(Current->Children.front());
  while (Current != nullptr && Current != FRoot.get()) {
    TNode *Parent = Current->Parent;
    const std::size_t Row = static_cast<std::size_t>(Current->Row());
    // The scene's node is never given a sibling, so the climb ends there.
    if (Parent != FRoot.get() && Row + 1 < Parent->Children.size())
      return IndexOf(Parent->Children[Row + 1]);
    Current = Parent;
  }
  return QModelIndex();
}

// Call it after the kernel has inserted the child, with the child's kernel position as Index. An
// invalid result does not mean failure: the node may be unopened or already complete.
QModelIndex TRVLSceneTreeModel::InsertChild(const QModelIndex &Parent, int Index) {
  TNode *Node = NodeOf(Parent);
  if (!Parent.isValid() || Node->Data == nullptr)
    return QModelIndex();
  if (!Node->Initialized) {
    // The new child's node is made, with its siblings', when the node is first opened.
    Node->MarkedWithChildren = true;
    // No row exists to announce yet, so the views are told that the parent itself changed.
    emit dataChanged(Parent, Parent);
    return QModelIndex();
  }
  const int KernelCount = Node->Data->ChildCount();
  // As many nodes as kernel children means that the new child already has its node, and a second
  // one would be a duplicate.
  if (static_cast<int>(Node->Children.size()) >= KernelCount)
    return QModelIndex();
  const int Row = std::clamp(Index, 0, static_cast<int>(Node->Children.size()));
  beginInsertRows(Parent, Row, Row);
  TNode *Made = NewNode(Node, static_cast<std::size_t>(Row));
  Node->Children.insert(Node->Children.begin() + Row, Made);
  endInsertRows();
  return IndexOf(Made);
}

// Drops the node and everything below it, after which indexes to them must not be used.
void TRVLSceneTreeModel::RemoveNode(const QModelIndex &Node) {
  if (!Node.isValid())
    return;
  TNode *Removed = NodeOf(Node);
  TNode *Parent = Removed->Parent;
  const int Row = Removed->Row();
  beginRemoveRows(IndexOf(Parent), Row, Row);
  // The parent has to let go of the node before it is recycled, or its list would point to a node
  // that can soon stand for another object.
  Parent->Children.erase(Parent->Children.begin() + Row);
  FreeSubtree(Removed);
  endRemoveRows();
}

// Row is the place the node has after the move, the same counting as in TRVLObjectDrop::Position.
QModelIndex TRVLSceneTreeModel::MoveNode(const QModelIndex &Node, const QModelIndex &NewParent,
                                         int Row) {
  if (!Node.isValid() || !NewParent.isValid())
    return QModelIndex();
  // An unopened parent is filled from the kernel's present children, so the moved object must not
  // be among them yet, or it would get a second node.
  InitChildren(NewParent);
  TNode *Moved = NodeOf(Node);
  TNode *From = Moved->Parent;
  TNode *To = NodeOf(NewParent);
  const int OldRow = Moved->Row();
  const int Count = static_cast<int>(To->Children.size()) - (From == To ? 1 : 0);
  // Within one parent the moved node does not count itself. With A B C D, moving A to row 2 allows
  // 0 to 3, keeps 2 and passes Qt the destination 3; erasing A and inserting at 2 gives B C A D.
  const int NewRow = std::clamp(Row, 0, Count);
  if (From == To && NewRow == OldRow)
    return Node;
  // Qt counts the destination among the rows before the move.
  const int Destination = From == To && NewRow > OldRow ? NewRow + 1 : NewRow;
  // Qt refuses a move of a node into its own subtree; nothing has been changed at that point.
  if (!beginMoveRows(IndexOf(From), OldRow, OldRow, NewParent, Destination))
    return Node;
  From->Children.erase(From->Children.begin() + OldRow);
  // The node keeps its address and its children, so an opened subtree moves along without being
  // fetched again.
  Moved->Parent = To;
  Moved->RowHint = static_cast<std::size_t>(NewRow);
  To->Children.insert(To->Children.begin() + NewRow, Moved);
  endMoveRows();
  return IndexOf(Moved);
}

void TRVLSceneTreeModel::InvalidateNode(const QModelIndex &Node) {
  if (Node.isValid())
    emit dataChanged(Node, Node);
}

// An object with a target shows both captions: "Light" aimed at "Box" reads "Light [Box]".
std::string TRVLSceneTreeModel::NodeText(PObject *Item) {
  if (Item == nullptr)
    return std::string();
  std::string Text = Item->Interface().Caption();
  if (PModel *Target = Item->Interface().Target())
    Text += " [" + Target->Interface().Caption() + "]";
  return Text;
}

// Children of an unopened node have no index until fetchMore or InitChildren has made their nodes.
QModelIndex TRVLSceneTreeModel::index(int Row, int Column, const QModelIndex &Parent) const {
  if (Column != 0 || Row < 0)
    return QModelIndex();
  TNode *Node = NodeOf(Parent);
  if (Row >= static_cast<int>(Node->Children.size()))
    return QModelIndex();
  return createIndex(Row, 0, Node->Children[static_cast<std::size_t>(Row)]);
}

QModelIndex TRVLSceneTreeModel::parent(const QModelIndex &Child) const {
  if (!Child.isValid())
    return QModelIndex();
  return IndexOf(NodeOf(Child)->Parent);
}

// Counts the nodes made so far, so an unopened node reports 0 even where hasChildren says true;
// that difference lets a view offer to expand it and then call fetchMore.
int TRVLSceneTreeModel::rowCount(const QModelIndex &Parent) const {
  if (Parent.isValid() && Parent.column() != 0)
    return 0;
  return static_cast<int>(NodeOf(Parent)->Children.size());
}

int TRVLSceneTreeModel::columnCount(const QModelIndex &) const { return 1; }

bool TRVLSceneTreeModel::hasChildren(const QModelIndex &Parent) const {
  if (Parent.isValid() && Parent.column() != 0)
    return false;
  TNode *Node = NodeOf(Parent);
  if (Node->Initialized)
    return !Node->Children.empty();
  // The mark answers for an insertion into an unopened node; otherwise the kernel is asked, and no
  // nodes are made for it.
  return Node->MarkedWithChildren || (Node->Data != nullptr && Node->Data->ChildCount() > 0);
}

// The hidden root is complete from the start, so there is nothing to fetch for the invalid index.
bool TRVLSceneTreeModel::canFetchMore(const QModelIndex &Parent) const {
  if (!Parent.isValid())
    return false;
  TNode *Node = NodeOf(Parent);
  return !Node->Initialized && Node->Data != nullptr && Node->Data->ChildCount() > 0;
}

void TRVLSceneTreeModel::fetchMore(const QModelIndex &Parent) {
  if (Parent.isValid())
    Fetch(NodeOf(Parent), Parent);
}

QVariant TRVLSceneTreeModel::data(const QModelIndex &Index, int Role) const {
  if (!Index.isValid())
    return QVariant();
  PObject::PInterface *Interface = NodeOf(Index)->Data;
  if (Interface == nullptr)
    return QVariant();
  switch (Role) {
  case Qt::DisplayRole:
    return QString::fromStdString(NodeText(static_cast<PObject *>(Interface->Owner())));
  case Qt::DecorationRole: {
    const int Image = Interface->Info().ImageIndex;
    // Without an image list, or with an index outside it, the node simply shows no picture.
    if (FImages != nullptr && Image >= 0 && Image < FImages->Count())
      return FImages->Images[Image];
    return QVariant();
  }
  case StateImageRole:
    // A value of -1 stands for no state picture.
    return Interface->Locked() ? LockedImageIndex : -1;
  case InterfaceRole:
    // Handed out as a plain void pointer, so a reader must cast it back to PObject::PInterface and
    // not to PObject.
    return QVariant::fromValue(static_cast<void *>(Interface));
  default:
    return QVariant();
  }
}

// Every node gets the same flags, the scene included; whether a certain drop is allowed is not
// decided here.
Qt::ItemFlags TRVLSceneTreeModel::flags(const QModelIndex &Index) const {
  if (!Index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions TRVLSceneTreeModel::supportedDropActions() const { return Qt::MoveAction; }

QStringList TRVLSceneTreeModel::mimeTypes() const {
  return QStringList{QString::fromLatin1(MimeType)};
}

} // namespace RVL
