// A mesh2 of a million triangles (a 708 by 708 grid of vertices with a normal each, two smooth
// triangles per cell, minus the cells past the millionth triangle): saved into a scene-file chunk,
// loaded back and drawn in an off-screen OpenGL context. The mesh must stay usable at this size:
// saving writes its lists in large blocks, and drawing sends vertex arrays, not three calls per
// corner. Counters: triangles per second for each.
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using RVL::PMeshTwo;

// Vertices along each edge of the grid: 708 * 708 = 501264 in all, with 707 cells along an edge.
constexpr int Side = 708;
constexpr int Triangles = 1000000;

const RVL::PObjectInterfaceInfo &Info() {
  static const RVL::PObjectInterfaceInfo Info{RVL::PObjectInterfaceInfoInitStruct()};
  return Info;
}

// Vertices are stored row by row, so vertex (i, j) has index i * Side + j. The face indices rely
// on this order, and normals are pushed in step with the vertices.
PMeshTwo::MeshTwoData GridData() {
  PMeshTwo::MeshTwoData Data;
  Data.FVertices.reserve(Side * Side);
  Data.FNormals.reserve(Side * Side);
  for (int i = 0; i < Side; ++i)
    for (int j = 0; j < Side; ++j) {
      // Maps 0..707 onto -1..1: index 0 gives -1 and index 707 gives 2 - 1 = 1. The height z stays
      // within 0.1 of zero.
      const float x = 2.0f * i / (Side - 1) - 1.0f, y = 2.0f * j / (Side - 1) - 1.0f;
      const float z = 0.1f * std::sin(6.0f * x) * std::cos(6.0f * y);
      Data.FVertices.push_back({x, y, z});
      Data.FNormals.push_back({0.0f, 0.0f, 1.0f});
    }
  Data.FFaceVerticesIndices.reserve(Triangles);
  for (int i = 0; i + 1 < Side && static_cast<int>(Data.FFaceVerticesIndices.size()) < Triangles;
       ++i)
    for (int j = 0; j + 1 < Side && static_cast<int>(Data.FFaceVerticesIndices.size()) < Triangles;
         ++j) {
      // Corners of one cell: a and b in row i, c and d in the next row. For i = 0, j = 0 they are
      // 0, 1, 708 and 709, giving faces (0, 708, 709) and (0, 709, 1), which share the diagonal
      // a-d.
      const int a = i * Side + j, b = a + 1, c = a + Side, d = c + 1;
      Data.FFaceVerticesIndices.push_back({{a, c, d}});
      if (static_cast<int>(Data.FFaceVerticesIndices.size()) < Triangles)
        Data.FFaceVerticesIndices.push_back({{a, d, b}});
    }
  // Sized from the finished face list, so there is one triple of flags per face.
  Data.FInvertedNormalFlags.assign(Data.FFaceVerticesIndices.size(), {{false, false, false}});
  return Data;
}

// Builds the grid on the first call and shares it between the benchmarks. It is deliberately held
// by pointer and not deleted, so no destructor runs for it at exit.
PMeshTwo &Mesh() {
  static PMeshTwo *const Shared = [] {
    auto *Mesh = new PMeshTwo(Info());
    Mesh->SetName("Grid");
    Mesh->SetData(GridData());
    return Mesh;
  }();
  return *Shared;
}

// Writes the shared mesh to memory. The filer is detached from the stream while the stream still
// exists.
std::string Saved() {
  std::ostringstream Out(std::ios::binary);
  RVL::PFiler Filer;
  Filer.SetOutputStream(&Out);
  Filer << Mesh();
  Filer.SetOutputStream(nullptr);
  return Out.str();
}

void BM_MeshTwoSave(benchmark::State &State) {
  // Builds the shared grid before timing starts; otherwise the first pass would pay for it.
  Mesh();
  std::size_t Bytes = 0;
  for (auto _ : State) {
    const std::string Chunk = Saved();
    Bytes = Chunk.size();
    benchmark::DoNotOptimize(Chunk.data());
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
  // With this flag the library multiplies the value by the iteration count before dividing by the
  // time, so the value given is for one pass.
  State.counters["triangles/s"] = benchmark::Counter(static_cast<double>(Triangles),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshTwoSave)->Unit(benchmark::kMillisecond);

void BM_MeshTwoLoad(benchmark::State &State) {
  const std::string Chunk = Saved();
  for (auto _ : State) {
    // Each pass needs a new stream, since the previous one has been read. Copying the chunk into
    // it counts towards the time, as does destroying the loaded mesh.
    std::istringstream In(Chunk, std::ios::binary);
    RVL::PFiler Filer;
    Filer.SetFileVersion(10480);
    Filer.SetInputStream(&In);
    PMeshTwo Loaded(Info());
    Filer >> Loaded;
    Filer.SetInputStream(nullptr);
    benchmark::DoNotOptimize(Loaded.Vertices().data());
  }
  State.counters["triangles/s"] = benchmark::Counter(static_cast<double>(Triangles),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshTwoLoad)->Unit(benchmark::kMillisecond);

void BM_MeshTwoDraw(benchmark::State &State) {
  constexpr int Width = 512, Height = 512;
  // Four bytes per RGBA pixel, 512 * 512 * 4 = 1048576 in all. The context draws straight into
  // this memory, so it must stay allocated and unmoved while the context is current.
  std::vector<unsigned char> Buffer(Width * Height * 4);
  // Asks for a 16-bit depth buffer, which the depth test below needs, and no stencil or
  // accumulation buffer.
  OSMesaContext Context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  if (Context == nullptr ||
      !OSMesaMakeCurrent(Context, Buffer.data(), GL_UNSIGNED_BYTE, Width, Height)) {
    State.SkipWithError("no off-screen OpenGL context");
    return;
  }
  glViewport(0, 0, Width, Height);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  PMeshTwo &Grid = Mesh();
  RVL::PRenderInfo Render;
  Render.Lighting = true;
  for (auto _ : State) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Restores the matrix after each frame, so changes made to it while drawing cannot build up
    // from pass to pass.
    glPushMatrix();
    int Name = 0;
    Grid.Draw(Render, nullptr, Name);
    glPopMatrix();
    // Waits until drawing has completed; without it a pass could end with commands still pending.
    glFinish();
  }
  OSMesaDestroyContext(Context);
  State.counters["triangles/s"] = benchmark::Counter(static_cast<double>(Triangles),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshTwoDraw)->Unit(benchmark::kMillisecond);

} // namespace
