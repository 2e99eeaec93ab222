#include "RVLColorMapDialog.h"
#include "RVLColorMapDialogForm.h"
#include "RVLMapEditorSupport.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"

#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace ColorMapDialogTests {

using namespace MaterialDialogsTest;
using Form = TRVLColorMapDialogForm;
using Entry = PColorMap::PColorMapEntry;

const PColor Red(1, 0, 0, 0, 0);
const PColor Blue(0, 0, 1, 1, 0);

void ExpectNear(QRgb Actual, QRgb Expected, int Tolerance) {
  EXPECT_LE(std::abs(qRed(Actual) - qRed(Expected)), Tolerance) << std::hex << Actual;
  EXPECT_LE(std::abs(qGreen(Actual) - qGreen(Expected)), Tolerance) << std::hex << Actual;
  EXPECT_LE(std::abs(qBlue(Actual) - qBlue(Expected)), Tolerance) << std::hex << Actual;
}

struct TColorMapFixture {
  THost Host;
  TRVLColorMapDialog Dialog;
  std::unique_ptr<PColorMap> Map = NewOptical<PColorMap>(idColorMap, "Stripes");
  std::unique_ptr<PColorMap> Other = NewOptical<PColorMap>(idColorMap, "Other");
  explicit TColorMapFixture(std::initializer_list<Entry> Entries = {Entry(0.25f, Red),
                                                                    Entry(0.75f, Blue)}) {
    for (const Entry &E : Entries)
      Map->Entries.Add(E);
    Dialog.setObjectName("RVLColorMapDialog");
    Host.Bind(Dialog);
    Dialog.SetEditionTarget(Map.get());
  }
  Form &F() { return *static_cast<Form *>(Dialog.DialogForm()); }
  QRgb Pixel(int X, int Y) { return F().Image->Bitmap().pixel(X, Y) & 0xFFFFFFu; }
  void Type(TRVLFaderSpinEdit *Fader, const char *Text) {
    Fader->EditPart()->setFocus();
    Fader->EditPart()->setText(Text);
    QTest::keyClick(Fader->EditPart(), Qt::Key_Return);
  }
  // Shows the other map, gives Map these entries as a file would leave them, and shows it again.
  void Reload(const std::vector<Entry> &Entries) {
    Dialog.SetEditionTarget(Other.get());
    while (Map->Entries.Count() > 0)
      Map->Entries.Remove(0);
    for (const Entry &E : Entries)
      Map->Entries.Add(E);
    Dialog.SetEditionTarget(Map.get());
  }
  void Focus(int Row) { F().VirtualDrawTree_Entries->FocusRow(Row); }
  std::vector<int> Thousandths() const {
    std::vector<int> Result;
    for (int i = 0; i < Map->Entries.Count(); ++i)
      Result.push_back(Map->Entries.Entry(i).Thousandths());
    return Result;
  }
};

TEST(ColorMapDialog, ShortMapsAreCompletedWithoutACommand) {
  struct TCase {
    std::vector<Entry> Given;
    std::vector<int> Thousandths;
    QRgb Last;
  } Cases[] = {
      {{}, {0, 1000}, 0xFFFFFF},
      {{Entry(0.3f, Red)}, {300, 1000}, 0xFF0000},
      {{Entry(0.5f, Red)}, {0, 500}, 0xFF0000},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Thousandths.front());
    TColorMapFixture Fx;
    Fx.Reload(Case.Given);
    EXPECT_EQ(Fx.Thousandths(), Case.Thousandths);
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
    EXPECT_TRUE(Fx.Host.Notices.empty());
    // The last column blends towards the colour at 1 (the band ends before column 370).
    ExpectNear(Fx.Pixel(369, 50), Case.Last, 2);
  }
}

TEST(ColorMapDialog, TheBitmapShowsTheBandsTicksAndMarker) {
  TColorMapFixture Fx;
  const QImage &Bitmap = Fx.F().Image->Bitmap();
  EXPECT_EQ(Bitmap.size(), QSize(370, 145));
  EXPECT_EQ(Bitmap.format(), QImage::Format_RGB888);
  // Colour band, rows 5 to 84: flat before the first and after the last entry, a blend between.
  for (int Row : {5, 40, 84}) {
    EXPECT_EQ(Fx.Pixel(10, Row), 0xFF0000u);
    EXPECT_EQ(Fx.Pixel(360, Row), 0x0000FFu);
    ExpectNear(Fx.Pixel(185, Row), qRgb(127, 0, 127), 2);
  }
  // Filter band, rows 95 to 114 (the blue entry has filter 1), grey; transmit band all 0.
  EXPECT_EQ(Fx.Pixel(20, 100), 0x000000u);
  EXPECT_EQ(Fx.Pixel(350, 100), 0xFFFFFFu);
  ExpectNear(Fx.Pixel(185, 100), qRgb(127, 127, 127), 2);
  EXPECT_EQ(Fx.Pixel(350, 130), 0x000000u);
  // The tick of each entry between the bands, in its colour.
  EXPECT_EQ(Fx.Pixel(93, 90), 0xFF0000u);
  EXPECT_EQ(Fx.Pixel(278, 120), 0x0000FFu);
  // The dot of the current (first) entry above the band.
  EXPECT_EQ(Fx.Pixel(92, 1), 0xFF0000u);
}

TEST(ColorMapDialog, FadersWriteLiveAndCommitOnce) {
  TColorMapFixture Fx;
  Fx.Focus(1);
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Position->GetMin(), 0.25);
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Position->GetMax(), 1.0);
  // A live change recolours the map and the bitmap, without a command.
  Fx.F().RVLFaderSpinEdit_Green->SetValue(1.0);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Green(), 1.0f);
  EXPECT_EQ(Fx.Pixel(360, 40), 0x00FFFFu);
  EXPECT_EQ(Fx.F().Panel_Color->Color(), QColor(0, 255, 255));
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  // The commit pushes one command that holds the entry as it was.
  Fx.Type(Fx.F().RVLFaderSpinEdit_Red, "0.5");
  ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Fx.Host.NextUndo(), "Edit ColorMap");
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 0);
  EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{"Stripes redraw"});
  ExpectNear(Fx.Pixel(360, 40), qRgb(127, 255, 255), 1);
  // The filter swatch follows its fader.
  Fx.F().RVLFaderSpinEdit_Filter->SetValue(0.5);
  EXPECT_EQ(Fx.F().Panel_Filter->Color(), QColor(127, 127, 127));
  Fx.F().RVLFaderSpinEdit_PositionChanged(Fx.F().RVLFaderSpinEdit_Filter);
  // Undo keeps the same entry current and shows its restored values.
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Filter(), 1.0f);
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Filter->GetValue(), 1.0);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Red(), 0.0f);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Green(), 0.0f);
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Green->GetValue(), 0.0);
  EXPECT_EQ(Fx.Pixel(360, 40), 0x0000FFu);
  // Redo while another map is shown: the map changes, the form does not.
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  Fx.Host.Undo.Redo(1);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Green(), 1.0f);
  EXPECT_EQ(Fx.F().ColorMap, Fx.Other.get());
}

TEST(ColorMapDialog, InsertAndDeleteWithUndoWhileShownAndWhileNot) {
  TColorMapFixture Fx;
  Fx.Focus(1);
  // Halfway to the previous entry, with the map's colour there, and current.
  QTest::mouseClick(Fx.F().SpeedButton_InsertEntry, Qt::LeftButton);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 500, 750}));
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  EXPECT_EQ(Fx.F().VirtualDrawTree_Entries->FocusedRow(), 1);
  EXPECT_FLOAT_EQ(Fx.Map->Entries.Entry(1).Color.Red(), 0.5f);
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 1);
  EXPECT_TRUE(Fx.F().SpeedButton_DeleteEntry->isEnabled());
  // With Shift: on the current entry's position.
  QTest::mouseClick(Fx.F().SpeedButton_InsertEntry, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 500, 500, 750}));
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Position->GetValue(), 0.5);
  // Delete the current entry: the next row becomes current.
  Fx.F().SpeedButton_DeleteEntry->click();
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 500, 750}));
  EXPECT_EQ(Fx.Host.Undo.Last<Form::TRVLCommand>()->Code, 2);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 3);
  // Undo of the deletion while shown: the entry is back and the first entry is current.
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 500, 500, 750}));
  EXPECT_EQ(Fx.F().EntryIndex, 0);
  // Redo and undo while another map is shown, then again: the map must stay sorted through
  // each of them (an insertion used to leave it flagged unsorted and fail the next restore).
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  Fx.Host.Undo.Redo(1);
  Fx.Host.Undo.Undo(1);
  EXPECT_TRUE(Fx.Map->Entries.Sorted());
  Fx.Host.Undo.Undo(3);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 750}));
  Fx.Host.Undo.Redo(3);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 500, 750}));
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 0);
  // An unsorted map is sorted by the restore instead of failing.
  Fx.Map->Entries.Add(Entry(0.1f, Red));
  EXPECT_FALSE(Fx.Map->Entries.Sorted());
  Fx.Host.Undo.Undo(1);
  EXPECT_TRUE(Fx.Map->Entries.Sorted());
}

TEST(ColorMapDialog, ACommitWhileTheBufferRunsIsNotRecorded) {
  TColorMapFixture Fx;
  struct TReentrant : TRVLCustomUndoRedoManager::TRVLCommand {
    std::function<void()> Action;
    void Restore() override { Action(); }
  };
  auto *Outer = new TReentrant;
  Outer->Action = [&] { Fx.Type(Fx.F().RVLFaderSpinEdit_Green, "0.5"); };
  Fx.Host.Undo.PushCommand(Outer);
  Fx.Host.Undo.Undo(1);
  // The command ran at once: the entry is back as it was and the form shows it.
  EXPECT_EQ(Fx.Map->Entries.Entry(0).Color.Green(), 0.0f);
  EXPECT_EQ(Fx.F().RVLFaderSpinEdit_Green->GetValue(), 0.0);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 1);
}

TEST(ColorMapDialog, ButtonsAtTheLimits) {
  TColorMapFixture Fx;
  EXPECT_FALSE(Fx.F().SpeedButton_DeleteEntry->isEnabled());
  EXPECT_TRUE(Fx.F().SpeedButton_InsertEntry->isEnabled());
  Fx.Dialog.SetEditionTarget(Fx.Other.get());
  for (int i = 2; i < 255; ++i)
    Fx.Map->Entries.Add(Entry(i / 1000.0f, Red));
  Fx.Dialog.SetEditionTarget(Fx.Map.get());
  EXPECT_FALSE(Fx.F().SpeedButton_InsertEntry->isEnabled());
  EXPECT_TRUE(Fx.F().SpeedButton_DeleteEntry->isEnabled());
  // A release outside the button inserts nothing.
  Fx.F().SpeedButton_InsertEntryMouseUp(Qt::LeftButton, Qt::NoModifier, -1, 3);
  EXPECT_EQ(Fx.Map->Entries.Count(), 255);
}

TEST(ColorMapDialog, DraggingAMarker) {
  TColorMapFixture Fx({Entry(0.25f, Red), Entry(0.5f, Red), Entry(0.75f, Blue)});
  TRVLMapImage *Image = Fx.F().Image;
  // A click on a marker, 3 pixels off and at any height, picks it without a command.
  QTest::mouseClick(Image, Qt::LeftButton, Qt::NoModifier, QPoint(188, 140));
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_EQ(Fx.F().GetEntryIndex(180, 0), -1);
  // A drag past the right neighbour stops on its position; one command for the whole drag.
  QTest::mousePress(Image, Qt::LeftButton, Qt::NoModifier, QPoint(185, 40));
  QTest::mouseMove(Image, QPoint(240, 40));
  QTest::mouseMove(Image, QPoint(330, 40));
  QTest::mouseRelease(Image, Qt::LeftButton, Qt::NoModifier, QPoint(330, 40));
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 750, 750}));
  EXPECT_EQ(Fx.F().EntryIndex, 1);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  // The moved entry keeps its index after every sort: a live change still reaches it.
  Fx.F().RVLFaderSpinEdit_Blue->SetValue(0.5);
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Blue(), 0.5f);
  EXPECT_EQ(Fx.Map->Entries.Entry(2).Color.Blue(), 1.0f);
  Fx.Host.Undo.Undo(1);
  EXPECT_EQ(Fx.Thousandths(), (std::vector<int>{250, 500, 750}));
  EXPECT_EQ(Fx.Map->Entries.Entry(1).Color.Red(), 1.0f);
}

TEST(ColorMapDialog, MapsAsFilesLeaveThemLoadPaintAndEdit) {
  const std::vector<std::vector<float>> Maps = {{0.9f, 0.1f, 0.5f}, {0.5f, 0.5f, 0.5f}, {}, {0.7f}};
  for (const auto &Positions : Maps) {
    SCOPED_TRACE(Positions.size());
    TColorMapFixture Fx;
    std::vector<Entry> Entries;
    for (float P : Positions)
      Entries.push_back(Entry(P, Red));
    Fx.Reload(Entries);
    EXPECT_TRUE(Fx.Map->Entries.Sorted());
    Fx.Focus(1);
    QTest::mouseClick(Fx.F().SpeedButton_InsertEntry, Qt::LeftButton);
    Fx.Type(Fx.F().RVLFaderSpinEdit_Green, "1");
    Fx.Host.Undo.Undo(2);
    Fx.Host.Undo.Redo(2);
  }
  // More entries than the form inserts: painted and edited within its buffers.
  TColorMapFixture Fx;
  std::vector<Entry> Entries;
  for (int i = 0; i < 400; ++i)
    Entries.push_back(Entry(static_cast<float>(i % 300) / 300.0f, i % 2 ? Red : Blue));
  Fx.Reload(Entries);
  Fx.Focus(399);
  Fx.Type(Fx.F().RVLFaderSpinEdit_Red, "0.5");
  EXPECT_EQ(Fx.Map->Entries.Count(), 400);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
}

} // namespace ColorMapDialogTests
} // namespace RVL
