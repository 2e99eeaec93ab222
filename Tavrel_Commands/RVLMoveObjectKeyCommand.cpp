#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

TRVLMoveObjectKeyCommand::TRVLMoveObjectKeyCommand() = default;

TRVLMoveObjectKeyCommand::~TRVLMoveObjectKeyCommand() { ReleaseKey(BackupKey, __FILE__, __LINE__); }

void TRVLMoveObjectKeyCommand::Restore() {
  RVL_CHECK_TEXT(OldParent != nullptr, "OldParent != NULL");
  RVL_CHECK_TEXT(NewParent != nullptr, "NewParent != NULL");
  RVL_CHECK_TEXT(OldParent->Parent() != nullptr, "OldParent->Parent() != NULL");
  RVL_CHECK_TEXT(NewParent->Parent() != nullptr, "NewParent->Parent() != NULL");
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
  RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
  RVL_CHECK_TEXT(OldFrame >= 0, "OldFrame >= 0");
  RVL_CHECK_TEXT(NewFrame >= 0, "NewFrame >= 0");
  if (Undone) {
    RVL_CHECK_TEXT(Key == OldParent->GetKey(OldFrame), "Key == OldParent->GetKey( OldFrame )");
    if (BackupKey != nullptr) {
      // The old sequence loses its only key: its parameter keeps the key's value.
      RVL_CHECK_TEXT(OldParent->Count() == 1, "OldParent->Count() == 1");
      CopyInterpolatedValueToParam(*OldParent, 0);
    }
    MoveKey(Key, *OldParent, OldFrame, *NewParent, NewFrame);
    Undone = false;
  } else {
    RVL_CHECK_TEXT(Key == NewParent->GetKey(NewFrame), "Key == NewParent->GetKey( NewFrame )");
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(OldParent->IsEmpty() == true, "OldParent->IsEmpty() == true");
      InsertKey(BackupKey, 0, *OldParent);
      CopyInterpolatedValueToParam(*OldParent, 0);
      OldParent->RemoveKey(BackupKey);
    }
    MoveKey(Key, *NewParent, NewFrame, *OldParent, OldFrame);
    Undone = true;
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
