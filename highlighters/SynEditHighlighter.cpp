#include "highlighters/SynEditHighlighter.h"

namespace RVL {

TSynCustomHighlighter::TSynCustomHighlighter(QObject *Owner) : QsciLexerCustom(Owner) {}

TSynCustomHighlighter::~TSynCustomHighlighter() {}

const char *TSynCustomHighlighter::language() const {
  FLanguage = GetLanguageName().toUtf8();
  return FLanguage.constData();
}

QString TSynCustomHighlighter::description(int Style) const {
  return Style == 0 ? QStringLiteral("Default") : QString();
}

void TSynCustomHighlighter::styleText(int Start, int End) {
  if (End <= Start)
    return;
  startStyling(Start);
  setStyling(End - Start, 0);
}

} // namespace RVL
