// Imports timed as a user pays for them: the first import in a fresh process, against the parse
// time that Debian's povray 3.7 reports for the same file in a fresh process of its own. Each
// cold import runs in a child process of this benchmark (the binary run again with
// --import-once), which builds the importer, imports the file from disk and reports the time;
// the warm figure, a second import in this process by an importer that has imported the file
// before, is kept beside it. Every figure is a median of the runs, each ratio measured in the same
// run, and each benchmark reports its figure against its target through RVLBench::ReportTarget.
//
// - BM_ParseRatio: a whole import of a generated script of about a million tokens, background
//   statements whose colours are expressions, against a plain pass that reads the same bytes one
//   character at a time from the same kind of stream (warm, in this process): at most 10x.
// - BM_WhileMacroRatio: a 200,000-pass #while whose body calls a macro (one argument by value,
//   one by reference), writes an array element and builds a string with concat: at most 1x
//   povray.
// - BM_TexturedSpheresRatio: 5,000, 20,000 and 40,000 spheres from a #while, each with an inline
//   texture of a pigment, a finish and transformations: at most 1x povray; and
//   BM_PlainSpheresRatio: 20,000 spheres from a #while without a texture: at most 1x povray.
// - BM_TexturedSpheresGrowth: the time per sphere at 40,000 over the time per sphere at 5,000
//   (the import stays linear): at most 1.1.
// - BM_TexturedSphereMemory: the bytes a textured sphere adds to the peak memory of the process
//   (40,000 spheres against 5,000), ours over povray's: at most 2.
// - BM_OpticalsRatio: 5,000, 10,000 and 20,000 declarations, half normals and half densities with
//   warps, turbulence, wave modifiers, lists and maps: at most 1x povray; us_per_declaration stays
//   flat.
// - BM_IncludedFilesRatio: the renderer's colour, texture, metal and wood files read through a
//   search path; BM_TwentyThousandObjectsRatio: the same followed by about 20,000 objects of every
//   builder kind wearing their textures and materials: each at most 1x povray.
// - BM_SceneCorpusRatio: a corpus of 120 scenes of our own making, each using one group of the
//   renderer's include files, macros, #while loops, arrays and strings: the median of the
//   scenes' ratios at most 1x povray (the worst, reported beside it, at most 1.5).
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

using RVLBench::ReportTarget;

const char *const ImportOnceOption = "--import-once";
const char *const PeakOfOption = "--peak-of";

// ---- Processes

// What a child process printed (its standard output and error together) and how it ended.
struct PChildRun {
  bool Succeeded = false;
  std::string Output;
  long PeakKiB = 0; // the child's peak resident memory, see RunChild
};

// Runs the command in Arguments to its end. Unless WithPeak, PeakKiB is what the system reports,
// which is no measure: a child started from this process counts this process's own peak as its
// start. With WithPeak the command runs under this benchmark started again as a small process
// (--peak-of), whose child's peak is the command's own.
PChildRun RunChild(const std::vector<std::string> &Arguments, bool WithPeak = false) {
  if (WithPeak) {
    std::vector<std::string> Measured = {"/proc/self/exe", PeakOfOption};
    Measured.insert(Measured.end(), Arguments.begin(), Arguments.end());
    PChildRun Run = RunChild(Measured);
    const std::string::size_type At = Run.Output.rfind("\npeak kib ");
    Run.PeakKiB = At != std::string::npos ? std::strtol(&Run.Output[At + 10], nullptr, 10) : 0;
    return Run;
  }
  PChildRun Run;
  int Pipe[2];
  if (::pipe2(Pipe, O_CLOEXEC) != 0)
    return Run;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 2);
  std::vector<char *> Argv;
  for (const std::string &Argument : Arguments)
    Argv.push_back(const_cast<char *>(Argument.c_str()));
  Argv.push_back(nullptr);
  pid_t Child = 0;
  const int Spawned = ::posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  ::close(Pipe[1]);
  if (Spawned != 0) {
    ::close(Pipe[0]);
    return Run;
  }
  char Block[4096];
  ssize_t Count;
  while ((Count = ::read(Pipe[0], Block, sizeof Block)) != 0)
    if (Count > 0)
      Run.Output.append(Block, static_cast<std::size_t>(Count));
    else if (errno != EINTR)
      break;
  ::close(Pipe[0]);
  int Status = 0;
  struct rusage Usage {};
  while (::wait4(Child, &Status, 0, &Usage) < 0)
    if (errno != EINTR)
      return Run;
  Run.Succeeded = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
  Run.PeakKiB = Usage.ru_maxrss;
  return Run;
}

// The parse time in milliseconds that povray 3.7 reports for the scene in File, run in a fresh
// process with the search paths given, and the processor time it reports beside it; negative
// when povray cannot be run or fails.
double PovRayParseMs(const std::string &File, const std::vector<std::string> &SearchPaths,
                     long *PeakKiB = nullptr, double *CpuMs = nullptr) {
  std::vector<std::string> Arguments = {"povray", "-D", "+W1", "+H1", "+I" + File, "+O/dev/null"};
  for (const std::string &Path : SearchPaths)
    Arguments.push_back("+L" + Path);
  const PChildRun Run = RunChild(Arguments, PeakKiB != nullptr);
  const char *Parse = std::strstr(Run.Output.c_str(), "Parse Time:");
  const char *Open = Parse != nullptr ? std::strchr(Parse, '(') : nullptr;
  if (!Run.Succeeded || Open == nullptr)
    return -1;
  if (PeakKiB != nullptr)
    *PeakKiB = Run.PeakKiB;
  const char *Using = std::strstr(Open, " with ");
  if (CpuMs != nullptr)
    *CpuMs = Using != nullptr ? std::strtod(Using + 6, nullptr) * 1000 : -1;
  return std::strtod(Open + 1, nullptr) * 1000;
}

// Our first import of File in a fresh process (this benchmark run again with --import-once), in
// milliseconds, the processor time it took and the new pages it took (page faults); negative,
// with the child's words on standard error, when it fails.
double FreshImportMs(const std::string &File, const std::vector<std::string> &SearchPaths,
                     long *PeakKiB = nullptr, double *CpuMs = nullptr, long *Faults = nullptr) {
  std::vector<std::string> Arguments = {"/proc/self/exe", ImportOnceOption, File};
  Arguments.insert(Arguments.end(), SearchPaths.begin(), SearchPaths.end());
  const PChildRun Run = RunChild(Arguments, PeakKiB != nullptr);
  const char *Figure = std::strstr(Run.Output.c_str(), "import ms ");
  if (!Run.Succeeded || Figure == nullptr) {
    std::fprintf(stderr, "the import of %s in a fresh process failed:\n%s\n", File.c_str(),
                 Run.Output.c_str());
    return -1;
  }
  if (PeakKiB != nullptr)
    *PeakKiB = Run.PeakKiB;
  const char *Cpu = std::strstr(Figure, " cpu ");
  if (CpuMs != nullptr)
    *CpuMs = Cpu != nullptr ? std::strtod(Cpu + 5, nullptr) : -1;
  const char *Taken = std::strstr(Figure, " faults ");
  if (Faults != nullptr)
    *Faults = Taken != nullptr ? std::strtol(Taken + 8, nullptr, 10) : -1;
  return std::strtod(Figure + std::strlen("import ms "), nullptr);
}

// The importer as the program holds it: options with the search paths and one parser, which
// imports a file from disk into a new scene each time (the kernel's factories registered first,
// as the program does when it starts). A failed import stops the process.
class PImporter {
public:
  explicit PImporter(const std::vector<std::string> &SearchPaths) {
    if (!SearchPaths.empty())
      FOptions.SearchPathsOptions()->AssignSearchPaths(SearchPaths);
    FParser.reset(new RVL::PPovParser(&FOptions));
  }
  // Milliseconds of one import, the scene's teardown not counted; the scene is left alone unless
  // TearDown.
  double ImportMs(const std::string &File, bool TearDown = true) {
    std::unique_ptr<RVL::PScene> Scene(RVL::PFactories::Factories().SceneFactory()->Create());
    FParser->OnError = [File](int Line, const char *Message, const char *In) {
      std::fprintf(stderr, "the import of %s failed at line %d of %s: %s\n", File.c_str(), Line, In,
                   Message);
      std::exit(1);
    };
    const auto Start = std::chrono::steady_clock::now();
    FParser->Parse(Scene.get(), File.c_str(), nullptr);
    const auto End = std::chrono::steady_clock::now();
    if (!TearDown)
      Scene.release();
    return std::chrono::duration<double, std::milli>(End - Start).count();
  }

private:
  RVL::TRVLImporterOptions FOptions;
  std::unique_ptr<RVL::PPovParser> FParser;
};

// The intermediate of RunChild's WithPeak: runs the command given, passes on what it printed, then
// prints its peak memory and ends as it ended.
int PeakOf(int argc, char **argv) {
  const PChildRun Run = RunChild(std::vector<std::string>(argv + 2, argv + argc));
  std::printf("%s\npeak kib %ld\n", Run.Output.c_str(), Run.PeakKiB);
  return Run.Succeeded ? 0 : 1;
}

// The page faults this process has taken so far: each new page of memory or of code costs one.
long PageFaults() {
  struct rusage Usage {};
  ::getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_minflt + Usage.ru_majflt;
}

// The processor time this process has taken so far.
double ProcessCpuMs() {
  timespec Now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) * 1000 + static_cast<double>(Now.tv_nsec) / 1e6;
}

// The child's side of FreshImportMs: the importer made and the file imported once, timed
// together as a user's first import after the program has started. The process ends without
// tearing the scene down, which is not part of the import.
int ImportOnce(int argc, char **argv) {
  RVL::Support::RegisterKernelFactories();
  const std::vector<std::string> SearchPaths(argv + 3, argv + argc);
  const long FaultsAtStart = PageFaults();
  const double CpuStart = ProcessCpuMs();
  const auto Start = std::chrono::steady_clock::now();
  auto *Importer = new PImporter(SearchPaths);
  const double MakeMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  const double ParseMs = Importer->ImportMs(argv[2], false);
  const double CpuMs = ProcessCpuMs() - CpuStart;
  std::printf("import ms %.3f cpu %.3f faults %ld (parse %.3f)\n", MakeMs + ParseMs, CpuMs,
              PageFaults() - FaultsAtStart, ParseMs);
  std::fflush(stdout);
  ::_exit(0);
}

// A folder of files written for one benchmark, removed with it.
class PScratchFolder {
public:
  PScratchFolder() {
    std::string Name = (std::filesystem::temp_directory_path() / "RVLParseBenchXXXXXX").string();
    if (::mkdtemp(Name.data()) != nullptr)
      FName = Name;
  }
  ~PScratchFolder() {
    for (const std::string &File : FFiles)
      ::unlink(File.c_str());
    if (!FName.empty())
      ::rmdir(FName.c_str());
  }
  PScratchFolder(const PScratchFolder &) = delete;
  PScratchFolder &operator=(const PScratchFolder &) = delete;
  bool Made() const { return !FName.empty(); }
  // Writes Text under Name in the folder; answers the full name.
  std::string Write(const std::string &Name, const std::string &Text) {
    FFiles.push_back(FName + "/" + Name);
    std::ofstream(FFiles.back(), std::ios::binary) << Text;
    return FFiles.back();
  }

private:
  std::string FName;
  std::vector<std::string> FFiles;
};

// The three times of one file, medians of the runs of a benchmark.
struct PImportTimes {
  double ColdMs = 0;
  double WarmMs = 0;
  double PovRayMs = 0;
  bool Failed = false;
};

// Each iteration imports File in a fresh process and in this process (after a first import
// here), and has povray parse it. Sets the counters of the three medians and both ratios.
PImportTimes TimeImports(benchmark::State &State, const std::string &File,
                         const std::vector<std::string> &SearchPaths) {
  RVL::Support::RegisterKernelFactories();
  PImporter Warm(SearchPaths);
  Warm.ImportMs(File);
  std::vector<double> Cold, Warmed, PovRay, ColdCpu, PovRayCpu, ColdFaults;
  PImportTimes Times;
  for (auto _ : State) {
    double Cpu = 0, PovRayCpuMs = 0;
    long Faults = 0;
    Cold.push_back(FreshImportMs(File, SearchPaths, nullptr, &Cpu, &Faults));
    ColdFaults.push_back(static_cast<double>(Faults));
    Warmed.push_back(Warm.ImportMs(File));
    PovRay.push_back(PovRayParseMs(File, SearchPaths, nullptr, &PovRayCpuMs));
    ColdCpu.push_back(Cpu);
    PovRayCpu.push_back(PovRayCpuMs);
    if (Cold.back() < 0 || PovRay.back() <= 0) {
      State.SkipWithError(Cold.back() < 0 ? "our import failed" : "povray did not parse the file");
      Times.Failed = true;
      return Times;
    }
  }
  Times.ColdMs = RVLBench::Median(Cold);
  Times.WarmMs = RVLBench::Median(Warmed);
  Times.PovRayMs = RVLBench::Median(PovRay);
  State.counters["ms_cold"] = Times.ColdMs;
  State.counters["ms_warm"] = Times.WarmMs;
  State.counters["ms_povray"] = Times.PovRayMs;
  State.counters["ratio_cold"] = Times.ColdMs / Times.PovRayMs;
  State.counters["ratio_warm"] = Times.WarmMs / Times.PovRayMs;
  // Processor times beside them: on a loaded machine they show the work apart from the waiting.
  State.counters["ms_cold_cpu"] = RVLBench::Median(ColdCpu);
  State.counters["ms_povray_cpu"] = RVLBench::Median(PovRayCpu);
  State.counters["ratio_cold_cpu"] = RVLBench::Median(ColdCpu) / RVLBench::Median(PovRayCpu);
  // The new pages of the first import: on a virtual machine each costs tens of microseconds.
  State.counters["faults_cold"] = RVLBench::Median(ColdFaults);
  return Times;
}

// Writes Text, times it as TimeImports does and reports the cold ratio against Target.
PImportTimes ImportAgainstPovRay(benchmark::State &State, const std::string &Name,
                                 const std::string &Text, double Target,
                                 const std::vector<std::string> &SearchPaths = {}) {
  PScratchFolder Folder;
  if (!Folder.Made()) {
    State.SkipWithError("no temporary folder");
    return PImportTimes{0, 0, 0, true};
  }
  const PImportTimes Times = TimeImports(State, Folder.Write(Name, Text), SearchPaths);
  if (!Times.Failed)
    ReportTarget(State, "x povray parse, first import", Times.ColdMs / Times.PovRayMs, Target);
  return Times;
}

const std::vector<std::string> &RendererIncludeFolder() {
  static const std::vector<std::string> Folders = {"/usr/share/povray-3.7/include"};
  return Folders;
}

// ---- A million tokens against a plain pass over the same bytes (warm, in this process)

// About a million tokens.
const std::string &Script() {
  static const std::string Text = [] {
    const std::string Block =
        "background { color rgb <0.25, 0.5 * 2 - 0.5, (1 + 2) / 3> * 0.5 + 0.1 } // sky\n"
        "background { rgbt <1, 0.5, 0, 0.3> filter 0.2 }\n"
        "background { color red 1 - 0.5 green (0.5 < 1 ? 0.75 : 0.25) blue -x.x + 1 }\n";
    std::string Result;
    // 77 tokens a block.
    for (int i = 0; i < 15200; ++i)
      Result += Block;
    return Result;
  }();
  return Text;
}

class OneFile : public RVLTextEditorManager, public RVLTextFile {
public:
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<OneFile *>(this) : nullptr;
  }
  std::string FileName() const override { return "/bench/scene.pov"; }
  std::string EditorText() const override { return Script(); }
};

// One import; answers the tokens read. A failed import stops the benchmark.
long long Import(RVL::PPovParser &Parser, RVL::PScene &Scene, OneFile &Editor) {
  long long Tokens = 0;
  // A report at every check (every thousand tokens or so), whose count is the tokens read.
  Parser.ProgressInterval = {};
  Parser.OnProgress = [&](int, int, int, const char *, bool &) { Tokens = Parser.FTokenCount; };
  Parser.OnError = [](int Line, const char *Text, const char *) {
    std::fprintf(stderr, "import failed at line %d: %s\n", Line, Text);
    std::abort();
  };
  Parser.Parse(&Scene, "/bench/scene.pov", &Editor);
  return Tokens;
}

long long ReadCharacters() {
  std::istringstream In(Script(), std::ios::binary);
  long long Sum = 0;
  for (int c = In.get(); c != std::char_traits<char>::eof(); c = In.get())
    Sum += c;
  return Sum;
}

struct Importer {
  Importer() {
    RVL::Support::RegisterKernelFactories();
    Scene.reset(RVL::PFactories::Factories().SceneFactory()->Create());
    Parser.reset(new RVL::PPovParser(&Options));
  }
  RVL::TRVLImporterOptions Options;
  std::unique_ptr<RVL::PScene> Scene;
  std::unique_ptr<RVL::PPovParser> Parser;
  OneFile Editor;
};

void BM_Parse(benchmark::State &state) {
  Importer I;
  long long Tokens = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Tokens = Import(*I.Parser, *I.Scene, I.Editor));
  state.counters["tokens"] = static_cast<double>(Tokens);
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(Script().size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Both in turn; counters: milliseconds of each and their ratio (target: 10 at most).
void BM_ParseRatio(benchmark::State &state) {
  Importer I;
  double ParseMs = 0, PlainMs = 0;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Import(*I.Parser, *I.Scene, I.Editor));
    const auto Middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadCharacters());
    const auto End = std::chrono::steady_clock::now();
    ParseMs += std::chrono::duration<double, std::milli>(Middle - Start).count();
    PlainMs += std::chrono::duration<double, std::milli>(End - Middle).count();
  }
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_parse"] = ParseMs / Iterations;
  state.counters["ms_plain"] = PlainMs / Iterations;
  ReportTarget(state, "x plain character pass", ParseMs / PlainMs, 10);
}
BENCHMARK(BM_ParseRatio)->Unit(benchmark::kMillisecond);

// ---- Loops

const char *const LoopScene = "#declare A = array[100];\n"
                              "#declare S = \"\";\n"
                              "#declare Total = 0;\n"
                              "#macro Step(V, R)\n"
                              "  #declare R = R + V;\n"
                              "#end\n"
                              "#declare I = 0;\n"
                              "#while (I < 200000)\n"
                              "  Step(I * 0.5, Total)\n"
                              "  #declare A[mod(I, 100)] = I;\n"
                              "  #declare S = concat(\"s\", str(mod(I, 10), 0, 0));\n"
                              "  #declare I = I + 1;\n"
                              "#end\n";

void BM_WhileMacroRatio(benchmark::State &state) {
  ImportAgainstPovRay(state, "loop.pov", LoopScene, 1.0);
}
BENCHMARK(BM_WhileMacroRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Count spheres from a #while on a grid; each with an inline texture of a pigment, a finish and
// transformations when Textured.
std::string SpheresScene(int Count, bool Textured) {
  return "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  sphere { <mod(I, 100), div(I, 100), 0>, 0.4" +
         (Textured ? " texture { pigment { color rgb <1, 0.5, 0> } finish { phong 0.5 } "
                     "scale 0.5 rotate 20*y }"
                   : "") +
         " }\n"
         "  #declare I = I + 1;\n"
         "#end\n";
}

// The argument: the number of spheres.
void BM_TexturedSpheresRatio(benchmark::State &state) {
  const int Spheres = static_cast<int>(state.range(0));
  const PImportTimes Times =
      ImportAgainstPovRay(state, "spheres.pov", SpheresScene(Spheres, true), 1.0);
  state.counters["us_per_sphere"] = Times.ColdMs * 1000 / Spheres;
}
BENCHMARK(BM_TexturedSpheresRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(40000);

void BM_PlainSpheresRatio(benchmark::State &state) {
  ImportAgainstPovRay(state, "spheres.pov", SpheresScene(20000, false), 1.0);
}
BENCHMARK(BM_PlainSpheresRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first imports of 5,000 and of 40,000 textured spheres in fresh processes, and povray's
// parses of the same, in turn: medians of each kind's times and peak memories.
struct PSphereGrowth {
  double OursMs[2] = {0, 0};
  double PovRayMs[2] = {0, 0};
  double OursKiB[2] = {0, 0};
  double PovRayKiB[2] = {0, 0};
  bool Failed = false;
};
const int SphereCounts[2] = {5000, 40000};

PSphereGrowth MeasureSphereGrowth(benchmark::State &State) {
  PSphereGrowth Growth;
  PScratchFolder Folder;
  std::string Files[2];
  for (int i = 0; i < 2; ++i)
    Files[i] = Folder.Write("spheres" + std::to_string(SphereCounts[i]) + ".pov",
                            SpheresScene(SphereCounts[i], true));
  std::vector<double> OursMs[2], PovRayMs[2], OursKiB[2], PovRayKiB[2];
  for (auto _ : State)
    for (int i = 0; i < 2; ++i) {
      long Peak = 0, PovRayPeak = 0;
      OursMs[i].push_back(FreshImportMs(Files[i], {}, &Peak));
      PovRayMs[i].push_back(PovRayParseMs(Files[i], {}, &PovRayPeak));
      if (OursMs[i].back() < 0 || PovRayMs[i].back() <= 0) {
        State.SkipWithError("an import or povray's parse failed");
        Growth.Failed = true;
        return Growth;
      }
      OursKiB[i].push_back(static_cast<double>(Peak));
      PovRayKiB[i].push_back(static_cast<double>(PovRayPeak));
    }
  for (int i = 0; i < 2; ++i) {
    Growth.OursMs[i] = RVLBench::Median(OursMs[i]);
    Growth.PovRayMs[i] = RVLBench::Median(PovRayMs[i]);
    Growth.OursKiB[i] = RVLBench::Median(OursKiB[i]);
    Growth.PovRayKiB[i] = RVLBench::Median(PovRayKiB[i]);
  }
  return Growth;
}

// The time per sphere at 40,000 over the time per sphere at 5,000 (target: at most 1.1).
void BM_TexturedSpheresGrowth(benchmark::State &state) {
  const PSphereGrowth Growth = MeasureSphereGrowth(state);
  if (Growth.Failed)
    return;
  const double PerSphere[2] = {Growth.OursMs[0] / SphereCounts[0],
                               Growth.OursMs[1] / SphereCounts[1]};
  state.counters["us_per_sphere_5000"] = PerSphere[0] * 1000;
  state.counters["us_per_sphere_40000"] = PerSphere[1] * 1000;
  state.counters["povray_growth"] =
      (Growth.PovRayMs[1] / SphereCounts[1]) / (Growth.PovRayMs[0] / SphereCounts[0]);
  ReportTarget(state, "x time per sphere at 5,000, at 40,000", PerSphere[1] / PerSphere[0], 1.1);
}
BENCHMARK(BM_TexturedSpheresGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak memory that 35,000 more textured spheres add, per sphere, ours over povray's (target:
// at most 2).
void BM_TexturedSphereMemory(benchmark::State &state) {
  const PSphereGrowth Growth = MeasureSphereGrowth(state);
  if (Growth.Failed)
    return;
  const double Added = SphereCounts[1] - SphereCounts[0];
  const double Ours = (Growth.OursKiB[1] - Growth.OursKiB[0]) * 1024 / Added;
  const double PovRay = (Growth.PovRayKiB[1] - Growth.PovRayKiB[0]) * 1024 / Added;
  state.counters["bytes_per_sphere"] = Ours;
  state.counters["povray_bytes_per_sphere"] = PovRay;
  state.counters["peak_kib_5000"] = Growth.OursKiB[0];
  state.counters["peak_kib_40000"] = Growth.OursKiB[1];
  state.counters["povray_peak_kib_5000"] = Growth.PovRayKiB[0];
  state.counters["povray_peak_kib_40000"] = Growth.PovRayKiB[1];
  ReportTarget(state, "x povray's bytes per textured sphere", Ours / PovRay, 2.0);
}
BENCHMARK(BM_TexturedSphereMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Declarations

// Pairs declared normals and as many densities.
std::string OpticalsScene(int Pairs) {
  std::string Result;
  for (int i = 0; i < Pairs; ++i) {
    const std::string N = std::to_string(i);
    switch (i % 4) {
    case 0:
      Result += "#declare N" + N +
                " = normal { bumps 0.5 scale 0.2 warp { repeat x*0.5 flip y } "
                "turbulence 0.3 octaves 3 }\n#declare D" +
                N +
                " = density { spherical density_map { [0 rgb 0] [1 rgb 1] } "
                "warp { turbulence 0.2 } scale 2 }\n";
      break;
    case 1:
      Result += "#declare N" + N +
                " = normal { checker normal { dents 0.3 }, normal { ripples "
                "0.6 frequency 2 }, 0.5 rotate 30*y }\n#declare D" +
                N + " = density { checker density { rgb 1 } density { rgb 0.5 } omega 0.6 }\n";
      break;
    case 2:
      Result += "#declare N" + N +
                " = normal { marble 0.4 sine_wave slope_map { [0 <0, 1>] "
                "[1 <1, 0>] } warp { black_hole 0, 1 strength 2 } }\n#declare D" +
                N + " = density { bozo color_map { [0 rgb 0] [1 rgb 1] } lambda 3 translate x }\n";
      break;
    default:
      Result += "#declare N" + N +
                " = normal { average normal_map { [1 bumps 0.5] "
                "[1 wrinkles scale 0.3] } warp { planar y, 1 } }\n#declare D" +
                N + " = density { rgb 0.5 ramp_wave warp { cylindrical orientation y } }\n";
    }
  }
  return Result;
}

// The argument: the number of declarations, normals and densities alike.
void BM_OpticalsRatio(benchmark::State &state) {
  const int Declarations = static_cast<int>(state.range(0));
  const PImportTimes Times =
      ImportAgainstPovRay(state, "opticals.pov", OpticalsScene(Declarations / 2), 1.0);
  state.counters["us_per_declaration"] = Times.ColdMs * 1000 / Declarations;
}
BENCHMARK(BM_OpticalsRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000);

// ---- The renderer's include files

const char *const IncludedFilesHeader = "#include \"colors.inc\"\n#include \"textures.inc\"\n"
                                        "#include \"metals.inc\"\n#include \"woods.inc\"\n";

// The renderer's colour, texture, metal and wood files and nothing else: a few thousand
// declarations read through the search path.
void BM_IncludedFilesRatio(benchmark::State &state) {
  ImportAgainstPovRay(state, "included.pov", IncludedFilesHeader, 1.0, RendererIncludeFolder());
}
BENCHMARK(BM_IncludedFilesRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// About 20,000 objects, one of every builder kind in turn, wearing the files' textures and
// materials.
const std::string &ObjectsScene() {
  static const std::string Text = [] {
    static const char *const Textures[] = {"T_Wood1",   "T_Brass_3C",      "Jade",       "Cork",
                                           "T_Gold_1A", "Polished_Chrome", "T_Silver_3B"};
    static const char *const Shapes[] = {
        "sphere { 0, 1",
        "box { -1, 1",
        "cylinder { 0, y, 0.5",
        "cone { 0, 1, y, 0.2",
        "torus { 1, 0.25",
        "disc { 0, y, 1, 0.2",
        "superellipsoid { <0.5, 0.3>",
        "blob { threshold 0.5 sphere { 0, 1, 1 } cylinder { 0, x, 0.5, 1 }",
        "prism { linear_sweep linear_spline 0, 1, 4, <0, 0>, <1, 0>, <0, 1>, <0, 0>",
        "lathe { linear_spline 3, <0, 0>, <1, 1>, <0, 2>",
        "sor { 4, <0, 0>, <1, 0.5>, <0.5, 1>, <0.8, 1.5>",
        "polygon { 4, <0, 0>, <1, 0>, <0, 1>, <0, 0>",
        "mesh { triangle { 0, x, y } triangle { x, y, z }",
        "text { ttf \"timrom.ttf\" \"Tavrel\" 0.2, 0",
        "union { sphere { 0, 1 } box { 0, 1 }",
        "difference { box { -1, 1 } sphere { 0, 1.2 }",
        "light_source { <0, 10, 0> color rgb 0.01",
    };
    std::string Result = IncludedFilesHeader;
    const int ShapeCount = sizeof Shapes / sizeof Shapes[0];
    for (int i = 0; i < 20000; ++i) {
      const int Kind = i % ShapeCount;
      const std::string Where = " translate <" + std::to_string(i % 100) + ", " +
                                std::to_string(i / 100 % 10) + ", " + std::to_string(i / 1000) +
                                ">";
      Result += Shapes[Kind];
      if (Kind == ShapeCount - 1)
        Result += Where + " }\n";
      else if (i % 5 == 0)
        Result += " material { M_Glass }" + Where + " }\n";
      else
        Result += std::string(" texture { ") + Textures[i % 7] + " }" + Where + " }\n";
    }
    return Result;
  }();
  return Text;
}

void BM_TwentyThousandObjectsRatio(benchmark::State &state) {
  ImportAgainstPovRay(state, "objects.pov", ObjectsScene(), 1.0, RendererIncludeFolder());
}
BENCHMARK(BM_TwentyThousandObjectsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The corpus: 120 scenes of our own making

// Each scene includes the renderer's colour file and one group of its other files, declares
// arrays of the group's textures and colours, defines macros, lays out a grid of objects in a
// #while loop whose size varies from scene to scene, and builds strings for text objects.
struct CorpusGroup {
  const char *Includes;
  const char *Textures; // four textures, an array's initialiser
  const char *Extra;    // statements that use the group's macros or declarations
};

const CorpusGroup CorpusGroups[] = {
    {"#include \"textures.inc\"\n", "Cork, Rosewood, Brass_Texture, PinkAlabaster",
     "sphere { <0, 1, 4>, 1 pigment { Candy_Cane } }\n"
     "box { <-8, 0, 6>, <8, 3, 6.5> material { M_Glass } }\n"},
    {"#include \"metals.inc\"\n#include \"golds.inc\"\n",
     "T_Brass_3C, T_Gold_1A, T_Chrome_2A, T_Silver_3B",
     "sphere { <0, 1, 4>, 1 texture { T_Gold_5E } }\n"},
    {"#include \"woods.inc\"\n", "T_Wood1, T_Wood10, T_Wood20, T_Wood30",
     "box { <-8, 0, 6>, <8, 3, 6.5> texture { T_Wood35 rotate 90*y } }\n"},
    {"#include \"stones.inc\"\n", "T_Stone1, T_Stone8, T_Stone15, T_Stone22",
     "box { <-8, 0, 6>, <8, 3, 6.5> texture { T_Grnt9 } }\n"},
    {"#include \"glass.inc\"\n",
     "texture { pigment { Col_Glass_Ruby } finish { F_Glass5 } }, "
     "texture { pigment { Col_Glass_Green } finish { F_Glass6 } }, "
     "texture { pigment { Col_Glass_Orange } finish { F_Glass7 } }, "
     "texture { pigment { Col_Glass_Bluish } finish { F_Glass8 } }",
     "sphere { <0, 1, 4>, 1 pigment { Col_Glass_Clear } finish { F_Glass9 } "
     "interior { I_Glass1 } }\n"},
    {"#include \"shapes.inc\"\n#include \"transforms.inc\"\n",
     "texture { pigment { Red } }, texture { pigment { Green } }, "
     "texture { pigment { Blue } }, texture { pigment { Yellow } }",
     "object { Round_Box(<-1, 0, -1>, <1, 1.5, 1>, 0.2, 0) pigment { Orange } "
     "translate <4, 0, 5> }\n"
     "object { Wire_Box(<-1, 0, -1>, <1, 1.5, 1>, 0.05, 0) pigment { White } "
     "translate <-4, 0, 5> }\n"
     "object { Round_Cylinder(<0, 0, 0>, <0, 2, 0>, 0.6, 0.1, 0) pigment { Cyan } "
     "transform { Rotate_Around_Trans(20*z, <0, 1, 5>) } translate 5*z }\n"},
    {"#include \"finish.inc\"\n#include \"skies.inc\"\n",
     "texture { pigment { Red } finish { Shiny } }, "
     "texture { pigment { Green } finish { Phong_Glossy } }, "
     "texture { pigment { Blue } finish { Dull } }, "
     "texture { pigment { Yellow } finish { Glossy } }",
     "sky_sphere { S_Cloud1 }\n"},
    {"#include \"rand.inc\"\n#include \"math.inc\"\n#include \"strings.inc\"\n",
     "texture { pigment { Red } }, texture { pigment { Green } }, "
     "texture { pigment { Blue } }, texture { pigment { Yellow } }",
     "#declare Samples = array[20];\n"
     "#declare K = 0;\n"
     "#while (K < 20)\n"
     "  #declare Samples[K] = RRand(0, 2, Seed);\n"
     "  #declare K = K + 1;\n"
     "#end\n"
     "#declare Average = Mean(Samples);\n"
     "sphere { <0, Average + 0.5, 4>, 0.5 + VRand(Seed).x pigment { Magenta } }\n"
     "text { ttf \"timrom.ttf\" concat(\"mean \", Str(Average)) 0.1, 0 pigment { White } "
     "translate <-3, 5, 0> }\n"},
};

const int CorpusSize = 120;

std::string CorpusScene(int Index) {
  const int GroupCount = sizeof CorpusGroups / sizeof CorpusGroups[0];
  const CorpusGroup &Group = CorpusGroups[Index % GroupCount];
  const std::string N = std::to_string(Index);
  // From 20 to 419 objects in the loop.
  const std::string Count = std::to_string(20 + Index * 53 % 400);
  std::string Result =
      "// Scene " + N +
      " of the corpus\n"
      "#version 3.7;\n"
      "global_settings { assumed_gamma 1.0 }\n"
      "#include \"colors.inc\"\n" +
      Group.Includes + "#declare Seed = seed(" + N +
      ");\n"
      "#declare Palette = array[5] { Red, Green, Blue, Yellow, Orange }\n"
      "#declare Textures = array[4] { " +
      Group.Textures +
      " }\n"
      "#declare Title = concat(\"Scene \", str(" +
      N +
      ", 0, 0), \" of the corpus\");\n"
      "#macro Tint(N) Palette[mod(N, 5)] #end\n"
      "#macro Post(P, H, T)\n"
      "  union {\n"
      "    cylinder { P, P + H*y, 0.2 }\n"
      "    sphere { P + H*y, 0.35 }\n"
      "    texture { T }\n"
      "  }\n"
      "#end\n"
      "camera { location <0, 6, -14> look_at <0, 1, 0> }\n"
      "light_source { <10, 20, -10> color White }\n"
      "plane { y, 0 pigment { checker Tint(" +
      N +
      ") White scale 2 } }\n"
      "#declare I = 0;\n"
      "#while (I < " +
      Count +
      ")\n"
      "  #declare Height = 0.5 + rand(Seed) * 2;\n"
      "  #declare Where = <mod(I, 10) * 1.5 - 7, 0, div(I, 10) * 1.5>;\n"
      "  #if (mod(I, 3) = 0)\n"
      "    object { Post(Where, Height, Textures[mod(I, 4)]) }\n"
      "  #else\n"
      "    #if (mod(I, 3) = 1)\n"
      "      box { Where - 0.4, Where + <0.4, Height, 0.4> texture { Textures[mod(I + 1, 4)] } }\n"
      "    #else\n"
      "      sphere { Where + 0.5*y, 0.5 pigment { color Tint(I) } finish { phong 0.5 } }\n"
      "    #end\n"
      "  #end\n"
      "  #declare I = I + 1;\n"
      "#end\n"
      "#declare Names = array[3] { \"alpha\", \"beta\", \"gamma\" }\n"
      "#declare J = 0;\n"
      "#while (J < 3)\n"
      "  #declare Word = concat(Names[J], \"-\", str(J + " +
      N +
      ", 0, 0));\n"
      "  #if (strlen(Word) > 5)\n"
      "    text { ttf \"timrom.ttf\" Word 0.1, 0 pigment { Tint(J) } translate <J*3 - 4, 4, 0> }\n"
      "  #end\n"
      "  #declare J = J + 1;\n"
      "#end\n"
      "text { ttf \"timrom.ttf\" Title 0.1, 0 pigment { White } translate <-4, 6, 0> }\n" +
      Group.Extra;
  return Result;
}

// Every scene of the corpus is imported in a fresh process, imported again in this process and
// parsed by povray, 3 times each; each scene's ratio is its fastest first import over povray's
// fastest parse of it, so that a moment of load on a shared machine does not make a scene's
// figure. Counters: the median ratio (target: at most 1), the worst (at most 1.5) and the scene
// with the worst, the warm median beside them, and the totals of the fastest times.
void BM_SceneCorpusRatio(benchmark::State &state) {
  PScratchFolder Folder;
  if (!Folder.Made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<std::string> Files;
  for (int i = 0; i < CorpusSize; ++i)
    Files.push_back(Folder.Write("scene" + std::to_string(i) + ".pov", CorpusScene(i)));
  RVL::Support::RegisterKernelFactories();
  PImporter Warm(RendererIncludeFolder());
  std::vector<double> ColdBest(CorpusSize, 1e300), WarmBest(CorpusSize, 1e300),
      PovRayBest(CorpusSize, 1e300), ColdCpuBest(CorpusSize, 1e300),
      PovRayCpuBest(CorpusSize, 1e300), ColdFaults(CorpusSize, 0);
  for (auto _ : state) {
    for (int i = 0; i < CorpusSize; ++i) {
      double Cpu = 0, PovRayCpu = 0;
      long Faults = 0;
      const double Cold = FreshImportMs(Files[i], RendererIncludeFolder(), nullptr, &Cpu, &Faults);
      const double PovRay = PovRayParseMs(Files[i], RendererIncludeFolder(), nullptr, &PovRayCpu);
      if (Cold < 0 || PovRay <= 0) {
        state.SkipWithError(("the import or povray's parse failed: " + Files[i]).c_str());
        return;
      }
      ColdBest[i] = std::min(ColdBest[i], Cold);
      PovRayBest[i] = std::min(PovRayBest[i], PovRay);
      ColdCpuBest[i] = std::min(ColdCpuBest[i], Cpu);
      ColdFaults[i] = static_cast<double>(Faults);
      PovRayCpuBest[i] = std::min(PovRayCpuBest[i], PovRayCpu);
      Warm.ImportMs(Files[i]);
      WarmBest[i] = std::min(WarmBest[i], Warm.ImportMs(Files[i]));
    }
  }
  std::vector<double> Ratios, WarmRatios, CpuRatios;
  double ColdTotal = 0, WarmTotal = 0, PovRayTotal = 0;
  int Worst = 0;
  for (int i = 0; i < CorpusSize; ++i) {
    Ratios.push_back(ColdBest[i] / PovRayBest[i]);
    WarmRatios.push_back(WarmBest[i] / PovRayBest[i]);
    CpuRatios.push_back(ColdCpuBest[i] / PovRayCpuBest[i]);
    if (Ratios.back() > Ratios[Worst])
      Worst = i;
    ColdTotal += ColdBest[i];
    WarmTotal += WarmBest[i];
    PovRayTotal += PovRayBest[i];
  }
  state.counters["scenes"] = CorpusSize;
  state.counters["slower_scenes"] = static_cast<double>(
      std::count_if(Ratios.begin(), Ratios.end(), [](double Ratio) { return Ratio > 1; }));
  state.counters["ratio_worst"] = Ratios[Worst];
  state.counters["worst_scene"] = Worst;
  state.counters["ratio_warm_median"] = RVLBench::Median(WarmRatios);
  state.counters["ratio_cold_cpu_median"] = RVLBench::Median(CpuRatios);
  state.counters["faults_cold_median"] = RVLBench::Median(ColdFaults);
  state.counters["ms_cold_total"] = ColdTotal;
  state.counters["ms_warm_total"] = WarmTotal;
  state.counters["ms_povray_total"] = PovRayTotal;
  ReportTarget(state, "x povray parse, median scene, first import", RVLBench::Median(Ratios), 1.0);
}
BENCHMARK(BM_SceneCorpusRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The benchmarks, or with --import-once FILE [SEARCH PATH ...] one import of the file in this
// fresh process, which prints its time, or with --peak-of COMMAND ... the command run and its
// peak memory printed.
int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], ImportOnceOption) == 0)
    return ImportOnce(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], PeakOfOption) == 0)
    return PeakOf(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
