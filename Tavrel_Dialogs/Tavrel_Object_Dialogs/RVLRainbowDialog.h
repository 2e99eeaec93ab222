#pragma once

#include "RVLFloatFieldsForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"

namespace RVL {

class PRainbow;

// The "Rainbow" roll-up: angle, width, distance, jitter, arc and falloff angles, direction and
// up, each an animatable number. The rainbow has no handles in the views.
class TRVLRainbowDialog : public TRVLCustomInnerTransformDialog {
  Q_OBJECT

public:
  explicit TRVLRainbowDialog(QObject *Owner = nullptr);
  ~TRVLRainbowDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  std::string GetInnerObjectName(int Index) override;
  int GetInnerObjectImageIndex(int Index) override;
};

class TRVLRainbowDialogForm : public TRVLFloatFieldsForm {
  Q_OBJECT

public:
  // 0 angle, 1 width, 2 jitter, 3 arc angle, 4 falloff angle, 5 distance, 6..8 direction x, y,
  // z, 9..11 up x, y, z.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "ARainbow != NULL".
    explicit TRVLFloatParameterCommand(PRainbow *ARainbow);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;
    // Fails 'false && "not here"' for a code outside 0..11.
    static PFloatParameter &Parameter(PRainbow &Rainbow, int Code);

    signed char Code = 0;
    PRainbow *Rainbow;
  };

  explicit TRVLRainbowDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLRainbowDialogForm() override;

  void ReloadParameters() override;
  // Fails "FRainbow != NULL" for a persistent that is not a rainbow.
  void Edit(PPersistent *Target) override;
  // Fails "FRainbow!=NULL" without a rainbow.
  void Reload() override;

  TRVLEdit *RVLEdit_Angle, *RVLEdit_Width, *RVLEdit_Distance, *RVLEdit_Jitter;
  TRVLSpinEdit *RVLSpinEdit_ArcAngle, *RVLSpinEdit_FalloffAngle;
  TRVLEdit *RVLEdit_DirectionX, *RVLEdit_DirectionY, *RVLEdit_DirectionZ;
  TRVLEdit *RVLEdit_UpX, *RVLEdit_UpY, *RVLEdit_UpZ;

protected:
  PObject *Target() const override;
  PFloatParameter &Parameter(int Code) override;
  TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Code) override;
  bool NonZeroPartners(int Code, int &Other1, int &Other2) const override;

private:
  PRainbow *FRainbow = nullptr;
};

namespace Rvlrainbowdialog {
void Register();
} // namespace Rvlrainbowdialog

} // namespace RVL
