/*
 * Places windows on the screen, finds the window that should own a dialog, and routes focus, wheel
 * and tool button changes through Qt. The functions work on the widgets passed in or on what
 * QApplication reports as active or under the cursor. The only state kept between calls is the
 * replaceable source of wheel lines, which the wheel handler asks anew on each call.
 */
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

namespace RVL {

QWidget *GetTopParentForm() {
  QWidget *Form = QApplication::activeWindow();
  RVL_CHECK_TEXT(Form != nullptr, "ActiveForm != NULL");
  // Each round climbs one window: a dialog opened from a dialog of the main window reaches the
  // main window after two.
  while (Form->parentWidget() != nullptr)
    Form = Form->parentWidget()->window();
  return Form;
}

void HandlePendingInputs(QWidget *Form) {
  QWidget *Active = QApplication::activeWindow();
  if (Active == nullptr || Active == Form)
    return;
  // An ordinary focus loss (not a window or popup switch), on which edit boxes commit.
  if (QWidget *Focused = Active->focusWidget())
    Focused->clearFocus();
}

QRect AdjustBoundsRect(const QRect &Bounds, const QRect &WorkArea) {
  QRect R = Bounds;
  // The left edge is tested after the right so that it wins when both cannot fit: with a work area
  // of x 0 to 99, bounds of 50 to 199 first move to -50 to 99, then to 0 to 149.
  if (R.right() > WorkArea.right())
    R.moveRight(WorkArea.right());
  if (R.left() < WorkArea.left())
    R.moveLeft(WorkArea.left());
  if (R.bottom() > WorkArea.bottom())
    R.moveBottom(WorkArea.bottom());
  if (R.top() < WorkArea.top())
    R.moveTop(WorkArea.top());
  return R;
}

void AdjustBoundsRect(QWidget *AForm) {
  if (AForm == nullptr)
    FailPrecondition("AForm != NULL", __FILE__, __LINE__);
  QScreen *Screen = AForm->screen();
  if (Screen == nullptr)
    return;
  // The frame includes the title bar and borders, and move() positions that same frame, so its
  // corner needs no correction.
  const QRect Frame = AForm->frameGeometry();
  const QRect Placed = AdjustBoundsRect(Frame, Screen->availableGeometry());
  if (Placed != Frame)
    AForm->move(Placed.topLeft());
}

namespace {

TWheelScrollLinesSource WheelScrollLinesSource = nullptr;

// The vertical scroll bar through which a control scrolls, or null.
QScrollBar *VerticalScrollBar(QWidget *Control) {
  if (auto *Bar = qobject_cast<QScrollBar *>(Control))
    return Bar->orientation() == Qt::Vertical ? Bar : nullptr;
  if (auto *Area = qobject_cast<QAbstractScrollArea *>(Control))
    return Area->verticalScrollBar();
  return nullptr;
}

} // namespace

void SetWheelScrollLinesSource(TWheelScrollLinesSource Source) { WheelScrollLinesSource = Source; }

bool HandleMouseWheel(QWidget *, Qt::KeyboardModifiers, int WheelDelta, const QPoint &) {
  const int Lines = WheelScrollLinesSource != nullptr ? WheelScrollLinesSource()
                                                      : QApplication::wheelScrollLines();
  if (Lines == 0)
    return true;
  bool Scrolled = false;
  for (QWidget *Control = QApplication::widgetAt(QCursor::pos()); Control != nullptr && !Scrolled;
       Control = Control->parentWidget()) {
    QScrollBar *Bar = VerticalScrollBar(Control);
    if (Bar == nullptr || Bar->pageStep() == 0 || Bar->maximum() <= Bar->minimum())
      continue;
    const bool Up = WheelDelta > 0;
    // A bar already at its end in this direction is passed over, so the wheel goes on to an outer
    // control; a delta of 0 scrolls nothing.
    if (Up ? Bar->value() > Bar->minimum() : (WheelDelta < 0 && Bar->value() < Bar->maximum())) {
      for (int i = 0; i < Lines; ++i)
        Bar->triggerAction(Up ? QAbstractSlider::SliderSingleStepSub
                              : QAbstractSlider::SliderSingleStepAdd);
      // Moves nothing, but emits actionTriggered once more after the last step.
      Bar->triggerAction(QAbstractSlider::SliderNoAction);
      Scrolled = true;
    }
  }
  return Scrolled;
}

void SetToolButtonAction(QToolButton *Button, QAction *Action) {
  if (QAction *Old = Button->defaultAction(); Old != nullptr && Old != Action)
    Button->removeAction(Old);
  Button->setDefaultAction(Action);
}

} // namespace RVL
