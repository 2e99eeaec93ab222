#pragma once

#include "RVLPropertyPopupForm.h"

namespace RVL {

class PIk;

// The "Ik" popup of an object's inverse-kinematics joint: per axis the lock, the damping, whether
// the rotation is limited and the two limits.
class TRVLIkDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Fails "Ik != NULL".
    explicit TRVLCommand(PIk *AIk);
    ~TRVLCommand() override;
    // Fails "Ik != NULL".
    void Restore() override;

    PIk *Ik;
    bool ConstrainedX, ConstrainedY, ConstrainedZ;
    bool LockedX, LockedY, LockedZ;
    double MaxX, MaxY, MaxZ;
    double MinX, MinY, MinZ;
    double DampingX, DampingY, DampingZ;
  };

  explicit TRVLIkDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLIkDialogForm() override;

  // Fails "FIk == NULL" and "Command == NULL".
  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;

  // Fails "false" for a sender that is none of the six boxes.
  void CheckBox_LimitXClick(QObject *Sender);
  void RVLEdit_MaxXChanged(QObject *Sender);
  void RVLEdit_MinXChanged(QObject *Sender);
  void RVLSpinEdit_DampingXChanged(QObject *Sender);
  // An axis's limit box and damping are enabled when it is not locked, its limits when it is
  // limited and not locked, as the property holds them.
  void UpdateControlStates();

  PIk *Ik() const { return FIk; }

  QCheckBox *CheckBox_LockedX, *CheckBox_LockedY, *CheckBox_LockedZ;
  TRVLSpinEdit *RVLSpinEdit_DampingX, *RVLSpinEdit_DampingY, *RVLSpinEdit_DampingZ;
  QCheckBox *CheckBox_LimitX, *CheckBox_LimitY, *CheckBox_LimitZ;
  TRVLEdit *RVLEdit_MaxX, *RVLEdit_MaxY, *RVLEdit_MaxZ;
  TRVLEdit *RVLEdit_MinX, *RVLEdit_MinY, *RVLEdit_MinZ;

private:
  void SetIk();

  PIk *FIk = nullptr;
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
  bool FLoading = false;
};

} // namespace RVL
