// A bicubic patch's control points in the main window's views, under an X server
// (scripts/run-under-xvfb.sh): two points picked, one with Ctrl, and dragged at a frame where
// their y coordinates are animated without keys; the drag creates the keys at that frame, which
// the patch's point list shows in its images, and its undo takes them out again. The window and
// the patch's form are saved into the build folder.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBicubicBezierPatchDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBicubicBezierPatchDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// A patch made by the program at frame 5 of 20, points 5 and 6 with their y animated by keys at
// frames 0 and 19 only, selected with the select tool and seen in the view that shows its points
// apart.
class MainViewsPatchPoints : public ::testing::Test {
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
    Main->Scene()->SetFrameCount(20);
    Main->Scene()->SetFrame(5);
    Main->Scene()->SetFrameOnEdition(5);
    // The dialogs read the frame on edition from the render manager, as the time line sets it.
    Main->RenderManager()->SetFrameOnEdition(5);
    Main->CreateObject(idBicubicBezierPatch, Main->Scene());
    Patch = dynamic_cast<PBicubicBezierPatch *>(
        Main->Scene()->Interface().Children(Main->Scene()->Interface().ChildCount() - 1));
    ASSERT_NE(Patch, nullptr);
    for (int Index : {5, 6}) {
      auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
      Track->SetSequence(new PFloatSequence());
      Patch->Points(Index)->Y().SetTrack(Track);
      Patch->Points(Index)->Y().SetValue(0.0, 0);
      Patch->Points(Index)->Y().SetValue(0.5, 19);
    }
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->SelectItemNode(Patch);
    QApplication::processEvents();
    Dialog = dynamic_cast<TRVLBicubicBezierPatchDialog *>(
        Patch->Interface().Info().InnerTransformDialog());
    ASSERT_NE(Dialog, nullptr);
    ASSERT_EQ(Dialog, Main->ObjectDialog("RVLBicubicBezierPatchDialog_Modeller"));
    // The roll-up open, so that its form shows the patch.
    WasExpanded = Dialog->Expanded();
    Dialog->SetExpanded(true);
    QApplication::processEvents();
    // The orthographic view in which every point lies well inside and at least 20 pixels from
    // the others.
    for (int I = 0; I < 4 && View == nullptr; ++I) {
      View = Viewer->GetViews(I);
      if (View == Viewer->PerspectiveView) {
        View = nullptr;
        continue;
      }
      for (int A = 0; A < 16 && View != nullptr; ++A) {
        const QPointF P = Place(A);
        if (P.x() < 20 || P.y() < 50 || P.x() > View->width() - 20 || P.y() > View->height() - 50)
          View = nullptr;
        for (int B = A + 1; B < 16 && View != nullptr; ++B) {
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
    if (Dialog != nullptr)
      Dialog->SetExpanded(WasExpanded);
    if (Patch != nullptr) {
      Main->SelectItemNode(Patch);
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
    }
    Main->UndoRedoManager.Clear();
    Main->Scene()->SetFrame(0);
    Main->Scene()->SetFrameOnEdition(0);
    Main->RenderManager()->SetFrameOnEdition(0);
    Main->RefreshSceneTree();
  }

  // Where a point of the patch lands in the view's picture (y counted down from the top).
  QPointF Place(const Vector3D &P) {
    TRVLViewClickInfo Info;
    View->Projection().LoadProjectionMatrix(Info.Projection, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(Info.Camera);
    Info.Viewport.Top = View->height();
    Info.Viewport.Right = View->width();
    Matrix4D Item;
    Patch->LoadModelViewMatrix(nullptr, Item, 5);
    const QPointF W = Info.WindowPoint(P, Item);
    return QPointF(W.x(), View->height() - W.y());
  }
  QPointF Place(int Index) {
    Vector3D P;
    TRVLBicubicBezierPatchDialog::VectorParameterToVector(P, *Patch->Points(Index), 5);
    return Place(P);
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelView *View = nullptr;
  PBicubicBezierPatch *Patch = nullptr;
  TRVLBicubicBezierPatchDialog *Dialog = nullptr;
  bool WasExpanded = false;
};

TEST_F(MainViewsPatchPoints, PickedAndDraggedCreatingKeysAtTheFrame) {
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Place(5).toPoint());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Dialog->GetSelectionCount() == 1; }));
  EXPECT_EQ(Dialog->FInnerObjectIndices, (std::set<int>{5}));
  QTest::mouseClick(View, Qt::LeftButton, Qt::ControlModifier, Place(6).toPoint());
  QApplication::processEvents();
  ASSERT_EQ(Dialog->FInnerObjectIndices, (std::set<int>{5, 6}));
  PSequence *Y5 = Patch->Points(5)->Y().Track()->Sequence();
  PSequence *Y6 = Patch->Points(6)->Y().Track()->Sequence();
  ASSERT_FALSE(Y5->HasKey(5));
  // A drag of point 5 with Ctrl held moves both, 30 pixels along the view's picture of x.
  const double Start5 = Patch->Points(5)->X().Value(5), Start6 = Patch->Points(6)->X().Value(5);
  const QPointF A = Place(Vector3D(0, 0, 0)), B = Place(Vector3D(1, 0, 0));
  const double PixelsPerUnit = std::hypot(B.x() - A.x(), B.y() - A.y());
  ASSERT_GT(PixelsPerUnit, 4) << "x runs across the view";
  const int Commands = Main->UndoRedoManager.UndoCount();
  const QPoint From = Place(5).toPoint();
  const QPoint To = From + ((B - A) * (30 / PixelsPerUnit)).toPoint();
  QTest::mousePress(View, Qt::LeftButton, Qt::ControlModifier, From);
  for (int Step = 1; Step <= 5; ++Step)
    QTest::mouseMove(View, From + (To - From) * Step / 5);
  QTest::mouseRelease(View, Qt::LeftButton, Qt::ControlModifier, To);
  QApplication::processEvents();
  EXPECT_EQ(Commands + 1, Main->UndoRedoManager.UndoCount());
  const double Moved5 = Patch->Points(5)->X().Value(5) - Start5;
  EXPECT_GT(std::abs(Moved5), 0.1);
  EXPECT_DOUBLE_EQ(Patch->Points(6)->X().Value(5) - Start6, Moved5);
  // Keys at the frame of the drag, on the animated coordinates only.
  EXPECT_TRUE(Y5->HasKey(5));
  EXPECT_TRUE(Y6->HasKey(5));
  EXPECT_EQ(Patch->Points(5)->X().Track(), nullptr);
  auto *Form = dynamic_cast<TRVLBicubicBezierPatchDialogForm *>(Dialog->DialogForm());
  ASSERT_NE(Form, nullptr) << "the patch's form is shown";
  EXPECT_EQ(Form->VirtualStringTree_PointsGetImageIndex(5, 2), 2);
  EXPECT_EQ(Form->VirtualStringTree_PointsGetImageIndex(6, 2), 2);
  EXPECT_EQ(Form->VirtualStringTree_PointsGetImageIndex(5, 1), 0);
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Viewer->InvalidateViews(nullptr);
    QApplication::processEvents();
    Main->grab().save(QString::fromLocal8Bit(Folder) + "/main-patch-points-dragged.png");
    Form->grab().save(QString::fromLocal8Bit(Folder) + "/patch-dialog-form.png");
  }
  // The undo takes the created keys out; the list shows the coordinates animated without a key.
  Main->UndoRedoManager.Undo(1);
  EXPECT_FALSE(Y5->HasKey(5));
  EXPECT_FALSE(Y6->HasKey(5));
  EXPECT_DOUBLE_EQ(Patch->Points(5)->X().Value(5), Start5);
  EXPECT_EQ(Form->VirtualStringTree_PointsGetImageIndex(5, 2), 1);
}

// The window's patch and triangle editors are the real dialogs, named by their classes.
TEST(MainWindowKeyedPointDialogs, PatchAndTrianglesHandTheirPointsToTheirDialogs) {
  TestSupport::Shell();
  const struct {
    const char *Name, *Caption;
    std::uint32_t Id;
  } Rows[] = {
      {"RVLBicubicBezierPatchDialog_Modeller", "Bicubic Patch", idBicubicBezierPatch},
      {"RVLTriangleDialog_Modeller", "Triangle", idTriangle},
      {"RVLSmoothTriangleDialog_Modeller", "Smooth Triangle", idSmoothTriangle},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    auto *Dialog =
        dynamic_cast<TRVLCustomInnerTransformDialog *>(Form_Main->ObjectDialog(Row.Name));
    ASSERT_NE(Dialog, nullptr);
    EXPECT_NE(Dialog->GetInnerControlsCount(), 0);
    EXPECT_EQ(Dialog->Caption.toStdString(), Row.Caption);
    EXPECT_EQ(PFactories::Factories().ModelFactories().GetInfo(Row.Id).InnerTransformDialog(),
              Dialog);
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
