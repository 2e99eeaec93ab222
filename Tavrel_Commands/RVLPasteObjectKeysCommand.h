#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <functional>
#include <list>
#include <utility>

namespace RVL {

class PKey;
class PObject;
class PSequence;

// A paste of keys into one sequence, pushed after the time line put them in. Undo takes the
// pasted keys out (the command then owns them), redo puts them back.
class TRVLPasteObjectKeysCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRVLPasteObjectKeysCommand();
  // Deletes the keys while it owns them; a key that is in a sequence is reported on standard
  // error and left alone.
  ~TRVLPasteObjectKeysCommand() override;
  void Restore() override;

  std::function<void(TRVLPasteObjectKeysCommand *ACommand)> OnRestore;
  PSequence *Sequence = nullptr;
  PObject *Owner = nullptr;
  // The pasted keys at their frames, in ascending frame order.
  std::list<std::pair<int, PKey *>> Keys;
  bool OwnsKeys = false;
};

} // namespace RVL
