/*
 * Finds text in the editor and, if asked, replaces it. RVLSearchReplace takes a copy of the
 * document, works out the scope and the starting point, and calls FindSearchMatch for one match at
 * a time. Matches are indexes into that copy and are converted to byte positions to select them in
 * the editor. Each replacement is made in both the editor and the copy, which must stay equal for
 * later positions to be right.
 */
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearch.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <Qsci/qsciscintilla.h>

#include <QRegularExpression>

#include <algorithm>

namespace RVL {

namespace {

bool IsSearchWordChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_'); }

// Character index of a byte position of the document, and back.
int SearchCharIndex(const QByteArray &Bytes, long Position) {
  // Scintilla counts bytes, here of UTF-8, and QString counts UTF-16 units: in "aé" byte position
  // 3 is index 2.
  return QString::fromUtf8(Bytes.constData(), static_cast<int>(Position)).size();
}

long SearchBytePosition(const QString &Text, int Index) { return Text.left(Index).toUtf8().size(); }

// A Start of -1 means that nothing was found.
struct TSearchMatch {
  int Start = -1;
  int Length = 0;
};

// The next match starting at or after From (before From when backwards) that lies within
// [Low, High].
TSearchMatch FindSearchMatch(const QString &Text, const QString &Search,
                             const QRegularExpression *Pattern, TSynSearchOptions Options, int From,
                             int Low, int High) {
  const bool Backwards = (Options & ssoBackwards) != 0;
  const Qt::CaseSensitivity Case =
      (Options & ssoMatchCase) != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
  int Position = From;
  // Going backwards, Position must stay above Low: at 0 the search would get -1, which Qt takes as
  // the last character, and would start again from the end.
  while (Backwards ? Position > Low : Position <= High) {
    TSearchMatch Match;
    QRegularExpressionMatch Found;
    if (Backwards)
      Match.Start =
          static_cast<int>(Pattern != nullptr ? Text.lastIndexOf(*Pattern, Position - 1, &Found)
                                              : Text.lastIndexOf(Search, Position - 1, Case));
    else if (Pattern != nullptr) {
      Found = Pattern->match(Text, Position);
      Match.Start = Found.hasMatch() ? static_cast<int>(Found.capturedStart()) : -1;
    } else
      Match.Start = static_cast<int>(Text.indexOf(Search, Position, Case));
    Match.Length = static_cast<int>(Pattern != nullptr ? Found.capturedLength() : Search.size());
    if (Match.Start < Low || Match.Start + Match.Length > High)
      return TSearchMatch();
    // The ends of the text count as word boundaries. Searching "cat" in "concat cat" refuses index
    // 3, after an "n", and goes on from 4 to accept index 7.
    const bool Whole = (Options & ssoWholeWord) == 0 ||
                       ((Match.Start == 0 || !IsSearchWordChar(Text[Match.Start - 1])) &&
                        (Match.Start + Match.Length >= Text.size() ||
                         !IsSearchWordChar(Text[Match.Start + Match.Length])));
    if (Whole)
      return Match;
    Position = Backwards ? Match.Start : Match.Start + 1;
  }
  return TSearchMatch();
}

} // namespace

int RVLSearchReplace(QsciScintilla &Editor, const QString &Search, const QString &Replace,
                     TSynSearchOptions Options, bool RegularExpressions, QString *Error,
                     TRVLReplacePrompt Prompt, void *PromptContext) {
  if (Search.isEmpty())
    return 0;
  QRegularExpression Pattern;
  if (RegularExpressions) {
    Pattern.setPattern(Search);
    // The pattern carries its own case rule, since FindSearchMatch applies the flag only to plain
    // text.
    if ((Options & ssoMatchCase) == 0)
      Pattern.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    if (!Pattern.isValid()) {
      if (Error != nullptr)
        *Error = Pattern.errorString();
      return -1;
    }
  }
  const bool Backwards = (Options & ssoBackwards) != 0;
  const bool ReplaceAll = (Options & ssoReplaceAll) != 0;
  const bool Replacing = ReplaceAll || (Options & ssoReplace) != 0;
  // Without a callback ssoPrompt has no effect and replacements are made unasked.
  bool Asking = Replacing && (Options & ssoPrompt) != 0 && Prompt != nullptr;

  QByteArray Bytes = Editor.text().toUtf8();
  QString Text = QString::fromUtf8(Bytes);
  const long SelStart = Editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long SelEnd = Editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  int Low = 0;
  int High = static_cast<int>(Text.size());
  // With nothing selected, the scope stays the whole document.
  if ((Options & ssoSelectedOnly) != 0 && SelStart != SelEnd) {
    Low = SearchCharIndex(Bytes, SelStart);
    High = SearchCharIndex(Bytes, SelEnd);
  }
  int From;
  // Without a scope flag the search starts at the far side of the selection, so repeating it moves
  // on: with the first "ab" of "ab ab" selected, it starts at 2 and finds 3.
  if ((Options & ssoEntireScope) != 0 || (Options & ssoSelectedOnly) != 0)
    From = Backwards ? High : Low;
  else
    From = SearchCharIndex(Bytes, Backwards ? SelStart : SelEnd);
  From = std::max(Low, std::min(From, High));

  int Count = 0;
  for (;;) {
    const TSearchMatch Match = FindSearchMatch(
        Text, Search, RegularExpressions ? &Pattern : nullptr, Options, From, Low, High);
    if (Match.Start < 0)
      break;
    ++Count;
    const long Start = SearchBytePosition(Text, Match.Start);
    const long End = SearchBytePosition(Text, Match.Start + Match.Length);
    // The prompt must leave this selection alone, as replaceSelectedText below acts on it.
    Editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(Start), End);
    if (!Replacing)
      break;
    if (Asking) {
      const int Answer = Prompt(PromptContext, Text.mid(Match.Start, Match.Length));
      if (Answer == mrCancel) {
        --Count;
        break;
      }
      if (Answer == mrNo) {
        --Count;
        // A refused match is not counted. Going forwards, an empty match still advances by one, or
        // it would be found again forever.
        From = Backwards ? Match.Start : Match.Start + std::max(1, Match.Length);
        if (!ReplaceAll)
          break;
        continue;
      }
      if (Answer == mrAll)
        Asking = false;
    }
    QString With = Replace;
    // The match is repeated to get its groups, anchored so that it cannot slide to a later place,
    // and before the copy is changed.
    if (RegularExpressions) {
      // Back references in the replacement: \1 .. \9.
      const QRegularExpressionMatch Found =
          Pattern.match(Text, Match.Start, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
      // Counts down so that, with twelve groups, \12 is not taken for \1 followed by a 2.
      for (int Group = Pattern.captureCount(); Group >= 1; --Group)
        With.replace(QStringLiteral("\\%1").arg(Group), Found.captured(Group));
    }
    Editor.replaceSelectedText(With);
    Text.replace(Match.Start, Match.Length, With);
    // The scope's end moves with the text: "cat" replaced by "tiger" adds 2.
    High += static_cast<int>(With.size()) - Match.Length;
    if (!ReplaceAll)
      break;
    // Going forwards, skips the inserted text, so replacing "a" at 4 with "aa" continues at 6 and
    // does not match its own result. After an empty match one more character is passed.
    From = Backwards ? Match.Start
                     : Match.Start + static_cast<int>(With.size()) + (Match.Length == 0 ? 1 : 0);
    if (From > High)
      break;
  }
  return Count;
}

} // namespace RVL
