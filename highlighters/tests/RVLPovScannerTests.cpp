/*
 * Checks the POV-Ray, numeric expression and INI line scanners by comparing the tokens they cut
 * from short lines with lists written out by hand. Most checks go through Scan, which gives a
 * scanner a start state and a line, steps it to the end of the line and returns the tokens
 * together with the end state. That state is one 32-bit number that carries an open comment or
 * string into the next line, so passing the same variable to successive calls scans a text of
 * several lines. Separate tests pin down the keyword hash figures and compare the keyword lists
 * with a table read from the source tree while the test runs.
 */
#include "highlighters/RVLPovScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace RVL;

namespace {

// Text is a string of its own, so a token stays valid after the scanner has moved on and the
// scanned line is gone.
struct TToken {
  std::string Text;
  TtkTokenKind Kind;
  // EXPECT_EQ on two token vectors needs this; a token with the right text but the wrong kind
  // counts as different.
  bool operator==(const TToken &Other) const { return Text == Other.Text && Kind == Other.Kind; }
};

// GoogleTest finds this operator through the type's namespace and uses it to print the tokens of a
// failed comparison. The kind is shown as its enum number.
std::ostream &operator<<(std::ostream &Out, const TToken &Token) {
  return Out << "{\"" << Token.Text << "\", " << int(Token.Kind) << "}";
}

// The tokens of one line scanned from State, and the state at its end; checks that the tokens
// tile the line.
template <class TScanner>
std::vector<TToken> Scan(TScanner &Scanner, const std::string &Line, std::uint32_t &State) {
  // The state has to go in before the line: SetLine already makes the first token readable, and
  // that token depends on whether the line starts inside a comment or string.
  Scanner.SetRange(State);
  Scanner.SetLine(Line.data(), Line.size());
  std::vector<TToken> Tokens;
  // Holds the position where the next token must start. For "x box" the tokens start at 0, 1 and
  // 2, each at the run position left by the one before.
  int Expected = 0;
  while (!Scanner.GetEol()) {
    EXPECT_EQ(Expected, Scanner.GetTokenPos());
    // A token must cover at least one character; one that covered none would leave the scan
    // standing still.
    EXPECT_LT(Scanner.GetTokenPos(), Scanner.GetRunPos());
    Expected = Scanner.GetRunPos();
    Tokens.push_back({Scanner.GetToken(), Scanner.GetTokenID()});
    Scanner.Next();
  }
  // Read only after the loop, when the whole line has been consumed. The caller's variable is
  // overwritten, which makes it ready as the start state of the next line.
  State = Scanner.GetRange();
  return Tokens;
}

// Uses a fresh scanner and takes the state by value, so the end state is dropped. It suits checks
// that look at the tokens of a single line.
std::vector<TToken> ScanPov(const std::string &Line, std::uint32_t State = 0) {
  TRVLPovScanner Scanner;
  return Scan(Scanner, Line, State);
}

// Packs the nesting depth above the low 16 bits, which hold the range kind: Comment(2) is 0x20000
// | trAnsiC. Closing the outermost comment gives plain 0, not Comment(0).
constexpr std::uint32_t Comment(std::uint32_t Depth) { return (Depth << 16) | trAnsiC; }

} // namespace

// Lines with their tokens, from ordinary text and from the given start state.
TEST(PovScanner, LinesScanIntoTheirTokens) {
  // Start and End are scanner states, either 0 for ordinary text, trString or a value made by
  // Comment. An empty token list belongs to an empty line, which must hand its start state on
  // unchanged.
  struct TCase {
    const char *Line;
    std::uint32_t Start;
    std::vector<TToken> Tokens;
    std::uint32_t End;
  };
  const std::vector<TCase> Cases = {
      {"sphere Sphere SPHERE",
       0,
       {{"sphere", tkKey}, {" ", tkSpace}, {"Sphere", tkText}, {" ", tkSpace}, {"SPHERE", tkText}},
       0},
      {"frame_number hf_gray_16 x x1 X",
       0,
       {{"frame_number", tkKey},
        {" ", tkSpace},
        {"hf_gray_16", tkKey},
        {" ", tkSpace},
        {"x", tkKey},
        {" ", tkSpace},
        {"x1", tkText},
        {" ", tkSpace},
        {"X", tkText}},
       0},
      {"/* a /* b */ c */ box",
       0,
       {{"/* a /* b */ c */", tkComment}, {" ", tkSpace}, {"box", tkKey}},
       0},
      {"/* a /* b", 0, {{"/* a /* b", tkComment}}, Comment(2)},
      {"b */ still", Comment(2), {{"b */ still", tkComment}}, Comment(1)},
      {"*/ box", Comment(1), {{"*/", tkComment}, {" ", tkSpace}, {"box", tkKey}}, 0},
      {"", Comment(3), {}, Comment(3)},
      {"", trString, {}, trString},
      {"*/", 0, {{"*", tkSymbol}, {"/", tkSymbol}}, 0},
      {"// line /* not a block", 0, {{"// line /* not a block", tkComment}}, 0},
      {"\"a\\\"b\" x", 0, {{"\"a\\\"b\"", tkString}, {" ", tkSpace}, {"x", tkKey}}, 0},
      {"\"a\\\\\" x", 0, {{"\"a\\\\\"", tkString}, {" ", tkSpace}, {"x", tkKey}}, 0},
      {"\"open", 0, {{"\"open", tkString}}, trString},
      {"go\\\" on\" box", trString, {{"go\\\" on\"", tkString}, {" ", tkSpace}, {"box", tkKey}}, 0},
      {"'x y", 0, {{"'x y", tkString}}, 0},
      {"'\\'' z", 0, {{"'\\''", tkString}, {" ", tkSpace}, {"z", tkKey}}, 0},
      {"1.5e3 1e-5",
       0,
       {{"1.5e3", tkNumber}, {" ", tkSpace}, {"1e", tkNumber}, {"-", tkSymbol}, {"5", tkNumber}},
       0},
      {"1..2 .5 2x",
       0,
       {{"1", tkNumber},
        {".", tkText},
        {".", tkText},
        {"2", tkNumber},
        {" ", tkSpace},
        {".", tkText},
        {"5", tkNumber},
        {" ", tkSpace},
        {"2", tkNumber},
        {"x", tkKey}},
       0},
      {"#include # declare",
       0,
       {{"#", tkKey},
        {"include", tkKey},
        {" ", tkSpace},
        {"#", tkKey},
        {" ", tkSpace},
        {"declare", tkKey}},
       0},
      {"{([,;.@])}",
       0,
       {{"{", tkScope},
        {"(", tkText},
        {"[", tkText},
        {",", tkText},
        {";", tkText},
        {".", tkText},
        {"@", tkText},
        {"]", tkText},
        {")", tkText},
        {"}", tkScope}},
       0},
      {"$`\\\x7F\xE9",
       0,
       {{"$", tkUnknown},
        {"`", tkUnknown},
        {"\\", tkUnknown},
        {"\x7F", tkUnknown},
        {"\xE9", tkUnknown}},
       0},
      {"\t\x01 \r\nx\r",
       0,
       {{"\t\x01 ", tkSpace}, {"\r\n", tkSpace}, {"x", tkKey}, {"\r", tkSpace}},
       0},
      {"a\0b", 0, {{"a", tkText}}, 0},
  };
  for (const TCase &Case : Cases) {
    std::string Line = Case.Line;
    // The table holds C strings, so the row written as "a\0b" arrives here as just "a". The line
    // is rebuilt with an explicit length of 3 to put the zero byte back. The expected single token
    // "a" shows that the scan ends at that byte. Another row whose text is exactly "a" would be
    // swapped in the same way.
    if (Line == "a")
      Line = std::string("a\0b", 3);
    SCOPED_TRACE(Line);
    // Scan writes the end state into its argument, so it gets a copy and the row stays constant.
    std::uint32_t State = Case.Start;
    TRVLPovScanner Scanner;
    EXPECT_EQ(Case.Tokens, Scan(Scanner, Line, State));
    // Must follow the Scan call, since until then State still holds the start value.
    EXPECT_EQ(Case.End, State);
  }
}

// Every operator with its extended kind; the kind stays across other tokens.
TEST(PovScanner, OperatorsHaveTheirExtendedKinds) {
  // The extended kind is finer than the token kind: "{" is tkScope, "(" is tkText and "#" is
  // tkKey, yet each has an extended kind of its own. Longer operators must win over their
  // prefixes, so "<<=" may not come out as "<<" or "<" first.
  const std::vector<std::pair<const char *, TxtkTokenKind>> Cases = {{"+", xtkAdd},
                                                                     {"+=", xtkAddAssign},
                                                                     {"&", xtkAnd},
                                                                     {"&=", xtkAndAssign},
                                                                     {"->", xtkArrow},
                                                                     {"=", xtkAssign},
                                                                     {"@", xtkAt},
                                                                     {"~", xtkBitComplement},
                                                                     {"}", xtkBraceClose},
                                                                     {"{", xtkBraceOpen},
                                                                     {":", xtkColon},
                                                                     {",", xtkComma},
                                                                     {"--", xtkDecrement},
                                                                     {"/", xtkDivide},
                                                                     {"/=", xtkDivideAssign},
                                                                     {">", xtkGreaterThan},
                                                                     {">=", xtkGreaterThanEqual},
                                                                     {"#", xtkHash},
                                                                     {"|", xtkIncOr},
                                                                     {"|=", xtkIncOrAssign},
                                                                     {"++", xtkIncrement},
                                                                     {"<", xtkLessThan},
                                                                     {"<=", xtkLessThanEqual},
                                                                     {"&&", xtkLogAnd},
                                                                     {"!", xtkLogComplement},
                                                                     {"==", xtkLogEqual},
                                                                     {"||", xtkLogOr},
                                                                     {"%", xtkMod},
                                                                     {"%=", xtkModAssign},
                                                                     {"*=", xtkMultiplyAssign},
                                                                     {"!=", xtkNotEqual},
                                                                     {".", xtkPoint},
                                                                     {"?", xtkQuestion},
                                                                     {")", xtkRoundClose},
                                                                     {"(", xtkRoundOpen},
                                                                     {";", xtkSemiColon},
                                                                     {"<<", xtkShiftLeft},
                                                                     {"<<=", xtkShiftLeftAssign},
                                                                     {">>", xtkShiftRight},
                                                                     {">>=", xtkShiftRightAssign},
                                                                     {"]", xtkSquareClose},
                                                                     {"[", xtkSquareOpen},
                                                                     {"*", xtkStar},
                                                                     {"-", xtkSubtract},
                                                                     {"-=", xtkSubtractAssign},
                                                                     {"^", xtkXor},
                                                                     {"^=", xtkXorAssign}};
  // Kinds numbered 0 to 46 make 47, one for each row. In a consecutively numbered enum, a kind
  // inserted ahead of xtkXorAssign shifts its value and fails the next check until the table and
  // both figures are brought up to date.
  ASSERT_EQ(47u, Cases.size());
  EXPECT_EQ(46, int(xtkXorAssign));
  for (const auto &[Text, Kind] : Cases) {
    SCOPED_TRACE(Text);
    // The blank after the operator keeps it from joining what follows, and box provides a later
    // token that is no operator. SetLine receives a bare pointer and length, so the text is kept
    // in a named string that lives as long as the scanner uses it.
    const std::string Line = std::string(Text) + " box";
    TRVLPovScanner Scanner;
    Scanner.SetLine(Line.data(), Line.size());
    EXPECT_EQ(Text, Scanner.GetToken());
    EXPECT_EQ(Kind, Scanner.GetExtTokenID());
    // Two steps are needed: the first reaches the blank, the second reaches box. The extended kind
    // must still be that of the operator, so a caller cannot use it alone to tell what the current
    // token is.
    Scanner.Next();
    Scanner.Next();
    EXPECT_EQ(tkKey, Scanner.GetTokenID());
    EXPECT_EQ(Kind, Scanner.GetExtTokenID());
  }
}

// The sample text scans line by line into the expected kinds; its last byte is illegal.
TEST(PovScanner, SampleSourceScans) {
  // One state and one scanner serve all the lines below, so anything left open by one line would
  // show up in the next.
  std::uint32_t State = 0;
  TRVLPovScanner Scanner;
  // The parentheses around the expected vector are required, because the preprocessor would
  // otherwise take the commas inside the braces as separators between macro arguments.
  EXPECT_EQ((std::vector<TToken>{
                {"#", tkKey}, {"include", tkKey}, {" ", tkSpace}, {"\"colors.inc\"", tkString}}),
            Scan(Scanner, "#include \"colors.inc\"", State));
  EXPECT_EQ((std::vector<TToken>{{"background", tkKey},
                                 {"{", tkScope},
                                 {"color", tkKey},
                                 {" ", tkSpace},
                                 {"White", tkText},
                                 {"}", tkScope}}),
            Scan(Scanner, "background{color White}", State));
  EXPECT_EQ((std::vector<TToken>{{"  ", tkSpace},
                                 {"location", tkKey},
                                 {"    ", tkSpace},
                                 {"<", tkSymbol},
                                 {"0", tkNumber},
                                 {",", tkText},
                                 {" ", tkSpace},
                                 {"0", tkNumber},
                                 {",", tkText},
                                 {" ", tkSpace},
                                 {"0", tkNumber},
                                 {">", tkSymbol}}),
            Scan(Scanner, "  location    <0, 0, 0>", State));
  // A byte outside ASCII forms a one-character token of unknown kind, and the scan still reaches
  // the end of the line with state 0.
  EXPECT_EQ((std::vector<TToken>{{"\xFC", tkUnknown}}), Scan(Scanner, "\xFC", State));
  EXPECT_EQ(0u, State);
}

// The buckets: 464 keywords in 161 buckets from 12 to 241, 57 numeric ones in 44 from 21 to 165;
// "x", "abs" and "gif" share bucket 25.
TEST(PovScanner, KeywordBucketsFollowTheHash) {
  TRVLPovScanner Pov;
  // These figures depend on both the word list and the hash, so a change to either one shows here.
  // Hash values 12 to 241 span 230 buckets, of which 161 are in use and 69 stay empty.
  EXPECT_EQ(464u, Pov.Keywords().Keywords().size());
  EXPECT_EQ(161, Pov.Keywords().Occupied());
  EXPECT_EQ(12, Pov.Keywords().Lowest());
  EXPECT_EQ(241, Pov.Keywords().Highest());
  TRVLPovNumExpressionScanner Num;
  EXPECT_EQ(57u, Num.Keywords().Keywords().size());
  EXPECT_EQ(44, Num.Keywords().Occupied());
  EXPECT_EQ(21, Num.Keywords().Lowest());
  EXPECT_EQ(165, Num.Keywords().Highest());
  // Sharing a bucket means that an equal hash does not settle a match; the words themselves must
  // be told apart too.
  for (const char *Word : {"x", "abs", "gif"}) {
    std::size_t Length = 0;
    EXPECT_EQ(25, TRVLKeywordBuckets::KeyHash(Word, std::strlen(Word), Length)) << Word;
  }
  std::size_t Length = 0;
  // The hash depends on case: "X" gives 24 where "x" gives 25.
  EXPECT_EQ(24, TRVLKeywordBuckets::KeyHash("X", 1, Length));
  // A long identifier stops counting at 242 and is no keyword.
  const std::string Long(100000, 'z');
  // 242 is one above the highest occupied bucket, 241, so a capped hash can never land on a
  // keyword.
  EXPECT_EQ(242, TRVLKeywordBuckets::KeyHash(Long.data(), Long.size(), Length));
  // Length still reports all 100000 characters although the hash stopped growing early. The token
  // end depends on it: the identifier must come out as one piece of text, not be cut where the
  // counting stopped.
  EXPECT_EQ(Long.size(), Length);
  EXPECT_EQ((std::vector<TToken>{{Long, tkText}}), ScanPov(Long));
}

// The POV-Ray list is the importer's keyword table without its three words of its own; the
// numeric list lies inside it.
TEST(PovScanner, KeywordListsMatchTheImportersTable) {
  // The table is read as source text when the test runs, so the source tree must still be at the
  // path built in through TAVREL_SOURCE_DIR, which has to be a string literal for the
  // concatenation to compile.
  std::ifstream File(TAVREL_SOURCE_DIR "/Tavrel_Parser/RVLParserKeywords.cpp");
  ASSERT_TRUE(File.good());
  std::stringstream Text;
  Text << File.rdbuf();
  // Kept in a named string because the regex iterators below point into it; iterating over a
  // temporary would leave them dangling.
  const std::string Source = Text.str();
  std::set<std::string> Table;
  // Captures the word from an entry that starts like {"sphere", tk. The match depends on the exact
  // spacing and on lower-case letters, digits and underscores, so reformatting the table can make
  // entries vanish from the set.
  const std::regex Pair("\\{\"([a-z0-9_]+)\", tk");
  for (auto It = std::sregex_iterator(Source.begin(), Source.end(), Pair);
       It != std::sregex_iterator(); ++It)
    Table.insert((*It)[1]);
  // Stops the test if the pattern no longer fits the table, before a nearly empty set leads to a
  // confusing comparison.
  ASSERT_GT(Table.size(), 400u);
  // erase returns the number of elements removed, so this also checks that each of the three words
  // is really in the table.
  for (const char *Own : {"float", "string_literal", "track"})
    EXPECT_EQ(1u, Table.erase(Own)) << Own;
  // Sets ignore order and duplicates, so the comparison below is about which words occur, not how
  // the two lists are arranged.
  std::set<std::string> Pov;
  for (std::string_view Word : TRVLPovScanner::PovKeywords())
    Pov.insert(std::string(Word));
  EXPECT_EQ(Table, Pov);
  // Checks one direction only: the numeric list may be smaller, but each of its words must also be
  // a POV-Ray keyword.
  for (std::string_view Word : TRVLPovNumExpressionScanner::NumExpressionKeywords())
    EXPECT_EQ(1u, Pov.count(std::string(Word))) << Word;
}

TEST(PovNumExpressionScanner, OnlyExpressionWordsAreKeywords) {
  // The scanner and its state are reused for all three lines, as the last one continues the
  // comment opened by the second.
  TRVLPovNumExpressionScanner Scanner;
  std::uint32_t State = 0;
  EXPECT_EQ((std::vector<TToken>{{"exp", tkKey},
                                 {"(", tkText},
                                 {"-", tkSymbol},
                                 {"frame_number", tkKey},
                                 {"/", tkSymbol},
                                 {"50", tkNumber},
                                 {")", tkText},
                                 {"*", tkSymbol},
                                 {"cos", tkKey},
                                 {"(", tkText},
                                 {"pi", tkKey},
                                 {"*", tkSymbol},
                                 {"frame_number", tkKey},
                                 {"/", tkSymbol},
                                 {"2", tkNumber},
                                 {")", tkText}}),
            Scan(Scanner, "exp(-frame_number/50)*cos(pi*frame_number/2)", State));
  // Words such as sphere and declare are keywords to the POV-Ray scanner but plain text here,
  // while "#" keeps its keyword kind.
  EXPECT_EQ((std::vector<TToken>{{"sphere", tkText},
                                 {" ", tkSpace},
                                 {"#", tkKey},
                                 {"declare", tkText},
                                 {" ", tkSpace},
                                 {"Frame_number", tkText},
                                 {" ", tkSpace},
                                 {"/* a", tkComment}}),
            Scan(Scanner, "sphere #declare Frame_number /* a", State));
  EXPECT_EQ(Comment(1), State);
  EXPECT_EQ((std::vector<TToken>{{"b */", tkComment}, {"x", tkKey}}),
            Scan(Scanner, "b */x", State));
  EXPECT_EQ(0u, State);
}

TEST(IniScanner, SectionsKeysValuesAndComments) {
  // There are no state fields because the loop below uses the same start and end state for all
  // rows.
  struct TCase {
    const char *Line;
    std::vector<TToken> Tokens;
  };
  // An "=" makes the text before it a key, trailing blank included, as in "Name "; without one,
  // "plain text" stays text. A value may hold blanks, so "on off" is one token, and a leading
  // minus belongs to the number, unlike in the POV-Ray scanner. A section name without its closing
  // bracket runs to the end of the line.
  const std::vector<TCase> Cases = {
      {"; note", {{"; note", tkComment}}},
      {"  # note", {{"  ", tkSpace}, {"# note", tkComment}}},
      {"[Section] x",
       {{"[", tkSymbol}, {"Section", tkScope}, {"]", tkSymbol}, {" ", tkSpace}, {"x", tkText}}},
      {"[open", {{"[", tkSymbol}, {"open", tkScope}}},
      {"Width=320", {{"Width", tkKey}, {"=", tkSymbol}, {"320", tkNumber}}},
      {"Name = \"a b\" c",
       {{"Name ", tkKey},
        {"=", tkSymbol},
        {" ", tkSpace},
        {"\"a b\"", tkString},
        {" ", tkSpace},
        {"c", tkText}}},
      {"Output=on off", {{"Output", tkKey}, {"=", tkSymbol}, {"on off", tkText}}},
      {"=-1.5", {{"=", tkSymbol}, {"-1.5", tkNumber}}},
      {"plain text", {{"plain text", tkText}}},
      {"", {}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Line);
    TRVLIniScanner Scanner;
    // Starts from a nonzero state on purpose: the scanner must report 0 at the end, even for the
    // empty line, rather than hand back what it was given.
    std::uint32_t State = 7;
    EXPECT_EQ(Case.Tokens, Scan(Scanner, Case.Line, State));
    EXPECT_EQ(0u, State);
  }
}
