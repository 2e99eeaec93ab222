#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QWidget>

namespace RVL {

class TRVLCustomDialog;
class TRVLCustomDialogForm;

// What a roll-up dialog asks of the pane that stacks the forms of the selected item's dialogs.
class TAVREL3D_CONTROLS_API TRVLCustomDialogsManager : public QWidget {
  Q_OBJECT

public:
  explicit TRVLCustomDialogsManager(QWidget *Owner = nullptr);
  ~TRVLCustomDialogsManager() override;

  virtual void AddCustomDialog(TRVLCustomDialog *Dialog) = 0;
  virtual void RemoveCustomDialog(TRVLCustomDialog *Dialog) = 0;
  virtual void ShowDialogForm(TRVLCustomDialogForm *Form) = 0;
  virtual void HideDialogForm(TRVLCustomDialogForm *Form) = 0;
  // Called by a form after it changed its own height.
  virtual void DialogFormHeightChangeNotification(TRVLCustomDialogForm *Form) = 0;
};

} // namespace RVL
