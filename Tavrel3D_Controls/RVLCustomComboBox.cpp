/*
 * Filters the user's choices through the owner's callbacks and shows a drawn hint beside the open
 * list. Qt's activated signal leads to SelectionEnded, which replaces a refused item and then
 * reports a change; its highlighted signal leads through ItemHighlighted to DoOnDrawHint.
 * FLastAccepted holds the item to fall back to, and FLastNotified the one that a change is
 * measured from. FDroppedDown and FClosedMove tell these handlers whether the list is open and
 * whether a key or the wheel is moving the choice in the closed list.
 */
#include "Tavrel3D_Controls/RVLCustomComboBox.h"

#include "Tavrel3D_Controls/RVLComboBoxHintWindow.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

namespace RVL {

namespace {

// Draws the items of the open list: refused ones greyed, with their image when they have one.
class TItemDelegate : public QStyledItemDelegate {
public:
  explicit TItemDelegate(TRVLCustomComboBox *Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}

protected:
  void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    const int Row = Index.row();
    if (FCombo->OnGetEnabledItem && !FCombo->IsItemEnabled(Row)) {
      Option->state &= ~QStyle::State_Enabled;
      const QColor Grey = Option->palette.color(QPalette::Disabled, QPalette::Text);
      Option->palette.setColor(QPalette::Text, Grey);
      // The highlighted text is greyed too, or a refused item would look enabled under the
      // selection bar.
      Option->palette.setColor(QPalette::HighlightedText, Grey);
    }
    const int Image = FCombo->ImageIndexOf(Row);
    if (Image >= 0) {
      Option->icon = FCombo->ImageList().at(Image);
      Option->decorationSize = FCombo->ImageSize();
      Option->features |= QStyleOptionViewItem::HasDecoration;
    }
  }

private:
  TRVLCustomComboBox *FCombo;
};

} // namespace

TRVLCustomComboBox::TRVLCustomComboBox(QWidget *Parent)
    : QComboBox(Parent), FImageSize(16, 16), FLastAccepted(-1), FHintHeld(-1), FHintWindow(nullptr),
      FHintWidth(120), FHintHeight(48), FLastNotified(-1), FDroppedDown(false), FClosedMove(false) {
  setMaxVisibleItems(8);
  setItemDelegate(new TItemDelegate(this));
  // activated comes from the user's choices and not from setCurrentIndex, so the corrections made
  // in SelectionEnded do not call it again.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { SelectionEnded(); });
  connect(this, qOverload<int>(&QComboBox::highlighted), this,
          [this](int Index) { ItemHighlighted(Index); });
  // The combo box chooses its first item itself when items arrive: that choice stands as accepted
  // and notified, so choosing it again is no change.
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
    if (FLastAccepted < 0 && FLastNotified < 0 && currentIndex() >= 0) {
      FLastAccepted = currentIndex();
      FLastNotified = currentIndex();
    }
  });
}

TRVLCustomComboBox::~TRVLCustomComboBox() = default;

bool TRVLCustomComboBox::IsItemEnabled(int Index) const {
  bool Enabled = true;
  if (OnGetEnabledItem)
    OnGetEnabledItem(const_cast<TRVLCustomComboBox *>(this), Index, Enabled);
  // An item counts as enabled when there is no callback or the callback leaves the flag alone.
  return Enabled;
}

int TRVLCustomComboBox::ImageIndexOf(int Index) const {
  if (FImages.isEmpty() || !OnGetImageIndex || Index < 0)
    return -1;
  int Image = -1;
  OnGetImageIndex(const_cast<TRVLCustomComboBox *>(this), Index, Image);
  // An index outside the list becomes -1, so callers may use any result from 0 up with FImages.at
  // directly.
  return Image >= 0 && Image < FImages.size() ? Image : -1;
}

void TRVLCustomComboBox::SetImageList(const QList<QIcon> &Images, const QSize &ImageSize) {
  FImages = Images;
  FImageSize = ImageSize;
  update();
}

void TRVLCustomComboBox::Select(int Index) {
  // A refused item leaves both the selection and FLastAccepted as they were.
  if (OnGetEnabledItem && Index >= 0 && Index < count() && !IsItemEnabled(Index))
    return;
  setCurrentIndex(Index);
  // Read back because an index out of range leaves nothing selected, which is -1. FLastNotified is
  // left alone so that SelectionEnded can still see the change.
  FLastAccepted = currentIndex();
}

void TRVLCustomComboBox::SetItemIndex(int Index) {
  Select(Index);
  // A later move onto this item is a change again, and a move back to it none.
  FLastNotified = FLastAccepted;
}

void TRVLCustomComboBox::SetDropDownCount(int Count) { setMaxVisibleItems(Count); }

void TRVLCustomComboBox::Changed() {
  if (OnChanged)
    OnChanged(this);
}

void TRVLCustomComboBox::SelectionEnded() {
  const int Current = currentIndex();
  if (OnGetEnabledItem && Current >= 0 && !IsItemEnabled(Current)) {
    if (!FClosedMove) {
      // With item 1 accepted and notified, picking refused item 3 returns to 1 and reports
      // nothing.
      Select(FLastAccepted);
    } else {
      // Moved without opening the list: go on in the direction of the move.
      int Found = -1;
      // The side on which the refused item lies gives the direction. From accepted 1 onto refused
      // 2 with 3 enabled, the choice goes on to 3 and is reported once; with no enabled item
      // further on, it returns to 1.
      if (FLastAccepted < Current) {
        for (int i = Current + 1; i < count() && Found < 0; ++i)
          if (IsItemEnabled(i))
            Found = i;
      } else {
        for (int i = Current - 1; i >= 0 && Found < 0; --i)
          if (IsItemEnabled(i))
            Found = i;
      }
      Select(Found >= 0 ? Found : FLastAccepted);
    }
    // The list may still show the refused item as chosen.
    if (currentIndex() != FLastAccepted)
      setCurrentIndex(FLastAccepted);
  }
  // Both fields are written before the call, so a handler that calls SetItemIndex has the last
  // word.
  if (currentIndex() != FLastNotified) {
    FLastAccepted = currentIndex();
    FLastNotified = currentIndex();
    Changed();
  }
}

void TRVLCustomComboBox::keyPressEvent(QKeyEvent *Event) {
  const Qt::KeyboardModifiers Held =
      Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int Key = Event->key();
  // Modifier keys are told by key code as well, because AltGr is not in the mask above and must
  // not open the list either.
  const bool ModifierKey =
      Key == Qt::Key_Shift || Key == Qt::Key_Control || Key == Qt::Key_Alt || Key == Qt::Key_AltGr;
  if (!FDroppedDown && !Held && !ModifierKey) {
    showPopup();
    Event->accept();
    return;
  }
  // The flag holds just for the base call, during which SelectionEnded may run and must skip
  // refused items instead of falling back.
  FClosedMove = !FDroppedDown;
  QComboBox::keyPressEvent(Event);
  FClosedMove = false;
}

void TRVLCustomComboBox::wheelEvent(QWheelEvent *Event) {
  FClosedMove = !FDroppedDown;
  QComboBox::wheelEvent(Event);
  FClosedMove = false;
}

void TRVLCustomComboBox::showPopup() {
  // Called before any index is read, so the owner may still fill or change the items here.
  if (OnDropDown)
    OnDropDown(this);
  // Set before the base call, since highlights may arrive while the list opens; FHintHeld then
  // keeps the chosen item from showing a hint.
  FDroppedDown = true;
  // The item chosen when the list opens gets no hint until the focus has moved once.
  FHintHeld = currentIndex();
  QComboBox::showPopup();
  FHintHeld = currentIndex();
  // A choice made in the list is compared with the item that was current when it opened.
  FLastNotified = currentIndex();
  PrepareFormHint();
}

void TRVLCustomComboBox::hidePopup() {
  if (FHintWindow != nullptr) {
    FHintWindow->hide();
    delete FHintWindow;
    FHintWindow = nullptr;
  }
  // Cleared before the base call, so highlights that arrive during closing create no new hint, and
  // OnCloseUp finds the list reported as closed.
  FDroppedDown = false;
  QComboBox::hidePopup();
  if (OnCloseUp)
    OnCloseUp(this);
}

void TRVLCustomComboBox::PrepareFormHint() {
  if (FHintWindow != nullptr)
    return;
  FHintWindow = new TRVLComboBoxHintWindow(this);
  // Two pixels more each way for the frame: 120 x 48 gives a 122 x 50 window. A changed hint size
  // takes effect when the next window is created.
  FHintWindow->SetInitialSize(FHintWidth + 2, FHintHeight + 2);
}

void TRVLCustomComboBox::ReleaseHint() {
  if (FHintWindow == nullptr)
    return;
  FHintWindow->hide();
  FHintWindow->deleteLater();
  // Forgotten at once although deletion waits for the event loop, so PrepareFormHint can make a
  // new window for the next item.
  FHintWindow = nullptr;
}

void TRVLCustomComboBox::ItemHighlighted(int Index) {
  if (!FDroppedDown || Index < 0 || Index == FHintHeld)
    return;
  // Once the focus has moved, the item chosen at opening gets its hint like the others.
  FHintHeld = -1;
  const QModelIndex Item = model()->index(Index, modelColumn(), rootModelIndex());
  DoOnDrawHint(view()->visualRect(Item), Index);
}

void TRVLCustomComboBox::DoOnDrawHint(const QRect &ItemRect, int Index) {
  if (!FDroppedDown || !OnDrawHint)
    return;
  QWidget *List = view()->window();
  const int ItemHeight = ItemRect.height();
  // The item must lie wholly within the rows shown. With 8 rows of 16 pixels, a top of 112 passes
  // (128 >= 128) and 120 does not.
  const bool Visible = ItemRect.top() >= 0 && ItemHeight * std::min(count(), DropDownCount()) >=
                                                  ItemRect.top() + ItemRect.height();
  if (!Visible) {
    ReleaseHint();
    return;
  }
  PrepareFormHint();
  bool ShowHint = true;
  {
    // The block ends the painter before the window is shown or released. A reused window still
    // holds the previous item's picture.
    QPainter Canvas(FHintWindow->Canvas());
    OnDrawHint(this, &Canvas, Index, ShowHint);
  }
  if (!ShowHint) {
    ReleaseHint();
    return;
  }
  const QRect ListRect = List->geometry();
  const QScreen *Screen = List->screen();
  const QRect ScreenRect = Screen != nullptr ? Screen->geometry() : QRect(0, 0, 0, 0);
  const int ListRight = ListRect.x() + ListRect.width();
  const int HintWidth = FHintWindow->width();
  // The hint goes right of the list if it fits, else left. On a screen 1920 wide starting at 0, a
  // 122-wide hint for a list ending at 300 goes to 301; for one from 1700 to 1900 it goes to 1577.
  const int Left = HintWidth + ListRight + 1 < ScreenRect.x() + ScreenRect.width()
                       ? ListRight + 1
                       : ListRect.x() - HintWidth - 1;
  const int ItemTop = view()->viewport()->mapTo(List, ItemRect.topLeft()).y();
  // Centres the hint on the item: list top 200, item top 33, item height 16 and hint height 50
  // give 200 + 33 + 8 - 25 = 216.
  const int Top = ListRect.y() + ItemTop + ItemHeight / 2 - FHintWindow->height() / 2;
  FHintWindow->ActivateHint(QRect(Left, Top, 0, 0), QString());
}

void TRVLCustomComboBox::paintEvent(QPaintEvent *) {
  // As the combo box paints itself, with the chosen item's image from the owner.
  QStylePainter Painter(this);
  Painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox Option;
  initStyleOption(&Option);
  const int Image = ImageIndexOf(currentIndex());
  // Without an image from the owner, the option keeps the icon that initStyleOption gave it.
  if (Image >= 0) {
    Option.currentIcon = FImages.at(Image);
    Option.iconSize = FImageSize;
  }
  Painter.drawComplexControl(QStyle::CC_ComboBox, Option);
  Painter.drawControl(QStyle::CE_ComboBoxLabel, Option);
}

} // namespace RVL
