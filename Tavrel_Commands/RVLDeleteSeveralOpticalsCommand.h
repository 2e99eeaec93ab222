#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <vector>

namespace RVL {

class POptical;

// Opticals taken out of their parents by the material editor, with where they were. The
// command only holds the data; its Restore calls OnRestore, whose handler puts the children back
// (undo) or takes them out again (redo) and inverts Deleted. While Deleted is true the children
// belong to the command.
class TRVLDeleteSeveralOpticalsCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  struct Entry {
    POptical *Child;
    POptical *Parent;
    // The child's index in Parent before it was taken out.
    int Index;
    // The child's position in the parent's map, or -1 when it was no map entry.
    float EntryPosition;
  };

  TRVLDeleteSeveralOpticalsCommand();
  // When Deleted, deletes every child; one that has a parent again is reported on standard
  // error and left alone.
  ~TRVLDeleteSeveralOpticalsCommand() override;
  void Restore() override;

  // Checks "Child != NULL", "Parent != NULL" and "Index >= 0".
  void AddEntry(POptical *Child, POptical *Parent, int Index, float EntryPosition);

  std::function<void(TRVLDeleteSeveralOpticalsCommand *ACommand)> OnRestore;
  bool Deleted = false;
  std::vector<Entry> Entries;
};

} // namespace RVL
