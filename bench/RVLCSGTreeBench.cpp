// Throughput of whole CSG objects and of the blob polygonizer.
//
// CSG trees: a difference of spheres and boxes nested Depth levels deep (each level a CSG object
// of the level below, a sphere and a box), evaluated from scratch, counted in input faces (the
// faces every operation of the fold receives) per second, to set beside the operation benchmark
// of RVLCSGBench.
//
// Polygonizer: a cheap sphere field at grids of 10 to 100 cells a side, counted in cells per
// second. Target: at least 30 M cells per second for such a field at every grid size.
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "bench/RVLBenchTarget.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

using namespace RVL;

// This thread's CPU time in seconds: the time Google Benchmark's rates count, not the wall
// clock that other work on the machine stretches.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const PObjectInterfaceInfo &Info() {
  static const PObjectInterfaceInfo Made = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.DefaultName = "Model";
    Init.Caption = "Model";
    return PObjectInterfaceInfo(Init);
  }();
  return Made;
}

template <class T> void Move(T &Shape, double X, double Y, double Z) {
  Shape.Transform().Translation().X()->SetValue(X, -1);
  Shape.Transform().Translation().Y()->SetValue(Y, -1);
  Shape.Transform().Translation().Z()->SetValue(Z, -1);
}

// Level Depth: (level Depth - 1) minus a sphere, merged with a box.
std::unique_ptr<PCSG> Tree(int Depth, int &Counter) {
  auto Csg = std::make_unique<PCSG>(Info());
  Csg->SetName("Csg" + std::to_string(Counter++));
  Csg->SetOperation(Depth % 2 == 0 ? PCSG::boDifference : PCSG::boMerge);
  if (Depth > 1)
    Csg->AddChild(Tree(Depth - 1, Counter).release());
  else {
    auto *Base = new PBox(Info());
    Base->SetName("Box" + std::to_string(Counter++));
    Base->LengthX().SetValue(2.0, -1);
    Csg->AddChild(Base);
  }
  auto *Ball = new PSphere(Info());
  Ball->SetName("Ball" + std::to_string(Counter++));
  Ball->Radius().SetValue(0.55, -1);
  Move(*Ball, 0.3 * Depth - 0.9, 0.21, 0.13);
  Csg->AddChild(Ball);
  auto *Block = new PBox(Info());
  Block->SetName("Block" + std::to_string(Counter++));
  Move(*Block, 0.17 * Depth, -0.43, 0.29);
  Csg->AddChild(Block);
  return Csg;
}

// The faces the operations of a tree receive: each level gets its own children's meshes, the
// nested level's result included.
std::int64_t InputFaces(const PCSG &Csg) {
  std::int64_t Faces = 0;
  PProgressReporter Reporter;
  for (int i = 0; i < Csg.ChildCount(); ++i) {
    PFaces Child;
    Csg.Children(i)->LoadFaces(Child, Reporter, 0);
    Faces += static_cast<std::int64_t>(Child.Faces.size());
    if (auto *Nested = dynamic_cast<const PCSG *>(Csg.Children(i)))
      Faces += InputFaces(*Nested);
  }
  return Faces;
}

void NestedTree(benchmark::State &State) {
  int Counter = 0;
  auto Csg = Tree(static_cast<int>(State.range(0)), Counter);
  PProgressReporter Reporter;
  Csg->Evaluate(Reporter, 0);
  const std::int64_t Input = InputFaces(*Csg);
  std::int64_t Items = 0;
  for (auto _ : State) {
    State.PauseTiming();
    std::unique_ptr<PModel> Copy(Csg->Clone());
    auto &Fresh = static_cast<PCSG &>(*Copy);
    // Drops the copied meshes of every level, so the whole tree is evaluated again.
    for (PModel *Level = &Fresh; Level != nullptr;) {
      auto *Group = static_cast<PCSG *>(Level);
      Group->Unevaluate();
      Level = dynamic_cast<PCSG *>(Group->Children(0));
    }
    State.ResumeTiming();
    Fresh.Evaluate(Reporter, 0);
    Items += Input;
  }
  State.SetItemsProcessed(Items);
  State.counters["output_faces"] = static_cast<double>(Csg->Evaluator().TriangularFaces.size() +
                                                       Csg->Evaluator().QuadrangularFaces.size());
}
BENCHMARK(NestedTree)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A field as cheap as a blob of one component.
class SphereField : public PFiniteImplicitSolid {
public:
  class Interface_ : public PFiniteImplicitSolid::PInterface {
  public:
    // The file's Info(): the base's own Info() would read the base before it is made.
    explicit Interface_(SphereField &AOwner)
        : PFiniteImplicitSolid::PInterface(::Info()), FOwner(AOwner) {}
    SphereField *Owner() const override { return &FOwner; }

  private:
    SphereField &FOwner;
  };

  SphereField() : FInterface(*this) { SetName("Field"); }
  std::uint32_t Identifier() const override { return idBlob; }
  Interface_ &Interface() override { return FInterface; }
  PModel *Clone() const override { return nullptr; }
  void Draw(const PRenderInfo &, const PObject *, int &) const override {}
  void GetUntransformedBoundingBox(PBoundingBox &Box, int) const override {
    Box.SetBounds(Vector3D(-1, -1, -1), Vector3D(1, 1, 1));
  }
  float Eval(float x, float y, float z) override { return 1.0f - (x * x + y * y + z * z); }

private:
  Interface_ FInterface;
};

void Polygonize(benchmark::State &State) {
  const float Resolution = 100.0f / static_cast<float>(State.range(0));
  SphereField Field;
  PPolygonizer Polygonizer;
  PProgressReporter Reporter;
  std::int64_t Cells = 0;
  double Seconds = 0.0;
  for (auto _ : State) {
    const double Start = CpuSeconds();
    Polygonizer.Polygonize(Reporter, &Field, 0, 0.5f, Resolution);
    Seconds += CpuSeconds() - Start;
    Cells += static_cast<std::int64_t>(Polygonizer.CellsX()) * Polygonizer.CellsY() *
             Polygonizer.CellsZ();
  }
  State.SetItemsProcessed(Cells);
  State.counters["triangles"] = static_cast<double>(Polygonizer.TrianglesCount());
  RVLBench::ReportTarget(State, "M cells/s", static_cast<double>(Cells) / Seconds / 1e6, 30.0,
                         RVLBench::TTargetSense::AtLeast);
}
BENCHMARK(Polygonize)
    ->Arg(10)
    ->Arg(25)
    ->Arg(40)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

} // namespace
