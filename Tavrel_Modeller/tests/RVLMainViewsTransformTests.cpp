// The transform roll-ups in the shown main window under Xvfb: mouse drags on the manipulators,
// each one undo entry; the animation path and its key handles read back from a view; a key handle
// picked through the selection buffer giving the next drag its frame; the texture-axis lattice;
// the scene saved and read again; a screenshot of the window with its roll-ups and the path.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPointTransformDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSolidTransformDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTextureAxisTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestSupport::Shell;

void SaveScreenshot(const QImage &Image, const char *Name) {
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Image.save(QString::fromLocal8Bit(Folder) + "/" + Name);
  }
}

// Pixels within Radius of At whose colour is near Colour.
int ColourNear(const QImage &Image, QPoint At, int Radius, QRgb Colour, int Tolerance = 40) {
  int Count = 0;
  for (int Y = At.y() - Radius; Y <= At.y() + Radius; ++Y)
    for (int X = At.x() - Radius; X <= At.x() + Radius; ++X) {
      if (!Image.rect().contains(X, Y))
        continue;
      const QRgb P = Image.pixel(X, Y);
      if (std::abs(qRed(P) - qRed(Colour)) <= Tolerance &&
          std::abs(qGreen(P) - qGreen(Colour)) <= Tolerance &&
          std::abs(qBlue(P) - qBlue(Colour)) <= Tolerance)
        ++Count;
    }
  return Count;
}

// The shell's main window shown, a black background, a sphere "Probe" of the registered class
// whose translation is keyed at frames 0 (the origin) and 10, selected through the scene tree so
// that its roll-ups edit it.
class MainViewsTransform : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server";
    Shell();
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
    Main->Scene()->SetFrameCount(20);
    Probe = PFactories::Factories().ModelFactories().Create(idSphere);
    Probe->SetName("Probe");
    const InsertResult Answer =
        Probe->Interface().CanInsertTo(Main->Scene()->ChildCount(), Main->Scene()->Interface());
    Probe->Interface().InsertTo(Answer.Index, Main->Scene()->Interface());
    auto &T = static_cast<PPointTransform &>(*Probe->Interface().Transform()).Translation();
    const double Far[3] = {2.0, 1.5, 2.5};
    PFloatParameter *Components[3] = {T.X(), T.Y(), T.Z()};
    for (int I = 0; I < 3; ++I) {
      auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
      Track->SetSequence(new PFloatSequence());
      Components[I]->SetTrack(Track);
      Components[I]->SetValue(0.0, 0);
      Components[I]->SetValue(Far[I], 10);
    }
    Main->RefreshAfterSessionChange();
    ASSERT_TRUE(Main->SelectItemNode(Probe));
    Main->UndoRedoManager.Clear();
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    if (Main->TextureAxisMode())
      Main->ToolButton_TextureAxisObjectClick();
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->SelectItemNode(Main->Scene());
    Main->UndoRedoManager.Clear();
    if (Probe != nullptr) {
      Probe->Interface().DetachFromParent();
      delete Probe;
    }
    Main->RefreshAfterSessionChange();
    Viewer->Grid.Visible = true;
  }

  PTransform::PCustomParameters &Translation() {
    return static_cast<PPointTransform &>(*Probe->Interface().Transform()).Translation();
  }
  // The view (of the three orthographic ones) in which world X shows longest, and its picture.
  TRVLTavrelView *View() {
    TRVLTavrelView *Best = nullptr;
    double Longest = -1;
    for (int I = 0; I < 4; ++I) {
      TRVLTavrelView *Candidate = Viewer->GetViews(I);
      if (Candidate == Viewer->PerspectiveView)
        continue;
      const QPoint D =
          PixelOf(Candidate, Vector3D(1, 0, 0)) - PixelOf(Candidate, Vector3D(0, 0, 0));
      const double Length = std::hypot(D.x(), D.y());
      if (Length > Longest) {
        Longest = Length;
        Best = Candidate;
      }
    }
    return Best;
  }
  static QPoint PixelOf(TRVLTavrelView *View, const Vector3D &P) {
    Matrix4D M(1.0);
    View->Projection().LoadProjectionMatrix(M, View->ViewPort().GetAspectRatio());
    View->Camera().LoadCameraMatrix(M);
    const Vector4D C = M * Vector4D(P[0], P[1], P[2], 1.0);
    const double X = C[0] / C[3], Y = C[1] / C[3];
    return QPoint(static_cast<int>(std::lround((X + 1) / 2 * View->width())),
                  static_cast<int>(std::lround((1 - Y) / 2 * View->height())));
  }
  void Press(TRVLTavrelView *V, QPoint At) {
    QTest::mousePress(V, Qt::LeftButton, Qt::NoModifier, At);
  }
  void MoveTo(TRVLTavrelView *V, QPoint At) {
    QMouseEvent Event(QEvent::MouseMove, At, V->mapToGlobal(At), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(V, &Event);
  }
  void Release(TRVLTavrelView *V, QPoint At) {
    QTest::mouseRelease(V, Qt::LeftButton, Qt::NoModifier, At);
  }
  // A drag in small steps from From by Offset.
  void Drag(TRVLTavrelView *V, QPoint From, QPoint Offset) {
    Press(V, From);
    for (int Step = 1; Step <= 4; ++Step)
      MoveTo(V, From + Offset * Step / 4);
    Release(V, From + Offset);
  }
  // The pixel on the manipulator's X handle: found by pressing along the axis's direction on the
  // screen; a press that misses may change the selection, which is put back.
  QPoint FindXHandle(TRVLTavrelView *V) {
    const QPoint Origin = PixelOf(V, Vector3D(0, 0, 0));
    const QPoint Unit = PixelOf(V, Vector3D(1, 0, 0)) - Origin;
    const double Length = std::hypot(Unit.x(), Unit.y());
    for (int Distance = 8; Distance < 200; Distance += 4) {
      const QPoint At =
          Origin + QPoint(static_cast<int>(std::lround(Unit.x() * Distance / Length)),
                          static_cast<int>(std::lround(Unit.y() * Distance / Length)));
      Press(V, At);
      const int Axis = Viewer->GetEditionSelectedAxis();
      Release(V, At);
      if (Main->SelectionInfo.Object() != Probe)
        Main->SelectItemNode(Probe);
      if (Axis == 1)
        return At;
    }
    ADD_FAILURE() << "no X handle found";
    return Origin;
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  PModel *Probe = nullptr;
};

TEST_F(MainViewsTransform, RollUpsDragsPathPickingLatticeAndTheFile) {
  // The roll-ups are the transform dialogs and edit the selection.
  auto *Solid = dynamic_cast<TRVLSolidTransformDialog *>(
      Main->ObjectDialog("RVLSolidTransformDialog_Modeller"));
  auto *Axis = dynamic_cast<TRVLTextureAxisTransformDialog *>(
      Main->ObjectDialog("RVLTextureAxisTransformDialog_Modeller"));
  ASSERT_TRUE(Solid != nullptr && Axis != nullptr);
  EXPECT_NE(dynamic_cast<TRVLPointTransformDialog *>(
                Main->ObjectDialog("RVLPointTransformDialog_Modeller")),
            nullptr);
  EXPECT_EQ(Solid->Caption, "Transform");
  EXPECT_EQ(Axis->Caption, "Texture Axis");
  EXPECT_EQ(Solid->EditionTarget(), Probe);
  Solid->SetExpanded(true);
  Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Translate"));
  TRVLTavrelView *V = View();
  ASSERT_NE(V, nullptr);

  // The path: yellow at frame 0 turning orange-red towards frame 10, grey dots, a white handle
  // with a black centre at the key of frame 10.
  const QImage Path = V->grabFramebuffer();
  SaveScreenshot(Path, "transform-path.png");
  const QPoint Key = PixelOf(V, Vector3D(2.0, 1.5, 2.5));
  EXPECT_GT(ColourNear(Path, Key, 3, qRgb(255, 255, 255), 10), 0);
  const QPoint Middle = PixelOf(V, Vector3D(1.0, 0.75, 1.25));
  EXPECT_GT(ColourNear(Path, Middle, 6, qRgb(255, 170, 0), 60), 0) << "the coloured strip";

  // A key handle picked through the selection buffer: the next drag edits frame 10.
  const int UndoBefore = Main->UndoRedoManager.UndoCount();
  const double AtZero = Translation().X()->Value(0);
  Drag(V, Key, QPoint(30, 0));
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), UndoBefore + 1);
  EXPECT_NE(Translation().X()->Value(10) + Translation().Y()->Value(10) +
                Translation().Z()->Value(10),
            6.0);
  EXPECT_EQ(Translation().X()->Value(0), AtZero);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Translation().X()->Value(10), 2.0);

  // A drag on the manipulator's X handle at the scene's frame: X alone moves, one undo entry.
  const QPoint Handle = FindXHandle(V);
  Main->UndoRedoManager.Clear();
  const QPoint Along = PixelOf(V, Vector3D(1, 0, 0)) - PixelOf(V, Vector3D(0, 0, 0));
  Drag(V, Handle, Along / 2);
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
  EXPECT_GT(Translation().X()->Value(0), 0.1);
  EXPECT_EQ(Translation().Y()->Value(0), 0.0);
  EXPECT_EQ(Translation().Z()->Value(0), 0.0);
  const double Dragged = Translation().X()->Value(0);

  // The texture axis drawn as a lattice, dashed where the sphere hides it.
  Main->ToolButton_TextureAxisObjectClick();
  const QImage Lattice = V->grabFramebuffer();
  SaveScreenshot(Lattice, "transform-texture-axis.png");
  const QPoint Centre = PixelOf(V, Vector3D(Dragged, 0, 0));
  const int Orange = ColourNear(Lattice, Centre, 60, qRgb(255, 128, 0), 30);
  EXPECT_GT(Orange, 50);
  Main->ToolButton_TextureAxisObjectClick();

  // The window with its roll-ups and the path.
  SaveScreenshot(Main->grab().toImage(), "transform-rollups.png");

  // Saved and read again: the dragged value is in the file.
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const std::string File = (Folder.path() + "/dragged.rvl").toStdString();
  ASSERT_TRUE(Main->SaveScene(File));
  ASSERT_TRUE(Main->LoadScene(File, false));
  Probe = nullptr; // went with the old scene
  auto *Back = dynamic_cast<PModel *>(Main->Scene()->Model("Probe"));
  ASSERT_NE(Back, nullptr);
  auto &BackTranslation =
      static_cast<PPointTransform &>(*Back->Interface().Transform()).Translation();
  EXPECT_EQ(BackTranslation.X()->Value(0), Dragged);
  EXPECT_EQ(BackTranslation.X()->Value(10), 2.0);
  Probe = Back;
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
