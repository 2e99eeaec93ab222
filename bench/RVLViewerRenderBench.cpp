// One mesh2 of 100 000 triangles in one 400 by 300 view, painted through the main window's
// TavrelViewerRender, against the same triangles sent corner by corner in a bare glBegin/glEnd
// loop in the same context. Both are warmed first and then alternate frame by frame, so that both
// see the same state of the renderer. The target: the view's frame within 1.3 times the bare
// loop's, and 60 frames per second or more with Mesa's llvmpipe. Counters: frames per second of
// both and the ratio of their times.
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

#include <chrono>
#include <cmath>
#include <cstdlib>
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

// The same triangles, corner by corner, with the mesh's colour.
void BareLoop(const RVL::PMeshTwo::MeshTwoData &Data) {
  glColor3f(0.8f, 0.8f, 0.8f);
  glBegin(GL_TRIANGLES);
  for (const auto &Face : Data.FFaceVerticesIndices)
    for (int k = 0; k < 3; ++k) {
      const auto &N = Data.FNormals[static_cast<std::size_t>(Face.V[k])];
      const auto &P = Data.FVertices[static_cast<std::size_t>(Face.V[k])];
      glNormal3f(N.x, N.y, N.z);
      glVertex3f(P.x, P.y, P.z);
    }
  glEnd();
}

void BM_ViewerRenderAgainstBareLoop(benchmark::State &State) {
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

  std::vector<unsigned char> Buffer(Width * Height * 4);
  OSMesaContext Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (Context == nullptr ||
      !OSMesaMakeCurrent(Context, Buffer.data(), GL_UNSIGNED_BYTE, Width, Height)) {
    State.SkipWithError("no off-screen OpenGL context");
    return;
  }
  RVL::TRVLTavrelView *View = Main->TavrelViewer->PerspectiveView;
  glViewport(0, 0, Width, Height);
  Main->TavrelViewerSetup(View, false);
  auto Frame = [&](bool ThroughViewer) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    View->Projection().LoadProjectionMatrix(static_cast<float>(Width) / Height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    View->Camera().LoadCameraMatrix();
    if (ThroughViewer) {
      Main->TavrelViewerRender(View, false);
    } else {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_LIGHTING);
      BareLoop(Data);
      glDisable(GL_LIGHTING);
    }
    glFinish();
  };
  // A fresh Mesa context draws triangles several times slower until one primitive went through
  // in line mode: both roads start after that and a few frames each.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_TRIANGLES);
  glVertex3f(0, 0, 0);
  glVertex3f(1, 0, 0);
  glVertex3f(0, 1, 0);
  glEnd();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (int I = 0; I < 3; ++I) {
    Frame(true);
    Frame(false);
  }
  double ViewerSeconds = 0;
  double BareSeconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    Frame(true);
    const Clock::time_point Middle = Clock::now();
    Frame(false);
    const Clock::time_point End = Clock::now();
    ViewerSeconds += std::chrono::duration<double>(Middle - Start).count();
    BareSeconds += std::chrono::duration<double>(End - Middle).count();
  }
  const double Frames = static_cast<double>(State.iterations());
  State.counters["viewer_fps"] = Frames / ViewerSeconds;
  State.counters["bare_fps"] = Frames / BareSeconds;
  State.counters["viewer/bare"] = ViewerSeconds / BareSeconds;
  OSMesaDestroyContext(Context);
  Main->close();
  delete RVL::Form_ObjectsTimeLine;
  RVL::Form_ObjectsTimeLine = nullptr;
  delete RVL::Form_MaterialEditor;
  RVL::Form_MaterialEditor = nullptr;
  delete Main;
}
BENCHMARK(BM_ViewerRenderAgainstBareLoop)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
