/*
 * Builds the keys dialog as a child of its Owner, which then deletes it.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomKeysDialog.h"

namespace RVL {

TRVLCustomKeysDialog::TRVLCustomKeysDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomKeysDialog::~TRVLCustomKeysDialog() {}

} // namespace RVL
