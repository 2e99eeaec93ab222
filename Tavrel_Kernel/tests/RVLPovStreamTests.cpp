/*
 * Checks the text a PPovStream produces, by streaming values into it and comparing either Text()
 * for a memory stream or the bytes of the file for a file stream. WriteSample with SampleText
 * serves as a short script for the memory, file and failure tests, while LongScript pairs
 * thousands of output actions with the text each must add, so the same sequence can be run against
 * memory and against a file. File tests take their paths from a fixture with a folder per test and
 * compare contents only after the stream has been closed or destroyed. The locale tests first
 * install a foreign global locale and then call ExpectClassicOutput, which expects the same text
 * from both kinds of stream.
 */
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <locale>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {

namespace fs = std::filesystem;

// A decimal comma and grouping by threes: what a German user's locale would bring.
class CommaNumPunct : public std::numpunct<char> {
protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds one character of value 3, not the digit 3, and its last element repeats, so
  // 1234567 becomes 1.234.567 on an ordinary stream with this facet.
  std::string do_grouping() const override { return "\3"; }
  std::string do_truename() const override { return "wahr"; }
};

// Sets the global C++ locale (and, when named, the C library's) and restores both.
class GlobalLocale {
public:
  // std::locale::global returns the locale it replaces, so this one initializer both installs the
  // new locale and keeps the former one.
  explicit GlobalLocale(const std::locale &Locale)
      : FSaved(std::locale::global(Locale)), FSavedC(std::setlocale(LC_ALL, nullptr)) {
    // A locale combined from facets, such as the one with CommaNumPunct, has the name "*", which
    // setlocale cannot look up. For such a locale only the C++ side changes.
    if (Locale.name() != "*")
      std::setlocale(LC_ALL, Locale.name().c_str());
  }
  ~GlobalLocale() {
    std::locale::global(FSaved);
    std::setlocale(LC_ALL, FSavedC.c_str());
  }

private:
  std::locale FSaved;
  std::string FSavedC;
};

// A fresh folder for the files of one test, removed afterwards.
class PPovStreamFile : public ::testing::Test {
protected:
  // The process id keeps simultaneous runs of the same test apart. The folder is emptied first
  // because an aborted run with the same id could have left files behind.
  void SetUp() override {
    const ::testing::TestInfo *Info = ::testing::UnitTest::GetInstance()->current_test_info();
    FFolder = fs::temp_directory_path() /
              (std::string("RVLPovStreamTests-") + Info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }

  std::string Path(const char *Name) const { return (FFolder / Name).string(); }

  // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
  // string, not an error.
  static std::string Contents(const std::string &FileName) {
    std::ifstream In(FileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

  fs::path FFolder;
};

// What the writers compose for a block, member lines and a declaration.
void WriteSample(PPovStream &s) {
  // The text depends on the settings of the stream passed in: brace comments, block indent,
  // starting IndentLevel and Declaring. IndentLevel and the precision are put back before the end,
  // so the closing lines stand at the level the caller chose.
  s.Indent() << kwSphere << " {";
  if (!s.Declaring && s.CommentOpeningBrace())
    s << "  // "
      << "Ball";
  s << '\n';
  ++s.IndentLevel;
  s.Indent() << kwRadius << ' ' << 1.25 << '\n';
  // The field width covers only the keyword: "offset" has six characters and is padded to eight,
  // which gives the two blanks before the number. No separate blank is written.
  s.Indent().FieldWidth(8) << kwOffset << 1234567.8 << '\n';
  s.Indent() << kwTranslate << ' ' << -0.0001 << ' ' << 42 << ' ' << true << '\n';
  // Precision returns the value it replaces, so six decimals apply to the threshold alone and the
  // caller's precision comes back afterwards.
  const unsigned int Previous = s.Precision(6);
  s.Indent() << kwThreshold << ' ' << 0.5f << '\n';
  s.Precision(Previous);
  --s.IndentLevel;
  s.Indent() << '}';
  if (s.CommentClosingBrace())
    s << "  // end "
      << "Ball";
  s << '\n';
  s.Indent() << '#' << kwDeclare << ' ' << "Ball"
             << " =" << '\n';
}

// Holds for a stream with default settings: two blanks per level, three decimals and both brace
// comments on. The translate line shows the exception for small numbers, as three decimals would
// turn -0.0001 into -0.000.
const char *const SampleText = "sphere {  // Ball\n"
                               "  radius 1.250\n"
                               "  offset  1234567.800\n"
                               "  translate -1e-04 42 1\n"
                               "  threshold 0.500000\n"
                               "}  // end Ball\n"
                               "#declare Ball =\n";

TEST(PPovStream, ConstructionSetsTheDefaults) {
  PPovStream s;
  EXPECT_EQ(s.BlockIndent(), 2u);
  EXPECT_TRUE(s.CommentClosingBrace());
  EXPECT_TRUE(s.CommentOpeningBrace());
  EXPECT_EQ(s.GeneralTemporaryIdentifier(), "temp");
  EXPECT_FALSE(s.NonTexturized);
  EXPECT_FALSE(s.Declaring);
  EXPECT_FALSE(s.InteriorTexture);
  EXPECT_EQ(s.Frame, 0);
  EXPECT_EQ(s.IndentLevel, 0);
  EXPECT_EQ(s.TexturedReferenceTargets, nullptr);
  EXPECT_FALSE(s.AfterItem);
  EXPECT_TRUE(s.IsMemory());
  EXPECT_TRUE(s.Good());
  // The precision is read here through the setter, which returns the former value; setting 3 again
  // leaves the stream unchanged.
  EXPECT_EQ(s.Precision(3), 3u);
}

TEST(PPovStream, InitRestoresEveryDefault) {
  PPovStream s;
  std::map<const PModel *, std::string> Targets;
  s.SetBlockIndent(7);
  s.SetCommentClosingBrace(false);
  s.SetCommentOpeningBrace(false);
  s.SetGeneralTemporaryIdentifier("tmp");
  s.NonTexturized = s.Declaring = s.InteriorTexture = s.AfterItem = true;
  s.Frame = 12;
  s.IndentLevel = 4;
  s.TexturedReferenceTargets = &Targets;
  s.Precision(9);
  s.FieldWidth(20);
  s.Init();
  EXPECT_EQ(s.BlockIndent(), 2u);
  EXPECT_TRUE(s.CommentClosingBrace());
  EXPECT_TRUE(s.CommentOpeningBrace());
  EXPECT_EQ(s.GeneralTemporaryIdentifier(), "temp");
  EXPECT_FALSE(s.NonTexturized || s.Declaring || s.InteriorTexture || s.AfterItem);
  EXPECT_EQ(s.Frame, 0);
  EXPECT_EQ(s.IndentLevel, 0);
  EXPECT_EQ(s.TexturedReferenceTargets, nullptr);
  // One output checks two defaults at once: three decimals prove that the precision of 9 is gone,
  // and the bar right after them proves that the pending field width of 20 was dropped too.
  s << 0.5 << '|';
  EXPECT_EQ(s.Text(), "0.500|");
}

TEST(PPovStream, FloatingPointIsFixedWithTheCurrentPrecision) {
  // Fixed at the precision while that text reads back as the number (to single precision at
  // least); otherwise the shortest text that does, so that no digit the renderer needs is lost.
  const struct {
    // Two traced rows: 0.0005 at three decimals would be 0.001, which reads back as another
    // number, so 5e-04 is expected. One third at six decimals would be 0.333333, a different
    // float, so the shortest text for that float, 0.33333334, is expected. By contrast 0.1f keeps
    // 0.100, because that text reads back as the same float.
    unsigned int Precision;
    double Value;
    const char *Text;
  } Cases[] = {
      {3, 0.5, "0.500"},
      {3, 1, "1.000"},
      {3, -2.25, "-2.250"},
      {3, 0.00001, "1e-05"},
      {3, 6.123234e-17, "0.000"}, // the rounding noise of a zero
      {3, 1234567.8, "1234567.800"},
      {3, -0.0001, "-1e-04"},
      {3, -0.0, "-0.000"},
      {3, 0.0005, "5e-04"},
      {2, 2.675, "2.675"},
      {3, 1.0005, "1.0005"},
      {3, 1e20, "100000000000000000000.000"},
      {3, 1e7, "10000000.000"},
      {0, 2.5, "2.5"},
      {0, 3.5, "3.5"},
      {0, 4, "4"},
      {1, 0.25, "0.25"},
      {6, 0.5, "0.500000"},
      {6, 1.0 / 3.0, "0.33333334"},
      {3, 1.0 / 128.0, "0.0078125"},
      {3, 0.1f, "0.100"},
      {3, 4.0f / 3.0f, "1.3333334"},
      {10, 0.1, "0.1000000000"},
  };
  for (const auto &c : Cases) {
    SCOPED_TRACE(c.Text);
    PPovStream s;
    s.Precision(c.Precision);
    s << c.Value;
    EXPECT_EQ(s.Text(), c.Text);
  }
}

// Numbers are formatted apart from the standard stream: the text must stay what a classic
// stream in fixed notation writes, in its field, for any value and precision, wherever that text
// reads back as the number; elsewhere the text reads back, to single precision at least.
TEST(PPovStream, FloatingPointTextMatchesTheStandardFixedNotation) {
  std::vector<double> Values = {0.0,
                                -0.0,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                0.125,
                                -1e-300,
                                123456789.987654321};
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 Random(7);
  for (int i = 0; i < 2000; ++i) {
    // Taking 64 random bits as a double reaches the whole range of exponents, including subnormal
    // numbers, infinities and NaNs. memcpy does this without breaking the aliasing rules.
    const std::uint64_t Bits = Random();
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    Values.push_back(Value);
    // Multiples of 1/1024 between about -976.6 and 976.6. They are exact in binary, so real ties
    // occur, such as 0.5 at precision 0, where the rounding direction must match the standard
    // stream.
    Values.push_back(std::ldexp(static_cast<double>(Bits % 2000001) - 1000000.0, -10));
    // Any mantissa, at magnitudes from far below the last decimal to far above the first.
    Values.push_back(std::ldexp(static_cast<double>(Bits >> 11) * (Bits & 1 ? -1 : 1),
                                static_cast<int>(Random() % 120) - 100));
  }
  // Whole numbers, the most common of all, up to and past the largest that take the short way.
  for (int Whole = -300; Whole <= 300; ++Whole)
    Values.push_back(Whole);
  // Both signs are tried on either side of the limits of 32-bit signed and unsigned integers, and
  // around five and ten digits, where a shortcut for whole numbers could go wrong.
  for (const double Whole : {99999.0, 100000.0, 2147483647.0, 2147483648.0, 4294967295.0,
                             4294967296.0, 4294967297.0, 9999999999.0, 10000000000.0})
    for (const double Signed : {Whole, -Whole})
      Values.push_back(Signed);
  // Around each power of two from 2^-70 to 2^64: the limits between the ways of rounding.
  for (int Exponent = -70; Exponent <= 64; ++Exponent) {
    const double Power = std::ldexp(1.0, Exponent);
    for (const double Value :
         {Power, std::nextafter(Power, 0.0), std::nextafter(Power, 2 * Power), -1.5 * Power})
      Values.push_back(Value);
  }
  const double FloatMax = std::numeric_limits<float>::max();
  // Whether Text reads back as Value: exactly, or to single precision within the single range.
  auto ReadsBackAs = [&](const std::string &Text, double Value) {
    // Infinities and NaNs count as readable, which sends them to the exact comparison: their text
    // must equal that of the standard stream.
    if (!std::isfinite(Value))
      return true;
    // from_chars ignores the locale. It leaves Read untouched when it cannot parse the text, hence
    // the starting value of 0.0.
    double Read = 0.0;
    std::from_chars(Text.data(), Text.data() + Text.size(), Read);
    // Three ways to pass: the same double, both numbers below 1e-12 in size, so that -1e-300 may
    // be written as -0.000, or the same float. The range checks come before the casts because
    // converting a double beyond the float range is undefined.
    return Read == Value || (std::fabs(Value) < 1e-12 && std::fabs(Read) < 1e-12) ||
           (std::fabs(Value) <= FloatMax && std::fabs(Read) <= FloatMax &&
            static_cast<float>(Read) == static_cast<float>(Value));
  };
  for (unsigned int Precision : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 17u, 120u}) {
    for (double Value : Values) {
      std::ostringstream Fixed;
      Fixed.imbue(std::locale::classic());
      Fixed << std::fixed << std::setprecision(Precision) << Value;
      PPovStream s;
      s.Precision(Precision);
      s << Value;
      // The standard text decides the branch. If it reads back, the stream must give exactly that
      // text; if not, the stream is free in its form but its own text must read back.
      if (ReadsBackAs(Fixed.str(), Value)) {
        ASSERT_EQ(s.Text(), Fixed.str()) << "precision " << Precision;
      } else {
        ASSERT_TRUE(ReadsBackAs(s.Text(), Value)) << s.Text() << " precision " << Precision;
        // A shortest round-trip double needs at most 24 characters: a sign, 17 digits, a point and
        // an exponent such as e-308.
        ASSERT_LE(s.Text().size(), 24u) << s.Text();
      }
      // A field width pads whichever text on its right.
      PPovStream Padded;
      Padded.Precision(Precision);
      Padded.FieldWidth(40) << Value << '|';
      std::string Expected = s.Text();
      // Taking the larger size matters because resize would otherwise cut long texts: the largest
      // double has 309 digits before the point and must come through a field of 40 unchanged.
      Expected.resize(std::max<std::size_t>(Expected.size(), 40), ' ');
      ASSERT_EQ(Padded.Text(), Expected + "|");
    }
  }
}

TEST(PPovStream, FloatIsWidenedAndLongDoubleIsFixedToo) {
  PPovStream s;
  s.Precision(10);
  // The digits 15 at the end show that the float is converted to double before formatting: 0.1f is
  // about 0.10000000149, not 0.1.
  s << 0.1f << ' ' << 1.5L;
  s.Precision(3);
  s << ' ' << -7.0f;
  EXPECT_EQ(s.Text(), "0.1000000015 1.5000000000 -7.000");
}

TEST(PPovStream, PrecisionReturnsThePreviousValue) {
  PPovStream s;
  EXPECT_EQ(s.Precision(6), 3u);
  EXPECT_EQ(s.Precision(2), 6u);
  s << 0.5;
  EXPECT_EQ(s.Precision(3), 2u);
  EXPECT_EQ(s.Text(), "0.50");
}

TEST(PPovStream, IntegersBooleansCharactersAndTexts) {
  PPovStream s;
  const short Short = -5;
  const unsigned short UShort = 65535;
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  const int Int = -2147483647 - 1;
  const unsigned int UInt = 4294967295u;
  const long Long = -9000000000L;
  const unsigned long ULong = 18446744073709551615ul;
  const unsigned char UChar = 'y';
  const unsigned char UText[] = "bytes";
  // A null text adds nothing and leaves the stream good, as the newline right after "str" and the
  // check of Good() show.
  const char *Null = nullptr;
  s << Short << ' ' << UShort << ' ' << Int << ' ' << UInt << ' ' << Long << ' ' << ULong;
  s << ' ' << true << false << ' ' << 'x' << UChar << ' ' << UText << ' ' << std::string("str")
    << Null << '\n';
  EXPECT_EQ(s.Text(), "-5 65535 -2147483648 4294967295 -9000000000 18446744073709551615 "
                      "10 xy bytes str\n");
  EXPECT_TRUE(s.Good());
}

TEST(PPovStream, VectorIsWrittenWithoutSpacesAtTheCurrentPrecision) {
  PPovStream s;
  s << Vector3D(1, -2, 0.5);
  const unsigned int Previous = s.Precision(6);
  // Each component follows the rule for single numbers on its own: at six decimals -0.0000001
  // would become -0.000000, so it turns to -1e-07 while its neighbours stay fixed.
  s << ' ' << Vector3D(0.25, -0.0000001, 1e6);
  s.Precision(Previous);
  s << ' ' << Vector3D();
  EXPECT_EQ(s.Text(), "<1.000,-2.000,0.500> <0.250000,-1e-07,1000000.000000> <0.000,0.000,0.000>");
}

// An item whose script is one keyword block naming its frame.
class ScriptItem : public PItem {
public:
  std::uint32_t Identifier() const override { return 0x7FFF0000u; }
  // Writing an item must work without its interface; a call to this method would fail the test
  // with an exception.
  PInterface &Interface() override { throw std::logic_error("no interface in this test"); }
  // Uses both the indentation and Frame of the stream it is given, so the expected text also shows
  // that the item writes to the caller's stream with its current state.
  void ExportPov(PPovStream &S) const override { S.Indent() << kwBox << " { " << S.Frame << " }"; }
};

TEST(PPovStream, ItemOutputIsTheItemsExportPov) {
  PPovStream s;
  const ScriptItem Item;
  s.Frame = 7;
  s.IndentLevel = 1;
  s << Item << '\n' << Item;
  EXPECT_EQ(s.Text(), "  box { 7 }\n  box { 7 }");
}

TEST(PPovStream, PointerIsWrittenInSomeForm) {
  PPovStream s;
  int Target = 0;
  s << static_cast<const void *>(&Target);
  // The form of a pointer's text differs between platforms, so only its presence is checked.
  EXPECT_FALSE(s.Text().empty());
  EXPECT_TRUE(s.Good());
}

TEST(PPovStream, FieldWidthPadsTheNextOutputOnlyOnItsRight) {
  const auto Padded = [](auto Value) {
    PPovStream s;
    s.FieldWidth(6) << Value;
    // The same value is written again without a new FieldWidth call; any padding here would mean
    // that the width outlived its one output.
    s << '|' << Value;
    return s.Text();
  };
  EXPECT_EQ(Padded('c'), "c     |c");
  EXPECT_EQ(Padded(static_cast<unsigned char>('u')), "u     |u");
  EXPECT_EQ(Padded(42), "42    |42");
  EXPECT_EQ(Padded(1.5), "1.500 |1.500");
  EXPECT_EQ(Padded(true), "1     |1");
  EXPECT_EQ(Padded("ab"), "ab    |ab");
  EXPECT_EQ(Padded(std::string("st")), "st    |st");
  EXPECT_EQ(Padded(kwBox), "box   |box");
  EXPECT_EQ(Padded("abcdefgh"), "abcdefgh|abcdefgh"); // already as wide: unchanged

  PPovStream s;
  s.FieldWidth(8) << kwOffset << 1.0;
  EXPECT_EQ(s.Text(), "offset  1.000");
}

TEST(PPovStream, IndentWritesBlockIndentTimesLevelSpaces) {
  const struct {
    unsigned int BlockIndent;
    int Level;
    // The count is block indent times level, with two limits: a block indent of 40 is held to 16,
    // so level 1 gives 16 blanks, and a negative level gives none.
    std::size_t Spaces;
  } Cases[] = {
      {2, 3, 6}, {2, 0, 0}, {2, 1, 2}, {0, 5, 0}, {16, 2, 32}, {40, 1, 16}, {3, -1, 0},
  };
  for (const auto &c : Cases) {
    SCOPED_TRACE(std::to_string(c.BlockIndent) + " x " + std::to_string(c.Level));
    PPovStream s;
    s.SetBlockIndent(c.BlockIndent);
    s.IndentLevel = c.Level;
    s.Indent() << '|';
    EXPECT_EQ(s.Text(), std::string(c.Spaces, ' ') + "|");
  }
}

TEST(PPovStream, BlockIndentIsAtMostSixteen) {
  PPovStream s;
  s.SetBlockIndent(40);
  EXPECT_EQ(s.BlockIndent(), 16u);
  s.SetBlockIndent(16);
  EXPECT_EQ(s.BlockIndent(), 16u);
  s.SetBlockIndent(0);
  EXPECT_EQ(s.BlockIndent(), 0u);
}

TEST(PPovStream, IndentationIsNeverWrittenAfterANewline) {
  PPovStream s;
  s.IndentLevel = 2;
  // Newlines inside a text do not trigger indentation even though the level is 2. Only the
  // explicit Indent() call below adds its four blanks, so writers must call it for each line.
  s << "a\nb\n";
  s.Indent() << "c\n";
  EXPECT_EQ(s.Text(), "a\nb\n    c\n");
}

TEST(PPovStream, SettingsAndStatesAreKept) {
  PPovStream s;
  s.SetCommentClosingBrace(false);
  s.SetCommentOpeningBrace(false);
  s.SetGeneralTemporaryIdentifier("tmpId");
  EXPECT_FALSE(s.CommentClosingBrace());
  EXPECT_FALSE(s.CommentOpeningBrace());
  EXPECT_EQ(s.GeneralTemporaryIdentifier(), "tmpId");
  EXPECT_EQ(s.ToString(1.5), "");
  EXPECT_EQ(s.ToString(7), "");
  EXPECT_EQ(s.Text(), "");
}

TEST(PPovStream, WritersComposeBlocksFromTheConventions) {
  PPovStream s;
  WriteSample(s);
  EXPECT_EQ(s.Text(), SampleText);

  PPovStream Bare;
  Bare.SetCommentOpeningBrace(false);
  Bare.SetCommentClosingBrace(false);
  Bare.SetBlockIndent(4);
  // Starting at level 1 with four blanks per level puts the braces at 4 and the members at 8. The
  // declaration is back at 4 because WriteSample undoes its own increment.
  Bare.IndentLevel = 1;
  WriteSample(Bare);
  EXPECT_EQ(Bare.Text(), "    sphere {\n"
                         "        radius 1.250\n"
                         "        offset  1234567.800\n"
                         "        translate -1e-04 42 1\n"
                         "        threshold 0.500000\n"
                         "    }\n"
                         "    #declare Ball =\n");
}

TEST(PPovStream, MemoryTextIsTakenAfterAZeroAndStaysValid) {
  PPovStream s;
  s << "sphere";
  // The zero is stored like any other character. It ends the text for readers of a C string, while
  // Text() keeps it and whatever follows.
  s << '\0';
  const char *First = s.Str();
  ASSERT_NE(First, nullptr);
  EXPECT_STREQ(First, "sphere");
  s << "box" << '\0';
  const char *Second = s.Str();
  EXPECT_STREQ(First, "sphere"); // the earlier pointer still holds its text
  EXPECT_STREQ(Second, "sphere");
  // The explicit lengths are needed because a string built from a literal alone would stop at the
  // first zero: 6 letters, the zero and 3 letters make 10, and the final zero makes 11.
  EXPECT_EQ(std::string(Second, 10), std::string("sphere\0box", 10));
  EXPECT_EQ(s.Text(), std::string("sphere\0box\0", 11));
}

TEST(PPovStream, TextsOfEveryShortLengthAreCopiedWhole) {
  const std::string Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (std::size_t Length = 0; Length <= Letters.size(); ++Length) {
    SCOPED_TRACE(Length);
    const std::string Text = Letters.substr(0, Length);
    PPovStream s;
    // Each length from 0 to 62 goes through both the std::string and the C string output. The
    // marks around them expose a character lost or added at either end.
    s << '[' << Text << '|' << Text.c_str() << ']';
    EXPECT_EQ(s.Text(), "[" + Text + "|" + Text + "]");
  }
}

TEST(PPovStream, EveryKeywordIsWrittenAsItsSpelling) {
  PPovSDL &SDL = PPovSDL::PovSDL();
  // The spelling choice belongs to the one shared PPovSDL object, so it would leak into other
  // tests if it were not put back. The comparison in the loop uses EXPECT, not ASSERT, so that a
  // mismatch still reaches the restoring call.
  const bool Saved = SDL.UseBritishSpelling();
  for (const bool British : {false, true}) {
    SDL.SetUseBritishSpelling(British);
    PPovStream s;
    std::string Expected;
    for (int Key = kwAaLevel; Key <= kwZ; ++Key) {
      s << static_cast<Key_Word>(Key) << ' ';
      Expected += SDL.Spelling(static_cast<Key_Word>(Key));
      Expected += ' ';
    }
    EXPECT_EQ(s.Text(), Expected) << (British ? "British" : "American");
  }
  SDL.SetUseBritishSpelling(Saved);
}

TEST(PPovStream, AKeywordOutsideTheEnumerationFailsTheCheck) {
  PPovStream s;
  // The two values lie just outside the enumeration, one at each end. The check must come before
  // anything is written, as the text stays empty.
  for (const int Key : {-1, static_cast<int>(KeyWordCount)})
    EXPECT_THROW(s << static_cast<Key_Word>(Key), EAssertionFailed) << Key;
  EXPECT_EQ(s.Text(), "");
}

TEST(PPovStream, AMemoryStreamGoesOnAfterClose) {
  PPovStream s;
  s << "a";
  s.Close();
  s << "b" << 1.5;
  EXPECT_TRUE(s.Good());
  EXPECT_EQ(s.Text(), "ab1.500");
}

// The outputs of a long script, each with the text it must give: many times the stream's
// internal buffer, so that every kind of output meets the end of a full buffer.
std::vector<std::pair<std::function<void(PPovStream &)>, std::string>> LongScript() {
  std::vector<std::pair<std::function<void(PPovStream &)>, std::string>> Outputs;
  // The fixed seed makes each call return the same script, so the memory test and the file test
  // run identical outputs.
  std::mt19937 Random(11);
  const std::string Long(70000, 'L'); // longer than the whole buffer
  // Each round adds seven outputs and every 5000th round three more. The loop ends after some 8570
  // rounds, so the oversized outputs appear twice, at rounds 0 and 5000.
  for (int i = 0; Outputs.size() < 60000; ++i) {
    const int Value = static_cast<int>(Random() % 2000001) - 1000000;
    // Whole thousandths up to 1000 in size read back from three decimals, so the fixed text of a
    // classic stream is always the right expectation here.
    const double Number = Value / 1000.0;
    std::ostringstream Fixed;
    Fixed.imbue(std::locale::classic());
    Fixed << std::fixed << std::setprecision(3) << Number;
    // Lengths from 0 to 39 shift the following outputs by varying amounts, so buffer ends fall at
    // different points within them.
    const std::string Word(Random() % 40, static_cast<char>('a' + i % 26));
    // Captured by copy, because the actions run after this function has returned.
    Outputs.emplace_back([=](PPovStream &s) { s << Number; }, Fixed.str());
    Outputs.emplace_back([=](PPovStream &s) { s << Value; }, std::to_string(Value));
    Outputs.emplace_back([=](PPovStream &s) { s << Word; }, Word);
    Outputs.emplace_back([](PPovStream &s) { s << " {\n"; }, " {\n");
    Outputs.emplace_back([](PPovStream &s) { s << kwTranslate << ' '; }, "translate ");
    const int Level = i % 7;
    Outputs.emplace_back(
        [=](PPovStream &s) {
          s.IndentLevel = Level;
          s.Indent();
        },
        std::string(static_cast<std::size_t>(2 * Level), ' '));
    Outputs.emplace_back([](PPovStream &s) { s.FieldWidth(9) << "ab"; }, "ab       ");
    if (i % 5000 == 0) {
      Outputs.emplace_back([](PPovStream &s) { s.FieldWidth(12) << 1.5; }, "1.500       ");
      Outputs.emplace_back([Long](PPovStream &s) { s << Long; }, Long);
      Outputs.emplace_back(
          [](PPovStream &s) {
            s.IndentLevel = 5000; // more spaces than the whole buffer
            s.Indent();
          },
          std::string(10000, ' '));
    }
  }
  return Outputs;
}

TEST(PPovStream, ALongScriptKeepsEveryOutputInOrder) {
  std::string Expected;
  PPovStream s;
  for (const auto &Output : LongScript()) {
    Output.first(s);
    Expected += Output.second;
  }
  // Guards the test itself: the script must exceed 655360 characters, or it would no longer cross
  // buffer ends often enough.
  ASSERT_GT(Expected.size(), 10u * 64 * 1024);
  // A plain boolean check keeps a failure from printing both huge texts.
  EXPECT_TRUE(s.Text() == Expected);
}

TEST_F(PPovStreamFile, WritesTheSameTextToAFileWithNewlineLineEnds) {
  const std::string Name = Path("scene.pov");
  {
    PPovStream s(Name);
    EXPECT_FALSE(s.IsMemory());
    // Text is only available from a memory stream: on a file stream Str() gives null and Text() an
    // empty string, even while the stream is good.
    EXPECT_EQ(s.Str(), nullptr);
    EXPECT_EQ(s.Text(), "");
    WriteSample(s);
    s.Close();
    EXPECT_TRUE(s.Good());
  }
  EXPECT_EQ(Contents(Name), SampleText);
}

TEST_F(PPovStreamFile, ALongScriptReachesTheFileInOrder) {
  const std::string Name = Path("long.pov");
  std::string Expected;
  {
    PPovStream s(Name);
    for (const auto &Output : LongScript()) {
      Output.first(s);
      Expected += Output.second;
    }
    s.Close();
    EXPECT_TRUE(s.Good());
  }
  EXPECT_TRUE(Contents(Name) == Expected);
}

TEST_F(PPovStreamFile, TruncatesAnExistingFileAndTheDestructorCloses) {
  const std::string Name = Path("scene.pov");
  {
    // The inner block closes the old file first, so its text is on disk before the stream under
    // test opens and truncates it.
    std::ofstream Old(Name);
    Old << "an older and much longer script\n";
  }
  {
    PPovStream s(Name);
    s << kwCamera << '\n';
    EXPECT_TRUE(s.Good());
  } // no Close(): the destructor flushes and closes
  EXPECT_EQ(Contents(Name), "camera\n");
}

TEST_F(PPovStreamFile, AFileThatCannotBeCreatedDropsOutputAndReportsIt) {
  // The parent folder does not exist and the stream does not create it, so opening fails in the
  // constructor and Good() is false before any output.
  const std::string Name = Path("no such folder/scene.pov");
  PPovStream s(Name);
  EXPECT_FALSE(s.Good());
  WriteSample(s); // dropped without an exception
  s << 1.5 << "more";
  s.Close();
  EXPECT_FALSE(s.Good());
  EXPECT_FALSE(fs::exists(Name));
  EXPECT_EQ(s.Str(), nullptr);
}

TEST_F(PPovStreamFile, AWriteThatFailsOnFlushIsReportedAfterClose) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full on this machine";
  // This Linux device can be opened but refuses each write for lack of space. The error may
  // surface only when buffered text is flushed, so Good() is asked after Close().
  PPovStream s("/dev/full");
  WriteSample(s);
  s.Close();
  EXPECT_FALSE(s.Good());
}

TEST_F(PPovStreamFile, WritingAfterCloseIsDroppedAndReported) {
  const std::string Name = Path("scene.pov");
  PPovStream s(Name);
  s << kwBox << '\n';
  s.Close();
  EXPECT_TRUE(s.Good());
  // The late output turns a good stream bad and does not reopen the file, which still holds only
  // the first line.
  s << kwSphere;
  EXPECT_FALSE(s.Good());
  EXPECT_EQ(Contents(Name), "box\n");
}

// The script is the same under any global locale: a decimal comma, digit grouping or a
// "truename" of the program's locale must never reach it.
void ExpectClassicOutput(const std::string &FileName) {
  const char *const Expected =
      "1234567.800 -2.250 1234567 1 sphere {  // Ball\n<1000.500,-2.000,0.000>";
  const auto Write = [](PPovStream &s) {
    s << 1234567.8 << ' ' << -2.25f << ' ' << 1234567 << ' ' << true << ' ';
    s << kwSphere << " {  // Ball\n" << Vector3D(1000.5, -2, 0);
  };
  PPovStream Memory;
  Write(Memory);
  EXPECT_EQ(Memory.Text(), Expected);
  {
    PPovStream File(FileName);
    Write(File);
    File.Close();
    EXPECT_TRUE(File.Good());
  }
  std::ifstream In(FileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()),
            Expected);
}

TEST_F(PPovStreamFile, UsesTheClassicLocaleUnderADecimalCommaGlobalLocale) {
  // The locale takes ownership of the new facet and deletes it with its last copy, so no delete is
  // needed here.
  const std::locale Comma(std::locale::classic(), new CommaNumPunct);
  GlobalLocale Guard(Comma);
  // A stream takes the global locale when it is constructed, so this one must be created after
  // Guard.
  std::ostringstream Check; // the global locale is indeed in force for ordinary streams
  Check << std::fixed << std::setprecision(1) << 1234.5;
  ASSERT_EQ(Check.str(), "1.234,5");
  ExpectClassicOutput(Path("comma.pov"));
}

TEST_F(PPovStreamFile, UsesTheClassicLocaleUnderAGermanSystemLocale) {
  std::locale German;
  try {
    // The constructor throws when the system lacks this locale; the test is then skipped, since it
    // could prove nothing.
    German = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error &) {
    GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  }
  GlobalLocale Guard(German);
  char Buffer[32];
  std::snprintf(Buffer, sizeof Buffer, "%.1f", 0.5);
  ASSERT_STREQ(Buffer, "0,5"); // the C library's formatting follows the German locale too
  ExpectClassicOutput(Path("german.pov"));
}

} // namespace
} // namespace RVL
