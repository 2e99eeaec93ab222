#pragma once

#include "RVLFloatParameterEdit.h"

#include <cstdint>

class QCheckBox;
class QLabel;

namespace RVL {

class PBlob;
class TRVLBlobDialog;
class TRVLParameterLabel;
class TRVLSpinEdit;

// The settings of a blob as a whole: threshold, Sturm and hierarchy, and its preview mesh with
// the grid resolution that builds it. A changed threshold or resolution drops the preview of the
// blob and of whatever is evaluated from it (a CSG holding it, references to it).
class TRVLBlobDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // The threshold's edit.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "ABlob != NULL" without a blob.
    explicit TRVLFloatParameterCommand(PBlob *ABlob);
    void Restore() override;

    PBlob *Blob;
    bool Unevaluate = true;
  };

  // Kinds: 0 hierarchy, 1 Sturm, 2 evaluation (Evaluate says what the next Restore does),
  // 3 grid resolution.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    // Fails "Blob != NULL" or "BlobDialog != NULL".
    TRVLCommand(PBlob *ABlob, TRVLBlobDialog *ABlobDialog);
    void Restore() override;

    std::uint8_t Kind = 0;
    PBlob *Blob;
    TRVLBlobDialog *BlobDialog;
    bool Evaluate = false;
    bool Flag = false;
    int Frame = -1;
    float GridResolution = 0;
  };

  // Fails "BlobDialog != NULL" without a dialog.
  explicit TRVLBlobDialogForm(TRVLBlobDialog *BlobDialog);
  ~TRVLBlobDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void ReloadParameters() override;

  void RVLSpinEdit_ThresholdChanged(QObject *Sender);
  void RVLParameterLabel_ThresholdMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void CheckBox_SturmClick(QObject *Sender);
  void CheckBox_HierarchyClick(QObject *Sender);
  void CheckBox_EvaluateClick(QObject *Sender);
  void RVLSpinEdit_GridResolutionChanged(QObject *Sender);

  TRVLSpinEdit *RVLSpinEdit_Threshold;
  TRVLParameterLabel *RVLParameterLabel_Threshold;
  QCheckBox *CheckBox_Sturm;
  QCheckBox *CheckBox_Hierarchy;
  QCheckBox *CheckBox_Evaluate;
  TRVLSpinEdit *RVLSpinEdit_GridResolution;
  QLabel *Label1;

private:
  void UpdateControls();
  // Drops the blob's preview and the previews evaluated from it; answers whether the views
  // showed a mesh of the blob that is now gone.
  bool DropBlobPreviews();

  bool FUpdating = true;
  PBlob *FBlob = nullptr;
  TRVLBlobDialog *FBlobDialog;
};

} // namespace RVL
