#include "highlighters/SynHighlighterPovNumExpression.h"

namespace RVL {

TSynPovNumExpressionSyn::TSynPovNumExpressionSyn(QObject *Owner) : TSynCustomHighlighter(Owner) {}

TSynPovNumExpressionSyn::~TSynPovNumExpressionSyn() {}

QString TSynPovNumExpressionSyn::GetLanguageName() const {
  return QStringLiteral("POV-Ray Numeric Expressions");
}

QString TSynPovNumExpressionSyn::DefaultFilter() const {
  return QStringLiteral("POV-Ray files(*.pov,*.inc)|*.pov;*.inc");
}

} // namespace RVL
