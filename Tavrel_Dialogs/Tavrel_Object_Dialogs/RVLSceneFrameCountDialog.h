#pragma once

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <vector>

namespace RVL {

class PObject;
class PParameter;
class PScene;

// The "Frame Count" roll-up of the scene, and the rule it owns: the scene's frame count always
// exceeds the highest frame at which anything is keyed. The program asks the same scans when it
// opens, merges or pastes animated things.
class TRVLSceneFrameCountDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLSceneFrameCountDialog(QObject *Owner = nullptr);
  ~TRVLSceneFrameCountDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;

  // The highest frame that holds a key in any track of the scene: the tracks of every object
  // of the scene tree and of every named attribute; 0 without keys or without a scene.
  static int GetSceneHighestFrame(PScene *Scene);
  // The highest key frame over the animated parameters of the object and all its descendants;
  // 0 without keys. Parameters is working storage, empty again on return.
  static int GetObjectHighestFrame(PObject *Object, std::vector<PParameter *> &Parameters);
};

class TRVLSceneFrameCountDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One frame count change; Restore swaps the stored count with the scene's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    // Fails "Scene != NULL".
    TRVLCommand(PScene *AScene, int AFrameCount);
    ~TRVLCommand() override;
    void Restore() override;

    PScene *Scene;
    int FrameCount;
  };

  // Fails "SceneDialog != NULL".
  explicit TRVLSceneFrameCountDialogForm(TRVLSceneFrameCountDialog *SceneDialog);
  ~TRVLSceneFrameCountDialogForm() override;

  // Fails "FScene != NULL" for a persistent that is not a scene.
  void Edit(PPersistent *Target) override;
  // Fails "FScene!=NULL" without a scene.
  void Reload() override;
  // The typed count, truncated, raised above the highest keyed frame; the kernel holds it
  // within 10 to 10000. The same count again is no step.
  void RVLEdit_FrameCountChanged(QObject *Sender);

  TRVLEdit *RVLEdit_FrameCount;

private:
  void LoadFrameCount();

  PScene *FScene = nullptr;
  bool FLoading = true;
};

namespace Rvlsceneframecountdialog {
void Register();
} // namespace Rvlsceneframecountdialog

} // namespace RVL
