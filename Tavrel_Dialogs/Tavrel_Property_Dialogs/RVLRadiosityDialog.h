#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

namespace RVL {

// The modal popup of the scene's radiosity: a new form for every opening.
class TRVLRadiosityDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLRadiosityDialog(QObject *Owner = nullptr);
  ~TRVLRadiosityDialog() override;

  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

namespace Rvlradiositydialog {
// Puts the component on the "Tavrel Property Dialogs" palette page: nothing to do outside a
// design environment.
void Register();
} // namespace Rvlradiositydialog

} // namespace RVL
