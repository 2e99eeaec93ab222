/*
 * Gives the POV-Ray highlighters their shared attributes and defines the highlighter for whole
 * scripts. A subclass passes nine defaults to the shared constructor, which creates the attributes
 * and keeps pointers to them; KindAttribute maps the scanner's token kinds to those pointers.
 * TSynPovSyn adds the colours, the file filter, a sample text and the scanner that fills in the
 * styles.
 */
#include "highlighters/SynHighlighterPov.h"

namespace RVL {

// --- Attributes shared by the POV-Ray highlighters

TSynPovAttributesHighlighter::TSynPovAttributesHighlighter(QObject *Owner,
                                                           const TDefaults (&Defaults)[9])
    : TSynCustomHighlighter(Owner) {
  // The background is clNone for all nine, since TDefaults carries only a foreground and a style.
  const auto Make = [&](const char *Name, const TDefaults &Value) {
    return AddAttribute(
        std::make_unique<TSynHighlighterAttributes>(Name, Value.Foreground, clNone, Value.Style));
  };
  FCommentAttri = Make("Comment", Defaults[0]);
  FTextAttri = Make("Text", Defaults[1]);
  FInvalidAttri = Make("Illegal Char", Defaults[2]);
  FKeyAttri = Make("Reserved Word", Defaults[3]);
  FNumberAttri = Make("Number", Defaults[4]);
  FSpaceAttri = Make("Space", Defaults[5]);
  FStringAttri = Make("String", Defaults[6]);
  FScopeAttri = Make("Scope", Defaults[7]);
  FSymbolAttri = Make("Symbol", Defaults[8]);
}

TSynHighlighterAttributes *TSynPovAttributesHighlighter::KindAttribute(int Kind) const {
  switch (Kind) {
  case tkComment:
    return FCommentAttri;
  case tkText:
    return FTextAttri;
  case tkKey:
    return FKeyAttri;
  case tkNumber:
    return FNumberAttri;
  case tkSpace:
    return FSpaceAttri;
  case tkString:
    return FStringAttri;
  case tkSymbol:
    return FSymbolAttri;
  case tkScope:
    return FScopeAttri;
  case tkUnknown:
    return FInvalidAttri;
  default:
    return nullptr;
  }
}

std::string TSynPovAttributesHighlighter::GetIdentChars() {
  std::string Chars;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop. Going up in byte order yields digits, capitals, "_" and then small letters.
  for (int C = 0; C < 256; ++C)
    if (TRVLPovScanner::IsIdentChar(static_cast<unsigned char>(C)))
      Chars += static_cast<char>(C);
  return Chars;
}

// --- POV-Ray

namespace {
// Read by position, so the rows must keep the order in which the constructor takes them.
const TSynPovAttributesHighlighter::TDefaults PovDefaults[9] = {
    {0x008000, 0}, // comment: green
    {clNone, 0},   // text
    {clNone, 0},   // illegal char
    {0x800080, 0}, // reserved word: purple
    {0x808000, 0}, // number: teal
    {clWindow, 0}, // space
    {0x0000FF, 0}, // string: red
    {0xFF0000, 0}, // scope: blue
    {0x0000FF, 0}, // symbol: red
};
} // namespace

TSynPovSyn::TSynPovSyn(QObject *Owner) : TSynPovAttributesHighlighter(Owner, PovDefaults) {
  // Set here and not in the base constructors, where DefaultFilter is still pure virtual.
  SetFilter(DefaultFilter());
}

TSynPovSyn::~TSynPovSyn() {}

QString TSynPovSyn::GetLanguageName() const { return QStringLiteral("POV-Ray"); }

QString TSynPovSyn::DefaultFilter() const {
  return QStringLiteral("POV-Ray files(*.pov,*.inc)|*.pov;*.inc");
}

// These indices are neither token kinds nor stored positions: index 3 is the string attribute,
// though tkString is 6 and Attribute(3) is "Reserved Word".
TSynHighlighterAttributes *TSynPovSyn::GetDefaultAttribute(int Index) const {
  switch (Index) {
  case 0:
    return CommentAttri();
  case 1:
    return TextAttri();
  case 2:
    return KeyAttri();
  case 3:
    return StringAttri();
  case 4:
    return SpaceAttri();
  case 5:
    return SymbolAttri();
  default:
    return nullptr;
  }
}

QString TSynPovSyn::GetSampleSource() {
  // Decoded as Latin-1, so the last byte, 0xFC, becomes one character; read as UTF-8 it would be
  // malformed.
  return QString::fromLatin1("// Persistence Of Vision Ray Tracer Scene Description File\r\n"
                             "\r\n"
                             "#include \"colors.inc\"\r\n"
                             "\r\n"
                             "background{color White}\r\n"
                             "\r\n"
                             "camera {\r\n"
                             "  location    <0, 0, 0>\r\n"
                             "  look_at     <1, 0, 0>\r\n"
                             "  angle       40\r\n"
                             "}\r\n"
                             "\r\n"
                             "sphere{ x, 0.1 }\r\n"
                             "\r\n"
                             "\xFC");
}

std::uint32_t TSynPovSyn::StyleLine(const char *Line, std::size_t Length, std::uint32_t State,
                                    unsigned char *Styles) {
  return ScanLine(FScanner, Line, Length, State, Styles);
}

} // namespace RVL
