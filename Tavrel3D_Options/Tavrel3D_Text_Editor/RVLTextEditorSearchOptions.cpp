/*
 * Keeps the choices and typed-text histories of the find, replace and go-to-line dialogs and moves
 * them to and from a settings registry. The replace options extend the shared search choices by
 * calling the base Load, Save and Reset around their own values. Histories are stored as one comma
 * text each, and new entries go through AddStringToList, which keeps the newest first.
 */
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLCommaText.h"

#include <algorithm>

namespace RVL {

void AddStringToList(std::vector<std::string> &AList, const std::string &text) {
  if (text.empty())
    return;
  const auto found = std::find(AList.begin(), AList.end(), text);
  // Taking the old copy out first means a repeat in a full list pushes nothing out: 16 entries
  // become 15, then 16 again.
  if (found != AList.end())
    AList.erase(found);
  AList.insert(AList.begin(), text);
  // The limit is applied only here, so a longer list that was loaded or assigned keeps its length
  // until the next addition.
  if (AList.size() > 16)
    AList.resize(16);
}

std::string FirstEntry(const std::vector<std::string> &AList) {
  return AList.empty() ? std::string() : AList.front();
}

// --- Search and replace

void TRVLTextEditorSearchChoices::Load(TRVLCustomRegistry &registry) {
  // The defaults given here must agree with Reset and the field initialisers.
  FMatchCase = registry.ReadBool("Case sensitive", false);
  FBackwards = registry.ReadBool("Backward", false);
  FWholeWordsOnly = registry.ReadBool("Whole words", false);
  FFromCursor = registry.ReadBool("From cursor", true);
  FRegularExpressions = registry.ReadBool("Regular expressions", false);
  FSelectedOnly = registry.ReadBool("Selected only", false);
  // A missing value is read as the empty text, so the history held before is replaced, not kept.
  FSearchList = ParseCommaText(registry.ReadString("Search list", ""));
}

void TRVLTextEditorSearchChoices::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Case sensitive", FMatchCase);
  registry.WriteBool("Backward", FBackwards);
  registry.WriteBool("Whole words", FWholeWordsOnly);
  registry.WriteBool("From cursor", FFromCursor);
  registry.WriteBool("Regular expressions", FRegularExpressions);
  registry.WriteBool("Selected only", FSelectedOnly);
  registry.WriteString("Search list", CommaText(FSearchList));
}

void TRVLTextEditorSearchChoices::Reset() {
  FMatchCase = false;
  FWholeWordsOnly = false;
  FBackwards = false;
  FFromCursor = true;
  FRegularExpressions = false;
  FSelectedOnly = false;
  TRVLCustomOptions::Reset();
}

TRVLTextEditorSearchOptions::TRVLTextEditorSearchOptions()
    : TRVLTextEditorSearchChoices("Search options") {}

TRVLTextEditorReplaceOptions::TRVLTextEditorReplaceOptions()
    : TRVLTextEditorSearchChoices("Repace Options") {}

void TRVLTextEditorReplaceOptions::Load(TRVLCustomRegistry &registry) {
  TRVLTextEditorSearchChoices::Load(registry);
  FPromptOnReplace = registry.ReadBool("Prompt on replace", true);
  FReplaceList = ParseCommaText(registry.ReadString("Replace list", ""));
}

void TRVLTextEditorReplaceOptions::Save(TRVLCustomRegistry &registry) const {
  TRVLTextEditorSearchChoices::Save(registry);
  registry.WriteBool("Prompt on replace", FPromptOnReplace);
  registry.WriteString("Replace list", CommaText(FReplaceList));
}

void TRVLTextEditorReplaceOptions::Reset() {
  FPromptOnReplace = true;
  TRVLTextEditorSearchChoices::Reset();
}

// --- Go to line

TRVLTextEditorGoToLineOptions::TRVLTextEditorGoToLineOptions()
    : TRVLCustomOptions("Go to line number") {}

void TRVLTextEditorGoToLineOptions::AddLine(int line) {
  // Decimal text from to_string has one form per number, so entering 42 twice moves "42" to the
  // top.
  if (line > 0)
    AddStringToList(FLines, std::to_string(line));
}

void TRVLTextEditorGoToLineOptions::Load(TRVLCustomRegistry &registry) {
  // The current list serves as the default.
  FLines = ParseCommaText(registry.ReadString("Lines list", CommaText(FLines)));
}

void TRVLTextEditorGoToLineOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("Lines list", CommaText(FLines));
}

} // namespace RVL
