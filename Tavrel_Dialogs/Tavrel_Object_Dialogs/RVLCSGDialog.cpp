/*
 * Creates the form for a CSG object and evaluates the object by running a progress form modally,
 * so Evaluate returns to its caller only after that form has closed.
 */
#include "RVLCSGDialog.h"

#include "RVLCSGDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLProgressReportForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"

#include <memory>

namespace RVL {

TRVLCSGDialog::TRVLCSGDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLCSGDialog::~TRVLCSGDialog() = default;

TRVLCustomDialogForm *TRVLCSGDialog::CreateDialogForm() { return new TRVLCSGDialogForm(this); }

void TRVLCSGDialog::Evaluate(PCSG *CSG, int Frame) {
  auto Form = std::make_unique<TRVLProgressReportForm>(nullptr, Frame, CSG);
  Form->exec();
}

} // namespace RVL
