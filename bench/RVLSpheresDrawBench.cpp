// A scene of 20,000 spheres, the scene a user reopens in the issue of slow reopening, drawn by
// PScene::Draw in an off-screen Mesa context of 400 by 300 pixels lit and set up as a view sets up
// its frame: the spheres on a grid of 200 by 100 filling the view. Every sphere draws the same
// unit sphere of 800 vertices under its own matrix, so the frame is the cost of handing those
// vertices to Mesa's software renderer 20,000 times. Counters: frames and spheres per second, and
// the machine's load average over the last minute (other work shares the cores).
//
// BM_ShapesSceneDraw draws the same grid of 20,000 boxes, cones, tori or superellipsoids, all of
// one size as a loop of a script makes them. Beside the time per frame and per shape it counts the
// heap each shape holds once made and drawn (the scene's own bookkeeping included), and what the
// first frame added to it: what a scene of many of the kind costs in memory.
//
// BM_SpheresZoomedDraw draws the spheres from nearer, at the top level and inside a union.
//
// BM_SpheresFramedDraw is the view users see after opening a scene of 20,000 spheres, each in a
// texture of its own, with a camera that frames them all: the perspective view of 640 by 480
// pixels looks through the scene's camera, so nothing lies outside it, and every sphere covers a
// few pixels. Each sphere has a colour of its own, as its texture gives it. Opening such a
// scene draws four views in about three times the kernel's load (0.3 s for 20,000 spheres) when
// a view draws a sphere in 8 us.
//
// BM_ShapesFramedDraw is that framed view of as many tori, superellipsoids or discs.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel3D_OpenGL_Controls/GLControl.h"

#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <GL/glu.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Width = 400;
constexpr int Height = 300;
constexpr int FramedWidth = 640;
constexpr int FramedHeight = 480;
constexpr int Columns = 200;
constexpr int Rows = 100;

// Places the grid of Rows by Columns models of the class, each sized by Size, at the scene's top
// level or, with InUnion, as the members of one union there.
void PlaceShapes(RVL::PScene &Scene, std::uint32_t Id,
                 const std::function<void(RVL::PModel &)> &Size, bool InUnion = false) {
  auto &Models = RVL::PFactories::Factories().ModelFactories();
  RVL::PObject::PInterface *Parent = &Scene.Interface();
  if (InUnion) {
    std::unique_ptr<RVL::PModel> Union(Models.Create(RVL::idCSG));
    Union->SetName("Grid");
    Union->Interface().SetScene(&Scene);
    Union->Interface().InsertTo(Scene.Interface().ChildCount(), Scene.Interface());
    Parent = &Union.release()->Interface();
  }
  for (int Row = 0; Row < Rows; ++Row)
    for (int Column = 0; Column < Columns; ++Column) {
      std::unique_ptr<RVL::PModel> Made(Models.Create(Id));
      Made->SetName("Shape" + std::to_string(Row * Columns + Column));
      Size(*Made);
      auto &Place = static_cast<RVL::PShape &>(*Made).Transform();
      Place.Translation().X()->SetValue(-2.0 + 4.0 * Column / (Columns - 1), -1);
      Place.Translation().Y()->SetValue(-1.5 + 3.0 * Row / (Rows - 1), -1);
      Made->Interface().SetScene(&Scene);
      Made->Interface().InsertTo(Parent->ChildCount(), *Parent);
      Made.release();
    }
}

// The light, material and depth state of a view's frame, looking at the grid from z = 4, or
// from nearer with Zoom, where the view holds a part of the grid as a user zoomed in sees it.
void SetUpView(double Zoom = 1.0) {
  glViewport(0, 0, Width, Height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(Width) / Height, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, static_cast<float>(-4.0 / Zoom));
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  const GLfloat Ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  const GLfloat Diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  const GLfloat Specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, Ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, Diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, Specular);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
}

double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// Places the grid of shapes, then times frames of the scene drawn; the heap counters are per
// shape.
// With a Framing, the view is Framing's, set up once the shapes are placed.
using PFraming = std::function<void(RVL::PScene &, RVL::PRenderInfo &)>;
void DrawScene(benchmark::State &State, std::uint32_t Id,
               const std::function<void(RVL::PModel &)> &Size, bool InUnion = false,
               double Zoom = 1.0, const PFraming &Framing = nullptr) {
  RVL::Support::RegisterKernelFactories();
  std::vector<unsigned char> Pixels(FramedWidth * FramedHeight * 4);
  OSMesaContext Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (Context == nullptr ||
      !OSMesaMakeCurrent(Context, Pixels.data(), GL_UNSIGNED_BYTE, Framing ? FramedWidth : Width,
                         Framing ? FramedHeight : Height)) {
    State.SkipWithError("no off-screen OpenGL context");
    if (Context != nullptr)
      OSMesaDestroyContext(Context);
    return;
  }
  SetUpView(Zoom);
  // The drawings hand their work over as the views' contexts have them do with this renderer.
  RVL::PSharedTessellation::SetVerticesPerFlush(
      RVL::TGLControl::VerticesPerFlush(reinterpret_cast<const char *>(glGetString(GL_RENDERER))));
  RVL::PRenderInfo Info;
  GLint Depth = 1, MaxDepth = 32;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &Depth);
  glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &MaxDepth);
  Info.SetDepth(Depth);
  Info.MaxDepth = MaxDepth;
  double Made = 0.0, Drawn = 0.0, Seconds = 0.0;
  {
    const double Before = HeapBytes();
    RVL::PSession Session;
    RVL::PScene &Scene = *Session.Scene();
    PlaceShapes(Scene, Id, Size, InUnion);
    if (Framing)
      Framing(Scene, Info);
    const auto Frame = [&] {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      int Name = -1;
      Scene.Draw(Info, &Scene, Name);
      glFinish();
    };
    const double Placed = HeapBytes();
    Frame();
    Made = Placed - Before;
    Drawn = HeapBytes() - Placed;
    for (auto _ : State) {
      const Clock::time_point Start = Clock::now();
      Frame();
      Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
    }
  }
  if (glGetError() != GL_NO_ERROR)
    State.SkipWithError("OpenGL reported an error");
  OSMesaDestroyContext(Context);
  const double Frames = static_cast<double>(State.iterations());
  const double Shapes = static_cast<double>(Rows) * Columns;
  State.counters["fps"] = Frames / Seconds;
  State.counters["us_per_shape"] = Seconds * 1e6 / (Frames * Shapes);
  State.counters["heap_bytes_per_shape"] = (Made + Drawn) / Shapes;
  State.counters["drawing_heap_bytes_per_shape"] = Drawn / Shapes;
  double Load[1] = {0.0};
  if (getloadavg(Load, 1) == 1)
    State.counters["load_1min"] = Load[0];
}

void BM_SpheresSceneDraw(benchmark::State &State) {
  DrawScene(State, RVL::idSphere, [](RVL::PModel &Model) {
    static_cast<RVL::PSphere &>(Model).Radius().SetValue(0.02, -1);
  });
  if (State.counters.count("fps") != 0)
    State.counters["spheres_per_s"] = State.counters["fps"] * Rows * Columns;
  // The whole grid in view, each sphere a few pixels: the case the levels of detail serve.
  if (State.counters.count("us_per_shape") != 0)
    RVLBench::ReportTarget(State, "us a sphere", State.counters["us_per_shape"], 10.0);
}
BENCHMARK(BM_SpheresSceneDraw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(20, 1));

// The spheres zoomed in on four times, so that the view holds about a sixteenth of the grid: at
// the scene's top level (0) and as the members of one union (1), as an imported scene often has
// them. The view leaves out what it cannot show in both, so both cost about the same.
void BM_SpheresZoomedDraw(benchmark::State &State) {
  const bool InUnion = State.range(0) != 0;
  State.SetLabel(InUnion ? "in a union" : "top level");
  DrawScene(
      State, RVL::idSphere,
      [](RVL::PModel &Model) { static_cast<RVL::PSphere &>(Model).Radius().SetValue(0.02, -1); },
      InUnion, 4.0);
}
BENCHMARK(BM_SpheresZoomedDraw)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(20, 1));

// The shapes of a script's loop one unit apart, 100 to a row, each in a colour of its own and
// turned by Turn degrees about X (so that a torus or a disc shows its face); a camera of the
// scene frames them all and the view looks through it, as the perspective view does.
PFraming FramedByCamera(double Turn) {
  return [Turn](RVL::PScene &Scene, RVL::PRenderInfo &Info) {
    for (int i = 0; i < Scene.ChildCount(); ++i) {
      auto &Shape = static_cast<RVL::PShape &>(*Scene.Children(i));
      auto &Place = Shape.Transform();
      Place.Translation().X()->SetValue(i % 100, -1);
      Place.Translation().Y()->SetValue(i / 100, -1);
      Place.Rotation().X()->SetValue(Turn, -1);
      Shape.ModelColor() = RVL::PModelColor((i % 7) / 7.0f, 0.5f, 0.25f, 0);
    }
    std::unique_ptr<RVL::PModel> Made(
        RVL::PFactories::Factories().ModelFactories().Create(RVL::idCamera));
    auto &Camera = static_cast<RVL::PCamera &>(*Made);
    Camera.SetName("Framing");
    const double Middle[3] = {49.5, 99.5, 0.0};
    const double Angle = 67.380135; // the camera's default horizontal angle
    const double Aspect = static_cast<double>(FramedWidth) / FramedHeight;
    const double Fovy = 2.0 * std::atan(std::tan(Angle * M_PI / 360.0) / Aspect) * 180.0 / M_PI;
    // Far enough for the 200 rows to fill the view's height.
    const double Distance = 101.0 / std::tan(Fovy * M_PI / 360.0);
    Camera.Transform().Translation().X()->SetValue(Middle[0], -1);
    Camera.Transform().Translation().Y()->SetValue(Middle[1], -1);
    Camera.Transform().Translation().Z()->SetValue(-Distance, -1);
    Camera.LookAt().X().SetValue(Middle[0], -1);
    Camera.LookAt().Y().SetValue(Middle[1], -1);
    Camera.LookAt().Z().SetValue(Middle[2], -1);
    Camera.Interface().SetScene(&Scene);
    Camera.Interface().InsertTo(Scene.Interface().ChildCount(), Scene.Interface());
    Made.release();
    Scene.SetRenderCamera(&Camera);
    Info.ViewCamera = &Camera;
    glViewport(0, 0, FramedWidth, FramedHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(Fovy, Aspect, 0.1, 2.0 * Distance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(Middle[0], Middle[1], -Distance, Middle[0], Middle[1], Middle[2], 0.0, 1.0, 0.0);
  };
}

// The spheres of a script's loop, 0.4 in radius.
void BM_SpheresFramedDraw(benchmark::State &State) {
  const auto Size = [](RVL::PModel &Model) {
    static_cast<RVL::PSphere &>(Model).Radius().SetValue(0.4, -1);
  };
  DrawScene(State, RVL::idSphere, Size, false, 1.0, FramedByCamera(0.0));
  if (State.counters.count("us_per_shape") != 0)
    RVLBench::ReportTarget(State, "us a sphere", State.counters["us_per_shape"], 8.0);
}
BENCHMARK(BM_SpheresFramedDraw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(20, 1));

// The framed view of other kinds by their class id, each reaching about as far as the spheres
// (0.4) and turned 60 degrees towards the camera, so that every one covers a few pixels, with
// its target near the spheres'. Mesa's software rasteriser sets up each triangle, and at a
// pixel a torus keeps a ring of four segments and a tube of three, three times the triangles of
// a sphere's coarsest level, and a superellipsoid of the default, squared-off exponents a cube,
// twice them: their targets allow for that.
void BM_ShapesFramedDraw(benchmark::State &State) {
  const std::uint32_t Id = static_cast<std::uint32_t>(State.range(0));
  std::function<void(RVL::PModel &)> Size;
  std::string What;
  double Target = 8.0;
  if (Id == RVL::idTorus) {
    What = "us a torus";
    Target = 12.0;
    Size = [](RVL::PModel &Model) {
      auto &Torus = static_cast<RVL::PTorus &>(Model);
      Torus.MajorRadius().SetValue(0.3, -1);
      Torus.MinorRadius().SetValue(0.1, -1);
    };
  } else if (Id == RVL::idDisc) {
    What = "us a disc";
    Size = [](RVL::PModel &Model) { static_cast<RVL::PDisc &>(Model).Radius().SetValue(0.4, -1); };
  } else {
    What = "us a superellipsoid";
    Target = 10.0;
    Size = [](RVL::PModel &Model) {
      auto &Place = static_cast<RVL::PShape &>(Model).Transform();
      for (auto *Axis : {Place.Scaling().X(), Place.Scaling().Y(), Place.Scaling().Z()})
        Axis->SetValue(0.4, -1);
    };
  }
  DrawScene(State, Id, Size, false, 1.0, FramedByCamera(60.0));
  if (State.counters.count("us_per_shape") != 0)
    RVLBench::ReportTarget(State, What, State.counters["us_per_shape"], Target);
}
BENCHMARK(BM_ShapesFramedDraw)
    ->Arg(RVL::idTorus)
    ->Arg(RVL::idSuperEllipsoid)
    ->Arg(RVL::idDisc)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(20, 1));

// The kinds by their class id, each about as large on the grid as the spheres.
void BM_ShapesSceneDraw(benchmark::State &State) {
  const std::uint32_t Id = static_cast<std::uint32_t>(State.range(0));
  std::function<void(RVL::PModel &)> Size;
  if (Id == RVL::idBox) {
    State.SetLabel("box");
    Size = [](RVL::PModel &Model) {
      auto &Box = static_cast<RVL::PBox &>(Model);
      Box.LengthX().SetValue(0.03, -1);
      Box.LengthY().SetValue(0.03, -1);
      Box.LengthZ().SetValue(0.03, -1);
    };
  } else if (Id == RVL::idCone) {
    State.SetLabel("cone");
    Size = [](RVL::PModel &Model) {
      auto &Cone = static_cast<RVL::PCone &>(Model);
      Cone.Height().SetValue(0.04, -1);
      Cone.BaseRadius().SetValue(0.02, -1);
    };
  } else if (Id == RVL::idTorus) {
    State.SetLabel("torus");
    Size = [](RVL::PModel &Model) {
      auto &Torus = static_cast<RVL::PTorus &>(Model);
      Torus.MajorRadius().SetValue(0.015, -1);
      Torus.MinorRadius().SetValue(0.005, -1);
    };
  } else {
    State.SetLabel("superellipsoid");
    Size = [](RVL::PModel &Model) {
      auto &Place = static_cast<RVL::PShape &>(Model).Transform();
      for (auto *Axis : {Place.Scaling().X(), Place.Scaling().Y(), Place.Scaling().Z()})
        Axis->SetValue(0.02, -1);
    };
  }
  DrawScene(State, Id, Size);
}
BENCHMARK(BM_ShapesSceneDraw)
    ->Arg(RVL::idBox)
    ->Arg(RVL::idCone)
    ->Arg(RVL::idTorus)
    ->Arg(RVL::idSuperEllipsoid)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(10, 1));

} // namespace
