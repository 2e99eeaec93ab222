#include "Tavrel_Commands/RVLDeleteObjectKeyCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

TRVLDeleteObjectKeyCommand::TRVLDeleteObjectKeyCommand() = default;

TRVLDeleteObjectKeyCommand::~TRVLDeleteObjectKeyCommand() {
  if (Detached)
    ReleaseKey(Key, __FILE__, __LINE__);
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLDeleteObjectKeyCommand::Restore() {
  RVL_CHECK_TEXT(Owner != nullptr, "Owner != NULL");
  RVL_CHECK_TEXT(Sequence != nullptr, "Sequence != NULL");
  RVL_CHECK_TEXT(Sequence->Parent() != nullptr, "Sequence->Parent() != NULL");
  RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
  RVL_CHECK_TEXT(Frame >= 0, "Frame >= 0");
  if (Detached) {
    RVL_CHECK_TEXT(Sequence->HasKey(Frame) == false, "Sequence->HasKey( Frame ) == false");
    if (BackupKey != nullptr) {
      // The parameter's own value from before the delete comes back through the backup key.
      InsertKey(BackupKey, Frame, *Sequence);
      CopyInterpolatedValueToParam(*Sequence, Frame);
      Sequence->RemoveKey(BackupKey);
    }
    InsertKey(Key, Frame, *Sequence);
    Detached = false;
  } else {
    if (BackupKey != nullptr) {
      // The last key goes: the parameter keeps the value that the key gave it.
      RVL_CHECK_TEXT(Sequence->IsEmpty() == false, "Sequence->IsEmpty( ) == false");
      CopyInterpolatedValueToParam(*Sequence, Frame);
    }
    RVL_CHECK_TEXT(Key == Sequence->GetKey(Frame), "Key == Sequence->GetKey( Frame )");
    Sequence->RemoveKey(Key);
    Detached = true;
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
