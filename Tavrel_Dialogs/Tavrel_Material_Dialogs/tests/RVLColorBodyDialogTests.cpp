/*
 * Drives the forms that edit a list of pigment colours and a single solid colour through their
 * controls, and checks the body, the form and the undo buffer after each step. Values are first
 * written straight to the body, then brought into the form by a reload or a change of edition
 * target. While a fader moves, only the form's working colour and swatches follow; the end of the
 * change writes the body, pushes one command and sends one notice. A picked colour also ends as
 * one command, and undo and redo must refresh the controls as well as the body.
 */
#include "RVLOpticalBodyDialogTestSupport.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"

#include <QTreeView>

#include <gmock/gmock.h>

namespace RVL {
namespace ColorBodyTests {

using namespace OpticalBodyTest;
using TListFx = TBodyFixture<TColorListMember>;

// Puts the components in a fixed order, red, green, blue, filter, transmit, so that one comparison
// covers all five. The comparison of the vectors is exact, with no tolerance.
std::vector<float> FiveOf(const PColor &Colour) {
  return {Colour.Red(), Colour.Green(), Colour.Blue(), Colour.Filter(), Colour.Transmit()};
}

// Components are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F, where rounding
// would give 0x80. Red sits in the lowest byte, so (1, 0.5, 0) becomes 0x007FFF. In the last
// colour case 0.999 gives 254, 0.004 gives 1 and 0.25 gives 63, hence 0x3F01FE.
TEST(BodyColourConversions, TruncateAndKeepFilterAndTransmit) {
  struct TToBytes {
    PColor Colour;
    unsigned Rgb;
  };
  const TToBytes ToBytes[] = {{PColor(0.5f, 0.5f, 0.5f, 0, 0), 0x7F7F7F},
                              {PColor(1, 1, 1, 0, 0), 0xFFFFFF},
                              {PColor(1, 0.5f, 0, 0, 0), 0x007FFF},
                              {PColor(0.999f, 0.004f, 0.25f, 0, 0), 0x3F01FE}};
  for (const TToBytes &Case : ToBytes) {
    SCOPED_TRACE(Case.Rgb);
    EXPECT_EQ(static_cast<unsigned>(TRVLCustomOpticalDialogForm::PColorToTColor(Case.Colour)),
              Case.Rgb);
  }
  struct TGrey {
    double Value;
    unsigned Rgb;
  };
  // The grey conversion has to cut in the same way: 0.3 * 255 is 76.5, which gives 0x4C in each
  // byte.
  for (const TGrey &Case :
       {TGrey{0.3, 0x4C4C4C}, TGrey{0.5, 0x7F7F7F}, TGrey{1, 0xFFFFFF}, TGrey{0, 0}}) {
    SCOPED_TRACE(Case.Value);
    EXPECT_EQ(static_cast<unsigned>(BodyGreyOf(Case.Value)), Case.Rgb);
  }
  PColor Picked(0.9f, 0.9f, 0.9f, 0.3f, 0.6f);
  // The shift binds before the or, so this is red 128, green 64 and blue 0. The number carries no
  // filter or transmit, so those two must survive from the colour passed in.
  TRVLCustomOpticalDialogForm::TColorToPColor(128 | 64 << 8, Picked);
  EXPECT_EQ(FiveOf(Picked), (std::vector<float>{128 / 255.0f, 64 / 255.0f, 0, 0.3f, 0.6f}));
}

TEST(ColorListPigmentBodyDialog, EditShowsThreeEntriesAndSelectsTheFirst) {
  TListFx Fx;
  Fx.Body->Color1 = PColor(0.5f, 0.25f, 1, 0.5f, 1);
  Fx.Body->Color3 = PColor(0, 1, 0, 0, 0);
  Fx.Body->SetPatternType(PColorListPigmentBody::ptChecker);
  // The fields above were set behind the form's back; going to another body and returning makes
  // the form load them.
  Fx.Dialog.SetEditionTarget(Fx.Other);
  Fx.Dialog.SetEditionTarget(Fx.Body);
  auto &F = Fx.F();
  ASSERT_EQ(F.VirtualDrawTree_Entries->model()->rowCount(), 3);
  // Row labels count from 0 while the members count from 1, so row 2, "color 2", is Color3.
  EXPECT_EQ(F.VirtualDrawTree_Entries->model()->index(2, 0).data().toString(), "color 2");
  EXPECT_EQ(F.SelectedEntry, 0);
  EXPECT_EQ(F.VirtualDrawTree_Entries->currentIndex().row(), 0);
  EXPECT_EQ(FiveOf(F.WorkingColor), FiveOf(Fx.Body->Color1));
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Green"), "0.25");
  EXPECT_EQ(F.Panel_Color->Color(), QColor(127, 63, 255));
  EXPECT_EQ(F.Panel_Filter->Color(), QColor(127, 127, 127));
  EXPECT_EQ(F.Panel_Transmit->Color(), QColor(255, 255, 255));
  // The third entry is there with the checker pattern too, and editable.
  F.VirtualDrawTree_Entries->setCurrentIndex(F.VirtualDrawTree_Entries->model()->index(2, 0));
  EXPECT_EQ(F.SelectedEntry, 2);
  EXPECT_EQ(F.Panel_Color->Color(), QColor(0, 255, 0));
  Fx.Type("RVLFaderSpinEdit_Red", "0.5");
  EXPECT_FLOAT_EQ(Fx.Body->Color3.Red(), 0.5f);
  EXPECT_EQ(Fx.Host.NextUndo(), "Edit PigmentBody");
  // The command names its entry by the zero-based row, so EntryIndex 2 stands for Color3.
  // Selecting that row must not add a command of its own, which the count of 1 below confirms.
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLColorListPigmentBodyDialogForm::TRVLCommand>()->FieldCode, 5);
  EXPECT_EQ(Fx.Host.Undo.Last<TRVLColorListPigmentBodyDialogForm::TRVLCommand>()->EntryIndex, 2);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
}

TEST(ColorListPigmentBodyDialog, AFaderDragIsOneCommandThatRestoresAllFive) {
  TListFx Fx;
  auto &F = Fx.F();
  Fx.Body->Color1 = PColor(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  Fx.Dialog.Reload();
  const std::vector<float> Before = FiveOf(Fx.Body->Color1);
  // Moving: the swatches follow, the body does not.
  for (double Value : {0.4, 0.6, 0.8})
    F.RVLFaderSpinEdit_Green->SetValue(Value);
  F.RVLFaderSpinEdit_Filter->SetValue(1.0);
  EXPECT_EQ(FiveOf(Fx.Body->Color1), Before);
  // The swatch shows the uncommitted colour: 0.1, 0.8 and 0.3 become 25, 204 and 76.
  EXPECT_EQ(F.Panel_Color->Color(), QColor(25, 204, 76));
  EXPECT_EQ(F.Panel_Filter->Color(), QColor(255, 255, 255));
  EXPECT_FLOAT_EQ(F.WorkingColor.Green(), 0.8f);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // The end of the change commits the whole working colour.
  F.RVLFaderSpinEdit_Green->OnChanged(F.RVLFaderSpinEdit_Green);
  // Only the green fader reported its end, yet the filter moved to 1.0 is written too, because the
  // commit takes all five components together.
  EXPECT_EQ(FiveOf(Fx.Body->Color1), (std::vector<float>{0.1f, 0.8f, 0.3f, 1.0f, 0.5f}));
  ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(FiveOf(Fx.Body->Color1), Before);
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Green"), "0.2");
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(FiveOf(Fx.Body->Color1), (std::vector<float>{0.1f, 0.8f, 0.3f, 1.0f, 0.5f}));
}

TEST(ColorListPigmentBodyDialog, UndoOfEntryOneKeepsEntryTwoSelected) {
  TListFx Fx;
  auto &F = Fx.F();
  Fx.Body->Color2 = PColor(0.2f, 0.2f, 0.2f, 0, 0);
  Fx.Body->Color3 = PColor(0.7f, 0.7f, 0.7f, 0, 0);
  Fx.Dialog.Reload();
  F.VirtualDrawTree_Entries->setCurrentIndex(F.VirtualDrawTree_Entries->model()->index(1, 0));
  Fx.Type("RVLFaderSpinEdit_Blue", "0.9");
  F.VirtualDrawTree_Entries->setCurrentIndex(F.VirtualDrawTree_Entries->model()->index(2, 0));
  // The undone edit belongs to row 1 while row 2 is shown. The faders must keep showing 0.7 from
  // Color3; loading the restored 0.2 of Color2 would make the next edit write wrong values into
  // the selected entry.
  Fx.Host.Undo.Undo(1);
  EXPECT_FLOAT_EQ(Fx.Body->Color2.Blue(), 0.2f);
  EXPECT_EQ(F.SelectedEntry, 2);
  EXPECT_EQ(F.VirtualDrawTree_Entries->currentIndex().row(), 2);
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Blue"), "0.7");
  EXPECT_FLOAT_EQ(F.WorkingColor.Blue(), 0.7f);
}

TEST(ColorListPigmentBodyDialog, APickedColourKeepsFilterAndTransmit) {
  TListFx Fx;
  auto &F = Fx.F();
  Fx.Body->Color1 = PColor(0.5f, 0.5f, 0.5f, 0.3f, 0.6f);
  Fx.Dialog.Reload();
  TColorPrompts Prompts;
  // A cancelled picker still shows which colour it was offered, but must leave no command.
  Prompts.Confirm = false;
  QTest::mouseClick(F.Panel_Color, Qt::LeftButton);
  EXPECT_EQ(Prompts.Offered, 0x7F7F7Fu);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  Prompts.Confirm = true;
  // The prompt double takes red in the highest byte, the reverse of the order in the conversion
  // test: 0x804000 is red 128, green 64, blue 0.
  Prompts.Rgb = 0x804000;
  QTest::mouseClick(F.Panel_Color, Qt::LeftButton);
  EXPECT_EQ(FiveOf(Fx.Body->Color1),
            (std::vector<float>{128 / 255.0f, 64 / 255.0f, 0, 0.3f, 0.6f}));
  // 128 / 255 is 0.50196, shown with three decimals.
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Red"), "0.502");
  EXPECT_EQ(F.Panel_Color->Color(), QColor(128, 64, 0));
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(FiveOf(Fx.Body->Color1), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.3f, 0.6f}));
}

TEST(ColorListPigmentBodyDialog, PatternFieldsAreOneCommandEach) {
  using B = PColorListPigmentBody;
  RunBodyCases<TColorListMember, TRVLColorListPigmentBodyDialogForm::TRVLCommand>(
      "Edit PigmentBody",
      {{"RVLComboBox_Pattern", "2", [](B &Body) { return Body.PatternType(); }, 2, 0},
       {"RVLEdit_Mortar", "0.75", [](B &Body) { return Body.Mortar(); }, 0.75, 1},
       {"RVLEdit_BrickZ", "5", [](B &Body) { return Body.BrickSizeZ(); }, 5, 4},
       {"RVLFaderSpinEdit_Transmit", "0.5", [](B &Body) { return Body.Color1.Transmit(); }, 0.5,
        5}},
      [](B &Body) { Body.SetPatternType(B::ptBrick); });
}

// Works for any member type whose body has a Color and whose form has the same fader and swatch
// names, so the pigment and density forms are held to the same behaviour.
template <class M> void ExpectSolidColourEdits(const char *Description) {
  TBodyFixture<M> Fx;
  auto &F = Fx.F();
  Fx.Body->Color = PColor(0.1f, 0.2f, 0.3f, 0.5f, 0.25f);
  Fx.Dialog.Reload();
  EXPECT_EQ(F.Panel_Filter->Color(), QColor(127, 127, 127));
  EXPECT_EQ(F.Panel_Transmit->Color(), QColor(63, 63, 63));
  const std::vector<float> Before = FiveOf(Fx.Body->Color);
  // A drag of the green fader repaints at once; its end makes one command.
  for (double Value : {0.3, 0.6, 1.0})
    F.RVLFaderSpinEdit_Green->SetValue(Value);
  EXPECT_EQ(F.Panel_Color->Color(), QColor(25, 255, 76));
  EXPECT_EQ(FiveOf(Fx.Body->Color), Before);
  F.RVLFaderSpinEdit_Green->OnChanged(F.RVLFaderSpinEdit_Green);
  EXPECT_FLOAT_EQ(Fx.Body->Color.Green(), 1.0f);
  ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.NextUndo(), Description);
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  // Changed meanwhile by another path: undo puts back all five and reloads the faders.
  Fx.Body->Color.SetTransmit(0.9f);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(FiveOf(Fx.Body->Color), Before);
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Green"), "0.2");
  EXPECT_EQ(F.Panel_Transmit->Color(), QColor(63, 63, 63));
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  Fx.Host.Undo.Redo(1);
  // Undo kept the colour it replaced, including the 0.9 set after the commit. Redo therefore
  // brings back 0.9 and not the 0.25 that the body had when the command was made.
  EXPECT_FLOAT_EQ(Fx.Body->Color.Transmit(), 0.9f);
  // A picked colour: red, green and blue change, filter and transmit stay; one more command.
  TColorPrompts Prompts;
  Prompts.Rgb = 0x000080;
  QTest::mouseClick(F.Panel_Color, Qt::LeftButton);
  // Filter 0.5 comes from the start of the test and transmit 0.9 from the redo; the pick replaces
  // neither.
  EXPECT_EQ(FiveOf(Fx.Body->Color), (std::vector<float>{0, 0, 128 / 255.0f, 0.5f, 0.9f}));
  EXPECT_EQ(Fx.Shown("RVLFaderSpinEdit_Blue"), "0.502");
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 2);
}

TEST(SolidColorBodyDialogs, FadersAndThePickerMakeOneCommandEach) {
  {
    SCOPED_TRACE("pigment");
    ExpectSolidColourEdits<TSolidPigmentMember>("Edit SolidColorPigmentBody");
  }
  {
    SCOPED_TRACE("density");
    ExpectSolidColourEdits<TSolidDensityMember>("Edit SolidColorDensityBody");
  }
  TBodyFixture<TSolidDensityMember> Fx;
  EXPECT_EQ(Fx.F().size(), QSize(392, 193));
  // Edit is handed the scene's first density instead of a solid colour body and must stop at its
  // own check, whose text is compared here.
  EXPECT_THAT(FailedCheck([&] { Fx.F().Edit(Fx.Scene.Attributes.Densities[0]); }),
              testing::HasSubstr("SolidColorDensityBody != NULL"));
}

} // namespace ColorBodyTests
} // namespace RVL
