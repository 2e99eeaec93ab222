#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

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

// A fader in a shown, active window, fitted to a width of 150 (or a height of 150 when
// vertical), with its events counted.
struct TFaderFixture {
  THostWindow Host;
  TRVLFader *Fader;
  TChangeCounter Events;
  explicit TFaderFixture(TFaderKind Kind = fkHorizontal) : Fader(new TRVLFader(Host.Widget())) {
    Fader->move(10, 10);
    Fader->show();
    Fader->SetFaderKind(Kind);
    Fader->resize(150, 150);
    Events.Watch(*Fader);
  }
  // Draws the fader, as the screen would before the user acts on it.
  QImage Paint() { return Fader->grab().toImage(); }
  void SetValue(double X) {
    Fader->SetValue(X);
    Paint();
    Events.Reset();
  }
};

TEST(Fader, Defaults) {
  TRVLFader Fader;
  EXPECT_EQ(Fader.MarkType(), mtMarks);
  EXPECT_EQ(Fader.NumMarks(), 25);
  EXPECT_TRUE(Fader.FaderPlace());
  EXPECT_EQ(Fader.LongMarksLen(), 5);
  EXPECT_EQ(Fader.ShortMarksLen(), 2);
  EXPECT_EQ(Fader.MarkAccent(), 5);
  EXPECT_EQ(Fader.MarksPos(), 1);
  EXPECT_EQ(Fader.FaderSize(), fsSmallest);
  EXPECT_EQ(Fader.FaderKind(), fkHorizontal);
  EXPECT_EQ(Fader.LabelMax(), "Max");
  EXPECT_EQ(Fader.LabelMin(), "Min");
  EXPECT_EQ(Fader.LabelsFontColor(), QColor(0, 0, 128));
  EXPECT_TRUE(Fader.LabelsFont().bold());
  EXPECT_EQ(Fader.LabelsFont().pointSize(), 6);
  EXPECT_EQ(Fader.Max(), 1.0);
  EXPECT_EQ(Fader.Min(), 0.0);
  EXPECT_EQ(Fader.Pattern(), "0.0##");
  EXPECT_EQ(Fader.HeadWidth(), 17);
  EXPECT_EQ(Fader.HeadHeight(), 11);
  EXPECT_EQ(Fader.RampColor(), QColor(0, 0, 128));
  EXPECT_EQ(Fader.HeadMarkColor(), QColor(128, 128, 128));
  EXPECT_EQ(Fader.NumSteps(), 10);
  EXPECT_EQ(Fader.StepsWidth(), 4);
  EXPECT_EQ(Fader.focusPolicy(), Qt::StrongFocus);
}

TEST(Fader, ValueRoundingAndRange) {
  TRVLFader Fader;
  TChangeCounter Events;
  Events.Watch(Fader);
  Fader.SetValue(0.12345);
  EXPECT_EQ(Fader.GetValue(), 0.123);
  EXPECT_EQ(Events.Change, 1);
  Fader.SetValue(0.1234);
  EXPECT_EQ(Events.Change, 1);
  for (const double Bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    Fader.SetValue(Bad);
    Fader.SetMax(Bad);
    Fader.SetMin(Bad);
  }
  EXPECT_EQ(Fader.GetValue(), 0.123);
  EXPECT_EQ(Events.Change, 1);
  Fader.SetValue(0.8);
  Events.Reset();
  Fader.SetMin(2); // not below Max
  EXPECT_EQ(Fader.Min(), 0.0);
  Fader.SetMax(0.5);
  EXPECT_EQ(Fader.GetValue(), 0.5);
  EXPECT_EQ(Events.Change, 1);
  Fader.SetValue(7);
  EXPECT_EQ(Fader.GetValue(), 0.5);
  Fader.SetValue(-7);
  EXPECT_EQ(Fader.GetValue(), 0.0);
  // The decimals are clamped; the stored value is not rounded again.
  Fader.SetValue(0.257);
  Fader.SetDecimalPlaces(1);
  EXPECT_EQ(Fader.GetValue(), 0.3);
  Fader.SetDecimalPlaces(3);
  EXPECT_EQ(Fader.GetValue(), 0.257);
  Fader.SetDecimalPlaces(11);
  EXPECT_EQ(Fader.DecimalPlaces(), 10);
  Fader.SetDecimalPlaces(-1);
  EXPECT_EQ(Fader.Pattern(), "0");
  // While loading nothing is reported.
  Events.Reset();
  Fader.SetLoading(true);
  Fader.SetValue(0.0);
  Fader.Loaded();
  EXPECT_EQ(Events.Change, 0);
}

TEST(Fader, MarkSettersKeepTheirRules) {
  TRVLFader Fader;
  Fader.SetNumMarks(0);
  EXPECT_EQ(Fader.NumMarks(), 1);
  Fader.SetLongMarksLen(1);
  EXPECT_EQ(Fader.LongMarksLen(), 1);
  EXPECT_EQ(Fader.ShortMarksLen(), 1);
  Fader.SetShortMarksLen(6);
  EXPECT_EQ(Fader.LongMarksLen(), 6);
  EXPECT_EQ(Fader.ShortMarksLen(), 6);
}

TEST(Fader, HeadPositionsForEverySizeKindAndPlace) {
  const int Widths[4][2] = {{22, 15}, {20, 14}, {18, 12}, {17, 11}};
  const int Heights[4][2] = {{14, 20}, {13, 18}, {12, 16}, {11, 15}};
  for (const TFaderKind Kind : {fkHorizontal, fkVertical})
    for (const TFaderSize Size : {fsBigSize, fsMediumSize, fsSmallSize, fsSmallest})
      for (const bool Place : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << Kind << ", size " << Size << ", place " << Place);
        TFaderFixture F(Kind);
        F.Fader->SetFaderSize(Size);
        F.Fader->SetFaderPlace(Place);
        F.Fader->SetValue(0.25);
        const int Hw = Widths[Size][Kind];
        const int Hh = Heights[Size][Kind];
        ASSERT_EQ(F.Fader->HeadWidth(), Hw);
        ASSERT_EQ(F.Fader->HeadHeight(), Hh);
        const int W = F.Fader->width();
        const int H = F.Fader->height();
        if (Kind == fkHorizontal) {
          EXPECT_EQ(W, 150);
          EXPECT_EQ(H, Hh + 5 + 1 + 8);
          EXPECT_EQ(F.Fader->GetHeadX(), static_cast<int>((150 - 8 - Hw) * 0.25 + 4));
          EXPECT_EQ(F.Fader->GetHeadY(), Place ? 4 : H - 4 - Hh);
        } else {
          EXPECT_EQ(H, 150);
          EXPECT_EQ(W, Hw + 5 + 1 + 8);
          EXPECT_EQ(F.Fader->GetHeadX(), Place ? 4 : W - 4 - Hw);
          EXPECT_EQ(F.Fader->GetHeadY(),
                    static_cast<int>((150 - 8 - Hh) * 0.75 + 4 + (Size == fsSmallest ? 0 : 1)));
        }
      }
  // Two worked by hand.
  TFaderFixture Horizontal;
  Horizontal.Fader->SetValue(0.25);
  EXPECT_EQ(Horizontal.Fader->GetHeadX(), 35);
  TFaderFixture Vertical(fkVertical);
  Vertical.Fader->SetFaderSize(fsBigSize);
  Vertical.Fader->SetValue(0.25);
  EXPECT_EQ(Vertical.Fader->GetHeadY(), 96);
}

TEST(Fader, SizesAskedForBySettings) {
  const int LabelHeight = TextHeight(TRVLFader().LabelsFont(), "Max");
  const int LabelWidth = std::max(TextWidth(TRVLFader().LabelsFont(), "Max"),
                                  TextWidth(TRVLFader().LabelsFont(), "Min"));
  ASSERT_GT(LabelHeight, 0);
  struct TCase {
    const char *Name;
    TFaderKind Kind;
    std::function<void(TRVLFader &)> Set;
    QSize Expected;
  };
  const TCase Cases[] = {
      {"defaults", fkHorizontal, [](TRVLFader &) {}, QSize(27, 25)},
      {"no scale", fkHorizontal, [](TRVLFader &F) { F.SetMarkType(mtNone); }, QSize(27, 19)},
      {"long marks of 9", fkHorizontal, [](TRVLFader &F) { F.SetLongMarksLen(9); }, QSize(27, 29)},
      {"marks 3 away", fkHorizontal, [](TRVLFader &F) { F.SetMarksPos(3); }, QSize(27, 27)},
      {"labels", fkHorizontal, [](TRVLFader &F) { F.SetLabels(true); },
       QSize(27, 25 + LabelHeight + 4)},
      {"labels further", fkHorizontal,
       [](TRVLFader &F) {
         F.SetLabels(true);
         F.SetLabelsPos(9);
       },
       QSize(27, 25 + LabelHeight + 9)},
      {"big head", fkHorizontal, [](TRVLFader &F) { F.SetFaderSize(fsBigSize); }, QSize(32, 28)},
      {"no margins", fkHorizontal,
       [](TRVLFader &F) {
         F.SetEmptyXZone(0);
         F.SetEmptyYZone(0);
       },
       QSize(19, 17)},
      {"vertical", fkVertical, [](TRVLFader &) {}, QSize(25, 25)},
      {"vertical with labels", fkVertical, [](TRVLFader &F) { F.SetLabels(true); },
       QSize(25 + LabelWidth + 4, 25)},
      {"vertical medium ramp", fkVertical,
       [](TRVLFader &F) {
         F.SetFaderSize(fsMediumSize);
         F.SetMarkType(mtRamp);
       },
       QSize(28, 28)},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    THostWindow Host;
    auto *Fader = new TRVLFader(Host.Widget());
    Fader->show();
    Fader->SetFaderKind(Case.Kind);
    Case.Set(*Fader);
    Fader->resize(1, 1);
    EXPECT_EQ(Fader->size(), Case.Expected);
    EXPECT_EQ(Case.Kind == fkHorizontal ? Fader->NeededHeight() : Fader->NeededWidth(),
              Case.Kind == fkHorizontal ? Case.Expected.height() : Case.Expected.width());
  }
}

TEST(Fader, TurningTheKindSwapsTheLength) {
  TFaderFixture F;
  EXPECT_EQ(F.Fader->size(), QSize(150, 25));
  F.Fader->SetFaderKind(fkVertical);
  EXPECT_EQ(F.Fader->size(), QSize(25, 150));
  F.Fader->SetFaderKind(fkHorizontal);
  EXPECT_EQ(F.Fader->size(), QSize(150, 25));
  // While a form loads it, the setters leave the size alone and Loaded fits it.
  auto *Loading = new TRVLFader(F.Host.Widget());
  Loading->SetLoading(true);
  Loading->setGeometry(0, 0, 100, 60);
  Loading->SetMarkType(mtNone);
  EXPECT_EQ(Loading->size(), QSize(100, 60));
  Loading->Loaded();
  EXPECT_EQ(Loading->size(), QSize(100, 19));
}

// The default fader at 0.5: head over x 66 to 82 and y 4 to 14; the control zone is 4 < y < 15.

TEST(Fader, HeadDragKeepsTheGrabbedPointAndClamps) {
  TFaderFixture F;
  F.SetValue(0.496); // head at 66
  Press(*F.Fader, QPoint(70, 9));
  EXPECT_EQ(F.Fader->PointerMode(), 2);
  EXPECT_TRUE(F.Fader->hasFocus());
  Move(*F.Fader, QPoint(80, 9));
  EXPECT_EQ(F.Fader->GetValue(), 0.576);
  Move(*F.Fader, QPoint(400, 30)); // far right and below: clamped
  EXPECT_EQ(F.Fader->GetValue(), 1.0);
  Move(*F.Fader, QPoint(70, 9)); // back to the start
  EXPECT_EQ(F.Fader->GetValue(), 0.496);
  EXPECT_EQ(F.Events.Change, 3);
  EXPECT_EQ(F.Events.Changed, 0);
  Release(*F.Fader, QPoint(70, 9));
  EXPECT_EQ(F.Events.Changed, 1);
  EXPECT_EQ(F.Fader->PointerMode(), 0);
  // Moves without a press change nothing.
  Move(*F.Fader, QPoint(100, 9), Qt::NoButton);
  EXPECT_EQ(F.Fader->GetValue(), 0.496);
}

TEST(Fader, RightButtonOnTheHeadNeedsAllowAbs) {
  TFaderFixture F;
  F.Fader->SetMax(100);
  F.Fader->SetDecimalPlaces(0);
  F.SetValue(50); // head at 66
  Press(*F.Fader, QPoint(70, 9), Qt::RightButton);
  EXPECT_EQ(F.Fader->PointerMode(), 0);
  EXPECT_FALSE(F.Fader->hasFocus());
  Move(*F.Fader, QPoint(80, 9), Qt::RightButton);
  Release(*F.Fader, QPoint(80, 9), Qt::RightButton);
  EXPECT_EQ(F.Fader->GetValue(), 50);
  // The programmatic value before it does not turn the ignored click into a finished edit.
  EXPECT_EQ(F.Events.Change + F.Events.Changed, 0);

  F.Fader->SetAllowAbs(true);
  Press(*F.Fader, QPoint(70, 9), Qt::RightButton);
  EXPECT_EQ(F.Fader->PointerMode(), 1);
  Move(*F.Fader, QPoint(73, 20), Qt::RightButton);
  EXPECT_EQ(F.Fader->GetValue(), 53);
  Move(*F.Fader, QPoint(71, 9), Qt::RightButton);
  EXPECT_EQ(F.Fader->GetValue(), 51);
  Release(*F.Fader, QPoint(71, 9), Qt::RightButton);
  EXPECT_EQ(F.Events.Change, 2);
  EXPECT_EQ(F.Events.Changed, 1);
}

TEST(Fader, APressBesideTheHeadWalksToThePointerAndTurns) {
  TFaderFixture F;
  F.SetValue(0.5);
  Press(*F.Fader, QPoint(120, 9));
  EXPECT_EQ(F.Fader->PointerMode(), 5);
  EXPECT_EQ(F.Fader->GetValue(), 0.51);
  ASSERT_NE(F.Fader->Timer(), nullptr);
  EXPECT_EQ(F.Fader->Timer()->interval(), 285);
  int Ticks = 0;
  for (; Ticks < 100; ++Ticks) {
    const double Before = F.Fader->GetValue();
    F.Paint();
    F.Fader->TimerExpired();
    if (F.Fader->GetValue() == Before)
      break;
  }
  EXPECT_EQ(F.Fader->Timer()->interval(), 20);
  // The head covers the pointer from 0.8 on (head x 104).
  EXPECT_EQ(F.Fader->GetValue(), 0.8);
  EXPECT_EQ(Ticks, 29);
  EXPECT_EQ(F.Events.Change, 30);
  // The pointer crosses to the left of the head: the run turns.
  Move(*F.Fader, QPoint(40, 9));
  F.Fader->TimerExpired();
  EXPECT_EQ(F.Fader->PointerMode(), 6);
  EXPECT_EQ(F.Fader->GetValue(), 0.79);
  // Outside the control zone the tick does nothing.
  F.Paint();
  Move(*F.Fader, QPoint(40, 20));
  F.Fader->TimerExpired();
  EXPECT_EQ(F.Fader->GetValue(), 0.79);
  EXPECT_EQ(F.Events.Changed, 0);
  Release(*F.Fader, QPoint(40, 20));
  EXPECT_EQ(F.Fader->Timer(), nullptr);
  EXPECT_EQ(F.Events.Changed, 1);
}

// Held beside the head, the run ends where the head reaches the pointer and stays there, also
// when the pointer is exactly on the head's far edge.
TEST(Fader, AHeldPressStopsAtThePointerOnEverySide) {
  struct TCase {
    TFaderKind Kind;
    bool Along; // the pointer moves along x (horizontal) or y (vertical)
  };
  for (const TCase &Case : {TCase{fkHorizontal, true}, TCase{fkVertical, false}}) {
    for (int At = 2; At < 148; ++At) {
      SCOPED_TRACE(testing::Message() << "kind " << Case.Kind << " pointer at " << At);
      TFaderFixture F(Case.Kind);
      F.SetValue(0.5);
      const QPoint Pointer = Case.Along ? QPoint(At, 9) : QPoint(9, At);
      Press(*F.Fader, Pointer);
      // The head is placed where it is drawn; placing it is what drawing does to it.
      const auto Tick = [&F] {
        F.Fader->GetHeadX();
        F.Fader->GetHeadY();
        F.Fader->TimerExpired();
      };
      for (int Run = 0; Run < 80; ++Run)
        Tick();
      const double Reached = F.Fader->GetValue();
      for (int Run = 0; Run < 3; ++Run) {
        Tick();
        EXPECT_EQ(F.Fader->GetValue(), Reached);
      }
      Release(*F.Fader, Pointer);
    }
  }
}

TEST(Fader, PressModesBySideAndButton) {
  struct TCase {
    TFaderKind Kind;
    QPoint At;
    Qt::MouseButton Button;
    int Mode;
    double Value;
  };
  // Vertical: head over y 67 to 81 (0.5 of 127 from the top, plus 4), x 4 to 14.
  const TCase Cases[] = {
      {fkHorizontal, QPoint(120, 9), Qt::RightButton, 3, 0.501},
      {fkHorizontal, QPoint(20, 9), Qt::RightButton, 4, 0.499},
      {fkHorizontal, QPoint(20, 9), Qt::LeftButton, 6, 0.49},
      {fkHorizontal, QPoint(20, 9), Qt::MiddleButton, 6, 0.49},
      {fkHorizontal, QPoint(120, 20), Qt::LeftButton, 0, 0.5},
      {fkVertical, QPoint(9, 120), Qt::LeftButton, 6, 0.49},
      {fkVertical, QPoint(9, 120), Qt::RightButton, 4, 0.499},
      {fkVertical, QPoint(9, 20), Qt::LeftButton, 5, 0.51},
      {fkVertical, QPoint(9, 20), Qt::RightButton, 3, 0.501},
      {fkVertical, QPoint(20, 20), Qt::LeftButton, 0, 0.5},
      {fkVertical, QPoint(9, 70), Qt::LeftButton, 2, 0.5},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << Case.Kind << " at " << Case.At.x() << ","
                                    << Case.At.y() << " button " << Case.Button);
    TFaderFixture F(Case.Kind);
    F.SetValue(0.5);
    Press(*F.Fader, Case.At, Case.Button);
    EXPECT_EQ(F.Fader->PointerMode(), Case.Mode);
    EXPECT_EQ(F.Fader->GetValue(), Case.Value);
    EXPECT_EQ(F.Fader->Timer() != nullptr, Case.Mode >= 3);
    // Every press takes the focus.
    EXPECT_TRUE(F.Fader->hasFocus());
    Release(*F.Fader, Case.At, Case.Button);
    EXPECT_EQ(F.Events.Changed, Case.Mode >= 3 ? 1 : 0);
  }
}

TEST(Fader, APressOnAnUndeterminedFaderTakesTheValueFromThePointer) {
  TFaderFixture F;
  F.SetValue(0.496);
  F.Fader->SetUndetermined(true);
  // Outside the zones: only the value from the pointer, (83 - 17 - 4) / 125.
  Press(*F.Fader, QPoint(83, 20));
  EXPECT_FALSE(F.Fader->Undetermined());
  EXPECT_EQ(F.Fader->GetValue(), 0.496);
  EXPECT_EQ(F.Events.Change, 0);
  Release(*F.Fader, QPoint(83, 20));
  EXPECT_EQ(F.Events.Changed, 1);
  // A new value from the pointer is reported at once.
  F.Fader->SetUndetermined(true);
  F.Events.Reset();
  Press(*F.Fader, QPoint(121, 20));
  EXPECT_EQ(F.Fader->GetValue(), 0.8);
  EXPECT_EQ(F.Events.Change, 1);
  Release(*F.Fader, QPoint(121, 20));
  EXPECT_EQ(F.Events.Changed, 1);
}

TEST(Fader, ADoubleClickOnTheHeadResets) {
  for (const bool Resets : {true, false}) {
    SCOPED_TRACE(Resets);
    TFaderFixture F;
    F.Fader->SetDblClkResets(Resets);
    F.Fader->SetMidValue(1);
    F.SetValue(0.5);
    // What Qt delivers for a double click on the head.
    Move(*F.Fader, QPoint(70, 9), Qt::NoButton);
    Click(*F.Fader, QPoint(70, 9));
    Press(*F.Fader, QPoint(70, 9));
    SendMouse(*F.Fader, QEvent::MouseButtonDblClick, QPoint(70, 9), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(F.Fader->PointerMode(), Resets ? 0 : 2);
    Release(*F.Fader, QPoint(70, 9));
    EXPECT_EQ(F.Fader->GetValue(), Resets ? 1.0 : 0.5);
    EXPECT_EQ(F.Events.Change, Resets ? 1 : 0);
    EXPECT_EQ(F.Events.Changed, Resets ? 1 : 0);
  }
}

TEST(Fader, KeysByOrientation) {
  struct TCase {
    TFaderKind Kind;
    Qt::Key Key;
    double Value;
  };
  const TCase Cases[] = {
      {fkHorizontal, Qt::Key_Right, 0.501}, {fkHorizontal, Qt::Key_Left, 0.499},
      {fkHorizontal, Qt::Key_Up, 0.5},      {fkHorizontal, Qt::Key_Down, 0.5},
      {fkHorizontal, Qt::Key_PageUp, 0.51}, {fkHorizontal, Qt::Key_PageDown, 0.49},
      {fkHorizontal, Qt::Key_Home, 0.0},    {fkHorizontal, Qt::Key_End, 1.0},
      {fkHorizontal, Qt::Key_Clear, 0.0},   {fkHorizontal, Qt::Key_Space, 0.5},
      {fkVertical, Qt::Key_Up, 0.501},      {fkVertical, Qt::Key_Down, 0.499},
      {fkVertical, Qt::Key_Left, 0.5},      {fkVertical, Qt::Key_Right, 0.5},
      {fkVertical, Qt::Key_PageUp, 0.51},   {fkVertical, Qt::Key_Home, 0.0},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << Case.Kind << " key " << Case.Key);
    TFaderFixture F(Case.Kind);
    F.SetValue(0.5);
    F.Fader->setFocus();
    QTest::keyClick(F.Fader, Case.Key);
    EXPECT_EQ(F.Fader->GetValue(), Case.Value);
    const int Moved = Case.Value != 0.5 ? 1 : 0;
    EXPECT_EQ(F.Events.Change, Moved);
    EXPECT_EQ(F.Events.Changed, Moved);
  }
}

TEST(Fader, AHeldKeyReportsEachStepAndOneEnd) {
  TFaderFixture F;
  F.SetValue(0.5);
  F.Fader->setFocus();
  QTest::keyPress(F.Fader, Qt::Key_Right);
  for (int Repeat = 0; Repeat < 2; ++Repeat) {
    QKeyEvent Up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(F.Fader, &Up);
    QKeyEvent Down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(F.Fader, &Down);
  }
  EXPECT_EQ(F.Events.Changed, 0);
  QTest::keyRelease(F.Fader, Qt::Key_Right);
  EXPECT_EQ(F.Fader->GetValue(), 0.503);
  EXPECT_EQ(F.Events.Change, 3);
  EXPECT_EQ(F.Events.Changed, 1);
  // Clear without DblClkResets, keys while undetermined and keys during a press do nothing.
  F.Events.Reset();
  F.Fader->SetDblClkResets(false);
  QTest::keyClick(F.Fader, Qt::Key_Clear);
  F.Fader->SetUndetermined(true);
  QTest::keyClick(F.Fader, Qt::Key_Right);
  F.Fader->SetUndetermined(false);
  F.Paint();
  Press(*F.Fader, QPoint(70, 9));
  QTest::keyClick(F.Fader, Qt::Key_Right);
  Release(*F.Fader, QPoint(70, 9));
  EXPECT_EQ(F.Fader->GetValue(), 0.503);
  EXPECT_EQ(F.Events.Change + F.Events.Changed, 0);
  // A press ends an open run of keys.
  QTest::keyPress(F.Fader, Qt::Key_Left);
  Press(*F.Fader, QPoint(70, 9));
  EXPECT_EQ(F.Events.Changed, 1);
  Release(*F.Fader, QPoint(70, 9));
}

TEST(Fader, AReleaseThatNeverComesEndsThePress) {
  TFaderFixture F;
  F.SetValue(0.5);
  Press(*F.Fader, QPoint(120, 9));
  ASSERT_NE(F.Fader->Timer(), nullptr);
  LoseFocusToPopup(*F.Fader);
  EXPECT_EQ(F.Fader->Timer(), nullptr);
  EXPECT_EQ(F.Fader->PointerMode(), 0);
  EXPECT_EQ(F.Events.Changed, 1);
  // The keys are free again.
  F.Fader->setFocus();
  QTest::keyClick(F.Fader, Qt::Key_Right);
  EXPECT_EQ(F.Fader->GetValue(), 0.511);
  // Hiding ends a press too.
  F.Paint();
  Press(*F.Fader, QPoint(20, 9));
  F.Fader->hide();
  EXPECT_EQ(F.Fader->Timer(), nullptr);
}

TEST(Fader, TinyControlsAndHugeNumbersDoNotBreakTheGeometry) {
  TFaderFixture F;
  F.Fader->SetMax(1e300);
  F.Fader->SetMin(-1e300);
  F.Fader->SetValue(1e300);
  F.Paint();
  F.Fader->SetEmptyXZone(60000);
  F.Paint();
  Press(*F.Fader, QPoint(5, 9));
  Move(*F.Fader, QPoint(9, 9));
  Release(*F.Fader, QPoint(9, 9));
  F.Fader->SetUndetermined(true);
  Press(*F.Fader, QPoint(5, 9));
  Release(*F.Fader, QPoint(5, 9));
  EXPECT_TRUE(std::isfinite(F.Fader->GetValue()));
  // A range of two denormals puts the head beyond the int range.
  F.Fader->SetUndetermined(false);
  F.Fader->SetEmptyXZone(4);
  F.Fader->SetMin(-1);
  F.Fader->SetMax(1e-310);
  F.Fader->SetMin(-1e-310);
  F.Fader->SetValue(0);
  F.Paint();
  EXPECT_EQ(F.Fader->LastHeadX(), std::numeric_limits<int>::max());
  Press(*F.Fader, QPoint(5, 9));
  F.Fader->TimerExpired();
  Release(*F.Fader, QPoint(5, 9));
  Press(*F.Fader, QPoint(5, 9), Qt::RightButton);
  Release(*F.Fader, QPoint(5, 9), Qt::RightButton);
}

// Pixels of the default fader (150 x 25): the scale's line y0 is 21, the marks stand every 5
// pixels from x 11, the slot runs along y 8 to 10, the head at 0 covers x 4 to 20.
class FaderPixels : public testing::Test {
protected:
  TFaderFixture F;
  QColor Background() const { return F.Fader->palette().color(QPalette::Window); }
  QColor Face() const { return F.Fader->palette().color(QPalette::Button); }
  const QColor Gray{128, 128, 128};
  const QColor Light{224, 224, 224};
  const QColor Black{0, 0, 0};
  const QColor Navy{0, 0, 128};
};

TEST_F(FaderPixels, MarksSlotAndHead) {
  QImage Picture = F.Paint();
  // Mark 0, long: grey over y 15 to 20, its highlight one to the right over y 16 to 21.
  EXPECT_EQ(Picture.pixelColor(11, 15), Gray);
  EXPECT_EQ(Picture.pixelColor(11, 20), Gray);
  EXPECT_EQ(Picture.pixelColor(136, 14), Background());
  EXPECT_EQ(Picture.pixelColor(12, 21), Light);
  EXPECT_EQ(Picture.pixelColor(12, 16), Light);
  // Mark 1, short: grey over y 18 to 20.
  EXPECT_EQ(Picture.pixelColor(16, 18), Gray);
  EXPECT_EQ(Picture.pixelColor(16, 17), Background());
  EXPECT_EQ(Picture.pixelColor(17, 19), Light);
  // Mark 25 at 136 is long.
  EXPECT_EQ(Picture.pixelColor(136, 15), Gray);
  // The slot: black along y 8, light along y 10 and down its right end.
  EXPECT_EQ(Picture.pixelColor(100, 8), Black);
  EXPECT_EQ(Picture.pixelColor(100, 9), Background());
  EXPECT_EQ(Picture.pixelColor(100, 10), Light);
  EXPECT_EQ(Picture.pixelColor(139, 9), Light);
  EXPECT_EQ(Picture.pixelColor(140, 8), Background());
  // The head at (4, 4): outer frame black, rounded corner, light inner left line, black inner
  // right line, face inside.
  EXPECT_EQ(Picture.pixelColor(9, 4), Black);
  EXPECT_EQ(Picture.pixelColor(4, 4), Face());
  EXPECT_EQ(Picture.pixelColor(6, 9), Light);
  EXPECT_EQ(Picture.pixelColor(19, 9), Black);
  EXPECT_EQ(Picture.pixelColor(12, 9), Face());
  EXPECT_EQ(Picture.pixelColor(12, 8), Face()); // the slot lies under the head
  // Short marks move to the top of the band when MarksReverse matches FaderPlace.
  F.Fader->SetMarksReverse(true);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(16, 15), Gray);
  EXPECT_EQ(Picture.pixelColor(16, 18), Background());
}

TEST_F(FaderPixels, FocusedDisabledAndUndetermined) {
  F.Fader->setFocus();
  QImage Picture = F.Paint();
  // The focus square inside the head: (4, 4) to (13, 7) of the head.
  EXPECT_EQ(Picture.pixelColor(12, 9), Gray);
  EXPECT_EQ(Picture.pixelColor(12, 12), Face());
  F.Fader->SetHeadMarkColor(Qt::red);
  EXPECT_EQ(F.Paint().pixelColor(12, 9), QColor(Qt::red));
  F.Fader->clearFocus();
  F.Fader->SetEnabled(false);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(12, 9), Face());
  EXPECT_EQ(Picture.pixelColor(9, 4), Gray);           // the head's border
  EXPECT_EQ(Picture.pixelColor(11, 15), Gray);         // marks stay
  EXPECT_EQ(Picture.pixelColor(12, 21), Background()); // without highlights
  F.Fader->SetEnabled(true);
  F.Fader->SetUndetermined(true);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(9, 4), Background());
  EXPECT_EQ(Picture.pixelColor(12, 8), Black);
  EXPECT_EQ(Picture.pixelColor(11, 15), Gray);
}

TEST_F(FaderPixels, RampEnabledAndDisabled) {
  F.Fader->SetMarkType(mtRamp);
  // The long side along y 16 from 11 to 138, the short side down x 138 to y 21.
  QImage Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(130, 18), Navy);
  EXPECT_EQ(Picture.pixelColor(100, 16), Navy);
  EXPECT_EQ(Picture.pixelColor(138, 20), Navy);
  EXPECT_EQ(Picture.pixelColor(20, 20), Background());
  EXPECT_EQ(Picture.pixelColor(100, 15), Gray);  // the shadow outline
  EXPECT_EQ(Picture.pixelColor(139, 19), Light); // the light outline
  F.Fader->SetEnabled(false);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(130, 18), Gray);
  EXPECT_EQ(Picture.pixelColor(139, 19), Light);
  // Reversed, the high end is at the left.
  F.Fader->SetEnabled(true);
  F.Fader->SetRampReverse(true);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(20, 19), Navy);
  EXPECT_EQ(Picture.pixelColor(130, 20), Background());
}

TEST_F(FaderPixels, Staircase) {
  F.Fader->SetMarkType(mtStepRamp);
  F.Fader->SetRampColor(Qt::darkGreen);
  const QColor Green(Qt::darkGreen);
  // Eleven bars 4 wide every 12.3 pixels from 11, hanging from y 16: bar 10 over x 134 to 137
  // fills the band, bar 5 over x 72 to 75 reaches y 17.
  QImage Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(135, 20), Green);
  EXPECT_EQ(Picture.pixelColor(135, 16), Green);
  EXPECT_EQ(Picture.pixelColor(73, 17), Green);
  EXPECT_EQ(Picture.pixelColor(73, 18), Light); // the frame below it
  EXPECT_EQ(Picture.pixelColor(71, 17), Gray);  // and left of it
  EXPECT_EQ(Picture.pixelColor(12, 16), Light); // bar 0 is empty: its frame only
  F.Fader->SetEnabled(false);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(73, 17), Gray);
  EXPECT_EQ(Picture.pixelColor(73, 18), Background());
  // Standing on y0 (same sense), the tallest bar reaches 10/11 of the band, y 16.45, which is
  // truncated to 16; bar 5 reaches 21 - 2.27, so y 18.
  F.Fader->SetEnabled(true);
  F.Fader->SetMarksReverse(true);
  Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(135, 16), Green);
  EXPECT_EQ(Picture.pixelColor(135, 20), Green);
  EXPECT_EQ(Picture.pixelColor(135, 15), Gray); // the frame above it
  EXPECT_EQ(Picture.pixelColor(73, 18), Green);
  EXPECT_EQ(Picture.pixelColor(73, 17), Gray);
}

TEST_F(FaderPixels, VerticalMarks) {
  F.Fader->SetFaderKind(fkVertical);
  ASSERT_EQ(F.Fader->size(), QSize(25, 150));
  const QImage Picture = F.Paint();
  // The band's right line is x 21; mark 0 at the top end, y 11.
  EXPECT_EQ(Picture.pixelColor(15, 11), Gray);
  EXPECT_EQ(Picture.pixelColor(20, 11), Gray);
  EXPECT_EQ(Picture.pixelColor(21, 12), Light);
  EXPECT_EQ(Picture.pixelColor(14, 11), Background());
}

// Without an accent only the first mark is long, and a staircase without steps has one; neither
// may divide by zero inside a paint.
TEST_F(FaderPixels, NoAccentAndNoStepsPaintSafely) {
  F.Fader->SetMarkAccent(0);
  QImage Picture = F.Paint();
  EXPECT_EQ(Picture.pixelColor(11, 15), Gray);
  EXPECT_EQ(Picture.pixelColor(36, 15), Background());
  EXPECT_EQ(Picture.pixelColor(36, 18), Gray);
  F.Fader->SetMarkType(mtStepRamp);
  for (const int Steps : {0, -4}) {
    SCOPED_TRACE(Steps);
    F.Fader->SetNumSteps(Steps);
    Picture = F.Paint();
    EXPECT_EQ(F.Fader->NumSteps(), Steps);
    // One step: bar 1 at the far end fills the band.
    EXPECT_EQ(Picture.pixelColor(135, 18), Navy);
    EXPECT_EQ(Picture.pixelColor(73, 18), Background());
  }
  F.Fader->SetFaderKind(fkVertical);
  F.Paint();
}

TEST_F(FaderPixels, EmbossedAndPlainLabels) {
  F.Fader->SetLabels(true);
  const int TextH = TextHeight(F.Fader->LabelsFont(), "Min");
  ASSERT_EQ(F.Fader->height(), 25 + TextH + 4);
  for (const bool Embossed : {true, false}) {
    SCOPED_TRACE(Embossed);
    F.Fader->SetFont3D(Embossed);
    const QImage Picture = F.Paint();
    // The labels' boxes: "Min" centred on x 11, at the bottom margin.
    const int Top = F.Fader->height() - 4 - TextH;
    const int Left = 11 - TextWidth(F.Fader->LabelsFont(), "Min") / 2;
    int Navies = 0;
    int Lights = 0;
    for (int Y = Top; Y < Top + TextH + 1; ++Y)
      for (int X = Left; X < Left + TextWidth(F.Fader->LabelsFont(), "Min") + 1; ++X) {
        Navies += Picture.pixelColor(X, Y) == Navy;
        Lights += Picture.pixelColor(X, Y) == Light;
      }
    EXPECT_GT(Navies, 0);
    EXPECT_EQ(Lights > 0, Embossed);
  }
}

TEST(Canvas, LinesLeaveTheirEndAndFillsStayFourConnected) {
  QImage Image(8, 8, QImage::Format_RGB32);
  Image.fill(Qt::white);
  TRVLCanvas Canvas(Image);
  Canvas.Line(1, 1, 5, 1, Qt::black);
  EXPECT_EQ(Canvas.Pixel(4, 1), QColor(Qt::black));
  EXPECT_EQ(Canvas.Pixel(5, 1), QColor(Qt::white));
  Canvas.FillRect(0, 3, 2, 5, Qt::red);
  EXPECT_EQ(Canvas.Pixel(1, 4), QColor(Qt::red));
  EXPECT_EQ(Canvas.Pixel(2, 4), QColor(Qt::white));
  EXPECT_EQ(Canvas.Pixel(1, 5), QColor(Qt::white));
  // A diagonal wall from (0, 7) to (7, 0): a 4-connected fill from the top left stays above it.
  Image.fill(Qt::white);
  Canvas.Line(0, 7, 7, 0, Qt::black);
  Canvas.SetPixel(7, 0, Qt::black);
  Canvas.FloodFillSurface(0, 0, Qt::blue);
  EXPECT_EQ(Canvas.Pixel(0, 0), QColor(Qt::blue));
  EXPECT_EQ(Canvas.Pixel(7, 7), QColor(Qt::white));
  Canvas.FloodFillBorder(7, 7, Qt::black, Qt::green);
  EXPECT_EQ(Canvas.Pixel(7, 7), QColor(Qt::green));
  EXPECT_EQ(Canvas.Pixel(0, 0), QColor(Qt::blue));
  // Far coordinates are clipped.
  Canvas.Line(-2000000000, 2, 2000000000, 2, Qt::red);
  EXPECT_EQ(Canvas.Pixel(7, 2), QColor(Qt::red));
  Canvas.FrameRect(0, 0, 8, 8, Qt::yellow);
  EXPECT_EQ(Canvas.Pixel(7, 7), QColor(Qt::yellow));
  EXPECT_EQ(Canvas.Pixel(6, 6), QColor(Qt::green));
  EXPECT_EQ(PixelOf(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(PixelOf(1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(PixelOf(-1e30), std::numeric_limits<int>::min());
  EXPECT_EQ(PixelOf(-2.7), -2);
}

} // namespace
} // namespace RVL
