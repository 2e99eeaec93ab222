/*
 * Evaluates the string expressions of a script and formats numbers as text. ParseStringExpression
 * looks at one token and either returns a literal or a declared value or runs a string function,
 * whose string arguments come back through it recursively. Literals pass through one of two
 * backslash treatments, chosen by the caller, while str and vstr share FormatFloat. Lengths are
 * checked where strings are joined or numbers formatted, and nesting is counted in the parser's
 * shared expression depth.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <cctype>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace RVL {

namespace {

// Switches this thread to the "C" locale while it lives, so numbers never take the user's
// decimal mark.
class PCLocaleScope {
public:
  PCLocaleScope() {
    // The locale object is made on first use and shared by later scopes, so it is not freed when a
    // scope ends.
    static const locale_t CLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    FPrevious = ::uselocale(CLocale);
  }
  ~PCLocaleScope() { ::uselocale(FPrevious); }
  // A copy would restore the previous locale a second time, perhaps after another scope had
  // changed it.
  PCLocaleScope(const PCLocaleScope &) = delete;
  PCLocaleScope &operator=(const PCLocaleScope &) = delete;

private:
  locale_t FPrevious;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  // A negative result marks a character that is no hexadecimal digit, so callers must test for it
  // before doing arithmetic.
  return -1;
}

} // namespace

void PPovParser::CheckStringLength(std::size_t length) {
  // A length equal to the maximum still passes.
  if (length > MaxStringLength)
    RaiseError("string too long (maximum is 1048576 characters)");
}

std::string PPovParser::ParseStringExpression(bool fileNameEscapes) {
  // String terms nest through concat without passing the expression reader: they count their
  // own depth, so that deep nesting ends in an error before the stack runs out.
  struct PDepth {
    // Counting in a constructor and destructor brings the depth back on every return and on a
    // thrown error alike.
    explicit PDepth(int &ADepth) : Depth(ADepth) { ++Depth; }
    ~PDepth() { --Depth; }
    int &Depth;
  } Depth(FExpressionDepth);
  if (FExpressionDepth > MaxExpressionDepth)
    RaiseError("too deeply nested expression");
  GetToken();
  switch (FTokenizer.FToken) {
  case tkStringLiteral: {
    std::string Text(FTokenizer.FText, static_cast<std::size_t>(FTokenizer.FLength));
    // The choice affects only a literal standing directly here. Arguments of concat are read with
    // false, and a declared string is returned as stored.
    if (fileNameEscapes)
      CollapseDoubleBackslashes(Text);
    else
      ProcessEscapeSequences(Text);
    return Text;
  }
  case tkStringId: {
    const PStringSymbolData *Data = PStringSymbolData::Of(LastParsedSymbolData());
    RVL_PARSER_CHECK(Data != nullptr, "Data != NULL");
    return Data->Value;
  }
  case tkChr: {
    const int n = TruncateToInt(ParseSoleFloatArgument());
    // 65 gives "A", and 0 gives a string of one zero character. Codes from 128 to 65535 are
    // accepted but come out as "?".
    if (n < 0 || n > 65535)
      RaiseError("chr(): argument out of bounds");
    return n >= 128 ? std::string("?") : std::string(1, static_cast<char>(n));
  }
  case tkConcat:
    return ParseConcat();
  case tkStr: {
    ExpectToken(tkLeftParen);
    const double V = ParseExpression(true, true).ToFloat();
    ParseOptionalComma();
    const int L = ParseExpression(true, true).ToInt();
    ParseOptionalComma();
    const int P = ParseExpression(true, true).ToInt();
    ExpectToken(tkRightParen);
    return FormatFloat(V, L, P);
  }
  case tkStrlwr:
  case tkStrupr: {
    // The keyword is remembered before the argument is parsed, because reading the argument
    // replaces FToken.
    const bool Lower = FTokenizer.FToken == tkStrlwr;
    std::string S = ParseSoleStringArgument(false);
    for (char &c : S)
      c = static_cast<char>(Lower ? std::tolower(static_cast<unsigned char>(c))
                                  : std::toupper(static_cast<unsigned char>(c)));
    return S;
  }
  case tkSubstr: {
    // Positions count from 1.
    const std::string S = ParseFirstStringArgument();
    const int P = TruncateToInt(ParseMiddleFloatArgument());
    const int L = TruncateToInt(ParseLastFloatArgument());
    // For "abcdef" with P = 2 and L = 3, the last position is 2 + 3 - 1 = 4, which is within 6,
    // and the result is "bcd". The sum is made in long long so that large arguments cannot
    // overflow. With L = 0, P may be one past the end, which std::string::substr accepts.
    if (P < 1 || L < 0 || static_cast<long long>(P) + L - 1 > static_cast<long long>(S.size()))
      RaiseError("substr() parameter out of bounds");
    return S.substr(static_cast<std::size_t>(P - 1), static_cast<std::size_t>(L));
  }
  case tkVstr: {
    ExpectToken(tkLeftParen);
    int N = ParseExpression(true, false).ToInt();
    ParseOptionalComma();
    const PPovVector V = ParseExpression(true, true);
    // A count outside 1 to the vector's dimension means all components. N = 2 with <1, 2, 3>,
    // separator ", ", L = 0 and P = 1 gives "1.0, 2.0".
    if (N <= 0 || N > V.Dimension())
      N = V.Dimension();
    ParseOptionalComma();
    const std::string S = ParseStringExpression(false);
    ParseOptionalComma();
    const int L = ParseExpression(true, true).ToInt();
    ParseOptionalComma();
    const int P = ParseExpression(true, true).ToInt();
    ExpectToken(tkRightParen);
    std::string Result;
    for (int i = 0; i < N; ++i) {
      if (i > 0)
        Result += S;
      Result += FormatFloat(V[i], L, P);
      CheckStringLength(Result.size());
    }
    return Result;
  }
  default:
    RaiseError("string function expected");
  }
}

std::string PPovParser::ParseSoleStringArgument(bool fileNameEscapes) {
  ExpectToken(tkLeftParen);
  std::string S = ParseStringExpression(fileNameEscapes);
  ExpectToken(tkRightParen);
  return S;
}

std::string PPovParser::ParseFirstStringArgument() {
  // Only the opening parenthesis is taken; the remaining arguments and the closing one are left to
  // the caller.
  ExpectToken(tkLeftParen);
  return ParseStringExpression(false);
}

std::string PPovParser::ParseNextStringArgument() {
  ParseOptionalComma();
  return ParseStringExpression(false);
}

std::string PPovParser::ParseConcat() {
  ExpectToken(tkLeftParen);
  std::string Result = ParseStringExpression(false);
  for (;;) {
    GetToken();
    // One argument is enough, and the commas may be left out. A token that is neither a
    // parenthesis nor a comma starts the next string and is put back.
    if (FTokenizer.FToken == tkRightParen)
      return Result;
    if (FTokenizer.FToken != tkComma)
      UngetToken();
    const std::string Next = ParseStringExpression(false);
    // The joined length is checked before the append, so an oversized result is not built.
    CheckStringLength(Result.size() + Next.size());
    Result += Next;
  }
}

std::string PPovParser::FormatFloat(double value, int length, int precision) {
  if (precision < 0)
    precision = 6;
  // The sign is removed in long long, because the smallest int has no positive counterpart.
  const long long Width = length < 0 ? -static_cast<long long>(length) : length;
  if (Width > static_cast<long long>(MaxStringLength) ||
      precision > static_cast<int>(MaxStringLength))
    RaiseError("string too long (maximum is 1048576 characters)");
  const int W = static_cast<int>(Width);
  PCLocaleScope Scope;
  // The sign of length selects the padding: 3.14159 with precision 2 gives "    3.14" for 8,
  // "00003.14" for -8 and "3.14" for 0. Only the formats with a width take W, so the argument
  // lists below differ in the same way.
  const char *Format = length > 0 ? "%*.*f" : length < 0 ? "%0*.*f" : "%.*f";
  // The first call only measures. The length is checked before the buffer is allocated, with one
  // byte more for the terminator.
  int Size = length != 0 ? std::snprintf(nullptr, 0, Format, W, precision, value)
                         : std::snprintf(nullptr, 0, Format, precision, value);
  RVL_PARSER_CHECK(Size >= 0, "Size >= 0");
  CheckStringLength(static_cast<std::size_t>(Size));
  std::vector<char> Buffer(static_cast<std::size_t>(Size) + 1);
  if (length != 0)
    std::snprintf(Buffer.data(), Buffer.size(), Format, W, precision, value);
  else
    std::snprintf(Buffer.data(), Buffer.size(), Format, precision, value);
  return std::string(Buffer.data(), static_cast<std::size_t>(Size));
}

void PPovParser::ProcessEscapeSequences(std::string &text) {
  // The result is built apart and swapped in at the end, so an error leaves the caller's text as
  // it was.
  std::string Result;
  Result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      Result += c;
      continue;
    }
    if (i + 1 >= text.size())
      RaiseError("unexpected end of escape sequence");
    const char Next = text[++i];
    switch (Next) {
    case 'a':
      Result += '\a';
      break;
    case 'b':
      Result += '\b';
      break;
    case 'f':
      Result += '\f';
      break;
    case 'n':
      Result += '\n';
      break;
    case 'r':
      Result += '\r';
      break;
    case 't':
      Result += '\t';
      break;
    case 'v':
      Result += '\v';
      break;
    case '\\':
    case '\'':
    case '"':
    case '0':
      Result += Next;
      break;
    case 'u': {
      // At this point i stands on the u, so the four digits are at i + 1 to i + 4.
      if (i + 4 >= text.size())
        RaiseError("unexpected end of escape sequence");
      for (std::size_t k = 1; k <= 3; ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[i + k])))
          RaiseError("unexpected end of escape sequence");
      int Code = 0;
      // For 0041 the value grows 0, 0, 4, 65 and gives "A". A character that is not hexadecimal
      // makes Code -1, which then persists and ends as "?", as does a value of 128 or more.
      for (std::size_t k = 1; k <= 4; ++k)
        Code = HexValue(text[i + k]) < 0 || Code < 0 ? -1 : Code * 16 + HexValue(text[i + k]);
      Result += Code >= 0 && Code < 0x80 ? static_cast<char>(Code) : '?';
      i += 4;
      break;
    }
    default:
      RaiseError("illegal escape sequence");
    }
  }
  text.swap(Result);
}

void PPovParser::CollapseDoubleBackslashes(std::string &text) {
  std::string Result;
  Result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    Result += text[i];
    // Skipping the second of a pair turns two backslashes into one, while a single one stays:
    // three in a row become two.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\')
      ++i;
  }
  text.swap(Result);
}

} // namespace RVL
