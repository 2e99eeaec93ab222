// Saving, loading and exporting a large scene against plain buffered stream writes and reads of
// the same number of bytes. The scene holds 10 000 lights and 10 000 cameras, each with three
// animated parameters of four keys. Each whole-scene benchmark reports its time as a multiple of
// the plain one (counter "x_plain"): saving and loading should stay within 1.25 times the plain
// time, exporting within 1.5 times.
#include "fuzz/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LightAndCameraCount = 10000;
// The plain baselines move the bytes in pieces of the size of a scene file's typical field.
constexpr std::size_t Piece = 4;

RVL::PSession &BenchSession() {
  static std::unique_ptr<RVL::PSession> Session = [] {
    RVL::Support::RegisterKernelFactories();
    auto Created = std::make_unique<RVL::PSession>();
    RVL::Support::AddAnimatedLightsAndCameras(*Created->Scene(), LightAndCameraCount);
    return Created;
  }();
  return *Session;
}

const std::string &SavedScene() {
  static const std::string Bytes = [] {
    std::ostringstream Out(std::ios::binary);
    RVL::SaveSceneFile(Out, BenchSession(), RVL::PSceneFileWriteOptions());
    return Out.str();
  }();
  return Bytes;
}

const std::string &ExportedScene() {
  static const std::string Text = [] {
    RVL::PPovStream Script;
    BenchSession().Scene()->ExportPov(Script);
    return Script.Text();
  }();
  return Text;
}

void PlainWrite(const std::string &Bytes) {
  std::ostringstream Out(std::ios::binary);
  const char *Data = Bytes.data();
  std::size_t At = 0;
  for (; At + Piece <= Bytes.size(); At += Piece)
    Out.write(Data + At, Piece);
  Out.write(Data + At, static_cast<std::streamsize>(Bytes.size() - At));
  benchmark::DoNotOptimize(Out);
}

void PlainRead(const std::string &Bytes) {
  std::istringstream In(Bytes, std::ios::binary);
  char Word[Piece];
  std::uint32_t Sum = 0;
  while (In.read(Word, Piece)) {
    std::uint32_t Value;
    std::memcpy(&Value, Word, Piece);
    Sum += Value;
  }
  benchmark::DoNotOptimize(Sum);
}

double SecondsOf(const std::function<void()> &Action) {
  const Clock::time_point Start = Clock::now();
  Action();
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

double Median(std::vector<double> Values) {
  const std::size_t Middle = Values.size() / 2;
  std::nth_element(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(Middle),
                   Values.end());
  return Values[Middle];
}

// Runs Action as the benchmark's body and reports its time against the plain baseline's
// (counter "x_plain"), the baseline run as many times after it. The counter divides the median
// times of the two, so that a run slowed by another process's burst on a shared machine does not
// decide it. The runs of each are kept together: a run of the baseline straight after a run of
// Action would meet the heap as Action left it, and the other way round. What Action returns is
// destroyed outside the timing: the benchmarks time making things, not tearing them down.
void RunAgainstPlain(benchmark::State &State, const std::function<std::shared_ptr<void>()> &Action,
                     const std::function<void()> &Plain, std::size_t Bytes) {
  std::vector<double> Made;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    std::shared_ptr<void> Result = Action();
    Made.push_back(std::chrono::duration<double>(Clock::now() - Start).count());
    State.PauseTiming();
    Result.reset();
    State.ResumeTiming();
  }
  std::vector<double> Plains;
  while (Plains.size() < Made.size() || Plains.size() < 5)
    Plains.push_back(SecondsOf(Plain));
  State.counters["x_plain"] = Median(Made) / Median(Plains);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes));
}

void BM_SceneSave(benchmark::State &State) {
  const RVL::PSession &Session = BenchSession();
  const std::string &Bytes = SavedScene();
  RunAgainstPlain(
      State,
      [&] {
        auto Out = std::make_shared<std::ostringstream>(std::ios::binary);
        RVL::SaveSceneFile(*Out, Session, RVL::PSceneFileWriteOptions());
        return Out;
      },
      [&] { PlainWrite(Bytes); }, Bytes.size());
}
BENCHMARK(BM_SceneSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScenePlainWrite(benchmark::State &State) {
  const std::string &Bytes = SavedScene();
  for (auto _ : State)
    PlainWrite(Bytes);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
}
BENCHMARK(BM_ScenePlainWrite)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State &State) {
  const std::string &Bytes = SavedScene();
  RunAgainstPlain(
      State,
      [&] {
        std::istringstream In(Bytes, std::ios::binary);
        RVL::PSceneFileRefusal Refusal;
        std::unique_ptr<RVL::PSession> Loaded =
            RVL::OpenSceneFile(In, "bench.rvl", RVL::PSceneFileReadOptions(), Refusal);
        if (Loaded == nullptr)
          State.SkipWithError(("the saved scene is refused: " + Refusal.Text).c_str());
        return std::shared_ptr<RVL::PSession>(std::move(Loaded));
      },
      [&] { PlainRead(Bytes); }, Bytes.size());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScenePlainRead(benchmark::State &State) {
  const std::string &Bytes = SavedScene();
  for (auto _ : State)
    PlainRead(Bytes);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
}
BENCHMARK(BM_ScenePlainRead)->Unit(benchmark::kMillisecond);

void BM_SceneExportPov(benchmark::State &State) {
  const RVL::PScene &Scene = *BenchSession().Scene();
  const std::string &Text = ExportedScene();
  RunAgainstPlain(
      State,
      [&] {
        auto Script = std::make_shared<RVL::PPovStream>();
        Scene.ExportPov(*Script);
        return Script;
      },
      [&] { PlainWrite(Text); }, Text.size());
}
BENCHMARK(BM_SceneExportPov)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScenePlainWriteOfScript(benchmark::State &State) {
  const std::string &Text = ExportedScene();
  for (auto _ : State)
    PlainWrite(Text);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(BM_ScenePlainWriteOfScript)->Unit(benchmark::kMillisecond);

} // namespace
