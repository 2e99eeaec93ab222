/*
 * Drives the finish dialog through key presses and mouse clicks and compares four things after
 * each step: the value in the finish, the text in the control, the undo buffer and the notices the
 * host received. TFinishFixture supplies a bound dialog with two finishes, so that a test can edit
 * one and then show the other. A typed value passes from the control into the finish and is
 * recorded as one command, whose Code names the field; undo and redo write the finish directly and
 * touch the form if it still shows that finish.
 */
#include "RVLFinishDialog.h"
#include "RVLFinishDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RVL {
namespace FinishDialogTests {

using namespace MaterialDialogsTest;
using Form = TRVLFinishDialogForm;

// A finish dialog bound to the host and showing Finish.
struct TFinishFixture {
  // Declared first and so destroyed last, after the dialog that is bound to it.
  THost Host;
  TRVLFinishDialog Dialog;
  std::unique_ptr<PFinish> Finish = NewOptical<PFinish>(idFinish, "Gold");
  std::unique_ptr<PFinish> Other = NewOptical<PFinish>(idFinish, "Silver");
  TFinishFixture() {
    Dialog.setObjectName("RVLFinishDialog");
    Host.Bind(Dialog);
    Dialog.SetEditionTarget(Finish.get());
  }
  // The cast is unchecked, so the dialog must have a finish form open when this is called; the
  // constructor sees to that by setting a target.
  Form &F() { return *static_cast<Form *>(Dialog.DialogForm()); }
  // Returns the text field inside a control found by object name. Fader edits and plain spin edits
  // are unrelated casts, so both are tried; Name must belong to one of the two, as the second
  // result is used unchecked.
  TRVLNumEdit *Box(const char *Name) {
    QWidget *Control = F().findChild<QWidget *>(Name);
    if (auto *Fader = qobject_cast<TRVLFaderSpinEdit *>(Control))
      return Fader->EditPart();
    return qobject_cast<TRVLSpinEdit *>(Control)->EditPart();
  }
  // Replaces the whole text and presses Return, the way a user commits an entry.
  void Type(const char *Name, const char *Text) {
    TRVLNumEdit *Edit = Box(Name);
    Edit->setFocus();
    Edit->setText(Text);
    QTest::keyClick(Edit, Qt::Key_Return);
  }
};

TEST(FinishDialog, SelectingLoadsTheControlsAndPushesNothing) {
  TFinishFixture Fx;
  Fx.Finish->SetPhong(0.25f);
  Fx.Finish->SetConserveEnergyFlag(true);
  Fx.Finish->Ambient = PColor(0.5f, 0, 0, 0, 0);
  // The values above were written straight into the finish after the form had loaded it. Going to
  // the other finish and back makes the form load them.
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  Fx.Dialog.SetEditionTarget(Fx.Finish.get());
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_TRUE(Fx.Host.Notices.empty());
  EXPECT_EQ(Fx.Box("RVLFaderSpinEdit_Phong")->text(), "0.25");
  EXPECT_TRUE(Fx.F().CheckBox_Conserve_Energy->isChecked());
  // 0.5 * 255 is 127.5, and the fraction is cut off, not rounded.
  EXPECT_EQ(Fx.F().Panel_Ambient->Color(), QColor(127, 0, 0));
  EXPECT_THAT(FailedCheck([&] { Fx.F().Edit(nullptr); }), testing::HasSubstr("Finish != NULL"));
}

// One field of the form: what is typed into which control, what the finish must then hold, what
// the control must then show and which code the command carries. Typed and Shown differ where the
// control reformats, as "2*3" is evaluated and shown as "6.0".
struct TFinishCase {
  const char *Control;
  const char *Typed;
  float (*Stored)(const PFinish &);
  float Expected;
  const char *Shown;
  int Code;
};

TEST(FinishDialog, EachCommitIsOneCommandUndoneAndRedoneWhileShownOrNot) {
  const TFinishCase Cases[] = {
      {"RVLFaderSpinEdit_Specular", "0.5", [](const PFinish &F) { return F.Specular(); }, 0.5f,
       "0.5", 0},
      {"RVLFaderSpinEdit_Diffuse", "0.3", [](const PFinish &F) { return F.Diffuse(); }, 0.3f, "0.3",
       1},
      {"RVLFaderSpinEdit_Metallic", "0.75", [](const PFinish &F) { return F.Metallic(); }, 0.75f,
       "0.75", 2},
      {"RVLFaderSpinEdit_Phong", "0.125", [](const PFinish &F) { return F.Phong(); }, 0.125f,
       "0.125", 3},
      {"RVLFaderSpinEdit_Phong_Size", "80", [](const PFinish &F) { return F.PhongSize(); }, 80.0f,
       "80.0", 4},
      {"RVLFaderSpinEdit_Brilliance", "2*3", [](const PFinish &F) { return F.Brilliance(); }, 6.0f,
       "6.0", 5},
      {"RVLFaderSpinEdit_Roughness", "0.2", [](const PFinish &F) { return F.Roughness(); }, 0.2f,
       "0.2", 6},
      {"RVLFaderSpinEdit_Crand", "0.1", [](const PFinish &F) { return F.Crand(); }, 0.1f, "0.1", 7},
      // The kernel keeps the multiplier within 1..10 though the control takes 0..10 and keeps
      // showing what was typed.
      {"RVLSpinEdit_Ambient_Multiplier", "0.5", [](const PFinish &F) { return F.Multiplier(); },
       1.0f, "0.5", 10},
      {"RVLSpinEdit_Ambient_Green", "0.4", [](const PFinish &F) { return F.Ambient.Green(); }, 0.4f,
       "0.4", 8},
  };
  for (const TFinishCase &Case : Cases) {
    SCOPED_TRACE(Case.Control);
    // A new fixture per case, so that the undo count starts at zero and no earlier edit affects
    // the value read as Before.
    TFinishFixture Fx;
    const float Before = Case.Stored(*Fx.Finish);
    const QString BeforeText = Fx.Box(Case.Control)->text();
    Fx.Type(Case.Control, Case.Typed);
    EXPECT_FLOAT_EQ(Case.Stored(*Fx.Finish), Case.Expected);
    EXPECT_EQ(Fx.Box(Case.Control)->text(), Case.Shown);
    // Asserted, because the lines below dereference the last command; a failure ends the whole
    // test, not just this case.
    ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
    EXPECT_EQ(Fx.Host.NextUndo(), "Edit Finish");
    ASSERT_NE(Fx.Host.Undo.Last<Form::TRVLCommand>(), nullptr);
    EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, Case.Code);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{"Gold redraw"});
    // Undo while shown: the value and the control come back.
    Fx.Host.Undo.Undo(1);
    EXPECT_FLOAT_EQ(Case.Stored(*Fx.Finish), Before);
    EXPECT_EQ(Fx.Box(Case.Control)->text(), BeforeText);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{"Gold redraw"});
    // Redo while another finish is shown: the first changes, the form stays on the other.
    Fx.Dialog.SetEditionTarget(Fx.Other.get());
    // Read after the switch, since it is the other finish's text that the redo must leave alone.
    const QString OtherText = Fx.Box(Case.Control)->text();
    Fx.Host.Undo.Redo(1);
    EXPECT_FLOAT_EQ(Case.Stored(*Fx.Finish), Case.Expected);
    EXPECT_EQ(Fx.Box(Case.Control)->text(), OtherText);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{"Gold redraw"});
    // Redo moves the existing command back to the undo side; it does not record a second one.
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  }
}

TEST(FinishDialog, TheFlagAndTheAmbientPanel) {
  TFinishFixture Fx;
  // Answers the colour prompt in place of a user: Confirm decides between accepting and
  // cancelling, Rgb is the colour chosen, and Offered keeps the colour the prompt was opened with.
  TColorPrompts Prompts;
  QTest::mouseClick(Fx.F().CheckBox_Conserve_Energy, Qt::LeftButton);
  EXPECT_TRUE(Fx.Finish->ConserveEnergyFlag());
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 9);
  Fx.Host.Undo.Undo(1);
  EXPECT_FALSE(Fx.Finish->ConserveEnergyFlag());
  EXPECT_FALSE(Fx.F().CheckBox_Conserve_Energy->isChecked());
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 1);

  // Cancelled: nothing changes.
  Prompts.Confirm = false;
  QTest::mouseClick(Fx.F().Panel_Ambient, Qt::LeftButton);
  EXPECT_EQ(Prompts.Calls, 1);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // Chosen: the panel, the three spin edits and the colour, in one command of code 8.
  Prompts.Confirm = true;
  // Red is the high byte here. The bytes 0x33, 0x66 and 0x99 are 51, 102 and 153, which over 255
  // give 0.2, 0.4 and 0.6; hence the "0.4" expected in the green field.
  Prompts.Rgb = 0x336699;
  QTest::mouseClick(Fx.F().Panel_Ambient, Qt::LeftButton);
  EXPECT_EQ(Fx.F().Panel_Ambient->Color(), QColor(0x33, 0x66, 0x99));
  EXPECT_FLOAT_EQ(Fx.Finish->Ambient.Red(), 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(Fx.Finish->Ambient.Blue(), 0x99 / 255.0f);
  EXPECT_EQ(Fx.Box("RVLSpinEdit_Ambient_Green")->text(), "0.4");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 8);
  // Undo brings back the finish's ambient 0.1 in all three components.
  Fx.Host.Undo.Undo(1);
  EXPECT_FLOAT_EQ(Fx.Finish->Ambient.Red(), 0.1f);
  EXPECT_FLOAT_EQ(Fx.Finish->Ambient.Blue(), 0.1f);
  EXPECT_EQ(Fx.F().Panel_Ambient->Color(), QColor(25, 25, 25));
  // The prompt was opened with the panel's colour before the choice: 0.1 * 255 is 25.5, cut to 25,
  // which is 0x19.
  EXPECT_EQ(Prompts.Offered, 0x191919u);
  // A live change of a spin edit recolours the panel only.
  Fx.F().RVLSpinEdit_Ambient_Red->SetValue(1.0);
  EXPECT_EQ(Fx.F().Panel_Ambient->Color(), QColor(255, 25, 25));
  EXPECT_FLOAT_EQ(Fx.Finish->Ambient.Red(), 0.1f);
}

TEST(FinishDialog, ALockedBufferRestoresAtOnceAndRecordsNothing) {
  TFinishFixture Fx;
  // A command undone while the buffer runs: a commit made from inside it is not recorded, and
  // the value read from the control after the push is the one the reload put there.
  struct TReentrant : TRVLCustomUndoRedoManager::TRVLCommand {
    std::function<void()> Action;
    void Restore() override { Action(); }
  };
  // Nothing here deletes the command; it is handed to the undo buffer by the push.
  auto *Outer = new TReentrant;
  Outer->Action = [&] { Fx.Type("RVLFaderSpinEdit_Phong", "0.5"); };
  Fx.Host.Undo.PushCommand(Outer);
  // Undo runs Outer's Restore, which types 0.5 into the phong field, so that commit reaches the
  // buffer while it is busy with Outer.
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Finish->Phong(), 0.0f);
  EXPECT_EQ(Fx.Box("RVLFaderSpinEdit_Phong")->text(), "0.0");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // The one redo entry is Outer itself; a recorded inner commit would have shown up in one of the
  // two counts.
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 1);
}

TEST(FinishDialog, ColourConversions) {
  PColor Colour(0.0f);
  // This colour format has red in the low byte: 0x00FF8001 is red 0x01, green 0x80 (128) and blue
  // 0xFF.
  Form::TColorToPColor(0x00FF8001, Colour);
  EXPECT_FLOAT_EQ(Colour.Red(), 1 / 255.0f);
  EXPECT_FLOAT_EQ(Colour.Green(), 128 / 255.0f);
  EXPECT_FLOAT_EQ(Colour.Blue(), 1.0f);
  // Going back cuts fractions: 0.999 * 255 is 254.7 and gives 0xFE, 0.5 gives 127 or 0x7F. The
  // last two components of the PColor do not enter the result.
  EXPECT_EQ(Form::PColorToTColor(PColor(0.999f, 0.5f, 0.0f, 1, 1)), 0x007FFE);
  EXPECT_EQ(Form::PColorToTColor(PColor(1, 1, 1, 0, 0)), 0xFFFFFF);
}

} // namespace FinishDialogTests
} // namespace RVL
