#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <charconv>
#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

namespace RVL {

namespace {

const unsigned int MaxBlockIndent = 16;

// Writes Value as the stream's fixed notation would, at its precision and in its field. Scripts
// are mostly numbers, and formatting them here costs a fraction of the stream's own conversion;
// the text is the same, since both follow the C locale's fixed format. A number too long for the
// buffer goes through the stream.
void WriteFixed(std::ostream &Stream, double Value) {
  char Buffer[512];
  const std::streamsize Precision = Stream.precision();
  if (Precision >= 0 && Precision <= 100) {
    const std::to_chars_result Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed,
                      static_cast<int>(Precision));
    if (Result.ec == std::errc()) {
      Stream << std::string_view(Buffer, static_cast<std::size_t>(Result.ptr - Buffer));
      return;
    }
  }
  Stream << Value;
}

} // namespace

PPovStream::PPovStream() : FMemory(std::make_unique<std::ostringstream>()), FStream(FMemory.get()) {
  FStream->imbue(std::locale::classic());
  Init();
}

PPovStream::PPovStream(const std::string &FileName) : FFile(std::make_unique<std::ofstream>()) {
  // Imbued before opening, so that nothing of the global locale ever reaches the file.
  FFile->imbue(std::locale::classic());
  FFile->open(FileName, std::ios::out | std::ios::trunc);
  FStream = FFile.get();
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
  FStream->width(Width);
  return *this;
}

PPovStream &PPovStream::Indent() {
  if (FBlockIndent != 0 && IndentLevel > 0) {
    // One space padded on its right to the full count (the adjustment is left).
    FStream->width(static_cast<std::streamsize>(FBlockIndent) * IndentLevel);
    *FStream << ' ';
  }
  return *this;
}

const char *PPovStream::Str() {
  if (!FMemory)
    return nullptr;
  std::string Current = FMemory->str();
  if (FSnapshots.empty() || FSnapshots.back() != Current)
    FSnapshots.push_back(std::move(Current));
  return FSnapshots.back().c_str();
}

std::string PPovStream::Text() const { return FMemory ? FMemory->str() : std::string(); }

void PPovStream::Close() {
  if (FFile && FFile->is_open())
    FFile->close(); // flushes; sets failbit when the flush or the close fails
}

bool PPovStream::Good() const { return !FStream->fail(); }

std::string PPovStream::ToString(double) { return std::string(); }

std::string PPovStream::ToString(int) { return std::string(); }

PPovStream &PPovStream::operator<<(const bool &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const char &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned char &Value) {
  *FStream << static_cast<char>(Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const short &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned short &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const int &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned int &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const long &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned long &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const float &Value) {
  WriteFixed(*FStream, static_cast<double>(Value));
  return *this;
}

PPovStream &PPovStream::operator<<(const double &Value) {
  WriteFixed(*FStream, Value);
  return *this;
}

PPovStream &PPovStream::operator<<(const long double &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const void *Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const char *Value) {
  // A null text writes nothing rather than failing the stream.
  *FStream << (Value != nullptr ? Value : "");
  return *this;
}

PPovStream &PPovStream::operator<<(const unsigned char *Value) {
  return *this << reinterpret_cast<const char *>(Value);
}

PPovStream &PPovStream::operator<<(const std::string &Value) {
  *FStream << Value;
  return *this;
}

PPovStream &PPovStream::operator<<(const Vector3D &Value) {
  Value.ExportPov(*FStream);
  return *this;
}

PPovStream &PPovStream::operator<<(const PItem &Value) {
  Value.ExportPov(*this);
  return *this;
}

} // namespace RVL
