#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/SynHighlighterPov.h"
#include "highlighters/SynHighlighterPovNumExpression.h"

namespace RVL {

TRVLTextEditorHighlighters::TRVLTextEditorHighlighters() {}

TRVLTextEditorHighlighters::~TRVLTextEditorHighlighters() {
  for (TSynCustomHighlighter *Highlighter : FHighlighters)
    delete Highlighter;
  FHighlighters.clear();
}

// Debt: the members' attributes are not stored yet; they come with the highlighters' token
// rules and the text-editor options page.
void TRVLTextEditorHighlighters::Load(TRVLCustomRegistry &) {}

void TRVLTextEditorHighlighters::Save(TRVLCustomRegistry &) const {}

void TRVLTextEditorHighlighters::SetPovHighlighter(TSynPovSyn *rhs) {
  RVL_PRECONDITION(rhs != NULL);
  RVL_PRECONDITION(FPovHighlighter == NULL);
  // The check's text keeps its blanks.
  if (FHighlighters.count(rhs) != 0)
    FailPrecondition("FHighlighters.count( rhs ) == 0", __FILE__, __LINE__);
  FPovHighlighter = rhs;
  FHighlighters.insert(rhs);
}

void TRVLTextEditorHighlighters::SetPovNumHighlighter(TSynPovNumExpressionSyn *rhs) {
  RVL_PRECONDITION(rhs != NULL);
  RVL_PRECONDITION(FPovNumHighlighter == NULL);
  FPovNumHighlighter = rhs;
}

void TRVLTextEditorHighlighters::InsertHighlighter(TSynCustomHighlighter *AHighlighter) {
  RVL_PRECONDITION(AHighlighter != NULL);
  if (FHighlighters.count(AHighlighter) != 0)
    FailPrecondition("FHighlighters.count( AHighlighter ) == 0", __FILE__, __LINE__);
  FHighlighters.insert(AHighlighter);
}

void TRVLTextEditorHighlighters::GetHighlighters(std::vector<TSynCustomHighlighter *> &List) const {
  List.insert(List.end(), FHighlighters.begin(), FHighlighters.end());
}

TSynCustomHighlighter *
TRVLTextEditorHighlighters::SelectHighlighter(const std::string &Text) const {
  const QString Wanted = QString::fromStdString(Text);
  for (TSynCustomHighlighter *Highlighter : FHighlighters)
    if (Highlighter->Filter().contains(Wanted))
      return Highlighter;
  return nullptr;
}

void TRVLTextEditorHighlighters::Reset() {
  for (TSynCustomHighlighter *Highlighter : FHighlighters)
    Highlighter->SetFilter(Highlighter->DefaultFilter());
}

} // namespace RVL
