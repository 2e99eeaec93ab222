#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

namespace RVL {

class TRVLTextEditorHighlighters;

// "Syntax highlighting": streams and resets the editor's highlighters, which the program installs
// once before the tree is read. Without them the set does nothing.
class TRVLTextEditorSyntaxHighlightingOptions : public TRVLCustomOptions {
public:
  TRVLTextEditorSyntaxHighlightingOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  TRVLTextEditorHighlighters *Highlighters() const { return FHighlighters; }
  // Not owned. Preconditions "FHighlighters == NULL" and "rhs != NULL".
  void SetHighlighters(TRVLTextEditorHighlighters *rhs);

private:
  TRVLTextEditorHighlighters *FHighlighters = nullptr;
};

} // namespace RVL
