#pragma once

#include "RVLColorChannelsEdit.h"
#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <QColor>

#include <vector>

class QCheckBox;
class QToolButton;

namespace RVL {

class PCustomShape;
class PFloatParameter;
class PKey;
class PLight;

// The form of the light dialog. Moving a fader only recolours the swatch; a committed number is
// one command on that one parameter; the colour dialog's answer is one command over the channels
// it moved. The switches and targets are commands of their own.
class TRVLLightDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One committed number: 0 red, 1 green, 2 blue, 3 multiplier, 4 fade distance, 5 fade power.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "ALight != NULL".
    explicit TRVLFloatParameterCommand(PLight *ALight);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;

    signed char Kind = 0;
    PLight *Light;
  };

  // One switch or target: 0 looks_like, 1 projected_through, 2 both (they held the same shape),
  // 3 shadowless, 4 media attenuation, 5 media interaction. Restore swaps the stored state with
  // the light's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PLight *ALight);
    ~TRVLCommand() override;
    void Restore() override;

    signed char Kind = 0;
    PLight *Light;
    PCustomShape *Shape = nullptr;
    bool Switch = false;
  };

  // One colour chosen in the colour dialog, over the channels it moved.
  class TRVLLightColorCommand : public TRVLColorChannelsCommand {
  public:
    explicit TRVLLightColorCommand(PLight *ALight);
    ~TRVLLightColorCommand() override;

    PLight *Light;
  };

  explicit TRVLLightDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLLightDialogForm() override;

  // Fails "FLight != NULL" for a persistent that is not a light.
  void Edit(PPersistent *Target) override;
  // Fails "FLight != NULL" without a light.
  void Reload() override;
  // The animatable values only; fails "FLight!=NULL".
  void ReloadParameters() override;

  void RVLFaderSpinEdit_RedChange(QObject *Sender);
  void RVLFaderSpinEdit_RedChanged(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);
  void CheckBox_ShadowlessClick(QObject *Sender);
  void RVLComboBox_LooksLikeGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);
  void RVLComboBox_LooksLikeGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_LooksLikeChanged(QObject *Sender);
  void RVLComboBox_ProjectedThroughChanged(QObject *Sender);
  void SpeedButton_EditLooksLikeClick();
  void SpeedButton_EditProjectedThroughClick();
  // Refills the target lists when shapes came, went or were renamed.
  void DoOnChangeNotification(ChangeTypes Types) override;
  void ParameterLabel_FadeDistanceMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  // The swatch's byte for a channel value: rounded and held within 0..255.
  static int ColorByte(double Value);

  PLight *Light() const { return FLight; }

  TRVLColorPanel *Panel_Color;
  TRVLParameterLabel *ParameterLabel_Red;
  TRVLParameterLabel *ParameterLabel_Green;
  TRVLParameterLabel *ParameterLabel_Blue;
  TRVLParameterLabel *ParameterLabel_Multiplier;
  TRVLParameterLabel *ParameterLabel_FadeDistance;
  TRVLParameterLabel *ParameterLabel_FadePower;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Red;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Green;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Blue;
  TRVLSpinEdit *RVLSpinEdit_Multiplier;
  TRVLSpinEdit *RVLSpinEdit_FadeDistance;
  TRVLSpinEdit *RVLSpinEdit_FadePower;
  QCheckBox *CheckBox_Shadowless;
  QCheckBox *CheckBox_MediaAttenuation;
  QCheckBox *CheckBox_MediaInteraction;
  TRVLComboBox *RVLComboBox_LooksLike;
  TRVLComboBox *RVLComboBox_ProjectedThrough;
  QToolButton *SpeedButton_EditLooksLike;
  QToolButton *SpeedButton_EditProjectedThrough;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void LoadControls(bool All);
  // "<<none>>", then the scene's shapes sorted by name; selects the light's targets.
  void FillTargetComboBoxes();
  // Kind 0 (looks_like) or 1 (projected_through): the chosen item as the light's target.
  void TargetChanged(int Kind, TRVLComboBox *Box);
  // The parameter that a committed control or a label stands for, with its kind; null for
  // another sender.
  PFloatParameter *ParameterOf(QObject *Sender, signed char &Kind) const;
  // Records and applies Value at the frame on edition, pushes, then tells the host.
  void ApplyFloatParameter(PFloatParameter &P, TRVLFloatParameterCommand *Command, double Value);
  void ShowNumber(QObject *Control, QWidget *Label, PFloatParameter &P, int Frame);

  PLight *FLight = nullptr;
  // The candidates of both lists: item i (i >= 1) is candidate i - 1. Owns nothing.
  std::vector<PCustomShape *> FCustomShapesVector;
  bool FLoading = true;
  // The swatch's bytes as last shown from the faders.
  int FShownBytes[3] = {255, 255, 255};
};

} // namespace RVL
