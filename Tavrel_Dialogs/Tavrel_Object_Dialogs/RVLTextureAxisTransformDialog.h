#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"

namespace RVL {

class PKey;
class PModel;

// The "Texture Axis" roll-up of shapes: while the host's texture-axis tool is on, drags of the
// translate, rotate, scale and scaling-axis manipulators move the texture axis transform of the
// selected model (in its attribute space), one undoable command per drag; the texture axis is
// drawn as a lattice. A texture axis never changes geometry: nothing is marked unevaluated, and
// the views are redrawn only while the tool shows the axis.
class TRVLTextureAxisTransformDialog : public TRVLCustomTextureAxisTransformDialog {
  Q_OBJECT

public:
  // One drag of one triple of the texture axis. The start values are kept in double precision,
  // so that a press and release without a move leaves every value bit for bit.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    TRVLCommand();
    ~TRVLCommand() override;
    void Restore() override;

    bool OwnsKeyX = false, OwnsKeyY = false, OwnsKeyZ = false;
    PKey *KeyX = nullptr, *KeyY = nullptr, *KeyZ = nullptr;
    double ValueX = 0, ValueY = 0, ValueZ = 0;
    int Frame = -1;
    signed char Axis = 3;
    PModel *Model = nullptr;
    PTransform::PCustomParameters *Parameters = nullptr;
  };

  explicit TRVLTextureAxisTransformDialog(QObject *Owner = nullptr);
  ~TRVLTextureAxisTransformDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  void DrawTextureAxis(int Frame) override;
  void GetScalingAxisRotationAngles(Vector3D &Angles, int Frame) override;
  void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                             int Frame) override;
  void DoOnFinishMouseEdition() override;
  void DoOnMouseRotation(const Matrix4D &R) override;
  void DoOnMouseRotateScaleAxis(const Matrix4D &R) override;
  void DoOnMouseTranslation(float dx, float dy, float dz) override;
  void DoOnMouseScale(float dx, float dy, float dz) override;

  void InitMouseEditCommand(TRVLCommand *Command, PTransform::PCustomParameters &Parameters,
                            MouseEditionConstraint Constraint, int Frame);
  void NotifyOnMouseEdition(TRVLCommand *Command, bool FirstMove);

  TRVLCommand *Command = nullptr;
  bool DoPushCommand = false;

private:
  // The frame of the texture axis's parent space at Frame, without translation: the model's own
  // for a local attribute space, the identity for a world one.
  Matrix4D TextureAxisParentSpace(PModel &Model, int Frame) const;
  void FinishTextureAxisStep();
};

namespace Rvltextureaxistransformdialog {
void Register();
} // namespace Rvltextureaxistransformdialog

} // namespace RVL
