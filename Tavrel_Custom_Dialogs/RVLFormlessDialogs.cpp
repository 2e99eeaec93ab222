#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"

namespace RVL {

TRVLFormlessObjectDialog::TRVLFormlessObjectDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLFormlessObjectDialog::~TRVLFormlessObjectDialog() {}

TRVLCustomDialogForm *TRVLFormlessObjectDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessTransformDialog::TRVLFormlessTransformDialog(QObject *Owner)
    : TRVLCustomTransformDialog(Owner) {}

TRVLFormlessTransformDialog::~TRVLFormlessTransformDialog() {}

TRVLCustomDialogForm *TRVLFormlessTransformDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessTextureAxisTransformDialog::TRVLFormlessTextureAxisTransformDialog(QObject *Owner)
    : TRVLCustomTextureAxisTransformDialog(Owner) {}

TRVLFormlessTextureAxisTransformDialog::~TRVLFormlessTextureAxisTransformDialog() {}

TRVLCustomDialogForm *TRVLFormlessTextureAxisTransformDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessOpticalDialog::TRVLFormlessOpticalDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLFormlessOpticalDialog::~TRVLFormlessOpticalDialog() {}

TRVLCustomDialogForm *TRVLFormlessOpticalDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessObjectPropertyPopupDialog::TRVLFormlessObjectPropertyPopupDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLFormlessObjectPropertyPopupDialog::~TRVLFormlessObjectPropertyPopupDialog() {}

TRVLCustomPopupDialogForm *TRVLFormlessObjectPropertyPopupDialog::CreateDialogForm() {
  return nullptr;
}

} // namespace RVL
