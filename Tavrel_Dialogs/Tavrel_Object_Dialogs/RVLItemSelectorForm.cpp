/*
 * Attaches one item of a scene to an object, or none, with every kind-specific step supplied by a
 * traits table. Edit resolves the target and PrepareLists fills the combo box; a choice there
 * attaches the item, pushes a command that holds the former one, and notifies. DetachSelectedItem
 * makes the same step without a form. FCandidates and the combo entries must stay in step, with
 * entry 0 for none and entry n for candidate n - 1. FLoading marks the times when the form itself
 * fills the list, so that this is not taken for a choice.
 */
#include "RVLItemSelectorForm.h"

#include "RVLAttributeCombo.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>
#include <QToolButton>

namespace RVL {

// Traits is kept as a reference, so the table must outlive the command for as long as it sits in
// the undo history.
TRVLItemSelectorCommand::TRVLItemSelectorCommand(const TRVLItemSelectorTraits &ATraits,
                                                 PObject *AObject, PItem *AItem)
    : TRVLCustomObjectDialogForm::TRVLCommand(ATraits.UndoText), Traits(ATraits), Object(AObject),
      Item(AItem) {}

TRVLItemSelectorCommand::~TRVLItemSelectorCommand() = default;

void TRVLItemSelectorCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr, Traits.ObjectCheck);
  if (Kind != 0)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // The current item is read before Attach replaces it, then kept for the next call. If A was
  // saved and B is attached, A is attached again and B is saved, which makes the following call a
  // redo.
  PItem *Current = Traits.Attached(Object);
  Traits.Attach(Object, Item);
  Item = Current;
  // Without a dialog the swap is still complete; there is just nobody to notify.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, ChangeTypes{ctReferences}, Traits.RedrawNeeded);
  // Reloads only if the dialog still edits this object, since by now it may show another one.
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

void DetachSelectedItem(TRVLCustomObjectDialog &Dialog, const TRVLItemSelectorTraits &Traits,
                        PPersistent *Item, PPersistent *Object) {
  if (Item == nullptr || Object == nullptr)
    return;
  PObject *Edited = Traits.Edited(Object);
  if (Edited == nullptr)
    return;
  PItem *Attached = Traits.Attached(Edited);
  // Compared by identity: if another item has been attached in the meantime, it stays and no undo
  // step is made.
  if (Attached == nullptr || static_cast<PPersistent *>(Attached) != Item)
    return;
  // The command takes the attached item before it is removed, so its Restore can attach it again.
  auto *Command = new TRVLItemSelectorCommand(Traits, Edited, Attached);
  Traits.Attach(Edited, nullptr);
  Dialog.PushCommand(Command);
  Dialog.NotifyChange(Edited, ChangeTypes{ctReferences}, Traits.RedrawNeeded);
  if (Dialog.EditionTarget() == Object)
    Dialog.Reload();
}

// The traits are held by reference and must outlive the form. Dialog may be null as far as the
// image list is concerned; the combo box then simply gets none.
TRVLItemSelectorForm::TRVLItemSelectorForm(TRVLCustomObjectDialog *Dialog,
                                           const TRVLItemSelectorTraits &ATraits)
    : TRVLCustomObjectDialogForm(Dialog), FTraits(ATraits), FThumbnailBitmap(240, 180, 24) {
  resize(232, 48);
  Label = new QLabel(QString::fromLatin1(FTraits.LabelCaption), this);
  Label->setObjectName(QStringLiteral("Label1"));
  Label->setGeometry(8, 25, 64, 13);
  Combo = new TRVLComboBox(this);
  Combo->setObjectName(QString::fromLatin1(FTraits.ComboName));
  Combo->setGeometry(74, 22, 126, 22);
  Combo->SetHintWidth(120);
  Combo->SetHintHeight(FTraits.ShowsThumbnails ? 90 : 48);
  if (FTraits.ShowsThumbnails)
    Combo->SetDropDownCount(30);
  if (Dialog != nullptr && Dialog->ImageList != nullptr)
    Combo->SetImageList(Dialog->ImageList->Images);
  EditButton = new QToolButton(this);
  EditButton->setObjectName(QString::fromLatin1(FTraits.ButtonName));
  EditButton->setText(QStringLiteral("..."));
  if (FTraits.ButtonHint[0] != '\0')
    EditButton->setToolTip(QString::fromLatin1(FTraits.ButtonHint));
  EditButton->setGeometry(203, 22, 23, 22);
  EditButton->setEnabled(false);

  Combo->OnChanged = [this](QObject *) { ComboChanged(); };
  Combo->OnGetImageIndex = [this](QObject *, int Index, int &ImageIndex) {
    ComboGetImageIndex(Index, ImageIndex);
  };
  // The enabling and hint callbacks are set only for kinds that supply the matching function;
  // other kinds leave the combo box without them.
  if (FTraits.Choosable != nullptr)
    Combo->OnGetEnabledItem = [this](QObject *, int Index, bool &ItemEnabled) {
      ComboGetEnabledItem(Index, ItemEnabled);
    };
  if (FTraits.Thumbnail != nullptr)
    Combo->OnDrawHint = [this](QObject *, QPainter *Canvas, int Index, bool &ShowHint) {
      ComboDrawHint(Canvas, Index, ShowHint);
    };
  connect(EditButton, &QToolButton::clicked, this, [this] { EditButtonClick(); });
}

TRVLItemSelectorForm::~TRVLItemSelectorForm() = default;

// A target that the traits do not accept leaves FObject null. The old list stays visible then, but
// the handlers do nothing without an object.
void TRVLItemSelectorForm::Edit(PPersistent *Target) {
  FObject = Target == nullptr ? nullptr : FTraits.Edited(Target);
  if (FObject == nullptr)
    return;
  FLoading = true;
  PrepareLists();
  EditButton->setEnabled(FTraits.Attached(FObject) != nullptr);
  FLoading = false;
}

void TRVLItemSelectorForm::Reload() {
  RVL_CHECK_TEXT(FObject != nullptr, FTraits.ObjectCheck);
  // Passes the object through Traits.Edited again, so that function has to accept what it returned
  // before.
  Edit(FObject);
}

// Collects and sorts the candidates anew and selects the attached one. Callers hold FLoading
// around it, because setting the entry could otherwise run ComboChanged and record a step.
void TRVLItemSelectorForm::PrepareLists() {
  RVL_CHECK_TEXT(FObject != nullptr, FTraits.ObjectCheck);
  FCandidates.clear();
  PScene *Scene = FTraits.CandidatesScene(FObject);
  if (Scene != nullptr)
    FTraits.AddCandidates(*Scene, FCandidates);
  // Sorts FCandidates itself and not a copy, which is what keeps positions and entries matched.
  ListCandidatesByName(*Combo, FCandidates, FTraits.Name);
  PItem *Attached = FTraits.Attached(FObject);
  if (Scene == nullptr || Attached == nullptr) {
    Combo->SetItemIndex(0);
    return;
  }
  // By identity: an attached item that is not a candidate leaves the list without a selection,
  // and a disabled entry is never selected.
  const auto Found = std::find(FCandidates.begin(), FCandidates.end(), Attached);
  if (Found != FCandidates.end())
    Combo->SetItemIndex(static_cast<int>(Found - FCandidates.begin()) + 1);
}

void TRVLItemSelectorForm::ComboChanged() {
  if (FObject == nullptr || FLoading)
    return;
  const int Index = Combo->ItemIndex();
  PItem *Attached = FTraits.Attached(FObject);
  // Stays null for entry 0, for no selection and for an index past the list, so each of these
  // detaches. With three candidates, entry 3 picks position 2.
  PItem *Chosen = nullptr;
  if (Index >= 1 && Index <= static_cast<int>(FCandidates.size()) &&
      FTraits.CandidatesScene(FObject) != nullptr)
    Chosen = FCandidates[static_cast<std::size_t>(Index - 1)];
  // Choosing the attached item again makes no undo step unless the kind records every choice; the
  // notice below goes out either way.
  if (Chosen != Attached || FTraits.RecordsEveryChoice) {
    auto *Command = new TRVLItemSelectorCommand(FTraits, FObject, Attached);
    FTraits.Attach(FObject, Chosen);
    PushCommand(Command);
  }
  EditButton->setEnabled(FTraits.Attached(FObject) != nullptr);
  NotifyChange(FObject, ChangeTypes{ctReferences}, FTraits.RedrawNeeded);
}

void TRVLItemSelectorForm::ComboGetImageIndex(int Index, int &ImageIndex) const {
  if (Index == 0) {
    ImageIndex = -1;
    return;
  }
  --Index;
  if (!(Index < static_cast<int>(FCandidates.size())))
    FailCheck(FTraits.ListCheck, __FILE__, __LINE__);
  ImageIndex = FCandidates[static_cast<std::size_t>(Index)]->Interface().ImageIndex();
}

void TRVLItemSelectorForm::ComboGetEnabledItem(int Index, bool &ItemEnabled) const {
  if (Index == 0) {
    ItemEnabled = true;
    return;
  }
  --Index;
  // An entry past the candidates is reported as disabled here, whereas the image callback fails
  // for it.
  ItemEnabled = Index >= 0 && Index < static_cast<int>(FCandidates.size()) &&
                (FTraits.Choosable == nullptr ||
                 FTraits.Choosable(FCandidates[static_cast<std::size_t>(Index)]));
}

void TRVLItemSelectorForm::ComboDrawHint(QPainter *Canvas, int Index, bool &ShowHint) {
  ShowHint = false;
  if (FTraits.Thumbnail == nullptr || Index < 1 || Index > static_cast<int>(FCandidates.size()))
    return;
  ShowHint = DrawThumbnailHint(FTraits.Thumbnail(FCandidates[static_cast<std::size_t>(Index - 1)]),
                               FThumbnailBitmap, Canvas);
}

void TRVLItemSelectorForm::EditButtonClick() {
  if (FObject == nullptr || FLoading)
    return;
  if (PItem *Attached = FTraits.Attached(FObject))
    FTraits.RequestEdit(*this, Attached);
}

// The edit button needs an attached item besides an unlocked form; every other control is left to
// the base class.
bool TRVLItemSelectorForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == EditButton)
    return FObject != nullptr && FTraits.Attached(FObject) != nullptr;
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

void TRVLItemSelectorForm::DoOnChangeNotification(ChangeTypes Types) {
  // Changed references or flags can alter which items are listed or which one is attached, so the
  // list is built again. The base class gets the notice in any case.
  if (FObject != nullptr && FTraits.CandidatesScene(FObject) != nullptr &&
      (Types.Contains(ctReferences) || Types.Contains(ctFlags))) {
    FLoading = true;
    PrepareLists();
    FLoading = false;
  }
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

} // namespace RVL
