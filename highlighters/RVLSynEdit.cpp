/*
 * Supplies the editor behaviour that depends on options, read from dynamic properties at the
 * moment of each key press or drag, so a changed property takes effect at once without a signal. A
 * Tab key press asks for a column taken from the text above and falls back to the base class when
 * there is none. Dragging the scroll bar builds its hint text from the current view. A free
 * function measures how much larger an editor would have to be to show its script.
 */
#include "highlighters/RVLSynEdit.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace RVL {

TRVLSynEdit::TRVLSynEdit(QWidget *Parent) : QsciScintilla(Parent) {
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this] { ScrollBarDragged(); });
}

TRVLSynEdit::~TRVLSynEdit() = default;

// Only the nearest non-blank line decides: if it has no later word, the search ends with -1
// instead of climbing further. With "foo  bar" above, column 0 gives 5, and column 5 gives -1.
int TRVLSynEdit::SmartTabColumn(int Line, int Column) const {
  const auto IsBlank = [](QChar C) { return C == QLatin1Char(' ') || C == QLatin1Char('\t'); };
  for (int Above = Line - 1; Above >= 0; --Above) {
    QString Text = text(Above);
    while (!Text.isEmpty() &&
           (Text.endsWith(QLatin1Char('\n')) || Text.endsWith(QLatin1Char('\r'))))
      Text.chop(1);
    if (Text.trimmed().isEmpty())
      continue;
    // Columns count a tab as one, as the caret's index does.
    for (int I = Column + 1; I < Text.size(); ++I)
      if (!IsBlank(Text[I]) && IsBlank(Text[I - 1]))
        return I;
    return -1;
  }
  return -1;
}

QString TRVLSynEdit::ScrollHintText() const {
  // Scintilla counts lines from 0, the hint from 1. With 10 as the first visible line and 40 lines
  // on screen, the hint names 11 and 50.
  const int Top = firstVisibleLine() + 1;
  if (property("FloatingScrollHint").toBool()) {
    const int Bottom = Top + static_cast<int>(SendScintilla(SCI_LINESONSCREEN)) - 1;
    return QStringLiteral("Top Line: %1\nBottom Line: %2").arg(Top).arg(Bottom);
  }
  return QStringLiteral("Top Line: %1").arg(Top);
}

void TRVLSynEdit::keyPressEvent(QKeyEvent *Event) {
  if (Event->key() == Qt::Key_Tab && Event->modifiers() == Qt::NoModifier &&
      property("SmartTabs").toBool() && !hasSelectedText() && !isReadOnly()) {
    int Line = 0, Index = 0;
    getCursorPosition(&Line, &Index);
    const int Target = SmartTabColumn(Line, Index);
    // The -1 for no word fails this test too, since Index is never negative, and the key then
    // takes its usual course.
    if (Target > Index) {
      insert(QString(Target - Index, QLatin1Char(' ')));
      // Inserting at the caret does not carry it along, so it is moved past the new blanks here.
      setCursorPosition(Line, Target);
      Event->accept();
      return;
    }
  }
  QsciScintilla::keyPressEvent(Event);
}

void TRVLSynEdit::ScrollBarDragged() {
  if (!property("ShowScrollHint").toBool())
    return;
  QScrollBar *Bar = verticalScrollBar();
  QPoint At = Bar->mapToGlobal(QPoint(0, 0));
  if (property("FloatingScrollHint").toBool()) {
    // Beside the thumb: its share of the bar's length.
    const int Range = Bar->maximum() - Bar->minimum();
    // With a range of 400, a slider 100 past the minimum and a bar 600 high, the hint moves down
    // 150. A bar with nothing to scroll has range 0 and must not reach the division.
    const int Share =
        Range > 0 ? (Bar->sliderPosition() - Bar->minimum()) * Bar->height() / Range : 0;
    At.ry() += Share;
  }
  At.rx() -= 120;
  QToolTip::showText(At, ScrollHintText(), this);
}

QSize ScriptRoomMissing(const QsciScintilla &Editor) {
  int Longest = 0;
  for (int Line = 0; Line < Editor.lines(); ++Line)
    Longest = std::max(Longest, Editor.lineLength(Line));
  const int Lines = std::min(Editor.lines(), 200);
  const QFontMetrics Metrics(Editor.font());
  const int Bar = Editor.verticalScrollBar()->sizeHint().width();
  const int WantedWidth = Longest * Metrics.horizontalAdvance(QLatin1Char('M')) + Bar + 8 +
                          Editor.marginWidth(0) + Editor.marginWidth(1);
  // The horizontal scroll bar, where the editor keeps one, takes its height off the lines.
  const bool HorizontalBar =
      const_cast<QsciScintilla &>(Editor).SendScintilla(QsciScintillaBase::SCI_GETHSCROLLBAR) != 0;
  const int WantedHeight = Lines * Editor.textHeight(0) + 2 * Editor.frameWidth() + 4 +
                           (HorizontalBar ? Editor.horizontalScrollBar()->sizeHint().height() : 0);
  // Each direction is clamped on its own, so spare width never offsets missing height.
  return QSize(std::max(0, WantedWidth - Editor.width()),
               std::max(0, WantedHeight - Editor.height()));
}

} // namespace RVL
