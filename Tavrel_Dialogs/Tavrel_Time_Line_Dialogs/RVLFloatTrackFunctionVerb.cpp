#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackFunctionDialogForm.h"

namespace RVL {

// "Function" fills the keys of the track from a function of the frame, in the track function
// dialog.
void TRVLFloatTrackDialog::ExecuteFunctionVerb(PObject *AObject, PTrack *ATrack, std::string,
                                               int FocusedKey, std::set<int> &Selected) {
  TRVLFloatTrackFunctionDialogForm::ExecuteOn(this, AObject, ATrack, FocusedKey, Selected);
}

} // namespace RVL
