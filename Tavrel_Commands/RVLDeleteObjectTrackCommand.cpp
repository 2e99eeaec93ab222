/*
 * Moves a whole track, with its sequence, between a parameter and the command. Detached chooses
 * the direction in Restore and the ownership in the destructor.
 */
#include "Tavrel_Commands/RVLDeleteObjectTrackCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

TRVLDeleteObjectTrackCommand::TRVLDeleteObjectTrackCommand() = default;

TRVLDeleteObjectTrackCommand::~TRVLDeleteObjectTrackCommand() {
  if (Detached)
    ReleaseTrack(Track, __FILE__, __LINE__);
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLDeleteObjectTrackCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  if (Detached) {
    // Only the caption is stored, so each undo searches for the parameter again; when none with
    // that caption is free, the check fails before anything has changed.
    PParameter *MyParameter = FindParameter(*Object, *Track, ParameterCaption);
    RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
    Track->Interface().InsertTo(ParameterCaption, MyParameter->Interface());
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Track->IsEmpty() == false, "Track->IsEmpty() == false");
      PutBackupValueBack(*Track, BackupKey);
    }
    Detached = false;
  } else {
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Track->IsEmpty() == false, "Track->IsEmpty() == false");
      RVL_CHECK_TEXT(Frame >= 0, "Frame >= 0");
      // This comes before the detaching, while the track still sits on the parameter it writes to.
      Track->Interface().CopyInterpolatedValueToParam(Frame);
    }
    Track->Interface().DetachFromParent();
    Detached = true;
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
