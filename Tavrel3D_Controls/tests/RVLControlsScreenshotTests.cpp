// One picture per control family, taken under Xvfb and saved into the folder named by
// TAVREL_SCREENSHOT_DIR for a person to look at; nothing is compared.
#include "Tavrel3D_Controls/Tavrel3DControls.h"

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

QString ScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

void ShowActive(QWidget &Window) {
  Window.show();
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  ProcessEvents();
}

void Save(const QPixmap &Picture, const char *Name) {
  ASSERT_FALSE(Picture.isNull());
  const QString Path = ScreenshotFolder() + "/" + Name;
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
}

class Screenshot : public testing::Test {
protected:
  void SetUp() override {
    if (ScreenshotFolder().isEmpty())
      GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  }
};

TEST_F(Screenshot, Edits) {
  QWidget Window;
  auto *Layout = new QFormLayout(&Window);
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
  Edit->SetCaption("a rather long image file name that runs under nothing.png");
  Edit->Button()->setText("...");
  Edit->setMinimumWidth(220);
  Layout->addRow("Image", Edit);
  ShowActive(Window);
  Save(Window.grab(), "controls-button-edit.png");
}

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
    ImageIndex = Index % 2 == 0 ? 0 : -1;
  };
  Combo->OnGetEnabledItem = [](QObject *, int Index, bool &ItemEnabled) {
    ItemEnabled = Index != 2;
  };
  Combo->OnDrawHint = [](QObject *, QPainter *Canvas, int Index, bool &) {
    Canvas->fillRect(0, 0, 120, 48, QColor::fromHsv(Index * 60, 160, 230));
    Canvas->drawText(QRect(0, 0, 120, 48), Qt::AlignCenter, QString("Item %1").arg(Index));
  };
  Window.move(40, 40);
  ShowActive(Window);
  Combo->setFocus();
  Combo->showPopup();
  ProcessEvents();
  QTest::keyClick(Combo->view(), Qt::Key_Down);
  ProcessEvents();
  ASSERT_NE(Combo->HintWindow(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Combo->HintWindow()));
  QTest::qWait(100);
  QScreen *Screen = QGuiApplication::primaryScreen();
  Save(Screen->grabWindow(0, 0, 0, 500, 300), "controls-combo-box.png");
  Combo->hidePopup();
}

} // namespace
} // namespace RVL
