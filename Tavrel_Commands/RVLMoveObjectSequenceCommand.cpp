#include "Tavrel_Commands/RVLMoveObjectSequenceCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

namespace {

// Moves the sequence from its track into To. When To refuses it (it has a sequence already),
// the sequence goes back into From before the refusal is passed on, so that it never belongs to
// nobody.
void MoveSequence(PSequence &Sequence, PTrack &From, PTrack &To) {
  Sequence.Interface()->DetachFromParent();
  try {
    Sequence.Interface()->InsertTo(To.Interface());
  } catch (...) {
    Sequence.Interface()->InsertTo(From.Interface());
    throw;
  }
}

} // namespace

TRVLMoveObjectSequenceCommand::TRVLMoveObjectSequenceCommand() = default;

TRVLMoveObjectSequenceCommand::~TRVLMoveObjectSequenceCommand() {
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLMoveObjectSequenceCommand::Restore() {
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
  RVL_CHECK_TEXT(NewParent != nullptr, "NewParent != NULL");
  RVL_CHECK_TEXT(OldParent != nullptr, "OldParent != NULL");
  RVL_CHECK_TEXT(Sequence != nullptr, "Sequence != NULL");
  if (Undone) {
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(OldParent->IsEmpty() == false, "OldParent->IsEmpty() == false");
      RVL_CHECK_TEXT(Frame >= 0, "Frame >= 0");
      OldParent->Interface().CopyInterpolatedValueToParam(Frame);
    }
    MoveSequence(*Sequence, *OldParent, *NewParent);
    Undone = false;
  } else {
    MoveSequence(*Sequence, *NewParent, *OldParent);
    Undone = true;
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(OldParent->IsEmpty() == false, "OldParent->IsEmpty() == false");
      PutBackupValueBack(*OldParent, BackupKey);
    }
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
