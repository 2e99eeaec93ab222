/*
 * Checks the bump map and material map body dialogs, which share the image file fields but differ
 * in the bump ones. Field edits go through RunBodyCases, which takes a table of control, input,
 * reader, expected value and command code. The remaining tests use TBodyFixture directly for
 * failed checks and for undo after the form has moved to another body.
 */
#include "RVLOpticalBodyDialogTestSupport.h"

#include <gmock/gmock.h>

namespace RVL {
namespace ImageFileBodyTests {

using namespace OpticalBodyTest;

TEST(BumpMapNormalBodyDialog, EachFieldIsOneCommandUndoneAndRedone) {
  using B = PBumpMapNormalBody;
  // An empty input stands for a click on a checkbox. The file name reader returns 1 or 0 because
  // expected values are numbers. The starting depth of 0.5 differs from both depths typed.
  RunBodyCases<TBumpMapMember, TRVLBumpMapNormalBodyDialogForm::TRVLCommand>(
      "edit texture body",
      {{"CheckBox_Once", "", [](B &Body) { return Body.Once(); }, 1, 0},
       {"ComboBox_Interpolation", "1", [](B &Body) { return Body.InterpolateType(); }, 1, 1},
       {"RVLButtonEdit_ImageFile", "bumps.png",
        [](B &Body) { return Body.ImageFileName() == "bumps.png" ? 1 : 0; }, 1, 2},
       {"ComboBox_Mapping", "2", [](B &Body) { return Body.MapType(); }, 2, 3},
       {"RVLEdit_BumpDepth", "2", [](B &Body) { return Body.BumpDepth(); }, 2, 4},
       // Negative depths are kept: the body does not clamp them.
       {"RVLEdit_BumpDepth", "-3", [](B &Body) { return Body.BumpDepth(); }, -3, 4},
       {"CheckBox_UseIndex", "", [](B &Body) { return Body.UseIndex(); }, 1, 5}},
      [](B &Body) { Body.SetBumpDepth(0.5f); });
}

TEST(MaterialMapTextureBodyDialog, EachFieldIsOneCommandUndoneAndRedone) {
  using B = PMaterialMapTextureBody;
  RunBodyCases<TMaterialMapMember, TRVLMaterialMapTextureBodyDialogForm::TRVLCommand>(
      "edit texture body",
      {{"CheckBox_Once", "", [](B &Body) { return Body.Once(); }, 1, 0},
       {"ComboBox_Interpolation", "2", [](B &Body) { return Body.InterpolateType(); }, 2, 1},
       {"RVLButtonEdit_ImageFile", "map.png",
        [](B &Body) { return Body.ImageFileName() == "map.png" ? 1 : 0; }, 1, 2},
       {"ComboBox_Mapping", "1", [](B &Body) { return Body.MapType(); }, 1, 3}});
}

// Codes 4 and 5 are the bump depth and index fields of the bump map form, so a material map
// command carrying one must fail its check when restored.
TEST(MaterialMapTextureBodyDialog, OffersNoBumpFieldsAndRefusesTheirCodes) {
  TBodyFixture<TMaterialMapMember> Fx;
  EXPECT_EQ(Fx.F().findChild<QWidget *>("RVLEdit_BumpDepth"), nullptr);
  EXPECT_EQ(Fx.F().findChild<QWidget *>("CheckBox_UseIndex"), nullptr);
  EXPECT_EQ(Fx.F().size(), QSize(392, 110));
  // Built on a real body, so that the field code is what fails and not a missing body.
  TRVLMaterialMapTextureBodyDialogForm::TRVLCommand Command(Fx.Body);
  Command.FieldCode = 4;
  EXPECT_THAT(FailedCheck([&] { Command.Restore(); }), testing::HasSubstr("false && \"not here\""));
  TRVLBumpMapNormalBodyDialogForm::TRVLCommand Orphan(nullptr);
  EXPECT_THAT(FailedCheck([&] { Orphan.Restore(); }), testing::HasSubstr("NormalBody != NULL"));
  TRVLMaterialMapTextureBodyDialogForm &F = Fx.F();
  // Taking a null body is accepted here; the check fails at the reload that follows.
  F.Edit(nullptr);
  EXPECT_THAT(FailedCheck([&] { F.Reload(); }), testing::HasSubstr("TextureBody != NULL"));
}

TEST(BumpMapNormalBodyDialog, UndoAfterMovingOnLeavesTheFormAlone) {
  TBodyFixture<TBumpMapMember> Fx;
  auto &F = Fx.F();
  EXPECT_EQ(F.size(), QSize(392, 184));
  Fx.Type("RVLEdit_BumpDepth", "-3");
  EXPECT_FLOAT_EQ(Fx.Body->BumpDepth(), -3);
  EXPECT_EQ(Fx.Shown("RVLEdit_BumpDepth"), "-3.0");
  // Set before the other body is shown, so that "7.0" in the field tells the two bodies apart.
  Fx.Other->SetBumpDepth(7);
  Fx.Dialog.SetEditionTarget(Fx.Other);
  // Drops the notices of the edit, leaving just the one from the undo to compare.
  Fx.Host.TakeNotices();
  Fx.Host.Undo.Undo(1);
  EXPECT_NE(Fx.Body->BumpDepth(), -3);
  EXPECT_EQ(Fx.Shown("RVLEdit_BumpDepth"), "7.0");
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
}

} // namespace ImageFileBodyTests
} // namespace RVL
