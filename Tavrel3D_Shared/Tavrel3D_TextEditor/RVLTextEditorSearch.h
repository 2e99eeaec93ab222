#pragma once

#include <QString>

class QsciScintilla;

namespace RVL {

// The editor's search options, a set of eight flags in one byte.
using TSynSearchOptions = unsigned char;
enum TSynSearchOption : unsigned char {
  ssoMatchCase = 1,
  ssoWholeWord = 2,
  ssoBackwards = 4,
  ssoEntireScope = 8,
  ssoSelectedOnly = 16,
  ssoReplace = 32,
  ssoReplaceAll = 64,
  ssoPrompt = 128
};

// Asked before each replacement when ssoPrompt is set: the occurrence is selected; answers
// mrYes, mrNo, mrAll (this one and the rest unasked) or mrCancel.
using TRVLReplacePrompt = int (*)(void *Context, const QString &Found);

// The one search of every text window, over the editor's document. Searches from the caret (or
// the start or end of the scope with ssoEntireScope) forwards or backwards, within the selection
// with ssoSelectedOnly, never wrapping around; matches letter case with ssoMatchCase and only
// whole words with ssoWholeWord. With RegularExpressions the text is a QRegularExpression
// pattern. A match is selected; with ssoReplace it is replaced, with ssoReplaceAll every match up
// to the end of the scope is. Returns the number of matches (0 when none), or -1 with Error set
// when the pattern is not valid.
int RVLSearchReplace(QsciScintilla &Editor, const QString &Search, const QString &Replace,
                     TSynSearchOptions Options, bool RegularExpressions, QString *Error = nullptr,
                     TRVLReplacePrompt Prompt = nullptr, void *PromptContext = nullptr);

} // namespace RVL
