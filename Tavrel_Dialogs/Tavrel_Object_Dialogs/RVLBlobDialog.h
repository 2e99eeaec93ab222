#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

class PModel;

// The "Blob Dialog": a blob's threshold, its two solver flags and the preview mesh that the
// modeller evaluates for it, with the grid resolution of that evaluation.
class TRVLBlobDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLBlobDialog(QObject *Owner = nullptr);
  ~TRVLBlobDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Evaluates Model at Frame inside the modal progress window, which offers Stop; returns when
  // the evaluation ended or was stopped (a stopped model stays unevaluated).
  void Evaluate(PModel *Model, int Frame);
};

} // namespace RVL
