// The light geometry roll-up's handles in the main window's views, under an X server
// (scripts/run-under-xvfb.sh): the point_at handle drawn where it projects, picked by a click
// through the views' selection pass and dragged with the mouse into one undoable edit; and the
// property roll-ups of lights and cameras as the window makes them.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCameraDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGeometryDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLightGroupDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// A spot light pointing along +x from the origin, selected in the shell's shown window.
class MainViewsLightHandles : public ::testing::Test {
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
    Viewer->Colors.SetBackgroundColor(0x000000);
    Viewer->Grid.Visible = false;
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
    Main->CreateObject(idLight, Main->Scene());
    Light = dynamic_cast<PLight *>(
        Main->Scene()->Interface().Children(Main->Scene()->Interface().ChildCount() - 1));
    ASSERT_NE(Light, nullptr);
    Light->SetLightType(PLight::ltSpotlight);
    for (PFloatParameter *P :
         {&Light->Position().X(), &Light->Position().Y(), &Light->Position().Z(),
          &Light->PointAt().Y(), &Light->PointAt().Z()})
      P->SetValue(0, -1);
    Light->PointAt().X().SetValue(2, -1);
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->SelectItemNode(Light);
    QApplication::processEvents();
    Dialog =
        dynamic_cast<TRVLLightGeometryDialog *>(Light->Interface().Info().InnerTransformDialog());
    ASSERT_EQ(Dialog, Main->ObjectDialog("RVLLightGeometryDialog_Modeller"));
    ASSERT_NE(Dialog, nullptr);
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    if (Light != nullptr) {
      Main->SelectItemNode(Light);
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
    }
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
    Viewer->Grid.Visible = true;
  }

  // Where a point of the light's space lands in the view's picture (y counted down).
  QPointF Projected(const Vector3D &P) {
    TRVLViewClickInfo Info;
    View->Projection().LoadProjectionMatrix(Info.Projection, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(Info.Camera);
    Info.Viewport.Top = View->height();
    Info.Viewport.Right = View->width();
    Matrix4D Item;
    Light->LoadModelViewMatrix(nullptr, Item, Main->Scene()->Frame());
    const QPointF W = Info.WindowPoint(P, Item);
    return QPointF(W.x(), View->height() - W.y());
  }
  int CountAround(const QImage &Image, const QPointF &P, QRgb Colour) {
    const double Scale = Image.width() / static_cast<double>(View->width());
    int Count = 0;
    for (int DY = -3; DY <= 3; ++DY)
      for (int DX = -3; DX <= 3; ++DX)
        Count += (Image.pixel(static_cast<int>((P.x() + DX) * Scale),
                              static_cast<int>((P.y() + DY) * Scale)) &
                  0xFFFFFFu) == Colour;
    return Count;
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelView *View = nullptr;
  PLight *Light = nullptr;
  TRVLLightGeometryDialog *Dialog = nullptr;
};

TEST_F(MainViewsLightHandles, PointAtHandleDrawnPickedAndDragged) {
  // An orthographic view that shows the x axis across.
  QPointF Handle, Origin;
  for (int I = 0; I < 4; ++I) {
    View = Viewer->GetViews(I);
    if (View == Viewer->PerspectiveView)
      continue;
    Handle = Projected(Vector3D(2, 0, 0));
    Origin = Projected(Vector3D(0, 0, 0));
    if (std::abs(Handle.x() - Origin.x()) > 20 && std::abs(Handle.y() - Origin.y()) < 1)
      break;
  }
  ASSERT_GT(std::abs(Handle.x() - Origin.x()), 20) << "a view shows the x axis across";
  // Unselected: white around a black centre (the cone's lines cross it), no orange.
  QImage Picture = View->grabFramebuffer();
  EXPECT_GE(CountAround(Picture, Handle, 0xFFFFFFu), 5);
  EXPECT_EQ(CountAround(Picture, Handle, 0xFF8000u), 0);
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Handle.toPoint());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Dialog->GetSelectionCount() == 1; }));
  EXPECT_TRUE(Dialog->GetSelected(8));
  Picture = View->grabFramebuffer();
  EXPECT_GE(CountAround(Picture, Handle, 0xFF8000u), 8);
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Main->grab().save(QString::fromLocal8Bit(Folder) + "/main-light-handle-selected.png");
    const struct {
      const char *Dialog;
      PObject *Target;
      const char *File;
    } Forms[] = {{"RVLLightGeometryDialog_Modeller", Light, "/light-geometry-dialog-form.png"},
                 {"RVLLightDialog_Modeller", Light, "/light-dialog-form.png"}};
    // A camera outside the scene shows the camera form as the window makes it.
    std::unique_ptr<PModel> Camera(PFactories::Factories().ModelFactories().Create(idCamera));
    auto *CameraRoll =
        dynamic_cast<TRVLCustomObjectDialog *>(Main->ObjectDialog("RVLCameraDialog_Modeller"));
    ASSERT_NE(CameraRoll, nullptr);
    std::unique_ptr<TRVLCustomDialogForm> CameraForm(CameraRoll->CreateDialogForm());
    CameraForm->Edit(Camera.get());
    CameraForm->grab().save(QString::fromLocal8Bit(Folder) + "/camera-dialog-form.png");
    for (const auto &Row : Forms) {
      auto *Roll = dynamic_cast<TRVLCustomObjectDialog *>(Main->ObjectDialog(Row.Dialog));
      ASSERT_NE(Roll, nullptr);
      std::unique_ptr<TRVLCustomDialogForm> Form(Roll->CreateDialogForm());
      Form->Edit(Row.Target);
      Form->grab().save(QString::fromLocal8Bit(Folder) + Row.File);
    }
  }
  // A drag of 30 pixels along x: point_at moves by the displacement, snapped by the window's
  // snapper, in one undo step.
  const int Commands = Main->UndoRedoManager.UndoCount();
  const double PixelsPerUnit = (Handle.x() - Origin.x()) / 2;
  const QPoint From = Handle.toPoint();
  const QPoint To = From + QPoint(PixelsPerUnit > 0 ? 30 : -30, 0);
  QTest::mousePress(View, Qt::LeftButton, Qt::NoModifier, From);
  for (int Step = 1; Step <= 5; ++Step)
    QTest::mouseMove(View, From + (To - From) * Step / 5);
  QTest::mouseRelease(View, Qt::LeftButton, Qt::NoModifier, To);
  QApplication::processEvents();
  double Expected = 2;
  Main->RVLRequestSnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Expected,
                               30 / std::abs(PixelsPerUnit));
  EXPECT_NEAR(Light->PointAt().X().Value(0), Expected, 1.5 / std::abs(PixelsPerUnit));
  EXPECT_GT(Light->PointAt().X().Value(0), 2.0);
  EXPECT_EQ(Commands + 1, Main->UndoRedoManager.UndoCount());
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Light->PointAt().X().Value(0), 2.0);
}

// The property roll-ups of lights and cameras are the real dialogs, under their captions, and
// lights and cameras hand their handles to them.
TEST(MainWindowPropertyDialogs, LightsAndCamerasHaveTheirRollUps) {
  TestSupport::Shell();
  const struct {
    std::uint32_t Id;
    const char *Name;
    const char *Caption;
  } Rows[] = {{idLight, "RVLLightGeometryDialog_Modeller", "Light Source Geometry"},
              {idCamera, "RVLCameraDialog_Modeller", "Camera"}};
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TRVLCustomDialog *Dialog = Form_Main->ObjectDialog(Row.Name);
    ASSERT_NE(Dialog, nullptr);
    EXPECT_NE(dynamic_cast<TRVLHandleDialog *>(Dialog), nullptr);
    EXPECT_EQ(Dialog->Caption.toStdString(), Row.Caption);
    EXPECT_EQ(PFactories::Factories().ModelFactories().GetInfo(Row.Id).InnerTransformDialog(),
              Dialog);
  }
  EXPECT_NE(dynamic_cast<TRVLLightDialog *>(Form_Main->ObjectDialog("RVLLightDialog_Modeller")),
            nullptr);
  EXPECT_NE(
      dynamic_cast<TRVLLightGroupDialog *>(Form_Main->ObjectDialog("RVLLightGroupDialog_Modeller")),
      nullptr);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
