#pragma once

#include "RVLLayerListForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

class PScene;
class PSkySphere;

// The two layer lists of a scene: the pigments of a sky sphere with their attribute space
// ("Pigment") and the media that act on the whole scene ("Scene Medias"). Each is the one list
// editor over its kind's traits.

const TRVLLayerListTraits &SkySpherePigmentsTraits();
const TRVLLayerListTraits &SceneMediasTraits();

class TRVLSkySphereDialog : public TRVLCustomObjectDialog {
  Q_OBJECT
public:
  explicit TRVLSkySphereDialog(QObject *Owner = nullptr);
  ~TRVLSkySphereDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  // Takes every occurrence of the pigment Deleted out of the sky sphere Dependent.
  void Detach(PPersistent *Deleted, PPersistent *Dependent) override;
};

class TRVLSkySphereDialogForm : public TRVLLayerListForm {
  Q_OBJECT
public:
  class TRVLCommand : public TRVLLayerListCommand {
  public:
    explicit TRVLCommand(PSkySphere *SkySphere);
  };
  explicit TRVLSkySphereDialogForm(TRVLCustomObjectDialog *Dialog);
  PSkySphere *SkySphere() const;
  TRVLLayerListView *VirtualStringTree_Pigments;
  TRVLComboBox *RVLComboBox_Pigment;
  QToolButton *SpeedButton_EditPigment;
};

class TRVLSceneMediaDialog : public TRVLCustomObjectDialog {
  Q_OBJECT
public:
  explicit TRVLSceneMediaDialog(QObject *Owner = nullptr);
  ~TRVLSceneMediaDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  // Takes every occurrence of the medium Deleted out of the scene Dependent.
  void Detach(PPersistent *Deleted, PPersistent *Dependent) override;
};

class TRVLSceneMediaDialogForm : public TRVLLayerListForm {
  Q_OBJECT
public:
  class TRVLCommand : public TRVLLayerListCommand {
  public:
    explicit TRVLCommand(PScene *Scene);
  };
  explicit TRVLSceneMediaDialogForm(TRVLCustomObjectDialog *Dialog);
  PScene *Scene() const;
  TRVLLayerListView *VirtualStringTree_Medias;
  TRVLComboBox *RVLComboBox_Media;
  QToolButton *SpeedButton_EditMedia;
};

} // namespace RVL
