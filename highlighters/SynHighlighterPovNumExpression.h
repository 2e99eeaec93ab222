#pragma once

#include "highlighters/SynHighlighterPov.h"

namespace RVL {

// The highlighter of numeric expressions, language name "POV-Ray Numeric Expressions": the
// POV-Ray scanner with the words an expression may name, keywords bold and comments italic.
class TAVREL3D_HIGHLIGHTERS_API TSynPovNumExpressionSyn : public TSynPovAttributesHighlighter {
  Q_OBJECT

public:
  explicit TSynPovNumExpressionSyn(QObject *Owner = nullptr);
  ~TSynPovNumExpressionSyn() override;

  QString GetLanguageName() const override;
  QString DefaultFilter() const override;
  // Comment, keyword, string and white space only.
  TSynHighlighterAttributes *GetDefaultAttribute(int Index) const override;

  std::uint32_t StyleLine(const char *Line, std::size_t Length, std::uint32_t State,
                          unsigned char *Styles) override;

private:
  TRVLPovNumExpressionScanner FScanner;
};

} // namespace RVL
