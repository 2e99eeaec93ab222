/*
 * Lets the user pick and drag a shape's handles in the views, with at most one handle selected. A
 * drag starts by creating a command that remembers the start, each move writes new values to the
 * shape, and the finish either pushes the command for undo or takes it back when nothing moved.
 * Command holds the open drag and FModified tells whether it has moved yet. Derived dialogs supply
 * the handles, the outline and either the float drag hooks or their own StartDrag and MoveDrag.
 */
#include "RVLHandleDialog.h"

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <iostream>

namespace RVL {

TRVLHandleDialog::TRVLHandleDialog(QObject *Owner) : TRVLCustomInnerTransformDialog(Owner) {}

TRVLHandleDialog::~TRVLHandleDialog() {
  // Never throws out of the destructor: a drag cut short by the dialog's end is reported.
  try {
    AbandonDrag();
  } catch (const std::exception &Error) {
    std::cerr << "TRVLHandleDialog: an open drag could not be taken back: " << Error.what() << '\n';
  }
}

std::string TRVLHandleDialog::GetInnerObjectName(int Index) { return HandleCaption(Index); }

int TRVLHandleDialog::GetInnerObjectImageIndex(int) { return -1; }

int TRVLHandleDialog::GetSelectionCount() { return FInnerObjectIndex != -1 ? 1 : 0; }

bool TRVLHandleDialog::GetSelected(int index) {
  RVL_CHECK_TEXT(index > -1 && index < GetInnerControlsCount(),
                 "index > -1 && index < InnerControlsCount");
  return index == FInnerObjectIndex;
}

int TRVLHandleDialog::GetInnerControlsCount() { return HandleCount(); }

void TRVLHandleDialog::Select(int Index) {
  RVL_CHECK_TEXT(Index > -1 && Index < GetInnerControlsCount(),
                 "Index > -1 && Index < InnerControlsCount");
  FInnerObjectIndex = Index;
}

// Only the selected handle can be deselected; the first condition also rejects -1 when nothing is
// selected.
void TRVLHandleDialog::Deselect(int Index) {
  RVL_CHECK_TEXT(FInnerObjectIndex != -1 && FInnerObjectIndex == Index,
                 "FInnerObjectIndex != -1 && FInnerObjectIndex == Index");
  FInnerObjectIndex = -1;
}

void TRVLHandleDialog::DeselectAll() { FInnerObjectIndex = -1; }

void TRVLHandleDialog::DoOnEditionTargetChanging() {
  // Taken back before the base class handles the change, because the open command belongs to the
  // shape being left.
  AbandonDrag();
  TRVLCustomInnerTransformDialog::DoOnEditionTargetChanging();
}

void TRVLHandleDialog::DrawInnerObjectControls(int Frame) {
  PModel *Shape = CheckedShape();
  PScene *Scene = Shape->Scene();
  RVL_CHECK_TEXT(Scene != nullptr, "MyScene != NULL");
  bool Inverted = false;
  Shape->LoadOpenGLModelViewMatrix(Scene, Inverted, Frame);
  glColor3f(1.0f, 0.5f, 0.0f);
  // Drawn before a handle name is pushed, so a pick on the outline does not report a handle.
  DrawOutline(*Shape, Frame);
  // A locked shape keeps its outline but offers nothing to pick.
  if (Shape->Interface().Locked())
    return;
  for (int I = 0; I < HandleCount(); ++I) {
    const Vector3D P = HandlePosition(*Shape, I, Frame);
    // The pick name is the handle's index, the same number that Select and GetSelected take.
    glPushName(static_cast<GLuint>(I));
    DrawPrettyPoint(static_cast<float>(P[0]), static_cast<float>(P[1]), static_cast<float>(P[2]),
                    FInnerObjectIndex == I, false);
    glPopName();
  }
}

void TRVLHandleDialog::DoOnStartMouseEdition(int Frame) {
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  if (FInnerObjectIndex < 0 || FInnerObjectIndex >= HandleCount()) {
    // A dialog whose drags need no selection may start without one; no command is made then, and
    // the finish does nothing.
    RVL_CHECK_TEXT(!DragNeedsSelection(), "false");
    return;
  }
  FModified = false;
  Command.reset(StartDrag(FInnerObjectIndex, Frame));
}

void TRVLHandleDialog::DoOnMouseEdition(float DX, float DY, float DZ, int) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  MoveDrag(*Command, DX, DY, DZ);
  // Set after MoveDrag, which reads FModified to recognise the first move of the drag.
  FModified = true;
}

void TRVLHandleDialog::DoOnFinishMouseEdition() {
  if (Command == nullptr)
    return;
  // A click without a move leaves no undo step, and a key created at the start is removed again.
  if (!FModified)
    return AbandonDrag();
  FModified = false;
  TRVLCustomUndoRedoManager::TRVLCommand *Done = Command.release();
  // The two kinds of command go to different PushCommand overloads. The static_cast is unchecked,
  // so a StartDrag override must return either a TFloatCommand or a command derived from the
  // form's TRVLCommand.
  if (auto *Float = dynamic_cast<TFloatCommand *>(Done))
    PushCommand(Float);
  else
    PushCommand(static_cast<TRVLCustomObjectDialogForm::TRVLCommand *>(Done));
}

void TRVLHandleDialog::AbandonDrag() {
  if (Command == nullptr)
    return;
  // Never pushed, the command has no dialog: its Restore takes the start back (the key that the
  // start created included) and notifies nobody.
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Open = std::move(Command);
  FModified = false;
  // Command is already empty, so if Restore throws, the dialog keeps no open drag and Open still
  // frees the command.
  Open->Restore();
}

// This hook and the next two serve the default StartDrag and MoveDrag, so a dialog that keeps
// those must override them.
TRVLHandleDialog::TFloatCommand *TRVLHandleDialog::NewDragCommand(int) { NotHere(); }

PFloatParameter &TRVLHandleDialog::DragParameter(TFloatCommand &) { NotHere(); }

double TRVLHandleDialog::DraggedValue(TFloatCommand &, double, float, float, float) { NotHere(); }

TRVLCustomUndoRedoManager::TRVLCommand *TRVLHandleDialog::StartDrag(int Handle, int Frame) {
  // Owned here until the release, so a failing check below does not leak the command.
  std::unique_ptr<TFloatCommand> New(NewDragCommand(Handle));
  CheckedShape();
  PFloatParameter &P = DragParameter(*New);
  RecordFloatParameterEdit(P, *New, P.Value(Frame), Frame);
  return New.release();
}

void TRVLHandleDialog::MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX,
                                float DY, float DZ) {
  auto &Float = static_cast<TFloatCommand &>(ACommand);
  PFloatParameter &P = DragParameter(Float);
  // Computed from the command's stored value, not from the parameter's current one, so the offsets
  // must count from the start of the drag.
  P.SetValue(DraggedValue(Float, Float.Value, DX, DY, DZ), Float.Frame);
  PModel *Shape = CheckedShape();
  // Every drag changes geometry: a parent (CSG, blob) and the references that observe the shape
  // are evaluated anew.
  Shape->Interface().UnevaluateParentAndObservers();
  Reload();
  // The created key is reported on the first move only, while FModified is still false.
  NotifyFloatParameterEdit(this, Shape,
                           NoteFloatParameterEdit(P, Float.Key != nullptr && !FModified));
}

TRVLCustomUndoRedoManager::TRVLCommand *
TRVLHandleDialog::StartVectorDrag(TRVLPointTransformDialog::TRVLVectorCommand *Made, int Frame,
                                  const std::string &Description) {
  std::unique_ptr<TRVLPointTransformDialog::TRVLVectorCommand> Owned(Made);
  TRVLPointTransformDialog::InitMouseEditCommand(*this, Owned.get(), *Owned->Parameters, mecNone,
                                                 Frame);
  // With no dialog, abandoning the drag restores the vector without notifying anyone.
  Owned->Dialog = nullptr;
  Owned->SetDescription(Description);
  return Owned.release();
}

void TRVLHandleDialog::MoveVectorDrag(TRVLPointTransformDialog::TRVLVectorCommand &Drag, float DX,
                                      float DY, float DZ) {
  const float Offsets[3] = {DX, DY, DZ};
  const double Starts[3] = {Drag.ValueX, Drag.ValueY, Drag.ValueZ};
  PFloatParameter *Components[3] = {Drag.Parameters->X(), Drag.Parameters->Y(),
                                    Drag.Parameters->Z()};
  for (int I = 0; I < 3; ++I) {
    // Each move begins again at the start value: offsets of 0.5 and then 0.7 are both taken from
    // the same start and do not add up to 1.2.
    double Value = Starts[I];
    SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Value, Offsets[I]);
    Components[I]->SetValue(Value, Drag.Frame);
  }
  Reload();
  NotifyChange(Drag.Object, ChangeTypes(), true);
  TRVLPointTransformDialog::NotifyOnMouseEdition(*this, &Drag, !FModified);
}

// Must not return, because hooks with a result call it in place of a return statement.
void TRVLHandleDialog::NotHere() { FailCheck("false && \"not here\"", __FILE__, __LINE__); }

} // namespace RVL
