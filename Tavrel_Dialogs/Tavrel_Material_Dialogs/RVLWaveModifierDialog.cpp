/*
 * Connects the wave modifier dialog's controller to its form: CreateDialogForm gives the
 * controller itself to each new form.
 */
#include "RVLWaveModifierDialog.h"

#include "RVLWaveModifierDialogForm.h"

namespace RVL {

TRVLWaveModifierDialog::TRVLWaveModifierDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLWaveModifierDialog::~TRVLWaveModifierDialog() = default;

TRVLCustomDialogForm *TRVLWaveModifierDialog::CreateDialogForm() {
  return new TRVLWaveModifierDialogForm(this);
}

} // namespace RVL
