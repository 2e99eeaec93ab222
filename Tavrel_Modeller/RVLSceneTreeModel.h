#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <string>
#include <vector>

namespace RVL {

class PObject;
class PScene;
class TRVLImageList;

// The scene as a tree model: one root row, the scene, and below every object its child models
// in the kernel's order. A node holds nothing but its item's interface object; captions,
// glyphs, states and children are read from the kernel whenever a view asks. Children are made
// lazily (canFetchMore / fetchMore), the first time a view expands or walks into a node, so a
// node's rows are the children fetched so far, while hasChildren answers from the kernel.
//
// The model is told of every structural edit through InsertChild, RemoveNode and MoveNode,
// which keep it in step with the kernel without rebuilding it; the scene tree and the objects
// time-line window's tree show the same model, so they are always equal.
class TRVLSceneTreeModel : public QAbstractItemModel {
  Q_OBJECT

public:
  // The padlock of a locked object, shown as the node's state image.
  static constexpr int LockedImageIndex = 27;
  // Extra roles: the state image index (-1 none), and the node's interface as a pointer.
  enum { StateImageRole = Qt::UserRole + 1, InterfaceRole };

  explicit TRVLSceneTreeModel(QObject *Owner = nullptr);
  ~TRVLSceneTreeModel() override;

  // Empties the model and, with a scene, gives it one root node standing for the scene.
  void SetScene(PScene *Scene);
  PScene *Scene() const { return FScene; }
  void SetImageList(TRVLImageList *Images) { FImages = Images; }

  // The object of a node (the owner of the interface the node holds); null for an invalid index.
  PObject *ItemOf(const QModelIndex &Node) const;
  QModelIndex RootNode() const;
  // The children of the node are made when they have not been yet.
  void InitChildren(const QModelIndex &Node);
  bool ChildrenInitialized(const QModelIndex &Node) const;
  // The node that the kernel's child Index of the node's item stands for, made on the way.
  QModelIndex ChildNode(const QModelIndex &Node, int Index);
  // The node after Node in pre-order over the whole tree, children made on the way; invalid
  // after the last node.
  QModelIndex NextNode(const QModelIndex &Node);

  // The kernel has just inserted a child at Index under the node's item: when the node's
  // children exist, a node is inserted before the child now at Index (else appended) and the
  // new node is returned; otherwise the node is only marked as having children, and the child's
  // node is made when first needed (invalid index returned).
  QModelIndex InsertChild(const QModelIndex &Parent, int Index);
  // Deletes the node and its subtree.
  void RemoveNode(const QModelIndex &Node);
  // Moves the node, with its subtree, to position Row among the children of NewParent (whose
  // children are made first); Row counts the children without the moved node.
  QModelIndex MoveNode(const QModelIndex &Node, const QModelIndex &NewParent, int Row);
  // Repaints a node in every view.
  void InvalidateNode(const QModelIndex &Node);

  // The text of a node: the caption, and for a reference " [" + the target's caption + "]".
  static std::string NodeText(PObject *Item);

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
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;

  // The MIME type of a drag from a scene tree; its data names the tree the drag left.
  static const char *const MimeType;

private:
  struct TNode;
  TNode *NodeOf(const QModelIndex &Index) const;
  QModelIndex IndexOf(TNode *Node) const;
  void Fetch(TNode *Node, const QModelIndex &Index);
  // The node for the kernel's child Row of Parent's item (none for the hidden root's child).
  TNode *NewNode(TNode *Parent, std::size_t Row);
  // Gives the node and its subtree back for reuse.
  void FreeSubtree(TNode *Node);

  PScene *FScene = nullptr;
  TRVLImageList *FImages = nullptr;
  // The hidden root above the scene node.
  std::unique_ptr<TNode> FRoot;
  // The nodes below it, made in blocks: a scene of hundreds of thousands of objects takes its
  // rows in a few allocations rather than one for each. A removed node is reused; the blocks go
  // with the scene.
  static constexpr std::size_t NodesPerBlock = 4096;
  std::vector<std::unique_ptr<TNode[]>> FBlocks;
  std::size_t FBlockUsed = 0;
  std::vector<TNode *> FFreeNodes;
};

} // namespace RVL
