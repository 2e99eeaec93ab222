#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"

namespace RVL {

TRVLCustomTransformDialog::TRVLCustomTransformDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLCustomTransformDialog::~TRVLCustomTransformDialog() {}

} // namespace RVL
