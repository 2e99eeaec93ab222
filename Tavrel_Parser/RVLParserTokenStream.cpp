#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

// The ends of included files and the directives are handled by going round again rather than by
// calling GetToken again, so that a long run of them costs no stack.
void PPovParser::ReadToken(bool keepIdentifier) {
  for (;;) {
    if (FProgressCounter++ > 1000) {
      ReportProgressWhenDue();
      FProgressCounter = 0;
    }

    bool Fresh = false;
    if (ungot) {
      ungot = false;
    } else {
      ++FTokenCount;
      FSavedLine = FTokenizer.FLine;
      FTokenizer.GetNextToken();
      Fresh = true;
    }

    bool Resolved = false;
    if (FTokenizer.FToken == tkIdentifier) {
      LookupSymbol();
      Resolved = FTokenizer.FToken != tkIdentifier;
    } else if (FTokenizer.FToken == tkLowerCaseIdentifier) {
      LookupKeyword();
      Resolved = FTokenizer.FToken != tkIdentifier && IsIdentifierToken();
    }

    // Inside a value being skipped every name stays a name: nothing is invoked or used there.
    keepIdentifier = keepIdentifier || FSkippingValue;
    if (FTokenizer.FToken == tkUnsupportedId && !keepIdentifier)
      RaiseUnsupportedUse();
    // A use read again after a peek is still one use.
    if (Fresh && Resolved && !keepIdentifier) {
      if (PDeprecation *Deprecation = LastParsedSymbolDataHolder()->Deprecation.get())
        ReportDeprecation(*Deprecation);
    }

    if (FTokenizer.FToken == tkMacroId && !keepIdentifier) {
      PPovSymbolData *Data = LastParsedSymbolData();
      auto *Macro = Data->Kind == tkMacroId ? static_cast<PMacroSymbolData *>(Data) : nullptr;
      RVL_PARSER_CHECK(Macro != nullptr, "Macro != NULL");
      InvokeMacro(Macro);
      continue;
    }
    if (FTokenizer.FToken == tkArrayId && !keepIdentifier && IsNextToken_tkLeftSquare()) {
      std::unique_ptr<PPovSymbolPin> ArrayPin;
      int Index = 0;
      int Depth = 0;
      PPovSymbolDataHolder *Element = WalkArrayElement(ArrayPin, Index, Depth);
      if (Element == nullptr || Element->Data == nullptr)
        RaiseError("attempt to access unitialized array element");
      FTokenizer.FToken = static_cast<Pov_Token>(Element->Data->Kind);
      FLastParsedSymbolDataHolder = Element;
    }

    if (FTokenizer.FToken == tkEndOfFile) {
      RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
      if (!ConditionalStacks.back().empty())
        RaiseExpected("#end directive");
      if (StreamStack.size() < 2u) {
        RVL_PARSER_CHECK(ConditionalStacks.size() == 1u, "ConditionalStacks.size() == 1u");
        RVL_PARSER_CHECK(ConditionalStacks.back().empty(), "ConditionalStacks.back().empty()");
        return;
      }
      const PStreamStackEntry Entry = StreamStack.back();
      std::istream *S = Entry.ReturnStream;
      RVL_PARSER_CHECK(S != nullptr, "S != NULL");
      S->clear();
      S->seekg(Entry.ReturnPosition);
      FTokenizer.SetStream(S);
      FTokenizer.FLine = Entry.ReturnLine;
      FSavedLine = Entry.ReturnLine;
      StreamStack.pop_back();
      PopSymbolTable();
      FileStack.pop_back();
      ConditionalStacks.pop_back();
      keepIdentifier = false;
      continue;
    }

    if (FTokenizer.FToken == tkHash && !FReadingDirectiveWord) {
      // A directive inside a skipped value runs as it would anywhere.
      const bool Skipping = FSkippingValue;
      FSkippingValue = false;
      try {
        ParseDirective();
      } catch (...) {
        FSkippingValue = Skipping;
        throw;
      }
      FSkippingValue = Skipping;
      keepIdentifier = false;
      continue;
    }
    return;
  }
}

void PPovParser::ParseOptionalComma() {
  GetToken();
  if (FTokenizer.FToken != tkComma)
    UngetToken();
}

void PPovParser::ParseOptionalSemicolon() {
  if (IsNextToken_tkSemicolon())
    GetToken();
}

void PPovParser::ExpectToken(Pov_Token token) {
  GetToken();
  if (FTokenizer.FToken != token)
    RaiseExpected(TokenDisplayName(token).c_str());
}

void PPovParser::ExpectOpeningBrace(const char *where) {
  GetToken();
  if (FTokenizer.FToken != tkLeftCurly)
    RaiseError(std::string("'{' expected after ") + where);
}

void PPovParser::ExpectClosingBrace(const char *where) {
  GetToken();
  if (FTokenizer.FToken != tkRightCurly)
    RaiseNoClosingBrace(where);
}

namespace {

// One raw token for the keyword peeks: no progress, macro, array, end-of-stream or directive
// processing; the token is left for the next GetToken.
template <class Parser> int PeekRawKeyword(Parser &P) {
  if (!P.ungot) {
    P.FSavedLine = P.FTokenizer.FLine;
    P.FTokenizer.GetNextToken();
    if (P.FTokenizer.FToken == tkLowerCaseIdentifier)
      P.LookupKeyword();
  }
  P.UngetToken();
  return P.FTokenizer.FToken;
}

} // namespace

bool PPovParser::IsNextToken_tkTexture() { return PeekRawKeyword(*this) == tkTexture; }

bool PPovParser::IsNextToken_tkInteriorTexture() {
  return PeekRawKeyword(*this) == tkInteriorTexture;
}

bool PPovParser::IsNextToken_tkLeftSquare() {
  return ungot ? FTokenizer.FToken == tkLeftSquare : FTokenizer.PeekChar() == '[';
}

bool PPovParser::IsNextToken_tkLeftCurly() {
  return ungot ? FTokenizer.FToken == tkLeftCurly : FTokenizer.PeekChar() == '{';
}

bool PPovParser::IsNextToken_tkSemicolon() {
  return ungot ? FTokenizer.FToken == tkSemicolon : FTokenizer.PeekChar() == ';';
}

bool PPovParser::NextTokenStartsExpression() {
  GetToken();
  const int T = FTokenizer.FToken;
  UngetToken();
  return T < 78 || T == tkLeftParen || T == tkLeftAngle || T == tkDash || T == tkPlus ||
         T == tkColorId;
}

bool PPovParser::NextTokenIsColourKeyword() {
  GetToken();
  const int T = FTokenizer.FToken;
  UngetToken();
  return T >= tkAlpha && T <= tkTransmit;
}

bool PPovParser::NextTokenIsObjectKeyword() {
  GetToken();
  const int T = FTokenizer.FToken;
  UngetToken();
  // quadric is an object keyword too, though its id lies far from the others: it must reach the
  // object reader, which refuses it by name.
  return (T >= tkBicubicPatch && T <= tkUnion) || T == tkQuadric;
}

} // namespace RVL
