#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

namespace RVL {

namespace {

const unsigned int MaxBlockIndent = 16;

// Value as a classic-locale standard stream writes it with these flags and precision, for what
// the stream's own formatting does not cover.
template <class T>
std::string StandardText(const T &Value, std::ios_base::fmtflags Flags, std::streamsize Precision) {
  std::ostringstream Text;
  Text.imbue(std::locale::classic());
  Text.flags(Flags);
  Text.precision(Precision);
  Text << Value;
  return Text.str();
}

constexpr std::uint64_t PowersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};

// "00" to "99": the digits are written two at a time.
constexpr char DigitPairs[] = "00010203040506070809"
                              "10111213141516171819"
                              "20212223242526272829"
                              "30313233343536373839"
                              "40414243444546474849"
                              "50515253545556575859"
                              "60616263646566676869"
                              "70717273747576777879"
                              "80818283848586878889"
                              "90919293949596979899";

// Writes the Count last decimal digits of Value, leading zeros included, to the Count bytes
// before End.
void WriteDigits(char *End, std::uint64_t Value, int Count) {
  for (; Count >= 2; Count -= 2) {
    End -= 2;
    std::memcpy(End, DigitPairs + 2 * (Value % 100), 2);
    Value /= 100;
  }
  if (Count != 0)
    End[-1] = static_cast<char>('0' + Value % 10);
}

// WriteDigits() for a count known at compile time, as the decimals are: no loop, and divisions
// by constants.
template <int Count> void WriteDigits(char *End, std::uint64_t Value) {
  if constexpr (Count >= 2) {
    std::memcpy(End - 2, DigitPairs + 2 * (Value % 100), 2);
    WriteDigits<Count - 2>(End - 2, Value / 100);
  } else if constexpr (Count == 1) {
    End[-1] = static_cast<char>('0' + Value % 10);
  }
}

// The number of decimal digits of Value, at least 1 (Value < 10^18).
int DigitCount(std::uint64_t Value) {
  int Count = 1;
  while (Count < 19 && Value >= PowersOfTen[Count])
    ++Count;
  return Count;
}

// Writes Value's decimal digits from Out on; returns the end.
[[gnu::always_inline]] inline char *WriteWhole(char *Out, std::uint64_t Value) {
  // Most numbers of a script have an integer part of one or two digits.
  if (Value < 10) {
    *Out = static_cast<char>('0' + Value);
    return Out + 1;
  }
  if (Value < 100) {
    std::memcpy(Out, DigitPairs + 2 * Value, 2);
    return Out + 2;
  }
  const int Count = DigitCount(Value);
  WriteDigits(Out + Count, Value, Count);
  return Out + Count;
}

// Value in the C locale's fixed notation at Precision decimals, as the standard stream writes it
// with std::fixed (both follow printf's %f), written to Buffer, which has room for
// MaxSmallFixedLength bytes; false, with nothing written, for a value it does not cover.
// Read is set to the double that the text reads back as, or to NaN when that is not known
// without parsing the text.
//
// The usual case, a number of moderate size at a few decimals, is done in integers: the double is
// exactly Mantissa * 2^-Shift, so Value * 10^Precision is rounded to the nearest integer (ties to
// even, as printf rounds the exact value) by one shift of the product.
constexpr std::ptrdiff_t MaxSmallFixedLength = 24; // sign, 18 digits, point
// Integers below this are exact doubles.
constexpr std::uint64_t ExactDoubleIntegers = std::uint64_t(1) << 53;
// Whole numbers below this take the short way: ten digits at most.
constexpr double WholeFastLimit = 4294967296.0;
template <int Precision>
bool SmallFixedText(double Value, char *Buffer, std::size_t &Length, double &Read) {
  constexpr std::uint64_t Scale = PowersOfTen[Precision];
  // Large numbers, infinities and NaN take the general way; the rest gives at most 18 digits,
  // which a 64-bit integer holds.
  if (!(std::fabs(Value) * static_cast<double>(Scale) < 1e18))
    return false;
  std::uint64_t Bits = 0;
  std::memcpy(&Bits, &Value, sizeof Bits);
  const int BiasedExponent = static_cast<int>((Bits >> 52) & 0x7FF);
  std::uint64_t Mantissa = Bits & ((std::uint64_t(1) << 52) - 1);
  if (BiasedExponent != 0)
    Mantissa |= std::uint64_t(1) << 52;
  // Value = Mantissa * 2^-Shift exactly.
  const int Shift = 1075 - (BiasedExponent != 0 ? BiasedExponent : 1);
  std::uint64_t Rounded;
  if constexpr (Precision <= 3) {
    // Mantissa < 2^53 and Scale < 2^10: the product fits 64 bits, the common case of a script.
    // With Shift >= 64 the product is below 2^63, less than half a unit: it rounds to 0.
    const std::uint64_t Product = Mantissa * Scale;
    if (Shift <= 0) {
      Rounded = Product << -Shift;
    } else if (Shift >= 64) {
      Rounded = 0;
    } else {
      const std::uint64_t Whole = Product >> Shift;
      const std::uint64_t Rest = Product - (Whole << Shift);
      const std::uint64_t Half = std::uint64_t(1) << (Shift - 1);
      Rounded = Whole + ((Rest > Half || (Rest == Half && (Whole & 1) != 0)) ? 1 : 0);
    }
  } else {
    const unsigned __int128 Product = static_cast<unsigned __int128>(Mantissa) * Scale;
    if (Shift > 0 && Shift < 64) {
      // The rest below the shift lies in the low word: 64-bit steps for the usual magnitudes.
      const std::uint64_t Low = static_cast<std::uint64_t>(Product);
      const std::uint64_t High = static_cast<std::uint64_t>(Product >> 64);
      const std::uint64_t Whole = (Low >> Shift) | (High << (64 - Shift));
      const std::uint64_t Rest = Low & ((std::uint64_t(1) << Shift) - 1);
      const std::uint64_t Half = std::uint64_t(1) << (Shift - 1);
      Rounded = Whole + ((Rest > Half || (Rest == Half && (Whole & 1) != 0)) ? 1 : 0);
    } else if (Shift <= 0) {
      Rounded = static_cast<std::uint64_t>(Product << -Shift);
    } else if (Shift >= 127) {
      Rounded = 0;
    } else {
      const unsigned __int128 Whole = Product >> Shift;
      const unsigned __int128 Rest = Product - (Whole << Shift);
      const unsigned __int128 Half = static_cast<unsigned __int128>(1) << (Shift - 1);
      Rounded = static_cast<std::uint64_t>(Whole) +
                ((Rest > Half || (Rest == Half && (Whole & 1) != 0)) ? 1 : 0);
    }
  }
  // The text's value is exactly Rounded / 10^Precision. Reading it back rounds that quotient to
  // the nearest double, and so does one division of the two when both are exact doubles: the
  // text need not be parsed to know what it reads back as.
  if (Rounded < ExactDoubleIntegers) {
    const double Magnitude = static_cast<double>(Rounded) / static_cast<double>(Scale);
    Read = std::signbit(Value) ? -Magnitude : Magnitude;
  } else {
    Read = std::numeric_limits<double>::quiet_NaN();
  }
  // The integer part has at least one digit ("0.250"), the fraction exactly Precision digits.
  const std::uint64_t Whole = Rounded / Scale;
  const std::uint64_t Fraction = Rounded - Whole * Scale;
  char *Out = Buffer;
  if (std::signbit(Value))
    *Out++ = '-';
  Out = WriteWhole(Out, Whole);
  if constexpr (Precision > 0) {
    *Out = '.';
    Out += 1 + Precision;
    WriteDigits<Precision>(Out, Fraction);
  }
  Length = static_cast<std::size_t>(Out - Buffer);
  return true;
}

// Whole numbers (0, 1, the frame numbers of an animation) are the most common numbers of all:
// their fixed text at up to 9 decimals, their digits and zeros, is written to Buffer (room for
// MaxSmallFixedLength bytes) and reads back exactly. False, with nothing written, for any other
// number or precision.
bool WholeFixedText(double Value, std::streamsize Precision, char *Buffer, std::size_t &Length) {
  const double Magnitude = std::fabs(Value);
  if (!(Magnitude < WholeFastLimit) || Precision < 0 || Precision > 9)
    return false;
  const auto Whole = static_cast<std::uint64_t>(Magnitude);
  if (static_cast<double>(Whole) != Magnitude)
    return false;
  char *Out = Buffer;
  if (std::signbit(Value))
    *Out++ = '-';
  Out = WriteWhole(Out, Whole);
  if (Precision > 0) {
    *Out = '.';
    std::memcpy(Out + 1, "000000000", static_cast<std::size_t>(Precision));
    Out += 1 + Precision;
  }
  Length = static_cast<std::size_t>(Out - Buffer);
  return true;
}

// SmallFixedText() at a precision known at run time; many decimals take the general way. Each
// precision has its own function: the small ones, the usual case, then need few registers.
bool SmallFixedText(double Value, std::streamsize Precision, char *Buffer, std::size_t &Length,
                    double &Read) {
  using PWriter = bool (*)(double, char *, std::size_t &, double &);
  static constexpr PWriter Writers[] = {&SmallFixedText<0>, &SmallFixedText<1>, &SmallFixedText<2>,
                                        &SmallFixedText<3>, &SmallFixedText<4>, &SmallFixedText<5>,
                                        &SmallFixedText<6>, &SmallFixedText<7>, &SmallFixedText<8>,
                                        &SmallFixedText<9>};
  if (Precision < 0 || Precision > 9)
    return false;
  return Writers[Precision](Value, Buffer, Length, Read);
}

// Value in fixed notation at Precision decimals, whatever its size. Kept out of the output
// operator, whose usual case needs none of its buffers.
[[gnu::noinline]] std::string FixedText(double Value, std::streamsize Precision) {
  char Buffer[512];
  std::size_t Length = 0;
  double Read = 0.0;
  if (SmallFixedText(Value, Precision, Buffer, Length, Read))
    return std::string(Buffer, Length);
  if (Precision >= 0 && Precision <= 100) {
    const std::to_chars_result Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed,
                      static_cast<int>(Precision));
    if (Result.ec == std::errc())
      return std::string(Buffer, Result.ptr);
  }
  return StandardText(Value, std::ios_base::fixed, Precision);
}

// Whether a text of the finite Value that reads back as Read gives Value again, at least to
// single precision (what the kernel keeps of most values): a fixed number of decimals loses small
// coefficients and the digits of values the user typed finely.
bool ReadsBackAs(double Read, double Value) {
  if (Read == Value)
    return true;
  // Rounding noise of a zero (the cosine of a right angle) is no digit the renderer needs.
  constexpr double Noise = 1e-12;
  if (std::fabs(Value) < Noise && std::fabs(Read) < Noise)
    return true;
  // Values beyond the single range compare as they are.
  constexpr double FloatMax = 3.4028234663852886e38;
  return std::fabs(Value) <= FloatMax && std::fabs(Read) <= FloatMax &&
         static_cast<float>(Read) == static_cast<float>(Value);
}

// ReadsBackAs() for Text read back as the renderer reads it.
bool ReadsBack(const char *Text, std::size_t Length, double Value) {
  if (!std::isfinite(Value))
    return true;
  double Read = 0.0;
  const std::from_chars_result Result = std::from_chars(Text, Text + Length, Read);
  if (Result.ec != std::errc() || Result.ptr != Text + Length)
    return false;
  return ReadsBackAs(Read, Value);
}

// Whether a text that reads back as Read gives the double Value itself, as DoublePrecision asks,
// or Value is a single-precision value (whose usual text is the one meant), or both are the
// rounding noise of a zero, as ReadsBackAs() has it.
bool KeepsTheDouble(double Read, double Value) {
  if (Read == Value || !std::isfinite(Value))
    return true;
  constexpr double FloatMax = 3.4028234663852886e38;
  if (std::fabs(Value) <= FloatMax && static_cast<double>(static_cast<float>(Value)) == Value)
    return true;
  constexpr double Noise = 1e-12;
  return std::fabs(Value) < Noise && std::fabs(Read) < Noise;
}

// KeepsTheDouble() for Text, read back as the renderer reads it.
bool TextKeepsTheDouble(const char *Text, std::size_t Length, double Value) {
  double Read = 0.0;
  const std::from_chars_result Result = std::from_chars(Text, Text + Length, Read);
  return Result.ec == std::errc() && Result.ptr == Text + Length && KeepsTheDouble(Read, Value);
}

// The shortest text that reads back as the double Value.
[[gnu::noinline]] std::string DoubleText(double Value) {
  char Buffer[64];
  const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return std::string(Buffer, Result.ptr);
}

// The shortest text that reads back as Value to single precision (at most nine significant
// digits); a value beyond the single range takes the shortest text of the double.
[[gnu::noinline]] std::string ShortestText(double Value) {
  char Buffer[64];
  constexpr double FloatMax = 3.4028234663852886e38;
  const std::to_chars_result Result =
      std::fabs(Value) <= FloatMax
          ? std::to_chars(Buffer, Buffer + sizeof Buffer, static_cast<float>(Value))
          : std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return std::string(Buffer, Result.ptr);
}

} // namespace

PPovStream::PPovStream() : FBuffer(new char[FlushSize]), FCursor(FBuffer.get()), FBuffered(true) {
  Init();
}

PPovStream::PPovStream(const std::string &FileName)
    : FFile(std::make_unique<std::ofstream>()), FBuffer(new char[FlushSize]),
      FCursor(FBuffer.get()) {
  // Imbued before opening, so that nothing of the global locale ever reaches the file.
  FFile->imbue(std::locale::classic());
  FFile->open(FileName, std::ios::out | std::ios::trunc);
  FBuffered = FFile->is_open() && !FFile->fail();
  Init();
}

PPovStream::~PPovStream() { Close(); }

void PPovStream::Init() {
  FBlockIndent = 2;
  FCommentClosingBrace = true;
  FCommentOpeningBrace = true;
  FGeneralTemporaryIdentifier = "temp";
  NonTexturized = false;
  Declaring = false;
  InteriorTexture = false;
  Frame = 0;
  IndentLevel = 0;
  TexturedReferenceTargets = nullptr;
  AfterItem = false;
  DoublePrecision = false;

  // The file takes text itself only to pad a text longer than the buffer, or to drop it.
  if (FFile) {
    FFile->setf(std::ios::left, std::ios::adjustfield);
    FFile->setf(std::ios::dec, std::ios::basefield);
    FFile->unsetf(std::ios::boolalpha | std::ios::showpos | std::ios::showpoint |
                  std::ios::showbase | std::ios::uppercase);
    FFile->width(0);
    FFile->fill(' ');
  }
  FPrecision = 3;
  FWidth = 0;
  UpdateRoom();
}

void PPovStream::SetBlockIndent(unsigned int Value) {
  FBlockIndent = Value > MaxBlockIndent ? MaxBlockIndent : Value;
}

void PPovStream::SetGeneralTemporaryIdentifier(std::string Value) {
  FGeneralTemporaryIdentifier = std::move(Value);
}

void PPovStream::IndentSlow(std::ptrdiff_t Count) {
  // One space padded on its right to the full count (the adjustment is left).
  FWidth = static_cast<std::streamsize>(Count);
  AppendSlow(" ", 1);
}

void PPovStream::AppendSlow(const char *Text, std::size_t Length) {
  const std::size_t Width = FWidth > 0 ? static_cast<std::size_t>(FWidth) : 0;
  FWidth = 0;
  const std::size_t Padding = Width > Length ? Width - Length : 0;
  const std::size_t Used = static_cast<std::size_t>(FCursor - FBuffer.get());
  if (FBuffered && Length + Padding > FlushSize - Used)
    FlushBuffer();
  if (FBuffered && Length + Padding <= FlushSize) {
    std::memcpy(FCursor, Text, Length);
    std::memset(FCursor + Length, ' ', Padding);
    FCursor += Length + Padding;
  } else if (!FFile) {
    // A text longer than the whole buffer; the buffer was handed over just before.
    PMemoryBlock Block{std::unique_ptr<char[]>(new char[Length + Padding]), Length + Padding};
    std::memcpy(Block.Data.get(), Text, Length);
    std::memset(Block.Data.get() + Length, ' ', Padding);
    FMemoryBlocks.push_back(std::move(Block));
  } else {
    // A file that failed or was closed takes the text itself, so that it drops it and reports
    // it; so does a text longer than the whole buffer.
    FFile->width(static_cast<std::streamsize>(Width));
    *FFile << std::string_view(Text, Length);
  }
  UpdateRoom();
}

void PPovStream::FlushBuffer() {
  const std::size_t Used = static_cast<std::size_t>(FCursor - FBuffer.get());
  if (!FFile) {
    if (Used != 0) {
      FMemoryBlocks.push_back(PMemoryBlock{std::move(FBuffer), Used});
      FBuffer.reset(new char[FlushSize]);
    }
  } else {
    if (Used != 0)
      FFile->write(FBuffer.get(), static_cast<std::streamsize>(Used));
    if (FFile->fail())
      FBuffered = false;
  }
  FCursor = FBuffer.get();
  UpdateRoom();
}

const char *PPovStream::Str() {
  if (FFile)
    return nullptr;
  std::string Current = Text();
  if (FSnapshots.empty() || FSnapshots.back() != Current)
    FSnapshots.push_back(std::move(Current));
  return FSnapshots.back().c_str();
}

std::string PPovStream::Text() const {
  if (FFile)
    return std::string();
  std::size_t Size = static_cast<std::size_t>(FCursor - FBuffer.get());
  for (const PMemoryBlock &Block : FMemoryBlocks)
    Size += Block.Size;
  std::string Result;
  Result.reserve(Size);
  for (const PMemoryBlock &Block : FMemoryBlocks)
    Result.append(Block.Data.get(), Block.Size);
  return Result.append(FBuffer.get(), FCursor);
}

void PPovStream::Close() {
  if (!FFile)
    return;
  if (FFile->is_open()) {
    FlushBuffer();
    FFile->close(); // flushes; sets failbit when the flush or the close fails
  }
  // From now on every output goes to the closed file, which drops it and reports it.
  FBuffered = false;
  UpdateRoom();
}

bool PPovStream::Good() const { return !FFile || !FFile->fail(); }

std::string PPovStream::ToString(double) { return std::string(); }

std::string PPovStream::ToString(int) { return std::string(); }

PPovStream &PPovStream::operator<<(const short &Value) {
  AppendInteger(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned short &Value) {
  AppendInteger(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const int &Value) {
  AppendInteger(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned int &Value) {
  AppendInteger(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const long &Value) {
  AppendInteger(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned long &Value) {
  AppendInteger(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const float &Value) {
  return *this << static_cast<double>(Value);
}

PPovStream &PPovStream::operator<<(const double &Value) {
  // Most numbers of a script are short: they are written straight into the buffer.
  std::size_t Length = 0;
  double Read = 0.0;
  if (FRoom >= MaxSmallFixedLength && WholeFixedText(Value, FPrecision, FCursor, Length)) {
    FCursor += Length;
    FRoom -= static_cast<std::ptrdiff_t>(Length);
    return *this;
  }
  if (FRoom >= MaxSmallFixedLength && SmallFixedText(Value, FPrecision, FCursor, Length, Read)) {
    // The values the short form covers are finite.
    if ((std::isnan(Read) ? ReadsBack(FCursor, Length, Value) : ReadsBackAs(Read, Value)) &&
        (!DoublePrecision || (std::isnan(Read) ? TextKeepsTheDouble(FCursor, Length, Value)
                                               : KeepsTheDouble(Read, Value)))) {
      FCursor += Length;
      FRoom -= static_cast<std::ptrdiff_t>(Length);
      return *this;
    }
  } else {
    const std::string Text = FixedText(Value, FPrecision);
    if (ReadsBack(Text.data(), Text.size(), Value) &&
        (!DoublePrecision || TextKeepsTheDouble(Text.data(), Text.size(), Value))) {
      Append(Text.data(), Text.size());
      return *this;
    }
  }
  // The decimals asked for would lose the value: all the digits it needs instead.
  std::string Text = ShortestText(Value);
  if (DoublePrecision && !TextKeepsTheDouble(Text.data(), Text.size(), Value))
    Text = DoubleText(Value);
  Append(Text.data(), Text.size());
  return *this;
}

PPovStream &PPovStream::operator<<(const long double &Value) {
  const std::string Text = StandardText(Value, std::ios_base::fixed, FPrecision);
  Append(Text.data(), Text.size());
  return *this;
}

PPovStream &PPovStream::operator<<(const void *Value) {
  const std::string Text = StandardText(Value, std::ios_base::dec, 6);
  Append(Text.data(), Text.size());
  return *this;
}

PPovStream &PPovStream::operator<<(const Vector3D &Value) {
  // As the vector writes itself to a standard stream: a field width pads the '<' alone.
  return *this << '<' << Value[0] << ',' << Value[1] << ',' << Value[2] << '>';
}

PPovStream &PPovStream::operator<<(const PItem &Value) {
  Value.ExportPov(*this);
  return *this;
}

} // namespace RVL
