#include "Tavrel_Commands/RVLMoveObjectKeysCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <vector>

namespace RVL {

using namespace KeyCommands;

TRVLMoveObjectKeysCommand::TRVLMoveObjectKeysCommand() = default;

TRVLMoveObjectKeysCommand::~TRVLMoveObjectKeysCommand() {
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLMoveObjectKeysCommand::Restore() {
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
  RVL_CHECK_TEXT(OldParent != nullptr, "OldParent != NULL");
  RVL_CHECK_TEXT(NewParent != nullptr, "NewParent != NULL");
  RVL_CHECK_TEXT(OldParent->Parent() != nullptr, "OldParent->Parent() != NULL");
  RVL_CHECK_TEXT(NewParent->Parent() != nullptr, "NewParent->Parent() != NULL");
  const bool SameSequence = OldParent == NewParent;
  std::vector<int> Order(Frames.begin(), Frames.end());
  if (AtOldFrames) {
    if (BackupKey != nullptr)
      CopyInterpolatedValueToParam(*OldParent, FrameOnEdition);
    // Within one sequence a move forward starts with the last key.
    if (SameSequence && Offset >= 0)
      Order.assign(Frames.rbegin(), Frames.rend());
    for (const int Frame : Order) {
      RVL_CHECK_TEXT(Frame >= 0, "(*It) >= 0");
      RVL_CHECK_TEXT(Frame + Offset >= 0, "(*It)+Offset >= 0");
      PKey *MyKey = OldParent->GetKey(Frame);
      RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
      OldParent->RemoveKey(MyKey);
      InsertKey(MyKey, Frame + Offset, *NewParent);
    }
    AtOldFrames = false;
  } else {
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(OldParent->IsEmpty() == true, "OldParent->IsEmpty() == true");
      InsertKey(BackupKey, FrameOnEdition, *OldParent);
      CopyInterpolatedValueToParam(*OldParent, FrameOnEdition);
      OldParent->RemoveKey(BackupKey);
    }
    if (SameSequence && Offset < 0)
      Order.assign(Frames.rbegin(), Frames.rend());
    for (const int Frame : Order) {
      RVL_CHECK_TEXT(Frame >= 0, "(*It) >= 0");
      RVL_CHECK_TEXT(Frame + Offset >= 0, "(*It)+Offset >= 0");
      PKey *MyKey = NewParent->GetKey(Frame + Offset);
      RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
      NewParent->RemoveKey(MyKey);
      InsertKey(MyKey, Frame, *OldParent);
    }
    AtOldFrames = true;
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
