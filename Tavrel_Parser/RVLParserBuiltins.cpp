/*
 * Evaluates the built-in float and vector functions, constants and identifiers of scene
 * expressions. Both methods switch on the current token, whose keyword has already been read, and
 * take arguments from the same tokenizer through the expression parser, so arguments may
 * themselves contain function calls. Results come back as PPovVector, plain numbers included. Many
 * cases check their arguments beforehand or the result afterwards, and numeric failures are thrown
 * as PParserNumericException through Numeric. The random streams that seed adds are kept in the
 * parser, where later rand calls find them.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <sys/stat.h>

namespace RVL {

namespace {

// Never returns, so callers go on to the computation after a failed range test without needing an
// else.
[[noreturn]] void Numeric(const char *Message) { throw PParserNumericException(Message); }

// Created once, on first use, and kept for the whole run. With it a point is the decimal separator
// whatever locale the process has set; a locale with a decimal comma would otherwise stop the
// reading of "1.5" at 1.
const locale_t &CLocale() {
  static const locale_t Locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return Locale;
}

// The value strtod gives a number literal in the "C" locale. A literal of at most 15 digits
// without an exponent, as nearly every literal of a script is, is converted here: its digits and
// the power of ten below them are exact doubles, so the one division rounds as strtod rounds.
double LiteralValue(const char *Text) {
  // Decimals cannot exceed the 15 digits allowed below, so it stays within these 16 entries;
  // ".123456789012345" uses the last one.
  static const double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t Digits = 0;
  int DigitCount = 0, Decimals = 0;
  bool Point = false;
  for (const char *p = Text; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') {
      // Leading zeros count as digits too. On the sixteenth digit the partial sum is dropped and
      // strtod_l reads the whole text from its start.
      if (++DigitCount > 15)
        return ::strtod_l(Text, nullptr, CLocale());
      Digits = Digits * 10 + static_cast<std::uint64_t>(*p - '0');
      Decimals += Point;
    } else if (*p == '.' && !Point) {
      Point = true;
    } else {
      return ::strtod_l(Text, nullptr, CLocale());
    }
  }
  // For "12.50" Digits is 1250 and Decimals is 2, which gives 1250 / 100 = 12.5.
  return static_cast<double>(Digits) / PowersOfTen[Decimals];
}

// Turns an infinite result into an error before it can enter further arithmetic. Only infinity is
// tested; a NaN passes through unchanged.
double Checked(double Value) {
  if (std::isinf(Value))
    Numeric("float overflow");
  return Value;
}

bool FileExists(const std::string &Name) {
  struct stat Status;
  return !Name.empty() && ::stat(Name.c_str(), &Status) == 0;
}

} // namespace

// Drops the fraction toward zero, so -3.7 gives -3. The range is tested before the cast because
// converting an out-of-range double to int is undefined. 2147483647.9 still fits after truncation,
// 2147483648 does not.
int PPovParser::TruncateToInt(double value) {
  const double Truncated = std::trunc(value);
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
  if (!(Truncated >= static_cast<double>(INT_MIN) && Truncated <= static_cast<double>(INT_MAX)))
    Numeric("float overflow");
  return static_cast<int>(Truncated);
}

PPovVector PPovParser::ParseFloatFunction() {
  // Kept in a local because reading arguments overwrites FToken; the cases shared by two functions
  // still need it afterwards.
  const int Token = FTokenizer.FToken;
  const TRVLImporterPovRayPresetsOptions &Presets = *FOptions->PovRayPresetsOptions();
  switch (Token) {
  case tkFloat:
    return PPovVector(LiteralValue(FTokenizer.FText));
  case tkFloatId: {
    const PFloatSymbolData *Data = PFloatSymbolData::Of(LastParsedSymbolData());
    RVL_PARSER_CHECK(Data != nullptr, "Data != NULL");
    // The identifier mark is set on a copy, so the symbol's stored value stays as declared.
    PPovVector Value(Data->Value);
    Value.SetFromIdentifier(true);
    return Value;
  }
  case tkAbs:
    return std::fabs(ParseSoleFloatArgument());
  case tkAcos: {
    const double x = ParseSoleFloatArgument();
    if (x < -1 || x > 1)
      Numeric("'acos()' parameter out of range");
    return std::acos(x);
  }
  case tkAcosh: {
    const double x = ParseSoleFloatArgument();
    if (x < 1)
      Numeric("'acosh()' parameter out of range");
    return Checked(std::acosh(x));
  }
  case tkAsc: {
    const std::string S = ParseSoleStringArgument(false);
    // An empty string gives 0. Codes from 128 up come out negative, 200 as -56, whereas strcmp
    // below compares unsigned codes.
    return S.empty() ? 0.0 : static_cast<double>(static_cast<signed char>(S[0]));
  }
  case tkAsin: {
    const double x = ParseSoleFloatArgument();
    if (x < -1 || x > 1)
      Numeric("'asin()' parameter out of range");
    return std::asin(x);
  }
  case tkAsinh:
    return Checked(std::asinh(ParseSoleFloatArgument()));
  case tkAtan:
    return std::atan2(ParseSoleFloatArgument(), 1.0);
  case tkAtan2: {
    // The arguments are read in separate statements because C++ does not fix the order in which
    // call arguments are evaluated, and the tokens have to be consumed from left to right. The
    // other functions of several arguments do the same.
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    // std::atan2 returns a value even for two zeros, so the undefined angle has to be refused
    // here.
    if (std::fabs(a) <= 1.5e-45 && std::fabs(b) <= 1.5e-45)
      Numeric("'atan2()' domain error");
    return std::atan2(a, b);
  }
  case tkAtanh: {
    const double x = ParseSoleFloatArgument();
    // Exactly 1 and -1 pass this test, but their result is infinite, so Checked reports them as an
    // overflow.
    if (x < -1 || x > 1)
      Numeric("'atanh()' parameter out of range");
    return Checked(std::atanh(x));
  }
  case tkCeil:
    // The rounded value still has to fit an int; ceil, floor, int and div all throw beyond that
    // range.
    return TruncateToInt(std::ceil(ParseSoleFloatArgument()));
  case tkClock:
    return static_cast<double>(Presets.Clock());
  case tkClockDelta:
    return static_cast<double>(Presets.ClockDelta());
  case tkClockOn:
    return Presets.ClockOn() ? 1.0 : 0.0;
  case tkCos:
    return std::cos(ParseSoleFloatArgument());
  case tkCosh:
    return Checked(std::cosh(ParseSoleFloatArgument()));
  case tkDefined: {
    ExpectToken(tkLeftParen);
    GetToken(true);
    if (!IsIdentifierToken())
      RaiseError("identifier expected");
    // A name with no declaration arrives as tkIdentifier, a declared one as the token of its kind,
    // such as tkFloatId. This has to be read before ExpectToken replaces the current token.
    const bool Declared = FTokenizer.FToken != tkIdentifier;
    ExpectToken(tkRightParen);
    return Declared ? 1.0 : 0.0;
  }
  case tkDegrees:
    return Checked(ParseSoleFloatArgument() * 180 * (1 / 3.141592653589793));
  case tkDimensionSize:
  case tkDimensions: {
    ExpectToken(tkLeftParen);
    GetToken(true);
    if (FTokenizer.FToken != tkArrayId)
      RaiseExpected("array identifier");
    const PArraySymbolData *Data = dynamic_cast<const PArraySymbolData *>(LastParsedSymbolData());
    RVL_PARSER_CHECK(Data != nullptr && Data->Array != nullptr, "Data->Array != NULL");
    // Taken now: reading N may run a macro that undefines the array.
    std::vector<int> Sizes;
    for (int i = 0; i < Data->Array->Dimensions(); ++i)
      Sizes.push_back(Data->Array->DimensionSize(i));
    if (Token == tkDimensions) {
      ExpectToken(tkRightParen);
      return static_cast<double>(Sizes.size());
    }
    ParseOptionalComma();
    const int N = ParseExpression(true, true).ToInt();
    ExpectToken(tkRightParen);
    // N counts from 1. With sizes 3 and 5, N = 2 gives 5, while 0 or 3 only warns and yields 0.
    if (N < 1 || N > static_cast<int>(Sizes.size())) {
      Warning(pwDimensionIndexOutOfRange);
      return 0.0;
    }
    return static_cast<double>(Sizes[static_cast<std::size_t>(N - 1)]);
  }
  case tkDiv: {
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    if (std::fabs(b) <= 1e-12)
      Numeric("float division by zero");
    // Divides as floats and then truncates: div(7, 2) is 3 and div(-7, 2) is -3.
    return TruncateToInt(a / b);
  }
  case tkExp:
    return Checked(std::exp(ParseSoleFloatArgument()));
  case tkFalse:
  case tkNo:
  case tkOff:
    return 0.0;
  case tkTrue:
  case tkYes:
  case tkOn:
    return 1.0;
  case tkFileExists: {
    std::string Name = ParseSoleStringArgument(true);
    // Either separator marks a folder, as in include names.
    std::replace(Name.begin(), Name.end(), '\\', '/');
    // A name with a folder is looked up as it stands, without the search paths. A bare name is
    // appended directly to each path, so the entries have to end in a separator.
    if (Name.find('/') != std::string::npos)
      return FileExists(Name) ? 1.0 : 0.0;
    for (const std::string &Path : FSearchPaths)
      if (FileExists(Path + Name))
        return 1.0;
    return 0.0;
  }
  case tkFinalClock:
    return static_cast<double>(Presets.FinalClock());
  case tkFinalFrame:
    return static_cast<double>(Presets.FinalFrame());
  case tkFloor:
    return TruncateToInt(std::floor(ParseSoleFloatArgument()));
  case tkFrameNumber:
    return static_cast<double>(Presets.FrameNumber());
  case tkImageHeight:
    // The preset size wins if the user set it or if no render size is known, which is what 0 means
    // here. Width follows the same rule by itself.
    return static_cast<double>(Presets.ImageSizeSetByUser() || RenderImageHeight == 0
                                   ? Presets.ImageHeight()
                                   : RenderImageHeight);
  case tkImageWidth:
    return static_cast<double>(Presets.ImageSizeSetByUser() || RenderImageWidth == 0
                                   ? Presets.ImageWidth()
                                   : RenderImageWidth);
  case tkInitialClock:
    return static_cast<double>(Presets.InitialClock());
  case tkInitialFrame:
    return static_cast<double>(Presets.InitialFrame());
  case tkInside:
    RaiseError("'inside' function is not currently sypported by Tavrel3D");
  case tkInt:
    return TruncateToInt(ParseSoleFloatArgument());
  case tkLn: {
    const double x = ParseSoleFloatArgument();
    if (x <= 0)
      Numeric("'ln()' parameter out of range");
    return std::log(x);
  }
  case tkLog: {
    const double x = ParseSoleFloatArgument();
    if (x <= 0)
      Numeric("'log()' parameter out of range");
    // Base 10, unlike ln: log(1000) is 3.
    return std::log10(x);
  }
  case tkMax:
  case tkMin: {
    ExpectToken(tkLeftParen);
    double Value = ParseExpression(true, true).ToFloat();
    // Takes one or more arguments. For max(2, 7, 5) Value goes from 2 to 7 and stays there. The
    // first token that is not a comma is pushed back and must be the closing parenthesis.
    for (;;) {
      GetToken();
      if (FTokenizer.FToken != tkComma) {
        UngetToken();
        break;
      }
      const double Next = ParseExpression(true, true).ToFloat();
      if (Token == tkMax ? Next > Value : Next < Value)
        Value = Next;
    }
    ExpectToken(tkRightParen);
    return Value;
  }
  case tkMod: {
    // The remainder of the floats, with the sign of a; 0 for b = 0.
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    if (b == 0)
      return 0.0;
    // The operands need not be whole: mod(5.5, 2) is 1.5 and mod(-7, 3) is -1.
    return std::fmod(a, b);
  }
  case tkPi:
    return 3.141592653589793;
  case tkPow: {
    const double a = ParseFirstFloatArgument();
    const double b = ParseLastFloatArgument();
    const double Result = std::pow(a, b);
    // pow(10, 400) is infinite and counts as overflow; pow(-8, 0.5) has no real result, comes back
    // as NaN and is reported as out of range.
    if (std::isinf(Result))
      Numeric("float overflow");
    if (std::isnan(Result))
      Numeric("'pow()' parameter out of range");
    return Result;
  }
  case tkRadians:
    return ParseSoleFloatArgument() * 3.141592653589793 * (1.0 / 180);
  case tkRand: {
    const int i = TruncateToInt(ParseSoleFloatArgument());
    // The argument is a stream index, so rand works only after seed has added a stream; with none,
    // even 0 is refused.
    if (i < 0 || i >= FRandomStreams.StreamCount())
      RaiseError("invalid random generator");
    return FRandomStreams.Random(i);
  }
  case tkSeed:
    return static_cast<double>(FRandomStreams.AddStream(TruncateToInt(ParseSoleFloatArgument())));
  case tkSelect: {
    ExpectToken(tkLeftParen);
    const float Key = static_cast<float>(ParseExpression(true, true).ToFloat());
    ParseOptionalComma();
    const float OnNegative = static_cast<float>(ParseExpression(true, true).ToFloat());
    ParseOptionalComma();
    const float OnZero = static_cast<float>(ParseExpression(true, true).ToFloat());
    ParseOptionalComma();
    // Without a fourth argument the third serves zero and positive keys alike: select(3, 10, 20)
    // is 20, select(3, 10, 20, 30) is 30 and select(-2, 10, 20) is 10. All arguments are parsed
    // whichever is chosen, since their tokens have to be consumed.
    float OnPositive = OnZero;
    if (NextTokenStartsExpression())
      OnPositive = static_cast<float>(ParseExpression(true, true).ToFloat());
    ExpectToken(tkRightParen);
    // Keys this close to zero count as zero. Key and results are narrowed to float, so a result of
    // 0.1 returns as about 0.1000000015.
    if (std::fabs(Key) <= 1e-7)
      return static_cast<double>(OnZero);
    return static_cast<double>(Key > 0 ? OnPositive : OnNegative);
  }
  case tkSin:
    return std::sin(ParseSoleFloatArgument());
  case tkSinh:
    return Checked(std::sinh(ParseSoleFloatArgument()));
  case tkSqrt: {
    const double x = ParseSoleFloatArgument();
    if (x < 0)
      Numeric("'sqrt()' parameter out of range");
    return std::pow(x, 0.5);
  }
  case tkStrcmp: {
    // Three-way: the difference of the first differing character codes.
    const std::string S1 = ParseFirstStringArgument();
    const std::string S2 = ParseNextStringArgument();
    ExpectToken(tkRightParen);
    // Runs to the longer length with 0 standing in for missing characters, so a prefix sorts
    // first: "ab" against "abc" gives 0 - 99 = -99.
    const std::size_t n = std::max(S1.size(), S2.size());
    for (std::size_t i = 0; i < n; ++i) {
      const int c1 = i < S1.size() ? static_cast<unsigned char>(S1[i]) : 0;
      const int c2 = i < S2.size() ? static_cast<unsigned char>(S2[i]) : 0;
      if (c1 != c2)
        return static_cast<double>(c1 - c2);
    }
    return 0.0;
  }
  case tkStrlen:
    return static_cast<double>(ParseSoleStringArgument(false).size());
  case tkTan:
    return Checked(std::tan(ParseSoleFloatArgument()));
  case tkTanh:
    return std::tanh(ParseSoleFloatArgument());
  case tkVal: {
    const std::string S = ParseSoleStringArgument(false);
    char *End = nullptr;
    const double Value = ::strtod_l(S.c_str(), &End, CLocale());
    // No number at the start gives a warning and 0. "12abc" gives 12 with a warning about the
    // rest, and "1e999" overflows to infinity and throws.
    if (End == S.c_str()) {
      Warning(pwValReturnsZero);
      return 0.0;
    }
    if (!std::isfinite(Value))
      Numeric("float overflow");
    if (*End != '\0')
      Warning(pwValPartialConversion);
    return Value;
  }
  case tkVdot: {
    const PPovVector A = ParseFirstVectorArgument();
    const PPovVector B = ParseLastArgument();
    Vector3D a(0, 0, 0), b(0, 0, 0);
    ToVector3D(a, A);
    ToVector3D(b, B);
    // Uses the first three components only: <1, 2, 3> and <4, 5, 6> give 4 + 10 + 18 = 32.
    return Checked(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
  }
  case tkVersion:
    return FVersion;
  case tkVlength:
    return Checked(ParseSoleArgument().Length());
  default:
    RVL_PARSER_CHECK(false, "false");
  }
}

PPovVector PPovParser::ParseVectorFunction() {
  const int Token = FTokenizer.FToken;
  switch (Token) {
  case tkX:
  case tkY:
  case tkZ:
  case tkT:
  case tkU:
  case tkV:
    // An int does not convert to Pov_Token by itself, so the cast is what selects the constructor
    // that takes a token.
    return PPovVector(static_cast<Pov_Token>(Token));
  case tkVectorId: {
    const PVectorSymbolData *Data = PVectorSymbolData::Of(LastParsedSymbolData());
    RVL_PARSER_CHECK(Data != nullptr, "Data != NULL");
    PPovVector Value(Data->Value);
    Value.SetFromIdentifier(true);
    return Value;
  }
  case tkVaxisRotate: {
    PPovVector A = ParseFirstVectorArgument();
    if (A.Dimension() >= 4)
      RaiseError("vector expected but color expression found");
    PPovVector B = ParseMiddleVectorArgument();
    if (B.Dimension() >= 4)
      RaiseError("vector expected but color expression found");
    // The axis is brought to unit length before the turn, so only its direction matters and not
    // the length written in the script.
    B.Normalize();
    const double F = static_cast<float>(ParseLastFloatArgument());
    // Turns the way vrotate turns about the same axis.
    A.AxisRotate(-F, B[0], B[1], B[2]);
    return A;
  }
  case tkVcross: {
    const PPovVector A = ParseFirstVectorArgument();
    const PPovVector B = ParseLastArgument();
    return PPovVector::Cross(A, B);
  }
  case tkVnormalize: {
    PPovVector A = ParseSoleArgument();
    if (A.Dimension() >= 4)
      RaiseError("vector expected but color expression found");
    A.Normalize();
    return A;
  }
  case tkVrotate: {
    PPovVector A = ParseFirstVectorArgument();
    const PPovVector B = ParseLastArgument();
    const double B0 = B[0], B1 = B[1], B2 = B[2];
    // The turns are applied about x, then y, then z. Rotations do not commute, so another order
    // would change the result: <30, 0, 45> turns by 30 about x first and by 45 about z last.
    A.AxisRotate(-B0, 1, 0, 0);
    A.AxisRotate(-B1, 0, 1, 0);
    A.AxisRotate(-B2, 0, 0, 1);
    return A;
  }
  case tkMaxExtent:
    // No break or return follows the calls in these four cases; they depend on RaiseError not
    // returning.
    RaiseError("max_extent function is not currently sypported by Tavrel3D");
  case tkMinExtent:
    RaiseError("min_extent function is not currently sypported by Tavrel3D");
  case tkTrace:
    RaiseError("trace function is not currently sypported by Tavrel3D");
  case tkVturbulence:
    RaiseError("vturbulence function is not currently sypported by Tavrel3D");
  default:
    RVL_PARSER_CHECK(false, "false");
  }
}

} // namespace RVL
