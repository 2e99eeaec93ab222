// One mesh2 of 100 000 lit triangles in the Perspective view, 400 by 300, painted through the
// main window's TavrelViewerRender, against the best bare drawing of the same mesh with the same
// light state: its corners handed to OpenGL from client vertex arrays and from a buffer object.
// Each road has a context of its own; all are warmed first and then alternate frame by frame,
// so that they see the same state of the machine. Targets:
// 60 frames per second or more with Mesa's llvmpipe, and the view's frame within 1.1 times the
// faster bare road's. Counters: frames per second of each road and of the faster bare one, and
// the viewer's time as a multiple of the faster bare road's.
#define GL_GLEXT_PROTOTYPES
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
// OpenGL from client vertex arrays (in blocks, as the viewer sends them) or from a buffer object
// in one call, in the mesh's colour and lit by the light the viewer set. Indexed drawing of the
// shared vertices would send a sixth as many, but Mesa's software renderer takes several times as
// long over it.
struct TBareMesh {
  explicit TBareMesh(const RVL::PMeshTwo::MeshTwoData &Data) {
    for (const auto &Face : Data.FFaceVerticesIndices)
      for (int K = 0; K < 3; ++K) {
        const auto &P = Data.FVertices[static_cast<std::size_t>(Face.V[K])];
        const auto &N = Data.FNormals[static_cast<std::size_t>(Face.V[K])];
        Points.insert(Points.end(), {P.x, P.y, P.z});
        Normals.insert(Normals.end(), {N.x, N.y, N.z});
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

  void Draw(bool FromBuffer) const {
    glColor3f(0.8f, 0.8f, 0.8f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (FromBuffer) {
      glBindBuffer(GL_ARRAY_BUFFER, Buffer);
      glVertexPointer(3, GL_FLOAT, 0, nullptr);
      glNormalPointer(GL_FLOAT, 0,
                      reinterpret_cast<const void *>(Points.size() * sizeof(GLfloat)));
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
  GLuint Buffer = 0;
};

void BM_ViewerRenderAgainstBareDrawing(benchmark::State &State) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int Argc = 1;
  char Name[] = "RVLViewerRenderBench";
  char *Argv[] = {Name, nullptr};
  QApplication Application(Argc, Argv);
  RVL::TForm_Splash Splash;
  RVL::InitSplashStatus(&Splash);
  auto *Main = new RVL::TForm_Main;
  RVL::Form_MaterialEditor = new RVL::TForm_MaterialEditor;
  RVL::Form_ObjectsTimeLine = new RVL::TForm_ObjectsTimeLine;
  RVL::RunStartupSteps(&Splash);

  const RVL::PMeshTwo::MeshTwoData Data = GridData();
  auto *Mesh = static_cast<RVL::PMeshTwo *>(
      RVL::PFactories::Factories().ModelFactories().Create(RVL::idMeshTwo));
  Mesh->SetName("Grid");
  Mesh->SetData(Data);
  RVL::PObject::PInterface &Scene = Main->Scene()->Interface();
  Mesh->Interface().InsertTo(Mesh->Interface().CanInsertTo(0, Scene).Index, Scene);

  enum { Viewer, Arrays, Buffers, Roads };
  // Each road draws in a context of its own, set up alike: in one shared context, once the bare
  // roads have drawn, Mesa's software renderer slows every later draw of it several times.
  std::array<std::vector<unsigned char>, Roads> Pixels;
  std::array<OSMesaContext, Roads> Contexts{};
  std::array<std::unique_ptr<TBareMesh>, Roads> Bare;
  RVL::TRVLTavrelView *View = Main->TavrelViewer->PerspectiveView;
  for (int Road = 0; Road < Roads; ++Road) {
    std::vector<unsigned char> &Buffer = Pixels[static_cast<std::size_t>(Road)];
    Buffer.resize(Width * Height * 4);
    OSMesaContext &Context = Contexts[static_cast<std::size_t>(Road)];
    Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (Context == nullptr ||
        !OSMesaMakeCurrent(Context, Buffer.data(), GL_UNSIGNED_BYTE, Width, Height)) {
      State.SkipWithError("no off-screen OpenGL context");
      return;
    }
    glViewport(0, 0, Width, Height);
    Main->TavrelViewerSetup(View, false);
    if (Road != Viewer)
      Bare[static_cast<std::size_t>(Road)] = std::make_unique<TBareMesh>(Data);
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
  auto Frame = [&](int Road) {
    OSMesaMakeCurrent(Contexts[static_cast<std::size_t>(Road)],
                      Pixels[static_cast<std::size_t>(Road)].data(), GL_UNSIGNED_BYTE, Width,
                      Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    View->Projection().LoadProjectionMatrix(static_cast<float>(Width) / Height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    View->Camera().LoadCameraMatrix();
    if (Road == Viewer) {
      Main->TavrelViewerRender(View, false);
    } else {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_LIGHTING);
      Bare[static_cast<std::size_t>(Road)]->Draw(Road == Buffers);
      glDisable(GL_LIGHTING);
    }
    glFinish();
  };
  // All roads start after a few frames each.
  for (int I = 0; I < 3; ++I)
    for (int Road = 0; Road < Roads; ++Road)
      Frame(Road);
  std::array<double, Roads> Seconds{};
  for (auto _ : State)
    for (int Road = 0; Road < Roads; ++Road) {
      const Clock::time_point Start = Clock::now();
      Frame(Road);
      Seconds[static_cast<std::size_t>(Road)] +=
          std::chrono::duration<double>(Clock::now() - Start).count();
    }
  const double Frames = static_cast<double>(State.iterations());
  const double Best = std::min(Seconds[Arrays], Seconds[Buffers]);
  State.counters["viewer_fps"] = Frames / Seconds[Viewer];
  State.counters["arrays_fps"] = Frames / Seconds[Arrays];
  State.counters["buffers_fps"] = Frames / Seconds[Buffers];
  State.counters["best_bare_fps"] = Frames / Best;
  State.counters["viewer/best"] = Seconds[Viewer] / Best;
  for (int Road = 0; Road < Roads; ++Road) {
    Frame(Road);
    Bare[static_cast<std::size_t>(Road)].reset();
    OSMesaDestroyContext(Contexts[static_cast<std::size_t>(Road)]);
  }
  Main->close();
  delete RVL::Form_ObjectsTimeLine;
  RVL::Form_ObjectsTimeLine = nullptr;
  delete RVL::Form_MaterialEditor;
  RVL::Form_MaterialEditor = nullptr;
  delete Main;
}
BENCHMARK(BM_ViewerRenderAgainstBareDrawing)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
