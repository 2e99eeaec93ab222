/*
 * Pins down the binary scene format and the behaviour of the filer that writes and reads it. Most
 * tests write values or items through PTestItem callbacks, compare the bytes with a sequence
 * assembled by hand, and read them back through a second filer. The filer buffers its output, so a
 * stream holds the complete bytes only after a flush or after SetOutputStream(nullptr), and the
 * helpers keep to that order. Later tests feed damaged, truncated or refused data and check which
 * exception comes out and what it reports; the last ones cover assertions, model references and
 * the classes of chunk ids.
 */
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {

using Bytes = std::vector<unsigned char>;

// An item whose body is whatever the test writes and reads.
class PTestItem : public PPersistent {
public:
  // Both callbacks may be left out. An item without them writes an empty body and reads nothing,
  // which is enough for tests that care only about the framing.
  explicit PTestItem(std::uint32_t id, std::function<void(PFiler &)> save = nullptr,
                     std::function<void(PFiler &)> load = nullptr)
      : FId(id), FSave(std::move(save)), FLoad(std::move(load)) {}
  std::uint32_t Identifier() const override { return FId; }
  void Save(PFiler &filer) const override {
    // Calling an empty std::function would throw std::bad_function_call, hence the test here and
    // in Load.
    if (FSave)
      FSave(filer);
  }
  void Load(PFiler &filer) override {
    if (FLoad)
      FLoad(filer);
  }

private:
  std::uint32_t FId;
  std::function<void(PFiler &)> FSave;
  std::function<void(PFiler &)> FLoad;
};

// Gives the exact bytes that a write produces. The callback may also query the filer, for example
// its byte count, while the stream is still attached.
Bytes WrittenBytes(const std::function<void(PFiler &)> &write) {
  std::ostringstream out(std::ios::binary);
  {
    PFiler filer;
    filer.SetOutputStream(&out);
    write(filer);
    // Detaching pushes the buffered bytes into the stream; the string is taken only after that.
    filer.SetOutputStream(nullptr);
  }
  const std::string text = out.str();
  return Bytes(text.begin(), text.end());
}

// Built from the iterators, so zero bytes inside the data are kept and do not end the text.
std::string FilerText(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

// Lowest byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34 12. Expected
// bytes built this way do not depend on the filer.
Bytes WordBytes(std::uint32_t value) {
  return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
          static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Only the start of an assertion text. Callers compare it with rfind(text, 0) == 0, so what
// follows the file name is left open.
std::string FilerCheckText(const char *condition) {
  return std::string("Debug Assertion Failed: '") + condition + "'. File: RVLFiler";
}

// ---- encodings ----------------------------------------------------------------------------

struct PEncodingCase {
  const char *Name;
  std::function<void(PFiler &)> Write;
  // The complete output including pad bytes. Its length also serves as the byte count expected
  // from both the writer and the reader.
  Bytes Expected;
  // Reads the value back and tells whether it is the one written.
  std::function<bool(PFiler &)> ReadsBack;
};

// The type of the argument selects the overload of operator>>, so ReadsAs('A') and ReadsAs(true)
// take different paths. It compares with ==, and so would not suit a NaN.
template <typename T> std::function<bool(PFiler &)> ReadsAs(T expected) {
  return [expected](PFiler &filer) {
    T value{};
    filer >> value;
    return value == expected;
  };
}

// The type is deduced from the argument and selects the overload of operator<<; the casts in the
// table below are there for that reason.
template <typename T> std::function<void(PFiler &)> Writes(T value) {
  return [value](PFiler &filer) { filer << value; };
}

// One-byte values take two bytes, the second being zero, and a long takes four. Multi-byte values
// go lowest byte first: the short -2 is 0xFFFE and is stored as FE FF. A long double takes ten
// bytes, eight of significand and then two of sign and exponent: 1.0 has the significand
// 0x8000000000000000 and the exponent 0x3FFF, hence 80 FF 3F at the end.
TEST(RVLFilerTests, ScalarsHaveTheirFixedWidthsAndByteOrder) {
  const std::vector<PEncodingCase> cases = {
      {"bool true", Writes(true), {0x01, 0x00}, ReadsAs(true)},
      {"bool false", Writes(false), {0x00, 0x00}, ReadsAs(false)},
      {"char", Writes('A'), {0x41, 0x00}, ReadsAs('A')},
      {"char high",
       Writes(static_cast<char>(0xE9)),
       {0xE9, 0x00},
       ReadsAs(static_cast<char>(0xE9))},
      {"unsigned char",
       Writes(static_cast<unsigned char>(0xFE)),
       {0xFE, 0x00},
       ReadsAs(static_cast<unsigned char>(0xFE))},
      {"short", Writes(static_cast<short>(-2)), {0xFE, 0xFF}, ReadsAs(static_cast<short>(-2))},
      {"unsigned short",
       Writes(static_cast<unsigned short>(0x1234)),
       {0x34, 0x12},
       ReadsAs(static_cast<unsigned short>(0x1234))},
      {"int", Writes(-1), {0xFF, 0xFF, 0xFF, 0xFF}, ReadsAs(-1)},
      {"unsigned int", Writes(0x12345678u), {0x78, 0x56, 0x34, 0x12}, ReadsAs(0x12345678u)},
      {"long", Writes(-2L), {0xFE, 0xFF, 0xFF, 0xFF}, ReadsAs(-2L)},
      {"unsigned long", Writes(0xCAFEBABEUL), {0xBE, 0xBA, 0xFE, 0xCA}, ReadsAs(0xCAFEBABEUL)},
      {"float", Writes(1.0f), {0x00, 0x00, 0x80, 0x3F}, ReadsAs(1.0f)},
      {"double", Writes(-2.0), {0, 0, 0, 0, 0, 0, 0x00, 0xC0}, ReadsAs(-2.0)},
      {"long double 1", Writes(1.0L), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, ReadsAs(1.0L)},
      {"long double -2.5", Writes(-2.5L), {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}, ReadsAs(-2.5L)},
      {"long double 0", Writes(0.0L), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ReadsAs(0.0L)},
      {"long double infinity",
       Writes(std::numeric_limits<long double>::infinity()),
       {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},
       ReadsAs(std::numeric_limits<long double>::infinity())},
      {"long double smallest normal",
       Writes(std::numeric_limits<long double>::min()),
       {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00},
       ReadsAs(std::numeric_limits<long double>::min())},
      {"long double one third",
       Writes(1.0L / 3.0L),
       {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F},
       ReadsAs(1.0L / 3.0L)},
      {"vector",
       Writes(Vector3D(1.0, 2.0, -2.0)),
       {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0x00, 0xC0},
       [](PFiler &filer) {
         // A vector is three doubles in a row, with no count and no framing.
         Vector3D v;
         filer >> v;
         return v[0] == 1.0 && v[1] == 2.0 && v[2] == -2.0;
       }},
      {"empty string", Writes(std::string()), {0, 0, 0, 0}, ReadsAs(std::string())},
      {"odd string",
       Writes(std::string("abc")),
       {3, 0, 0, 0, 'a', 'b', 'c', 0},
       ReadsAs(std::string("abc"))},
      {"even string",
       Writes(std::string("ab")),
       {2, 0, 0, 0, 'a', 'b'},
       ReadsAs(std::string("ab"))},
      {"raw block odd",
       [](PFiler &filer) { filer.Write("xyz", 3); },
       {'x', 'y', 'z', 0},
       [](PFiler &filer) {
         // The block has three bytes, but the read takes four from the file, because the pad byte
         // is stepped over too; the count checked at the end of the loop includes it.
         char block[3] = {};
         filer.Read(block, 3);
         return std::string(block, 3) == "xyz";
       }},
      {"raw block even",
       [](PFiler &filer) { filer.Write("wxyz", 4); },
       {'w', 'x', 'y', 'z'},
       [](PFiler &filer) {
         char block[4] = {};
         filer.Read(block, 4);
         return std::string(block, 4) == "wxyz";
       }},
  };
  for (const PEncodingCase &c : cases) {
    SCOPED_TRACE(c.Name);
    std::uint64_t counted = 0;
    const Bytes bytes = WrittenBytes([&](PFiler &filer) {
      c.Write(filer);
      // Taken while the bytes may still sit in the buffer: the count covers what was written to
      // the filer, not what reached the stream.
      counted = filer.ByteCount();
    });
    EXPECT_EQ(bytes, c.Expected);
    EXPECT_EQ(counted, c.Expected.size());
    std::istringstream in(FilerText(bytes), std::ios::binary);
    PFiler filer;
    filer.SetInputStream(&in);
    EXPECT_TRUE(c.ReadsBack(filer));
    // Reading has to consume exactly what was written. A read that left a pad byte behind would
    // return the right value and fail only here.
    EXPECT_EQ(filer.ByteCount(), c.Expected.size());
  }
}

TEST(RVLFilerTests, ReadingSkipsThePadBytesAndTakesAnyNonZeroBoolByte) {
  // Taken apart: 07 is the bool and 55 its pad, 'q' the char and 66 its pad, then the length 1,
  // 'z' and the pad 77. The bytes 10 20 are left for the number that follows.
  std::istringstream in(FilerText({0x07, 0x55, 'q', 0x66, 1, 0, 0, 0, 'z', 0x77, 0x10, 0x20}),
                        std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  bool flag = false;
  char letter = 0;
  std::string text;
  filer >> flag >> letter >> text;
  EXPECT_TRUE(flag);
  EXPECT_EQ(letter, 'q');
  EXPECT_EQ(text, "z");
  unsigned short next = 0;
  // The lowest byte comes first, giving 0x2010. Any pad byte that had not been skipped would shift
  // this value.
  filer >> next;
  EXPECT_EQ(next, 0x2010);
}

TEST(RVLFilerTests, LongDoubleRoundTripsKeepEveryBit) {
  // The extremes matter here: -1.0e-4950 and denorm_min lie below the smallest normal number, and
  // 1.0e4900 is far outside the range of a double, so a detour through double would lose them.
  const long double values[] = {3.14159265358979323846264338327950288L,
                                -1.0e-4950L,
                                1.0e4900L,
                                std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::denorm_min(),
                                -0.0L};
  for (long double value : values) {
    // Only a label for failures. As a double the largest values show as infinity and the smallest
    // as zero.
    SCOPED_TRACE(static_cast<double>(value));
    const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << value; });
    ASSERT_EQ(bytes.size(), 10u);
    std::istringstream in(FilerText(bytes), std::ios::binary);
    PFiler filer;
    filer.SetInputStream(&in);
    long double back = 0;
    filer >> back;
    EXPECT_EQ(back, value);
    // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
  }
  const Bytes nan =
      WrittenBytes([](PFiler &filer) { filer << std::numeric_limits<long double>::quiet_NaN(); });
  std::istringstream in(FilerText(nan), std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  long double back = 0;
  filer >> back;
  // A NaN is unequal to itself and has to be checked apart from the loop above.
  EXPECT_TRUE(std::isnan(back));
}

TEST(RVLFilerTests, LongValuesOutsideThirtyTwoBitsAreRefusedNotCut) {
  // The stream outlives the filer, whose end flushes what it holds into it.
  std::ostringstream out;
  PFiler filer;
  filer.SetOutputStream(&out);
  try {
    // Needs a long wider than 32 bits. The file has room for four bytes only, and cutting 1L << 40
    // down to them would store 0 without a word.
    filer << (1L << 40);
    FAIL() << "no check";
  } catch (const EAssertionFailed &e) {
    EXPECT_NE(std::string(e.what()).find("rhs >= INT32_MIN && rhs <= INT32_MAX"),
              std::string::npos);
  }
  EXPECT_THROW(filer << (1UL << 32), EAssertionFailed);
  // The outermost values that fit, INT32_MIN and UINT32_MAX, have to pass.
  filer << static_cast<long>(std::numeric_limits<std::int32_t>::min())
        << static_cast<unsigned long>(std::numeric_limits<std::uint32_t>::max());
  // Two values of four bytes each: the two refused ones left nothing behind.
  EXPECT_EQ(filer.ByteCount(), 8u);
}

TEST(RVLFilerTests, StringsUpToTheLimitRoundTripAndLongerOnesThrow) {
  const std::string longest(PFiler::MaxStringLength, 'x');
  const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << longest; });
  // The length word and the characters, without a pad byte, since the limit is an even number.
  ASSERT_EQ(bytes.size(), 4u + PFiler::MaxStringLength);
  std::istringstream in(FilerText(bytes), std::ios::binary);
  PFiler reader;
  reader.SetInputStream(&in);
  std::string back;
  reader >> back;
  EXPECT_EQ(back, longest);

  std::ostringstream out;
  PFiler writer;
  writer.SetOutputStream(&out);
  try {
    writer << std::string(PFiler::MaxStringLength + 1, 'x');
    FAIL() << "no exception";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "too long string");
    // Zero, because the string was written outside a chunk and there is no item to name.
    EXPECT_EQ(e.PersistentId, 0u);
  }
  // The length is checked before anything goes out, so not even the length word was written.
  EXPECT_EQ(writer.ByteCount(), 0u);
}

// ---- signature and chunks -----------------------------------------------------------------

TEST(RVLFilerTests, SignatureIsWrittenUncountedAndRecognised) {
  const Bytes signature = {0xD5, 'R', 'V', 'L', 's', 'd', 'f', 0x1A};
  // Starts at 1 so that the 0 expected below can only come from the filer.
  std::uint64_t counted = 1;
  const Bytes bytes = WrittenBytes([&](PFiler &filer) {
    filer.SignFile(PFiler::fsTavrelSceneDescriptionFile);
    counted = filer.ByteCount();
  });
  EXPECT_EQ(bytes, signature);
  EXPECT_EQ(counted, 0u);

  struct PCase {
    const char *Name;
    Bytes File;
    bool Valid;
  };
  const std::vector<PCase> cases = {
      {"signature", signature, true},
      {"signature and more", Join({signature, WordBytes(7)}), true},
      {"one byte changed", {0xD5, 'R', 'V', 'L', 's', 'd', 'f', 0x1B}, false},
      {"short file", {0xD5, 'R', 'V', 'L'}, false},
      {"empty file", {}, false},
  };
  for (const PCase &c : cases) {
    SCOPED_TRACE(c.Name);
    std::istringstream in(FilerText(c.File), std::ios::binary);
    PFiler filer;
    filer.SetInputStream(&in);
    // A wrong, short or empty start gives false and not an exception, so a caller can turn down a
    // foreign file without a catch.
    EXPECT_EQ(filer.GetFileSignature(), c.Valid);
    // The signature is left out of the count on reading as it is on writing.
    EXPECT_EQ(filer.ByteCount(), 0u);
  }

  std::ostringstream out;
  PFiler filer;
  filer.SetOutputStream(&out);
  EXPECT_THROW(filer.SignFile(static_cast<PFiler::File_Signature>(2)), EAssertionFailed);
}

TEST(RVLFilerTests, ChunksCarryIdSizeBodyAndEndMarkerAndNest) {
  // The smallest chunk: id, size and end marker. The size counts the body and the end marker but
  // not the id and the size field, so an empty body gives 4.
  const PTestItem empty(0x70680000);
  EXPECT_EQ(WrittenBytes([&](PFiler &filer) { filer << empty; }),
            Join({WordBytes(0x70680000), WordBytes(4), WordBytes(0xFFFFFFFF)}));

  const PTestItem inner(0xB0030000, [](PFiler &filer) { filer << 5 << true; });
  const PTestItem outer(0xE0150000, [&](PFiler &filer) { filer << 2.0 << inner << 'c'; });
  // The outer size is 8 for the double, 18 for the inner chunk, 2 for the char with its pad and 4
  // for the end marker, 32 in all. The inner chunk's 18 bytes are its id and size, 6 bytes of body
  // and its marker, of which its own size field counts 10.
  const Bytes expected =
      Join({WordBytes(0xE0150000), WordBytes(8 + 18 + 2 + 4), Bytes{0, 0, 0, 0, 0, 0, 0, 0x40},
            WordBytes(0xB0030000), WordBytes(6 + 4), WordBytes(5), Bytes{1, 0},
            WordBytes(0xFFFFFFFF), Bytes{'c', 0}, WordBytes(0xFFFFFFFF)});
  const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << outer; });
  EXPECT_EQ(bytes, expected);

  double value = 0;
  int count = 0;
  bool flag = false;
  char letter = 0;
  PTestItem innerRead(
      0xB0030000, [](PFiler &) {}, [&](PFiler &filer) { filer >> count >> flag; });
  PTestItem outerRead(0xE0150000, nullptr,
                      [&](PFiler &filer) { filer >> value >> innerRead >> letter; });
  std::istringstream in(FilerText(bytes), std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  // The outer item reads the inner one from inside its own Load, so the order of reads there has
  // to mirror the order of writes.
  filer >> outerRead;
  EXPECT_EQ(value, 2.0);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(flag);
  EXPECT_EQ(letter, 'c');
  // The count includes the framing of both chunks, not just the values.
  EXPECT_EQ(filer.ByteCount(), bytes.size());
}

TEST(RVLFilerTests, ChunksLargerThanTheBufferArePatchedInTheFile) {
  // Bodies far larger than the write buffer force the size to be patched in the stream itself.
  const std::string block(300000, 'r');
  const PTestItem inner(0xC0000000,
                        [&](PFiler &filer) { filer.Write(block.data(), block.size()); });
  const PTestItem outer(0x10000000, [&](PFiler &filer) {
    filer << inner;
    for (int i = 0; i < 50000; ++i)
      filer << i;
    filer << inner;
  });
  const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << outer; });
  // The inner size is 300004. The outer body holds two such chunks with 8 bytes of header each and
  // 50000 ints of 4 bytes; with the end marker this makes 800028.
  const std::uint32_t innerSize = 300000 + 4;
  const std::uint32_t outerSize = 2 * (8 + innerSize) + 4 * 50000 + 4;
  ASSERT_EQ(bytes.size(), 8u + outerSize);
  // The outer size field follows the outer id at offset 4. The first inner chunk starts at offset
  // 8, so its size field is at 12.
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), WordBytes(outerSize));
  EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 16), WordBytes(innerSize));

  std::string readBlock(block.size(), '\0');
  int sum = 0;
  PTestItem innerRead(0xC0000000, nullptr,
                      [&](PFiler &filer) { filer.Read(&readBlock[0], readBlock.size()); });
  PTestItem outerRead(0x10000000, nullptr, [&](PFiler &filer) {
    filer >> innerRead;
    for (int i = 0; i < 50000; ++i) {
      int v = 0;
      filer >> v;
      // Counts the values that match, so the expected total is the number of ints and not their
      // sum.
      sum += v == i;
    }
    // The second large chunk is stepped over instead of read. If the skip went wrong, the outer
    // chunk would not end at its marker and the read would throw.
    filer.SkipChunk();
  });
  std::istringstream in(FilerText(bytes), std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  filer >> outerRead;
  EXPECT_EQ(readBlock, block);
  EXPECT_EQ(sum, 50000);
}

// A string stream that counts the moves of its output: each is a patch of a size field that
// had left the filer's buffer.
class PSeekCountingBuffer : public std::stringbuf {
public:
  PSeekCountingBuffer() : std::stringbuf(std::ios::out | std::ios::binary) {}
  // Raised by one for each absolute move; a patch needs one move back to the size field and one
  // forward to the end.
  int Moves = 0;

protected:
  // std::ostream::seekp with a position ends up here. tellp goes through seekoff instead and is
  // not counted.
  pos_type seekpos(pos_type p, std::ios_base::openmode which) override {
    ++Moves;
    return std::stringbuf::seekpos(p, which);
  }
};

// The chunks of a scene's items are small beside the write buffer but many: those that a flush
// of the buffer would split keep their size fields in it, so that the stream is moved back only
// for chunks larger than half the buffer, and the bytes are those of the chunks written in
// order whatever the buffer did.
TEST(RVLFilerTests, SmallChunksThatAFlushSplitsArePatchedInTheBuffer) {
  const std::string block(40000, 'k');
  // In the first case only the outermost chunk outgrows the buffer, which makes one patch and so
  // two moves. In the second the number of patches depends on where the flushes fall, so only the
  // bytes are compared.
  const struct {
    const char *Name;
    int Items;
    bool LargeInner; // each hundredth item holds a block of 40,000 bytes
    int Moves;       // of the stream, two per patch there; -1: not counted
  } Cases[] = {
      {"items in one chunk over many buffers", 20000, false, 2},
      {"items beside chunks larger than half the buffer", 3000, true, -1},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const PTestItem large(0x40000000,
                          [&](PFiler &filer) { filer.Write(block.data(), block.size()); });
    const PTestItem small(0x30000000, [](PFiler &filer) { filer << 7; });
    // Shared by the two callbacks below: the loop in outer advances it, and middle writes the
    // current value. One middle item thus stands for the whole series.
    int At = 0;
    const PTestItem middle(0x20000000, [&](PFiler &filer) {
      filer << At << small << true;
      if (Case.LargeInner && At % 100 == 0)
        filer << large;
    });
    const PTestItem outer(0x10000000, [&](PFiler &filer) {
      for (At = 0; At < Case.Items; ++At)
        filer << middle;
    });
    PSeekCountingBuffer Buffer;
    std::ostream Out(&Buffer);
    PFiler filer;
    filer.SetOutputStream(&Out);
    filer << outer;
    filer.SetOutputStream(nullptr);

    const Bytes Small =
        Join({WordBytes(0x30000000), WordBytes(8), WordBytes(7), WordBytes(0xFFFFFFFF)});
    const Bytes Large = Join({WordBytes(0x40000000), WordBytes(40000 + 4),
                              Bytes(block.begin(), block.end()), WordBytes(0xFFFFFFFF)});
    Bytes Items;
    for (int I = 0; I < Case.Items; ++I) {
      const bool WithLarge = Case.LargeInner && I % 100 == 0;
      // Without the large chunk this is 4 + 16 + 2 + 4 = 26: the number, the small chunk, the
      // padded bool and the end marker. With it, another 40012 bytes are added.
      const std::uint32_t Size =
          static_cast<std::uint32_t>(4 + Small.size() + 2 + (WithLarge ? Large.size() : 0) + 4);
      for (const Bytes &Part :
           {WordBytes(0x20000000), WordBytes(Size), WordBytes(static_cast<std::uint32_t>(I)), Small,
            Bytes{1, 0}, WithLarge ? Large : Bytes(), WordBytes(0xFFFFFFFF)})
        Items.insert(Items.end(), Part.begin(), Part.end());
    }
    const Bytes Expected =
        Join({WordBytes(0x10000000), WordBytes(static_cast<std::uint32_t>(Items.size() + 4)), Items,
              WordBytes(0xFFFFFFFF)});
    const std::string Text = Buffer.str();
    // Compared inside EXPECT_TRUE, so a mismatch does not print several hundred thousand bytes.
    EXPECT_TRUE(Bytes(Text.begin(), Text.end()) == Expected);
    if (Case.Moves >= 0) {
      // A filer that moved the stream for each small chunk split by a flush would still give the
      // right bytes; only this count shows the difference.
      EXPECT_EQ(Buffer.Moves, Case.Moves);
    }
  }
}

// A run of items encoded partly on other threads gives the file, the counts and the progress
// that the items written one by one give: items of every size (some larger than the write buffer,
// some nesting chunks three deep), keyed frames anywhere in the run, and a step of progress each.
TEST(RVLFilerTests, ARunOfItemsEncodedBesideWritesWhatOneByOneWrites) {
  const std::string block(70000, 'b');
  const PTestItem leaf(0x30000000, [](PFiler &filer) { filer << 3; });
  // Holds a leaf, which gives the deepest nesting: outer, item, twig and leaf make four open
  // chunks.
  const PTestItem twig(0x31000000, [&](PFiler &filer) { filer << leaf; });
  std::vector<std::unique_ptr<PTestItem>> Items;
  for (int I = 0; I < 1000; ++I)
    Items.push_back(std::make_unique<PTestItem>(0x20000000, [&, I](PFiler &filer) {
      // The lengths 0 to 49 give odd and even strings, so items with and without a pad byte are
      // mixed.
      filer << I << std::string(static_cast<std::size_t>(I % 50), 'n');
      if (I % 97 == 0)
        filer.Write(block.data(), block.size());
      // Item 0 meets each of the three conditions, so even the run of five items contains a large
      // block, nested chunks and a keyed frame.
      if (I % 41 == 0)
        filer << twig;
      if (I % 113 == 0)
        filer.NoteKeyedFrame(I);
      // One step per item. The values collected below show whether the steps arrive in the same
      // order and number as without a run.
      filer.Reporter().IncrementDoneAndNotifyProgress();
    }));
  const struct {
    const char *Name;
    int Written; // items in the run; the highest keyed frame is the last multiple of 113 below
    bool Beside;
  } Cases[] = {
      {"one by one", 1000, false},
      {"many batches beside", 1000, true},
      {"fewer items than a batch beside", 5, true},
  };
  struct PWritten {
    std::string Text;
    // The values of Done() in the order in which the callback saw them, so that missing, doubled
    // or swapped steps show.
    std::vector<int> Progress;
    std::size_t Deepest;
    int HighestKey;
  };
  // Writes the same items either directly or through a run. With InRun false the Beside argument
  // has no effect, and the result serves as the reference.
  auto Write = [&](int Count, bool Beside, bool InRun) {
    std::ostringstream Out(std::ios::binary);
    PWritten Written;
    PFiler filer;
    // The callback refers to the local Written, which is declared before the filer and therefore
    // outlives it.
    filer.Reporter().OnProgress = [&Written](PProgressReporter &Reporter) {
      Written.Progress.push_back(Reporter.Done());
    };
    const PTestItem outer(0x10000000, [&](PFiler &inner) {
      inner << 1;
      if (!InRun) {
        for (int I = 0; I < Count; ++I)
          inner << *Items[static_cast<std::size_t>(I)];
      } else {
        // The run lives only in this block, and Finish is called before it ends, so the run is
        // over before the outer item writes again.
        PFiler::PItemRun Run(inner, Beside);
        for (int I = 0; I < Count; ++I)
          Run.Write(*Items[static_cast<std::size_t>(I)]);
        Run.Finish();
      }
      // A value after the run, as the 1 is before it: bytes of the run that arrived late or in the
      // wrong place would shift it.
      inner << 2;
    });
    filer.SetOutputStream(&Out);
    filer << outer;
    Written.Deepest = filer.DeepestChunkWritten();
    Written.HighestKey = filer.HighestKeyWritten();
    filer.SetOutputStream(nullptr);
    Written.Text = Out.str();
    return Written;
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const PWritten Expected = Write(Case.Written, false, false);
    // Also done with Beside false, so the run is compared with plain writing even when no other
    // threads are asked for.
    const PWritten Run = Write(Case.Written, Case.Beside, true);
    EXPECT_TRUE(Run.Text == Expected.Text);
    EXPECT_EQ(Run.Progress, Expected.Progress);
    EXPECT_EQ(Run.Deepest, Expected.Deepest);
    EXPECT_EQ(Run.HighestKey, Expected.HighestKey);
    // 904 is 8 * 113, the last multiple below 1000. Among five items only item 0 notes a frame,
    // and that frame is 0.
    EXPECT_EQ(Expected.HighestKey, Case.Written > 113 ? 904 : 0);
    EXPECT_EQ(Expected.Deepest, 4u);
  }
}

// What an item's Save throws reaches the caller of the run wherever the item was encoded, also
// on a thread beside, and the run stops its threads however it is left.
TEST(RVLFilerTests, ARunOfItemsThrowsWhatAnItemThrewWhereverItWasEncoded) {
  const std::thread::id Caller = std::this_thread::get_id();
  // Atomic, because it is raised from whichever thread encodes the failing item.
  std::atomic<int> ThrownBeside{0};
  const PTestItem fine(0x20000000, [](PFiler &filer) { filer << 1; });
  const PTestItem failing(0x21000000, [&](PFiler &filer) {
    if (std::this_thread::get_id() != Caller)
      ++ThrownBeside;
    // One character above the limit, so the filer itself throws, on the thread that does the
    // encoding.
    filer << std::string(PFiler::MaxStringLength + 1, 'x');
  });
  // Spread from the first item to the last, so the failure can come up during Write as well as in
  // Finish.
  for (const int FailingAt : {0, 40, 100, 500, 700, 999}) {
    SCOPED_TRACE(FailingAt);
    std::ostringstream Out(std::ios::binary);
    PFiler filer;
    filer.SetOutputStream(&Out);
    std::string Thrown;
    try {
      // Declared inside the try block: when an exception passes through, its destructor runs
      // before the handler and before the filer goes.
      PFiler::PItemRun Run(filer, true);
      for (int I = 0; I < 1000; ++I)
        Run.Write(I == FailingAt ? failing : fine);
      Run.Finish();
    } catch (const PFilerException &Error) {
      Thrown = Error.Message;
    }
    EXPECT_EQ(Thrown, "too long string");
  }
  // Which thread encodes an item is left to the scheduler. The checks above have been made by now;
  // the skip only says that this time they did not cover a throw on another thread.
  if (ThrownBeside == 0)
    GTEST_SKIP() << "no failing item was encoded on a thread beside";
}

TEST(RVLFilerTests, FileStreamsWriteAndReadThroughTheFileSystem) {
  std::string folder = (std::filesystem::temp_directory_path() / "RVLFilerTestsXXXXXX").string();
  // mkdtemp replaces the six X in place, so it needs the string's own writable buffer. After that,
  // folder holds the real name.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = std::string(folder) + "/scene.rvl";
  const PTestItem item(0x30110000, [](PFiler &filer) { filer << std::string("Sphere"); });
  {
    std::ofstream out(path, std::ios::binary);
    PFiler filer;
    filer.SetOutputStream(&out);
    EXPECT_EQ(filer.OutputStream(), &out);
    filer.SignFile(PFiler::fsTavrelSceneDescriptionFile);
    filer << item;
    // Detach first and close afterwards: bytes still in the filer's buffer could not be written to
    // a closed file.
    filer.SetOutputStream(nullptr);
    EXPECT_EQ(filer.OutputStream(), nullptr);
    out.close();
    // Tested after the close, since closing writes out the file stream's own buffer and can fail
    // as well.
    ASSERT_TRUE(out);
  }
  std::string name;
  PTestItem read(0x30110000, nullptr, [&](PFiler &filer) { filer >> name; });
  std::ifstream in(path, std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  EXPECT_EQ(filer.InputStream(), &in);
  // The signature has to be consumed first; the first chunk id follows directly after it.
  EXPECT_TRUE(filer.GetFileSignature());
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x30110000u);
  filer >> read;
  EXPECT_EQ(name, "Sphere");
  in.close();
  // The file goes before the folder, as rmdir removes only an empty directory.
  std::remove(path.c_str());
  rmdir(folder.c_str());
}

TEST(RVLFilerTests, LookAheadAndSkippingLeaveTheInputWhereTheySay) {
  const PTestItem first(0x30000000, [](PFiler &filer) { filer << 1.5f << std::string("abc"); });
  const PTestItem second(0x30010000, [](PFiler &filer) { filer << 42; });
  // Two chunks and then a bare number, which stands in the file without an id or a size.
  const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << first << second << 9; });

  std::istringstream in(FilerText(bytes), std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x30000000u);
  // Looking ahead consumes nothing: the count stays at zero and a second look gives the same id.
  EXPECT_EQ(filer.ByteCount(), 0u);
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x30000000u);
  filer.SkipChunk();
  // The header takes 8 bytes, the float 4, the string "abc" 8 with its length and pad, and the end
  // marker 4.
  EXPECT_EQ(filer.ByteCount(), 8u + 4 + 8 + 4);
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x30010000u);

  int value = 0;
  std::uint32_t lookedAtEnd = 0;
  PTestItem secondRead(0x30010000, nullptr, [&](PFiler &f) {
    f >> value;
    // Once the body has been read, the next word is the end marker, so a Load can tell by looking
    // ahead that no further nested chunk follows.
    lookedAtEnd = f.LookAheadNextChunkId();
  });
  filer >> secondRead;
  EXPECT_EQ(value, 42);
  EXPECT_EQ(lookedAtEnd, PFiler::ChunkEndMarker);

  unsigned int id = 0;
  filer >> id;
  EXPECT_EQ(id, 9u);
  // Steps back over the one word just read, so the next read returns the same 9.
  filer.RewindChunkId();
  filer >> id;
  EXPECT_EQ(id, 9u);

  // Reading an id by hand, then stepping over the size and the body.
  std::istringstream again(FilerText(bytes), std::ios::binary);
  filer.SetInputStream(&again);
  filer >> id;
  filer.SkipDataSizeChunkPart();
  // Steps over the float, which leaves the input at the length word of the string.
  filer.SkipBytes(4);
  std::string text;
  filer >> text;
  EXPECT_EQ(text, "abc");
  filer.SkipBytes(3); // an odd count steps over its pad byte too: here the end marker
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x30010000u);
  // 24 again, although this filer had read another stream before: attaching a stream starts the
  // count anew.
  EXPECT_EQ(filer.ByteCount(), 8u + 4 + 8 + 4);
}

TEST(RVLFilerTests, BytesLeftInChunkBoundsCountsReadFromTheFile) {
  // The body begins with its own count, 3, followed by that many doubles of 8 bytes.
  const PTestItem item(0x70000000, [](PFiler &filer) { filer << 3 << 1.0 << 2.0 << 3.0; });
  const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << item; });
  std::vector<std::uint64_t> left;
  PTestItem read(0x70000000, nullptr, [&](PFiler &filer) {
    int count = 0;
    filer >> count;
    // 3 * 8 = 24. The end marker is not included, so a loader can hold a count from the file
    // against this number before it allocates.
    left.push_back(filer.BytesLeftInChunk());
    for (int i = 0; i < count; ++i) {
      double d = 0;
      filer >> d;
    }
    left.push_back(filer.BytesLeftInChunk());
  });
  std::istringstream in(FilerText(bytes), std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  // Outside a chunk there is no bound, and the largest value stands for that; comparing a count
  // with it refuses nothing.
  EXPECT_EQ(filer.BytesLeftInChunk(), std::numeric_limits<std::uint64_t>::max());
  filer >> read;
  EXPECT_EQ(left, (std::vector<std::uint64_t>{24, 0}));
}

TEST(RVLFilerTests, OlderFilesMayStoreTwoClassesUnderAnotherId) {
  struct PCase {
    std::uint32_t ItemId;
    std::uint32_t ChunkId;
    std::uint32_t Version;
    bool Accepted;
  };
  // The substitute ids are accepted up to and including versions 10140 and 10180, and in one
  // direction only: an idColor item does not accept an idModelColor chunk even at version 0.
  const std::vector<PCase> cases = {
      {idModelColor, idColor, 10140, true},
      {idModelColor, idColor, 10141, false},
      {idModelColor, idModelColor, 0, true},
      {idBlendMapDensityBody, idBlendMapNormalBody, 10180, true},
      {idBlendMapDensityBody, idBlendMapNormalBody, 10181, false},
      {idColor, idModelColor, 0, false},
      {idBlendMapNormalBody, idBlendMapDensityBody, 0, false},
  };
  for (const PCase &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.ItemId << " " << c.ChunkId << std::dec << " " << c.Version);
    const Bytes bytes = WrittenBytes([&](PFiler &filer) { filer << PTestItem(c.ChunkId); });
    std::istringstream in(FilerText(bytes), std::ios::binary);
    PFiler filer;
    filer.SetInputStream(&in);
    // The version is set by hand here, as these bytes hold nothing but the chunk.
    filer.SetFileVersion(c.Version);
    PTestItem item(c.ItemId);
    if (c.Accepted) {
      EXPECT_NO_THROW(filer >> item);
    } else {
      try {
        filer >> item;
        ADD_FAILURE() << "accepted";
      } catch (const PFilerException &e) {
        EXPECT_EQ(e.Message, "mismatched Identifier/id chunk");
        EXPECT_EQ(e.ChunkRead, c.ChunkId);
        EXPECT_EQ(e.ChunkExpected, c.ItemId);
        // The mismatch is found before the chunk counts as opened, so there is no enclosing item
        // to report.
        EXPECT_EQ(e.PersistentId, 0u);
      }
    }
  }
}

// ---- damaged input ------------------------------------------------------------------------

struct PDamageCase {
  const char *Name;
  Bytes File;
  // Reads the file; the outer item's id is 0x10000000.
  std::function<void(PFiler &)> Read;
  // Compared as a whole, so "wrong chunk size" and "wrong chunk size - Fatal" count as different
  // faults.
  std::string Message;
  std::uint32_t ChunkRead;
  std::uint32_t ChunkExpected;
  // The id of the outermost chunk being read when the fault came up, or 0 if there was none.
  std::uint32_t PersistentId;
};

// Builds a fresh item on each call and keeps its own copy of load, since the table outlives the
// temporaries. The result has the type that load takes, so calls can be nested to read chunks
// inside chunks.
std::function<void(PFiler &)> ReadItem(std::uint32_t id, std::function<void(PFiler &)> load) {
  return [id, load](PFiler &filer) {
    PTestItem item(id, nullptr, load);
    filer >> item;
  };
}

// Choosing a count above or below what the body holds drives the read past the end of the chunk or
// stops it short.
std::function<void(PFiler &)> ReadInts(int count) {
  return [count](PFiler &filer) {
    for (int i = 0; i < count; ++i) {
      int v = 0;
      filer >> v;
    }
  };
}

TEST(RVLFilerTests, DamagedFilesThrowFilerExceptionsWithTheirWords) {
  // B serves as the wrong id and as the middle level, C as the nested chunk. A size in the table
  // counts the end marker: 12 means two ints and the marker, so reading just one of them leaves 4
  // bytes over and gives "wrong chunk size" without "Fatal".
  const std::uint32_t A = 0x10000000, B = 0x30110000, C = 0x30000000, End = 0xFFFFFFFF;
  const std::vector<PDamageCase> cases = {
      {"other id", Join({WordBytes(B), WordBytes(4), WordBytes(End)}), ReadItem(A, nullptr),
       "mismatched Identifier/id chunk", B, A, 0},
      {"body read too little",
       Join({WordBytes(A), WordBytes(12), WordBytes(1), WordBytes(2), WordBytes(End)}),
       ReadItem(A, ReadInts(1)), "wrong chunk size", A, A, A},
      {"body read into the end marker",
       Join({WordBytes(A), WordBytes(8), WordBytes(1), WordBytes(End)}), ReadItem(A, ReadInts(2)),
       "wrong chunk size - Fatal", A, A, A},
      {"body read past the chunk",
       Join({WordBytes(A), WordBytes(8), WordBytes(1), WordBytes(End), WordBytes(5), WordBytes(6)}),
       ReadItem(A, ReadInts(3)), "wrong chunk size - Fatal", A, A, A},
      {"no end marker", Join({WordBytes(A), WordBytes(8), WordBytes(1), WordBytes(0x12345678)}),
       ReadItem(A, ReadInts(1)), "unfinished chunk", 0x12345678, End, A},
      {"size below the framing", Join({WordBytes(A), WordBytes(2), WordBytes(End)}),
       ReadItem(A, nullptr), "wrong chunk size - Fatal", A, A, A},
      {"file ends in the body", Join({WordBytes(A), WordBytes(12), WordBytes(1)}),
       ReadItem(A, ReadInts(2)), "unexpected end of file", A, A, A},
      {"file ends in a word", Join({WordBytes(A), WordBytes(8), Bytes{1, 0}}),
       ReadItem(A, ReadInts(1)), "unexpected end of file", A, A, A},
      {"file ends before the end marker", Join({WordBytes(A), WordBytes(8), WordBytes(1)}),
       ReadItem(A, ReadInts(1)), "unexpected end of file", A, A, 0},
      {"empty file", {}, ReadItem(A, nullptr), "unexpected end of file", 0, 0, 0},
      {"string longer than the limit",
       Join({WordBytes(A), WordBytes(12), WordBytes(1025), WordBytes(0), WordBytes(End)}),
       ReadItem(A,
                [](PFiler &filer) {
                  std::string s;
                  filer >> s;
                }),
       "too long string", A, A, A},
      {"string past the end of the file",
       Join({WordBytes(A), WordBytes(1004), WordBytes(1000), WordBytes(0)}),
       ReadItem(A,
                [](PFiler &filer) {
                  // The length word and the 1000 characters add up to the chunk's 1004 bytes, so
                  // the chunk does not stop the read and the end of the file is what is reported.
                  std::string s;
                  filer >> s;
                }),
       "unexpected end of file", A, A, A},
      {"string past its chunk",
       Join({WordBytes(A), WordBytes(12), WordBytes(16), WordBytes(0), WordBytes(End), WordBytes(0),
             WordBytes(0), WordBytes(0)}),
       ReadItem(A,
                [](PFiler &filer) {
                  // 4 + 16 = 20 bytes are wanted from a chunk of 12. The file has enough bytes
                  // after it, so only the chunk's bound can catch this.
                  std::string s;
                  filer >> s;
                }),
       "wrong chunk size - Fatal", A, A, A},
      {"nested chunk larger than its parent",
       Join({WordBytes(A), WordBytes(16), WordBytes(C), WordBytes(0xFFFFFFFC), WordBytes(End),
             WordBytes(End)}),
       ReadItem(A, ReadItem(C, nullptr)), "wrong chunk size - Fatal", C, C, A},
      {"nested chunk overlapping the parent's end marker",
       Join({WordBytes(A), WordBytes(16), WordBytes(C), WordBytes(8), WordBytes(End),
             WordBytes(End)}),
       ReadItem(A, ReadItem(C, nullptr)), "wrong chunk size - Fatal", C, C, A},
      {"skipped chunk larger than its parent",
       Join({WordBytes(A), WordBytes(16), WordBytes(C), WordBytes(0x7FFFFFF0), WordBytes(End),
             WordBytes(End)}),
       ReadItem(A, [](PFiler &filer) { filer.SkipChunk(); }), "wrong chunk size - Fatal", A, A, A},
      {"skipped bytes past the chunk",
       Join({WordBytes(A), WordBytes(8), WordBytes(1), WordBytes(End), WordBytes(0)}),
       ReadItem(A, [](PFiler &filer) { filer.SkipBytes(12); }), "wrong chunk size - Fatal", A, A,
       A},
      {"raw block past the chunk",
       Join({WordBytes(A), WordBytes(8), WordBytes(1), WordBytes(End), WordBytes(0)}),
       ReadItem(A,
                [](PFiler &filer) {
                  // With the pad byte the read takes 10 bytes, and the chunk has 8 to its end.
                  char block[9];
                  filer.Read(block, 9);
                }),
       "wrong chunk size - Fatal", A, A, A},
      {"raw block past the end of the file",
       Join({WordBytes(A), WordBytes(0x7FFFFFF0), WordBytes(1)}),
       ReadItem(A,
                [](PFiler &filer) {
                  // The chunk claims far more than this block needs, so its bound lets the read
                  // through and the file runs out first.
                  std::vector<char> block(100000);
                  filer.Read(block.data(), block.size());
                }),
       "unexpected end of file", A, A, A},
      {"fault three levels down reports the outermost id",
       Join({WordBytes(A), WordBytes(28), WordBytes(B), WordBytes(16), WordBytes(C), WordBytes(4),
             WordBytes(7), WordBytes(End), WordBytes(End)}),
       ReadItem(A, ReadItem(B, ReadItem(C, nullptr))), "unfinished chunk", 7, End, A},
  };
  for (const PDamageCase &c : cases) {
    SCOPED_TRACE(c.Name);
    std::istringstream in(FilerText(c.File), std::ios::binary);
    PFiler filer;
    filer.SetInputStream(&in);
    try {
      c.Read(filer);
      ADD_FAILURE() << "no exception";
    } catch (const PFilerException &e) {
      EXPECT_EQ(e.Message, c.Message);
      EXPECT_EQ(e.File, "RVLFiler");
      // rfind with position 0 finds the text only at the very start, so this checks a prefix and
      // leaves the rest of the message open.
      EXPECT_EQ(std::string(e.what()).rfind("PException: '" + c.Message + "'. File: RVLFiler.", 0),
                0u);
      EXPECT_EQ(e.ChunkRead, c.ChunkRead) << std::hex << e.ChunkRead;
      EXPECT_EQ(e.ChunkExpected, c.ChunkExpected) << std::hex << e.ChunkExpected;
      EXPECT_EQ(e.PersistentId, c.PersistentId) << std::hex << e.PersistentId;
    }
  }
}

TEST(RVLFilerTests, TruncatedOrCorruptedFilesOnlyEverThrowFilerExceptions) {
  // A small scene-like tree: a counted list of values, strings and a nested chunk.
  const PTestItem leaf(0x30000000, [](PFiler &f) { f << std::string("Leaf") << 1.0 << true; });
  const PTestItem root(0x10000000, [&](PFiler &f) {
    f << 3 << 1.0f << 2.0f << 3.0f << std::string("Root") << leaf << 'x';
  });
  const Bytes good = WrittenBytes([&](PFiler &f) {
    f.SignFile(PFiler::fsTavrelSceneDescriptionFile);
    f << root;
  });
  // Loads as a scene reader would: the signature first, then the tree. A file with a wrong
  // signature is left without an exception.
  const auto load = [](const Bytes &file) {
    std::istringstream in(FilerText(file), std::ios::binary);
    PFiler filer;
    filer.SetInputStream(&in);
    if (!filer.GetFileSignature())
      return;
    PTestItem leafRead(0x30000000, nullptr, [](PFiler &f) {
      std::string name;
      double d = 0;
      bool b = false;
      f >> name >> d >> b;
    });
    PTestItem rootRead(0x10000000, nullptr, [&](PFiler &f) {
      int count = 0;
      f >> count;
      // Bound the count by what the chunk can hold before allocating.
      if (count < 0 || static_cast<std::uint64_t>(count) * 4 > f.BytesLeftInChunk())
        RVL_THROW_FILER("bad count", 0, 0, 0);
      // Reached only with a count that fits the chunk. A damaged count would otherwise ask for
      // gigabytes, or fail with an exception other than PFilerException.
      std::vector<float> values(static_cast<std::size_t>(count));
      for (float &v : values)
        f >> v;
      std::string name;
      char c = 0;
      f >> name >> leafRead >> c;
    });
    filer >> rootRead;
  };
  EXPECT_NO_THROW(load(good));
  // Starts after the 8 bytes of the signature, because a shorter file makes load return quietly
  // and would not throw. From there on each cut has to be noticed.
  for (std::size_t length = 8; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_THROW(load(Bytes(good.begin(), good.begin() + length)), PFilerException);
  }
  // The signature is left intact here too, so each damaged file gets as far as the chunks.
  for (std::size_t at = 8; at < good.size(); ++at)
    for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      SCOPED_TRACE(testing::Message() << at << " " << int(value));
      Bytes damaged = good;
      damaged[at] = value;
      // Either outcome is accepted: a changed pad byte or float still loads, while a changed id or
      // size throws. Another type of exception is not caught here and fails the test.
      try {
        load(damaged);
      } catch (const PFilerException &) {
      }
    }
}

// ---- output failures ----------------------------------------------------------------------

// A stream buffer that takes `Room` bytes and then refuses everything.
class PFullBuffer : public std::streambuf {
public:
  // With room for 10 bytes, a write of 20 is taken only in part, as on a disk that fills up.
  explicit PFullBuffer(std::size_t room) : FRoom(room) {}

protected:
  // Returning fewer bytes than were offered makes std::ostream::write set the stream's bad bit,
  // which is how the failure becomes visible to the filer.
  std::streamsize xsputn(const char *, std::streamsize n) override {
    const std::streamsize taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(FRoom));
    FRoom -= static_cast<std::size_t>(taken);
    return taken;
  }
  // There is no put area, so single characters arrive here and have to use up the room as well.
  int_type overflow(int_type c) override {
    if (FRoom == 0)
      return traits_type::eof();
    --FRoom;
    return traits_type::not_eof(c);
  }
  // Moves appear to succeed, so that a failure in these tests comes from the bytes that were
  // refused and not from a seek.
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
    return pos_type(0);
  }
  pos_type seekpos(pos_type p, std::ios_base::openmode) override { return p; }

private:
  std::size_t FRoom;
};

TEST(RVLFilerTests, AFailedWriteIsNeverReportedAsDone) {
  const PTestItem small(0x30000000, [](PFiler &filer) { filer << 1.0; });
  const std::string block(200000, 'b');
  const PTestItem large(0xC0000000,
                        [&](PFiler &filer) { filer.Write(block.data(), block.size()); });
  struct PCase {
    const char *Name;
    std::function<void(PFiler &)> Write;
  };
  const std::vector<PCase> cases = {
      {"detaching",
       [&](PFiler &filer) {
         // The chunk takes 20 bytes, 8 of header, 8 of body and 4 of marker. It fits into the
         // filer's buffer, so the failure shows only when the buffer is passed on.
         filer << small;
         filer.SetOutputStream(nullptr);
       }},
      {"flushing",
       [&](PFiler &filer) {
         filer << small;
         filer.Flush();
       }},
      {"a chunk larger than the buffer", [&](PFiler &filer) { filer << large; }},
  };
  for (const PCase &c : cases) {
    SCOPED_TRACE(c.Name);
    // Less than even the small chunk needs.
    PFullBuffer buffer(10);
    std::ostream out(&buffer);
    PFiler filer;
    filer.SetOutputStream(&out);
    try {
      c.Write(filer);
      ADD_FAILURE() << "no exception";
    } catch (const PFilerException &e) {
      EXPECT_EQ(e.Message, "write failure");
    }
    // Reported once: letting the stream go afterwards does not throw again.
    EXPECT_NO_THROW(filer.SetOutputStream(nullptr));
  }

  // A file stream without an open file. It is declared before the filer, which may still use it
  // when it ends.
  std::ofstream closed;
  PFiler filer;
  filer.SetOutputStream(&closed);
  // Does not throw, since the bytes only reach the buffer; the Flush that follows reports the
  // failure.
  filer << small;
  EXPECT_THROW(filer.Flush(), PFilerException);
}

// ---- checks, references, id classes ---------------------------------------------------------

TEST(RVLFilerTests, MissingStreamsAndNullBlocksFailTheirChecks) {
  struct PCase {
    const char *Name;
    std::function<void(PFiler &)> Call;
    // The text of the condition as the assertion prints it, spaces included.
    const char *Condition;
  };
  char block[2] = {};
  const PTestItem item(0x30000000);
  PTestItem target(0x30000000);
  const std::vector<PCase> cases = {
      {"write int", [](PFiler &f) { f << 1; }, "FOutStream != NULL"},
      {"write string", [](PFiler &f) { f << std::string("a"); }, "FOutStream != NULL"},
      {"write chunk", [&](PFiler &f) { f << item; }, "FOutStream != NULL"},
      {"sign", [](PFiler &f) { f.SignFile(PFiler::fsTavrelSceneDescriptionFile); },
       "FOutStream != NULL"},
      {"read double",
       [](PFiler &f) {
         // Left without a value: the check fires before the read would store one.
         double d;
         f >> d;
       },
       "FInStream != NULL"},
      {"read chunk", [&](PFiler &f) { f >> target; }, "FInStream != NULL"},
      {"signature", [](PFiler &f) { f.GetFileSignature(); }, "FInStream != NULL"},
      {"skip chunk", [](PFiler &f) { f.SkipChunk(); }, "FInStream != NULL"},
      {"skip size", [](PFiler &f) { f.SkipDataSizeChunkPart(); }, "FInStream != NULL"},
      {"rewind", [](PFiler &f) { f.RewindChunkId(); }, "FInStream != NULL"},
      {"look ahead", [](PFiler &f) { f.LookAheadNextChunkId(); }, "FInStream != NULL"},
      {"get model", [](PFiler &f) { f.GetModel("a"); }, "FInStream != NULL"},
      {"write null", [](PFiler &f) { f.Write(nullptr, 2); }, "Buffer != NULL"},
      {"write nothing", [&](PFiler &f) { f.Write(block, 0); }, "Size > 0"},
      {"write unattached", [&](PFiler &f) { f.Write(block, 2); }, "FOutStream != NULL"},
      {"read null", [](PFiler &f) { f.Read(nullptr, 2); }, "Buffer != NULL"},
      {"read nothing", [&](PFiler &f) { f.Read(block, 0); }, "Size > 0"},
      {"read unattached", [&](PFiler &f) { f.Read(block, 2); }, "FInStream != NULL"},
  };
  for (const PCase &c : cases) {
    SCOPED_TRACE(c.Name);
    // No stream is attached in any of the cases. A null block or a zero size still fails on its
    // own condition, so Read and Write check their arguments before the stream.
    PFiler filer;
    try {
      c.Call(filer);
      ADD_FAILURE() << "no check";
    } catch (const EAssertionFailed &e) {
      EXPECT_EQ(std::string(e.what()).rfind(FilerCheckText(c.Condition), 0), 0u) << e.what();
    }
  }
}

TEST(RVLFilerTests, ModelsReadSoFarAreFoundByExactName) {
  // Objects on the stack, so the filer must only refer to them and not delete them. Two share a
  // name to provoke the clash further down.
  TestDoubles::TestModel sphere("Sphere"), other("Sphere"), box("Box");
  PFiler filer;
  // Models can be noted only while an input stream is attached.
  EXPECT_THROW(filer.PushModel(&sphere), EAssertionFailed);
  std::istringstream in;
  filer.SetInputStream(&in);
  filer.PushModel(&sphere);
  filer.PushModel(&box);
  EXPECT_EQ(filer.GetModel("Sphere"), &sphere);
  EXPECT_EQ(filer.GetModel("Box"), &box);
  // The lookup respects case, and a name that is not known fails a check instead of giving null.
  EXPECT_THROW(filer.GetModel("sphere"), EAssertionFailed);
  struct PCase {
    const char *Name;
    PModel *Model;
    const char *Condition;
  };
  for (const PCase &c :
       {PCase{"null", nullptr, "rhs != NULL"},
        PCase{"same name", &other, "FModelsMap.find( rhs->Name() ) == FModelsMap.end()"}}) {
    SCOPED_TRACE(c.Name);
    try {
      filer.PushModel(c.Model);
      ADD_FAILURE() << "no check";
    } catch (const EAssertionFailed &e) {
      EXPECT_EQ(std::string(e.what()).rfind(FilerCheckText(c.Condition), 0), 0u) << e.what();
    }
  }
  // The refused model of the same name did not replace the first one.
  EXPECT_EQ(filer.GetModel("Sphere"), &sphere);
}

TEST(RVLFilerTests, ReferencesToSkippedPluginShapesResolveToNothing) {
  std::istringstream in;
  PFiler filer;
  filer.SetInputStream(&in);
  // Notes the name of a shape whose plugin is not there, so that later references to it can be
  // told from broken ones.
  filer.PushMissingShapePluginItem("Grass");
  EXPECT_TRUE(filer.IsMissingShapePluginItem("Grass"));
  EXPECT_FALSE(filer.IsMissingShapePluginItem("grass"));
  // Null is the answer for a name noted as missing, so a caller has to be ready for it. A name
  // that was not noted fails the check below.
  EXPECT_EQ(filer.GetModel("Grass"), nullptr);
  try {
    filer.GetModel("Unknown");
    FAIL() << "no check";
  } catch (const EAssertionFailed &e) {
    EXPECT_EQ(std::string(e.what()).rfind(FilerCheckText("IsMissingShapePluginItem( Name )"), 0),
              0u);
  }
  // Attaching a stream starts a new file.
  filer.SetInputStream(&in);
  // Forgotten even though the same stream was attached again: it is the call that resets the
  // names, not a change of stream.
  EXPECT_FALSE(filer.IsMissingShapePluginItem("Grass"));
}

TEST(RVLFilerTests, VersionAndOptionsOutliveTheStreams) {
  PFiler filer;
  EXPECT_EQ(filer.FileVersion(), 0u);
  EXPECT_FALSE(filer.Options().SaveThumbnails());
  EXPECT_FALSE(filer.Options().SaveEvaluatedCSGMesh());
  EXPECT_TRUE(filer.Options().LoadThumbnails());
  EXPECT_EQ(filer.Reporter().Count(), 1);
  filer.SetFileVersion(10480);
  filer.Options().SetSaveThumbnails(true);
  filer.Options().SetLoadThumbnails(false);
  filer.Options().SetSaveEvaluatedCSGMesh(true);
  std::istringstream in;
  // Attaching and detaching resets the names read so far, as the tests above show, but has to
  // leave the version and the options alone.
  filer.SetInputStream(&in);
  filer.SetInputStream(nullptr);
  EXPECT_EQ(filer.FileVersion(), 10480u);
  EXPECT_TRUE(filer.Options().SaveThumbnails());
  EXPECT_FALSE(filer.Options().LoadThumbnails());
  EXPECT_TRUE(filer.Options().SaveEvaluatedCSGMesh());
}

TEST(RVLFilerTests, IdClassesNameExactlyTheModelAndAttributeIds) {
  // Written out by hand and independent of the filer's own tests. Each id here has a low half of
  // zero, so the same id with 0x0001 or 0x5000 must be turned down.
  const std::vector<std::uint32_t> models = {
      0x30000000, 0x30010000, 0x30020000, 0x30030000, 0x30040000, 0x30050000,
      0x30060000, 0x30070000, 0x30100000, 0x30110000, 0x30150000, 0x30170000,
      0x30200000, 0x30210000, 0x30250000, 0x30260000, 0x30270000, 0x30330000,
      0x30340000, 0x30350000, 0x30360000, 0x30370000, 0x30380000, 0x30420000,
      0x30430000, 0x30440000, 0x30450000, 0x30460000, 0x30470000};
  const std::vector<std::uint32_t> attributes = {0x70000000, 0x70020000, 0x70030000, 0x70090000,
                                                 0x70120000, 0x70210000, 0x70220000, 0x70230000,
                                                 0x70240000, 0x70250000, 0x70260000, 0x70270000,
                                                 0x70290000, 0x70310000, 0x70320000, 0x70510000};
  PFiler filer;
  int modelCount = 0, attributeCount = 0;
  // Every id of the class-id layout: category byte, two decimal digits, the two odd low halves.
  for (std::uint32_t top : {0x00u, 0x10u, 0x30u, 0x50u, 0x70u, 0xB0u, 0xC0u, 0xD0u, 0xE0u})
    for (std::uint32_t second = 0; second < 0x100; ++second)
      for (std::uint32_t low : {0x0000u, 0x0001u, 0x5000u}) {
        // Put together from its parts: 0x30, 0x11 and 0x0000 give 0x30110000. The loops try 9 *
        // 256 * 3 = 6912 ids.
        const std::uint32_t id = (top << 24) | (second << 16) | low;
        const bool model = std::find(models.begin(), models.end(), id) != models.end();
        const bool attribute =
            std::find(attributes.begin(), attributes.end(), id) != attributes.end();
        EXPECT_EQ(filer.IsModelChunkId(id), model) << std::hex << id;
        EXPECT_EQ(filer.IsAttributeChunkId(id), attribute) << std::hex << id;
        // The bool counts as 0 or 1, so the sum is the number of ids accepted.
        modelCount += filer.IsModelChunkId(id);
        attributeCount += filer.IsAttributeChunkId(id);
      }
  // The totals equal the lengths of the two lists. They guard the test itself: an entry that is
  // doubled, or that the loops do not reach, would make the count fall short.
  EXPECT_EQ(modelCount, 29);
  EXPECT_EQ(attributeCount, 16);
}

} // namespace
} // namespace RVL
