/*
 * Drives the spin buttons, and the edit box combined with them, through mouse, key and timer
 * events, and checks values, event counts, geometry and colours. Change counts single steps, while
 * Changed marks the end of a user's action, so a held press gives many of the first and one of the
 * second. The fixtures build a control in a host window and watch its events; tests reset the
 * counters after their setup so that only the action itself is counted. Repeats are driven by
 * calling TimerExpired directly, so no test has to wait for the timer.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace RVL {
namespace {

// Both points lie on the middle column of the 19 pixel wide control, on either side of the
// dividing band at row 12.
const QPoint Upper(9, 5);
const QPoint Lower(9, 19);

// A spin in a shown, active window, with its events counted.
struct TSpinFixture {
  // Host must stay declared before Spin: members are initialised in this order, and the
  // constructor hands Host.Widget() to the new spin.
  THostWindow Host;
  TRVLSpin *Spin;
  TChangeCounter Events;
  TSpinFixture() : Spin(new TRVLSpin(Host.Widget())) {
    Spin->move(10, 10);
    Spin->show();
    Events.Watch(*Spin);
  }
};

// One row of the gesture table. Change and Changed are the event counts expected from the gesture
// alone, and Expected is the value it leaves behind.
struct TSpinGesture {
  const char *Name;
  double Start;
  bool LargeChanges;
  std::function<void(TRVLSpin &)> Gesture;
  double Expected;
  int Change;
  int Changed;
};

TEST(Spin, GesturesStepClampAndReport) {
  // Builds a gesture from a key code. A key click is a press and a release, so a single step
  // yields one Change and, at the release, one Changed.
  const auto Key = [](int Code) {
    return [Code](TRVLSpin &Spin) { QTest::keyClick(&Spin, static_cast<Qt::Key>(Code)); };
  };
  // The spin starts with three decimals, so a plain step is 0.001 and a large one ten times that,
  // 0.01. With large changes off, the right button and Page Up do nothing at all instead of
  // falling back to a small step. A gesture that leaves the value as it was reports neither event.
  const TSpinGesture Cases[] = {
      {"left click on the upper button", 50, true, [](TRVLSpin &S) { Click(S, Upper); }, 50.001, 1,
       1},
      {"left click on the lower button", 50, true, [](TRVLSpin &S) { Click(S, Lower); }, 49.999, 1,
       1},
      {"right click: a large step", 50, true, [](TRVLSpin &S) { Click(S, Upper, Qt::RightButton); },
       50.01, 1, 1},
      {"middle click down: a large step", 50, true,
       [](TRVLSpin &S) { Click(S, Lower, Qt::MiddleButton); }, 49.99, 1, 1},
      {"right click without large changes", 50, false,
       [](TRVLSpin &S) { Click(S, Upper, Qt::RightButton); }, 50, 0, 0},
      {"upper button at the maximum", 100, true, [](TRVLSpin &S) { Click(S, Upper); }, 100, 0, 0},
      {"lower button at the minimum", 0, true, [](TRVLSpin &S) { Click(S, Lower); }, 0, 0, 0},
      {"a step clamped at the maximum", 99.9991, true, [](TRVLSpin &S) { Click(S, Upper); }, 100, 1,
       1},
      {"Up", 50, true, Key(Qt::Key_Up), 50.001, 1, 1},
      {"Down", 50, true, Key(Qt::Key_Down), 49.999, 1, 1},
      {"Page Up", 50, true, Key(Qt::Key_PageUp), 50.01, 1, 1},
      {"Page Down", 50, true, Key(Qt::Key_PageDown), 49.99, 1, 1},
      {"Page Up without large changes", 50, false, Key(Qt::Key_PageUp), 50, 0, 0},
      {"Home sets Max", 50, true, Key(Qt::Key_Home), 100, 1, 1},
      {"End sets Min", 50, true, Key(Qt::Key_End), 0, 1, 1},
      {"Home at the maximum", 100, true, Key(Qt::Key_Home), 100, 0, 0},
      {"two Ups in one run", 50, true,
       [](TRVLSpin &S) {
         QTest::keyPress(&S, Qt::Key_Up);
         // The last argument marks the event as auto-repeat. A repeated press steps again, but a
         // repeated release must not end the run; only the real release below reports Changed. Two
         // steps from 50 give 50.002.
         QKeyEvent Held(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
         QApplication::sendEvent(&S, &Held);
         QKeyEvent Repeat(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
         QApplication::sendEvent(&S, &Repeat);
         QTest::keyRelease(&S, Qt::Key_Up);
       },
       50.002, 2, 1},
      {"a drag out of the control and back in", 50, true,
       [](TRVLSpin &S) {
         // The press itself steps to 50.001. After that each move counts from the previous point,
         // not from the press: row 3 to row -7 is 10 pixels and adds 5, half a unit a pixel in
         // this range of 0 to 100. The sum is 50.001 + 5 - 5 - 5 = 45.001, in four changes.
         Press(S, Upper);
         Move(S, QPoint(9, 3));   // still inside: nothing
         Move(S, QPoint(9, -7));  // out, 10 pixels up: +5
         Move(S, QPoint(9, 3));   // back in, still a drag: -5
         Move(S, QPoint(30, 13)); // out sideways, 10 down: -5
         Release(S, QPoint(30, 13));
       },
       45.001, 4, 1},
      {"a drag back to the start", 50, true,
       [](TRVLSpin &S) {
         // The press steps to 49.999, 21 pixels down take off 10.5, and the way back adds 10.5
         // again. The drag cancels out but the step of the press remains, so there are three
         // changes and one Changed.
         Press(S, Lower);
         Move(S, QPoint(9, 40));
         Move(S, QPoint(9, 19));
         Release(S, QPoint(9, 19));
       },
       49.999, 3, 1},
  };
  for (const TSpinGesture &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new fixture for each row keeps a press or a timer from leaking into the next.
    TSpinFixture F;
    F.Spin->SetMax(100);
    F.Spin->SetLargeChanges(Case.LargeChanges);
    // The range is set first, so that the start value is not clamped by another one, and the
    // events of this setup are cleared before the gesture runs.
    F.Spin->SetValue(Case.Start);
    F.Events.Reset();
    Case.Gesture(*F.Spin);
    EXPECT_DOUBLE_EQ(F.Spin->Value(), Case.Expected);
    EXPECT_EQ(F.Events.Change, Case.Change);
    EXPECT_EQ(F.Events.Changed, Case.Changed);
    // The timer exists only during a press, so a null pointer here shows that the gesture was
    // fully closed.
    EXPECT_EQ(F.Spin->Timer(), nullptr);
    EXPECT_FALSE(F.Spin->Pressed(false) || F.Spin->Pressed(true));
  }
}

TEST(Spin, APressAtAnEndStartsTheTimerButReportsNothing) {
  TSpinFixture F;
  F.Spin->SetValue(100);
  F.Events.Reset();
  Press(*F.Spin, Upper);
  ASSERT_NE(F.Spin->Timer(), nullptr);
  // The timer starts although the value is already at Max and cannot move. The tick sent by hand
  // below must change nothing either, and a release after no change reports no Changed.
  EXPECT_TRUE(F.Spin->Timer()->isActive());
  EXPECT_EQ(F.Spin->Timer()->interval(), 280);
  F.Spin->TimerExpired();
  Release(*F.Spin, Upper);
  EXPECT_EQ(F.Events.Change, 0);
  EXPECT_EQ(F.Events.Changed, 0);
  EXPECT_EQ(F.Spin->Timer(), nullptr);
}

TEST(Spin, AHeldPressRepeatsAndSpeedsUp) {
  TSpinFixture F;
  // Two decimals make the step 0.01, and the value starts at 0, so the press alone gives 0.01.
  F.Spin->SetDecimalPlaces(2);
  Press(*F.Spin, Upper);
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 0.01);
  EXPECT_EQ(F.Spin->Timer()->interval(), 280);
  // 25 ticks of 0.01 lead from 0.01 to 0.26, and the interval has fallen from 280 to 40 by then.
  for (int Tick = 1; Tick <= 25; ++Tick)
    F.Spin->TimerExpired();
  EXPECT_EQ(F.Spin->Timer()->interval(), 40);
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 0.26);
  F.Spin->TimerExpired(); // the 26th: ten times the step
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 0.36);
  // 25 more ticks at 0.1 add 2.5, from 0.36 to 2.86. The 52nd tick then adds a whole 1.
  for (int Tick = 27; Tick <= 51; ++Tick)
    F.Spin->TimerExpired();
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 2.86);
  F.Spin->TimerExpired(); // the 52nd: a hundred times
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 3.86);
  // One change from the press and 52 from the ticks. Changed has to wait for the release, however
  // long the button is held.
  EXPECT_EQ(F.Events.Change, 53);
  EXPECT_EQ(F.Events.Changed, 0);
  Release(*F.Spin, Upper);
  EXPECT_EQ(F.Events.Changed, 1);
  // The next press starts slow again.
  Press(*F.Spin, Lower);
  F.Spin->TimerExpired();
  // The press takes 3.86 to 3.85 and the tick to 3.84. Had the speed of the last press been kept,
  // the tick would have taken off 1.
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 3.84);
  Release(*F.Spin, Lower);
}

TEST(Spin, TheRepeatStopsAtTheEnd) {
  TSpinFixture F;
  F.Spin->SetValue(99.998);
  Press(*F.Spin, Upper);
  // The press reaches 99.999, the first tick 100, and the second finds no room left. The timer is
  // then stopped but not yet removed, which is why it can still be asked whether it is active.
  F.Spin->TimerExpired();
  F.Spin->TimerExpired();
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 100);
  EXPECT_FALSE(F.Spin->Timer()->isActive());
  Release(*F.Spin, Upper);
}

TEST(Spin, AReleaseThatNeverComesEndsThePress) {
  TSpinFixture F;
  Press(*F.Spin, Upper);
  ASSERT_NE(F.Spin->Timer(), nullptr);
  // Losing the focus must do the work of a release: drop the timer, let the button up and report
  // the one step as a finished change.
  LoseFocusToPopup(*F.Spin);
  EXPECT_EQ(F.Spin->Timer(), nullptr);
  EXPECT_FALSE(F.Spin->Pressed(false));
  EXPECT_EQ(F.Events.Changed, 1);
  // Keys work again: the press no longer holds the capture.
  QTest::keyClick(F.Spin, Qt::Key_Up);
  // 0.001 from the interrupted press and 0.001 from the key.
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 0.002);
  // Hiding the spin ends a press too.
  Press(*F.Spin, Lower);
  F.Spin->hide();
  EXPECT_EQ(F.Spin->Timer(), nullptr);
}

TEST(Spin, AQuickSecondPressStepsOnceNotTwice) {
  TSpinFixture F;
  // What Qt delivers for a quick double click.
  Click(*F.Spin, Upper);
  Press(*F.Spin, Upper);
  // The double-click event arrives on top of the second press. If it stepped as well, the value
  // would be 0.003 instead of 0.002. Each of the two releases reports its own Changed.
  SendMouse(*F.Spin, QEvent::MouseButtonDblClick, Upper, Qt::LeftButton, Qt::LeftButton);
  Release(*F.Spin, Upper);
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 0.002);
  EXPECT_EQ(F.Events.Change, 2);
  EXPECT_EQ(F.Events.Changed, 2);
}

TEST(Spin, KeepsItsSizeAndRefusesNumbersThatAreNotFinite) {
  TSpinFixture F;
  EXPECT_EQ(F.Spin->size(), QSize(19, 25));
  F.Spin->resize(40, 60);
  F.Spin->setGeometry(0, 0, 5, 5);
  EXPECT_EQ(F.Spin->size(), QSize(19, 25));
  F.Spin->SetValue(3);
  F.Events.Reset();
  for (const double Bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    F.Spin->SetValue(Bad);
    F.Spin->SetMax(Bad);
    // For infinity this passes minus infinity, which is below Max, so the rule that Min must stay
    // below Max would not stop it. The check for finite numbers has to.
    F.Spin->SetMin(-Bad);
  }
  EXPECT_DOUBLE_EQ(F.Spin->Value(), 3);
  EXPECT_EQ(F.Spin->Max(), 100);
  EXPECT_EQ(F.Spin->Min(), 0);
  EXPECT_EQ(F.Events.Change, 0);
}

TEST(Spin, RangeAndDecimalRules) {
  TRVLSpin Spin;
  TChangeCounter Events;
  Events.Watch(Spin);
  Spin.SetValue(80);
  Spin.SetMin(200); // not below Max: ignored
  EXPECT_EQ(Spin.Min(), 0);
  Spin.SetMax(50); // pulls the value in
  EXPECT_DOUBLE_EQ(Spin.Value(), 50);
  // One change from setting 80 and one from the clamp to 50. The ignored SetMin adds none.
  EXPECT_EQ(Events.Change, 2);
  Spin.SetValue(1.23456);
  EXPECT_DOUBLE_EQ(Spin.Value(), 1.235);
  // The number of decimals is held between 0 and 10. Going down to 0 also rounds the value already
  // stored, from 1.235 to 1.
  Spin.SetDecimalPlaces(12);
  EXPECT_EQ(Spin.DecimalPlaces(), 10);
  Spin.SetDecimalPlaces(-3);
  EXPECT_EQ(Spin.Pattern(), "0");
  EXPECT_DOUBLE_EQ(Spin.Value(), 1);
  // While loading nothing is reported.
  Events.Reset();
  Spin.SetLoading(true);
  Spin.SetValue(7);
  Spin.Loaded();
  EXPECT_EQ(Events.Change, 0);
}

// The arrows' colours at their seeds, as the screen shows them.
TEST(Spin, ArrowColoursAtRestPressedAtAnEndAndDisabled) {
  TSpinFixture F;
  F.Spin->SetValue(50);
  // A button that does nothing shows its arrow whole, in grey.
  const QColor Greyed(128, 128, 128);
  // Takes a new picture on every call, so each comparison sees the state at that moment. The pair
  // is the upper arrow, then the lower one.
  const auto Arrows = [&F] {
    const QImage Picture = F.Spin->grab().toImage();
    return std::make_pair(Picture.pixelColor(9, 7), Picture.pixelColor(9, 17));
  };
  const QColor Navy(0, 0, 128), Blue(0, 0, 255);
  EXPECT_EQ(Arrows(), std::make_pair(Navy, Navy));
  Press(*F.Spin, Upper);
  EXPECT_EQ(Arrows(), std::make_pair(Blue, Navy));
  Release(*F.Spin, Upper);
  Press(*F.Spin, Lower);
  EXPECT_EQ(Arrows(), std::make_pair(Navy, Blue));
  Release(*F.Spin, Lower);
  F.Spin->SetValue(100);
  EXPECT_EQ(Arrows(), std::make_pair(Greyed, Navy));
  F.Spin->SetValue(0);
  EXPECT_EQ(Arrows(), std::make_pair(Navy, Greyed));
  // The value is still 0, so the lower button can do nothing, yet without the automatic disabling
  // its arrow gets the normal colour back.
  F.Spin->SetAutoDisable(false);
  EXPECT_EQ(Arrows(), std::make_pair(Navy, Navy));
  F.Spin->SetColorOff(Qt::darkGreen);
  EXPECT_EQ(Arrows(), std::make_pair(QColor(Qt::darkGreen), QColor(Qt::darkGreen)));
  // A disabled control is grey even with the automatic disabling off and a colour of its own set.
  F.Spin->SetEnabled(false);
  EXPECT_EQ(Arrows(), std::make_pair(Greyed, Greyed));
  EXPECT_FALSE(F.Spin->isEnabled());
  // The outline and the band between the buttons.
  const QImage Picture = F.Spin->grab().toImage();
  EXPECT_EQ(Picture.pixelColor(9, 0), QColor(Qt::black));
  EXPECT_EQ(Picture.pixelColor(9, 12), QColor(Qt::black));
  EXPECT_EQ(Picture.pixelColor(9, 24), QColor(Qt::black));
}

// The spin edit.

struct TSpinEditFixture {
  // Events watches the composite and not its parts, so the counts show what the composite passes
  // on. Spin() and Box() reach the parts to send input to them and read them back.
  THostWindow Host;
  TRVLSpinEdit *Edit;
  TChangeCounter Events;
  TSpinEditFixture() : Edit(new TRVLSpinEdit(Host.Widget())) {
    Edit->move(10, 10);
    Edit->show();
    Events.Watch(*Edit);
  }
  TRVLSpin &Spin() { return *Edit->SpinPart(); }
  TRVLNumEdit &Box() { return *Edit->EditPart(); }
};

TEST(SpinEdit, PartsAndSize) {
  TSpinEditFixture F;
  // The spin starts at column 49 and overlaps the last column of the 50 wide box, so the width is
  // 49 + 19 = 68. The height is 2 + 21 = 23.
  EXPECT_EQ(F.Edit->size(), QSize(68, 23));
  EXPECT_EQ(F.Box().geometry(), QRect(0, 2, 50, 21));
  // The buttons are as high as the box: they reach neither above nor below its row.
  EXPECT_EQ(F.Spin().geometry(), QRect(49, 2, 19, 21));
  EXPECT_EQ(F.Box().objectName(), "Edit");
  EXPECT_EQ(F.Spin().objectName(), "Spin");
  EXPECT_EQ(F.Spin().focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(F.Box().text(), "0");
  EXPECT_EQ(F.Edit->GetMax(), 1);
  EXPECT_EQ(F.Edit->GetMin(), 0);
  EXPECT_EQ(F.Edit->GetDecimalPlaces(), 0);
  EXPECT_EQ(F.Edit->GetEditDecimalPlaces(), 0);
  EXPECT_EQ(F.Events.Change, 0);
}

TEST(SpinEdit, AClickStepsBothPartsAndReportsOnce) {
  TSpinEditFixture F;
  // With no decimals the step is 1, which goes from 0 straight to the default Max of 1. Both parts
  // change, but the composite must report the step once.
  Click(F.Spin(), Upper);
  EXPECT_EQ(F.Edit->GetValue(), 1);
  EXPECT_EQ(F.Box().text(), "1");
  EXPECT_EQ(F.Spin().Value(), 1);
  EXPECT_EQ(F.Events.Change, 1);
  EXPECT_EQ(F.Events.Changed, 1);
  // At Max the second click changes nothing.
  Click(F.Spin(), Upper);
  EXPECT_EQ(F.Events.Change, 1);
  EXPECT_EQ(F.Events.Changed, 1);
}

TEST(SpinEdit, ACommitAndAProgrammaticValue) {
  TSpinEditFixture F;
  // With the default Max of 1 the results 3 and 4 below would be out of range.
  F.Edit->SetMax(10);
  F.Events.Reset();
  std::vector<std::string> Order;
  F.Edit->OnChange = [&](QObject *Sender) {
    EXPECT_EQ(Sender, F.Edit);
    Order.push_back("Change");
  };
  F.Edit->OnChanged = [&](QObject *Sender) {
    EXPECT_EQ(Sender, F.Edit);
    Order.push_back("Changed");
  };
  // The box works out the sum when Return commits it. Both events name the composite as sender,
  // not the box, and Change comes before Changed.
  F.Box().setText("2+1");
  QTest::keyClick(&F.Box(), Qt::Key_Return);
  EXPECT_EQ(Order, (std::vector<std::string>{"Change", "Changed"}));
  EXPECT_EQ(F.Spin().Value(), 3);
  EXPECT_EQ(F.Edit->GetValue(), 3);
  Order.clear();
  F.Edit->SetValue(4);
  // Setting the same value again still reports Change, and a value set by the program never counts
  // as a finished user action, so no Changed follows.
  F.Edit->SetValue(4);
  EXPECT_EQ(Order, (std::vector<std::string>{"Change", "Change"}));
  EXPECT_EQ(F.Box().text(), "4");
  EXPECT_EQ(F.Spin().Value(), 4);
  // Numbers that are not finite change nothing and fire nothing.
  Order.clear();
  F.Edit->SetValue(std::numeric_limits<double>::quiet_NaN());
  F.Edit->SetValue(-std::numeric_limits<double>::infinity());
  EXPECT_TRUE(Order.empty());
  EXPECT_EQ(F.Edit->GetValue(), 4);
  // While loading, nothing is reported.
  F.Edit->SetLoading(true);
  F.Edit->SetValue(5);
  F.Edit->Loaded();
  EXPECT_TRUE(Order.empty());
}

TEST(SpinEdit, TheSpinStepsByItsOwnDecimals) {
  TSpinEditFixture F;
  F.Edit->SetMax(10);
  // The box now shows two decimals while the spin still works with none. A step up from 1.25
  // therefore lands on the whole number 2, not on 2.25.
  F.Edit->SetEditDecimalPlaces(2);
  F.Edit->SetValue(1.25);
  EXPECT_EQ(F.Box().text(), "1.25");
  Click(F.Spin(), Upper);
  EXPECT_EQ(F.Box().text(), "2.0");
  EXPECT_EQ(F.Edit->GetValue(), 2);
}

TEST(SpinEdit, LayoutFollowsTheEditWidth) {
  TSpinEditFixture F;
  F.Edit->SetEditWidth(80);
  // The one-column overlap is kept: the spin goes to 80 - 1 = 79 and the width becomes 79 + 19 =
  // 98. A negative width is refused and the last good one stays.
  EXPECT_EQ(F.Spin().x(), 79);
  EXPECT_EQ(F.Edit->size(), QSize(98, 23));
  F.Edit->SetEditWidth(-1);
  EXPECT_EQ(F.Edit->GetEditWidth(), 80);
  EXPECT_EQ(F.Spin().x(), 79);
  // The composite keeps its parts' size.
  F.Edit->resize(200, 60);
  EXPECT_EQ(F.Edit->size(), QSize(98, 23));
}

TEST(SpinEdit, ColoursFontAndEnabled) {
  TSpinEditFixture F;
  F.Edit->SetColor(0, Qt::yellow);
  F.Edit->SetColor(1, Qt::red);
  F.Edit->SetColor(2, Qt::green);
  // There is no colour 7. Writing it is ignored, and reading it returns colour 0, which must still
  // be yellow.
  F.Edit->SetColor(7, Qt::cyan);
  EXPECT_EQ(F.Edit->GetColor(0), QColor(Qt::yellow));
  EXPECT_EQ(F.Edit->GetColor(1), QColor(Qt::red));
  EXPECT_EQ(F.Edit->GetColor(2), QColor(Qt::green));
  EXPECT_EQ(F.Edit->GetColor(7), QColor(Qt::yellow));
  EXPECT_EQ(F.Box().palette().color(QPalette::Base), QColor(Qt::yellow));
  QFont Font = F.Edit->GetFont();
  Font.setPointSize(15);
  F.Edit->SetFont(Font);
  EXPECT_EQ(F.Box().font().pointSize(), 15);
  F.Edit->SetEnabled(false);
  EXPECT_FALSE(F.Edit->isEnabled());
  EXPECT_FALSE(F.Box().isEnabled());
  EXPECT_FALSE(F.Spin().Enabled());
  F.Edit->SetEnabled(true);
  EXPECT_TRUE(F.Spin().isEnabled());
}

// A spin edit that lets go of a part, as it does while it is destroyed.
class TPartlessSpinEdit : public TRVLSpinEdit {
public:
  // Clears only the pointer. The part itself lives on, so a test has to fetch it beforehand if it
  // still needs it.
  void ForgetEdit() { Edit = nullptr; }
  void ForgetSpin() { Spin = nullptr; }
};

void ExpectPrecondition(const std::function<void()> &Call, const std::string &Condition,
                        const std::string &Unit) {
  try {
    Call();
    ADD_FAILURE() << "no check failed";
  } catch (const EAssertionFailed &Failure) {
    // Compares the message only up to the line number, so moving code within the unit does not
    // break the tests. A call that throws nothing is a failure too.
    const std::string Start =
        "Precondition Check Failed: '" + Condition + "'. File: " + Unit + ". Line: ";
    EXPECT_EQ(Failure.Message().substr(0, Start.size()), Start) << Failure.Message();
  }
}

TEST(SpinEdit, AMissingPartFailsTheCheck) {
  {
    TPartlessSpinEdit Edit;
    TRVLNumEdit *Part = Edit.EditPart();
    Edit.ForgetEdit();
    ExpectPrecondition([&] { Edit.GetValue(); }, "Edit != NULL", "RVLSpinEdit");
    ExpectPrecondition([&] { Edit.SetMax(3); }, "Edit != NULL", "RVLSpinEdit");
    ExpectPrecondition([&] { Edit.GetFont(); }, "Edit != NULL", "RVLSpinEdit");
    ExpectPrecondition([&] { Edit.SetEditDecimalPlaces(1); }, "Edit != NULL", "RVLSpinEdit");
    // The part is still alive here. Without its handler it can no longer report to a composite
    // that has lost its pointer while that composite is destroyed at the end of the block.
    Part->OnChanged = nullptr;
  }
  {
    TPartlessSpinEdit Edit;
    TRVLSpin *Part = Edit.SpinPart();
    Edit.ForgetSpin();
    ExpectPrecondition([&] { Edit.SetValue(1); }, "Spin != NULL", "RVLSpinEdit");
    ExpectPrecondition([&] { Edit.GetMin(); }, "Spin != NULL", "RVLSpinEdit");
    ExpectPrecondition([&] { Edit.GetDecimalPlaces(); }, "Spin != NULL", "RVLSpinEdit");
    Part->OnChange = nullptr;
    Part->OnChanged = nullptr;
  }
}

} // namespace
} // namespace RVL
