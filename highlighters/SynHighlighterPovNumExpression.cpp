/*
 * Highlights numeric expressions with the shared POV-Ray attributes, but with its own defaults and
 * scanner. The constructor passes the defaults down and then sets the filter; StyleLine sends each
 * line through the expression scanner, and the inherited KindAttribute finds the attribute for
 * each kind.
 */
#include "highlighters/SynHighlighterPovNumExpression.h"

namespace RVL {

namespace {
// No row but the space names a colour, so text keeps the editor's own until other values are
// assigned.
const TSynPovAttributesHighlighter::TDefaults PovNumDefaults[9] = {
    {clNone, fsItalic}, // comment
    {clNone, 0},        // text
    {clNone, 0},        // illegal char
    {clNone, fsBold},   // reserved word
    {clNone, 0},        // number
    {clWindow, 0},      // space
    {clNone, 0},        // string
    {clNone, 0},        // scope
    {clNone, 0},        // symbol
};
} // namespace

TSynPovNumExpressionSyn::TSynPovNumExpressionSyn(QObject *Owner)
    : TSynPovAttributesHighlighter(Owner, PovNumDefaults) {
  SetFilter(DefaultFilter());
}

TSynPovNumExpressionSyn::~TSynPovNumExpressionSyn() {}

QString TSynPovNumExpressionSyn::GetLanguageName() const {
  return QStringLiteral("POV-Ray Numeric Expressions");
}

QString TSynPovNumExpressionSyn::DefaultFilter() const {
  // The same text as TSynPovSyn's filter, so a filter alone cannot tell the two highlighters
  // apart.
  return QStringLiteral("POV-Ray files(*.pov,*.inc)|*.pov;*.inc");
}

TSynHighlighterAttributes *TSynPovNumExpressionSyn::GetDefaultAttribute(int Index) const {
  switch (Index) {
  case 0:
    return CommentAttri();
  case 2:
    return KeyAttri();
  case 3:
    return StringAttri();
  case 4:
    return SpaceAttri();
  default:
    return nullptr;
  }
}

std::uint32_t TSynPovNumExpressionSyn::StyleLine(const char *Line, std::size_t Length,
                                                 std::uint32_t State, unsigned char *Styles) {
  return ScanLine(FScanner, Line, Length, State, Styles);
}

} // namespace RVL
