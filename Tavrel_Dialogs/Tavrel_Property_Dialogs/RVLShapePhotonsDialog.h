#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

namespace RVL {

// The modal popup of the photons block of a shape: a new form for every opening.
class TRVLShapePhotonsDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLShapePhotonsDialog(QObject *Owner = nullptr);
  ~TRVLShapePhotonsDialog() override;

  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

namespace Rvlshapephotonsdialog {
// Puts the component on the "Tavrel Property Dialogs" palette page: nothing to do outside a
// design environment.
void Register();
} // namespace Rvlshapephotonsdialog

} // namespace RVL
