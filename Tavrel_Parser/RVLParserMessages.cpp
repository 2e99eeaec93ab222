/*
 * Words and delivers what the parser reports: errors, warnings, progress and debug text. Errors
 * and a cancelled run leave as exceptions, while the rest goes to callbacks and is dropped when
 * none is set. Positions come from CurrentLine and CurrentFile unless the caller supplies its own.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Parser/RVLParserCheck.h"

namespace RVL {

// While a token is pushed back, the tokenizer's line may already be ahead of the parser, so the
// saved line is reported.
int PPovParser::CurrentLine() const { return ungot ? FSavedLine : FTokenizer.FLine; }

// The pointer refers to the string on top of the stack and is valid until that entry changes or is
// popped.
const char *PPovParser::CurrentFile() const {
  return FileStack.empty() ? nullptr : FileStack.back().c_str();
}

// Does not return; callers rely on this and carry on without a return of their own.
void PPovParser::RaiseError(const char *message) { throw PParserException(message); }

std::string PPovParser::QuotedTokenText(bool endOfFileText) const {
  switch (FTokenizer.FToken) {
  case tkFloat:
    return "'float literal'";
  case tkStringLiteral:
    return "'string literal'";
  case tkEndOfFile:
    if (endOfFileText)
      return "'end of file'";
    break;
  default:
    break;
  }
  return std::string("'") + FTokenizer.FText + "'";
}

void PPovParser::RaiseExpected(const char *expected) { RaiseExpected(expected, std::string()); }

// Without a kind name, expected "identifier" and a string token give: identifier expected, but
// 'string literal' found instead.
std::string PPovParser::ExpectedMessage(const char *expected) const {
  RVL_PARSER_CHECK(expected != nullptr, "Expected != NULL");
  std::string Message = std::string(expected) + " expected, but ";
  const std::string Kind = CurrentTokenKindName();
  if (!Kind.empty())
    Message += Kind + " ";
  return Message + QuotedTokenText(true) + " found instead";
}

void PPovParser::RaiseExpected(const char *expected, const std::string &place) {
  std::string Message = ExpectedMessage(expected);
  if (!place.empty())
    Message += " " + place;
  RaiseError(Message);
}

void PPovParser::RaiseNoClosingBrace(const char *where) {
  RVL_PARSER_CHECK(where != nullptr, "where != NULL");
  std::string Message = std::string("no closing brace in ") + where + ", ";
  const std::string Kind = CurrentTokenKindName();
  if (!Kind.empty())
    Message += Kind + " ";
  Message += QuotedTokenText(false) + " found instead";
  RaiseError(Message);
}

bool PPovParser::WarningWanted(Parser_Warning code) const {
  if (!OnWarning)
    return false;
  // Individual codes are consulted just in the selected mode; the default case reports all of
  // them.
  const TRVLImporterWarningsOptions &Options = *FOptions->WarningsOptions();
  switch (Options.ParserWarnings()) {
  case TRVLImporterWarningsOptions::pwNone:
    return false;
  case TRVLImporterWarningsOptions::pwSelected:
    return !Options.IsWarningDisabled(code);
  default:
    return true;
  }
}

void PPovParser::Warning(Parser_Warning code) {
  if (WarningWanted(code))
    OnWarning(CurrentLine(), FWarningMessages[code], CurrentFile());
}

// Free text has no code, so in the selected mode it passes whatever codes are disabled.
void PPovParser::TextWarning(const std::string &text) {
  if (OnWarning &&
      FOptions->WarningsOptions()->ParserWarnings() != TRVLImporterWarningsOptions::pwNone)
    OnWarning(CurrentLine(), text.c_str(), CurrentFile());
}

void PPovParser::OldSyntaxWarning(Parser_Warning code) {
  if (!UnderOlderVersion())
    Warning(code);
}

void PPovParser::WarningAt(int line, const char *file, Parser_Warning code) {
  if (WarningWanted(code))
    OnWarning(line, FWarningMessages[code], file);
}

// A cancel resets the parser before the exception leaves: what unwinds must not use its state.
void PPovParser::ReportProgress(const char *file) {
  if (!OnProgress)
    return;
  // The callback receives this by reference and sets it to stop the run.
  bool Cancel = false;
  OnProgress(CurrentLine(), FTokenizer.FTotalLines, 0, file != nullptr ? file : CurrentFile(),
             Cancel);
  if (Cancel) {
    Reset();
    throw PParserCancelException("Render Canceled");
  }
}

void PPovParser::ReportProgressWhenDue(const char *file) {
  const std::chrono::steady_clock::time_point Now = std::chrono::steady_clock::now();
  if (!FReportDue && Now - FLastProgressReport < ProgressInterval)
    return;
  // Both are updated before the report, which may throw on a cancel.
  FReportDue = false;
  FLastProgressReport = Now;
  ReportProgress(file);
}

void PPovParser::DebugMessage(const char *text) {
  if (OnDebug)
    OnDebug(CurrentLine(), text, CurrentFile());
}

} // namespace RVL
