#pragma once

namespace RVL {

class TRVLCustomRegistry;

// The script editor's highlighters, gathered by the program at start. The options tree only
// streams and resets them; the program's class behind this interface knows the lexers. Load and
// Save work below the registry's open key, one sub-key per highlighter.
class TRVLTextEditorHighlighters {
public:
  TRVLTextEditorHighlighters() = default;
  TRVLTextEditorHighlighters(const TRVLTextEditorHighlighters &) = delete;
  TRVLTextEditorHighlighters &operator=(const TRVLTextEditorHighlighters &) = delete;
  virtual ~TRVLTextEditorHighlighters();

  virtual void Load(TRVLCustomRegistry &registry) = 0;
  virtual void Save(TRVLCustomRegistry &registry) const = 0;
  // Every filter and every attribute back to its default.
  virtual void Reset() = 0;
};

} // namespace RVL
