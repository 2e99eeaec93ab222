/*
 * Checks PPovTokenizer on its own, fed from string streams without a parser. The table tests turn
 * a whole input into one string of tokens, texts and lines, ending with the end of file or an
 * error, and compare it with the expected string. Separate tests cover what the table cannot show:
 * line totals over several streams, PeekChar, skipping to a directive, a missing stream, a stream
 * that breaks off, and very deep comment nesting. A tokenizer needs SetStream before any reading
 * call.
 */
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Token id, text and the tokenizer's line after the token, as "id:text@line".
std::string Describe(const PPovTokenizer &T) {
  return std::to_string(T.FToken) + ":" + T.FText + "@" + std::to_string(T.FLine);
}

// Every token up to the first end of file, or the error that ends the reading.
std::string Tokens(const std::string &Input) {
  ParserTest::SaveSeed(Input);
  std::istringstream In(Input);
  PPovTokenizer T;
  T.SetStream(&In);
  std::string Result;
  try {
    // The limit ends the loop even if the end of file never comes.
    for (int i = 0; i < 100; ++i) {
      T.GetNextToken();
      Result += (Result.empty() ? "" : " ") + Describe(T);
      if (T.FToken == tkEndOfFile)
        break;
    }
  } catch (PParserException &E) {
    Result += (Result.empty() ? "!" : " !") + E.Message;
  }
  return Result;
}

// Name becomes part of the test's name, so it must be unique and made of letters and digits. Input
// is a std::string because one case holds a NUL character, which a plain C string would cut off.
struct TokenCase {
  const char *Name;
  std::string Input;
  std::string Expected;
};

class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, GivesTokensTextsAndLines) {
  EXPECT_EQ(Tokens(GetParam().Input), GetParam().Expected);
}

// 255 characters is the longest word, number or string accepted; the cases with one more expect an
// error.
const std::string Long255(255, 'a');
const std::string Digits255(255, '7');

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTable,
    ::testing::Values(
        TokenCase{"Words", "ab_1 aB _x 9a", "406:ab_1@0 407:aB@0 406:_x@0 26:9@0 406:a@0 175:@0"},
        TokenCase{"Periods", ".5 .x 5. 1.2.3",
                  "26:.5@0 185:.@0 406:x@0 26:5.@0 26:1.2@0 26:.3@0 175:@0"},
        TokenCase{"Exponents", "1E-5 1e+5 1ex 1e+",
                  "26:1E-5@0 26:1e+5@0 26:1e@0 406:x@0 26:1e+@0 175:@0"},
        TokenCase{"SignsAreNotPartOfNumbers", "-3", "173:-@0 26:3@0 175:@0"},
        TokenCase{"Comparisons", "a<=b a < = b <>",
                  "406:a@0 189:<=@0 406:b@0 406:a@0 180:<@0 176:=@0 406:b@0 180:<@0 191:>@0 "
                  "175:@0"},
        TokenCase{"PairsAtTheEnd", ">= != ! >", "188:>=@0 190:!=@0 177:!@0 191:>@0 175:@0"},
        TokenCase{"Punctuation", "&@`\\|:,$=#^{([%+?})];'*~",
                  "166:&@0 167:@@0 168:`@0 169:\\@0 170:|@0 171::@0 172:,@0 174:$@0 176:=@0 "
                  "178:#@0 179:^@0 181:{@0 182:(@0 183:[@0 184:%@0 186:+@0 187:?@0 192:}@0 "
                  "193:)@0 194:]@0 195:;@0 196:'@0 198:*@0 199:~@0 175:@0"},
        TokenCase{"Division", "1 / 2 /", "26:1@0 197:/@0 26:2@0 197:/@0 175:@0"},
        TokenCase{"NestedBlockComment", "/* a /* b */ c */ x", "406:x@0 175:@0"},
        TokenCase{"InnerCloseIsExaminedAgain", "/* /* */*/ x */ y */ z", "406:z@0 175:@0"},
        TokenCase{"OpenBlockComment", "a /* /* */", "406:a@0 !No matching '*/'"},
        TokenCase{"LineCommentAtTheEnd", "a // comment", "406:a@0 175:@0"},
        TokenCase{"LineCommentLine", "a // c\nb", "406:a@0 406:b@1 175:@1"},
        TokenCase{"LineEnds", "a\r\nb\rc\nd\n\r\ne",
                  "406:a@0 406:b@1 406:c@2 406:d@3 406:e@5 175:@5"},
        // povray ends a line at a LF, a CR LF and a lone CR alike, inside comments and strings
        // too: a line comment ends there.
        TokenCase{"LineEndsInBlockComments", "/*\r\n\r\r*/ a", "406:a@3 175:@3"},
        TokenCase{"LineCommentEndsAtACarriageReturn", "// c\rb // d\r\nc",
                  "406:b@1 406:c@2 175:@2"},
        TokenCase{"LineEndsInStrings", "\"a\rb\r\nc\" d", "96:a\rb\r\nc@2 406:d@2 175:@2"},
        TokenCase{"EscapedCarriageReturnCounts", "\"a\\\rb\" c", "96:a\\\rb@1 406:c@1 175:@1"},
        TokenCase{"LoneCarriageReturnAtTheEnd", "a\r", "406:a@0 175:@1"},
        TokenCase{"NulEndsTheStream", std::string("a\0b", 3), "406:a@0 175:@0"},
        TokenCase{"EscapedQuote", "\"a\\\"b\"", "96:a\"b@0 175:@0"},
        TokenCase{"OtherEscapesStay", "\"a\\nb\\\\x\"", "96:a\\nb\\\\x@0 175:@0"},
        // povray reads a backslash and the character after it as a pair: the quote after an
        // escaped backslash ends the string ("C:\\scenes\\").
        TokenCase{"BackslashPairEndsAtTheQuote", "\"a\\\\\" b", "96:a\\\\@0 406:b@0 175:@0"},
        TokenCase{"EscapedLinefeedCounts", "\"a\\\nb\" c", "96:a\\\nb@1 406:c@1 175:@1"},
        TokenCase{"LinefeedInString", "\"a\nb\" c", "96:a\nb@1 406:c@1 175:@1"},
        TokenCase{"UnclosedString", "\"abc", "!no closing '\"'"},
        TokenCase{"BackslashAtTheEnd", "\"abc\\", "!no closing '\"'"},
        TokenCase{"LongestWord", Long255, "406:" + Long255 + "@0 175:@0"},
        TokenCase{"WordTooLong", Long255 + "a", "!too long identifier"},
        TokenCase{"LongestNumber", Digits255, "26:" + Digits255 + "@0 175:@0"},
        TokenCase{"NumberTooLong", Digits255 + "7", "!too long float literal"},
        TokenCase{"LongestString", "\"" + Long255 + "\"", "96:" + Long255 + "@0 175:@0"},
        TokenCase{"StringTooLong", "\"" + Long255 + "a\"", "!too long string literal"},
        TokenCase{"ControlCharacter", "a \x01", "406:a@0 !Ilegal Character In File: code 1"},
        // povray passes a form feed between tokens as a blank.
        TokenCase{"FormFeedPassesAsBlank", "a\x0c\x0c b\x0c", "406:a@0 406:b@0 175:@0"},
        TokenCase{"ShiftOut", "\x0e", "!Ilegal Character In File: code 14"},
        TokenCase{"Delete", "\x7f", "!Ilegal Character In File: code 127"},
        TokenCase{"HighCharacter", "\xc3\xa9", "!Ilegal Character In File: code 195"},
        TokenCase{"Empty", "", "175:@0"}),
    [](const ::testing::TestParamInfo<TokenCase> &Info) { return std::string(Info.param.Name); });

TEST(Tokenizer, CountsTotalLinesAcrossStreams) {
  std::istringstream First("a\nb"), Second("\n\nc");
  PPovTokenizer T;
  T.SetStream(&First);
  T.GetNextToken();
  T.GetNextToken();
  T.SetStream(&Second);
  // FLine belongs to the current stream and is set back here by hand, while FTotalLines runs on:
  // one line end in the first stream and two in the second make 3.
  T.FLine = 0;
  T.GetNextToken();
  EXPECT_EQ(Describe(T), "406:c@2");
  EXPECT_EQ(T.FTotalLines, 3);
}

TEST(Tokenizer, PeekCharLeavesTheCharacterUnread) {
  struct Case {
    std::string Input;
    char Peeked;
    std::string Then;
  };
  for (const Case &C :
       {Case{"  /* c */ // d\n [", '[', "183:[@1"}, Case{"/ 2", '/', "197:/@0"},
        Case{"/", '/', "197:/@0"}, Case{" {", '{', "181:{@0"}, Case{"", '\0', "175:@0"}}) {
    SCOPED_TRACE(C.Input);
    std::istringstream In(C.Input);
    PPovTokenizer T;
    T.SetStream(&In);
    EXPECT_EQ(T.PeekChar(), C.Peeked);
    T.GetNextToken();
    EXPECT_EQ(Describe(T), C.Then);
  }
  // A lone slash before a number: both stay, and the division reads as usual.
  std::istringstream In("/2");
  PPovTokenizer T;
  T.SetStream(&In);
  EXPECT_EQ(T.PeekChar(), '/');
  // Peeking again must give the same answer, although the first peek had to look beyond the slash.
  EXPECT_EQ(T.PeekChar(), '/');
  T.GetNextToken();
  EXPECT_EQ(Describe(T), "197:/@0");
  T.GetNextToken();
  EXPECT_EQ(Describe(T), "26:2@0");
}

TEST(Tokenizer, SkipToNextDirectivePassesStringsAndComments) {
  std::istringstream In("a \"#\\\"#\" /* # \n */ // #\n / \"x\ny\"  #  else x");
  PPovTokenizer T;
  T.SetStream(&In);
  T.SkipToNextDirective();
  EXPECT_EQ(Describe(T), "406:else@3");
  std::istringstream None("no directive\n here");
  T.SetStream(&None);
  T.FLine = 0;
  // Without a directive the skip ends at the end of file and raises no error.
  T.SkipToNextDirective();
  EXPECT_EQ(Describe(T), "175:@1");
}

TEST(Tokenizer, ReadersNeedAStream) {
  PPovTokenizer T;
  // One pass for each reading call. The failure line is reached only if the call returns, and the
  // message must name the broken condition.
  for (int Reader = 0; Reader < 3; ++Reader) {
    try {
      if (Reader == 0)
        T.GetNextToken();
      else if (Reader == 1)
        T.PeekChar();
      else
        T.SkipToNextDirective();
      ADD_FAILURE() << "no check";
    } catch (EAssertionFailed &E) {
      EXPECT_NE(E.Message().find("'FStream != NULL'"), std::string::npos);
    }
  }
}

// A stream that delivers some text and then fails.
class FailingBuffer : public std::streambuf {
public:
  explicit FailingBuffer(std::string AText) : FText(std::move(AText)) {
    // The whole text is available at first, and underflow is called once it is used up; an empty
    // text fails at the first read. The read pointers point into FText, so it must not change
    // afterwards.
    setg(&FText[0], &FText[0], &FText[0] + FText.size());
  }

protected:
  // Throws where an ordinary buffer would return end of file. The input functions of std::istream
  // catch this and set badbit, which tells a failure from a normal end.
  int_type underflow() override { throw std::runtime_error("device error"); }

private:
  std::string FText;
};

TEST(Tokenizer, AStreamThatFailsBeforeItsEndRaisesOnce) {
  for (const char *Text : {"abc ", "abc", "/* abc", "\"abc", "", "// x"}) {
    SCOPED_TRACE(Text);
    FailingBuffer Buffer(Text);
    std::istream In(&Buffer);
    PPovTokenizer T;
    T.SetStream(&In);
    std::string Error;
    try {
      for (int i = 0; i < 5; ++i)
        T.GetNextToken();
    } catch (PParserException &E) {
      Error = E.Message;
    }
    EXPECT_EQ(Error, "unable to read file");
  }
  // The same for the peek and the directive skip.
  FailingBuffer Buffer("  ");
  std::istream In(&Buffer);
  PPovTokenizer T;
  T.SetStream(&In);
  EXPECT_THROW(T.PeekChar(), PParserException);
  FailingBuffer Skipped("\"a");
  std::istream SkippedIn(&Skipped);
  T.SetStream(&SkippedIn);
  EXPECT_THROW(T.SkipToNextDirective(), PParserException);
}

// Nesting this deep would exhaust the call stack if each level were a nested call.
TEST(Tokenizer, AMillionNestedCommentsNeedNoStack) {
  const int Depth = 1000000;
  std::string Text;
  Text.reserve(4 * Depth + 16);
  for (int i = 0; i < Depth; ++i)
    Text += "/*";
  // Apart, since a star right after a closing opens another comment.
  for (int i = 0; i < Depth; ++i)
    Text += "*/ ";
  EXPECT_EQ(Tokens(Text + "\nx"), "406:x@1 175:@1");
  // Cutting the last three characters removes one closing and its blank, which leaves the
  // outermost comment open.
  EXPECT_EQ(Tokens(Text.substr(0, Text.size() - 3)), "!No matching '*/'");
  std::istringstream In(Text + "#end");
  PPovTokenizer T;
  T.SetStream(&In);
  // The directive skip has to cope with the same depth as GetNextToken.
  T.SkipToNextDirective();
  EXPECT_EQ(Describe(T), "406:end@0");
}

} // namespace
} // namespace RVL
