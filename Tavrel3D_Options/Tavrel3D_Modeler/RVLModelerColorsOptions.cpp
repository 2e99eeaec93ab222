/*
 * Converts colours to and from text and uses that text to load and save the modeler's five
 * colours. One table of names serves both directions: writing looks for the value and falls back
 * to hexadecimal, reading looks for the name and falls back to parsing a number. Load goes through
 * StringToColor for stored and default texts alike, and Save goes through ColorToString, so what
 * is saved can be read back to the same value.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerColorsOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace RVL {
namespace {

// Builds the value as unsigned and then converts it, which makes it negative: index 5 gives
// 0xFF000005, that is -16777211.
constexpr TColor SystemColor(int Index) {
  return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(Index));
}

// One row links a value with its identifier. Red is in the low byte, so 0x0000FF is clRed and
// 0xFF0000 is clBlue.
struct TNamedColor {
  TColor Color;
  const char *Name;
};

// The standard and extended colours with their identifiers.
const TNamedColor NamedColors[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
    // The desktop's colours: the top byte set, the index of the colour in the low byte.
    {SystemColor(0), "clScrollBar"},
    {SystemColor(1), "clBackground"},
    {SystemColor(2), "clActiveCaption"},
    {SystemColor(3), "clInactiveCaption"},
    {SystemColor(4), "clMenu"},
    {SystemColor(5), "clWindow"},
    {SystemColor(6), "clWindowFrame"},
    {SystemColor(7), "clMenuText"},
    {SystemColor(8), "clWindowText"},
    {SystemColor(9), "clCaptionText"},
    {SystemColor(10), "clActiveBorder"},
    {SystemColor(11), "clInactiveBorder"},
    {SystemColor(12), "clAppWorkSpace"},
    {SystemColor(13), "clHighlight"},
    {SystemColor(14), "clHighlightText"},
    {SystemColor(15), "clBtnFace"},
    {SystemColor(16), "clBtnShadow"},
    {SystemColor(17), "clGrayText"},
    {SystemColor(18), "clBtnText"},
    {SystemColor(19), "clInactiveCaptionText"},
    {SystemColor(20), "clBtnHighlight"},
    {SystemColor(21), "cl3DDkShadow"},
    {SystemColor(22), "cl3DLight"},
    {SystemColor(23), "clInfoText"},
    {SystemColor(24), "clInfoBk"},
    {SystemColor(26), "clHotLight"},
    {SystemColor(27), "clGradientActiveCaption"},
    {SystemColor(28), "clGradientInactiveCaption"},
    {SystemColor(29), "clMenuHighlight"},
    {SystemColor(30), "clMenuBar"}};

// Folds only the letters A to Z, so the result does not depend on the locale.
bool SameText(const std::string &a, const char *b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  // Both texts must end together, or a prefix would match: "clGray" against "clGrayText" stops at
  // i = 6 with 'T' still left, and the answer is false.
  return i == a.size() && b[i] == '\0';
}

// The digits of the whole text in the base, as 32 bits; false for an empty or a foreign digit
// or a number beyond 32 bits.
bool ParseNumber(const std::string &digits, int base, bool negative, TColor &color) {
  // Ten digits are enough for 4294967295, the largest decimal accepted, and keep the sum far
  // inside 64 bits even in base 16. Leading zeros count towards the ten.
  if (digits.empty() || digits.size() > 10)
    return false;
  unsigned long long value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  // Ten decimal or nine hexadecimal digits can still be too large: 4294967296 is refused here.
  if (value > 0xFFFFFFFFull)
    return false;
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  // The subtraction is unsigned and wraps, giving the two's complement: "-16777211" becomes
  // 0xFF000005, which is clWindow.
  if (negative)
    bits = 0u - bits;
  // The only write to the result, so each refusal above leaves the caller's colour alone.
  color = static_cast<TColor>(bits);
  return true;
}

} // namespace

std::string ColorToString(TColor color) {
  for (const TNamedColor &named : NamedColors)
    if (named.Color == color)
      return named.Name;
  char text[16];
  // The cast to unsigned gives a negative colour its eight hexadecimal digits. The text is 10
  // characters and a terminator, within the 16 bytes.
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(color));
  return text;
}

// Names are tried first, then an optional minus sign, then the prefix that selects the base. The
// sign stands before the prefix: "-$10" gives -16, while "$-10" is refused because '-' is no
// digit.
bool StringToColor(const std::string &text, TColor &color) {
  for (const TNamedColor &named : NamedColors)
    if (SameText(text, named.Name)) {
      color = named.Color;
      return true;
    }
  std::string rest = text;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (negative)
    rest.erase(0, 1);
  if (!rest.empty() && rest[0] == '$')
    return ParseNumber(rest.substr(1), 16, negative, color);
  // A lone "0" falls through to the decimal case. "0x" with nothing after it is taken here and
  // refused for having no digits.
  if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    return ParseNumber(rest.substr(2), 16, negative, color);
  return ParseNumber(rest, 10, negative, color);
}

TRVLModelerColorsOptions::TRVLModelerColorsOptions() : TRVLCustomOptions("Colors") {}

void TRVLModelerColorsOptions::Load(TRVLCustomRegistry &registry) {
  // A text that is no colour would otherwise end the loading of the whole tree, and the program
  // could not start again until the store was mended by hand: the colour takes its default and
  // the store is told, so that the user learns of it and the next save repairs it.
  const auto read = [&registry](const char *name, const char *defaultText, TColor &color) {
    if (!StringToColor(registry.ReadString(name, defaultText), color)) {
      registry.RejectValue(name);
      // The failed call left the colour as it was, so the default has to be parsed separately. The
      // result is not tested because the default texts below are all valid colours.
      StringToColor(defaultText, color);
    }
  };
  // The default texts repeat the initial values of the fields; clSilver is 0x00C0C0C0. Change both
  // together, or a new set and a missing entry would differ.
  read("Background", "0x009F9F9F", FBackgroundColor);
  read("Grid major lines", "0x008C8C8C", FGridMajorLinesColor);
  read("Grid minor lines", "0x00969696", FGridMinorLinesColor);
  read("Polygon overlay", "0x00C08080", FPolygonOverlayColor);
  read("Default model color", "clSilver", FDefaultModelColor);
}

void TRVLModelerColorsOptions::Save(TRVLCustomRegistry &registry) const {
  // The names must equal those in Load, since they are the keys under which the texts are found
  // again.
  registry.WriteString("Background", ColorToString(FBackgroundColor));
  registry.WriteString("Grid major lines", ColorToString(FGridMajorLinesColor));
  registry.WriteString("Grid minor lines", ColorToString(FGridMinorLinesColor));
  registry.WriteString("Polygon overlay", ColorToString(FPolygonOverlayColor));
  registry.WriteString("Default model color", ColorToString(FDefaultModelColor));
}

void TRVLModelerColorsOptions::Reset() { TRVLCustomOptions::Reset(); }

} // namespace RVL
