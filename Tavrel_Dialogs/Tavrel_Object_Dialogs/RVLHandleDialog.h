#pragma once

#include "RVLPointTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <memory>
#include <string>

namespace RVL {

class PFloatParameter;
class PModel;

// The handle mechanism that the dialogs of the simple shapes share: at most one selected handle,
// handles drawn as points named by their index over an orange outline of the shape, and a drag
// that is one undo step. Each dialog states only its table: handles, captions, positions, outline,
// the command of a drag and the value that a displacement gives.
//
// A drag builds its command when it starts (a key is created there for an animated parameter
// without one), sets every move's value from the start value, and at the release pushes the
// command, or restores and frees it when nothing moved. A drag still open when the edition target
// changes or the dialog dies ends as a release without a move.
class TRVLHandleDialog : public TRVLCustomInnerTransformDialog {
  Q_OBJECT

public:
  explicit TRVLHandleDialog(QObject *Owner = nullptr);
  ~TRVLHandleDialog() override;

  std::string GetInnerObjectName(int Index) override;
  int GetInnerObjectImageIndex(int Index) override;
  int GetSelectionCount() override;
  bool GetSelected(int index) override;
  int GetInnerControlsCount() override;
  void DoOnStartMouseEdition(int Frame) override;
  void DoOnFinishMouseEdition() override;
  void DoOnMouseEdition(float DX, float DY, float DZ, int Frame) override;
  void DrawInnerObjectControls(int Frame) override;
  void Select(int Index) override;
  void Deselect(int Index) override;
  void DeselectAll() override;
  void DoOnEditionTargetChanging() override;

  // The selected handle, -1 for none.
  int FInnerObjectIndex = -1;
  // The command of the drag in progress, owned until pushed; null while idle.
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Command;
  // Whether a move has changed the shape since the drag began.
  bool FModified = false;

protected:
  using TFloatCommand = TRVLCustomObjectDialogForm::TRVLFloatParameterCommand;

  // The edition target as the dialog's shape class; fails the member's check otherwise.
  virtual PModel *CheckedShape() = 0;
  virtual int HandleCount() = 0;
  // The caption of a handle; the member decides what an index outside its handles gives.
  virtual std::string HandleCaption(int Index) = 0;
  // Draws the outline in the shape's own coordinates, the colour already set.
  virtual void DrawOutline(PModel &Shape, int Frame) = 0;
  virtual Vector3D HandlePosition(PModel &Shape, int Index, int Frame) = 0;
  // Whether a drag begun without a selected handle is a programming error ("false").
  virtual bool DragNeedsSelection() { return false; }

  // A float drag: the form's command for the handle, constructed on the target.
  virtual TFloatCommand *NewDragCommand(int Handle);
  // The parameter that a drag command changes; fails 'false && "not here"' for another kind.
  virtual PFloatParameter &DragParameter(TFloatCommand &ACommand);
  // The value of a move: the start value, snapped with the member's offset.
  virtual double DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY, float DZ);

  // Builds the drag's command and records the start; the plane replaces it.
  virtual TRVLCustomUndoRedoManager::TRVLCommand *StartDrag(int Handle, int Frame);
  // Applies the whole displacement since the start; the plane replaces it.
  virtual void MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX, float DY,
                        float DZ);

  // A free drag of a vector parameter's three components (Made over it): the start values are
  // recorded at full width (an animated component gets its key here), and the command stays
  // silent until pushed, as its start told nobody of the keys it made.
  TRVLCustomUndoRedoManager::TRVLCommand *
  StartVectorDrag(TRVLPointTransformDialog::TRVLVectorCommand *Made, int Frame,
                  const std::string &Description);
  // A move of such a drag: each component is its start plus the displacement, snapped as a
  // single control point; then reload, redraw and the key notices of the move.
  void MoveVectorDrag(TRVLPointTransformDialog::TRVLVectorCommand &Drag, float DX, float DY,
                      float DZ);

  // Fails 'false && "not here"'.
  [[noreturn]] static void NotHere();

private:
  // Takes back an open drag and frees its command.
  void AbandonDrag();
};

} // namespace RVL
