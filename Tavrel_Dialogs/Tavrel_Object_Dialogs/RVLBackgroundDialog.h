#pragma once

#include "RVLColorChannelsEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

class PScene;

// The "Background" roll-up of the scene: the background colour's three channels. A committed
// number or a chosen colour changes the picture's background only, so the views are not asked
// to redraw; undoing a number does ask.
class TRVLBackgroundDialogForm : public TRVLColorChannelsForm {
  Q_OBJECT

public:
  // One committed channel: 0 red, 1 green, 2 blue.
  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AScene != NULL".
    explicit TRVLFloatParameterCommand(PScene *AScene);
    ~TRVLFloatParameterCommand() override;
    void Restore() override;

    signed char Kind = 0;
    PScene *Scene;
  };

  // A colour chosen in the colour dialog.
  class TRVLBackgroundCommand : public TRVLColorChannelsCommand {
  public:
    explicit TRVLBackgroundCommand(PScene *AScene);
    PScene *Scene;
  };

  explicit TRVLBackgroundDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLBackgroundDialogForm() override;

  // Fails "FScene != NULL" for a persistent that is not a scene.
  void Edit(PPersistent *Target) override;
  // Fails "FScene != NULL" without a scene.
  void Reload() override;
  // Fails "FScene!=NULL".
  void ReloadParameters() override;

protected:
  PObject *Target() const override;
  PFloatParameter &Parameter(int Kind) override;
  TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Kind) override;
  TRVLColorChannelsCommand *NewColorCommand() override;
  bool RedrawOnEdit() const override { return false; }

private:
  PScene *FScene = nullptr;
};

class TRVLBackgroundDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLBackgroundDialog(QObject *Owner = nullptr);
  ~TRVLBackgroundDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

namespace Rvlbackgrounddialog {
void Register();
} // namespace Rvlbackgrounddialog

} // namespace RVL
