// Reads arbitrary bytes as the main file of a scene-language import. Whatever the bytes, the
// import ends with at most one error message, leaves the parser idle and the scene sound, never
// crashes, lets no exception out, leaks nothing and does nothing undefined; a second import on
// the same parser behaves the same. The kernel's factories are registered, so that object
// statements reach the builders. The same bytes are then evaluated as one expression and as
// one colour: either gives a value or raises one of the parser's two error exceptions (or the
// memory exhaustion of its budget), and the
// parser is idle afterwards. An import that runs past a budget of tokens (an endless #while, a
// macro that calls itself without end) or past a second (a loop copying a megabyte string on
// every pass) is cancelled through the progress report, as the user would, and ends as a cancel
// rather than a time-out; a smaller memory budget keeps each run quick.
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace RVL {
namespace {

[[noreturn]] void Fail(const char *What) {
  std::fprintf(stderr, "script fuzzer: %s\n", What);
  std::abort();
}

class OneFile : public RVLTextEditorManager, public RVLTextFile {
public:
  explicit OneFile(std::string AText) : Text(std::move(AText)) {}
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<OneFile *>(this) : nullptr;
  }
  std::string FileName() const override { return "/fuzz/scene.pov"; }
  std::string EditorText() const override { return Text; }
  std::string Text;
};

// The budget of one import or evaluation: a report comes every 1002 tokens (the parser is set to
// report at every check), so about 200,000
// tokens, or a second, whichever is spent first. An input runs an import and two evaluations,
// and libFuzzer may run it twice to look for a leak: well inside its time-out.
class PRunBudget {
public:
  bool Spent() {
    FAsked = FAsked || ++FReports >= 200 ||
             std::chrono::steady_clock::now() - FStart > std::chrono::seconds(1);
    return FAsked;
  }
  bool Asked() const { return FAsked; }

private:
  int FReports = 0;
  bool FAsked = false;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

void Import(PPovParser &Parser, PScene &Scene, OneFile &Editor) {
  int Errors = 0;
  PRunBudget Budget;
  int Cancels = 0;
  Parser.OnError = [&Errors](int Line, const char *Text, const char *File) {
    if (Text == nullptr || File == nullptr || Line < -1)
      Fail("an error without text, file or place");
    ++Errors;
  };
  Parser.OnProgress = [&Budget](int, int, int, const char *, bool &Cancel) {
    Cancel = Budget.Spent();
  };
  Parser.OnCancel = [&Budget, &Cancels] {
    if (!Budget.Asked())
      Fail("a cancel nobody asked for");
    ++Cancels;
  };
  Parser.FMemoryBudget.SetByteLimit(std::int64_t(64) << 20);
  Parser.Parse(&Scene, "/fuzz/scene.pov", &Editor);
  Parser.OnError = nullptr;
  Parser.OnProgress = nullptr;
  Parser.OnCancel = nullptr;
  if (Errors + Cancels > 1)
    Fail("more than one error or cancel in one import");
  if (!Parser.FileStack.empty() || !Parser.Streams.empty() || Parser.Scene != nullptr ||
      Parser.FTokenizer.Stream() != nullptr)
    Fail("the parser was not reset after the import");
}

void Evaluate(PPovParser &Parser, const std::string &Text, bool Colour) {
  // An expression may hold a directive, a loop included: the same token budget applies.
  PRunBudget Budget;
  Parser.OnProgress = [&Budget](int, int, int, const char *, bool &Cancel) {
    Cancel = Budget.Spent();
  };
  struct PClear {
    PPovParser &P;
    ~PClear() { P.OnProgress = nullptr; }
  } Clear{Parser};
  try {
    const PPovVector Value = Parser.EvaluateText(Text, Colour);
    if (Value.Dimension() < 1 || Value.Dimension() > 5 || (Colour && Value.Dimension() != 5))
      Fail("a value without a sound dimension");
  } catch (PParserException &) {
  } catch (PParserNumericException &) {
  } catch (PParserCancelException &) {
    if (!Budget.Asked())
      Fail("a cancel nobody asked for");
  } catch (std::bad_alloc &) {
    // The memory budget of the arrays and strings the text declares ran out.
  }
  if (!Parser.FileStack.empty() || !Parser.Streams.empty() || Parser.FExpressionDepth != 0 ||
      Parser.FTokenizer.Stream() != nullptr)
    Fail("the parser was not reset after an evaluation");
}

} // namespace
} // namespace RVL

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace RVL;
  Support::RegisterKernelFactories();
  static TRVLImporterOptions Options;
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  PPovParser Parser(&Options);
  // A report every thousand tokens or so, whatever the time: the budgets count them.
  Parser.ProgressInterval = {};
  OneFile Editor(std::string(reinterpret_cast<const char *>(Data), Size));
  Import(Parser, *Scene, Editor);
  Import(Parser, *Scene, Editor);
  Evaluate(Parser, Editor.Text, false);
  Evaluate(Parser, Editor.Text, true);
  return 0;
}
