/*
 * Drives a line edit with a built-in button through a shown, active window and checks when its
 * text counts as changed, where the button sits and how low the box can get. The fixture stacks
 * the edit over a plain line edit, so that focus has somewhere to go, and counts the change
 * reports. The tests send keys, focus moves and sizes, then compare caption, count and geometry.
 * Queued events are run after a focus move, before its results are read.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace RVL {
namespace {

class ButtonEdit : public testing::Test {
protected:
  void SetUp() override {
    auto *Layout = new QVBoxLayout(&Window);
    Edit = new TRVLButtonEdit(&Window);
    Other = new QLineEdit(&Window);
    Layout->addWidget(Edit);
    Layout->addWidget(Other);
    Edit->OnChanged = [this](QObject *Sender) {
      EXPECT_EQ(Sender, Edit);
      ++Changes;
    };
    Window.show();
    Window.activateWindow();
    // Focus can only be taken in an active window, so this wait comes before setFocus; when it
    // fails, the test body does not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 30000));
    Edit->setFocus(Qt::OtherFocusReason);
    ProcessEvents();
  }

  QWidget Window;
  TRVLButtonEdit *Edit = nullptr;
  QLineEdit *Other = nullptr;
  int Changes = 0;
};

TEST_F(ButtonEdit, EnterCommitsAChangedTextOnce) {
  // Text set from code becomes the caption without a report, so the count still stands at 0 before
  // the first key.
  Edit->SetCaption("scene.png");
  EXPECT_EQ(Edit->text(), "scene.png");
  EXPECT_EQ(Changes, 0);
  QTest::keyClicks(Edit, "x");
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Edit->Caption(), Edit->text());
  EXPECT_EQ(Edit->selectedText(), Edit->text());
  // The first Enter made the typed text the caption; a second one finds nothing new to report.
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(Changes, 1);
}

TEST_F(ButtonEdit, LeavingCommitsAndEnteringTakesTheText) {
  QTest::keyClicks(Edit, "map.tga");
  QTest::keyClick(Edit, Qt::Key_Tab);
  ProcessEvents();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Edit->Caption(), "map.tga");
  // Text set while the box is away is what entering finds: no change by itself.
  Edit->setText("other.tga");
  Edit->setFocus(Qt::TabFocusReason);
  ProcessEvents();
  EXPECT_EQ(Edit->Caption(), "other.tga");
  Other->setFocus(Qt::TabFocusReason);
  ProcessEvents();
  EXPECT_EQ(Changes, 1);
}

TEST_F(ButtonEdit, ButtonSitsInsideTheRightEndAndTextStaysOffIt) {
  Edit->resize(200, Edit->height());
  ProcessEvents();
  QToolButton *Button = Edit->Button();
  EXPECT_EQ(Button->width(), 21);
  EXPECT_LE(Button->geometry().right(), Edit->width() - 1);
  // With a width of 200, x may run from 174 to 179: the button is 21 wide and has to end by pixel
  // 199.
  EXPECT_GE(Button->x(), Edit->width() - 21 - 5);
  EXPECT_EQ(Edit->textMargins().right(), 23);
  EXPECT_EQ(Button->focusPolicy(), Qt::NoFocus);
  int Clicks = 0;
  Edit->OnButtonClick = [&Clicks](QObject *) { ++Clicks; };
  QTest::mouseClick(Button, Qt::LeftButton);
  EXPECT_EQ(Clicks, 1);
  Edit->SetButtonEnabled(false);
  EXPECT_FALSE(Edit->ButtonEnabled());
  EXPECT_EQ(Edit->ButtonNumGlyphs(), 1);
  EXPECT_EQ(Edit->ButtonMargin(), -1);
  EXPECT_EQ(Edit->ButtonLayout(), TRVLButtonEdit::blGlyphLeft);
}

TEST_F(ButtonEdit, NeverLowerThanItsFontNeeds) {
  const int Minimum = Edit->GetMinHeight();
  EXPECT_GT(Minimum, 10);
  // A height of 5 is asked for, yet the box keeps the minimum its font gives, which has to follow
  // the font when that grows.
  Edit->resize(120, 5);
  EXPECT_EQ(Edit->height(), Minimum);
  QFont Big = Edit->font();
  Big.setPointSize(Big.pointSize() * 3);
  Edit->setFont(Big);
  EXPECT_GT(Edit->GetMinHeight(), Minimum);
  Edit->resize(120, 5);
  EXPECT_EQ(Edit->height(), Edit->GetMinHeight());
}

} // namespace
} // namespace RVL
