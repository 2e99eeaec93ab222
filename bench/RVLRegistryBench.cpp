// Saving 500 values into the settings store, one write of the file each against one batch for
// all of them, and reading them back. Real time: the writes wait for the disk.
#include "Tavrel3D_Options/RVLRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const int SavedValueCount = 500;

// A store of its own in a fresh folder under /tmp, left behind for the next run's inspection.
void UseBenchStoreFolder() {
  static const std::string Folder = [] {
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "tavrel-registry-bench-XXXXXX").string();
    const char *Made = mkdtemp(Pattern.data());
    return std::string(Made != nullptr ? Made : "/tmp");
  }();
  setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
}

void SaveValues(int Round) {
  const RVL::TRVLRegistry Registry;
  for (int Index = 0; Index < SavedValueCount; ++Index) {
    if (Index % 50 == 0)
      Registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Bench\\Group " + std::to_string(Index / 50));
    Registry.WriteInt("Value " + std::to_string(Index), Round + Index);
  }
}

void BM_SaveValuesOneWriteEach(benchmark::State &State) {
  UseBenchStoreFolder();
  int Round = 0;
  for (auto _ : State)
    SaveValues(++Round);
  State.SetItemsProcessed(State.iterations() * SavedValueCount);
}
BENCHMARK(BM_SaveValuesOneWriteEach)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveValuesInOneBatch(benchmark::State &State) {
  UseBenchStoreFolder();
  int Round = 0;
  for (auto _ : State) {
    RVL::TRVLSettingsStore::TWriteBatch Batch;
    SaveValues(++Round);
    if (!Batch.End())
      State.SkipWithError("the batch was not written");
  }
  State.SetItemsProcessed(State.iterations() * SavedValueCount);
}
BENCHMARK(BM_SaveValuesInOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadValues(benchmark::State &State) {
  UseBenchStoreFolder();
  {
    RVL::TRVLSettingsStore::TWriteBatch Batch;
    SaveValues(1);
  }
  const RVL::TRVLRegistry Registry;
  for (auto _ : State) {
    long Sum = 0;
    for (int Index = 0; Index < SavedValueCount; ++Index) {
      if (Index % 50 == 0)
        Registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Bench\\Group " + std::to_string(Index / 50));
      Sum += Registry.ReadInt("Value " + std::to_string(Index), 0);
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * SavedValueCount);
}
BENCHMARK(BM_ReadValues)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
