// The float key and keys dialogs run as the time lines run them, through their bases' Edit, each
// window driven and closed from a zero-delay timer once its modal loop runs.

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/tests/RVLTimeLineDialogsTestSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TimeLineDialogsTest::TAnimatedBox;
using TimeLineDialogsTest::TRecordingPrompts;
using TimeLineDialogsTest::WhenModal;

// How the user ends a window.
enum class TKeyFormEnd { Enter, OkButton, CancelButton, Escape, CloseBox };

// Keys go to Field, as if typed there, while the buttons are found by object name, so one helper
// serves both the key form and the keys form.
void EndKeyForm(QWidget *Form, QWidget *Field, TKeyFormEnd End) {
  switch (End) {
  case TKeyFormEnd::Enter:
    QTest::keyClick(Field, Qt::Key_Return);
    break;
  case TKeyFormEnd::OkButton:
    Form->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    break;
  case TKeyFormEnd::CancelButton:
    Form->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    break;
  case TKeyFormEnd::Escape:
    QTest::keyClick(Field, Qt::Key_Escape);
    break;
  case TKeyFormEnd::CloseBox:
    Form->close();
    break;
  }
}

// The key dialog of the objects time-line window, on the box's track and the program's buffer.
class FloatKeyDialog : public ::testing::Test {
protected:
  // Frame 0 holds an ordinary value and frame 10 one beyond ten million, for the range cases.
  // Manager is declared before Dialog, so it is destroyed after the dialog that points to it.
  FloatKeyDialog() : Box({{0, 1.5}, {10, 15000000.0}}) {
    Dialog.UndoRedoManager = &Manager;
    Dialog.HelpContext = 6600;
    Dialog.OnObjectKeyChange = [this](PObject *Object, PTrack *Track) {
      EXPECT_EQ(Box.Box, Object);
      EXPECT_EQ(Box.Track(), Track);
      ++Notices;
    };
    Dialog.OnHelpContextCommand = [this](const std::string &File, int Context) {
      EXPECT_EQ("", File);
      HelpContexts.push_back(Context);
    };
  }
  // Opens the key at Frame, types Text (unless empty) into the value field and ends as told.
  void EditKey(int Frame, const std::string &Text, TKeyFormEnd End) {
    // The action is scheduled first because Edit blocks until the window ends. Capturing by
    // reference is sound for the same reason: the arguments are still alive when the lambda runs.
    WhenModal([&](QWidget *Modal) {
      auto *Form = dynamic_cast<TRVLFloatKeyDialogForm *>(Modal);
      ASSERT_NE(nullptr, Form);
      // Read before anything is typed, so Shown holds the text the form itself put in the field.
      Shown = Form->RVLEdit_Value->text().toStdString();
      if (!Text.empty())
        Form->RVLEdit_Value->setText(QString::fromStdString(Text));
      EndKeyForm(Form, Form->RVLEdit_Value, End);
    });
    Dialog.Edit(Box.Box, Box.Track(), Box.Key(Frame), QPoint(20, 20));
  }

  TAnimatedBox Box;
  TRVLUndoRedoManager Manager;
  TRVLFloatKeyDialog Dialog;
  int Notices = 0;
  std::vector<int> HelpContexts;
  std::string Shown;
};

TEST_F(FloatKeyDialog, WritesOnlyChangesOfMoreThanOneThousandth) {
  struct TCase {
    const char *Label;
    int Frame;
    const char *Typed;
    TKeyFormEnd End;
    double Value;  // the key's value after the dialog
    bool Recorded; // one undo entry and one notice
  };
  // The first two rows sit on either side of the limit: from 1.5, typing 1.501 must leave the key
  // alone, while 1.502 must be stored. In the clamping row 25000000 ends as 20000000. The
  // untouched row ends with OK and must neither change 15000000 nor record anything.
  const TCase Cases[] = {
      {"one thousandth is no change", 0, "1.501", TKeyFormEnd::Enter, 1.5, false},
      {"two thousandths are", 0, "1.502", TKeyFormEnd::Enter, 1.502, true},
      {"the OK button", 0, "-4", TKeyFormEnd::OkButton, -4.0, true},
      {"an expression", 0, "2*3", TKeyFormEnd::Enter, 6.0, true},
      {"untouched beyond ten million", 10, "", TKeyFormEnd::OkButton, 15000000.0, false},
      {"clamped to the kernel's range", 10, "25000000", TKeyFormEnd::Enter, 20000000.0, true},
      {"Cancel", 0, "7", TKeyFormEnd::CancelButton, 1.5, false},
      {"Esc", 0, "7", TKeyFormEnd::Escape, 1.5, false},
      {"the close box", 0, "7", TKeyFormEnd::CloseBox, 1.5, false},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // A recorded case ends with its change redone, so both keys, the buffer and the counter start
    // afresh for each row.
    Box.Key(0)->SetValue(1.5);
    Box.Key(10)->SetValue(15000000.0);
    Manager.Clear();
    Notices = 0;
    const double Before = Box.Key(Case.Frame)->Value();
    EditKey(Case.Frame, Case.Typed, Case.End);
    EXPECT_DOUBLE_EQ(Case.Value, Box.Key(Case.Frame)->Value());
    EXPECT_EQ(Case.Recorded ? 1 : 0, Manager.UndoCount());
    EXPECT_EQ(Case.Recorded ? 1 : 0, Notices);
    // The dialog must hold no form once Edit has returned, however the window ended.
    EXPECT_EQ(nullptr, Dialog.DialogForm());
    if (!Case.Recorded)
      continue;
    EXPECT_EQ("Undo Edit key for track " + Box.Caption() + " for object Crate",
              Manager.GetDescription(0));
    Manager.Undo(1);
    EXPECT_DOUBLE_EQ(Before, Box.Key(Case.Frame)->Value());
    Manager.Redo(1);
    EXPECT_DOUBLE_EQ(Case.Value, Box.Key(Case.Frame)->Value());
    // One notice each for the edit, the undo and the redo.
    EXPECT_EQ(3, Notices);
  }
}

// Both windows are cancelled, since only the starting text matters. The large value must appear in
// full, with one decimal and no exponent.
TEST_F(FloatKeyDialog, ShowsTheKeyWithinTheKernelsRange) {
  EditKey(10, "", TKeyFormEnd::CancelButton);
  EXPECT_EQ("15000000.0", Shown);
  EditKey(0, "", TKeyFormEnd::CancelButton);
  EXPECT_EQ("1.5", Shown);
}

// Help is asked for four times while the window stays open: F1 in the field, F1 on the Cancel
// button, a click on BitBtn3 and a direct FormKeyDown call. Exactly four contexts also show that
// no key press is reported twice. Key coming back as 0 means the form took it.
TEST_F(FloatKeyDialog, HelpRunsFromAnyControlWithTheHostsContext) {
  WhenModal([](QWidget *Modal) {
    auto *Form = dynamic_cast<TRVLFloatKeyDialogForm *>(Modal);
    ASSERT_NE(nullptr, Form);
    Form->RVLEdit_Value->setFocus();
    QTest::keyClick(Form->RVLEdit_Value, Qt::Key_F1);
    QTest::keyClick(Form->BitBtn2, Qt::Key_F1);
    Form->BitBtn3->click();
    int Key = 112;
    Form->FormKeyDown(Key);
    EXPECT_EQ(0, Key);
    Form->BitBtn2->click();
  });
  Dialog.Edit(Box.Box, Box.Track(), Box.Key(0), QPoint(0, 0));
  EXPECT_EQ((std::vector<int>{6600, 6600, 6600, 6600}), HelpContexts);
  EXPECT_DOUBLE_EQ(1.5, Box.Key(0)->Value());
}

// A command whose undo opens the key dialog: the buffer is locked while it runs.
class TOpenDuringUndo : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  explicit TOpenDuringUndo(std::function<void()> Open) : FOpen(std::move(Open)) {}
  void Restore() override {
    if (FOpen)
      FOpen();
  }

private:
  std::function<void()> FOpen;
};

// Undo runs Restore, which opens the window and enters 3 while the buffer is locked. The push is
// refused, so the key must be back at 1.5 with no notice sent, and the reason reaches the user as
// a single prompt. The undo count is 0 because the outer command itself has just been undone.
TEST_F(FloatKeyDialog, ARefusedPushTakesTheChangeBackAndSaysWhy) {
  TRecordingPrompts Prompts;
  Manager.PushCommand(new TOpenDuringUndo([this] { EditKey(0, "3", TKeyFormEnd::Enter); }));
  Manager.Undo(1);
  EXPECT_DOUBLE_EQ(1.5, Box.Key(0)->Value());
  EXPECT_EQ(0, Notices);
  EXPECT_EQ((std::vector<std::string>{"Cannot push commands on a locked buffer"}), Prompts.Texts);
  EXPECT_EQ(0, Manager.UndoCount());
}

// The notice is still due, because the track did change.
TEST_F(FloatKeyDialog, WithoutABufferTheChangeStaysUnrecorded) {
  Dialog.UndoRedoManager = nullptr;
  EditKey(0, "2.5", TKeyFormEnd::Enter);
  EXPECT_DOUBLE_EQ(2.5, Box.Key(0)->Value());
  EXPECT_EQ(1, Notices);
}

// The keys dialog of the objects time-line window, on three keys of the box's track.
class FloatKeysDialog : public ::testing::Test {
protected:
  FloatKeysDialog() : Box({{0, 0.0}, {5, 1.5}, {9, -3.0}, {20, 8.0}}) {
    Dialog.UndoRedoManager = &Manager;
    Dialog.HelpContext = 1200;
    Dialog.OnObjectKeyChange = [this](PObject *, PTrack *) { ++Notices; };
    Dialog.OnHelpContextCommand = [this](const std::string &, int Context) {
      HelpContexts.push_back(Context);
    };
  }
  // Each window must start from factor 1 and offset 0, which change nothing, whatever an earlier
  // run entered.
  void EditKeys(const char *Factor, const char *Offset, TKeyFormEnd End) {
    WhenModal([&](QWidget *Modal) {
      auto *Form = dynamic_cast<TRVLFloatKeysDialogForm *>(Modal);
      ASSERT_NE(nullptr, Form);
      EXPECT_EQ("1.0", Form->RVLEdit_Factor->text().toStdString());
      EXPECT_EQ("0.0", Form->RVLEdit_Offset->text().toStdString());
      for (auto [Field, Text] :
           {std::pair{Form->RVLEdit_Factor, Factor}, std::pair{Form->RVLEdit_Offset, Offset}}) {
        Field->setText(QString::fromLatin1(Text));
        // Both fields are validated here, before the window is ended from the Offset field.
        EXPECT_TRUE(Field->ValidateInput());
      }
      EndKeyForm(Form, Form->RVLEdit_Offset, End);
    });
    // Key 20 is left out on purpose, so the tests can check that an unchosen key keeps its 8.0.
    std::vector<PKey *> Keys{Box.Key(0), Box.Key(5), Box.Key(9)};
    Dialog.Edit(Box.Box, Box.Track(), Keys, QPoint(40, 40));
  }

  TAnimatedBox Box;
  TRVLUndoRedoManager Manager;
  TRVLFloatKeysDialog Dialog;
  int Notices = 0;
  std::vector<int> HelpContexts;
};

TEST_F(FloatKeysDialog, ScalesAndOffsetsTheChosenKeysAsOneStep) {
  struct TCase {
    const char *Factor;
    const char *Offset;
    TKeyFormEnd End;
    std::vector<double> After; // keys 0, 5 and 9; key 20 never changes
  };
  const std::vector<double> Start{0.0, 1.5, -3.0};
  // New value = old value * factor + offset: with 2 and 1, 1.5 becomes 4 and -3 becomes -5.
  // Whether anything is written does not follow from how far a key would move: 1.0015 with 0.0015
  // would take 1.5 to 1.50375, yet counts as no change, while an offset of -0.0025 alone counts.
  const TCase Cases[] = {
      {"1", "0", TKeyFormEnd::OkButton, Start},
      {"2", "1", TKeyFormEnd::OkButton, {1.0, 4.0, -5.0}},
      {"0", "5", TKeyFormEnd::OkButton, {5.0, 5.0, 5.0}},
      {"1", "0.001", TKeyFormEnd::OkButton, Start},
      {"1", "-0.0025", TKeyFormEnd::OkButton, {-0.0025, 1.4975, -3.0025}},
      {"1.0015", "0.0015", TKeyFormEnd::OkButton, Start},
      {"0.9985", "0", TKeyFormEnd::OkButton, {0.0, 1.5 * 0.9985, -3.0 * 0.9985}},
      {"4", "4", TKeyFormEnd::CancelButton, Start},
      {"4", "4", TKeyFormEnd::Escape, Start},
      {"4", "4", TKeyFormEnd::CloseBox, Start},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Factor) + " " + Case.Offset);
    Notices = 0;
    Manager.Clear();
    EditKeys(Case.Factor, Case.Offset, Case.End);
    // Rows that reuse Start are the ones expected to do nothing, so this comparison replaces a
    // separate flag.
    const bool Changed = Case.After != Start;
    EXPECT_EQ(Changed ? 1 : 0, Manager.UndoCount());
    EXPECT_EQ(Changed ? 1 : 0, Notices);
    const int Frames[] = {0, 5, 9};
    for (int I = 0; I < 3; ++I)
      EXPECT_DOUBLE_EQ(Case.After[I], Box.Key(Frames[I])->Value()) << "frame " << Frames[I];
    EXPECT_DOUBLE_EQ(8.0, Box.Key(20)->Value());
    if (!Changed)
      continue;
    EXPECT_EQ("Undo Edit keys for track " + Box.Caption() + " for object Crate",
              Manager.GetDescription(0));
    Manager.Undo(1);
    // Compared exactly, since undo must bring back the old values themselves. With factor 0 all
    // three keys become 5, and nothing could be computed back from that.
    for (int I = 0; I < 3; ++I)
      EXPECT_EQ(Start[I], Box.Key(Frames[I])->Value());
    Manager.Redo(1);
    for (int I = 0; I < 3; ++I)
      EXPECT_DOUBLE_EQ(Case.After[I], Box.Key(Frames[I])->Value());
    // This last undo puts the keys back to Start for the next row, as the loop does not reset
    // them. It also makes the fourth notice, after edit, undo and redo.
    Manager.Undo(1);
    EXPECT_EQ(4, Notices);
  }
}

// The first window is cancelled, so the keys still have their starting values when the second one
// tries factor 3 and offset 1 inside an undo. After the refusal all three chosen keys must be
// restored, not just the first.
TEST_F(FloatKeysDialog, HelpAndARefusedPush) {
  WhenModal([](QWidget *Modal) {
    auto *Form = dynamic_cast<TRVLFloatKeysDialogForm *>(Modal);
    ASSERT_NE(nullptr, Form);
    QTest::keyClick(Form->RVLEdit_Factor, Qt::Key_F1);
    Form->BitBtn3->click();
    Form->BitBtn2->click();
  });
  std::vector<PKey *> Keys{Box.Key(0), Box.Key(5)};
  Dialog.Edit(Box.Box, Box.Track(), Keys, QPoint(0, 0));
  EXPECT_EQ((std::vector<int>{1200, 1200}), HelpContexts);

  TRecordingPrompts Prompts;
  Manager.PushCommand(new TOpenDuringUndo([this] { EditKeys("3", "1", TKeyFormEnd::OkButton); }));
  Manager.Undo(1);
  EXPECT_EQ(0.0, Box.Key(0)->Value());
  EXPECT_EQ(1.5, Box.Key(5)->Value());
  EXPECT_EQ(-3.0, Box.Key(9)->Value());
  EXPECT_EQ((std::vector<std::string>{"Cannot push commands on a locked buffer"}), Prompts.Texts);
}

// The first key is a float key and the second is not, so one good key is not enough to pass. No
// action is scheduled for a window here: the check has to fail before the modal loop starts, and
// no form may be left behind.
TEST_F(FloatKeysDialog, RefusesKeysOfAnotherKind) {
  PIntKey Other;
  std::vector<PKey *> Keys{Box.Key(0), &Other};
  try {
    Dialog.Edit(Box.Box, Box.Track(), Keys, QPoint(0, 0));
    ADD_FAILURE() << "no check failed";
  } catch (const EAssertionFailed &Error) {
    EXPECT_NE(std::string::npos, std::string(Error.what()).find("MyKey != NULL"));
  }
  EXPECT_EQ(nullptr, Dialog.DialogForm());
}

} // namespace
} // namespace RVL
