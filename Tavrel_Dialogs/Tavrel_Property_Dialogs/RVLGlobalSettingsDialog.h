#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

namespace RVL {

// The modal popup of the scene's global settings: a new form for every opening.
class TRVLGlobalSettingsDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLGlobalSettingsDialog(QObject *Owner = nullptr);
  ~TRVLGlobalSettingsDialog() override;

  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

namespace Rvlglobalsettingsdialog {
// Puts the component on the "Tavrel Property Dialogs" palette page: nothing to do outside a
// design environment.
void Register();
} // namespace Rvlglobalsettingsdialog

} // namespace RVL
