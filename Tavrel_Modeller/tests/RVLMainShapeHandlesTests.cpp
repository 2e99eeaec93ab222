// The handles of a shape dialog in the main window's views, under an X server
// (scripts/run-under-xvfb.sh): drawn where the box's handles project, picked by a click through
// the views' selection pass and dragged with the mouse into one undoable edit snapped by the
// window's snapper.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBlobComponentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBoxDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshTwoDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeModifiersDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLHandleDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBox.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// A box moved along x in the shell's shown window, selected with the select tool.
class MainViewsShapeHandles : public ::testing::Test {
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
    // Made by the program's Create road, so that the tree and the dialogs know it; the tree is
    // rebuilt first, as tests before may have changed the scene behind it.
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
    Main->CreateObject(idBox, Main->Scene());
    Box = dynamic_cast<PBox *>(
        Main->Scene()->Interface().Children(Main->Scene()->Interface().ChildCount() - 1));
    ASSERT_NE(Box, nullptr);
    Box->Transform().Translation().X()->SetValue(0.5, -1);
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->SelectItemNode(Box);
    QApplication::processEvents();
    // The box class names the window's box dialog as its handles' dialog.
    Dialog = dynamic_cast<TRVLBoxDialog *>(Box->Interface().Info().InnerTransformDialog());
    ASSERT_EQ(Dialog, Main->ObjectDialog("RVLBoxDialog_Modeller"));
    ASSERT_NE(Dialog, nullptr);
    View = Viewer->GetViews(1);
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    if (Box != nullptr) {
      Main->SelectItemNode(Box);
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
    }
    Main->UndoRedoManager.Clear();
    Main->RefreshSceneTree();
    Viewer->Grid.Visible = true;
  }

  // Where a point of the box lands in the view's picture (y counted down from the top).
  QPointF Projected(const Vector3D &P) {
    TRVLViewClickInfo Info;
    View->Projection().LoadProjectionMatrix(Info.Projection, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(Info.Camera);
    Info.Viewport.Top = View->height();
    Info.Viewport.Right = View->width();
    Matrix4D Item;
    Box->LoadModelViewMatrix(nullptr, Item, Main->Scene()->Frame());
    const QPointF W = Info.WindowPoint(P, Item);
    return QPointF(W.x(), View->height() - W.y());
  }
  QRgb PixelAt(const QImage &Image, const QPointF &P) {
    const double Scale = Image.width() / static_cast<double>(View->width());
    return Image.pixel(static_cast<int>(P.x() * Scale), static_cast<int>(P.y() * Scale)) &
           0xFFFFFFu;
  }

  // The pixels of a colour within two pixels of a place, rounded as the points are placed.
  int CountAround(const QImage &Image, const QPointF &P, QRgb Colour) {
    int Count = 0;
    for (int DY = -3; DY <= 3; ++DY)
      for (int DX = -3; DX <= 3; ++DX)
        Count += PixelAt(Image, P + QPointF(DX, DY)) == Colour;
    return Count;
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelView *View = nullptr;
  PBox *Box = nullptr;
  TRVLBoxDialog *Dialog = nullptr;
};

TEST_F(MainViewsShapeHandles, DrawnPickedAndDraggedInAView) {
  const double Length = Box->LengthX().Value(0);
  // An orthographic view in which the x handle lies to a side of the origin.
  QPointF Handle, Origin;
  for (int I = 0; I < 4; ++I) {
    View = Viewer->GetViews(I);
    if (View == Viewer->PerspectiveView)
      continue;
    Handle = Projected(Vector3D(Length / 2, 0, 0));
    Origin = Projected(Vector3D(0, 0, 0));
    if (std::abs(Handle.x() - Origin.x()) > 8 && std::abs(Handle.y() - Origin.y()) < 1)
      break;
  }
  ASSERT_GT(std::abs(Handle.x() - Origin.x()), 8) << "a view shows the x handle";
  // Unselected: a black centre in a white ring; orange outline between origin and handle. (Axes
  // and the box's edges cross the handle: its pixels are counted around its place.)
  QImage Picture = View->grabFramebuffer();
  EXPECT_GE(CountAround(Picture, Handle, 0xFFFFFFu), 10);
  EXPECT_GE(CountAround(Picture, Handle, 0x000000u), 4);
  EXPECT_LE(CountAround(Picture, Handle, 0xFF8000u), 2); // where the outline arrives
  // The outline is stippled: some of its pixels along the way to the handle are orange.
  int Orange = 0;
  for (double X = std::min(Origin.x(), Handle.x()) + 1; X < std::max(Origin.x(), Handle.x()) - 3;
       ++X)
    Orange += PixelAt(Picture, QPointF(X, Handle.y())) == 0xFF8000u;
  EXPECT_GT(Orange, 5);
  // A click on the handle selects it through the selection pass.
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Handle.toPoint());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Dialog->GetSelectionCount() == 1; }));
  EXPECT_TRUE(Dialog->GetSelected(0));
  Picture = View->grabFramebuffer();
  EXPECT_GE(CountAround(Picture, Handle, 0xFF8000u), 15);
  EXPECT_EQ(CountAround(Picture, Handle, 0xFFFFFFu), 0);
  // The window with the selected handle, and the box's form as the dialog makes it.
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Main->grab().save(QString::fromLocal8Bit(Folder) + "/main-box-handle-selected.png");
    std::unique_ptr<TRVLCustomDialogForm> Form(Dialog->CreateDialogForm());
    Form->Edit(Box);
    Form->grab().save(QString::fromLocal8Bit(Folder) + "/box-dialog-form.png");
  }
  // A drag of 24 pixels along the handle: the length grows by twice the displacement, as the
  // window's snapper takes it, in one undo step.
  const int Commands = Main->UndoRedoManager.UndoCount();
  const double PixelsPerUnit = (Handle.x() - Origin.x()) / (Length / 2);
  const QPoint From = Handle.toPoint();
  const QPoint To = From + QPoint(PixelsPerUnit > 0 ? 24 : -24, 0);
  QTest::mousePress(View, Qt::LeftButton, Qt::NoModifier, From);
  for (int Step = 1; Step <= 4; ++Step)
    QTest::mouseMove(View, From + (To - From) * Step / 4);
  QTest::mouseRelease(View, Qt::LeftButton, Qt::NoModifier, To);
  QApplication::processEvents();
  double Expected = Length;
  Main->RVLRequestSnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Expected,
                               2 * 24 / std::abs(PixelsPerUnit));
  EXPECT_NEAR(Box->LengthX().Value(0), Expected, 2 * 1.5 / std::abs(PixelsPerUnit));
  EXPECT_GT(Box->LengthX().Value(0), Length);
  EXPECT_EQ(Commands + 1, Main->UndoRedoManager.UndoCount());
  Main->UndoRedoManager.Undo(1);
  EXPECT_DOUBLE_EQ(Box->LengthX().Value(0), Length);
}

// The window's shape dialogs with handles are the real dialogs, captioned with the shape's title
// and named by their class as the dialog of its handles.
TEST(MainWindowShapeDialogs, EachClassHandsItsHandlesToItsDialog) {
  TestSupport::Shell();
  const struct {
    std::uint32_t Id;
    const char *Name;
    const char *Caption;
  } Rows[] = {
      {idBox, "RVLBoxDialog_Modeller", "Box"},
      {idCone, "RVLConeDialog_Modeller", "Cone"},
      {idCylinder, "RVLCylinderDialog_Modeller", "Cylinder"},
      {idCylindricalBlobComponent, "RVLCylindricalBlobComponentDialog_Modeller",
       "Cylindrical Blob Component"},
      {idDisc, "RVLDiscDialog_Modeller", "Disc"},
      {idHeightField, "RVLHeightFieldDialog_Modeller", "Height Field"},
      {idPlane, "RVLPlaneDialog_Modeller", "Plane"},
      {idSphere, "RVLSphereDialog_Modeller", "Sphere"},
      {idSphericalBlobComponent, "RVLSphericalBlobComponentDialog_Modeller",
       "Spherical Blob Component"},
      {idSuperEllipsoid, "RVLSuperEllipsoidDialog_Modeller", "Superellipsoid"},
      {idText, "RVLTextDialog_Modeller", "Text"},
      {idTorus, "RVLTorusDialog_Modeller", "Torus"},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TRVLCustomDialog *Dialog = Form_Main->ObjectDialog(Row.Name);
    ASSERT_NE(Dialog, nullptr);
    EXPECT_NE(dynamic_cast<TRVLHandleDialog *>(Dialog), nullptr);
    EXPECT_EQ(Dialog->Caption.toStdString(), Row.Caption);
    EXPECT_EQ(PFactories::Factories().ModelFactories().GetInfo(Row.Id).InnerTransformDialog(),
              Dialog);
  }
}

// The dialogs that dress shapes are the real dialogs too, listed for the classes that show them.
TEST(MainWindowShapeDialogs, TheDressingDialogsAreTheirClasses) {
  TestSupport::Shell();
  const struct {
    const char *Name;
    const char *Caption;
    std::function<bool(TRVLCustomDialog *)> IsItsClass;
    std::uint32_t ListedFor;
  } Rows[] = {
      {"RVLShapeDialog_Modeller", "Texture",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLShapeDialog *>(D) != nullptr; }, idText},
      {"RVLShapeModifierDialog_Modeller", "Modifiers",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLShapeModifierDialog *>(D) != nullptr; },
       idBox},
      {"RVLMeshDialog_Modeller", "Mesh",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLMeshDialog *>(D) != nullptr; }, idMeshTwo},
      {"RVLMeshTwoDialog_Modeller", "Texture List",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLMeshTwoDialog *>(D) != nullptr; },
       idMeshTwo},
      {"RVLBlobComponentDialog_Modeller", "Texture",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLBlobComponentDialog *>(D) != nullptr; },
       idSphericalBlobComponent},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TRVLCustomDialog *Dialog = Form_Main->ObjectDialog(Row.Name);
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Row.IsItsClass(Dialog));
    EXPECT_EQ(Dialog->Caption.toStdString(), Row.Caption);
    const PInterfaceInfo &Info = PFactories::Factories().ModelFactories().GetInfo(Row.ListedFor);
    bool Listed = false;
    for (int I = 0; I < Info.DialogCount(); ++I)
      Listed = Listed || Info.Dialogs(I) == Dialog;
    EXPECT_TRUE(Listed);
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
