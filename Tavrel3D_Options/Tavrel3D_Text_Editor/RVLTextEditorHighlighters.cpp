/*
 * Keeps the syntax highlighters in one list that owns them, and runs loading, saving, resetting
 * and lookup by file extension over that list. The POV-Ray highlighter is held both in the list
 * and under its own pointer, while the numeric-expression one is only pointed to and takes no part
 * in those loops. Load and Save share a helper that builds one registry path per member and
 * afterwards reopens the key it found. UpdatePovNumHighlighter copies attributes once, so it must
 * be called again after the POV-Ray ones change.
 */
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/SynHighlighterPov.h"
#include "highlighters/SynHighlighterPovNumExpression.h"

#include <algorithm>

namespace RVL {

TRVLTextEditorHighlighters::TRVLTextEditorHighlighters() {}

TRVLTextEditorHighlighters::~TRVLTextEditorHighlighters() {
  // FPovHighlighter is in this list too, so it is freed here and must not get a delete of its own.
  for (TSynCustomHighlighter *Highlighter : FHighlighters)
    delete Highlighter;
  FHighlighters.clear();
}

namespace {

bool IsHighlighterMember(const std::vector<TSynCustomHighlighter *> &Members,
                         TSynCustomHighlighter *Item) {
  return std::find(Members.begin(), Members.end(), Item) != Members.end();
}

// Runs Action on each member's path below the root, then leaves the registry on the key that was
// open before (or on none).
template <class TAction>
void ForEachMemberKey(const std::vector<TSynCustomHighlighter *> &Members,
                      TRVLCustomRegistry &Registry, TAction Action) {
  const bool WasOpen = Registry.IsKeyOpen();
  // Read before CloseKey, while the key it describes is still open.
  const std::string Path = Registry.CurrentPath();
  Registry.CloseKey();
  for (TSynCustomHighlighter *Highlighter : Members) {
    const std::string Language = Highlighter->GetLanguageName().toStdString();
    // With "Editor" open and a language named "POV" the key is "Editor\POV"; with an empty path it
    // is just "POV".
    Action(*Highlighter, Path.empty() ? Language : Path + "\\" + Language);
  }
  Registry.CloseKey();
  if (WasOpen)
    Registry.OpenKey("\\" + Path);
}

} // namespace

void TRVLTextEditorHighlighters::Load(TRVLCustomRegistry &Registry) {
  ForEachMemberKey(FHighlighters, Registry,
                   [&](TSynCustomHighlighter &Highlighter, const std::string &Key) {
                     Highlighter.LoadFromRegistry(Registry, Key);
                   });
}

void TRVLTextEditorHighlighters::Save(TRVLCustomRegistry &Registry) const {
  ForEachMemberKey(FHighlighters, Registry,
                   [&](TSynCustomHighlighter &Highlighter, const std::string &Key) {
                     Highlighter.SaveToRegistry(Registry, Key);
                   });
}

void TRVLTextEditorHighlighters::SetPovHighlighter(TSynPovSyn *rhs) {
  RVL_PRECONDITION(rhs != NULL);
  // Can be set once: a second call fails this check, even with the same object.
  RVL_PRECONDITION(FPovHighlighter == NULL);
  // The check's text keeps its blanks.
  if (IsHighlighterMember(FHighlighters, rhs))
    FailPrecondition("FHighlighters.count( rhs ) == 0", __FILE__, __LINE__);
  FPovHighlighter = rhs;
  // Being in the list makes Load, Save, Reset and SelectHighlighter treat it like the other
  // members.
  FHighlighters.push_back(rhs);
}

void TRVLTextEditorHighlighters::SetPovNumHighlighter(TSynPovNumExpressionSyn *rhs) {
  RVL_PRECONDITION(rhs != NULL);
  RVL_PRECONDITION(FPovNumHighlighter == NULL);
  FPovNumHighlighter = rhs;
}

void TRVLTextEditorHighlighters::InsertHighlighter(TSynCustomHighlighter *AHighlighter) {
  RVL_PRECONDITION(AHighlighter != NULL);
  // A highlighter listed twice would be deleted twice by the destructor.
  if (IsHighlighterMember(FHighlighters, AHighlighter))
    FailPrecondition("FHighlighters.count( AHighlighter ) == 0", __FILE__, __LINE__);
  FHighlighters.push_back(AHighlighter);
}

void TRVLTextEditorHighlighters::GetHighlighters(std::vector<TSynCustomHighlighter *> &List) const {
  List.insert(List.end(), FHighlighters.begin(), FHighlighters.end());
}

TSynCustomHighlighter *
TRVLTextEditorHighlighters::SelectHighlighter(const std::string &Text) const {
  // QString finds an empty text in any string, so without this test the first member would be
  // returned.
  if (Text.empty())
    return nullptr;
  const QString Wanted = QString::fromStdString(Text);
  // A case-sensitive substring test on the whole filter: ".inc" is found in "*.pov;*.inc", ".INC"
  // is not. Insertion order decides between several matches.
  for (TSynCustomHighlighter *Highlighter : FHighlighters)
    if (Highlighter->Filter().contains(Wanted, Qt::CaseSensitive))
      return Highlighter;
  return nullptr;
}

// The numeric-expression highlighter keeps its old attributes until UpdatePovNumHighlighter is
// called.
void TRVLTextEditorHighlighters::Reset() {
  for (TSynCustomHighlighter *Highlighter : FHighlighters) {
    Highlighter->SetFilter(Highlighter->DefaultFilter());
    for (int Index = 0; Index < Highlighter->AttrCount(); ++Index) {
      TSynHighlighterAttributes *Attribute = Highlighter->Attribute(Index);
      Attribute->SetBackground(Attribute->DefaultBackground());
      Attribute->SetForeground(Attribute->DefaultForeground());
      Attribute->SetStyle(Attribute->DefaultStyle());
    }
  }
}

void TRVLTextEditorHighlighters::UpdatePovNumHighlighter() {
  if (FPovHighlighter == nullptr || FPovNumHighlighter == nullptr)
    return;
  // Both are seen through their common base, so the attributes pair up by role.
  const TSynPovAttributesHighlighter &From = *FPovHighlighter;
  TSynPovAttributesHighlighter &To = *FPovNumHighlighter;
  To.CommentAttri()->Assign(*From.CommentAttri());
  To.TextAttri()->Assign(*From.TextAttri());
  To.InvalidAttri()->Assign(*From.InvalidAttri());
  To.KeyAttri()->Assign(*From.KeyAttri());
  To.NumberAttri()->Assign(*From.NumberAttri());
  To.ScopeAttri()->Assign(*From.ScopeAttri());
  To.SpaceAttri()->Assign(*From.SpaceAttri());
  To.StringAttri()->Assign(*From.StringAttri());
  To.SymbolAttri()->Assign(*From.SymbolAttri());
}

} // namespace RVL
