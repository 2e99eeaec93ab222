/*
 * Moves an object with the mouse, either by writing its translation or by turning the
 * inverse-kinematics chain above it, and gathers a drag into one command. DoOnStartMouseEdition
 * creates Command or IkCommand, never both; the move handlers change the parameters and set the
 * matching push flag; DoOnFinishMouseEdition hands a command that moved something to PushCommand
 * and discards one that did not. The commands record values and keys at the start, which their
 * Restore methods later put back. DrawPathSpline draws the animated path and its keys.
 */
#include "RVLPointTransformDialog.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "RVLPointTransformDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInverseKinematicsEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>

namespace RVL {

namespace {

// The free IK link that a link is: an IK property on an object that is not locked.
PIk *PointIkOfLink(PObject *Link) {
  PIk *Ik = Link->Ik();
  if (Ik == nullptr || Link->Interface().Locked())
    return nullptr;
  return Ik;
}

// The rotation component of a link's IK target for axis 0, 1, 2, or null when that axis is
// locked.
PFloatParameter *PointIkComponent(PIk &Ik, int Axis) {
  // The target transform must exist even when the axis asked for is locked, because it is checked
  // before the locks are looked at. An axis other than 0 or 1 is taken as Z.
  PLineTransform *Target = Ik.TargetTransform();
  RVL_CHECK_TEXT(Target != nullptr, "Link->Ik()->TargetTransform() != NULL");
  switch (Axis) {
  case 0:
    return Ik.LockedX() ? nullptr : Target->Rotation().X();
  case 1:
    return Ik.LockedY() ? nullptr : Target->Rotation().Y();
  default:
    return Ik.LockedZ() ? nullptr : Target->Rotation().Z();
  }
}

// Key-count notifications for every animated free component of the chain above Effector.
void PointNotifyIkKeys(TRVLCustomObjectDialog &Dialog, PObject *Effector,
                       PObject **EditedLink = nullptr) {
  // The walk begins at the parent, so the effector's own parameters are not reported. EditedLink
  // is written only when the dialog is editing one of the free links; otherwise it keeps what the
  // caller put there, which lets Restore preset it with the effector.
  for (PObject *Link = Effector->Parent(); Link != nullptr; Link = Link->Parent()) {
    PIk *Ik = PointIkOfLink(Link);
    if (Ik == nullptr)
      continue;
    if (EditedLink != nullptr && Link == Dialog.EditionTarget())
      *EditedLink = Link;
    for (int Axis = 0; Axis < 3; ++Axis) {
      PFloatParameter *P = PointIkComponent(*Ik, Axis);
      if (P != nullptr && IsAnimatedParameter(*P))
        Dialog.NotifyKeyCountChange(Link, P->Track());
    }
  }
}

PFloatParameter *PointComponent(PTransform::PCustomParameters &Parameters, int Axis) {
  switch (Axis) {
  case 0:
    return Parameters.X();
  case 1:
    return Parameters.Y();
  default:
    return Parameters.Z();
  }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The drag command

TRVLPointTransformDialog::TRVLCommand::TRVLCommand() = default;

// A key pointer that is not null also serves as the sign that the drag created a key, so it does
// not tell who must free it; the ownership flag beside it does.
TRVLPointTransformDialog::TRVLCommand::~TRVLCommand() {
  FreeOwnedKey(KeyX, OwnsKeyX);
  FreeOwnedKey(KeyY, OwnsKeyY);
  FreeOwnedKey(KeyZ, OwnsKeyZ);
}

void TRVLPointTransformDialog::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Parameters != nullptr, "Parameters != NULL");
  // Axis 3 stands for all three components, 0 to 2 for a single one. With Axis 1, only Y is
  // restored.
  const bool DoX = Axis == 0 || Axis == 3, DoY = Axis == 1 || Axis == 3,
             DoZ = Axis == 2 || Axis == 3;
  RVL_CHECK_TEXT(Axis >= 0 && Axis <= 3, "false && \"not here\"");
  if (DoX)
    DoRestoreFloatParameter(*Parameters->X(), Frame, KeyX, ValueX, OwnsKeyX);
  if (DoY)
    DoRestoreFloatParameter(*Parameters->Y(), Frame, KeyY, ValueY, OwnsKeyY);
  if (DoZ)
    DoRestoreFloatParameter(*Parameters->Z(), Frame, KeyZ, ValueZ, OwnsKeyZ);
  // The object's dependants are marked for re-evaluation before the dialog hears of the change, so
  // that listeners do not read results computed from the old values.
  Object->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, ChangeTypes(), true);
  // This loop covers the three components whatever Axis is. After a drag along X, an animated Y
  // without a recorded key still gets a key-change notice. The pointers are read after the
  // restore, so they reflect what it left in them.
  const PKey *Created[3] = {KeyX, KeyY, KeyZ};
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *PointComponent(*Parameters, I);
    if (Created[I] != nullptr)
      Dialog->NotifyKeyCountChange(Object, P.Track());
    else if (IsAnimatedParameter(P))
      Dialog->NotifyKeyChange(Object, P.Track());
  }
  // The command can be restored after the user has gone on to another object; the fields are
  // reloaded only if they show this one.
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

// ---------------------------------------------------------------------------------------------
// The drag command of a vector parameter

TRVLPointTransformDialog::TRVLVectorCommand::TRVLVectorCommand(PVectorParameter &AParameter)
    : Parameter(&AParameter), FComponents(AParameter) {
  // Parameters points into this very command, so a copied or moved command would still refer to
  // the components of the old one. InitMouseEditCommand overwrites the pointer with the reference
  // it is given, which must then live as long as the command does.
  Parameters = &FComponents;
}

TRVLPointTransformDialog::TRVLVectorCommand::~TRVLVectorCommand() = default;

PFloatParameter *TRVLPointTransformDialog::TRVLVectorCommand::PComponents::X() {
  return &FVector.X();
}
PFloatParameter *TRVLPointTransformDialog::TRVLVectorCommand::PComponents::Y() {
  return &FVector.Y();
}
PFloatParameter *TRVLPointTransformDialog::TRVLVectorCommand::PComponents::Z() {
  return &FVector.Z();
}
const PFloatParameter *TRVLPointTransformDialog::TRVLVectorCommand::PComponents::X() const {
  return &FVector.X();
}
const PFloatParameter *TRVLPointTransformDialog::TRVLVectorCommand::PComponents::Y() const {
  return &FVector.Y();
}
const PFloatParameter *TRVLPointTransformDialog::TRVLVectorCommand::PComponents::Z() const {
  return &FVector.Z();
}

// ---------------------------------------------------------------------------------------------
// The inverse-kinematics command

TRVLPointTransformDialog::TRVLIkCommand::TRVLIkCommand(PObject *AEffector, int AFrame,
                                                       TRVLPointTransformDialog *ADialog)
    : Frame(AFrame), Effector(AEffector) {
  Dialog = ADialog;
  RVL_CHECK_TEXT(Effector != nullptr, "Effector != NULL");
  RVL_CHECK_TEXT(Effector->Parent() != nullptr, "Effector->Parent() != NULL");
  // Counts one slot for each unlocked axis of each free link. Two free links, one of them with Y
  // locked, give 2 + 3 = 5. The same tests decide which slots LoadIkLinks fills, and the check at
  // the end compares the two.
  for (PObject *Link = Effector->Parent(); Link != nullptr; Link = Link->Parent())
    if (PIk *Ik = PointIkOfLink(Link))
      DofCount += (Ik->LockedX() ? 0 : 1) + (Ik->LockedY() ? 0 : 1) + (Ik->LockedZ() ? 0 : 1);
  RVL_CHECK_TEXT(DofCount > 0, "DofCount > 0");
  // The empty parentheses zero the arrays, so the key slots start as null and the destructor can
  // delete them without asking which were used.
  Keys.reset(new PKey *[DofCount]());
  OriginalKeys.reset(new bool[DofCount]());
  Values.reset(new double[DofCount]());
  int Line = 0;
  LoadIkLinks(Effector->Parent(), Frame, Line);
  RVL_CHECK_TEXT(Line == DofCount, "line == DofCount");
}

TRVLPointTransformDialog::TRVLIkCommand::~TRVLIkCommand() {
  // A slot holds a key only while that key is out of its sequence. Keys that were put back have
  // had their slot set to null, so they are not deleted under the sequence.
  for (int I = 0; I < DofCount; ++I)
    delete Keys[I];
}

void TRVLPointTransformDialog::TRVLIkCommand::LoadIkLinks(PObject *Link, int AFrame, int &Line) {
  RVL_CHECK_TEXT(Link != nullptr, "Link != NULL");
  // The parent is handled first, so slots are numbered from the top of the chain down to the
  // effector's parent, and X, Y, Z within a link. RestoreIkLinks must walk in the same order, with
  // the same axes locked, or values would land on the wrong components.
  if (Link->Parent() != nullptr)
    LoadIkLinks(Link->Parent(), AFrame, Line);
  PIk *Ik = PointIkOfLink(Link);
  if (Ik == nullptr)
    return;
  for (int Axis = 0; Axis < 3; ++Axis) {
    PFloatParameter *P = PointIkComponent(*Ik, Axis);
    if (P == nullptr)
      continue;
    RVL_CHECK_TEXT(Line < DofCount, "Line < DofCount");
    Values[Line] = P->Value(AFrame);
    // Remembers whether the frame had a key before the drag. If it had, undoing swaps the value
    // and leaves the key in place; if not, the key made by the drag is itself taken out.
    OriginalKeys[Line] = IsAnimatedParameter(*P) && P->Track()->Sequence()->HasKey(AFrame);
    ++Line;
  }
  RVL_CHECK_TEXT(Line <= DofCount, "Line <= DofCount");
}

// A solver step that found the effector already at its target writes nothing, so an animated
// axis without a key before the drag may still have none: only a key that is there is taken out,
// and only a key that was taken out goes back.
void TRVLPointTransformDialog::TRVLIkCommand::RestoreIkLinks(PObject *Link, int AFrame, int &Line) {
  RVL_CHECK_TEXT(Link != nullptr, "Link != NULL");
  if (Link->Parent() != nullptr)
    RestoreIkLinks(Link->Parent(), AFrame, Line);
  PIk *Ik = PointIkOfLink(Link);
  if (Ik == nullptr)
    return;
  for (int Axis = 0; Axis < 3; ++Axis) {
    PFloatParameter *P = PointIkComponent(*Ik, Axis);
    if (P == nullptr)
      continue;
    RVL_CHECK_TEXT(Line < DofCount, "Line < DofCount");
    // At no frame (-1) every value is the static one, keyed or not.
    const bool KeyedByDrag = AFrame >= 0 && !OriginalKeys[Line] && IsAnimatedParameter(*P);
    // Done tells which state the chain is in: true while the result of the drag is applied, false
    // after it has been undone. Restore flips it, so the same walk serves undo and redo.
    if (Done) {
      RVL_CHECK_TEXT(Keys[Line] == nullptr, "Keys[Line] == NULL");
      if (KeyedByDrag) {
        PSequence *Sequence = P->Track()->Sequence();
        // The key must be fetched before it is removed, since it is looked up by its frame. From
        // here until it goes back, the command owns it.
        Keys[Line] = Sequence->GetKey(AFrame);
        if (Keys[Line] != nullptr)
          Sequence->RemoveKeyFromFrame(AFrame);
      } else {
        // Swaps the stored and the current value, so no second array is needed for redo. With 10
        // stored and 25 current, undo writes 10 and keeps 25; the next call writes 25 and keeps
        // 10.
        const double Current = P->Value(AFrame);
        P->SetValue(Values[Line], AFrame);
        Values[Line] = Current;
      }
    } else if (KeyedByDrag) {
      PSequence *Sequence = P->Track()->Sequence();
      RVL_CHECK_TEXT(Sequence->HasKey(AFrame) == false,
                     "P->Track()->Sequence()->HasKey( Frame ) == false");
      // An empty slot means that undo found no key at this frame, so there is none to put back.
      if (Keys[Line] != nullptr) {
        Keys[Line]->Interface()->InsertTo(AFrame, *Sequence->Interface());
        // The sequence must hold this very key and not a copy, because clearing the slot next
        // gives up the command's only pointer to it.
        RVL_CHECK_TEXT(Sequence->GetKey(AFrame) == Keys[Line],
                       "P->Track()->Sequence()->GetKey( Frame ) == Keys[Line]");
        Keys[Line] = nullptr;
      }
    } else {
      RVL_CHECK_TEXT(Keys[Line] == nullptr, "Keys[ Line ] == NULL");
      const double Current = P->Value(AFrame);
      P->SetValue(Values[Line], AFrame);
      Values[Line] = Current;
    }
    ++Line;
  }
}

void TRVLPointTransformDialog::TRVLIkCommand::Restore() {
  int Line = 0;
  // Line runs through the whole recursion and must end at DofCount; a different total means that
  // links or axis locks have changed since the command was made.
  RestoreIkLinks(Effector->Parent(), Frame, Line);
  RVL_CHECK_TEXT(Line == DofCount, "line == DofCount");
  RVL_CHECK_TEXT(Effector != nullptr, "Effector != NULL");
  if (Dialog != nullptr) {
    // The dialog may be editing a link of the chain instead of the effector. In that case Target
    // becomes that link, and the change notice and the reload below go to it.
    PObject *Target = Effector;
    PointNotifyIkKeys(*Dialog, Effector, &Target);
    if (Effector->Parent() != nullptr)
      Effector->Parent()->Interface().UnevaluateParentAndObservers();
    Dialog->NotifyChange(Target, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Target)
      Dialog->Reload();
  }
  Done = !Done;
}

// ---------------------------------------------------------------------------------------------
// The dialog

TRVLPointTransformDialog::TRVLPointTransformDialog(QObject *Owner)
    : TRVLCustomTransformDialog(Owner) {
  FMouseEditionModes.insert(memTranslation);
}

TRVLPointTransformDialog::~TRVLPointTransformDialog() {
  // Frees a command whose drag was still open, without restoring it; pushed commands are no longer
  // held here.
  delete Command;
  delete IkCommand;
}

TRVLCustomDialogForm *TRVLPointTransformDialog::CreateDialogForm() {
  return new TRVLPointTransformDialogForm(this);
}

bool TRVLPointTransformDialog::HasKeys(PTransform::PCustomParameters &Parameters) {
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *PointComponent(Parameters, I);
    if (P.Track() != nullptr && !P.Track()->IsEmpty())
      return true;
  }
  return false;
}

bool TRVLPointTransformDialog::HasPathSpline(PTransform::PCustomParameters &Parameters) {
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *PointComponent(Parameters, I);
    // A path needs two keys on the same component. One key on X and one on Y do not count,
    // although HasKeys would return true for them.
    if (P.Track() != nullptr && !P.Track()->IsEmpty() && P.Track()->Sequence()->Count() > 1)
      return true;
  }
  return false;
}

bool TRVLPointTransformDialog::HasKey(PTransform::PCustomParameters &Parameters, int Frame) {
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *PointComponent(Parameters, I);
    if (IsAnimatedParameter(P) && P.Track()->Sequence()->HasKey(Frame))
      return true;
  }
  return false;
}

void TRVLPointTransformDialog::InitMouseEditCommand(TRVLCommand *ACommand,
                                                    PTransform::PCustomParameters &Parameters,
                                                    MouseEditionConstraint Constraint, int Frame) {
  InitMouseEditCommand(*this, ACommand, Parameters, Constraint, Frame);
}

void TRVLPointTransformDialog::InitMouseEditCommand(TRVLCustomObjectDialog &Dialog,
                                                    TRVLCommand *ACommand,
                                                    PTransform::PCustomParameters &Parameters,
                                                    MouseEditionConstraint Constraint, int Frame) {
  RVL_CHECK_TEXT(ACommand != nullptr, "Command != NULL");
  // The command works on whatever object the dialog is editing at this moment, and keeps it even
  // if the dialog changes its target later.
  ACommand->Object = dynamic_cast<PObject *>(Dialog.EditionTarget());
  RVL_CHECK_TEXT(ACommand->Object != nullptr, "Command->Object != NULL");
  ACommand->Parameters = &Parameters;
  switch (Constraint) {
  case mecNone:
    ACommand->Axis = 3;
    break;
  case mecX:
    ACommand->Axis = 0;
    break;
  case mecY:
    ACommand->Axis = 1;
    break;
  case mecZ:
    ACommand->Axis = 2;
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  ACommand->Frame = Frame;
  ACommand->Dialog = &Dialog;
  // These arrays point at the command's own fields, so the loop can fill the slot of each
  // component by index. Components outside the chosen axis are skipped and keep the key and value
  // they had.
  PKey **Keys[3] = {&ACommand->KeyX, &ACommand->KeyY, &ACommand->KeyZ};
  double *Values[3] = {&ACommand->ValueX, &ACommand->ValueY, &ACommand->ValueZ};
  for (int I = 0; I < 3; ++I) {
    if (ACommand->Axis != 3 && ACommand->Axis != I)
      continue;
    PFloatParameter &P = *PointComponent(Parameters, I);
    // Besides serving Restore, the recorded value is the starting point from which
    // DoOnMouseTranslation computes its moves, so this has to happen before the first move.
    RecordKeyedValue(P, P.Value(Frame), Frame, *Values[I], *Keys[I]);
  }
}

void TRVLPointTransformDialog::NotifyOnMouseEdition(TRVLCommand *ACommand, bool FirstMove) {
  NotifyOnMouseEdition(*this, ACommand, FirstMove);
}

void TRVLPointTransformDialog::NotifyOnMouseEdition(TRVLCustomObjectDialog &Dialog,
                                                    TRVLCommand *ACommand, bool FirstMove) {
  RVL_CHECK_TEXT(ACommand != nullptr, "Command != NULL");
  RVL_CHECK_TEXT(ACommand->Parameters != nullptr, "Command->Parameters != NULL");
  PTransform::PCustomParameters &Parameters = *ACommand->Parameters;
  const PKey *Created[3] = {ACommand->KeyX, ACommand->KeyY, ACommand->KeyZ};
  // A free drag sends one notice with a null track in place of one per component. The key count is
  // reported on the first move only; later moves change keys that exist by then, so they count as
  // key changes.
  if (ACommand->Axis == 3) {
    const bool AnyCreated = Created[0] != nullptr || Created[1] != nullptr || Created[2] != nullptr;
    if (AnyCreated && FirstMove)
      Dialog.NotifyKeyCountChange(ACommand->Object, nullptr);
    else if (IsAnimatedParameter(*Parameters.X()) || IsAnimatedParameter(*Parameters.Y()) ||
             IsAnimatedParameter(*Parameters.Z()))
      Dialog.NotifyKeyChange(ACommand->Object, nullptr);
    return;
  }
  // A drag along one axis reports track by track, and here too the loop does not look at Axis: an
  // animated component that was not dragged gets a key-change notice.
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *PointComponent(Parameters, I);
    if (Created[I] != nullptr && FirstMove)
      Dialog.NotifyKeyCountChange(ACommand->Object, P.Track());
    else if (IsAnimatedParameter(P))
      Dialog.NotifyKeyChange(ACommand->Object, P.Track());
  }
}

void TRVLPointTransformDialog::DoOnStartMouseEdition(MouseEditionMode Mode,
                                                     MouseEditionConstraint Constraint, int Frame) {
  if (Mode != memTranslation && Mode != memIkTargetPositioning)
    return;
  // A drag must have been finished before the next one starts; a command left over would lose its
  // only pointer when overwritten.
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  RVL_CHECK_TEXT(IkCommand == nullptr, "IkCommand == NULL");
  RVL_CHECK_TEXT(DoPushIkCommand == false, "DoPushIkCommand == false");
  DoPushCommand = false;
  auto *MyObject = dynamic_cast<PObject *>(EditionTarget());
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  if (Mode == memTranslation) {
    auto *MyTransform = dynamic_cast<PPointTransform *>(MyObject->Interface().Transform());
    RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
    // The unique_ptr frees the half-built command if the setup throws. Command is assigned only
    // when it is complete.
    std::unique_ptr<TRVLCommand> Made(new TRVLCommand);
    InitMouseEditCommand(Made.get(), MyTransform->Translation(), Constraint, Frame);
    Made->SetDescription("translate object " + MyObject->Interface().Caption());
    Command = Made.release();
    return;
  }
  // Only a chain with a free axis can follow the mouse; otherwise the drag does nothing.
  bool Free = false;
  // This test must come before TRVLIkCommand is built, because its constructor insists on a parent
  // and at least one free axis. An object without a parent skips the loop and ends up here as not
  // free.
  for (PObject *Link = MyObject->Parent(); Link != nullptr && !Free; Link = Link->Parent())
    if (PIk *Ik = PointIkOfLink(Link))
      Free = !Ik->LockedX() || !Ik->LockedY() || !Ik->LockedZ();
  if (!Free)
    return;
  IkCommand = new TRVLIkCommand(MyObject, Frame, this);
  IkCommand->SetDescription("Ik edit object " + MyObject->Interface().Caption());
}

void TRVLPointTransformDialog::DoOnMouseTranslation(float dx, float dy, float dz) {
  RVL_CHECK_TEXT(Command != nullptr, "Command != NULL");
  auto *Transform = dynamic_cast<PPointTransform *>(Command->Object->Interface().Transform());
  RVL_CHECK_TEXT(Transform != nullptr, "MyTransform != NULL");
  const float Offsets[3] = {dx, dy, dz};
  const double Starts[3] = {Command->ValueX, Command->ValueY, Command->ValueZ};
  for (int I = 0; I < 3; ++I) {
    if (Command->Axis != 3 && Command->Axis != I)
      continue;
    // Starts again from the recorded value at each move, so the offsets are totals since the start
    // of the drag, not steps. Without snapping, a start of 10 and offsets of 2 and then 5 give 12
    // and then 15, not 17.
    double V = Starts[I];
    SnapQuantize(TRVLCustomSnapper::stTranslate, V, Offsets[I]);
    PointComponent(Transform->Translation(), I)->SetValue(V, Command->Frame);
  }
  Reload();
  Command->Object->Interface().UnevaluateParentAndObservers();
  NotifyChange(Command->Object, ChangeTypes(), true);
  // The push flag is still false during the first move, which makes it the first-move marker;
  // setting it before this call would lose the key-count notice.
  NotifyOnMouseEdition(Command, !DoPushCommand);
  DoPushCommand = true;
}

void TRVLPointTransformDialog::DoOnIkTargetPositioning(float x, float y, float z,
                                                       const Vector3D &SightLine) {
  auto *MyObject = dynamic_cast<PObject *>(EditionTarget());
  // IkCommand is null when the drag began on a chain with no free axis; the moves then pass
  // without effect.
  if (MyObject == nullptr || MyObject->Parent() == nullptr || IkCommand == nullptr)
    return;
  const Vector3D Target(x, y, z);
  // This has to be the frame the command was created with, since Restore works on that one.
  const int Frame = GetFrameOnEdition();
  // A step that the evaluator turns down sends no notices and leaves the push flag as it was, so a
  // drag made up of such steps leaves no command behind.
  if (!PInverseKinematicsEvaluator::Evaluator().TakeToTarget(MyObject, Target, SightLine, Frame))
    return;
  PointNotifyIkKeys(*this, MyObject);
  if (!DoPushIkCommand) {
    MyObject->Parent()->Interface().UnevaluateParentAndObservers();
    DoPushIkCommand = true;
  }
  NotifyChange(MyObject, ChangeTypes(), true);
}

void TRVLPointTransformDialog::FinishPointCommand(TRVLCommand *&Held, bool &Pushed) {
  // Held and Pushed are cleared before the command is pushed or restored, so that code run by
  // those calls finds no drag under way.
  TRVLCommand *Finished = Held;
  Held = nullptr;
  if (Pushed) {
    Pushed = false;
    PushCommand(Finished);
    return;
  }
  // Without a move the command is rolled back, which undoes whatever recording the start values
  // did to the keys, and is then destroyed.
  std::unique_ptr<TRVLCommand> Dropped(Finished);
  Dropped->Restore();
}

void TRVLPointTransformDialog::DoOnFinishMouseEdition() {
  if (Command != nullptr) {
    RVL_CHECK_TEXT(IkCommand == nullptr, "IkCommand == NULL");
    RVL_CHECK_TEXT(DoPushIkCommand == false, "DoPushIkCommand == false");
    FinishPointCommand(Command, DoPushCommand);
  } else if (IkCommand != nullptr) {
    RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
    RVL_CHECK_TEXT(DoPushCommand == false, "DoPushCommand == false");
    TRVLIkCommand *Finished = IkCommand;
    IkCommand = nullptr;
    if (DoPushIkCommand) {
      DoPushIkCommand = false;
      PushCommand(Finished);
    } else {
      // No Restore is needed here, unlike in FinishPointCommand: building the IK command only
      // reads the chain.
      delete Finished;
    }
  }
}

void TRVLPointTransformDialog::DrawPathSpline(int Frame, int SelectedKey) {
  auto *MyObject = dynamic_cast<PObject *>(EditionTarget());
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  PScene *MyScene = MyObject->Interface().Scene();
  RVL_CHECK_TEXT(MyScene != nullptr, "MyScene != NULL");
  auto *MyTransform = dynamic_cast<PPointTransform *>(MyObject->Interface().Transform());
  RVL_CHECK_TEXT(MyTransform != nullptr, "MyTransform != NULL");
  PTransform::PCustomParameters &Translation = MyTransform->Translation();
  if (!HasPathSpline(Translation))
    return;
  PObject *ParentObject = MyObject->Interface().Parent();
  RVL_CHECK_TEXT(ParentObject != nullptr, "ParentObject != NULL");
  bool Mirrored = false;
  // The translation is relative to the parent, so the path is drawn in the parent's coordinates,
  // as they are at the given frame.
  ParentObject->LoadOpenGLModelViewMatrix(MyScene, Mirrored, Frame);
  int LastKey = 0;
  // Searches backwards for the last frame with a key on any component; the path ends there. If no
  // key lies within the scene's frames, LastKey stays 0 and a single frame is drawn.
  for (int F = MyScene->FrameCount() - 1; F >= 0; --F)
    if (HasKey(Translation, F)) {
      LastKey = F;
      break;
    }
  // The first colour argument falls by 1/9 in total, from 1/6 at frame 0 to 1/18 at the last key.
  // With LastKey 50 the step is 1/450, and frame 25 gets 1/9. The lower bound of 1 prevents a
  // division by zero.
  const float Step = (1.0f / 9.0f) / static_cast<float>(std::max(LastKey, 1));
  PFloatParameter &X = *Translation.X(), &Y = *Translation.Y(), &Z = *Translation.Z();
  auto Vertex = [&](int F) { glVertex3d(X.Value(F), Y.Value(F), Z.Value(F)); };
  glBegin(GL_LINE_STRIP);
  for (int F = 0; F <= LastKey; ++F) {
    float Red, Green, Blue;
    HSLToRgb(1.0f / 6.0f - static_cast<float>(F) * Step, 1.0f, 0.5f, Red, Green, Blue);
    glColor3f(Red, Green, Blue);
    Vertex(F);
  }
  glEnd();
  // The point size must be set before glBegin, as OpenGL does not accept it between glBegin and
  // glEnd. One grey dot per frame shows the speed: the wider the gaps, the faster the movement.
  glPointSize(2.0f);
  glColor3f(0.5f, 0.5f, 0.5f);
  glBegin(GL_POINTS);
  for (int F = 0; F <= LastKey; ++F)
    Vertex(F);
  glEnd();
  // A locked object still shows its path, but its keys are neither drawn nor given names, so they
  // cannot be picked.
  if (MyObject->Interface().Locked())
    return;
  for (int F = 0; F <= LastKey; ++F) {
    if (!HasKey(Translation, F))
      continue;
    // In OpenGL's selection mode the name makes a hit on the point report its frame number. Each
    // push needs its pop, or the names would pile up from key to key.
    glPushName(static_cast<GLuint>(F));
    DrawPrettyPoint(static_cast<float>(X.Value(F)), static_cast<float>(Y.Value(F)),
                    static_cast<float>(Z.Value(F)), F == SelectedKey, false);
    glPopName();
  }
}

namespace Rvlpointtransformdialog {
void Register() {}
} // namespace Rvlpointtransformdialog

} // namespace RVL
