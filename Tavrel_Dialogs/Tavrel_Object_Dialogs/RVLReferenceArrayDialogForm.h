#pragma once

#include "RVLReferenceTargetList.h"

#include <cstdint>

class QLabel;
class QToolButton;

namespace RVL {

class PFloatParameter;
class PReferenceArray;
class TRVLEdit;
class TRVLParameterLabel;
class TRVLSpinEdit;

// The target of a reference array (as a reference's), its copies count, and the frequency and
// phase of its wave at the frame on edition.
class TRVLReferenceArrayDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLReferenceTargetCommand {
  public:
    using TRVLReferenceTargetCommand::TRVLReferenceTargetCommand;
  };

  // Which: 0 phase, 1 frequency.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AReferenceArray != NULL" without an array.
    explicit TRVLFloatParameterCommand(PReferenceArray *AReferenceArray);
    void Restore() override;
    PFloatParameter &Parameter();

    std::uint8_t Which = 0;
    PReferenceArray *ReferenceArray;
  };

  class TRVLCopiesCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCopiesCommand(PReferenceArray *AReferenceArray);
    void Restore() override;

    PReferenceArray *ReferenceArray;
    int Copies;
  };

  explicit TRVLReferenceArrayDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLReferenceArrayDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  // Frequency and phase at the frame on edition; the list and the count stay.
  void ReloadParameters() override;
  void DoOnChangeNotification(ChangeTypes Types) override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void PrepareLists();
  void DoOnEdition(PFloatParameter &Parameter, TRVLFloatParameterCommand *Command, double Value);

  void RVLComboBox_TargetGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);
  void RVLComboBox_TargetChanged(QObject *Sender);
  void RVLComboBox_TargetGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void SpeedButton_EditTargetClick(QObject *Sender);
  void RVLEdit_FrequencyChanged(QObject *Sender);
  void RVLSpinEdit_CopiesChanged(QObject *Sender);
  void RVLParameterLabel_FrequencyMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  QLabel *Label1;
  TRVLComboBox *RVLComboBox_Target;
  QToolButton *SpeedButton_EditTarget;
  TRVLEdit *RVLEdit_Frequency;
  TRVLEdit *RVLEdit_Phase;
  TRVLParameterLabel *RVLParameterLabel_Frequency;
  TRVLParameterLabel *RVLParameterLabel_Phase;
  QLabel *Label2;
  TRVLSpinEdit *RVLSpinEdit_Copies;

private:
  void LoadWave();

  PReferenceArray *ReferenceArray = nullptr;
  bool FUpdating = false;
  TRVLReferenceTargetList FTargets;
};

} // namespace RVL
