/*
 * Runs a line edit that keeps the last committed text in FCaption and compares the shown text with
 * it. Enter and focus leaving for another control both go through Commit, which reports a
 * difference through OnChanged, while focus arriving takes the shown text as the new baseline.
 * Each resize places the child button again and renews the text margin that keeps text clear of
 * it.
 */
#include "Tavrel3D_Controls/RVLButtonEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace RVL {

namespace {

constexpr int ButtonWidth = 21;
constexpr int ButtonHeight = 17;
// The edit's frame around its client area, and the border line of the minimum height.
constexpr int FrameWidth = 2;
constexpr int BorderHeight = 1;

// Focus that moves between controls, not a window activation or a popup menu.
bool MovesBetweenControls(const QFocusEvent *Event) {
  return Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason;
}

} // namespace

TRVLButtonEdit::TRVLButtonEdit(QWidget *Parent)
    : QLineEdit(Parent), FButton(new QToolButton(this)), FButtonNumGlyphs(1),
      FButtonLayout(blGlyphLeft), FButtonMargin(-1) {
  FButton->setObjectName(QStringLiteral("Button"));
  FButton->resize(ButtonWidth, ButtonHeight);
  FButton->setCursor(Qt::ArrowCursor);
  // A click leaves the focus in the edit, so typed text is still uncommitted when OnButtonClick
  // runs.
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FButton->show();
  connect(FButton, &QToolButton::clicked, this, [this] {
    if (OnButtonClick)
      OnButtonClick(FButton);
  });
  setMinimumHeight(GetMinHeight());
  SetEditRect();
}

TRVLButtonEdit::~TRVLButtonEdit() = default;

void TRVLButtonEdit::SetCaption(const QString &Caption) {
  FCaption = Caption;
  setText(Caption);
}

bool TRVLButtonEdit::ButtonEnabled() const { return FButton->isEnabled(); }
void TRVLButtonEdit::SetButtonEnabled(bool Enabled) { FButton->setEnabled(Enabled); }
QIcon TRVLButtonEdit::ButtonGlyph() const { return FButton->icon(); }
void TRVLButtonEdit::SetButtonGlyph(const QIcon &Glyph) { FButton->setIcon(Glyph); }

void TRVLButtonEdit::SetButtonLayout(TButtonLayout Layout) { FButtonLayout = Layout; }

int TRVLButtonEdit::GetMinHeight() const {
  const int System = QFontMetrics(QApplication::font()).height();
  const int Own = QFontMetrics(font()).height();
  // With Own 15 and System 20 this is 15 + 15 / 4 + 4 + 1 = 23, the quarter being cut to 3.
  return Own + std::min(System, Own) / 4 + 4 * BorderHeight + 1;
}

void TRVLButtonEdit::Commit() {
  if (text() == FCaption)
    return;
  // Stored before the call, so the handler reads the new Caption() and leaving the box after Enter
  // reports nothing twice.
  FCaption = text();
  if (OnChanged)
    OnChanged(this);
}

void TRVLButtonEdit::keyPressEvent(QKeyEvent *Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    Commit();
    selectAll();
    // Enter ends here and does not travel on to the parent dialog.
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

void TRVLButtonEdit::focusInEvent(QFocusEvent *Event) {
  // Coming back from another window or the context menu keeps the old baseline; otherwise text
  // typed before would count as committed and its OnChanged would be lost.
  if (MovesBetweenControls(Event))
    FCaption = text();
  QLineEdit::focusInEvent(Event);
}

void TRVLButtonEdit::focusOutEvent(QFocusEvent *Event) {
  if (MovesBetweenControls(Event))
    Commit();
  QLineEdit::focusOutEvent(Event);
}

void TRVLButtonEdit::resizeEvent(QResizeEvent *Event) {
  QLineEdit::resizeEvent(Event);
  PlaceButton();
  SetEditRect();
}

void TRVLButtonEdit::changeEvent(QEvent *Event) {
  QLineEdit::changeEvent(Event);
  if (Event->type() == QEvent::FontChange)
    setMinimumHeight(GetMinHeight());
}

// At width 100 the button covers x 76 to 96, leaving one clear pixel and two of frame.
void TRVLButtonEdit::PlaceButton() {
  // Inside the frame at the right end, one pixel clear of it, the edit's height less five.
  FButton->setGeometry(width() - ButtonWidth - 5 + FrameWidth, FrameWidth, ButtonWidth,
                       std::max(0, height() - 5));
}

void TRVLButtonEdit::SetEditRect() {
  // Text stops two pixels short of the button.
  setTextMargins(0, 0, ButtonWidth + 2, 0);
}

} // namespace RVL
