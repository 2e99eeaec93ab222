#pragma once

#include "highlighters/RVLHighlightersExport.h"

#include <string>
#include <vector>

namespace RVL {

class TRVLCustomRegistry;
class TSynCustomHighlighter;
class TSynPovNumExpressionSyn;
class TSynPovSyn;

// The program's one collection of script-editor highlighters, owned by the main window for the
// whole run and streamed by the options tree's "Syntax highlighting" set, which knows only this
// interface (so the options stay free of Qt). It owns its members (the POV-Ray highlighter among
// them); the numeric-expression highlighter is held beside them and not freed here. Not
// copyable.
class TAVREL3D_HIGHLIGHTERS_API TRVLTextEditorHighlighters {
public:
  TRVLTextEditorHighlighters();
  TRVLTextEditorHighlighters(const TRVLTextEditorHighlighters &) = delete;
  TRVLTextEditorHighlighters &operator=(const TRVLTextEditorHighlighters &) = delete;
  virtual ~TRVLTextEditorHighlighters();

  // Reading and writing the members' filters and attributes: each member under the open key's
  // path, a backslash and its language name, each attribute in a subkey of its name ("Background",
  // "Foreground", "Style"). The registry is left on the key that was open (or on none). Loading
  // creates nothing, and a value that is missing, of another type or out of range changes nothing.
  virtual void Load(TRVLCustomRegistry &Registry);
  virtual void Save(TRVLCustomRegistry &Registry) const;

  // Takes ownership. Preconditions "rhs != NULL", "FPovHighlighter == NULL",
  // "FHighlighters.count( rhs ) == 0".
  void SetPovHighlighter(TSynPovSyn *rhs);
  TSynPovSyn *PovHighlighter() const { return FPovHighlighter; }
  // Not owned. Preconditions "rhs != NULL", "FPovNumHighlighter == NULL".
  void SetPovNumHighlighter(TSynPovNumExpressionSyn *rhs);
  TSynPovNumExpressionSyn *PovNumHighlighter() const { return FPovNumHighlighter; }
  // Takes ownership. Preconditions "AHighlighter != NULL",
  // "FHighlighters.count( AHighlighter ) == 0".
  void InsertHighlighter(TSynCustomHighlighter *AHighlighter);

  int Count() const { return static_cast<int>(FHighlighters.size()); }
  // Appends the members, in the set's order, without clearing the list.
  void GetHighlighters(std::vector<TSynCustomHighlighter *> &List) const;
  // The first member whose current file filter contains the text (an extension with its
  // point, ".pov"), or null.
  TSynCustomHighlighter *SelectHighlighter(const std::string &Text) const;
  // Every member's file filter and attributes back to their defaults.
  virtual void Reset();
  // Gives the numeric-expression highlighter the POV-Ray highlighter's attributes; nothing
  // unless both are set.
  void UpdatePovNumHighlighter();

private:
  // In insertion order.
  std::vector<TSynCustomHighlighter *> FHighlighters;
  TSynPovSyn *FPovHighlighter = nullptr;
  TSynPovNumExpressionSyn *FPovNumHighlighter = nullptr;
};

} // namespace RVL
