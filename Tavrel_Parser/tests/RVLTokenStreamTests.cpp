/*
 * Drives the parser's token layer over short in-memory texts: handing a token back, peeking, the
 * expect helpers, directives met while reading, and progress reports with cancel. A test calls
 * Open with its input, steps with GetToken and compares the current token, its text or the 0-based
 * line. Peeks and look-aheads must leave the next token in place, so a test reads on after them to
 * show that nothing was lost. The progress tests set FProgressCounter by hand, because a check
 * falls due after a fixed number of GetToken calls and the exact call matters.
 */
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <chrono>

namespace RVL {
namespace ParserTest {
namespace {

using TokenStream = ParserFixture;

TEST_F(TokenStream, UngetDeliversTheSameTokenWithItsSavedLine) {
  Open("a\n\nsphere b");
  Parser->GetToken();
  Parser->GetToken();
  EXPECT_EQ(Token(), tkSphere);
  EXPECT_EQ(Parser->CurrentLine(), 2);
  Parser->UngetToken();
  // The line where the tokenizer stood before the token was read.
  EXPECT_EQ(Parser->CurrentLine(), 0);
  // Raising an error leaves the handed-back token alone: the reads below still deliver 'sphere'
  // and then 'b'.
  EXPECT_EQ(ErrorOf([&] { Parser->RaiseError("x"); }), "x");
  Parser->UngetToken(); // twice still delivers it once
  Parser->GetToken();
  EXPECT_EQ(Token(), tkSphere);
  EXPECT_EQ(Parser->CurrentLine(), 2);
  Parser->GetToken();
  EXPECT_EQ(Text(), "b");
  // GetToken ran four times but the count is 3, for a, sphere and b: delivering a token again is
  // not counted.
  EXPECT_EQ(Parser->FTokenCount, 3);
}

TEST_F(TokenStream, CharacterPeeks) {
  Open(" /* c */ { [ ;");
  EXPECT_TRUE(Parser->IsNextToken_tkLeftCurly());
  EXPECT_FALSE(Parser->IsNextToken_tkLeftSquare());
  Parser->GetToken();
  EXPECT_EQ(Token(), tkLeftCurly);
  EXPECT_TRUE(Parser->IsNextToken_tkLeftSquare());
  Parser->GetToken();
  Parser->UngetToken();
  // While a token is handed back the peeks look at it.
  EXPECT_TRUE(Parser->IsNextToken_tkLeftSquare());
  // The handed-back '[' hides the ';' that follows it in the text, so this peek is false until '['
  // has been read again.
  EXPECT_FALSE(Parser->IsNextToken_tkSemicolon());
  Parser->GetToken();
  // Takes the ';' and leaves it as the current token, so the next read meets the end of the file.
  Parser->ParseOptionalSemicolon();
  EXPECT_EQ(Token(), tkSemicolon);
  Parser->GetToken();
  EXPECT_EQ(Token(), tkEndOfFile);
}

TEST_F(TokenStream, KeywordPeeksLeaveTheTokenOnce) {
  Open("texture interior_texture pigment");
  EXPECT_TRUE(Parser->IsNextToken_tkTexture());
  // The second peek sees the same word as the first. A peek that consumed its token would make
  // this one look at 'interior_texture' and return true.
  EXPECT_FALSE(Parser->IsNextToken_tkInteriorTexture());
  Parser->GetToken();
  EXPECT_EQ(Token(), tkTexture);
  EXPECT_TRUE(Parser->IsNextToken_tkInteriorTexture());
  Parser->GetToken();
  EXPECT_EQ(Token(), tkInteriorTexture);
  EXPECT_FALSE(Parser->IsNextToken_tkTexture());
  Parser->GetToken();
  EXPECT_EQ(Token(), tkPigment);
  // A directive met by the peek is carried out by the next GetToken.
  Open("#declare");
  // The peek answers false and raises nothing, although the directive is incomplete; the error
  // belongs to the GetToken after it.
  EXPECT_FALSE(Parser->IsNextToken_tkTexture());
  EXPECT_EQ(ErrorOf([&] { Parser->GetToken(); }), "identifier expected");
}

TEST_F(TokenStream, LookAheads) {
  struct Case {
    const char *Input;
    bool Expression;
    bool Colour;
    bool Object;
  };
  for (const Case &C :
       {Case{"(", true, false, false}, Case{"<", true, false, false}, Case{"-", true, false, false},
        Case{"+", true, false, false}, Case{"pi", true, false, false},
        Case{"vaxis_rotate", true, false, false}, Case{"z", true, false, false},
        Case{"alpha", false, true, false}, Case{"transmit", false, true, false},
        Case{"rgb", false, true, false}, Case{"filter", false, true, false},
        Case{"x_", false, false, false}, Case{"bezier_spline", false, false, false},
        Case{"bicubic_patch", false, false, true}, Case{"union", false, false, true},
        Case{"object", false, false, true}, Case{"camera", false, false, false}}) {
    // Three look-aheads run on one token before it is read, and the text check at the end shows
    // that none of them used it up. At most one answer is true for an input. Near misses are in
    // the table too: 'z' starts an expression but the undeclared name 'x_' does not, and 'camera'
    // is a keyword of none of the three kinds.
    SCOPED_TRACE(C.Input);
    Open(C.Input);
    EXPECT_EQ(Parser->NextTokenStartsExpression(), C.Expression);
    EXPECT_EQ(Parser->NextTokenIsColourKeyword(), C.Colour);
    EXPECT_EQ(Parser->NextTokenIsObjectKeyword(), C.Object);
    Parser->GetToken();
    EXPECT_EQ(Text(), C.Input);
  }
}

TEST_F(TokenStream, ExpectsAndOptionalComma) {
  Open(", a b { }");
  Parser->ParseOptionalComma();
  EXPECT_EQ(Token(), tkComma);
  // The next token is 'a', so nothing is taken and the read below still delivers it.
  Parser->ParseOptionalComma();
  Parser->GetToken();
  EXPECT_EQ(Text(), "a");
  // A failed ExpectToken has consumed the token it complains about: 'b' is gone, and the brace
  // check below finds '{'.
  EXPECT_EQ(ErrorOf([&] { Parser->ExpectToken(tkSemicolon); }),
            "';' expected, but undeclared identifier 'b' found instead");
  Parser->ExpectOpeningBrace("sphere");
  Parser->ExpectClosingBrace("sphere");
  EXPECT_EQ(ErrorOf([&] { Parser->ExpectOpeningBrace("sphere"); }), "'{' expected after sphere");
  // Both failing brace checks meet the end of the file, which this message quotes as an empty
  // text.
  EXPECT_EQ(ErrorOf([&] { Parser->ExpectClosingBrace("sphere"); }),
            "no closing brace in sphere, end of file '' found instead");
  Open("sphere");
  EXPECT_EQ(ErrorOf([&] { Parser->ExpectToken(tkBox); }),
            "box expected, but object keyword 'sphere' found instead");
}

TEST_F(TokenStream, ReportsProgressOnEvery1002ndCall) {
  std::string Text;
  for (int i = 0; i < 2500; ++i)
    Text += "a ";
  Open(Text);
  // Starting from 0, calls 1 to 1001 report nothing and call 1002 reports. The count then starts
  // over, so the second report comes at call 2004, well within the 2500 tokens.
  Parser->FProgressCounter = 0;
  for (int i = 0; i < 1001; ++i)
    Parser->GetToken();
  EXPECT_TRUE(Progress.empty());
  Parser->GetToken();
  ASSERT_EQ(Progress.size(), 1u);
  EXPECT_EQ(Progress[0].File, "/scenes/scene.pov");
  for (int i = 0; i < 1001; ++i)
    Parser->GetToken();
  EXPECT_EQ(Progress.size(), 1u);
  Parser->GetToken();
  EXPECT_EQ(Progress.size(), 2u);
}

// The parser asks the clock at each check and reports only when ProgressInterval has passed since
// its last report, unless a report was asked for (a Cancel pressed meanwhile).
TEST_F(TokenStream, ReportsOnlyWhenTheIntervalHasPassedOrAReportIsAsked) {
  std::string Text;
  for (int i = 0; i < 5000; ++i)
    Text += "a ";
  Open(Text);
  Parser->ProgressInterval = std::chrono::hours(1);
  Parser->FProgressCounter = 0;
  // 2004 calls pass two checks, and the one-hour interval silences both.
  for (int i = 0; i < 2004; ++i)
    Parser->GetToken();
  EXPECT_TRUE(Progress.empty());
  Parser->ReportAtNextCheck();
  // 1002 calls contain exactly one check wherever the counter stands, so the requested report must
  // come within them.
  for (int i = 0; i < 1002; ++i)
    Parser->GetToken();
  ASSERT_EQ(Progress.size(), 1u);
  // Asked once, reported once: the interval holds again.
  for (int i = 0; i < 1002; ++i)
    Parser->GetToken();
  EXPECT_EQ(Progress.size(), 1u);
  // Each import starts with a report and a fresh interval.
  Progress.clear();
  Import(Text);
  EXPECT_EQ(Progress.size(), 1u);
}

TEST_F(TokenStream, ACancelResetsTheParserBeforeItUnwinds) {
  Open("a\nb c d");
  CancelAtProgress = 1;
  // One short of the check, so the very next GetToken reports progress and meets the cancel.
  Parser->FProgressCounter = 1001;
  EXPECT_THROW(Parser->GetToken(), PParserCancelException);
  EXPECT_TRUE(Parser->FileStack.empty());
  EXPECT_TRUE(Parser->Streams.empty());
  EXPECT_EQ(Parser->FTokenizer.Stream(), nullptr);
}

TEST_F(TokenStream, MalformedDirectivesEndWithOneError) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#declare A = 1 sphere",
       "declaration of vectors, floats and colors identifiers must terminate with a ';'"},
      {"sphere # version ;", "numeric expression expected, but ';' found instead"},
      {"#while", "'(' expected, but end of file 'end of file' found instead"},
      {"#render", "directive keyword expected, but directive keyword 'render' found instead"},
      {"#foo", "directive keyword expected, but undeclared identifier 'foo' found instead"},
      {"#", "directive keyword expected, but end of file 'end of file' found instead"},
      {"# #declare", "directive keyword expected, but '#' found instead"},
      {std::string(2000000, '#'), "directive keyword expected, but '#' found instead"}};
  for (const auto &Case : Cases) {
    // Only the first 20 characters go into the trace, or a failure would print the two million '#'
    // of the last case.
    SCOPED_TRACE(Case.first.substr(0, 20));
    Open(Case.first);
    EXPECT_EQ(ErrorOf([&] {
                // Three reads are enough to reach each error: 'sphere # version ;' delivers
                // 'sphere' first and fails on the second read.
                for (int i = 0; i < 3; ++i)
                  Parser->GetToken();
              }),
              Case.second);
  }
}

TEST_F(TokenStream, AnEmptyInputEndsAtOnce) {
  Open("");
  Parser->GetToken();
  EXPECT_EQ(Token(), tkEndOfFile);
  // Reading past the end is allowed and gives the end of file again.
  Parser->GetToken();
  EXPECT_EQ(Token(), tkEndOfFile);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
