/*
 * Checks the wave, normal and quick colour dialogs by typing, choosing and clicking, then
 * comparing the optical, the undo buffer and the controls. Plain fields share the table runner
 * RunFieldCases, while enabling rules, flags, notices and colour panels are followed step by step
 * on a fixture. The quick colour tests also pin down what a command keeps: all five components,
 * exchanged with the current ones at undo and redo. Steps inside a test depend on the commands
 * left by earlier ones.
 */
#include "RVLNormalModifierDialog.h"
#include "RVLNormalModifierDialogForm.h"
#include "RVLQuickColorDialog.h"
#include "RVLQuickColorDialogForm.h"
#include "RVLWaveModifierDialog.h"
#include "RVLWaveModifierDialogForm.h"

#include "RVLModifierDialogsTestSupport.h"

#include <QCheckBox>
#include <QLabel>

#include <gmock/gmock.h>

namespace RVL {
namespace WaveQuickColorDialogTests {

using namespace ModifierDialogsTest;

// The frequency limits are not symmetric: 2000000 is cut to 1000000, but -2000000 to -100000. The
// last function selects the polynomial wave first, since the exponent edit is disabled for another
// form such as the sine wave.
TEST(WaveModifierDialog, EachCommitIsOneCommandUndoneAndRedone) {
  RunFieldCases<TRVLWaveModifierDialog, PWaveModifier, TRVLWaveModifierDialogForm::TRVLCommand>(
      idWaveModifier, "RVLWaveModifierDialog", "Edit WaveModifier",
      {{"RVLEdit_Frequency", "2000000", [](PWaveModifier &W) { return W.Frequency(); }, 1000000,
        "1000000.0", 4},
       {"RVLEdit_Frequency", "-2000000", [](PWaveModifier &W) { return W.Frequency(); }, -100000,
        "-100000.0", 4},
       {"RVLEdit_Phase", "5", [](PWaveModifier &W) { return W.Phase(); }, 1, "1.0", 0},
       {"RVLEdit_Phase", "-0.5", [](PWaveModifier &W) { return W.Phase(); }, -0.5f, "-0.5", 0},
       {"RVLEdit_PolyWaveExponent", "3", [](PWaveModifier &W) { return W.WaveExponent(); }, 3,
        "3.0", 1}},
      [](PWaveModifier &W) { W.SetWaveForm(PWaveModifier::wfPolyWave); });
}

TEST(WaveModifierDialog, TheExponentFollowsThePolynomialWave) {
  TModifierFixture<TRVLWaveModifierDialog, PWaveModifier> Fx(idWaveModifier,
                                                             "RVLWaveModifierDialog");
  auto &F = Fx.As<TRVLWaveModifierDialogForm>();
  // The second modifier is prepared before it becomes the target, so SetEditionTarget itself loads
  // the values and no Reload is needed.
  Fx.Other->SetWaveForm(PWaveModifier::wfPolyWave);
  Fx.Other->SetWaveExponent(4);
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  EXPECT_TRUE(F.RVLEdit_PolyWaveExponent->isEnabled());
  // The blank at the end belongs to the item's text and has to match.
  EXPECT_EQ(F.ComboBox_WaveForm->currentText(), "poly_wave ");
  Fx.Choose("ComboBox_WaveForm", 2);
  EXPECT_EQ(Fx.Other->WaveForm(), PWaveModifier::wfSineWave);
  EXPECT_FALSE(F.RVLEdit_PolyWaveExponent->isEnabled());
  EXPECT_FALSE(F.Label_PolyWaveExponent->isEnabled());
  // The stored exponent stays displayed while disabled.
  EXPECT_EQ(Fx.Shown("RVLEdit_PolyWaveExponent"), "4.0");
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWaveModifierDialogForm::TRVLCommand>()->Code, 2);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Other->WaveForm(), PWaveModifier::wfPolyWave);
  EXPECT_TRUE(F.Label_PolyWaveExponent->isEnabled());
  // Perlin is ordinal 2, which the script names noise generator 3.
  Fx.Choose("ComboBox_NoiseGenerator", 2);
  EXPECT_EQ(Fx.Other->NoiseGenerator(), PWaveModifier::ngPerlin);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWaveModifierDialogForm::TRVLCommand>()->Code, 3);
  // The change of wave form has been undone, so the noise generator's command is the only one
  // left.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  // A foreign target leaves the form inert, without a check.
  F.Edit(Fx.Optical.get());
  F.Edit(nullptr);
  EXPECT_EQ(F.Modifier, nullptr);
  // Without a target the typed phase must go nowhere: the count stays at the 1 from the noise
  // generator. Reload is stricter than Edit and fails its check.
  Fx.Type("RVLEdit_Phase", "0.25");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_THAT(FailedCheck([&] { F.Reload(); }), testing::HasSubstr("Modifier != NULL"));
}

TEST(NormalModifierDialog, CommitsAndTheFlag) {
  RunFieldCases<TRVLNormalModifierDialog, PNormalModifier,
                TRVLNormalModifierDialogForm::TRVLCommand>(
      idNormalModifier, "RVLNormalModifierDialog", "Edit NormalModifier",
      {{"RVLEdit_BumpSize", "20000", [](PNormalModifier &N) { return N.BumpSize(); }, 10000,
        "10000.0", 0},
       {"RVLEdit_Accuracy", "0.25", [](PNormalModifier &N) { return N.Accuracy(); }, 0.25f, "0.25",
        2}});
  // The flag is a check box and has no row in the table, so it is clicked here on a fresh fixture.
  // Its starting state is read first, and the test holds for either default.
  TModifierFixture<TRVLNormalModifierDialog, PNormalModifier> Fx(idNormalModifier,
                                                                 "RVLNormalModifierDialog");
  auto &F = Fx.As<TRVLNormalModifierDialogForm>();
  const bool Before = Fx.Optical->NoBumpScale();
  QTest::mouseClick(F.CheckBox_NoBumpScale, Qt::LeftButton);
  EXPECT_EQ(Fx.Optical->NoBumpScale(), !Before);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLNormalModifierDialogForm::TRVLCommand>()->Code, 1);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Optical->NoBumpScale(), Before);
  EXPECT_EQ(F.CheckBox_NoBumpScale->isChecked(), Before);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
}

TEST(QuickColorDialog, CommitsAskForNoRedrawAndUndoRestoresAllFive) {
  // Returns a getter for one component: 0 red, 1 green, 2 blue, 3 filter, 4 transmit. Index must
  // stay within these five, as it goes straight into the array.
  const auto Component = [](int Index) {
    return [Index](PQuickColor &Q) {
      const float Values[] = {Q.Color.Red(), Q.Color.Green(), Q.Color.Blue(), Q.Color.Filter(),
                              Q.Color.Transmit()};
      return static_cast<double>(Values[Index]);
    };
  };
  struct TQuickCase {
    const char *Control;
    int Index;
  };
  const TQuickCase Cases[] = {{"RVLFaderSpinEdit_Red", 0},
                              {"RVLFaderSpinEdit_Green", 1},
                              {"RVLFaderSpinEdit_Blue", 2},
                              {"RVLFaderSpinEdit_Filter", 3},
                              {"RVLFaderSpinEdit_Transmit", 4}};
  for (const TQuickCase &Case : Cases) {
    SCOPED_TRACE(Case.Control);
    // Each case gets its own fixture, so no command or notice of the previous component is
    // counted.
    TModifierFixture<TRVLQuickColorDialog, PQuickColor> Fx(idQuickColor, "RVLQuickColorDialog");
    Fx.Optical->Color = PColor(0.2f, 0.3f, 0.4f, 0.1f, 0.2f);
    Fx.Dialog.Reload();
    Fx.Type(Case.Control, "0.75");
    EXPECT_FLOAT_EQ(static_cast<float>(Component(Case.Index)(*Fx.Optical)), 0.75f);
    EXPECT_EQ(Fx.Host.NextUndo(), "Edit QuickColor");
    // The list must hold exactly one notice, the optical's caption; a request to redraw would add
    // to it and fail the comparison.
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Optical->Interface().Caption()});
    // Changed meanwhile by another path: undo brings back all five as they were.
    Fx.Optical->Color.SetTransmit(0.9f);
    Fx.Host.Undo.Undo(1);
    const float Expected[] = {0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 5; ++i)
      EXPECT_FLOAT_EQ(static_cast<float>(Component(i)(*Fx.Optical)), Expected[i]) << i;
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Optical->Interface().Caption()});
    Fx.Host.Undo.Redo(1);
    // The undo kept the colour it replaced, including the 0.9 set from outside, so the redo brings
    // back 0.9 and not the 0.2 present at the commit.
    EXPECT_FLOAT_EQ(Fx.Optical->Color.Transmit(), 0.9f);
  }
}

TEST(QuickColorDialog, PanelsAndTheColourDialog) {
  TModifierFixture<TRVLQuickColorDialog, PQuickColor> Fx(idQuickColor, "RVLQuickColorDialog");
  auto &F = Fx.As<TRVLQuickColorDialogForm>();
  Fx.Optical->Color = PColor(0.1f, 0.2f, 0.3f, 0.5f, 0.25f);
  Fx.Dialog.Reload();
  // Panel levels are cut off, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75
  // gives 63.
  EXPECT_EQ(F.Panel_Filter->Color(), QColor(127, 127, 127));
  EXPECT_EQ(F.Panel_Transmit->Color(), QColor(63, 63, 63));
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // Live: the panel only.
  F.RVLFaderSpinEdit_Red->SetValue(1.0);
  EXPECT_EQ(F.Panel_Color->Color().red(), 255);
  EXPECT_FLOAT_EQ(Fx.Optical->Color.Red(), 0.1f);
  // Drops the uncommitted red of 1.0, so that the panel shows the optical's colour again before it
  // is remembered in Shown.
  Fx.Dialog.Reload();

  TColorPrompts Prompts;
  // A cancelled colour dialog must change neither the panel nor the undo buffer.
  Prompts.Confirm = false;
  const QColor Shown = F.Panel_Color->Color();
  QTest::mouseClick(F.Panel_Color, Qt::LeftButton);
  EXPECT_EQ(F.Panel_Color->Color(), Shown);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  Prompts.Confirm = true;
  Prompts.Rgb = 0xFF0000;
  QTest::mouseClick(F.Panel_Color, Qt::LeftButton);
  EXPECT_FLOAT_EQ(Fx.Optical->Color.Red(), 1.0f);
  EXPECT_FLOAT_EQ(Fx.Optical->Color.Green(), 0.0f);
  // The colour dialog supplies red, green and blue only, so the filter of 0.5 has to survive the
  // choice.
  EXPECT_FLOAT_EQ(Fx.Optical->Color.Filter(), 0.5f);
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Red"), "1.0");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Host.Undo.Undo(1);
  EXPECT_FLOAT_EQ(Fx.Optical->Color.Red(), 0.1f);
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Red"), "0.1");
  EXPECT_THAT(FailedCheck([&] { F.Edit(nullptr); }), testing::HasSubstr("QuickColor != NULL"));
}

} // namespace WaveQuickColorDialogTests
} // namespace RVL
