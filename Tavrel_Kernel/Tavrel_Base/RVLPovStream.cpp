#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

namespace RVL {

namespace {

const unsigned int MaxBlockIndent = 16;

// Text gathers in the stream's own buffer and reaches the standard stream in blocks of this size:
// a script is written a token at a time, and the standard stream's per-call work would cost
// several times the formatting itself.
constexpr std::size_t FlushSize = 64 * 1024;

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

// Value in the C locale's fixed notation at Precision decimals, as the standard stream writes it
// with std::fixed (both follow printf's %f).
//
// The usual case, a number of moderate size at a few decimals, is done in integers: the double is
// exactly Mantissa * 2^-Shift, so Value * 10^Precision is rounded to the nearest integer (ties to
// even, as printf rounds the exact value) by one shift of a 128-bit product.
bool SmallFixedText(double Value, int Precision, char *Buffer, std::size_t &Length) {
  static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  // Large numbers, many decimals, infinities and NaN take the general way; the rest gives at most
  // 18 digits, which a 64-bit integer holds.
  if (Precision > 9 || !(std::fabs(Value) * Powers[Precision] < 1e18))
    return false;
  std::uint64_t Bits = 0;
  std::memcpy(&Bits, &Value, sizeof Bits);
  const int BiasedExponent = static_cast<int>((Bits >> 52) & 0x7FF);
  std::uint64_t Mantissa = Bits & ((std::uint64_t(1) << 52) - 1);
  if (BiasedExponent != 0)
    Mantissa |= std::uint64_t(1) << 52;
  // Value = Mantissa * 2^-Shift exactly.
  const int Shift = 1075 - (BiasedExponent != 0 ? BiasedExponent : 1);
  std::uint64_t Scale = 1;
  for (int i = 0; i < Precision; ++i)
    Scale *= 10;
  const unsigned __int128 Product = static_cast<unsigned __int128>(Mantissa) * Scale;
  std::uint64_t Rounded;
  if (Shift <= 0) {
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
  // The digits, least significant first, at least Precision + 1 of them.
  char Digits[24];
  int Count = 0;
  do {
    Digits[Count++] = static_cast<char>('0' + Rounded % 10);
    Rounded /= 10;
  } while (Rounded != 0);
  while (Count <= Precision)
    Digits[Count++] = '0';
  char *Out = Buffer;
  if (std::signbit(Value))
    *Out++ = '-';
  for (int i = Count - 1; i >= 0; --i) {
    *Out++ = Digits[i];
    if (i == Precision && Precision > 0)
      *Out++ = '.';
  }
  Length = static_cast<std::size_t>(Out - Buffer);
  return true;
}

std::string_view FixedText(double Value, std::streamsize Precision, char (&Buffer)[512],
                           std::string &Spill) {
  std::size_t Length = 0;
  if (Precision >= 0 && SmallFixedText(Value, static_cast<int>(Precision), Buffer, Length))
    return std::string_view(Buffer, Length);
  if (Precision >= 0 && Precision <= 100) {
    const std::to_chars_result Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed,
                      static_cast<int>(Precision));
    if (Result.ec == std::errc())
      return std::string_view(Buffer, static_cast<std::size_t>(Result.ptr - Buffer));
  }
  Spill = StandardText(Value, std::ios_base::fixed, Precision);
  return Spill;
}

} // namespace

PPovStream::PPovStream()
    : FMemory(std::make_unique<std::ostringstream>()), FStream(FMemory.get()),
      FBuffer(new char[FlushSize]), FUsed(0), FBuffered(true) {
  FStream->imbue(std::locale::classic());
  Init();
}

PPovStream::PPovStream(const std::string &FileName)
    : FFile(std::make_unique<std::ofstream>()), FBuffer(new char[FlushSize]), FUsed(0) {
  // Imbued before opening, so that nothing of the global locale ever reaches the file.
  FFile->imbue(std::locale::classic());
  FFile->open(FileName, std::ios::out | std::ios::trunc);
  FStream = FFile.get();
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

  FStream->setf(std::ios::left, std::ios::adjustfield);
  FStream->setf(std::ios::fixed, std::ios::floatfield);
  FStream->setf(std::ios::dec, std::ios::basefield);
  FStream->unsetf(std::ios::boolalpha | std::ios::showpos | std::ios::showpoint |
                  std::ios::showbase | std::ios::uppercase);
  FStream->precision(3);
  FStream->width(0);
  FStream->fill(' ');
  FWidth = 0;
}

void PPovStream::SetBlockIndent(unsigned int Value) {
  FBlockIndent = Value > MaxBlockIndent ? MaxBlockIndent : Value;
}

void PPovStream::SetGeneralTemporaryIdentifier(std::string Value) {
  FGeneralTemporaryIdentifier = std::move(Value);
}

unsigned int PPovStream::Precision(unsigned int Value) {
  return static_cast<unsigned int>(FStream->precision(static_cast<std::streamsize>(Value)));
}

PPovStream &PPovStream::FieldWidth(unsigned char Width) {
  FWidth = Width;
  return *this;
}

PPovStream &PPovStream::Indent() {
  if (FBlockIndent != 0 && IndentLevel > 0) {
    // One space padded on its right to the full count (the adjustment is left).
    FWidth = static_cast<std::streamsize>(FBlockIndent) * IndentLevel;
    Append(" ");
  }
  return *this;
}

void PPovStream::Append(std::string_view Text) {
  if (Text.empty())
    Text = std::string_view("", 0); // never a null pointer for the copies below
  if (FWidth == 0 && FBuffered && Text.size() <= FlushSize - FUsed) {
    std::memcpy(FBuffer.get() + FUsed, Text.data(), Text.size());
    FUsed += Text.size();
    return;
  }
  const std::size_t Width = FWidth > 0 ? static_cast<std::size_t>(FWidth) : 0;
  FWidth = 0;
  const std::size_t Padding = Width > Text.size() ? Width - Text.size() : 0;
  if (FBuffered && Text.size() + Padding > FlushSize - FUsed)
    FlushBuffer();
  // A file that failed or was closed takes the text itself, so that it drops it and reports it;
  // so does a text longer than the whole buffer.
  if (!FBuffered || Text.size() + Padding > FlushSize) {
    FStream->width(static_cast<std::streamsize>(Width));
    *FStream << Text;
    return;
  }
  std::memcpy(FBuffer.get() + FUsed, Text.data(), Text.size());
  std::memset(FBuffer.get() + FUsed + Text.size(), ' ', Padding);
  FUsed += Text.size() + Padding;
}

void PPovStream::FlushBuffer() {
  if (FUsed != 0)
    FStream->write(FBuffer.get(), static_cast<std::streamsize>(FUsed));
  FUsed = 0;
  if (FStream->fail())
    FBuffered = false;
}

const char *PPovStream::Str() {
  if (!FMemory)
    return nullptr;
  std::string Current = Text();
  if (FSnapshots.empty() || FSnapshots.back() != Current)
    FSnapshots.push_back(std::move(Current));
  return FSnapshots.back().c_str();
}

std::string PPovStream::Text() const {
  return FMemory ? FMemory->str().append(FBuffer.get(), FUsed) : std::string();
}

void PPovStream::Close() {
  if (FFile && FFile->is_open()) {
    FlushBuffer();
    FFile->close(); // flushes; sets failbit when the flush or the close fails
  }
  // From now on every output goes to the closed file, which drops it and reports it.
  FBuffered = false;
}

bool PPovStream::Good() const { return !FStream->fail(); }

std::string PPovStream::ToString(double) { return std::string(); }

std::string PPovStream::ToString(int) { return std::string(); }

PPovStream &PPovStream::operator<<(const bool &Value) {
  Append(Value ? "1" : "0");
  return *this;
}

PPovStream &PPovStream::operator<<(const char &Value) {
  Append(std::string_view(&Value, 1));
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned char &Value) {
  const char Text = static_cast<char>(Value);
  Append(std::string_view(&Text, 1));
  return *this;
}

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
  char Buffer[512];
  std::string Spill;
  Append(FixedText(Value, FStream->precision(), Buffer, Spill));
  return *this;
}

PPovStream &PPovStream::operator<<(const long double &Value) {
  Append(StandardText(Value, std::ios_base::fixed, FStream->precision()));
  return *this;
}

PPovStream &PPovStream::operator<<(const void *Value) {
  Append(StandardText(Value, std::ios_base::dec, 6));
  return *this;
}

PPovStream &PPovStream::operator<<(const char *Value) {
  // A null text writes nothing rather than failing the stream.
  Append(Value != nullptr ? std::string_view(Value) : std::string_view());
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned char *Value) {
  return *this << reinterpret_cast<const char *>(Value);
}

PPovStream &PPovStream::operator<<(const std::string &Value) {
  Append(Value);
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
