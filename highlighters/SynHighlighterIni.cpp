/*
 * Sets up the eight attributes of INI text and styles lines with the INI scanner. The constructor
 * hands each attribute to the base class and keeps a plain pointer to it; KindAttribute later
 * picks among these pointers by token kind. StyleLine writes those same kinds as style bytes, so
 * the two must agree on the numbering.
 */
#include "highlighters/SynHighlighterIni.h"

namespace RVL {

TSynIniSyn::TSynIniSyn(QObject *Owner) : TSynCustomHighlighter(Owner) {
  const auto Make = [&](const char *Name, std::uint32_t Foreground, int Style) {
    return AddAttribute(
        std::make_unique<TSynHighlighterAttributes>(Name, Foreground, clNone, Style));
  };
  // Colour numbers have red in the low byte: 0x0000FF is red, 0x800000 dark blue, 0x808000 teal.
  FCommentAttri = Make("Comment", 0x808080, fsItalic);
  FTextAttri = Make("Text", clNone, 0);
  FSectionAttri = Make("Section", 0x800000, fsBold);
  FKeyAttri = Make("Key", 0x800080, 0);
  FNumberAttri = Make("Number", 0x808000, 0);
  FSpaceAttri = Make("Space", clWindow, 0);
  FStringAttri = Make("String", 0x0000FF, 0);
  FSymbolAttri = Make("Symbol", 0x0000FF, 0);
  SetFilter(DefaultFilter());
}

TSynIniSyn::~TSynIniSyn() {}

QString TSynIniSyn::GetLanguageName() const { return QStringLiteral("INI"); }

QString TSynIniSyn::DefaultFilter() const { return QStringLiteral("INI Files (*.ini)|*.ini"); }

TSynHighlighterAttributes *TSynIniSyn::KindAttribute(int Kind) const {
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
  // The scanner reports a section's name with the scope kind: in "[Render]" the brackets are
  // symbols and the name is a scope.
  case tkScope:
    return FSectionAttri;
  default:
    return nullptr;
  }
}

std::uint32_t TSynIniSyn::StyleLine(const char *Line, std::size_t Length, std::uint32_t State,
                                    unsigned char *Styles) {
  return ScanLine(FScanner, Line, Length, State, Styles);
}

QString TSynIniSyn::SampleSource() const {
  return QStringLiteral("; Render settings\n"
                        "[Quick]\n"
                        "Width=320\n"
                        "Height=240\n"
                        "Output_File_Name=\"quick.png\"\n");
}

} // namespace RVL
