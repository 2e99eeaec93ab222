#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLTemplateSortVector.h"

#include <functional>

class QWidget;

namespace RVL {

class PCustomReference;
class PCustomShape;
class PPersistent;
class TRVLComboBox;

// The target list of the reference and reference-array forms: item 0 "<<none>>", then the models
// of the reference's scene that a reference may stand for (solids, patches, light groups, CSG
// objects and the other references), sorted by name. Models the reference may not refer to
// (they would make it depend on itself) are listed disabled.
//
// Items map to models by position and the target is found by identity: names may repeat and may
// differ in case only.
class TRVLReferenceTargetList {
public:
  // Makes the combo box on Form (hints of 120 x 48, the dialog's pictures). ReferenceCheck is the
  // text of the check that fails without a reference; File the unit that failed checks name.
  TRVLReferenceTargetList(QWidget *Form, TRVLCustomDialog *Dialog, const char *ReferenceCheck,
                          const char *File);
  TRVLReferenceTargetList(const TRVLReferenceTargetList &) = delete;
  TRVLReferenceTargetList &operator=(const TRVLReferenceTargetList &) = delete;

  TRVLComboBox *Combo() const { return FCombo; }
  const PTemplateSortVector<PCustomShape> &Shapes() const { return FCustomShapesVector; }

  // Rebuilds the list for Reference and selects its target: item 0 without one, no item when
  // the target is not among the candidates.
  void Fill(PCustomReference *Reference);
  // The model of an item; null for item 0 and for an item outside the list.
  PCustomShape *ShapeOf(int Item) const;
  // Item 0 always; item i > 0 when Reference may refer to its model; nothing without a reference
  // or for a negative index. An item past the list fails "Index < FCustomShapesVector.Count()".
  void GetEnabledItem(PCustomReference *Reference, int Index, bool &ItemEnabled) const;
  // Item 0 has no picture; item i > 0 the picture of its model's class.
  void GetImageIndex(int Index, int &ImageIndex) const;

private:
  TRVLComboBox *FCombo;
  const char *FReferenceCheck;
  const char *FFile;
  PTemplateSortVector<PCustomShape> FCustomShapesVector;
};

// The target command of both forms ("Set reference target"): Restore swaps the held target with
// the reference's, drops the previews of the reference's parent and observers when that changes
// whether the reference takes part in its parent's evaluation, and notifies and reloads a dialog
// it was pushed through.
class TRVLReferenceTargetCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
public:
  explicit TRVLReferenceTargetCommand(PCustomReference *AReference);
  void Restore() override;

  PCustomShape *Target = nullptr;
  PCustomReference *Reference;
};

// Whether Reference takes part in its parent's evaluation; false without a parent.
bool ReferenceIsActor(PCustomReference &Reference);

// Sets Reference's target to Target (null: none) through Command, which holds the old target
// and is pushed by Form; drops previews when the reference's part in its parent's evaluation
// changed. Nothing happens, and Command is deleted, when Target is the target already or the
// reference may not refer to it. ParentCheck fails when the reference has no parent.
void ChangeReferenceTarget(TRVLCustomObjectDialogForm &Form, PCustomReference &Reference,
                           PCustomShape *Target, TRVLReferenceTargetCommand *Command,
                           const char *ParentCheck);

// Clears the target of Owner (a reference) when it is Detached, through a command of
// NewCommand pushed by Dialog so that it joins the host's open undo group; then notifies and
// reloads. Nothing happens when either is null or Owner's target is not Detached.
void DetachReferenceTarget(
    TRVLCustomObjectDialog &Dialog, PPersistent *Detached, PPersistent *Owner,
    const std::function<TRVLReferenceTargetCommand *(PCustomReference *)> &NewCommand);

} // namespace RVL
