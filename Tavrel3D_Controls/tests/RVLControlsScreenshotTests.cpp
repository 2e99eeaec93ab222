// One picture per control family, taken under Xvfb and saved into the folder named by
// TAVREL_SCREENSHOT_DIR for a person to look at; nothing is compared.
#include "Tavrel3D_Controls/Tavrel3DControls.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace RVL {
namespace {

// An unset variable and one set to nothing both give an empty string, which the fixture takes as
// the sign to skip.
QString ScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

// Waits until the window is exposed, not until it is active, then runs the queued events so that
// layout and painting are done before a picture is taken.
void ShowActive(QWidget &Window) {
  Window.show();
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  ProcessEvents();
}

// The folder has to exist already, since saving a pixmap creates none. A picture of the same name
// is overwritten, and a failed save fails the test without ending it.
void Save(const QPixmap &Picture, const char *Name) {
  ASSERT_FALSE(Picture.isNull());
  const QString Path = ScreenshotFolder() + "/" + Name;
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
}

class Screenshot : public testing::Test {
protected:
  void SetUp() override {
    // Skipping here keeps the test body from running, so an ordinary run without the folder opens
    // none of these windows and writes no files.
    if (ScreenshotFolder().isEmpty())
      GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  }
};

TEST_F(Screenshot, Edits) {
  QWidget Window;
  auto *Layout = new QFormLayout(&Window);
  // The edits below are made without a parent; addRow gives them to the window that holds the
  // layout, which deletes them with itself.
  auto *Edit = new TRVLEdit;
  Edit->SetValue(0.25);
  auto *Num = new TRVLNumEdit;
  Num->SetMax(100.0);
  Num->SetValue(12.5);
  auto *Undetermined = new TRVLNumEdit;
  Undetermined->SetUndetermined(true);
  auto *Float = new TRVLFloatEdit;
  Float->SetValue(0.75);
  auto *Int = new TRVLIntEdit;
  Int->SetValue(42);
  Int->setText("42");
  auto *Text = new TRVLStringEdit;
  Text->SetValue("Sphere");
  Layout->addRow("Edit", Edit);
  Layout->addRow("Number", Num);
  Layout->addRow("Undetermined", Undetermined);
  Layout->addRow("Float", Float);
  Layout->addRow("Integer", Int);
  Layout->addRow("Text", Text);
  ShowActive(Window);
  Save(Window.grab(), "controls-edits.png");
}

TEST_F(Screenshot, ButtonEdit) {
  QWidget Window;
  auto *Layout = new QFormLayout(&Window);
  auto *Edit = new TRVLButtonEdit;
  // The caption is longer than the 220 pixels set as minimum width below, so the picture shows
  // whether the text stops short of the button.
  Edit->SetCaption("a rather long image file name that runs under nothing.png");
  Edit->Button()->setText("...");
  Edit->setMinimumWidth(220);
  Layout->addRow("Image", Edit);
  ShowActive(Window);
  Save(Window.grab(), "controls-button-edit.png");
}

// The hint appears only once the focus moves in the open list, so the order is: show the window,
// open the list, press Down, wait for the hint window, grab.
TEST_F(Screenshot, OpenComboListWithARefusedItemAndTheHint) {
  QWidget Window;
  Window.resize(260, 80);
  auto *Combo = new TRVLComboBox(&Window);
  Combo->setGeometry(10, 10, 160, 24);
  for (const char *Item : {"Checker", "Brick", "Hexagon", "Marble", "Wood"})
    Combo->addItem(Item);
  QPixmap Square(16, 16);
  Square.fill(Qt::darkCyan);
  Combo->SetImageList({QIcon(Square)});
  Combo->OnGetImageIndex = [](QObject *, int Index, int &ImageIndex) {
    // Items 0, 2 and 4 get the only image in the list; -1 leaves items 1 and 3 without one.
    ImageIndex = Index % 2 == 0 ? 0 : -1;
  };
  Combo->OnGetEnabledItem = [](QObject *, int Index, bool &ItemEnabled) {
    ItemEnabled = Index != 2;
  };
  Combo->OnDrawHint = [](QObject *, QPainter *Canvas, int Index, bool &) {
    // The hue follows the item: 60 for item 1, 240 for item 4, the last, which stays below the
    // limit of 359.
    Canvas->fillRect(0, 0, 120, 48, QColor::fromHsv(Index * 60, 160, 230));
    Canvas->drawText(QRect(0, 0, 120, 48), Qt::AlignCenter, QString("Item %1").arg(Index));
  };
  // Keeps the window near the screen's top left corner, so that the list and the hint to its right
  // fall within the 500 by 300 area grabbed below.
  Window.move(40, 40);
  ShowActive(Window);
  Combo->setFocus();
  Combo->showPopup();
  ProcessEvents();
  // Moves the focus from item 0 to item 1, which makes the combo box ask for a hint; the one drawn
  // reads "Item 1".
  QTest::keyClick(Combo->view(), Qt::Key_Down);
  ProcessEvents();
  ASSERT_NE(Combo->HintWindow(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Combo->HintWindow(), TestSupport::GenerousMilliseconds));
  // The list and the hint are windows of their own, which a grab of Window would leave out, so the
  // screen itself is grabbed.
  Save(TestSupport::SettledScreenGrab(QRect(0, 0, 500, 300)), "controls-combo-box.png");
  Combo->hidePopup();
}

TEST_F(Screenshot, Spins) {
  QWidget Window;
  Window.resize(200, 50);
  // Puts a spin into the slot Index, 30 pixels from the next, with the value 50; returning it lets
  // the caller replace that value or disable the control.
  const auto Place = [&Window](int Index) {
    auto *Spin = new TRVLSpin(&Window);
    Spin->move(10 + Index * 30, 10);
    Spin->SetValue(50);
    return Spin;
  };
  Place(0);
  Place(1)->SetValue(100);
  Place(2)->SetValue(0);
  Place(3)->SetEnabled(false);
  TRVLSpin *Pressed = Place(4);
  ShowActive(Window);
  // One held down on its upper button, one with the focus.
  Press(*Pressed, QPoint(9, 5));
  // A child made after its parent was shown stays hidden until it is shown itself, unlike the five
  // made before ShowActive.
  Place(5)->show();
  // The spin just made is the window's last child, so this focuses the one in slot 5.
  Window.findChildren<TRVLSpin *>().last()->setFocus();
  ProcessEvents();
  Save(Window.grab(), "controls-spins.png");
  // Released only after the picture is saved, as the button has to look held down in it.
  Release(*Pressed, QPoint(9, 5));
}

TEST_F(Screenshot, Faders) {
  QWidget Window;
  Window.setPalette(QPalette(QColor(240, 240, 240)));
  int Left = 10;
  int Top = 10;
  // Every size and mark type horizontally, with labels on the last row; then every size and
  // mark type vertically.
  for (const TMarkType Mark : {mtNone, mtMarks, mtRamp, mtStepRamp}) {
    // Each mark type starts a new row at the left edge; the sizes follow at 10, 160, 310 and 460,
    // with 10 pixels between faders 140 wide.
    Left = 10;
    for (const TFaderSize Size : {fsBigSize, fsMediumSize, fsSmallSize, fsSmallest}) {
      auto *Fader = new TRVLFader(&Window);
      Fader->setGeometry(Left, Top, 140, 20);
      Fader->SetMarkType(Mark);
      Fader->SetFaderSize(Size);
      Fader->SetLabels(Mark == mtStepRamp);
      Fader->SetFaderPlace(Size != fsSmallSize);
      Fader->SetValue(0.25 * (1 + Size));
      Left += 150;
    }
    Top += 45;
  }
  Left = 10;
  for (const TMarkType Mark : {mtNone, mtMarks, mtRamp, mtStepRamp})
    for (const TFaderSize Size : {fsBigSize, fsMediumSize, fsSmallSize, fsSmallest}) {
      // Top has grown by 45 for each of the four rows, from 10 to 190, so the vertical faders run
      // from 190 to 310.
      auto *Fader = new TRVLFader(&Window);
      Fader->SetFaderKind(fkVertical);
      Fader->setGeometry(Left, Top, 20, 120);
      Fader->SetMarkType(Mark);
      Fader->SetFaderSize(Size);
      Fader->SetLabels(Size == fsBigSize);
      Fader->SetFaderPlace(Mark != mtRamp);
      Fader->SetValue(0.2 * (1 + Size));
      // Steps by the width the fader really has after its settings, not by the 20 asked for, so
      // that one that became wider does not cover the next.
      Left += Fader->width() + 8;
    }
  auto *Disabled = new TRVLFader(&Window);
  // With Top at 190 this row lies at 320, ten pixels under the vertical faders.
  Disabled->setGeometry(10, Top + 130, 140, 20);
  Disabled->SetMarkType(mtRamp);
  Disabled->SetLabels(true);
  Disabled->SetValue(0.6);
  Disabled->SetEnabled(false);
  auto *Undetermined = new TRVLFader(&Window);
  Undetermined->setGeometry(160, Top + 130, 140, 20);
  Undetermined->SetUndetermined(true);
  auto *Focused = new TRVLFader(&Window);
  Focused->setGeometry(310, Top + 130, 140, 20);
  Focused->SetValue(0.4);
  Window.resize(Left + 10, Top + 190);
  ShowActive(Window);
  // The focus is given once the window is up, and the events are run so that the focused look is
  // painted before the grab.
  Focused->setFocus();
  ProcessEvents();
  Save(Window.grab(), "controls-faders.png");
}

TEST_F(Screenshot, SpinEditsAndFaderSpinEdits) {
  QWidget Window;
  Window.resize(300, 180);
  auto *Spin = new TRVLSpinEdit(&Window);
  Spin->move(10, 10);
  Spin->SetMax(10);
  Spin->SetValue(4);
  auto *Wide = new TRVLSpinEdit(&Window);
  Wide->move(100, 10);
  Wide->SetEditWidth(80);
  // The upper limit is in place before the value, so that 12.5 is not measured against whatever
  // limit the control starts with.
  Wide->SetMax(100);
  Wide->SetEditDecimalPlaces(2);
  Wide->SetValue(12.5);
  auto *Fader = new TRVLFaderSpinEdit(&Window);
  Fader->move(10, 50);
  Fader->SetValue(0.35);
  auto *Labelled = new TRVLFaderSpinEdit(&Window);
  Labelled->move(10, 90);
  Labelled->SetMax(255);
  Labelled->SetDecimalPlaces(0);
  Labelled->SetEditDecimalPlaces(0);
  Labelled->SetMarkType(mtRamp);
  Labelled->SetLabels(true);
  // The labels make the fader taller; the form fits the composite around it.
  Labelled->AdjustSize();
  Labelled->SetValue(200);
  auto *Disabled = new TRVLFaderSpinEdit(&Window);
  // Stands 50 pixels under the labelled composite, where the others in this column are 40 apart,
  // to leave room for the height its labels add.
  Disabled->move(10, 140);
  Disabled->SetValue(0.8);
  Disabled->SetEnabled(false);
  ShowActive(Window);
  Save(Window.grab(), "controls-spin-edits.png");
}

} // namespace
} // namespace RVL
