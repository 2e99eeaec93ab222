#include "RVLReferenceTargetList.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// The reload is limited to a dialog that is editing this very reference, as a command may be
// restored while the dialog shows another object.
void NotifyReferenceTarget(TRVLCustomObjectDialog &Dialog, PCustomReference *Reference) {
  Dialog.NotifyChange(Reference, ChangeTypes{ctReferences, ctFlags}, true);
  if (Dialog.EditionTarget() == Reference)
    Dialog.Reload();
}

} // namespace

TRVLReferenceTargetList::TRVLReferenceTargetList(QWidget *Form, TRVLCustomDialog *Dialog,
                                                 const char *ReferenceCheck, const char *File)
    : FCombo(new TRVLComboBox(Form)), FReferenceCheck(ReferenceCheck), FFile(File) {
  FCombo->setObjectName(QStringLiteral("RVLComboBox_Target"));
  FCombo->SetHintWidth(120);
  FCombo->SetHintHeight(48);
  if (Dialog != nullptr && Dialog->ImageList != nullptr)
    FCombo->SetImageList(Dialog->ImageList->Images);
}

void TRVLReferenceTargetList::Fill(PCustomReference *Reference) {
  if (Reference == nullptr)
    FailCheck(FReferenceCheck, FFile, __LINE__);
  FCombo->SetItemIndex(-1);
  FCombo->clear();
  FCombo->addItem(QStringLiteral("<<none>>"));
  FCustomShapesVector.Clear();
  PScene *Scene = Reference->Scene();
  if (Scene == nullptr) {
    FCombo->SetItemIndex(0);
    return;
  }
  // The reference itself is left out by comparing addresses, so a different model with the same
  // name still gets its row.
  const auto AddAll = [this, Reference](const auto &Collection) {
    for (int I = 0; I < Collection.Count(); ++I)
      if (static_cast<PModel *>(Collection[I]) != Reference)
        FCustomShapesVector.Add(Collection[I]);
  };
  AddAll(Scene->Solids());
  AddAll(Scene->Patches());
  AddAll(Scene->LightGroups());
  AddAll(Scene->CSGs());
  AddAll(Scene->CustomReferences());
  // Sorting has to come before the rows are added: row I + 1 must show element I, and a later sort
  // would make the lookups return the wrong models.
  FCustomShapesVector.Sort();
  // Starts at row 0 without a target and at -1 for a target that is still to be found. A target at
  // element 2 ends up as row 3; one that is in none of the collections leaves -1, which shows no
  // selection.
  int Selected = Reference->Target() == nullptr ? 0 : -1;
  for (int I = 0; I < FCustomShapesVector.Count(); ++I) {
    FCombo->addItem(QString::fromStdString(FCustomShapesVector[I]->Name()));
    if (Reference->Target() != nullptr && FCustomShapesVector[I] == Reference->Target())
      Selected = I + 1;
  }
  FCombo->SetItemIndex(Selected);
}

PCustomShape *TRVLReferenceTargetList::ShapeOf(int Item) const {
  // With 4 shapes, items 1 to 4 map to elements 0 to 3; 0, -1 and 5 give null.
  if (Item < 1 || Item > FCustomShapesVector.Count())
    return nullptr;
  return FCustomShapesVector[Item - 1];
}

void TRVLReferenceTargetList::GetEnabledItem(PCustomReference *Reference, int Index,
                                             bool &ItemEnabled) const {
  if (Reference == nullptr || Index < 0) {
    ItemEnabled = false;
    return;
  }
  if (Index == 0) {
    ItemEnabled = true;
    return;
  }
  // Turns the row into a vector position. With 3 shapes, row 3 becomes 2 and passes the check,
  // while row 4 becomes 3 and fails it.
  --Index;
  if (!(Index < FCustomShapesVector.Count()))
    FailCheck("Index < FCustomShapesVector.Count()", FFile, __LINE__);
  // Asked again at each call and not stored by Fill, so the answer follows changes in what the
  // models depend on.
  ItemEnabled = Reference->OkToReferTo(static_cast<PModel *>(FCustomShapesVector[Index]));
}

void TRVLReferenceTargetList::GetImageIndex(int Index, int &ImageIndex) const {
  if (Index == 0) {
    ImageIndex = -1;
    return;
  }
  --Index;
  if (!(Index < FCustomShapesVector.Count()))
    FailCheck("Index < FCustomShapesVector.Count()", FFile, __LINE__);
  ImageIndex = FCustomShapesVector[Index]->Interface().Info().ImageIndex;
}

// ---------------------------------------------------------------------------------------------

TRVLReferenceTargetCommand::TRVLReferenceTargetCommand(PCustomReference *AReference)
    : TRVLCustomObjectDialogForm::TRVLCommand("Set reference target"), Reference(AReference) {}

bool ReferenceIsActor(PCustomReference &Reference) {
  PObject *Parent = Reference.Parent();
  return Parent != nullptr && Reference.Interface().IsActorOf(Parent);
}

// The swap lets one command serve both undo and redo. After a change from A to B it holds A; the
// first Restore sets A and keeps B, the next sets B and keeps A.
void TRVLReferenceTargetCommand::Restore() {
  // Has to be read before SetTarget, since the comparison below needs the state under the old
  // target.
  const bool WasActor = ReferenceIsActor(*Reference);
  PCustomShape *Current = Reference->Target();
  Reference->SetTarget(Target);
  Target = Current;
  if (ReferenceIsActor(*Reference) != WasActor)
    Reference->Interface().UnevaluateParentAndObservers();
  if (Dialog != nullptr)
    NotifyReferenceTarget(*Dialog, Reference);
}

// Takes over Command on every path: it is either deleted here or handed to PushCommand, so the
// caller must not use it as its own afterwards. Unlike DetachReferenceTarget, it makes no
// NotifyChange or Reload call itself.
void ChangeReferenceTarget(TRVLCustomObjectDialogForm &Form, PCustomReference &Reference,
                           PCustomShape *Target, TRVLReferenceTargetCommand *Command,
                           const char *ParentCheck) {
  if (Reference.Parent() == nullptr) {
    // Deleted ahead of the failing check, because after it nothing would be left to free the
    // command.
    delete Command;
    FailCheck(ParentCheck, __FILE__, __LINE__);
  }
  // The list may be older than the scene: a target that would now close a cycle is refused.
  if (Target == Reference.Target() ||
      (Target != nullptr && !Reference.OkToReferTo(static_cast<PModel *>(Target)))) {
    delete Command;
    return;
  }
  const bool WasActor = ReferenceIsActor(Reference);
  // The old target must be stored before SetTarget replaces it, otherwise undo would have nothing
  // to go back to.
  Command->Target = Reference.Target();
  Reference.SetTarget(Target);
  Form.PushCommand(Command);
  if (ReferenceIsActor(Reference) != WasActor)
    Reference.Interface().UnevaluateParentAndObservers();
}

void DetachReferenceTarget(
    TRVLCustomObjectDialog &Dialog, PPersistent *Detached, PPersistent *Owner,
    const std::function<TRVLReferenceTargetCommand *(PCustomReference *)> &NewCommand) {
  if (Detached == nullptr || Owner == nullptr)
    return;
  auto *Reference = dynamic_cast<PCustomReference *>(Owner);
  if (Reference == nullptr || Reference->Target() == nullptr ||
      static_cast<PPersistent *>(Reference->Target()) != Detached)
    return;
  // The command is created only after all the tests have passed, so the early returns have nothing
  // to free.
  TRVLReferenceTargetCommand *Command = NewCommand(Reference);
  Command->Target = Reference->Target();
  const bool WasActor = ReferenceIsActor(*Reference);
  Reference->SetTarget(nullptr);
  Dialog.PushCommand(Command);
  // Only the state before the clearing is tested here; there is no second look at the reference as
  // in Restore.
  if (WasActor)
    Reference->Interface().UnevaluateParentAndObservers();
  NotifyReferenceTarget(Dialog, Reference);
}

} // namespace RVL
