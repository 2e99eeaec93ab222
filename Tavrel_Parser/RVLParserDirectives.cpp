#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace RVL {

namespace {

// The value as the renderer's single-precision conditions see it; beyond the single range it
// stays as large as a float can be, so no conversion overflows.
float SinglePrecision(double Value) {
  if (std::isnan(Value))
    return 0.0f;
  if (Value > FLT_MAX)
    return FLT_MAX;
  if (Value < -FLT_MAX)
    return -FLT_MAX;
  return static_cast<float>(Value);
}

// Counts one directive read inside the value of another for as long as it runs.
class PDirectiveDepth {
public:
  explicit PDirectiveDepth(int &ADepth) : Depth(ADepth) { ++Depth; }
  ~PDirectiveDepth() { --Depth; }
  PDirectiveDepth(const PDirectiveDepth &) = delete;
  PDirectiveDepth &operator=(const PDirectiveDepth &) = delete;

private:
  int &Depth;
};

// A directive's values belong to no statement, also when it stands inside one: the statements
// being read are put aside while it runs.
class PStatementsAside {
public:
  PStatementsAside(std::vector<std::string> &AWords, bool &AReadingDeclaredName)
      : Words(AWords), ReadingDeclaredName(AReadingDeclaredName),
        WasReadingDeclaredName(AReadingDeclaredName) {
    Aside.swap(Words);
    ReadingDeclaredName = false;
  }
  ~PStatementsAside() {
    Aside.swap(Words);
    ReadingDeclaredName = WasReadingDeclaredName;
  }
  PStatementsAside(const PStatementsAside &) = delete;
  PStatementsAside &operator=(const PStatementsAside &) = delete;

private:
  std::vector<std::string> &Words;
  std::vector<std::string> Aside;
  bool &ReadingDeclaredName;
  bool WasReadingDeclaredName;
};

// povray 3.7's directives that the importer does not read. Each is refused wherever it stands,
// also in text that a condition passes over: povray would read an #elseif there, and a #for
// opens a block whose #end would close another.
bool IsUnreadDirectiveWord(const char *Word) {
  return std::strcmp(Word, "elseif") == 0 || std::strcmp(Word, "for") == 0;
}

} // namespace

void PPovParser::ParseDirective() {
  PStatementsAside Aside(FStatementWords, FReadingDeclaredName);
  // A directive may stand inside the value of another directive (#declare A = #declare B = ...);
  // each such level is a level of the parser's own recursion.
  PDirectiveDepth Depth(FDirectiveDepth);
  if (FDirectiveDepth + FExpressionDepth > MaxExpressionDepth)
    RaiseError("too deeply nested expression");
  const std::istream *HashStream = FTokenizer.Stream();
  const std::int32_t HashLine = FTokenizer.FLine;
  FReadingDirectiveWord = true;
  try {
    GetToken(false);
  } catch (...) {
    FReadingDirectiveWord = false;
    throw;
  }
  FReadingDirectiveWord = false;
  switch (FTokenizer.FToken) {
  case tkBreak:
    ParseBreak();
    return;
  case tkCase:
    ParseCase();
    return;
  case tkDebug:
    ParseDebug();
    return;
  case tkDeclare:
    ParseDeclare();
    return;
  case tkDefault:
    ParseDefault();
    return;
  case tkElse:
    ParseElse();
    return;
  case tkEnd:
    ParseEnd();
    return;
  case tkError:
    ParseError();
    return;
  case tkFclose:
    ParseFClose();
    return;
  case tkFopen:
    ParseFOpen();
    return;
  case tkIf:
    ParseIf();
    return;
  case tkIfdef:
    ParseIfDef();
    return;
  case tkIfndef:
    ParseIfNDef();
    return;
  case tkInclude:
    ParseInclude();
    return;
  case tkLocal:
    ParseLocal();
    return;
  case tkMacro:
    ParseMacro();
    return;
  case tkRange:
    ParseRange();
    return;
  case tkRead:
    ParseRead();
    return;
  case tkSwitch:
    ParseSwitch();
    return;
  case tkUndef:
    ParseUndef();
    return;
  case tkVersion:
    ParseVersion();
    return;
  case tkWarning:
    ParseWarning();
    return;
  case tkWhile:
    ParseWhile();
    return;
  case tkWrite:
    ParseWrite();
    return;
  default:
    if (IsUnreadDirectiveWord(FTokenizer.FText))
      RaiseUnreadDirective(FTokenizer.FText);
    // A '#' alone at the end of its line stands for nothing when no directive word follows it:
    // povray reads on with the next line's token.
    if (FTokenizer.Stream() != HashStream || FTokenizer.FLine != HashLine) {
      ungot = true;
      return;
    }
    RaiseExpected("directive keyword");
  }
}

void PPovParser::RaiseUnreadDirective(const std::string &Word) {
  RaiseError("#" + Word + " directive is not currently supported by Tavrel3D");
}

namespace {

// The directive word after the '#' that the tokenizer's scan stopped at, as its keyword id; words
// that are no keyword stay as they are (they are passed over).
template <class Parser> int ScanToNextDirective(Parser &P) {
  P.ungot = false;
  P.FTokenizer.SkipToNextDirective();
  Pov_Token Id;
  if (P.FTokenizer.FToken == tkLowerCaseIdentifier && P.FKeywords.Find(P.FTokenizer.FText, Id))
    P.FTokenizer.FToken = Id;
  else if (P.FTokenizer.FToken == tkLowerCaseIdentifier &&
           IsUnreadDirectiveWord(P.FTokenizer.FText))
    P.RaiseUnreadDirective(P.FTokenizer.FText);
  return P.FTokenizer.FToken;
}

bool OpensBlock(int Token) {
  return Token == tkIf || Token == tkIfdef || Token == tkIfndef || Token == tkMacro ||
         Token == tkSwitch || Token == tkWhile;
}

} // namespace

void PPovParser::SkipToElseOrEnd() {
  int Depth = 1;
  for (;;) {
    const int Token = ScanToNextDirective(*this);
    if (Token == tkEndOfFile)
      RaiseError("#end directive expected");
    if (Token == tkElse && Depth == 1)
      return;
    if (Token == tkEnd && --Depth == 0)
      return;
    if (OpensBlock(Token))
      ++Depth;
  }
}

void PPovParser::SkipToNextCase() {
  int Depth = 1;
  for (;;) {
    const int Token = ScanToNextDirective(*this);
    if (Token == tkEndOfFile)
      return;
    if (Depth == 1 && (Token == tkCase || Token == tkRange || Token == tkElse))
      return;
    if (Token == tkEnd && --Depth == 0)
      return;
    if (OpensBlock(Token))
      ++Depth;
  }
}

void PPovParser::ParseIf() {
  const float Value = SinglePrecision(ParseSoleFloatArgument());
  if (std::fabs(Value) > 0.00001) {
    RVL_PARSER_CHECK(!FileStack.empty(), "!FileStack.empty()");
    ConditionalStacks.back().push_back(cbIf);
    return;
  }
  SkipToElseOrEnd();
  if (FTokenizer.FToken == tkElse) {
    RVL_PARSER_CHECK(!FileStack.empty(), "!FileStack.empty()");
    ConditionalStacks.back().push_back(cbElse);
  }
}

bool PPovParser::IsDefined() {
  ExpectToken(tkLeftParen);
  GetToken(true);
  if (!IsIdentifierToken())
    RaiseError("identifier expected");
  bool Defined = FTokenizer.FToken != tkIdentifier;
  if (FTokenizer.FToken == tkArrayId && IsNextToken_tkLeftSquare()) {
    std::unique_ptr<PPovSymbolPin> ArrayPin;
    int Index = 0;
    int Depth = 0;
    const PPovSymbolDataHolder *Element = WalkArrayElement(ArrayPin, Index, Depth);
    Defined = Element != nullptr && Element->Data != nullptr;
  }
  ExpectToken(tkRightParen);
  return Defined;
}

namespace {

// #ifdef and #ifndef: the true branch is read, a false one skipped to its #else or #end.
template <class Parser> void OpenDefinedBlock(Parser &P, bool Taken) {
  if (Taken) {
    RVL_PARSER_CHECK(!P.ConditionalStacks.empty(), "!ConditionalStacks.empty()");
    P.ConditionalStacks.back().push_back(cbIf);
    return;
  }
  P.SkipToElseOrEnd();
  if (P.FTokenizer.FToken == tkElse) {
    RVL_PARSER_CHECK(!P.ConditionalStacks.empty(), "!ConditionalStacks.empty()");
    P.ConditionalStacks.back().push_back(cbElse);
  }
}

} // namespace

void PPovParser::ParseIfDef() { OpenDefinedBlock(*this, IsDefined()); }

void PPovParser::ParseIfNDef() { OpenDefinedBlock(*this, !IsDefined()); }

void PPovParser::ParseElse() {
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  PConditionalStack &Stack = ConditionalStacks.back();
  // An #else standing directly in a macro body, like one in a loop body, belongs to no block
  // that could take it; the macro's own block stays for its #end.
  if (Stack.empty() || Stack.back() == cbElse || Stack.back() == cbWhile || Stack.back() == cbMacro)
    RaiseError("unexpected #else directive");
  if (Stack.back() == cbSwitch)
    return;
  SkipToElseOrEnd();
  // The skip ends on the block's #end (an #else there is not of this block's kind).
  while (FTokenizer.FToken == tkElse)
    SkipToElseOrEnd();
  ConditionalStacks.back().pop_back();
}

void PPovParser::ParseEnd() {
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  PConditionalStack &Stack = ConditionalStacks.back();
  if (Stack.empty())
    RaiseError("unexpected #end directive");
  switch (Stack.back()) {
  case cbMacro:
    EndMacro();
    return;
  case cbWhile: {
    RVL_PARSER_CHECK(!StreamStack.empty(), "!StreamStack.empty()");
    const PStreamStackEntry Loop = StreamStack.back();
    std::istream *S = Loop.ReturnStream;
    RVL_PARSER_CHECK(S != nullptr, "S != NULL");
    S->clear();
    S->seekg(Loop.ReturnPosition);
    FTokenizer.SetStream(S);
    FTokenizer.FLine = Loop.ReturnLine;
    FSavedLine = Loop.ReturnLine;
    ungot = false;
    if (ParseSoleFloatArgument() != 0.0)
      return;
    StreamStack.pop_back();
    ConditionalStacks.back().pop_back();
    SkipToElseOrEnd();
    return;
  }
  case cbIf:
  case cbElse:
  case cbSwitch:
    Stack.pop_back();
    return;
  }
  RVL_PARSER_CHECK(false, "false");
}

void PPovParser::ParseWhile() {
  RVL_PARSER_CHECK(!ungot, "ungot == false");
  std::istream *S = FTokenizer.Stream();
  RVL_PARSER_CHECK(S != nullptr, "S != NULL");
  const std::streampos Position = S->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
  const std::int32_t Line = FTokenizer.FLine;
  if (ParseSoleFloatArgument() == 0.0) {
    SkipToElseOrEnd();
    while (FTokenizer.FToken == tkElse)
      SkipToElseOrEnd();
    return;
  }
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  ConditionalStacks.back().push_back(cbWhile);
  PStreamStackEntry Loop;
  Loop.ReturnStream = S;
  Loop.EnteredStream = S;
  Loop.ReturnPosition = Position;
  Loop.ReturnLine = Line;
  StreamStack.push_back(Loop);
}

void PPovParser::ParseSwitch() {
  const float Value = SinglePrecision(ParseSoleFloatArgument());
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  ConditionalStacks.back().push_back(cbSwitch);
  for (;;) {
    SkipToNextCase();
    switch (FTokenizer.FToken) {
    case tkCase: {
      const float Key = SinglePrecision(ParseSoleFloatArgument());
      if (std::fabs(SinglePrecision(static_cast<double>(Key) - Value)) < 0.00001)
        return;
      break;
    }
    case tkRange: {
      const float Low = SinglePrecision(ParseFirstFloatArgument());
      const float High = SinglePrecision(ParseLastFloatArgument());
      if (High < Low)
        Warning(pwRangeAlwaysFalse);
      if (Low <= Value && Value <= High)
        return;
      break;
    }
    case tkElse:
      return;
    case tkEnd:
      RVL_PARSER_CHECK(!ConditionalStacks.back().empty(), "!ConditionalStacks.back().empty()");
      RVL_PARSER_CHECK(ConditionalStacks.back().back() == cbSwitch,
                       "ConditionalStacks.back().back() == cbSwitch");
      ConditionalStacks.back().pop_back();
      return;
    case tkEndOfFile:
      RaiseExpected("#end directive");
    default:
      RVL_PARSER_CHECK(false, "false");
    }
  }
}

namespace {

// Where a clause directive stands: 0 outside any block, 1 right inside the #switch, 2 inside
// another block.
template <class Parser> int ClausePlace(Parser &P) {
  RVL_PARSER_CHECK(!P.ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  const PConditionalStack &Stack = P.ConditionalStacks.back();
  if (Stack.empty())
    return 0;
  return Stack.back() == cbSwitch ? 1 : 2;
}

} // namespace

void PPovParser::ParseCase() {
  switch (ClausePlace(*this)) {
  case 0:
    RaiseError("#case directive outside a #switch");
  case 2:
    RaiseError("#case directive wrapped by a conditional directive");
  default:
    ParseSoleFloatArgument();
  }
}

void PPovParser::ParseRange() {
  switch (ClausePlace(*this)) {
  case 0:
    RaiseError("#range directive outside a #switch");
  case 2:
    RaiseError("#range directive wrapped by a conditional directive");
  default:
    ParseFirstFloatArgument();
    ParseLastFloatArgument();
  }
}

// #break leaves the innermost #switch or #while, as povray has it, also from inside the #if
// blocks opened in it: each of those is passed to its #end first. A macro body between is a
// wall: povray does not leave a loop from a macro it calls.
void PPovParser::ParseBreak() {
  RVL_PARSER_CHECK(!ConditionalStacks.empty(), "!ConditionalStacks.empty()");
  PConditionalStack &Stack = ConditionalStacks.back();
  if (Stack.empty())
    RaiseError("#break directive outside a #switch");
  std::size_t Left = Stack.size();
  while (Left > 0 && (Stack[Left - 1] == cbIf || Stack[Left - 1] == cbElse))
    --Left;
  if (Left == 0 || (Stack[Left - 1] != cbSwitch && Stack[Left - 1] != cbWhile))
    RaiseError("#break directive wrapped by a conditional directive");
  while (Stack.size() >= Left) {
    do
      SkipToElseOrEnd();
    while (FTokenizer.FToken == tkElse);
    if (Stack.back() == cbWhile) {
      RVL_PARSER_CHECK(!StreamStack.empty(), "!StreamStack.empty()");
      StreamStack.pop_back();
    }
    Stack.pop_back();
  }
}

void PPovParser::ParseUndef() {
  GetToken(true);
  if (FTokenizer.FToken == tkArrayId && IsNextToken_tkLeftSquare()) {
    std::unique_ptr<PPovSymbolPin> ArrayPin;
    int Index = 0;
    int Depth = 0;
    const PPovSymbolDataHolder *Element = WalkArrayElement(ArrayPin, Index, Depth);
    PPovArray *Array = static_cast<PArraySymbolData *>(ArrayPin->Data())->Array;
    if (Element == nullptr)
      Warning(pwUndefineElementOfUninitializedArray);
    else if (Element->Data == nullptr)
      Warning(pwUndefineUninitializedArrayElement);
    else
      Array->ClearElement(Index);
    return;
  }
  if (!IsIdentifierToken())
    RaiseExpected("declared identifier to undefine");
  if (FTokenizer.FToken == tkIdentifier) {
    Warning(pwUndefineUndefinedIdentifier);
    return;
  }
  RemoveSymbol(FTokenizer.FText);
}

void PPovParser::ParseVersion() {
  FVersion = ParseExpression(true, true).ToFloat();
  FVersionSet = true;
  // The renderer reads on without the semicolon, with a warning.
  GetToken();
  if (FTokenizer.FToken != tkSemicolon) {
    UngetToken();
    TextWarning("All #version and #declares of float, vector, and color require semi-colon ';' "
                "at end.");
  }
}

void PPovParser::ParseDebug() {
  const std::string Text = "user defined debug message - " + ParseStringExpression(false);
  DebugMessage(Text.c_str());
}

void PPovParser::ParseWarning() {
  const std::string Text = "user defined warning - " + ParseStringExpression(false);
  if (OnWarning &&
      FOptions->WarningsOptions()->ParserWarnings() != TRVLImporterWarningsOptions::pwNone)
    OnWarning(CurrentLine(), Text.c_str(), FileStack.empty() ? nullptr : FileStack.back().c_str());
}

void PPovParser::ParseError() {
  RaiseError("user defined error - " + ParseStringExpression(false));
}

void PPovParser::ParseFClose() {
  RaiseError("#fclose directive is not currently sypported by Tavrel3D");
}

void PPovParser::ParseFOpen() {
  RaiseError("#fopen directive is not currently sypported by Tavrel3D");
}

void PPovParser::ParseRead() {
  RaiseError("#read directive is not currently sypported by Tavrel3D");
}

void PPovParser::ParseWrite() {
  RaiseError("#write directive is not currently sypported by Tavrel3D");
}

void PPovParser::ParseLocal() { ParseDeclare(); }

} // namespace RVL
