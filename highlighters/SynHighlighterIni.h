/*
 * Pairs the INI scanner with eight attributes behind the base class's interface. For a line,
 * StyleLine turns the text into one token kind per byte, and KindAttribute gives the attribute
 * that paints such a kind. The accessors give out the same objects that the base class lists by
 * name, so a change through either is seen by both.
 */
#pragma once

#include "highlighters/RVLPovScanner.h"
#include "highlighters/SynEditHighlighter.h"

namespace RVL {

// The script editor's highlighter of INI files, language name "INI": comments, sections, keys,
// numbers, strings and the "=".
class TAVREL3D_HIGHLIGHTERS_API TSynIniSyn : public TSynCustomHighlighter {
  Q_OBJECT

public:
  explicit TSynIniSyn(QObject *Owner = nullptr);
  ~TSynIniSyn() override;

  QString GetLanguageName() const override;
  QString DefaultFilter() const override;
  TSynHighlighterAttributes *KindAttribute(int Kind) const override;
  QString SampleSource() const override;

  TSynHighlighterAttributes *CommentAttri() const { return FCommentAttri; }
  TSynHighlighterAttributes *TextAttri() const { return FTextAttri; }
  TSynHighlighterAttributes *SectionAttri() const { return FSectionAttri; }
  TSynHighlighterAttributes *KeyAttri() const { return FKeyAttri; }
  TSynHighlighterAttributes *NumberAttri() const { return FNumberAttri; }
  TSynHighlighterAttributes *SpaceAttri() const { return FSpaceAttri; }
  TSynHighlighterAttributes *StringAttri() const { return FStringAttri; }
  TSynHighlighterAttributes *SymbolAttri() const { return FSymbolAttri; }

  std::uint32_t StyleLine(const char *Line, std::size_t Length, std::uint32_t State,
                          unsigned char *Styles) override;

private:
  // Set once in the constructor and owned by the base class's list, so they are not deleted here.
  TSynHighlighterAttributes *FCommentAttri;
  TSynHighlighterAttributes *FTextAttri;
  TSynHighlighterAttributes *FSectionAttri;
  TSynHighlighterAttributes *FKeyAttri;
  TSynHighlighterAttributes *FNumberAttri;
  TSynHighlighterAttributes *FSpaceAttri;
  TSynHighlighterAttributes *FStringAttri;
  TSynHighlighterAttributes *FSymbolAttri;
  // Reused for each line; StyleLine seeds it with the line's start state.
  TRVLIniScanner FScanner;
};

} // namespace RVL
