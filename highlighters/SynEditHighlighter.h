#pragma once

#include "highlighters/RVLHighlightersExport.h"

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

class TSynCustomHighlighter;

// Colour numbers as the settings store them: red, green and blue in the three low bytes (red
// lowest); a top byte of 255 names a system colour by the index in the low byte.
constexpr std::uint32_t clNone = 0x1FFFFFFF;    // the editor's own colour
constexpr std::uint32_t clDefault = 0x20000000; // the options page's "default": the same
constexpr std::uint32_t clWindow = 0xFF000005;  // the system's window background

// Font style bits of an attribute.
enum TSynFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// One way of painting a token kind: background, foreground and font style, with the values the
// highlighter's constructor gave as its defaults. A change tells the highlighter, which repaints
// every editor using it.
class TAVREL3D_HIGHLIGHTERS_API TSynHighlighterAttributes {
public:
  TSynHighlighterAttributes(const std::string &Name, std::uint32_t Foreground,
                            std::uint32_t Background, int Style);

  const std::string &Name() const { return FName; }
  std::uint32_t Background() const { return FBackground; }
  std::uint32_t Foreground() const { return FForeground; }
  int Style() const { return FStyle; }
  void SetName(const std::string &Value) { FName = Value; }
  void SetBackground(std::uint32_t Value);
  void SetForeground(std::uint32_t Value);
  void SetStyle(int Value);
  // Background, foreground and style at once, one notification when any differs.
  void Assign(const TSynHighlighterAttributes &Source);

  std::uint32_t DefaultBackground() const { return FDefaultBackground; }
  std::uint32_t DefaultForeground() const { return FDefaultForeground; }
  int DefaultStyle() const { return FDefaultStyle; }
  // Records the current values as the defaults.
  void InternalSaveDefaultValues();

  // Whether a number is a colour the store may hold: plain, a system colour, none or default.
  static bool IsColourNumber(std::uint32_t Value);
  // The colour a number names, or an invalid colour for none and default.
  static QColor ToColour(std::uint32_t Value);

private:
  friend class TSynCustomHighlighter;
  void Changed();

  std::string FName;
  std::uint32_t FForeground;
  std::uint32_t FBackground;
  int FStyle;
  std::uint32_t FDefaultForeground;
  std::uint32_t FDefaultBackground;
  int FDefaultStyle;
  TSynCustomHighlighter *FOwner = nullptr;
};

// The base of the script editor's highlighters: a QScintilla lexer that scans each line with the
// state reached at the end of the line before (kept as the editor's line state), paints token
// kind N with style N, holds its attributes (sorted by name, as they are stored) and the file
// filter that chooses it for a file ("description|patterns", as the open dialogs write filters).
class TAVREL3D_HIGHLIGHTERS_API TSynCustomHighlighter : public QsciLexerCustom {
  Q_OBJECT

public:
  explicit TSynCustomHighlighter(QObject *Owner = nullptr);
  ~TSynCustomHighlighter() override;

  virtual QString GetLanguageName() const = 0;
  virtual QString DefaultFilter() const = 0;
  // A short text of the language that shows every element, for the options page's preview.
  virtual QString SampleSource() const { return QString(); }
  QString Filter() const { return FFilter; }
  void SetFilter(const QString &Value) { FFilter = Value; }

  // The attributes in stored order (by name).
  int AttrCount() const { return static_cast<int>(FAttributes.size()); }
  TSynHighlighterAttributes *Attribute(int Index) const { return FAttributes[Index].get(); }
  TSynHighlighterAttributes *AttributeByName(const std::string &Name) const;
  // The attribute that paints a token kind, or null.
  virtual TSynHighlighterAttributes *KindAttribute(int Kind) const = 0;

  // Reads and writes the filter and the attributes under the key at Path (from the store's root);
  // see TRVLTextEditorHighlighters.
  void SaveToRegistry(class TRVLCustomRegistry &Registry, const std::string &Path) const;
  void LoadFromRegistry(class TRVLCustomRegistry &Registry, const std::string &Path);

  // Styles one line of Length bytes (no line break) that starts in State: a style per byte into
  // Styles; returns the state at its end.
  virtual std::uint32_t StyleLine(const char *Line, std::size_t Length, std::uint32_t State,
                                  unsigned char *Styles) = 0;

  const char *language() const override;
  QString description(int Style) const override;
  QColor color(int Style) const override;
  QColor paper(int Style) const override;
  QFont font(int Style) const override;
  // Restyles from the line of Start on, seeded with the state stored for the line before; goes on
  // past End while a line's end state differs from the one stored for it before.
  void styleText(int Start, int End) override;

  // Called by the attributes: repaints the style of the changed attribute in every editor.
  void AttributeChanged(TSynHighlighterAttributes *Attribute);

protected:
  // Takes ownership; the list stays sorted by name.
  TSynHighlighterAttributes *AddAttribute(std::unique_ptr<TSynHighlighterAttributes> Attribute);

  // Styles every token of the line with its kind, through any scanner of the line contract.
  template <class TScanner>
  static std::uint32_t ScanLine(TScanner &Scanner, const char *Line, std::size_t Length,
                                std::uint32_t State, unsigned char *Styles) {
    Scanner.SetRange(State);
    Scanner.SetLine(Line, Length);
    std::size_t Styled = 0;
    while (!Scanner.GetEol()) {
      const std::size_t End = static_cast<std::size_t>(Scanner.GetRunPos());
      const unsigned char Kind = static_cast<unsigned char>(Scanner.GetTokenKind());
      for (; Styled < End; ++Styled)
        Styles[Styled] = Kind;
      Scanner.Next();
    }
    // Past a NUL byte the scanner sees no more of the line: plain text.
    for (; Styled < Length; ++Styled)
      Styles[Styled] = 1;
    return Scanner.GetRange();
  }

private:
  QString FFilter;
  std::vector<std::unique_ptr<TSynHighlighterAttributes>> FAttributes;
  std::vector<unsigned char> FStyles;
  mutable QByteArray FLanguage;
};

} // namespace RVL
