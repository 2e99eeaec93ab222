#pragma once

#include "RVLColorChannelsEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

class PFog;

// The "Fog Color" roll-up of a fog: red, green and blue on the colour pattern, filter and
// transmit as two plain numbers. The swatch's preview tells the host on every fader move, so
// the views can show the fog's colour while it is dragged.
class TRVLFogColorDialogForm : public TRVLColorChannelsForm {
  Q_OBJECT

public:
  // One committed number: 0 red, 1 green, 2 blue, 3 filter, 4 transmit.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AFog != NULL".
    explicit TRVLFloatParameterCommand(PFog *AFog);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;

    signed char Kind = 0;
    PFog *Fog;
  };

  // A colour chosen in the colour dialog: red, green and blue only.
  class TRVLColorCommand : public TRVLColorChannelsCommand {
  public:
    explicit TRVLColorCommand(PFog *AFog);
    PFog *Fog;
  };

  explicit TRVLFogColorDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLFogColorDialogForm() override;

  // Fails "FFog != NULL" for a persistent that is not a fog.
  void Edit(PPersistent *Target) override;
  // Fails "FFog != NULL" without a fog.
  void Reload() override;
  void ReloadParameters() override;
  void RVLFaderSpinEdit_RedChange(QObject *Sender) override;

  TRVLParameterLabel *ParameterLabel_Filter, *ParameterLabel_Transmit;
  TRVLSpinEdit *RVLSpinEdit_Filter, *RVLSpinEdit_Transmit;

protected:
  PObject *Target() const override;
  int KindCount() const override { return 5; }
  QWidget *Control(int Kind) const override;
  TRVLParameterLabel *Label(int Kind) const override;
  PFloatParameter &Parameter(int Kind) override;
  TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Kind) override;
  TRVLColorChannelsCommand *NewColorCommand() override;
  bool RedrawOnEdit() const override { return true; }

private:
  PFog *FFog = nullptr;
};

class TRVLFogColorDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLFogColorDialog(QObject *Owner = nullptr);
  ~TRVLFogColorDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

namespace Rvlfogcolordialog {
void Register();
} // namespace Rvlfogcolordialog

} // namespace RVL
