// A grass patch drawn at level of detail 2 with as many blades as the preview shows (a 30 by 30
// patch of density 1000 holds 29 929; the preview draws the first 20 000), caches warm, against
// the same mesh draws and transforms in a bare loop in the same off-screen context. The patch's
// own work per blade (generators, lookups, matrix calls) should keep it within 1.2 times the bare
// loop: that is the target (figure "x bare loop", both timed in one run). Counters: blades per
// second.
#include "bench/RVLBenchTarget.h"
#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using RVL::PGrassPatch;

const RVL::PShapePluginInterfaceInfo &Info() {
  static const RVL::PShapePluginInterfaceInfo Info{RVL::PShapePluginInterfaceInfoInitStruct()};
  return Info;
}

PGrassPatch &Patch() {
  static PGrassPatch *const Shared = [] {
    auto *Patch = new PGrassPatch(Info());
    Patch->LengthX().SetValue(30.0, -1);
    Patch->LengthZ().SetValue(30.0, -1);
    Patch->Density().SetValue(1000.0, -1);
    Patch->SetLevelOfDetail(2);
    Patch->UpdateMeshes(-1, false);
    return Patch;
  }();
  return *Shared;
}

// An off-screen context for the life of one benchmark.
class Context {
public:
  Context() : FBuffer(64 * 64 * 4) {
    FContext = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    FGood = FContext != nullptr &&
            OSMesaMakeCurrent(FContext, FBuffer.data(), GL_UNSIGNED_BYTE, 64, 64);
    glScaled(0.03, 0.03, 0.03);
  }
  ~Context() {
    if (FContext != nullptr)
      OSMesaDestroyContext(FContext);
  }
  bool Good() const { return FGood; }

private:
  std::vector<unsigned char> FBuffer;
  OSMesaContext FContext;
  bool FGood;
};

// The blades the patch draws, with their transforms worked out beforehand: only the matrix
// calls and the mesh draws remain to draw them.
struct TBareBlade {
  double X, Z, Angle, W, H;
  const PGrassPatch::PMesh *Mesh;
};

std::vector<TBareBlade> BareBlades(const PGrassPatch &Grass) {
  std::vector<TBareBlade> Blades;
  Grass.SeedGenerators();
  const int nx = Grass.BladesX(-1), nz = Grass.BladesZ(-1);
  for (int I = 0; I < nx && Blades.size() < PGrassPatch::MaxDrawnBlades; ++I)
    for (int J = 0; J < nz && Blades.size() < PGrassPatch::MaxDrawnBlades; ++J) {
      TBareBlade B;
      B.Z = -15.0 + (J + Grass.NextPositionRandom()) * 30.0 / nz;
      B.X = -15.0 + (I + Grass.NextPositionRandom()) * 30.0 / nx;
      B.Angle = Grass.NextRotationRandom() * 360.0;
      B.W = 1.0 + (Grass.NextWidthRandom() - 0.5) * 0.25;
      B.H = 1.0 + (Grass.NextHeightRandom() - 0.5) * 0.25;
      B.Mesh = Grass.Meshes()[static_cast<std::size_t>(Grass.NextBladeIndex())];
      Blades.push_back(B);
    }
  return Blades;
}

void DrawBare(const std::vector<TBareBlade> &Blades) {
  for (const TBareBlade &B : Blades) {
    glPushMatrix();
    glTranslated(B.X, 0.0, B.Z);
    glRotated(B.Angle, 0.0, 1.0, 0.0);
    glScaled(B.W, B.H, B.W);
    glScaled(1.0, B.Mesh->HeightScale, B.Mesh->HeightScale);
    B.Mesh->Draw(true);
    glPopMatrix();
  }
  glFinish();
}

// The patch's draw, then the bare loop as many times (at least three) in the same context: the
// figure is the patch's time as a multiple of the bare loop's.
void BM_GrassPatchDraw(benchmark::State &State) {
  Context Off;
  if (!Off.Good()) {
    State.SkipWithError("no off-screen OpenGL context");
    return;
  }
  const PGrassPatch &Grass = Patch();
  RVL::PRenderInfo RenderInfo;
  RenderInfo.Lighting = true;
  int Name = 0;
  Grass.Draw(RenderInfo, nullptr, Name);
  using Clock = std::chrono::steady_clock;
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    Grass.Draw(RenderInfo, nullptr, Name);
    glFinish();
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  State.counters["blades/s"] = benchmark::Counter(static_cast<double>(PGrassPatch::MaxDrawnBlades) *
                                                      static_cast<double>(State.iterations()),
                                                  benchmark::Counter::kIsRate);
  const std::vector<TBareBlade> Blades = BareBlades(Grass);
  DrawBare(Blades);
  const int Runs = static_cast<int>(State.iterations());
  const int BareRuns = Runs < 3 ? 3 : Runs;
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < BareRuns; ++I)
    DrawBare(Blades);
  const double Bare = std::chrono::duration<double>(Clock::now() - Start).count() / BareRuns;
  RVLBench::ReportTarget(State, "x bare loop", (Seconds / Runs) / Bare, 1.2);
}
BENCHMARK(BM_GrassPatchDraw)->Unit(benchmark::kMillisecond);

void BM_GrassBareDraw(benchmark::State &State) {
  Context Off;
  if (!Off.Good()) {
    State.SkipWithError("no off-screen OpenGL context");
    return;
  }
  const std::vector<TBareBlade> Blades = BareBlades(Patch());
  for (auto _ : State)
    DrawBare(Blades);
  State.counters["blades/s"] = benchmark::Counter(static_cast<double>(Blades.size()) *
                                                      static_cast<double>(State.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GrassBareDraw)->Unit(benchmark::kMillisecond);

} // namespace
