/*
 * Pins down the POV-Ray keyword table and the text helpers around it: lookup by value and by text,
 * keyword output to a stream, identifier checks, escaping of strings, trimming of digits and byte
 * order. The tests reach the table through the one instance that PPovSDL::PovSDL() returns. That
 * instance also holds the spelling flag, which changes what a stream writes for two keywords but
 * not the table. Tests that set the flag must therefore hold a SpellingGuard, while Written shows
 * the output under the current setting.
 */
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <type_traits>

namespace RVL {
namespace {

// The spelling flag belongs to the process-wide instance: every test that changes it puts it back.
class SpellingGuard {
public:
  SpellingGuard() : FSaved(PPovSDL::PovSDL().UseBritishSpelling()) {}
  // Runs on any way out of the test, also when a fatal assertion returns early, so later tests
  // find the flag as it was.
  ~SpellingGuard() { PPovSDL::PovSDL().SetUseBritishSpelling(FSaved); }

private:
  bool FSaved;
};

// The spelling flag has to be set before this call, since the text is produced here and not looked
// up later.
std::string Written(Key_Word Key) {
  PPovStream Stream;
  Stream << Key;
  return Stream.Text();
}

// The numbers are fixed by hand because plain sorting does not yield them: all_intersections (11)
// stands before all (12), yet cubic (90) stands before cubic_wave (91). A keyword put in the
// middle would shift the values after it and fail here.
TEST(PPovSDL, KeyWordValuesAndTextsFollowTheTable) {
  const struct {
    Key_Word Key;
    int Value;
    const char *Text;
  } Cases[] = {
      {kwAaLevel, 0, "aa_level"},
      {kwAgate, 9, "agate"},
      {kwAgateTurb, 10, "agate_turb"},
      {kwAllIntersections, 11, "all_intersections"},
      {kwAll, 12, "all"},
      {kwAtan2, 30, "atan2"},
      {kwBSpline, 34, "b_spline"},
      {kwCamera, 54, "camera"},
      {kwColorKey, 69, "color_key"},
      {kwColorMap, 70, "color_map"},
      {kwColor, 71, "color"},
      {kwControl0, 80, "control0"},
      {kwControl1, 81, "control1"},
      {kwCubic, 90, "cubic"},
      {kwCubicWave, 91, "cubic_wave"},
      {kwDeclare, 96, "declare"},
      {kwDf3, 104, "df3"},
      {kwEndOfFile, 122, "end_of_file"},
      {kwEnd, 123, "end"},
      {kwFalse, 139, "false"},
      {kwFog, 156, "fog"},
      {kwGlobalSettings, 167, "global_settings"},
      {kwHfGray16, 176, "hf_gray_16"},
      {kwIf, 180, "if"},
      {kwLightSource, 213, "light_source"},
      {kwMaxTraceLevel, 239, "max_trace_level"},
      {kwMaxTrace, 240, "max_trace"},
      {kwMesh2, 246, "mesh2"},
      {kwNoShadow, 259, "no_shadow"},
      {kwNo, 260, "no"},
      {kwOffset, 270, "offset"},
      {kwPhotons, 290, "photons"},
      {kwRadiosity, 320, "radiosity"},
      {kwRgb, 337, "rgb"},
      {kwRgbf, 338, "rgbf"},
      {kwRgbft, 339, "rgbft"},
      {kwRgbt, 340, "rgbt"},
      {kwSphereSweep, 368, "sphere_sweep"},
      {kwSphere, 369, "sphere"},
      {kwSpiral1, 371, "spiral1"},
      {kwT, 392, "t"},
      {kwTexture, 399, "texture"},
      {kwTile2, 405, "tile2"},
      {kwTranslate, 413, "translate"},
      {kwUSteps, 422, "u_steps"},
      {kwU, 423, "u"},
      {kwUtf8, 431, "utf8"},
      {kwVSteps, 436, "v_steps"},
      {kwV, 437, "v"},
      {kwWrite, 459, "write"},
      {kwX, 460, "x"},
      {kwY, 461, "y"},
      {kwYes, 462, "yes"},
      {kwZ, 463, "z"},
  };
  const PPovSDL::PKeyWords &KeyWords = PPovSDL::PovSDL().KeyWords();
  for (const auto &c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(static_cast<int>(c.Key), c.Value);
    EXPECT_STREQ(KeyWords[c.Key], c.Text);
    EXPECT_TRUE(KeyWords.IsKeyWord(c.Text));
  }
}

TEST(PPovSDL, EnumerationIsSixteenBitSignedAndSpansTheTable) {
  // The width and sign matter to the index check, which must see a value of -1 as negative.
  static_assert(sizeof(Key_Word) == 2, "Key_Word is a 16-bit enumeration");
  static_assert(std::is_signed<std::underlying_type<Key_Word>::type>::value, "Key_Word is signed");
  EXPECT_EQ(KeyWordCount, 464);
  EXPECT_EQ(static_cast<int>(kwAaLevel), 0);
  EXPECT_EQ(static_cast<int>(kwZ), 463);
}

// A place is out of order when its text sorts before the one just above it. Since all follows
// all_intersections, it adds one; cubic_wave after cubic adds none. A binary search over the table
// as it stands would thus miss words.
TEST(PPovSDL, TableHoldsDistinctLowerCaseTextsWithThirtyThreePlacesOutOfByteOrder) {
  const PPovSDL::PKeyWords &KeyWords = PPovSDL::PovSDL().KeyWords();
  std::set<std::string> Seen;
  int OutOfOrder = 0;
  for (int i = 0; i < KeyWordCount; ++i) {
    const char *Text = KeyWords[static_cast<Key_Word>(i)];
    SCOPED_TRACE(Text);
    ASSERT_NE(Text, nullptr);
    EXPECT_GT(std::strlen(Text), 0u);
    // strspn gives the length of the leading run of allowed characters, which equals the whole
    // length only if no other character occurs.
    EXPECT_EQ(std::strspn(Text, "abcdefghijklmnopqrstuvwxyz0123456789_"), std::strlen(Text));
    EXPECT_TRUE(Seen.insert(Text).second) << "duplicate keyword";
    // Every keyword, also those that stand before a shorter one, is found by text.
    EXPECT_TRUE(KeyWords.IsKeyWord(Text));
    EXPECT_TRUE(PPovSDL::PovSDL().IsKeyWord(Text));
    // The first entry has no predecessor, so counting starts at i = 1.
    if (i > 0 && StrOrd(Text, KeyWords[static_cast<Key_Word>(i - 1)]))
      ++OutOfOrder;
  }
  EXPECT_EQ(Seen.size(), 464u);
  EXPECT_EQ(OutOfOrder, 33);
}

TEST(PPovSDL, IsKeyWordComparesExactly) {
  const PPovSDL::PKeyWords &KeyWords = PPovSDL::PovSDL().KeyWords();
  // Near misses: wrong case, stray spaces, a word cut short or grown by a letter, British forms,
  // and texts that sort before the first entry (aa), after the last (zz) or between two (all_).
  for (const char *Text : {"", "Sphere", "SPHERE", "sphere ", " sphere", "spher", "spheres",
                           "colour", "colour_map", "color_", "_color", "aa", "zz", "all_"}) {
    SCOPED_TRACE(Text);
    EXPECT_FALSE(KeyWords.IsKeyWord(Text));
  }
  EXPECT_FALSE(KeyWords.IsKeyWord(nullptr));
}

TEST(PPovSDL, IndexOutsideTheEnumerationFailsTheCheck) {
  const PPovSDL::PKeyWords &KeyWords = PPovSDL::PovSDL().KeyWords();
  // One below the first value, one above the last (463), and the largest that 16 bits with a sign
  // can hold.
  for (const int Value : {-1, 464, 32767}) {
    SCOPED_TRACE(Value);
    try {
      (void)KeyWords[static_cast<Key_Word>(Value)];
      // Reached only when the index operator returns instead of throwing.
      ADD_FAILURE() << "no check failed";
    } catch (const EAssertionFailed &e) {
      // The comparison stops before the line number, which moves whenever the checked source is
      // edited.
      const std::string Prefix =
          "Debug Assertion Failed: 'Key >= kwAaLevel && Key <= kwZ'. File: RVLPovSDL. Line: ";
      EXPECT_EQ(e.Message().substr(0, Prefix.size()), Prefix);
    }
  }
}

// The second check holds in any test order only because the tests that change the flag restore it.
TEST(PPovSDL, IsOneInstanceWithAmericanSpellingAtStart) {
  EXPECT_EQ(&PPovSDL::PovSDL(), &PPovSDL::PovSDL());
  EXPECT_FALSE(PPovSDL::PovSDL().UseBritishSpelling());
}

TEST(PPovSDL, BritishSpellingChangesOnlyColourAndColourMap) {
  SpellingGuard Guard;
  PPovSDL &SDL = PPovSDL::PovSDL();
  SDL.SetUseBritishSpelling(false);
  EXPECT_EQ(Written(kwColor), "color");
  EXPECT_EQ(Written(kwColorMap), "color_map");
  SDL.SetUseBritishSpelling(true);
  EXPECT_TRUE(SDL.UseBritishSpelling());
  EXPECT_EQ(Written(kwColor), "colour");
  EXPECT_EQ(Written(kwColorMap), "colour_map");
  EXPECT_EQ(Written(kwColorKey), "color_key");
  // The table itself keeps the American texts.
  EXPECT_STREQ(SDL.KeyWords()[kwColor], "color");
  // The other 462 keywords must come out alike under both settings and match the table, so a new
  // British form has to be added to the exceptions here.
  for (int i = 0; i < KeyWordCount; ++i) {
    const Key_Word Key = static_cast<Key_Word>(i);
    if (Key == kwColor || Key == kwColorMap)
      continue;
    SDL.SetUseBritishSpelling(true);
    const std::string British = Written(Key);
    SDL.SetUseBritishSpelling(false);
    EXPECT_EQ(British, Written(Key));
    EXPECT_EQ(British, SDL.KeyWords()[Key]);
  }
}

TEST(PPovSDL, KeyWordOutputAddsNoSpacesAndTakesTheFieldWidth) {
  PPovStream Stream;
  Stream << kwSphere << kwBox << ' ';
  // The width pads on the right and serves one item only: offset takes 6 of 8 places, two spaces
  // follow, and the 1 is written without padding.
  Stream.FieldWidth(8) << kwOffset << 1;
  EXPECT_EQ(Stream.Text(), "spherebox offset  1");
}

// A valid name has 1 to 255 characters, all ASCII letters, digits or underscores, does not start
// with a digit and is no keyword. Keywords match by exact case, so Sphere passes where sphere
// fails.
TEST(PPovSDL, IsValidIdentifier) {
  const std::string Letters255(255, 'a');
  const std::string Letters256(256, 'a');
  const struct {
    std::string Text;
    bool Valid;
  } Cases[] = {
      {"", false},        {"2box", false},        {"my-box", false},    {"my box", false},
      {"box.1", false},   {"caf\xc3\xa9", false}, {Letters256, false},  {"sphere", false},
      {"texture", false}, {"color", false},       {"radiosity", false}, {"count", false},
      {"colour", true}, // the British spelling is no keyword of the table
      {"_", true},        {"Box_2", true},        {"Sphere", true},     {"_2", true},
      {"z9", true},       {Letters255, true},
  };
  const PPovSDL &SDL = PPovSDL::PovSDL();
  for (const auto &c : Cases) {
    // Names the two long cases by their length, to keep 255 letters out of a failure message.
    SCOPED_TRACE(c.Text.size() > 20 ? std::to_string(c.Text.size()) + " letters" : c.Text);
    EXPECT_EQ(SDL.IsValidIdentifier(c.Text.c_str()), c.Valid);
    EXPECT_EQ(SDL.IsValidIdentifier(c.Text), c.Valid);
  }
  // The cast picks the overload for C strings; a null pointer is answered with false.
  EXPECT_FALSE(SDL.IsValidIdentifier(static_cast<const char *>(nullptr)));
  for (int i = 0; i < KeyWordCount; ++i)
    EXPECT_FALSE(SDL.IsValidIdentifier(SDL.KeyWords()[static_cast<Key_Word>(i)]));
}

// The result carries no surrounding quotes, so an empty text stays empty. In the path case a
// backslash followed by a quote becomes four characters: two backslashes, then a backslash and the
// quote.
TEST(PPovSDL, StringLiteralEscapesBackslashesAndQuotesOnly) {
  const struct {
    std::string Text;
    std::string Escaped;
  } Cases[] = {
      {"", ""},
      {"a\"b", "a\\\"b"},
      {"\\", "\\\\"},
      {"C:\\scenes\\\"x\".pov", "C:\\\\scenes\\\\\\\"x\\\".pov"},
      {"plain text 'quoted' \t\n", "plain text 'quoted' \t\n"},
      {"\"\"", "\\\"\\\""},
  };
  for (const auto &c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(StringLiteral(c.Text), c.Escaped);
  }
}

// Digits go from the end up to the first other character: a1b2 loses only the 2, x_1_ loses
// nothing, and 007 becomes empty.
TEST(PPovSDL, TrimTrailingDigits) {
  const struct {
    const char *Text;
    const char *Trimmed;
  } Cases[] = {
      {"", ""},        {"Sphere12", "Sphere"}, {"Box", "Box"},   {"2x3", "2x"},     {"007", ""},
      {"a1b2", "a1b"}, {"temp0", "temp"},      {"x_1_", "x_1_"}, {"Box 3", "Box "},
  };
  for (const auto &c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TrimTrailingDigits(c.Text), c.Trimmed);
  }
}

// A strict order: equal texts give false, a prefix comes before the longer word, and capitals come
// before small letters. The count of out-of-order places in the table test rests on it.
TEST(PPovSDL, StrOrdIsByteOrder) {
  EXPECT_TRUE(StrOrd("a", "b"));
  EXPECT_FALSE(StrOrd("b", "a"));
  EXPECT_FALSE(StrOrd("a", "a"));
  EXPECT_TRUE(StrOrd("all", "all_intersections"));
  EXPECT_TRUE(StrOrd("", "a"));
  EXPECT_TRUE(StrOrd("Z", "a"));
  EXPECT_TRUE(StrOrd("z", "\xc3\xa9")); // bytes compare as unsigned
}

} // namespace
} // namespace RVL
