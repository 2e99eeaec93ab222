#include "RVLBodyFieldEdit.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

namespace RVL {

void NotifyBodyRestored(TRVLCustomOpticalDialog *Dialog, POptical *Body) {
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Body, ChangeTypes(), true);
  if (Dialog->EditionTarget() == Body)
    Dialog->Reload();
}

} // namespace RVL
