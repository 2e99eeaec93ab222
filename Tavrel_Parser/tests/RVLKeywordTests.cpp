/*
 * Pins the numeric ids that keyword texts map to, and the parser methods that depend on those ids.
 * Words reach the keyword lookup either directly, by being planted in the tokenizer's text buffer,
 * or as source text read through GetToken. Other tests plant a bare token id and ask the parser's
 * predicates, display names, category names or error messages about it. All of them go through the
 * parser's single current token, so it must be set before each question. The ids are written as
 * plain numbers, so a shift in the token numbering or a lost table entry shows up here.
 */
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <functional>
#include <set>

namespace RVL {
namespace ParserTest {
namespace {

// Gives the tests two ways to put the parser into a known token state without opening any source
// text: by word and by id.
class Keywords : public ParserFixture {
protected:
  // The token a lower-case word reads as.
  int Lookup(const std::string &Word) {
    // LookupKeyword takes no argument: it works on the tokenizer's text and token, so both are
    // planted first. snprintf bounds the copy to the buffer and always terminates it, so a word
    // too long for the buffer would be looked up cut short.
    std::snprintf(Parser->FTokenizer.FText, sizeof Parser->FTokenizer.FText, "%s", Word.c_str());
    // This is the state of a raw word that has not yet been looked up. It has to be set again for
    // each word, because the previous lookup left its own result in the same field.
    Parser->FTokenizer.FToken = tkLowerCaseIdentifier;
    Parser->LookupKeyword();
    return Token();
  }
  // Takes a plain int so that tests can loop over ids and also try ones beyond the keywords, such
  // as 600. Only the token changes; the tokenizer's text stays whatever it was.
  void SetToken(int Id) { Parser->FTokenizer.FToken = static_cast<Pov_Token>(Id); }
};

// The table is mostly pairs holding the first and last keyword of a run of ids, such as agate 102
// and wrinkles 135, so an entry added or dropped inside a run moves its end and fails here. The
// last five rows are single checks within those runs; float 26, string_literal 96 and object 237
// each sit right after an id that no keyword carries.
TEST_F(Keywords, EveryGroupHasItsIds) {
  const std::vector<std::pair<const char *, int>> Cases = {{"abs", 0},
                                                           {"yes", 61},
                                                           {"max_extent", 63},
                                                           {"z", 77},
                                                           {"alpha", 79},
                                                           {"transmit", 90},
                                                           {"chr", 92},
                                                           {"vstr", 100},
                                                           {"agate", 102},
                                                           {"wrinkles", 135},
                                                           {"brick", 136},
                                                           {"tiles", 140},
                                                           {"brick_size", 141},
                                                           {"ambient", 165},
                                                           {"adaptive", 200},
                                                           {"tightness", 217},
                                                           {"bezier_spline", 218},
                                                           {"union", 255},
                                                           {"aperture", 256},
                                                           {"ultra_wide_angle", 268},
                                                           {"accuracy", 269},
                                                           {"water_level", 317},
                                                           {"matrix", 318},
                                                           {"translate", 323},
                                                           {"break", 324},
                                                           {"write", 348},
                                                           {"append", 349},
                                                           {"thickness", 366},
                                                           {"distance_maximum", 367},
                                                           {"number_of_waves", 384},
                                                           {"black_hole", 385},
                                                           {"bump_size", 399},
                                                           {"color_map", 400},
                                                           {"texture_map", 435},
                                                           {"rainbow", 440},
                                                           {"material", 468},
                                                           {"aa_level", 470},
                                                           {"v_angle", 523},
                                                           {"float", 26},
                                                           {"string_literal", 96},
                                                           {"version", 59},
                                                           {"object", 237},
                                                           {"interior_texture", 501}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Lookup(Case.first), Case.second);
  }
  // The count is of texts, not ids: 458 ids have a keyword, and nine of them have a second
  // spelling, which makes 467. A new keyword or alias has to change this number, and a new keyword
  // also the 458 further down.
  EXPECT_EQ(Parser->FKeywords.Count(), 467);
}

// Both spellings must read as the same id, so that code testing the token need not know which one
// the scene used.
TEST_F(Keywords, NineIdsHaveTwoTexts) {
  const std::vector<std::pair<const char *, const char *>> Pairs = {{"color", "colour"},
                                                                    {"use_color", "use_colour"},
                                                                    {"color_map", "colour_map"},
                                                                    {"quick_color", "quick_colour"},
                                                                    {"fade_color", "fade_colour"},
                                                                    {"rgb", "srgb"},
                                                                    {"rgbf", "srgbf"},
                                                                    {"rgbft", "srgbft"},
                                                                    {"rgbt", "srgbt"}};
  // Runs parallel to Pairs by index: the first entry, 82, belongs to color and colour, the last,
  // 89, to rgbt and srgbt. A pair added above needs its id at the same position here.
  const std::vector<int> Ids = {82, 156, 400, 416, 499, 86, 87, 88, 89};
  for (std::size_t i = 0; i < Pairs.size(); ++i) {
    EXPECT_EQ(Lookup(Pairs[i].first), Ids[i]);
    EXPECT_EQ(Lookup(Pairs[i].second), Ids[i]);
    // One id can give back only one text, so either spelling is accepted and the test does not fix
    // which of the two the parser shows.
    const std::string Name = Parser->TokenDisplayName(Ids[i]);
    EXPECT_TRUE(Name == Pairs[i].first || Name == Pairs[i].second) << Name;
  }
}

// Makes a round trip for each keyword id: its display text, looked up again, must give the same
// id. For an id with two spellings this holds whichever one is displayed.
TEST_F(Keywords, EveryKeywordIdHasAText) {
  // The ids no keyword carries: gaps, identifier kinds, punctuation and raw words.
  const std::set<int> NotKeywords = {25,  62,  71,  78,  81,  91,  95,  101, 236, 258, 321,
                                     354, 401, 406, 407, 414, 421, 423, 436, 437, 438, 439,
                                     441, 442, 443, 458, 459, 462, 463, 465, 467, 469};
  int KeywordIds = 0;
  for (int Id = 0; Id <= 523; ++Id) {
    // Besides the 32 listed ids, the 34 from 166 to 199 are passed over; they are the gap between
    // ambient at 165 and adaptive at 200.
    if (NotKeywords.count(Id) != 0 || (Id >= 166 && Id <= 199))
      continue;
    ++KeywordIds;
    const std::string Text = Parser->TokenDisplayName(Id);
    ASSERT_FALSE(Text.empty()) << Id;
    EXPECT_EQ(Lookup(Text), Id) << Text;
  }
  // Guards the loop itself against skipping too much: 524 ids from 0 to 523, less 32 listed and 34
  // in the gap, leaves 458.
  EXPECT_EQ(KeywordIds, 458);
}

// The near misses around sphere, one letter more and one letter less, show that a word must match
// a keyword in full and that neither a prefix nor an extension of one counts.
TEST_F(Keywords, WordsThatAreNoKeywordsAreUndeclaredIdentifiers) {
  EXPECT_EQ(Lookup("my_sphere"), tkIdentifier);
  EXPECT_EQ(Lookup("spheres"), tkIdentifier);
  EXPECT_EQ(Lookup("spher"), tkIdentifier);
  // A word with capitals skips the table.
  Open("Color sphere");
  // Goes through the tokenizer rather than Lookup, since Lookup marks the word as lower-case
  // itself and would bypass the decision tested here. In lower case the same word would read as
  // 82.
  Parser->GetToken();
  EXPECT_EQ(Token(), tkIdentifier);
  Parser->GetToken();
  EXPECT_EQ(Token(), tkSphere);
}

// For each predicate, lists ids that it must accept and ids that it must refuse, chosen where the
// answer changes. Pattern, for example, accepts 102 and 135 but refuses their outer neighbours 101
// and 136.
TEST_F(Keywords, PredicatesAtTheirRangeEdges) {
  using Predicate = bool (PPovParser::*)() const;
  struct Case {
    const char *Name;
    Predicate Test;
    std::vector<int> True;
    std::vector<int> False;
  };
  // Similar predicates differ in a few ids, and the rows hold those apart. Pattern accepts 112,
  // 113 and 123, while PatternExceptFunction drops 113, PigmentPattern drops 112 and PlainPattern
  // drops both 112 and 123. ListPattern is BrickCheckerHexagon's 136 to 138 plus object, 237.
  // TextureItem refuses 461, 468 and 501, which ShapeOptical accepts. The 27 ids of Identifier are
  // the non-keyword ids of the earlier test without 62, 78, 91, 101 and 406.
  const std::vector<Case> Cases = {
      {"Identifier",
       &PPovParser::IsIdentifierToken,
       {25,  71,  81,  95,  236, 258, 321, 354, 401, 407, 414, 421, 423, 436,
        437, 438, 439, 441, 442, 443, 458, 459, 462, 463, 465, 467, 469},
       {26, 96, 406, 422, 237, 468, 464}},
      {"Pattern", &PPovParser::IsPatternToken, {102, 112, 113, 123, 135}, {101, 136, 237}},
      {"PatternExceptFunction",
       &PPovParser::IsPatternTokenExceptFunction,
       {102, 112, 135},
       {113, 101, 136}},
      {"NormalPattern", &PPovParser::IsNormalPatternToken, {102, 112, 135}, {101, 136}},
      {"PigmentPattern", &PPovParser::IsPigmentPatternToken, {102, 113, 135}, {112, 101, 136}},
      {"DensityPattern", &PPovParser::IsDensityPatternToken, {102, 135}, {112, 136}},
      {"TexturePattern", &PPovParser::IsTexturePatternToken, {102, 135}, {112, 136}},
      {"PlainPattern", &PPovParser::IsPlainPatternToken, {102, 113, 135}, {112, 123, 136}},
      {"ListPattern", &PPovParser::IsListPatternToken, {136, 137, 138, 237}, {135, 139, 236}},
      {"BrickCheckerHexagon", &PPovParser::IsBrickCheckerHexagonToken, {136, 137, 138}, {139, 237}},
      {"PatternSpecific",
       &PPovParser::IsPatternSpecificToken,
       {143, 145, 146, 150, 151, 153, 390, 409, 461, 497, 498},
       {144, 152, 462, 499}},
      {"ShapeFlag", &PPovParser::IsShapeFlagToken, {280, 286, 289, 293, 294, 295}, {281, 287, 296}},
      {"ShapeOptical",
       &PPovParser::IsShapeOpticalToken,
       {355, 415, 422, 424, 461, 468, 501},
       {354, 414, 421, 423, 462, 469, 502}},
      {"TextureItem", &PPovParser::IsTextureItemToken, {355, 415, 422, 424}, {461, 468, 501}},
      {"Transformation",
       &PPovParser::IsTransformationToken,
       {318, 319, 320, 322, 323},
       {317, 321, 324}},
      {"Turbulence", &PPovParser::IsTurbulenceToken, {387, 389, 391, 396}, {386, 388, 390, 397}},
      {"WaveModifier",
       &PPovParser::IsWaveModifierToken,
       {148, 154, 158, 159, 160, 161, 162, 163, 504},
       {147, 155, 157, 164, 503, 505}}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    for (int Id : C.True) {
      SetToken(Id);
      // The predicates take no argument and read the current token, hence the SetToken before each
      // call. The outer parentheses are required, because a call binds tighter than the member
      // pointer operator.
      EXPECT_TRUE((Parser.get()->*C.Test)()) << Id;
    }
    for (int Id : C.False) {
      SetToken(Id);
      EXPECT_FALSE((Parser.get()->*C.Test)()) << Id;
    }
  }
}

// Covers the forms a name can take: punctuation and end of file come in single quotes, keywords
// bare, and identifier kinds as the type's name followed by the word identifier. A raw word not
// yet looked up and the unused ids 62 and 101 give an empty string rather than an error.
TEST_F(Keywords, DisplayNames) {
  const std::vector<std::pair<int, std::string>> Cases = {{tkSemicolon, "';'"},
                                                          {tkEndOfFile, "'end of file'"},
                                                          {tkSphere, "sphere"},
                                                          {tkFloat, "float"},
                                                          {tkStringLiteral, "string_literal"},
                                                          {tkSingleQuote, "'''"},
                                                          {tkBackslash, "'\\'"},
                                                          {tkGreaterEqual, "'>='"},
                                                          {tkFloatId, "float identifier"},
                                                          {tkColorMapId, "color_map identifier"},
                                                          {tkIdentifier, "undeclared identifier"},
                                                          {tkSkySphereId, "sky_sphere identifier"},
                                                          {tkLowerCaseIdentifier, ""},
                                                          {62, ""},
                                                          {101, ""}};
  for (const auto &Case : Cases)
    EXPECT_EQ(Parser->TokenDisplayName(Case.first), Case.second) << Case.first;
}

// The category and the token as the expected-item message shows them.
TEST_F(Keywords, MessagesNameTheTokenFound) {
  // The category stands before the quoted token and is left out, with its space, when there is
  // none, as for '}' and inside_vector. A literal is named by its kind, not its value, so 5
  // appears as 'float literal'.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"}", "directive or object expected, but '}' found instead"},
      {"5", "directive or object expected, but float function 'float literal' found instead"},
      {"\"s\"", "directive or object expected, but string function 'string literal' found instead"},
      {"", "directive or object expected, but end of file 'end of file' found instead"},
      {"smooth", "directive or object expected, but keyword 'smooth' found instead"},
      {"image_map", "directive or object expected, but keyword 'image_map' found instead"},
      {"inside_vector", "directive or object expected, but 'inside_vector' found instead"},
      {"pigment_map", "directive or object expected, but pigment map keyword 'pigment_map' found "
                      "instead"},
      {"normal_map", "directive or object expected, but normal map keyword 'normal_map' found "
                     "instead"},
      {"slope_map",
       "directive or object expected, but slope map keyword 'slope_map' found instead"},
      {"Color", "directive or object expected, but undeclared identifier 'Color' found instead"},
      {"clock_on", "directive or object expected, but animation keyword 'clock_on' found instead"},
      {"true", "directive or object expected, but built in float identifier 'true' found instead"},
      {"x", "directive or object expected, but built in vector identifier 'x' found instead"},
      {"t", "directive or object expected, but keyword 't' found instead"},
      {"sphere", "directive or object expected, but object keyword 'sphere' found instead"},
      {"radius", "directive or object expected, but warp keyword 'radius' found instead"},
      {"pattern", "directive or object expected, but keyword 'pattern' found instead"},
      {"collect", "directive or object expected, but photons keyword 'collect' found instead"},
      {"<=", "directive or object expected, but '<=' found instead"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Open(Case.first);
    EXPECT_EQ(ErrorOf([&] {
                // The message describes the current token, so one has to be read before raising.
                Parser->GetToken();
                Parser->RaiseExpected("directive or object");
              }),
              Case.second);
  }
  // At the end of the text this message has empty quotes, where RaiseExpected above writes 'end of
  // file' in them. The literal in the second case reads the same in both messages.
  Open("");
  EXPECT_EQ(ErrorOf([&] {
              Parser->GetToken();
              Parser->RaiseNoClosingBrace("sphere");
            }),
            "no closing brace in sphere, end of file '' found instead");
  Open("3");
  EXPECT_EQ(ErrorOf([&] {
              Parser->GetToken();
              Parser->RaiseNoClosingBrace("box");
            }),
            "no closing brace in box, float function 'float literal' found instead");
}

// Ids past the last keyword, 523, still count as keywords, as 600 shows, while 288 has a text but
// an empty category. A raw word that has not been looked up has no category at all, and asking for
// one is an assertion failure.
TEST_F(Keywords, CategoriesOfTheLastIds) {
  SetToken(523);
  EXPECT_EQ(Parser->CurrentTokenKindName(), "keyword");
  SetToken(600);
  EXPECT_EQ(Parser->CurrentTokenKindName(), "keyword");
  SetToken(288);
  EXPECT_EQ(Parser->CurrentTokenKindName(), "");
  SetToken(tkLowerCaseIdentifier);
  EXPECT_THROW(Parser->CurrentTokenKindName(), EAssertionFailed);
}

TEST_F(Keywords, ElementKindsAndRedefinitions) {
  // The first argument is an element kind and the second the identifier token of the new value;
  // the message names both in words, so atFloat and tkVectorId become float and vector.
  EXPECT_EQ(ErrorOf([&] { Parser->RaiseArrayElementRedefinition(atFloat, tkVectorId); }),
            "Attempt to redefine float array element as vector array element");
  EXPECT_EQ(ErrorOf([&] { Parser->RaiseArrayElementRedefinition(atColorMap, tkSkySphereId); }),
            "Attempt to redefine color map array element as sky sphere array element");
  EXPECT_EQ(Parser->ElementKindOfToken(tkTextureMapId), atTextureMap);
  EXPECT_EQ(Parser->ElementKindOfToken(tkArrayId), atArray);
  // Caught by hand instead of with EXPECT_THROW because the message is checked too; ADD_FAILURE
  // reports the case where nothing was thrown.
  try {
    Parser->ElementKindOfToken(tkFloat);
    ADD_FAILURE();
  } catch (EAssertionFailed &E) {
    // The first 52 characters end at "Li", so whatever the message says after that can change
    // without breaking the test.
    EXPECT_EQ(E.Message().substr(0, 52), "Debug Assertion Failed: 'false'. File: RVLParser. Li");
  }
  // An unknown element kind has no name to put in the message, so it ends in an assertion failure
  // instead of the redefinition error.
  EXPECT_THROW(Parser->RaiseArrayElementRedefinition(atUnknown, tkFloatId), EAssertionFailed);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
