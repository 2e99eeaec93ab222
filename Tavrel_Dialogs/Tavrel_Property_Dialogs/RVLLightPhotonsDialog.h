#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

namespace RVL {

// The modal popup of the photons block of a light: a new form for every opening.
class TRVLLightPhotonsDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLLightPhotonsDialog(QObject *Owner = nullptr);
  ~TRVLLightPhotonsDialog() override;

  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

namespace Rvllightphotonsdialog {
// Puts the component on the "Tavrel Property Dialogs" palette page: nothing to do outside a
// design environment.
void Register();
} // namespace Rvllightphotonsdialog

} // namespace RVL
