#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTorus.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class TRVLEdit;
class TRVLParameterLabel;
class TRVLTorusDialog;

// The torus's major and minor radius at the frame on edition, and its Sturm flag.
class TRVLTorusDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0 the major radius, 1 the minor radius.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PTorus> {
  public:
    explicit TRVLFloatParameterCommand(PTorus *ATorus);
    PFloatParameter &Parameter() override;
    std::uint8_t Kind = 0;
  };

  // The Sturm flag (Kind 2), swapped on every Restore.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PTorus *ATorus);
    ~TRVLCommand() override;
    void Restore() override;
    std::uint8_t Kind = 2;
    PTorus *Torus;
    bool Flag = false;
  };

  explicit TRVLTorusDialogForm(TRVLTorusDialog *Dialog);
  ~TRVLTorusDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadTorus();
  void RVLEdit_MajorRadiusChanged(QObject *Sender);
  void RVLParameterLabel_MajorRadiusMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void CheckBox_SturmClick(QObject *Sender);

  TRVLParameterLabel *RVLParameterLabel_MajorRadius;
  TRVLEdit *RVLEdit_MajorRadius;
  TRVLParameterLabel *RVLParameterLabel_MinorRadius;
  TRVLEdit *RVLEdit_MinorRadius;
  QCheckBox *CheckBox_Sturm;

private:
  bool FUpdating = true;
  PTorus *FTorus = nullptr;
};

} // namespace RVL
