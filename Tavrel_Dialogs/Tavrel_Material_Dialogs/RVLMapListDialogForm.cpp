/*
 * Lists the entries of an optical map by position and lets the user move one by typing or with the
 * fader. The form holds the map logic; the table model keeps one entry pointer per row and asks
 * the form for texts, icons and order. Rows must stand in the map's own order, because positions
 * are looked up by row number, so after a move the form sorts the map before the rows and tells
 * the host to follow. WorkingPosition holds the position before the current edit and becomes the
 * value a command restores.
 */
#include "RVLMapListDialogForm.h"

#include "RVLMapListDialog.h"

#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLNumberText.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalMap.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace RVL {
namespace {

// The whole text as a number in the classic locale; false when it is none.
bool MapListParseFloat(const QString &Text, double &Value) {
  std::istringstream Stream(Text.trimmed().toStdString());
  Stream.imbue(std::locale::classic());
  Stream >> Value;
  // The order of the tests matters: after a number that ends the text the stream is at its end,
  // and peek would then set the fail bit itself. Text left over refuses the whole input, so 0.5x
  // and 0,5 are both rejected.
  return !Stream.fail() && Stream.peek() == std::char_traits<char>::eof() && std::isfinite(Value);
}

} // namespace

TRVLMapListModel::TRVLMapListModel(TRVLMapListDialogForm &Form)
    : QAbstractTableModel(&Form), FForm(Form) {}

TRVLMapListModel::~TRVLMapListModel() = default;

int TRVLMapListModel::rowCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TRVLMapListModel::columnCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : 2;
}

QVariant TRVLMapListModel::data(const QModelIndex &Index, int Role) const {
  if (!Index.isValid())
    return QVariant();
  if (Role == Qt::DisplayRole || Role == Qt::EditRole)
    return FForm.VirtualStringTree_EntriesGetText(Index.row(), Index.column());
  if (Role == Qt::DecorationRole) {
    const int Image =
        FForm.VirtualStringTree_EntriesGetImageIndex(Index.row(), Index.column(), false);
    const TRVLMapListDialog *Dialog = FForm.MapDialog();
    if (Image >= 0 && Dialog != nullptr && !Dialog->ImageList.isNull() &&
        Image < Dialog->ImageList->Count())
      return Dialog->ImageList->Images[Image];
  }
  return QVariant();
}

QVariant TRVLMapListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
    return QVariant();
  return Section == 0 ? QStringLiteral("Position") : QString::fromStdString(FForm.Kind());
}

Qt::ItemFlags TRVLMapListModel::flags(const QModelIndex &Index) const {
  Qt::ItemFlags Flags = QAbstractTableModel::flags(Index);
  if (Index.isValid() && FForm.VirtualStringTree_EntriesEditing(Index.column()))
    Flags |= Qt::ItemIsEditable;
  return Flags;
}

bool TRVLMapListModel::setData(const QModelIndex &Index, const QVariant &Value, int Role) {
  if (!Index.isValid() || Role != Qt::EditRole)
    return false;
  // NewText stores the typed position and Edited then sorts by it, so the order of the two calls
  // counts. Edited also runs when the text was refused.
  FForm.VirtualStringTree_EntriesNewText(Index.row(), Index.column(), Value.toString());
  FForm.VirtualStringTree_EntriesEdited(Index.row(), Index.column());
  return true;
}

// Each row starts as null and is filled by the form, which needs a map for it; a count of 0 asks
// the form nothing and so works before a map is set. The reset drops the current row.
void TRVLMapListModel::SetRowCount(int Count) {
  beginResetModel();
  FRows.assign(static_cast<std::size_t>(std::max(Count, 0)), nullptr);
  for (int i = 0; i < Count; ++i)
    FForm.VirtualStringTree_EntriesInitNode(i, FRows[static_cast<std::size_t>(i)]);
  endResetModel();
}

// Reads the entry pointers again without a reset, so the focus keeps its row number. The row count
// must already equal the map's.
void TRVLMapListModel::ReinitRows() {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    FForm.VirtualStringTree_EntriesInitNode(static_cast<int>(i), FRows[i]);
  if (!FRows.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

void TRVLMapListModel::RepaintRow(int Row) {
  if (Row >= 0 && Row < rowCount())
    emit dataChanged(index(Row, 0), index(Row, 1));
}

// Sorts the rows by the form's comparison, stable so that entries comparing equal keep their
// order. Views need the layout signals around the change to save and restore their state.
void TRVLMapListModel::SortRows() {
  emit layoutAboutToBeChanged();
  // The old order is kept to find which entry an index stood for: if rows A, B, C become B, A, C,
  // an index on row 0 meant A and moves to row 1.
  const std::vector<POpticalAttribute *> Before = FRows;
  std::stable_sort(FRows.begin(), FRows.end(), [this](POpticalAttribute *A, POpticalAttribute *B) {
    return FForm.VirtualStringTree_EntriesCompareNodes(A, B) < 0;
  });
  // Each persistent index (the focus among them) follows its entry to its new row.
  for (const QModelIndex &Old : persistentIndexList()) {
    const auto Entry = Before[static_cast<std::size_t>(Old.row())];
    const auto Found = std::find(FRows.begin(), FRows.end(), Entry);
    changePersistentIndex(Old, index(static_cast<int>(Found - FRows.begin()), Old.column()));
  }
  emit layoutChanged();
}

POpticalAttribute *TRVLMapListModel::RowEntry(int Row) const {
  return Row >= 0 && Row < rowCount() ? FRows[static_cast<std::size_t>(Row)] : nullptr;
}

TRVLMapListDialogForm::TRVLCommand::TRVLCommand(POpticalMap *AMap, const std::string &Kind)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit " + Kind + "Map"), Map(AMap), FKind(Kind) {}

TRVLMapListDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swaps the stored position with the entry's present one, so the same call serves both directions:
// with 0.2 stored and 0.7 in the map, the map gets 0.2 and Value keeps 0.7. Map, entry and map
// dialog must be set and Code must be 0.
void TRVLMapListDialogForm::TRVLCommand::Restore() {
  const std::string Unit = "RVL" + FKind + "MapDialogForm";
  if (Map == nullptr)
    FailCheck((FKind + "Map != NULL").c_str(), Unit.c_str(), __LINE__);
  if (Entry == nullptr)
    FailCheck((FKind + " != NULL").c_str(), Unit.c_str(), __LINE__);
  if (MapDialog == nullptr)
    FailCheck((FKind + "MapDialog != NULL").c_str(), Unit.c_str(), __LINE__);
  if (Code != 0)
    FailCheck("false", Unit.c_str(), __LINE__);
  const float Current = Map->GetPosition(Entry);
  Map->SetPosition(Value, Entry);
  Value = Current;
  // While another optical is shown no loader will sort the map before it is exported, so the
  // restored order is made here and the host's tree follows it.
  if (!Map->Sorted()) {
    Map->Sort();
    MapDialog->SortChildrenRequest(Map);
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Map, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Map)
      Dialog->Reload();
  }
}

TRVLMapListDialogForm::TRVLMapListDialogForm(TRVLMapListDialog *MapListDialog,
                                             const std::string &Kind)
    : TRVLCustomOpticalDialogForm(MapListDialog), FKind(Kind),
      FUnit("RVL" + Kind + "MapDialogForm"), FMapDialog(MapListDialog) {
  MapListCheck(FMapDialog != nullptr, Named("%MapDialog != NULL"));
  resize(392, 356);
  Entries = new TRVLMapListModel(*this);
  VirtualStringTree_Entries = new QTreeView(this);
  VirtualStringTree_Entries->setObjectName("VirtualStringTree_Entries");
  VirtualStringTree_Entries->setRootIsDecorated(false);
  VirtualStringTree_Entries->setUniformRowHeights(true);
  VirtualStringTree_Entries->setSortingEnabled(false);
  VirtualStringTree_Entries->setSelectionBehavior(QAbstractItemView::SelectRows);
  VirtualStringTree_Entries->setSelectionMode(QAbstractItemView::SingleSelection);
  VirtualStringTree_Entries->setEditTriggers(QAbstractItemView::DoubleClicked |
                                             QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::SelectedClicked);
  VirtualStringTree_Entries->setDragEnabled(false);
  VirtualStringTree_Entries->setAcceptDrops(false);
  VirtualStringTree_Entries->setModel(Entries);
  QHeaderView *Header = VirtualStringTree_Entries->header();
  Header->setSectionsClickable(false);
  Header->setSectionsMovable(true);
  Header->setStretchLastSection(true);
  Header->resizeSection(0, 100);
  Header->setSectionResizeMode(0, QHeaderView::Fixed);
  PlaceList(5, 22, 277);
  connect(VirtualStringTree_Entries->selectionModel(), &QItemSelectionModel::currentRowChanged,
          this, [this] { VirtualStringTree_EntriesFocusChanged(); });

  auto *Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(16, 275, 360, 9);
  Label_EndtryPositon = new QLabel("Entry Position:", this);
  Label_EndtryPositon->setObjectName("Label_EndtryPositon");
  Label_EndtryPositon->setGeometry(16, 309, 67, 13);
  RVLFaderSpinEdit_Position = new TRVLFaderSpinEdit(this);
  RVLFaderSpinEdit_Position->setObjectName("RVLFaderSpinEdit_Position");
  RVLFaderSpinEdit_Position->SetFaderWidth(200);
  RVLFaderSpinEdit_Position->SetEditWidth(50);
  RVLFaderSpinEdit_Position->SetLabels(true);
  RVLFaderSpinEdit_Position->SetMax(1.0);
  RVLFaderSpinEdit_Position->SetMin(0);
  RVLFaderSpinEdit_Position->SetLabel(1, "0.0");
  RVLFaderSpinEdit_Position->SetLabel(2, "1.0");
  RVLFaderSpinEdit_Position->SetColor(0, QColor(Qt::white));
  RVLFaderSpinEdit_Position->SetColor(1, QColor(0, 0, 128));
  RVLFaderSpinEdit_Position->SetColor(2, QColor(0, 0, 255));
  RVLFaderSpinEdit_Position->SetColor(3, QColor(0, 0, 128));
  QFont LabelsFont("Small Fonts");
  LabelsFont.setPixelSize(8);
  LabelsFont.setBold(true);
  RVLFaderSpinEdit_Position->SetFont(2, LabelsFont);
  RVLFaderSpinEdit_Position->move(89, 295);
  // OnChange moves the entry while the fader is being worked, without a command; OnChanged closes
  // the edit with one command.
  RVLFaderSpinEdit_Position->OnChange = [this](QObject *S) { RVLFaderSpinEdit_PositionChange(S); };
  RVLFaderSpinEdit_Position->OnChanged = [this](QObject *S) {
    RVLFaderSpinEdit_PositionChanged(S);
  };
}

TRVLMapListDialogForm::~TRVLMapListDialogForm() {
  // The list and its rows ask the form for texts; they go while the form is still whole.
  delete VirtualStringTree_Entries;
  // After the view, which still points at it. Deleting a child also takes it off the form's own
  // list, so Qt does not delete it twice.
  delete Entries;
}

// Puts the kind in place of each percent sign: for the kind Normal, %Map != NULL reads NormalMap
// != NULL.
std::string TRVLMapListDialogForm::Named(const char *Pattern) const {
  std::string Text;
  for (const char *C = Pattern; *C != '\0'; ++C)
    if (*C == '%')
      Text += FKind;
    else
      Text += *C;
  return Text;
}

void TRVLMapListDialogForm::MapListCheck(bool Condition, const std::string &Text) const {
  if (!Condition)
    FailCheck(Text.c_str(), FUnit.c_str(), __LINE__);
}

void TRVLMapListDialogForm::PlaceList(int Left, int Top, int Column1Width) {
  VirtualStringTree_Entries->setGeometry(Left, Top, 381, 245);
  VirtualStringTree_Entries->header()->resizeSection(1, Column1Width);
}

void TRVLMapListDialogForm::Edit(PPersistent *Target) {
  // The old rows go first: they hold entries of the previous map and would be checked against the
  // new one's count.
  Entries->SetRowCount(0);
  FMap = CastMap(Target);
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  SetMap();
}

void TRVLMapListDialogForm::Reload() {
  MapListCheck(FMap != nullptr, Named("%Map!=NULL"));
  SetMap();
}

// Rebuilds the list from the map. It sorts before the rows are made, since rows are filled by
// index and a later sort would leave them pointing at the wrong entries.
void TRVLMapListDialogForm::SetMap() {
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  Loading = true;
  if (!FMap->Sorted()) {
    FMap->Sort();
    FMapDialog->SortChildrenRequest(FMap);
  }
  Entries->SetRowCount(FMap->EntryCount());
  if (Entries->rowCount() > 0)
    VirtualStringTree_Entries->setCurrentIndex(Entries->index(0, 0));
  Loading = false;
  // With an empty map no row became current, and this call is what disables the fader and drops
  // the working entry.
  SetEntry();
}

// Makes the focused row's entry the working one and loads the fader from it. Loading is on
// meanwhile, so a change event raised by SetValue is not written back to the map.
void TRVLMapListDialogForm::SetEntry() {
  const QModelIndex Focused = VirtualStringTree_Entries->currentIndex();
  if (FMap != nullptr && Focused.isValid()) {
    Loading = true;
    FWorkingEntry = Entries->RowEntry(Focused.row());
    RVLFaderSpinEdit_Position->SetValue(FMap->GetPositionOfEntry(Focused.row()));
    WorkingPosition = static_cast<float>(RVLFaderSpinEdit_Position->GetValue());
    RVLFaderSpinEdit_Position->SetEnabled(true);
    Loading = false;
  } else {
    RVLFaderSpinEdit_Position->SetEnabled(false);
    FWorkingEntry = nullptr;
  }
}

void TRVLMapListDialogForm::SortMap() {
  // The map is sorted first: row texts take their position from the map by index and their caption
  // from the row's entry, so both must end in the same order.
  FMap->Sort();
  // The focus follows its entry to its new row; that is no change of the working entry.
  FSortingRows = true;
  Entries->SortRows();
  FSortingRows = false;
  FMapDialog->SortChildrenRequest(FMap);
}

void TRVLMapListDialogForm::VirtualStringTree_EntriesInitNode(int Row,
                                                              POpticalAttribute *&NodeData) {
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  MapListCheck(Row < FMap->EntryCount(), Named("(int) Node->Index < %Map->%Count()"));
  NodeData = FMap->EntryOptical(Row);
}

QString TRVLMapListDialogForm::VirtualStringTree_EntriesGetText(int Row, int Column) {
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  MapListCheck(Row < FMap->EntryCount(), Named("(int)Node->Index < %Map->%Count()"));
  if (Column == 0)
    return QString::fromStdString(FormatFloat("0.0###", FMap->GetPositionOfEntry(Row)));
  POpticalAttribute *Entry = Entries->RowEntry(Row);
  return Entry != nullptr ? QString::fromStdString(Entry->Interface().Caption()) : QString();
}

int TRVLMapListDialogForm::VirtualStringTree_EntriesGetImageIndex(int Row, int Column,
                                                                  bool Overlay) {
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  MapListCheck(Row < FMap->EntryCount(), Named("(int) Node->Index < %Map->%Count()"));
  POpticalAttribute *Entry = Entries->RowEntry(Row);
  if (Overlay || Column == 0 || Entry == nullptr)
    return -1;
  return Entry->Interface().Info().ImageIndex;
}

int TRVLMapListDialogForm::VirtualStringTree_EntriesCompareNodes(POpticalAttribute *Node1,
                                                                 POpticalAttribute *Node2) {
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  return FMap->Interface().CompareChild(Node1, Node2);
}

// Ignored while SortRows moves the focus along: SetEntry would reset WorkingPosition to the
// half-dragged value, and the command would lose the position the drag began at.
void TRVLMapListDialogForm::VirtualStringTree_EntriesFocusChanged() {
  if (!FSortingRows)
    SetEntry();
}

// Takes a typed position for the working entry; the row number is not used. Text that is no number
// changes nothing, and the sort is left to the Edited call that follows.
void TRVLMapListDialogForm::VirtualStringTree_EntriesNewText(int, int Column,
                                                             const QString &NewText) {
  MapListCheck(Column == 0, "Column == 0");
  double Typed = 0;
  if (!MapListParseFloat(NewText, Typed))
    return;
  if (FWorkingEntry == nullptr)
    return;
  // Compares whole thousandths, so a retyped value makes no command: from 0.5, typing 0.5004 gives
  // 500 on both sides and is dropped, while 0.5015 gives 501 and goes on.
  if (static_cast<long long>(Typed * 1000) == static_cast<long long>(WorkingPosition * 1000))
    return;
  POpticalMap *Target = FMap;
  POpticalAttribute *Entry = FWorkingEntry;
  auto *Command = new TRVLCommand(Target, FKind);
  Command->Code = 0;
  Command->Value = WorkingPosition;
  Command->Entry = Entry;
  Command->MapDialog = FMapDialog;
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetPosition(static_cast<float>(Typed), Entry);
}

void TRVLMapListDialogForm::VirtualStringTree_EntriesEdited(int, int) {
  MapListCheck(FMap != nullptr, Named("%Map != NULL"));
  const QModelIndex Focused = VirtualStringTree_Entries->currentIndex();
  if (FMap->Sorted()) {
    Entries->RepaintRow(Focused.row());
  } else {
    SortMap();
    VirtualStringTree_Entries->scrollTo(VirtualStringTree_Entries->currentIndex());
  }
  // Brings the fader and WorkingPosition up to the typed value, so the next command restores that
  // one.
  SetEntry();
}

// Moves the entry at once but leaves WorkingPosition alone: dragging from 0.2 to 0.7 past an entry
// at 0.5 re-sorts the rows under way, yet 0.2 remains the value to restore.
void TRVLMapListDialogForm::RVLFaderSpinEdit_PositionChange(QObject *) {
  if (FMap == nullptr || Loading || FWorkingEntry == nullptr)
    return;
  FMap->SetPosition(static_cast<float>(RVLFaderSpinEdit_Position->GetValue()), FWorkingEntry);
  if (FMap->Sorted()) {
    Entries->RepaintRow(VirtualStringTree_Entries->currentIndex().row());
  } else {
    SortMap();
    VirtualStringTree_Entries->scrollTo(VirtualStringTree_Entries->currentIndex());
  }
}

// Pushes one command for the whole move, carrying the position from before it; the map itself is
// written by PositionChange, not here.
void TRVLMapListDialogForm::RVLFaderSpinEdit_PositionChanged(QObject *) {
  if (FMap == nullptr || Loading)
    return;
  MapListCheck(FWorkingEntry != nullptr, Named("Working% != NULL"));
  POpticalMap *Target = FMap;
  auto *Command = new TRVLCommand(Target, FKind);
  Command->Code = 0;
  Command->Value = WorkingPosition;
  Command->Entry = FWorkingEntry;
  Command->MapDialog = FMapDialog;
  // Advanced only after the command took the old value, so the next move starts from here.
  WorkingPosition = static_cast<float>(RVLFaderSpinEdit_Position->GetValue());
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

void TRVLMapListDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (FMap != nullptr) {
    // With an equal count the rows are refilled in place and the focus stays; the pointers are
    // read anew, as entries may have been replaced. Another count needs a rebuild, which puts the
    // focus on the first row.
    if (Entries->rowCount() == FMap->EntryCount())
      Entries->ReinitRows();
    else
      Reload();
  }
  TRVLCustomOpticalDialogForm::DoOnChangeNotification(Types);
}

} // namespace RVL
