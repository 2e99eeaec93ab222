#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <cstdint>
#include <functional>
#include <set>

namespace RVL {

class PKey;
class PObject;
class PSequence;

// A move of keys in time, or to another sequence, pushed after the time line moved them. Keys
// are moved in the order that never lands one on a frame that a key still to be moved holds.
// When the move emptied the old sequence, BackupKey holds that parameter's own value from
// before, which undo gives back.
class TRVLMoveObjectKeysCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLMoveObjectKeysCommand();
  // Deletes the backup key; the moved keys always belong to a sequence.
  ~TRVLMoveObjectKeysCommand() override;
  void Restore() override;

  bool AtOldFrames = false;
  std::function<void(TRVLMoveObjectKeysCommand *ACommand)> OnRestore;
  PSequence *OldParent = nullptr;
  PSequence *NewParent = nullptr;
  // The old frames of the moved keys.
  std::set<int> Frames;
  PKey *BackupKey = nullptr;
  PObject *OldOwner = nullptr;
  PObject *NewOwner = nullptr;
  std::int32_t Offset = 0;
  std::int32_t FrameOnEdition = 0;
};

} // namespace RVL
