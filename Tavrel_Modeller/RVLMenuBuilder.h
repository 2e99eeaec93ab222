#pragma once

#include <functional>
#include <set>
#include <string>

class QAction;
class QMenu;
class QObject;

namespace RVL {

// Builds menu items from a flat list of entries whose captions are dotted paths ("Group.First",
// "Group.Second", "Single"): every path component but the last becomes a sub-menu, the last one a
// command item, each level sorted by caption in byte order. It also removes the run of items
// between two marker items of one menu, deletes items with their sub-items and gives back the
// dotted path of a clicked item, so that a click handler can tell which entry was chosen.
//
// A menu item is a QAction; the items of a sub-menu item are the actions of its QMenu, and an
// item's parent is the menu item of the QMenu that holds it (for a popup's top level, the
// popup's own menu action, which has no parent). A sub-menu item that the builder creates is the
// menu action of a QMenu owned by the menu that receives it, so freeing the item frees its menu.
class TRVLMenuBuilder {
public:
  using TNotifyEvent = std::function<void(QObject *Sender)>;

  // One node of the tree: a path component with the flags of the command item it may become.
  class RVLNode {
  public:
    RVLNode();
    // Copies the caption and the flags; the copy starts with no children of its own.
    RVLNode(const RVLNode &Node);
    RVLNode &operator=(const RVLNode &Node) = delete;
    ~RVLNode();

    std::string Caption;
    bool Checked = false;
    bool RadioItem = false;
    int ImageIndex = -1;
    bool Enabled = true;
    std::set<RVLNode, std::less<RVLNode>> *Children;
  };

  TRVLMenuBuilder();
  ~TRVLMenuBuilder();
  TRVLMenuBuilder(const TRVLMenuBuilder &) = delete;
  TRVLMenuBuilder &operator=(const TRVLMenuBuilder &) = delete;

  // Adds an entry whose caption is a dotted path; the node's flags are those of the command item
  // of its last component. A level keeps the first node of a caption, flags and sub-tree.
  void AddNode(RVLNode Node);
  // Empties the tree; items already created stay in their menus.
  void Clear();
  // Creates the tree's top level in Parent's menu at Index, Index + 1, ... with their sub-menus;
  // every command item calls OnClick with itself as the sender.
  void CreateMenuItems(TNotifyEvent OnClick, QAction *Parent, int Index);
  // Deletes the items strictly between two marker items of one parent, and the markers too when
  // RemoveMarkers is true. First must stand before Last.
  void RemoveItemsBetween(QAction *First, QAction *Last, bool RemoveMarkers);
  // Deletes and frees every sub-item of the item, depth first.
  void DeleteSubItems(QAction *AMenuItem);
  // Deletes the item's sub-items, then takes the item out of its parent and frees it; an item
  // without a parent belongs to its caller and stays.
  void DeleteMenuItem(QAction *AMenuItem);
  // The dotted caption path of Item below Root, without "&" characters.
  std::string GetItemPath(QAction *Item, QAction *Root);

private:
  RVLNode FRoot;
};

// Nodes order by caption, byte by byte; equal captions are one node.
bool operator<(const TRVLMenuBuilder::RVLNode &Left, const TRVLMenuBuilder::RVLNode &Right);

} // namespace RVL
