/*
 * Turns doubles into box text and back without the process locale, by means of to_chars and
 * from_chars. FormatFloat takes the shortest exact text and rounds its characters, so no binary
 * arithmetic disturbs a half. TryStrToFloat checks the grammar itself before it converts, because
 * from_chars accepts forms that a box must refuse and stops quietly at the first character it
 * cannot use.
 */
#include "Tavrel3D_Controls/RVLNumberText.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace RVL {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsNumberDigit(char c) { return c >= '0' && c <= '9'; }

// The decimals a pattern allows at least and at most; false for a pattern of another form.
bool ReadPattern(const std::string &Pattern, int &MinDecimals, int &MaxDecimals) {
  MinDecimals = 0;
  MaxDecimals = 0;
  if (Pattern == "0")
    return true;
  if (Pattern.size() < 3 || Pattern.compare(0, 2, "0.") != 0)
    return false;
  std::size_t i = 2;
  while (i < Pattern.size() && Pattern[i] == '0')
    ++i;
  MinDecimals = static_cast<int>(i - 2);
  while (i < Pattern.size() && Pattern[i] == '#')
    ++i;
  // i has passed both runs by now, so "0.0##" gives a minimum of 1 and a maximum of 3.
  MaxDecimals = static_cast<int>(i - 2);
  return i == Pattern.size() && MaxDecimals > 0 && MaxDecimals <= 64;
}

} // namespace

std::string FormatFloat(const std::string &Pattern, double Value) {
  int MinDecimals = 0;
  int MaxDecimals = 0;
  RVL_CHECK(ReadPattern(Pattern, MinDecimals, MaxDecimals));
  RVL_CHECK(std::isfinite(Value));
  // The shortest fixed text that reads back as the same double: at most 309 integer digits, or
  // "0." and 323 decimals for the smallest numbers.
  char Buffer[400];
  // Converts the magnitude only; the sign is put back at the end, when it is known whether any
  // digit other than zero is left.
  const std::to_chars_result Result =
      std::to_chars(Buffer, Buffer + sizeof(Buffer), std::fabs(Value), std::chars_format::fixed);
  RVL_CHECK(Result.ec == std::errc());
  const std::string Shortest(Buffer, Result.ptr);
  const std::size_t Point = Shortest.find('.');
  std::string Digits = Shortest.substr(0, Point);
  std::string Decimals = Point == std::string::npos ? std::string() : Shortest.substr(Point + 1);

  // Round half away from zero at MaxDecimals, on the digits of the text.
  if (static_cast<int>(Decimals.size()) > MaxDecimals) {
    // For 1.0005 in "0.0##" the decimals are "0005": the first one dropped is '5', so "1000"
    // counts up to "1001" and shows as "1.001".
    const bool Up = Decimals[MaxDecimals] >= '5';
    Decimals.resize(MaxDecimals);
    if (Up) {
      std::string All = Digits + Decimals;
      int i = static_cast<int>(All.size()) - 1;
      // The carry runs through the nines across the point. 9.9996 in "0.0##" leaves "9999", which
      // becomes "0000" and then "10000" with the inserted 1.
      while (i >= 0 && All[i] == '9')
        All[i--] = '0';
      if (i >= 0)
        ++All[i];
      else
        All.insert(All.begin(), '1');
      // Split from the right, since a carry can lengthen the integer part: "10000" with three
      // decimals gives "10" and "000", shown as "10.0".
      Digits = All.substr(0, All.size() - Decimals.size());
      Decimals = All.substr(All.size() - Decimals.size());
    }
  }
  while (static_cast<int>(Decimals.size()) > MinDecimals && Decimals.back() == '0')
    Decimals.pop_back();
  while (static_cast<int>(Decimals.size()) < MinDecimals)
    Decimals.push_back('0');

  // Looks at the rounded digits, not at Value: -0.0004 in "0.0##" has become "0.0" and must lose
  // its minus sign.
  bool Zero = true;
  for (char c : Digits + Decimals)
    Zero = Zero && c == '0';
  std::string Text = (Value < 0.0 && !Zero) ? "-" : "";
  Text += Digits;
  if (!Decimals.empty())
    Text += "." + Decimals;
  return Text;
}

bool TryStrToFloat(const std::string &Text, double &Value) {
  std::size_t First = 0;
  std::size_t Last = Text.size();
  while (First < Last && IsBlank(Text[First]))
    ++First;
  while (Last > First && IsBlank(Text[Last - 1]))
    --Last;
  std::size_t i = First;
  bool Negative = false;
  if (i < Last && (Text[i] == '+' || Text[i] == '-')) {
    Negative = Text[i] == '-';
    ++i;
  }
  const std::size_t NumberStart = i;
  bool Digits = false;
  while (i < Last && IsNumberDigit(Text[i])) {
    ++i;
    Digits = true;
  }
  if (i < Last && Text[i] == '.') {
    ++i;
    while (i < Last && IsNumberDigit(Text[i])) {
      ++i;
      Digits = true;
    }
  }
  // Refuses an empty text, a lone sign and a lone point, so Magnitude below has at least one
  // digit.
  if (!Digits)
    return false;
  if (i < Last && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    if (i < Last && (Text[i] == '+' || Text[i] == '-'))
      ++i;
    if (i == Last || !IsNumberDigit(Text[i]))
      return false;
    while (i < Last && IsNumberDigit(Text[i]))
      ++i;
  }
  if (i != Last)
    return false;
  // from_chars reads no sign of '+', so the magnitude is read with a digit on each side of the
  // point and signed here.
  std::string Magnitude = Text.substr(NumberStart, Last - NumberStart);
  // Brings ".5" to "0.5"; the step after it brings "5." to "5.0" and "5.e3" to "5.0e3".
  if (Magnitude[0] == '.')
    Magnitude.insert(Magnitude.begin(), '0');
  const std::size_t Point = Magnitude.find('.');
  if (Point != std::string::npos &&
      (Point + 1 == Magnitude.size() || !IsNumberDigit(Magnitude[Point + 1])))
    Magnitude.insert(Magnitude.begin() + Point + 1, '0');
  double Read = 0.0;
  const std::from_chars_result Result =
      std::from_chars(Magnitude.data(), Magnitude.data() + Magnitude.size(), Read);
  if (Result.ptr != Magnitude.data() + Magnitude.size())
    return false;
  if (Result.ec == std::errc::result_out_of_range) {
    // Beyond the range is refused; below it reads as zero.
    const std::size_t Exponent = Magnitude.find_first_of("eE");
    if (Exponent == std::string::npos || Magnitude[Exponent + 1] != '-')
      return false;
    Read = 0.0;
  } else if (Result.ec != std::errc() || !std::isfinite(Read)) {
    return false;
  }
  Value = Negative ? -Read : Read;
  return true;
}

} // namespace RVL
