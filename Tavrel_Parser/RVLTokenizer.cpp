#include "Tavrel_Parser/RVLTokenizer.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Parser/RVLParserExceptions.h"

#include <string>

namespace RVL {

namespace {

// Character classes of the "C" locale, without the C library's locale-dependent calls.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

} // namespace

PPovTokenizer::PPovTokenizer()
    : FChar('\0'), FStream(nullptr), FTotalLines(0), FLine(0), FLength(0),
      FToken(tkLowerCaseIdentifier) {
  FText[0] = '\0';
}

PPovTokenizer::~PPovTokenizer() {}

void PPovTokenizer::CheckStream() {
  RVL_CHECK_TEXT(FStream != nullptr, "FStream != NULL");
  // A stream that failed before it was read (a file that could not be opened) would read as an
  // empty text.
  FBuffer = FStream->rdbuf();
  if (FBuffer == nullptr || FStream->fail())
    RaiseReadError();
  TakeStreamState();
}

void PPovTokenizer::RaiseError(const char *Message) const { throw PParserException(Message); }

void PPovTokenizer::RaiseReadError() const { throw PParserException("unable to read file"); }

void PPovTokenizer::SkipWhiteSpace() {
  ReadChar();
  while (!AtEnd()) {
    switch (FChar) {
    case ' ':
    case '\t':
    case '\v':
    case '\f': // povray passes a form feed between tokens as it passes a blank
      ReadChar();
      break;
    case '\r':
    case '\n':
      CountLineEnd();
      ReadChar();
      break;
    default:
      return;
    }
  }
}

// A line comment ends at a LF, a CR LF or a lone CR, as povray ends it.
void PPovTokenizer::SkipLineComment() {
  while (!AtEnd() && FChar != '\n' && FChar != '\r')
    ReadChar();
  if (!AtEnd())
    CountLineEnd(); // the line end stays the current character; the next read passes it
}

// Comments nest to any depth. The depth is counted rather than recursed into, so that no input
// can exhaust the stack. The '/' that closes an inner comment is examined again at the outer
// level, so "*/*" right after it opens another inner comment.
void PPovTokenizer::SkipBlockComment() {
  long long Depth = 1;
  while (!AtEnd()) {
    switch (FChar) {
    case '*':
      ReadChar();
      if (!AtEnd() && FChar == '/' && --Depth == 0)
        return;
      break;
    case '/':
      ReadChar();
      if (!AtEnd() && FChar == '*') {
        ReadChar();
        ++Depth;
      }
      break;
    case '\n':
    case '\r':
      CountLineEnd();
      ReadChar();
      break;
    default:
      ReadChar();
      break;
    }
  }
  RaiseError("No matching '*/'");
}

void PPovTokenizer::GetNextToken() {
  CheckStream();
  for (;;) {
    SkipWhiteSpace();
    ClearText();
    if (AtEnd()) {
      FToken = tkEndOfFile;
      return;
    }
    FText[0] = FChar;
    FText[1] = '\0';
    FLength = 1;
    if (IsLetter(FChar) || FChar == '_') {
      ReadIdentifier();
      return;
    }
    if (IsDigit(FChar) || FChar == '.') {
      ReadNumber();
      return;
    }
    if (FChar == '"') {
      ReadString();
      return;
    }
    if (FChar == '/') {
      ReadChar();
      if (!AtEnd() && FChar == '*') {
        ReadChar(); // pass the star
        SkipBlockComment();
        continue;
      }
      if (!AtEnd() && FChar == '/') {
        ReadChar();
        SkipLineComment();
        continue;
      }
      PutBack();
      FToken = tkSlash;
      return;
    }
    ReadPunctuation();
    return;
  }
}

void PPovTokenizer::ReadPunctuation() {
  // A two-character token when '=' follows.
  auto PairWithEquals = [this](Pov_Token Single, Pov_Token Pair) {
    ReadChar();
    if (!AtEnd() && FChar == '=') {
      FText[1] = '=';
      FText[2] = '\0';
      FLength = 2;
      FToken = Pair;
    } else {
      PutBack();
      FToken = Single;
    }
  };
  switch (FChar) {
  case '&':
    FToken = tkAmpersand;
    return;
  case '@':
    FToken = tkAt;
    return;
  case '`':
    FToken = tkBackQuote;
    return;
  case '\\':
    FToken = tkBackslash;
    return;
  case '|':
    FToken = tkBar;
    return;
  case ':':
    FToken = tkColon;
    return;
  case ',':
    FToken = tkComma;
    return;
  case '-':
    FToken = tkDash;
    return;
  case '$':
    FToken = tkDollar;
    return;
  case '\0':
    ClearText();
    FToken = tkEndOfFile;
    return;
  case '=':
    FToken = tkEquals;
    return;
  case '!':
    PairWithEquals(tkExclamation, tkNotEqual);
    return;
  case '#':
    FToken = tkHash;
    return;
  case '^':
    FToken = tkHat;
    return;
  case '<':
    PairWithEquals(tkLeftAngle, tkLessEqual);
    return;
  case '>':
    PairWithEquals(tkRightAngle, tkGreaterEqual);
    return;
  case '{':
    FToken = tkLeftCurly;
    return;
  case '(':
    FToken = tkLeftParen;
    return;
  case '[':
    FToken = tkLeftSquare;
    return;
  case '%':
    FToken = tkPercent;
    return;
  case '+':
    FToken = tkPlus;
    return;
  case '?':
    FToken = tkQuestion;
    return;
  case '}':
    FToken = tkRightCurly;
    return;
  case ')':
    FToken = tkRightParen;
    return;
  case ']':
    FToken = tkRightSquare;
    return;
  case ';':
    FToken = tkSemicolon;
    return;
  case '\'':
    FToken = tkSingleQuote;
    return;
  case '*':
    FToken = tkStar;
    return;
  case '~':
    FToken = tkTilde;
    return;
  default: {
    // The character is named: a control character (a form feed) shows nothing in the editor.
    const unsigned char Code = static_cast<unsigned char>(FChar);
    std::string Message = "Ilegal Character In File: ";
    if (Code >= 0x21 && Code < 0x7F)
      Message += std::string("'") + FChar + "' (code " + std::to_string(Code) + ")";
    else
      Message += "code " + std::to_string(Code);
    RaiseError(Message.c_str());
  }
  }
}

void PPovTokenizer::ReadIdentifier() {
  ClearText();
  bool Capital = false;
  do {
    if (FChar >= 'A' && FChar <= 'Z')
      Capital = true;
    AppendChar("too long identifier");
    ReadChar();
  } while (!AtEnd() && IsWordChar(FChar));
  TerminateText();
  FToken = Capital ? tkIdentifier : tkLowerCaseIdentifier;
  PutBack();
}

void PPovTokenizer::ReadNumber() {
  enum { Integer, Fraction, ExponentSign, ExponentDigits } State;
  const char *const Overflow = "too long float literal";
  if (FChar == '.') {
    ReadChar();
    if (AtEnd() || !IsDigit(FChar)) {
      PutBack();
      FToken = tkPeriod; // FText is still "."
      return;
    }
    AppendChar(Overflow);
    State = Fraction;
  } else {
    State = Integer;
  }
  ReadChar();
  while (!AtEnd()) {
    const char c = FChar;
    bool Take = false;
    switch (State) {
    case Integer:
      if (IsDigit(c)) {
        Take = true;
      } else if (c == '.') {
        Take = true;
        State = Fraction;
      } else if (c == 'e' || c == 'E') {
        Take = true;
        State = ExponentSign;
      }
      break;
    case Fraction:
      if (IsDigit(c)) {
        Take = true;
      } else if (c == 'e' || c == 'E') {
        Take = true;
        State = ExponentSign;
      }
      break;
    case ExponentSign:
      if (IsDigit(c) || c == '+' || c == '-') {
        Take = true;
        State = ExponentDigits;
      }
      break;
    case ExponentDigits:
      Take = IsDigit(c);
      break;
    }
    if (!Take) {
      PutBack();
      break;
    }
    AppendChar(Overflow);
    ReadChar();
  }
  TerminateText();
  FToken = tkFloat;
}

void PPovTokenizer::ReadString() {
  const char *const Overflow = "too long string literal";
  ClearText();
  ReadChar();
  while (!AtEnd()) {
    switch (FChar) {
    case '\\':
      ReadChar();
      if (AtEnd())
        RaiseError("no closing '\"'");
      if (FChar == '"') {
        AppendChar(Overflow);
        ReadChar();
      } else {
        // The backslash stays with the character after it, as povray reads the pair: a second
        // backslash escapes nothing further, so "C:\\" ends at its quote.
        const char Next = FChar;
        FChar = '\\';
        AppendChar(Overflow);
        FChar = Next;
        CountLineEnd();
        AppendChar(Overflow);
        ReadChar();
      }
      break;
    case '"':
      TerminateText();
      FToken = tkStringLiteral;
      return;
    case '\n':
    case '\r':
      CountLineEnd();
      AppendChar(Overflow);
      ReadChar();
      break;
    default:
      AppendChar(Overflow);
      ReadChar();
      break;
    }
  }
  RaiseError("no closing '\"'");
}

char PPovTokenizer::PeekChar() {
  CheckStream();
  for (;;) {
    SkipWhiteSpace();
    if (AtEnd())
      return '\0';
    if (FChar != '/') {
      PutBack();
      return FChar;
    }
    // Where the '/' was read, so that a lone slash and the character after it both stay unread.
    const std::streampos AfterSlash = FStream->tellg();
    TakeStreamState();
    ReadChar();
    if (!AtEnd() && FChar == '*') {
      ReadChar();
      SkipBlockComment();
      continue;
    }
    if (!AtEnd() && FChar == '/') {
      ReadChar();
      SkipLineComment();
      continue;
    }
    if (AfterSlash != std::streampos(-1)) {
      FStream->clear();
      FStream->seekg(AfterSlash - std::streamoff(1));
      TakeStreamState();
    } else {
      // A stream without positions: its buffer's put-back must take both characters.
      std::streambuf &Buffer = *FStream->rdbuf();
      if (!AtEnd() && Buffer.sungetc() == std::char_traits<char>::eof())
        RaiseReadError();
      FStream->clear(FStream->rdstate() & ~std::ios::eofbit);
      TakeStreamState();
      if (Buffer.sputbackc('/') == std::char_traits<char>::eof())
        RaiseReadError();
    }
    FChar = '/';
    return '/';
  }
}

void PPovTokenizer::SkipToNextDirective() {
  CheckStream();
  ReadChar();
  while (!AtEnd() && FChar != '#') {
    switch (FChar) {
    case '\n':
    case '\r':
      CountLineEnd();
      ReadChar();
      break;
    case '/':
      ReadChar();
      if (!AtEnd() && FChar == '*') {
        ReadChar();
        SkipBlockComment();
        ReadChar();
      } else if (!AtEnd() && FChar == '/') {
        ReadChar();
        SkipLineComment();
        ReadChar();
      }
      // Otherwise the character after the '/' is examined in its own right.
      break;
    case '"':
      ReadChar();
      while (!AtEnd() && FChar != '"') {
        if (FChar == '\\') {
          ReadChar(); // the escaped character is passed with its backslash
          if (AtEnd())
            break;
        }
        CountLineEnd();
        ReadChar();
      }
      ReadChar();
      break;
    default:
      ReadChar();
      break;
    }
  }
  GetNextToken();
}

} // namespace RVL
