// The importer's token stream over a generated script of about a million tokens, against a plain
// pass that reads the same bytes one character at a time from the same kind of stream. Target:
// the token stream within four times the plain pass (figure "x plain pass"); the ratio benchmark
// times both side by side and reports their costs and the ratio as counters.
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

namespace {

// About a million tokens: objects, vectors, numbers, strings, keywords, identifiers, comments.
const std::string &Script() {
  static const std::string Text = [] {
    const std::string Block =
        "sphere { <1.5, -2, 3e-1>, 0.25 // centre and radius\n"
        "  texture { MyTexture pigment { color rgb <1, 0.5, 0> } finish { phong 0.5 } }\n"
        "  /* placed */ translate y*2 rotate <0, 45, 0> }\n"
        "text { ttf \"timrom.ttf\" \"Hello\" 0.1, 0 scale 2 }\n";
    std::string Result;
    // 57 tokens a block.
    for (int i = 0; i < 17544; ++i)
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

// Reads the whole script through GetToken; answers the number of tokens.
long long ReadTokens(RVL::PPovParser &Parser, OneFile &Editor) {
  Parser.Reset();
  Parser.FEditorFiles = &Editor;
  Parser.IncludeFile("/bench/scene.pov");
  long long Count = 0;
  do {
    Parser.GetToken();
    ++Count;
  } while (Parser.FTokenizer.FToken != RVL::tkEndOfFile);
  return Count;
}

// Reads the same bytes one at a time from a string stream.
long long ReadCharacters() {
  std::istringstream In(Script(), std::ios::binary);
  long long Sum = 0;
  for (int c = In.get(); c != std::char_traits<char>::eof(); c = In.get())
    Sum += c;
  return Sum;
}

void BM_TokenStream(benchmark::State &state) {
  RVL::Support::RegisterKernelFactories(); // the parser's #default attributes
  RVL::TRVLImporterOptions Options;
  RVL::PPovParser Parser(&Options);
  OneFile Editor;
  long long Tokens = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Tokens = ReadTokens(Parser, Editor));
  state.counters["tokens"] = static_cast<double>(Tokens);
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(Script().size()));
}
BENCHMARK(BM_TokenStream)->Unit(benchmark::kMillisecond);

void BM_PlainCharacterPass(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadCharacters());
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(Script().size()));
}
BENCHMARK(BM_PlainCharacterPass)->Unit(benchmark::kMillisecond);

// Both in turn; counters: milliseconds of each and their ratio.
void BM_TokenStreamRatio(benchmark::State &state) {
  RVL::Support::RegisterKernelFactories();
  RVL::TRVLImporterOptions Options;
  RVL::PPovParser Parser(&Options);
  OneFile Editor;
  double TokenMs = 0, PlainMs = 0;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadTokens(Parser, Editor));
    const auto Middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadCharacters());
    const auto End = std::chrono::steady_clock::now();
    TokenMs += std::chrono::duration<double, std::milli>(Middle - Start).count();
    PlainMs += std::chrono::duration<double, std::milli>(End - Middle).count();
  }
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_tokens"] = TokenMs / Iterations;
  state.counters["ms_plain"] = PlainMs / Iterations;
  state.counters["ratio"] = TokenMs / PlainMs;
  RVLBench::ReportTarget(state, "x plain pass", TokenMs / PlainMs, 4.0);
}
BENCHMARK(BM_TokenStreamRatio)->Unit(benchmark::kMillisecond);

} // namespace
