// Throughput of the CSG operations on preview meshes: the union and the difference of two
// spheres and of two boxes, each mesh of about 1 k to 100 k faces, counted in input faces (both
// operands) per second. Target: at least 1.0 M input faces per second on one core for the
// difference of two spheres at 1 k, 10 k and 100 k faces.
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "bench/RVLBenchTarget.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

using RVL::PCSGOperations;
using RVL::PFaces;
using RVL::Vector3D;

// This thread's CPU time in seconds: the time Google Benchmark's rates count, not the wall
// clock that other work on the machine stretches.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

enum PShape { Spheres, Boxes };

// Two overlapping operands of about Faces faces each.
void MakeOperands(PShape Shape, int Faces, PFaces &Lhs, PFaces &Rhs) {
  if (Shape == Spheres) {
    const int Stacks = static_cast<int>(std::lround(std::sqrt(Faces / 2.0)));
    RVL::MeshTest::AddSphere(Lhs.Faces, Vector3D(0, 0, 0), 1.0, 2 * Stacks, Stacks, nullptr);
    RVL::MeshTest::AddSphere(Rhs.Faces, Vector3D(0.53, 0.31, 0.22), 1.0, 2 * Stacks, Stacks,
                             nullptr);
  } else {
    const int n = static_cast<int>(std::lround(std::sqrt(Faces / 6.0)));
    RVL::MeshTest::AddBox(Lhs.Faces, Vector3D(0, 0, 0), Vector3D(2, 2, 2), n, nullptr);
    RVL::MeshTest::AddBox(Rhs.Faces, Vector3D(1.03, 0.97, 1.01), Vector3D(3.1, 2.9, 3.05), n,
                          nullptr);
  }
}

void Operation(benchmark::State &State, PShape Shape, PCSGOperations::Boolean_Operation Op,
               bool Target = false) {
  const int Faces = static_cast<int>(State.range(0));
  std::int64_t Input = 0;
  std::size_t Output = 0;
  double Seconds = 0.0;
  for (auto _ : State) {
    State.PauseTiming();
    PFaces Lhs, Rhs, Result;
    MakeOperands(Shape, Faces, Lhs, Rhs);
    Input += static_cast<std::int64_t>(Lhs.Faces.size() + Rhs.Faces.size());
    RVL::PProgressReporter Reporter;
    PCSGOperations Operations;
    State.ResumeTiming();
    const double Start = CpuSeconds();
    Operations.Apply(Op, Lhs, Rhs, Result, Reporter);
    Seconds += CpuSeconds() - Start;
    State.PauseTiming();
    Output = Lhs.Faces.size();
    Lhs.Clear();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(Input);
  State.counters["output_faces"] = static_cast<double>(Output);
  if (Target)
    RVLBench::ReportTarget(State, "M input faces/s", static_cast<double>(Input) / Seconds / 1e6,
                           1.0, RVLBench::TTargetSense::AtLeast);
}

void SphereUnion(benchmark::State &S) { Operation(S, Spheres, PCSGOperations::boUnion); }
void SphereDifference(benchmark::State &S) {
  Operation(S, Spheres, PCSGOperations::boDifference, true);
}
void BoxUnion(benchmark::State &S) { Operation(S, Boxes, PCSGOperations::boUnion); }
void BoxDifference(benchmark::State &S) { Operation(S, Boxes, PCSGOperations::boDifference); }

} // namespace

BENCHMARK(SphereUnion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SphereDifference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxUnion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxDifference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
