#pragma once

#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include <QAbstractItemModel>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace RVL {

// The record of a node of the material editor's tree: the interface of the optical it shows
// (whose owner is the optical). The record does not own it.
struct TMaterialNodeData {
  POptical::PInterface *Interface = nullptr;
};

// The material editor's optical tree as a model over the kernel: the roots are the children of
// the scene's attributes container, and the children of a node are the children of its optical,
// in the kernel's order. Each node holds one TMaterialNodeData; captions and children are asked of
// the kernel. A node's children are made lazily, the first time a view opens or a lookup walks
// into it (its child count is then read from the kernel); they come with their whole subtrees.
//
// The model never compares itself with the kernel: the editor changes the kernel first and then
// mirrors the change by one node operation at the same index (InsertNodeAt, DeleteNode, MoveNode,
// SortChildren, RaiseChildCount), each wrapped in its own begin/end notification.
class TRVLMaterialTreeModel : public QAbstractItemModel {
  Q_OBJECT

public:
  // The node's interface as a pointer.
  enum { InterfaceRole = Qt::UserRole + 1 };

  explicit TRVLMaterialTreeModel(QObject *Owner = nullptr);
  ~TRVLMaterialTreeModel() override;

  // Empties the model; with a container, makes as many roots as it has children, and with Whole
  // every node below them, all inside the one reset: until Until, the rest then left to
  // InitializeSomeUntil. Returns the number of roots made.
  int SetRoots(
      POptical *Attributes, bool Whole = false,
      std::chrono::steady_clock::time_point Until = std::chrono::steady_clock::time_point::max());
  POptical *Attributes() const { return FAttributes; }
  // Forgets every node without reading the kernel (the scene is about to go).
  void Clear();

  // The record of a node, null for an invalid index.
  TMaterialNodeData *NodeData(const QModelIndex &Node) const;
  // The optical a node shows, or null.
  POptical *OpticalOf(const QModelIndex &Node) const;
  QModelIndex RootNode(int Index) const;
  // The node's children are made when they have not been yet.
  void InitChildren(const QModelIndex &Node);
  bool ChildrenInitialized(const QModelIndex &Node) const;
  // The child Index of the node, its children made on the way; invalid outside.
  QModelIndex ChildNode(const QModelIndex &Node, int Index);
  // Makes every node of the tree and returns how many there are.
  int InitializeAll();
  // Makes every node below the node.
  void InitializeSubtree(const QModelIndex &Node);
  // Makes the nodes not made yet, a part at a time, until Deadline; true once every node of the
  // tree is made. Made is told of each node whose children this made. The children of a node
  // whose children were never made are made without telling the views: no view shows them yet.
  // A structural change starts the walk over; a reset ends it.
  bool InitializeSomeUntil(std::chrono::steady_clock::time_point Deadline,
                           const std::function<void(const QModelIndex &Node)> &Made);
  // Whether a walk of InitializeSomeUntil has nodes left to make.
  bool Initializing() const { return !FWalk.empty(); }
  // Deletes, a part at a time until Deadline, the nodes that a reset or Clear let go of (the
  // tree of a scene of hundreds of thousands of opticals); true when none is left. What is left
  // goes with the model.
  bool DiscardSomeUntil(std::chrono::steady_clock::time_point Deadline);

  // A new node at Index among the node's children (appended when Index is at or past the end),
  // reading child Index of the node's optical; its children are made at once. The node's own
  // children are made first. Invalid for an invalid parent.
  QModelIndex InsertNodeAt(const QModelIndex &Parent, int Index);
  // Deletes the node and its subtree.
  void DeleteNode(const QModelIndex &Node);
  // Moves the node with its subtree to position Row among NewParent's children, Row counted
  // without the moved node. Into a branch whose children were never made, the node is deleted
  // and the branch's children are read from the kernel, which already holds the optical there.
  QModelIndex MoveNode(const QModelIndex &Node, const QModelIndex &NewParent, int Row);
  // Reorders the node's children (made first) by the comparison, stably; descending inverts it.
  void
  SortChildren(const QModelIndex &Node,
               const std::function<int(POptical::PInterface *, POptical::PInterface *)> &Compare,
               bool Ascending);
  // The kernel gave a node whose children were never made one more child: the node now has
  // children, one more than counted so far; they are read when the node is opened.
  void RaiseChildCount(const QModelIndex &Node);
  // The children counted for a node whose children were never made, or its row count.
  int ChildCount(const QModelIndex &Node) const;
  // Repaints a node in every view.
  void InvalidateNode(const QModelIndex &Node);

  // QAbstractItemModel
  QModelIndex index(int Row, int Column, const QModelIndex &Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex &Child) const override;
  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex &Parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex &Parent) const override;
  void fetchMore(const QModelIndex &Parent) override;
  QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &Index) const override;
  // A drag carries only our own type: the node dragged is always the focused one.
  QStringList mimeTypes() const override;
  QMimeData *mimeData(const QModelIndexList &Indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
  struct TNode;
  TNode *NodeOf(const QModelIndex &Index) const;
  QModelIndex IndexOf(TNode *Node) const;
  void Fetch(TNode *Node, const QModelIndex &Index);
  // A node for child Index of the parent's optical.
  std::unique_ptr<TNode> MakeNode(TNode *Parent, int Index) const;
  int Subtree(TNode *Node, const QModelIndex &Index);
  // Makes the children of the node and below, telling no view (inside a reset, or on a node not
  // yet in the model).
  int BuildQuietly(TNode *Node);

  POptical *FAttributes = nullptr;
  std::unique_ptr<TNode> FRoot;
  // Where InitializeSomeUntil goes on: each node on the way down with its next child's row.
  std::vector<std::pair<TNode *, std::size_t>> FWalk;
  unsigned FWalkGeneration = 0;
  // Nodes let go of and not yet deleted.
  std::vector<std::unique_ptr<TNode>> FDiscarded;
  void Discard(std::vector<std::unique_ptr<TNode>> &Nodes);
  // The node whose children the walk left half made, if any.
  TNode *FHalfMade = nullptr;
  // After a structural change: the walk starts over, and half made children, which may no longer
  // match the kernel's, are dropped.
  void RestartWalk();
};

} // namespace RVL
