#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Light Group" roll-up of a light group: its one switch, global lights. The group has no
// handles in the views.
class TRVLLightGroupDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLLightGroupDialog(QObject *Owner = nullptr);
  ~TRVLLightGroupDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

namespace Rvllightgroupdialog {
void Register();
} // namespace Rvllightgroupdialog

} // namespace RVL
