/*
 * Passes a map's sort request on to the host's callback, doing nothing while none is assigned.
 */
#include "RVLMapListDialog.h"

namespace RVL {

TRVLMapListDialog::TRVLMapListDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLMapListDialog::~TRVLMapListDialog() = default;

void TRVLMapListDialog::SortChildrenRequest(POptical *Requester) {
  if (OnSortChildrenRequest)
    OnSortChildrenRequest(Requester);
}

} // namespace RVL
