/*
 * Evaluates single expressions of the scene language in a parser that stays open, and compares the
 * value, text, warning or failure with a fixed expectation. The fixture opens an empty run; each
 * evaluation then swaps in a new text, parses one expression and checks that nothing is left over.
 * Random streams and declared names live in that parser, so evaluations within one test build on
 * each other and their order matters. Failures become strings of message and exception class, so
 * they fit into tables. The random generator is also tested directly, without a parser.
 */
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// Evaluations that keep the parser's state (random streams, declared names) between them.
class Builtins : public ParserFixture {
protected:
  void SetUp() override {
    ParserFixture::SetUp();
    // An empty script gives the tests a parser in the middle of a run, so expressions can be read
    // without a statement around them.
    Open("");
  }
  // Reads Text as one expression in the open run.
  PPovVector Value(const std::string &Text) {
    Enter(Text);
    const PPovVector V = Parser->ParseExpression(true, true);
    // Parsing stops where the expression ends, so without this check a text such as "1 2" would
    // pass with the value of its first part.
    ExpectEnd();
    return V;
  }
  // FileNames selects how backslashes in literals are read: as escape sequences when false, as
  // path separators when true.
  std::string String(const std::string &Text, bool FileNames = false) {
    Enter(Text);
    const std::string S = Parser->ParseStringExpression(FileNames);
    ExpectEnd();
    return S;
  }
  // "<message>|script" or "<message>|numeric" for what Action raises, or "<none>".
  template <class F> std::string Failure(F Action) {
    // The two classes are caught separately because the suffix is part of what the tables compare.
    // An exception of another type passes through and fails the test in the framework.
    try {
      Action();
    } catch (PParserException &E) {
      return E.Message + "|script";
    } catch (PParserNumericException &E) {
      return E.Message + "|numeric";
    }
    return "<none>";
  }
  // A fresh text in the same run: the stream is replaced, the tables and streams stay.
  void Enter(const std::string &Text) {
    SaveSeed(Text);
    // One raw pointer goes to two places: the Streams entry holds it in a PAutoPointer, and the
    // tokenizer reads from it. The entry therefore has to stay in the map while the tokenizer uses
    // the stream.
    auto *S = new std::istringstream(Text, std::ios::binary);
    // The counter makes a new key for each text ("text1", "text2"). With a repeated key emplace
    // would insert nothing, and the new stream would have no holder in the map.
    const std::string Name = "text" + std::to_string(++Texts);
    Parser->Streams.emplace(Name, PAutoPointer<std::istream>(S));
    // An earlier text may have ended in an exception with a token pushed back. Left set, the flag
    // would hand that old token to the new text.
    Parser->ungot = false;
    Parser->FTokenizer.SetStream(S);
  }
  void ExpectEnd() {
    // Takes the next token itself, so it may be called only once the expression has been read
    // completely.
    Parser->GetToken();
    EXPECT_EQ(Token(), tkEndOfFile);
  }
  void DeclareFloat(const std::string &Name, double V) {
    auto *D = new PFloatSymbolData();
    D->Value = V;
    // The name is entered in the global table first and the data is then bound to it by that name,
    // so these two calls keep this order.
    Parser->AddGlobalSymbol(Name);
    Parser->BindSymbolData(new PPovSymbolDataHolder(D), Name);
  }
  int Texts = 0;
};

// Compares the first C.size() components only; the dimension is checked on its own, so a vector
// with surplus components still fails.
void ExpectComponents(const PPovVector &V, int Dimension, const std::vector<double> &C,
                      double Tolerance = 1e-9) {
  EXPECT_EQ(V.Dimension(), Dimension);
  for (std::size_t i = 0; i < C.size(); ++i)
    EXPECT_NEAR(V[static_cast<int>(i)], C[i], Tolerance) << "component " << i;
}

TEST_F(Builtins, FloatFunctionsAndValues) {
  // Rounding follows the function: div and int cut toward zero (-7.9 / 2 = -3.95 gives -3), floor
  // goes down, ceil goes up. mod keeps the sign of the dividend: mod(-7, 2) is -1, and mod(7.9,
  // 2.9) is 7.9 - 2 * 2.9 = 2.1. strcmp returns the difference of the first unequal characters: 97
  // - 122 = -25, or 98 - 0 when one text ends first. With three arguments select takes the second
  // value for zero, with four it has a value of its own for zero. In vdot(2, x) the 2 stands for
  // <2,2,2>.
  const std::vector<std::pair<std::string, double>> Cases = {
      {"abs(-2.5)", 2.5},
      {"acos(1)", 0},
      {"acosh(1)", 0},
      {"asc(\"A\")", 65},
      {"asc(\"\")", 0},
      {"asc(chr(127))", 127},
      {"asin(0)", 0},
      {"asinh(0)", 0},
      {"atan(1)", 0.7853981633974483},
      {"atan2(0, 1)", 0},
      {"atan2(1, 0)", 1.5707963267948966},
      {"atanh(0)", 0},
      {"ceil(1.2)", 2},
      {"ceil(-1.2)", -1},
      {"cos(0)", 1},
      {"cosh(0)", 1},
      {"degrees(pi)", 180},
      {"div(7, 2)", 3},
      {"div(-7, 2)", -3},
      {"div(-7.9, 2)", -3},
      {"exp(0)", 1},
      {"false + no + off", 0},
      {"true + yes + on", 3},
      {"floor(-1.2)", -2},
      {"int(-2.7)", -2},
      {"ln(1)", 0},
      {"log(1000)", 3},
      {"max(3)", 3},
      {"max(1, 5, 2)", 5},
      {"min(2, 2)", 2},
      {"min(4, -1, 3)", -1},
      {"mod(-7, 2)", -1},
      {"mod(7, 0)", 0},
      {"mod(1.25, 1)", 0.25},
      {"mod(7.9, 2.9)", 2.1},
      {"mod(5.5, 2)", 1.5},
      {"pi", 3.141592653589793},
      {"pow(2, 10)", 1024},
      {"radians(180)", 3.141592653589793},
      {"select(-1, 10, 20)", 10},
      {"select(0, 10, 20)", 20},
      {"select(5, 10, 20)", 20},
      {"select(-1, 10, 20, 30)", 10},
      {"select(0, 10, 20, 30)", 20},
      {"select(2, 10, 20, 30)", 30},
      {"select(0.5, 0.1, 0.2)", static_cast<double>(0.2f)},
      {"sin(0)", 0},
      {"sinh(0)", 0},
      {"sqrt(16)", 4},
      {"strcmp(\"abc\", \"abc\")", 0},
      {"strcmp(\"abc\", \"abd\")", -1},
      {"strcmp(\"a\", \"z\")", -25},
      {"strcmp(\"ab\", \"a\")", 98},
      {"strlen(\"hello\")", 5},
      {"tan(0)", 0},
      {"tanh(0)", 0},
      {"val(\"2.5e1\")", 25},
      {"vdot(<1,2,3>, <4,5,6>)", 32},
      {"vdot(2, x)", 2},
      {"vlength(<3,4>)", 5},
      {"version", 3.7},
      {"defined(Undeclared)", 0},
      {"defined(Known)", 1},
      {"Known * 2", 4},
      {"1.5e1", 15}};
  // Declared before the loop because two of the cases use Known, while Undeclared has to stay
  // unknown.
  DeclareFloat("Known", 2);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    const PPovVector V = Value(Case.first);
    EXPECT_EQ(V.Dimension(), 1);
    // The tolerance is tight enough to tell single from double precision: 0.2f differs from 0.2 by
    // about 3e-9, which is why the select case expects the float value.
    EXPECT_NEAR(V.ToFloat(), Case.second, 1e-12);
  }
  // Only a bare identifier carries the mark; a sign in front already makes the result a computed
  // value.
  EXPECT_TRUE(Value("Known").FromIdentifier());
  EXPECT_FALSE(Value("-Known").FromIdentifier());
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(Builtins, VectorFunctions) {
  // Fixes the sense of rotation: a quarter turn about x takes y to z. The next two lines ask for
  // the same result with the axis given as a name and with vrotate's angles per axis.
  ExpectComponents(Value("vaxis_rotate(<0,1,0>, <1,0,0>, 90)"), 3, {0, 0, 1});
  ExpectComponents(Value("vaxis_rotate(<0,1,0>, x, 90)"), 3, {0, 0, 1});
  ExpectComponents(Value("vrotate(<0,1,0>, <90,0,0>)"), 3, {0, 0, 1});
  // The axis <1,1,0> has length 1.414, so the result is right only if the axis is normalized
  // first. The part along the axis, <1.5,1.5,0>, is unchanged, hence x and y still add up to 3.
  ExpectComponents(Value("vaxis_rotate(<1,2,3>, <1,1,0>, 30)"), 3,
                   {2.1276474699, 0.8723525301, 2.9516296019}, 1e-6);
  ExpectComponents(Value("vcross(<1,2,3>, <4,5,6>)"), 3, {-3, 6, -3});
  ExpectComponents(Value("vnormalize(<3,0,4>)"), 3, {0.6, 0, 0.8});
  // Two components stay two: the length is 5 and no z is added.
  ExpectComponents(Value("vnormalize(<3,4>)"), 2, {0.6, 0.8});
  ExpectComponents(Value("x + y + z"), 3, {1, 1, 1});
}

TEST_F(Builtins, FailuresWithTextsAndClasses) {
  // "float overflow" covers more than large doubles: results that become integers must fit the
  // integer range, so 3e9 fails in int although it is an ordinary double, and val reports nan and
  // inf the same way. The order of the entries matters in one place: seed(-1e10) comes before
  // rand(0), which still has to find no stream, so a seed that fails must not add one.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"acos(2)", "'acos()' parameter out of range|numeric"},
      {"acosh(0.5)", "'acosh()' parameter out of range|numeric"},
      {"asin(-2)", "'asin()' parameter out of range|numeric"},
      {"atanh(2)", "'atanh()' parameter out of range|numeric"},
      {"atan2(0, 0)", "'atan2()' domain error|numeric"},
      {"div(1, 0)", "float division by zero|numeric"},
      {"exp(1000)", "float overflow|numeric"},
      {"ln(0)", "'ln()' parameter out of range|numeric"},
      {"log(-1)", "'log()' parameter out of range|numeric"},
      {"pow(-8, 1/3)", "'pow()' parameter out of range|numeric"},
      {"pow(10, 400)", "float overflow|numeric"},
      {"sqrt(-1)", "'sqrt()' parameter out of range|numeric"},
      {"int(3e9)", "float overflow|numeric"},
      {"ceil(-3e9)", "float overflow|numeric"},
      {"floor(1e300)", "float overflow|numeric"},
      {"div(1e10, 1)", "float overflow|numeric"},
      {"rand(1e10)", "float overflow|numeric"},
      {"seed(-1e10)", "float overflow|numeric"},
      {"val(\"nan\")", "float overflow|numeric"},
      {"val(\"inf\")", "float overflow|numeric"},
      {"val(\"1e999\")", "float overflow|numeric"},
      {"rand(0)", "invalid random generator|script"},
      {"defined(sphere)", "identifier expected|script"},
      {"dimensions(1)", "array identifier expected, but float function 'float literal' found "
                        "instead|script"},
      {"inside(x)", "'inside' function is not currently sypported by Tavrel3D|script"},
      {"max_extent(x)", "max_extent function is not currently sypported by Tavrel3D|script"},
      {"min_extent", "min_extent function is not currently sypported by Tavrel3D|script"},
      {"trace", "trace function is not currently sypported by Tavrel3D|script"},
      {"vturbulence", "vturbulence function is not currently sypported by Tavrel3D|script"},
      {"vnormalize(<0,0,0>)", "float division by zero|numeric"},
      {"vnormalize(<1,2,3,4>)", "vector expected but color expression found|script"},
      {"vaxis_rotate(<1,2,3,4>, x, 1)", "vector expected but color expression found|script"},
      {"vaxis_rotate(x, <1,2,3,4,5>, 1)", "vector expected but color expression found|script"},
      {"vcross(<1,2,3,4>, x)", "vector expected but color found|numeric"},
      {"vdot(<1,2,3,4>, x)", "3D vector expected but 4D vector found|script"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    // The exception leaves the rest of the text unread. The next call to Enter replaces the
    // stream, so one failing case does not disturb the one after it.
    EXPECT_EQ(Failure([&] { Value(Case.first); }), Case.second);
  }
}

TEST_F(Builtins, ValWarnsOnBadlyFormattedText) {
  // The number at the start is used and the rest dropped, with a warning; a text with no number at
  // its start gives 0 and a different warning.
  EXPECT_EQ(Value("val(\"12abc\")").ToFloat(), 12);
  EXPECT_EQ(Value("val(\"abc\")").ToFloat(), 0);
  // Warnings collect over both evaluations. A wrong count has to stop the test here, since the
  // next lines index the list.
  ASSERT_EQ(Warnings.size(), 2u);
  EXPECT_EQ(Warnings[0].Text, "float function 'val' will do only partial conversion - badly "
                              "formated string");
  EXPECT_EQ(Warnings[1].Text, "float function 'val' will return 0 - badly formated string");
}

TEST_F(Builtins, PresetsAreReadAtEveryUse) {
  TRVLImporterPovRayPresetsOptions &P = *Options.PovRayPresetsOptions();
  // The factors give each preset its own decimal place, so one sum shows which value is wrong.
  // Before the setters run the sum is 10, which a clock_delta of 1 and zeros elsewhere produce.
  const std::string Text = "clock + clock_delta * 10 + clock_on * 100 + initial_clock * 1000 + "
                           "final_clock * 10000";
  EXPECT_NEAR(Value(Text).ToFloat(), 10, 1e-6);
  P.SetClock(0.5f);
  P.SetClockDelta(0.25f);
  P.SetClockOn(true);
  P.SetInitialClock(1);
  P.SetFinalClock(2);
  // The parser is the same one as before the setters, so this holds only if the presets are looked
  // up during evaluation and not copied when the run opens.
  EXPECT_NEAR(Value(Text).ToFloat(), 0.5 + 2.5 + 100 + 1000 + 20000, 1e-6);
  EXPECT_EQ(Value("frame_number + initial_frame * 10 + final_frame * 100").ToFloat(), 0);
  P.SetFrameNumber(3);
  P.SetInitialFrame(1);
  P.SetFinalFrame(9);
  // 3 + 1 * 10 + 9 * 100 = 913.
  EXPECT_EQ(Value("frame_number + initial_frame * 10 + final_frame * 100").ToFloat(), 913);
  EXPECT_EQ(Value("image_width * 1000 + image_height").ToFloat(), 360240);
  P.SetImageWidth(640);
  P.SetImageHeight(480);
  EXPECT_EQ(Value("image_width * 1000 + image_height").ToFloat(), 640480);
}

TEST(RandomStreams, TheGeneratorAndItsStreams) {
  PRandomStreams R;
  EXPECT_EQ(R.AddStream(1), 0);
  // One step computes state * 1812433253 + 12345 modulo 2^32 and divides by 4294967295. Seed 1
  // gives 1812445598 / 4294967295 = 0.42199, and that new state feeds the next call.
  EXPECT_DOUBLE_EQ(R.Random(0), 0.4219928752682155);
  EXPECT_DOUBLE_EQ(R.Random(0), 0.48712119820693534);
  EXPECT_EQ(R.AddStream(0), 1);
  // With seed 0 the product vanishes and 12345 / 4294967295 remains.
  EXPECT_DOUBLE_EQ(R.Random(1), 2.8742942965762444e-06);
  // Equal seeds, independent sequences.
  EXPECT_EQ(R.AddStream(1), 2);
  EXPECT_DOUBLE_EQ(R.Random(2), 0.4219928752682155);
  EXPECT_DOUBLE_EQ(R.Random(2), 0.48712119820693534);
  EXPECT_EQ(R.AddStream(-1), 3);
  // State 4294967295 * 1812433253 + 12345, modulo 2^32.
  EXPECT_DOUBLE_EQ(R.Random(3), static_cast<double>(static_cast<long double>(12345u - 1812433253u) /
                                                    4294967295.0L));
  // Four streams exist, numbered 0 to 3, so 4 and -1 are the nearest numbers outside on either
  // side.
  EXPECT_THROW(R.Random(4), EAssertionFailed);
  EXPECT_THROW(R.Random(-1), EAssertionFailed);
  R.Clear();
  EXPECT_EQ(R.StreamCount(), 0);
  // Numbering starts at 0 again after Clear, whatever the seed.
  EXPECT_EQ(R.AddStream(7), 0);
}

TEST_F(Builtins, SeedAndRandThroughTheScript) {
  EXPECT_EQ(Value("seed(1)").ToFloat(), 0);
  // The seed 1.9 is cut to 1, so stream 1 later repeats the first number of stream 0. What seed
  // returns is the stream's number, not a random value.
  EXPECT_EQ(Value("seed(1.9)").ToFloat(), 1);
  EXPECT_DOUBLE_EQ(Value("rand(0)").ToFloat(), 0.4219928752682155);
  EXPECT_DOUBLE_EQ(Value("rand(0)").ToFloat(), 0.48712119820693534);
  EXPECT_DOUBLE_EQ(Value("rand(1)").ToFloat(), 0.4219928752682155);
  EXPECT_EQ(Failure([&] { Value("rand(2)"); }), "invalid random generator|script");
  // A new import restarts at stream 0.
  Import("");
  Open("");
  EXPECT_EQ(Failure([&] { Value("rand(0)"); }), "invalid random generator|script");
  EXPECT_EQ(Value("seed(0)").ToFloat(), 0);
  // The stream number is cut as well: 0.9 addresses stream 0.
  EXPECT_DOUBLE_EQ(Value("rand(0.9)").ToFloat(), 2.8742942965762444e-06);
}

TEST_F(Builtins, FileExistsSearchesThePathsAndTakesEitherSeparator) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const std::string Folder =
      ::testing::TempDir() + "tavrel_file_exists_" + std::to_string(::getpid());
  std::filesystem::create_directories(Folder + "/sub");
  // The temporary stream closes at the end of this statement, so the empty file exists before the
  // first lookup.
  std::ofstream(Folder + "/sub/here.inc") << "";
  Options.SearchPathsOptions()->Add(Folder + "/sub");
  // SetUp has already opened a run without this search path, so the parser is made again and a new
  // run opened.
  MakeParser();
  Open("");
  EXPECT_EQ(Value("file_exists(\"here.inc\")").ToFloat(), 1);
  EXPECT_EQ(Value("file_exists(\"nothere.inc\")").ToFloat(), 0);
  EXPECT_EQ(Value("file_exists(\"" + Folder + "/sub/here.inc\")").ToFloat(), 1);
  // In the script text these are single backslashes, and doubled ones below; both spellings have
  // to reach the same file as the forward slashes.
  std::string Backslashed = Folder + "\\sub\\here.inc";
  EXPECT_EQ(Value("file_exists(\"" + Backslashed + "\")").ToFloat(), 1);
  std::string Doubled = Folder + "\\\\sub\\\\here.inc";
  EXPECT_EQ(Value("file_exists(\"" + Doubled + "\")").ToFloat(), 1);
  std::filesystem::remove_all(Folder);
}

// ---- Strings

TEST_F(Builtins, StringFunctions) {
  auto *S = new PStringSymbolData();
  S->Value = "Named";
  Parser->AddGlobalSymbol("Name");
  Parser->BindSymbolData(new PPovSymbolDataHolder(S), "Name");
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"chr(65)", "A"},
      {"chr(200)", "?"},
      {"concat(\"a\", \"b\")", "ab"},
      {"concat(\"a\" \"b\" Name)", "abNamed"},
      {"concat(\"a\")", "a"},
      {"Name", "Named"},
      {"str(3.14159, 0, 2)", "3.14"},
      {"str(3.14159, 8, 2)", "    3.14"},
      {"str(3.14159, -8, 2)", "00003.14"},
      {"str(2, 0, -1)", "2.000000"},
      {"str(7, 0, 0)", "7"},
      {"str(-3.14159, -9, 3)", "-0003.142"},
      {"str(-1.5, -6, 1)", "-001.5"},
      {"vstr(2, <1,2,3>, \", \", 0, 1)", "1.0, 2.0"},
      {"vstr(0, <1,2,3>, \",\", 0, 0)", "1,2,3"},
      {"vstr(7, <1,2,3>, \",\", 0, 0)", "1,2,3"},
      {"vstr(3, <1,2,3>, \":\", 4, 0)", "   1:   2:   3"},
      {"strlwr(\"AbC\")", "abc"},
      {"strupr(\"AbC\")", "ABC"},
      {"substr(\"ABCDE\", 2, 2)", "BC"},
      {"substr(\"ABCDE\", 1, 5)", "ABCDE"},
      {"substr(\"ABCDE\", 6, 0)", ""},
      {"\"a\\nb\"", "a\nb"},
      {"\"\\a\\b\\f\\r\\t\\v\"", "\a\b\f\r\t\v"},
      {"\"\\\\ \\' \\\" \\0\"", "\\ ' \" 0"},
      {"\"\\u0041\"", "A"},
      {"\"\\u007e\"", "~"},
      {"\"\\u0100\"", "?"},
      {"\"\\u004z\"", "?"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(String(Case.first), Case.second);
  }
  // File-name mode keeps single backslashes and halves doubled ones.
  EXPECT_EQ(String("\"C:\\dir\\\\x\\\\\\\\y\\n\"", true), "C:\\dir\\x\\\\y\\n");
}

TEST_F(Builtins, StringFailures) {
  // Two limits apply to numbers: 1e10 already fails on conversion to an integer, while 1e9
  // converts and then meets the length limit. substr("ABCDE", 5, 2) would need a sixth character.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"chr(70000)", "chr(): argument out of bounds|script"},
      {"chr(-1)", "chr(): argument out of bounds|script"},
      {"chr(1e10)", "float overflow|numeric"},
      {"substr(\"ABCDE\", 5, 2)", "substr() parameter out of bounds|script"},
      {"substr(\"ABCDE\", 0, 1)", "substr() parameter out of bounds|script"},
      {"substr(\"ABCDE\", 1, -1)", "substr() parameter out of bounds|script"},
      {"substr(\"A\", 1e10, 1)", "float overflow|numeric"},
      {"\"\\q\"", "illegal escape sequence|script"},
      {"\"\\u00e9\"", "unexpected end of escape sequence|script"},
      {"\"\\u004\"", "unexpected end of escape sequence|script"},
      {"str(1, 1e9, 0)", "string too long (maximum is 1048576 characters)|script"},
      {"str(1, 0, 1e9)", "string too long (maximum is 1048576 characters)|script"},
      {"str(1, 1e10, 0)", "float overflow|numeric"},
      {"str(<1,2>, 0, 0)", "float expected|numeric"},
      {"1", "string function expected|script"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Failure([&] { String(Case.first); }), Case.second);
  }
}

TEST_F(Builtins, DeeplyNestedStringsEndInOneCleanError) {
  std::string Text;
  for (int i = 0; i < 100000; ++i)
    Text += "concat(";
  EXPECT_EQ(Failure([&] { String(Text); }), "too deeply nested expression|script");
  // The depth has to return to 0 while the exception unwinds; a remainder would shorten the
  // nesting allowed to later expressions in the same parser.
  EXPECT_EQ(Parser->FExpressionDepth, 0);
}

TEST_F(Builtins, ALiteralEndingInOneBackslash) {
  // The tokenizer reads a backslash before the closing quote as a quote, so only a text handed
  // in directly ends that way.
  std::string Text = "abc\\";
  EXPECT_EQ(Failure([&] { Parser->ProcessEscapeSequences(Text); }),
            "unexpected end of escape sequence|script");
}

TEST_F(Builtins, ConcatDoublingInALoopStopsAtTheLimit) {
  // The literal has 200 characters. Twelve doublings give 819200, which still fits; the thirteenth
  // gives 1638400, so the outermost concat is the one that fails.
  std::string Text = "\"" + std::string(200, 'x') + "\"";
  // Each level doubles the text; a dozen levels pass 1048576 characters.
  for (int i = 0; i < 13; ++i)
    Text = "concat(" + Text + ", " + Text + ")";
  EXPECT_EQ(Failure([&] { String(Text); }),
            "string too long (maximum is 1048576 characters)|script");
}

TEST_F(Builtins, NumbersInStringsIgnoreTheUsersLocale) {
  const char *Previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the text the pointer refers to.
  const std::string Saved = Previous != nullptr ? Previous : "C";
  bool Found = false;
  // Every successful try changes the locale of the whole process, including one that is then
  // rejected for its decimal point.
  for (const char *Name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_ALL, Name) != nullptr && *std::localeconv()->decimal_point == ',') {
      Found = true;
      break;
    }
  if (!Found) {
    // The loop may have left a rejected locale active, so it is put back before the skip leaves
    // the test.
    std::setlocale(LC_ALL, Saved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // Formatting that followed the locale would write 2,50 here; reading that followed it would stop
  // val("2.5") at the point and return 2.
  EXPECT_EQ(String("str(2.5, 0, 2)"), "2.50");
  EXPECT_EQ(String("vstr(2, <1.5,2>, \";\", 0, 1)"), "1.5;2.0");
  EXPECT_EQ(Value("val(\"2.5\")").ToFloat(), 2.5);
  EXPECT_EQ(Value("2.5").ToFloat(), 2.5);
  // The locale belongs to the process, so tests that run later would inherit the comma.
  std::setlocale(LC_ALL, Saved.c_str());
}

} // namespace
} // namespace ParserTest
} // namespace RVL
