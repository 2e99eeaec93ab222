/*
 * Tests two building blocks of the expression evaluator on their own: the scanner that cuts a text
 * into tokens, and the operand that carries up to five components through the arithmetic. The
 * scanner's token tests go through Scan, which collects tokens up to and including the end token
 * and lets exceptions pass to the test. The operand tests build values with Vector and mostly read
 * them back with Components, which stops at the dimension. An operand also keeps numbers beyond
 * its dimension, and these can be seen through GetComponent alone.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"
#include "Tavrel_Math/Tavrel3DMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RVL {
namespace {

using TEvaluator = TRVLExpressionEvaluator;
using TOperand = TRVLExpressionEvaluator::TRVLOperand;
using TScanner = TRVLExpressionEvaluator::TRVLScanner;

// Pairs the kind with the exact text, because tokens such as 1e and 1e+ have the same kind and
// differ in their text alone.
struct TToken {
  TEvaluator::Expression_Token Token;
  std::string Text;
  bool operator==(const TToken &Other) const { return Token == Other.Token && Text == Other.Text; }
};

// GoogleTest finds this through the namespace of TToken and uses it when a comparison fails. The
// kind is printed as its enum number.
std::ostream &operator<<(std::ostream &Out, const TToken &Token) {
  return Out << static_cast<int>(Token.Token) << " '" << Token.Text << "'";
}

// Works on the caller's scanner, so its decimal comma setting applies and its line count can be
// read afterwards.
std::vector<TToken> Scan(const std::string &Text, TScanner &Scanner) {
  KeepAsSeed(Text);
  Scanner.SetExpression(Text);
  std::vector<TToken> Tokens;
  // The token is stored before the condition is tested, so the end token is part of the result.
  do {
    Scanner.GetToken();
    Tokens.push_back({Scanner.Token(), Scanner.TokenText()});
  } while (Scanner.Token() != TEvaluator::END_OF_FILE_TOKEN);
  return Tokens;
}

std::vector<TToken> Scan(const std::string &Text) {
  TScanner Scanner;
  return Scan(Text, Scanner);
}

TEST(ExpressionScanner, Tokens) {
  using E = TEvaluator;
  const TToken End{E::END_OF_FILE_TOKEN, ""};
  // Numbers keep their text as written, so an exponent without digits stays 1e or 1e+, and a
  // second point starts a new number: 1.2.3 gives 1.2 and .3. Operators of two characters need
  // both side by side, so a < = b gives < and = apart. Signs that no expression uses, such as ^,
  // still get tokens here, and refusing them is left to the evaluator.
  const struct {
    std::string Text;
    std::vector<TToken> Tokens;
  } Cases[] = {
      {"1 /* a /* b */ c */ + 2",
       {{E::FLOAT_TOKEN, "1"}, {E::PLUS_TOKEN, "+"}, {E::FLOAT_TOKEN, "2"}, End}},
      {"3//comment\n+4", {{E::FLOAT_TOKEN, "3"}, {E::PLUS_TOKEN, "+"}, {E::FLOAT_TOKEN, "4"}, End}},
      {"a<=b",
       {{E::IDENTIFIER_TOKEN, "a"}, {E::REL_LE_TOKEN, "<="}, {E::IDENTIFIER_TOKEN, "b"}, End}},
      {"a < = b",
       {{E::IDENTIFIER_TOKEN, "a"},
        {E::LEFT_ANGLE_TOKEN, "<"},
        {E::EQUALS_TOKEN, "="},
        {E::IDENTIFIER_TOKEN, "b"},
        End}},
      {"!=>=!",
       {{E::NOT_EQUAL_TOKEN, "!="}, {E::REL_GE_TOKEN, ">="}, {E::EXCLAMATION_TOKEN, "!"}, End}},
      {"<", {{E::LEFT_ANGLE_TOKEN, "<"}, End}},
      {">", {{E::RIGHT_ANGLE_TOKEN, ">"}, End}},
      {".5", {{E::FLOAT_TOKEN, ".5"}, End}},
      {".x", {{E::PERIOD_TOKEN, "."}, {E::IDENTIFIER_TOKEN, "x"}, End}},
      {"1.2.3", {{E::FLOAT_TOKEN, "1.2"}, {E::FLOAT_TOKEN, ".3"}, End}},
      {"1.5e3 2. 1e 1e+ 1e-2x",
       {{E::FLOAT_TOKEN, "1.5e3"},
        {E::FLOAT_TOKEN, "2."},
        {E::FLOAT_TOKEN, "1e"},
        {E::FLOAT_TOKEN, "1e+"},
        {E::FLOAT_TOKEN, "1e-2"},
        {E::IDENTIFIER_TOKEN, "x"},
        End}},
      {"Pi pi _a1",
       {{E::CAPS_IDENTIFIER_TOKEN, "Pi"},
        {E::IDENTIFIER_TOKEN, "pi"},
        {E::IDENTIFIER_TOKEN, "_a1"},
        End}},
      {"/ 1", {{E::SLASH_TOKEN, "/"}, {E::FLOAT_TOKEN, "1"}, End}},
      {"0,5", {{E::FLOAT_TOKEN, "0"}, {E::COMMA_TOKEN, ","}, {E::FLOAT_TOKEN, "5"}, End}},
      {"&|?:,-+*=()\"#$%';@[\\]^`{}~",
       {{E::AMPERSAND_TOKEN, "&"},    {E::BAR_TOKEN, "|"},         {E::QUESTION_TOKEN, "?"},
        {E::COLON_TOKEN, ":"},        {E::COMMA_TOKEN, ","},       {E::DASH_TOKEN, "-"},
        {E::PLUS_TOKEN, "+"},         {E::STAR_TOKEN, "*"},        {E::EQUALS_TOKEN, "="},
        {E::LEFT_PAREN_TOKEN, "("},   {E::RIGHT_PAREN_TOKEN, ")"}, {E::DOUBLE_QUOTE_TOKEN, "\""},
        {E::HASH_TOKEN, "#"},         {E::DOLLAR_TOKEN, "$"},      {E::PERCENT_TOKEN, "%"},
        {E::SINGLE_QUOTE_TOKEN, "'"}, {E::SEMI_COLON_TOKEN, ";"},  {E::AT_TOKEN, "@"},
        {E::LEFT_SQUARE_TOKEN, "["},  {E::BACK_SLASH_TOKEN, "\\"}, {E::RIGHT_SQUARE_TOKEN, "]"},
        {E::HAT_TOKEN, "^"},          {E::GRAVE_TOKEN, "`"},       {E::LEFT_CURLY_TOKEN, "{"},
        {E::RIGHT_CURLY_TOKEN, "}"},  {E::TILDE_TOKEN, "~"},       End}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(Scan(Case.Text), Case.Tokens);
  }
}

TEST(ExpressionScanner, DecimalCommaJoinsDigitsOnly) {
  using E = TEvaluator;
  TScanner Scanner;
  Scanner.SetDecimalComma(true);
  // The comma comes out as a point in the token's text, so a reader of the number meets one form
  // only.
  const std::vector<TToken> Expected = {{E::FLOAT_TOKEN, "0.5"}, {E::END_OF_FILE_TOKEN, ""}};
  EXPECT_EQ(Scan("0,5", Scanner), Expected);
  Scanner.SetDecimalComma(true);
  // A comma joins when digits touch it on both sides and the number has no point yet. Here 0.5
  // already has one, a blank stands before the second comma, and nothing follows the third.
  const std::vector<TToken> Separate = {{E::FLOAT_TOKEN, "0.5"},   {E::COMMA_TOKEN, ","},
                                        {E::FLOAT_TOKEN, "5"},     {E::COMMA_TOKEN, ","},
                                        {E::FLOAT_TOKEN, "1"},     {E::COMMA_TOKEN, ","},
                                        {E::END_OF_FILE_TOKEN, ""}};
  EXPECT_EQ(Scan("0.5,5 ,1,", Scanner), Separate);
}

TEST(ExpressionScanner, LinesCount) {
  TScanner Scanner;
  Scan("3//comment\n+4", Scanner);
  EXPECT_EQ(Scanner.Line(), 1);
  // A new text counts from 0 again. \r\n, \r and \n make three line ends, and the two newlines
  // inside the comment bring the count to 5.
  Scan("1\r\n2\r3\n/* \n\n */4", Scanner);
  EXPECT_EQ(Scanner.Line(), 5);
  Scanner.Reset();
  EXPECT_EQ(Scanner.Line(), 0);
}

TEST(ExpressionScanner, Errors) {
  // Names and numbers may have 255 characters, with the point counted: "1." and 254 digits make
  // 256 and fail. With two comment openers, one closer ends just the inner comment. The text with
  // the NUL gets its length of 3 explicitly, as the bare literal would end after the a.
  const struct {
    std::string Text;
    const char *Message;
  } Cases[] = {
      {"1 /* a", "No matching '*/'"},
      {"/* /* */", "No matching '*/'"},
      {"\x01", "Ilegal character in file"},
      {"\xff", "Ilegal character in file"},
      {std::string("a\0b", 3), "Ilegal character in file"},
      {std::string(256, 'a'), "Too long identifier"},
      {std::string(256, '1'), "Too long float literal"},
      {"1." + std::string(254, '1'), "Too long float literal"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text.substr(0, 20));
    try {
      Scan(Case.Text);
      // Reached only if the scan went through; without it a case that raises nothing would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const TEvaluator::RVLParserException &Exception) {
      EXPECT_EQ(Exception.Message(), Case.Message);
    }
  }
  // 255 characters are still taken whole, neither cut nor split.
  EXPECT_EQ(Scan(std::string(255, 'a'))[0].Text.size(), 255U);
  EXPECT_EQ(Scan(std::string(255, '1'))[0].Text.size(), 255U);
}

TEST(ExpressionScanner, GetCharStopsAtTheEnd) {
  TScanner Scanner;
  Scanner.SetExpression("ab");
  char c = 0;
  Scanner.GetChar(c);
  Scanner.GetChar(c);
  EXPECT_EQ(c, 'b');
  // At the end GetChar sets c to 0 instead of leaving the b in it. UngetChar then steps back over
  // the end alone, so the next read gives 0 again and not b.
  Scanner.GetChar(c);
  EXPECT_EQ(c, 0);
  Scanner.UngetChar();
  Scanner.GetChar(c);
  EXPECT_EQ(c, 0);
}

// The components of an operand, up to its dimension.
std::vector<double> Components(const TOperand &Operand) {
  std::vector<double> Result;
  for (int i = 0; i < Operand.Dim(); ++i)
    Result.push_back(Operand.GetComponent(i));
  return Result;
}

TOperand Vector(std::initializer_list<double> Values) {
  TOperand Result;
  // SetComponent raises the dimension as it goes, so the number of values becomes Dim. An operand
  // has room for five.
  int i = 0;
  for (double Value : Values)
    Result.SetComponent(i++, Value);
  return Result;
}

TEST(ExpressionOperand, ArithmeticBroadcastsAndCarriesComponents) {
  TOperand a = Vector({1, 2});
  // The float is added to all five components, not just the two in use: the unused ones go from 0
  // to 1 while the dimension stays 2.
  a += TOperand(1.0);
  EXPECT_EQ(Components(a), (std::vector<double>{2, 3}));
  // Components beyond the dimension are carried along.
  EXPECT_EQ(a.GetComponent(2), 1.0);
  EXPECT_EQ(a.GetComponent(4), 1.0);

  TOperand b(2.0);
  // A float on the left takes on the dimension of the vector, so the result has three components.
  b *= Vector({1, 2, 3});
  EXPECT_EQ(Components(b), (std::vector<double>{2, 4, 6}));
  TOperand c = Vector({4, 6});
  c /= TOperand(2.0);
  EXPECT_EQ(Components(c), (std::vector<double>{2, 3}));
  TOperand d = Vector({1, 2, 3});
  // The shorter side counts as filled up with 0, so the third component is 3 - 0.
  d -= Vector({1, 1});
  EXPECT_EQ(d.Dim(), 3);
  EXPECT_EQ(Components(d), (std::vector<double>{0, 1, 3}));

  TOperand e = Vector({1, 2, 3});
  // The same filling puts a 0 under the 3. In the division after it the missing number is on top,
  // and 0 / 4 gives 0.
  EXPECT_THROW(e /= Vector({1, 2}), TEvaluator::RVLNumericException);
  TOperand f = Vector({1, 2});
  f /= Vector({1, 2, 4});
  EXPECT_EQ(Components(f), (std::vector<double>{1, 1, 0}));

  // Comparisons work on each component and give 1 or 0. The second pair differs by 0.000001, which
  // is within the tolerance.
  EXPECT_EQ(Components(Vector({1, 2, 3}) == Vector({1, 2.000001, 3})),
            (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Components(TOperand(5.0) < Vector({1, 6, 9})), (std::vector<double>{0, 1, 1}));
  EXPECT_EQ(Components(LogicalOr(Vector({0, 1}), TOperand(0.0))), (std::vector<double>{0, 1}));
  EXPECT_EQ(Components(!Vector({0, 2})), (std::vector<double>{1, 0}));
  EXPECT_EQ(Components(-Vector({1, -2})), (std::vector<double>{-1, 2}));
}

TEST(ExpressionOperand, ConversionsNeedAFiniteFloat) {
  // A conversion needs an operand of one dimension: two are too many, and the default operand has
  // none.
  EXPECT_THROW((void)static_cast<double>(Vector({1, 2})), TEvaluator::RVLNumericException);
  EXPECT_THROW((void)static_cast<double>(TOperand()), TEvaluator::RVLNumericException);
  EXPECT_TRUE(static_cast<bool>(TOperand(2e-5)));
  // -1e-5 still counts as zero, 2e-5 no longer does.
  EXPECT_FALSE(static_cast<bool>(TOperand(-1e-5)));
  // Halves round away from zero, unlike int() in an expression, which cuts -2.7 to -2. Numbers
  // beyond the range of int saturate. The lowest int is written as a difference because 2147483648
  // does not fit an int literal.
  const struct {
    double Value;
    int Expected;
  } Ints[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
  for (const auto &Case : Ints) {
    SCOPED_TRACE(Case.Value);
    EXPECT_EQ(static_cast<int>(TOperand(Case.Value)), Case.Expected);
  }
  // The constructor refuses an infinity at once, whereas a sum that overflows is kept and fails
  // when it is converted.
  EXPECT_THROW(TOperand(1e308 * 10), TEvaluator::RVLNumericException);
  TOperand Big(1e308);
  Big += TOperand(1e308);
  EXPECT_THROW((void)static_cast<double>(Big), TEvaluator::RVLNumericException);
}

TEST(ExpressionOperand, UnitsSelectorsAndChecks) {
  // A unit operand reaches just as far as its own axis: T is the fourth component and gives
  // dimension 4, V is the second and gives 2.
  EXPECT_EQ(Components(TOperand(TOperand::T)), (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(Components(TOperand(TOperand::V)), (std::vector<double>{0, 1}));
  EXPECT_THROW(TOperand(static_cast<TOperand::Unitary_Vectors>(7)), TEvaluator::RVLParserException);
  EXPECT_NEAR(Vector({1, 2, 3}).GetComponent(TEvaluator::GRAY_TOKEN), 0.297 + 1.178 + 0.342, 1e-12);
  // The components a float does not have count as 0, so gray is 1 * 0.297 alone.
  EXPECT_NEAR(TOperand(1.0).GetComponent(TEvaluator::GRAY_TOKEN), 0.297, 1e-12);
  EXPECT_EQ(TOperand(4.0).GetComponent(TEvaluator::RED_TOKEN), 4.0);
  EXPECT_THROW(Vector({1, 2}).GetComponent(TEvaluator::Z_TOKEN), TEvaluator::RVLNumericException);
  EXPECT_THROW(Vector({1, 2, 3, 4, 5}).GetComponent(TEvaluator::ALPHA_TOKEN),
               TEvaluator::RVLNumericException);
  // The exception is caught by hand because EXPECT_THROW does not look at the message, which has
  // to quote the failed condition.
  try {
    TOperand().GetComponent(5);
    ADD_FAILURE() << "no check";
  } catch (const EAssertionFailed &Failure) {
    EXPECT_NE(Failure.Message().find("'i>=0 && i<5'"), std::string::npos) << Failure.Message();
  }
  EXPECT_THROW(TOperand().SetComponent(-1, 0.0), EAssertionFailed);
  TOperand Dim;
  // SetDim pulls its argument into 0 to 5, while a component index out of range fails an
  // assertion.
  Dim.SetDim(9);
  EXPECT_EQ(Dim.Dim(), 5);
  Dim.SetDim(-1);
  EXPECT_EQ(Dim.Dim(), 0);
  // Assignment keeps the larger dimension.
  TOperand Wide = Vector({1, 2, 3});
  // An identifier that is pushed a second time into the evaluator shows the same effect.
  Wide = TOperand(7.0);
  EXPECT_EQ(Wide.Dim(), 3);
}

TEST(ExpressionOperand, RotationAndCrossProduct) {
  TOperand a = Vector({1, 0, 0});
  // Rotate turns x towards -y here, while vaxis_rotate in an expression gives +1 for the same
  // vector, axis and angle. The two senses are opposite, so one cannot simply stand in for the
  // other.
  a.Rotate(90, 0, 0, 1);
  EXPECT_NEAR(a.GetComponent(0), 0.0, 1e-12);
  EXPECT_NEAR(a.GetComponent(1), -1.0, 1e-12);
  // Two components are enough for the inputs, with z taken as 0, and the result has three. T has
  // four and is refused.
  EXPECT_EQ(Components(CrossProduct(Vector({1, 0}), Vector({0, 1}))),
            (std::vector<double>{0, 0, 1}));
  EXPECT_THROW(CrossProduct(TOperand(TOperand::T), TOperand(TOperand::X)),
               TEvaluator::RVLNumericException);
  TOperand n = Vector({0, 3, 4});
  // The length is sqrt(9 + 16) = 5, so the last component becomes 4 / 5.
  n.Normalize();
  EXPECT_NEAR(n.GetComponent(2), 0.8, 1e-12);
  // 9 + 16 + 144 is 169, the square of 13, so both results are exact and need no tolerance.
  EXPECT_EQ(Vector({3, 4, 12}).Length(), 13.0);
  EXPECT_EQ(Vector({3, 4, 12}).SqrLength(), 169.0);
}

} // namespace
} // namespace RVL
