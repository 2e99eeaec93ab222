// One mesh2 of 100 000 lit triangles drawn by the viewer in views of 400 by 300, against the
// best bare drawing of the same mesh with the same light state: its corners handed to OpenGL
// from client vertex arrays and from a buffer object, and its shared vertices by index. The
// viewer's roads are the view's whole paint (the main window's TavrelViewerRender, then the grid,
// world axes, editing aids, frame lines and label) and the main window's handler alone. One
// benchmark draws the Perspective view, the other all four views one after the other, as a paint
// of the main window does. Targets: 60 frames per second or more with Mesa's llvmpipe for the
// four views (figure "four views fps"), and the view's frame within 1.1 times the fastest bare
// road's (figure "x bare drawing"). Counters: frames per second of each road and of the fastest
// bare one, each viewer road's time as a multiple of the fastest bare road's, and the machine's
// load average over the last minute (other work shares the cores).
#define GL_GLEXT_PROTOTYPES
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <GL/osmesa.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Width = 400;
constexpr int Height = 300;
constexpr int Side = 225;
constexpr int Triangles = 100000;

RVL::PMeshTwo::MeshTwoData GridData() {
  RVL::PMeshTwo::MeshTwoData Data;
  for (int i = 0; i < Side; ++i)
    for (int j = 0; j < Side; ++j) {
      const float x = 2.0f * i / (Side - 1) - 1.0f, z = 2.0f * j / (Side - 1) - 1.0f;
      Data.FVertices.push_back({x, 0.1f * std::sin(6.0f * x) * std::cos(6.0f * z), z});
      Data.FNormals.push_back({0.0f, 1.0f, 0.0f});
    }
  for (int i = 0; i + 1 < Side; ++i)
    for (int j = 0; j + 1 < Side; ++j) {
      const int a = i * Side + j, b = a + 1, c = a + Side, d = c + 1;
      if (static_cast<int>(Data.FFaceVerticesIndices.size()) < Triangles)
        Data.FFaceVerticesIndices.push_back({{a, c, d}});
      if (static_cast<int>(Data.FFaceVerticesIndices.size()) < Triangles)
        Data.FFaceVerticesIndices.push_back({{a, d, b}});
    }
  Data.FInvertedNormalFlags.assign(Data.FFaceVerticesIndices.size(), {{false, false, false}});
  return Data;
}

// The bare roads: the mesh's corners in drawing order, a point and a normal each, handed to
// OpenGL from client vertex arrays (in blocks) or from a buffer object in one call, or its shared
// vertices from client arrays and the faces' corners by index in one call, in the mesh's colour
// and lit by the light the viewer set. Mesa's software renderer lights each vertex it is handed:
// by index it lights a sixth as many.
struct TBareMesh {
  explicit TBareMesh(const RVL::PMeshTwo::MeshTwoData &Data) {
    for (const auto &Face : Data.FFaceVerticesIndices)
      for (int K = 0; K < 3; ++K) {
        const auto &P = Data.FVertices[static_cast<std::size_t>(Face.V[K])];
        const auto &N = Data.FNormals[static_cast<std::size_t>(Face.V[K])];
        Points.insert(Points.end(), {P.x, P.y, P.z});
        Normals.insert(Normals.end(), {N.x, N.y, N.z});
        Indices.push_back(static_cast<GLuint>(Face.V[K]));
      }
    for (std::size_t V = 0; V < Data.FVertices.size(); ++V) {
      const auto &P = Data.FVertices[V];
      const auto &N = Data.FNormals[V];
      SharedPoints.insert(SharedPoints.end(), {P.x, P.y, P.z});
      SharedNormals.insert(SharedNormals.end(), {N.x, N.y, N.z});
    }
    glGenBuffers(1, &Buffer);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    const auto Bytes = static_cast<GLsizeiptr>(Points.size() * sizeof(GLfloat));
    glBufferData(GL_ARRAY_BUFFER, 2 * Bytes, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, Bytes, Points.data());
    glBufferSubData(GL_ARRAY_BUFFER, Bytes, Bytes, Normals.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  ~TBareMesh() { glDeleteBuffers(1, &Buffer); }

  enum TWay { FromArrays, FromBuffer, ByIndex };
  void Draw(TWay Way) const {
    glColor3f(0.8f, 0.8f, 0.8f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (Way == ByIndex) {
      glVertexPointer(3, GL_FLOAT, 0, SharedPoints.data());
      glNormalPointer(GL_FLOAT, 0, SharedNormals.data());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(Indices.size()), GL_UNSIGNED_INT,
                     Indices.data());
    } else if (Way == FromBuffer) {
      glBindBuffer(GL_ARRAY_BUFFER, Buffer);
      glVertexPointer(3, GL_FLOAT, 0, nullptr);
      glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void *>(Points.size() * sizeof(GLfloat)));
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Points.size() / 3));
    } else {
      const std::size_t Block = 9 * 8192;
      for (std::size_t First = 0; First < Points.size(); First += Block) {
        glVertexPointer(3, GL_FLOAT, 0, Points.data() + First);
        glNormalPointer(GL_FLOAT, 0, Normals.data() + First);
        glDrawArrays(GL_TRIANGLES, 0,
                     static_cast<GLsizei>(std::min(Block, Points.size() - First) / 3));
      }
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }

  std::vector<GLfloat> Points;
  std::vector<GLfloat> Normals;
  std::vector<GLfloat> SharedPoints;
  std::vector<GLfloat> SharedNormals;
  std::vector<GLuint> Indices;
  GLuint Buffer = 0;
};

// One off-screen Mesa context of Width x Height pixels, set up as the viewer sets up a view.
struct TContext {
  std::vector<unsigned char> Pixels;
  OSMesaContext Context = nullptr;

  bool Create() {
    Pixels.resize(Width * Height * 4);
    Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    return Context != nullptr && MakeCurrent();
  }
  bool MakeCurrent() {
    return OSMesaMakeCurrent(Context, Pixels.data(), GL_UNSIGNED_BYTE, Width, Height) != 0;
  }
  ~TContext() {
    if (Context != nullptr)
      OSMesaDestroyContext(Context);
  }
};

// The main window with the mesh in its scene, and its viewer's views sized Width x Height.
struct TScene {
  TScene() {
    RVL::InitSplashStatus(&Splash);
    Main = new RVL::TForm_Main;
    RVL::Form_MaterialEditor = new RVL::TForm_MaterialEditor;
    RVL::Form_ObjectsTimeLine = new RVL::TForm_ObjectsTimeLine;
    RVL::RunStartupSteps(&Splash);
    auto *Mesh = static_cast<RVL::PMeshTwo *>(
        RVL::PFactories::Factories().ModelFactories().Create(RVL::idMeshTwo));
    Mesh->SetName("Grid");
    Mesh->SetData(Data);
    RVL::PObject::PInterface &Scene = Main->Scene()->Interface();
    Mesh->Interface().InsertTo(Mesh->Interface().CanInsertTo(0, Scene).Index, Scene);
    for (RVL::TRVLTavrelView *View : Views())
      View->resize(Width, Height);
  }
  std::vector<RVL::TRVLTavrelView *> Views() const {
    const RVL::TRVLTavrelViewer &Viewer = *Main->TavrelViewer;
    return {Viewer.FView1, Viewer.FView2, Viewer.FView3, Viewer.FView4};
  }
  ~TScene() {
    Main->close();
    delete RVL::Form_ObjectsTimeLine;
    RVL::Form_ObjectsTimeLine = nullptr;
    delete RVL::Form_MaterialEditor;
    RVL::Form_MaterialEditor = nullptr;
    delete Main;
  }

  int Argc = 1;
  char Name[21] = "RVLViewerRenderBench";
  char *Argv[2] = {Name, nullptr};
  bool Offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
  QApplication Application{Argc, Argv};
  RVL::TForm_Splash Splash;
  RVL::TForm_Main *Main = nullptr;
  const RVL::PMeshTwo::MeshTwoData Data = GridData();
};

// The ways of drawing a frame of one view: the view's whole paint (the main window's handler,
// the grid, the world axes, the editing aids and the frame lines), the handler alone, and the
// bare mesh from client vertex arrays, from a buffer object and by index.
enum TRoad { ViewPaint, Handler, Arrays, Buffers, Elements, Roads };

// Each road draws each view in a context of its own, set up alike: in one shared context, once
// the bare roads have drawn, Mesa's software renderer slows every later draw of it several
// times. All are warmed first and then alternate frame by frame, so that they see the same state
// of the machine. Returns the seconds each road spent over its frames of all the views.
std::array<double, Roads> TimeRoads(benchmark::State &State, TScene &Scene,
                                    const std::vector<RVL::TRVLTavrelView *> &Views) {
  std::array<double, Roads> Seconds{};
  const std::size_t Count = Views.size();
  std::vector<std::unique_ptr<TContext>> Contexts;
  std::vector<std::unique_ptr<TBareMesh>> Bare(Roads * Count);
  const auto Slot = [Count](int Road, std::size_t V) {
    return static_cast<std::size_t>(Road) * Count + V;
  };
  for (int Road = 0; Road < Roads; ++Road)
    for (std::size_t V = 0; V < Count; ++V) {
      Contexts.push_back(std::make_unique<TContext>());
      if (!Contexts.back()->Create()) {
        State.SkipWithError("no off-screen OpenGL context");
        return Seconds;
      }
      glViewport(0, 0, Width, Height);
      Scene.Main->TavrelViewerSetup(Views[V], false);
      if (Road >= Arrays)
        Bare[Slot(Road, V)] = std::make_unique<TBareMesh>(Scene.Data);
      // A fresh Mesa context draws triangles several times slower until one primitive went
      // through in line mode.
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      glBegin(GL_TRIANGLES);
      glVertex3f(0, 0, 0);
      glVertex3f(1, 0, 0);
      glVertex3f(0, 1, 0);
      glEnd();
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
  auto Frame = [&](int Road, std::size_t V) {
    Contexts[Slot(Road, V)]->MakeCurrent();
    RVL::TRVLTavrelView *View = Views[V];
    if (Road == ViewPaint) {
      // The view loads its viewport only when it changed; each context needs its own.
      View->ViewPort().SetChanged(true);
      View->OnDoRender();
      glDisable(GL_DEPTH_TEST);
      View->OnDoRenderControlLayer();
      glEnable(GL_DEPTH_TEST);
    } else {
      View->PrepareToRender();
      if (Road == Handler) {
        RVL::TRVLScenePass Pass;
        Pass.Deadline = std::chrono::steady_clock::time_point::max();
        Scene.Main->TavrelViewerRenderScene(View, Pass);
        Scene.Main->TavrelViewerRender(View, false);
      } else {
        glEnable(GL_LIGHTING);
        Bare[Slot(Road, V)]->Draw(Road == Arrays    ? TBareMesh::FromArrays
                                  : Road == Buffers ? TBareMesh::FromBuffer
                                                    : TBareMesh::ByIndex);
        glDisable(GL_LIGHTING);
      }
    }
    glFinish();
  };
  for (int I = 0; I < 3; ++I)
    for (int Road = 0; Road < Roads; ++Road)
      for (std::size_t V = 0; V < Count; ++V)
        Frame(Road, V);
  for (auto _ : State)
    for (int Road = 0; Road < Roads; ++Road) {
      const Clock::time_point Start = Clock::now();
      for (std::size_t V = 0; V < Count; ++V)
        Frame(Road, V);
      Seconds[static_cast<std::size_t>(Road)] +=
          std::chrono::duration<double>(Clock::now() - Start).count();
    }
  // The buffers go with the context current that made them.
  for (std::size_t I = 0; I < Contexts.size(); ++I)
    if (Bare[I] != nullptr) {
      Contexts[I]->MakeCurrent();
      Bare[I].reset();
    }
  return Seconds;
}

double BestBare(const std::array<double, Roads> &Seconds) {
  return std::min({Seconds[Arrays], Seconds[Buffers], Seconds[Elements]});
}

void ReportRoads(benchmark::State &State, const std::array<double, Roads> &Seconds) {
  const double Frames = static_cast<double>(State.iterations());
  const double Best = BestBare(Seconds);
  State.counters["view_fps"] = Frames / Seconds[ViewPaint];
  State.counters["handler_fps"] = Frames / Seconds[Handler];
  State.counters["arrays_fps"] = Frames / Seconds[Arrays];
  State.counters["buffers_fps"] = Frames / Seconds[Buffers];
  State.counters["elements_fps"] = Frames / Seconds[Elements];
  State.counters["best_bare_fps"] = Frames / Best;
  State.counters["view/best"] = Seconds[ViewPaint] / Best;
  State.counters["handler/best"] = Seconds[Handler] / Best;
  double Load[1] = {0.0};
  if (getloadavg(Load, 1) == 1)
    State.counters["load_1min"] = Load[0];
}

// One main window serves both benchmarks: the program's start-up steps run once a process.
TScene &SharedScene() {
  static TScene Scene;
  return Scene;
}

void BM_ViewerRenderAgainstBareDrawing(benchmark::State &State) {
  TScene &Scene = SharedScene();
  const std::array<double, Roads> Seconds =
      TimeRoads(State, Scene, {Scene.Main->TavrelViewer->PerspectiveView});
  ReportRoads(State, Seconds);
  RVLBench::ReportTarget(State, "x bare drawing", Seconds[ViewPaint] / BestBare(Seconds), 1.1);
}
BENCHMARK(BM_ViewerRenderAgainstBareDrawing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(60, 3));

// The four views of the viewer, each 400 by 300, drawn one after the other as a paint of the
// main window draws them: frames per second of all four.
void BM_FourViewsAgainstBareDrawing(benchmark::State &State) {
  TScene &Scene = SharedScene();
  const std::array<double, Roads> Seconds = TimeRoads(State, Scene, Scene.Views());
  ReportRoads(State, Seconds);
  RVLBench::ReportTarget(State, "four views fps",
                         static_cast<double>(State.iterations()) / Seconds[ViewPaint], 60.0,
                         RVLBench::TTargetSense::AtLeast);
}
BENCHMARK(BM_FourViewsAgainstBareDrawing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(30, 3));

// The outline pass (the main window's darkening of what lies in front of something else) over one
// view of a large window, 1280 by 720 (a window of 2560 by 1440 holds four), once the mesh's
// scene pass is drawn: its milliseconds a view, against one read of the view's colour, the least
// a pass over the picture's pixels can cost. It runs once after each completed scene pass of each
// view.
constexpr int LargeWidth = 1280;
constexpr int LargeHeight = 720;

void BM_DepthOutlinesLargeView(benchmark::State &State) {
  TScene &Scene = SharedScene();
  std::vector<unsigned char> Pixels(static_cast<std::size_t>(LargeWidth) * LargeHeight * 4);
  OSMesaContext Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (Context == nullptr ||
      !OSMesaMakeCurrent(Context, Pixels.data(), GL_UNSIGNED_BYTE, LargeWidth, LargeHeight)) {
    if (Context != nullptr)
      OSMesaDestroyContext(Context);
    State.SkipWithError("no off-screen OpenGL context");
    return;
  }
  RVL::TRVLTavrelView *View = Scene.Main->TavrelViewer->PerspectiveView;
  View->resize(LargeWidth, LargeHeight);
  glViewport(0, 0, LargeWidth, LargeHeight);
  Scene.Main->TavrelViewerSetup(View, false);
  View->ViewPort().SetChanged(true);
  View->PrepareToRender();
  RVL::TRVLScenePass Pass;
  Pass.Deadline = std::chrono::steady_clock::time_point::max();
  Scene.Main->TavrelViewerRenderScene(View, Pass);
  glFinish();
  std::vector<unsigned char> Colour(Pixels.size());
  // Warm: Mesa makes the drawing of each kind of pixel transfer at its first use.
  RVL::TForm_Main::DrawDepthOutlines();
  glReadPixels(0, 0, LargeWidth, LargeHeight, GL_RGBA, GL_UNSIGNED_BYTE, Colour.data());
  glFinish();
  double Outlines = 0, Read = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    RVL::TForm_Main::DrawDepthOutlines();
    glFinish();
    const Clock::time_point Drawn = Clock::now();
    glReadPixels(0, 0, LargeWidth, LargeHeight, GL_RGBA, GL_UNSIGNED_BYTE, Colour.data());
    const Clock::time_point Done = Clock::now();
    Outlines += std::chrono::duration<double>(Drawn - Start).count();
    Read += std::chrono::duration<double>(Done - Drawn).count();
  }
  View->resize(Width, Height);
  OSMesaDestroyContext(Context);
  const double Frames = static_cast<double>(State.iterations());
  State.counters["outlines_ms_per_view"] = 1000.0 * Outlines / Frames;
  State.counters["colour_read_ms"] = 1000.0 * Read / Frames;
  State.counters["four_views_ms"] = 4000.0 * Outlines / Frames;
  RVLBench::ReportTarget(State, "x one read of the view's colour", Outlines / Read, 3.0);
}
BENCHMARK(BM_DepthOutlinesLargeView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RVLBench::SizeForRun(30, 2));

} // namespace
