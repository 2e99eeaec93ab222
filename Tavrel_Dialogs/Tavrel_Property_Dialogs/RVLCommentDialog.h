#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

namespace RVL {

// The modal popup of the comment lines of an object: a new form for every opening.
class TRVLCommentDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLCommentDialog(QObject *Owner = nullptr);
  ~TRVLCommentDialog() override;

  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

namespace Rvlcommentdialog {
// Puts the component on the "Tavrel Property Dialogs" palette page: nothing to do outside a
// design environment.
void Register();
} // namespace Rvlcommentdialog

} // namespace RVL
