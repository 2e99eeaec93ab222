#include "highlighters/SynHighlighterIni.h"

namespace RVL {

TSynIniSyn::TSynIniSyn(QObject *Owner) : TSynCustomHighlighter(Owner) {}

TSynIniSyn::~TSynIniSyn() {}

QString TSynIniSyn::GetLanguageName() const { return QStringLiteral("INI"); }

QString TSynIniSyn::DefaultFilter() const { return QStringLiteral("INI Files (*.ini)|*.ini"); }

} // namespace RVL
