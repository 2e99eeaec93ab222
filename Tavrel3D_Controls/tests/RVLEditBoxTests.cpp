/*
 * Drives the Tavrel3D number and string edit boxes with key clicks, focus changes and setters, and
 * checks the stored value, the shown text and the callbacks. A typical test attaches a TEventLog,
 * acts on the box through Commit or a setter, and empties the log with Take, so a Take covers just
 * what happened since the one before. One table of texts serves both TRVLEdit and TRVLNumEdit, and
 * ExpectDecimalComma decides what its comma cases should give. The focus tests need two boxes in
 * an active window, because there it is leaving a box that commits its text. The boxes differ in
 * which actions report OnChange and OnChanged, so an expected event list cannot be carried over
 * from one box to another.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Records the events of a box in their order.
struct TEventLog {
  std::vector<std::string> Events;
  // Replaces both handlers of the box with lambdas that hold a pointer to this log. A log must
  // therefore not be copied or moved after Watch, or the box would go on reporting to the old
  // object.
  template <class Box> void Watch(Box &Edit) {
    Edit.OnChange = [this](QObject *) { Events.push_back("Change"); };
    Edit.OnChanged = [this](QObject *) { Events.push_back("Changed"); };
  }
  // Swapping hands out the events and leaves the log empty, so a call whose result is dropped
  // works as a reset.
  std::vector<std::string> Take() {
    std::vector<std::string> Result;
    Result.swap(Events);
    return Result;
  }
};

using TEvents = std::vector<std::string>;

// Types `Text` into the box as the user would and presses Enter.
template <class Box> void Commit(Box &Edit, const QString &Text) {
  // setText just fills the field; the Return key is what makes the box read it. The box need not
  // be shown for this.
  Edit.setText(Text);
  QTest::keyClick(&Edit, Qt::Key_Return);
}

TEST(LocaleRun, TheCLibraryFollowsTheUserLocale) {
  // The German re-run must really stand under a decimal comma, in Qt and in the C library.
  const bool Comma = ExpectDecimalComma();
  // The comma cases further down are chosen by ExpectDecimalComma, so if the run stood under
  // another locale than expected they would test the wrong reading.
  EXPECT_EQ(UserWritesDecimalComma(), Comma);
  EXPECT_EQ(std::string(std::localeconv()->decimal_point), Comma ? "," : ".");
}

TEST(Edit, CommitClampsAndReportsOnce) {
  TRVLEdit Edit;
  TEventLog Log;
  Log.Watch(Edit);
  EXPECT_EQ(Edit.text(), "0.0");
  EXPECT_EQ(Edit.width(), 50);
  EXPECT_EQ(Edit.height(), 21);
  // A new box runs from 0.0 to 1.0, so 2 is pulled down to 1.0, and the two callbacks fire once
  // each, OnChange first.
  Commit(Edit, "2");
  EXPECT_EQ(Edit.text(), "1.0");
  EXPECT_EQ(Edit.Value(), 1.0);
  EXPECT_EQ(Log.Take(), (TEvents{"Change", "Changed"}));
  // After a commit the whole text is selected, so the next typed character replaces it.
  EXPECT_EQ(Edit.selectedText(), "1.0");
  // The text Value already shows changes nothing.
  Commit(Edit, " 1.0 ");
  EXPECT_EQ(Log.Take(), TEvents{});
  EXPECT_EQ(Edit.text(), "1.0");
}

TEST(Edit, UnlimitedTakesAnyNumberAndANewMaxStillPullsItIn) {
  TRVLEdit Edit;
  Edit.SetLimited(false);
  TEventLog Log;
  Log.Watch(Edit);
  Commit(Edit, "5");
  EXPECT_EQ(Edit.text(), "5.0");
  EXPECT_EQ(Edit.Value(), 5.0);
  // Index 0 is Value, 1 is Max and 2 is Min. Lowering Max to 3.0 moves the stored 5.0 even though
  // the box is unlimited, and this reports OnChange without OnChanged: it is the last entry of the
  // list below.
  Edit.SetValue(1, 3.0);
  EXPECT_EQ(Edit.Max(), 3.0);
  EXPECT_EQ(Edit.Value(), 3.0);
  EXPECT_EQ(Edit.text(), "3.0");
  EXPECT_EQ(Log.Take(), (TEvents{"Change", "Changed", "Change"}));
  // Max not above Min, Min not below Max: the old end stays.
  Edit.SetValue(1, -1.0);
  // 3.0 equals Max, and a range of one single value is refused like a crossed one.
  Edit.SetValue(2, 3.0);
  EXPECT_EQ(Edit.Max(), 3.0);
  EXPECT_EQ(Edit.Min(), 0.0);
}

TEST(Edit, RoundedDisplayDecidesWhetherValueMoves) {
  TRVLEdit Edit;
  // Max goes up first, or the default Max of 1.0 would clamp the 1.2346 committed below.
  Edit.SetValue(1, 10.0);
  Edit.SetValue(0, 1.0);
  TEventLog Log;
  Log.Watch(Edit);
  // 1.00001 would be shown as 1.0, the text already there, so the typed number is dropped and
  // Value stays exactly 1.0. 1.2346 is shown as 1.235, which differs, so it is stored with all its
  // digits.
  Commit(Edit, "1.00001");
  EXPECT_EQ(Edit.text(), "1.0");
  EXPECT_EQ(Edit.Value(), 1.0);
  EXPECT_EQ(Log.Take(), TEvents{});
  Commit(Edit, "1.2346");
  EXPECT_EQ(Edit.Value(), 1.2346);
  EXPECT_EQ(Edit.text(), "1.235");
  EXPECT_EQ(Log.Take(), (TEvents{"Change", "Changed"}));
  // A new format redraws from the stored 1.2346, not from the shown 1.235. The value does not
  // move, so nothing is reported.
  Edit.SetFormatStr("0.0");
  EXPECT_EQ(Edit.text(), "1.2");
  EXPECT_EQ(Log.Take(), TEvents{});
  // Numbers that are not finite never enter.
  Edit.SetValue(0, std::numeric_limits<double>::quiet_NaN());
  Edit.SetValue(1, HUGE_VAL);
  EXPECT_EQ(Edit.Value(), 1.2346);
  EXPECT_EQ(Edit.Max(), 10.0);
}

// What a box does with a text: the value it takes, or refused.
struct TTextCase {
  const char *Text;
  bool Taken;
  // Holds 0 and is not looked at when Taken is false.
  double Value;
};

// Text that the boxes take or refuse, the same in every locale.
const TTextCase TextCases[] = {
    {"2*3", true, 6},
    {"  4 ", true, 4},
    {"(1 + 2) / 4", true, 0.75},
    {"pi", true, 3.141592653589793},
    {"max(0,5)", true, 5},
    {"<1,5>.y", true, 5},
    {"2 /* two */", true, 2},
    {"2*", false, 0},
    {"", false, 0},
    {"2 3", false, 0},
    {"2^3", false, 0},
    {"0x10", false, 0},
    {"0, 5", false, 0},
    {"1e400", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"sqrt(-1)", false, 0},
    {"<1, 2>", false, 0},
    {"\xc3\xa4", false, 0},
};

// Text whose reading depends on the locale's decimal separator.
std::vector<TTextCase> CommaCases() {
  // Without a decimal comma these texts are refused because something is left over after the
  // number: 0,5 would leave ,5. In max(1,2)+0,5 the first comma separates arguments and the second
  // is decimal, which gives 2 + 0.5.
  const bool Comma = ExpectDecimalComma();
  return {
      {"0,5", Comma, 0.5},          {"-0,25", Comma, -0.25}, {"(0,5+1)*2", Comma, 3},
      {"1,5e1", Comma, 15},         {"1,000", Comma, 1},     {"0.5", true, 0.5},
      {"max(1,2)+0,5", Comma, 2.5},
  };
}

// Each case gets a fresh box holding 7.0, a number that no case expects, so a refused text can be
// told from a taken one.
template <class Box> void CheckTextTable(const std::vector<TTextCase> &Cases) {
  for (const TTextCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Box Edit;
    // The bounds are opened before the value is set: under the default Max of 1.0 the 7.0 would be
    // clamped, and under the default Min of 0.0 the case -0,25 would come out as 0.
    Edit.SetValue(1, 100.0);
    Edit.SetValue(2, -100.0);
    Edit.SetValue(0, 7.0);
    TEventLog Log;
    Log.Watch(Edit);
    Edit.setText(QString::fromUtf8(Case.Text));
    // ValidateInput is called directly, so the table tests the reading of a text apart from keys
    // and focus.
    EXPECT_EQ(Edit.ValidateInput(), Case.Taken);
    if (Case.Taken) {
      // The tolerance is far finer than the shown decimals, so it also proves that the typed
      // number is stored and not its rounded display, as the case pi shows.
      EXPECT_NEAR(Edit.Value(), Case.Value, 1e-12);
    } else {
      // A refusal must leave no trace: the old value stays, its text is put back over the typed
      // one, and no event fires.
      EXPECT_EQ(Edit.Value(), 7.0);
      EXPECT_EQ(Edit.text(), "7.0");
      EXPECT_EQ(Log.Take(), TEvents{});
    }
  }
}

TEST(Edit, TakesNumbersAndExpressionsAndRefusesTheRest) {
  CheckTextTable<TRVLEdit>(std::vector<TTextCase>(std::begin(TextCases), std::end(TextCases)));
  CheckTextTable<TRVLEdit>(CommaCases());
}

// TRVLNumEdit with the setters of TRVLEdit's property family, so one table serves both.
class TNumEditUnderTest : public TRVLNumEdit {
public:
  // Declaring this overload hides the one-argument SetValue of the base class, hence the qualified
  // call below. An index other than 0 or 1 sets Min.
  void SetValue(int Index, double X) {
    if (Index == 0)
      TRVLNumEdit::SetValue(X);
    else if (Index == 1)
      SetMax(X);
    else
      SetMin(X);
  }
};

TEST(NumEdit, TakesNumbersAndExpressionsAndRefusesTheRest) {
  CheckTextTable<TNumEditUnderTest>(
      std::vector<TTextCase>(std::begin(TextCases), std::end(TextCases)));
  CheckTextTable<TNumEditUnderTest>(CommaCases());
}

TEST(NumEdit, DecimalPlacesRoundTheDisplayAndTheProgrammaticValue) {
  TRVLNumEdit Edit;
  TEventLog Log;
  Log.Watch(Edit);
  Edit.SetDecimalPlaces(0);
  EXPECT_EQ(Edit.text(), "0");
  // 2.6 exceeds the default Max of 1.0, so 1 is stored. Once Max is 10, the same call rounds 2.6
  // to the display and stores 3.0.
  Edit.SetValue(2.6);
  EXPECT_EQ(Edit.text(), "1");
  EXPECT_EQ(Edit.Value(), 1.0);
  Edit.SetMax(10.0);
  Edit.SetValue(0.0);
  Edit.SetValue(2.6);
  EXPECT_EQ(Edit.text(), "3");
  EXPECT_EQ(Edit.Value(), 3.0);
  // Ends are rounded to the display too.
  Edit.SetMax(7.6);
  EXPECT_EQ(Edit.Max(), 8.0);
  // 8.2 is not below the Max of 8.0, rounded or not, so Min stays at 0.0.
  Edit.SetMin(8.2);
  EXPECT_EQ(Edit.Min(), 0.0);
  // A commit stores the number itself.
  Commit(Edit, "4.4");
  EXPECT_EQ(Edit.Value(), 4.4);
  EXPECT_EQ(Edit.text(), "4");
  // The log has run since the box was made: the setters above reported nothing, and the commit
  // reports OnChanged without OnChange.
  EXPECT_EQ(Log.Take(), TEvents{"Changed"});
  // The places are held within 0 to 10. The pattern for 10 has one fixed decimal and nine optional
  // ones, so 4.4 is not padded with zeros. Going back to 0 places changes the display but leaves
  // the stored 4.4.
  Edit.SetDecimalPlaces(20);
  EXPECT_EQ(Edit.DecimalPlaces(), 10);
  EXPECT_EQ(Edit.Pattern(), "0.0#########");
  EXPECT_EQ(Edit.text(), "4.4");
  Edit.SetDecimalPlaces(-3);
  EXPECT_EQ(Edit.DecimalPlaces(), 0);
  EXPECT_EQ(Edit.Value(), 4.4);
  EXPECT_EQ(DecimalPattern(3), "0.0##");
  EXPECT_EQ(DecimalPattern(1), "0.0");
}

TEST(NumEdit, SetValueComparesWithTheValueNotWithTypedText) {
  TRVLNumEdit Edit;
  // Without Return, setText leaves Value where it was, so text and value disagree here. If
  // SetValue compared with the text, it would find 0.5 already there and skip storing it.
  Edit.setText("0.5");
  Edit.SetValue(0.5);
  EXPECT_EQ(Edit.Value(), 0.5);
  EXPECT_EQ(Edit.text(), "0.5");
}

TEST(NumEdit, UndeterminedState) {
  TRVLNumEdit Edit;
  TEventLog Log;
  Log.Watch(Edit);
  // Read before the state changes, to compare with once the box is determined again.
  const QColor Determined = Edit.palette().color(QPalette::Base);
  EXPECT_EQ(Edit.DeterminedColor(), Determined);
  Edit.SetUndetermined(true);
  EXPECT_EQ(Edit.text(), "");
  EXPECT_EQ(Edit.palette().color(QPalette::Base), Edit.UndeterminedColor());
  // A programmatic value shows, the box stays undetermined.
  Edit.SetValue(0.25);
  EXPECT_EQ(Edit.text(), "0.25");
  EXPECT_TRUE(Edit.Undetermined());
  EXPECT_EQ(Edit.palette().color(QPalette::Base), Edit.UndeterminedColor());
  // Leaving and entering the state again wipes the 0.25 from the text, which gives the checks
  // below an empty box, while Value still holds 0.25.
  Edit.SetUndetermined(false);
  Edit.SetUndetermined(true);
  // Changing the decimals shows no number in an undetermined box.
  Edit.SetDecimalPlaces(2);
  EXPECT_EQ(Edit.text(), "");
  // A failed commit leaves the text empty.
  Commit(Edit, "2*");
  EXPECT_EQ(Edit.text(), "");
  EXPECT_TRUE(Edit.Undetermined());
  // The first taken commit leaves the state, even with the value the box held.
  Commit(Edit, "0.25");
  EXPECT_FALSE(Edit.Undetermined());
  EXPECT_EQ(Edit.palette().color(QPalette::Base), Determined);
  EXPECT_EQ(Edit.Value(), 0.25);
  EXPECT_EQ(Log.Take(), TEvents{"Changed"});
  // Clearing the state restores the colour, not a text.
  Edit.SetUndetermined(true);
  Edit.SetUndetermined(false);
  EXPECT_EQ(Edit.text(), "");
  EXPECT_EQ(Edit.palette().color(QPalette::Base), Determined);
  // The new colour is set while the box is determined and is used when the state is next entered.
  Edit.SetUndeterminedColor(Qt::yellow);
  Edit.SetUndetermined(true);
  EXPECT_EQ(Edit.palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(Log.Take(), TEvents{});
}

// A window with two boxes, shown and active, so that the focus can move between them.
template <class Box> class TTwoBoxes {
public:
  // Window is declared before First and Second, so it is already constructed when they take it as
  // their parent; keep that order. As the parent it also deletes them, so the raw pointers need no
  // delete.
  TTwoBoxes() : First(new Box(&Window)), Second(new Box(&Window)) {
    auto *Layout = new QVBoxLayout(&Window);
    Layout->addWidget(First);
    Layout->addWidget(Second);
    Window.show();
    Window.activateWindow();
    // hasFocus is true only in an active window, hence the wait of up to 30 seconds. A failure
    // here does not end the test, because a constructor cannot use ASSERT, so a test that depends
    // on the focus has to check it itself.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window, 30000));
    First->setFocus(Qt::OtherFocusReason);
    ProcessEvents();
  }
  QWidget Window;
  Box *First;
  Box *Second;
};

TEST(CustomEdit, LeavingCommitsOrBeepsAndKeepsTheFocus) {
  TBeepCounter Beeps;
  TTwoBoxes<TRVLNumEdit> Boxes;
  TEventLog Log;
  Log.Watch(*Boxes.First);
  int Exits = 0;
  Boxes.First->OnExit = [&Exits](QObject *) { ++Exits; };
  ASSERT_TRUE(Boxes.First->hasFocus());

  Boxes.First->setText("0.5");
  // Tab makes the box read its text before the focus goes: 0.5 is stored, OnChanged fires, and
  // OnExit is called once.
  QTest::keyClick(Boxes.First, Qt::Key_Tab);
  ProcessEvents();
  EXPECT_TRUE(Boxes.Second->hasFocus());
  EXPECT_EQ(Boxes.First->Value(), 0.5);
  EXPECT_EQ(Log.Take(), TEvents{"Changed"});
  EXPECT_EQ(Exits, 1);

  Boxes.First->setFocus(Qt::OtherFocusReason);
  ProcessEvents();
  // The sum lacks its right operand, so the box beeps, keeps the focus, shows the last value again
  // and does not call OnExit: Exits stays at 1.
  Boxes.First->setText("0.5 +");
  QTest::keyClick(Boxes.First, Qt::Key_Tab);
  ProcessEvents();
  EXPECT_EQ(Beeps.Count(), 1);
  EXPECT_TRUE(Boxes.First->hasFocus());
  EXPECT_EQ(Boxes.First->text(), "0.5");
  EXPECT_EQ(Log.Take(), TEvents{});
  EXPECT_EQ(Exits, 1);

  // The restored text is taken on the next try.
  QTest::keyClick(Boxes.First, Qt::Key_Tab);
  ProcessEvents();
  EXPECT_TRUE(Boxes.Second->hasFocus());
  EXPECT_EQ(Beeps.Count(), 1);
}

TEST(CustomEdit, AnUntouchedUndeterminedBoxCanBeLeft) {
  TBeepCounter Beeps;
  TTwoBoxes<TRVLNumEdit> Boxes;
  TEventLog Log;
  Log.Watch(*Boxes.First);
  // An undetermined box is empty, and a commit refuses empty text, so without a special case Tab
  // would hold the user here. The box has to let go with no beep, no event and no change of state.
  Boxes.First->SetUndetermined(true);
  QTest::keyClick(Boxes.First, Qt::Key_Tab);
  ProcessEvents();
  EXPECT_EQ(Beeps.Count(), 0);
  EXPECT_TRUE(Boxes.Second->hasFocus());
  EXPECT_TRUE(Boxes.First->Undetermined());
  EXPECT_EQ(Log.Take(), TEvents{});
}

TEST(CustomEdit, DeactivatingTheWindowIsNoLeaving) {
  TBeepCounter Beeps;
  TTwoBoxes<TRVLNumEdit> Boxes;
  TEventLog Log;
  Log.Watch(*Boxes.First);
  // 2* would be refused, so a commit started by either event below would show itself by a restored
  // text or a beep.
  Boxes.First->setText("2*");
  QFocusEvent Deactivation(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  // sendEvent delivers the event at once and does not take ownership, so the events can live on
  // the stack.
  QApplication::sendEvent(Boxes.First, &Deactivation);
  QFocusEvent Popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(Boxes.First, &Popup);
  EXPECT_EQ(Boxes.First->text(), "2*");
  EXPECT_EQ(Beeps.Count(), 0);
  EXPECT_EQ(Log.Take(), TEvents{});
}

TEST(CustomEdit, EnterIsConsumedOnlyWhenTheTextIsTaken) {
  TRVLNumEdit Edit;
  // QLineEdit itself emits returnPressed, so the count tells whether the box passed the key on.
  // Taken text keeps the key in the box, refused text lets it through, and in both cases the text
  // of the value ends up selected.
  QSignalSpy Returns(&Edit, &QLineEdit::returnPressed);
  Commit(Edit, "0.75");
  EXPECT_EQ(Returns.count(), 0);
  EXPECT_EQ(Edit.selectedText(), "0.75");
  Commit(Edit, "0.75 +");
  EXPECT_EQ(Returns.count(), 1);
  EXPECT_EQ(Edit.text(), "0.75");
  EXPECT_EQ(Edit.selectedText(), "0.75");
}

TEST(Edit, LeavingWithRefusedTextBeepsAndKeepsTheFocus) {
  TBeepCounter Beeps;
  TTwoBoxes<TRVLEdit> Boxes;
  QSignalSpy Returns(Boxes.First, &QLineEdit::returnPressed);
  Commit(*Boxes.First, "2*");
  // Unlike TRVLNumEdit, this box keeps Return to itself even when the text is refused, and without
  // a sound; the beep comes from trying to leave.
  EXPECT_EQ(Returns.count(), 0);
  EXPECT_EQ(Beeps.Count(), 0);
  Boxes.First->setText("2*");
  QTest::keyClick(Boxes.First, Qt::Key_Tab);
  ProcessEvents();
  EXPECT_EQ(Beeps.Count(), 1);
  EXPECT_TRUE(Boxes.First->hasFocus());
  EXPECT_EQ(Boxes.First->text(), "0.0");
}

TEST(FloatEdit, ReportsEachChangeOnce) {
  TRVLFloatEdit Edit;
  TEventLog Log;
  Log.Watch(Edit);
  // This box shows at least one decimal and at most ten: 0 becomes 1 here, and 12 becomes 10
  // further down.
  Edit.SetDecimalPlaces(0);
  EXPECT_EQ(Edit.DecimalPlaces(), 1);
  Edit.SetMax(10.0);
  // Unlike in TRVLNumEdit, SetValue stores 2.26 unrounded and reports OnChanged; just the text is
  // rounded, to 2.3.
  Edit.SetValue(2.26);
  EXPECT_EQ(Edit.Value(), 2.26);
  EXPECT_EQ(Edit.text(), "2.3");
  EXPECT_EQ(Log.Take(), TEvents{"Changed"});
  Commit(Edit, "2*2");
  EXPECT_EQ(Edit.Value(), 4.0);
  EXPECT_EQ(Log.Take(), TEvents{"Changed"});
  // With one decimal 4.01 would be shown as 4.0, which the box already displays, so the stored 4.0
  // stays.
  Commit(Edit, "4.01");
  EXPECT_EQ(Edit.Value(), 4.0);
  EXPECT_EQ(Log.Take(), TEvents{});
  Commit(Edit, "20");
  EXPECT_EQ(Edit.Value(), 10.0);
  Commit(Edit, "x");
  EXPECT_EQ(Edit.text(), "10.0");
  Edit.SetDecimalPlaces(12);
  EXPECT_EQ(Edit.DecimalPlaces(), 10);
  // Covers the commits of 20 and x together: the first was clamped to 10.0 and reported, while the
  // refused one and the new places added nothing.
  EXPECT_EQ(Log.Take(), TEvents{"Changed"});
}

TEST(IntEdit, RoundsHalvesAwayFromZeroAndClamps) {
  TRVLIntEdit Edit;
  EXPECT_EQ(Edit.ToInt(2.5), 3);
  EXPECT_EQ(Edit.ToInt(-2.5), -3);
  EXPECT_EQ(Edit.ToInt(2.49), 2);
  // ToInt clamps to the range of the box, a million either way at the start, so a number far
  // beyond int gives Max.
  EXPECT_EQ(Edit.ToInt(1e300), 1000000);
  TEventLog Log;
  Log.Watch(Edit);
  // 2*3.6 is 7.2 and becomes 7. The 7.4 below rounds to the same 7 and so reports nothing.
  Commit(Edit, "2*3.6");
  EXPECT_EQ(Edit.Value(), 7);
  EXPECT_EQ(Edit.text(), "7");
  EXPECT_EQ(Log.Take(), (TEvents{"Change", "Changed"}));
  Commit(Edit, "7.4");
  EXPECT_EQ(Log.Take(), TEvents{});
  Commit(Edit, "1e12");
  EXPECT_EQ(Edit.Value(), 1000000);
  Commit(Edit, "7 +");
  EXPECT_EQ(Edit.text(), "1000000");
  EXPECT_EQ(Edit.Value(), 1000000);
  // Drops the events of the clamped commit, so the next check sees SetMax alone.
  Log.Take();
  // A bound that moves the value reports OnChange but not OnChanged, as in TRVLEdit. The 20 below
  // is not under the new Max of 10, so Min keeps its starting value.
  Edit.SetMax(10);
  EXPECT_EQ(Edit.Value(), 10);
  EXPECT_EQ(Log.Take(), TEvents{"Change"});
  Edit.SetMin(20);
  EXPECT_EQ(Edit.Min(), -1000000);
}

TEST(StringEdit, TrimsAndReportsChanges) {
  TRVLStringEdit Edit;
  TEventLog Log;
  Log.Watch(Edit);
  // Outer spaces are cut before the comparison with the old value, so "word " counts as no change.
  // SetValue cuts them too, but reports nothing.
  Commit(Edit, "  word  ");
  EXPECT_EQ(Edit.text(), "word");
  EXPECT_EQ(Edit.Value(), "word");
  EXPECT_EQ(Log.Take(), (TEvents{"Change", "Changed"}));
  Commit(Edit, "word ");
  EXPECT_EQ(Log.Take(), TEvents{});
  Edit.SetValue(" other ");
  EXPECT_EQ(Edit.Value(), "other");
  EXPECT_EQ(Edit.text(), "other");
  EXPECT_EQ(Log.Take(), TEvents{});
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// What a box says about text it cannot read or a number its bounds moved: the reason is its tool
// tip until a number is taken as typed, which gives the box its own tool tip back.
template <class Box> void CheckBoxSaysWhy(Box &Edit, const std::string &Pattern, double Min) {
  Edit.setToolTip(QStringLiteral("own hint"));
  // The three texts fail in different ways: an unknown name, a division by zero and a number too
  // large for a double.
  for (const char *Text : {"abc", "1/0", "1e999"}) {
    SCOPED_TRACE(Text);
    Commit(Edit, QString::fromLatin1(Text));
    EXPECT_TRUE(Edit.toolTip().startsWith(QStringLiteral("\"%1\" cannot be read: ").arg(Text)))
        << Edit.toolTip().toStdString();
    // The fixed words around the text take 19 characters, so this bound demands a reason of at
    // least two characters after the colon.
    EXPECT_GT(Edit.toolTip().size(), QString::fromLatin1(Text).size() + 20);
  }
  // 0.5 lies inside the range of the boxes tested here. For TRVLIntEdit it also shows that
  // rounding alone leaves no message.
  Commit(Edit, QStringLiteral("0.5"));
  EXPECT_EQ(Edit.toolTip(), QStringLiteral("own hint"));
  // An empty pattern skips the part about bounds, as for TRVLIntEdit, whose Min lies far below 0.
  if (!Pattern.empty()) {
    // With the pattern 0.0## and a Min of 0.001 the tip reads "0.0 is less than this box allows:
    // it takes 0.001".
    Commit(Edit, QStringLiteral("0"));
    EXPECT_EQ(Edit.toolTip(), ShowNumber(Pattern, 0) +
                                  QStringLiteral(" is less than this box allows: it takes ") +
                                  ShowNumber(Pattern, Min));
    Commit(Edit, QStringLiteral("0.25"));
    EXPECT_EQ(Edit.toolTip(), QStringLiteral("own hint"));
  }
}

} // namespace

TEST(NumberBoxes, SayWhyTheyRefuseOrMoveWhatWasTyped) {
  {
    TRVLEdit Edit;
    // Six decimals are needed, or the Min of 0.000001 would be shown as 0.0 and the message would
    // name a limit that looks like the refused number.
    Edit.SetFormatStr("0.0#####");
    Edit.SetValue(2, 0.000001);
    CheckBoxSaysWhy(Edit, "0.0#####", 0.000001);
  }
  {
    TRVLNumEdit Edit;
    Edit.SetMin(0.001);
    CheckBoxSaysWhy(Edit, "0.0##", 0.001);
  }
  {
    TRVLFloatEdit Edit;
    Edit.SetMin(0.001);
    CheckBoxSaysWhy(Edit, "0.0##", 0.001);
  }
  {
    TRVLIntEdit Edit;
    CheckBoxSaysWhy(Edit, std::string(), 0);
  }
}

} // namespace RVL
