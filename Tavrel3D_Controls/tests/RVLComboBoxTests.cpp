#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace RVL {
namespace {

// A combo box of six items of which the owner refuses those in Refused, in a shown, active
// window.
class ComboBox : public testing::Test {
protected:
  void SetUp() override {
    Combo = new TRVLComboBox(&Window);
    for (const char *Item : {"Zero", "One", "Two", "Three", "Four", "Five"})
      Combo->addItem(Item);
    Combo->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &ItemEnabled) {
      EXPECT_EQ(Sender, Combo);
      ItemEnabled = Refused.count(Index) == 0;
    };
    Combo->OnChanged = [this](QObject *) { Changes.push_back(Combo->ItemIndex()); };
    Window.resize(300, 100);
    Combo->setGeometry(10, 10, 150, 24);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 30000));
    Combo->setFocus();
    ProcessEvents();
  }

  void TearDown() override {
    if (Combo->DroppedDown())
      Combo->hidePopup();
    ProcessEvents();
  }

  // Turns the wheel over the closed combo box by one notch, down (toward later items) or up.
  void Wheel(bool Down) {
    const QPointF Position(20, 10);
    QWheelEvent Event(Position, Combo->mapToGlobal(Position), QPoint(),
                      QPoint(0, Down ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(Combo, &Event);
    ProcessEvents();
  }

  // Opens the list, moves its focus by `Steps` items and chooses the focused item with Enter.
  void ChooseInList(int Steps) {
    Combo->showPopup();
    ProcessEvents();
    ASSERT_TRUE(Combo->DroppedDown());
    MoveInList(Steps);
    QTest::keyClick(Combo->view(), Qt::Key_Return);
    ProcessEvents();
  }

  void MoveInList(int Steps) {
    for (int i = 0; i < std::abs(Steps); ++i)
      QTest::keyClick(Combo->view(), Steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    ProcessEvents();
  }

  QWidget Window;
  TRVLComboBox *Combo = nullptr;
  std::set<int> Refused;
  std::vector<int> Changes;
};

TEST_F(ComboBox, SetItemIndexSkipsRefusedItemsAndReportsNothing) {
  Refused = {2};
  EXPECT_EQ(Combo->ItemIndex(), 0);
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->ItemIndex(), 0);
  Combo->SetItemIndex(3);
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Combo->DropDownCount(), 8);
  Combo->SetDropDownCount(4);
  EXPECT_EQ(Combo->maxVisibleItems(), 4);
}

TEST_F(ComboBox, ChoosingInTheOpenList) {
  Refused = {2};
  int DropDowns = 0;
  int CloseUps = 0;
  Combo->OnDropDown = [&DropDowns](QObject *) { ++DropDowns; };
  Combo->OnCloseUp = [&CloseUps](QObject *) { ++CloseUps; };
  // The item already chosen: no change.
  ChooseInList(0);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(DropDowns, 1);
  EXPECT_EQ(CloseUps, 1);
  // Another item: one change.
  ChooseInList(1);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Changes, std::vector<int>{1});
  // A refused item: back to the item accepted last, no change.
  ChooseInList(1);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Changes, std::vector<int>{1});
}

TEST_F(ComboBox, WheelInTheClosedListGoesOnOverRefusedItems) {
  Refused = {1, 2, 5};
  Wheel(true);
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_EQ(Changes, std::vector<int>{3});
  Wheel(true);
  EXPECT_EQ(Combo->ItemIndex(), 4);
  // Nothing enabled below: back to the item accepted last.
  Wheel(true);
  EXPECT_EQ(Combo->ItemIndex(), 4);
  EXPECT_EQ(Changes, (std::vector<int>{3, 4}));
  Wheel(false);
  Wheel(false);
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(Changes, (std::vector<int>{3, 4, 3, 0}));
}

TEST_F(ComboBox, SetItemIndexIsTheBaseOfTheNextChange) {
  Combo->SetItemIndex(1);
  // Back onto the item notified before SetItemIndex is a change of the item shown.
  Wheel(false);
  EXPECT_EQ(Combo->ItemIndex(), 0);
  EXPECT_EQ(Changes, std::vector<int>{0});
  Refused = {4};
  Combo->SetItemIndex(3);
  // A refused move that falls back to the item set is no change.
  ChooseInList(1);
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_EQ(Changes, std::vector<int>{0});
}

TEST_F(ComboBox, AKeyOpensTheClosedListUnlessAModifierIsHeld) {
  QTest::keyClick(Combo, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_FALSE(Combo->DroppedDown());
  QTest::keyClick(Combo, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_FALSE(Combo->DroppedDown());
  QTest::keyClick(Combo, Qt::Key_T);
  EXPECT_TRUE(Combo->DroppedDown());
  // The key only opened the list.
  EXPECT_EQ(Combo->view()->currentIndex().row(), Combo->ItemIndex());
  Combo->hidePopup();
  QTest::keyClick(Combo, Qt::Key_Down);
  EXPECT_TRUE(Combo->DroppedDown());
}

// Records the hints an owner is asked to draw.
struct THintLog {
  std::vector<int> Indexes;
  bool Show = true;
};

TEST_F(ComboBox, HintBesideTheOpenList) {
  THintLog Log;
  Combo->OnDrawHint = [&Log](QObject *, QPainter *Canvas, int Index, bool &showHint) {
    EXPECT_TRUE(showHint);
    ASSERT_NE(Canvas, nullptr);
    Canvas->fillRect(0, 0, 10, 10, Qt::red);
    Log.Indexes.push_back(Index);
    showHint = Log.Show;
  };
  Combo->showPopup();
  ProcessEvents();
  TRVLComboBoxHintWindow *Hint = Combo->HintWindow();
  ASSERT_NE(Hint, nullptr);
  EXPECT_EQ(Hint->size(), QSize(122, 50));
  EXPECT_FALSE(Hint->isVisible());
  // The item chosen when the list opened gets no hint until the focus moves.
  EXPECT_TRUE(Log.Indexes.empty());
  MoveInList(1);
  EXPECT_EQ(Log.Indexes, std::vector<int>{1});
  ASSERT_EQ(Combo->HintWindow(), Hint);
  EXPECT_TRUE(Hint->isVisible());
  const QRect List = Combo->view()->window()->geometry();
  EXPECT_EQ(Hint->x(), List.x() + List.width() + 1);
  const QRect Item = Combo->view()->visualRect(Combo->model()->index(1, 0));
  const int ItemTop = Combo->view()->viewport()->mapTo(Combo->view()->window(), Item.topLeft()).y();
  EXPECT_EQ(Hint->y(), List.y() + ItemTop + Item.height() / 2 - Hint->height() / 2);
  // Back on the first item it gets its hint now.
  MoveInList(-1);
  EXPECT_EQ(Log.Indexes, (std::vector<int>{1, 0}));

  // A refused hint releases the window; the next focused item makes a new one.
  Log.Show = false;
  MoveInList(1);
  EXPECT_EQ(Combo->HintWindow(), nullptr);
  Log.Show = true;
  MoveInList(1);
  ASSERT_NE(Combo->HintWindow(), nullptr);
  EXPECT_TRUE(Combo->HintWindow()->isVisible());

  // Closing the list destroys the window.
  Combo->hidePopup();
  EXPECT_EQ(Combo->HintWindow(), nullptr);
}

TEST_F(ComboBox, HintNearTheRightEdgeOfTheScreenGoesLeftOfTheList) {
  const QRect Screen = Combo->screen()->geometry();
  // The combo box ends 20 pixels short of the screen's right edge.
  Window.move(Screen.x() + Screen.width() - 180, Window.y());
  ProcessEvents();
  Combo->OnDrawHint = [](QObject *, QPainter *, int, bool &) {};
  Combo->showPopup();
  ProcessEvents();
  MoveInList(1);
  ASSERT_NE(Combo->HintWindow(), nullptr);
  const QRect List = Combo->view()->window()->geometry();
  EXPECT_EQ(Combo->HintWindow()->x(), List.x() - Combo->HintWindow()->width() - 1);
}

TEST_F(ComboBox, ImagesComeFromTheOwner) {
  QPixmap Square(16, 16);
  Square.fill(Qt::blue);
  Combo->SetImageList({QIcon(Square)});
  Combo->OnGetImageIndex = [](QObject *, int Index, int &ImageIndex) {
    EXPECT_EQ(ImageIndex, -1);
    ImageIndex = Index == 1 ? 0 : Index == 2 ? 7 : -1;
  };
  EXPECT_EQ(Combo->ImageIndexOf(0), -1);
  EXPECT_EQ(Combo->ImageIndexOf(1), 0);
  // An index outside the list draws no image.
  EXPECT_EQ(Combo->ImageIndexOf(2), -1);
  Combo->SetItemIndex(1);
  EXPECT_FALSE(Combo->grab().isNull());
}

} // namespace
} // namespace RVL
