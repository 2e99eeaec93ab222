#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

namespace RVL {

// The modal popup of the scene's render settings: a new form for every opening.
class TRVLRenderSettingsDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLRenderSettingsDialog(QObject *Owner = nullptr);
  ~TRVLRenderSettingsDialog() override;

  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

namespace Rvlrendersettingsdialog {
// Puts the component on the "Tavrel Property Dialogs" palette page: nothing to do outside a
// design environment.
void Register();
} // namespace Rvlrendersettingsdialog

} // namespace RVL
