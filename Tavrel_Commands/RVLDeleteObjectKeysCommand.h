#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <list>
#include <utility>

namespace RVL {

class PKey;
class PObject;
class PSequence;

// A delete (or cut) of keys of one sequence, pushed after the time line took them out. Undo
// puts the keys back, redo takes them out again. When the delete emptied the sequence,
// BackupKey holds the parameter's own value from before, which undo gives back.
class TRVLDeleteObjectKeysCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLDeleteObjectKeysCommand();
  // Deletes the keys while it owns them and the backup key always; a key that is in a
  // sequence is reported on standard error and left alone.
  ~TRVLDeleteObjectKeysCommand() override;
  void Restore() override;

  std::function<void(TRVLDeleteObjectKeysCommand *ACommand)> OnRestore;
  PObject *Owner = nullptr;
  PSequence *Sequence = nullptr;
  PKey *BackupKey = nullptr;
  // The deleted keys at the frames they had, in ascending frame order.
  std::list<std::pair<int, PKey *>> Keys;
  bool OwnsKeys = true;
  int FrameOnEdition = -1;
};

} // namespace RVL
