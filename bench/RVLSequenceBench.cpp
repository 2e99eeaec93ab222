// The value of a float sequence at a frame, for 10 and for 10 000 keys. Frame after frame, as
// playback and the curve display read it, the large sequence should cost no more than three times
// the small one. Scattered frames show the cost of the search itself, which grows with the
// logarithm of the number of keys and the cache misses of a larger table: some ten times from 10 to
// 10 000 keys, where a walk along the keys would cost a thousand times.
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {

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

void BM_FloatSequenceValueFrameAfterFrame(benchmark::State &state) {
  int lastFrame = 0;
  const auto sequence = MakeSequence(static_cast<int>(state.range(0)), lastFrame);
  int frame = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sequence->GetValue(frame));
    if (++frame > lastFrame)
      frame = 0;
  }
}
BENCHMARK(BM_FloatSequenceValueFrameAfterFrame)->Arg(10)->Arg(10000);

void BM_FloatSequenceValueScattered(benchmark::State &state) {
  int lastFrame = 0;
  const auto sequence = MakeSequence(static_cast<int>(state.range(0)), lastFrame);
  std::vector<int> frames(4096);
  unsigned int seed = 12345;
  for (int &frame : frames) {
    seed = seed * 1664525u + 1013904223u;
    frame = static_cast<int>((seed >> 8) % static_cast<unsigned int>(lastFrame + 1));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sequence->GetValue(frames[next]));
    next = (next + 1) % frames.size();
  }
}
BENCHMARK(BM_FloatSequenceValueScattered)->Arg(10)->Arg(10000);

} // namespace
