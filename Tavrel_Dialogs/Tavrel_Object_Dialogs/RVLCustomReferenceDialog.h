#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Target" dialog of a reference: which shape it stands for.
class TRVLCustomReferenceDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLCustomReferenceDialog(QObject *Owner = nullptr);
  ~TRVLCustomReferenceDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Clears Owner's target, as one command joining the host's undo group, when it is Detached.
  void Detach(PPersistent *Detached, PPersistent *Owner) override;
};

} // namespace RVL
