#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <QAbstractListModel>
#include <QListView>

#include <vector>

class QFrame;
class QLabel;
class QRadioButton;
class QToolButton;

namespace RVL {

class PObject;
class POpticalAttribute;
class PScene;
class TRVLComboBox;
class TRVLCustomObjectDialog;
class TRVLLayerListForm;

// Where a drag over a layer list would drop: above, below or onto a row, or off the rows.
enum class TRVLLayerDrop { Above, Below, On, Off };

// What a list editor of layers needs to know of its kind: the edited object, the ordered layers
// it holds (each one of the scene's named attributes, possibly several times), where the
// candidates come from, and its texts. The sky sphere's pigments and the scene's media share it.
struct TRVLLayerListTraits {
  const char *ObjectCheck;      // "SkySphere != NULL"
  const char *FocusCheck;       // "VirtualStringTree_Pigments->FocusedNode != NULL"
  const char *NodeCheck;        // "(int)Node->Index < SkySphere->PigmentCount()"
  const char *ListCheck;        // "Index < FPigmentsVector.Count()"
  const char *IndexNotNegative; // "PigmentIndex >= 0"
  const char *IndexBelowCount;  // "PigmentIndex < SkySphere->PigmentCount()"
  const char *IndexAtMostCount; // "PigmentIndex <= SkySphere->PigmentCount()"
  const char *ItemCheck;        // "Pigment != NULL"
  const char *ItemsCheck;       // "Pigments != NULL"
  const char *MovedCheck;       // "Temp == Pigment"
  const char *UndoText;
  const char *ListLabel;  // "Pigments:"
  const char *ComboLabel; // "Selected Pigments:"
  const char *ListName;
  const char *ComboName;
  const char *EditButtonName;
  const char *EditButtonHint;
  // Whether an attribute may stand in the list more than once; the scene keeps each medium once.
  bool Repeats;

  // The target as the edited class; null for anything else.
  PObject *(*Edited)(PPersistent *Target);
  // The scene whose attributes are the candidates; null when there is none.
  PScene *(*CandidatesScene)(PObject *Object);
  void (*AddCandidates)(PScene &Scene, std::vector<POpticalAttribute *> &Candidates);
  int (*Count)(PObject *Object);
  POpticalAttribute *(*Layer)(PObject *Object, int Index);
  void (*Add)(PObject *Object, POpticalAttribute *Layer);
  void (*Insert)(PObject *Object, int Index, POpticalAttribute *Layer);
  void (*Remove)(PObject *Object, int Index);
  // The attribute space, Local (0) or World (1); both null for a kind without one.
  int (*Space)(PObject *Object);
  void (*SetSpace)(PObject *Object, int Space);
};

// One edit of a layer list. Restore swaps the recorded state with the object's, so undo and redo
// both call it, then notifies and reloads the dialog that pushed it.
class TRVLLayerListCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
public:
  enum TOperation : unsigned char {
    opInserted,
    opRemoved,
    opReplaced,
    opMoved,
    opCleared,
    opSpace
  };

  TRVLLayerListCommand(const TRVLLayerListTraits &ATraits, PObject *AObject);
  ~TRVLLayerListCommand() override;
  void Restore() override;

  const TRVLLayerListTraits &Traits;
  PObject *Object;
  TOperation Operation = opInserted;
  // The layer taken out, put in or moved.
  POpticalAttribute *Layer = nullptr;
  // A clear's layers in list order.
  std::vector<POpticalAttribute *> Layers;
  int LayerIndex = -1;
  // Where the next Restore moves the layer of a move.
  int OtherLayerIndex = -1;
  // How many layers a clear holds while the list stands cleared; -1 while they are back.
  int ClearedCount = -1;
  // The space the next Restore puts back.
  int Space = 0;
};

// Takes every occurrence of Deleted out of Dependent's list, each as its own step pushed through
// Dialog, then notifies once and reloads the dialog when it edits Dependent.
void DetachLayer(TRVLCustomObjectDialog &Dialog, const TRVLLayerListTraits &Traits,
                 PPersistent *Deleted, PPersistent *Dependent);

// The rows of a layer list: as many as the list view was told (the object's list between
// edits), each showing its layer's name and picture, read from the object when painted. Rows
// are never moved by the model: a drop is the form's edit.
class TRVLLayerListModel : public QAbstractListModel {
  Q_OBJECT

public:
  explicit TRVLLayerListModel(TRVLLayerListForm &Form);

  void SetRowCount(int Count);
  void InsertRowAt(int Row);
  void RemoveRowAt(int Row);
  void RepaintRow(int Row);

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex &Index) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;

private:
  TRVLLayerListForm &FForm;
  int FRows = 0;
};

// The list view of a layer list: it paints the focused row itself and hands a drop of its own
// row to the form.
class TRVLLayerListView : public QListView {
  Q_OBJECT

public:
  explicit TRVLLayerListView(TRVLLayerListForm &Form, QWidget *Parent);

  // Where the last drag over the list would drop.
  TRVLLayerDrop DropPosition() const;

protected:
  void dragMoveEvent(QDragMoveEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;

private:
  TRVLLayerListForm &FForm;
};

// The form of every layer list: the list with Delete and Clear, the candidates sorted by name
// with "<<none>>" first, Insert and Replace, the button that opens the chosen attribute and,
// where the kind has one, the attribute space.
class TRVLLayerListForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  TRVLLayerListForm(TRVLCustomObjectDialog *Dialog, const TRVLLayerListTraits &ATraits);
  ~TRVLLayerListForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;
  void DoOnChangeNotification(ChangeTypes Types) override;

  void PrepareLists();
  void ComboChanged();
  void ComboGetImageIndex(int Index, int &ImageIndex) const;
  void FocusChanged();
  void InsertClick();
  void DeleteClick();
  void ReplaceClick();
  void ClearClick();
  void EditClick();
  void SpaceClick();
  // Whether a drag over Target (a row, or none) at Position may drop there.
  bool DragOver(int Target, TRVLLayerDrop Position) const;
  // Moves the focused row before or after Target; no step when it would not move.
  void DragDrop(int Target, TRVLLayerDrop Position);

  // The name and picture of row Row; the row must be within the object's list.
  QString RowText(int Row) const;
  int RowImageIndex(int Row) const;
  // The focused row, or -1.
  int FocusedRow() const;

  PObject *EditedObject() const { return FObject; }
  const std::vector<POpticalAttribute *> &Candidates() const { return FCandidates; }
  const TRVLLayerListTraits &Traits() const { return FTraits; }

  QLabel *Label3;
  TRVLLayerListView *List;
  TRVLLayerListModel *Model;
  QToolButton *SpeedButton_Delete;
  QToolButton *SpeedButton_Clear;
  QLabel *Label1;
  TRVLComboBox *Combo;
  QToolButton *EditButton;
  QToolButton *SpeedButton_Insert;
  QToolButton *SpeedButton_Replace;
  QFrame *Bevel1 = nullptr;
  QLabel *Label2 = nullptr;
  QRadioButton *RadioButton_Local = nullptr;
  QRadioButton *RadioButton_World = nullptr;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  void Focus(int Row);
  // The enabling rule of one of the five buttons (Delete, Clear, Insert, Edit, Replace).
  bool ButtonRule(const QWidget *Button) const;
  void UpdateComboButtons();
  // The combo item standing for a layer, 0 ("<<none>>") when it is not a candidate.
  int ItemOf(POpticalAttribute *Layer) const;
  // Whether the chosen candidate may be put into the list: always where attributes repeat, else
  // only when the list does not hold it yet.
  bool ChosenMayEnter() const;

  const TRVLLayerListTraits &FTraits;
  PObject *FObject = nullptr;
  std::vector<POpticalAttribute *> FCandidates;
  bool FLoading = false;
};

} // namespace RVL
