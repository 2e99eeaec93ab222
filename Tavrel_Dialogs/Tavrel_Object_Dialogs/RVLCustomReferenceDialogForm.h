#pragma once

#include "RVLReferenceTargetList.h"

class QLabel;
class QToolButton;

namespace RVL {

class PCustomReference;

// The target of a reference, chosen among the scene's models that do not make it depend on
// itself; a button selects the target in the scene tree.
class TRVLCustomReferenceDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLReferenceTargetCommand {
  public:
    using TRVLReferenceTargetCommand::TRVLReferenceTargetCommand;
  };

  explicit TRVLCustomReferenceDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLCustomReferenceDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  // Rebuilds the list on any change of references or flags reported elsewhere.
  void DoOnChangeNotification(ChangeTypes Types) override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void PrepareLists();

  void RVLComboBox_TargetGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);
  void RVLComboBox_TargetChanged(QObject *Sender);
  void RVLComboBox_TargetGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void SpeedButton_EditCustomReferenceClick(QObject *Sender);

  QLabel *Label1;
  TRVLComboBox *RVLComboBox_Target;
  QToolButton *SpeedButton_EditCustomReference;

private:
  PCustomReference *CustomReference = nullptr;
  bool FUpdating = false;
  TRVLReferenceTargetList FTargets;
};

} // namespace RVL
