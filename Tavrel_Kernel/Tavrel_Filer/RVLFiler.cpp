#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLLittleEndian.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <istream>
#include <limits>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>

namespace RVL {

namespace {

// Bytes kept before the cursor when the input buffer is refilled, so that rewinding over a word
// just read never needs the stream to seek.
constexpr std::size_t KeepBehind = 16;
constexpr std::uint64_t NoLimit = std::numeric_limits<std::uint64_t>::max();

constexpr unsigned char Signature[8] = {0xD5, 'R', 'V', 'L', 's', 'd', 'f', 0x1A};

// The 10-byte x87 extended format: 64-bit significand with an explicit integer bit, then 15
// exponent bits (bias 16383) and the sign. Built from frexpl/ldexpl so it holds on hosts whose
// long double is another format; a wider significand is truncated to 64 bits.
void EncodeExtended(long double value, unsigned char out[10]) {
  std::uint64_t significand = 0;
  unsigned exponent = 0;
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  if (std::isnan(value)) {
    exponent = 0x7FFF;
    significand = 0xC000000000000000ULL;
  } else if (std::isinf(value)) {
    exponent = 0x7FFF;
    significand = 0x8000000000000000ULL;
  } else if (magnitude != 0.0L) {
    int e = 0;
    const long double mantissa = std::frexp(magnitude, &e); // magnitude = mantissa * 2^e
    const int biased = e - 1 + 16383;
    if (biased >= 0x7FFF) {
      exponent = 0x7FFF;
      significand = 0x8000000000000000ULL;
    } else if (biased <= 0) {
      significand = static_cast<std::uint64_t>(std::ldexp(magnitude, 16382 + 63));
    } else {
      exponent = static_cast<unsigned>(biased);
      significand = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));
    }
  }
  StoreLittle(out, significand);
  StoreLittle(out + 8, static_cast<std::uint16_t>(exponent | (negative ? 0x8000u : 0u)));
}

long double DecodeExtended(const unsigned char in[10]) {
  const std::uint64_t significand = LoadLittle<std::uint64_t>(in);
  const std::uint16_t top = LoadLittle<std::uint16_t>(in + 8);
  const int exponent = top & 0x7FFF;
  long double value = 0.0L;
  if (exponent == 0x7FFF) {
    value = (significand << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                    : std::numeric_limits<long double>::quiet_NaN();
  } else if (exponent == 0) {
    value = std::ldexp(static_cast<long double>(significand), -16382 - 63);
  } else {
    value = std::ldexp(static_cast<long double>(significand), exponent - 16383 - 63);
  }
  return (top & 0x8000) ? -value : value;
}

// Restores the enclosing chunk's limit however the read of a nested chunk ends.
class PLimitGuard {
public:
  PLimitGuard(std::uint64_t &limit, std::vector<std::uint64_t> &stack, std::uint64_t inner)
      : FLimit(limit), FStack(stack) {
    FStack.push_back(FLimit);
    FLimit = inner;
  }
  ~PLimitGuard() {
    FLimit = FStack.back();
    FStack.pop_back();
  }
  PLimitGuard(const PLimitGuard &) = delete;
  PLimitGuard &operator=(const PLimitGuard &) = delete;

private:
  std::uint64_t &FLimit;
  std::vector<std::uint64_t> &FStack;
};

// Keeps the class ids of the items being read as the reads of nested chunks come and go.
class PItemIdGuard {
public:
  PItemIdGuard(std::vector<std::uint32_t> &ids, std::uint32_t id) : FIds(ids) {
    FIds.push_back(id);
  }
  ~PItemIdGuard() { FIds.pop_back(); }
  PItemIdGuard(const PItemIdGuard &) = delete;
  PItemIdGuard &operator=(const PItemIdGuard &) = delete;

private:
  std::vector<std::uint32_t> &FIds;
};

} // namespace

PFiler::POptions::POptions()
    : FSaveThumbnails(false), FSaveEvaluatedCSGMesh(false), FLoadThumbnails(true),
      FEncodeItemsBeside(false) {}

PFiler::PFiler()
    : FOutStream(nullptr), FInStream(nullptr), FCurrentChunkId(0), FByteCount(0), FFileVersion(0),
      FOut(nullptr), FIn(nullptr), FOutLength(0), FOutBufferStart(0), FOutBase(-1),
      FOutFailed(false), FChunkWritten(0), FDeepestChunkWritten(0), FHighestKeyWritten(-1),
      FInLength(0), FInCursor(0), FInBufferStart(0), FInBase(-1), FInAtEnd(false),
      FInLimit(NoLimit) {}

PFiler::~PFiler() {
  // A caller that forgot to detach still gets its bytes; failures here cannot be reported.
  if (FOut != nullptr && !FOutFailed && FOutLength > 0) {
    try {
      FOut->write(FOutBuffer.get(), static_cast<std::streamsize>(FOutLength));
    } catch (...) {
    }
  }
}

// ---- streams ------------------------------------------------------------------------------

void PFiler::SetOutputStream(std::ofstream *rhs) { AttachOutput(rhs, rhs); }

void PFiler::SetOutputStream(std::ostream *rhs) {
  AttachOutput(rhs, dynamic_cast<std::ofstream *>(rhs));
}

void PFiler::SetOutputStream(std::nullptr_t) { AttachOutput(nullptr, nullptr); }

void PFiler::SetInputStream(std::ifstream *rhs) { AttachInput(rhs, rhs); }

void PFiler::SetInputStream(std::istream *rhs) {
  AttachInput(rhs, dynamic_cast<std::ifstream *>(rhs));
}

void PFiler::SetInputStream(std::nullptr_t) { AttachInput(nullptr, nullptr); }

void PFiler::AttachOutput(std::ostream *stream, std::ofstream *fileStream) {
  // Hand the previous stream what is buffered for it before letting it go.
  bool previousFailed = false;
  if (FOut != nullptr && !FOutFailed) {
    if (FOutLength > 0)
      FOut->write(FOutBuffer.get(), static_cast<std::streamsize>(FOutLength));
    FOut->flush();
    previousFailed = FOut->fail();
  }
  FOut = stream;
  FOutStream = fileStream;
  FOutLength = 0;
  FOutBufferStart = 0;
  FOutFailed = false;
  FOutBase = -1;
  FChunkWritten = 0;
  FDeepestChunkWritten = 0;
  FOpenChunkSizes.clear();
  FHighestKeyWritten = -1;
  FByteCount = 0;
  FModelsMap.Clear();
  FMissingShapePluginItems.clear();
  if (FOut != nullptr) {
    if (!FOutBuffer)
      FOutBuffer.reset(new char[BufferSize]);
    const std::streampos position = FOut->tellp();
    FOutBase = position == std::streampos(-1) ? -1 : static_cast<long long>(position);
  }
  if (previousFailed)
    RVL_THROW_FILER("write failure", FCurrentChunkId, FCurrentChunkId, 0);
}

void PFiler::AttachInput(std::istream *stream, std::ifstream *fileStream) {
  FIn = stream;
  FInStream = fileStream;
  FInLength = 0;
  FInCursor = 0;
  FInBufferStart = 0;
  FInAtEnd = false;
  FInLimit = NoLimit;
  FChunkLimits.clear();
  FItemIds.clear();
  FReadFault = PReadFault();
  FInBase = -1;
  FByteCount = 0;
  FModelsMap.Clear();
  FMissingShapePluginItems.clear();
  if (FIn != nullptr) {
    if (!FInBuffer)
      FInBuffer.reset(new char[BufferSize]);
    const std::streampos position = FIn->tellg();
    FInBase = position == std::streampos(-1) ? -1 : static_cast<long long>(position);
  }
}

// Every scalar read and write checks its stream: inline, so that the check costs a compare.
inline void PFiler::CheckOutput() const { RVL_CHECK_TEXT(FOut != nullptr, "FOutStream != NULL"); }

inline void PFiler::CheckInput() const { RVL_CHECK_TEXT(FIn != nullptr, "FInStream != NULL"); }

// ---- output buffer ------------------------------------------------------------------------

inline void PFiler::Put(const void *bytes, std::size_t size) {
  if (FOutLength + size <= BufferSize) {
    std::memcpy(FOutBuffer.get() + FOutLength, bytes, size);
    FOutLength += size;
  } else {
    PutSlow(bytes, size);
  }
}

void PFiler::PutSlow(const void *bytes, std::size_t size) {
  // The size fields of the chunks still open that start in the buffer stay in it, so that their
  // patches need no seek of the stream: a file of tens of thousands of items would otherwise
  // seek back and forth for each chunk that a flush splits.
  const std::size_t kept = KeptOnFlush();
  if (kept > 0 && kept + size <= BufferSize) {
    const std::size_t handed = FOutLength - kept;
    FOutLength = handed;
    FlushBuffer();
    std::memmove(FOutBuffer.get(), FOutBuffer.get() + handed, kept);
    std::memcpy(FOutBuffer.get() + kept, bytes, size);
    FOutLength = kept + size;
    return;
  }
  FlushBuffer();
  if (size <= BufferSize) {
    std::memcpy(FOutBuffer.get(), bytes, size);
    FOutLength = size;
    return;
  }
  FOut->write(static_cast<const char *>(bytes), static_cast<std::streamsize>(size));
  if (FOut->fail())
    ThrowWriteFailure();
  FOutBufferStart += size;
}

std::size_t PFiler::KeptOnFlush() const {
  // The outermost open chunk whose size field is in the buffer and that leaves at least half of
  // it free; a chunk larger than that is patched in place as before.
  const std::uint64_t end = OutputPosition();
  for (const std::uint64_t placeholder : FOpenChunkSizes)
    if (placeholder >= FOutBufferStart && end - placeholder <= BufferSize / 2)
      return static_cast<std::size_t>(end - placeholder);
  return 0;
}

void PFiler::FlushBuffer() {
  if (FOutFailed)
    ThrowWriteFailure();
  if (FOutLength == 0)
    return;
  FOut->write(FOutBuffer.get(), static_cast<std::streamsize>(FOutLength));
  if (FOut->fail())
    ThrowWriteFailure();
  FOutBufferStart += FOutLength;
  FOutLength = 0;
}

void PFiler::PatchWord(std::uint64_t position, std::uint32_t value) {
  unsigned char bytes[4];
  StoreLittle(bytes, value);
  if (position >= FOutBufferStart) {
    std::memcpy(FOutBuffer.get() + (position - FOutBufferStart), bytes, 4);
    return;
  }
  // The placeholder has already gone to the stream: patch it in place.
  FlushBuffer();
  if (FOutBase < 0)
    ThrowWriteFailure();
  FOut->seekp(static_cast<std::streamoff>(FOutBase + static_cast<long long>(position)));
  FOut->write(reinterpret_cast<const char *>(bytes), 4);
  FOut->seekp(static_cast<std::streamoff>(FOutBase + static_cast<long long>(OutputPosition())));
  if (FOut->fail())
    ThrowWriteFailure();
}

void PFiler::PatchInt(std::uint64_t Position, int Value) {
  CheckOutput();
  RVL_CHECK_TEXT(Position + 4 <= OutputPosition(), "Position + 4 <= OutputPosition()");
  PatchWord(Position, static_cast<std::uint32_t>(Value));
}

void PFiler::ThrowWriteFailure() {
  // What is buffered can never reach the file in order now; drop it so nothing retries.
  FOutFailed = true;
  FOutLength = 0;
  RVL_THROW_FILER("write failure", FCurrentChunkId, FCurrentChunkId, 0);
}

void PFiler::Flush() {
  if (FOut == nullptr)
    return;
  FlushBuffer();
  FOut->flush();
  if (FOut->fail())
    ThrowWriteFailure();
}

// ---- input buffer -------------------------------------------------------------------------

inline void PFiler::Get(void *bytes, std::size_t size) {
  if (FInLength - FInCursor >= size && FByteCount + size <= FInLimit) {
    std::memcpy(bytes, FInBuffer.get() + FInCursor, size);
    FInCursor += size;
    FByteCount += size;
  } else {
    GetSlow(bytes, size);
  }
}

void PFiler::CheckLimit(std::uint64_t size) {
  if (size > FInLimit - FByteCount) {
    NoteFault(TReadFaultKind::ChunkSize, InputOffset());
    RVL_THROW_FILER("wrong chunk size - Fatal", FCurrentChunkId, FCurrentChunkId, FCurrentChunkId);
  }
}

void PFiler::GetSlow(void *bytes, std::size_t size) {
  CheckLimit(size);
  if (size <= BufferSize - KeepBehind) {
    if (!Fill(size))
      ThrowEndOfFile();
    std::memcpy(bytes, FInBuffer.get() + FInCursor, size);
    FInCursor += size;
    FByteCount += size;
    return;
  }
  // Large blocks go straight from the stream.
  char *out = static_cast<char *>(bytes);
  const std::size_t buffered = FInLength - FInCursor;
  std::memcpy(out, FInBuffer.get() + FInCursor, buffered);
  FInBufferStart += FInLength;
  FInLength = 0;
  FInCursor = 0;
  FIn->read(out + buffered, static_cast<std::streamsize>(size - buffered));
  const std::size_t got = static_cast<std::size_t>(FIn->gcount());
  FInBufferStart += got;
  if (got != size - buffered) {
    FInAtEnd = true;
    ThrowEndOfFile();
  }
  FByteCount += size;
}

bool PFiler::Fill(std::size_t size) {
  if (FInLength - FInCursor >= size)
    return true;
  const std::size_t keepFrom = FInCursor > KeepBehind ? FInCursor - KeepBehind : 0;
  if (keepFrom > 0) {
    std::memmove(FInBuffer.get(), FInBuffer.get() + keepFrom, FInLength - keepFrom);
    FInBufferStart += keepFrom;
    FInCursor -= keepFrom;
    FInLength -= keepFrom;
  }
  while (FInLength - FInCursor < size && !FInAtEnd) {
    FIn->read(FInBuffer.get() + FInLength, static_cast<std::streamsize>(BufferSize - FInLength));
    const std::size_t got = static_cast<std::size_t>(FIn->gcount());
    FInLength += got;
    if (got == 0 || !*FIn)
      FInAtEnd = true;
  }
  return FInLength - FInCursor >= size;
}

void PFiler::SkipInput(std::uint64_t size) {
  CheckLimit(size);
  const std::size_t buffered = FInLength - FInCursor;
  if (size <= buffered) {
    FInCursor += static_cast<std::size_t>(size);
    FByteCount += size;
    return;
  }
  const std::uint64_t target = FInBufferStart + FInCursor + size;
  if (FInBase >= 0) {
    FIn->clear();
    FIn->seekg(static_cast<std::streamoff>(FInBase + static_cast<long long>(target)));
    if (FIn->fail())
      ThrowEndOfFile();
    FInBufferStart = target;
    FInLength = 0;
    FInCursor = 0;
    FInAtEnd = false;
  } else {
    std::uint64_t left = size - buffered;
    FInCursor = FInLength;
    while (left > 0) {
      const std::size_t step =
          left < BufferSize - KeepBehind ? static_cast<std::size_t>(left) : BufferSize - KeepBehind;
      if (!Fill(step))
        ThrowEndOfFile();
      FInCursor += step;
      left -= step;
    }
  }
  FByteCount += size;
}

void PFiler::RewindInput(std::size_t size) {
  if (FInCursor >= size) {
    FInCursor -= size;
  } else {
    const std::uint64_t target = FInBufferStart + FInCursor - size;
    if (FInBase < 0)
      ThrowEndOfFile();
    FIn->clear();
    FIn->seekg(static_cast<std::streamoff>(FInBase + static_cast<long long>(target)));
    if (FIn->fail())
      ThrowEndOfFile();
    FInBufferStart = target;
    FInLength = 0;
    FInCursor = 0;
    FInAtEnd = false;
  }
  FByteCount -= size;
}

std::uint32_t PFiler::GetWord() {
  unsigned char bytes[4] = {0, 0, 0, 0};
  Get(bytes, 4);
  return LoadLittle<std::uint32_t>(bytes);
}

void PFiler::NoteFault(TReadFaultKind kind, std::uint64_t offset) {
  if (FReadFault.Kind != TReadFaultKind::None)
    return;
  FReadFault.Kind = kind;
  FReadFault.Offset = offset;
  FReadFault.ChunkRead = FCurrentChunkId;
  FReadFault.Items = FItemIds;
}

void PFiler::NoteFailure() {
  if (FIn != nullptr)
    NoteFault(TReadFaultKind::Other, InputOffset());
}

void PFiler::ThrowEndOfFile() {
  // Where the input ended, when it did: the user is told the length of what is there.
  NoteFault(TReadFaultKind::EndOfFile, FInAtEnd ? FInBufferStart + FInLength : InputOffset());
  RVL_THROW_FILER("unexpected end of file", FCurrentChunkId, FCurrentChunkId, 0);
}

std::uint64_t PFiler::BytesLeftInChunk() const {
  if (FInLimit == NoLimit)
    return NoLimit;
  // The limit lies after the end marker, which is not part of the body.
  const std::uint64_t bodyEnd = FInLimit - 4;
  return FByteCount < bodyEnd ? bodyEnd - FByteCount : 0;
}

// ---- signature ----------------------------------------------------------------------------

void PFiler::SignFile(File_Signature rhs) {
  CheckOutput();
  RVL_CHECK_TEXT(rhs == fsTavrelSceneDescriptionFile, "rhs == fsTavrelSceneDescriptionFile");
  Put(Signature, sizeof(Signature));
}

bool PFiler::GetFileSignature() {
  CheckInput();
  if (!Fill(sizeof(Signature)))
    return false;
  const bool same = std::memcmp(FInBuffer.get() + FInCursor, Signature, sizeof(Signature)) == 0;
  FInCursor += sizeof(Signature);
  return same;
}

// ---- values -------------------------------------------------------------------------------

namespace {

// A narrower or signed scalar goes through the unsigned reader of its stored width; Via is the
// signed type of that width for signed targets, so that they are sign-extended.
template <typename Word, typename Via, typename T> PFiler &ReadConverted(PFiler &filer, T &rhs) {
  Word word = 0;
  filer >> word;
  rhs = static_cast<T>(static_cast<Via>(word));
  return filer;
}

template <typename Word, typename T> PFiler &WriteConverted(PFiler &filer, T rhs) {
  return filer << static_cast<Word>(rhs);
}

} // namespace

#define RVL_FILER_WRITE(U, value)                                                                  \
  do {                                                                                             \
    CheckOutput();                                                                                 \
    unsigned char bytes_[sizeof(U)];                                                               \
    StoreLittle<U>(bytes_, static_cast<U>(value));                                                 \
    Put(bytes_, sizeof(U));                                                                        \
    FByteCount += sizeof(U);                                                                       \
  } while (0)

#define RVL_FILER_READ(U, target)                                                                  \
  do {                                                                                             \
    CheckInput();                                                                                  \
    unsigned char bytes_[sizeof(U)] = {};                                                          \
    Get(bytes_, sizeof(U));                                                                        \
    target = LoadLittle<U>(bytes_);                                                                \
  } while (0)

PFiler &PFiler::PutWordSlow(std::uint16_t word) {
  RVL_FILER_WRITE(std::uint16_t, word);
  return *this;
}

PFiler &PFiler::PutWordSlow(std::uint32_t word) {
  RVL_FILER_WRITE(std::uint32_t, word);
  return *this;
}

PFiler &PFiler::PutWordSlow(std::uint64_t word) {
  RVL_FILER_WRITE(std::uint64_t, word);
  return *this;
}

PFiler &PFiler::operator<<(char rhs) { return WriteConverted<unsigned char>(*this, rhs); }

PFiler &PFiler::operator<<(unsigned char rhs) {
  RVL_FILER_WRITE(std::uint16_t, rhs);
  return *this;
}

PFiler &PFiler::operator<<(short rhs) { return WriteConverted<unsigned short>(*this, rhs); }

PFiler &PFiler::operator<<(long rhs) {
  RVL_CHECK_TEXT(rhs >= std::numeric_limits<std::int32_t>::min() &&
                     rhs <= std::numeric_limits<std::int32_t>::max(),
                 "rhs >= INT32_MIN && rhs <= INT32_MAX");
  return WriteConverted<unsigned int>(*this, rhs);
}

PFiler &PFiler::operator<<(unsigned long rhs) {
  RVL_CHECK_TEXT(rhs <= std::numeric_limits<std::uint32_t>::max(), "rhs <= UINT32_MAX");
  return WriteConverted<unsigned int>(*this, rhs);
}

PFiler &PFiler::operator<<(long double rhs) {
  CheckOutput();
  unsigned char bytes[10];
  EncodeExtended(rhs, bytes);
  Put(bytes, 10);
  FByteCount += 10;
  return *this;
}

PFiler &PFiler::operator<<(const Vector3D &rhs) {
  CheckOutput();
  const double *xyz = rhs;
  unsigned char bytes[24];
  for (int i = 0; i < 3; ++i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, xyz + i, 8);
    StoreLittle(bytes + 8 * i, bits);
  }
  Put(bytes, 24);
  FByteCount += 24;
  return *this;
}

PFiler &PFiler::operator<<(const std::string &rhs) {
  CheckOutput();
  if (rhs.size() > MaxStringLength)
    RVL_THROW_FILER("too long string", FCurrentChunkId, FCurrentChunkId, 0);
  const std::uint32_t length = static_cast<std::uint32_t>(rhs.size());
  unsigned char bytes[4];
  StoreLittle(bytes, length);
  Put(bytes, 4);
  if (length > 0)
    Put(rhs.data(), length);
  std::size_t total = 4 + length;
  if (length % 2 != 0) {
    const char pad = 0;
    Put(&pad, 1);
    ++total;
  }
  FByteCount += total;
  return *this;
}

PFiler &PFiler::operator>>(bool &rhs) {
  std::uint16_t word = 0;
  RVL_FILER_READ(std::uint16_t, word);
  rhs = (word & 0xFF) != 0;
  return *this;
}

PFiler &PFiler::operator>>(char &rhs) { return ReadConverted<unsigned char, char>(*this, rhs); }

PFiler &PFiler::operator>>(unsigned char &rhs) {
  std::uint16_t word = 0;
  RVL_FILER_READ(std::uint16_t, word);
  rhs = static_cast<unsigned char>(word & 0xFF);
  return *this;
}

PFiler &PFiler::operator>>(short &rhs) { return ReadConverted<unsigned short, short>(*this, rhs); }

PFiler &PFiler::operator>>(unsigned short &rhs) {
  std::uint16_t word = 0;
  RVL_FILER_READ(std::uint16_t, word);
  rhs = word;
  return *this;
}

PFiler &PFiler::operator>>(int &rhs) {
  return ReadConverted<unsigned int, std::int32_t>(*this, rhs);
}

PFiler &PFiler::operator>>(unsigned int &rhs) {
  std::uint32_t word = 0;
  RVL_FILER_READ(std::uint32_t, word);
  rhs = word;
  return *this;
}

PFiler &PFiler::operator>>(long &rhs) {
  return ReadConverted<unsigned int, std::int32_t>(*this, rhs);
}

PFiler &PFiler::operator>>(unsigned long &rhs) {
  return ReadConverted<unsigned int, unsigned int>(*this, rhs);
}

PFiler &PFiler::operator>>(float &rhs) {
  std::uint32_t word = 0;
  RVL_FILER_READ(std::uint32_t, word);
  std::memcpy(&rhs, &word, 4);
  return *this;
}

PFiler &PFiler::operator>>(double &rhs) {
  std::uint64_t word = 0;
  RVL_FILER_READ(std::uint64_t, word);
  std::memcpy(&rhs, &word, 8);
  return *this;
}

PFiler &PFiler::operator>>(long double &rhs) {
  CheckInput();
  unsigned char bytes[10] = {};
  Get(bytes, 10);
  rhs = DecodeExtended(bytes);
  return *this;
}

PFiler &PFiler::operator>>(Vector3D &rhs) {
  CheckInput();
  unsigned char bytes[24] = {};
  Get(bytes, 24);
  double *xyz = rhs;
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t bits = LoadLittle<std::uint64_t>(bytes + 8 * i);
    std::memcpy(xyz + i, &bits, 8);
  }
  return *this;
}

PFiler &PFiler::operator>>(std::string &rhs) {
  CheckInput();
  rhs.clear();
  // The length is tested before it is counted or anything is allocated.
  unsigned char bytes[4] = {};
  CheckLimit(4);
  if (!Fill(4))
    ThrowEndOfFile();
  std::memcpy(bytes, FInBuffer.get() + FInCursor, 4);
  const std::uint32_t length = LoadLittle<std::uint32_t>(bytes);
  if (length > MaxStringLength) {
    NoteFault(TReadFaultKind::TooLongString, InputOffset());
    RVL_THROW_FILER("too long string", FCurrentChunkId, FCurrentChunkId, 0);
  }
  FInCursor += 4;
  FByteCount += 4;
  if (length == 0)
    return *this;
  const std::size_t padded = length + (length % 2);
  CheckLimit(padded);
  if (!Fill(padded))
    ThrowEndOfFile();
  rhs.assign(FInBuffer.get() + FInCursor, length);
  FInCursor += padded;
  FByteCount += padded;
  return *this;
}

#undef RVL_FILER_WRITE
#undef RVL_FILER_READ

// ---- raw blocks ---------------------------------------------------------------------------

void PFiler::Write(const char *Buffer, unsigned long Size) {
  RVL_CHECK(Buffer != NULL);
  RVL_CHECK(Size > 0);
  CheckOutput();
  Put(Buffer, Size);
  if (Size % 2 != 0) {
    const char pad = 0;
    Put(&pad, 1);
  }
  FByteCount += Size + (Size % 2);
}

void PFiler::Read(char *Buffer, unsigned long Size) {
  RVL_CHECK(Buffer != NULL);
  RVL_CHECK(Size > 0);
  CheckInput();
  // The pad byte must lie in the chunk as well; test the whole block before touching Buffer.
  CheckLimit(static_cast<std::uint64_t>(Size) + (Size % 2));
  Get(Buffer, Size);
  if (Size % 2 != 0)
    SkipInput(1);
}

void PFiler::SkipBytes(unsigned long Size) {
  CheckInput();
  SkipInput(static_cast<std::uint64_t>(Size) + (Size % 2));
}

// ---- chunks -------------------------------------------------------------------------------

PFiler &PFiler::operator<<(const PPersistent &rhs) {
  CheckOutput();
  FCurrentChunkId = rhs.Identifier();
  unsigned char bytes[4];
  StoreLittle(bytes, FCurrentChunkId);
  Put(bytes, 4);
  const std::uint64_t placeholder = OutputPosition();
  StoreLittle(bytes, std::uint32_t{0});
  Put(bytes, 4);
  FByteCount += 8;
  const std::uint64_t start = FByteCount;

  FDeepestChunkWritten = std::max(FDeepestChunkWritten, ++FChunkWritten);
  FOpenChunkSizes.push_back(placeholder);
  try {
    rhs.Save(*this);
  } catch (...) {
    --FChunkWritten;
    FOpenChunkSizes.pop_back();
    throw;
  }
  --FChunkWritten;
  FOpenChunkSizes.pop_back();

  FCurrentChunkId = ChunkEndMarker;
  StoreLittle(bytes, ChunkEndMarker);
  Put(bytes, 4);
  FByteCount += 4;
  const std::uint64_t size = FByteCount - start;
  // The size field cannot say more; a larger chunk would be unreadable.
  if (size > std::numeric_limits<std::uint32_t>::max())
    RVL_THROW_FILER("chunk too large", rhs.Identifier(), rhs.Identifier(), rhs.Identifier());
  PatchWord(placeholder, static_cast<std::uint32_t>(size));
  if (FOut->fail())
    ThrowWriteFailure();
  return *this;
}

void PFiler::WriteValueChunks(std::uint32_t Id, const double *Values, std::size_t Count) {
  CheckOutput();
  constexpr std::size_t ChunkSize = 20;
  constexpr std::size_t Batch = 12;
  unsigned char bytes[Batch * ChunkSize];
  while (Count > 0) {
    const std::size_t Now = std::min(Count, Batch);
    for (std::size_t i = 0; i < Now; ++i) {
      unsigned char *const At = bytes + i * ChunkSize;
      std::uint64_t bits = 0;
      std::memcpy(&bits, Values + i, 8);
      StoreLittle(At, Id);
      // The size counts the body and the end marker.
      StoreLittle(At + 4, std::uint32_t{12});
      StoreLittle(At + 8, bits);
      StoreLittle(At + 16, ChunkEndMarker);
    }
    Put(bytes, Now * ChunkSize);
    FByteCount += Now * ChunkSize;
    Values += Now;
    Count -= Now;
  }
  FDeepestChunkWritten = std::max(FDeepestChunkWritten, FChunkWritten + 1);
  FCurrentChunkId = ChunkEndMarker;
  if (FOut->fail())
    ThrowWriteFailure();
}

void PFiler::PutWritten(const char *bytes, std::size_t size, std::size_t deepest, int highestKey,
                        int steps) {
  CheckOutput();
  Put(bytes, size);
  FByteCount += size;
  if (deepest > 0)
    FDeepestChunkWritten = std::max(FDeepestChunkWritten, FChunkWritten + deepest);
  NoteKeyedFrame(highestKey);
  FCurrentChunkId = ChunkEndMarker;
  for (int i = 0; i < steps; ++i)
    FReporter.IncrementDoneAndNotifyProgress();
  if (FOut->fail())
    ThrowWriteFailure();
}

// ---- runs of items ------------------------------------------------------------------------

namespace {

// The memory a batch of items is encoded into: a stream buffer that grows as it is written and
// seeks as the patches of chunk sizes need.
class PGrowingOutput : public std::streambuf {
public:
  void Clear() {
    FBytes.clear();
    FAt = 0;
  }
  const char *Data() const { return FBytes.data(); }
  std::size_t Size() const { return FBytes.size(); }

protected:
  std::streamsize xsputn(const char *bytes, std::streamsize count) override {
    const std::size_t size = static_cast<std::size_t>(count);
    if (FAt == FBytes.size()) {
      FBytes.insert(FBytes.end(), bytes, bytes + size);
    } else {
      if (FAt + size > FBytes.size())
        FBytes.resize(FAt + size);
      std::memcpy(FBytes.data() + FAt, bytes, size);
    }
    FAt += size;
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      xsputn(&byte, 1);
    }
    return traits_type::not_eof(c);
  }
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override {
    const off_type base = direction == std::ios_base::beg   ? 0
                          : direction == std::ios_base::cur ? static_cast<off_type>(FAt)
                                                            : static_cast<off_type>(FBytes.size());
    return seekpos(pos_type(base + offset), which);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    const off_type at = static_cast<off_type>(position);
    if ((which & std::ios_base::out) == 0 || at < 0 || at > static_cast<off_type>(FBytes.size()))
      return pos_type(off_type(-1));
    FAt = static_cast<std::size_t>(at);
    return position;
  }

private:
  std::vector<char> FBytes;
  std::size_t FAt = 0;
};

// Items per batch: enough that handing a batch over costs little beside encoding it, few enough
// that the threads take turns often and the stream is fed steadily.
constexpr std::size_t RunBatch = 32;
// The batches the walk may close ahead of the one being written: enough that it goes on while a
// thread beside encodes the oldest, few enough that what the walk touched is still in a cache.
constexpr std::size_t RunAhead = 4;
// The threads beside: the items wait mostly for memory, so more of them would wait side by
// side, but each also takes a processor from the stream's own writing and the disk's. On a
// loaded machine a second one beside lost more than it gained, on scenes of spheres most.
constexpr int RunThreads = 1;

} // namespace

struct PFiler::PItemRun::PState {
  enum class TStage { Filling, Waiting, Here, Beside, Done };
  // A batch of items, and for one encoded beside, what came of it.
  struct PBatch {
    std::vector<const PPersistent *> Items;
    TStage Stage = TStage::Filling;
    std::unique_ptr<PGrowingOutput> Bytes;
    std::size_t Deepest = 0;
    int HighestKey = -1;
    int Steps = 0;
    std::exception_ptr Error;
  };

  explicit PState(PFiler &filer) : Filer(filer) {}

  PFiler &Filer;
  // Batches not yet written, oldest first; the last one may be being filled. Written ones leave
  // the front, and no other moves while a thread beside encodes it.
  std::deque<PBatch> Batches;
  // Whether the last batch is being filled; known to this thread alone.
  bool Filling = false;
  std::vector<std::unique_ptr<PGrowingOutput>> Spare;

  std::mutex Mutex;
  std::condition_variable Waiting; // a batch waits, or the threads are to stop
  std::condition_variable Encoded; // a batch is encoded beside
  bool Stop = false;
  std::vector<std::thread> Threads;

  // The threads beside take the newest batch that waits, this one the oldest in its turn: each
  // takes what the other leaves, so that both stay busy however long their batches take, and
  // this one writes its own batches straight to the stream.
  void Encode() {
    PFiler Own;
    Own.Options() = Filer.Options();
    Own.Options().SetEncodeItemsBeside(false);
    Own.SetFileVersion(Filer.FileVersion());
    std::unique_lock<std::mutex> Lock(Mutex);
    for (;;) {
      PBatch *Batch = nullptr;
      Waiting.wait(Lock, [this, &Batch] {
        if (Stop)
          return true;
        for (auto It = Batches.rbegin(); It != Batches.rend(); ++It)
          if (It->Stage == TStage::Waiting) {
            Batch = &*It;
            return true;
          }
        return false;
      });
      if (Stop)
        return;
      Batch->Stage = TStage::Beside;
      Lock.unlock();
      std::ostream Out(nullptr);
      try {
        Batch->Bytes->Clear();
        Out.rdbuf(Batch->Bytes.get());
        Own.SetOutputStream(&Out);
        Own.Reporter().SetDone(0);
        for (const PPersistent *Item : Batch->Items)
          Own << *Item;
        Batch->Deepest = Own.DeepestChunkWritten();
        Batch->HighestKey = Own.HighestKeyWritten();
        Batch->Steps = Own.Reporter().Done();
        Own.SetOutputStream(nullptr);
      } catch (...) {
        Batch->Error = std::current_exception();
        // What is buffered of the failed batch is dropped with it.
        Own.FOutFailed = true;
        try {
          Own.SetOutputStream(nullptr);
        } catch (...) {
        }
      }
      Lock.lock();
      Batch->Stage = TStage::Done;
      Encoded.notify_all();
    }
  }

  void StopThreads() {
    {
      std::lock_guard<std::mutex> Lock(Mutex);
      Stop = true;
      Waiting.notify_all();
    }
    for (std::thread &Thread : Threads)
      Thread.join();
    Threads.clear();
  }

  // Hands the batch being filled to whichever thread takes it first.
  void Close() {
    PBatch &Last = Batches.back();
    if (Spare.empty()) {
      Last.Bytes = std::make_unique<PGrowingOutput>();
    } else {
      Last.Bytes = std::move(Spare.back());
      Spare.pop_back();
    }
    Filling = false;
    std::lock_guard<std::mutex> Lock(Mutex);
    Last.Stage = TStage::Waiting;
    Waiting.notify_one();
  }

  // Writes the batches at the front in their order: one still waiting is encoded here, one
  // encoded beside is handed on. Where the front is being encoded beside, returns while fewer
  // than Ahead batches are closed, so that the walk goes on meanwhile; else waits for it.
  void WriteFront(std::size_t Ahead) {
    for (;;) {
      std::unique_lock<std::mutex> Lock(Mutex);
      if (Batches.empty() || Batches.front().Stage == TStage::Filling)
        return;
      PBatch &First = Batches.front();
      const std::size_t Closed = Batches.size() - (Batches.back().Stage == TStage::Filling ? 1 : 0);
      // The batch closed last is left to the threads beside while the walk goes on: this one
      // takes it only once it has closed another.
      if (First.Stage == TStage::Waiting && Closed == 1 && Ahead > 0)
        return;
      if (First.Stage == TStage::Beside) {
        if (Closed < Ahead)
          return;
        Encoded.wait(Lock, [&First] { return First.Stage == TStage::Done; });
      }
      const bool Here = First.Stage == TStage::Waiting;
      if (Here)
        First.Stage = TStage::Here;
      Lock.unlock();
      if (Here) {
        for (const PPersistent *Item : First.Items)
          Filer << *Item;
      } else {
        if (First.Error)
          std::rethrow_exception(First.Error);
        Filer.PutWritten(First.Bytes->Data(), First.Bytes->Size(), First.Deepest, First.HighestKey,
                         First.Steps);
      }
      if (First.Bytes != nullptr)
        Spare.push_back(std::move(First.Bytes));
      Lock.lock();
      Batches.pop_front();
    }
  }
};

PFiler::PItemRun::PItemRun(PFiler &Filer, bool Beside) : FState(std::make_unique<PState>(Filer)) {
  if (!Beside)
    return;
  try {
    for (int i = 0; i < RunThreads; ++i)
      FState->Threads.emplace_back([State = FState.get()] { State->Encode(); });
  } catch (const std::system_error &) {
    // Fewer threads to be had, or none: whatever no thread takes is written here.
  }
}

PFiler::PItemRun::~PItemRun() { FState->StopThreads(); }

void PFiler::PItemRun::Write(const PPersistent &Item) {
  PState &S = *FState;
  if (S.Threads.empty()) {
    S.Filer << Item;
    return;
  }
  if (!S.Filling) {
    std::lock_guard<std::mutex> Lock(S.Mutex);
    S.Batches.emplace_back();
    S.Batches.back().Items.reserve(RunBatch);
    S.Filling = true;
  }
  PState::PBatch &Last = S.Batches.back();
  Last.Items.push_back(&Item);
  if (Last.Items.size() == RunBatch) {
    S.Close();
    S.WriteFront(RunAhead);
  }
}

void PFiler::PItemRun::Finish() {
  PState &S = *FState;
  if (S.Threads.empty())
    return;
  if (S.Filling)
    S.Close();
  S.WriteFront(0);
  S.StopThreads();
}

PFiler &PFiler::operator>>(PPersistent &rhs) {
  CheckInput();
  FCurrentChunkId = GetWord();
  const std::uint32_t id = rhs.Identifier();
  if (!AcceptsChunkId(id, FCurrentChunkId, FFileVersion)) {
    NoteFault(TReadFaultKind::UnexpectedChunk, InputOffset() - 4);
    RVL_THROW_FILER("mismatched Identifier/id chunk", FCurrentChunkId, id, 0);
  }
  const std::uint32_t size = GetWord();
  const std::uint64_t start = FByteCount;
  // The size must hold the end marker and the chunk must end before the enclosing end marker.
  if (size < 4 || (FInLimit != NoLimit && start + size > FInLimit - 4)) {
    NoteFault(TReadFaultKind::ChunkSize, InputOffset() - 8);
    RVL_THROW_FILER("wrong chunk size - Fatal", FCurrentChunkId, FCurrentChunkId, FCurrentChunkId);
  }
  PItemIdGuard item(FItemIds, id);
  if (!ChunkLevelFits(FChunkLimits.size() + 1)) {
    NoteFault(TReadFaultKind::TooDeep, InputOffset() - 8);
    RVL_THROW_FILER("too deeply nested opticals (more than " + std::to_string(MaxChunkNesting) +
                        " levels)",
                    FCurrentChunkId, FCurrentChunkId, id);
  }
  {
    PLimitGuard guard(FInLimit, FChunkLimits, start + size);
    try {
      rhs.Load(*this);
    } catch (PFilerException &e) {
      NoteFault(TReadFaultKind::Other, InputOffset());
      e.PersistentId = id;
      throw;
    } catch (...) {
      NoteFault(TReadFaultKind::Other, InputOffset());
      throw;
    }
    const std::int64_t remaining =
        static_cast<std::int64_t>(size) - static_cast<std::int64_t>(FByteCount - start);
    if (remaining != 4)
      NoteFault(TReadFaultKind::ChunkSize, InputOffset());
    if (remaining < 4)
      RVL_THROW_FILER("wrong chunk size - Fatal", FCurrentChunkId, FCurrentChunkId,
                      FCurrentChunkId);
    if (remaining > 4)
      RVL_THROW_FILER("wrong chunk size", FCurrentChunkId, FCurrentChunkId, FCurrentChunkId);
    FCurrentChunkId = GetWord();
  }
  if (FCurrentChunkId != ChunkEndMarker) {
    NoteFault(TReadFaultKind::ChunkSize, InputOffset() - 4);
    RVL_THROW_FILER("unfinished chunk", FCurrentChunkId, ChunkEndMarker, id);
  }
  return *this;
}

void PFiler::SkipChunk() {
  CheckInput();
  GetWord(); // the id: the current chunk id stays as it was
  const std::uint32_t size = GetWord();
  if (size < 4 || (FInLimit != NoLimit && FByteCount + size > FInLimit - 4)) {
    NoteFault(TReadFaultKind::ChunkSize, InputOffset() - 8);
    RVL_THROW_FILER("wrong chunk size - Fatal", FCurrentChunkId, FCurrentChunkId, FCurrentChunkId);
  }
  SkipInput(size);
}

void PFiler::SkipDataSizeChunkPart() {
  CheckInput();
  GetWord();
}

void PFiler::RewindChunkId() {
  CheckInput();
  RVL_CHECK(FByteCount >= 4);
  RewindInput(4);
}

std::uint32_t PFiler::LookAheadNextChunkId() {
  CheckInput();
  FCurrentChunkId = GetWord();
  RewindInput(4);
  return FCurrentChunkId;
}

PShapePluginHeader PFiler::LookAheadShapePluginHeader() {
  CheckInput();
  const std::uint64_t start = FByteCount;
  const std::uint32_t currentChunkId = FCurrentChunkId;
  GetWord(); // the plug-in item's id and size
  GetWord();
  PShapePluginHeader header;
  *this >> header;
  if (header.PluginIdentifier() == LegacyTubePluginIdentifier)
    header.SetPluginIdentifier(TubePluginIdentifier);
  RewindInput(static_cast<std::size_t>(FByteCount - start));
  FCurrentChunkId = currentChunkId;
  return header;
}

PObjectPropertyPluginHeader PFiler::LookAheadObjectPropertyPluginHeader() {
  CheckInput();
  const std::uint64_t start = FByteCount;
  const std::uint32_t currentChunkId = FCurrentChunkId;
  GetWord(); // the plug-in item's id and size
  GetWord();
  PObjectPropertyPluginHeader header;
  *this >> header;
  if (header.PluginIdentifier() == LegacyRawScriptPluginIdentifier)
    header.SetPluginIdentifier(RawScriptPluginIdentifier);
  RewindInput(static_cast<std::size_t>(FByteCount - start));
  FCurrentChunkId = currentChunkId;
  return header;
}

bool PFiler::IsModelChunkId(std::uint32_t id) const {
  switch (id) {
  case idSphere:
  case idCylinder:
  case idTorus:
  case idCone:
  case idUnusedModel04:
  case idPlane:
  case idDisc:
  case idLight:
  case idSphereSweep:
  case idScene:
  case idLightGroup:
  case idPointTransform:
  case idUnusedModel20:
  case idCSG:
  case idBox:
  case idSuperEllipsoid:
  case idBlob:
  case idLathe:
  case idSor:
  case idPrism:
  case idBicubicBezierPatch:
  case idHeightField:
  case idText:
  case idTriangle:
  case idSmoothTriangle:
  case idPolygon:
  case idMeshTwo:
  case idReference:
  case idReferenceArray:
    return true;
  default:
    return false;
  }
}

bool PFiler::IsAttributeChunkId(std::uint32_t id) const {
  switch (id) {
  case idMaterial:
  case idPigment:
  case idColorMap:
  case idPigmentMap:
  case idFinish:
  case idPatternedTexture:
  case idNonPatternedTexture:
  case idInterior:
  case idMedia:
  case idDensity:
  case idSlopeMap:
  case idNormal:
  case idTextureMap:
  case idNormalMap:
  case idDensityMap:
  case idMaterialMapTexture:
    return true;
  default:
    return false;
  }
}

// ---- model references ---------------------------------------------------------------------

void PFiler::PushModel(PModel *rhs) {
  CheckInput();
  RVL_CHECK(rhs != NULL);
  const bool Inserted = FModelsMap.Insert(rhs->Name(), rhs);
  RVL_CHECK_TEXT(Inserted, "FModelsMap.find( rhs->Name() ) == FModelsMap.end()");
}

PModel *PFiler::GetModel(const std::string &Name) const {
  CheckInput();
  if (PModel *const *Found = FModelsMap.Find(Name))
    return *Found;
  RVL_CHECK_TEXT(IsMissingShapePluginItem(Name), "IsMissingShapePluginItem( Name )");
  return nullptr;
}

void PFiler::PushMissingShapePluginItem(const std::string &Name) {
  FMissingShapePluginItems.insert(Name);
}

bool PFiler::IsMissingShapePluginItem(const std::string &Name) const {
  return FMissingShapePluginItems.count(Name) != 0;
}

} // namespace RVL
