/*
 * Holds the steps that the body forms share around a field edit: announcing an undone change,
 * picking a file, shading a swatch and setting a spin edit without an event. Where a shared dialog
 * or a handler is changed for a moment, it is put back on the exception path as well.
 */
#include "RVLBodyFieldEdit.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include <QFileDialog>

#include <cstdint>
#include <utility>

namespace RVL {

void NotifyBodyRestored(TRVLCustomOpticalDialog *Dialog, POptical *Body) {
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Body, ChangeTypes(), true);
  // A form that has moved on to another body is not reloaded; the change is still announced.
  if (Dialog->EditionTarget() == Body)
    Dialog->Reload();
}

void PickBodyFile(TRVLCustomOpticalDialog *Dialog, TRVLButtonEdit *Edit, bool Picture) {
  if (Dialog == nullptr || Edit == nullptr)
    return;
  QFileDialog *Common = Picture ? Dialog->OpenPictureDialog : Dialog->OpenDialog;
  if (Common == nullptr)
    return;
  // The common dialog is shared: its options and filters are put back however the run ends.
  const QFileDialog::Options Options = Common->options();
  const QStringList Filters = Common->nameFilters();
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = Picture ? TRVLCustomDialog::GetSupportedImagesFilter().toStdString()
                           : std::string("POV-Ray density files (*.df3)|*.df3");
  Request.FileName = Edit->Caption().toStdString();
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  Request.Dialog = Common;
  Common->setOptions(QFileDialog::Options());
  bool Confirmed = false;
  try {
    Confirmed = ExecuteFileDialog(Request);
  } catch (...) {
    Common->setNameFilters(Filters);
    Common->setOptions(Options);
    throw;
  }
  // The shared dialog is restored before OnChanged runs, so the handler already finds it in its
  // former state.
  Common->setNameFilters(Filters);
  Common->setOptions(Options);
  const QString Chosen = QString::fromStdString(Request.FileName);
  if (!Confirmed || Chosen == Edit->Caption())
    return;
  Edit->SetCaption(Chosen);
  if (Edit->OnChanged)
    Edit->OnChanged(Edit);
}

TRVLCustomOpticalDialogForm::TColor BodyGreyOf(double Value) {
  // The mask keeps one byte, so an amount above 1 wraps: 1.5 gives 382, which becomes 126.
  const auto Byte = static_cast<std::uint32_t>(static_cast<int>(Value * 255.0)) & 0xFFu;
  return static_cast<TRVLCustomOpticalDialogForm::TColor>(Byte | Byte << 8 | Byte << 16);
}

void SetSpinQuietly(TRVLSpinEdit *Edit, double Value) {
  TNotifyEvent Attached = std::move(Edit->OnChange);
  // A moved-from handler has no guaranteed state, so it is cleared explicitly before the value is
  // set.
  Edit->OnChange = nullptr;
  try {
    Edit->SetValue(Value);
  } catch (...) {
    Edit->OnChange = std::move(Attached);
    throw;
  }
  Edit->OnChange = std::move(Attached);
}

} // namespace RVL
