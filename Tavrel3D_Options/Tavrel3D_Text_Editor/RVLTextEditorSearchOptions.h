#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>
#include <vector>

namespace RVL {

// A history of the texts typed into a dialog: most recent first, at most 16 entries, compared
// with letter case. A repeated text moves to the top; the empty text is ignored.
void AddStringToList(std::vector<std::string> &AList, const std::string &text);
// The first entry, or the empty text.
std::string FirstEntry(const std::vector<std::string> &AList);

// What the find and the replace dialogs both keep: their six choices and the history of the
// searched texts, stored under the same value names.
class TRVLTextEditorSearchChoices : public TRVLCustomOptions {
public:
  explicit TRVLTextEditorSearchChoices(const std::string &name) : TRVLCustomOptions(name) {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  // The choices back to their defaults; the history stays.
  void Reset() override;

  bool MatchCase() const { return FMatchCase; }
  void SetMatchCase(bool value) { FMatchCase = value; }
  bool WholeWordsOnly() const { return FWholeWordsOnly; }
  void SetWholeWordsOnly(bool value) { FWholeWordsOnly = value; }
  bool Backwards() const { return FBackwards; }
  void SetBackwards(bool value) { FBackwards = value; }
  bool FromCursor() const { return FFromCursor; }
  void SetFromCursor(bool value) { FFromCursor = value; }
  bool RegularExpressions() const { return FRegularExpressions; }
  void SetRegularExpressions(bool value) { FRegularExpressions = value; }
  bool SelectedOnly() const { return FSelectedOnly; }
  void SetSelectedOnly(bool value) { FSelectedOnly = value; }

  void AddSearchString(const std::string &text) { AddStringToList(FSearchList, text); }
  std::string SearchString() const { return FirstEntry(FSearchList); }
  int SearchListCount() const { return static_cast<int>(FSearchList.size()); }
  void AssignSearchListTo(std::vector<std::string> &AStringList) const {
    AStringList = FSearchList;
  }
  void AssignSearchList(const std::vector<std::string> &AStringList) { FSearchList = AStringList; }

private:
  bool FMatchCase = false;
  bool FWholeWordsOnly = false;
  bool FBackwards = false;
  bool FFromCursor = true;
  bool FRegularExpressions = false;
  bool FSelectedOnly = false;
  std::vector<std::string> FSearchList;
};

// "Search options": the choices and the history of the script editor's find dialog.
class TRVLTextEditorSearchOptions : public TRVLTextEditorSearchChoices {
public:
  TRVLTextEditorSearchOptions();
};

// "Repace Options" (spelled so in stored settings): the replace dialog's choices and histories.
class TRVLTextEditorReplaceOptions : public TRVLTextEditorSearchChoices {
public:
  TRVLTextEditorReplaceOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool PromptOnReplace() const { return FPromptOnReplace; }
  void SetPromptOnReplace(bool value) { FPromptOnReplace = value; }

  void AddReplaceString(const std::string &text) { AddStringToList(FReplaceList, text); }
  std::string ReplaceString() const { return FirstEntry(FReplaceList); }
  int ReplaceListCount() const { return static_cast<int>(FReplaceList.size()); }
  void AssignReplaceListTo(std::vector<std::string> &AStringList) const {
    AStringList = FReplaceList;
  }
  void AssignReplaceList(const std::vector<std::string> &AStringList) {
    FReplaceList = AStringList;
  }

private:
  bool FPromptOnReplace = true;
  std::vector<std::string> FReplaceList;
};

// "Go to line number": the history of the go-to-line dialog, positive numbers as decimal text.
class TRVLTextEditorGoToLineOptions : public TRVLCustomOptions {
public:
  TRVLTextEditorGoToLineOptions();
  // A missing value leaves the history as it is.
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;

  // Numbers of 0 or less are ignored.
  void AddLine(int line);
  std::string Line() const { return FirstEntry(FLines); }
  int LineCount() const { return static_cast<int>(FLines.size()); }
  void AssignLinesTo(std::vector<std::string> &AStringList) const { AStringList = FLines; }
  void AssignLines(const std::vector<std::string> &AStringList) { FLines = AStringList; }

private:
  std::vector<std::string> FLines;
};

} // namespace RVL
