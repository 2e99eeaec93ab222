#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"

namespace RVL {

TRVLCustomTrackDialog::TRVLCustomTrackDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomTrackDialog::~TRVLCustomTrackDialog() {}

bool TRVLCustomTrackDialog::IsEditing() const { return false; }

} // namespace RVL
