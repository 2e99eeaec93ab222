#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"

#include <memory>

namespace RVL {

class PKey;
class PObject;
class PVectorParameter;

// The controller of the "Transform" roll-up of objects that only move (the camera), and the
// base of the line and solid transform dialogs. It turns a drag of the translate manipulator
// into new translation values at one frame, one undoable command per drag; starts and ends the
// inverse-kinematics drag; and draws the object's animation path with a pickable handle per
// translation key.
class TRVLPointTransformDialog : public TRVLCustomTransformDialog {
  Q_OBJECT

public:
  // One mouse edition of a parameter triple at one frame: the start values of the components
  // that the drag moves and the keys that its start created. Restore toggles between done and
  // undone; a created key goes out of its sequence on undo (owned here, freed with the command)
  // and the same key object back on redo.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    TRVLCommand();
    ~TRVLCommand() override;
    void Restore() override;

    bool OwnsKeyX = false, OwnsKeyY = false, OwnsKeyZ = false;
    PKey *KeyX = nullptr, *KeyY = nullptr, *KeyZ = nullptr;
    double ValueX = 0, ValueY = 0, ValueZ = 0;
    int Frame = -1;
    // 0 X, 1 Y, 2 Z, 3 all three.
    signed char Axis = 3;
    PObject *Object = nullptr;
    PTransform::PCustomParameters *Parameters = nullptr;
  };

  // The drag command of the three components of a vector parameter (a camera's look-at, a
  // light's location or point_at) rather than of a transform's triple.
  class TRVLVectorCommand : public TRVLCommand {
  public:
    explicit TRVLVectorCommand(PVectorParameter &AParameter);
    ~TRVLVectorCommand() override;

    PVectorParameter *Parameter;

  private:
    class PComponents : public PTransform::PCustomParameters {
    public:
      explicit PComponents(PVectorParameter &Vector) : FVector(Vector) {}
      PFloatParameter *X() override;
      PFloatParameter *Y() override;
      PFloatParameter *Z() override;
      const PFloatParameter *X() const override;
      const PFloatParameter *Y() const override;
      const PFloatParameter *Z() const override;

    private:
      PVectorParameter &FVector;
    };
    PComponents FComponents;
  };

  // The command of an inverse-kinematics drag: the rotation values at the frame of every free
  // degree of freedom of the effector's chain, recorded before the drag, root first, X, Y, Z
  // within a link, locked links and axes left out. Restore swaps the chain between its old and
  // dragged state without walking the solver again.
  class TRVLIkCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    // Fails "Effector != NULL", "Effector->Parent() != NULL", "DofCount > 0".
    TRVLIkCommand(PObject *Effector, int Frame, TRVLPointTransformDialog *Dialog);
    ~TRVLIkCommand() override;
    void Restore() override;

    bool Done = true;
    std::unique_ptr<bool[]> OriginalKeys;
    std::unique_ptr<PKey *[]> Keys;
    std::unique_ptr<double[]> Values;
    int Frame;
    int DofCount = 0;
    PObject *Effector;

  private:
    void LoadIkLinks(PObject *Link, int Frame, int &Line);
    void RestoreIkLinks(PObject *Link, int Frame, int &Line);
  };

  explicit TRVLPointTransformDialog(QObject *Owner = nullptr);
  ~TRVLPointTransformDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  void DrawPathSpline(int Frame, int SelectedKey) override;
  void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                             int Frame) override;
  void DoOnFinishMouseEdition() override;
  void DoOnMouseTranslation(float dx, float dy, float dz) override;
  void DoOnIkTargetPositioning(float x, float y, float z, const Vector3D &SightLine) override;

  // Fills a new command for Parameters at Frame: the components that Constraint selects (all
  // for mecNone) are read, written back (an animated one gets a key there, whose pointer is kept)
  // and their start values stored.
  void InitMouseEditCommand(TRVLCommand *Command, PTransform::PCustomParameters &Parameters,
                            MouseEditionConstraint Constraint, int Frame);
  // The same for any dialog whose edition target is an object (a camera's look-at drag).
  static void InitMouseEditCommand(TRVLCustomObjectDialog &Dialog, TRVLCommand *Command,
                                   PTransform::PCustomParameters &Parameters,
                                   MouseEditionConstraint Constraint, int Frame);
  // The key notifications of a drag step: new keys once, on the first move; changed keys on
  // every move.
  void NotifyOnMouseEdition(TRVLCommand *Command, bool FirstMove);
  static void NotifyOnMouseEdition(TRVLCustomObjectDialog &Dialog, TRVLCommand *Command,
                                   bool FirstMove);
  static bool HasKeys(PTransform::PCustomParameters &Parameters);
  static bool HasPathSpline(PTransform::PCustomParameters &Parameters);
  static bool HasKey(PTransform::PCustomParameters &Parameters, int Frame);

  TRVLIkCommand *IkCommand = nullptr;
  bool DoPushIkCommand = false;
  TRVLCommand *Command = nullptr;
  bool DoPushCommand = false;

protected:
  // Ends the drag of Held: pushed when a step was applied, else restored and freed.
  void FinishPointCommand(TRVLCommand *&Held, bool &Pushed);
};

namespace Rvlpointtransformdialog {
// The palette page of the design environment; nothing to do here.
void Register();
} // namespace Rvlpointtransformdialog

} // namespace RVL
