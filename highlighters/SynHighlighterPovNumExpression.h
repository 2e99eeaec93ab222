#pragma once

#include "highlighters/SynEditHighlighter.h"

namespace RVL {

// The script editor's highlighter of numeric expressions, language name "POV-Ray Numeric
// Expressions".
class TAVREL3D_HIGHLIGHTERS_API TSynPovNumExpressionSyn : public TSynCustomHighlighter {
  Q_OBJECT

public:
  explicit TSynPovNumExpressionSyn(QObject *Owner = nullptr);
  ~TSynPovNumExpressionSyn() override;

  QString GetLanguageName() const override;
  QString DefaultFilter() const override;
};

} // namespace RVL
