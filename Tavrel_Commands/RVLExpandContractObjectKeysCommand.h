#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <cstdint>
#include <functional>
#include <set>

namespace RVL {

class PObject;
class PSequence;

// Scales the frames of a group of keys of one sequence in time: one end stays, the other
// follows the position, and the keys between keep their relative places (rounded to the
// nearest frame, halves up). Live while the user drags: SetPosition moves the keys for every
// accepted position; undo puts them back at OldFrames, redo at the last position again.
class TRVLExpandContractObjectKeysCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLExpandContractObjectKeysCommand();
  ~TRVLExpandContractObjectKeysCommand() override;
  void Restore() override;

  // Whether the keys may go to the frames the position gives: not past the fixed end, onto no
  // key outside the group, no two keys on one frame. Fails "Sequence != NULL",
  // "!OldFrames.empty()" and, for a group of one key, "OldFrames.size() >= 2".
  bool CanExpandContract(int Position);
  // Moves the keys when allowed; false changes nothing.
  bool SetPosition(int Position);
  // The position at which every key sits at its old frame.
  int StartPosition();
  // The frame that old frame f takes for position p, computed in 64 bits.
  int NewFrame(int f, int p) const;

  std::function<void(TRVLExpandContractObjectKeysCommand *ACommand)> OnRestore;
  PSequence *Sequence = nullptr;
  std::set<int> OldFrames;
  std::set<int> NewFrames;
  PObject *Object = nullptr;
  bool AnchorFirst = true;
  std::int32_t Position = 0;
  bool AtOldFrames = true;
};

} // namespace RVL
