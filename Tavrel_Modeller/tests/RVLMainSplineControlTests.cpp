// The profile editor of lathes and surfaces of revolution and the sphere sweep's editor in the
// main window's views, under an X server (scripts/run-under-xvfb.sh): a profile point dragged up
// against its neighbour stops 0.001 below it on a surface of revolution and passes it on a lathe,
// a sphere is inserted by "Insert Sphere" and a click beside a segment, and each editor's form is
// saved as a picture into the build folder.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLatheDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLRevolutionSolidDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSorDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereSweepDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLathe.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSor.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphereSweep.h"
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
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// An object made by the program, selected with the select tool and seen in an orthographic view
// that shows its control points apart and its y axis across.
class MainViewsSplineControl : public ::testing::Test {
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
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    Viewer->SetCustomToolEditionMode(false);
    if (Item != nullptr) {
      Main->SelectItemNode(Item);
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
    }
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
  }

  // Creates an object of the class, lets Shape set its control points, selects it and picks the
  // view; the points are those Points reads.
  void Make(std::uint32_t Id, const std::function<void(PModel &)> &Shape,
            const std::function<std::vector<Vector3D>()> &ReadPoints) {
    Main->CreateObject(Id, Main->Scene());
    Item = dynamic_cast<PModel *>(
        Main->Scene()->Interface().Children(Main->Scene()->Interface().ChildCount() - 1));
    ASSERT_NE(Item, nullptr);
    Shape(*Item);
    Points = ReadPoints;
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->SelectItemNode(Item);
    QApplication::processEvents();
    Dialog = dynamic_cast<TRVLCustomInnerTransformDialog *>(
        Item->Interface().Info().InnerTransformDialog());
    ASSERT_NE(Dialog, nullptr);
    for (int I = 0; I < 4 && View == nullptr; ++I) {
      View = Viewer->GetViews(I);
      if (View == Viewer->PerspectiveView || AxisPixels(Vector3D(0, 1, 0)) < 20) {
        View = nullptr;
        continue;
      }
      const std::vector<Vector3D> All = Points();
      for (std::size_t A = 0; A < All.size() && View != nullptr; ++A) {
        const QPointF P = Place(All[A]);
        if (P.x() < 20 || P.y() < 50 || P.x() > View->width() - 20 || P.y() > View->height() - 50)
          View = nullptr;
        for (std::size_t B = A + 1; B < All.size() && View != nullptr; ++B) {
          const QPointF D = P - Place(All[B]);
          if (std::hypot(D.x(), D.y()) < 20)
            View = nullptr;
        }
      }
    }
    ASSERT_NE(View, nullptr) << "a view shows the points apart";
  }

  // Where a point of the object lands in the view's picture (y counted down from the top).
  QPointF Place(const Vector3D &P) {
    TRVLViewClickInfo Info;
    View->Projection().LoadProjectionMatrix(Info.Projection, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(Info.Camera);
    Info.Viewport.Top = View->height();
    Info.Viewport.Right = View->width();
    Matrix4D Model;
    Item->LoadModelViewMatrix(nullptr, Model, Main->Scene()->Frame());
    const QPointF W = Info.WindowPoint(P, Model);
    return QPointF(W.x(), View->height() - W.y());
  }
  QPointF Place(int Index) { return Place(Points()[static_cast<std::size_t>(Index)]); }
  // The pixels that one unit along Axis takes in the view.
  double AxisPixels(const Vector3D &Axis) {
    const QPointF D = Place(Axis) - Place(Vector3D(0, 0, 0));
    return std::hypot(D.x(), D.y());
  }

  // Picks point Index, then drags it by Units along the object's y axis with the left button.
  void DragUp(int Index, double Units) {
    QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Place(Index).toPoint());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Dialog->GetSelectionCount() == 1; }));
    ASSERT_TRUE(Dialog->GetSelected(Index));
    const QPointF Up = Place(Vector3D(0, 1, 0)) - Place(Vector3D(0, 0, 0));
    const QPoint From = Place(Index).toPoint();
    const QPoint To = From + (Up * Units).toPoint();
    QTest::mousePress(View, Qt::LeftButton, Qt::NoModifier, From);
    for (int Step = 1; Step <= 6; ++Step)
      QTest::mouseMove(View, From + (To - From) * Step / 6);
    QTest::mouseRelease(View, Qt::LeftButton, Qt::NoModifier, To);
    QApplication::processEvents();
  }

  // The window and the forms of the dialogs, saved into the screenshot folder when there is one.
  void SaveForms(const std::string &Name, const std::vector<const char *> &Dialogs) {
    const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
    if (Folder == nullptr)
      return;
    const QString Into = QString::fromLocal8Bit(Folder);
    QDir().mkpath(Into);
    Viewer->InvalidateViews(nullptr);
    QApplication::processEvents();
    Main->grab().save(Into + "/main-" + QString::fromStdString(Name) + ".png");
    for (const char *DialogName : Dialogs) {
      auto *Owner = dynamic_cast<TRVLCustomObjectDialog *>(Main->ObjectDialog(DialogName));
      ASSERT_NE(Owner, nullptr) << DialogName;
      std::unique_ptr<TRVLCustomDialogForm> Form(Owner->CreateDialogForm());
      Form->Edit(Item);
      Form->show();
      QApplication::processEvents();
      Form->grab().save(Into + "/" + QString::fromLatin1(DialogName) + "-form.png");
    }
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelView *View = nullptr;
  PModel *Item = nullptr;
  TRVLCustomInnerTransformDialog *Dialog = nullptr;
  std::function<std::vector<Vector3D>()> Points;
};

// Four profile points far enough apart to be picked one by one.
void SetProfile(PModel &Item) {
  auto &Solid = dynamic_cast<PRevolutionSolid &>(Item);
  const std::vector<std::pair<double, double>> Profile = {
      {0.5, -0.9}, {1, -0.3}, {1, 0.3}, {0.5, 0.9}};
  while (Solid.Count() > 4)
    Solid.RemovePoint(Solid.Count() - 1);
  // A surface of revolution keeps its heights apart from the current neighbours: several passes.
  for (int Pass = 0; Pass < 5; ++Pass)
    for (int K = 0; K < 4; ++K) {
      const int I = Pass % 2 == 0 ? K : 3 - K;
      Solid.SetPoint(I, PRevolutionSolid::PXYPoint(Profile[I].first, Profile[I].second));
    }
}

std::vector<Vector3D> SplineControlPoints(PModel *Item) {
  auto &Solid = dynamic_cast<PRevolutionSolid &>(*Item);
  std::vector<Vector3D> All;
  for (int I = 0; I < Solid.Count(); ++I)
    All.emplace_back(Solid.Point(I).X(), Solid.Point(I).Y(), 0.0);
  return All;
}

TEST_F(MainViewsSplineControl, SorPointStopsBelowItsNeighbourWhereALathePasses) {
  for (bool Sor : {true, false}) {
    SCOPED_TRACE(Sor ? "sor" : "lathe");
    if (Item != nullptr) {
      Main->SelectItemNode(Item);
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
      Item = nullptr;
      View = nullptr;
    }
    ASSERT_NO_FATAL_FAILURE(
        Make(Sor ? idSor : idLathe, SetProfile, [this] { return SplineControlPoints(Item); }));
    ASSERT_EQ(Dialog, Main->ObjectDialog("RVLRevolutionSolidDialog_Modeller"));
    auto &Solid = dynamic_cast<PRevolutionSolid &>(*Item);
    const int Commands = Main->UndoRedoManager.UndoCount();
    const PRevolutionSolid::PXYPoint Start = Solid.Point(1);
    ASSERT_NO_FATAL_FAILURE(DragUp(1, 0.9));
    EXPECT_EQ(Main->UndoRedoManager.UndoCount(), Commands + 1);
    if (Sor) {
      EXPECT_NEAR(Solid.Point(1).Y(), 0.3 - 0.001, 1e-6);
      SaveForms("sor-profile", {"RVLRevolutionSolidDialog_Modeller", "RVLSorDialog_Modeller"});
    } else {
      EXPECT_GT(Solid.Point(1).Y(), 0.45);
      SaveForms("lathe-profile", {"RVLRevolutionSolidDialog_Modeller", "RVLLatheDialog_Modeller"});
    }
    EXPECT_NEAR(Solid.Point(1).X(), 1.0, 0.05);
    Main->UndoRedoManager.Undo(1);
    EXPECT_EQ(Solid.Point(1).Y(), Start.Y());
    EXPECT_EQ(Solid.Point(1).X(), Start.X());
  }
}

TEST_F(MainViewsSplineControl, SphereInsertedByAClickBesideASegment) {
  ASSERT_NO_FATAL_FAILURE(Make(
      idSphereSweep, [](PModel &) {},
      [this] {
        auto &Sweep = dynamic_cast<PSphereSweep &>(*Item);
        std::vector<Vector3D> All;
        for (int I = 0; I < Sweep.Count(); ++I)
          All.emplace_back(Sweep.Sphere(I).X(), Sweep.Sphere(I).Y(), Sweep.Sphere(I).Z());
        return All;
      }));
  ASSERT_EQ(Dialog, Main->ObjectDialog("RVLSphereSweepDialog_Modeller"));
  auto &Sweep = dynamic_cast<PSphereSweep &>(*Item);
  // "Insert Sphere" from the views' menu waits for a click; a click two pixels beside the middle
  // of the segment inserts a sphere there.
  const QPointF Mid = (Place(0) + Place(1)) / 2;
  QTest::mouseClick(View, Qt::RightButton, Qt::NoModifier, Mid.toPoint() + QPoint(40, 0));
  QApplication::processEvents();
  QAction *Insert = nullptr;
  for (QAction *Entry : Main->PopupMenu_ViewsMenu->actions())
    if (Entry->text() == "Insert Sphere")
      Insert = Entry;
  ASSERT_NE(Insert, nullptr);
  EXPECT_TRUE(Insert->isEnabled());
  Insert->trigger();
  Main->PopupMenu_ViewsMenu->hide();
  EXPECT_TRUE(Viewer->CustomToolEditionMode);
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Mid.toPoint() + QPoint(2, 0));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Sweep.Count() == 3; }));
  EXPECT_NEAR(Sweep.Sphere(1).Y(), 0.0, 0.1);
  EXPECT_FLOAT_EQ(Sweep.Sphere(1).Radius(), 0.5f);
  SaveForms("sphere-sweep", {"RVLSphereSweepDialog_Modeller"});
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Sweep.Count(), 2);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
