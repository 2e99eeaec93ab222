#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

namespace RVL {

// The track function dialog is not part of the program yet: the verb does nothing.
void TRVLFloatTrackDialog::ExecuteFunctionVerb(PObject *, PTrack *, std::string, int,
                                               std::set<int> &) {}

} // namespace RVL
