/*
 * Shows material and texture libraries, which are scene files read into sessions of their own, and
 * copies chosen items into the scene through an undoable command. Three parallel vectors,
 * FFileNames, FSessions and FOffsets, hold one entry per row of the file tree, and a null session
 * means the file is listed but not loaded. Focusing a row loads its file if needed, strips the
 * scene down to its materials, textures and what they use, and hands it to ShowSession, which
 * fills the thumbnail list. Selection changes feed FSelectionOrder, which the copy and inspect
 * commands read. A session must leave the view before it is deleted, since the list reads it
 * whenever it paints.
 */
#include "Form_TextureLibrary.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/RVLRecentFilesOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Commands/RVLAddFromTextureLibraryCommand.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFile.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Shared_Units/Form_FileCorrupted.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace RVL {

namespace {

// Checks of this window name it as their source.
[[noreturn]] void FailLibraryCheck(const char *Text, int Line) {
  FailCheck(Text, "Tavrel_Material_Editor/Form_TextureLibrary", Line);
}
// The do/while wrapper makes a check behave as one statement, so it can stand under an unbraced
// if. A macro is needed here because __LINE__ has to expand where the check is written.
#define RVL_LIBRARY_CHECK(condition, text)                                                         \
  do {                                                                                             \
    if (!(condition))                                                                              \
      FailLibraryCheck(text, __LINE__);                                                            \
  } while (false)

std::string LibraryFileNamePart(const std::string &Path) {
  // The forward slash is the one separator recognised: "libs/stone.rvl" gives "stone.rvl", and a
  // path without a slash comes back whole.
  const std::string::size_type Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string LibraryFolderPart(const std::string &Path) {
  const std::string::size_type Slash = Path.find_last_of('/');
  // The slash itself is dropped, so "libs/stone.rvl" gives "libs"; a bare file name gives an empty
  // folder.
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash);
}

std::string LibraryLowerCase(std::string Text) {
  // Works byte by byte. The cast to unsigned char is required because std::tolower is undefined
  // for negative values, which a plain char can hold for bytes above 127.
  for (char &C : Text)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

// Deletes a session whose teardown may fail; a failure there has nothing left to tell.
void DiscardLibrarySession(PSession *Session) {
  // Deleting null does nothing, so callers may pass the entry of a file that was not loaded. A
  // throw that escaped here would, from the window's destructor, end the program.
  try {
    delete Session;
  } catch (...) {
  }
}

// The not-rendered picture: a grey field with its words, drawn once per window.
QImage MakeNotRenderedPicture() {
  QImage Picture(TForm_TextureLibrary::ThumbnailWidth, TForm_TextureLibrary::ThumbnailHeight,
                 QImage::Format_BGR888);
  Picture.fill(QColor(128, 128, 128));
  QPainter Canvas(&Picture);
  Canvas.setPen(QColor(224, 224, 224));
  QFont Font = Canvas.font();
  Font.setPixelSize(22);
  Canvas.setFont(Font);
  Canvas.drawText(Picture.rect(), Qt::AlignCenter, QStringLiteral("Not Rendered"));
  return Picture;
}

// Empties one collection of the library scene but for the items that kept ones use.
template <class Collection>
void StripLibraryCollection(Collection &From, const std::set<PItem *> &Kept) {
  // The index moves on for a kept item alone, because a removal brings the next item into the same
  // place. With a, k, b and k kept: a goes at index 0, k is then at 0 and moves the index to 1, b
  // goes at 1, and the loop ends with k left.
  int Index = 0;
  while (Index < From.Count()) {
    auto *Temp = From[Index];
    if (Kept.count(Temp) != 0) {
      ++Index;
      continue;
    }
    From.RemoveCustomAttribute(Temp);
    // The item must have left its collection before it is deleted, or the collection would still
    // point at freed memory.
    RVL_LIBRARY_CHECK(Temp->Parent() == nullptr, "temp->Parent() == NULL");
    delete Temp;
  }
}

constexpr int LibraryGroupCount = 2;
constexpr int LibraryThumbnailMargin = 8;
constexpr int LibraryThumbnailTop = 4;

} // namespace

// The file tree's model: one row per listed file, bold when loaded, grey when missing.
class TRVLLibraryFilesModel : public QAbstractListModel {
public:
  explicit TRVLLibraryFilesModel(TForm_TextureLibrary &Form)
      : QAbstractListModel(&Form), FForm(Form) {}

  int rowCount(const QModelIndex &Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FForm.FFileNames.size());
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    // The view may ask for data at the moment a row change is announced as finished, so code that
    // changes the rows must bring the parallel vectors to the same length before it calls
    // EndInsert or EndRemove.
    RVL_LIBRARY_CHECK(FForm.FFileNames.size() == FForm.FSessions.size(),
                      "FFileNames->Count == FSessions.size()");
    RVL_LIBRARY_CHECK(Index.row() < static_cast<int>(FForm.FFileNames.size()),
                      "Node->Index < FFileNames->Count");
    const std::size_t Row = static_cast<std::size_t>(Index.row());
    switch (Role) {
    case Qt::DisplayRole:
      return QString::fromStdString(LibraryFileNamePart(FForm.FFileNames[Row]));
    case Qt::FontRole: {
      QFont Font = FForm.VirtualStringTree1->font();
      Font.setBold(FForm.FSessions[Row] != nullptr);
      return Font;
    }
    case Qt::ForegroundRole: {
      // The file is looked up on disk each time the colour is asked for, so a file that reappears
      // loses its grey at the next repaint. The overload with an error code does not throw for an
      // unreadable path; such a path counts as missing. A loaded file skips the lookup, since its
      // session no longer depends on the disk.
      std::error_code Error;
      const bool Missing =
          FForm.FSessions[Row] == nullptr && !std::filesystem::exists(FForm.FFileNames[Row], Error);
      const QPalette &Palette = FForm.VirtualStringTree1->palette();
      return Missing ? QColor(Qt::gray) : Palette.color(QPalette::WindowText);
    }
    default:
      return QVariant();
    }
  }

  void BeginInsert(int Row) { beginInsertRows(QModelIndex(), Row, Row); }
  void EndInsert() { endInsertRows(); }
  void BeginRemove(int Row) { beginRemoveRows(QModelIndex(), Row, Row); }
  void EndRemove() { endRemoveRows(); }
  void Repaint(int Row) { emit dataChanged(index(Row), index(Row)); }

private:
  TForm_TextureLibrary &FForm;
};

// The thumbnail list's flat model: the "Materials" header row, one row per material, the
// "Textures" header row, one row per texture. Header rows cannot be selected. The counts are
// taken when a session is shown; captions and thumbnails are asked for only when painted.
class TRVLLibraryItemsModel : public QAbstractListModel {
public:
  explicit TRVLLibraryItemsModel(TForm_TextureLibrary &Form)
      : QAbstractListModel(&Form), FForm(Form) {}

  // The counts change between the begin and end calls, as Qt requires, so that the view drops its
  // old indexes. They are a snapshot: a session whose materials or textures change while it is
  // shown needs another Reset, or rows and items stop matching.
  void Reset(PSession *Session) {
    beginResetModel();
    FCounts[0] = FCounts[1] = 0;
    FShown = Session != nullptr;
    if (Session != nullptr)
      for (int Group = 0; Group < LibraryGroupCount; ++Group)
        FCounts[Group] = FForm.GroupCollection(Session, Group).Interface().ChildCount();
    endResetModel();
  }
  int rowCount(const QModelIndex &Parent) const override {
    return Parent.isValid() || !FShown ? 0 : FCounts[0] + FCounts[1] + LibraryGroupCount;
  }
  // The row's group and index in it; index -1 for the group's header row.
  std::pair<int, int> Place(int Row) const {
    // With 3 materials and 2 textures there are 7 rows. Row 0 gives {0, -1}, the first header; row
    // 3 gives {0, 2}, the last material; row 4 gives {1, -1}, the second header; and row 5 gives
    // {1, 0}, the first texture.
    if (Row <= FCounts[0])
      return {0, Row - 1};
    return {1, Row - FCounts[0] - 2};
  }
  // The inverse of Place for items: with 3 materials, texture 0 is at row 3 + 2 + 0 = 5. The 2
  // stands for the two header rows above the textures.
  int RowOf(int Group, int Index) const { return Group == 0 ? Index + 1 : FCounts[0] + 2 + Index; }
  int Count(int Group) const { return FCounts[Group]; }
  Qt::ItemFlags flags(const QModelIndex &Index) const override {
    if (!Index.isValid())
      return Qt::NoItemFlags;
    // A header stays enabled so that a click on it still arrives and folds its group, but it
    // cannot be selected. This keeps index -1 out of FSelectionOrder, whose users check that item
    // indexes are not negative.
    if (Place(Index.row()).second < 0)
      return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    if (Role != Qt::DisplayRole || !Index.isValid())
      return QVariant();
    // Text is read live from FSelectedSession while the row count comes from Reset, so ShowSession
    // has to set the session before it resets this model.
    RVL_LIBRARY_CHECK(FForm.FSelectedSession != nullptr, "FSelectedSession");
    const auto [Group, Item] = Place(Index.row());
    RVL_LIBRARY_CHECK(Group < LibraryGroupCount, "GroupIndex < 2");
    if (Item < 0)
      return QString::fromStdString(
          FForm.GroupCollection(FForm.FSelectedSession, Group).Interface().Caption());
    return QString::fromStdString(FForm.GroupItem(Group, Item)->Name());
  }

private:
  TForm_TextureLibrary &FForm;
  int FCounts[LibraryGroupCount] = {0, 0};
  bool FShown = false;
};

namespace {

// Draws a cell of the thumbnail list: the thumbnail at the cell's thumbnail corner with the
// item's name below it, or the group's caption across a header cell.
class TRVLLibraryThumbnailDelegate : public QStyledItemDelegate {
public:
  TRVLLibraryThumbnailDelegate(TForm_TextureLibrary &Form, TRVLLibraryItemsModel &Model)
      : QStyledItemDelegate(&Form), FForm(Form), FModel(Model) {}

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    const auto [Group, Item] = FModel.Place(Index.row());
    const QString Caption = Index.data(Qt::DisplayRole).toString();
    Painter->save();
    if (Item < 0) {
      QFont Bold = Option.font;
      Bold.setBold(true);
      Painter->setFont(Bold);
      Painter->setPen(Option.palette.color(QPalette::WindowText));
      Painter->drawText(Option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        Caption);
      Painter->restore();
      return;
    }
    if (Option.state & QStyle::State_Selected)
      Painter->fillRect(Option.rect, Option.palette.color(QPalette::Highlight));
    // The name's position below is computed from this same corner and from the drawn height, so
    // the picture and its text move together when the margins or the actual-size setting change.
    const QPoint Corner =
        Option.rect.topLeft() + QPoint(LibraryThumbnailMargin, LibraryThumbnailTop);
    FForm.DrawThumbnail(*Painter, Corner, Group, Item);
    const int Height = FForm.ActualSize() ? TForm_TextureLibrary::ThumbnailHeight
                                          : TForm_TextureLibrary::ThumbnailHeight / 2;
    QRect Text(Option.rect.left(), Corner.y() + Height + 2, Option.rect.width(),
               Option.rect.bottom() - (Corner.y() + Height + 2));
    Painter->setPen(Option.palette.color((Option.state & QStyle::State_Selected)
                                             ? QPalette::HighlightedText
                                             : QPalette::WindowText));
    // A name too wide for the cell is cut with an ellipsis; the 4 pixels taken off the width keep
    // it clear of the neighbouring cells.
    Painter->drawText(Text, Qt::AlignHCenter | Qt::AlignTop,
                      Option.fontMetrics.elidedText(Caption, Qt::ElideRight, Text.width() - 4));
    Painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
    // Headers get the same cell size as thumbnails, which the list's uniform item sizes require:
    // Qt then measures one item and applies the result to the rest.
    return FForm.EasyListview1->gridSize();
  }

private:
  TForm_TextureLibrary &FForm;
  TRVLLibraryItemsModel &FModel;
};

// Image is the button's picture in the edit image list.
QToolButton *MakeLibraryToolButton(QToolBar *Bar, const char *Name, const char *Hint,
                                   const char *LongHint, int Image) {
  auto *Button = new QToolButton(Bar);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setText(QString::fromLatin1(Hint));
  Button->setToolTip(QString::fromLatin1(Hint));
  Button->setStatusTip(QString::fromLatin1(LongHint));
  SetGlyph(Button, TRVLGlyphList::Edit, Image);
  Bar->addWidget(Button);
  return Button;
}

} // namespace

// The window keeps its own copy of the shell, whose members are the links to the program around
// it. Several of them may be absent, and the code tests for that where it can do without them.
// Signals are connected last, so filling the file list here does not trigger a load.
TForm_TextureLibrary::TForm_TextureLibrary(QWidget *Owner, const TRVLTextureLibraryShell &Shell)
    : QDialog(Owner), FShell(Shell) {
  setObjectName(QStringLiteral("Form_TextureLibrary"));
  setWindowTitle(QStringLiteral("Texture library"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(571, 429);

  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  ToolButton1 = MakeLibraryToolButton(ToolBar1, "ToolButton1", "Open", "Open Library", 16);
  ToolButton2 = MakeLibraryToolButton(ToolBar1, "ToolButton2", "Close", "Close Library", 13);
  ToolButton4 = MakeLibraryToolButton(ToolBar1, "ToolButton4", "Refresh", "Refresh Library", 39);
  ToolButton3 = MakeLibraryToolButton(ToolBar1, "ToolButton3", "Actual size", "Actual size", 38);
  ToolButton3->setCheckable(true);
  ToolButton7 = MakeLibraryToolButton(ToolBar1, "ToolButton7", "Copy Selected to Scene",
                                      "Copy Selected to Scene", 40);
  // Nothing is focused or selected yet. From here on ApplyFileButtons governs the first two
  // buttons and EasyListview1ItemSelectionChanged the copy button.
  ToolButton2->setEnabled(false);
  ToolButton4->setEnabled(false);
  ToolButton7->setEnabled(false);
  Layout->addWidget(ToolBar1);

  auto *Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  VirtualStringTree1 = new QTreeView(Splitter1);
  VirtualStringTree1->setObjectName(QStringLiteral("VirtualStringTree1"));
  VirtualStringTree1->setHeaderHidden(true);
  VirtualStringTree1->setRootIsDecorated(true);
  VirtualStringTree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFilesModel = new TRVLLibraryFilesModel(*this);
  VirtualStringTree1->setModel(FFilesModel);
  EasyListview1 = new QListView(Splitter1);
  EasyListview1->setObjectName(QStringLiteral("EasyListview1"));
  EasyListview1->setFrameShape(QFrame::NoFrame);
  EasyListview1->setViewMode(QListView::IconMode);
  EasyListview1->setMovement(QListView::Static);
  EasyListview1->setResizeMode(QListView::Adjust);
  EasyListview1->setWrapping(true);
  EasyListview1->setUniformItemSizes(true);
  EasyListview1->setGridSize(QSize(136, 132));
  EasyListview1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  EasyListview1->setSelectionRectVisible(true);
  EasyListview1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EasyListview1->setContextMenuPolicy(Qt::CustomContextMenu);
  FItemsModel = new TRVLLibraryItemsModel(*this);
  EasyListview1->setModel(FItemsModel);
  EasyListview1->setItemDelegate(new TRVLLibraryThumbnailDelegate(*this, *FItemsModel));
  Splitter1->addWidget(VirtualStringTree1);
  Splitter1->addWidget(EasyListview1);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({161, 410});
  Layout->addWidget(Splitter1, 1);

  auto *Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(37);
  auto *Buttons = new QHBoxLayout(Panel1);
  Buttons->addStretch(1);
  BitBtn1 = new QPushButton(QStringLiteral("Close"), Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("Help"), Panel1);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn1->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);
  Buttons->addWidget(BitBtn1);
  Buttons->addWidget(BitBtn2);
  Layout->addWidget(Panel1);

  RVLStatusBar1 = new QStatusBar(this);
  RVLStatusBar1->setObjectName(QStringLiteral("RVLStatusBar1"));
  StatusPanel0 = new QLabel(RVLStatusBar1);
  StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
  StatusPanel0->setFixedWidth(350);
  StatusPanel1 = new QLabel(RVLStatusBar1);
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusPanel1->setFixedWidth(50);
  RVLStatusBar1->addWidget(StatusPanel0);
  RVLStatusBar1->addWidget(StatusPanel1);
  ProgressBar1 = new QProgressBar(RVLStatusBar1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setFixedWidth(198);
  RVLStatusBar1->addWidget(ProgressBar1);
  ProgressBar1->hide();
  Layout->addWidget(RVLStatusBar1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  MenuItem_InspectScript = PopupMenu1->addAction(QStringLiteral("Inspect script"));
  MenuItem_InspectScript->setObjectName(QStringLiteral("MenuItem_InspectScript"));
  MenuItem_InspectScript->setStatusTip(
      QStringLiteral("Inspect the POV-Ray SDL Script for the Selected Object"));
  MenuItem_CopyToScene = PopupMenu1->addAction(QStringLiteral("Copy to scene"));
  MenuItem_CopyToScene->setObjectName(QStringLiteral("MenuItem_CopyToScene"));
  MenuItem_CopyToScene->setStatusTip(QStringLiteral("Copy Selected to Scene"));
  PopupMenu1->addSeparator();
  MenuItem_SelectAll = PopupMenu1->addAction(QStringLiteral("Select all"));
  MenuItem_SelectAll->setObjectName(QStringLiteral("MenuItem_SelectAll"));
  MenuItem_SelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  // Adding the action to the window as well makes Ctrl+A work while the popup menu is closed.
  addAction(MenuItem_SelectAll);

  // Step 1 of the construction: the two pictures, both 24 bits per pixel.
  FThumbnailBitmap = QImage(ThumbnailWidth, ThumbnailHeight, QImage::Format_BGR888);
  FThumbnailBitmap.fill(Qt::black);
  Image_NotRendered = new QLabel(this);
  Image_NotRendered->setObjectName(QStringLiteral("Image_NotRendered"));
  Image_NotRendered->setPixmap(QPixmap::fromImage(MakeNotRenderedPicture()));
  Image_NotRendered->hide();
  // A pixmap keeps its pixels in a format of the platform's choosing, so the picture is converted
  // back to 24 bits after its trip through the label.
  FNotRenderedBitmap = Image_NotRendered->pixmap().toImage().convertToFormat(QImage::Format_BGR888);
  RVL_LIBRARY_CHECK(FNotRenderedBitmap.format() == QImage::Format_BGR888,
                    "FNotRenderedBitmap->PixelFormat == pf24bit");

  // The recent libraries, listed but not loaded.
  if (FShell.OptionsManager != nullptr) {
    const TRVLRecentLibrariesOptions &Recent =
        *FShell.OptionsManager->ModelerOptions()->RecentLibrariesOptions();
    for (int I = 0; I < Recent.Count(); ++I) {
      const std::string File = Recent.Files(I);
      // The comparison ignores case, so a path recorded twice with different capitals gets one
      // row.
      if (IndexOfFile(File) >= 0)
        continue;
      const int J = InsertFileName(File);
      RVL_LIBRARY_CHECK(J >= 0, "j >= 0");
      // A null session marks the file as not yet read; focusing its row will load it. Session and
      // offset go in at the row InsertFileName chose, before EndInsert lets the tree ask about the
      // new row.
      FSessions.insert(FSessions.begin() + J, nullptr);
      FOffsets.insert(FOffsets.begin() + J, 0);
      FFilesModel->EndInsert();
    }
  }

  connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
  connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
  connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
  connect(ToolButton4, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
  connect(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
  connect(MenuItem_CopyToScene, &QAction::triggered, this, [this] { ToolButton7Click(); });
  connect(MenuItem_InspectScript, &QAction::triggered, this,
          [this] { MenuItem_InspectScriptClick(); });
  connect(MenuItem_SelectAll, &QAction::triggered, this, [this] { MenuItem_SelectAllClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // The old row is handled first. Its scroll position is read from the list, which at this moment
  // still shows the old session; showing the new one first would store the wrong offset.
  connect(VirtualStringTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &Previous) {
            if (Current == Previous)
              return;
            if (Previous.isValid())
              VirtualStringTree1FocusChanging(Previous.row());
            VirtualStringTree1FocusChanged(Current.isValid() ? Current.row() : -1);
          });
  // FSelectionOrder records items in the order they were selected, which row order would lose.
  // Selecting texture 0 and then material 2 gives {1, 0}, {0, 2}, and copying and inspecting
  // follow that order. Qt reports differences here, so an item that is already selected is not
  // added a second time.
  connect(EasyListview1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection &Selected, const QItemSelection &Deselected) {
            for (const QModelIndex &Index : Deselected.indexes()) {
              const std::pair<int, int> Item = FItemsModel->Place(Index.row());
              FSelectionOrder.erase(
                  std::remove(FSelectionOrder.begin(), FSelectionOrder.end(), Item),
                  FSelectionOrder.end());
            }
            for (const QModelIndex &Index : Selected.indexes())
              FSelectionOrder.push_back(FItemsModel->Place(Index.row()));
            EasyListview1ItemSelectionChanged();
          });
  // Clicks on items need nothing here, since the selection model reports them; a click on a header
  // flips the fold of its group.
  connect(EasyListview1, &QListView::clicked, this, [this](const QModelIndex &Index) {
    const std::pair<int, int> Item = FItemsModel->Place(Index.row());
    if (Item.second < 0)
      EasyListview1GroupCollapse(Item.first, !FGroupCollapsed[Item.first]);
  });
  connect(EasyListview1, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
    QMenu *Menu = EasyListview1ItemContextMenu();
    Menu->popup(EasyListview1->viewport()->mapToGlobal(At));
  });
}

TForm_TextureLibrary::~TForm_TextureLibrary() {
  // The views outlive this body by a moment: they must neither report to it nor ask it for
  // items of sessions about to go.
  VirtualStringTree1->selectionModel()->disconnect(this);
  EasyListview1->selectionModel()->disconnect(this);
  // Clearing the view first drops FSelectedSession and empties the item model, so nothing reads a
  // session that the loop below deletes.
  ShowSession(nullptr, 0);
  for (PSession *Session : FSessions)
    DiscardLibrarySession(Session);
  FSessions.clear();
}

// Names that differ only in case count as the same file. The result is the row in the tree and the
// index into the parallel vectors, or -1 when the file is not listed.
int TForm_TextureLibrary::IndexOfFile(const std::string &FileName) const {
  const std::string Key = LibraryLowerCase(FileName);
  for (std::size_t I = 0; I < FFileNames.size(); ++I)
    if (LibraryLowerCase(FFileNames[I]) == Key)
      return static_cast<int>(I);
  return -1;
}

// Keeps the names sorted without regard to case: "b.rvl" goes between "A.rvl" and "C.rvl", at row
// 1, where plain byte order would put it after both. The row insertion is left open on purpose.
// The caller must insert at the same row in FSessions and FOffsets and then call EndInsert.
int TForm_TextureLibrary::InsertFileName(const std::string &FileName) {
  const std::string Key = LibraryLowerCase(FileName);
  auto At = std::lower_bound(FFileNames.begin(), FFileNames.end(), Key,
                             [](const std::string &Listed, const std::string &Wanted) {
                               return LibraryLowerCase(Listed) < Wanted;
                             });
  const int Row = static_cast<int>(At - FFileNames.begin());
  FFilesModel->BeginInsert(Row);
  FFileNames.insert(At, FileName);
  return Row;
}

// Group 0 is the materials and group 1 the textures, the same numbering the item model and
// FSelectionOrder use. The session is a parameter because Reset counts the items of the session it
// is given.
PAttributeCollection &TForm_TextureLibrary::GroupCollection(PSession *Session, int Group) const {
  RVL_LIBRARY_CHECK(Session != nullptr, "FSelectedSession");
  RVL_LIBRARY_CHECK(Group >= 0 && Group < LibraryGroupCount, "GroupIndex < 2");
  PAttributesCollection &Attributes = Session->Scene()->Attributes;
  if (Group == 0)
    return Attributes.Materials;
  return Attributes.Textures;
}

// Looks in the selected session, which must not be null. The item stays owned by that session, so
// the pointer is good only until the file is reloaded or closed.
PCustomOpticalAttribute *TForm_TextureLibrary::GroupItem(int Group, int Index) const {
  PAttributeCollection &Parent = GroupCollection(FSelectedSession, Group);
  RVL_LIBRARY_CHECK(Index >= 0, "ItemIndex >= 0");
  RVL_LIBRARY_CHECK(Index < Parent.Interface().ChildCount(),
                    "ItemIndex < (int)Parent->Interface().ChildCount()");
  auto *Item = dynamic_cast<PCustomOpticalAttribute *>(Parent.Interface().Children(Index));
  RVL_LIBRARY_CHECK(Item != nullptr, "MyItem != NULL");
  return Item;
}

// ---- Loading --------------------------------------------------------------------------------

PSession *TForm_TextureLibrary::ReadLibraryFile(const std::string &FileName) {
  PSceneFileReadOptions Options;
  // A library always shows the thumbnails stored in it, whatever the streaming options say.
  Options.LoadThumbnails = true;
  // Asked on the reading thread: the window asks the user.
  if (FShell.ConfirmMissingPlugins)
    Options.ConfirmMissingPlugins = [this](const std::vector<const PPluginInfo *> &Missing) {
      // The reader may run on another thread, while a question to the user belongs on the window's
      // thread. The blocking call waits for the answer, which is why Skip can be captured by
      // reference. On the window's own thread the same call would wait for itself forever, so
      // there the question is asked directly.
      bool Skip = false;
      if (QThread::currentThread() == thread())
        Skip = FShell.ConfirmMissingPlugins(Missing);
      else
        QMetaObject::invokeMethod(
            this, [&] { Skip = FShell.ConfirmMissingPlugins(Missing); },
            Qt::BlockingQueuedConnection);
      return Skip;
    };
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  ProgressBar1->repaint();
  // The reading thread notes how far it is; the window shows it at its own pace.
  std::atomic<int> Done{0};
  std::atomic<int> Count{1};
  Options.OnProgress = [&Done, &Count](PProgressReporter &Reporter) {
    Count = Reporter.Count() > 0 ? Reporter.Count() : 1;
    Done = Reporter.Done();
  };
  // Turns the counters into percent: 30 done of 120 sets the bar to 25. The multiplication is done
  // in double, so large counts do not overflow an int.
  auto Show = [&] {
    ProgressBar1->setValue(static_cast<int>(static_cast<double>(Done) * 100.0 / Count));
  };
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded;
  // Work and Show capture local variables by reference. RunFileOperation must therefore have
  // finished with both before it returns, and Loaded is read only after that.
  auto Work = [&] { Loaded = OpenSceneFile(FileName, Options, Refusal); };
  if (FShell.RunFileOperation)
    FShell.RunFileOperation(Work, Show);
  else
    Work();
  ProgressBar1->hide();
  // A file that is refused is reported here, and null tells the caller that the user already
  // knows. An exception is a different case and passes through to LoadLibrarySession.
  if (Loaded == nullptr) {
    ShowSceneFileRefusal(this, Refusal);
    return nullptr;
  }
  return Loaded.release();
}

void TForm_TextureLibrary::StripLibraryScene(PScene &Scene) {
  // The named items that the materials and textures use, at any depth, stay with them: a copy
  // of one would otherwise name an identifier nothing declares.
  std::set<PItem *> Kept;
  PAttributesCollection &A = Scene.Attributes;
  // The record has to be complete before anything is deleted, since it is gathered by walking the
  // materials and textures. A pigment used by a listed texture is kept, while one that served just
  // an object of the scene is removed further down.
  for (int I = 0; I < A.Materials.Count(); ++I)
    A.Materials[I]->LoadDependencyRecord(Kept);
  for (int I = 0; I < A.Textures.Count(); ++I)
    A.Textures[I]->LoadDependencyRecord(Kept);

  // Each pointer is taken over before the scene's own is cleared. The four objects are freed when
  // this method returns, at which point the scene no longer refers to them.
  std::unique_ptr<PPhotonMap> PhotonMap(Scene.PhotonMap());
  Scene.SetPhotonMap(nullptr);
  std::unique_ptr<PRadiosity> Radiosity(Scene.Radiosity());
  Scene.SetRadiosity(nullptr);
  std::unique_ptr<PGlobalSettings> GlobalSettings(Scene.GlobalSettings());
  Scene.SetGlobalSettings(nullptr);
  std::unique_ptr<PRenderSettings> RenderSettings(Scene.RenderSettings());
  Scene.SetRenderSettings(nullptr);
  // Cleared before the loop deletes the scene's objects, so the scene is not left pointing at a
  // camera that went with them.
  Scene.SetRenderCamera(nullptr);
  // Each from the last, where a removal moves no other.
  while (Scene.ChildCount() > 0) {
    std::unique_ptr<PModel> Temp(Scene.Children(Scene.ChildCount() - 1));
    Temp->Interface().DetachFromParent();
    RVL_LIBRARY_CHECK(Temp->Parent() == nullptr, "temp->Parent() == NULL");
    TRVLMergeSceneCommand::DetachFromScene(Temp.get());
  }
  while (Scene.MediaCount() != 0)
    Scene.RemoveMedia(0);
  Scene.SetDefaultTexture(nullptr);
  // Materials and Textures are absent from these calls because they are what the window shows. The
  // other collections keep just the items recorded above.
  StripLibraryCollection(A.NormalMaps, Kept);
  StripLibraryCollection(A.PigmentMaps, Kept);
  StripLibraryCollection(A.TextureMaps, Kept);
  StripLibraryCollection(A.DensityMaps, Kept);
  StripLibraryCollection(A.ColorMaps, Kept);
  StripLibraryCollection(A.SlopeMaps, Kept);
  StripLibraryCollection(A.Finishes, Kept);
  StripLibraryCollection(A.Interiors, Kept);
  StripLibraryCollection(A.Medias, Kept);
  StripLibraryCollection(A.Densities, Kept);
  StripLibraryCollection(A.Pigments, Kept);
  StripLibraryCollection(A.Normals, Kept);
}

// Takes ownership of Loaded. A new file gets a row; a listed one keeps its row and has its session
// replaced and its scroll position set back to the top. It does not move the focus, so a newly
// inserted file is shown only once its row is focused.
void TForm_TextureLibrary::PutLoadedSession(const std::string &FileName, PSession *Loaded) {
  int I = IndexOfFile(FileName);
  if (I < 0) {
    I = InsertFileName(FileName);
    RVL_LIBRARY_CHECK(I >= 0, "i >= 0");
    FSessions.insert(FSessions.begin() + I, Loaded);
    FOffsets.insert(FOffsets.begin() + I, 0);
    FFilesModel->EndInsert();
    return;
  }
  RVL_LIBRARY_CHECK(I < static_cast<int>(FSessions.size()), "i < (int) FSessions.size()");
  PSession *Old = FSessions[static_cast<std::size_t>(I)];
  // The new session takes the slot and the view is moved off the old one before the old one is
  // deleted at the end. In another order the list could paint names and thumbnails from freed
  // memory. Old may be null, when the file was listed but not loaded.
  FSessions[static_cast<std::size_t>(I)] = Loaded;
  FOffsets[static_cast<std::size_t>(I)] = 0;
  FFilesModel->Repaint(I);
  if (FocusedFile() == I)
    ShowSession(Loaded, 0);
  else if (FSelectedSession == Old)
    ShowSession(nullptr, 0);
  DiscardLibrarySession(Old);
}

// Returns false when the file was refused and the user has been told; other failures come out as
// one runtime_error naming the file, which the callers show. Reading and stripping come before
// PutLoadedSession, so a failure in either leaves the session already listed for this file
// untouched.
bool TForm_TextureLibrary::LoadLibrarySession(const std::string &FileName) {
  try {
    std::unique_ptr<PSession> Loaded(ReadLibraryFile(FileName));
    if (Loaded == nullptr)
      return false;
    StripLibraryScene(*Loaded->Scene());
    // Ownership passes to FSessions here. The file is added to the recent libraries after this
    // step, so one that could not be read is not recorded.
    PutLoadedSession(FileName, Loaded.release());
    if (FShell.OptionsManager != nullptr)
      FShell.OptionsManager->ModelerOptions()->RecentLibrariesOptions()->AddRecentFile(FileName);
    return true;
  } catch (...) {
    throw std::runtime_error("Unexpected error opening " + FileName);
  }
}

// ---- The file tree ----------------------------------------------------------------------------

int TForm_TextureLibrary::FocusedFile() const {
  const QModelIndex Current = VirtualStringTree1->currentIndex();
  return Current.isValid() ? Current.row() : -1;
}

// Goes through the selection model, so the currentChanged handler runs and may load the file.
// Focusing the row that is already current changes nothing and raises no signal, a case callers
// have to handle themselves.
void TForm_TextureLibrary::FocusFile(int Index) {
  QItemSelectionModel *Selection = VirtualStringTree1->selectionModel();
  if (Index < 0) {
    Selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    return;
  }
  Selection->setCurrentIndex(FFilesModel->index(Index), QItemSelectionModel::ClearAndSelect);
}

void TForm_TextureLibrary::VirtualStringTree1FocusChanging(int OldIndex) {
  RVL_LIBRARY_CHECK(OldIndex < static_cast<int>(FOffsets.size()), "index < FOffsets.size()");
  // Remembered per file, so coming back to a library restores the place where the user left it.
  FOffsets[static_cast<std::size_t>(OldIndex)] = ListOffset();
}

void TForm_TextureLibrary::VirtualStringTree1FocusChanged(int Index) {
  if (Index < 0) {
    ShowSession(nullptr, 0);
  } else {
    RVL_LIBRARY_CHECK(Index < static_cast<int>(FSessions.size()), "Node->Index < FSessions.size()");
    const std::size_t Row = static_cast<std::size_t>(Index);
    // A file that could not be loaded keeps its null session, so focusing it again makes another
    // attempt.
    if (FSessions[Row] == nullptr) {
      // Nothing may leave the tree's event: an unexpected failure is told here.
      try {
        LoadLibrarySession(FFileNames[Row]);
      } catch (const std::exception &Failure) {
        ShowMessageBox(Failure.what(), "Tavrel3D", TRVLPromptIcon::Error);
      }
    }
    // PutLoadedSession has already shown a session it loaded for the focused row, and then the two
    // are equal. After a failed load this line shows null instead, which removes the previous
    // file's items from the list.
    if (FSessions[Row] != FSelectedSession)
      ShowSession(FSessions[Row], FOffsets[Row]);
  }
  ApplyFileButtons();
}

void TForm_TextureLibrary::ApplyFileButtons() {
  const bool Focused = FocusedFile() >= 0;
  ToolButton2->setEnabled(Focused);
  ToolButton4->setEnabled(Focused);
}

// ---- The thumbnail list -----------------------------------------------------------------------

int TForm_TextureLibrary::ListOffset() const { return EasyListview1->verticalScrollBar()->value(); }

void TForm_TextureLibrary::SetListOffset(int Offset) {
  EasyListview1->verticalScrollBar()->setValue(Offset);
}

// The one place where FSelectedSession changes, which keeps it in step with the item model, the
// selection order, the folds and the copy button. Null empties the list.
void TForm_TextureLibrary::ShowSession(PSession *Session, int Offset) {
  EasyListview1->setUpdatesEnabled(false);
  FSelectedSession = Session;
  // Cleared by hand because a model reset empties Qt's selection without sending selectionChanged.
  // Stale entries would otherwise point into the previous session.
  FSelectionOrder.clear();
  FGroupCollapsed[0] = FGroupCollapsed[1] = false;
  FItemsModel->Reset(Session);
  EasyListview1->setUpdatesEnabled(true);
  // The layout is forced now so that the scroll bar has the range of the new list. Setting the
  // offset earlier would clamp it to the old range.
  EasyListview1->doItemsLayout();
  SetListOffset(Offset);
  EasyListview1ItemSelectionChanged();
}

void TForm_TextureLibrary::DrawThumbnail(QPainter &Painter, const QPoint &Corner, int Group,
                                         int Index) {
  RVL_LIBRARY_CHECK(Group >= 0, "GroupIndex >= 0");
  RVL_LIBRARY_CHECK(Group < LibraryGroupCount, "GroupIndex <2");
  PCustomOpticalAttribute *Item = GroupItem(Group, Index);
  PThumbnail *MyThumbnail = Item->Interface().Thumbnail();
  RVL_LIBRARY_CHECK(MyThumbnail != nullptr, "MyThumbnail");
  // One shared work picture: thumbnails are decompressed at every draw, never cached.
  const QImage *Picture = &FNotRenderedBitmap;
  // An empty buffer means the item has no picture, and a buffer that cannot be unpacked is treated
  // the same way: both show the not-rendered picture.
  if (MyThumbnail->BufferSize() != 0 && CopyThumbnailBufferToImage(MyThumbnail, FThumbnailBitmap))
    Picture = &FThumbnailBitmap;
  if (FActualSize)
    Painter.drawImage(Corner, *Picture);
  else
    Painter.drawImage(QRect(Corner, QSize(ThumbnailWidth / 2, ThumbnailHeight / 2)), *Picture);
}

// Returns early when nothing changes. The button is checkable and has already flipped itself after
// a click; setting its state at the end also keeps it right when the size is changed from code.
void TForm_TextureLibrary::SetActualSize(bool Value) {
  if (Value == FActualSize)
    return;
  FActualSize = Value;
  EasyListview1->setUpdatesEnabled(false);
  EasyListview1->setGridSize(Value ? QSize(256, 222) : QSize(136, 132));
  EasyListview1->setUpdatesEnabled(true);
  ToolButton3->setChecked(FActualSize);
}

void TForm_TextureLibrary::ToolButton3Click() { SetActualSize(!FActualSize); }

std::vector<std::pair<int, int>> TForm_TextureLibrary::SelectedItems() const {
  return FSelectionOrder;
}

void TForm_TextureLibrary::SelectItem(int Group, int Index, bool Selected) {
  // Works through the selection model and leaves FSelectionOrder to the selectionChanged handler,
  // so selecting from code and with the mouse take the same path.
  const QModelIndex At = FItemsModel->index(FItemsModel->RowOf(Group, Index));
  EasyListview1->selectionModel()->select(At, Selected ? QItemSelectionModel::Select
                                                       : QItemSelectionModel::Deselect);
}

void TForm_TextureLibrary::EasyListview1ItemSelectionChanged() {
  ToolButton7->setEnabled(!FSelectionOrder.empty());
}

void TForm_TextureLibrary::EasyListview1GroupCollapse(int Group, bool Collapsed) {
  if (FSelectedSession == nullptr || Group < 0 || Group >= LibraryGroupCount)
    return;
  // Items are deselected before they are hidden, so a fold does not leave invisible items to be
  // copied. Unfolding shows them again but does not restore their selection. The loop covers items
  // alone, so the header stays visible and can be clicked again.
  FGroupCollapsed[Group] = Collapsed;
  for (int I = 0; I < FItemsModel->Count(Group); ++I) {
    const int Row = FItemsModel->RowOf(Group, I);
    if (Collapsed)
      SelectItem(Group, I, false);
    EasyListview1->setRowHidden(Row, Collapsed);
  }
}

QMenu *TForm_TextureLibrary::EasyListview1ItemContextMenu() {
  const bool Any = !FSelectionOrder.empty();
  MenuItem_CopyToScene->setEnabled(Any);
  MenuItem_InspectScript->setEnabled(Any);
  return PopupMenu1;
}

// Materials come before textures for what this adds, but items selected earlier keep their earlier
// places in FSelectionOrder.
void TForm_TextureLibrary::MenuItem_SelectAllClick() {
  for (int Group = 0; Group < LibraryGroupCount; ++Group)
    for (int I = 0; I < FItemsModel->Count(Group); ++I)
      SelectItem(Group, I, true);
}

// ---- Copying and inspecting -------------------------------------------------------------------

void TForm_TextureLibrary::ToolButton7Click() {
  if (FSelectionOrder.empty())
    return;
  RVL_LIBRARY_CHECK(FSelectedSession != nullptr, "FSelectedSession");
  RVL_LIBRARY_CHECK(FShell.UndoRedoManager != nullptr, "UndoRedoManager != NULL");
  auto Command = std::make_unique<TRVLAddFromTextureLibraryCommand>();
  Command->SetDescription("Import from texture library");
  // Set before Restore runs below, so that the first insertion already has the handler.
  Command->OnRestore = FShell.OnAddFromTextureLibrary;
  Command->OutOfScene = true;

  // The copies come from a private reading of the library session as it is now, so that they and
  // the named items they use refer to one another and never into the library.
  std::unique_ptr<PSession> Private;
  {
    // The session is written to memory and read back, which gives a full copy whose items refer to
    // one another. Thumbnails are switched on for both directions, since a copy without them would
    // arrive in the scene with no picture.
    std::stringstream Bytes;
    PSceneFileWriteOptions Write;
    Write.SaveThumbnails = true;
    SaveSceneFile(Bytes, *FSelectedSession, Write);
    PSceneFileReadOptions Read;
    Read.LoadThumbnails = true;
    PSceneFileRefusal Refusal;
    Private = OpenSceneFile(Bytes, "library", Read, Refusal);
    if (Private == nullptr)
      RVL_THROW("the library could not be copied: " + Refusal.Text);
  }
  // The selection holds positions in the library session and is applied here to the copy. This
  // relies on the file format keeping materials and textures in order. The items are collected
  // before anything is detached, because a detachment would shift the positions of those after it.
  PAttributesCollection &A = Private->Scene()->Attributes;
  std::vector<PCustomOpticalAttribute *> Chosen;
  int Count = 0;
  for (const auto &[Group, Index] : FSelectionOrder) {
    RVL_LIBRARY_CHECK(Group >= 0, "MyItem->OwnerGroup->Index >= 0");
    RVL_LIBRARY_CHECK(Group < LibraryGroupCount, "MyItem->OwnerGroup->Index < 2");
    RVL_LIBRARY_CHECK(Index >= 0, "MyItem->Index >= 0");
    if (Group == 1) {
      RVL_LIBRARY_CHECK(
          Index < A.Textures.Count(),
          "MyItem->Index < (int)FSelectedSession->Scene()->Attributes.Textures.Count()");
      Chosen.push_back(A.Textures[Index]);
    } else {
      RVL_LIBRARY_CHECK(
          Index < A.Materials.Count(),
          "MyItem->Index < (int)FSelectedSession->Scene()->Attributes.Materials.Count()");
      Chosen.push_back(A.Materials[Index]);
    }
    ++Count;
  }
  // What the chosen items use, each once and after what it uses itself.
  std::set<PItem *> Placed;
  std::list<PItem *> Sorted;
  for (PCustomOpticalAttribute *Item : Chosen)
    if (Placed.count(Item) == 0)
      Item->PushNamedItemsInSortedDependencyList(Placed, Sorted);
  const std::set<PItem *> ChosenSet(Chosen.begin(), Chosen.end());
  for (PItem *Used : Sorted) {
    auto *Attribute = dynamic_cast<POpticalAttribute *>(Used);
    // A chosen item can also be used by another chosen one. It is skipped here because the loop
    // below moves it to the command; handling it twice would add it twice.
    if (Attribute == nullptr || ChosenSet.count(Used) != 0)
      continue;
    Attribute->Interface().DetachFromParent();
    Command->UsedItems.push_back(Attribute);
  }
  for (std::size_t I = 0; I < Chosen.size(); ++I) {
    Chosen[I]->Interface().DetachFromParent();
    if (FSelectionOrder[I].first == 1)
      Command->Textures.push_back(
          static_cast<TRVLAddFromTextureLibraryCommand::PTextureElement *>(Chosen[I]));
    else
      Command->Materials.push_back(
          static_cast<TRVLAddFromTextureLibraryCommand::PMaterialElement *>(Chosen[I]));
  }
  // The detached items now belong to the command, and the rest of the private session can go.
  // Doing this before they were detached would have deleted them along with it.
  Private.reset();
  // The command performs the insertion itself and is pushed afterwards, so the undo manager takes
  // ownership of a command that has already been carried out.
  Command->Restore();
  FShell.UndoRedoManager->PushCommand(Command.release());
  StatusPanel0->setText(QString::number(Count) + (Count == 1 ? QStringLiteral(" item copied")
                                                             : QStringLiteral(" items copied")));
}

void TForm_TextureLibrary::MenuItem_InspectScriptClick() {
  if (FSelectionOrder.empty())
    return;
  RVL_LIBRARY_CHECK(FSelectedSession != nullptr, "FSelectedSession != NULL");
  PPovStream S;
  S.Declaring = true;
  S.Frame = 0;
  if (FShell.OptionsManager != nullptr)
    RVLAssign(*FShell.OptionsManager->ExporterOptions(), S);
  FSelectedSession->Scene()->IdentifiersList().ResetPostFixesCache();
  // The selected items write to one stream, so their scripts appear together in the order of
  // selection.
  for (const auto &[Group, Index] : FSelectionOrder)
    GroupItem(Group, Index)->ExportPov(S);
  const std::string Script = S.Text();
  RVL_LIBRARY_CHECK(FShell.OptionsManager != nullptr, "OptionsManager != NULL");
  TRVLInspectScriptForm Form(this, *FShell.OptionsManager);
  // The text is cut at the first zero byte. When there is none, find returns npos and substr takes
  // the whole script.
  Form.SynEdit1->setText(QString::fromStdString(Script.substr(0, Script.find('\0'))));
  Form.SynEdit1->setCursorPosition(0, 0);
  Form.exec();
}

// ---- Opening, refreshing and closing files ----------------------------------------------------

void TForm_TextureLibrary::ToolButton1Click() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = "Tavrel3D files(*.rvl)|*.rvl|POV-Ray files(*.pov,*.inc)|*.pov;*.inc|"
                   "Text files(.txt)|*.txt|All files(*.*)|*.*";
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  if (FShell.OptionsManager != nullptr) {
    const TRVLRecentLibrariesOptions &Recent =
        *FShell.OptionsManager->ModelerOptions()->RecentLibrariesOptions();
    // The dialog starts in the folder of the first recent library, or where the dialog itself
    // decides when there is none.
    if (Recent.Count() > 0)
      Request.InitialDir = LibraryFolderPart(Recent.Files(0));
  }
  if (!ExecuteFileDialog(Request))
    return;
  const std::string FileName = Request.FileName;
  try {
    // A file that is not listed, or is listed but not loaded, is read without asking. A loaded one
    // is read again only on a yes, since that replaces its session; with another answer it is
    // simply shown.
    const int Listed = IndexOfFile(FileName);
    if (Listed < 0 || FSessions[static_cast<std::size_t>(Listed)] == nullptr)
      LoadLibrarySession(FileName);
    else if (ShowQuestionBox("Reload?", "File is already loaded") == mrYes)
      LoadLibrarySession(FileName);
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
  // Looked up again because loading may have added the row. A new file that was refused has none,
  // and there is nothing to focus.
  const int I = IndexOfFile(FileName);
  if (I < 0)
    return;
  RVL_LIBRARY_CHECK(I < FFilesModel->rowCount(QModelIndex()),
                    "i < VirtualStringTree1->RootNodeCount");
  // When the row is already current, focusing it would raise no signal, so the session is shown
  // directly. Otherwise the focus change does the showing.
  if (FocusedFile() == I)
    ShowSession(FSelectedSession, FOffsets[static_cast<std::size_t>(I)]);
  else
    FocusFile(I);
}

// Replaces the focused file's session with a fresh reading. If the reading fails, the old session
// stays in place and remains shown.
void TForm_TextureLibrary::ToolButton4Click() {
  const int I = FocusedFile();
  RVL_LIBRARY_CHECK(I >= 0, "MyNode != NULL");
  try {
    LoadLibrarySession(FFileNames[static_cast<std::size_t>(I)]);
  } catch (const std::exception &Failure) {
    ShowMessageBox(Failure.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
}

void TForm_TextureLibrary::ToolButton2Click() {
  const int I = FocusedFile();
  RVL_LIBRARY_CHECK(I >= 0, "MyNode != NULL");
  // The focus is taken away while the row still exists. The handlers then store the offset at a
  // valid index and empty the view, and Qt has no current row to move to a neighbour, which would
  // load that neighbour's file.
  FocusFile(-1);
  const std::size_t Row = static_cast<std::size_t>(I);
  // The three vectors shrink between the begin and end calls, so the tree does not see them with
  // different lengths. The session is deleted last, once neither the list nor the vectors refer to
  // it.
  FFilesModel->BeginRemove(I);
  PSession *Session = FSessions[Row];
  FFileNames.erase(FFileNames.begin() + I);
  FSessions.erase(FSessions.begin() + I);
  FOffsets.erase(FOffsets.begin() + I);
  FFilesModel->EndRemove();
  DiscardLibrarySession(Session);
  ApplyFileButtons();
}

void TForm_TextureLibrary::BitBtn1Click() { reject(); }

void TForm_TextureLibrary::BitBtn2Click() {
  if (OnHelp)
    OnHelp(5200);
}

void TForm_TextureLibrary::FormClose() {
  // The recent libraries become exactly the files listed here, alphabetically.
  if (FShell.OptionsManager != nullptr)
    FShell.OptionsManager->ModelerOptions()->RecentLibrariesOptions()->Assign(FFileNames);
}

// The Close button, Escape and the window's close box reach this method through reject, so the
// recent libraries are stored whichever way the window is closed. The sessions stay loaded until
// the window is destroyed.
void TForm_TextureLibrary::done(int Result) {
  FormClose();
  QDialog::done(Result);
}

} // namespace RVL
#undef RVL_LIBRARY_CHECK
