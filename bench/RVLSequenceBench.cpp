// The value of a float sequence at a frame, for 10 and for 10 000 keys, both frame after frame, as
// playback and the curve display read it, and at scattered frames, where no earlier question
// helps. Target: a value of the large sequence costs at most 1.1 times one of the small sequence
// in both orders. The ratio benchmarks time both sizes side by side over the same questions and
// report the costs and their ratio (figure "x 10 keys").
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

constexpr int SmallKeyCount = 10;
constexpr int LargeKeyCount = 10000;

// Keys at irregular distances, cycling through the three interpolation kinds.
std::unique_ptr<RVL::PFloatSequence> MakeSequence(int keyCount, int &lastFrame) {
  auto sequence = std::make_unique<RVL::PFloatSequence>();
  const RVL::PFloatKey::Interpolation_Kind kinds[] = {
      RVL::PFloatKey::ikLinear, RVL::PFloatKey::ikCatmullRom, RVL::PFloatKey::ikClamp};
  int frame = 0;
  for (int i = 0; i < keyCount; ++i) {
    auto *key = new RVL::PFloatKey();
    key->SetValue((i * 37) % 101);
    key->SetInterpolationKind(kinds[i % 3]);
    sequence->InsertKey(key, frame);
    lastFrame = frame;
    frame += 5 + (i * 7) % 11;
  }
  return sequence;
}

// Enough scattered questions that no predictor learns their order.
constexpr std::size_t ScatteredCount = 1 << 16;

// `count` frames: 0 .. lastFrame in order, over and over, or drawn from a fixed pseudo-random
// sequence over that whole range.
std::vector<int> Frames(int lastFrame, std::size_t count, bool scattered) {
  const auto range = static_cast<unsigned int>(lastFrame) + 1;
  std::vector<int> frames(count);
  unsigned int seed = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    frames[i] = static_cast<int>((scattered ? seed >> 8 : static_cast<unsigned int>(i)) % range);
  }
  return frames;
}

// One sequence size and one access pattern.
void FloatSequenceValue(benchmark::State &state, bool scattered) {
  int lastFrame = 0;
  const auto sequence = MakeSequence(static_cast<int>(state.range(0)), lastFrame);
  const std::vector<int> frames = Frames(
      lastFrame, scattered ? ScatteredCount : static_cast<std::size_t>(lastFrame) + 1, scattered);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sequence->GetValue(frames[next]));
    if (++next == frames.size())
      next = 0;
  }
}

void BM_FloatSequenceValueFrameAfterFrame(benchmark::State &state) {
  FloatSequenceValue(state, false);
}
BENCHMARK(BM_FloatSequenceValueFrameAfterFrame)->Arg(SmallKeyCount)->Arg(LargeKeyCount);

void BM_FloatSequenceValueScattered(benchmark::State &state) { FloatSequenceValue(state, true); }
BENCHMARK(BM_FloatSequenceValueScattered)->Arg(SmallKeyCount)->Arg(LargeKeyCount);

// A parameter set at a key's frame, then read at a scattered frame: the value of the edited key
// reaches the copy the curve is read from without a rebuild.
void BM_FloatSequenceValueAfterSetKey(benchmark::State &state) {
  int lastFrame = 0;
  const auto sequence = MakeSequence(static_cast<int>(state.range(0)), lastFrame);
  std::vector<int> keyFrames;
  sequence->GetKeys(keyFrames);
  const std::vector<int> frames = Frames(lastFrame, ScatteredCount, true);
  std::size_t next = 0;
  for (auto _ : state) {
    sequence->SetKey(static_cast<double>(next % 97), keyFrames[next % keyFrames.size()]);
    benchmark::DoNotOptimize(sequence->GetValue(frames[next]));
    if (++next == frames.size())
      next = 0;
  }
}
BENCHMARK(BM_FloatSequenceValueAfterSetKey)->Arg(SmallKeyCount)->Arg(LargeKeyCount);

// Both sizes in turn, each over all frames of its pattern; counters: nanoseconds per value of
// each size and the large one's cost over the small one's.
void FloatSequenceRatio(benchmark::State &state, bool scattered) {
  int smallLast = 0;
  int largeLast = 0;
  const auto small = MakeSequence(SmallKeyCount, smallLast);
  const auto large = MakeSequence(LargeKeyCount, largeLast);
  // The same number of questions of each size.
  const std::size_t count = scattered ? ScatteredCount : static_cast<std::size_t>(largeLast) + 1;
  const std::vector<int> smallFrames = Frames(smallLast, count, scattered);
  const std::vector<int> largeFrames = Frames(largeLast, count, scattered);

  using Clock = std::chrono::steady_clock;
  Clock::duration smallTime{};
  Clock::duration largeTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int frame : smallFrames)
      benchmark::DoNotOptimize(small->GetValue(frame));
    const auto middle = Clock::now();
    for (int frame : largeFrames)
      benchmark::DoNotOptimize(large->GetValue(frame));
    const auto end = Clock::now();
    smallTime += middle - start;
    largeTime += end - middle;
  }
  const double values = static_cast<double>(state.iterations()) * static_cast<double>(count);
  const double smallNs = std::chrono::duration<double, std::nano>(smallTime).count() / values;
  const double largeNs = std::chrono::duration<double, std::nano>(largeTime).count() / values;
  state.counters["ns_10"] = smallNs;
  state.counters["ns_10000"] = largeNs;
  state.counters["ratio"] = largeNs / smallNs;
  RVLBench::ReportTarget(state, "x 10 keys", largeNs / smallNs, 1.1);
}

void BM_FloatSequenceRatioFrameAfterFrame(benchmark::State &state) {
  FloatSequenceRatio(state, false);
}
BENCHMARK(BM_FloatSequenceRatioFrameAfterFrame);

void BM_FloatSequenceRatioScattered(benchmark::State &state) { FloatSequenceRatio(state, true); }
BENCHMARK(BM_FloatSequenceRatioScattered);

} // namespace
