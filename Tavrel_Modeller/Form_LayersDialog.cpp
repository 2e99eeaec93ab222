/*
 * Shows a scene's layers in a table over a TRVLLayersEditor, which holds the rows, the sort order
 * and the focus. User actions go to the editor, and its OnChanged callback leads back to Refresh,
 * which updates the model, the sort arrow and the current row. The focus runs both ways:
 * currentChanged writes Editor.Focused, and ShowFocus moves the view to it. Call Edit before
 * showing the window. FClosed lets either Editor.Ok or Editor.Cancel run once, whichever way the
 * window ends. Size and column widths are kept in the settings.
 */
#include "Tavrel_Modeller/Form_LayersDialog.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLWindowSizing.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include <QAbstractTableModel>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace RVL {

namespace {

constexpr const char *LayersDialogSection = "Layers Dialog";
// A private type that marks drags of this list's rows. It carries no data, since the drop works on
// the editor's focused row.
constexpr const char *LayersDialogMime = "application/x-tavrel3d-layers-row";
// The window's design size (the client area of 567 x 166 within its frame) and its least size.
constexpr int LayersDialogDesignWidth = 575;
constexpr int LayersDialogDesignHeight = 200;
constexpr int LayersDialogMinWidth = 575;
constexpr int LayersDialogMinHeight = 155;

// Indexed by column number, like the widths below. Other code relies on this order: the swatch is
// drawn in column 1 and the width limit leaves out column 2.
const char *const LayersDialogCaptions[TRVLLayersEditor::ColumnCount] = {
    "Name", "Color", "Semi Transparent", "Locked", "Visible In Editor", "Visible In Render"};
const int LayersDialogWidths[TRVLLayersEditor::ColumnCount] = {138, 100, 100, 70, 110, 95};

// Red sits in the lowest byte and blue in the third: 0xFF8040 gives red 0x40, green 0x80 and blue
// 0xFF.
QColor LayersDialogColor(TColor Packed) {
  return QColor(Packed & 0xFF, (Packed >> 8) & 0xFF, (Packed >> 16) & 0xFF);
}

// A bullet of the flag columns: red for false, green for true.
QIcon LayersDialogBullet(const QColor &Color) {
  QPixmap Picture(16, 16);
  // A new pixmap's contents are undefined, so it is cleared before painting.
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Color.darker(160));
  Painter.setBrush(Color);
  // 3.5 + 9 / 2 = 8, so the circle is centred in the 16 pixel picture.
  Painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
  return QIcon(Picture);
}

// Draws the colour swatch over the colour cell.
class TRVLLayersSwatchDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    // The base class paints background, selection and text first; the grid and the swatch must
    // come later to lie on top.
    QStyledItemDelegate::paint(Painter, Option, Index);
    // The list's grid: a line on the right and at the bottom of every cell.
    Painter->save();
    Painter->setPen(QColor(208, 208, 208));
    Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
    Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
    Painter->restore();
    if (Index.column() != 1)
      return;
    Painter->save();
    Painter->setPen(Qt::black);
    // The model hands out the packed layer colour under UserRole.
    Painter->setBrush(LayersDialogColor(Index.data(Qt::UserRole).toInt()));
    // The inset of 3 pixels leaves the grid line and the row's highlight visible around the
    // swatch.
    Painter->drawRect(Option.rect.adjusted(3, 3, -3, -3));
    Painter->restore();
  }
};

// The list: a drag starts only from a left press without the right or middle button held, and
// a drop moves the focused row through the editor.
class TRVLLayersTreeView : public QTreeView {
public:
  TRVLLayersTreeView(TRVLLayersEditor &AEditor, QWidget *Owner)
      : QTreeView(Owner), Editor(AEditor) {}

protected:
  void mousePressEvent(QMouseEvent *Event) override {
    // Dragging is switched off before the base class sees the press, because that is where a drag
    // gets prepared. The release handler switches it on again.
    if (Event->button() != Qt::LeftButton ||
        (Event->buttons() & (Qt::RightButton | Qt::MiddleButton)) != 0)
      setDragEnabled(false);
    QTreeView::mousePressEvent(Event);
  }
  void mouseReleaseEvent(QMouseEvent *Event) override {
    // buttons() no longer includes the button just released. With right and middle both down,
    // letting go of one therefore keeps dragging off until the other is up too.
    if ((Event->buttons() & (Qt::RightButton | Qt::MiddleButton)) == 0)
      setDragEnabled(true);
    QTreeView::mouseReleaseEvent(Event);
  }
  void dropEvent(QDropEvent *Event) override {
    const QModelIndex Target = indexAt(Event->position().toPoint());
    // Turns down drags from other widgets, drops below the last row, and target rows the editor
    // refuses.
    if (Event->source() != this || !Target.isValid() || !Editor.AcceptsDrop(Target.row())) {
      Event->ignore();
      return;
    }
    TRVLLayersEditor::TDropPosition Position = TRVLLayersEditor::TDropPosition::On;
    if (dropIndicatorPosition() == AboveItem)
      Position = TRVLLayersEditor::TDropPosition::Above;
    else if (dropIndicatorPosition() == BelowItem)
      Position = TRVLLayersEditor::TDropPosition::Below;
    // The editor isn't told which row is dragged: pressing on a row made it current, and
    // currentChanged stored it as the focus.
    Editor.Drop(Target.row(), Position);
    // The rows follow the editor: the view must not remove the dragged row itself.
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    // The base class's dropEvent is not called, so its closing steps are done here: auto-scroll
    // ends, the dragging state is left, and the drop indicator is painted over.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
  }

private:
  TRVLLayersEditor &Editor;
};

} // namespace

// The editor's rows as a table: texts, bullets, the swatch colour, and the name edited in place.
class TRVLLayersTableModel : public QAbstractTableModel {
public:
  TRVLLayersTableModel(TRVLLayersEditor &AEditor, QObject *Owner)
      : QAbstractTableModel(Owner), Editor(AEditor) {}

  int rowCount(const QModelIndex &Parent) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex &Parent) const override {
    return Parent.isValid() ? 0 : TRVLLayersEditor::ColumnCount;
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    // Tests against the editor's live count, not FRows: until Refresh runs the editor may already
    // have fewer rows than the view knows of.
    if (!Index.isValid() || Index.row() >= Editor.RowCount())
      return QVariant();
    // The flags are check boxes, not the words "true" and "false".
    const bool Flag = Editor.CellImage(Index.row(), Index.column()) >= 0;
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (Flag)
        return QVariant();
      return QString::fromStdString(Editor.CellText(Index.row(), Index.column()));
    case Qt::CheckStateRole:
      if (!Flag)
        return QVariant();
      return Editor.CellImage(Index.row(), Index.column()) == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::UserRole:
      return static_cast<int>(TRVLEditLayersCommand::ColorOf(*Editor.Layer(Index.row())));
    default:
      return QVariant();
    }
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 &&
        Section < TRVLLayersEditor::ColumnCount)
      return QString::fromLatin1(LayersDialogCaptions[Section]);
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex &Index) const override {
    if (!Index.isValid())
      return Qt::ItemIsDropEnabled;
    // ItemIsUserCheckable is left out, so the check boxes show a state but don't react to a click.
    // Double clicks reach the editor through ListDoubleClick instead.
    Qt::ItemFlags Flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (TRVLLayersEditor::CanEdit(Index.column()))
      Flags |= Qt::ItemIsEditable;
    return Flags;
  }
  bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override {
    if (!Index.isValid() || Role != Qt::EditRole || !TRVLLayersEditor::CanEdit(Index.column()))
      return false;
    // The editor gets the new name and decides what becomes of it. No dataChanged is sent from
    // here; Refresh does that.
    Editor.EndNameEdit(Index.row(), Index.column(), Value.toString().toStdString());
    return true;
  }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override { return {QString::fromLatin1(LayersDialogMime)}; }
  QMimeData *mimeData(const QModelIndexList &) const override {
    // Qt takes over the returned object, so it has no parent here.
    auto *Data = new QMimeData;
    Data->setData(QString::fromLatin1(LayersDialogMime), QByteArray());
    return Data;
  }

  // Brings the view in step with the editor: a new row count resets it, otherwise the rows are
  // laid out and drawn again (a reset would end an in-place edit under way).
  void Refresh() {
    if (FRows != Editor.RowCount()) {
      beginResetModel();
      // The count must change between begin and end of the reset, so that the view drops its old
      // indexes first.
      FRows = Editor.RowCount();
      endResetModel();
      return;
    }
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
    // With no rows the last index would lie in row -1, so an empty table sends nothing.
    if (FRows > 0)
      Q_EMIT dataChanged(index(0, 0), index(FRows - 1, TRVLLayersEditor::ColumnCount - 1));
  }

private:
  TRVLLayersEditor &Editor;
  // The row count last announced to the view, which may lag behind the editor until Refresh.
  int FRows = 0;
};

TForm_LayersDialog::TForm_LayersDialog(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_LayersDialog"));
  setWindowTitle(QStringLiteral("Layers Dialog"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  PngImageList1 = new TRVLImageList(QSize(16, 16), this);
  // The position is the flag's value, 0 for false and 1 for true, matching the numbers that
  // CellImage gives.
  PngImageList1->Images = {LayersDialogBullet(QColor(220, 30, 30)),
                           LayersDialogBullet(QColor(30, 180, 40))};

  auto *View = new TRVLLayersTreeView(Editor, this);
  VirtualStringTree1 = View;
  VirtualStringTree1->setObjectName(QStringLiteral("VirtualStringTree1"));
  FModel = new TRVLLayersTableModel(Editor, this);
  VirtualStringTree1->setModel(FModel);
  // The view doesn't take ownership of a delegate, so the parent passed here is what gets it
  // deleted.
  VirtualStringTree1->setItemDelegate(new TRVLLayersSwatchDelegate(VirtualStringTree1));
  VirtualStringTree1->setRootIsDecorated(false);
  VirtualStringTree1->setItemsExpandable(false);
  VirtualStringTree1->setUniformRowHeights(true);
  VirtualStringTree1->setAllColumnsShowFocus(false);
  VirtualStringTree1->setSelectionBehavior(QAbstractItemView::SelectRows);
  VirtualStringTree1->setSelectionMode(QAbstractItemView::SingleSelection);
  VirtualStringTree1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::SelectedClicked);
  VirtualStringTree1->setDragEnabled(true);
  VirtualStringTree1->setAcceptDrops(true);
  VirtualStringTree1->setDropIndicatorShown(true);
  VirtualStringTree1->setDragDropMode(QAbstractItemView::InternalMove);
  VirtualStringTree1->setContextMenuPolicy(Qt::CustomContextMenu);
  QHeaderView *Header = VirtualStringTree1->header();
  Header->setSectionsClickable(true);
  // The arrow is display only: the view's own sorting stays off, header clicks go to the editor,
  // and Refresh sets the arrow from its sort state.
  Header->setSortIndicatorShown(true);
  Header->setSectionsMovable(false);
  Header->setMinimumSectionSize(50);
  Header->setStretchLastSection(false);
  for (int Column = 0; Column < TRVLLayersEditor::ColumnCount; ++Column)
    Header->resizeSection(Column, LayersDialogWidths[Column]);
  // Every column but "Semi Transparent" grows to 600 pixels at most.
  connect(Header, &QHeaderView::sectionResized, this, [Header](int Column, int, int NewSize) {
    // Resizing here fires sectionResized again, but with 600, which no longer exceeds the limit. A
    // drag to 750 thus ends after one more call.
    if (Column != 2 && NewSize > 600)
      Header->resizeSection(Column, 600);
  });

  PopupMenu_LayersTree = new QMenu(this);
  PopupMenu_LayersTree->setObjectName(QStringLiteral("PopupMenu_LayersTree"));
  const auto Item = [this](const char *Name, const char *Caption) {
    QAction *Action = PopupMenu_LayersTree->addAction(QString::fromLatin1(Caption));
    Action->setObjectName(QString::fromLatin1(Name));
    return Action;
  };
  const auto Separator = [this](const char *Name) {
    QAction *Action = PopupMenu_LayersTree->addSeparator();
    Action->setObjectName(QString::fromLatin1(Name));
    return Action;
  };
  MenuItem_NewLayer = Item("MenuItem_NewLayer", "New Layer");
  MenuItem_DeleteLayer = Item("MenuItem_DeleteLayer", "Delete Layer");
  N1 = Separator("N1");
  MenuItem_LockAll = Item("MenuItem_LockAll", "Lock All");
  MenuItem_UnlockAll = Item("MenuItem_UnlockAll", "Unlock All");
  N2 = Separator("N2");
  MenuItem_MakeAllVisibleInEditor = Item("MenuItem_MakeAllVisibleInEditor", "Show All In Editor");
  MenuItem_MakeAllNotVisibleInEditor =
      Item("MenuItem_MakeAllNotVisibleInEditor", "Hide All In Editor");
  N3 = Separator("N3");
  MenuItem_ShowAllInRender = Item("MenuItem_ShowAllInRender", "Show All In Render");
  MenuItem_HideAllInRender = Item("MenuItem_HideAllInRender", "Hide All In Render");

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  auto *Layout = new QVBoxLayout(this);
  Layout->addWidget(VirtualStringTree1, 1);
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Buttons->addWidget(Button);
  Layout->addLayout(Buttons);
  setMinimumSize(LayersDialogMinWidth, LayersDialogMinHeight);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(Header, &QHeaderView::sectionClicked, this, [this](int Column) { HeaderClick(Column); });
  connect(VirtualStringTree1, &QTreeView::doubleClicked, this, [this] { ListDoubleClick(); });
  connect(VirtualStringTree1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &Point) { PopupRequest(Point); });
  // The selection model belongs to the model set above, so this connection must come after
  // setModel.
  connect(VirtualStringTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current) {
            Editor.Focused = Current.isValid() ? Current.row() : -1;
          });
  connect(MenuItem_NewLayer, &QAction::triggered, this, [this] { MenuItem_NewLayerClick(); });
  connect(MenuItem_DeleteLayer, &QAction::triggered, this, [this] { MenuItem_DeleteLayerClick(); });
  connect(MenuItem_LockAll, &QAction::triggered, this, [this] { Editor.SetAllLocked(true); });
  connect(MenuItem_UnlockAll, &QAction::triggered, this, [this] { Editor.SetAllLocked(false); });
  connect(MenuItem_MakeAllVisibleInEditor, &QAction::triggered, this,
          [this] { Editor.SetAllVisibleInEditor(true); });
  connect(MenuItem_MakeAllNotVisibleInEditor, &QAction::triggered, this,
          [this] { Editor.SetAllVisibleInEditor(false); });
  connect(MenuItem_ShowAllInRender, &QAction::triggered, this,
          [this] { Editor.SetAllVisibleInRender(true); });
  connect(MenuItem_HideAllInRender, &QAction::triggered, this,
          [this] { Editor.SetAllVisibleInRender(false); });
  // Set once the model, header and selection exist, because Refresh uses all three.
  Editor.OnChanged = [this] { Refresh(); };

  int Width = LayersDialogDesignWidth;
  int Height = LayersDialogDesignHeight;
  TRVLRegistry Registry;
  // "Use Data" is written by the destructor, so on the very first use the design size and widths
  // stay.
  if (Registry.OpenKey(LayersDialogSection) && Registry.ReadBool("Use Data", false)) {
    Width = Registry.ReadInt("Width", Width);
    Height = Registry.ReadInt("Height", Height);
    // Tells Edit to leave the restored size alone.
    FSizeRestored = true;
    // The width limit is already connected, so a stored width above 600 is cut down here as well.
    for (int Column = 0; Column < TRVLLayersEditor::ColumnCount; ++Column)
      Header->resizeSection(Column, Registry.ReadInt("Column " + std::to_string(Column),
                                                     Header->sectionSize(Column)));
  }
  resize(Width, Height);
  Refresh();
}

TForm_LayersDialog::~TForm_LayersDialog() {
  // The callback holds this window's pointer, so it is removed before the window's parts go away.
  Editor.OnChanged = nullptr;
  TRVLRegistry Registry;
  if (!Registry.OpenKey(LayersDialogSection))
    return;
  Registry.WriteBool("Use Data", true);
  Registry.WriteInt("Width", width());
  Registry.WriteInt("Height", height());
  for (int Column = 0; Column < TRVLLayersEditor::ColumnCount; ++Column)
    Registry.WriteInt("Column " + std::to_string(Column),
                      VirtualStringTree1->header()->sectionSize(Column));
}

// Loads the layers into the editor, then shows its focused row. The editor works on this
// LayersManager until Ok or Cancel ends the session.
void TForm_LayersDialog::Edit(PLayersManager *LayersManager, PLayer *LayerToFocus) {
  Editor.Edit(LayersManager, LayerToFocus);
  ShowFocus();
  // Opened for the first time, the window is as big as its layers and captions need.
  if (!isVisible() && !FSizeRestored)
    FitWindowToList(*this, *VirtualStringTree1);
}

void TForm_LayersDialog::Refresh() {
  // The view's current row follows the editor's focus, not the other way round, while the rows
  // are brought up to date.
  const int Focused = Editor.Focused;
  FModel->Refresh();
  // Updating the rows can move the view's current index, and the currentChanged handler would
  // write that into the editor. The saved value is put back before ShowFocus reads it.
  Editor.Focused = Focused;
  QHeaderView *Header = VirtualStringTree1->header();
  Header->setSortIndicator(Editor.HeaderSortColumn(),
                           Editor.HeaderSortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  ShowFocus();
}

void TForm_LayersDialog::ShowFocus() {
  QItemSelectionModel *Selection = VirtualStringTree1->selectionModel();
  const int Focused = Editor.Focused;
  // A focus outside the rows, such as after the last layer is gone, counts as none.
  if (Focused < 0 || Focused >= FModel->rowCount(QModelIndex())) {
    Selection->clear();
    // Set explicitly, since clearing a selection without a current index emits no signal that
    // would do it.
    Editor.Focused = -1;
    return;
  }
  // Keeps the current column, so the focus stays in the same cell column when the row moves.
  // Without a current index the column is -1, and 0 is used.
  const int Column = std::max(0, VirtualStringTree1->currentIndex().column());
  const QModelIndex Index = FModel->index(Focused, Column);
  // The index names one cell; the Rows flag extends the selection to the whole row.
  Selection->setCurrentIndex(Index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  VirtualStringTree1->scrollTo(Index);
}

void TForm_LayersDialog::HeaderClick(int Column) { Editor.HeaderClick(Column); }

void TForm_LayersDialog::ListDoubleClick() {
  const QModelIndex Current = VirtualStringTree1->currentIndex();
  // A row of -1 tells the editor that no row is current.
  Editor.DoubleClick(Current.isValid() ? Current.row() : -1,
                     Current.isValid() ? Current.column() : 0);
}

// Asks the editor what the menu may offer for the row under the mouse, with -1 for the empty area.
// Returns whether the menu was opened.
bool TForm_LayersDialog::PopupRequest(const QPoint &Point) {
  const QModelIndex Under = VirtualStringTree1->indexAt(Point);
  const TRVLLayersEditor::TPopupState State = Editor.PopupState(Under.isValid() ? Under.row() : -1);
  if (!State.Opens)
    return false;
  MenuItem_NewLayer->setEnabled(State.NewLayer);
  MenuItem_DeleteLayer->setEnabled(State.DeleteLayer);
  for (QAction *Bulk :
       {MenuItem_LockAll, MenuItem_UnlockAll, MenuItem_MakeAllVisibleInEditor,
        MenuItem_MakeAllNotVisibleInEditor, MenuItem_ShowAllInRender, MenuItem_HideAllInRender})
    Bulk->setEnabled(State.BulkEntries);
  // The point is in viewport coordinates, so it is mapped through the viewport; mapping through
  // the view would be off by the header's height.
  PopupMenu_LayersTree->popup(VirtualStringTree1->viewport()->mapToGlobal(Point));
  return true;
}

void TForm_LayersDialog::MenuItem_NewLayerClick() { Editor.NewLayer(); }

void TForm_LayersDialog::MenuItem_DeleteLayerClick() { Editor.DeleteLayer(); }

void TForm_LayersDialog::BitBtn1Click() {
  // A second click, or one after the session has ended, closes the window without applying the
  // layers again.
  if (!FClosed) {
    Editor.Ok();
    FClosed = true;
  }
  done(mrOk);
}

// Uses reject, which Qt also calls for Escape and the title bar's close button, so each of these
// ways cancels the editor's changes.
void TForm_LayersDialog::BitBtn2Click() { reject(); }

void TForm_LayersDialog::reject() {
  if (!FClosed) {
    Editor.Cancel();
    FClosed = true;
  }
  done(mrCancel);
}

void TForm_LayersDialog::BitBtn3Click() {
  if (OnHelpContext)
    OnHelpContext(5900);
}

void TForm_LayersDialog::showEvent(QShowEvent *Event) {
  // Centred on the screen each time it opens; the position is not kept.
  if (const QScreen *Screen = QGuiApplication::primaryScreen()) {
    QRect Frame = frameGeometry();
    // The frame, title bar included, is centred in the area that taskbars leave free.
    Frame.moveCenter(Screen->availableGeometry().center());
    move(Frame.topLeft());
  }
  QDialog::showEvent(Event);
}

// Runs the window through the prompt service, handing it the layer names, one per line, as the
// prompt's text. Edit has to come first, or there are no rows to list.
int TForm_LayersDialog::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = windowTitle().toStdString();
  for (int Row = 0; Row < Editor.RowCount(); ++Row) {
    if (Row > 0)
      Prompt.Text += '\n';
    Prompt.Text += Editor.CellText(Row, 0);
  }
  Prompt.WithCancel = true;
  const int Result = ShowModalWindow(Prompt, this);
  // A service that answers without showing the window leaves OK's or Cancel's work to do here.
  if (!FClosed) {
    if (Result == mrOk)
      Editor.Ok();
    else
      Editor.Cancel();
    FClosed = true;
  }
  // Any result other than mrOk is reported as a cancel, in line with what the editor was told
  // above.
  return Result == mrOk ? mrOk : mrCancel;
}

} // namespace RVL
