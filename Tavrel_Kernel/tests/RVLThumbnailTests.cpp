/*
 * Checks how a thumbnail is stored, read back and copied. A PFiler writes chunks into a string
 * stream, and the tests compare those bytes with hand-built ones or feed them, intact or damaged,
 * to another filer. The save and load options are set on the filer before any data moves, since
 * they decide whether the pixels are written or kept. Buffer sizes are counted in bytes, not
 * pixels.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace RVL {
namespace {

// The bytes of one thumbnail chunk as the filer writes it.
std::string SavedChunk(const PThumbnail &Thumbnail, bool SaveThumbnails) {
  std::ostringstream Out(std::ios::binary);
  {
    PFiler Filer;
    Filer.Options().SetSaveThumbnails(SaveThumbnails);
    Filer.SetOutputStream(&Out);
    Filer << Thumbnail;
    Filer.SetOutputStream(nullptr);
  }
  return Out.str();
}

std::string Header(std::uint32_t BodySize) {
  // The length argument is needed because the literal starts with zero bytes and would otherwise
  // give an empty string. The bytes are 0xC0000000 in little-endian order, and the size that
  // follows counts the end marker too: a body of 12 gives 16.
  std::string Bytes("\x00\x00\x00\xC0", 4);
  const std::uint32_t Size = BodySize + 4;
  Bytes.append(reinterpret_cast<const char *>(&Size), 4);
  return Bytes;
}

const std::string EndMarker("\xFF\xFF\xFF\xFF", 4);

const tagRGBTRIPLE *Pixels(const char *Text) {
  return reinterpret_cast<const tagRGBTRIPLE *>(Text);
}

TEST(ThumbnailTest, SavedBytes) {
  PThumbnail Empty;
  EXPECT_EQ(SavedChunk(Empty, true), Header(2) + std::string("\x00\x00", 2) + EndMarker);

  PThumbnail Five;
  Five.SetBuffer(Pixels("abcde"), 5);
  EXPECT_EQ(SavedChunk(Five, false), Header(2) + std::string("\x00\x00", 2) + EndMarker);
  // Two flag bytes, a four-byte size of 5, the five data bytes and one zero byte make up the 12 in
  // the header.
  EXPECT_EQ(SavedChunk(Five, true), Header(12) +
                                        std::string("\x01\x00\x05\x00\x00\x00"
                                                    "abcde\x00",
                                                    12) +
                                        EndMarker);
}

TEST(ThumbnailTest, LoadedWithAndWithoutThumbnails) {
  PThumbnail Five;
  Five.SetBuffer(Pixels("abcde"), 5);
  // The trailing word shows that in both modes the filer stops exactly at the chunk's end.
  const std::string Chunk = SavedChunk(Five, true) + "next";
  for (bool LoadThumbnails : {true, false}) {
    SCOPED_TRACE(LoadThumbnails ? "loading" : "skipping");
    std::istringstream In(Chunk, std::ios::binary);
    PFiler Filer;
    Filer.Options().SetLoadThumbnails(LoadThumbnails);
    Filer.SetInputStream(&In);
    PThumbnail Loaded;
    // These two old bytes must be replaced when loading and dropped when skipping.
    Loaded.SetBuffer(Pixels("zz"), 2);
    Filer >> Loaded;
    char Next[4];
    Filer.Read(Next, 4);
    EXPECT_EQ(std::string(Next, 4), "next");
    Filer.SetInputStream(nullptr);
    if (LoadThumbnails) {
      ASSERT_EQ(Loaded.BufferSize(), 5u);
      EXPECT_EQ(std::memcmp(Loaded.Buffer(), "abcde", 5), 0);
    } else {
      EXPECT_EQ(Loaded.BufferSize(), 0u);
      EXPECT_EQ(Loaded.Buffer(), nullptr);
    }
  }
}

// The second body claims 0x7FFFFFFF bytes while only two follow. Skipping must check the size as
// strictly as loading does, hence both modes.
TEST(ThumbnailTest, DamagedSizesAreRefused) {
  struct Case {
    const char *Name;
    std::string Body;
    std::string Failure;
  };
  const Case Cases[] = {
      {"zero size", std::string("\x01\x00\x00\x00\x00\x00", 6), "Size > 0"},
      {"size beyond the chunk",
       std::string("\x01\x00\xFF\xFF\xFF\x7F"
                   "ab",
                   8),
       "thumbnail larger than its chunk"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    for (bool LoadThumbnails : {true, false}) {
      std::istringstream In(Header(static_cast<std::uint32_t>(C.Body.size())) + C.Body + EndMarker,
                            std::ios::binary);
      PFiler Filer;
      Filer.Options().SetLoadThumbnails(LoadThumbnails);
      Filer.SetInputStream(&In);
      PThumbnail Loaded;
      std::string Text = "<nothing thrown>";
      try {
        Filer >> Loaded;
      } catch (const std::exception &e) {
        Text = e.what();
      }
      EXPECT_NE(Text.find(C.Failure), std::string::npos) << Text;
      EXPECT_EQ(Loaded.Buffer(), nullptr);
      Filer.SetInputStream(nullptr);
    }
  }
}

TEST(ThumbnailTest, BufferAndCopies) {
  PThumbnail T;
  T.SetBuffer(Pixels("abc"), 3);
  const tagRGBTRIPLE *Kept = T.Buffer();
  T.SetBuffer(Pixels("xyz"), 3);
  // An equal size reuses the memory, so the earlier pointer stays valid.
  EXPECT_EQ(T.Buffer(), Kept);
  EXPECT_EQ(std::memcmp(T.Buffer(), "xyz", 3), 0);

  PThumbnail Copy(T);
  ASSERT_EQ(Copy.BufferSize(), 3u);
  EXPECT_NE(Copy.Buffer(), T.Buffer());
  EXPECT_EQ(std::memcmp(Copy.Buffer(), "xyz", 3), 0);

  T.SetBuffer(Pixels("abc"), 0);
  EXPECT_EQ(T.Buffer(), nullptr);
  // A null source empties the buffer whatever the size says.
  Copy.SetBuffer(nullptr, 3);
  EXPECT_EQ(Copy.BufferSize(), 0u);
  PThumbnail EmptyCopy(Copy);
  EXPECT_EQ(EmptyCopy.Buffer(), nullptr);
  EXPECT_EQ(T.Identifier(), 0xC0000000u);
}

} // namespace
} // namespace RVL
