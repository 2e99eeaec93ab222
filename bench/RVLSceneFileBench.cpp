// Saving, loading and exporting a large scene against plain buffered stream writes and reads of
// the same number of bytes. The scene holds 10 000 lights and 10 000 cameras, each with three
// animated parameters of four keys. Each whole-scene benchmark reports the median of its times
// as a multiple of the median of the plain one's, both timed in each run (counter
// "x_plain", and the figure against its target): saving and loading should stay within 1.25
// times the plain time, exporting within 1.5 times.
//
// Saving to a string stream also times the string's growth to twice the file's size, and whether
// the allocator keeps the freed string for the next run or gives it back to the system and takes
// fresh pages again depends on how much else was freed beside it: a few megabytes of the save's
// own bookkeeping are enough to tip it. BM_SceneSaveToMemory therefore also times both writes into
// one block of memory kept from run to run, as a file's pages are.
//
// BM_SceneSaveToDisk saves to a file on disk as File > Save and Save As do (the file replaced
// safely and synced to the disk), against the same bytes written in blocks of a megabyte and
// synced as `dd bs=1M conv=fsync` writes them, to a new file for Save As and over the last one
// for Save, in turn in each run: the scenes of 20,000 and
// 100,000 textured spheres a script's #while makes, imported, and the animated lights and cameras
// above. It should stay within 1.25 times the plain write.
#include "bench/RVLBenchTarget.h"
#include "bench/RVLSpheresScript.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LightAndCameraCount = 10000;
// The plain baselines move the bytes in pieces of the size of a scene file's typical field.
constexpr std::size_t Piece = 4;
constexpr double SaveTarget = 1.25;
constexpr double LoadTarget = 1.25;
constexpr double ExportTarget = 1.5;
// Each ratio is the median of this many runs of both sides, half of them with either first.
constexpr int RatioRuns = 8;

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

double SecondsSince(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

// Runs Action as the benchmark's body and the plain baseline beside it in each iteration, so that
// both meet the same load of the machine, and reports the median of Action's times against the
// median of the baseline's as the figure against Target. Which of the two runs first alternates:
// each then meets the heap as the other left it equally often (a string stream's growth costs
// more or less with what the allocator kept of the last run). What Action returns is destroyed
// outside the timing: the benchmarks time making things, not tearing them down.
void RunAgainstPlain(benchmark::State &State, const std::function<std::shared_ptr<void>()> &Action,
                     const std::function<void()> &Plain, std::size_t Bytes, const char *What,
                     double Target) {
  std::vector<double> Made, Baseline;
  auto TimePlain = [&] {
    const Clock::time_point Start = Clock::now();
    Plain();
    Baseline.push_back(SecondsSince(Start));
  };
  for (auto _ : State) {
    const bool PlainFirst = Made.size() % 2 == 1;
    if (PlainFirst) {
      State.PauseTiming();
      TimePlain();
      State.ResumeTiming();
    }
    const Clock::time_point Start = Clock::now();
    std::shared_ptr<void> Result = Action();
    Made.push_back(SecondsSince(Start));
    State.PauseTiming();
    Result.reset();
    if (!PlainFirst)
      TimePlain();
    State.ResumeTiming();
  }
  if (Made.empty())
    return;
  const double Ratio = RVLBench::Median(Made) / RVLBench::Median(Baseline);
  State.counters["x_plain"] = Ratio;
  RVLBench::ReportTarget(State, What, Ratio, Target);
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
      [&] { PlainWrite(Bytes); }, Bytes.size(), "x plain write", SaveTarget);
}
BENCHMARK(BM_SceneSave)->Unit(benchmark::kMillisecond)->Iterations(RatioRuns);

// A stream buffer over a block of memory of a fixed size, kept from run to run: writing into it
// costs the copy alone. It seeks as the scene writer's patches of chunk sizes need.
class PFixedMemoryBuffer : public std::streambuf {
public:
  explicit PFixedMemoryBuffer(std::size_t Size) : FData(Size, '\0') { Rewind(); }
  void Rewind() { setp(FData.data(), FData.data() + FData.size()); }
  std::size_t Written() const { return static_cast<std::size_t>(pptr() - pbase()); }

protected:
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Direction,
                   std::ios_base::openmode Which) override {
    off_type Base = 0;
    if (Direction == std::ios_base::cur)
      Base = static_cast<off_type>(Written());
    else if (Direction == std::ios_base::end)
      Base = static_cast<off_type>(FData.size());
    return seekpos(pos_type(Base + Offset), Which);
  }
  pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override {
    const off_type At = static_cast<off_type>(Position);
    if ((Which & std::ios_base::out) == 0 || At < 0 || At > static_cast<off_type>(FData.size()))
      return pos_type(off_type(-1));
    Rewind();
    // pbump takes an int: a file beyond its range is moved in steps.
    for (off_type Left = At; Left > 0;) {
      const int Step = Left > (1 << 30) ? (1 << 30) : static_cast<int>(Left);
      pbump(Step);
      Left -= Step;
    }
    return Position;
  }

private:
  std::vector<char> FData;
};

// The bytes in pieces, as PlainWrite, into Buffer.
void PlainWriteTo(PFixedMemoryBuffer &Buffer, const std::string &Bytes) {
  Buffer.Rewind();
  std::ostream Out(&Buffer);
  const char *Data = Bytes.data();
  std::size_t At = 0;
  for (; At + Piece <= Bytes.size(); At += Piece)
    Out.write(Data + At, Piece);
  Out.write(Data + At, static_cast<std::streamsize>(Bytes.size() - At));
  benchmark::DoNotOptimize(Out);
}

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
      [&] { PlainRead(Bytes); }, Bytes.size(), "x plain read", LoadTarget);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->Iterations(RatioRuns);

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
      [&] { PlainWrite(Text); }, Text.size(), "x plain write", ExportTarget);
}
BENCHMARK(BM_SceneExportPov)->Unit(benchmark::kMillisecond)->Iterations(RatioRuns);

void BM_ScenePlainWriteOfScript(benchmark::State &State) {
  const std::string &Text = ExportedScene();
  for (auto _ : State)
    PlainWrite(Text);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(BM_ScenePlainWriteOfScript)->Unit(benchmark::kMillisecond);

// After the others in memory, so that its blocks of memory are not in the heap they meet.
void BM_SceneSaveToMemory(benchmark::State &State) {
  const RVL::PSession &Session = BenchSession();
  const std::string &Bytes = SavedScene();
  // Both blocks are made and touched once, before any timing, as a file's cached pages would
  // be, and kept: freeing them would change the heap that later benchmarks meet.
  static PFixedMemoryBuffer &Saved = *new PFixedMemoryBuffer(Bytes.size());
  static PFixedMemoryBuffer &Plain = *new PFixedMemoryBuffer(Bytes.size());
  PlainWriteTo(Saved, Bytes);
  PlainWriteTo(Plain, Bytes);
  RunAgainstPlain(
      State,
      [&] {
        Saved.Rewind();
        std::ostream Out(&Saved);
        RVL::SaveSceneFile(Out, Session, RVL::PSceneFileWriteOptions());
        if (Saved.Written() != Bytes.size())
          State.SkipWithError("the save wrote other bytes");
        return std::shared_ptr<void>();
      },
      [&] { PlainWriteTo(Plain, Bytes); }, Bytes.size(), "x plain write", SaveTarget);
}
BENCHMARK(BM_SceneSaveToMemory)->Unit(benchmark::kMillisecond)->Iterations(RatioRuns);

// ---- Saves to disk

constexpr double DiskSaveTarget = 1.25;
// The plain write's block, as dd's bs=1M.
constexpr std::size_t DiskBlock = 1 << 20;

// A folder on disk for the files of the saves, made once and removed with its files at exit.
const std::string &DiskFolder() {
  // Never destroyed: the removal at exit runs after the destructors of statics made later.
  static const std::string &Name = *new std::string([] {
    char Made[] = "/tmp/RVLSceneFileBenchXXXXXX";
    if (::mkdtemp(Made) == nullptr)
      return std::string("/nonexistent");
    std::atexit([] {
      std::error_code Ignored;
      std::filesystem::remove_all(DiskFolder(), Ignored);
    });
    return std::string(Made);
  }());
  return Name;
}

// The scene of Spheres textured spheres imported from the script, made once; for 0, the animated
// lights and cameras. Null, with the reason in Failure, when the import fails.
const RVL::PSession *SavedSession(int Spheres, std::string &Failure) {
  static std::map<int, std::unique_ptr<RVL::PSession>> Made;
  if (Spheres == 0)
    return &BenchSession();
  RVL::Support::RegisterKernelFactories();
  std::unique_ptr<RVL::PSession> &Session = Made[Spheres];
  if (Session != nullptr)
    return Session.get();
  const std::string Script = DiskFolder() + "/import.pov";
  std::ofstream(Script, std::ios::binary) << RVL::Bench::TexturedSpheresScript(Spheres);
  auto Imported = std::make_unique<RVL::PSession>();
  RVL::TRVLImporterOptions Options;
  RVL::PPovParser Parser(&Options);
  bool Failed = false;
  Parser.OnError = [&](int Line, const char *Message, const char *) {
    Failure = "the import failed at line " + std::to_string(Line) + ": " + Message;
    Failed = true;
  };
  Parser.Parse(Imported->Scene(), Script.c_str(), nullptr);
  ::unlink(Script.c_str());
  if (Failed)
    return nullptr;
  Session = std::move(Imported);
  return Session.get();
}

// Writes Bytes to File as dd bs=1M conv=fsync does: truncated, in blocks, synced, closed.
bool PlainDiskWrite(const std::string &File, const std::string &Bytes) {
  const int Descriptor = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (Descriptor < 0)
    return false;
  bool Written = true;
  for (std::size_t At = 0; Written && At < Bytes.size();) {
    const ssize_t Count =
        ::write(Descriptor, Bytes.data() + At, std::min(DiskBlock, Bytes.size() - At));
    if (Count > 0)
      At += static_cast<std::size_t>(Count);
    else if (Count < 0 && errno != EINTR)
      Written = false;
  }
  Written = ::fsync(Descriptor) == 0 && Written;
  return ::close(Descriptor) == 0 && Written;
}

std::string FileBytes(const std::string &File) {
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The arguments: the spheres (0: the lights and cameras), and 1 for Save As (a new file each
// time) or 0 for Save (the file of the last run replaced).
void BM_SceneSaveToDisk(benchmark::State &State) {
  const int Spheres = static_cast<int>(State.range(0));
  const bool SaveAs = State.range(1) != 0;
  State.SetLabel(SaveAs ? "Save As" : "Save");
  std::string Failure;
  const RVL::PSession *Session = SavedSession(Spheres, Failure);
  if (Session == nullptr) {
    State.SkipWithError(Failure.c_str());
    return;
  }
  const std::string Saved = DiskFolder() + "/scene.rvl";
  const std::string Plain = DiskFolder() + "/plain.bin";
  // The window's save follows its progress, which it asks of the save as it writes: the
  // benchmark saves the same way.
  RVL::PSceneFileWriteOptions Options;
  Options.OnProgress = [](RVL::PProgressReporter &) {};
  auto Save = [&] {
    RVL::PSceneFileRefusal Refusal;
    if (!RVL::SaveSceneFile(Saved, *Session, Options, Refusal))
      Failure = Refusal.Text;
  };
  // A first save gives the bytes the plain write writes, and a file for Save to replace.
  ::unlink(Saved.c_str());
  Save();
  const std::string Bytes = FileBytes(Saved);
  std::vector<double> Saves, Plains, Ratios;
  for (auto _ : State) {
    State.PauseTiming();
    if (SaveAs)
      ::unlink(Saved.c_str());
    const bool PlainFirst = Saves.size() % 2 == 1;
    double PlainSeconds = 0;
    auto TimePlain = [&] {
      // The plain write meets its file as the save meets its own: Save As writes a new file,
      // Save one over the bytes it wrote the last time (which dd cuts to nothing first).
      if (SaveAs)
        ::unlink(Plain.c_str());
      const Clock::time_point Start = Clock::now();
      if (!PlainDiskWrite(Plain, Bytes))
        Failure = "the plain write failed";
      PlainSeconds = SecondsSince(Start);
    };
    if (PlainFirst)
      TimePlain();
    State.ResumeTiming();
    const Clock::time_point Start = Clock::now();
    Save();
    Saves.push_back(SecondsSince(Start));
    State.PauseTiming();
    // The file the save replaced gives its blocks back after the save: not while the plain
    // write is timed.
    RVL::PFileReplacement::AwaitReplacedFilesClosed();
    if (!PlainFirst)
      TimePlain();
    Plains.push_back(PlainSeconds);
    Ratios.push_back(Saves.back() / PlainSeconds);
    State.ResumeTiming();
  }
  ::unlink(Saved.c_str());
  ::unlink(Plain.c_str());
  if (!Failure.empty()) {
    State.SkipWithError(Failure.c_str());
    return;
  }
  if (Saves.empty())
    return;
  const double Ratio = RVLBench::Median(Saves) / RVLBench::Median(Plains);
  State.counters["MB"] = static_cast<double>(Bytes.size()) / 1e6;
  State.counters["ms_save"] = RVLBench::Median(Saves) * 1000;
  State.counters["ms_dd"] = RVLBench::Median(Plains) * 1000;
  State.counters["x_dd_min"] = *std::min_element(Ratios.begin(), Ratios.end());
  State.counters["x_dd_max"] = *std::max_element(Ratios.begin(), Ratios.end());
  double Load[1] = {0.0};
  if (getloadavg(Load, 1) == 1)
    State.counters["load_1min"] = Load[0];
  RVLBench::ReportTarget(State, "x dd conv=fsync", Ratio, DiskSaveTarget);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
}
BENCHMARK(BM_SceneSaveToDisk)
    ->ArgNames({"spheres", "save_as"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RatioRuns);

} // namespace
