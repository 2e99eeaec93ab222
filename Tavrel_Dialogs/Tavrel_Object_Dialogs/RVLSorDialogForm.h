#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSor.h"

class QCheckBox;

namespace RVL {

class TRVLSorDialog;

// Whether a surface of revolution is open.
class TRVLSorDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One change of the open flag; Restore swaps the stored flag with the object's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PSor *ASor);
    ~TRVLCommand() override;
    void Restore() override;

    PSor *Sor;
    bool Open = false;
  };

  explicit TRVLSorDialogForm(TRVLSorDialog *Dialog);
  ~TRVLSorDialogForm() override;

  // Fails "FSor != NULL" for anything but a surface of revolution.
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void CheckBox_OpenClick(QObject *Sender);

  PSor *Sor() const { return FSor; }

  QCheckBox *CheckBox_Open;

private:
  void LoadSor();

  PSor *FSor = nullptr;
  bool FUpdating = true;
};

} // namespace RVL
