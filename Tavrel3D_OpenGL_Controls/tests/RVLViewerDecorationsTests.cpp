/*
 * Checks the settings objects a viewer owns for its axes, grid, bounding box, labels, colours and
 * cursors: their defaults, the ranges their setters enforce, and copying between two viewers with
 * Assign. Copying moves settings but leaves the link to the owning viewer alone, and a source of a
 * different class raises an exception. The last test covers the viewer's side of its views:
 * handedness and cursor are passed on to them, and their events are forwarded to optional
 * handlers.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include <gtest/gtest.h>

#include <string>

namespace RVL {
namespace {

TEST(ViewerDecorations, Defaults) {
  TRVLTavrelViewer Viewer;
  EXPECT_TRUE(Viewer.WorldAxis.Show);
  EXPECT_FLOAT_EQ(Viewer.WorldAxis.TipPercent, 0.1f);
  EXPECT_FLOAT_EQ(Viewer.WorldAxis.AxisSize, 2.0f);
  EXPECT_TRUE(Viewer.ObjectAxis.Show);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.TipPercent, 0.1f);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.AxisViewPortRatio, 0.25f);
  EXPECT_EQ(Viewer.Grid.MajorLinesCount, 11);
  EXPECT_FLOAT_EQ(Viewer.Grid.MajorLinesSpacing, 10.0f);
  EXPECT_EQ(Viewer.Grid.MinorLines, 9);
  EXPECT_TRUE(Viewer.Grid.Visible);
  EXPECT_TRUE(Viewer.BoundingBox.Show);
  EXPECT_FLOAT_EQ(Viewer.BoundingBox.Offset, 0.05f);
  EXPECT_FLOAT_EQ(Viewer.BoundingBox.SizePerc, 0.5f);
  EXPECT_TRUE(Viewer.AxisLabel.Show);
  EXPECT_FALSE(Viewer.AxisLabel.Caption);
  EXPECT_EQ(Viewer.AxisLabel.Size, 20);
  // The settings objects point back to their owner; the copy test below relies on this link
  // staying put.
  EXPECT_EQ(Viewer.WorldAxis.FViewer, &Viewer);
  EXPECT_EQ(Viewer.Grid.FViewer, &Viewer);

  const TRVLColors &Colors = Viewer.Colors;
  EXPECT_EQ(Colors.BackgroundColor, 0);
  // Colours hold red in the lowest byte, then green, then blue. 9868950 is 0x969696, so each
  // channel is 150; 9211020 is 0x8C8C8C, so each is 140; 65535 is 0x00FFFF, full red and green
  // without blue. The float arrays hold the same channels divided by 255.
  EXPECT_EQ(Colors.MinorLinesColor, 9868950);
  EXPECT_EQ(Colors.MajorLinesColor, 9211020);
  EXPECT_EQ(Colors.PolygonOverlayColor, 65535);
  EXPECT_FLOAT_EQ(Colors.FMinorLines[0], 150.0f / 255.0f);
  EXPECT_FLOAT_EQ(Colors.FMajorLines[2], 140.0f / 255.0f);
  EXPECT_FLOAT_EQ(Colors.FPolygonOverlay[0], 1.0f);
  EXPECT_FLOAT_EQ(Colors.FPolygonOverlay[1], 1.0f);
  EXPECT_FLOAT_EQ(Colors.FPolygonOverlay[2], 0.0f);

  const TRVLCursors &Cursors = Viewer.Cursors;
  EXPECT_EQ(Cursors.CameraCursors.OrbitCursor.shape(), Qt::ArrowCursor);
  EXPECT_EQ(Cursors.EditionCursors.SelectCursor.shape(), Qt::ArrowCursor);
  EXPECT_EQ(Cursors.SizeCursors.SizeWECursor.shape(), Qt::SizeHorCursor);
  EXPECT_EQ(Cursors.SizeCursors.SizeNSCursor.shape(), Qt::SizeVerCursor);
  EXPECT_EQ(Cursors.SizeCursors.SizeAllCursor.shape(), Qt::CrossCursor);
  EXPECT_EQ(Cursors.SizeCursors.SizeNESWCursor.shape(), Qt::SizeBDiagCursor);
  EXPECT_EQ(Cursors.SizeCursors.SizeNWSECursor.shape(), Qt::SizeFDiagCursor);
  EXPECT_EQ(Viewer.FViewsCursor.shape(), Qt::ArrowCursor);

  // The polygon pattern is a one-pixel checkerboard: rows of 0xAA and 0x55 in turn.
  const std::uint8_t *Pattern = Viewer.PolygonPattern();
  // The pattern is 32 rows of 4 bytes, one bit per pixel. 0xAA is 10101010 and 0x55 is 01010101,
  // so neighbouring rows are shifted by one pixel.
  for (int Row = 0; Row < 32; ++Row)
    for (int Byte = 0; Byte < 4; ++Byte)
      EXPECT_EQ(Pattern[Row * 4 + Byte], Row % 2 == 0 ? 0xAA : 0x55) << "row " << Row;
}

TEST(ViewerDecorations, SettersKeepTheirRanges) {
  TRVLTavrelViewer Viewer;
  // The sign is dropped before the upper limit is applied: -0.5 becomes 0.5 and is then cut to
  // 0.25, while -0.09 becomes 0.09 and is kept. The viewport ratio works alike with a limit of 1,
  // so -3 ends at 1.
  Viewer.ObjectAxis.SetTipPercent(-0.5f);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.TipPercent, 0.25f);
  Viewer.ObjectAxis.SetTipPercent(-0.09f);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.TipPercent, 0.09f);
  Viewer.ObjectAxis.SetAxisViewPortRatio(-3);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.AxisViewPortRatio, 1.0f);
  // The world axis also drops the sign but does not share the object axis's 0.25 limit, so 0.5
  // stays.
  Viewer.WorldAxis.SetTipPercent(-0.5f);
  EXPECT_FLOAT_EQ(Viewer.WorldAxis.TipPercent, 0.5f);
  Viewer.WorldAxis.SetAxisSize(-4);
  EXPECT_FLOAT_EQ(Viewer.WorldAxis.AxisSize, 4.0f);
  // Unlike the sizes, a negative offset becomes 0 rather than its absolute value.
  Viewer.BoundingBox.SetOffset(-1);
  EXPECT_FLOAT_EQ(Viewer.BoundingBox.Offset, 0.0f);
  Viewer.BoundingBox.SetOffset(0.3f);
  EXPECT_FLOAT_EQ(Viewer.BoundingBox.Offset, 0.3f);
  Viewer.AxisLabel.SetSize(-7);
  EXPECT_EQ(Viewer.AxisLabel.Size, 7);
  // Colours take their floats from the bytes, system colours unresolved.
  Viewer.Colors.SetBackgroundColor(12615808); // red 128, green 128, blue 192
  // 12615808 is 0xC08080: the low byte 0x80 is red 128 and the high byte 0xC0 is blue 192.
  EXPECT_FLOAT_EQ(Viewer.Colors.FBackground[0], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(Viewer.Colors.FBackground[2], 192.0f / 255.0f);
  // The system colour constant is stored whole, and its low byte, 3, is taken as red instead of
  // looking up the desktop's colour.
  Viewer.Colors.SetMinorLinesColor(clInactiveCaption);
  EXPECT_EQ(Viewer.Colors.MinorLinesColor, clInactiveCaption);
  EXPECT_FLOAT_EQ(Viewer.Colors.FMinorLines[0], 3.0f / 255.0f);
}

TEST(ViewerDecorations, AssignCopiesEverySetting) {
  TRVLTavrelViewer From;
  TRVLTavrelViewer To;
  From.Grid.MajorLinesCount = 5;
  From.Grid.MajorLinesSpacing = 2.5f;
  From.Grid.MinorLines = 4;
  From.Grid.Visible = false;
  To.Grid.Assign(From.Grid);
  EXPECT_EQ(To.Grid.MajorLinesCount, 5);
  EXPECT_FLOAT_EQ(To.Grid.MajorLinesSpacing, 2.5f);
  EXPECT_EQ(To.Grid.MinorLines, 4);
  EXPECT_FALSE(To.Grid.Visible);
  // The link to the owner must not be copied, or To's grid would refer to the other viewer.
  EXPECT_EQ(To.Grid.FViewer, &To);

  // Each cursor gets a different shape, so a field copied into the wrong place would show up.
  TRVLEditionCursors &Edition = From.Cursors.EditionCursors;
  Edition.TranslateCursor = QCursor(Qt::SizeAllCursor);
  Edition.IkCursor = QCursor(Qt::PointingHandCursor);
  Edition.RotateCursor = QCursor(Qt::CrossCursor);
  Edition.ScaleCursor = QCursor(Qt::SizeFDiagCursor);
  Edition.SelectCursor = QCursor(Qt::UpArrowCursor);
  Edition.ScaleAxisCursor = QCursor(Qt::IBeamCursor);
  TRVLEditionCursors &Owned = To.Cursors.EditionCursors;
  To.Cursors.SetEditionCursors(Edition);
  EXPECT_EQ(&To.Cursors.EditionCursors, &Owned);
  EXPECT_EQ(Owned.TranslateCursor.shape(), Qt::SizeAllCursor);
  EXPECT_EQ(Owned.IkCursor.shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Owned.RotateCursor.shape(), Qt::CrossCursor);
  EXPECT_EQ(Owned.ScaleCursor.shape(), Qt::SizeFDiagCursor);
  EXPECT_EQ(Owned.SelectCursor.shape(), Qt::UpArrowCursor);
  EXPECT_EQ(Owned.ScaleAxisCursor.shape(), Qt::IBeamCursor);

  // Assigning the whole cursor set must reach the nested camera and size groups too, so one cursor
  // in each is changed.
  From.Cursors.CameraCursors.RollCursor = QCursor(Qt::WaitCursor);
  From.Cursors.SizeCursors.SizeWECursor = QCursor(Qt::ArrowCursor);
  To.Cursors.Assign(From.Cursors);
  EXPECT_EQ(To.Cursors.CameraCursors.RollCursor.shape(), Qt::WaitCursor);
  EXPECT_EQ(To.Cursors.SizeCursors.SizeWECursor.shape(), Qt::ArrowCursor);

  From.Colors.SetMajorLinesColor(0x0000FF);
  To.Colors.Assign(From.Colors);
  EXPECT_EQ(To.Colors.MajorLinesColor, 0x0000FF);
  // The float channels have to follow the colour value: 0x0000FF is pure red, so the first one is
  // 1.
  EXPECT_FLOAT_EQ(To.Colors.FMajorLines[0], 1.0f);

  From.AxisLabel.Caption = true;
  From.AxisLabel.Size = 33;
  To.AxisLabel.Assign(From.AxisLabel);
  EXPECT_TRUE(To.AxisLabel.Caption);
  EXPECT_EQ(To.AxisLabel.Size, 33);

  From.ObjectAxis.Show = false;
  From.ObjectAxis.AxisViewPortRatio = 0.5f;
  To.ObjectAxis.Assign(From.ObjectAxis);
  EXPECT_FALSE(To.ObjectAxis.Show);
  EXPECT_FLOAT_EQ(To.ObjectAxis.AxisViewPortRatio, 0.5f);

  From.BoundingBox.SizePerc = 0.8f;
  To.BoundingBox.Assign(From.BoundingBox);
  EXPECT_FLOAT_EQ(To.BoundingBox.SizePerc, 0.8f);

  From.WorldAxis.AxisSize = 9;
  To.WorldAxis.Assign(From.WorldAxis);
  EXPECT_FLOAT_EQ(To.WorldAxis.AxisSize, 9.0f);
}

TEST(ViewerDecorations, AssignFromAnotherClassFails) {
  TRVLTavrelViewer Viewer;
  struct Case {
    // Both sides are held through the common base class, so the compiler accepts a mismatched pair
    // and the class check has to happen at run time.
    TRVLViewerPersistent *Target;
    const TRVLViewerPersistent *Source;
    const char *Text;
  };
  const Case Cases[] = {
      {&Viewer.Colors, &Viewer.Grid, "Cannot assign a TRVLGrid to a TRVLColors."},
      {&Viewer.WorldAxis, &Viewer.ObjectAxis, "Cannot assign a TRVLObjectAxis to a TRVLWorldAxis."},
      {&Viewer.Cursors.SizeCursors, &Viewer.Cursors.CameraCursors,
       "Cannot assign a TRVLCameraCursors to a TRVLSizeCursors."},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    try {
      C.Target->Assign(*C.Source);
      // Reached only if Assign did not throw. ADD_FAILURE records the failure without leaving the
      // test, so the remaining cases still run.
      ADD_FAILURE() << "assigned";
    } catch (const Exception &Error) {
      // The whole text is compared, which pins the order of the names: the source class comes
      // first, then the target.
      EXPECT_STREQ(Error.what(), C.Text);
    }
  }
}

TEST(ViewerDecorations, ViewerCallsOfTheViews) {
  TRVLTavrelViewer Viewer;
  auto *A = new TRVLTavrelView;
  auto *B = new TRVLTavrelView;
  A->SetParent(&Viewer);
  B->SetParent(&Viewer);
  Viewer.SetLeftHanded(true);
  EXPECT_TRUE(A->Camera().LeftHanded());
  EXPECT_TRUE(B->Camera().LeftHanded());
  // Clears the change mark set by the first SetLeftHanded, so the check after the second call can
  // tell whether the camera was touched again.
  A->Camera().Update();
  Viewer.SetLeftHanded(true); // unchanged: no camera is touched
  EXPECT_FALSE(A->Camera().Changed());
  Viewer.SetViewsCursor(QCursor(Qt::CrossCursor));
  EXPECT_EQ(A->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(B->cursor().shape(), Qt::CrossCursor);
  std::vector<TRVLTavrelView *> Painted;
  Viewer.OnAfterPaint = [&](TRVLTavrelView *View) { Painted.push_back(View); };
  Viewer.OnDoAfterPaint(B);
  // Two views exist, but the handler must run once and get just the view that was passed in.
  EXPECT_EQ(Painted, std::vector<TRVLTavrelView *>{B});
  int RightUps = 0;
  Viewer.OnRightButtonUp = [&](TRVLTavrelView *View, int X, int Y) {
    EXPECT_EQ(View, A);
    EXPECT_EQ(X, 7);
    EXPECT_EQ(Y, 9);
    ++RightUps;
  };
  // Forwards the view and position unchanged to the handler and also records the view as the
  // working view.
  Viewer.DoOnRightButtonUp(A, 7, 9);
  EXPECT_EQ(RightUps, 1);
  EXPECT_EQ(Viewer.FWorkingView, A);
  // Unassigned events are skipped.
  Viewer.OnRightButtonUp = nullptr;
  // Passing B also guards against the old handler still being called, since it expects view A.
  Viewer.DoOnRightButtonUp(B, 1, 1);
  Viewer.DoOnDblClickOnLabel(B);
  // The working view moves to B even though no handler was there to run.
  EXPECT_EQ(Viewer.FWorkingView, B);
}

} // namespace
} // namespace RVL
