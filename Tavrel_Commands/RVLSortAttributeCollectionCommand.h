#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include <functional>
#include <map>
#include <string>

namespace RVL {

// The comparison of captions by which collections are sorted: bytes compared after ASCII
// lower-casing; negative, 0 or positive.
int _stricmp(const std::string &a, const std::string &b);

// A sort of one of the scene's attribute collections by caption, and its undo back to the order
// of construction time. The command holds the data and the two orderings; its Restore calls
// OnRestore, whose handler sorts the editor's tree with CompareNodes, reorders the collection
// with ReorderCollection and inverts Sorted. Children whose captions compare equal keep their
// order in both directions, as the tree's stable sort keeps them.
class TRVLSortAttributeCollectionCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // Records the children's order; "Collection != NULL".
  explicit TRVLSortAttributeCollectionCommand(POptical *Collection);
  ~TRVLSortAttributeCollectionCommand() override;
  void Restore() override;

  // Sorted: back to the recorded order; otherwise sorted by caption in the chosen direction.
  // Leaves Sorted alone. A child that was not recorded (none, while the history is kept
  // consistent) is put after the recorded ones.
  void ReorderCollection();
  // The tree's comparison of two children of the collection: by caption while not Sorted, by
  // recorded index while Sorted. The two must share a parent.
  void CompareNodes(POptical::PInterface *Node1, POptical::PInterface *Node2, int &Result);

  std::function<void(TRVLSortAttributeCollectionCommand *ACommand)> OnRestore;
  std::map<POptical *, int> OriginalOrderMap;
  POptical *Collection;
  bool Ascending = true;
  bool Sorted = false;
};

} // namespace RVL
