#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLathe.h"

class QLabel;

namespace RVL {

class TRVLComboBox;
class TRVLLatheDialog;

// A lathe's interpolation. The combo refuses the types that need more points than the lathe has,
// so the kernel is never asked for one.
class TRVLLatheDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One change of the spline type; Restore swaps the stored type with the lathe's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PLathe *ALathe);
    ~TRVLCommand() override;
    void Restore() override;

    PLathe *Lathe;
    PLathe::Spline_Type SplineType = PLathe::stLinear;
  };

  explicit TRVLLatheDialogForm(TRVLLatheDialog *Dialog);
  ~TRVLLatheDialogForm() override;

  // Anything but a lathe leaves the form empty.
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLComboBox_InterpolationChanged(QObject *Sender);
  // Fails "false" for an item outside the four types.
  void RVLComboBox_InterpolationGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);

  PLathe *Lathe() const { return FLathe; }

  QLabel *Label2;
  TRVLComboBox *RVLComboBox_Interpolation;

private:
  PLathe *FLathe = nullptr;
  bool FUpdating = false;
};

} // namespace RVL
