// Importing and opening chains of references, as a script makes them that wraps a declared object
// again and again, each time in a union with the object before it referred to:
//
//   #macro W(O, I) union { object { O } sphere { <I,0,0>, 0.3 } } #end
//   #declare O = sphere { 0, 1 };
//   #declare I = 0;
//   #while (I < N) #declare O = W(O, I); #declare I = I + 1; #end
//   object { O }
//
// Every declaration is a union of its own holding a reference to the one before, so the scene is
// a chain N references long, and its file grows in proportion to N. Importing the script and
// opening the saved file must cost the same per link and per megabyte however long the chain:
//
// - BM_OpenReferenceChain: the seconds per megabyte of opening the saved chain at N = 1,500,
//   3,000, 6,000 and 12,000; BM_OpenCostPerMegabyteGrowth: those at 12,000 against those at 1,500
//   (medians of several runs of each), at most 1.5.
// - BM_OpenChainAgainstSpheres: the seconds per megabyte of the 12,000-link file against those
//   of a file of about the same size of independent spheres, at most 3.
// - BM_ImportReferenceChain: the seconds per link of importing the script at the same N;
//   BM_ImportCostPerLinkGrowth: those at 12,000 against those at 1,500, at most 1.5.
//
// Every chain is linear, whatever its construct: a plain reference to the declaration before
// (#declare O = object { O translate x*0.001 }), the union above, a light group in its place, and
// a reference array of the one before (made through the kernel: no script statement makes one).
// BM_ChainCostPerLinkGrowth/<construct>/<operation>: the seconds per link of importing the script,
// opening the saved file, saving it and exporting its script at N = 100,000 against those at
// 5,000 (medians of several runs of each), at most 1.5. The same of the walks that place the last
// link's target: its box and the scene information (the counts the script export writes) of
// every chain, the preview mesh's faces of the plain chain. An array chain shows 5^N copies; the
// faces of a chain through groups are every ball's, and each link keeps the mesh of all it
// holds, so that they grow as the square of the length (at N = 5,000 some 5 * 10^9 faces): no
// time per link can be asked of them.
//
// BM_DropUnusedDeclarationsGrowth: the seconds per declaration of importing a script that declares
// N spheres and uses the last one only, so that the import drops all the others (as it does by
// default), at N = 100,000 against 5,000 (medians of several runs of each), at most 1.5. The
// same of two more scripts whose declarations the import lets go of:
// - BM_PigmentChainGrowth: a pigment declared N times under one name, each a copy of the one
//   before with a colour map of its own (#declare P = pigment { P color_map { ... } }), the last
//   one used; each one goes as its name is declared anew.
// - BM_DropUnusedTexturesGrowth/used:<0|1>: N textures declared as the elements of one array,
//   none of them used or the last one only, imported with the option that drops unused textures,
//   which the import takes out at its end.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "bench/RVLSceneOpenBench.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double GrowthTarget = 1.5;
constexpr double AgainstSpheresTarget = 3.0;
constexpr int OpenRuns = 5;
constexpr int ImportRuns = 3;
constexpr int SmallChain = 1500;
constexpr int LargeChain = 12000;

std::string ChainScript(int Links) {
  return "#macro W(O, I) union { object { O } sphere { <I,0,0>, 0.3 } } #end\n"
         "#declare O = sphere { 0, 1 };\n"
         "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Links) +
         ")\n"
         "  #declare O = W(O, I);\n"
         "  #declare I = I + 1;\n"
         "#end\n"
         "object { O }\n";
}

std::string SpheresScript(int Count) {
  return "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  sphere { <I,0,0>, 0.3 }\n"
         "  #declare I = I + 1;\n"
         "#end\n";
}

// The script written to a file of its own, removed again when the import is done.
class PScriptFile {
public:
  explicit PScriptFile(const std::string &Text) {
    std::string Name =
        (std::filesystem::temp_directory_path() / "RVLReferenceChainXXXXXX").string();
    const int Descriptor = ::mkstemp(Name.data());
    if (Descriptor < 0)
      return;
    ::close(Descriptor);
    FName = Name;
    std::ofstream(FName, std::ios::binary) << Text;
  }
  ~PScriptFile() {
    if (!FName.empty())
      ::unlink(FName.c_str());
  }
  PScriptFile(const PScriptFile &) = delete;
  PScriptFile &operator=(const PScriptFile &) = delete;
  const std::string &Name() const { return FName; }

private:
  std::string FName;
};

// A new session, the kernel's factories registered first.
std::unique_ptr<RVL::PSession> NewSession() {
  RVL::Support::RegisterKernelFactories();
  return std::make_unique<RVL::PSession>();
}

// Imports Text into the session's scene; answers the seconds the import took, or a negative
// number with Error set when it failed. KeepUnusedTextures is the importer's option of that
// name, whose default keeps them.
double SecondsToImport(const std::string &Text, RVL::PSession &Session, std::string &Error,
                       bool KeepUnusedTextures = true) {
  const PScriptFile File(Text);
  if (File.Name().empty()) {
    Error = "cannot write the script";
    return -1;
  }
  RVL::TRVLImporterOptions Options;
  Options.DeclarationsOptions()->SetImportNonUsedTextures(KeepUnusedTextures);
  RVL::PPovParser Parser(&Options);
  bool Failed = false;
  Parser.OnError = [&](int Line, const char *Message, const char *) {
    Failed = true;
    Error = "line " + std::to_string(Line) + ": " + Message;
  };
  const Clock::time_point Start = Clock::now();
  Parser.Parse(Session.Scene(), File.Name().c_str(), nullptr);
  const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
  return Failed ? -1 : Seconds;
}

// The saved file of the script's scene, made once per script.
const std::string &SavedImport(const std::string &Text) {
  static std::map<std::string, std::string> Files;
  std::string &Bytes = Files[Text];
  if (Bytes.empty()) {
    const std::unique_ptr<RVL::PSession> Session = NewSession();
    std::string Error;
    if (SecondsToImport(Text, *Session, Error) < 0)
      return Bytes;
    std::ostringstream Out(std::ios::binary);
    RVL::SaveSceneFile(Out, *Session, RVL::PSceneFileWriteOptions());
    Bytes = Out.str();
  }
  return Bytes;
}

const std::string &SavedChain(int Links) { return SavedImport(ChainScript(Links)); }

// Imports the script into a new session and answers the seconds it took; the session is
// destroyed outside the timing.
double SecondsToImport(benchmark::State &State, const std::string &Text,
                       bool KeepUnusedTextures = true) {
  const std::unique_ptr<RVL::PSession> Session = NewSession();
  std::string Error;
  const double Seconds = SecondsToImport(Text, *Session, Error, KeepUnusedTextures);
  if (Seconds < 0)
    State.SkipWithError(("the import failed: " + Error).c_str());
  return Seconds;
}

void BM_OpenReferenceChain(benchmark::State &State) {
  RVLBench::OpenEachIteration(State, SavedChain(static_cast<int>(State.range(0))));
}
BENCHMARK(BM_OpenReferenceChain)
    ->Arg(SmallChain)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(LargeChain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenCostPerMegabyteGrowth(benchmark::State &State) {
  const int Small = RVLBench::SizeForRun(SmallChain, 100);
  const int Large = RVLBench::SizeForRun(LargeChain, 800);
  RVLBench::ReportOpenGrowth(State, RVLBench::SizeForRun(OpenRuns, 1), SavedChain(Small),
                             SavedChain(Large), "N=" + std::to_string(Small),
                             "N=" + std::to_string(Large), GrowthTarget);
}
BENCHMARK(BM_OpenCostPerMegabyteGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenChainAgainstSpheres(benchmark::State &State) {
  const int Links = RVLBench::SizeForRun(LargeChain, 800);
  const std::string &ChainBytes = SavedChain(Links);
  // As many spheres as make a file of about the chain's size, judged from a small one.
  const int Probe = 1000;
  const std::string &ProbeBytes = SavedImport(SpheresScript(Probe));
  const int Spheres = ProbeBytes.empty()
                          ? Probe
                          : static_cast<int>(static_cast<double>(ChainBytes.size()) /
                                             static_cast<double>(ProbeBytes.size()) * Probe);
  const std::string &SphereBytes = SavedImport(SpheresScript(Spheres));
  const RVLBench::TUnitRates Rates = RVLBench::MedianUnitRates(
      State, RVLBench::SizeForRun(OpenRuns, 1), RVLBench::Megabytes(ChainBytes),
      RVLBench::Megabytes(SphereBytes), [&](int Case) {
        return RVLBench::SecondsToOpenScene(State, Case == 0 ? ChainBytes : SphereBytes);
      });
  const double ChainRate = Rates.First, SphereRate = Rates.Second;
  State.counters["MB_chain"] = RVLBench::Megabytes(ChainBytes);
  State.counters["MB_spheres"] = RVLBench::Megabytes(SphereBytes);
  State.counters["s_per_MB_chain"] = ChainRate;
  State.counters["s_per_MB_spheres"] = SphereRate;
  RVLBench::ReportTarget(State,
                         "x seconds per MB of " + std::to_string(Spheres) +
                             " spheres at N=" + std::to_string(Links),
                         ChainRate / SphereRate, AgainstSpheresTarget);
}
BENCHMARK(BM_OpenChainAgainstSpheres)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportReferenceChain(benchmark::State &State) {
  const int Links = static_cast<int>(State.range(0));
  const std::string Text = ChainScript(Links);
  std::vector<double> Times;
  for (auto _ : State) {
    const double Seconds = SecondsToImport(State, Text);
    State.SetIterationTime(Seconds);
    Times.push_back(Seconds);
  }
  State.counters["us_per_link"] = RVLBench::Median(Times) / Links * 1e6;
}
BENCHMARK(BM_ImportReferenceChain)
    ->Arg(SmallChain)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(LargeChain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ImportCostPerLinkGrowth(benchmark::State &State) {
  const int Small = RVLBench::SizeForRun(SmallChain, 100);
  const int Large = RVLBench::SizeForRun(LargeChain, 800);
  const std::string SmallText = ChainScript(Small);
  const std::string LargeText = ChainScript(Large);
  const RVLBench::TUnitRates Rates = RVLBench::MedianUnitRates(
      State, RVLBench::SizeForRun(ImportRuns, 1), Small, Large,
      [&](int Case) { return SecondsToImport(State, Case == 0 ? SmallText : LargeText); });
  const double SmallRate = Rates.First, LargeRate = Rates.Second;
  State.counters["us_per_link_small"] = SmallRate * 1e6;
  State.counters["us_per_link_large"] = LargeRate * 1e6;
  RVLBench::ReportTarget(
      State, "x seconds per link of N=" + std::to_string(Small) + " at N=" + std::to_string(Large),
      LargeRate / SmallRate, GrowthTarget);
}
BENCHMARK(BM_ImportCostPerLinkGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The script that chains N declarations of Kind; empty for a construct no statement makes.
std::string ChainScriptOf(RVL::Support::PChainKind Kind, int Links) {
  using RVL::Support::PChainKind;
  std::string Declaration;
  switch (Kind) {
  case PChainKind::Plain:
    Declaration = "object { O translate x*0.001 }";
    break;
  case PChainKind::Union:
    Declaration = "union { object { O } sphere { <I,0,0>, 0.3 } }";
    break;
  case PChainKind::LightGroup:
    Declaration = "light_group { object { O } sphere { <I,0,0>, 0.3 } }";
    break;
  case PChainKind::ReferenceArray:
    return std::string();
  }
  return "#declare O = sphere { 0, 1 };\n"
         "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Links) + ")\n  #declare O = " + Declaration +
         ";\n"
         "  #declare I = I + 1;\n"
         "#end\n"
         "object { O }\n";
}

// A new session holding a chain of Kind Links long: imported from its script where one makes it,
// else made through the kernel. Null, with Error set, when the import failed.
std::unique_ptr<RVL::PSession> ChainSession(RVL::Support::PChainKind Kind, int Links,
                                            std::string &Error) {
  std::unique_ptr<RVL::PSession> Session = NewSession();
  const std::string Script = ChainScriptOf(Kind, Links);
  if (Script.empty()) {
    RVL::Support::AddReferenceChainOf(*Session->Scene(), Kind, Links);
    return Session;
  }
  if (SecondsToImport(Script, *Session, Error) < 0)
    return nullptr;
  return Session;
}

enum class TChainOperation { Import, Open, Save, Export, Box, SceneInfo, Faces };

const char *const ChainKindNames[] = {"plain", "union", "light_group", "reference_array"};
const char *const ChainOperationNames[] = {"import", "open",       "save", "export",
                                           "box",    "scene_info", "faces"};

// One chain of a construct at one length, ready for each operation: its script, its session and
// its saved bytes.
struct TChainFixture {
  std::string Script;
  std::unique_ptr<RVL::PSession> Session;
  std::string Bytes;
};

TChainFixture MakeChainFixture(RVL::Support::PChainKind Kind, int Links, std::string &Error) {
  TChainFixture Fixture;
  Fixture.Script = ChainScriptOf(Kind, Links);
  Fixture.Session = ChainSession(Kind, Links, Error);
  if (Fixture.Session != nullptr) {
    std::ostringstream Out(std::ios::binary);
    RVL::SaveSceneFile(Out, *Fixture.Session, RVL::PSceneFileWriteOptions());
    Fixture.Bytes = Out.str();
  }
  return Fixture;
}

// The seconds one operation takes on the fixture.
double SecondsOf(benchmark::State &State, TChainOperation Operation, TChainFixture &Fixture) {
  switch (Operation) {
  case TChainOperation::Import:
    return SecondsToImport(State, Fixture.Script);
  case TChainOperation::Open:
    return RVLBench::SecondsToOpenScene(State, Fixture.Bytes);
  case TChainOperation::Save: {
    std::ostringstream Out(std::ios::binary);
    const Clock::time_point Start = Clock::now();
    RVL::SaveSceneFile(Out, *Fixture.Session, RVL::PSceneFileWriteOptions());
    return std::chrono::duration<double>(Clock::now() - Start).count();
  }
  case TChainOperation::Export: {
    RVL::PPovStream S;
    const Clock::time_point Start = Clock::now();
    Fixture.Session->Scene()->ExportPov(S);
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    benchmark::DoNotOptimize(S.Text().size());
    return Seconds;
  }
  case TChainOperation::Box: {
    RVL::PScene &Scene = *Fixture.Session->Scene();
    RVL::PBoundingBox Box;
    const Clock::time_point Start = Clock::now();
    Scene.Children(Scene.ChildCount() - 1)->GetUntransformedBoundingBox(Box, 0);
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    benchmark::DoNotOptimize(Box.Max());
    return Seconds;
  }
  case TChainOperation::SceneInfo: {
    RVL::PPovStream S;
    const Clock::time_point Start = Clock::now();
    Fixture.Session->Scene()->Interface().ExportSceneInfo(S);
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    benchmark::DoNotOptimize(S.Text().size());
    return Seconds;
  }
  case TChainOperation::Faces: {
    RVL::PScene &Scene = *Fixture.Session->Scene();
    RVL::PProgressReporter Reporter;
    RVL::PFaces Faces;
    const Clock::time_point Start = Clock::now();
    Scene.Children(Scene.ChildCount() - 1)->LoadFaces(Faces, Reporter, 0);
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    benchmark::DoNotOptimize(Faces.Faces.size());
    return Seconds;
  }
  }
  RVL_UNREACHABLE();
}

void BM_ChainCostPerLinkGrowth(benchmark::State &State) {
  const auto Kind = static_cast<RVL::Support::PChainKind>(State.range(0));
  const auto Operation = static_cast<TChainOperation>(State.range(1));
  const int Small = RVLBench::SizeForRun(5000, 100);
  const int Large = RVLBench::SizeForRun(100000, 2000);
  std::string Error;
  TChainFixture SmallChain = MakeChainFixture(Kind, Small, Error);
  TChainFixture LargeChain = MakeChainFixture(Kind, Large, Error);
  if (SmallChain.Session == nullptr || LargeChain.Session == nullptr) {
    State.SkipWithError(("the chain could not be made: " + Error).c_str());
    return;
  }
  const RVLBench::TUnitRates Rates =
      RVLBench::MedianUnitRates(State, RVLBench::SizeForRun(3, 1), Small, Large, [&](int Case) {
        return SecondsOf(State, Operation, Case == 0 ? SmallChain : LargeChain);
      });
  State.counters["us_per_link_small"] = Rates.First * 1e6;
  State.counters["us_per_link_large"] = Rates.Second * 1e6;
  RVLBench::ReportTarget(State,
                         std::string("x seconds per link of the ") +
                             ChainKindNames[State.range(0)] + " chain's " +
                             ChainOperationNames[State.range(1)] +
                             " of N=" + std::to_string(Small) + " at N=" + std::to_string(Large),
                         Rates.Second / Rates.First, GrowthTarget);
}
// Every construct and operation but the import of reference arrays, which no script makes; the
// box and the scene information of every construct; the faces of plain chains.
BENCHMARK(BM_ChainCostPerLinkGrowth)
    ->ArgNames({"construct", "operation"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Args({3, 1})
    ->Args({3, 2})
    ->Args({3, 3})
    ->ArgsProduct({{0, 1, 2, 3}, {4, 5}})
    ->Args({0, 6})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Declares Count spheres, one after another under one name, and uses only the last.
std::string UnusedDeclarationsScript(int Count) {
  return "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  #declare S = sphere { <I,0,0>, 0.3 };\n"
         "  #declare I = I + 1;\n"
         "#end\n"
         "object { S }\n";
}

// Declares a pigment Count times under one name, each a copy of the one before with a colour
// map of its own, and uses the last: the importer drops each one as its name is declared anew.
std::string PigmentChainScript(int Count) {
  return "#declare P = pigment { gradient x };\n"
         "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  #declare P = pigment { P color_map { [0 rgb 0] [1 rgb <I/1000,0,0>] } };\n"
         "  #declare I = I + 1;\n"
         "#end\n"
         "sphere { 0, 1 pigment { P } }\n";
}

// Declares Count textures, each an element of one array, and uses none of them, or the last one
// only: the import drops the others at its end when told not to keep unused textures.
std::string UnusedTexturesScript(int Count, bool UseLast) {
  return "#declare T = array[" + std::to_string(Count) +
         "];\n"
         "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  #declare T[I] = texture { pigment { rgb <I/1000,0,0> } };\n"
         "  #declare I = I + 1;\n"
         "#end\n" +
         (UseLast ? "sphere { 0, 1 texture { T[" + std::to_string(Count - 1) + "] } }\n" : "");
}

// The seconds per declaration of importing Script(N) at N = 100,000 against those at 5,000
// (medians of several runs of each), against the growth target; What names the declarations.
template <typename Script>
void ReportDeclarationGrowth(benchmark::State &State, const Script &ScriptOf,
                             bool KeepUnusedTextures, const std::string &What) {
  const int Small = RVLBench::SizeForRun(5000, 100);
  const int Large = RVLBench::SizeForRun(100000, 2000);
  const std::string SmallText = ScriptOf(Small);
  const std::string LargeText = ScriptOf(Large);
  const RVLBench::TUnitRates Rates =
      RVLBench::MedianUnitRates(State, RVLBench::SizeForRun(3, 1), Small, Large, [&](int Case) {
        return SecondsToImport(State, Case == 0 ? SmallText : LargeText, KeepUnusedTextures);
      });
  State.counters["us_per_declaration_small"] = Rates.First * 1e6;
  State.counters["us_per_declaration_large"] = Rates.Second * 1e6;
  RVLBench::ReportTarget(State,
                         "x seconds per " + What + " of N=" + std::to_string(Small) +
                             " at N=" + std::to_string(Large),
                         Rates.Second / Rates.First, GrowthTarget);
}

void BM_DropUnusedDeclarationsGrowth(benchmark::State &State) {
  ReportDeclarationGrowth(State, UnusedDeclarationsScript, true, "dropped declaration");
}
BENCHMARK(BM_DropUnusedDeclarationsGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PigmentChainGrowth(benchmark::State &State) {
  ReportDeclarationGrowth(State, PigmentChainScript, true, "pigment declaration");
}
BENCHMARK(BM_PigmentChainGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// used: 0 uses none of the textures, 1 the last one.
void BM_DropUnusedTexturesGrowth(benchmark::State &State) {
  const bool UseLast = State.range(0) != 0;
  ReportDeclarationGrowth(
      State, [UseLast](int Count) { return UnusedTexturesScript(Count, UseLast); }, false,
      std::string(UseLast ? "texture, the last used," : "unused texture"));
}
BENCHMARK(BM_DropUnusedTexturesGrowth)
    ->ArgName("used")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
