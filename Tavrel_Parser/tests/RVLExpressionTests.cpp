/*
 * Checks the vector value type and the expression evaluator of the scene parser, first against
 * fixed answers and then against an installed renderer. The early tests call the value type
 * directly; the fixture-based ones pass a text to the parser and look at the value, the warnings
 * or the error message that comes out. One table of expressions serves two tests: the first only
 * requires that each row evaluates without an error. The second evaluates the rows, writes them
 * all into one scene, runs the renderer on it and compares the printed answers. A row's position
 * in the table is the key that joins our answer to the renderer's, so everything gathered per row
 * must stay in table order.
 */
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// ---- The value type

PPovVector Vec(std::initializer_list<double> Components) {
  // SetComponent raises the dimension as it goes, so the result has as many dimensions as the list
  // has entries: {1, -2} gives dimension 2.
  PPovVector V;
  int i = 0;
  for (double c : Components)
    V.SetComponent(i++, c);
  return V;
}

// Listed components may differ by 1e-12, but those after the list up to the fifth must be exactly
// 0. This catches an operator that writes beyond the dimension it reports.
void ExpectValue(const PPovVector &V, int Dimension, std::initializer_list<double> Components) {
  EXPECT_EQ(V.Dimension(), Dimension);
  int i = 0;
  for (double c : Components) {
    EXPECT_NEAR(V[i], c, 1e-12) << "component " << i;
    ++i;
  }
  for (; i < 5; ++i)
    EXPECT_EQ(V[i], 0) << "component " << i;
}

// Only the numeric exception is turned into text. Any other exception leaves this function and
// fails the test, so a script error cannot pass for a numeric one.
std::string NumericError(const std::function<void()> &Action) {
  try {
    Action();
  } catch (PParserNumericException &E) {
    return E.Message;
  }
  return "<none>";
}

TEST(PovVector, OperatorsBroadcastFloatsIntoTheOtherOperandsComponentsOnly) {
  PPovVector V = Vec({1, 2, 3});
  V += PPovVector(1);
  ExpectValue(V, 3, {2, 3, 4});
  PPovVector W(1);
  W += Vec({1, 2, 3});
  ExpectValue(W, 3, {2, 3, 4});
  // The 0.2 is added to the three components the vector has and not to the two behind them.
  // Raising the dimension to 5 afterwards makes those visible, and they must still be 0.
  PPovVector Colour = Vec({1, 0, 0});
  Colour += PPovVector(0.2);
  Colour.SetDimension(5);
  ExpectValue(Colour, 5, {1.2, 0.2, 0.2, 0, 0});
  PPovVector Sub(1);
  Sub -= Vec({0.25, 0.5, 0.75});
  ExpectValue(Sub, 3, {0.75, 0.5, 0.25});
  // Two vectors of different length are not broadcast: the shorter one counts as 0 where it ends,
  // so the third component is 0 * 5 = 0.
  PPovVector Mul = Vec({1, 2});
  Mul *= Vec({3, 4, 5});
  ExpectValue(Mul, 3, {3, 8, 0});
  ExpectValue(-Vec({1, -2}), 2, {-1, 2});
  ExpectValue(!Vec({0, 2, 0}), 3, {1, 0, 1});
}

TEST(PovVector, DivisionBroadcastsAFloatDividend) {
  PPovVector A(1);
  A /= Vec({2, 4, 8});
  ExpectValue(A, 3, {0.5, 0.25, 0.125});
  PPovVector B(1);
  B /= Vec({2, 4});
  ExpectValue(B, 2, {0.5, 0.25});
  PPovVector C = Vec({2, 4});
  C /= PPovVector(2);
  ExpectValue(C, 2, {1, 2});
  // The first pair fails because the missing third divisor counts as 0. 1 / 1e-46 fails although
  // 1e46 would fit a double, so a tiny divisor is refused like a zero. 1e300 / 1e-10 fails because
  // 1e310 exceeds the range of a double. All of them share one message.
  const std::vector<std::pair<PPovVector, PPovVector>> Failing = {
      {Vec({1, 2, 3}), Vec({1, 2})},
      {Vec({1, 2}), Vec({1, 0})},
      {PPovVector(1), PPovVector(0)},
      {PPovVector(1), PPovVector(1e-46)},
      {PPovVector(1e300), PPovVector(1e-10)}};
  for (const auto &Case : Failing) {
    // The division changes its left side in place, so it works on a copy of the constant table
    // entry.
    PPovVector L = Case.first;
    EXPECT_EQ(NumericError([&] { L /= Case.second; }), "float division by zero");
  }
  PPovVector Zero = Vec({0, 0, 0});
  EXPECT_EQ(NumericError([&] { Zero.Normalize(); }), "float division by zero");
}

TEST(PovVector, ComparisonsAndLogic) {
  ExpectValue(Vec({1, 2, 3}) == Vec({1, 2, 3.000001}), 3, {1, 1, 1});
  // Ordering is exact while equality has a tolerance, so for 1 and 1.000001 both "less" and
  // "equal" are true. Code that uses these operators must not treat the two as exclusive.
  ExpectValue(PPovVector(1) < PPovVector(1.000001), 1, {1});
  ExpectValue(PPovVector(1) != PPovVector(1.000001), 1, {0});
  ExpectValue(Vec({1, 2, 3}) < PPovVector(2), 3, {1, 0, 0});
  // A float on the left is compared with each component in turn: 2 >= 1, 2 >= 2 and 2 >= 3 give
  // <1,1,0>.
  ExpectValue(PPovVector(2) >= Vec({1, 2, 3}), 3, {1, 1, 0});
  ExpectValue(PPovVector(0.5) && PPovVector(0), 1, {0});
  ExpectValue(PPovVector(0.5) || PPovVector(0), 1, {1});
}

TEST(PovVector, Conversions) {
  // The threshold itself is still false; a value has to exceed 1e-5 to be true.
  EXPECT_FALSE(PPovVector(0.00001).ToBool());
  EXPECT_TRUE(PPovVector(0.0000101).ToBool());
  // Halves round away from zero, on both sides. The range is tested after rounding, so
  // 2147483647.4 still fits. The lowest int is written as a subtraction because the literal
  // 2147483648 does not fit an int.
  const std::vector<std::pair<double, int>> Rounded = {{2.5, 3},
                                                       {-2.5, -3},
                                                       {-2.4, -2},
                                                       {2147483647.4, 2147483647},
                                                       {-2147483648.4, -2147483647 - 1}};
  for (const auto &Case : Rounded)
    EXPECT_EQ(PPovVector(Case.first).ToInt(), Case.second) << Case.first;
  // 2147483647.5 would round to 2147483648, one more than an int holds. NaN has to be reported as
  // well, since converting it to an int is undefined in C++.
  for (double Bad : {2147483647.5, -2147483648.5, 1e300, std::nan("")})
    EXPECT_EQ(NumericError([&] { PPovVector(Bad).ToInt(); }), "float overflow") << Bad;
  EXPECT_EQ(NumericError([] { Vec({1, 2, 3}).ToFloat(); }), "float expected");
  EXPECT_EQ(NumericError([] { PPovVector Huge(HUGE_VAL); }), "float overflow");
  // The constructor refuses an infinity, but an addition does not report one: 1e308 + 1e308
  // overflows silently and only ToFloat raises the error.
  PPovVector Big(1e308);
  Big += PPovVector(1e308);
  EXPECT_EQ(NumericError([&] { Big.ToFloat(); }), "float overflow");
  // A preset dimension survives the assignment of a smaller value.
  PPovVector Preset;
  Preset.SetDimension(3);
  Preset = Vec({1, 2});
  EXPECT_EQ(Preset.Dimension(), 3);
  // SetDimension clamps to the range 0 to 5 instead of failing, whereas an index outside the
  // components is an assertion failure.
  Preset.SetDimension(-4);
  EXPECT_EQ(Preset.Dimension(), 0);
  Preset.SetDimension(9);
  EXPECT_EQ(Preset.Dimension(), 5);
  EXPECT_THROW(Preset[5], EAssertionFailed);
  EXPECT_THROW(Preset.SetComponent(-1, 0), EAssertionFailed);
  EXPECT_THROW(PPovVector Bad(tkSphere), EAssertionFailed);
}

TEST(PovVector, ComponentsUnitVectorsAndGeometry) {
  // Gray is a weighted sum over the components that are present, and a float is not broadcast for
  // it: 1 gives the red weight 0.297, and <1,1> gives 0.297 + 0.589 = 0.886. The other selectors
  // are stricter and refuse a component beyond the dimension.
  EXPECT_DOUBLE_EQ(PPovVector(1).Component(tkGray), 0.297);
  EXPECT_DOUBLE_EQ(Vec({1, 1}).Component(tkGray), 0.886);
  EXPECT_DOUBLE_EQ(Vec({7, 8, 9}).Component(tkX), 7);
  EXPECT_EQ(NumericError([] { Vec({1, 2}).Component(tkZ); }), "dot operator bad operand");
  EXPECT_EQ(NumericError([] { Vec({1, 2}).Component(tkSphere); }), "dot operator bad operand");
  EXPECT_DOUBLE_EQ(Vec({1, 2, 3, 4, 5}).Component(tkTransmit), 5);
  ExpectValue(PPovVector(tkU), 2, {1, 0});
  ExpectValue(PPovVector(tkT), 4, {0, 0, 0, 1});
  ExpectValue(PPovVector(tkZ), 3, {0, 0, 1});
  // Only the first three components count towards the length: sqrt(9 + 16 + 0) = 5, and the 7 is
  // ignored.
  EXPECT_DOUBLE_EQ(Vec({3, 4, 0, 7}).Length(), 5);
  // The float becomes <1,1,1> first, so the result is <1*3 - 1*2, 1*1 - 1*3, 1*2 - 1*1> =
  // <1,-2,1>.
  ExpectValue(PPovVector::Cross(PPovVector(1), Vec({1, 2, 3})), 3, {1, -2, 1});
  EXPECT_EQ(NumericError([] {
              PPovVector::Cross(Vec({1, 2, 3, 4, 5}), Vec({1, 2, 3}));
            }),
            "vector expected but color found");
  // A positive angle about z takes x to -y, the opposite of the usual right-handed turn. A sign
  // change here would turn rotated geometry the wrong way.
  PPovVector Turned = PPovVector(tkX);
  Turned.AxisRotate(90, 0, 0, 1);
  ExpectValue(Turned, 3, {0, -1, 0});
}

TEST(MeshVector, KeysWithinTheToleranceAreOne) {
  std::map<PMeshVector, int> Keys;
  Keys[PMeshVector(Vector3D(0, 1, 1))] = 0;
  // This finds the existing entry and overwrites its value. std::map keeps the key inserted first,
  // so the next key is compared with x = 0 and not with 0.00005; at a distance of 0.0001 it is a
  // key of its own.
  Keys[PMeshVector(Vector3D(0.00005, 1, 1))] = 1;
  EXPECT_EQ(Keys.size(), 1u);
  Keys[PMeshVector(Vector3D(-0.0001, 1, 1))] = 2;
  EXPECT_EQ(Keys.size(), 2u);
}

// ---- The evaluator

class Evaluate : public ParserFixture {
protected:
  PPovVector Value(const std::string &Text, bool Colour = false) {
    SaveSeed(Text);
    return Parser->EvaluateText(Text, Colour);
  }
  // The message of the script or numeric error that evaluating Text raises, or "<none>".
  std::string Error(const std::string &Text, bool Colour = false) {
    // The two exception types are caught separately because script errors and numeric errors are
    // distinct classes that both carry a Message. Anything else escapes and fails the test.
    try {
      Value(Text, Colour);
    } catch (PParserException &E) {
      return E.Message;
    } catch (PParserNumericException &E) {
      return E.Message;
    }
    return "<none>";
  }
};

// Components may be shorter than Dimension; the rest is expected to be 0. A colour such as "color
// x" therefore lists {1} with dimension 5.
struct ValueCase {
  const char *Text;
  bool Colour;
  int Dimension;
  std::vector<double> Components;
};

// Answers of our own where the renderer refuses the text or says otherwise.
TEST_F(Evaluate, IntendedAnswers) {
  const std::vector<ValueCase> Cases = {
      // Equality holds within 1e-5 and truth needs more than 1e-5; the renderer compares
      // exactly (it answers 2, 0, 1 and <1,1,0>).
      {"0.000001 ? 2 : 3", false, 1, {3}},
      {"1 = 1.000001", false, 1, {1}},
      {"3 != 3.000001", false, 1, {0}},
      {"<1,2,3> = <1,2,3.000001>", false, 3, {1, 1, 1}},
      // Two selectors in a row.
      {"(<1,2,3>).y.x", false, 1, {2}},
      // The comparison of the first component; a vector's second component stops at '>'.
      {"<1 > 0, 2>", false, 2, {1, 2}},
      // Warning 14 and the vector as it is.
      {"rgb <1,0>", true, 5, {1, 0}},
      {"color x", true, 5, {1}},
      {"1 + 2 * 3", false, 1, {7}},
      {"--3", false, 1, {3}},
      {"1e+", false, 1, {1}},
      {"5.", false, 1, {5}},
  };
  for (const ValueCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const PPovVector V = Value(Case.Text, Case.Colour);
    EXPECT_EQ(V.Dimension(), Case.Dimension);
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(V[i], i < static_cast<int>(Case.Components.size()) ? Case.Components[i] : 0,
                  1e-9);
    EXPECT_FALSE(V.FromIdentifier());
  }
  // The list is not emptied inside the loop, so this counts the warnings of the whole table: "rgb
  // <1,0>" gives one and no other row may add to it.
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "suspicious expression after rgb");
  EXPECT_EQ(Warnings[0].Line, 0);
}

// A number literal is read to the same double as the C library's strtod reads it, to the last
// bit: short literals, long ones, exponents, and decimals that no double holds exactly.
TEST_F(Evaluate, LiteralsAreReadToTheLastBit) {
  const char *const Literals[] = {"0",
                                  "7",
                                  "0.1",
                                  "0.3",
                                  ".5",
                                  "5.",
                                  "2.675",
                                  "0.4",
                                  "123456789012345",
                                  "1234567890123456",
                                  "12345678901234567890",
                                  "0.000000000000001",
                                  "0.0000000000000001",
                                  "3.141592653589793",
                                  "99999999999999.9",
                                  "1e3",
                                  "1.5E-7",
                                  "2.5e+300",
                                  "000000000000000000001.25",
                                  "1e+"};
  for (const char *Literal : Literals) {
    SCOPED_TRACE(Literal);
    // strtod drops an exponent without digits, so "1e+" is expected to be 1, in line with the
    // table above. Integers beyond 2^53 = 9007199254740992, such as the 20-digit one, need correct
    // rounding to match.
    const double Expected = std::strtod(Literal, nullptr);
    const double Read = Value(Literal)[0];
    // Comparing the bytes leaves no tolerance at all and would also tell 0 from -0, which ==
    // treats as equal.
    EXPECT_EQ(std::memcmp(&Read, &Expected, sizeof Read), 0) << Read << " against " << Expected;
  }
}

TEST_F(Evaluate, ColourWarnings) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"rgbf <1,0,0>", "suspicious expression after rgbf"},
      {"rgbft <1,0,0,0>", "suspicious expression after rgbft"},
      {"rgbt <1,0,0>", "suspicious expression after rgbt"},
      {"color red 1 alpha 0.5", "use transmit instead of alpha"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    // Each row must give exactly one warning, so those of the previous row are removed first.
    Warnings.clear();
    Value(Case.first, true);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].Text, Case.second);
  }
  // Despite the warning, alpha is still obeyed: its value lands in the fifth component, transmit,
  // and filter stays 0.
  ExpectValue(Value("color red 1 alpha 0.5", true), 5, {1, 0, 0, 0, 0.5});
}

TEST_F(Evaluate, ErrorTexts) {
  // The first row shows that both branches of a conditional are computed: the condition picks 2,
  // yet the division by zero in the other branch still raises its error.
  const std::vector<std::tuple<std::string, bool, std::string>> Cases = {
      {"1 ? 2 : 1 / 0", false, "float division by zero"},
      {"<1,2,3> ? 1 : 2", false, "float expected"},
      {"<1, <1,2>>", false, "float expected"},
      {"1e999", false, "float overflow"},
      {"(<1,2>).z", false, "dot operator bad operand"},
      {"1 +", false, "numeric expression expected, but end of file 'end of file' found instead"},
      {"}", false, "numeric expression expected, but '}' found instead"},
      {"(1", false, "')' expected, but end of file 'end of file' found instead"},
      {"1 ? 2 3", false, "':' expected, but float function 'float literal' found instead"},
      // The first component is a comparison with what follows '>'.
      {"<1>", false, "numeric expression expected, but end of file 'end of file' found instead"},
      {"<1,>", false, "numeric expression expected, but '>' found instead"},
      {"1 2", false,
       "end of expression expected, but float function 'float literal' found instead"},
      {"", true, "numeric expression expected"},
      {"red", true, "numeric expression expected, but end of file 'end of file' found instead"},
      {"color", true, "numeric expression expected"},
      {"rgb 1 rgb 1", true, "end of expression expected, but color keyword 'rgb' found instead"},
      // A colour keyword after the colour ends it.
      {"color blue 1 colour green 0.5", true,
       "end of expression expected, but color keyword 'colour' found instead"},
      {"#declare", false, "identifier expected"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(std::get<0>(Case));
    EXPECT_EQ(Error(std::get<0>(Case), std::get<1>(Case)), std::get<2>(Case));
    // Every evaluation leaves the parser idle.
    EXPECT_TRUE(Parser->Streams.empty());
    // Each row of this table ends in an exception, so this shows that the depth is also taken back
    // when an expression is abandoned midway.
    EXPECT_EQ(Parser->FExpressionDepth, 0);
  }
}

TEST_F(Evaluate, DeepNestingEndsInOneCleanError) {
  // Parentheses, vectors and conditionals each nest in their own way, and each has to hit the
  // limit. With 100000 levels, unlimited recursion could exhaust the stack instead of giving a
  // message.
  for (const std::string &Open : {std::string("("), std::string("<"), std::string("1?")}) {
    SCOPED_TRACE(Open);
    std::string Text;
    for (int i = 0; i < 100000; ++i)
      Text += Open;
    EXPECT_EQ(Error(Text), "too deeply nested expression");
  }
  // A thousand levels are fine; prefixes are not nesting.
  std::string Text = std::string(999, '(') + "1" + std::string(999, ')');
  EXPECT_EQ(Value(Text).ToFloat(), 1);
  // An even number of minus signs cancels out, so the answer is +2, and their count must not run
  // into the nesting limit.
  EXPECT_EQ(Value(std::string(100000, '-') + "2").ToFloat(), 2);
  // Through an import: one error, with its place.
  Import("background { rgb " + std::string(100000, '(') + " }");
  // Exactly one entry is expected: the levels being unwound must not each report the error again.
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "too deeply nested expression");
  EXPECT_EQ(Errors[0].Line, 0);
}

TEST_F(Evaluate, Matrices) {
  // Twelve values make a matrix, three per column, and commas between them are optional. The
  // second matrix has three zero columns, so it cannot be inverted and must be refused.
  Open("<1,0,0, 0,1,0, 0,0,1, 5,6,7> <0,0,0 0,0,0 0,0,0 1,2,3> <1 2 3 4 5 6 7 8 10 1 1 1 > 0>");
  Matrix4D M(0.0);
  Parser->ParseMatrix(M);
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 4; ++Column) {
      // The fourth column holds the translation 5, 6, 7 and ends in 1. The bottom row is not in
      // the text; the parser fills it in as 0, 0, 0, 1.
      const double Expected = Column == 3 ? (Row == 3 ? 1 : 5 + Row) : (Row == Column ? 1 : 0);
      EXPECT_EQ(M[Row][Column], Expected) << Row << "," << Column;
    }
  EXPECT_EQ(ErrorOf([&] { Parser->ParseMatrix(M); }), "singular matrix");
  // The ninth value is 10 because 1 to 9 in sequence would make a singular matrix; with 10 the
  // determinant is -3.
  Open("<1 2 3 4 5 6 7 8 10 1 1 1 > 0>");
  Parser->ParseMatrix(M);
  // Values go down the columns; the last value stops at '>'.
  EXPECT_EQ(M[1][0], 2);
  EXPECT_EQ(M[0][1], 4);
  EXPECT_EQ(M[2][2], 10);
  EXPECT_EQ(M[2][3], 1);
  // The value 1 in the last component proves little, as the comparison 1 > 0 also yields 1. The
  // next token decides: it is the 0 only if '>' closed the matrix.
  Parser->GetToken();
  EXPECT_EQ(Token(), tkFloat);
}

TEST_F(Evaluate, ConversionsForTheBuilders) {
  Vector3D Out(9, 9, 9);
  // A default-constructed vector leaves the target as it was, so a caller's preset survives.
  // ToColour treats the same input as an error.
  Parser->ToVector3D(Out, PPovVector());
  EXPECT_EQ(Out[0], 9);
  Parser->ToVector3D(Out, PPovVector(2));
  EXPECT_EQ(Out[2], 2);
  // A missing third component is set to 0; the 2 left by the previous call must not remain.
  Parser->ToVector3D(Out, Vec({1, 2}));
  EXPECT_EQ(Out[1], 2);
  EXPECT_EQ(Out[2], 0);
  EXPECT_EQ(ErrorOf([&] {
              Parser->ToVector3D(Out, Vec({1, 2, 3, 4}));
            }),
            "3D vector expected but 4D vector found");
  EXPECT_EQ(ErrorOf([&] {
              Parser->ToVector3D(Out, Vec({1, 2, 3, 4, 5}));
            }),
            "3D vector expected but color found");
  PColor Colour(0.0f);
  // A float fills all five components, transmit included, so 0.5 also makes the colour half
  // transparent.
  Parser->ToColour(Colour, PPovVector(0.5));
  EXPECT_FLOAT_EQ(Colour.Transmit(), 0.5f);
  Parser->ToColour(Colour, Vec({1, 0.5, 0.25}));
  EXPECT_FLOAT_EQ(Colour.Green(), 0.5f);
  // Three components reset filter and transmit to 0, which clears the 0.5 that the previous call
  // put there.
  EXPECT_FLOAT_EQ(Colour.Filter(), 0);
  EXPECT_FLOAT_EQ(Colour.Transmit(), 0);
  EXPECT_EQ(ErrorOf([&] { Parser->ToColour(Colour, PPovVector()); }),
            "numeric expression expected");
}

// ---- Agreement with the renderer

enum Kind { kFloat, kVector, kColour, kString };
// K selects how a row is evaluated, how the scene prints it and how the answers are compared, so
// it must match the type the text really yields.
struct RendererCase {
  Kind K;
  const char *Text;
};

const std::vector<RendererCase> &RendererCases() {
  // Rows can be added anywhere, since both sides number them afresh on each run. Some rows join
  // two functions with a weight, as in max(1, 5, 2) * 10 + min(4, -1, 3) = 49, so that one printed
  // number checks both.
  static const std::vector<RendererCase> Cases = {
      {kFloat, "1 + 2 * 3"},
      {kFloat, "1 - 2 - 3"},
      {kFloat, "8 / 2 / 2"},
      {kFloat, "1 < 2 < 3"},
      {kFloat, "1 = 1 & 0 | 1"},
      {kFloat, "0.5 | 0 & 0"},
      {kFloat, "-x.x"},
      {kFloat, "4 .x + 1"},
      {kFloat, "!0"},
      {kFloat, "!1.5"},
      {kFloat, "--3"},
      {kFloat, "+-+-4"},
      {kFloat, "1 ? 2 : 3"},
      {kFloat, "0 ? 2 : 3"},
      {kFloat, "(<1,2,3>).y"},
      {kFloat, "(<1,2,3>).gray"},
      {kFloat, "(1/<2,4,8>).z"},
      {kFloat, "1e-2 + .5 + 5."},
      {kFloat, "1E+2 * 2"},
      {kFloat, "1 < 1.000001"},
      {kFloat, "1 = 1.00002"},
      {kFloat, "2.5 <= 2.5"},
      {kFloat, "1 >= 2"},
      {kFloat, "(1 + 2) * 3"},
      {kFloat, "7 / 2 - 1 * 0.5"},
      {kFloat, "-(-2)"},
      {kVector, "1/<2,4,8>"},
      {kVector, "<1,2,3> + 1"},
      {kVector, "1 + <1,2,3>"},
      {kVector, "1 - <1,2>"},
      {kVector, "<2,4> / 2"},
      {kVector, "<1,2,3> < <2,2,2>"},
      {kVector, "<1,2,3> >= 2"},
      {kVector, "<1 2 3>"},
      {kVector, "!<0,2,0>"},
      {kVector, "<1,2,3,4> * t"},
      {kVector, "x + y * 2 - z"},
      {kVector, "<1,2,3> * <2,3,4>"},
      {kVector, "-<1,-2,3>"},
      {kVector, "u + v"},
      {kVector, "<1,2> + <1,2,3>"},
      {kVector, "<(1), -(2)>"},
      {kVector, "<1, 2*3, (1?4:5)>"},
      {kVector, "<1,2,3> & <0,1,1>"},
      {kColour, "color 0.5"},
      {kColour, "rgb 0.5"},
      {kColour, "rgb <1,0,0> + 0.2"},
      {kColour, "rgb 1 - <0.2,0.2,0.2>"},
      {kColour, "color green 1 red 1"},
      {kColour, "color red 1 green 1"},
      {kColour, "color red 0.5"},
      {kColour, "color 0.5 red 1"},
      {kColour, "rgbt <1,1,1,0.3>"},
      {kColour, "rgbt 0.5"},
      {kColour, "rgbf 0.5"},
      {kColour, "rgbft 0.5"},
      {kColour, "rgbft <1,2,3,4,5>"},
      {kColour, "color <1,2,3>"},
      {kColour, "color rgb <1,0,0> filter 0.5"},
      {kColour, "color <1,2,3,4,5> * 2"},
      {kColour, "color rgb 0.2 + <1,0,0>"},
      {kColour, "color <1,0,0> transmit 0.5 filter 0.25"},
      {kColour, "rgb <1,0,0> * 0.5 + <0,0.5,0>"},
      {kColour, "rgbf <1,0.5,0,0.25> transmit 0.75"},
      {kColour, "colour blue 1 green 0.5"},
      {kColour, "rgb x"},
      // Built-in functions and values.
      {kFloat, "abs(-2.5)"},
      {kFloat, "acos(0.5) + asin(0.5)"},
      {kFloat, "atan(2)"},
      {kFloat, "atan2(1, -1)"},
      {kFloat, "acosh(2) + asinh(1) + atanh(0.5)"},
      {kFloat, "ceil(-1.5) * 10 + floor(-1.5)"},
      {kFloat, "int(-2.7)"},
      {kFloat, "cos(1) + cosh(1) + sin(1) + sinh(1) + tan(1) + tanh(1)"},
      {kFloat, "degrees(1) + radians(90)"},
      {kFloat, "div(7, 2)"},
      {kFloat, "exp(1) + ln(10) + log(1000)"},
      {kFloat, "max(1, 5, 2) * 10 + min(4, -1, 3)"},
      {kFloat, "mod(-7, 2)"},
      {kFloat, "mod(5.5, 2)"},
      {kFloat, "pi + pow(2, 0.5) + sqrt(2)"},
      {kFloat, "select(-1, 10, 20)"},
      {kFloat, "select(0, 10, 20, 30)"},
      {kFloat, "select(2, 10, 20, 30)"},
      {kFloat, "select(0.5, 0.1, 0.2)"},
      {kFloat, "strcmp(\"x\", \"x\")"},
      {kFloat, "strlen(\"hello\") * 100 + asc(\"A\")"},
      {kFloat, "val(\"2.5e1\")"},
      {kFloat, "vdot(<1,2,3>, <4,5,6>) + vlength(<3,4>)"},
      {kFloat, "(true + yes + on) * 10 + false + no + off"},
      {kFloat, "defined(Undeclared)"},
      {kVector, "vrotate(<0,1,0>, <90,0,0>)"},
      {kVector, "vrotate(<1,2,3>, <10,20,30>)"},
      {kVector, "vnormalize(<3,0,4>)"},
      {kString, "chr(65)"},
      {kString, "concat(\"a\", \"b\", \"c\")"},
      {kString, "str(3.14159, 0, 2)"},
      {kString, "str(3.14159, 8, 2)"},
      {kString, "str(3.14159, -8, 2)"},
      {kString, "str(2, 0, -1)"},
      {kString, "str(7, 0, 0)"},
      {kString, "vstr(2, <1,2,3>, \", \", 0, 1)"},
      {kString, "strlwr(\"AbC\")"},
      {kString, "strupr(\"AbC\")"},
      {kString, "\"a\\\\b\""},
      // Where the renderer's answers are ours and the first description of these functions
      // said otherwise: remainders of the floats, three-way strcmp, substr counting from 1,
      // zeros after the sign, vaxis_rotate turning like vrotate, the escapes and the random
      // generator.
      {kFloat, "mod(1.25, 1)"},
      {kFloat, "mod(7.9, 2.9)"},
      {kFloat, "div(-7.9, 2)"},
      {kFloat, "strcmp(\"abc\", \"abd\")"},
      {kFloat, "strcmp(\"a\", \"z\")"},
      {kFloat, "strcmp(\"ab\", \"a\")"},
      {kFloat, "rand(seed(1))"},
      {kFloat, "rand(seed(0))"},
      {kFloat, "strlen(\"a\\tb\\nc\")"},
      {kFloat, "asc(\"\\t\")"},
      {kVector, "vcross(<1,2,3>, <4,5,6>)"},
      {kVector, "vaxis_rotate(<0,1,0>, x, 90)"},
      {kVector, "vaxis_rotate(<1,2,3>, <1,1,0>, 30)"},
      {kString, "substr(\"ABCDE\", 2, 2)"},
      {kString, "str(-3.14159, -9, 3)"},
      {kString, "vstr(3, <1,2,3>, \":\", 4, 0)"},
      {kString, "\"\\u0041\""},
  };
  return Cases;
}

// A string expression evaluated on its own.
std::string StringValue(PPovParser &Parser, const std::string &Text) {
  SaveSeed(Text);
  // The parser keeps only the address of this object, so it has to live until the last token has
  // been read.
  FakeEditorFiles Editor;
  Editor.Set("/scenes/string.pov", Text);
  Parser.Reset();
  Parser.FEditorFiles = &Editor;
  Parser.IncludeFile("/scenes/string.pov");
  const std::string Value = Parser.ParseStringExpression(false);
  Parser.GetToken();
  // The token after the expression must be the end of the text; otherwise only a leading part was
  // evaluated. It is noted before Reset, which could change the tokenizer's state.
  const bool AtEnd = Parser.FTokenizer.FToken == tkEndOfFile;
  Parser.Reset();
  EXPECT_TRUE(AtEnd) << Text;
  return Value;
}

// One scene prints every answer of the renderer as a #debug line "<index>|<components>".
std::string RendererScene(const std::vector<int> &Dimensions) {
  std::ostringstream S;
  S << "#version 3.7;\n";
  const auto &Cases = RendererCases();
  for (std::size_t i = 0; i < Cases.size(); ++i) {
    const RendererCase &Case = Cases[i];
    // Floats and vectors are put in parentheses so that comparisons and conditionals are read as
    // part of the value. Colours and strings are written as they are.
    S << "#declare R = "
      << (Case.K == kColour || Case.K == kString ? std::string(Case.Text)
                                                 : "(" + std::string(Case.Text) + ")")
      << ";\n#debug concat(\"" << i << "|\", ";
    // Each kind is printed as comma-separated numbers with nine decimals, well below the tolerance
    // of the comparison. A vector prints as many components as our own evaluation found; a colour
    // always prints five.
    if (Case.K == kString)
      S << "R";
    else if (Case.K == kFloat)
      S << "str(R, 0, 9)";
    else if (Case.K == kVector)
      S << "vstr(" << Dimensions[i] << ", R, \",\", 0, 9)";
    else
      S << "str(R.red, 0, 9), \",\", str(R.green, 0, 9), \",\", str(R.blue, 0, 9), \",\", "
           "str(R.filter, 0, 9), \",\", str(R.transmit, 0, 9)";
    // Each answer needs a line of its own, because the log is searched line by line.
    S << ", \"\\n\")\n";
  }
  return S.str();
}

TEST_F(Evaluate, RenderAgreesOnTheTable) {
  // Named apart from the Render suite so that the value table itself runs in the fast label.
  const auto &Cases = RendererCases();
  // Only the absence of errors is checked here, which needs no renderer; the values are compared
  // in the Render test.
  for (const RendererCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    if (Case.K == kString) {
      EXPECT_NO_THROW(StringValue(*Parser, Case.Text));
    } else {
      EXPECT_EQ(Error(Case.Text, Case.K == kColour), "<none>");
    }
  }
}

} // namespace

TEST(Render, ExpressionsAgreeWithPovRay) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // This test does not use the fixture, so it registers the factories and builds its own parser.
  Support::RegisterKernelFactories();
  TRVLImporterOptions Options;
  PPovParser Parser(&Options);
  const auto &Cases = RendererCases();
  std::vector<PPovVector> Ours;
  std::vector<std::string> OurStrings;
  std::vector<int> Dimensions;
  for (const RendererCase &Case : Cases) {
    const bool String = Case.K == kString;
    OurStrings.push_back(String ? StringValue(Parser, Case.Text) : std::string());
    // String rows get an empty vector, and the other rows an empty string, so that all three lists
    // keep the same indices as the table.
    Ours.push_back(String ? PPovVector() : Parser.EvaluateText(Case.Text, Case.K == kColour));
    Dimensions.push_back(Ours.back().Dimension());
  }

  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder; a
  // leftover with the same id is removed first.
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_expression_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  // The temporary stream closes at the end of this statement, so the scene is fully on disk before
  // the renderer starts.
  std::ofstream(Folder / "scene.pov") << RendererScene(Dimensions);
  // HOME points to an empty folder to keep the user's own settings out of the run. The image is
  // one pixel and is discarded, as only the text output matters; error output is merged into the
  // log so that the #debug lines are in it. A run that exceeds 120 seconds ends with a non-zero
  // status.
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov -O/dev/null +W1 +H1 -D -V "
                              "> povray.log 2>&1";
  const int Status = std::system(Command.c_str());
  std::ifstream Log(Folder / "povray.log");
  // The extra parentheses keep this from being read as a function declaration. The log is copied
  // and the folder removed before the status is asserted, so a failed run leaves nothing behind
  // and can still show its log.
  const std::string Text((std::istreambuf_iterator<char>(Log)), std::istreambuf_iterator<char>());
  fs::remove_all(Folder);
  ASSERT_EQ(Status, 0) << Text;

  std::map<int, std::vector<double>> Theirs;
  std::map<int, std::string> TheirStrings;
  std::istringstream Lines(Text);
  std::string Line;
  while (std::getline(Lines, Line)) {
    const std::string::size_type Bar = Line.find('|');
    // An answer line has only digits before its first bar, so the first non-digit must be that
    // bar: "0|7.000000000" is taken, while the renderer's other messages are skipped.
    if (Bar == std::string::npos || Bar == 0 || Line.find_first_not_of("0123456789") != Bar)
      continue;
    const int Index = std::stoi(Line.substr(0, Bar));
    TheirStrings[Index] = Line.substr(Bar + 1);
    // The index is checked against the table before it is used there. String answers stop here
    // because their text is not a list of numbers.
    if (Index < 0 || Index >= static_cast<int>(Cases.size()) ||
        Cases[static_cast<std::size_t>(Index)].K == kString)
      continue;
    std::vector<double> Components;
    std::istringstream Values(Line.substr(Bar + 1));
    Values.imbue(std::locale::classic());
    std::string Item;
    // For row 0, "1 + 2 * 3", the line "0|7.000000000" gives the single component 7.
    while (std::getline(Values, Item, ','))
      Components.push_back(std::stod(Item));
    Theirs[std::stoi(Line.substr(0, Bar))] = Components;
  }
  for (std::size_t i = 0; i < Cases.size(); ++i) {
    SCOPED_TRACE(Cases[i].Text);
    if (Cases[i].K == kString) {
      ASSERT_EQ(TheirStrings.count(static_cast<int>(i)), 1u) << Text;
      EXPECT_EQ(OurStrings[i], TheirStrings[static_cast<int>(i)]);
      continue;
    }
    // Checked before the lookup, because operator[] on a map would add an empty entry for a
    // missing answer. The whole log is shown on failure, since it usually says why the line is
    // absent.
    ASSERT_EQ(Theirs.count(static_cast<int>(i)), 1u) << Text;
    const std::vector<double> &Components = Theirs[static_cast<int>(i)];
    const int Count = Cases[i].K == kColour ? 5 : Dimensions[i];
    ASSERT_EQ(static_cast<int>(Components.size()), Count);
    // The tolerance is absolute up to 1 and relative above it: 1e-5 for an expected 0.5, but 0.002
    // for the 200 of "1E+2 * 2".
    for (int c = 0; c < Count; ++c)
      EXPECT_NEAR(Ours[i][c], Components[c], 1e-5 * std::max(1.0, std::fabs(Components[c])))
          << "component " << c;
  }
}

} // namespace ParserTest
} // namespace RVL
