// The about box: its words, the hidden words that play the lists, the scrolling until the
// overlay hides, the web link through its hook and OK at any time.

#include "Tavrel_Custom_Dialogs/RVLAboutBoxForm.h"

#include "Tavrel3D_Shared/RVLProductInfo.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RVL {
namespace {

// Replaces the beep and the browser while a test runs.
class AboutBox : public testing::Test {
protected:
  void SetUp() override {
    FOldBeep = TRVLAboutBoxForm::Beep;
    FOldOpen = TRVLAboutBoxForm::OpenUrl;
    TRVLAboutBoxForm::Beep = [this] { ++Beeps; };
    TRVLAboutBoxForm::OpenUrl = [this](const QUrl &Url) {
      Opened.push_back(Url.toString().toStdString());
      return true;
    };
  }
  void TearDown() override {
    TRVLAboutBoxForm::Beep = FOldBeep;
    TRVLAboutBoxForm::OpenUrl = FOldOpen;
  }

  void Type(const std::string &Text) {
    for (char Key : Text)
      Form.FormKeyPress(&Form, Key);
  }

  TRVLAboutBoxForm Form{nullptr};
  int Beeps = 0;
  std::vector<std::string> Opened;

private:
  std::function<void()> FOldBeep;
  std::function<bool(const QUrl &)> FOldOpen;
};

TEST_F(AboutBox, ItsWordsPlacesAndLink) {
  EXPECT_EQ(Form.windowTitle().toStdString(), "About Tavrel3D");
  EXPECT_EQ(Form.size(), QSize(320, 330));
  // The one version and address of the product, as the title, the scripts' headers and the
  // plug-ins' pages show them; the address clear of the form's right edge.
  EXPECT_EQ(Form.Label5->text().toStdString(), "Version 1.0.5.2");
  EXPECT_EQ(Form.Label5->text().toStdString(), std::string("Version ") + RVLProductVersion);
  EXPECT_EQ(Form.Label4->text().toStdString(), "https://tavrel3d.org/");
  EXPECT_EQ(Form.Label4->text().toStdString(), RVLProductWebAddress);
  EXPECT_GE(Form.Label4->width(), Form.Label4->sizeHint().width());
  EXPECT_LE(Form.Label4->geometry().right(), Form.Label5->geometry().right());
  EXPECT_EQ(Form.Image1->geometry(), QRect(1, 0, 320, 240));
  EXPECT_EQ(Form.Image1->pixmap().size(), QSize(320, 240));
  EXPECT_EQ(Form.BitBtn1->text().toStdString(), "OK");
  EXPECT_TRUE(Form.BitBtn1->isDefault());
  EXPECT_TRUE(Form.Panel1->isHidden());
  EXPECT_FALSE(Form.Timer1->isActive());
  for (const char *Word : {TRVLAboutBoxTexts::CreditsWord, TRVLAboutBoxTexts::TestersWord})
    EXPECT_EQ(QString(Word), QString(Word).toUpper());

  QTest::mouseClick(Form.Label4, Qt::LeftButton);
  EXPECT_EQ(Opened,
            std::vector<std::string>{std::string(TRVLAboutBoxTexts::WebAddress) + "?about=1"});
}

TEST_F(AboutBox, HiddenWordsPlayTheirListsAndMistakesBeep) {
  const std::string Credits = QString(TRVLAboutBoxTexts::CreditsWord).toLower().toStdString();
  const std::string Testers = TRVLAboutBoxTexts::TestersWord;
  // In small letters.
  Type(Credits);
  EXPECT_TRUE(Form.Panel1->isVisibleTo(&Form));
  EXPECT_EQ(Form.Label1->text().toStdString(),
            " \nCredits\n \n \nPovTeam\nVirtualTreeView Project\nSynEdit Project");
  EXPECT_EQ(Form.Label1->y(), 0);
  EXPECT_EQ(Form.Label1->x(), (Form.Panel1->width() - Form.Label1->width()) / 2);
  EXPECT_EQ(Form.Timer1->interval(), 1000);
  EXPECT_TRUE(Form.Timer1->isActive());
  EXPECT_EQ(Beeps, 0);

  Type(Testers);
  EXPECT_EQ(Form.Label1->text().toStdString(), " \nBeta Testers\n \n ");
  EXPECT_TRUE(Form.Typed().isEmpty());

  // A letter that breaks the match restarts the word when it is, as typed, a first letter...
  Type(Credits.substr(0, 3));
  char First = TRVLAboutBoxTexts::TestersWord[0];
  Form.FormKeyPress(&Form, First);
  EXPECT_EQ(Form.Typed(), QString(First));
  EXPECT_EQ(Beeps, 0);
  // ... and otherwise beeps and forgets; a small first letter is not "as typed".
  char Stray = '7';
  Form.FormKeyPress(&Form, Stray);
  EXPECT_EQ(Beeps, 1);
  EXPECT_TRUE(Form.Typed().isEmpty());
  char Small = static_cast<char>(QChar(First).toLower().unicode());
  Type(Credits.substr(0, 2));
  EXPECT_EQ(Form.Typed(), QString::fromStdString(Credits.substr(0, 2)).toUpper());
  Form.FormKeyPress(&Form, Small);
  EXPECT_EQ(Beeps, 2);
  EXPECT_TRUE(Form.Typed().isEmpty());

  // Typed through the keyboard, with the focus on OK.
  Form.show();
  Form.BitBtn1->setFocus();
  QTest::keyClicks(Form.BitBtn1, QString::fromStdString(Testers));
  EXPECT_EQ(Form.Label1->text().toStdString(), " \nBeta Testers\n \n ");
  Form.hide();
}

TEST_F(AboutBox, TheListRisesUntilItHasLeftAndTheOverlayHides) {
  Form.ShowTesters();
  const int Height = Form.Label1->height();
  ASSERT_GT(Height, 0);
  Form.Timer1Timer(Form.Timer1);
  EXPECT_EQ(Form.Label1->y(), -1);
  EXPECT_EQ(Form.Timer1->interval(), 50);
  int Ticks = 1;
  while (Form.Timer1->isActive() && Ticks < 10000) {
    Form.Timer1Timer(Form.Timer1);
    ++Ticks;
  }
  EXPECT_FALSE(Form.Timer1->isActive());
  EXPECT_TRUE(Form.Panel1->isHidden());
  EXPECT_EQ(Form.Label1->y() + Height, -1);
  EXPECT_EQ(Ticks, Height + 1);
  // Typing the word again restarts the list from the top.
  Form.ShowTesters();
  EXPECT_EQ(Form.Label1->y(), 0);
  EXPECT_EQ(Form.Timer1->interval(), 1000);
}

TEST_F(AboutBox, OkClosesWithOkAtAnyTime) {
  for (bool Playing : {false, true}) {
    SCOPED_TRACE(Playing);
    TRVLAboutBoxForm Box(nullptr);
    if (Playing)
      Box.ShowCredits();
    QTimer::singleShot(0, &Box, [&Box] { Box.BitBtn1->click(); });
    EXPECT_EQ(Box.exec(), QDialog::Accepted);
  }
  // Escape too ends with OK.
  TRVLAboutBoxForm Box(nullptr);
  QTimer::singleShot(0, &Box, [&Box] { QTest::keyClick(&Box, Qt::Key_Escape); });
  EXPECT_EQ(Box.exec(), QDialog::Accepted);
}

} // namespace
} // namespace RVL
