/*
 * Connects line scanners to QScintilla's lexer interface and keeps the colours and font styles
 * they are painted with. An attribute reports a real change to the highlighter that owns it, which
 * signals the editor for the style numbers using that attribute. Styling runs line by line through
 * StyleLine, and the state at the end of a line is stored in the editor as the starting state of
 * the next. The last part writes attributes to a registry and reads them back through the same
 * setters, so loaded values reach the editor by the same path.
 */
#include "highlighters/SynEditHighlighter.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <climits>

namespace RVL {

// --- Attributes

TSynHighlighterAttributes::TSynHighlighterAttributes(const std::string &Name,
                                                     std::uint32_t Foreground,
                                                     std::uint32_t Background, int Style)
    : FName(Name), FForeground(Foreground), FBackground(Background), FStyle(Style),
      FDefaultForeground(Foreground), FDefaultBackground(Background), FDefaultStyle(Style) {}

// An attribute has no owner until AddAttribute sets one; before that, changes are silent.
void TSynHighlighterAttributes::Changed() {
  if (FOwner != nullptr)
    FOwner->AttributeChanged(this);
}

void TSynHighlighterAttributes::SetBackground(std::uint32_t Value) {
  if (FBackground == Value)
    return;
  FBackground = Value;
  Changed();
}

void TSynHighlighterAttributes::SetForeground(std::uint32_t Value) {
  if (FForeground == Value)
    return;
  FForeground = Value;
  Changed();
}

void TSynHighlighterAttributes::SetStyle(int Value) {
  if (FStyle == Value)
    return;
  FStyle = Value;
  Changed();
}

// Sets all fields before the single Changed call, so the owner sees the finished look and is told
// once. The defaults and the owner stay those of this attribute.
void TSynHighlighterAttributes::Assign(const TSynHighlighterAttributes &Source) {
  if (FBackground == Source.FBackground && FForeground == Source.FForeground &&
      FStyle == Source.FStyle && FName == Source.FName)
    return;
  FName = Source.FName;
  FBackground = Source.FBackground;
  FForeground = Source.FForeground;
  FStyle = Source.FStyle;
  Changed();
}

// Makes the present look the default. Nothing visible changes, so the owner is not told.
void TSynHighlighterAttributes::InternalSaveDefaultValues() {
  FDefaultBackground = FBackground;
  FDefaultForeground = FForeground;
  FDefaultStyle = FStyle;
}

// Accepts plain colours up to 0x00FFFFFF, the two special values, and system colours 0xFF000000 to
// 0xFF00001E. LoadFromRegistry uses this to turn away stored numbers outside these ranges.
bool TSynHighlighterAttributes::IsColourNumber(std::uint32_t Value) {
  return Value <= 0x00FFFFFF || Value == clNone || Value == clDefault ||
         (Value >= 0xFF000000 && Value <= 0xFF00001E);
}

// An invalid QColor means "no colour of its own"; color() and paper() then fall back to the
// lexer's defaults.
QColor TSynHighlighterAttributes::ToColour(std::uint32_t Value) {
  if (Value == clNone || Value == clDefault || !IsColourNumber(Value))
    return QColor();
  // Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
  if (Value <= 0x00FFFFFF)
    return QColor(static_cast<int>(Value & 0xFF), static_cast<int>((Value >> 8) & 0xFF),
                  static_cast<int>((Value >> 16) & 0xFF));
  // System colours through the application's palette.
  const QPalette Palette = QApplication::palette();
  // The low byte is the system colour's index, so 0xFF00000F is 15, the button face.
  switch (Value & 0xFF) {
  case 5: // window background
    return Palette.color(QPalette::Base);
  case 8: // window text
    return Palette.color(QPalette::Text);
  case 13: // highlight
    return Palette.color(QPalette::Highlight);
  case 14: // highlight text
    return Palette.color(QPalette::HighlightedText);
  case 15: // button face
    return Palette.color(QPalette::Button);
  case 16: // button shadow
    return Palette.color(QPalette::Dark);
  case 17: // grey text
    return Palette.color(QPalette::Disabled, QPalette::Text);
  case 18: // button text
    return Palette.color(QPalette::ButtonText);
  case 20: // button highlight
    return Palette.color(QPalette::Light);
  case 23: // tool tip text
    return Palette.color(QPalette::ToolTipText);
  case 24: // tool tip background
    return Palette.color(QPalette::ToolTipBase);
  default:
    return Palette.color(QPalette::WindowText);
  }
}

// --- Highlighter

TSynCustomHighlighter::TSynCustomHighlighter(QObject *Owner) : QsciLexerCustom(Owner) {
  // Script reads in a fixed-pitch font.
  QFont Font(QStringLiteral("Courier New"));
  Font.setStyleHint(QFont::TypeWriter);
  Font.setFixedPitch(true);
  Font.setPointSize(10); // the editor sizes styles by points
  setDefaultFont(Font);
}

TSynCustomHighlighter::~TSynCustomHighlighter() {}

// Takes ownership and keeps the list sorted by name. The returned pointer stays valid while the
// list grows, because the vector moves only the owning pointers and not the attributes.
TSynHighlighterAttributes *
TSynCustomHighlighter::AddAttribute(std::unique_ptr<TSynHighlighterAttributes> Attribute) {
  Attribute->FOwner = this;
  TSynHighlighterAttributes *Added = Attribute.get();
  const auto Where = std::lower_bound(
      FAttributes.begin(), FAttributes.end(), Added->Name(),
      [](const auto &Item, const std::string &Name) { return Item->Name() < Name; });
  FAttributes.insert(Where, std::move(Attribute));
  return Added;
}

// Tests the names one by one instead of relying on the sort order, so it also finds an attribute
// that Assign has renamed in place.
TSynHighlighterAttributes *TSynCustomHighlighter::AttributeByName(const std::string &Name) const {
  for (const auto &Attribute : FAttributes)
    if (Attribute->Name() == Name)
      return Attribute.get();
  return nullptr;
}

const char *TSynCustomHighlighter::language() const {
  // The bytes are kept in a member because the caller gets a bare pointer into them; it holds only
  // until the next call replaces them.
  FLanguage = GetLanguageName().toUtf8();
  return FLanguage.constData();
}

QString TSynCustomHighlighter::description(int Style) const {
  const TSynHighlighterAttributes *Attribute = KindAttribute(Style);
  return Attribute != nullptr ? QString::fromStdString(Attribute->Name()) : QString();
}

QColor TSynCustomHighlighter::color(int Style) const {
  const TSynHighlighterAttributes *Attribute = KindAttribute(Style);
  const QColor Colour = Attribute != nullptr
                            ? TSynHighlighterAttributes::ToColour(Attribute->Foreground())
                            : QColor();
  return Colour.isValid() ? Colour : defaultColor();
}

QColor TSynCustomHighlighter::paper(int Style) const {
  const TSynHighlighterAttributes *Attribute = KindAttribute(Style);
  const QColor Colour = Attribute != nullptr
                            ? TSynHighlighterAttributes::ToColour(Attribute->Background())
                            : QColor();
  return Colour.isValid() ? Colour : defaultPaper();
}

QFont TSynCustomHighlighter::font(int Style) const {
  QFont Font = defaultFont();
  if (const TSynHighlighterAttributes *Attribute = KindAttribute(Style)) {
    Font.setBold((Attribute->Style() & fsBold) != 0);
    Font.setItalic((Attribute->Style() & fsItalic) != 0);
    Font.setUnderline((Attribute->Style() & fsUnderline) != 0);
    // The editor draws no strike-out; the bit is kept for the options.
    Font.setStrikeOut((Attribute->Style() & fsStrikeOut) != 0);
  }
  return Font;
}

// Several style numbers may share one attribute, so the loop goes on after a match and signals for
// each of them.
void TSynCustomHighlighter::AttributeChanged(TSynHighlighterAttributes *Attribute) {
  for (int Kind = 0; Kind < 16; ++Kind)
    if (KindAttribute(Kind) == Attribute) {
      emit colorChanged(color(Kind), Kind);
      emit paperChanged(paper(Kind), Kind);
      emit fontChanged(font(Kind), Kind);
    }
}

// Styles from the start of the line holding Start, at least up to End, and beyond it for as long
// as the state at a line's end keeps changing. Opening a block comment therefore recolours the
// lines below it, until one ends in the state already stored for it.
void TSynCustomHighlighter::styleText(int Start, int End) {
  QsciScintilla *Editor = editor();
  if (Editor == nullptr || End <= Start)
    return;
  const long LineCount = Editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  const long Length = Editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  long Line = Editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                    static_cast<unsigned long>(Start));
  // Scanning must begin at a line's start, since a state is stored only for line ends.
  const long From = Editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                          static_cast<unsigned long>(Line));
  const char *Text = static_cast<const char *>(
      Editor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  if (Text == nullptr)
    return;
  // Resumes from the state the previous line ended in; the first line has none before it and
  // starts at 0.
  std::uint32_t State =
      Line > 0 ? static_cast<std::uint32_t>(Editor->SendScintilla(
                     QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(Line - 1)))
               : 0;
  FStyles.clear();
  long Position = From;
  for (; Line < LineCount; ++Line) {
    const long LineEnd = Editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                               static_cast<unsigned long>(Line));
    const long Next = Line + 1 < LineCount
                          ? Editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(Line + 1))
                          : Length;
    const std::size_t Styled = FStyles.size();
    // Prefills the line with 5, the value of tkSpace. StyleLine gets only the bytes before the
    // line break, so the break's own bytes keep this style.
    FStyles.resize(Styled + static_cast<std::size_t>(Next - Position), 5);
    State = StyleLine(Text + Position, static_cast<std::size_t>(LineEnd - Position), State,
                      FStyles.data() + Styled);
    // The line break is white space.
    const long Old = Editor->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE,
                                           static_cast<unsigned long>(Line));
    Editor->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(Line),
                          static_cast<long>(State));
    Position = Next;
    // Both conditions are needed: the requested range must be covered, and the following line must
    // have been styled from this same state.
    if (Position >= End && static_cast<std::uint32_t>(Old) == State)
      break;
  }
  if (FStyles.empty())
    return;
  // The buffer holds one style byte for each document byte from From on, so all lines are sent in
  // one call.
  startStyling(From);
  Editor->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX,
                        static_cast<unsigned long>(FStyles.size()),
                        reinterpret_cast<const char *>(FStyles.data()));
}

// --- Persistence

namespace {

// A stored 32-bit value, only when one of that type is present: a value of another type reads
// as each of two different defaults.
bool ReadStoredInt(TRVLCustomRegistry &Registry, const std::string &Name, std::uint32_t &Value) {
  // A stored 7 reads as 7 both times and is accepted; a value of another type reads as 0 and then
  // 1 and is refused. Value is written only on success.
  if (!Registry.ValueExists(Name))
    return false;
  const int First = Registry.ReadInt(Name, 0);
  const int Second = Registry.ReadInt(Name, 1);
  if (First != Second)
    return false;
  Value = static_cast<std::uint32_t>(First);
  return true;
}

bool ReadStoredString(TRVLCustomRegistry &Registry, const std::string &Name, std::string &Value) {
  if (!Registry.ValueExists(Name))
    return false;
  const std::string First = Registry.ReadString(Name, std::string());
  const std::string Second = Registry.ReadString(Name, std::string(1, '\x01'));
  if (First != Second)
    return false;
  Value = First;
  return true;
}

} // namespace

// The filter goes under Path itself and each attribute under a subkey with its name. An attribute
// whose key cannot be opened is skipped and the others are still saved.
void TSynCustomHighlighter::SaveToRegistry(TRVLCustomRegistry &Registry,
                                           const std::string &Path) const {
  if (!Registry.OpenKey("\\" + Path))
    return;
  Registry.WriteString("Filter", FFilter.toStdString());
  for (const auto &Attribute : FAttributes) {
    if (!Registry.OpenKey("\\" + Path + "\\" + Attribute->Name()))
      continue;
    // System colours turn negative as a signed int: 0xFF00000F is stored as -16777201.
    // ReadStoredInt casts back to the same 32 bits.
    Registry.WriteInt("Background", static_cast<int>(Attribute->Background()));
    Registry.WriteInt("Foreground", static_cast<int>(Attribute->Foreground()));
    Registry.WriteInt("Style", Attribute->Style());
  }
  Registry.CloseKey();
}

// Whatever is missing, of the wrong type or out of range leaves the current setting as it is, so a
// partly filled key changes only what it validly holds.
void TSynCustomHighlighter::LoadFromRegistry(TRVLCustomRegistry &Registry,
                                             const std::string &Path) {
  // Reading creates nothing: only keys that exist are opened.
  if (!Registry.KeyExists("\\" + Path) || !Registry.OpenKey("\\" + Path))
    return;
  std::string Filter;
  if (ReadStoredString(Registry, "Filter", Filter))
    SetFilter(QString::fromStdString(Filter));
  for (const auto &Attribute : FAttributes) {
    const std::string Key = "\\" + Path + "\\" + Attribute->Name();
    if (!Registry.KeyExists(Key) || !Registry.OpenKey(Key))
      continue;
    std::uint32_t Value = 0;
    if (ReadStoredInt(Registry, "Background", Value) &&
        TSynHighlighterAttributes::IsColourNumber(Value))
      Attribute->SetBackground(Value);
    if (ReadStoredInt(Registry, "Foreground", Value) &&
        TSynHighlighterAttributes::IsColourNumber(Value))
      Attribute->SetForeground(Value);
    // Value is unsigned, so a stored negative number becomes huge and fails the limit too. 15 is
    // the largest value that fits in four style bits.
    if (ReadStoredInt(Registry, "Style", Value) && Value <= 15)
      Attribute->SetStyle(static_cast<int>(Value));
  }
  Registry.CloseKey();
}

} // namespace RVL
