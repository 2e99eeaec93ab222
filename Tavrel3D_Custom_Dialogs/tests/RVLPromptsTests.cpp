#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RVL {
namespace {

// Answers the next message box that opens, after noting what it showed.
struct TBoxSeen {
  std::string Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QVariant HelpContext;
};

TBoxSeen AnswerNextBox(QMessageBox::StandardButton answer, const std::function<int()> &ask,
                       int &result) {
  TBoxSeen seen;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.Title = box->windowTitle().toStdString();
    seen.Text = box->text().toStdString();
    seen.Icon = box->icon();
    seen.Buttons = box->standardButtons();
    seen.HelpContext = box->property("helpContext");
    if (QAbstractButton *help = box->button(QMessageBox::Help))
      help->click(); // does not close the box
    box->button(answer)->click();
  });
  result = ask();
  return seen;
}

TEST(PromptsTest, MessageBoxServiceShowsCaptionButtonsIconAndHelp) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  int result = 0;
  TBoxSeen seen = AnswerNextBox(
      QMessageBox::Yes, [] { return PromptYesNoQuestion("Enable?", 800); }, result);
  EXPECT_EQ(result, mrYes);
  EXPECT_EQ(seen.Title, "Tavrel3D");
  EXPECT_EQ(seen.Text, "Enable?");
  EXPECT_EQ(seen.Icon, QMessageBox::Question);
  EXPECT_EQ(seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Help);
  EXPECT_EQ(seen.HelpContext.toInt(), 800);

  seen = AnswerNextBox(
      QMessageBox::Ok,
      [] { return ShowMessageBox("POV-Ray is Busy Rendering.", "POV-Ray is Busy"); }, result);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(seen.Title, "POV-Ray is Busy");
  EXPECT_EQ(seen.Icon, QMessageBox::Information);
  EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
  EXPECT_FALSE(seen.HelpContext.isValid());

  seen = AnswerNextBox(
      QMessageBox::Cancel, [] { return PromptSave("Save?", -1); }, result);
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  SetPromptService(old);
}

TEST(PromptsTest, WithoutAServiceQuestionsAreDeclined) {
  TRVLPromptService *old = SetPromptService(nullptr);
  EXPECT_EQ(PromptYesNoQuestion("?", 1), mrNo);
  EXPECT_EQ(PromptSave("?", 1), mrCancel);
  EXPECT_EQ(PromptOk("!", 1), mrOk);
  SetPromptService(old);
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
