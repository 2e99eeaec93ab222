/*
 * Shows a collection as a two-column grid of thumbnails, where the cell at Row and Column stands
 * for element 2 * Row + Column. Edit, Reload and relevant change notifications lead to
 * LoadCollection, which fits the rows and refreshes the focused element. Focus moves arrive
 * through the table's currentChanged signal, are undone if refused, and otherwise fill the large
 * preview. The render buttons send a request whose callbacks move the focus, repaint and update
 * the buttons. ThumbnailBitmap is a scratch picture shared by the grid and the preview, so it must
 * be used before the next decode.
 */
#include "RVLPreviewableCollectionDialogForm.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Custom_Dialogs/RVLRenderRequestInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributeCollection.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cstring>

// Resources of a static library are registered by name, outside any namespace.
static void InitPreviewableCollectionResources() { Q_INIT_RESOURCE(RVLMaterialDialogs); }

namespace RVL {

namespace {

constexpr int CollectionRowHeight = 120;
constexpr int CollectionPictureWidth = 120;
constexpr int CollectionPictureHeight = 90;
// Twice the grid picture in both directions, so the preview scales into a 120 x 90 cell picture
// without distortion.
constexpr int CollectionPreviewWidth = 240;
constexpr int CollectionPreviewHeight = 180;
// The buttons' column (wide enough for "Render All Not Rendered"), and where the preview starts
// at the least: right of it.
constexpr int ButtonWidth = 158;
constexpr int PreviewLeft = ButtonWidth + 10;

// The resources are registered before the picture is read from them; if it can't be loaded, a
// plain blue picture takes its place. Either way the result is 240 x 180 in BGR888, which lets
// ShowInPreview copy it byte for byte.
QImage CollectionPlaceholder() {
  InitPreviewableCollectionResources();
  QImage Picture(QStringLiteral(":/materialdialogs/NotRendered.png"));
  if (Picture.isNull()) {
    Picture = QImage(CollectionPreviewWidth, CollectionPreviewHeight, QImage::Format_BGR888);
    Picture.fill(QColor(40, 80, 200));
  }
  return Picture.convertToFormat(QImage::Format_BGR888)
      .scaled(CollectionPreviewWidth, CollectionPreviewHeight);
}

} // namespace

// The grid's rows: two cells a row; the empty cell after an odd count is neither enabled nor
// selectable, so neither a click nor the keyboard can focus it.
class TRVLThumbsModel : public QAbstractTableModel {
public:
  explicit TRVLThumbsModel(TRVLPreviewableCollectionDialogForm &AForm) : Form(AForm) {}

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override {
    // Cells have no children, so rows are reported just for the invalid root index.
    return Parent.isValid() ? 0 : Rows;
  }
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override {
    return Parent.isValid() ? 0 : 2;
  }
  // No role has data here, since the delegate has the form paint straight from the collection.
  QVariant data(const QModelIndex &, int) const override { return QVariant(); }
  Qt::ItemFlags flags(const QModelIndex &Index) const override {
    // With 5 elements there are 3 rows, and the cell at row 2, column 1 gives 2 * 2 + 1 = 5, which
    // is not below 5, so it gets no flags.
    if (!Index.isValid() || Form.Collection == nullptr ||
        2 * Index.row() + Index.column() >= Form.Collection->Count())
      return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }
  // Adds or removes rows at the end, so that the focused cell stays where it is.
  void SetRows(int Count) {
    if (Count > Rows) {
      // Qt takes an inclusive range: growing from 3 rows to 5 inserts rows 3 to 4. Rows must
      // change between the begin and end calls, or the view and the model disagree.
      beginInsertRows(QModelIndex(), Rows, Count - 1);
      Rows = Count;
      endInsertRows();
    } else if (Count < Rows) {
      // Shrinking from 5 rows to 3 removes rows 3 to 4, again as an inclusive range.
      beginRemoveRows(QModelIndex(), Count, Rows - 1);
      Rows = Count;
      endRemoveRows();
    }
  }

  TRVLPreviewableCollectionDialogForm &Form;
  // The row count last announced to the view; it can lag behind the collection until
  // LoadCollection runs.
  int Rows = 0;
};

namespace {

// Every cell is painted by the form; the view draws no focus rectangle and no selection.
class TRVLThumbsDelegate : public QStyledItemDelegate {
public:
  TRVLThumbsDelegate(TRVLPreviewableCollectionDialogForm &AForm, QObject *Parent)
      : QStyledItemDelegate(Parent), Form(AForm) {}
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    Form.VirtualDrawTree_ThumbsDrawNode(*Painter, Option.rect, Index.row(), Index.column());
  }
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
    return QSize(188, CollectionRowHeight);
  }
  TRVLPreviewableCollectionDialogForm &Form;
};

} // namespace

TRVLThumbnailPreview::TRVLThumbnailPreview(QWidget *Parent) : QWidget(Parent) {}

TRVLThumbnailPreview::~TRVLThumbnailPreview() = default;

void TRVLThumbnailPreview::paintEvent(QPaintEvent *) {
  QPainter Canvas(this);
  Canvas.drawImage(rect(), Picture);
}

TRVLPreviewableCollectionDialogForm::TRVLPreviewableCollectionDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 520);
  FModel = new TRVLThumbsModel(*this);
  VirtualDrawTree_Thumbs = new QTableView(this);
  VirtualDrawTree_Thumbs->setObjectName("VirtualDrawTree_Thumbs");
  VirtualDrawTree_Thumbs->setModel(FModel);
  // setModel does not take ownership, so the view is made the parent and deletes the model with
  // itself.
  FModel->setParent(VirtualDrawTree_Thumbs);
  VirtualDrawTree_Thumbs->setItemDelegate(new TRVLThumbsDelegate(*this, VirtualDrawTree_Thumbs));
  VirtualDrawTree_Thumbs->horizontalHeader()->hide();
  VirtualDrawTree_Thumbs->verticalHeader()->hide();
  VirtualDrawTree_Thumbs->verticalHeader()->setMinimumSectionSize(CollectionRowHeight);
  VirtualDrawTree_Thumbs->verticalHeader()->setDefaultSectionSize(CollectionRowHeight);
  // The cell layout counts on this height: 8 pixels above the picture, 90 for it, a gap of 5 and
  // 16 for the caption use 119 of the 120.
  VirtualDrawTree_Thumbs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  VirtualDrawTree_Thumbs->horizontalHeader()->setDefaultSectionSize(188);
  VirtualDrawTree_Thumbs->setShowGrid(true);
  VirtualDrawTree_Thumbs->setGridStyle(Qt::SolidLine);
  // The current index alone marks the focused element; painting, buttons and requests all read it,
  // so no selection is kept beside it.
  VirtualDrawTree_Thumbs->setSelectionMode(QAbstractItemView::NoSelection);
  VirtualDrawTree_Thumbs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VirtualDrawTree_Thumbs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  VirtualDrawTree_Thumbs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VirtualDrawTree_Thumbs->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The viewport is watched rather than the table, because the frame and the scroll bar take part
  // of the table's width.
  VirtualDrawTree_Thumbs->viewport()->installEventFilter(this);
  QPalette Lines = VirtualDrawTree_Thumbs->palette();
  Lines.setColor(QPalette::Mid, Lines.color(QPalette::WindowText));
  VirtualDrawTree_Thumbs->setPalette(Lines);

  const auto Button = [this](const char *Name, const char *Caption) {
    auto *Made = new QPushButton(QString::fromLatin1(Caption), this);
    Made->setObjectName(QString::fromLatin1(Name));
    // No collection is set yet; LoadCollection enables the buttons that apply.
    Made->setEnabled(false);
    return Made;
  };
  SpeedButton_EditSelected = Button("SpeedButton_EditSelected", "Edit Selected");
  SpeedButton_RenderSelected = Button("SpeedButton_RenderSelected", "Render Selected");
  SpeedButton_RenderAll = Button("SpeedButton_RenderAll", "Render All Not Rendered");
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Image_Preview = new TRVLThumbnailPreview(this);
  Image_Preview->setObjectName("Image_Preview");
  Image_Preview->hide();
  Label_Name = new QLabel(this);
  Label_Name->setObjectName("Label_Name");
  Label_Name->setAlignment(Qt::AlignCenter);
  Label_Name->hide();

  PlaceholderBitmap = CollectionPlaceholder();
  ThumbnailBitmap = PlaceholderBitmap.copy();
  // A deep copy gives the preview its own pixels from the start. A shared QImage would detach at
  // the first write and so move its pixels to another address.
  Image_Preview->Picture = PlaceholderBitmap.copy();

  // currentChanged is emitted after the focus has moved, so a refused move is undone by setting
  // the old index again.
  connect(VirtualDrawTree_Thumbs->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &Previous) {
            // Undoing a move emits currentChanged once more; without this flag the way back would
            // be handled as a new move.
            if (FRevertingFocus)
              return;
            const bool Allowed = VirtualDrawTree_ThumbsFocusChanging(
                Previous.isValid() ? Previous.row() : -1, Previous.column(),
                Current.isValid() ? Current.row() : -1, Current.column());
            // An unchanged cell is reported as not allowed too, but then there is nothing to undo.
            if (!Allowed && Current != Previous) {
              FRevertingFocus = true;
              VirtualDrawTree_Thumbs->setCurrentIndex(Previous);
              FRevertingFocus = false;
              return;
            }
            VirtualDrawTree_ThumbsFocusChanged(Current);
          });
  connect(VirtualDrawTree_Thumbs, &QTableView::doubleClicked, this,
          [this] { RequestTargetSelection(); });
  connect(SpeedButton_EditSelected, &QPushButton::clicked, this,
          [this] { RequestTargetSelection(); });
  connect(SpeedButton_RenderSelected, &QPushButton::clicked, this,
          [this] { SpeedButton_RenderSelectedClick(SpeedButton_RenderSelected); });
  connect(SpeedButton_RenderAll, &QPushButton::clicked, this,
          [this] { SpeedButton_RenderSelectedClick(SpeedButton_RenderAll); });
  // Lays out the controls once before any real resize; the null event skips the base's handler.
  resizeEvent(nullptr);
}

TRVLPreviewableCollectionDialogForm::~TRVLPreviewableCollectionDialogForm() { FormDestroy(); }

void TRVLPreviewableCollectionDialogForm::FormDestroy() {
  ThumbnailBitmap = QImage();
  PlaceholderBitmap = QImage();
}

void TRVLPreviewableCollectionDialogForm::resizeEvent(QResizeEvent *Event) {
  // The title strip keeps the form's top (the base's resize places it); the thumbnails start
  // below it.
  if (Event != nullptr)
    TRVLCustomOpticalDialogForm::resizeEvent(Event);
  // QRect::bottom() is the last line inside the strip, so one more gives the first free line.
  const int Strip = TitleStrip() != nullptr ? TitleStrip()->geometry().bottom() + 1 : 0;
  const int Bottom = CollectionPreviewHeight + 40;
  VirtualDrawTree_Thumbs->setGeometry(0, Strip, width(), std::max(0, height() - Bottom - Strip));
  // In a form lower than the strip plus 220 pixels the grid shrinks to nothing, and the buttons
  // and preview stay below the strip instead of sliding over it.
  const int Top = std::max(Strip, height() - Bottom) + 8;
  SpeedButton_EditSelected->setGeometry(4, Top, ButtonWidth, 26);
  SpeedButton_RenderSelected->setGeometry(4, Top + 32, ButtonWidth, 26);
  SpeedButton_RenderAll->setGeometry(4, Top + 64, ButtonWidth, 26);
  // The preview keeps its proportions and shrinks to the room beside the buttons where the form
  // is narrower than both (its designed width): its picture is drawn to its size.
  const int PreviewWidth =
      std::clamp(width() - PreviewLeft - 8, CollectionPreviewWidth / 2, CollectionPreviewWidth);
  // At a form width of 392 the preview is 392 - 168 - 8 = 216 wide and 216 * 180 / 240 = 162 high.
  // Wide forms stop at 240 x 180 and narrow ones at 120 x 90.
  const int PreviewHeight = PreviewWidth * CollectionPreviewHeight / CollectionPreviewWidth;
  // The preview hugs the right edge, at 600 - 240 - 8 = 352 in a form 600 wide; in a very narrow
  // form it runs past the edge rather than over the buttons.
  const int Left = std::max(PreviewLeft, width() - PreviewWidth - 8);
  Bevel1->setGeometry(Left - 2, Top - 2, PreviewWidth + 4, PreviewHeight + 4);
  Image_Preview->setGeometry(Left, Top, PreviewWidth, PreviewHeight);
  Label_Name->setGeometry(Left, Top + PreviewHeight + 6, PreviewWidth, 18);
}

// The resize is merely observed: the event still goes on to the base's filter, which decides
// whether it is consumed.
bool TRVLPreviewableCollectionDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == VirtualDrawTree_Thumbs->viewport() && Event->type() == QEvent::Resize)
    VirtualDrawTree_ThumbsResize();
  return TRVLCustomOpticalDialogForm::eventFilter(Watched, Event);
}

// Tells just that a buffer exists, not that it decodes, so callers that want the picture also test
// DecodeThumbnail. Element must not be null.
bool TRVLPreviewableCollectionDialogForm::Rendered(POptical *Element) {
  PThumbnail *Thumbnail = Element->Interface().Thumbnail();
  return Thumbnail != nullptr && Thumbnail->Buffer() != nullptr;
}

// Not the plain opposite of Rendered: an element without a thumbnail object is neither, and so
// does not enable Render All.
bool TRVLPreviewableCollectionDialogForm::NotRendered(POptical *Element) {
  if (!Element->Interface().CanPreview())
    return false;
  PThumbnail *Thumbnail = Element->Interface().Thumbnail();
  return Thumbnail != nullptr && Thumbnail->Buffer() == nullptr;
}

// Rounds up, so 5 elements take 2 + 1 = 3 rows and an empty collection takes none. Collection must
// be set.
int TRVLPreviewableCollectionDialogForm::ExpectedRowCount() const {
  return Collection->Count() / 2 + Collection->Count() % 2;
}

// The picture's size is read from the compressed data before any pixels are decoded. After a false
// result ThumbnailBitmap may still hold another element's picture, so callers must draw the
// placeholder instead.
bool TRVLPreviewableCollectionDialogForm::DecodeThumbnail(POptical *Element) {
  PThumbnail *Thumbnail = Element->Interface().Thumbnail();
  if (Thumbnail == nullptr || Thumbnail->Buffer() == nullptr)
    return false;
  int Width = 0, Height = 0;
  if (!PThumbnailCompressor::PictureSize(
          reinterpret_cast<const std::uint8_t *>(Thumbnail->Buffer()), Thumbnail->BufferSize(),
          Width, Height))
    return false;
  // Thumbnails of equal size reuse the same bitmap, which spares an allocation for each painted
  // cell.
  if (ThumbnailBitmap.width() != Width || ThumbnailBitmap.height() != Height)
    ThumbnailBitmap = QImage(Width, Height, QImage::Format_BGR888);
  // A QImage whose memory could not be allocated is null, and the test keeps the decoder from
  // writing into it.
  return !ThumbnailBitmap.isNull() && CopyThumbnailBufferToImage(Thumbnail, ThumbnailBitmap);
}

void TRVLPreviewableCollectionDialogForm::ShowInPreview(const QImage &From) {
  QImage &Into = Image_Preview->Picture;
  // With equal size, format and line length both buffers have the same layout and one memcpy is
  // enough. Anything else goes through the painter, which scales and converts.
  if (From.size() == Into.size() && From.format() == Into.format() &&
      From.bytesPerLine() == Into.bytesPerLine()) {
    std::memcpy(Into.bits(), From.constBits(), static_cast<std::size_t>(Into.sizeInBytes()));
    return;
  }
  QPainter Canvas(&Into);
  Canvas.drawImage(Into.rect(), From);
}

void TRVLPreviewableCollectionDialogForm::Edit(PPersistent *Target) {
  // The former collection is replaced before the check, so a target of another class leaves none
  // behind.
  Collection = dynamic_cast<PAttributeCollection *>(Target);
  RVL_CHECK_TEXT(Collection != nullptr, "Collection != NULL");
  LoadCollection();
}

void TRVLPreviewableCollectionDialogForm::Reload() {
  RVL_CHECK_TEXT(Collection != nullptr, "Collection != NULL");
  LoadCollection();
}

void TRVLPreviewableCollectionDialogForm::LoadCollection() {
  if (Collection == nullptr)
    return;
  // Rows are fitted before the focus is read, because removing the focused row makes the view move
  // its current index.
  FModel->SetRows(ExpectedRowCount());
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  if (Focused.isValid() && Focused.column() >= 0) {
    // Setting the index that is already current emits no signal, so an element still in place is
    // refreshed by a direct call. If 6 elements become 5 while row 2, column 1 is focused, index 5
    // is gone and the focus goes to element 4 in column 0.
    if (2 * Focused.row() + Focused.column() < Collection->Count())
      VirtualDrawTree_ThumbsFocusChanged(Focused);
    else
      VirtualDrawTree_Thumbs->setCurrentIndex(FModel->index(Focused.row(), 0));
  }
  VirtualDrawTree_Thumbs->viewport()->update();
  SetButtonsStatus();
  // Sets the pair of flags that DoOnChangeNotification compares; once the collection's own flag is
  // cleared they differ and the next notification reloads.
  Collection->Interface().SetEvaluated(true);
  CollectionLoaded = true;
}

void TRVLPreviewableCollectionDialogForm::DoOnChangeNotification(ChangeTypes) {
  RVL_CHECK_TEXT(Collection != nullptr, "Collection != NULL");
  // The row count alone can miss a change: going from 5 to 6 elements keeps 3 rows, and then the
  // Evaluated flag has to tell.
  if (Collection->Interface().Evaluated() == CollectionLoaded && FModel->Rows == ExpectedRowCount())
    return;
  LoadCollection();
}

void TRVLPreviewableCollectionDialogForm::VirtualDrawTree_ThumbsResize() {
  // An odd width leaves one pixel uncovered at the right: 375 gives two columns of 187.
  const int Half = VirtualDrawTree_Thumbs->viewport()->width() / 2;
  VirtualDrawTree_Thumbs->setColumnWidth(0, Half);
  VirtualDrawTree_Thumbs->setColumnWidth(1, Half);
}

void TRVLPreviewableCollectionDialogForm::VirtualDrawTree_ThumbsDrawNode(QPainter &Canvas,
                                                                         const QRect &Rect, int Row,
                                                                         int Column) {
  if (Collection == nullptr)
    return;
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  const bool IsFocused = Focused.isValid() && Focused.row() == Row && Focused.column() == Column;
  const bool GridFocused = VirtualDrawTree_Thumbs->hasFocus();
  const QPalette &Colours = palette();
  // The focused cell stays marked while the keyboard is elsewhere, such as on a button, but in the
  // darkened inactive highlight.
  const QColor Background =
      !IsFocused    ? Colours.color(QPalette::Base)
      : GridFocused ? Colours.color(QPalette::Active, QPalette::Highlight)
                    : Colours.color(QPalette::Inactive, QPalette::Highlight).darker(110);
  Canvas.fillRect(Rect, Background);
  // Centres the picture across the cell: in a width of 188 it starts (188 - 120) / 2 = 34 pixels
  // in.
  const QRect Picture(Rect.left() + (Rect.width() - CollectionPictureWidth) / 2, Rect.top() + 8,
                      CollectionPictureWidth, CollectionPictureHeight);
  const int Index = 2 * Row + Column;
  RVL_CHECK_TEXT(Index <= Collection->Count(), "index <= Collection->Count()");
  // The blank cell after an odd count gets its background and nothing more; reading the element
  // would run past the end.
  if (Index == Collection->Count())
    return;
  POptical *MyOptical = (*Collection)[Index];
  // The focused cell is drawn from the preview's picture, so a render in progress shows in the
  // grid as well.
  if (IsFocused)
    Canvas.drawImage(Picture, Image_Preview->Picture);
  else {
    RVL_CHECK_TEXT(MyOptical->Interface().CanPreview() == true,
                   "MyOptical->Interface().CanPreview() == true");
    // A stored picture that does not decode falls back to the placeholder. The shared bitmap is
    // drawn at once, before another cell overwrites it.
    Canvas.drawImage(Picture, Rendered(MyOptical) && DecodeThumbnail(MyOptical)
                                  ? ThumbnailBitmap
                                  : PlaceholderBitmap);
  }
  const QColor Text = !IsFocused    ? Colours.color(QPalette::Text)
                      : GridFocused ? Colours.color(QPalette::Active, QPalette::HighlightedText)
                                    : Colours.color(QPalette::Inactive, QPalette::HighlightedText);
  Canvas.setPen(Text);
  Canvas.drawText(QRect(Rect.left(), Picture.bottom() + 1 + 5, Rect.width(), 16),
                  Qt::AlignHCenter | Qt::AlignTop,
                  QString::fromStdString(MyOptical->Interface().Caption()));
}

bool TRVLPreviewableCollectionDialogForm::VirtualDrawTree_ThumbsFocusChanging(int OldRow,
                                                                              int OldColumn,
                                                                              int NewRow,
                                                                              int NewColumn) {
  bool Allowed = !(NewRow == OldRow && NewColumn == OldColumn);
  // Losing the focus altogether names no element, so it is settled before an index is computed.
  if (NewRow < 0 || NewColumn < 0)
    return Allowed;
  RVL_CHECK_TEXT(Collection != nullptr, "Collection != NULL");
  const int Index = 2 * NewRow + NewColumn;
  RVL_CHECK_TEXT(Index <= Collection->Count(), "index <= Collection->Count()");
  // The blank cell after an odd count can't take the focus: with 5 elements, row 2 and column 1
  // give index 5.
  if (Index == Collection->Count())
    Allowed = false;
  return Allowed;
}

// Besides the signal handler, LoadCollection and DoOnFailureNotifycation call this directly to
// refresh an element whose cell has not changed.
void TRVLPreviewableCollectionDialogForm::VirtualDrawTree_ThumbsFocusChanged(
    const QModelIndex &Node) {
  // Render All is left as it is, since it depends on the collection and not on the focus.
  if (!Node.isValid()) {
    Image_Preview->hide();
    SpeedButton_EditSelected->setEnabled(false);
    SpeedButton_RenderSelected->setEnabled(false);
    Label_Name->hide();
    return;
  }
  if (Collection == nullptr)
    return;
  VirtualDrawTree_Thumbs->scrollTo(Node, QAbstractItemView::EnsureVisible);
  const int Index = 2 * Node.row() + Node.column();
  RVL_CHECK_TEXT(Index < Collection->Count(), "index < Collection->Count()");
  POptical *MyOptical = (*Collection)[Index];
  RVL_CHECK_TEXT(MyOptical->Interface().CanPreview() == true,
                 "MyOptical->Interface().CanPreview() == true");
  const bool IsRendered = Rendered(MyOptical);
  ShowInPreview(IsRendered && DecodeThumbnail(MyOptical) ? ThumbnailBitmap : PlaceholderBitmap);
  // isHidden reports the widget's own state, so a preview in a form that is not on screen yet does
  // not count as hidden.
  if (Image_Preview->isHidden())
    Image_Preview->show();
  else
    Image_Preview->update();
  SpeedButton_EditSelected->setEnabled(true);
  SpeedButton_RenderSelected->setEnabled(!IsRendered);
  Label_Name->setText(QString::fromStdString(MyOptical->Interface().Caption()));
  Label_Name->show();
}

void TRVLPreviewableCollectionDialogForm::SetButtonsStatus() {
  if (Collection == nullptr) {
    SpeedButton_RenderAll->setEnabled(false);
    SpeedButton_RenderSelected->setEnabled(false);
    SpeedButton_EditSelected->setEnabled(false);
    return;
  }
  // Stops at the first element that lacks its picture; an empty collection gives false.
  const auto SomeNotRendered = [this] {
    for (int i = 0; i < Collection->Count(); ++i)
      if (NotRendered((*Collection)[i]))
        return true;
    return false;
  };
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  if (!Focused.isValid() || Focused.column() < 0) {
    SpeedButton_RenderSelected->setEnabled(false);
    SpeedButton_EditSelected->setEnabled(false);
    SpeedButton_RenderAll->setEnabled(SomeNotRendered());
    return;
  }
  const int Index = 2 * Focused.row() + Focused.column();
  RVL_CHECK_TEXT(Index < Collection->Count(), "index < c");
  POptical *MyOptical = (*Collection)[Index];
  RVL_CHECK_TEXT(MyOptical != nullptr, "MyOptical != NULL");
  SpeedButton_RenderSelected->setEnabled(NotRendered(MyOptical));
  SpeedButton_EditSelected->setEnabled(true);
  // A focused element that can be rendered already answers for the whole collection, which saves
  // the search.
  SpeedButton_RenderAll->setEnabled(SpeedButton_RenderSelected->isEnabled() || SomeNotRendered());
}

// Serves both the Edit Selected button and a double click in the grid; without a focused cell it
// does nothing.
void TRVLPreviewableCollectionDialogForm::RequestTargetSelection() {
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  if (Collection == nullptr || !Focused.isValid() || Focused.column() < 0)
    return;
  const int Index = 2 * Focused.row() + Focused.column();
  RVL_CHECK_TEXT(Index < Collection->Count(), "index < Collection->Count()");
  RequestOpticalSelection((*Collection)[Index]);
}

void TRVLPreviewableCollectionDialogForm::SpeedButton_RenderSelectedClick(QObject *Sender) {
  if (Collection == nullptr)
    return;
  PRenderRequestInfo Request;
  if (Sender == SpeedButton_RenderSelected) {
    const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
    // The button is disabled whenever the focus is lost, so a click without a focused cell is
    // treated as a failed check rather than ignored.
    RVL_CHECK_TEXT(Focused.isValid(), "VirtualDrawTree_Thumbs->FocusedNode != NULL");
    RVL_CHECK_TEXT(Focused.column() >= 0, "VirtualDrawTree_Thumbs->FocusedColumn >= 0");
    const int Index = 2 * Focused.row() + Focused.column();
    RVL_CHECK_TEXT(Index < Collection->Count(), "index < Collection->Count()");
    Request.RenderAll = false;
    Request.Optical = (*Collection)[Index];
  } else if (Sender == SpeedButton_RenderAll) {
    Request.RenderAll = true;
    Request.Optical = Collection;
  } else
    RVL_CHECK_TEXT(false, "false");
  // The callbacks capture this, so the form must outlive any render that still reports through
  // them.
  Request.OnConclusionNotification = [this](QObject *S) { DoOnConclusionNotification(S); };
  Request.OnFailureNotification = [this](QObject *S, int Code) {
    DoOnFailureNotifycation(S, Code);
  };
  Request.OnRenderProgress = [this](QObject *S) { DoOnRenderProgress(S); };
  Request.OnBeforeRenderThumbnail = [this](QObject *S, int Index, bool &Cancel) {
    DoBeforeRenderThumbnail(S, Index, Cancel);
  };
  Request.OnAfterRenderThumbnail = [this](QObject *S, int Index, bool &Cancel) {
    DoAfterRenderThumbnail(S, Index, Cancel);
  };
  // This is the address of the preview's own member, so Picture must stay in place while the
  // request runs.
  Request.Bitmap = &Image_Preview->Picture;
  RequestRender(Request);
}

void TRVLPreviewableCollectionDialogForm::DoBeforeRenderThumbnail(QObject *, int Index, bool &) {
  // Clears the previous element's picture, so the new render does not start on top of it.
  ShowInPreview(PlaceholderBitmap);
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  // A negative index names no element; the focused cell is then taken as the one being rendered
  // and just scrolled into view.
  if (Index < 0) {
    RVL_CHECK_TEXT(Focused.isValid(), "VirtualDrawTree_Thumbs->FocusedNode != NULL");
    VirtualDrawTree_Thumbs->scrollTo(Focused, QAbstractItemView::EnsureVisible);
    return;
  }
  RVL_CHECK_TEXT(FModel->Rows > 0, "MyNode != NULL");
  RVL_CHECK_TEXT(Index < Collection->Count(), "Index < Collection->Count()");
  // Reverses 2 * Row + Column: index 7 is row 3, column 1.
  const int Row = Index / 2;
  RVL_CHECK_TEXT(Row < FModel->Rows, "MyNode != NULL");
  const int Column = Index % 2;
  // Moving the focus runs the focus handler, which scrolls by itself; on the cell already focused
  // no signal would come, so the scrolling is done here.
  if (!Focused.isValid() || Row != Focused.row() || Column != Focused.column())
    VirtualDrawTree_Thumbs->setCurrentIndex(FModel->index(Row, Column));
  else
    VirtualDrawTree_Thumbs->scrollTo(Focused, QAbstractItemView::EnsureVisible);
}

void TRVLPreviewableCollectionDialogForm::DoOnRenderProgress(QObject *) {
  if (Collection == nullptr)
    return;
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  if (!Focused.isValid())
    return;
  // Covers both cells of the focused row, as the focused one is painted from the picture being
  // rendered.
  const QRect Row =
      VirtualDrawTree_Thumbs->visualRect(FModel->index(Focused.row(), 0))
          .united(VirtualDrawTree_Thumbs->visualRect(FModel->index(Focused.row(), 1)));
  // repaint draws immediately, whereas update would wait for the event loop, which a render on
  // this thread can hold up.
  VirtualDrawTree_Thumbs->viewport()->repaint(Row);
  Image_Preview->repaint();
}

// Nothing is done per thumbnail; the buttons catch up in DoOnConclusionNotification.
void TRVLPreviewableCollectionDialogForm::DoAfterRenderThumbnail(QObject *, int, bool &) {}

void TRVLPreviewableCollectionDialogForm::DoOnConclusionNotification(QObject *) {
  SetButtonsStatus();
}

void TRVLPreviewableCollectionDialogForm::DoOnFailureNotifycation(QObject *, int) {
  const QModelIndex Focused = VirtualDrawTree_Thumbs->currentIndex();
  // Loads the focused element again, so that a partly rendered preview gives way to the stored
  // thumbnail or the placeholder.
  if (Focused.isValid())
    VirtualDrawTree_ThumbsFocusChanged(Focused);
}

} // namespace RVL
