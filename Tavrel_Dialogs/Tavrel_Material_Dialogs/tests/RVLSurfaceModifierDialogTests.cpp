/*
 * Drives the reflection, iridescence, interior, scattering and media dialogs through their named
 * controls and checks the edited optical, the undo buffer and the displayed text together.
 * Independent fields run through RunFieldCases tables, whose rows give the control, the typed
 * text, a getter, the expected value, the expected display and the command code. Fields that
 * influence each other get a test of their own on a fixture holding the dialog, its host and the
 * optical. Within such a test the steps build on each other: values written straight to the
 * optical need a Reload, and each undo count depends on the commands pushed before it.
 */
#include "RVLInteriorDialog.h"
#include "RVLInteriorDialogForm.h"
#include "RVLIridescenceDialog.h"
#include "RVLIridescenceDialogForm.h"
#include "RVLMediaDialog.h"
#include "RVLMediaDialogForm.h"
#include "RVLReflectionDialog.h"
#include "RVLReflectionDialogForm.h"
#include "RVLScatteringDialog.h"
#include "RVLScatteringDialogForm.h"

#include "RVLModifierDialogsTestSupport.h"

#include <QCheckBox>

#include <gmock/gmock.h>

namespace RVL {
namespace SurfaceModifierDialogTests {

using namespace ModifierDialogsTest;

using TReflectionFixture = TModifierFixture<TRVLReflectionDialog, PReflection>;
using TInteriorFixture = TModifierFixture<TRVLInteriorDialog, PInterior>;
using TScatteringFixture = TModifierFixture<TRVLScatteringDialog, PScattering>;
using TMediaFixture = TModifierFixture<TRVLMediaDialog, PMedia>;

// Metallic is typed as 2 but expected as 1.0 in both the optical and the display, so the limit has
// to be applied before the value is stored. Code 2 has no row because it belongs to the Fresnel
// check box, which the next test clicks.
TEST(ReflectionDialog, EachCommitIsOneCommandUndoneAndRedone) {
  RunFieldCases<TRVLReflectionDialog, PReflection, TRVLReflectionDialogForm::TRVLCommand>(
      idReflection, "RVLReflectionDialog", "Edit Reflection",
      {{"RVLSpinEdit_Min_Red", "0.5", [](PReflection &R) { return R.MinColor.Red(); }, 0.5f, "0.5",
        1},
       {"RVLSpinEdit_Max_Blue", "0.25", [](PReflection &R) { return R.MaxColor.Blue(); }, 0.25f,
        "0.25", 0},
       {"RVLFaderSpinEdit_Exponent", "0.5", [](PReflection &R) { return R.Exponent(); }, 0.5f,
        "0.5", 3},
       {"RVLFaderSpinEdit_Falloff", "0.3", [](PReflection &R) { return R.FallOff(); }, 0.3f, "0.3",
        4},
       {"RVLFaderSpinEdit_Metallic", "2", [](PReflection &R) { return R.Metallic(); }, 1.0f, "1.0",
        5}});
}

TEST(ReflectionDialog, AColourUndoRestoresAllThreeComponentsAndThePanel) {
  TReflectionFixture Fx(idReflection, "RVLReflectionDialog");
  auto &F = Fx.As<TRVLReflectionDialogForm>();
  // Three different components make a lost or swapped one visible after the undo. They are written
  // past the dialog, so the controls show them only after the Reload.
  Fx.Optical->MinColor = PColor(0.2f, 0.4f, 0.6f, 0, 0);
  Fx.Dialog.Reload();
  Fx.Type("RVLSpinEdit_Min_Red", "0.5");
  EXPECT_FLOAT_EQ(Fx.Optical->MinColor.Green(), 0.4f);
  Fx.Host.Undo.Undo(1);
  EXPECT_FLOAT_EQ(Fx.Optical->MinColor.Red(), 0.2f);
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_Min_Red"), "0.2");
  // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153: the panel must return to the whole old colour,
  // not just to the old red.
  EXPECT_EQ(F.Panel_Reflection_Min->Color(), QColor(51, 102, 153));

  // The maximum panel: a chosen colour sets the colour and the spin edits in one command.
  TColorPrompts Prompts;
  // Prompts answers the colour dialog that the click opens. 0xFF8000 is red 255, green 128 and
  // blue 0, so red becomes 1.0 and green 128 / 255 = 0.50196, displayed as 0.502.
  Prompts.Rgb = 0xFF8000;
  const float MaxRedBefore = Fx.Optical->MaxColor.Red();
  QTest::mouseClick(F.Panel_Reflection_Max, Qt::LeftButton);
  EXPECT_FLOAT_EQ(Fx.Optical->MaxColor.Red(), 1.0f);
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_Max_Green"), "0.502");
  // The code equals that of the typed Max_Blue row: a chosen colour and a typed component of the
  // maximum are the same kind of command.
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLReflectionDialogForm::TRVLCommand>()->Code, 0);
  Fx.Host.Undo.Undo(1);
  EXPECT_FLOAT_EQ(Fx.Optical->MaxColor.Red(), MaxRedBefore);
  // The expectation runs through the form's own conversions, so it holds for whatever maximum
  // colour a new reflection starts with, rounding included.
  EXPECT_EQ(F.Panel_Reflection_Max->Color(),
            TRVLCustomOpticalDialogForm::TColorToQColor(
                TRVLCustomOpticalDialogForm::PColorToTColor(Fx.Optical->MaxColor)));
  // The typed minimum was undone earlier, so zero here proves that the click on the panel had
  // pushed one command and not one for each spin edit it changed.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);

  // Fresnel: one command of code 2; undo unticks without a further command.
  QTest::mouseClick(F.CheckBox_Reflection_Fresnel, Qt::LeftButton);
  EXPECT_TRUE(Fx.Optical->FresnelFlag());
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLReflectionDialogForm::TRVLCommand>()->Code, 2);
  Fx.Host.Undo.Undo(1);
  // The undo changes the check box from code. If that counted as a click, a new command would
  // appear and the undo count would not be 0 with one command left to redo.
  EXPECT_FALSE(F.CheckBox_Reflection_Fresnel->isChecked());
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 1);
  EXPECT_THAT(FailedCheck([&] { F.Edit(nullptr); }), testing::HasSubstr("Reflection != NULL"));
}

// The codes run against the order of the rows, from 2 for the amount down to 0 for the turbulence.
// The description is all lower case, unlike those of the other dialogs tested here.
TEST(IridescenceDialog, EachCommitIsOneCommandUndoneAndRedone) {
  RunFieldCases<TRVLIridescenceDialog, PIridescence, TRVLIridescenceDialogForm::TRVLCommand>(
      idIridescence, "RVLIridescenceDialog", "edit iridescence",
      {{"RVLFaderSpinEdit_Iridescence_Amount", "0.5", [](PIridescence &I) { return I.Amount(); },
        0.5f, "0.5", 2},
       {"RVLFaderSpinEdit_Iridescence_Thickness", "0.25",
        [](PIridescence &I) { return I.Thickness(); }, 0.25f, "0.25", 1},
       {"RVLFaderSpinEdit_Iridescence_Turbulence", "0.125",
        [](PIridescence &I) { return I.Turbulence(); }, 0.125f, "0.125", 0}});
}

// "1+0.33" must be evaluated to 1.33, so this edit accepts an expression and not just a number.
// Code 5 is left to the test of the dispersion samples, where the typed text and the stored whole
// number differ.
TEST(InteriorDialog, EachCommitIsOneCommandUndoneAndRedone) {
  RunFieldCases<TRVLInteriorDialog, PInterior, TRVLInteriorDialogForm::TRVLCommand>(
      idInterior, "RVLInteriorDialog", "Edit Interior",
      {{"RVLEdit_RefractionIndex", "1+0.33", [](PInterior &I) { return I.Ior(); }, 1.33f, "1.33",
        0},
       {"RVLEdit_Caustics", "0.5", [](PInterior &I) { return I.Caustics(); }, 0.5f, "0.5", 1},
       // Not limited: the edit takes more than its maximum.
       {"RVLEdit_FadeDistance", "200000", [](PInterior &I) { return I.FadeDistance(); }, 200000.0f,
        "200000.0", 2},
       {"RVLEdit_FadePower", "7", [](PInterior &I) { return I.FadePower(); }, 7.0f, "7.0", 3},
       {"RVLEdit_Dispersion", "1.5", [](PInterior &I) { return I.Dispersion(); }, 1.5f, "1.5", 4},
       {"RVLSpinEdit_Green", "0.5", [](PInterior &I) { return I.FadeColor.Green(); }, 0.5f, "0.5",
        6}});
}

TEST(InteriorDialog, DispersionSamplesRoundToTheNearestWholeNumber) {
  TInteriorFixture Fx(idInterior, "RVLInteriorDialog");
  Fx.Optical->SetDispersionSamples(7);
  Fx.Dialog.Reload();
  EXPECT_EQ(Fx.Shown("RVLEdit_DispersionSamples"), "7");
  // 2.4 must give 2 and 2.6 must give 3. Cutting off the fraction would fail on the second value,
  // rounding up on the first.
  Fx.Type("RVLEdit_DispersionSamples", "2.4");
  EXPECT_EQ(Fx.Optical->DispersionSamples(), 2);
  Fx.Type("RVLEdit_DispersionSamples", "2.6");
  EXPECT_EQ(Fx.Optical->DispersionSamples(), 3);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLInteriorDialogForm::TRVLCommand>()->Code, 5);
  // Two commits made two commands, so the first undo stops at the 2 in between and the second
  // reaches the 7 that was loaded.
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Optical->DispersionSamples(), 2);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Optical->DispersionSamples(), 7);
  EXPECT_EQ(Fx.Shown("RVLEdit_DispersionSamples"), "7");
}

TEST(ScatteringDialog, CommitsAndTheEccentricityRule) {
  // The trailing function switches the optical to Henyey-Greenstein first, because the
  // eccentricity edit is disabled for the isotropic type a new scattering starts with.
  RunFieldCases<TRVLScatteringDialog, PScattering, TRVLScatteringDialogForm::TRVLCommand>(
      idScattering, "RVLScatteringDialog", "Edit Scattering",
      {{"RVLSpinEdit_Extinction", "0.5", [](PScattering &S) { return S.Extinction(); }, 0.5f, "0.5",
        2},
       {"RVLSpinEdit_Eccentricity", "0.25", [](PScattering &S) { return S.Eccentricity(); }, 0.25f,
        "0.25", 3},
       {"RVLSpinEdit_Blue", "0.75", [](PScattering &S) { return S.Color.Blue(); }, 0.75f, "0.75",
        0}},
      [](PScattering &S) { S.SetScatteringType(PScattering::stHenyeyGreenstein); });

  // A fresh fixture starts again from the default type. The assertion ends the test if that is not
  // isotropic, since the later steps and the last undo rely on it.
  TScatteringFixture Fx(idScattering, "RVLScatteringDialog");
  auto &F = Fx.As<TRVLScatteringDialogForm>();
  ASSERT_EQ(Fx.Optical->ScatteringType(), PScattering::stIsotropic);
  EXPECT_EQ(F.ComboBox_Scattering->currentText(), "Isotropic");
  EXPECT_FALSE(F.Label_Eccentricity->isEnabled());
  EXPECT_FALSE(F.RVLSpinEdit_Eccentricity->Enabled());
  // Item 4 is Henyey-Greenstein, and choosing it enables both the label and the edit.
  Fx.Choose("ComboBox_Scattering", 4);
  EXPECT_EQ(Fx.Optical->ScatteringType(), PScattering::stHenyeyGreenstein);
  EXPECT_TRUE(F.Label_Eccentricity->isEnabled());
  EXPECT_TRUE(F.RVLSpinEdit_Eccentricity->Enabled());
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLScatteringDialogForm::TRVLCommand>()->Code, 1);
  // Moving on to item 3 must disable the eccentricity again, so the rule is applied at each change
  // of type and not just at loading. The undo below then has to enable it once more.
  Fx.Choose("ComboBox_Scattering", 3);
  EXPECT_FALSE(F.Label_Eccentricity->isEnabled());
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(F.ComboBox_Scattering->currentIndex(), 4);
  EXPECT_TRUE(F.RVLSpinEdit_Eccentricity->Enabled());
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Optical->ScatteringType(), PScattering::stIsotropic);
  EXPECT_FALSE(F.Label_Eccentricity->isEnabled());
  // Loading pushes nothing although it sets the combo box.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
}

// The antialiasing level is typed as 12 and limited to 9. Codes 2, 4 and 5 have no rows: the
// sampling method and the two sample limits are covered by the tests that follow.
TEST(MediaDialog, EachCommitIsOneCommandUndoneAndRedone) {
  RunFieldCases<TRVLMediaDialog, PMedia, TRVLMediaDialogForm::TRVLCommand>(
      idMedia, "RVLMediaDialog", "Edit Media",
      {{"RVLSpinEdit_Intervals", "5", [](PMedia &M) { return M.Intervals(); }, 5, "5", 3},
       {"RVLSpinEdit_AaLevel", "12", [](PMedia &M) { return M.AaLevel(); }, 9, "9", 6},
       {"RVLSpinEdit_Confidence", "0.5", [](PMedia &M) { return M.Confidence(); }, 0.5f, "0.5", 7},
       {"RVLSpinEdit_Variance", "0.25", [](PMedia &M) { return M.Variance(); }, 0.25f, "0.25", 8},
       {"RVLSpinEdit_Ratio", "0.75", [](PMedia &M) { return M.Ratio(); }, 0.75f, "0.75", 9},
       {"RVLSpinEdit_AaThreshold", "0.125", [](PMedia &M) { return M.AaThreshold(); }, 0.125f,
        "0.125", 10},
       {"RVLSpinEdit_Absorption_Red", "0.5", [](PMedia &M) { return M.Absorption.Red(); }, 0.5f,
        "0.5", 0},
       {"RVLSpinEdit_Emission_Green", "0.25", [](PMedia &M) { return M.Emission.Green(); }, 0.25f,
        "0.25", 1}});
}

TEST(MediaDialog, UndoOfARaisedMinimumTakesBackTheRaisedMaximumToo) {
  TMediaFixture Fx(idMedia, "RVLMediaDialog");
  Fx.Optical->SetSamplesMin(5);
  Fx.Optical->SetSamplesMax(10);
  Fx.Dialog.Reload();
  // 20 lies above the maximum of 10, so the commit raises the maximum to 20 as well. The single
  // command must therefore hold both numbers; keeping the minimum alone would leave 5 and 20 after
  // the undo.
  Fx.Type("RVLSpinEdit_SamplesMin", "20");
  EXPECT_EQ(Fx.Optical->SamplesMin(), 20);
  EXPECT_EQ(Fx.Optical->SamplesMax(), 20);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLMediaDialogForm::TRVLCommand>()->Code, 4);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Optical->SamplesMin(), 5);
  EXPECT_EQ(Fx.Optical->SamplesMax(), 10);
  EXPECT_EQ(Fx.Shown("RVLSpinEdit_SamplesMax"), "10");
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(Fx.Optical->SamplesMin(), 20);
  EXPECT_EQ(Fx.Optical->SamplesMax(), 20);
  // The maximum's own command keeps both as well.
  Fx.Type("RVLSpinEdit_SamplesMax", "30");
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLMediaDialogForm::TRVLCommand>()->Code, 5);
  // The first step takes 20 and 30 back to 20 and 20, the second takes them to the 5 and 10 set at
  // the start.
  Fx.Host.Undo.Undo(2);
  EXPECT_EQ(Fx.Optical->SamplesMin(), 5);
  EXPECT_EQ(Fx.Optical->SamplesMax(), 10);
}

TEST(MediaDialog, TheMethodAndTheLiveColourPreview) {
  TMediaFixture Fx(idMedia, "RVLMediaDialog");
  auto &F = Fx.As<TRVLMediaDialogForm>();
  // The starting method is read instead of assumed. It serves below as a combo index too, which
  // works because the items stand in the order of the enumeration.
  const auto Before = Fx.Optical->SamplingMethod();
  Fx.Choose("ComboBox_SamplingMethod", 0);
  EXPECT_EQ(Fx.Optical->SamplingMethod(), PMedia::smType1);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLMediaDialogForm::TRVLCommand>()->Code, 2);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Optical->SamplingMethod(), Before);
  EXPECT_EQ(F.ComboBox_SamplingMethod->currentIndex(), static_cast<int>(Before));
  // Moving a spin edit recolours the panel, the emission changes on the commit only.
  const float Red = Fx.Optical->Emission.Red();
  // SetValue moves the edit without committing, unlike Fx.Type. The panel follows at once, with
  // 1.0 shown as 255, while the optical keeps its old red.
  F.RVLSpinEdit_Emission_Red->SetValue(1.0);
  EXPECT_EQ(F.Panel_Emission->Color().red(), 255);
  EXPECT_FLOAT_EQ(Fx.Optical->Emission.Red(), Red);
}

// Tries a commit against a locked undo buffer in three dialogs, on a fader, a plain edit and a
// whole-number spin edit. The getter names the field that the typed text is aimed at.
TEST(SurfaceModifierDialogs, ALockedBufferRecordsNothing) {
  ExpectLockedBufferRecordsNothing<TRVLReflectionDialog, PReflection>(
      idReflection, "RVLReflectionDialog", "RVLFaderSpinEdit_Exponent", "0.5",
      [](PReflection &R) { return R.Exponent(); });
  ExpectLockedBufferRecordsNothing<TRVLInteriorDialog, PInterior>(
      idInterior, "RVLInteriorDialog", "RVLEdit_Caustics", "0.5",
      [](PInterior &I) { return I.Caustics(); });
  ExpectLockedBufferRecordsNothing<TRVLMediaDialog, PMedia>(
      idMedia, "RVLMediaDialog", "RVLSpinEdit_Intervals", "7",
      [](PMedia &M) { return M.Intervals(); });
}

} // namespace SurfaceModifierDialogTests
} // namespace RVL
