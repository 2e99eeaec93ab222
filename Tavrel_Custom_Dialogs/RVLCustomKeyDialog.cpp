#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"

namespace RVL {

TRVLCustomKeyDialog::TRVLCustomKeyDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomKeyDialog::~TRVLCustomKeyDialog() {}

} // namespace RVL
