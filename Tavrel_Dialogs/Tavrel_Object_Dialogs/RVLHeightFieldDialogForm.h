#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLHeightField.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;

namespace RVL {

class TRVLButtonEdit;
class TRVLHeightFieldDialog;
class TRVLParameterLabel;
class TRVLSpinEdit;

// What makes a height field: its image file (typed or picked), the divisions of its preview mesh,
// its water level at the frame on edition and the options Hierarchy and Smooth, with a status
// line telling whether the image could be read.
class TRVLHeightFieldDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // ParameterIndex 0, the water level (the one animatable parameter).
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PHeightField> {
  public:
    explicit TRVLFloatParameterCommand(PHeightField *AHeightField);
    PFloatParameter &Parameter() override;
    std::uint8_t ParameterIndex = 0;
  };

  // Kind 0 Hierarchy, 1 Smooth, 2 x divisions, 3 z divisions, 4 the file name; the saved value
  // of the kind is swapped on every Restore.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PHeightField *AHeightField);
    ~TRVLCommand() override;
    void Restore() override;
    std::uint8_t Kind = 0;
    PHeightField *HeightField;
    bool Flag = false;
    int Divisions = 0;
    std::string FileName;
  };

  // The text that the status line shows for a model status.
  static const char *StatusText(std::uint8_t Status);
  // The picture dialog's filter while the file button runs it.
  static const char *PictureFilter();

  explicit TRVLHeightFieldDialogForm(TRVLHeightFieldDialog *Dialog);
  ~TRVLHeightFieldDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLSpinEdit_WaterLevelChanged(QObject *Sender);
  void RVLParameterLabel_WaterLevelMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void RVLButtonEdit_FileNameButtonClick(QObject *Sender);
  void RVLButtonEdit_FileNameChanged(QObject *Sender);
  void CheckBox_HierarchyClick(QObject *Sender);
  void CheckBox_SmoothClick(QObject *Sender);
  void RVLSpinEdit_XDivisionsChanged(QObject *Sender);
  void RVLSpinEdit_ZDivisionsChanged(QObject *Sender);

  QLabel *Label3;
  TRVLButtonEdit *RVLButtonEdit_FileName;
  QLabel *Label1;
  QLabel *Label_StatusDescription;
  QLabel *Label2;
  TRVLSpinEdit *RVLSpinEdit_XDivisions;
  QLabel *Label4;
  TRVLSpinEdit *RVLSpinEdit_ZDivisions;
  QFrame *Bevel1;
  TRVLParameterLabel *RVLParameterLabel_WaterLevel;
  TRVLSpinEdit *RVLSpinEdit_WaterLevel;
  QCheckBox *CheckBox_Hierarchy;
  QCheckBox *CheckBox_Smooth;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  void UpdateControls();
  void ShowModelStatus();
  void ShowWaterLevel();
  void EditDivisions(std::uint8_t Kind, TRVLSpinEdit *Field);

  bool FUpdating = true;
  PHeightField *FHeightField = nullptr;
};

} // namespace RVL
