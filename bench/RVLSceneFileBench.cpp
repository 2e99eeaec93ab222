// Saving, loading and exporting a large scene against plain buffered stream writes and reads of
// the same number of bytes. The scene holds 10 000 lights and 10 000 cameras, each with three
// animated parameters of four keys. Each whole-scene benchmark reports its time as a multiple of
// the plain one (counter "x_plain"); it should stay within three times the plain time.
#include "fuzz/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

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

// Mean seconds of one run of Action over Runs runs.
double MeanSeconds(const std::function<void()> &Action, int Runs) {
  const Clock::time_point Start = Clock::now();
  for (int i = 0; i < Runs; ++i)
    Action();
  return std::chrono::duration<double>(Clock::now() - Start).count() / Runs;
}

// Runs Action as the benchmark's body and reports its mean time against the plain baseline's.
// What Action returns is destroyed outside the timing: the benchmarks time making things, not
// tearing them down.
void RunAgainstPlain(benchmark::State &State, const std::function<std::shared_ptr<void>()> &Action,
                     const std::function<void()> &Plain, std::size_t Bytes) {
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    std::shared_ptr<void> Made = Action();
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
    State.PauseTiming();
    Made.reset();
    State.ResumeTiming();
  }
  const int Runs = static_cast<int>(State.iterations());
  State.counters["x_plain"] = (Seconds / Runs) / MeanSeconds(Plain, Runs < 5 ? 5 : Runs);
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
BENCHMARK(BM_SceneSave)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SceneExportPov)->Unit(benchmark::kMillisecond);

void BM_ScenePlainWriteOfScript(benchmark::State &State) {
  const std::string &Text = ExportedScene();
  for (auto _ : State)
    PlainWrite(Text);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(BM_ScenePlainWriteOfScript)->Unit(benchmark::kMillisecond);

} // namespace
