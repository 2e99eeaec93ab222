/*
 * Edits an object's ordered list of optical layers by inserting, deleting, replacing, clearing and
 * dragging, with an optional switch of space. All access to the object goes through the functions
 * in TRVLLayerListTraits, so the same form and command serve different kinds of list. A list edit
 * changes the object, brings the row model into line and pushes a command that Restore can toggle
 * back and forth. The model stores just a row count and reads texts and images from the object on
 * demand, so the two have to agree whenever the view asks.
 */
#include "RVLLayerListForm.h"

#include "RVLItemSelectorForm.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace RVL {

namespace {

// The list draws no selection of its own: the focused row is filled with the highlight while the
// list has the input focus, with the inactive caption colour otherwise.
class TLayerListDelegate : public QStyledItemDelegate {
public:
  explicit TLayerListDelegate(QListView &View) : QStyledItemDelegate(&View), FView(View) {}

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    QStyleOptionViewItem Item = Option;
    initStyleOption(&Item, Index);
    const QPalette &Palette = FView.palette();
    QColor Back = Palette.color(QPalette::Active, QPalette::Base);
    QColor Text = Palette.color(QPalette::Active, QPalette::Text);
    if (Index == FView.currentIndex()) {
      if (FView.hasFocus()) {
        Back = Palette.color(QPalette::Active, QPalette::Highlight);
        Text = Palette.color(QPalette::Active, QPalette::HighlightedText);
      } else {
        Back = Palette.color(QPalette::Inactive, QPalette::Button);
        Text = Palette.color(QPalette::Inactive, QPalette::ButtonText);
      }
    }
    // Filled before the base class draws, because the icon and text have to land on top of the
    // colour.
    Painter->fillRect(Item.rect, Back);
    // Without these flags the style adds no selection or focus look of its own over the colours
    // chosen above.
    Item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    Item.backgroundBrush = Back;
    Item.palette.setColor(QPalette::Text, Text);
    QStyledItemDelegate::paint(Painter, Item, Index);
  }

private:
  QListView &FView;
};

QToolButton *LayerListButton(QWidget *Parent, const char *Name, const char *Caption, int X, int Y,
                             int Width) {
  auto *Button = new QToolButton(Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setText(QString::fromLatin1(Caption));
  Button->setGeometry(X, Y, Width, 22);
  return Button;
}

} // namespace

// The command.

TRVLLayerListCommand::TRVLLayerListCommand(const TRVLLayerListTraits &ATraits, PObject *AObject)
    : TRVLCustomObjectDialogForm::TRVLCommand(ATraits.UndoText), Traits(ATraits), Object(AObject) {}

TRVLLayerListCommand::~TRVLLayerListCommand() = default;

// Performs the opposite of the recorded operation and then rewrites the record to describe the new
// state, so undo and redo are the same call.
void TRVLLayerListCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr, Traits.ObjectCheck);
  ChangeTypes Types;
  // For operations on an entry that exists. Putting a layer back has its own looser test, because
  // the end of the list is a valid place there: with three entries, index 3 may be inserted at but
  // not removed.
  const auto CheckBelowCount = [this] {
    RVL_CHECK_TEXT(LayerIndex >= 0, Traits.IndexNotNegative);
    RVL_CHECK_TEXT(LayerIndex < Traits.Count(Object), Traits.IndexBelowCount);
  };
  switch (Operation) {
  case opInserted:
    CheckBelowCount();
    Layer = Traits.Layer(Object, LayerIndex);
    Traits.Remove(Object, LayerIndex);
    Operation = opRemoved;
    Types << ctReferences;
    break;
  case opRemoved:
    RVL_CHECK_TEXT(LayerIndex >= 0, Traits.IndexNotNegative);
    RVL_CHECK_TEXT(LayerIndex <= Traits.Count(Object), Traits.IndexAtMostCount);
    RVL_CHECK_TEXT(Layer != nullptr, Traits.ItemCheck);
    Traits.Insert(Object, LayerIndex, Layer);
    Operation = opInserted;
    Types << ctReferences;
    break;
  // A replacement is its own inverse, so Operation stays as it is and only Layer trades places
  // with the entry in the list.
  case opReplaced: {
    CheckBelowCount();
    RVL_CHECK_TEXT(Layer != nullptr, Traits.ItemCheck);
    POpticalAttribute *Taken = Traits.Layer(Object, LayerIndex);
    Traits.Remove(Object, LayerIndex);
    Traits.Insert(Object, LayerIndex, Layer);
    Layer = Taken;
    Types << ctReferences;
    break;
  }
  // Types stays empty here, because the object keeps referring to the same layers and only their
  // order changes.
  case opMoved: {
    CheckBelowCount();
    RVL_CHECK_TEXT(Layer != nullptr, Traits.ItemCheck);
    POpticalAttribute *Temp = Traits.Layer(Object, LayerIndex);
    RVL_CHECK_TEXT(Temp == Layer, Traits.MovedCheck);
    Traits.Remove(Object, LayerIndex);
    Traits.Insert(Object, OtherLayerIndex, Layer);
    // A layer dragged from 0 to 2 is recorded with LayerIndex 2 and OtherLayerIndex 0. Undo
    // removes it at 2 and inserts it at 0; after the swap, redo removes it at 0 and inserts it at
    // 2.
    std::swap(LayerIndex, OtherLayerIndex);
    break;
  }
  case opCleared:
    RVL_CHECK_TEXT(!Layers.empty(), Traits.ItemsCheck);
    // ClearedCount holds the state. A positive count means that the list was emptied and Layers is
    // waiting to go back in; -1 means that the layers are back and the next call clears again.
    // With three layers it goes 3, -1, 3, while Layers itself stays unchanged.
    if (ClearedCount > 0) {
      for (int I = 0; I < ClearedCount; ++I)
        Traits.Add(Object, Layers[static_cast<std::size_t>(I)]);
      ClearedCount = -1;
    } else {
      ClearedCount = Traits.Count(Object);
      while (Traits.Count(Object) > 0)
        Traits.Remove(Object, 0);
    }
    Types << ctReferences;
    break;
  case opSpace: {
    RVL_CHECK_TEXT(Traits.Space != nullptr, "false && \"not here\"");
    // Exchanges the stored space with the object's, which leaves the command ready for the
    // opposite step.
    const int Current = Traits.Space(Object);
    Traits.SetSpace(Object, Space);
    Space = Current;
    break;
  }
  default:
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  }
  // The object is already restored at this point; without a dialog just the notice and the reload
  // are skipped.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, Types, false);
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

// Takes each occurrence of Deleted out of the list that Traits.Edited finds for Dependent, then
// notifies and reloads once at the end. Nothing happens when either argument is null, when no
// edited object is found or when the layer does not occur.
void DetachLayer(TRVLCustomObjectDialog &Dialog, const TRVLLayerListTraits &Traits,
                 PPersistent *Deleted, PPersistent *Dependent) {
  if (Deleted == nullptr || Dependent == nullptr)
    return;
  PObject *Object = Traits.Edited(Dependent);
  if (Object == nullptr)
    return;
  bool Removed = false;
  // The search starts over after each removal, because the entries behind it have moved up. With
  // the layer at 1 and 3 of four entries, the commands hold 1 and then 2; undone in reverse, the
  // layer goes back in at 2 and then at 1.
  for (bool Found = true; Found;) {
    Found = false;
    for (int I = 0; I < Traits.Count(Object); ++I) {
      POpticalAttribute *Layer = Traits.Layer(Object, I);
      if (static_cast<PPersistent *>(Layer) != Deleted)
        continue;
      // Each occurrence is its own step holding its index, so that undoing them in reverse
      // puts every one back in its place.
      auto *Command = new TRVLLayerListCommand(Traits, Object);
      Command->Operation = TRVLLayerListCommand::opRemoved;
      Command->Layer = Layer;
      Command->LayerIndex = I;
      Traits.Remove(Object, I);
      Dialog.PushCommand(Command);
      Found = Removed = true;
      break;
    }
  }
  if (!Removed)
    return;
  Dialog.NotifyChange(Object, ChangeTypes{ctReferences}, false);
  if (Dialog.EditionTarget() == Dependent)
    Dialog.Reload();
}

// The model.

TRVLLayerListModel::TRVLLayerListModel(TRVLLayerListForm &Form)
    : QAbstractListModel(&Form), FForm(Form) {}

// A reset drops the view's current row without a currentChanged signal, so callers have to set the
// focus and the buttons themselves.
void TRVLLayerListModel::SetRowCount(int Count) {
  beginResetModel();
  FRows = std::max(Count, 0);
  endResetModel();
}

void TRVLLayerListModel::InsertRowAt(int Row) {
  beginInsertRows(QModelIndex(), Row, Row);
  ++FRows;
  endInsertRows();
}

void TRVLLayerListModel::RemoveRowAt(int Row) {
  beginRemoveRows(QModelIndex(), Row, Row);
  --FRows;
  endRemoveRows();
}

void TRVLLayerListModel::RepaintRow(int Row) {
  const QModelIndex Changed = index(Row);
  emit dataChanged(Changed, Changed);
}

int TRVLLayerListModel::rowCount(const QModelIndex &Parent) const {
  // In a flat list only the invalid root index has rows; a row has no children.
  return Parent.isValid() ? 0 : FRows;
}

QVariant TRVLLayerListModel::data(const QModelIndex &Index, int Role) const {
  // Without an edited object there is nothing to look a row up in, so rows that are still counted
  // come out blank.
  if (!Index.isValid() || FForm.EditedObject() == nullptr)
    return QVariant();
  if (Role == Qt::DisplayRole)
    return FForm.RowText(Index.row());
  if (Role == Qt::DecorationRole) {
    TRVLCustomDialog *Dialog = FForm.Dialog();
    // The image index is tested at both ends, since -1 stands for no image and the list may hold
    // fewer images.
    const int Image = FForm.RowImageIndex(Index.row());
    if (Dialog != nullptr && Dialog->ImageList != nullptr && Image >= 0 &&
        Image < Dialog->ImageList->Count())
      return Dialog->ImageList->Images[Image];
  }
  return QVariant();
}

Qt::ItemFlags TRVLLayerListModel::flags(const QModelIndex &Index) const {
  // Qt treats a drop between two rows as a drop on their parent, here the root. Without this flag
  // the view would not offer the positions above and below a row.
  if (!Index.isValid())
    return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions TRVLLayerListModel::supportedDropActions() const { return Qt::MoveAction; }

Qt::DropActions TRVLLayerListModel::supportedDragActions() const { return Qt::MoveAction; }

// The view.

TRVLLayerListView::TRVLLayerListView(TRVLLayerListForm &Form, QWidget *Parent)
    : QListView(Parent), FForm(Form) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setItemDelegate(new TLayerListDelegate(*this));
}

TRVLLayerDrop TRVLLayerListView::DropPosition() const {
  switch (dropIndicatorPosition()) {
  case AboveItem:
    return TRVLLayerDrop::Above;
  case BelowItem:
    return TRVLLayerDrop::Below;
  case OnItem:
    return TRVLLayerDrop::On;
  default:
    return TRVLLayerDrop::Off;
  }
}

void TRVLLayerListView::dragMoveEvent(QDragMoveEvent *Event) {
  // Has to run first, because the base class works out the indicator position that DropPosition
  // reads. Its own verdict on the event is then replaced by the form's.
  QListView::dragMoveEvent(Event);
  const QModelIndex Target = indexAt(Event->position().toPoint());
  if (Event->source() == this &&
      FForm.DragOver(Target.isValid() ? Target.row() : -1, DropPosition()))
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TRVLLayerListView::dropEvent(QDropEvent *Event) {
  // The model moves nothing: the form makes the move its edit, or refuses it.
  if (Event->source() != this) {
    Event->ignore();
    return;
  }
  const QModelIndex Target = indexAt(Event->position().toPoint());
  const TRVLLayerDrop Position = DropPosition();
  // After a drag that ends as a move, Qt's item view goes on to remove the dragged rows itself.
  // Reporting no action prevents that, as the form updates the rows on its own.
  Event->setDropAction(Qt::IgnoreAction);
  Event->accept();
  FForm.DragDrop(Target.isValid() ? Target.row() : -1, Position);
  // The base class's dropEvent is not called, so its closing work is done here: scrolling stops,
  // the dragging state ends and the drop indicator is painted over.
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
}

// The form.

TRVLLayerListForm::TRVLLayerListForm(TRVLCustomObjectDialog *Dialog,
                                     const TRVLLayerListTraits &ATraits)
    : TRVLCustomObjectDialogForm(Dialog), FTraits(ATraits) {
  const bool WithSpace = FTraits.Space != nullptr;
  Label3 = new QLabel(QString::fromLatin1(FTraits.ListLabel), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(7, 22, 120, 13);
  List = new TRVLLayerListView(*this, this);
  List->setObjectName(QString::fromLatin1(FTraits.ListName));
  Model = new TRVLLayerListModel(*this);
  List->setModel(Model);
  List->setGeometry(7, 37, 224, 157);
  SpeedButton_Delete = LayerListButton(this, "SpeedButton_Delete", "Delete", 7, 200, 112);
  SpeedButton_Clear = LayerListButton(this, "SpeedButton_Clear", "clear", 119, 200, 112);
  Label1 = new QLabel(QString::fromLatin1(FTraits.ComboLabel), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(7, 227, 160, 13);
  Combo = new TRVLComboBox(this);
  Combo->setObjectName(QString::fromLatin1(FTraits.ComboName));
  Combo->setGeometry(7, 244, 198, 22);
  Combo->SetHintWidth(120);
  Combo->SetHintHeight(48);
  if (Dialog != nullptr && Dialog->ImageList != nullptr)
    Combo->SetImageList(Dialog->ImageList->Images);
  EditButton = LayerListButton(this, FTraits.EditButtonName, "...", 208, 244, 23);
  EditButton->setToolTip(QString::fromLatin1(FTraits.EditButtonHint));
  EditButton->setEnabled(false);
  SpeedButton_Insert = LayerListButton(this, "SpeedButton_Insert", "Insert", 7, 273, 112);
  SpeedButton_Replace = LayerListButton(this, "SpeedButton_Replace", "Replace", 119, 273, 112);
  // These controls are created only for lists with a space, so code that uses the radio buttons
  // has to test FTraits.Space first.
  if (WithSpace) {
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(7, 302, 224, 2);
    Label2 = new QLabel(QStringLiteral("Space:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(7, 315, 38, 13);
    RadioButton_Local = new QRadioButton(QStringLiteral("Local"), this);
    RadioButton_Local->setObjectName(QStringLiteral("RadioButton_Local"));
    RadioButton_Local->setGeometry(47, 314, 60, 17);
    // Checked before the signals are connected, so this starting state reports nothing.
    RadioButton_Local->setChecked(true);
    RadioButton_World = new QRadioButton(QStringLiteral("World"), this);
    RadioButton_World->setObjectName(QStringLiteral("RadioButton_World"));
    RadioButton_World->setGeometry(120, 314, 60, 17);
    // Every newly checked button reports; the load's checking records nothing.
    for (QRadioButton *Button : {RadioButton_Local, RadioButton_World})
      connect(Button, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
          SpaceClick();
      });
  }
  resize(232, WithSpace ? 343 : 299);
  for (QToolButton *Button :
       {SpeedButton_Delete, SpeedButton_Clear, SpeedButton_Insert, SpeedButton_Replace, EditButton})
    Button->setEnabled(false);

  Combo->OnChanged = [this](QObject *) { ComboChanged(); };
  Combo->OnGetImageIndex = [this](QObject *, int Index, int &ImageIndex) {
    ComboGetImageIndex(Index, ImageIndex);
  };
  // The selection model is created by setModel, so this connection has to come after it and would
  // be lost if the view were given another model.
  connect(List->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { FocusChanged(); });
  connect(SpeedButton_Insert, &QToolButton::clicked, this, [this] { InsertClick(); });
  connect(SpeedButton_Delete, &QToolButton::clicked, this, [this] { DeleteClick(); });
  connect(SpeedButton_Replace, &QToolButton::clicked, this, [this] { ReplaceClick(); });
  connect(SpeedButton_Clear, &QToolButton::clicked, this, [this] { ClearClick(); });
  connect(EditButton, &QToolButton::clicked, this, [this] { EditClick(); });
}

TRVLLayerListForm::~TRVLLayerListForm() = default;

int TRVLLayerListForm::FocusedRow() const {
  const QModelIndex Current = List->currentIndex();
  return Current.isValid() ? Current.row() : -1;
}

void TRVLLayerListForm::Focus(int Row) {
  if (Row < 0) {
    // Clears the current index along with the selection, so FocusedRow returns -1 afterwards.
    List->selectionModel()->clear();
    return;
  }
  List->selectionModel()->setCurrentIndex(Model->index(Row), QItemSelectionModel::ClearAndSelect);
}

int TRVLLayerListForm::ItemOf(POpticalAttribute *Layer) const {
  const auto Found = std::find(FCandidates.begin(), FCandidates.end(), Layer);
  // Item 0 is the entry for no layer, which shifts the candidates by one: the third candidate is
  // item 3, and a layer that is not found gives 0.
  return Found == FCandidates.end() ? 0 : static_cast<int>(Found - FCandidates.begin()) + 1;
}

// Tells whether the combo box names a layer that the list can take. Where FTraits.Repeats is off,
// a layer that is already in the list is refused.
bool TRVLLayerListForm::ChosenMayEnter() const {
  const int Item = Combo->ItemIndex();
  if (Item <= 0 || Item > static_cast<int>(FCandidates.size()))
    return false;
  if (FTraits.Repeats || FObject == nullptr)
    return true;
  POpticalAttribute *Chosen = FCandidates[static_cast<std::size_t>(Item - 1)];
  for (int I = 0; I < FTraits.Count(FObject); ++I)
    if (FTraits.Layer(FObject, I) == Chosen)
      return false;
  return true;
}

// The one place that decides the state of the five buttons. UpdateComboButtons and
// EnabledControlIfUnlocked both ask it, so a refresh of the locking cannot contradict the last
// focus or combo change.
bool TRVLLayerListForm::ButtonRule(const QWidget *Button) const {
  const int Item = Combo->ItemIndex();
  const int Focused = FocusedRow();
  if (Button == SpeedButton_Delete)
    return Focused >= 0;
  if (Button == SpeedButton_Clear)
    return Model->rowCount() > 0;
  if (Button == SpeedButton_Insert)
    return ChosenMayEnter();
  if (Button == EditButton)
    return Item > 0;
  // Replace: another candidate than the focused entry's own.
  return ChosenMayEnter() && Focused >= 0 && FObject != nullptr &&
         RowText(Focused) != Combo->itemText(Item);
}

void TRVLLayerListForm::UpdateComboButtons() {
  for (QToolButton *Button :
       {SpeedButton_Delete, SpeedButton_Clear, SpeedButton_Insert, EditButton, SpeedButton_Replace})
    Button->setEnabled(ButtonRule(Button));
}

bool TRVLLayerListForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (FObject != nullptr &&
      (Control == SpeedButton_Delete || Control == SpeedButton_Clear ||
       Control == SpeedButton_Insert || Control == EditButton || Control == SpeedButton_Replace))
    return ButtonRule(Control);
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

void TRVLLayerListForm::Edit(PPersistent *Target) {
  // Reload passes FObject back in as the target, so FTraits.Edited has to accept an object that it
  // returned before.
  FObject = Target == nullptr ? nullptr : FTraits.Edited(Target);
  if (FObject == nullptr)
    return;
  // While this is set, FocusChanged and SpaceClick do not take the signals raised by the steps
  // below for actions of the user.
  FLoading = true;
  PrepareLists();
  Model->SetRowCount(FTraits.Count(FObject));
  // The reset left no current row, so each load, including a Reload, puts the focus on the first
  // one. FocusChanged leaves the combo box alone during loading, which is why it is set separately
  // further down.
  if (Model->rowCount() > 0)
    Focus(0);
  List->viewport()->update();
  if (FTraits.Space != nullptr) {
    switch (FTraits.Space(FObject)) {
    case 0:
      RadioButton_Local->setChecked(true);
      break;
    case 1:
      RadioButton_World->setChecked(true);
      break;
    default:
      // Cleared before the check fails, because a form left in the loading state would ignore
      // later clicks.
      FLoading = false;
      FailCheck("false", __FILE__, __LINE__);
    }
  }
  // A layer that is not among the candidates (a sky sphere outside a scene) shows "<<none>>".
  if (Model->rowCount() > 0)
    Combo->SetItemIndex(ItemOf(FTraits.Layer(FObject, 0)));
  UpdateComboButtons();
  FLoading = false;
}

void TRVLLayerListForm::Reload() {
  RVL_CHECK_TEXT(FObject != nullptr, FTraits.ObjectCheck);
  Edit(FObject);
}

void TRVLLayerListForm::PrepareLists() {
  RVL_CHECK_TEXT(FObject != nullptr, FTraits.ObjectCheck);
  // Without a scene to take candidates from, the vector stays empty and ItemOf returns 0 for any
  // layer.
  FCandidates.clear();
  if (PScene *Scene = FTraits.CandidatesScene(FObject))
    FTraits.AddCandidates(*Scene, FCandidates);
  // The items and FCandidates have to stay in step, item n being candidate n - 1, because the
  // click handlers index the vector with the chosen item.
  ListCandidatesByName(*Combo, FCandidates,
                       [](POpticalAttribute *Candidate) { return Candidate->Name(); });
  Combo->SetItemIndex(0);
}

void TRVLLayerListForm::FocusChanged() {
  const int Focused = FocusedRow();
  // Delete and Clear depend on the rows alone, so they are set even while loading or without an
  // object.
  SpeedButton_Delete->setEnabled(Focused >= 0);
  SpeedButton_Clear->setEnabled(Model->rowCount() > 0);
  if (FObject == nullptr || FLoading)
    return;
  // While a row is being removed, the model can still count one row more than the object has. A
  // focus on that last row has no layer to look up.
  if (Focused >= 0 && Focused < FTraits.Count(FObject))
    Combo->SetItemIndex(ItemOf(FTraits.Layer(FObject, Focused)));
  UpdateComboButtons();
}

void TRVLLayerListForm::ComboChanged() {
  // With no candidate chosen, the three buttons that need one go off, even during loading.
  // Otherwise the early return leaves the buttons alone, and Edit refreshes them when it finishes.
  if (Combo->ItemIndex() <= 0 || FObject == nullptr || FLoading) {
    if (Combo->ItemIndex() <= 0)
      for (QToolButton *Button : {SpeedButton_Insert, EditButton, SpeedButton_Replace})
        Button->setEnabled(false);
    return;
  }
  UpdateComboButtons();
}

void TRVLLayerListForm::ComboGetImageIndex(int Index, int &ImageIndex) const {
  // The entry for no layer has no image. Later items move down by one to index the candidates, so
  // item 1 reads candidate 0.
  if (Index == 0) {
    ImageIndex = -1;
    return;
  }
  --Index;
  if (!(Index < static_cast<int>(FCandidates.size())))
    FailCheck(FTraits.ListCheck, __FILE__, __LINE__);
  ImageIndex = FCandidates[static_cast<std::size_t>(Index)]->Interface().ImageIndex();
}

QString TRVLLayerListForm::RowText(int Row) const {
  if (FObject == nullptr)
    return QString();
  // Holds as long as the model's row count follows the object, which is why edits update both.
  RVL_CHECK_TEXT(Row < FTraits.Count(FObject), FTraits.NodeCheck);
  return QString::fromStdString(FTraits.Layer(FObject, Row)->Name());
}

int TRVLLayerListForm::RowImageIndex(int Row) const {
  if (FObject == nullptr)
    return -1;
  RVL_CHECK_TEXT(Row < FTraits.Count(FObject), FTraits.NodeCheck);
  return FTraits.Layer(FObject, Row)->Interface().ImageIndex();
}

void TRVLLayerListForm::InsertClick() {
  if (FObject == nullptr || FLoading)
    return;
  const int Item = Combo->ItemIndex();
  RVL_CHECK_TEXT(Item > 0, "Index > 0");
  POpticalAttribute *Layer = FCandidates[static_cast<std::size_t>(Item - 1)];
  if (!ChosenMayEnter())
    return;
  // The new layer goes in front of the focused row, or to the end when no row has the focus. With
  // three rows, a focus on row 1 makes it row 1, and no focus makes it row 3.
  int Index = FocusedRow();
  if (Index >= 0) {
    FTraits.Insert(FObject, Index, Layer);
  } else {
    Index = FTraits.Count(FObject);
    FTraits.Add(FObject, Layer);
  }
  // The object already holds the layer at this point, because the view may ask for the new row's
  // text as soon as it is announced.
  Model->InsertRowAt(Index);
  Focus(Index);
  UpdateComboButtons();
  auto *Command = new TRVLLayerListCommand(FTraits, FObject);
  Command->Operation = TRVLLayerListCommand::opInserted;
  Command->Layer = Layer;
  Command->LayerIndex = Index;
  // The local copy keeps the notice on the object that was edited, even if FObject should change
  // while the command is pushed.
  PObject *Object = FObject;
  PushCommand(Command);
  NotifyChange(Object, ChangeTypes{ctReferences}, false);
}

void TRVLLayerListForm::DeleteClick() {
  if (FObject == nullptr || FLoading)
    return;
  const int Index = FocusedRow();
  RVL_CHECK_TEXT(Index >= 0, FTraits.FocusCheck);
  // Fetched before anything changes. The focus then moves while object and model still agree, so
  // FocusChanged finds the right layer, and the next focus is chosen here instead of by Qt.
  POpticalAttribute *Layer = FTraits.Layer(FObject, Index);
  // The focus goes to the row before, else the one after, else nowhere.
  if (Index > 0)
    Focus(Index - 1);
  else if (Model->rowCount() > 1)
    Focus(1);
  else
    Focus(-1);
  FTraits.Remove(FObject, Index);
  // When row 0 was deleted the focus is on row 1 by now, and Qt moves it to row 0 together with
  // its layer.
  Model->RemoveRowAt(Index);
  UpdateComboButtons();
  auto *Command = new TRVLLayerListCommand(FTraits, FObject);
  Command->Operation = TRVLLayerListCommand::opRemoved;
  Command->Layer = Layer;
  Command->LayerIndex = Index;
  PObject *Object = FObject;
  PushCommand(Command);
  NotifyChange(Object, ChangeTypes{ctReferences}, false);
}

void TRVLLayerListForm::ReplaceClick() {
  if (FObject == nullptr || FLoading)
    return;
  const int Item = Combo->ItemIndex();
  RVL_CHECK_TEXT(Item > 0, "Index > 0");
  const int Index = FocusedRow();
  RVL_CHECK_TEXT(Index >= 0, FTraits.FocusCheck);
  if (!ChosenMayEnter())
    return;
  // Kept for the command, which has to put this layer back on undo.
  POpticalAttribute *Old = FTraits.Layer(FObject, Index);
  FTraits.Remove(FObject, Index);
  FTraits.Insert(FObject, Index, FCandidates[static_cast<std::size_t>(Item - 1)]);
  // The number of rows is unchanged, so repainting is enough and the focus stays where it is.
  Model->RepaintRow(Index);
  UpdateComboButtons();
  // The row now holds the layer chosen in the combo box, so replacing it once more would change
  // nothing.
  SpeedButton_Replace->setEnabled(false);
  auto *Command = new TRVLLayerListCommand(FTraits, FObject);
  Command->Operation = TRVLLayerListCommand::opReplaced;
  Command->Layer = Old;
  Command->LayerIndex = Index;
  PObject *Object = FObject;
  PushCommand(Command);
  NotifyChange(Object, ChangeTypes{ctReferences}, false);
}

void TRVLLayerListForm::ClearClick() {
  if (FObject == nullptr || FLoading)
    return;
  const int Count = FTraits.Count(FObject);
  RVL_CHECK_TEXT(Count > 0, "n > 0");
  // The model is emptied before the object, so that the view does not ask for rows whose layers
  // are already gone.
  Model->SetRowCount(0);
  auto *Command = new TRVLLayerListCommand(FTraits, FObject);
  Command->Operation = TRVLLayerListCommand::opCleared;
  // Taking the first entry each time stores the layers in list order, and Restore relies on that
  // when it adds them back one after another.
  while (FTraits.Count(FObject) > 0) {
    Command->Layers.push_back(FTraits.Layer(FObject, 0));
    FTraits.Remove(FObject, 0);
  }
  RVL_CHECK_TEXT(static_cast<int>(Command->Layers.size()) == Count, "i == n");
  // The positive count marks the layers as taken out, so the first Restore puts them back.
  Command->ClearedCount = Count;
  // Needed here because the model reset emits no signal that would reach FocusChanged.
  UpdateComboButtons();
  PObject *Object = FObject;
  PushCommand(Command);
  NotifyChange(Object, ChangeTypes{ctReferences}, false);
}

void TRVLLayerListForm::EditClick() {
  if (FObject == nullptr || FLoading)
    return;
  const int Item = Combo->ItemIndex();
  RVL_CHECK_TEXT(Item > 0, "Index > 0");
  // Acts on the layer chosen in the combo box, which need not be the focused row's. The list is
  // not changed, so no command is pushed.
  RequestOpticalSelection(FCandidates[static_cast<std::size_t>(Item - 1)]);
}

void TRVLLayerListForm::SpaceClick() {
  if (FObject == nullptr || FLoading || FTraits.Space == nullptr)
    return;
  auto *Command = new TRVLLayerListCommand(FTraits, FObject);
  Command->Operation = TRVLLayerListCommand::opSpace;
  // Read before SetSpace overwrites it. 0 is local and 1 is world, as in Edit.
  Command->Space = FTraits.Space(FObject);
  FTraits.SetSpace(FObject, RadioButton_Local->isChecked() ? 0 : 1);
  PObject *Object = FObject;
  NotifyChange(Object, ChangeTypes(), false);
  PushCommand(Command);
}

bool TRVLLayerListForm::DragOver(int Target, TRVLLayerDrop Position) const {
  const int Focused = FocusedRow();
  if (Target < 0 || Focused < 0)
    return false;
  switch (Position) {
  case TRVLLayerDrop::On:
    // Hovering over the dragged row itself is accepted, though DragDrop then does nothing. Another
    // row is no valid place, since a layer can only go between rows.
    return Target == Focused;
  case TRVLLayerDrop::Above:
  case TRVLLayerDrop::Below:
    return true;
  default:
    return false;
  }
}

void TRVLLayerListForm::DragDrop(int Target, TRVLLayerDrop Position) {
  const int From = FocusedRow();
  if (FObject == nullptr || FLoading || Target < 0 || From < 0 || Target == From)
    return;
  const bool Below = Position == TRVLLayerDrop::Below;
  if (Position != TRVLLayerDrop::Above && !Below)
    return;
  // Just below the row before it, or just above the row after it, the row would not move.
  if ((Below && Target + 1 == From) || (!Below && Target - 1 == From))
    return;
  // To is first a gap in the list as it stands with the dragged row still in it. Once that row is
  // out, the gaps behind it move up by one. From row 0 to below row 2, To is 3 and becomes 2; from
  // row 3 to above row 1, it stays 1.
  int To = Target + (Below ? 1 : 0);
  if (To > From)
    --To;
  POpticalAttribute *Layer = FTraits.Layer(FObject, From);
  FTraits.Remove(FObject, From);
  FTraits.Insert(FObject, To, Layer);
  // The model is told only after the object has its full count again. The focus jumps to a
  // neighbour when its row is removed, so it has to be set back to the moved layer afterwards.
  Model->RemoveRowAt(From);
  Model->InsertRowAt(To);
  Focus(To);
  auto *Command = new TRVLLayerListCommand(FTraits, FObject);
  Command->Operation = TRVLLayerListCommand::opMoved;
  Command->Layer = Layer;
  // LayerIndex is where the layer is now and OtherLayerIndex where it came from; Restore removes
  // at the first and inserts at the second.
  Command->LayerIndex = To;
  Command->OtherLayerIndex = From;
  PObject *Object = FObject;
  PushCommand(Command);
  NotifyChange(Object, ChangeTypes(), false);
}

void TRVLLayerListForm::DoOnChangeNotification(ChangeTypes Types) {
  // Changed references or flags can alter which candidates there are, so the lists are built anew;
  // this also returns the focus to the first row. An object without a candidates scene is not
  // reloaded.
  if (FObject != nullptr && FTraits.CandidatesScene(FObject) != nullptr &&
      (Types.Contains(ctReferences) || Types.Contains(ctFlags)))
    Reload();
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

void TRVLLayerListForm::resizeEvent(QResizeEvent *Event) {
  TRVLCustomObjectDialogForm::resizeEvent(Event);
  // The list, the combo box and the edit button keep their right margins; the two button rows
  // split the list's width in halves.
  List->setGeometry(List->x(), List->y(), std::max(width() - 8, 16), List->height());
  Combo->setGeometry(Combo->x(), Combo->y(), std::max(width() - 34, 16), Combo->height());
  EditButton->move(width() - 24, EditButton->y());
  // At the constructor's width of 232 these sums give its layout again: a list of 224, a combo box
  // of 198, the edit button at 208 and halves of 112.
  const int Half = List->width() / 2;
  for (QToolButton *Button : {SpeedButton_Delete, SpeedButton_Insert})
    Button->setGeometry(Button->x(), Button->y(), Half, Button->height());
  for (QToolButton *Button : {SpeedButton_Clear, SpeedButton_Replace})
    Button->setGeometry(List->x() + Half, Button->y(), Half, Button->height());
}

} // namespace RVL
