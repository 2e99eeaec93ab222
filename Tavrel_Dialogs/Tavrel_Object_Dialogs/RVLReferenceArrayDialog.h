#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Object Array" dialog of a reference array: its target, its copies count and the frequency
// and phase of the wave over its elements.
class TRVLReferenceArrayDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLReferenceArrayDialog(QObject *Owner = nullptr);
  ~TRVLReferenceArrayDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Clears Owner's target, as one command joining the host's undo group, when it is Detached.
  void Detach(PPersistent *Detached, PPersistent *Owner) override;
};

} // namespace RVL
