// The script editor's highlighting over a generated script of about 10 MB. The scanner alone
// against a plain pass that reads the same bytes one at a time from a stream (target: within four
// times, figure "x plain pass"); and our lexer styling the whole document in an editor against
// the editor's own C++ lexer styling the same document (target: within three times, figure
// "x C++ lexer"). The ratio benchmarks time both side by side and report their costs and the
// ratio as counters.
#include "bench/RVLBenchTarget.h"
#include "highlighters/RVLPovScanner.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>

namespace {

const std::string &HighlightScript() {
  static const std::string Text = [] {
    const std::string Block =
        "#declare Radius = 0.25; // the spheres' radius\n"
        "sphere { <1.5, -2, 3e-1>, Radius\n"
        "  texture { MyTexture pigment { color rgb <1, 0.5, 0> } finish { phong 0.5 } }\n"
        "  /* placed /* nested */ here */ translate y*2 rotate <0, 45, 0> }\n"
        "text { ttf \"timrom.ttf\" \"Hello \\\"world\\\"\" 0.1, 0 scale 2 }\n"
        "#if (clock > 0.5) object { Thing } #else box { -1, 1 } #end\n";
    std::string Result;
    while (Result.size() < 10u * 1024u * 1024u)
      Result += Block;
    return Result;
  }();
  return Text;
}

// Scans every line, carrying the state; answers the number of tokens.
long long ScanAll(RVL::TRVLPovScanner &Scanner) {
  const std::string &Text = HighlightScript();
  const char *Data = Text.data();
  std::size_t Start = 0;
  std::uint32_t State = 0;
  long long Tokens = 0;
  while (Start < Text.size()) {
    const void *Feed = std::memchr(Data + Start, '\n', Text.size() - Start);
    const std::size_t End = Feed != nullptr
                                ? static_cast<std::size_t>(static_cast<const char *>(Feed) - Data)
                                : Text.size();
    Scanner.SetRange(State);
    Scanner.SetLine(Data + Start, End - Start);
    while (!Scanner.GetEol()) {
      ++Tokens;
      Scanner.Next();
    }
    State = Scanner.GetRange();
    Start = End + 1;
  }
  return Tokens;
}

long long ReadHighlightBytes() {
  std::istringstream In(HighlightScript(), std::ios::binary);
  long long Sum = 0;
  for (int c = In.get(); c != std::char_traits<char>::eof(); c = In.get())
    Sum += c;
  return Sum;
}

void BM_PovScanner(benchmark::State &state) {
  RVL::TRVLPovScanner Scanner;
  long long Tokens = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Tokens = ScanAll(Scanner));
  state.counters["tokens"] = static_cast<double>(Tokens);
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(HighlightScript().size()));
}
BENCHMARK(BM_PovScanner)->Unit(benchmark::kMillisecond);

void BM_PovScannerRatio(benchmark::State &state) {
  RVL::TRVLPovScanner Scanner;
  double ScanMs = 0, PlainMs = 0;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ScanAll(Scanner));
    const auto Middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadHighlightBytes());
    const auto End = std::chrono::steady_clock::now();
    ScanMs += std::chrono::duration<double, std::milli>(Middle - Start).count();
    PlainMs += std::chrono::duration<double, std::milli>(End - Middle).count();
  }
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_scan"] = ScanMs / Iterations;
  state.counters["ms_plain"] = PlainMs / Iterations;
  state.counters["ratio"] = ScanMs / PlainMs;
  RVLBench::ReportTarget(state, "x plain pass", ScanMs / PlainMs, 4.0);
}
BENCHMARK(BM_PovScannerRatio)->Unit(benchmark::kMillisecond);

// One application for the editors, on the offscreen platform.
void EnsureHighlightApplication() {
  static int Argc = 1;
  static char Name[] = "RVLHighlighterBench";
  static char *Argv[] = {Name, nullptr};
  if (QApplication::instance() == nullptr) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication Application(Argc, Argv);
  }
}

// Styles the whole document afresh; the editor holds the script already.
void StyleDocument(QsciScintilla &Editor) {
  Editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
  Editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
}

void BM_LexerStylingRatio(benchmark::State &state) {
  EnsureHighlightApplication();
  RVL::TSynPovSyn Pov;
  QsciLexerCPP Cpp;
  QsciScintilla Ours;
  QsciScintilla Theirs;
  Ours.setLexer(&Pov);
  Theirs.setLexer(&Cpp);
  Ours.setText(QString::fromLatin1(HighlightScript().data(),
                                   static_cast<qsizetype>(HighlightScript().size())));
  Theirs.setText(Ours.text());
  double OursMs = 0, TheirsMs = 0;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    StyleDocument(Ours);
    const auto Middle = std::chrono::steady_clock::now();
    StyleDocument(Theirs);
    const auto End = std::chrono::steady_clock::now();
    OursMs += std::chrono::duration<double, std::milli>(Middle - Start).count();
    TheirsMs += std::chrono::duration<double, std::milli>(End - Middle).count();
  }
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_ours"] = OursMs / Iterations;
  state.counters["ms_cpp"] = TheirsMs / Iterations;
  state.counters["ratio"] = OursMs / TheirsMs;
  RVLBench::ReportTarget(state, "x C++ lexer", OursMs / TheirsMs, 3.0);
  Ours.setLexer(nullptr);
  Theirs.setLexer(nullptr);
}
BENCHMARK(BM_LexerStylingRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
