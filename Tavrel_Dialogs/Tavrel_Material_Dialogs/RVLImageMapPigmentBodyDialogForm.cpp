/*
 * Edits an image map pigment body: scalar fields such as the file name and mapping, and two
 * palette-index lists, filter and transmit, served by shared methods that take a Filter flag.
 * Loading copies the body into the controls while the Loading flag keeps their handlers from
 * writing back. A scalar edit goes through FieldEdit, which saves the old value in a command. An
 * amount spin writes to its list at once and keeps one pending command, pushed when the spin ends
 * or another body is edited. Restoring a command also prepares it for the opposite step.
 */
#include "RVLImageMapPigmentBodyDialogForm.h"

#include "RVLBodyFieldEdit.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel3D_Controls/RVLNumberText.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QTreeView>

#include <iterator>
#include <tuple>
#include <utility>

namespace RVL {

// The rows of one palette-index list tree: as many as the form has put in, each read from the
// body's list by its position when shown. The focused row is painted in the highlight colours
// while the tree has the keyboard focus, in the inactive-caption colours while it has not.
class TRVLIndexListModel : public QAbstractTableModel {
public:
  // Starts with no rows and a null Tree. The row count is never read from the body's list, so code
  // that adds or removes entries has to adjust the rows here as well.
  TRVLIndexListModel(TRVLImageMapPigmentBodyDialogForm &Form, bool Filter, QObject *Parent)
      : QAbstractTableModel(Parent), FForm(Form), FFilter(Filter) {}

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override {
    // Rows have no children: a valid parent gives 0, which keeps the tree view a flat list.
    return Parent.isValid() ? 0 : FRows;
  }
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override {
    return Parent.isValid() ? 0 : 2;
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    if (!Index.isValid())
      return QVariant();
    // Compares rows only, so that both cells of the focused row get its colours. While Tree is
    // null no row counts as focused.
    const bool Focused = Tree != nullptr && Tree->currentIndex().isValid() &&
                         Tree->currentIndex().row() == Index.row();
    switch (Role) {
    case Qt::DisplayRole:
      return FForm.ListRowText(FFilter, Index.row(), Index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
      if (!Focused)
        return Tree != nullptr ? Tree->palette().color(QPalette::Base) : QVariant();
      // The keyboard focus is asked at paint time, so a repaint is enough to switch between the
      // two colour sets; no data in the model changes.
      return Tree->hasFocus() ? Tree->palette().color(QPalette::Highlight) : QColor(191, 205, 219);
    case Qt::ForegroundRole:
      if (!Focused)
        return Tree != nullptr ? Tree->palette().color(QPalette::Text) : QVariant();
      return Tree->hasFocus() ? Tree->palette().color(QPalette::HighlightedText)
                              : QColor(Qt::black);
    default:
      return QVariant();
    }
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal)
      return QVariant();
    if (Role == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (Role != Qt::DisplayRole)
      return QVariant();
    if (Section == 0)
      return QStringLiteral("Index");
    return FFilter ? QStringLiteral("Filter") : QStringLiteral("Transmit");
  }

  // Replaces the whole count through a model reset. The reset also drops the view's current index,
  // so a caller that wants a focused row has to set it afterwards, as the load does.
  void SetRows(int Rows) {
    beginResetModel();
    FRows = Rows;
    endResetModel();
  }
  void InsertRow(int Position) {
    // Qt needs the begin call before the count changes and the end call after it. The view and its
    // current index follow the shifted rows through this pair; a bare change of FRows would leave
    // them out of step.
    beginInsertRows(QModelIndex(), Position, Position);
    ++FRows;
    endInsertRows();
  }
  void RemoveRow(int Position) {
    // Announces the removal while the row still exists, so that the selection model can move a
    // current index off it or renumber one that lies below.
    beginRemoveRows(QModelIndex(), Position, Position);
    --FRows;
    endRemoveRows();
  }
  void RepaintRow(int Row) { emit dataChanged(index(Row, 0), index(Row, 1)); }

  // Not owned; the tree is the model's QObject parent and so owns the model.
  QTreeView *Tree = nullptr;

private:
  TRVLImageMapPigmentBodyDialogForm &FForm;
  bool FFilter;
  int FRows = 0;
};

// One side of the form, filter or transmit, gathered so that the list handlers are written once.
// List refers to the body's own list and shows later changes, while AllSet and AllAmount are
// copies from the moment Side was called. A handler that changes those two in the body has to call
// Side afterwards.
struct TRVLImageMapPigmentBodyDialogForm::TIndexSide {
  PImageMapPigmentBody::PIndexList &List;
  QTreeView *Tree;
  TRVLIndexListModel *Model;
  QToolButton *Delete, *Clear, *Insert;
  TRVLSpinEdit *Index, *Amount, *All;
  bool AllSet;
  float AllAmount;
};

namespace {

constexpr int ImageMapFormWidth = 392;

// Puts an edit's OnChange back however the scope ends.
class TImageMapDetach {
public:
  // A moved-from handler is not certain to be empty, so OnChange is cleared explicitly. Only
  // OnChange is taken away; OnChanged stays attached.
  explicit TImageMapDetach(TRVLSpinEdit *Edit) : FEdit(Edit), FAttached(std::move(Edit->OnChange)) {
    FEdit->OnChange = nullptr;
  }
  ~TImageMapDetach() { FEdit->OnChange = std::move(FAttached); }
  TImageMapDetach(const TImageMapDetach &) = delete;
  TImageMapDetach &operator=(const TImageMapDetach &) = delete;

private:
  TRVLSpinEdit *FEdit;
  TNotifyEvent FAttached;
};

// Returns a reference into the body, so writing through it edits the body itself.
PImageMapPigmentBody::PIndexList &ImageMapList(PImageMapPigmentBody &Body, bool Filter) {
  return Filter ? Body.FilterIndexList : Body.TransmitIndexList;
}

TRVLSpinEdit *ImageMapSpin(QWidget *Parent, const char *Name, double Max, int Decimals,
                           int EditDecimals, int Left, int Top) {
  auto *Edit = new TRVLSpinEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetDecimalPlaces(Decimals);
  Edit->SetEditDecimalPlaces(EditDecimals);
  Edit->SetMax(Max);
  // The lower bound of 0 matters to TypedIndex, whose rounding by adding 0.5 is right only for
  // values that are not negative.
  Edit->SetMin(0);
  Edit->move(Left, Top);
  return Edit;
}

QLabel *ImageMapLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top,
                      int Width = 90) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  // A label 16 pixels high placed 3 pixels down is centred in a row of 22 pixels, the height of
  // the neighbouring controls.
  Label->setGeometry(Left, Top + 3, Width, 16);
  return Label;
}

QToolButton *ImageMapButton(QWidget *Parent, const char *Name, const char *Caption, int Left,
                            int Top, bool Enabled) {
  auto *Button = new QToolButton(Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setText(QString::fromLatin1(Caption));
  Button->setGeometry(Left, Top, 58, 22);
  Button->setEnabled(Enabled);
  return Button;
}

QComboBox *ImageMapCombo(QWidget *Parent, const char *Name,
                         std::initializer_list<const char *> Items, int Left, int Top) {
  auto *Combo = new QComboBox(Parent);
  Combo->setObjectName(QString::fromLatin1(Name));
  for (const char *Item : Items)
    Combo->addItem(QString::fromLatin1(Item));
  Combo->setGeometry(Left, Top, 150, 22);
  return Combo;
}

} // namespace

// ---- commands

TRVLImageMapPigmentBodyDialogForm::TRVLCommand::TRVLCommand(PImageMapPigmentBody *ABody)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit texture body"), PigmentBody(ABody) {}

TRVLImageMapPigmentBodyDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swaps the saved value with the body's current one, so that the next call reverses this one. With
// false saved and true in the body, the first call sets false and keeps true, and the second sets
// true again. FieldCode follows the numbering of FieldEdit, and the code decides which Saved
// member is used.
void TRVLImageMapPigmentBodyDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  PImageMapPigmentBody &Body = *PigmentBody;
  switch (FieldCode) {
  case 0: {
    const bool Current = Body.Once();
    Body.SetOnce(SavedFlag);
    SavedFlag = Current;
    break;
  }
  case 1: {
    const auto Current = static_cast<std::uint8_t>(Body.InterpolateType());
    Body.SetInterpolateType(
        static_cast<PImageMapPigmentBody::Interpolate_Type>(SavedInterpolateType));
    SavedInterpolateType = Current;
    break;
  }
  case 2: {
    // The name is copied before the setter runs, so that the old text survives the change and can
    // be saved.
    std::string Current = Body.ImageFileName();
    Body.SetImageFileName(SavedText);
    SavedText = std::move(Current);
    break;
  }
  case 3: {
    const auto Current = static_cast<std::uint8_t>(Body.MapType());
    Body.SetMapType(static_cast<PImageMapPigmentBody::Map_Type>(SavedMapType));
    SavedMapType = Current;
    break;
  }
  case 4: {
    const bool Current = Body.FilterAll();
    Body.SetFilterAll(SavedFlag);
    SavedFlag = Current;
    break;
  }
  case 5: {
    const bool Current = Body.TransmitAll();
    Body.SetTransmitAll(SavedFlag);
    SavedFlag = Current;
    break;
  }
  case 6: {
    const float Current = Body.FilterAmount();
    Body.SetFilterAmount(SavedAmount);
    SavedAmount = Current;
    break;
  }
  case 7: {
    const float Current = Body.TransmitAmount();
    Body.SetTransmitAmount(SavedAmount);
    SavedAmount = Current;
    break;
  }
  default:
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  // Announced as every other body edit, so that the thumbnail, the main window and the time line
  // hear of the undo too.
  NotifyBodyRestored(Dialog, PigmentBody);
}

TRVLImageMapPigmentBodyDialogForm::TRVLEditIndexesCommand::TRVLEditIndexesCommand(
    PImageMapPigmentBody *ABody)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit texture body"), PigmentBody(ABody) {}

TRVLImageMapPigmentBodyDialogForm::TRVLEditIndexesCommand::~TRVLEditIndexesCommand() = default;

// Carries out Operation and then turns the command round: an insert leaves opRemove and a removal
// leaves opInsert, while a change of amount is its own opposite with the two amounts swapped. The
// entry is found by palette index and not by row, so the command does not depend on the entry's
// position.
void TRVLImageMapPigmentBodyDialogForm::TRVLEditIndexesCommand::Restore() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  PImageMapPigmentBody::PIndexList &List = ImageMapList(*PigmentBody, Filter);
  switch (Operation) {
  case opChangeAmount: {
    const float Current = List.GetEntryFromIndex(Index).Amount();
    List.SetEntry(Index, Amount);
    Amount = Current;
    break;
  }
  case opInsert:
    List.SetEntry(Index, Amount);
    Operation = opRemove;
    break;
  case opRemove:
    // Read before the entry goes, since a later insert takes the amount from here.
    Amount = List.GetEntryFromIndex(Index).Amount();
    List.RemoveEntryFromIndex(Index);
    Operation = opInsert;
    break;
  default:
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  NotifyBodyRestored(Dialog, PigmentBody);
}

TRVLImageMapPigmentBodyDialogForm::TRVLClearIndexesCommand::TRVLClearIndexesCommand(
    PImageMapPigmentBody *ABody)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit texture body"), PigmentBody(ABody) {}

TRVLImageMapPigmentBodyDialogForm::TRVLClearIndexesCommand::~TRVLClearIndexesCommand() = default;

// Refilled tells whether the saved entries have been put back. While it is false the call writes
// them into the list, and while it is true the call empties the list again. The saved vectors are
// kept in both cases, so the two steps can keep alternating.
void TRVLImageMapPigmentBodyDialogForm::TRVLClearIndexesCommand::Restore() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  PImageMapPigmentBody::PIndexList &List = ImageMapList(*PigmentBody, Filter);
  if (Refilled) {
    List.Clear();
  } else {
    // The vectors run in parallel: one position holds an entry's palette index in the first and
    // its amount in the second.
    RVL_CHECK_TEXT(Indexes.size() == Amounts.size(), "Indexes.size() == Amounts.size()");
    for (std::size_t I = 0; I < Indexes.size(); ++I)
      List.SetEntry(Indexes[I], Amounts[I]);
  }
  Refilled = !Refilled;
  NotifyBodyRestored(Dialog, PigmentBody);
}

// ---- form

TRVLImageMapPigmentBodyDialogForm::TRVLImageMapPigmentBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(ImageMapFormWidth, 386);
  // Top is the y of the row being built and grows by the step of each row. It goes 24, 50, 76,
  // 106, 136, 290, 318 and ends at 346, inside the form height of 386; a new row needs its own
  // step and a taller form.
  int Top = 24;
  Label1 = ImageMapLabel(this, "Label1", "Image File:", 8, Top);
  RVLButtonEdit_ImageFile = new TRVLButtonEdit(this);
  RVLButtonEdit_ImageFile->setObjectName(QStringLiteral("RVLButtonEdit_ImageFile"));
  RVLButtonEdit_ImageFile->setGeometry(96, Top, ImageMapFormWidth - 104, 22);
  RVLButtonEdit_ImageFile->Button()->setText(QStringLiteral("..."));
  Top += 26;
  Label2 = ImageMapLabel(this, "Label2", "Interpolation:", 8, Top);
  // The item order has to match the values of Interpolate_Type, because the load and FieldEdit
  // cast between the combo's index and the enum. The mapping combo below is tied to Map_Type in
  // the same way.
  ComboBox_Interpolation =
      ImageMapCombo(this, "ComboBox_Interpolation", {"none", "Bilinear", "Normalized"}, 96, Top);
  Top += 26;
  Label3 = ImageMapLabel(this, "Label3", "Mapping:", 8, Top);
  ComboBox_Mapping =
      ImageMapCombo(this, "ComboBox_Mapping",
                    {"Planar", "Spherical", "Cylindrical", "Toroidal", "Parametric"}, 96, Top);
  CheckBox_Once = new QCheckBox(QStringLiteral("Once"), this);
  CheckBox_Once->setObjectName(QStringLiteral("CheckBox_Once"));
  CheckBox_Once->setGeometry(260, Top, 100, 22);
  Top += 30;

  // Half is 196. A tree is 196 - 12 = 184 wide, so the left one spans 8 to 192 and the right one,
  // starting at Half + 4, spans 200 to 384, which leaves 8 pixels at both edges of the form.
  const int Half = ImageMapFormWidth / 2;
  CheckBox_FilterAll = new QCheckBox(QStringLiteral("Filter All"), this);
  CheckBox_FilterAll->setObjectName(QStringLiteral("CheckBox_FilterAll"));
  CheckBox_FilterAll->setGeometry(8, Top, 96, 22);
  RVLSpinEdit_FilterAll = ImageMapSpin(this, "RVLSpinEdit_FilterAll", 1, 3, 3, 104, Top);
  CheckBox_TransmitAll = new QCheckBox(QStringLiteral("Transmit All:"), this);
  CheckBox_TransmitAll->setObjectName(QStringLiteral("CheckBox_TransmitAll"));
  CheckBox_TransmitAll->setGeometry(Half + 4, Top, 96, 22);
  RVLSpinEdit_TransmitAll = ImageMapSpin(this, "RVLSpinEdit_TransmitAll", 1, 3, 3, Half + 100, Top);
  Top += 30;

  const auto MakeTree = [this](const char *Name, bool Filter, int Left, int Y) {
    auto *Tree = new QTreeView(this);
    Tree->setObjectName(QString::fromLatin1(Name));
    auto *Model = new TRVLIndexListModel(*this, Filter, Tree);
    // Set before setModel, so that the view's first queries already find the tree.
    Model->Tree = Tree;
    Tree->setModel(Model);
    Tree->setRootIsDecorated(false);
    Tree->setItemsExpandable(false);
    Tree->setUniformRowHeights(true);
    Tree->setAllColumnsShowFocus(true);
    // The model paints the focused row itself.
    Tree->setSelectionMode(QAbstractItemView::NoSelection);
    Tree->header()->setStretchLastSection(true);
    Tree->header()->setDefaultAlignment(Qt::AlignCenter);
    Tree->setColumnWidth(0, 80);
    Tree->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    Tree->setGeometry(Left, Y, ImageMapFormWidth / 2 - 12, 150);
    return std::make_pair(Tree, Model);
  };
  std::tie(VirtualStringTree_Filter, FFilterModel) =
      MakeTree("VirtualStringTree_Filter", true, 8, Top);
  std::tie(VirtualStringTree_Transmit, FTransmitModel) =
      MakeTree("VirtualStringTree_Transmit", false, Half + 4, Top);
  Top += 154;
  // The starting states equal those FocusChanged gives for an empty list: only Insert is enabled.
  SpeedButton_FilterDelete =
      ImageMapButton(this, "SpeedButton_FilterDelete", "Delete", 8, Top, false);
  SpeedButton_FilterClear =
      ImageMapButton(this, "SpeedButton_FilterClear", "Clear", 68, Top, false);
  SpeedButton_FilterInsert =
      ImageMapButton(this, "SpeedButton_FilterInsert", "Insert", 128, Top, true);
  SpeedButton_TransmitDelete =
      ImageMapButton(this, "SpeedButton_TransmitDelete", "Delete", Half + 4, Top, false);
  SpeedButton_TransmitClear =
      ImageMapButton(this, "SpeedButton_TransmitClear", "Clear", Half + 64, Top, false);
  SpeedButton_TransmitInsert =
      ImageMapButton(this, "SpeedButton_TransmitInsert", "Insert", Half + 124, Top, true);
  Top += 28;
  Label_FilterIndex = ImageMapLabel(this, "Label_FilterIndex", "Index:", 8, Top, 60);
  RVLSpinEdit_FilterIndex = ImageMapSpin(this, "RVLSpinEdit_FilterIndex", 1000000, 0, 2, 72, Top);
  Label_TransmitIndex = ImageMapLabel(this, "Label_TransmitIndex", "Index:", Half + 4, Top, 60);
  RVLSpinEdit_TransmitIndex =
      ImageMapSpin(this, "RVLSpinEdit_TransmitIndex", 1000000, 0, 2, Half + 68, Top);
  Top += 28;
  Label_FilterAmount = ImageMapLabel(this, "Label_FilterAmount", "Filter", 8, Top, 60);
  RVLSpinEdit_FilterAmount = ImageMapSpin(this, "RVLSpinEdit_FilterAmount", 1, 3, 3, 72, Top);
  Label_TransmitAmount =
      ImageMapLabel(this, "Label_TransmitAmount", "Transmit:", Half + 4, Top, 60);
  RVLSpinEdit_TransmitAmount =
      ImageMapSpin(this, "RVLSpinEdit_TransmitAmount", 1, 3, 3, Half + 68, Top);

  // The spin edits enter the chain through their EditPart. The list buttons are not placed in it.
  QWidget *Order[] = {RVLButtonEdit_ImageFile,
                      ComboBox_Interpolation,
                      ComboBox_Mapping,
                      CheckBox_Once,
                      CheckBox_FilterAll,
                      RVLSpinEdit_FilterAll->EditPart(),
                      CheckBox_TransmitAll,
                      RVLSpinEdit_TransmitAll->EditPart(),
                      VirtualStringTree_Filter,
                      RVLSpinEdit_FilterIndex->EditPart(),
                      RVLSpinEdit_FilterAmount->EditPart(),
                      VirtualStringTree_Transmit,
                      RVLSpinEdit_TransmitIndex->EditPart(),
                      RVLSpinEdit_TransmitAmount->EditPart()};
  for (std::size_t I = 1; I < std::size(Order); ++I)
    QWidget::setTabOrder(Order[I - 1], Order[I]);

  // The handlers are attached after the controls have been filled. Adding the first item already
  // moved each combo's index from -1 to 0, and with the connection in place that would have
  // counted as an edit.
  RVLButtonEdit_ImageFile->OnChanged = [this](QObject *S) { RVLButtonEdit_ImageFileChanged(S); };
  RVLButtonEdit_ImageFile->OnButtonClick = [this](QObject *S) {
    RVLButtonEdit_ImageFileButtonClick(S);
  };
  connect(ComboBox_Interpolation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this] { ComboBox_InterpolationChange(ComboBox_Interpolation); });
  connect(ComboBox_Mapping, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this] { ComboBox_MappingChange(ComboBox_Mapping); });
  connect(CheckBox_Once, &QCheckBox::toggled, this, [this] { CheckBox_OnceClick(CheckBox_Once); });
  connect(CheckBox_FilterAll, &QCheckBox::toggled, this,
          [this] { CheckBox_FilterAllClick(CheckBox_FilterAll); });
  connect(CheckBox_TransmitAll, &QCheckBox::toggled, this,
          [this] { CheckBox_TransmitAllClick(CheckBox_TransmitAll); });
  // For the two "all" amounts OnChange only refreshes the amount shown for an unlisted index; the
  // body is written in OnChanged.
  RVLSpinEdit_FilterAll->OnChange = [this](QObject *S) { RVLSpinEdit_FilterAllChange(S); };
  RVLSpinEdit_FilterAll->OnChanged = [this](QObject *S) { RVLSpinEdit_FilterAllChanged(S); };
  RVLSpinEdit_TransmitAll->OnChange = [this](QObject *S) { RVLSpinEdit_TransmitAllChange(S); };
  RVLSpinEdit_TransmitAll->OnChanged = [this](QObject *S) { RVLSpinEdit_TransmitAllChanged(S); };
  // setModel gives a tree a new selection model, so this connection has to come after it and would
  // be lost if the model were set again. The current row still moves although the selection mode
  // is NoSelection, which is why the current row is watched and not the selection.
  connect(VirtualStringTree_Filter->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { VirtualStringTree_FilterFocusChanged(VirtualStringTree_Filter); });
  connect(VirtualStringTree_Transmit->selectionModel(), &QItemSelectionModel::currentRowChanged,
          this, [this] { VirtualStringTree_TransmitFocusChanged(VirtualStringTree_Transmit); });
  connect(SpeedButton_FilterDelete, &QToolButton::clicked, this,
          [this] { SpeedButton_FilterDeleteClick(SpeedButton_FilterDelete); });
  connect(SpeedButton_FilterClear, &QToolButton::clicked, this,
          [this] { SpeedButton_FilterClearClick(SpeedButton_FilterClear); });
  connect(SpeedButton_FilterInsert, &QToolButton::clicked, this,
          [this] { SpeedButton_FilterInsertClick(SpeedButton_FilterInsert); });
  connect(SpeedButton_TransmitDelete, &QToolButton::clicked, this,
          [this] { SpeedButton_TransmitDeleteClick(SpeedButton_TransmitDelete); });
  connect(SpeedButton_TransmitClear, &QToolButton::clicked, this,
          [this] { SpeedButton_TransmitClearClick(SpeedButton_TransmitClear); });
  connect(SpeedButton_TransmitInsert, &QToolButton::clicked, this,
          [this] { SpeedButton_TransmitInsertClick(SpeedButton_TransmitInsert); });
  // The index edits have no OnChanged handler: an index only picks an entry and is not stored
  // until an amount is changed or Insert is clicked.
  RVLSpinEdit_FilterIndex->OnChange = [this](QObject *S) { RVLSpinEdit_FilterIndexChange(S); };
  RVLSpinEdit_FilterAmount->OnChange = [this](QObject *S) { RVLSpinEdit_FilterAmountChange(S); };
  RVLSpinEdit_FilterAmount->OnChanged = [this](QObject *S) { RVLSpinEdit_FilterAmountChanged(S); };
  RVLSpinEdit_TransmitIndex->OnChange = [this](QObject *S) { RVLSpinEdit_TransmitIndexChange(S); };
  RVLSpinEdit_TransmitAmount->OnChange = [this](QObject *S) {
    RVLSpinEdit_TransmitAmountChange(S);
  };
  RVLSpinEdit_TransmitAmount->OnChanged = [this](QObject *S) {
    RVLSpinEdit_TransmitAmountChanged(S);
  };
}

TRVLImageMapPigmentBodyDialogForm::~TRVLImageMapPigmentBodyDialogForm() = default;

// Needs a body, as PigmentBody is dereferenced without a test; the callers check it first. The
// braces fill TIndexSide in the order of its declaration. The three buttons share one type, as do
// the three spin edits, so a swapped pair would compile and then act on the wrong control.
TRVLImageMapPigmentBodyDialogForm::TIndexSide
TRVLImageMapPigmentBodyDialogForm::Side(bool Filter) const {
  PImageMapPigmentBody &Body = *PigmentBody;
  if (Filter)
    return {Body.FilterIndexList,     VirtualStringTree_Filter, FFilterModel,
            SpeedButton_FilterDelete, SpeedButton_FilterClear,  SpeedButton_FilterInsert,
            RVLSpinEdit_FilterIndex,  RVLSpinEdit_FilterAmount, RVLSpinEdit_FilterAll,
            Body.FilterAll(),         Body.FilterAmount()};
  return {Body.TransmitIndexList,     VirtualStringTree_Transmit, FTransmitModel,
          SpeedButton_TransmitDelete, SpeedButton_TransmitClear,  SpeedButton_TransmitInsert,
          RVLSpinEdit_TransmitIndex,  RVLSpinEdit_TransmitAmount, RVLSpinEdit_TransmitAll,
          Body.TransmitAll(),         Body.TransmitAmount()};
}

void TRVLImageMapPigmentBodyDialogForm::Edit(PPersistent *Target) {
  // A spin in progress has already changed the list of the body that the form leaves: its
  // command is pushed now, so that the change stays undoable; the spin's end finds none pending.
  if (IndexEditionCommand) {
    // Fetched before release() leaves IndexEditionCommand null. The body to announce is the one
    // the command belongs to, not the new target.
    PImageMapPigmentBody *Body = IndexEditionCommand->PigmentBody;
    PushCommand(IndexEditionCommand.release());
    NotifyChange(Body, ChangeTypes(), true);
  }
  // A target of another type gives null; the load then returns at once and the edit handlers do
  // nothing.
  PigmentBody = dynamic_cast<PImageMapPigmentBody *>(Target);
  LoadPigmentBody();
}

void TRVLImageMapPigmentBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  LoadPigmentBody();
}

void TRVLImageMapPigmentBodyDialogForm::LoadPigmentBody() {
  if (PigmentBody == nullptr)
    return;
  // The setters below can set off the same handlers as the user does. Those test Loading and
  // return, so showing a body neither writes to it nor pushes commands.
  TBodyLoadingScope Scope(Loading);
  PImageMapPigmentBody &Body = *PigmentBody;
  ComboBox_Interpolation->setCurrentIndex(static_cast<int>(Body.InterpolateType()));
  ComboBox_Mapping->setCurrentIndex(static_cast<int>(Body.MapType()));
  RVLButtonEdit_ImageFile->SetCaption(QString::fromStdString(Body.ImageFileName()));
  CheckBox_Once->setChecked(Body.Once());
  CheckBox_FilterAll->setChecked(Body.FilterAll());
  CheckBox_TransmitAll->setChecked(Body.TransmitAll());
  RVLSpinEdit_FilterAll->SetValue(Body.FilterAmount());
  RVLSpinEdit_FilterAll->SetEnabled(Body.FilterAll());
  RVLSpinEdit_TransmitAll->SetValue(Body.TransmitAmount());
  RVLSpinEdit_TransmitAll->SetEnabled(Body.TransmitAll());
  // The rows have to be in place before a row is focused, because FocusRow takes its index from
  // the model, and a row past the count would give an invalid one.
  FFilterModel->SetRows(Body.FilterIndexList.Count());
  FTransmitModel->SetRows(Body.TransmitIndexList.Count());
  // The first entry gets the focus, or none when the list is empty. FocusRow goes on to
  // FocusChanged, which does not test Loading and so fills the index and amount fields even during
  // the load.
  FocusRow(false, Body.TransmitIndexList.Count() > 0 ? 0 : -1);
  FocusRow(true, Body.FilterIndexList.Count() > 0 ? 0 : -1);
}

// Adds a row to the model only; the entry has to be in the body's list already. Position may equal
// the row count, which appends, whereas NodeAtPosition accepts existing rows only.
QModelIndex TRVLImageMapPigmentBodyDialogForm::InsertNodeAtPosition(QTreeView *ATree,
                                                                    int Position) {
  RVL_CHECK_TEXT(ATree != nullptr, "ATree != NULL");
  RVL_CHECK_TEXT(Position >= 0, "Position >=0");
  // The cast is unchecked, so ATree has to be one of the two trees built in the constructor, which
  // carry this model.
  auto *Model = static_cast<TRVLIndexListModel *>(ATree->model());
  if (Model->rowCount() == 0)
    RVL_CHECK_TEXT(Position == 0, "Position == 0");
  else
    RVL_CHECK_TEXT(Position <= Model->rowCount(), "MyNode != NULL");
  Model->InsertRow(Position);
  return Model->index(Position, 0);
}

QModelIndex TRVLImageMapPigmentBodyDialogForm::NodeAtPosition(QTreeView *ATree, int Position) {
  RVL_CHECK_TEXT(ATree != nullptr, "ATree != NULL");
  RVL_CHECK_TEXT(Position >= 0, "Position >=0");
  RVL_CHECK_TEXT(Position < ATree->model()->rowCount(), "MyNode != NULL");
  return ATree->model()->index(Position, 0);
}

QString TRVLImageMapPigmentBodyDialogForm::ListRowText(bool Filter, int Row, int Column) const {
  if (PigmentBody == nullptr)
    return QString();
  const PImageMapPigmentBody::PIndexList &List = ImageMapList(*PigmentBody, Filter);
  // The model's row count is kept by hand, so a row could be asked for that the list does not
  // have. For this reason an insertion grows the list before the model, and the deletion of a row
  // shrinks the model before the list.
  RVL_CHECK_TEXT(Row < List.Count(),
                 Filter ? "(int)Node->Index < PigmentBody->FilterIndexesList.Count()"
                        : "(int)Node->Index < PigmentBody->TransmitIndexesList.Count()");
  const PImageMapPigmentBody::PIndexListEntry Entry = List.GetEntryFromPosition(Row);
  if (Column == 0)
    return QString::number(Entry.Index());
  if (Column == 1)
    return QString::fromStdString(FormatFloat("0.0##", Entry.Amount()));
  return QString();
}

void TRVLImageMapPigmentBodyDialogForm::FocusRow(bool Filter, int Row) {
  QTreeView *Tree = Filter ? VirtualStringTree_Filter : VirtualStringTree_Transmit;
  {
    // With the signals blocked the focus handler cannot run from here. FocusChanged is called
    // below instead, exactly once and also when the row is already the current one, in which case
    // Qt would report no change.
    const QSignalBlocker Quiet(Tree->selectionModel());
    Tree->setCurrentIndex(Row < 0 ? QModelIndex() : Tree->model()->index(Row, 0));
  }
  // The view learns of a new current row through the blocked signals too, so the repaint that
  // moves the highlight is asked for explicitly.
  Tree->viewport()->update();
  FocusChanged(Filter);
}

void TRVLImageMapPigmentBodyDialogForm::ScrollToRow(bool Filter, int Row) {
  QTreeView *Tree = Filter ? VirtualStringTree_Filter : VirtualStringTree_Transmit;
  Tree->scrollTo(Tree->model()->index(Row, 0), QAbstractItemView::PositionAtCenter);
}

int TRVLImageMapPigmentBodyDialogForm::TypedIndex(bool Filter) const {
  const TRVLSpinEdit *Edit = Filter ? RVLSpinEdit_FilterIndex : RVLSpinEdit_TransmitIndex;
  // Rounds to the nearest whole index, as the conversion alone would cut off the fraction: 6.98
  // becomes 7.48 and then 7.
  return static_cast<int>(Edit->GetValue() + 0.5);
}

// ---- scalar fields

void TRVLImageMapPigmentBodyDialogForm::FieldEdit(std::uint8_t Code, bool PushFirst) {
  // Makes one scalar edit undoable: it saves the body's value in a command, takes the new one from
  // the control and announces the change. The codes are 0 once, 1 interpolation, 2 file name, 3
  // mapping, 4 and 5 the "all" flags, 6 and 7 the "all" amounts, filter before transmit. A new
  // field needs a case in both switches here and in TRVLCommand::Restore.
  if (PigmentBody == nullptr || Loading)
    return;
  // The local pointer keeps the saving, the writing and the announcement on one body, whatever
  // becomes of PigmentBody in between.
  PImageMapPigmentBody *Body = PigmentBody;
  auto Command = std::make_unique<TRVLCommand>(Body);
  Command->FieldCode = Code;
  // Runs before Apply in either order of PushFirst, so the command holds the old value in both.
  switch (Code) {
  case 0:
    Command->SavedFlag = Body->Once();
    break;
  case 1:
    Command->SavedInterpolateType = static_cast<std::uint8_t>(Body->InterpolateType());
    break;
  case 2:
    Command->SavedText = Body->ImageFileName();
    break;
  case 3:
    Command->SavedMapType = static_cast<std::uint8_t>(Body->MapType());
    break;
  case 4:
    Command->SavedFlag = Body->FilterAll();
    break;
  case 5:
    Command->SavedFlag = Body->TransmitAll();
    break;
  case 6:
    Command->SavedAmount = Body->FilterAmount();
    break;
  case 7:
    Command->SavedAmount = Body->TransmitAmount();
    break;
  default:
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  // Reads the control when it is called, not when it is defined. Unknown codes were already caught
  // by the switch above.
  const auto Apply = [&] {
    switch (Code) {
    case 0:
      Body->SetOnce(CheckBox_Once->isChecked());
      break;
    case 1:
      Body->SetInterpolateType(static_cast<PImageMapPigmentBody::Interpolate_Type>(
          ComboBox_Interpolation->currentIndex()));
      break;
    case 2:
      Body->SetImageFileName(RVLButtonEdit_ImageFile->Caption().toStdString());
      break;
    case 3:
      Body->SetMapType(
          static_cast<PImageMapPigmentBody::Map_Type>(ComboBox_Mapping->currentIndex()));
      break;
    case 4:
      Body->SetFilterAll(CheckBox_FilterAll->isChecked());
      break;
    case 5:
      Body->SetTransmitAll(CheckBox_TransmitAll->isChecked());
      break;
    case 6:
      Body->SetFilterAmount(static_cast<float>(RVLSpinEdit_FilterAll->GetValue()));
      break;
    case 7:
      Body->SetTransmitAmount(static_cast<float>(RVLSpinEdit_TransmitAll->GetValue()));
      break;
    default:
      break;
    }
  };
  if (!PushFirst)
    Apply();
  // release() hands the command over; it may not be touched through Command afterwards.
  PushCommand(Command.release());
  NotifyChange(Body, ChangeTypes(), true);
  if (PushFirst)
    Apply();
}

void TRVLImageMapPigmentBodyDialogForm::CheckBox_OnceClick(QObject *) { FieldEdit(0, true); }

void TRVLImageMapPigmentBodyDialogForm::ComboBox_InterpolationChange(QObject *) {
  FieldEdit(1, true);
}

void TRVLImageMapPigmentBodyDialogForm::RVLButtonEdit_ImageFileChanged(QObject *) {
  FieldEdit(2, false);
}

void TRVLImageMapPigmentBodyDialogForm::RVLButtonEdit_ImageFileButtonClick(QObject *) {
  PickBodyFile(Dialog(), RVLButtonEdit_ImageFile, true);
}

void TRVLImageMapPigmentBodyDialogForm::ComboBox_MappingChange(QObject *) { FieldEdit(3, false); }

void TRVLImageMapPigmentBodyDialogForm::AllClick(bool Filter) {
  // FieldEdit makes the same test, but the lines after it need a body as well, and Side would
  // dereference a null one.
  if (PigmentBody == nullptr || Loading)
    return;
  FieldEdit(Filter ? 4 : 5, true);
  // Taken after FieldEdit, because AllSet is a copy and has to show the flag just written.
  const TIndexSide S = Side(Filter);
  S.All->SetEnabled(S.AllSet);
  // The flag decides which amount an unlisted index shows, so the amount field is worked out again
  // for the index now typed.
  IndexChange(Filter);
}

void TRVLImageMapPigmentBodyDialogForm::CheckBox_FilterAllClick(QObject *) { AllClick(true); }

void TRVLImageMapPigmentBodyDialogForm::CheckBox_TransmitAllClick(QObject *) { AllClick(false); }

void TRVLImageMapPigmentBodyDialogForm::AllChange(bool Filter) {
  if (PigmentBody == nullptr || Loading)
    return;
  const TIndexSide S = Side(Filter);
  // A listed index shows its own amount, which the "all" amount does not affect.
  if (S.List.IsEntry(TypedIndex(Filter)))
    return;
  // Takes the value from the control and not from AllAmount, since the body gets the new amount
  // only when the edit is committed.
  SetSpinQuietly(S.Amount, S.AllSet ? S.All->GetValue() : 0.0);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_FilterAllChange(QObject *) { AllChange(true); }

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_TransmitAllChange(QObject *) {
  AllChange(false);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_FilterAllChanged(QObject *) {
  FieldEdit(6, false);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_TransmitAllChanged(QObject *) {
  FieldEdit(7, false);
}

// ---- index lists

void TRVLImageMapPigmentBodyDialogForm::FocusChanged(bool Filter) {
  // Brings the index, the amount and the buttons of one side in line with the tree's current row.
  // It reads the tree and the list and changes neither, so it can be called after each move of the
  // focus.
  if (PigmentBody == nullptr)
    return;
  const TIndexSide S = Side(Filter);
  // Both edits are filled below. With OnChange attached, the new index would start IndexChange and
  // the new amount would be written to the list through AmountChange.
  TImageMapDetach QuietIndex(S.Index);
  TImageMapDetach QuietAmount(S.Amount);
  const QModelIndex Focused = S.Tree->currentIndex();
  if (Focused.isValid()) {
    RVL_CHECK_TEXT(Focused.row() < S.List.Count(),
                   Filter ? "(int)Node->Index < PigmentBody->FilterIndexesList.Count()"
                          : "(int)Node->Index < PigmentBody->TransmitIndexesList.Count()");
    const PImageMapPigmentBody::PIndexListEntry Entry = S.List.GetEntryFromPosition(Focused.row());
    S.Index->SetValue(Entry.Index());
    S.Amount->SetValue(Entry.Amount());
    // The focused index is in the list already, so there is something to delete and nothing to
    // insert.
    S.Insert->setEnabled(false);
    S.Delete->setEnabled(true);
  } else {
    S.Insert->setEnabled(true);
    S.Delete->setEnabled(false);
    S.Index->SetValue(0);
    // Shows the amount that Insert would store, since AmountChange takes its value from this
    // field.
    S.Amount->SetValue(S.AllSet ? S.AllAmount : 0.0f);
  }
  S.Clear->setEnabled(S.Model->rowCount() > 0);
}

void TRVLImageMapPigmentBodyDialogForm::VirtualStringTree_FilterFocusChanged(QObject *) {
  FocusChanged(true);
}

void TRVLImageMapPigmentBodyDialogForm::VirtualStringTree_TransmitFocusChanged(QObject *) {
  FocusChanged(false);
}

// Follows the typed index. A listed index moves the focus to its row, and an unlisted one enables
// Insert and shows the "all" amount, or 0 when that flag is off. With 5 listed at 0.3 and the flag
// off, typing 5 focuses its row and shows 0.3, while typing 6 shows 0.
void TRVLImageMapPigmentBodyDialogForm::IndexChange(bool Filter) {
  if (PigmentBody == nullptr || Loading)
    return;
  const TIndexSide S = Side(Filter);
  const int Index = TypedIndex(Filter);
  if (!S.List.IsEntry(Index)) {
    S.Insert->setEnabled(true);
    // The tree keeps its current row here, so Delete still refers to that row and not to the typed
    // index.
    SetSpinQuietly(S.Amount, S.AllSet ? S.AllAmount : 0.0f);
    return;
  }
  S.Insert->setEnabled(false);
  const QModelIndex Row = NodeAtPosition(S.Tree, S.List.GetPositionFromIndex(Index));
  // The row test comes with isValid() because an invalid index has row -1. When the row is current
  // already, only the amount can be out of date, so the focus is left alone.
  if (S.Tree->currentIndex().row() == Row.row() && S.Tree->currentIndex().isValid())
    SetSpinQuietly(S.Amount, S.List.GetEntryFromIndex(Index).Amount());
  else
    FocusRow(Filter, Row.row());
  ScrollToRow(Filter, Row.row());
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_FilterIndexChange(QObject *) {
  IndexChange(true);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_TransmitIndexChange(QObject *) {
  IndexChange(false);
}

// Writes the amount to the list at each step of a spin, while the undo command is made at the
// first step only. If index 5 goes from 0.2 over 0.3 to 0.4, the command keeps 0.2; restoring it
// puts 0.2 back and keeps 0.4 for the way forward.
void TRVLImageMapPigmentBodyDialogForm::AmountChange(bool Filter) {
  if (PigmentBody == nullptr || Loading)
    return;
  const TIndexSide S = Side(Filter);
  const int Index = TypedIndex(Filter);
  const auto Value = static_cast<float>(S.Amount->GetValue());
  if (S.List.IsEntry(Index)) {
    // IndexChange focuses the row of a listed index, so a listed index without a current row means
    // that the tree and the fields have come apart. The repaint below relies on that row.
    RVL_CHECK_TEXT(S.Tree->currentIndex().isValid(),
                   Filter ? "VirtualStringTree_Filter->FocusedNode != NULL"
                          : "VirtualStringTree_Transmit->FocusedNode != NULL");
    if (!IndexEditionCommand) {
      IndexEditionCommand = std::make_unique<TRVLEditIndexesCommand>(PigmentBody);
      IndexEditionCommand->Filter = Filter;
      IndexEditionCommand->Index = Index;
      // Has to be read before SetEntry below overwrites the old amount.
      IndexEditionCommand->Amount = S.List.GetEntryFromIndex(Index).Amount();
      IndexEditionCommand->Operation = TRVLEditIndexesCommand::opChangeAmount;
    }
    S.List.SetEntry(Index, Value);
    S.Model->RepaintRow(S.Tree->currentIndex().row());
    return;
  }
  // An unlisted index becomes a new entry. The list comes first, because the amount and the
  // position read below need the entry to exist, and so does the row text once the model has
  // grown.
  S.List.SetEntry(Index, Value);
  if (!IndexEditionCommand) {
    IndexEditionCommand = std::make_unique<TRVLEditIndexesCommand>(PigmentBody);
    IndexEditionCommand->Filter = Filter;
    IndexEditionCommand->Index = Index;
    IndexEditionCommand->Amount = S.List.GetEntryFromIndex(Index).Amount();
    // Undoing an insertion means removing it. Later steps of the same spin find the entry listed
    // and leave this command as it is, so a single undo takes the entry out, and Restore then
    // picks up the last amount for a redo.
    IndexEditionCommand->Operation = TRVLEditIndexesCommand::opRemove;
  }
  // The list decides where the entry goes; the model row is inserted at that same position, as
  // rows are read from the list by position.
  const int Position = S.List.GetPositionFromIndex(Index);
  InsertNodeAtPosition(S.Tree, Position);
  FocusRow(Filter, Position);
  ScrollToRow(Filter, Position);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_FilterAmountChange(QObject *) {
  AmountChange(true);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_TransmitAmountChange(QObject *) {
  AmountChange(false);
}

void TRVLImageMapPigmentBodyDialogForm::AmountChanged(bool Filter) {
  // Nothing is pending when no amount was changed or when Edit has already pushed the command.
  if (!IndexEditionCommand)
    return;
  RVL_CHECK_TEXT(IndexEditionCommand->Filter == Filter,
                 Filter ? "IndexEditionCommand->Filter == true"
                        : "IndexEditionCommand->Filter == false");
  // Saved first, as release() below leaves the pointer null. The change is announced here once for
  // the whole spin, and not at the single steps.
  PImageMapPigmentBody *Body = IndexEditionCommand->PigmentBody;
  PushCommand(IndexEditionCommand.release());
  NotifyChange(Body, ChangeTypes(), true);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_FilterAmountChanged(QObject *) {
  AmountChanged(true);
}

void TRVLImageMapPigmentBodyDialogForm::RVLSpinEdit_TransmitAmountChanged(QObject *) {
  AmountChanged(false);
}

void TRVLImageMapPigmentBodyDialogForm::SpeedButton_FilterInsertClick(QObject *) {
  // An insertion is an amount change with the value already shown, committed at once. AmountChange
  // adds the entry and prepares the command; AmountChanged pushes it.
  AmountChange(true);
  AmountChanged(true);
}

void TRVLImageMapPigmentBodyDialogForm::SpeedButton_TransmitInsertClick(QObject *) {
  AmountChange(false);
  AmountChanged(false);
}

void TRVLImageMapPigmentBodyDialogForm::DeleteClick(bool Filter) {
  if (PigmentBody == nullptr)
    return;
  const TIndexSide S = Side(Filter);
  const QModelIndex Focused = S.Tree->currentIndex();
  if (!Focused.isValid())
    return;
  const int Row = Focused.row();
  // The focus goes to the row above, or for row 0 to the one below, or to none. Of three rows,
  // deleting row 2 gives 1, deleting row 0 gives 1, which becomes row 0 after the removal, and
  // deleting a sole row gives -1.
  const int Next = Row > 0 ? Row - 1 : (Row + 1 < S.Model->rowCount() ? Row + 1 : -1);
  // Held as a separate object, because its index is still needed at the end to remove the entry.
  const PImageMapPigmentBody::PIndexListEntry Entry = S.List.GetEntryFromPosition(Row);
  auto Command = std::make_unique<TRVLEditIndexesCommand>(PigmentBody);
  Command->Filter = Filter;
  Command->Index = Entry.Index();
  Command->Amount = Entry.Amount();
  // Operation names what Restore is to do, so a deletion is recorded as an insert.
  Command->Operation = TRVLEditIndexesCommand::opInsert;
  PushCommand(Command.release());
  NotifyChange(PigmentBody, ChangeTypes(), true);
  // The focus leaves the row while it still exists in both the model and the list, so FocusChanged
  // can read the neighbour's entry under its old position.
  FocusRow(Filter, Next);
  {
    // The focused row moves up with the removal; its entry stays the one just shown.
    const QSignalBlocker Quiet(S.Tree->selectionModel());
    S.Model->RemoveRow(Row);
  }
  // Comes after the model has dropped the row, so that the tree has no row past the end of the
  // list. The entry is named by palette index, which the row shift does not affect.
  S.List.RemoveEntryFromIndex(Entry.Index());
  // Set again because FocusRow ran while the deleted row was still counted; after the last
  // deletion Clear would otherwise stay enabled.
  S.Clear->setEnabled(S.Model->rowCount() > 0);
}

void TRVLImageMapPigmentBodyDialogForm::SpeedButton_FilterDeleteClick(QObject *) {
  DeleteClick(true);
}

void TRVLImageMapPigmentBodyDialogForm::SpeedButton_TransmitDeleteClick(QObject *) {
  DeleteClick(false);
}

void TRVLImageMapPigmentBodyDialogForm::ClearClick(bool Filter) {
  if (PigmentBody == nullptr)
    return;
  const TIndexSide S = Side(Filter);
  auto Command = std::make_unique<TRVLClearIndexesCommand>(PigmentBody);
  Command->Filter = Filter;
  // Copies the entries before the list is emptied, as they are what the command needs to fill it
  // again. Both vectors get one element per entry and so stay equally long.
  for (int Position = 0; Position < S.List.Count(); ++Position) {
    const PImageMapPigmentBody::PIndexListEntry Entry = S.List.GetEntryFromPosition(Position);
    Command->Indexes.push_back(Entry.Index());
    Command->Amounts.push_back(Entry.Amount());
  }
  PushCommand(Command.release());
  NotifyChange(PigmentBody, ChangeTypes(), true);
  // Stays in force to the end of the method, so that the zeros set last do not reach IndexChange
  // or AmountChange; the latter would put an entry for index 0 into the list just emptied.
  TImageMapDetach QuietIndex(S.Index);
  TImageMapDetach QuietAmount(S.Amount);
  S.List.Clear();
  {
    // The focus handler is kept out of the reset, so the buttons and fields are set by hand below.
    const QSignalBlocker Quiet(S.Tree->selectionModel());
    S.Model->SetRows(0);
  }
  S.Clear->setEnabled(false);
  S.Delete->setEnabled(false);
  S.Insert->setEnabled(true);
  S.Index->SetValue(0);
  S.Amount->SetValue(0);
}

void TRVLImageMapPigmentBodyDialogForm::SpeedButton_FilterClearClick(QObject *) {
  ClearClick(true);
}

void TRVLImageMapPigmentBodyDialogForm::SpeedButton_TransmitClearClick(QObject *) {
  ClearClick(false);
}

} // namespace RVL
