/*
 * Shows the rows of a scene report in a sortable table, as a window for inspecting the scene or
 * one for its external files. The window is itself the row store, and its model reads from it
 * through a permutation of row numbers. RebuildTree loads the rows through OnLoadReport, resets
 * the model and sorts it; AddNewItems appends to them instead. A change in the number of rows must
 * be reported to the model before the next sort, or its permutation no longer fits. Size, column
 * widths and options are saved when the window closes and read back by the constructors.
 */
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLWindowSizing.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <vector>

namespace RVL {

TForm_SceneInspect *Form_SceneInspect = nullptr;
TForm_FileDependencies *Form_FileDependencies = nullptr;

// The rows as a flat table of four columns, in the order of the sort column: the model shows
// the rows at their display positions itself, so that a sort compares the rows' texts directly
// and moves only a vector of row numbers. A disabled row can be neither selected nor focused.
class TRVLSceneReportModel : public QAbstractTableModel {
public:
  // The rows are held by reference and must outlive the model's use of them. The table is empty
  // until Reset is called.
  TRVLSceneReportModel(TRVLSceneReportRows &Rows, bool Inspection, QObject *Owner)
      : QAbstractTableModel(Owner), FRows(Rows), FInspection(Inspection) {}

  // Counts FOrder and not the row store: the store grows before the view has been told, and the
  // two may differ until RowsAppended or Reset. A valid parent has no children, as the table is
  // flat.
  int rowCount(const QModelIndex &Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FOrder.size());
  }
  int columnCount(const QModelIndex &Parent) const override { return Parent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex &Index, int Role) const override {
    RVL_CHECK_TEXT(Index.isValid(), "Node != NULL");
    // Index.row() is a place on the screen; the texts and images are asked for by row number.
    const int Shown = RowAt(Index.row());
    if (Shown < 0)
      return QVariant();
    const auto Row = static_cast<std::size_t>(Shown);
    if (Role == Qt::DisplayRole)
      return QString::fromStdString(FRows.Text(Row, Index.column()));
    if (Role == Qt::DecorationRole && Images != nullptr) {
      const int Image = FRows.ImageIndex(Row, Index.column());
      if (Image >= 0 && Image < Images->Count())
        return Images->Images[Image];
    }
    return QVariant();
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
      return QVariant();
    switch (Section) {
    case 0:
      return QStringLiteral("Item");
    case 1:
      return QStringLiteral("Owner");
    case 2:
      return FInspection ? QStringLiteral("Type") : QStringLiteral("File");
    case 3:
      return QStringLiteral("Description");
    default:
      return QVariant();
    }
  }
  // Without flags a row can be neither selected nor made current, while its text still shows.
  Qt::ItemFlags flags(const QModelIndex &Index) const override {
    const int Row = Index.isValid() ? RowAt(Index.row()) : -1;
    if (Row < 0 || FRows.RowDisabled(static_cast<std::size_t>(Row)))
      return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  }
  // The rows were rebuilt: they show in their own order until the next sort.
  void Reset() {
    // A reset makes the view drop its selection and current row.
    beginResetModel();
    FOrder.resize(FRows.RowCount());
    std::iota(FOrder.begin(), FOrder.end(), 0);
    // In unsorted order the permutation is the identity, so it equals its own inverse.
    FPositions = FOrder;
    endResetModel();
  }
  // Takes a row number, which is turned into the place where the row shows now.
  void RowChanged(int Row) {
    const int Shown = PositionOf(Row);
    if (Shown >= 0)
      emit dataChanged(index(Shown, 0), index(Shown, 3));
  }
  // The rows from First to the last one were appended; they show below the others.
  void RowsAppended(int First) {
    const int Count = static_cast<int>(FRows.RowCount());
    // Qt wants the first and last new position before the data changes. With 5 rows shown, First 5
    // and 8 rows in all, that is 5 to 7. With nothing appended the last would lie before the
    // first, so callers must have at least one new row.
    beginInsertRows(QModelIndex(), static_cast<int>(FOrder.size()),
                    static_cast<int>(FOrder.size()) + Count - First - 1);
    for (int Row = First; Row < Count; ++Row) {
      FPositions.push_back(static_cast<int>(FOrder.size()));
      FOrder.push_back(Row);
    }
    endInsertRows();
  }
  // Orders the shown rows by the column, stably from the order they show in (rows that compare
  // equal keep their places relative to each other); the focus and selection stay on their rows.
  void Sort(int Column, bool Ascending) {
    // Qt prescribes this order: announce the change, move the data, replace the persistent
    // indexes, then report it done. The view keeps its current row and selection in those indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList Before = persistentIndexList();
    std::vector<int> Rows;
    Rows.reserve(static_cast<std::size_t>(Before.size()));
    // The row numbers must be noted before sorting, since afterwards the old positions lead to
    // other rows.
    for (const QModelIndex &Index : Before)
      Rows.push_back(RowAt(Index.row()));
    const TRVLSceneReportRows &Texts = FRows;
    if (Ascending)
      std::stable_sort(FOrder.begin(), FOrder.end(), [&Texts, Column](int Left, int Right) {
        return Texts.Compare(static_cast<std::size_t>(Left), static_cast<std::size_t>(Right),
                             Column) < 0;
      });
    else
      std::stable_sort(FOrder.begin(), FOrder.end(), [&Texts, Column](int Left, int Right) {
        // Descending order swaps the arguments instead of negating the result. Equal rows then
        // still compare as not less, which stable_sort requires and which keeps their order.
        return Texts.Compare(static_cast<std::size_t>(Right), static_cast<std::size_t>(Left),
                             Column) < 0;
      });
    // Rebuilds the inverse: FOrder {2, 0, 1} gives FPositions {1, 2, 0}.
    for (std::size_t Shown = 0; Shown < FOrder.size(); ++Shown)
      FPositions[static_cast<std::size_t>(FOrder[Shown])] = static_cast<int>(Shown);
    QModelIndexList After;
    After.reserve(Before.size());
    for (qsizetype I = 0; I < Before.size(); ++I) {
      const int Shown = PositionOf(Rows[static_cast<std::size_t>(I)]);
      After.push_back(Shown >= 0 ? index(Shown, Before[I].column()) : QModelIndex());
    }
    // The two lists are matched by place, so After needs an entry for each one in Before, if only
    // an invalid index.
    changePersistentIndexList(Before, After);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  // The row shown at a display position and the display position of a row, -1 for none.
  int RowAt(int Position) const {
    return Position >= 0 && static_cast<std::size_t>(Position) < FOrder.size()
               ? FOrder[static_cast<std::size_t>(Position)]
               : -1;
  }
  int PositionOf(int Row) const {
    return Row >= 0 && static_cast<std::size_t>(Row) < FPositions.size()
               ? FPositions[static_cast<std::size_t>(Row)]
               : -1;
  }

  // Null shows no pictures. The model does not delete the list.
  TRVLImageList *Images = nullptr;

private:
  TRVLSceneReportRows &FRows;
  bool FInspection;
  // The row at each display position, and the display position of each row.
  std::vector<int> FOrder;
  // Inverse of FOrder: FPositions[FOrder[P]] is P for a shown position P. Code that changes one
  // must update the other.
  std::vector<int> FPositions;
};

namespace {

constexpr int SceneReportDesignedColumns[4] = {120, 120, 80, 209};
constexpr int SceneReportMinimumColumns[4] = {120, 120, 80, 150};

} // namespace

// Builds the parts both windows share. It neither loads rows nor reads settings: the derived
// constructors call ReadSettings, and the rows come with RebuildTree.
TRVLSceneReportForm::TRVLSceneReportForm(QWidget *Owner, bool Inspection)
    : QDialog(Owner), TRVLSceneReportRows(Inspection), FInspection(Inspection) {
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(533, Inspection ? 186 : 197);
  // The window cannot be made narrower than 541 or lower than 200 pixels.
  setMinimumSize(541, 200);
  auto *Layout = new QVBoxLayout(this);
  auto *Bar = new QMenuBar(this);
  Layout->setMenuBar(Bar);
  Options1 = Bar->addMenu(QStringLiteral("Options"));
  Options1->setObjectName(QStringLiteral("Options1"));
  auto Entry = [this](const char *Name, const char *Caption) {
    QAction *Made = Options1->addAction(QString::fromLatin1(Caption));
    Made->setObjectName(QString::fromLatin1(Name));
    // The triggered signal comes from the user's choice and not from setChecked, so the handlers
    // can set the check mark without calling themselves.
    Made->setCheckable(true);
    return Made;
  };
  if (Inspection) {
    MenuItem_ShowErrorsOnly = Entry("MenuItem_ShowErrorsOnly", "Show Errors Only");
    // The cast holds because TForm_SceneInspect is the class that passes true for Inspection, and
    // the menu cannot be used before its constructor has finished.
    connect(MenuItem_ShowErrorsOnly, &QAction::triggered, this,
            [this] { static_cast<TForm_SceneInspect *>(this)->MenuItem_ShowErrorsOnlyClick(); });
  }
  MenuItem_ShowOnlyItemsThatWillBeExported =
      Entry("MenuItem_ShowOnlyItemsThatWillBeExported", "Show Only Items That Will Be Exported");
  Options1->addSeparator()->setObjectName(QStringLiteral("N1"));
  MenuItem_Update = Options1->addAction(QStringLiteral("Update"));
  MenuItem_Update->setObjectName(QStringLiteral("MenuItem_Update"));
  Options1->addSeparator()->setObjectName(QStringLiteral("N2"));
  MenuItem_StayOnTop = Entry("MenuItem_StayOnTop", "Stay On Top");
  MenuItem_StayOnTop->setChecked(true);
  connect(MenuItem_ShowOnlyItemsThatWillBeExported, &QAction::triggered, this,
          [this] { MenuItem_ShowOnlyItemsThatWillBeExportedClick(); });
  connect(MenuItem_Update, &QAction::triggered, this, [this] { MenuItem_UpdateClick(); });
  connect(MenuItem_StayOnTop, &QAction::triggered, this, [this] { MenuItem_StayOnTopClick(); });

  VirtualStringTree1 = new QTreeView(this);
  VirtualStringTree1->setObjectName(QStringLiteral("VirtualStringTree1"));
  FModel = new TRVLSceneReportModel(*this, Inspection, this);
  VirtualStringTree1->setModel(FModel);
  VirtualStringTree1->setRootIsDecorated(false);
  VirtualStringTree1->setUniformRowHeights(true);
  VirtualStringTree1->setAllColumnsShowFocus(true);
  VirtualStringTree1->setSelectionBehavior(QAbstractItemView::SelectRows);
  VirtualStringTree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHeaderView *Header = VirtualStringTree1->header();
  // The view's own sorting is not switched on. Header clicks go to VirtualStringTree1HeaderClick,
  // which sorts the model and moves the indicator.
  Header->setSectionsClickable(true);
  Header->setSortIndicatorShown(true);
  Header->setSortIndicator(0, Qt::AscendingOrder);
  Header->setStretchLastSection(true);
  for (int Column = 0; Column < 4; ++Column)
    VirtualStringTree1->setColumnWidth(Column, SceneReportDesignedColumns[Column]);
  // The header has one minimum for all sections, so it gets the smallest of the four, 80.
  Header->setMinimumSectionSize(SceneReportMinimumColumns[2]);
  connect(Header, &QHeaderView::sectionClicked, this,
          [this](int Column) { VirtualStringTree1HeaderClick(Column); });
  connect(VirtualStringTree1, &QTreeView::doubleClicked, this,
          [this] { VirtualStringTree1DblClick(); });
  Layout->addWidget(VirtualStringTree1, 1);

  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  Buttons->addWidget(BitBtn1);
  Buttons->addWidget(BitBtn3);
  Layout->addLayout(Buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  // Closing deletes the window, so it must be made with new and not be touched after close().
  setAttribute(Qt::WA_DeleteOnClose);
  // Taken after the minimum size has enlarged the window to 541 x 200; RebuildTree compares with
  // it to see whether the size is still untouched.
  FDesignedSize = size();
}

TRVLSceneReportForm::~TRVLSceneReportForm() {
  // The rows go before the window does: the tree must not read them while the window hides.
  hide();
  // The model is a child of the window and is deleted later than the rows it refers to, so the
  // view is parted from it here.
  VirtualStringTree1->setModel(nullptr);
}

// A section that cannot be opened leaves the defaults in place. The options are read even when
// "Use Data" is false; that value governs the size and the column widths.
void TRVLSceneReportForm::ReadSettings() {
  TRVLRegistry Registry;
  if (Registry.OpenKey(Section())) {
    if (Registry.ReadBool("Use Data", false)) {
      const int Width = Registry.ReadInt("Width", width());
      const int Height = Registry.ReadInt("Height", height());
      // A saved width of 300 becomes 541, the same lower bounds as in the constructor.
      resize(std::max(Width, 541), std::max(Height, 200));
      // Keeps RebuildTree from fitting the window to its rows over the user's size.
      FSizeRestored = true;
      for (int Column = 0; Column < 4; ++Column)
        VirtualStringTree1->setColumnWidth(
            Column, Registry.ReadInt("Column " + std::to_string(Column),
                                     VirtualStringTree1->columnWidth(Column)));
    }
    if (FInspection)
      FShowErrorsOnly = Registry.ReadBool("Show Errors Only", false);
    FShowOnlyExported = Registry.ReadBool("Show Only Exported", false);
    FStayOnTop = Registry.ReadBool("Stay On Top", true);
  }
  // The entry exists in the inspection window alone.
  if (MenuItem_ShowErrorsOnly != nullptr)
    MenuItem_ShowErrorsOnly->setChecked(FShowErrorsOnly);
  MenuItem_ShowOnlyItemsThatWillBeExported->setChecked(FShowOnlyExported);
  ApplyStayOnTop();
}

// Saves the state for ReadSettings. "Use Data" marks that sizes have been stored.
void TRVLSceneReportForm::closeEvent(QCloseEvent *Event) {
  TRVLRegistry Registry;
  if (Registry.OpenKey(Section())) {
    Registry.WriteBool("Use Data", true);
    Registry.WriteInt("Width", width());
    Registry.WriteInt("Height", height());
    for (int Column = 0; Column < 4; ++Column)
      Registry.WriteInt("Column " + std::to_string(Column),
                        VirtualStringTree1->columnWidth(Column));
    if (FInspection)
      Registry.WriteBool("Show Errors Only", FShowErrorsOnly);
    Registry.WriteBool("Show Only Exported", FShowOnlyExported);
    Registry.WriteBool("Stay On Top", FStayOnTop);
  }
  QDialog::closeEvent(Event);
}

void TRVLSceneReportForm::ApplyStayOnTop() {
  // Has to be asked before the flag changes, as the window is hidden afterwards.
  const bool Visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, FStayOnTop);
  MenuItem_StayOnTop->setChecked(FStayOnTop);
  // Changing the flags hides a shown window.
  if (Visible)
    show();
}

// The reset also puts the rows back in unsorted order, so a Sort or RebuildTree must follow if the
// order matters.
void TRVLSceneReportForm::SetImages(TRVLImageList *Images) {
  FImages = Images;
  FModel->Images = Images;
  FModel->Reset();
}

// The steps depend on each other: Reset sizes the permutation to the loaded rows, and Sort works
// on that permutation.
void TRVLSceneReportForm::RebuildTree() {
  LoadRows();
  FModel->Reset();
  Sort();
  setWindowTitle(QString::fromStdString(Caption()));
  // Opened for the first time, the window is as big as its rows and descriptions need.
  if (!isVisible() && !FSizeRestored && size() == FDesignedSize)
    FitWindowToList(*this, *VirtualStringTree1);
}

// Sorts by the remembered column and direction, so a rebuild or new rows keep the user's choice.
void TRVLSceneReportForm::Sort() {
  FModel->Sort(FSortColumn, FSortAscending);
  VirtualStringTree1->header()->setSortIndicator(FSortColumn, FSortAscending ? Qt::AscendingOrder
                                                                             : Qt::DescendingOrder);
}

// A click on the current sort column turns the direction round; another column starts ascending.
void TRVLSceneReportForm::VirtualStringTree1HeaderClick(int Column) {
  if (Column == FSortColumn) {
    FSortAscending = !FSortAscending;
  } else {
    FSortAscending = true;
    FSortColumn = Column;
  }
  Sort();
  // The current index has moved with its row during the sort, so this scrolls to where the row is
  // now.
  const QModelIndex Focused = VirtualStringTree1->currentIndex();
  if (Focused.isValid())
    VirtualStringTree1->scrollTo(Focused, QAbstractItemView::PositionAtCenter);
}

int TRVLSceneReportForm::RowAt(int Position) const { return FModel->RowAt(Position); }

int TRVLSceneReportForm::PositionOf(int Row) const { return FModel->PositionOf(Row); }

void TRVLSceneReportForm::MarkRemovedItems() {
  const QModelIndex Focused = VirtualStringTree1->currentIndex();
  // Kept as a row number, since CollectRemovedRows below returns row numbers too.
  const int FocusedRow = Focused.isValid() ? FModel->RowAt(Focused.row()) : -1;
  for (std::size_t Row : CollectRemovedRows()) {
    // This is a row number, not a display position; RowChanged does the conversion.
    const int Shown = static_cast<int>(Row);
    RVL_CHECK_TEXT(Shown < FModel->rowCount(QModelIndex()), "MyNode != NULL");
    // The focused row is becoming disabled, so it must give up both selection and focus.
    if (Shown == FocusedRow) {
      VirtualStringTree1->selectionModel()->clear();
      VirtualStringTree1->setCurrentIndex(QModelIndex());
    }
    FModel->RowChanged(Shown);
  }
}

void TRVLSceneReportForm::AddNewItems() {
  // A target freed since the last look must be known removed first: a new item may have taken
  // its address.
  MarkRemovedItems();
  // The count before loading is the number of the first new row.
  const int First = static_cast<int>(RowCount());
  // Leaving here also meets the need of RowsAppended for at least one row.
  if (LoadNewRows() == 0)
    return;
  FModel->RowsAppended(First);
  // The new rows were put at the bottom; sorting moves them to their places.
  Sort();
  setWindowTitle(QString::fromStdString(Caption()));
}

// Hands the target of the focused row to the handler for objects or the one for opticals. Disabled
// rows do nothing.
void TRVLSceneReportForm::VirtualStringTree1DblClick() {
  const QModelIndex Focused = VirtualStringTree1->currentIndex();
  if (!Focused.isValid())
    return;
  const int Row = FModel->RowAt(Focused.row());
  if (Row < 0 || RowDisabled(static_cast<std::size_t>(Row)))
    return;
  const auto R = static_cast<std::size_t>(Row);
  // The target is looked up in the scene before it is handed on: one that left it (and may be
  // freed) disables its row and is never read.
  const bool Gone = TargetRemoved(R);
  if (Gone)
    FModel->RowChanged(Row);
  // The stored pointer is only compared with null here, which is harmless even if its object is
  // gone. The handler gets null for a target that has left the scene.
  if (FObjectTargets[R] != nullptr) {
    if (OnShowObject)
      OnShowObject(Gone ? nullptr : FObjectTargets[R]);
    return;
  }
  // A row without an object target must have an optical one.
  RVL_CHECK_TEXT(FOpticalTargets[R] != nullptr, "false");
  // For a vanished optical the inspection window stays silent, while the file window still calls
  // its handler with null.
  if (Gone && FInspection)
    return;
  if (OnShowOptical)
    OnShowOptical(Gone ? nullptr : FOpticalTargets[R]);
}

void TRVLSceneReportForm::MenuItem_UpdateClick() { RebuildTree(); }

void TRVLSceneReportForm::MenuItem_StayOnTopClick() {
  // The field and not the check mark holds the state; ApplyStayOnTop brings the window and the
  // menu in line with it.
  FStayOnTop = !FStayOnTop;
  ApplyStayOnTop();
}

void TRVLSceneReportForm::MenuItem_ShowOnlyItemsThatWillBeExportedClick() {
  FShowOnlyExported = !FShowOnlyExported;
  MenuItem_ShowOnlyItemsThatWillBeExported->setChecked(FShowOnlyExported);
  // The option takes effect by loading the rows anew.
  RebuildTree();
}

// Goes through closeEvent, so the settings are saved before the window is deleted.
void TRVLSceneReportForm::BitBtn1Click() { close(); }

void TRVLSceneReportForm::BitBtn3Click() {
  if (OnHelpContext)
    OnHelpContext(HelpContext());
}

TForm_SceneInspect::TForm_SceneInspect(QWidget *Owner) : TRVLSceneReportForm(Owner, true) {
  setObjectName(QStringLiteral("Form_SceneInspect"));
  setWindowTitle(QStringLiteral("Scene Inspection"));
  ReadSettings();
}

TForm_SceneInspect::~TForm_SceneInspect() {
  // Detaches the pictures while the model still exists; the base destructor runs after this one.
  SetImages(nullptr);
  // Cleared only if it points to this window, so that another window's pointer survives.
  if (Form_SceneInspect == this)
    Form_SceneInspect = nullptr;
}

void TForm_SceneInspect::MenuItem_ShowErrorsOnlyClick() {
  FShowErrorsOnly = !FShowErrorsOnly;
  MenuItem_ShowErrorsOnly->setChecked(FShowErrorsOnly);
  RebuildTree();
}

// The report is cleared first because it is kept between calls. Without a loader an empty report
// is built.
void TForm_SceneInspect::LoadRows() {
  FReport.Clear();
  if (OnLoadReport)
    OnLoadReport(FReport);
  Build(FReport);
}

// Fetches the whole report again and leaves it to AddNew to merge it. AddNewItems treats a result
// of 0 as nothing new.
std::size_t TForm_SceneInspect::LoadNewRows() {
  FReport.Clear();
  if (OnLoadReport)
    OnLoadReport(FReport);
  return AddNew(FReport);
}

TForm_FileDependencies::TForm_FileDependencies(QWidget *Owner) : TRVLSceneReportForm(Owner, false) {
  setObjectName(QStringLiteral("Form_FileDependencies"));
  setWindowTitle(QStringLiteral("External Files Summary"));
  ReadSettings();
}

TForm_FileDependencies::~TForm_FileDependencies() {
  SetImages(nullptr);
  // The same guard as in the inspection window.
  if (Form_FileDependencies == this)
    Form_FileDependencies = nullptr;
}

// Called by RebuildTree; it replaces the rows, where LoadNewRows below adds to them.
void TForm_FileDependencies::LoadRows() {
  FReport.Clear();
  if (OnLoadReport)
    OnLoadReport(FReport);
  Build(FReport);
}

std::size_t TForm_FileDependencies::LoadNewRows() {
  FReport.Clear();
  if (OnLoadReport)
    OnLoadReport(FReport);
  return AddNew(FReport);
}

} // namespace RVL
