/*
 * Supplies range-checked access to a verb list and the optional key-change callbacks of a track
 * dialog, whose drawing and editing are left to derived classes.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// The reference points into FVerbs, so a later PushVerb or Clear can invalidate it.
TRVLTrackVerb &TRVLTrackVerbs::Verb(int Index) {
  RVL_CHECK_TEXT(Index >= 0 && Index < static_cast<int>(FVerbs.size()),
                 "index>=0 && index < (int)FVerbs.size()");
  return FVerbs[Index];
}

TRVLCustomTrackDialog::TRVLCustomTrackDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomTrackDialog::~TRVLCustomTrackDialog() = default;

void TRVLCustomTrackDialog::NotifyKeyChange(PObject *Object, PTrack *Track) {
  if (OnObjectKeyChange)
    OnObjectKeyChange(Object, Track);
}

void TRVLCustomTrackDialog::NotifyKeyChange(POptical *Optical, PTrack *Track) {
  if (OnOpticalKeyChange)
    OnOpticalKeyChange(Optical, Track);
}

} // namespace RVL
