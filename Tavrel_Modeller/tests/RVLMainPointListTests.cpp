// A prism's control points in the main window's views, under an X server
// (scripts/run-under-xvfb.sh): picked by a click, added to and taken from the selection with Ctrl,
// two points dragged into one undoable edit snapped as several points, and a point inserted by
// "Insert Point" from the views' menu and a click beside a segment.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPolygonDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPrismDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPrism.h"
#include "Tavrel_Modeller/Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// A prism made by the program, selected with the select tool
// and seen in the view that shows its points apart.
class MainViewsPointList : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server";
    TestSupport::Shell();
    Main = Form_Main;
    Viewer = Main->TavrelViewer;
    Main->setWindowState(Qt::WindowNoState);
    Main->resize(1000, 800);
    Main->show();
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
      for (int I = 0; I < 4; ++I)
        if (!Viewer->GetViews(I)->isValid())
          return false;
      return true;
    }));
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
    Main->CreateObject(idPrism, Main->Scene());
    Prism = dynamic_cast<PPrism *>(
        Main->Scene()->Interface().Children(Main->Scene()->Interface().ChildCount() - 1));
    ASSERT_NE(Prism, nullptr);
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->SelectItemNode(Prism);
    QApplication::processEvents();
    Dialog = dynamic_cast<TRVLPrismDialog *>(Prism->Interface().Info().InnerTransformDialog());
    ASSERT_NE(Dialog, nullptr);
    ASSERT_EQ(Dialog, Main->ObjectDialog("RVLPrismDialog_Modeller"));
    // The orthographic view in which every point lies well inside and at least 20 pixels from
    // the others.
    for (int I = 0; I < 4 && View == nullptr; ++I) {
      View = Viewer->GetViews(I);
      if (View == Viewer->PerspectiveView) {
        View = nullptr;
        continue;
      }
      for (int A = 0; A < Prism->Count() && View != nullptr; ++A) {
        const QPointF P = Place(A);
        if (P.x() < 20 || P.y() < 50 || P.x() > View->width() - 20 || P.y() > View->height() - 50)
          View = nullptr;
        for (int B = A + 1; B < Prism->Count() && View != nullptr; ++B) {
          const QPointF D = Place(A) - Place(B);
          if (std::hypot(D.x(), D.y()) < 20)
            View = nullptr;
        }
      }
    }
    ASSERT_NE(View, nullptr) << "a view shows the points apart";
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    Viewer->SetCustomToolEditionMode(false);
    if (Prism != nullptr) {
      Main->SelectItemNode(Prism);
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
    }
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
  }

  // Where a point of the prism lands in the view's picture (y counted down from the top).
  QPointF Place(const Vector3D &P) {
    TRVLViewClickInfo Info;
    View->Projection().LoadProjectionMatrix(Info.Projection, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(Info.Camera);
    Info.Viewport.Top = View->height();
    Info.Viewport.Right = View->width();
    Matrix4D Item;
    Prism->LoadModelViewMatrix(nullptr, Item, Main->Scene()->Frame());
    const QPointF W = Info.WindowPoint(P, Item);
    return QPointF(W.x(), View->height() - W.y());
  }
  QPointF Place(int Index) {
    const PPrism::PXZPoint P = Prism->Point(Index);
    return Place(Vector3D(P.X(), Prism->Height1().Value(0), P.Z()));
  }
  void CtrlClick(int Index) {
    QTest::mouseClick(View, Qt::LeftButton, Qt::ControlModifier, Place(Index).toPoint());
    QApplication::processEvents();
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelView *View = nullptr;
  PPrism *Prism = nullptr;
  TRVLPrismDialog *Dialog = nullptr;
};

TEST_F(MainViewsPointList, PickedSelectedDraggedAndInsertedInAView) {
  // A click picks one point; Ctrl adds another and takes it away again.
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Place(1).toPoint());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Dialog->GetSelectionCount() == 1; }));
  EXPECT_EQ(Dialog->FInnerObjectIndices, (std::set<int>{1}));
  CtrlClick(3);
  EXPECT_EQ(Dialog->FInnerObjectIndices, (std::set<int>{1, 3}));
  CtrlClick(3);
  EXPECT_EQ(Dialog->FInnerObjectIndices, (std::set<int>{1}));
  CtrlClick(3);
  ASSERT_EQ(Dialog->FInnerObjectIndices, (std::set<int>{1, 3}));
  // The window with two selected points, and the prism's form as the dialog makes it.
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Viewer->InvalidateViews(nullptr);
    QApplication::processEvents();
    Main->grab().save(QString::fromLocal8Bit(Folder) + "/main-prism-points-selected.png");
    std::unique_ptr<TRVLCustomDialogForm> Form(Dialog->CreateDialogForm());
    Form->Edit(Prism);
    Form->show();
    QApplication::processEvents();
    Form->grab().save(QString::fromLocal8Bit(Folder) + "/prism-dialog-form.png");
  }
  // A drag of point 1 with Ctrl held moves both selected points by the same displacement, snapped
  // as several control points, in one undo step.
  const PPrism::PXZPoint Start1 = Prism->Point(1), Start3 = Prism->Point(3);
  // The drag runs 30 pixels along the view's picture of the x axis.
  const QPointF A = Place(Vector3D(0, 0, 0)), B = Place(Vector3D(1, 0, 0));
  const double PixelsPerUnit = std::hypot(B.x() - A.x(), B.y() - A.y());
  ASSERT_GT(PixelsPerUnit, 4) << "x runs across the view";
  const int Commands = Main->UndoRedoManager.UndoCount();
  const QPoint From = Place(1).toPoint();
  const QPoint To = From + ((B - A) * (30 / PixelsPerUnit)).toPoint();
  // Ctrl keeps the selection as it is when the press lands on a selected point.
  QTest::mousePress(View, Qt::LeftButton, Qt::ControlModifier, From);
  for (int Step = 1; Step <= 5; ++Step)
    QTest::mouseMove(View, From + (To - From) * Step / 5);
  QTest::mouseRelease(View, Qt::LeftButton, Qt::ControlModifier, To);
  QApplication::processEvents();
  const QPointF Moved = To - From;
  const double Delta =
      (Moved.x() * (B - A).x() + Moved.y() * (B - A).y()) / (PixelsPerUnit * PixelsPerUnit);
  for (const auto &[Index, Start] : {std::pair{1, Start1}, std::pair{3, Start3}}) {
    SCOPED_TRACE(Index);
    double Expected = Start.X();
    Main->RVLRequestSnapQuantize(TRVLCustomSnapper::stMultiVectorControlPoints, Expected, Delta);
    EXPECT_NEAR(Prism->Point(Index).X(), Expected, 2 / std::abs(PixelsPerUnit));
    EXPECT_NE(Prism->Point(Index).X(), Start.X());
  }
  EXPECT_EQ(Commands + 1, Main->UndoRedoManager.UndoCount());
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Prism->Point(1).X(), Start1.X());
  EXPECT_EQ(Prism->Point(3).X(), Start3.X());
  // "Insert Point" from the views' menu waits for a click; a click two pixels beside the segment
  // from point 4 to point 5 inserts a point there.
  const QPointF Mid = (Place(4) + Place(5)) / 2;
  QTest::mouseClick(View, Qt::RightButton, Qt::NoModifier, Mid.toPoint() + QPoint(0, 40));
  QApplication::processEvents();
  QAction *Insert = nullptr;
  for (QAction *Item : Main->PopupMenu_ViewsMenu->actions())
    if (Item->text() == "Insert Point")
      Insert = Item;
  ASSERT_NE(Insert, nullptr);
  EXPECT_TRUE(Insert->isEnabled());
  Insert->trigger();
  Main->PopupMenu_ViewsMenu->hide();
  EXPECT_TRUE(Viewer->CustomToolEditionMode);
  const int Count = Prism->Count();
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Mid.toPoint() + QPoint(0, 2));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Prism->Count() == Count + 1; }));
  EXPECT_FALSE(Viewer->CustomToolEditionMode);
  const PPrism::PXZPoint New = Prism->Point(5);
  const PPrism::PXZPoint P4 = Prism->Point(4), P5 = Prism->Point(6);
  EXPECT_NEAR(New.X(), (P4.X() + P5.X()) / 2, 0.1);
  EXPECT_NEAR(New.Z(), (P4.Z() + P5.Z()) / 2, 0.1);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Prism->Count(), Count);
}

// The window's point editors are the real dialogs, named by their classes.
TEST(MainWindowPointListDialogs, PrismAndPolygonHandTheirPointsToTheirDialogs) {
  TestSupport::Shell();
  auto *Prism = dynamic_cast<TRVLPrismDialog *>(Form_Main->ObjectDialog("RVLPrismDialog_Modeller"));
  auto *Polygon =
      dynamic_cast<TRVLPolygonDialog *>(Form_Main->ObjectDialog("RVLPolygonDialog_Modeller"));
  ASSERT_NE(Prism, nullptr);
  ASSERT_NE(Polygon, nullptr);
  EXPECT_EQ(Prism->Caption.toStdString(), "Prism");
  EXPECT_EQ(Polygon->Caption.toStdString(), "Polygon");
  EXPECT_EQ(PFactories::Factories().ModelFactories().GetInfo(idPrism).InnerTransformDialog(),
            Prism);
  EXPECT_EQ(PFactories::Factories().ModelFactories().GetInfo(idPolygon).InnerTransformDialog(),
            Polygon);
  // The glyph of the points goes into the window's image list once.
  const int Before = Form_Main->PngImageList_Manager16->Count();
  const int Glyph = Prism->GetInnerObjectImageIndex(0);
  EXPECT_EQ(Prism->GetInnerObjectImageIndex(4), Glyph);
  EXPECT_LE(Form_Main->PngImageList_Manager16->Count(), Before + 1);
  EXPECT_LT(Glyph, Form_Main->PngImageList_Manager16->Count());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
