// Evaluates arbitrary bytes as a typed expression, in the reporting and in the raising mode, with
// and without the decimal comma, and reads them as a plain number. Whatever the bytes, the
// evaluator answers with a finite value or with one of its two errors: it never crashes, hangs,
// lets another exception out or does anything undefined.
#include "Tavrel3D_Controls/RVLExpressionEvaluator.h"
#include "Tavrel3D_Controls/RVLNumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace RVL {
namespace {

[[noreturn]] void Fail(const char *What) {
  std::fprintf(stderr, "expression fuzzer: %s\n", What);
  std::abort();
}

void PushIdentifiers(TRVLExpressionEvaluator &Evaluator) {
  Evaluator.PushIdentifier("frame_number", TRVLExpressionEvaluator::TRVLOperand(3.0));
  TRVLExpressionEvaluator::TRVLOperand Colour;
  for (int i = 0; i < 5; ++i)
    Colour.SetComponent(i, 0.25 * i);
  Evaluator.PushIdentifier("Colour", Colour);
}

void Evaluate(const std::string &Text, bool DecimalComma) {
  TRVLExpressionEvaluator Evaluator;
  PushIdentifiers(Evaluator);
  Evaluator.SetDecimalComma(DecimalComma);
  Evaluator.SetExpression(Text);
  int Reports = 0;
  Evaluator.OnError = [&Reports](int Line, const std::string &Description) {
    if (Line < 0 || Description.empty())
      Fail("an error without a line or a message");
    ++Reports;
  };
  const double Value = Evaluator.Parse();
  if (!std::isfinite(Value))
    Fail("a value that is not finite in the reporting mode");
  if (Reports > 1)
    Fail("more than one report");

  Evaluator.RaiseExceptions = true;
  try {
    if (!std::isfinite(Evaluator.Parse()))
      Fail("a value that is not finite in the raising mode");
    Evaluator.RequireEndOfExpression();
  } catch (const TRVLExpressionEvaluator::RVLParserException &) {
  } catch (const TRVLExpressionEvaluator::RVLNumericException &) {
  }
}

} // namespace
} // namespace RVL

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string Text(reinterpret_cast<const char *>(Data), Size);
  RVL::Evaluate(Text, false);
  RVL::Evaluate(Text, true);
  double Value = 0.0;
  if (RVL::TryStrToFloat(Text, Value)) {
    if (!std::isfinite(Value))
      RVL::Fail("a plain number that is not finite");
    double Back = 0.0;
    if (!RVL::TryStrToFloat(RVL::FormatFloat("0.0#########", Value), Back))
      RVL::Fail("a shown number that does not read back");
  }
  return 0;
}
