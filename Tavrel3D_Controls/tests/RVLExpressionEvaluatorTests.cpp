/*
 * Feeds texts to TRVLExpressionEvaluator and checks its results, error messages and limits in its
 * two modes. By default Parse reports a problem through OnError, returns a number all the same and
 * insists on the end of the text. With RaiseExceptions it throws instead and stops after the first
 * expression, so a caller that wants nothing left over has to call RequireEndOfExpression next.
 * RunDefault and RaisedMessage wrap one mode each for the tables. Identifiers, nesting depth and
 * line count are state of the evaluator, so some tests reuse one object to see what a new text or
 * Reset clears.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TEvaluator = TRVLExpressionEvaluator;

// Evaluates in the default mode and records the reports of OnError.
struct TDefaultRun {
  double Value = 0.0;
  // The line, counted from 0, and the message of each report.
  std::vector<std::pair<int, std::string>> Errors;
};

TDefaultRun RunDefault(const std::string &Text, bool DecimalComma = false) {
  KeepAsSeed(Text);
  TEvaluator Evaluator;
  TDefaultRun Run;
  // The handler writes to the local Run by reference, so the evaluation has to end before this
  // function returns.
  Evaluator.OnError = [&Run](int Line, const std::string &Description) {
    Run.Errors.emplace_back(Line, Description);
  };
  Evaluator.SetDecimalComma(DecimalComma);
  Evaluator.SetExpression(Text);
  Run.Value = Evaluator.Parse();
  return Run;
}

// The message of the exception that evaluating `Text` in the raising mode throws, empty when it
// returns.
std::string RaisedMessage(const std::string &Text, bool *Numeric = nullptr) {
  // Parse alone is called, so text left over after a complete expression raises nothing here: "1
  // 2" gives an empty string. Numeric stays untouched when nothing is thrown.
  KeepAsSeed(Text);
  TEvaluator Evaluator;
  Evaluator.RaiseExceptions = true;
  Evaluator.SetExpression(Text);
  try {
    Evaluator.Parse();
  } catch (const TEvaluator::RVLParserException &Exception) {
    if (Numeric != nullptr)
      *Numeric = false;
    return Exception.Message();
  } catch (const TEvaluator::RVLNumericException &Exception) {
    if (Numeric != nullptr)
      *Numeric = true;
    return Exception.Message();
  }
  return std::string();
}

struct TValueCase {
  const char *Text;
  double Expected;
};

// Equality has a tolerance: 1 and 1.000001 are equal, 1 and 1.00001 are not. Comparisons give 1 or
// 0 and group from the left, so 1 < 2 < 3 becomes 1 < 3. gray weighs the first three components by
// 0.297, 0.589 and 0.114, which makes 1.817 of <1, 2, 3>. select returns its second, third or
// fourth argument for a negative, zero or positive first one; when there are just three arguments,
// a positive first one returns the third.
TEST(ExpressionEvaluator, ValuesInBothModes) {
  const double Pi = 3.141592653589793;
  // Vectors and pow accept blanks in place of commas, which max does not. An exponent without
  // digits counts as none, so 1e is 1. Comments nest. mod keeps the sign of the dividend, so
  // mod(-7.5, 2) is -1.5, and a divisor of 0 gives 0 instead of an error.
  const TValueCase Cases[] = {
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"2 - 3 - 4", -5},
      {"8 / 4 / 2", 1},
      {"1 ? 2 : 3", 2},
      {"0 ? 1 : 0 ? 2 : 3", 3},
      {"--2", 2},
      {"!0", 1},
      {"!-0.000001", 0},
      {"-!0", 1},
      {"1 = 1.000001", 1},
      {"1 != 1.00001", 1},
      {"1 < 2 < 3", 1},
      {"3 >= 3 & 2 <= 1", 0},
      {"0 | 0.5", 1},
      {"<1, 2, 3>.y", 2},
      {"<1 2 3>.z", 3},
      {"<1, 2, 3, 4, 5>.transmit", 5},
      {"<1, 2, 3>.gray", 0.297 + 1.178 + 0.342},
      {"(<1, 2> + 1).v", 3},
      {"(x + y).x", 1},
      {"vlength(<3, 4, 0>)", 5},
      {"vdot(<1, 2, 3>, <4, 5, 6>)", 32},
      {"vdot(2, <1, 1, 1>)", 6},
      {"vcross(x, y).z", 1},
      {"vnormalize(<0, 3, 4>).z", 0.8},
      {"pow(2 3)", 8},
      {"max(1, 5, 3)", 5},
      {"min(4, -1, 3)", -1},
      {"div(7, 2)", 3},
      {"int(-2.7)", -2},
      {"ceil(1.2)", 2},
      {"floor(-1.2)", -2},
      {"abs(-3)", 3},
      {"sqrt(16)", 4},
      {"ln(1)", 0},
      {"log(1000)", 3},
      {"exp(0)", 1},
      {"degrees(pi)", 180},
      {"radians(180)", Pi},
      {"atan(1)", Pi / 4},
      {"atan2(1, 0)", Pi / 2},
      {"acos(1)", 0},
      {"asin(1)", Pi / 2},
      {"acosh(1)", 0},
      {"asinh(0)", 0},
      {"atanh(0)", 0},
      {"cos(0) + sin(0) + tan(0) + cosh(0) + sinh(0) + tanh(0)", 2},
      {"select(-1, 10, 20, 30)", 10},
      {"select(0, 10, 20, 30)", 20},
      {"select(1, 10, 20, 30)", 30},
      {"select(1, 10, 20)", 20},
      {"select(0.00000005, 10, 20, 30)", 20},
      {"true + yes + on + false + no + off", 3},
      {"float", 0},
      {"1.5e3", 1500},
      {"2.", 2},
      {".25", 0.25},
      {"1e", 1},
      {"1e+", 1},
      {"1e-400", 0},
      {"1 /* a /* b */ c */ + 2", 3},
      {"3//comment\n+4", 7},
      // POV-Ray's results: the remainder of the numbers themselves, and turns in its sense.
      {"mod(7.9, 2.5)", 0.4},
      {"mod(-7.5, 2)", -1.5},
      {"mod(5, 0.5)", 0},
      {"mod(5, 0)", 0},
      {"mod(1e12, 7)", 1},
      {"vaxis_rotate(<1, 0, 0>, z, 90).y", 1},
      {"vaxis_rotate(<1, 2, 3>, <1, 1, 0>, 30).x", 2.127647},
      {"vaxis_rotate(<1, 2, 3>, <1, 1, 0>, 30).z", 2.951630},
      {"vrotate(<1, 0, 0>, <0, 0, 90>).y", 1},
      {"vrotate(<0, 1, 0>, <90, 0, 0>).z", 1},
      {"vrotate(<1, 2, 3>, <30, 40, 50>).x", 1.801281},
      {"vrotate(<1, 2, 3>, <30, 40, 50>).y", 2.507690},
      {"vrotate(<1, 2, 3>, <30, 40, 50>).z", 2.113499},
      // The integer functions saturate at the 32-bit limits.
      {"int(1e12)", 2147483647},
      {"ceil(-1e12)", -2147483648.0},
      {"floor(1e300)", 2147483647},
      {"div(1e300, 1e-11)", 2147483647},
      {"mod(-2147483648, -1)", 0},
  };
  for (const TValueCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // Both modes have to agree on each text, and the default one must report nothing on the way.
    const TDefaultRun Run = RunDefault(Case.Text);
    EXPECT_TRUE(Run.Errors.empty()) << (Run.Errors.empty() ? "" : Run.Errors[0].second);
    // The expected rotation results are written with six decimals, so a much tighter tolerance
    // would fail on them.
    EXPECT_NEAR(Run.Value, Case.Expected, 1e-6);
    TEvaluator Evaluator;
    Evaluator.RaiseExceptions = true;
    Evaluator.SetExpression(Case.Text);
    EXPECT_NEAR(Evaluator.Parse(), Case.Expected, 1e-6);
  }
}

struct TErrorCase {
  const char *Text;
  const char *Message;
  // True when RVLNumericException is expected, false for RVLParserException. The wording does not
  // tell which: a vector of four components raises the numeric one in vcross and the parser one in
  // vdot.
  bool Numeric;
};

TEST(ExpressionEvaluator, ErrorsInTheRaisingMode) {
  // Both branches of a condition are computed, so 0 ? 1/0 : 3 fails in the branch that is not
  // chosen. A shorter divisor counts as filled up with zeros, hence <1, 2, 3> / <1, 2> divides 3
  // by 0. A tiny divisor such as 1e-300 counts as zero too, while 1e-10 does not and makes 1e300
  // overflow. The difference of two overflowing products also ends as an overflow.
  const TErrorCase Cases[] = {
      {"0 ? 1/0 : 3", "float division by zero", true},
      {"+2", "numeric expression expected, but '+' found instead", false},
      {"<1, 2>", "float expected", true},
      {"vdot(<1, 2, 3, 4>, x)", "3D vector expected but 4D vector found", false},
      {"vdot(<1, 2, 3, 4, 5>, x)", "3D vector expected but color found", false},
      {"vcross(<1, 2, 3, 4>, x).x", "vector expected but color found", true},
      {"vnormalize(<1, 2, 3, 4>).x", "vector expected but color expression found", false},
      {"vnormalize(<0, 0, 0>).x", "float division by zero", true},
      {"vaxis_rotate(x, <0, 0, 0>, 90).x", "float division by zero", true},
      {"vaxis_rotate(t, x, 90).x", "vector expected but color expression found", false},
      {"sqrt(-1)", "'sqrt()' parameter out of range", true},
      {"exp(1000)", "float overflow", true},
      {"atan2(0, 0)", "'atan2()' domain error", true},
      {"acos(2)", "'acos()' parameter out of range", true},
      {"asin(-2)", "'asin()' parameter out of range", true},
      {"acosh(0.5)", "'acosh()' parameter out of range", true},
      {"atanh(2)", "'atanh()' parameter out of range", true},
      {"atanh(1)", "float overflow", true},
      {"ln(0)", "'ln()' parameter out of range", true},
      {"log(-1)", "'log()' parameter out of range", true},
      {"pow(0, -1)", "float overflow", true},
      {"pow(-8, 1/3)", "'pow()' parameter out of range", true},
      {"div(1, 1e-13)", "float division by zero", true},
      {"cosh(1000)", "float overflow", true},
      {"1e400", "float overflow", true},
      {"1e308 * 10", "float overflow", true},
      {"1e308 * 10 - 1e308 * 10", "float overflow", true},
      {"1e300 / 1e-10", "float overflow", true},
      {"1 / 1e-300", "float division by zero", true},
      {"<1, 2, 3> / <1, 2>", "float division by zero", true},
      {"<1, 2>.z", "dot operator bad operand", true},
      {"<1, 2, 3>.alpha", "dot operator bad operand", true},
      {"red", "numeric expression expected, but color keyword 'red' found instead", false},
      {"gray", "numeric expression expected, but 'gray' found instead", false},
      {"foo + 1", "numeric expression expected, but unknow identifier 'foo' found instead", false},
      {"PI", "numeric expression expected, but unknow identifier 'PI' found instead", false},
      {"max(1 2)", "')' expected, but float function 'float literal' found instead", false},
      {"abs(1, 2)", "')' expected, but ',' found instead", false},
      {"1 ? 2", "':' expected, but end of file 'end of file' found instead", false},
      {"", "numeric expression expected, but end of file 'end of file' found instead", false},
      {"(1 +", "numeric expression expected, but end of file 'end of file' found instead", false},
      {"1 $ 2", "", false},
      {"\xc3\xa4", "Ilegal character in file", false},
      {"1 /* a", "No matching '*/'", false},
      {"1 ? <1, 2> : 3", "float expected", true},
      {"<1, 2> ? 1 : 3", "float expected", true},
  };
  for (const TErrorCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    bool Numeric = false;
    // Messages are compared to the letter, so a new wording in the evaluator has to be repeated
    // here.
    EXPECT_EQ(RaisedMessage(Case.Text, &Numeric), Case.Message);
    // An empty message means that nothing is thrown, so Numeric was not set. 1 $ 2 is such a case:
    // Parse returns after the 1 and does not complain about the rest.
    if (*Case.Message != 0) {
      EXPECT_EQ(Numeric, Case.Numeric);
    }
  }
}

TEST(ExpressionEvaluator, AnEmbeddedNulIsNoEndOfText) {
  TEvaluator Evaluator;
  Evaluator.RaiseExceptions = true;
  // The length of 6 is passed because a string made from the bare literal would end at the NUL and
  // hold just the valid text 1.
  Evaluator.SetExpression(std::string("1\0 + 2", 6));
  // Both calls stand in the block because the test leaves open which of them meets the NUL first.
  EXPECT_THROW(
      {
        Evaluator.Parse();
        Evaluator.RequireEndOfExpression();
      },
      TEvaluator::RVLParserException);
}

TEST(ExpressionEvaluator, DefaultModeReportsOnceWithTheLine) {
  // The first expression is complete, so its 1 is returned along with the report. The empty text
  // below has none, and the result is 0.
  TDefaultRun Run = RunDefault("1 2");
  ASSERT_EQ(Run.Errors.size(), 1U);
  EXPECT_EQ(Run.Errors[0].first, 0);
  EXPECT_EQ(Run.Errors[0].second,
            "'end of file' expected, but float function 'float literal' found instead");
  EXPECT_EQ(Run.Value, 1.0);

  Run = RunDefault("");
  ASSERT_EQ(Run.Errors.size(), 1U);
  EXPECT_EQ(Run.Errors[0].second,
            "numeric expression expected, but end of file 'end of file' found instead");
  EXPECT_EQ(Run.Value, 0.0);

  Run = RunDefault("1 +\n\n)");
  ASSERT_EQ(Run.Errors.size(), 1U);
  EXPECT_EQ(Run.Errors[0].first, 2);
  EXPECT_EQ(Run.Value, 0.0);

  Run = RunDefault("1 +\r\n2 +\r3 +\n4 +/* \n */ foo");
  ASSERT_EQ(Run.Errors.size(), 1U);
  EXPECT_EQ(Run.Errors[0].first, 4);

  // Without a handler errors are silent.
  TEvaluator Evaluator;
  Evaluator.SetExpression("sqrt(-1)");
  EXPECT_EQ(Evaluator.Parse(), 0.0);
}

TEST(ExpressionEvaluator, RaisingModeStopsAfterTheFirstExpression) {
  TEvaluator Evaluator;
  Evaluator.RaiseExceptions = true;
  Evaluator.SetExpression("1 2");
  EXPECT_EQ(Evaluator.Parse(), 1.0);
  // Parse has left the 2 behind without an error, and the explicit check finds it. The comment
  // that ends the next text is skipped and does not count as left over.
  EXPECT_THROW(Evaluator.RequireEndOfExpression(), TEvaluator::RVLParserException);
  Evaluator.SetExpression("2 * 3 /* done */ ");
  EXPECT_EQ(Evaluator.Parse(), 6.0);
  EXPECT_NO_THROW(Evaluator.RequireEndOfExpression());
}

TEST(ExpressionEvaluator, IdentifiersAreTheCallersAndCaseMatters) {
  TEvaluator Evaluator;
  Evaluator.RaiseExceptions = true;
  Evaluator.PushIdentifier("foo", TEvaluator::TRVLOperand(2.0));
  // The built-in constant wins over a caller's name: this entry is stored and counted, but the
  // text pi still gives 3.14159.
  Evaluator.PushIdentifier("pi", TEvaluator::TRVLOperand(5.0));
  TEvaluator::TRVLOperand Vector;
  Vector.SetComponent(0, 1.0);
  // Writing component 3 widens the operand to four components, and the two in between stay 0. The
  // selector t reads the fourth.
  Vector.SetComponent(3, 4.0);
  Evaluator.PushIdentifier("Corner", Vector);
  EXPECT_EQ(Evaluator.IdentifiersCount(), 3);
  EXPECT_TRUE(Evaluator.IsIdentifier("Corner"));
  EXPECT_FALSE(Evaluator.IsIdentifier("corner"));

  const TValueCase Cases[] = {
      {"foo + 1", 3}, {"pi", 3.141592653589793}, {"Corner.t", 4}, {"foo * Corner.x", 2}};
  for (const TValueCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Evaluator.SetExpression(Case.Text);
    EXPECT_NEAR(Evaluator.Parse(), Case.Expected, 1e-12);
  }
  Evaluator.SetExpression("Foo");
  EXPECT_THROW(Evaluator.Parse(), TEvaluator::RVLParserException);

  // A larger dimension is kept by the operand's assignment.
  Evaluator.PushIdentifier("Corner", TEvaluator::TRVLOperand(7.0));
  Evaluator.SetExpression("Corner.x");
  EXPECT_EQ(Evaluator.Parse(), 7.0);
  Evaluator.SetExpression("Corner");
  EXPECT_THROW(Evaluator.Parse(), TEvaluator::RVLNumericException);

  Evaluator.PopIdentifier("foo");
  // Popping a name that was not pushed does nothing. pi and Corner remain, which also shows that
  // the second Corner replaced the first.
  Evaluator.PopIdentifier("nothing");
  EXPECT_EQ(Evaluator.IdentifiersCount(), 2);
  // Reset drops the identifiers too, so a caller has to push them again afterwards.
  Evaluator.Reset();
  EXPECT_EQ(Evaluator.IdentifiersCount(), 0);
  Evaluator.PushIdentifier("frame_number", TEvaluator::TRVLOperand(3.0));
  Evaluator.SetExpression("frame_number * 2");
  EXPECT_EQ(Evaluator.Parse(), 6.0);
  Evaluator.ClearIdentifiers();
  EXPECT_FALSE(Evaluator.IsIdentifier("frame_number"));
}

TEST(ExpressionEvaluator, NestingIsLimited) {
  const auto Nested = [](int Depth) {
    return std::string(static_cast<std::size_t>(Depth), '(') + "1" +
           std::string(static_cast<std::size_t>(Depth), ')');
  };
  // 256 is the deepest nesting taken. Parentheses, function calls and vectors all run into the
  // limit, so a very deep text ends in an ordinary error.
  EXPECT_EQ(RaisedMessage(Nested(256)), "");
  EXPECT_EQ(RaisedMessage(Nested(257)), "expression nested too deeply");
  std::string Functions;
  for (int i = 0; i < 300; ++i)
    Functions += "abs(";
  EXPECT_EQ(RaisedMessage(Functions + "1"), "expression nested too deeply");
  EXPECT_EQ(RaisedMessage(std::string(100000, '<')), "expression nested too deeply");
  // Repeated signs use up no depth, so 100000 of them pass.
  EXPECT_EQ(RaisedMessage(std::string(100000, '-') + "1"), "");
  // Once an error ended a deep parse, the next one starts from nothing.
  TEvaluator Evaluator;
  Evaluator.RaiseExceptions = true;
  Evaluator.SetExpression(Nested(300));
  EXPECT_THROW(Evaluator.Parse(), TEvaluator::RVLParserException);
  // 256 is the exact limit, so a single level left over from the failed parse would make this one
  // throw.
  Evaluator.SetExpression(Nested(256));
  EXPECT_EQ(Evaluator.Parse(), 1.0);
}

TEST(ExpressionEvaluator, LongFlatTextsNeedNoDepth) {
  std::string Sum = "1";
  // 50000 additions to the first 1 make 50001. A parser that went one level deeper for each
  // operator would hit the nesting limit long before.
  for (int i = 0; i < 50000; ++i)
    Sum += "+1";
  TEvaluator Evaluator;
  Evaluator.RaiseExceptions = true;
  Evaluator.SetExpression(Sum);
  EXPECT_EQ(Evaluator.Parse(), 50001.0);
  std::string Comments;
  for (int i = 0; i < 50000; ++i)
    Comments += "/*";
  // Comments nest, so the one closer ends the last opener and 49999 stay open.
  EXPECT_EQ(RaisedMessage(Comments + "*/"), "No matching '*/'");
  std::string Arguments = "max(0";
  for (int i = 0; i < 50000; ++i)
    Arguments += ",1";
  // The 50001 arguments of max do not count as nesting either.
  EXPECT_EQ(RaisedMessage(Arguments + ")"), "");
}

struct TCommaCase {
  const char *Text;
  // The value with the locale's decimal comma, and without it (nullptr: refused by a box).
  double WithComma;
  // False when the text cannot be read to its end without the decimal comma; Without is then not
  // compared.
  bool TakenWithout;
  double Without;
};

TEST(ExpressionEvaluator, DecimalCommaOnlyOutsideListsAndOnlyWhenAsked) {
  const TCommaCase Cases[] = {
      {"0,5", 0.5, false, 0},  {"-0,25", -0.25, false, 0},     {"(0,5+1)*2", 3, false, 0},
      {"1,5e1", 15, false, 0}, {"max(0,5)", 5, true, 5},       {"max(1,2)+0,5", 2.5, false, 0},
      {"<1,5>.v", 5, true, 5}, {"vlength(<3,4>)", 5, true, 5}, {"max((0,5), 1)", 0, false, 0},
      {"1,000", 1, false, 0},  {"0, 5", 0, false, 0},          {"0.5", 0.5, true, 0.5},
  };
  for (const TCommaCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    KeepAsSeed(Case.Text);
    // Each text is read under both settings, so a case shows what the switch alone changes.
    for (bool Comma : {true, false}) {
      TEvaluator Evaluator;
      Evaluator.RaiseExceptions = true;
      Evaluator.SetDecimalComma(Comma);
      Evaluator.SetExpression(Case.Text);
      bool Taken = true;
      double Value = 0.0;
      try {
        Value = Evaluator.Parse();
        // Without this call 0,5 would pass as 0 when the comma is not decimal, since Parse stops
        // after the 0 and leaves ,5 behind.
        Evaluator.RequireEndOfExpression();
      } catch (const std::exception &) {
        Taken = false;
      }
      // Two texts fail even with the decimal comma. In max((0,5), 1) the inner parentheses still
      // lie inside an argument list, so their comma stays a separator, and in 0, 5 a blank follows
      // the comma. After a closed call the comma is decimal again, so max(1,2)+0,5 gives 2.5.
      const bool Expected =
          Comma ? std::string(Case.Text) != "max((0,5), 1)" && std::string(Case.Text) != "0, 5"
                : Case.TakenWithout;
      EXPECT_EQ(Taken, Expected) << (Comma ? "comma" : "no comma");
      if (Taken && Expected) {
        EXPECT_NEAR(Value, Comma ? Case.WithComma : Case.Without, 1e-12);
      }
    }
  }
}

TEST(ExpressionEvaluator, LastUsedTokenLine) {
  TEvaluator Evaluator;
  Evaluator.SetExpression("1 +\n2\n");
  EXPECT_EQ(Evaluator.Parse(), 3.0);
  EXPECT_EQ(Evaluator.GetLastUsedTokenLine(), 2);
  EXPECT_EQ(Evaluator.GetExpression(), "1 +\n2\n");
}

} // namespace
} // namespace RVL
