/*
 * Gives the dialog base its constructor and destructor, adding no behaviour to
 * TRVLCustomObjectDialog.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomTextureAxisTransformDialog.h"

namespace RVL {

TRVLCustomTextureAxisTransformDialog::TRVLCustomTextureAxisTransformDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLCustomTextureAxisTransformDialog::~TRVLCustomTextureAxisTransformDialog() {}

} // namespace RVL
