/*
 * Creates the blob's form and evaluates a model by running a progress form modally, so Evaluate
 * blocks its caller until that form closes and is then destroyed.
 */
#include "RVLBlobDialog.h"

#include "RVLBlobDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLProgressReportForm.h"

#include <memory>

namespace RVL {

TRVLBlobDialog::TRVLBlobDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLBlobDialog::~TRVLBlobDialog() = default;

TRVLCustomDialogForm *TRVLBlobDialog::CreateDialogForm() { return new TRVLBlobDialogForm(this); }

void TRVLBlobDialog::Evaluate(PModel *Model, int Frame) {
  auto Form = std::make_unique<TRVLProgressReportForm>(nullptr, Frame, Model);
  Form->exec();
}

} // namespace RVL
