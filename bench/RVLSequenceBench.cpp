// The value of a float sequence at a frame, for 10 and for 10 000 keys. The lookup of the keys
// around the frame is logarithmic, so the large sequence should cost no more than three times the
// small one.
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Keys 10 frames apart, cycling through the three interpolation kinds.
std::unique_ptr<RVL::PFloatSequence> MakeSequence(int keyCount) {
  auto sequence = std::make_unique<RVL::PFloatSequence>();
  const RVL::PFloatKey::Interpolation_Kind kinds[] = {
      RVL::PFloatKey::ikLinear, RVL::PFloatKey::ikCatmullRom, RVL::PFloatKey::ikClamp};
  for (int i = 0; i < keyCount; ++i) {
    auto *key = new RVL::PFloatKey();
    key->SetValue((i * 37) % 101);
    key->SetInterpolationKind(kinds[i % 3]);
    sequence->InsertKey(key, i * 10);
  }
  return sequence;
}

void BM_FloatSequenceValue(benchmark::State &state) {
  const int keyCount = static_cast<int>(state.range(0));
  const std::unique_ptr<RVL::PFloatSequence> sequence = MakeSequence(keyCount);
  const int lastFrame = (keyCount - 1) * 10;
  // Frames spread over the whole curve, most of them between keys.
  int frame = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sequence->GetValue(frame));
    frame += 7919;
    if (frame > lastFrame)
      frame -= lastFrame;
  }
}
BENCHMARK(BM_FloatSequenceValue)->Arg(10)->Arg(10000);

} // namespace
