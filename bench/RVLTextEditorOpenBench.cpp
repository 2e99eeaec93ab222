// The Text Editor opening files past what it shows as it is, timed as a user waits: from the
// Open command to the window painted with the file's tab. A script whose first line is a comment
// of 50 MB, and a script of 200 MB of ordinary lines; each must open within a few seconds
// (target: 3 s, figure "s to painted"). The counter "rss MiB" is the process's resident memory
// above what it was before the open, read once the window has painted.
// The window is the editor's own, on the offscreen platform, with the program's highlighters.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"

#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>

namespace {

constexpr double OpenTargetSeconds = 3.0;

// The process's resident memory in MiB.
double OpenBenchResidentMiB() {
  std::ifstream Status("/proc/self/statm");
  long Pages = 0, Resident = 0;
  Status >> Pages >> Resident;
  return static_cast<double>(Resident) * 4096.0 / (1024.0 * 1024.0);
}

// Writes the script of the case into Folder: a comment line of Megabytes MB then a sphere, or
// Megabytes MB of sphere lines.
std::string OpenBenchWriteScript(const QTemporaryDir &Folder, bool LongLine, long Megabytes) {
  const std::string Name = Folder.filePath(LongLine ? "long-line.pov" : "large.pov").toStdString();
  std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
  const std::size_t Size = static_cast<std::size_t>(Megabytes) * 1000000u;
  const std::string Chunk = LongLine ? std::string(1 << 20, 'x') : [] {
    std::string Lines;
    while (Lines.size() < (1u << 20))
      Lines += "sphere { <1, 2, 3>, 0.5 pigment { rgb <1, 0, 0> } } // a sphere\n";
    return Lines;
  }();
  if (LongLine)
    Out << "// ";
  for (std::size_t Written = 0; Written < Size; Written += Chunk.size())
    Out.write(Chunk.data(), static_cast<std::streamsize>(std::min(Chunk.size(), Size - Written)));
  Out << "\nsphere { 0, 1 }\n";
  return Name;
}

void OpenBenchRun(benchmark::State &State, bool LongLine) {
  const long Megabytes = State.range(0);
  QTemporaryDir Folder;
  const std::string Name = OpenBenchWriteScript(Folder, LongLine, Megabytes);
  RVL::TRVLTextEditorHighlighters Highlighters;
  Highlighters.SetPovHighlighter(new RVL::TSynPovSyn);
  RVL::TRVLOptionsManager Manager;
  Manager.TextEditorOptions()->SyntaxHighlightingOptions()->SetHighlighters(&Highlighters);
  double Seconds = 0, Grown = 0;
  bool ReadOnly = false;
  for (auto _ : State) {
    State.PauseTiming();
    auto Window = std::make_unique<RVL::TForm_TextEditor>(Manager);
    Window->resize(760, 560);
    Window->show();
    QApplication::processEvents();
    malloc_trim(0);
    const double Before = OpenBenchResidentMiB();
    State.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    Window->OpenFile(Name, true);
    Window->repaint();
    QApplication::processEvents();
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    State.PauseTiming();
    Grown = OpenBenchResidentMiB() - Before;
    ReadOnly = Window->CurrentEditor() != nullptr && Window->CurrentEditor()->isReadOnly();
    if (Window->TextEditorManager.Count() != 1)
      State.SkipWithError("the file did not open");
    Window.reset();
    State.ResumeTiming();
  }
  State.counters["rss MiB"] = Grown;
  State.counters["read-only"] = ReadOnly ? 1 : 0;
  RVLBench::ReportTarget(State, "s to painted", Seconds, OpenTargetSeconds);
}

void BM_TextEditorOpenLongLine(benchmark::State &State) { OpenBenchRun(State, true); }
void BM_TextEditorOpenLargeFile(benchmark::State &State) { OpenBenchRun(State, false); }

BENCHMARK(BM_TextEditorOpenLongLine)
    ->Arg(RVLBench::SizeForRun(50, 2))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_TextEditorOpenLargeFile)
    ->Arg(RVLBench::SizeForRun(200, 4))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

// The application lives in main, so that it ends before the program's static objects do.
int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
