#include "Tavrel_Commands/RVLMoveObjectTrackCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <string>

namespace RVL {

using namespace KeyCommands;

TRVLMoveObjectTrackCommand::TRVLMoveObjectTrackCommand() = default;

TRVLMoveObjectTrackCommand::~TRVLMoveObjectTrackCommand() {
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLMoveObjectTrackCommand::Restore() {
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  RVL_CHECK_TEXT(Track->Interface().Parent() != nullptr, "Track->Interface().Parent() != NULL");
  const std::string Caption = Track->Interface().Parent()->Interface().Caption();
  // The parameter that takes the track is found before the track is touched: when there is none
  // the track stays on its parameter instead of belonging to nobody.
  PParameter *MyParameter = FindParameter(Undone ? *NewOwner : *OldOwner, *Track, Caption);
  RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
  if (Undone) {
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Track->IsEmpty() == false, "Track->IsEmpty() == false");
      RVL_CHECK_TEXT(Frame >= 0, "Frame >= 0");
      Track->Interface().CopyInterpolatedValueToParam(Frame);
    }
    Track->Interface().DetachFromParent();
    Track->Interface().InsertTo(Caption, MyParameter->Interface());
    Undone = false;
  } else {
    Track->Interface().DetachFromParent();
    Track->Interface().InsertTo(Caption, MyParameter->Interface());
    Undone = true;
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Track->IsEmpty() == false, "Track->IsEmpty() == false");
      PutBackupValueBack(*Track, BackupKey);
    }
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
