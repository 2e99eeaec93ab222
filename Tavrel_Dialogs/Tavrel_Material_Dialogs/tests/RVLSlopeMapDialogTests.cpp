#include "RVLMapEditorSupport.h"
#include "RVLSlopeMapDialog.h"
#include "RVLSlopeMapDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"

#include <QTest>
#include <QTreeView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace RVL {
namespace SlopeMapDialogTests {

using namespace MaterialDialogsTest;
using Form = TRVLSlopeMapDialogForm;
using Entry = PSlopeMap::PSlopeMapEntry;

struct TSlopeMapFixture {
  THost Host;
  TRVLSlopeMapDialog Dialog;
  std::unique_ptr<PSlopeMap> Map = NewOptical<PSlopeMap>(idSlopeMap, "Bumps");
  std::unique_ptr<PSlopeMap> Other = NewOptical<PSlopeMap>(idSlopeMap, "Other");
  explicit TSlopeMapFixture(const std::vector<Entry> &Entries) {
    for (const Entry &E : Entries)
      Map->Entries.Add(E);
    Dialog.setObjectName("RVLSlopeMapDialog");
    Host.Bind(Dialog);
    Dialog.SetEditionTarget(Map.get());
    F().show();
  }
  Form &F() { return *static_cast<Form *>(Dialog.DialogForm()); }
  QRgb Pixel(int X, int Y) { return F().Image->Bitmap().pixel(X, Y) & 0xFFFFFFu; }
  int RedPixels() {
    int Count = 0;
    const QImage &Bitmap = F().Image->Bitmap();
    for (int y = 0; y < Bitmap.height(); ++y)
      for (int x = 0; x < Bitmap.width(); ++x)
        Count += (Bitmap.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
    return Count;
  }
  std::vector<int> Thousandths() const {
    std::vector<int> Result;
    for (int i = 0; i < Map->Entries.Count(); ++i)
      Result.push_back(Map->Entries.Entry(i).Thousandths());
    return Result;
  }
};

TEST(SlopeMapDialog, ShortMapsAreCompletedAlongTheKernelCurve) {
  {
    TSlopeMapFixture Fx({});
    EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 1000}));
    EXPECT_EQ(Fx.Map->Entries.Entry(1).Height(), 0.0f);
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  }
  // One entry at 0.2 with height 1 and slope 0.5: the added entry at 1 lies on the entry's line
  // h + s * (x - p), at 1.4, so the curve the kernel gave is kept.
  const float Before = [] {
    PSlopeMap::PSlopeMapEntries One;
    One.Add(Entry(0.2f, 1.0f, 0.5f));
    return One.GetHeight(1.0f);
  }();
  TSlopeMapFixture Fx({Entry(0.2f, 1.0f, 0.5f)});
  ASSERT_EQ(Fx.Thousandths(), (std::vector<int>{200, 1000}));
  EXPECT_FLOAT_EQ(Fx.Map->Entries.Entry(1).Height(), 1.4f);
  EXPECT_FLOAT_EQ(Fx.Map->Entries.Entry(1).Slope(), 0.5f);
  EXPECT_FLOAT_EQ(Before, 1.4f);
  EXPECT_FLOAT_EQ(Fx.Map->Entries.GetHeight(0.6f), 1.2f);
  TSlopeMapFixture Late({Entry(0.7f, 0.0f, 1.0f)});
  EXPECT_EQ(Late.Thousandths(), (std::vector<int>{0, 700}));
  EXPECT_FLOAT_EQ(Late.Map->Entries.Entry(0).Height(), -0.7f);
}

TEST(SlopeMapDialog, TheGraphScaleMarkersAndTangent) {
  // Flat at 0: along the middle row, markers black squares.
  TSlopeMapFixture Flat({Entry(0, 0, 0), Entry(1, 0, 0)});
  EXPECT_EQ(Flat.F().Image->Bitmap().size(), QSize(370, 73));
  EXPECT_EQ(Flat.Pixel(100, 36), 0x000000u);
  EXPECT_EQ(Flat.Pixel(100, 30), 0xFFFFFFu);
  EXPECT_EQ(Flat.Pixel(1, 35), 0x000000u);
  // The first entry shows no tangent; the second a red one.
  EXPECT_EQ(Flat.RedPixels(), 0);
  Flat.F().VirtualDrawTree_Entries->FocusRow(1);
  EXPECT_GT(Flat.RedPixels(), 0);
  // Positive heights: the highest sample on the top edge; the scale spans the samples.
  TSlopeMapFixture Rising({Entry(0, 1, 0), Entry(1, 2, 0)});
  EXPECT_FLOAT_EQ(Rising.F().GraphMin, 1.0f);
  EXPECT_NEAR(Rising.F().GraphMax, 2.0f, 0.001f);
  EXPECT_EQ(Rising.Pixel(369, 0), 0x000000u);
  // Negative heights: 0 stays the top edge.
  TSlopeMapFixture Falling({Entry(0, -1, 0), Entry(1, -2, 0)});
  EXPECT_EQ(Falling.F().GraphMax, 0.0f);
  EXPECT_NEAR(Falling.F().GraphMin, -2.0f, 0.001f);
}

TEST(SlopeMapDialog, FadersDragInsertDeleteAndUndo) {
  TSlopeMapFixture Fx({Entry(0, 0, 0), Entry(0.5f, 1, 0), Entry(1, 0, 0)});
  EXPECT_FLOAT_EQ(Fx.F().GraphMax, 1.0f);
  // Drag the middle marker (at its pixel row 0) down by half the graph.
  TRVLMapImage *Image = Fx.F().Image;
  QTest::mousePress(Image, Qt::LeftButton, Qt::NoModifier, QPoint(185, 1));
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  QTest::mouseMove(Image, QPoint(185, 20));
  // The scale of the drag's start stays while it runs.
  EXPECT_FLOAT_EQ(Fx.F().GraphMax, 1.0f);
  QTest::mouseMove(Image, QPoint(400, 37));
  QTest::mouseRelease(Image, Qt::LeftButton, Qt::NoModifier, QPoint(400, 37));
  EXPECT_NEAR(Fx.Map->Entries.Entry(1).Height(), 1.0f - 36.0f / 73.0f, 0.0001f);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 1000, 1000}));
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Height->GetValue(), 0.507);
  ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.NextUndo(), "Edit SlopeMap");
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 500, 1000}));
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Height(), 1.0f);
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  // Only the left button focuses a row of the list.
  QTreeView *List = Fx.F().VirtualDrawTree_Entries;
  const QRect Third = List->visualRect(List->model()->index(2, 0));
  QTest::mouseClick(List->viewport(), Qt::RightButton, Qt::NoModifier, Third.center());
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::NoModifier, Third.center());
  EXPECT_EQ(Fx.F().EntryIndex, 2);
  Fx.F().VirtualDrawTree_Entries->FocusRow(1);
  // A typed slope commits one command of code 0.
  Fx.F().RVLFaderSpinEdit_Slope->EditPart()->setText("-5");
  QTest::keyClick(Fx.F().RVLFaderSpinEdit_Slope->EditPart(), Qt::Key_Return);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Slope(), -3.0f);
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 0);
  // Insert with the first entry current: on its position, with the curve's height and slope.
  Fx.F().VirtualDrawTree_Entries->FocusRow(0);
  Fx.F().SpeedButton_InsertEntry->click();
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 0, 500, 1000}));
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 1);
  // Delete the entry at 0.5, then undo it while another map is shown and redo it again.
  Fx.F().VirtualDrawTree_Entries->FocusRow(2);
  Fx.F().SpeedButton_DeleteEntry->click();
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 0, 1000}));
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 0, 500, 1000}));
  EXPECT_EQ(Fx.Map->Entries.Entry(2).Slope(), -3.0f);
  EXPECT_EQ(Fx.Map->Entries.Entry(2).Height(), 1.0f);
  Fx.Host.Undo.Redo(1);
  Fx.Host.Undo.Undo(3);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{0, 500, 1000}));
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Slope(), 0.0f);
}

} // namespace SlopeMapDialogTests
} // namespace RVL
