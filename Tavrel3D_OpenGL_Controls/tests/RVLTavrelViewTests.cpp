/*
 * Checks what a view does without a shown window: parenting, defaults, label text, border hit
 * tests, bounds arithmetic and the routing of mouse presses. The fixture puts one 100 x 80 view
 * into a viewer and turns four of the viewer's callbacks into counters. Tests call the view's
 * mouse handlers directly, then read the counters and the state that the handlers leave in the
 * viewer. Steps inside a test build on each other, because the button, the points and the edition
 * flags carry over from one call to the next.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace RVL {
namespace {

// A view parented by a viewer, without a window: the view's own logic needs no display.
class TavrelViewLogicTest : public ::testing::Test {
protected:
  // The view is never deleted here: SetParent makes the viewer its Qt parent, and a Qt parent
  // deletes its children.
  TavrelViewLogicTest() : View(new TRVLTavrelView) {
    View->SetParent(&Viewer);
    View->setGeometry(0, 0, 100, 80);
    Viewer.OnLabelDblClick = [this](TRVLTavrelView *) { ++DblClicks; };
    Viewer.OnLabelRightButtonUp = [this](TRVLTavrelView *, int, int) { ++LabelRightUps; };
    Viewer.OnNotifyMouseDown = [this](TRVLTavrelView *) { ++MouseDowns; };
    Viewer.OnRightButtonUp = [this](TRVLTavrelView *, int, int) { ++RightUps; };
    // The caption box as the last print measured it: "Top" 23 pixels wide.
    View->Label().FWidth = 23 + 8;
    // With the label's default left and top of 4, the 31 x 19 box covers x 4 to 34 and y 4 to 22,
    // both ends included. The caption presses below rely on these limits.
    View->Label().FHeight = 19;
  }
  TRVLTavrelViewer Viewer;
  TRVLTavrelView *View;
  int DblClicks = 0;
  int LabelRightUps = 0;
  int MouseDowns = 0;
  int RightUps = 0;
};

TEST_F(TavrelViewLogicTest, ParentingIsLimitedToTheViewer) {
  EXPECT_EQ(View->Viewer(), &Viewer);
  EXPECT_EQ(View->parentWidget(), &Viewer);
  EXPECT_TRUE(View->FNeedsSetup);
  QWidget Other;
  try {
    View->SetParent(&Other);
    ADD_FAILURE() << "a plain widget parented the view";
  } catch (const Exception &Error) {
    EXPECT_STREQ(Error.what(), "this component must be parented by a TRVLTavrelViewer.");
  }
  // A refused parent leaves both links as they were, the Qt parent and the viewer.
  EXPECT_EQ(View->parentWidget(), &Viewer);
  EXPECT_EQ(View->Viewer(), &Viewer);

  TRVLTavrelView Orphan;
  EXPECT_FALSE(Orphan.FNeedsSetup);
  Orphan.SetParent(nullptr); // the same viewer (none): nothing to set up
  EXPECT_FALSE(Orphan.FNeedsSetup);
}

TEST_F(TavrelViewLogicTest, ConstructionDefaults) {
  TRVLTavrelView Fresh;
  EXPECT_EQ(Fresh.size(), QSize(150, 150));
  EXPECT_EQ(Fresh.minimumSize(), QSize(50, 50));
  EXPECT_EQ(Fresh.maximumSize(), QSize(2000, 2000));
  const TRVLOpenGLLabel &Label = Fresh.Label();
  EXPECT_EQ(Label.FControl, &Fresh);
  EXPECT_EQ(Label.Caption(), "Label");
  EXPECT_EQ(Label.FTop, 4);
  EXPECT_EQ(Label.FLeft, 4);
  // A width of -1 marks a caption that has not been measured yet.
  EXPECT_EQ(Label.FWidth, -1);
  EXPECT_EQ(Label.FColor, clInactiveCaption);
  EXPECT_EQ(Label.FTextColor, clInactiveCaptionText);
  EXPECT_EQ(Fresh.FGridPlane, gpXY);
  EXPECT_FLOAT_EQ(Fresh.WorldAxesSize(), 2.0f);
  EXPECT_EQ(Fresh.FFontBase, -1);
  EXPECT_FALSE(Fresh.FDrawRubberBand);
}

TEST_F(TavrelViewLogicTest, LabelAndWorldAxesSize) {
  View->SetLabel("  Top \t");
  EXPECT_EQ(View->GetLabel(), "Top");
  EXPECT_EQ(View->Label().Caption(), "Top");
  EXPECT_EQ(View->Label().FWidth, -1); // a new caption is measured again
  // A text with nothing left after trimming is refused, so the view keeps its last label.
  View->SetLabel("   ");
  EXPECT_EQ(View->GetLabel(), "Top");
  View->SetLabel("");
  EXPECT_EQ(View->GetLabel(), "Top");
  // The size is held between 0.001 and 1e6: 0 is raised to the lower limit, 2e6 cut to the upper
  // one.
  View->SetWorldAxesSize(0);
  EXPECT_FLOAT_EQ(View->WorldAxesSize(), 0.001f);
  View->SetWorldAxesSize(2e6f);
  EXPECT_FLOAT_EQ(View->WorldAxesSize(), 1e6f);
}

TEST_F(TavrelViewLogicTest, BorderAndClientArea) {
  struct Case {
    int X;
    int Y;
    bool Inside;
  };
  // In the 100 x 80 view the client area runs from 5 to 95 across and 5 to 75 down. Pixels 4 and
  // 96, or 4 and 76, already belong to the border.
  for (const Case &C :
       {Case{3, 40, false}, Case{96, 40, false}, Case{5, 40, true}, Case{95, 40, true},
        Case{4, 40, false}, Case{50, 4, false}, Case{50, 75, true}, Case{50, 76, false}}) {
    SCOPED_TRACE(::testing::Message() << C.X << ", " << C.Y);
    EXPECT_EQ(View->PointOnClientArea(C.X, C.Y), C.Inside);
  }
}

TEST_F(TavrelViewLogicTest, BoundsScaleRoundedAndTheSavedBoundsFollowWhileMaximized) {
  // The edges 101 and 301 halve to 50.5 and 150.5, which round up to 51 and 151.
  View->SetBounds(TRect{101, 200, 301, 400});
  View->ScaleBoundsRect(0.5f, 2.0f);
  EXPECT_EQ(View->BoundsRect(), (TRect{51, 400, 151, 800}));

  View->SetBounds(TRect{0, 0, 100, 80});
  View->SetMaximized(true);
  // The saved height of 40 lies below the view's minimum of 50: the saved rectangle is plain
  // numbers, which the widget's size limits do not touch.
  View->ScaleBoundsRect(2.0f, 0.5f);
  EXPECT_EQ(View->GetNonMaximizedBoundsRect(), (TRect{0, 0, 200, 40}));
  int Width = 0, Height = 0;
  View->GetNonMaximizedLengths(Width, Height);
  EXPECT_EQ(Width, 200);
  EXPECT_EQ(Height, 40);
}

TEST_F(TavrelViewLogicTest, PixelsOfHugeOrUndefinedValuesAreClamped) {
  EXPECT_EQ(TruncToInt(2.9), 2);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  // Converting a double outside the range of int, or NaN, is undefined in C++, so these values
  // need an answer before the cast.
  EXPECT_EQ(TruncToInt(1e20), INT_MAX);
  EXPECT_EQ(TruncToInt(-1e20), INT_MIN);
  EXPECT_EQ(TruncToInt(std::numeric_limits<double>::infinity()), INT_MAX);
  EXPECT_EQ(TruncToInt(-std::numeric_limits<double>::infinity()), INT_MIN);
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
}

TEST_F(TavrelViewLogicTest, MaximizingRestoresTheOtherViewFirst) {
  Viewer.resize(400, 300);
  auto *Second = new TRVLTavrelView;
  Second->SetParent(&Viewer);
  Second->SetBounds(TRect{200, 0, 400, 150});
  View->SetBounds(TRect{0, 0, 200, 150});
  View->SetMaximized(true);
  EXPECT_TRUE(View->Maximized());
  EXPECT_EQ(View->BoundsRect(), (TRect{0, 0, 400, 300}));
  EXPECT_EQ(View->GetNonMaximizedBoundsRect(), (TRect{0, 0, 200, 150}));
  // Maximizing the second view first gives the first one its saved bounds back, so the two never
  // cover the viewer together.
  Second->SetMaximized(true);
  EXPECT_FALSE(View->Maximized());
  EXPECT_EQ(View->BoundsRect(), (TRect{0, 0, 200, 150}));
  EXPECT_EQ(Second->BoundsRect(), (TRect{0, 0, 400, 300}));
  Second->SetMaximized(false);
  EXPECT_EQ(Second->BoundsRect(), (TRect{200, 0, 400, 150}));
  // Without a viewer nothing happens.
  TRVLTavrelView Orphan;
  Orphan.SetMaximized(true);
  EXPECT_FALSE(Orphan.Maximized());
}

TEST_F(TavrelViewLogicTest, PressesOnTheCaptionBox) {
  // Every left press on the caption raises the double-click event, once per press.
  View->MouseDown(mbLeft, ssLeft, 4, 4);
  // The pixel (4, 4) lies on the border by the rule of PointOnClientArea, yet the press counts as
  // the caption's and starts no divider drag.
  EXPECT_EQ(DblClicks, 1);
  EXPECT_EQ(MouseDowns, 1);
  EXPECT_TRUE(View->FLabelPressed);
  EXPECT_EQ(Viewer.FWorkingView, View);
  EXPECT_EQ(View->Label().FColor, clActiveCaption);
  View->MouseUp(mbLeft, 0, 4, 4);
  EXPECT_FALSE(View->FLabelPressed);
  View->MouseDown(mbLeft, ssLeft, 4 + 30, 4 + 18); // the far corner pixel
  EXPECT_EQ(DblClicks, 2);
  View->MouseUp(mbLeft, 0, 4 + 30, 4 + 18);
  View->MouseDown(mbLeft, ssLeft, 4 + 31, 10); // just right of the box: the client area
  EXPECT_EQ(DblClicks, 2);
  // The general mouse-down notice comes with caption presses too: two on the caption and one on
  // the client area make three.
  EXPECT_EQ(MouseDowns, 3);
  View->MouseUp(mbLeft, 0, 4 + 31, 10);

  // A right press and release on the caption raises the caption event on the release.
  View->MouseDown(mbRight, ssRight, 10, 10);
  EXPECT_EQ(LabelRightUps, 0);
  EXPECT_EQ(DblClicks, 2);
  View->MouseUp(mbRight, 0, 10, 10);
  EXPECT_EQ(LabelRightUps, 1);
  EXPECT_EQ(RightUps, 0);
}

TEST_F(TavrelViewLogicTest, MouseStateFollowsPressesMovesAndReleases) {
  View->FDrawRubberBand = true;
  View->MouseDown(mbMiddle, ssMiddle | ssShift, 50, 40);
  // FMouseButton holds 0 for left, 1 for right, 2 for middle and 3 for no button.
  EXPECT_EQ(Viewer.FMouseButton, 2);
  EXPECT_EQ(Viewer.FDownPoint, QPoint(50, 40));
  EXPECT_EQ(Viewer.FShiftState, ssMiddle | ssShift);
  // A move hands the current point on to the previous one, so the first move after a press has the
  // press point as its previous point.
  View->MouseMove(ssMiddle, 55, 42);
  EXPECT_EQ(Viewer.FPreviousPoint, QPoint(50, 40));
  EXPECT_EQ(Viewer.FCurrentPoint, QPoint(55, 42));
  View->MouseUp(mbMiddle, 0, 56, 43);
  EXPECT_FALSE(View->FDrawRubberBand);
  EXPECT_EQ(Viewer.FMouseButton, 2); // a middle release changes nothing more

  // A right release inside raises the right-button event and ends the gesture.
  View->MouseDown(mbRight, ssRight, 50, 40);
  EXPECT_EQ(Viewer.FMouseButton, 1);
  View->MouseUp(mbRight, 0, 50, 40);
  EXPECT_EQ(RightUps, 1);
  EXPECT_EQ(Viewer.FMouseButton, 3);

  // A press while an edition runs is ignored.
  Viewer.FInEdition = true;
  View->MouseDown(mbLeft, ssLeft, 60, 50);
  EXPECT_EQ(Viewer.FDownPoint, QPoint(50, 40));

  // A move without buttons after a lost release resets the mouse state and the edition flags.
  Viewer.FMouseButton = 0;
  // FInEdition is still true from the ignored press above; together with these flags it makes up a
  // gesture whose release got lost.
  Viewer.FEditionStarted = true;
  Viewer.EditingInnerControl = true;
  Viewer.FEditionSelectedAxis = 2;
  View->MouseMove(0, 61, 51);
  EXPECT_EQ(Viewer.FMouseButton, 3);
  EXPECT_FALSE(Viewer.FInEdition);
  EXPECT_FALSE(Viewer.FEditionStarted);
  EXPECT_FALSE(Viewer.EditingInnerControl);
  EXPECT_EQ(Viewer.FEditionSelectedAxis, 0);
}

TEST_F(TavrelViewLogicTest, BorderPressesStartADividerDrag) {
  // x = 2 lies in the border strip, so the press goes to the divider and the owner gets no
  // mouse-down notice.
  View->MouseDown(mbLeft, ssLeft, 2, 40);
  EXPECT_TRUE(View->FDraggingBorder);
  EXPECT_EQ(MouseDowns, 0);
  View->MouseUp(mbLeft, 0, 2, 40);
  EXPECT_FALSE(View->FDraggingBorder);
  EXPECT_EQ(Viewer.FMouseButton, 3);
  View->MouseDown(mbRight, ssRight, 2, 40);
  EXPECT_FALSE(View->FDraggingBorder);
}

TEST_F(TavrelViewLogicTest, WorkingViewLabelColours) {
  View->UpdateStatus();
  EXPECT_EQ(View->Label().FColor, clInactiveCaption);
  // UpdateStatus picks the label's colours by comparing the view with the viewer's working view,
  // so setting the field alone changes no colour.
  Viewer.FWorkingView = View;
  View->UpdateStatus();
  EXPECT_EQ(View->Label().FColor, clActiveCaption);
  EXPECT_EQ(View->Label().FTextColor, clHighlightText);
}

} // namespace
} // namespace RVL
