/*
 * Tests the helpers that fit a window's rectangle into a work area, turn a wheel notch into
 * scrolling, and settle pending input when another window takes over. The wheel tests work on a
 * really shown window with the real cursor over a list nested in a scroll area, so each step that
 * moves the list must move the cursor's target too. Tests skip themselves where the platform will
 * not place the cursor or activate windows.
 */
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace RVL {
namespace {

TEST(AdjustBoundsRectTest, WindowsAreMovedInsideTheWorkAreaAndNeverResized) {
  const QRect Area(0, 0, 1000, 700);
  struct Case {
    const char *Name;
    QRect Bounds, Expected;
  };
  // A rectangle too large for the area is aligned with its left or top edge and overhangs the
  // other side: 1200 wide in 1000 goes to x = 0 and keeps its width.
  const std::vector<Case> Cases = {
      {"inside", QRect(100, 100, 200, 100), QRect(100, 100, 200, 100)},
      {"30 beyond the right", QRect(830, 100, 200, 100), QRect(800, 100, 200, 100)},
      {"before the left", QRect(-40, 100, 200, 100), QRect(0, 100, 200, 100)},
      {"below", QRect(100, 650, 200, 100), QRect(100, 600, 200, 100)},
      {"above", QRect(100, -10, 200, 100), QRect(100, 0, 200, 100)},
      {"wider than the area", QRect(300, 100, 1200, 100), QRect(0, 100, 1200, 100)},
      {"taller than the area", QRect(100, 50, 200, 900), QRect(100, 0, 200, 900)},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(AdjustBoundsRect(C.Bounds, Area), C.Expected);
  }
  // The overload taking a widget raises on null. Searching backwards from position 0 makes rfind a
  // prefix test, so whatever follows the condition in the message may vary.
  try {
    AdjustBoundsRect(static_cast<QWidget *>(nullptr));
    ADD_FAILURE() << "no check failed";
  } catch (const EAssertionFailed &Failure) {
    EXPECT_EQ(std::string(Failure.what()).rfind("Precondition Check Failed: 'AForm != NULL'", 0),
              0u);
  }
}

// A list inside a scroll area, in a window shown at a known place.
class MouseWheelTest : public ::testing::Test {
protected:
  // The sizes make both levels scrollable: 100 rows in a 150 pixel list, and 2000 pixels of
  // content in a 300 pixel window. Area, Content and List end up as descendants of Window, which
  // deletes them.
  void SetUp() override {
    Window.setGeometry(100, 100, 300, 300);
    auto *Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    Area = new QScrollArea;
    Layout->addWidget(Area);
    auto *Content = new QWidget;
    Content->setFixedSize(250, 2000);
    List = new QListWidget(Content);
    List->setGeometry(0, 0, 200, 150);
    for (int i = 0; i < 100; ++i)
      List->addItem(QString::number(i));
    Area->setWidget(Content);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
    ProcessEvents();
    QCursor::setPos(List->viewport()->mapToGlobal(QPoint(50, 50)));
    ProcessEvents();
    if (QApplication::widgetAt(QCursor::pos()) != List->viewport())
      GTEST_SKIP() << "the platform does not place the cursor";
  }
  // The source is set through a free function and so outlives the fixture; clearing it keeps one
  // test's line count out of the next.
  void TearDown() override { SetWheelScrollLinesSource(nullptr); }

  QScrollBar *ListBar() const { return List->verticalScrollBar(); }
  QScrollBar *AreaBar() const { return Area->verticalScrollBar(); }

  QWidget Window;
  QScrollArea *Area = nullptr;
  QListWidget *List = nullptr;
};

TEST_F(MouseWheelTest, ANotchScrollsTheControlUnderTheCursorOrItsNearestScrollableParent) {
  SetWheelScrollLinesSource([] { return 3; });
  // Per item, the bar counts rows rather than pixels.
  List->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  std::vector<int> ListActions;
  // setValue does not emit actionTriggered, so the record proves that the list was moved by slider
  // actions.
  QObject::connect(ListBar(), &QAbstractSlider::actionTriggered,
                   [&ListActions](int Action) { ListActions.push_back(Action); });
  // Down over the list: three line steps, then the end of the scroll.
  EXPECT_TRUE(HandleMouseWheel(&Window, Qt::NoModifier, -120, QPoint()));
  EXPECT_EQ(
      ListActions,
      std::vector<int>({QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepAdd,
                        QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderNoAction}));
  EXPECT_EQ(ListBar()->value(), 3 * ListBar()->singleStep());
  EXPECT_EQ(AreaBar()->value(), 0);

  // Up at the list's top: the list cannot, the scroll area can once it has been moved down.
  ListBar()->setValue(0);
  AreaBar()->setValue(0);
  EXPECT_FALSE(HandleMouseWheel(&Window, Qt::NoModifier, 120, QPoint())); // nothing can
  // Moving the list down by 300 and scrolling by 300 leaves it at the top of the visible part, now
  // with room to scroll up. The cursor is placed again and checked, since the notch must start
  // from the list.
  List->move(0, 300);
  AreaBar()->setValue(300);
  QCursor::setPos(List->viewport()->mapToGlobal(QPoint(50, 50)));
  ProcessEvents();
  ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), List->viewport());
  EXPECT_TRUE(HandleMouseWheel(&Window, Qt::NoModifier, 120, QPoint()));
  EXPECT_EQ(ListBar()->value(), 0);
  EXPECT_EQ(AreaBar()->value(), 300 - 3 * AreaBar()->singleStep());

  // No lines per notch: handled, nothing scrolled.
  SetWheelScrollLinesSource([] { return 0; });
  const int Before = AreaBar()->value();
  EXPECT_TRUE(HandleMouseWheel(&Window, Qt::NoModifier, 120, QPoint()));
  EXPECT_EQ(AreaBar()->value(), Before);
}

// An edit box that records how it lost the focus.
class TRecordingEdit : public QLineEdit {
public:
  void focusOutEvent(QFocusEvent *Event) override {
    Reasons.push_back(Event->reason());
    // The base class must still see the event, or the edit would not finish its own focus
    // handling.
    QLineEdit::focusOutEvent(Event);
  }
  std::vector<Qt::FocusReason> Reasons;
};

TEST(FormUtilsTest, PendingInputIsCommittedAndModalOwnersAreTopWindows) {
  QWidget Main;
  auto *Edit = new TRecordingEdit;
  auto *Layout = new QVBoxLayout(&Main);
  Layout->addWidget(Edit);
  Main.show();
  Main.activateWindow();
  // Only this first activation may skip; once it has worked, a failure to activate the dialog
  // below is an error.
  if (!QTest::qWaitForWindowActive(&Main))
    GTEST_SKIP() << "the platform does not activate windows";
  Edit->setFocus();
  ProcessEvents();
  ASSERT_TRUE(Edit->hasFocus());
  EXPECT_EQ(GetTopParentForm(), &Main);
  HandlePendingInputs(&Main); // the active window itself: nothing
  EXPECT_TRUE(Edit->hasFocus());
  QWidget Other;
  HandlePendingInputs(&Other);
  EXPECT_FALSE(Edit->hasFocus());
  // One entry means the focus was lost once, and not through a window switch, which Qt reports as
  // ActiveWindowFocusReason.
  EXPECT_EQ(Edit->Reasons, std::vector<Qt::FocusReason>({Qt::OtherFocusReason}));

  QDialog Child(&Main);
  Child.show();
  Child.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Child, 30000));
  // The dialog is active and a window in its own right, yet the answer is the parent that owns it.
  EXPECT_EQ(GetTopParentForm(), &Main);
  Child.hide();
}

} // namespace
} // namespace RVL
