#pragma once

#include "RVLFloatFieldsForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"

#include <vector>

class QComboBox;
class QLabel;

namespace RVL {

class PFog;

// The "Fog" roll-up: type, distance, the ground fog's altitude, offset and up, turbulence, its
// depth, lambda, omega and octaves. The fog has no handles in the views.
class TRVLFogDialog : public TRVLCustomInnerTransformDialog {
  Q_OBJECT

public:
  explicit TRVLFogDialog(QObject *Owner = nullptr);
  ~TRVLFogDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  std::string GetInnerObjectName(int Index) override;
  int GetInnerObjectImageIndex(int Index) override;
};

class TRVLFogDialogForm : public TRVLFloatFieldsForm {
  Q_OBJECT

public:
  // An animatable number: 0 turb depth, 1 fog alt, 2 fog offset, 3 lambda, 4 omega,
  // 5 distance, 6..8 turbulence x, y, z, 9..11 up x, y, z.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AFog != NULL".
    explicit TRVLFloatParameterCommand(PFog *AFog);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;
    // Fails 'false && "not here"' for a code outside 0..11.
    static PFloatParameter &Parameter(PFog &Fog, int Code);

    signed char Code = 0;
    PFog *Fog;
  };

  // Kind 0 the fog type, 1 the octaves; Restore swaps the stored one with the fog's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PFog *AFog);
    ~TRVLCommand() override;
    void Restore() override;

    PFog *Fog;
    int Octaves = 0;
    unsigned char FogType = 0;
    unsigned char Kind = 0;
  };

  explicit TRVLFogDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLFogDialogForm() override;

  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void ReloadParameters() override;
  // Fails "FFog != NULL" for a persistent that is not a fog.
  void Edit(PPersistent *Target) override;
  // Fails "FFog!=NULL" without a fog.
  void Reload() override;
  void RVLSpinEdit_OctavesChanged();
  void ComboBox_FogTypeChange();

  QComboBox *ComboBox_FogType;
  TRVLEdit *RVLEdit_Distance, *RVLEdit_FogAlt, *RVLEdit_FogOffset;
  TRVLEdit *RVLEdit_UpX, *RVLEdit_UpY, *RVLEdit_UpZ;
  TRVLEdit *RVLEdit_TurbulenceX, *RVLEdit_TurbulenceY, *RVLEdit_TurbulenceZ;
  TRVLSpinEdit *RVLSpinEdit_TurbDepth, *RVLSpinEdit_Lambda, *RVLSpinEdit_Omega,
      *RVLSpinEdit_Octaves;

protected:
  PObject *Target() const override;
  PFloatParameter &Parameter(int Code) override;
  TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Code) override;
  bool NonZeroPartners(int Code, int &Other1, int &Other2) const override;

private:
  void LoadFog();
  void EnableGroundFog();

  PFog *FFog = nullptr;
  bool FLoading = true;
  std::vector<QWidget *> FGroundControls;
};

namespace Rvlfogdialog {
void Register();
} // namespace Rvlfogdialog

} // namespace RVL
