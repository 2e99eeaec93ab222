// The grass plug-in in the main window's views, under an X server: loaded as the program loads
// it, a patch made through the window's Create road shows its two length handles, a click picks
// one and a drag of it changes the length by twice the move, snapped by the window's snapper, in
// one undoable edit.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/RVLPluginInitializer.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// Loads the shipped grass plug-in into the shell's window as the start-up does, once per process.
bool LoadGrassIntoShell(TForm_Main *Main) {
  if (PFactories::Factories().ShapePluginFactories().IsFactoryInstalled("tavrelhub_grass_plugin"))
    return true;
  void *Library = dlopen(TAVREL_PLUGIN_DIR "/libRVLGrassPlugin.so", RTLD_NOW | RTLD_LOCAL);
  if (Library == nullptr)
    return false;
  using TInit = void (*)(TRVLAbstractPluginInitializer *);
  auto Init = reinterpret_cast<TInit>(dlsym(Library, "InitPlugin"));
  if (Init == nullptr)
    return false;
  TRVLPluginInitializer Initializer;
  SetPluginHostDialogs(Initializer, *Main);
  Initializer.SetDLLInstance(Library);
  Init(&Initializer);
  return PFactories::Factories().ShapePluginFactories().IsFactoryInstalled(
      "tavrelhub_grass_plugin");
}

TEST(MainViewsGrassHandles, DrawnPickedAndDraggedInAView) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TestSupport::Shell();
  TForm_Main *Main = Form_Main;
  TRVLTavrelViewer *Viewer = Main->TavrelViewer;
  ASSERT_TRUE(LoadGrassIntoShell(Main));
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
  Main->CreatePluginObject("tavrelhub_grass_plugin", Main->Scene());
  auto *Patch = dynamic_cast<PModel *>(
      Main->Scene()->Interface().Children(Main->Scene()->Interface().ChildCount() - 1));
  ASSERT_NE(Patch, nullptr);
  EXPECT_EQ(Patch->Name().rfind("GrassPatch", 0), 0u);
  Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
  Main->SelectItemNode(Patch);
  QApplication::processEvents();
  auto *Dialog = dynamic_cast<TRVLCustomInnerTransformDialog *>(
      Patch->Interface().Info().InnerTransformDialog());
  ASSERT_NE(Dialog, nullptr);
  EXPECT_EQ(Dialog->objectName(), "tavrelhub_grass_plugin_grass_patch_dialog");
  // The plug-in's class is its own: the length is found among the shape's parameters.
  PFloatParameter *LengthX = nullptr;
  std::vector<PParameter *> Parameters;
  Patch->Interface().GetParameters(Parameters);
  for (PParameter *P : Parameters)
    if (P->Interface().Caption() == "length.x")
      LengthX = dynamic_cast<PFloatParameter *>(P);
  ASSERT_NE(LengthX, nullptr);
  LengthX->SetValue(4, -1);
  Main->InvalidateViews();
  QApplication::processEvents();

  // An orthographic view in which the x handle lies to a side of the origin.
  TRVLTavrelView *View = nullptr;
  QPointF Handle, Origin;
  const auto Projected = [&](const Vector3D &P) {
    TRVLViewClickInfo Info;
    View->Projection().LoadProjectionMatrix(Info.Projection, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(Info.Camera);
    Info.Viewport.Top = View->height();
    Info.Viewport.Right = View->width();
    Matrix4D Item;
    Patch->LoadModelViewMatrix(nullptr, Item, Main->Scene()->Frame());
    const QPointF W = Info.WindowPoint(P, Item);
    return QPointF(W.x(), View->height() - W.y());
  };
  for (int I = 0; I < 4; ++I) {
    View = Viewer->GetViews(I);
    if (View == Viewer->PerspectiveView)
      continue;
    Handle = Projected(Vector3D(2, 0, 0));
    Origin = Projected(Vector3D(0, 0, 0));
    if (std::abs(Handle.x() - Origin.x()) > 8 && std::abs(Handle.y() - Origin.y()) < 1)
      break;
  }
  ASSERT_GT(std::abs(Handle.x() - Origin.x()), 8) << "a view shows the x handle";
  const auto CountAround = [&](const QImage &Image, QRgb Colour) {
    const double Scale = Image.width() / static_cast<double>(View->width());
    int Count = 0;
    for (int DY = -3; DY <= 3; ++DY)
      for (int DX = -3; DX <= 3; ++DX)
        Count += (Image.pixel(static_cast<int>((Handle.x() + DX) * Scale),
                              static_cast<int>((Handle.y() + DY) * Scale)) &
                  0xFFFFFFu) == Colour;
    return Count;
  };
  // Unselected: a white ring around a black centre; a click selects it and it turns orange.
  // (The patch's ground crosses the handle: its pixels are counted around its place.)
  QImage Picture = View->grabFramebuffer();
  EXPECT_GE(CountAround(Picture, 0xFFFFFFu), 5);
  const int OrangeBefore = CountAround(Picture, 0xFF8000u);
  QTest::mouseClick(View, Qt::LeftButton, Qt::NoModifier, Handle.toPoint());
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Dialog->GetSelectionCount() == 1; }));
  EXPECT_TRUE(Dialog->GetSelected(0));
  Picture = View->grabFramebuffer();
  EXPECT_GE(CountAround(Picture, 0xFF8000u), OrangeBefore + 5);
  EXPECT_EQ(CountAround(Picture, 0xFFFFFFu), 0);
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Main->grab().save(QString::fromLocal8Bit(Folder) + "/main-grass-handle-selected.png");
  }

  // A drag of 24 pixels along the handle: twice the move, as the window's snapper takes it.
  const int Commands = Main->UndoRedoManager.UndoCount();
  const double PixelsPerUnit = (Handle.x() - Origin.x()) / 2.0;
  const QPoint From = Handle.toPoint();
  const QPoint To = From + QPoint(PixelsPerUnit > 0 ? 24 : -24, 0);
  QTest::mousePress(View, Qt::LeftButton, Qt::NoModifier, From);
  for (int Step = 1; Step <= 4; ++Step)
    QTest::mouseMove(View, From + (To - From) * Step / 4);
  QTest::mouseRelease(View, Qt::LeftButton, Qt::NoModifier, To);
  QApplication::processEvents();
  double Expected = 4;
  Main->RVLRequestSnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, Expected,
                               2 * 24 / std::abs(PixelsPerUnit));
  EXPECT_NEAR(LengthX->Value(0), Expected, 2 * 1.5 / std::abs(PixelsPerUnit));
  EXPECT_GT(LengthX->Value(0), 4);
  EXPECT_EQ(Commands + 1, Main->UndoRedoManager.UndoCount());
  Main->UndoRedoManager.Undo(1);
  EXPECT_DOUBLE_EQ(LengthX->Value(0), 4);

  Main->SelectItemNode(Patch);
  Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
  Main->UndoRedoManager.Clear();
  Main->RefreshSceneTree();
  Viewer->Grid.Visible = true;
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
