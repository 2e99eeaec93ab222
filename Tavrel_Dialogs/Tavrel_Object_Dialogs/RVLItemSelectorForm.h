#pragma once

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"

#include <algorithm>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QToolButton;

namespace RVL {

class PItem;
class PObject;
class PScene;
class PThumbnail;
class TRVLCustomObjectDialog;

// Fills the combo box of a list of the scene's items: no selection, "<<none>>" first, then the
// candidates sorted by name as plain bytes (as the scene's other lists order them).
template <class T, class NameOf>
void ListCandidatesByName(TRVLComboBox &Combo, std::vector<T *> &Candidates, NameOf Name) {
  Combo.SetItemIndex(-1);
  Combo.clear();
  Combo.addItem(QStringLiteral("<<none>>"));
  std::sort(Candidates.begin(), Candidates.end(),
            [&Name](T *Left, T *Right) { return Name(Left) < Name(Right); });
  for (T *Candidate : Candidates)
    Combo.addItem(QString::fromStdString(Name(Candidate)));
}

// What a roll-up that attaches one named item of the scene to an object (or nothing) needs to
// know of its kind: the edited object's class, where the candidates come from, how an item is
// attached, and the texts and rules that differ between the kinds.
struct TRVLItemSelectorTraits {
  const char *ObjectCheck;  // the check text of a missing object, e.g. "Camera != NULL"
  const char *ListCheck;    // the check text of an image asked past the candidates
  const char *LabelCaption; // "Normal:"
  const char *ComboName;    // the combo box's control name
  const char *ButtonName;   // the edit button's control name
  const char *ButtonHint;   // the edit button's hint; empty for none
  const char *UndoText;
  bool RedrawNeeded;       // the flag of every notice the kind gives
  bool RecordsEveryChoice; // a choice of the attached item is still one undo step
  bool ShowsThumbnails;    // 30 lines, 120 x 90 hints from thumbnails, some entries disabled

  // The target as the edited class; null for anything else.
  PObject *(*Edited)(PPersistent *Target);
  // The scene whose items may be attached; null when there is none to reach.
  PScene *(*CandidatesScene)(PObject *Object);
  // Appends the candidates of a scene, in its collection order.
  void (*AddCandidates)(PScene &Scene, std::vector<PItem *> &Candidates);
  PItem *(*Attached)(PObject *Object);
  void (*Attach)(PObject *Object, PItem *Item);
  std::string (*Name)(PItem *Item);
  // Whether an item may be chosen; null when every one may.
  bool (*Choosable)(PItem *Item);
  // The stored picture of an item; null when the kind shows none.
  PThumbnail *(*Thumbnail)(PItem *Item);
  // Asks the host to open an attached item for editing.
  void (*RequestEdit)(TRVLCustomObjectDialogForm &Form, PItem *Item);
};

// The one step of a selector: Restore swaps the stored item with the attached one, so undo and
// redo both call it, then notifies and reloads the dialog that pushed it.
class TRVLItemSelectorCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
public:
  TRVLItemSelectorCommand(const TRVLItemSelectorTraits &ATraits, PObject *AObject, PItem *AItem);
  ~TRVLItemSelectorCommand() override;
  void Restore() override;

  const TRVLItemSelectorTraits &Traits;
  PObject *Object;
  PItem *Item;
  // Only 0 is known.
  unsigned char Kind = 0;
};

// Takes Item off Object when it is attached there, as one step pushed through Dialog; the host's
// deletion of an item that others depend on runs it.
void DetachSelectedItem(TRVLCustomObjectDialog &Dialog, const TRVLItemSelectorTraits &Traits,
                        PPersistent *Item, PPersistent *Object);

// The form of every selector: a label, a combo box whose entry 0 "<<none>>" means nothing is
// attached and whose other entries are the candidates sorted by name, and a button that opens
// the attached item. Entries map to candidates by position and the attached item is selected by
// identity, never by name.
class TRVLItemSelectorForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  TRVLItemSelectorForm(TRVLCustomObjectDialog *Dialog, const TRVLItemSelectorTraits &ATraits);
  ~TRVLItemSelectorForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void DoOnChangeNotification(ChangeTypes Types) override;

  void PrepareLists();
  void ComboChanged();
  void ComboGetImageIndex(int Index, int &ImageIndex) const;
  void ComboGetEnabledItem(int Index, bool &ItemEnabled) const;
  void ComboDrawHint(QPainter *Canvas, int Index, bool &ShowHint);
  void EditButtonClick();

  PObject *EditedObject() const { return FObject; }
  const std::vector<PItem *> &Candidates() const { return FCandidates; }
  const TRVLItemSelectorTraits &Traits() const { return FTraits; }

  QLabel *Label;
  TRVLComboBox *Combo;
  QToolButton *EditButton;

private:
  const TRVLItemSelectorTraits &FTraits;
  PObject *FObject = nullptr;
  std::vector<PItem *> FCandidates;
  bool FLoading = false;
  PBitmap FThumbnailBitmap;
};

} // namespace RVL
