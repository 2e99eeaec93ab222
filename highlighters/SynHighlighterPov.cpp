#include "highlighters/SynHighlighterPov.h"

namespace RVL {

TSynPovSyn::TSynPovSyn(QObject *Owner) : TSynCustomHighlighter(Owner) {}

TSynPovSyn::~TSynPovSyn() {}

QString TSynPovSyn::GetLanguageName() const { return QStringLiteral("POV-Ray"); }

QString TSynPovSyn::DefaultFilter() const {
  return QStringLiteral("POV-Ray files(*.pov,*.inc)|*.pov;*.inc");
}

} // namespace RVL
