#pragma once

#include "highlighters/RVLPovScanner.h"
#include "highlighters/SynEditHighlighter.h"

namespace RVL {

// The attributes of the POV-Ray highlighters, one per token kind.
class TAVREL3D_HIGHLIGHTERS_API TSynPovAttributesHighlighter : public TSynCustomHighlighter {
  Q_OBJECT

public:
  TSynHighlighterAttributes *CommentAttri() const { return FCommentAttri; }
  TSynHighlighterAttributes *TextAttri() const { return FTextAttri; }
  TSynHighlighterAttributes *InvalidAttri() const { return FInvalidAttri; }
  TSynHighlighterAttributes *KeyAttri() const { return FKeyAttri; }
  TSynHighlighterAttributes *NumberAttri() const { return FNumberAttri; }
  TSynHighlighterAttributes *ScopeAttri() const { return FScopeAttri; }
  TSynHighlighterAttributes *SpaceAttri() const { return FSpaceAttri; }
  TSynHighlighterAttributes *StringAttri() const { return FStringAttri; }
  TSynHighlighterAttributes *SymbolAttri() const { return FSymbolAttri; }

  TSynHighlighterAttributes *KindAttribute(int Kind) const override;
  // The editor's standard attribute indices: 0 comment, 1 identifier, 2 keyword, 3 string,
  // 4 white space, 5 symbol.
  virtual TSynHighlighterAttributes *GetDefaultAttribute(int Index) const = 0;
  // "0".."9", "A".."Z", "_", "a".."z".
  static std::string GetIdentChars();

  // The foreground and style of each attribute, in the order comment, text, illegal char,
  // reserved word, number, space, string, scope, symbol; no background.
  struct TDefaults {
    std::uint32_t Foreground;
    int Style;
  };

protected:
  TSynPovAttributesHighlighter(QObject *Owner, const TDefaults (&Defaults)[9]);

private:
  TSynHighlighterAttributes *FCommentAttri;
  TSynHighlighterAttributes *FTextAttri;
  TSynHighlighterAttributes *FInvalidAttri;
  TSynHighlighterAttributes *FKeyAttri;
  TSynHighlighterAttributes *FNumberAttri;
  TSynHighlighterAttributes *FSpaceAttri;
  TSynHighlighterAttributes *FStringAttri;
  TSynHighlighterAttributes *FScopeAttri;
  TSynHighlighterAttributes *FSymbolAttri;
};

// The script editor's highlighter of POV-Ray script, language name "POV-Ray".
class TAVREL3D_HIGHLIGHTERS_API TSynPovSyn : public TSynPovAttributesHighlighter {
  Q_OBJECT

public:
  explicit TSynPovSyn(QObject *Owner = nullptr);
  ~TSynPovSyn() override;

  QString GetLanguageName() const override;
  QString DefaultFilter() const override;
  TSynHighlighterAttributes *GetDefaultAttribute(int Index) const override;
  static QString GetSampleSource();
  QString SampleSource() const override { return GetSampleSource(); }

  std::uint32_t StyleLine(const char *Line, std::size_t Length, std::uint32_t State,
                          unsigned char *Styles) override;

private:
  TRVLPovScanner FScanner;
};

} // namespace RVL
