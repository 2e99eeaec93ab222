// The main window's views drawing the scene, under an X server (scripts/run-under-xvfb.sh): each
// view's picture is read back from its framebuffer.

#include "Tavrel3D_Controls/testsupport/RVLShaderCacheFiles.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Modeller/tests/RVLMainDialogDoubles.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneHandnessDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPlane.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QListWidget>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QRadioButton>
#include <QToolButton>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using MainTest::TDialogSet;
using TestSupport::Shell;

void SaveScreenshot(const QImage &Image, const char *Name) {
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    Image.save(QString::fromLocal8Bit(Folder) + "/" + Name);
  }
}

int CountColour(const QImage &Image, QRgb Colour) {
  int Count = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if ((Image.pixel(X, Y) & 0xFFFFFFu) == (Colour & 0xFFFFFFu))
        ++Count;
  return Count;
}

// The shell's main window shown with its four views, a black background and a magenta overlay
// colour; the models made here go at the end.
class MainViews : public ::testing::Test {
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
    // A test before may have opened a scene saved with its views' cameras, which each refresh
    // of the session brings back: these tests look through each view's own, as in a new scene.
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    ASSERT_TRUE(Main->NewEmptyScene());
    Viewer->Colors.SetBackgroundColor(0x000000);
    Viewer->Colors.SetPolygonOverlayColor(0xFF00FF);
    Viewer->Grid.Visible = false;
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    Main->SelectionInfo.SetObject(nullptr);
    if (Main->TextureAxisMode())
      Main->ToolButton_TextureAxisObjectClick();
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->Scene()->SetRenderCamera(nullptr);
    Main->RefreshAfterSessionChange();
    for (auto It = Made.rbegin(); It != Made.rend(); ++It) {
      (*It)->Interface().DetachFromParent();
      delete *It;
    }
    // The scene tree's rows named the models just deleted: the next test's events paint it.
    Main->RefreshAfterSessionChange();
    for (int I = 0; I < 4; ++I)
      Viewer->GetViews(I)->FShadeModel = 0;
    Viewer->Grid.Visible = true;
  }

  PModel *Insert(PModel *Model, PObject *Parent = nullptr) {
    PObject &Into = Parent == nullptr ? *Main->Scene() : *Parent;
    Model->SetName("V" + std::to_string(Made.size()));
    const InsertResult Answer = Model->Interface().CanInsertTo(Into.ChildCount(), Into.Interface());
    EXPECT_EQ(irOk, Answer.Result);
    Model->Interface().InsertTo(Answer.Index, Into.Interface());
    // The views are told of the change as the program tells them after an edit: a view keeps
    // the picture of its last pass drawn in slices until the scene changes, and a test before may
    // have left one of an empty scene seen the same way.
    Main->InvalidateViews();
    Made.push_back(Model);
    return Model;
  }
  PModel *Add(std::uint32_t Id, PObject *Parent = nullptr) {
    return Insert(PFactories::Factories().ModelFactories().Create(Id), Parent);
  }
  // The view's picture as its next paint draws it.
  QImage Picture(int Index, const char *Screenshot = nullptr) {
    TRVLTavrelView *View = Viewer->GetViews(Index);
    QImage Image = View->grabFramebuffer();
    // A pass that did not fit in the paint (a loaded machine leaves a paint little time) shows
    // the last complete picture until its slices are drawn: the picture is the one after them.
    if (View->DrawingPending()) {
      EXPECT_TRUE(TestSupport::WaitUntil([View] { return !View->DrawingPending(); }));
      Image = View->grabFramebuffer();
    }
    if (Screenshot != nullptr)
      SaveScreenshot(Image, Screenshot);
    return Image;
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TDialogSet Dialogs;
  std::vector<PModel *> Made;
};

// A view's first picture waits for the drawing aside to end: drawn while the programs are still
// compiled there, it would compile each again on the window's thread. (First of the views'
// tests: the next one waits for the drawing itself.)
TEST_F(MainViews, TheViewsFirstPictureWaitsForTheDrawingAside) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "the views draw through no renderer on the offscreen platform";
  ASSERT_NE(Main->FirstPictureAside(), nullptr);
  Picture(0);
  EXPECT_TRUE(Main->FirstPictureAside()->Waited());
}

// While the window is made, the views' first picture is drawn aside, in a context of its own on
// another thread, to its end and without an OpenGL error: the programs Mesa's software renderer
// compiles for it are then in its shader cache when the views first paint.
TEST_F(MainViews, TheFirstPictureIsDrawnAsideWhileTheWindowIsMade) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "the views draw through no renderer on the offscreen platform";
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  ASSERT_NE(Main->FirstPictureAside(), nullptr);
  EXPECT_TRUE(Main->FirstPictureAside()->Wait());
}

// The views' set-up stores the four texts of the OpenGL in use in the options.
TEST_F(MainViews, SetupStoresTheOpenGLTextsInTheOptions) {
  Picture(0);
  const TRVLModelerOpenGLOptions &OpenGL =
      *Main->OptionsManager().ModelerOptions()->OpenGLOptions();
  EXPECT_FALSE(OpenGL.Vendor().empty());
  EXPECT_EQ(Viewer->FOpenGLVendor, OpenGL.Vendor());
  EXPECT_EQ(Viewer->FOpenGLRenderer, OpenGL.Renderer());
  EXPECT_EQ(Viewer->FOpenGLVersion, OpenGL.GLVersion());
  EXPECT_EQ(Viewer->FGLUVersion, OpenGL.GLUVersion());
}

// A selected sphere gets the overlay's lines over its shaded picture in every shading, a clean
// frame adds no debug line, and a view shows only the background while the scene changes.
TEST_F(MainViews, SelectedSphereOverlayAndWireframe) {
  PModel *Sphere = Add(idSphere);
  Main->ListBox_OpenGLDebug->clear();
  const QImage Plain = Picture(1);
  EXPECT_EQ(0, CountColour(Plain, 0xFF00FF));
  const int Background = CountColour(Plain, 0x000000);
  EXPECT_LT(Background, Plain.width() * Plain.height() * 9 / 10) << "the sphere is drawn";
  Main->SelectionInfo.SetObject(Sphere);
  const QImage Selected = Picture(1, "main-view-selected-sphere.png");
  EXPECT_GT(CountColour(Selected, 0xFF00FF), 100);
  Viewer->GetViews(1)->FShadeModel = 2;
  const QImage Wire = Picture(1, "main-view-selected-wireframe.png");
  EXPECT_GT(CountColour(Wire, 0xFF00FF), 100);
  Main->SelectionInfo.SetObject(nullptr);
  const QImage WireOnly = Picture(1);
  EXPECT_EQ(0, CountColour(WireOnly, 0xFF00FF));
  // Lines cover far less than the shaded sphere.
  EXPECT_GT(CountColour(WireOnly, 0x000000), Background + 1000);
  EXPECT_EQ(0, Main->ListBox_OpenGLDebug->count());
  Main->FSceneChanging = true;
  const QImage Empty = Picture(1);
  Main->FSceneChanging = false;
  // Only the world axes cross the background.
  const QImage Middle =
      Empty.copy(Empty.width() / 4, Empty.height() / 4, Empty.width() / 2, Empty.height() / 2);
  EXPECT_GT(CountColour(Middle, 0x000000), Middle.width() * Middle.height() * 95 / 100);
  EXPECT_EQ(0, Main->ListBox_OpenGLDebug->count());
}

// The pixels in which two pictures of one size differ.
int CountDiffering(const QImage &A, const QImage &B) {
  if (A.size() != B.size())
    return A.width() * A.height();
  int Count = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X)
      if ((A.pixel(X, Y) & 0xFFFFFFu) != (B.pixel(X, Y) & 0xFFFFFFu))
        ++Count;
  return Count;
}

// A selected union of many children has its outline drawn in slices between the window's events,
// as its children are, and not whole within a paint: with a budget of nothing each part of the
// outline draws one child (the models' parts pass over the coincident children hidden behind the
// first at once), and the picture at the end is the one that a paint drawing everything at once
// shows, outline and all.
TEST_F(MainViews, ALargeSelectedGroupsOutlineIsDrawnInSlices) {
  PModel *Union = Add(idCSG);
  const int Children = 30;
  for (int I = 0; I < Children; ++I)
    Add(idBox, Union);
  Main->SelectionInfo.SetObject(Union);
  const std::chrono::milliseconds Budget = Viewer->FSliceBudget;
  Viewer->FSliceBudget = std::chrono::hours(1);
  Main->InvalidateViews();
  const QImage Whole = Picture(1, "main-view-selected-union.png");
  EXPECT_GT(CountColour(Whole, 0xFF00FF), 100);

  TRVLTavrelView *View = Viewer->GetViews(1);
  int Parts = 0;
  const auto Drawing = Viewer->OnRenderScene;
  Viewer->OnRenderScene = [&](TRVLTavrelView *Sender, TRVLScenePass &Pass) {
    Parts += Sender == View ? 1 : 0;
    return Drawing(Sender, Pass);
  };
  Viewer->FSliceBudget = std::chrono::milliseconds(0);
  Main->InvalidateViews();
  const QImage Sliced = Picture(1);
  Viewer->OnRenderScene = Drawing;
  Viewer->FSliceBudget = Budget;
  // The first child, then the hidden rest; the last part of the models may begin the outline.
  EXPECT_GE(Parts, Children + 1);
  EXPECT_EQ(0, CountDiffering(Sliced, Whole));
}

// A plane with shapes of the same colour above, below and across it, as Create makes them: each
// view shows what faces its camera, as povray's picture of the same scene does (the plane is the
// half-space below y = 0, seen from above in the Top and Perspective views and edge on in the
// Left and Front views). A shape above the plane or across it changes the view's picture, also
// where its faces are parallel to the plane (a box's top seen from above) or make the same angle
// with the line of sight (a box seen from the Perspective view's corner); one below the plane is
// hidden by it in the views that look from above. Whatever the plane's size and whichever was made
// first.
TEST_F(MainViews, ShapesAboveAPlaneShowAndThoseBelowItAreHidden) {
  enum TWhere { Above, Across, Below };
  const struct {
    std::uint32_t Shape;
    TWhere Where;
    double Y;
  } Shapes[] = {{idBox, Above, 1.0},    {idBox, Across, 0.0},    {idBox, Below, -1.5},
                {idSphere, Above, 1.5}, {idSphere, Across, 0.0}, {idSphere, Below, -1.5}};
  // Left and Front look along the plane, Top and Perspective from above it.
  const bool FromAbove[4] = {false, true, false, true};
  // The four views' complete pictures, however many slices they take.
  auto Pictures = [&](std::vector<QImage> &Taken) {
    Viewer->InvalidateViews(nullptr);
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
      for (int View = 0; View < 4; ++View)
        if (Viewer->GetViews(View)->DrawingPending())
          return false;
      return true;
    }));
    Taken.clear();
    for (int View = 0; View < 4; ++View)
      Taken.push_back(Picture(View));
  };
  for (const float Extents : {20.0f, 1000.0f})
    for (const bool PlaneFirst : {false, true})
      for (const auto &Case : Shapes) {
        SCOPED_TRACE("shape " + std::to_string(Case.Shape) + " at y = " + std::to_string(Case.Y) +
                     ", plane " + std::to_string(Extents) +
                     (PlaneFirst ? " made first" : " made after"));
        auto MakePlane = [&] {
          auto *Plane = static_cast<PPlane *>(Add(idPlane));
          Plane->SetXExtents(Extents);
          Plane->SetZExtents(Extents);
        };
        if (PlaneFirst)
          MakePlane();
        auto *Shape = static_cast<PShape *>(Add(Case.Shape));
        Shape->Transform().Translation().X()->SetValue(1.5, -1);
        Shape->Transform().Translation().Y()->SetValue(Case.Y, -1);
        if (!PlaneFirst)
          MakePlane();
        Main->RefreshAfterSessionChange();
        std::vector<QImage> With, Without;
        Pictures(With);
        Shape->SetVisibleInEditor(false);
        Pictures(Without);
        for (int View = 0; View < 4; ++View) {
          SCOPED_TRACE("view " + Viewer->GetViews(View)->GetLabel());
          const int Differing = CountDiffering(With[View], Without[View]);
          if (Case.Where != Below || !FromAbove[View])
            EXPECT_GT(Differing, 50) << "the shape does not show";
          else
            EXPECT_EQ(Differing, 0) << "the plane does not hide the shape";
        }
        for (auto It = Made.rbegin(); It != Made.rend(); ++It) {
          (*It)->Interface().DetachFromParent();
          delete *It;
        }
        Made.clear();
        Main->RefreshAfterSessionChange();
      }
}

// The editing aids follow the manipulator; the perspective view hides the handles of the render
// camera it looks through.
TEST_F(MainViews, EditingAidsPerModeAndTheHiddenRenderCamera) {
  auto *Camera = static_cast<PCamera *>(Insert(new PCamera(Dialogs.Info)));
  Main->Scene()->SetRenderCamera(Camera);
  Main->RefreshAfterSessionChange();
  Main->SelectionInfo.SetObject(Camera);
  const int Frame = Main->Scene()->Frame();
  const std::string Inner = "DrawInnerObjectControls(" + std::to_string(Frame) + ")";
  const std::string Path = "DrawPathSpline(" + std::to_string(Frame) + ",-1)";
  Dialogs.ClearCalls();
  Picture(0);
  EXPECT_EQ(std::vector<std::string>{Inner}, Dialogs.Inner.Calls);
  Dialogs.ClearCalls();
  Picture(3);
  EXPECT_TRUE(Dialogs.Inner.Calls.empty());
  Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Translate"));
  Dialogs.ClearCalls();
  Picture(0);
  Picture(3);
  EXPECT_EQ(std::vector<std::string>{Path}, Dialogs.Transform.Calls);
  EXPECT_TRUE(Dialogs.Inner.Calls.empty());
  // In texture-axis mode the axis is drawn twice, hidden parts dashed, in every view.
  Main->ToolButton_TextureAxisObjectClick();
  Dialogs.ClearCalls();
  Picture(3);
  const std::string Axis = "DrawTextureAxis(" + std::to_string(Frame) + ")";
  EXPECT_EQ((std::vector<std::string>{Axis, Axis}), Dialogs.TextureAxis.Calls);
  EXPECT_TRUE(Dialogs.Transform.Calls.empty());
}

// The frame of the render camera's picture: with a square picture in a wide view, two vertical
// black lines at (W - H) / 2 from the sides.
TEST_F(MainViews, RenderCameraFrameLinesInThePerspectiveView) {
  Viewer->Colors.SetBackgroundColor(0xFFFFFF);
  auto *Camera = static_cast<PCamera *>(Add(idCamera));
  Camera->SetAspectRatio(1.0f);
  Main->Scene()->SetRenderCamera(Camera);
  Main->RefreshAfterSessionChange();
  TRVLTavrelView *Perspective = Viewer->PerspectiveView;
  int Index = 0;
  while (Viewer->GetViews(Index) != Perspective)
    ++Index;
  const QImage Image = Picture(Index, "main-view-render-camera-frame.png");
  const int W = Image.width();
  const int H = Image.height();
  ASSERT_GT(W, H);
  const int M = (W - H) / 2;
  auto BlackInColumn = [&](int X) {
    int Count = 0;
    for (int Y = H / 4; Y < 3 * H / 4; ++Y)
      if ((Image.pixel(X, Y) & 0xFFFFFFu) == 0)
        ++Count;
    return Count;
  };
  EXPECT_GT(BlackInColumn(M), H / 8);
  // A line on the pixel edge W - M lights the pixel on its left.
  EXPECT_GT(std::max(BlackInColumn(W - M), BlackInColumn(W - M - 1)), H / 8);
  EXPECT_LT(BlackInColumn(M + 7), H / 16);
  // Not in the other views.
  const QImage Other = Picture((Index + 1) % 4);
  int Black = 0;
  for (int Y = Other.height() / 4; Y < 3 * Other.height() / 4; ++Y)
    if ((Other.pixel((Other.width() - Other.height()) / 2, Y) & 0xFFFFFFu) == 0)
      ++Black;
  EXPECT_LT(Black, Other.height() / 16);
}

// The bones of the inverse-kinematics chain: finite points also for a child on its ancestor's
// origin (length 0) and one straight above it along z.
TEST_F(MainViews, IkBonesOfLengthZeroOrAlongZHaveNoNaN) {
  QOffscreenSurface Surface;
  Surface.create();
  QOpenGLContext Context;
  ASSERT_TRUE(Context.create());
  ASSERT_TRUE(Context.makeCurrent(&Surface));
  PModel *Group = Add(idCSG);
  auto *Ik = static_cast<PIk *>(PFactories::Factories().ObjectPropertyFactories().Create(idIk));
  Ik->Interface().InsertTo(Group->Interface());
  auto *Sphere = static_cast<PShape *>(Add(idSphere, Group));
  Main->SelectionInfo.SetObject(Sphere);
  for (double Z : {0.0, 3.0, -3.0, 0.5}) {
    SCOPED_TRACE(Z);
    Sphere->Transform().Translation().Z()->SetValue(Z, -1);
    Sphere->Transform().Translation().X()->SetValue(Z == 0.5 ? 1.0 : 0.0, -1);
    std::vector<GLfloat> Buffer(1 << 14);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFeedbackBuffer(static_cast<GLsizei>(Buffer.size()), GL_3D, Buffer.data());
    glRenderMode(GL_FEEDBACK);
    PRenderInfo Info;
    Main->DrawIkChain(Info);
    const GLint Count = glRenderMode(GL_RENDER);
    ASSERT_GT(Count, 0);
    for (GLint I = 0; I < Count; ++I)
      EXPECT_TRUE(std::isfinite(Buffer[static_cast<std::size_t>(I)])) << I;
  }
  Context.doneCurrent();
}

using TestSupport::SettledShaderCacheFiles;

// A view's context, set up as the views' are, compiles a lit shape of client arrays once, however
// often it is drawn: Mesa lays the arrays of a context's first few drawings out otherwise than
// those of later ones, each layout through a program of its own, unless the set-up took the
// context past them. Lights no other test uses make the shape's programs new to the run's shader
// cache (a home of its own), so that each compile leaves a file there.
TEST_F(MainViews, ALitShapeDrawnAgainCompilesNoOtherProgram) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "the views draw through no renderer on the offscreen platform";
  QOffscreenSurface Surface;
  Surface.create();
  QOpenGLContext Context;
  ASSERT_TRUE(Context.create());
  ASSERT_TRUE(Context.makeCurrent(&Surface));
  {
    QOpenGLFramebufferObjectFormat Format;
    Format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject Target(QSize(64, 64), Format);
    ASSERT_TRUE(Target.bind());
    glViewport(0, 0, 64, 64);
    // The wait for the cache lets the views paint, each in its own context: this one is made
    // current again after it.
    const auto Settled = [&] {
      std::set<QString> Files = SettledShaderCacheFiles();
      Context.makeCurrent(&Surface);
      Target.bind();
      return Files;
    };
    Main->TavrelViewerSetup(Viewer->GetViews(0), false);
    glEnable(GL_LIGHT5);
    glEnable(GL_LIGHT6);
    PSharedTessellation Fan;
    Fan.Begin(GL_TRIANGLE_FAN);
    Fan.Normal(0.0, 0.0, 1.0);
    Fan.Vertex(0.0, 0.0, 0.0);
    for (int Point = 0; Point <= 8; ++Point)
      Fan.Vertex(0.5 * std::cos(Point * M_PI / 4), 0.5 * std::sin(Point * M_PI / 4), 0.0);
    Fan.End();
    Fan.Finish();
    const std::set<QString> Before = Settled();
    glColor3f(0.8f, 0.3f, 0.2f);
    glScalef(0.5f, 0.5f, 0.5f);
    Fan.Draw();
    glFinish();
    const std::set<QString> First = Settled();
    if (First == Before)
      GTEST_SKIP() << "Mesa's shader cache kept nothing for the shape's first drawing";
    for (int Drawing = 0; Drawing < 8; ++Drawing)
      Fan.Draw();
    glFinish();
    EXPECT_EQ(Settled(), First) << "the drawings after the first compiled more";
    glDisable(GL_LIGHT5);
    glDisable(GL_LIGHT6);
    Target.release();
  }
  Context.doneCurrent();
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

// The mean column of the pixels that are not the background, less the middle column.
double OffCentre(const QImage &Image) {
  double Sum = 0;
  int Count = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if ((Image.pixel(X, Y) & 0xFFFFFFu) != 0) {
        Sum += X;
        ++Count;
      }
  return Count == 0 ? 0 : Sum / Count - Image.width() / 2.0;
}

// The scene's roll-ups reach what they drive: "Handness" mirrors the views, "Frame Count" reaches
// the animation manager through the render manager; each undone.
TEST_F(MainViews, SceneRollUpsDriveTheViewsAndTheAnimation) {
  auto *Ball = static_cast<PSphere *>(Add(idSphere));
  Ball->Transform().Translation().X()->SetValue(2, -1);
  int View = -1;
  double Before = 0;
  for (int I = 0; I < 3 && View < 0; ++I) {
    Before = OffCentre(Picture(I));
    if (std::abs(Before) > 20)
      View = I;
  }
  ASSERT_GE(View, 0) << "a view shows the ball beside the middle";
  auto *Hands = Main->findChild<TRVLCustomObjectDialog *>("RVLSceneHandnessDialog_Modeller");
  ASSERT_NE(Hands, nullptr);
  Hands->SetExpanded(true);
  Hands->SetEditionTarget(Main->Scene());
  auto *HandsForm = static_cast<TRVLSceneHandnessDialogForm *>(Hands->DialogForm());
  const PScene::Scene_Handness Handness = Main->Scene()->Handness();
  (Handness == PScene::shLeftHanded ? HandsForm->RadioButton_RightHanded
                                    : HandsForm->RadioButton_LeftHanded)
      ->click();
  const double Mirrored = OffCentre(Picture(View, "main-view-handedness-switched.png"));
  EXPECT_LT(Before * Mirrored, 0) << Before << " then " << Mirrored;
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Main->Scene()->Handness(), Handness);
  EXPECT_GT(Before * OffCentre(Picture(View)), 0);
  Hands->SetEditionTarget(nullptr);

  auto *Frames = Main->findChild<TRVLCustomObjectDialog *>("RVLSceneFrameCountDialog_Modeller");
  ASSERT_NE(Frames, nullptr);
  Frames->SetExpanded(true);
  Frames->SetEditionTarget(Main->Scene());
  auto *FramesForm = static_cast<TRVLSceneFrameCountDialogForm *>(Frames->DialogForm());
  const int Count = Main->Scene()->FrameCount();
  FramesForm->RVLEdit_FrameCount->setText(QString::number(Count + 50));
  FramesForm->RVLEdit_FrameCount->ValidateInput();
  EXPECT_EQ(Main->Scene()->FrameCount(), Count + 50);
  EXPECT_EQ(Main->RVLAnimationManager.FaderMaximum(), Count + 49);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Main->Scene()->FrameCount(), Count);
  EXPECT_EQ(Main->RVLAnimationManager.FaderMaximum(), Count - 1);
  Frames->SetEditionTarget(nullptr);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
