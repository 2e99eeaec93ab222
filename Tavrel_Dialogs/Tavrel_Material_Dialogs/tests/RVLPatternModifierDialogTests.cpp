/*
 * Drives the pattern and warp modifier dialogs through a fixture that types into edits, clicks
 * boxes and picks combo entries, then compares three things: the value stored in the kernel
 * object, the text the edit shows and the undo buffer. Field tables carry the simple commits.
 * Separate tests cover enabling rules, clamping, refused changes and null checks. The expected
 * code in each table row ties an edit to the command it must push, so renumbering a form's command
 * codes breaks the tables here. Kernel values written directly by a test need a reload before the
 * dialog is examined.
 */
#include "RVLPatternTransformDialog.h"
#include "RVLPatternTransformDialogForm.h"
#include "RVLTurbulenceDialog.h"
#include "RVLTurbulenceDialogForm.h"
#include "RVLWarpBlackHoleDialog.h"
#include "RVLWarpBlackHoleDialogForm.h"
#include "RVLWarpMappingDialog.h"
#include "RVLWarpMappingDialogForm.h"
#include "RVLWarpRepeatDialog.h"
#include "RVLWarpRepeatDialogForm.h"
#include "RVLWarpTurbulenceDialog.h"
#include "RVLWarpTurbulenceDialogForm.h"

#include "RVLModifierDialogsTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <gmock/gmock.h>

namespace RVL {
namespace PatternModifierDialogTests {

using namespace ModifierDialogsTest;

// A template because both turbulence kernel types offer the same accessors, so one table serves
// both dialogs. A row holds the edit's object name, the typed text, a getter, the expected stored
// value, the expected shown text and the command code. The first row types 7 and expects 5.0, so
// it also covers the upper clamp of a component. Lambda and omega are compared with float
// literals, octaves with an integer.
template <class K> std::vector<TFieldCase<K>> TurbulenceCases() {
  return {
      {"RVLEdit_Turbulence_X", "7", [](K &T) { return T.Turbulence[0]; }, 5.0, "5.0", 0},
      {"RVLEdit_Turbulence_Y", "0.5", [](K &T) { return T.Turbulence[1]; }, 0.5, "0.5", 1},
      {"RVLEdit_Turbulence_Z", "-0.25", [](K &T) { return T.Turbulence[2]; }, -0.25, "-0.25", 2},
      {"RVLSpinEdit_Octaves", "3", [](K &T) { return T.Octaves(); }, 3, "3", 3},
      {"RVLSpinEdit_Lambda", "1.5", [](K &T) { return T.Lambda(); }, 1.5f, "1.5", 4},
      {"RVLSpinEdit_Omega", "0.25", [](K &T) { return T.Omega(); }, 0.25f, "0.25", 5}};
}

TEST(TurbulenceDialogs, BothDialogsCommitEachFieldAsOneCommand) {
  // The form's own command type is a template argument because each dialog declares its own
  // TRVLCommand, even though both use the caption "edit turbulence".
  RunFieldCases<TRVLTurbulenceDialog, PTurbulence, TRVLTurbulenceDialogForm::TRVLCommand>(
      idTurbulence, "RVLTurbulenceDialog", "edit turbulence", TurbulenceCases<PTurbulence>());
  RunFieldCases<TRVLWarpTurbulenceDialog, PWarpTurbulence,
                TRVLWarpTurbulenceDialogForm::TRVLCommand>(
      idWarpTurbulence, "RVLWarpTurbulenceDialog", "edit turbulence",
      TurbulenceCases<PWarpTurbulence>());
}

TEST(TurbulenceDialogs, NewValuesOutOfRangeComponentsAndFloatPrecision) {
  TModifierFixture<TRVLTurbulenceDialog, PTurbulence> Fx(idTurbulence, "RVLTurbulenceDialog");
  // Defaults of a newly made turbulence, read before anything is typed. Whole numbers in float
  // edits are shown with one decimal, while octaves show none.
  const std::pair<const char *, const char *> Shown[] = {{"RVLEdit_Turbulence_X", "0.0"},
                                                         {"RVLEdit_Turbulence_Z", "0.0"},
                                                         {"RVLSpinEdit_Octaves", "6"},
                                                         {"RVLSpinEdit_Omega", "0.5"},
                                                         {"RVLSpinEdit_Lambda", "2.0"}};
  for (const auto &Item : Shown)
    EXPECT_EQ(Fx.Shown(Item.first), Item.second) << Item.first;
  // A stored component beyond 5 shows clamped; the kernel keeps it.
  Fx.Optical->Turbulence[0] = 8;
  // 0.1 has no exact binary form, so a trip through float leaves a visible trace in the double; a
  // value such as 0.5 would hide it.
  Fx.Optical->Turbulence[1] = 0.1;
  // The two writes above bypass the dialog, so the edits only follow after this reload.
  Fx.Dialog.Reload();
  EXPECT_EQ(Fx.Shown("RVLEdit_Turbulence_X"), "5.0");
  EXPECT_EQ(Fx.Optical->Turbulence[0], 8.0);
  // The old component travels as a float.
  Fx.Type("RVLEdit_Turbulence_Y", "0.5");
  Fx.Host.Undo.Undo(1);
  // Undo brings back 0.1f widened to double, 0.100000001490116, and not the 0.1 stored before. The
  // next line states the same rule exactly, as a cast.
  EXPECT_NEAR(Fx.Optical->Turbulence[1], 0.100000001490116, 1e-15);
  EXPECT_EQ(Fx.Optical->Turbulence[1], static_cast<double>(0.1f));
  // One undo empties the buffer: reloading with the clamped 8 on show pushed no command, only the
  // typed Y did.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_THAT(FailedCheck([&] { Fx.As<TRVLTurbulenceDialogForm>().Edit(nullptr); }),
              testing::HasSubstr("Turbulence != NULL"));
  TModifierFixture<TRVLWarpTurbulenceDialog, PWarpTurbulence> Warp(idWarpTurbulence,
                                                                   "RVLWarpTurbulenceDialog");
  // Clearing the form's pointer directly reaches the check inside Reload, which is a different
  // path from passing null to Edit above.
  Warp.As<TRVLWarpTurbulenceDialogForm>().WarpTurbulence = nullptr;
  EXPECT_THAT(FailedCheck([&] { Warp.As<TRVLWarpTurbulenceDialogForm>().Reload(); }),
              testing::HasSubstr("WarpTurbulence!=NULL"));
}

TEST(WarpBlackHoleDialog, EachCommitIsOneCommandUndoneAndRedone) {
  // The setup function at the end switches repeat on for each object, because the repeat and
  // turbulence edits are disabled without it. Two rows type values beyond the limit: a falloff of
  // 2000000 is stored as 1000000, and a turbulence of 7 as 5.
  RunFieldCases<TRVLWarpBlackHoleDialog, PWarpBlackHole, TRVLWarpBlackHoleDialogForm::TRVLCommand>(
      idWarpBlackHole, "RVLWarpBlackHoleDialog", "modify warp black hole",
      {{"RVLEdit_Location_X", "1.5", [](PWarpBlackHole &W) { return W.Location[0]; }, 1.5, "1.5",
        11},
       {"RVLEdit_Location_Z", "-2", [](PWarpBlackHole &W) { return W.Location[2]; }, -2, "-2.0",
        13},
       {"RVLEdit_Radius", "2", [](PWarpBlackHole &W) { return W.Radius(); }, 2, "2.0", 4},
       {"RVLEdit_Strength", "3", [](PWarpBlackHole &W) { return W.Strength(); }, 3, "3.0", 2},
       {"RVLEdit_Falloff", "2000000", [](PWarpBlackHole &W) { return W.FallOff(); }, 1000000,
        "1000000.0", 3},
       {"RVLEdit_Repeat_Y", "0.5", [](PWarpBlackHole &W) { return W.Repeat[1]; }, 0.5, "0.5", 6},
       {"RVLEdit_Turbulence_Z", "7", [](PWarpBlackHole &W) { return W.Turbulence[2]; }, 5, "5.0",
        10}},
      [](PWarpBlackHole &W) { W.SetRepeatFlag(true); });
}

TEST(WarpBlackHoleDialog, TheRepeatRowsFollowTheRepeatBox) {
  TModifierFixture<TRVLWarpBlackHoleDialog, PWarpBlackHole> Fx(idWarpBlackHole,
                                                               "RVLWarpBlackHoleDialog");
  auto &F = Fx.As<TRVLWarpBlackHoleDialogForm>();
  // Samples four widgets and returns whether they are enabled. All and Any differ exactly when
  // some are enabled and others are not, so the EXPECT_EQ catches a half-updated form that a plain
  // "all enabled" test would report as merely disabled.
  const auto RowsEnabled = [&F] {
    const bool All = F.RVLEdit_Repeat_X->isEnabled() && F.RVLEdit_Repeat_Z->isEnabled() &&
                     F.Label_Turbulence->isEnabled() && F.RVLEdit_Turbulence_Y->isEnabled();
    const bool Any = F.RVLEdit_Repeat_X->isEnabled() || F.RVLEdit_Repeat_Z->isEnabled() ||
                     F.Label_Turbulence->isEnabled() || F.RVLEdit_Turbulence_Y->isEnabled();
    EXPECT_EQ(All, Any);
    return All;
  };
  // A new warp: repeat off, rows disabled, nothing pushed.
  EXPECT_FALSE(F.CheckBox_Repeat->isChecked());
  EXPECT_FALSE(RowsEnabled());
  EXPECT_EQ(Fx.Shown("RVLEdit_Strength"), "1.0");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // The flag is set on the second warp before it becomes the target, so the rows must follow the
  // newly loaded object. Switching there and back must not count as an edit, hence the undo count
  // of 0 afterwards.
  Fx.Other->SetRepeatFlag(true);
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  EXPECT_TRUE(RowsEnabled());
  Fx.Dialog.SetEditionTarget(Fx.Optical.get());
  EXPECT_FALSE(RowsEnabled());
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // A real click goes through the form's handler and must change the kernel flag, the rows and the
  // undo buffer together.
  QTest::mouseClick(F.CheckBox_Repeat, Qt::LeftButton);
  EXPECT_TRUE(Fx.Optical->RepeatFlag());
  EXPECT_TRUE(RowsEnabled());
  EXPECT_EQ(Fx.Host.NextUndo(), "modify warp black hole");
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWarpBlackHoleDialogForm::TRVLCommand>()->Code, 0);
  // Undo has to refresh the form as well as the kernel: the box loses its tick and the rows are
  // disabled again.
  Fx.Host.Undo.Undo(1);
  EXPECT_FALSE(F.CheckBox_Repeat->isChecked());
  EXPECT_FALSE(RowsEnabled());
  QTest::mouseClick(F.CheckBox_Inverse, Qt::LeftButton);
  EXPECT_TRUE(Fx.Optical->InverseFlag());
  // The two boxes share one command type and differ by code: 0 for repeat, 1 for inverse.
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWarpBlackHoleDialogForm::TRVLCommand>()->Code, 1);
}

TEST(WarpMappingDialog, CommitsAndTheMajorRadiusRule) {
  // Each object starts as toroidal, since the major radius edit is disabled for the cylindrical
  // default and could not take the typed 3.
  RunFieldCases<TRVLWarpMappingDialog, PWarpMapping, TRVLWarpMappingDialogForm::TRVLCommand>(
      idWarpMapping, "RVLWarpMappingDialog", "modify warp mapping",
      {{"RVLEdit_Orientation_X", "0.5", [](PWarpMapping &W) { return W.Orientation[0]; }, 0.5,
        "0.5", 1},
       {"RVLEdit_Distance", "2", [](PWarpMapping &W) { return W.DistExp(); }, 2, "2.0", 4},
       {"RVLEdit_Major_Radius", "3", [](PWarpMapping &W) { return W.MajorRadius(); }, 3, "3.0", 5}},
      [](PWarpMapping &W) { W.SetMapping(PWarpMapping::wmToroidal); });

  // A fresh fixture without that setup, so the defaults and the enabling rule are seen from the
  // cylindrical start.
  TModifierFixture<TRVLWarpMappingDialog, PWarpMapping> Fx(idWarpMapping, "RVLWarpMappingDialog");
  auto &F = Fx.As<TRVLWarpMappingDialogForm>();
  EXPECT_EQ(F.ComboBox_Mapping->currentText(), "Cylindrical");
  EXPECT_EQ(Fx.Shown("RVLEdit_Orientation_Z"), "1.0");
  EXPECT_FALSE(F.RVLEdit_Major_Radius->isEnabled());
  // Entry 3 of the combo box is the toroidal mapping, the one that turns on both the radius edit
  // and its label.
  Fx.Choose("ComboBox_Mapping", 3);
  EXPECT_EQ(Fx.Optical->Mapping(), PWarpMapping::wmToroidal);
  EXPECT_TRUE(F.RVLEdit_Major_Radius->isEnabled());
  EXPECT_TRUE(F.Label_MajorRadius->isEnabled());
  Fx.Choose("ComboBox_Mapping", 1);
  EXPECT_FALSE(F.Label_MajorRadius->isEnabled());
  // Each choice is its own command, 0 to 3 and 3 to 1, so undoing one step returns to index 3 and
  // must enable the radius again.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 2);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWarpMappingDialogForm::TRVLCommand>()->Code, 0);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(F.ComboBox_Mapping->currentIndex(), 3);
  EXPECT_TRUE(F.RVLEdit_Major_Radius->isEnabled());
}

TEST(WarpRepeatDialog, TheWidthRefusesChangesBelowAThousandth) {
  TModifierFixture<TRVLWarpRepeatDialog, PWarpRepeat> Fx(idWarpRepeat, "RVLWarpRepeatDialog");
  struct TWidthCase {
    const char *Typed;
    float Stored;
    const char *Shown;
    int Commands;
  };
  // The cases share one fixture and build on each other, so their order matters and Commands is a
  // running total. 1.0009 is only 0.0009 from the stored 1.0 and is refused. 0 becomes 0.001, the
  // first command. 0.0004 also becomes 0.001, which is already stored, so the count stays at 1.
  // -0.0004 keeps its sign and becomes -0.001, the second command, and 3 is the third.
  const TWidthCase Cases[] = {{"1.0009", 1.0f, "1.0", 0},
                              {"0", 0.001f, "0.001", 1},
                              {"0.0004", 0.001f, "0.001", 1},
                              {"-0.0004", -0.001f, "-0.001", 2},
                              {"3", 3.0f, "3.0", 3}};
  for (const TWidthCase &Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Fx.Type("RVLEdit_Width", Case.Typed);
    EXPECT_FLOAT_EQ(Fx.Optical->Width(), Case.Stored);
    EXPECT_EQ(Fx.Shown("RVLEdit_Width"), Case.Shown);
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), Case.Commands);
  }
  // Three steps match the three recorded commands and lead back to the initial width of 1.
  Fx.Host.Undo.Undo(3);
  EXPECT_FLOAT_EQ(Fx.Optical->Width(), 1.0f);
  EXPECT_EQ(Fx.Shown("RVLEdit_Width"), "1.0");
}

TEST(WarpRepeatDialog, OffsetDirectionAndFlips) {
  RunFieldCases<TRVLWarpRepeatDialog, PWarpRepeat, TRVLWarpRepeatDialogForm::TRVLCommand>(
      idWarpRepeat, "RVLWarpRepeatDialog", "modify warp repeat",
      {{"RVLEdit_Offset_Y", "0.5", [](PWarpRepeat &W) { return W.Offset[1]; }, 0.5, "0.5", 2}});
  TModifierFixture<TRVLWarpRepeatDialog, PWarpRepeat> Fx(idWarpRepeat, "RVLWarpRepeatDialog");
  auto &F = Fx.As<TRVLWarpRepeatDialogForm>();
  EXPECT_TRUE(F.RadioButton_Direction_X->isChecked());
  // Set behind the dialog's back and then reloaded, so that 0.1 is the old value the next command
  // remembers; undo returns it with float precision.
  Fx.Optical->Offset[0] = 0.1;
  Fx.Dialog.Reload();
  Fx.Type("RVLEdit_Offset_X", "0.5");
  Fx.Host.Undo.Undo(1);
  EXPECT_NEAR(Fx.Optical->Offset[0], 0.100000001490116, 1e-15);
  QTest::mouseClick(F.RadioButton_Direction_Y, Qt::LeftButton);
  EXPECT_EQ(Fx.Optical->Axis(), PWarpRepeat::caY);
  // The offset command was undone above, so the count of 1 belongs to the direction click alone.
  // Selecting Y also deselects X, and that must not push a second command.
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWarpRepeatDialogForm::TRVLCommand>()->Code, 4);
  Fx.Host.Undo.Undo(1);
  EXPECT_TRUE(F.RadioButton_Direction_X->isChecked());
  EXPECT_EQ(Fx.Optical->Axis(), PWarpRepeat::caX);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  QTest::mouseClick(F.CheckBox_Flip_Z, Qt::LeftButton);
  EXPECT_TRUE(Fx.Optical->FlipZ());
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLWarpRepeatDialogForm::TRVLCommand>()->Code, 7);
  Fx.Host.Undo.Undo(1);
  EXPECT_FALSE(F.CheckBox_Flip_Z->isChecked());
}

TEST(PatternTransformDialog, EachComponentIsOneCommandWithExactDoubles) {
  using Form = TRVLPatternTransformDialogForm;
  // Builds a getter for one component. The code is captured by value because the returned lambda
  // outlives this call. In the table the same number picks the component and is expected as the
  // command's code, so the two numberings must stay equal.
  const auto At = [](std::uint8_t Code) {
    return [Code](PPatternTransform &T) { return Form::Component(T, Code)->Value(-1); };
  };
  // The translation of 2000000 is stored whole, unlike the black hole falloff, and 0.1 is kept as
  // a double.
  RunFieldCases<TRVLPatternTransformDialog, PPatternTransform, Form::TRVLCommand>(
      idPatternTransform, "RVLPatternTransformDialog", "edit transform",
      {{"RVLEdit_RotateY", "45", At(4), 45, "45.0", 4},
       {"RVLEdit_TranslateX", "2000000", At(6), 2000000, "2000000.0", 6},
       {"RVLEdit_RotateScaleAxisZ", "0.1", At(11), 0.1, "0.1", 11},
       {"RVLEdit_ScaleY", "2", At(1), 2, "2.0", 1}});
}

TEST(PatternTransformDialog, AScaleNearZeroBecomesAThousandth) {
  TModifierFixture<TRVLPatternTransformDialog, PPatternTransform> Fx(idPatternTransform,
                                                                     "RVLPatternTransformDialog");
  const auto ScaleX = [&] {
    return TRVLPatternTransformDialogForm::Component(*Fx.Optical, 0)->Value(-1);
  };
  EXPECT_EQ(Fx.Shown("RVLEdit_ScaleZ"), "1.0");
  EXPECT_EQ(Fx.Shown("RVLEdit_TranslateY"), "0.0");
  // A scale of 0 is replaced by 0.001, and both the edit and the kernel must show the replacement.
  Fx.Type("RVLEdit_ScaleX", "0");
  EXPECT_EQ(Fx.Shown("RVLEdit_ScaleX"), "0.001");
  EXPECT_DOUBLE_EQ(ScaleX(), 0.001);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  // Already at 0.001: nothing is recorded.
  Fx.Type("RVLEdit_ScaleX", "0");
  EXPECT_EQ(Fx.Shown("RVLEdit_ScaleX"), "0.001");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Type("RVLEdit_ScaleX", "-0.0004");
  EXPECT_EQ(Fx.Shown("RVLEdit_ScaleX"), "-0.001");
  EXPECT_DOUBLE_EQ(ScaleX(), -0.001);
  // Two commands were recorded, 1 to 0.001 and 0.001 to -0.001, so two steps restore the scale of
  // 1.
  Fx.Host.Undo.Undo(2);
  EXPECT_DOUBLE_EQ(ScaleX(), 1);
  EXPECT_EQ(Fx.Shown("RVLEdit_ScaleX"), "1.0");
  // Called with no sender, the handler cannot tell which edit changed and must stop at its check.
  EXPECT_THAT(
      FailedCheck([&] { Fx.As<TRVLPatternTransformDialogForm>().RVLEdit_ScaleXChanged(nullptr); }),
      testing::HasSubstr("not here"));
}

TEST(PatternModifierDialogs, ALockedBufferRecordsNothing) {
  // Each call names one edit, a text that differs from the value a new object has, and a getter
  // with which the stored value can be compared. The three dialogs stand for an integer field, a
  // float field and a transform component.
  ExpectLockedBufferRecordsNothing<TRVLTurbulenceDialog, PTurbulence>(
      idTurbulence, "RVLTurbulenceDialog", "RVLSpinEdit_Octaves", "3",
      [](PTurbulence &T) { return T.Octaves(); });
  ExpectLockedBufferRecordsNothing<TRVLWarpBlackHoleDialog, PWarpBlackHole>(
      idWarpBlackHole, "RVLWarpBlackHoleDialog", "RVLEdit_Radius", "4",
      [](PWarpBlackHole &W) { return W.Radius(); });
  ExpectLockedBufferRecordsNothing<TRVLPatternTransformDialog, PPatternTransform>(
      idPatternTransform, "RVLPatternTransformDialog", "RVLEdit_RotateX", "30",
      [](PPatternTransform &T) {
        // Component 3 is the X rotation, matching the edit named above; code 4 in the earlier
        // table is the Y rotation.
        return TRVLPatternTransformDialogForm::Component(T, 3)->Value(-1);
      });
}

} // namespace PatternModifierDialogTests
} // namespace RVL
