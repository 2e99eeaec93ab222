/*
 * Checks how plug-in records and headers are written to and read from the scene-file stream. Small
 * helpers build the expected chunks by hand, so saving is compared byte for byte and loading
 * starts from known input. The record and the stream's look-ahead functions replace certain legacy
 * identifiers with current ones, while a header's own Load keeps what was stored. A look-ahead has
 * to leave the stream where it was, so that the item can afterwards be read or skipped as a whole.
 */
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;

// A string as the scene-file stream stores it: length, bytes, a pad byte for an odd length.
std::string Str(const std::string &text) {
  // The length field holds the text's own size without the pad byte: "Tube1" gives 4 length bytes
  // holding 5, 5 characters and 1 zero, 10 bytes in all.
  return Le<std::uint32_t>(std::uint32_t(text.size())) + text +
         (text.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

// The size field counts the body and the 4-byte end mark but not the id or itself, so an empty
// body has size 4.
std::string PluginInfoChunk(std::uint32_t id, const std::string &body) {
  return Le<std::uint32_t>(id) + Le<std::uint32_t>(std::uint32_t(body.size() + 4)) + body +
         Le<std::uint32_t>(0xFFFFFFFF);
}

// The two versions differ by one and no two texts are alike, so fields that swap places in the
// chunk are noticed.
PPluginInfo FilledRecord() {
  PPluginInfo info;
  info.SetName("Grass");
  info.SetCaption("Grass patch");
  info.SetAuthor("Author");
  info.SetWebPage("http://example.org/grass");
  info.SetEmailAdress("grass@example.org");
  info.SetDescription("Blades of grass");
  info.SetPluginIdentifier(GrassPluginIdentifier);
  info.SetCopyright("(c) 2026");
  info.SetLicense("free");
  info.SetVersion(1001);
  info.SetOldestCompatibleVersion(1000);
  info.SetPluginGlyphImageIndex(17);
  info.SetPluginType(0x50100000);
  return info;
}

TEST(PluginInfoTest, RecordChunkLeavesOutCaptionAndGlyph) {
  const PPluginInfo info = FilledRecord();
  const std::string chunk = PluginInfoChunk(
      0x50000000,
      Str("Grass") + Str("Author") + Str("http://example.org/grass") + Str("grass@example.org") +
          Str("Blades of grass") + Str("tavrelhub_grass_plugin") + Le<std::uint32_t>(1001) +
          Le<std::uint32_t>(1000) + Le<std::uint32_t>(0x50100000) + Str("free") + Str("(c) 2026"));
  EXPECT_EQ(SaveChunk(info), chunk);

  PPluginInfo loaded;
  // Caption and glyph index get values beforehand to show that loading leaves them alone and
  // doesn't reset them.
  loaded.SetCaption("kept");
  loaded.SetPluginGlyphImageIndex(3);
  LoadChunk(chunk, loaded, 10200);
  EXPECT_EQ(loaded.Name(), "Grass");
  EXPECT_EQ(loaded.Author(), "Author");
  EXPECT_EQ(loaded.WebPage(), "http://example.org/grass");
  EXPECT_EQ(loaded.EmailAdress(), "grass@example.org");
  EXPECT_EQ(loaded.Description(), "Blades of grass");
  EXPECT_EQ(loaded.PluginIdentifier(), "tavrelhub_grass_plugin");
  EXPECT_EQ(loaded.Copyright(), "(c) 2026");
  EXPECT_EQ(loaded.License(), "free");
  EXPECT_EQ(loaded.Version(), 1001u);
  EXPECT_EQ(loaded.OldestCompatibleVersion(), 1000u);
  EXPECT_EQ(loaded.PluginType(), 0x50100000u);
  EXPECT_EQ(loaded.Caption(), "kept");
  EXPECT_EQ(loaded.PluginGlyphImageIndex(), 3);

  // Unlike the chunk, a copy also carries the caption and the glyph index.
  const PPluginInfo copy(info);
  EXPECT_EQ(copy.Caption(), "Grass patch");
  EXPECT_EQ(copy.PluginGlyphImageIndex(), 17);
  EXPECT_EQ(SaveChunk(copy), chunk);

  const PPluginInfo empty;
  EXPECT_EQ(empty.Name(), "");
  EXPECT_EQ(empty.Version(), 0u);
  EXPECT_EQ(empty.OldestCompatibleVersion(), 0u);
}

TEST(PluginInfoTest, RecordsReplaceLegacyIdentifiers) {
  // Only the two legacy identifiers change. One that merely looks similar, and one that is already
  // current, come through as they were.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {LegacyRawScriptPluginIdentifier, "tavrelhub_raw_script_plugin"},
      {LegacyTubePluginIdentifier, "tavrelhub_tube_plugin"},
      {"www.tavrelhub.com_grass_plugin", "www.tavrelhub.com_grass_plugin"},
      {"tavrelhub_raw_script_plugin", "tavrelhub_raw_script_plugin"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    PPluginInfo info = FilledRecord();
    info.SetPluginIdentifier(c.first);
    PPluginInfo loaded;
    LoadChunk(SaveChunk(info), loaded, 10200);
    EXPECT_EQ(loaded.PluginIdentifier(), c.second);
  }
}

TEST(PluginInfoTest, HeaderChunks) {
  PShapePluginHeader shape;
  shape.SetPluginIdentifier(LegacyTubePluginIdentifier);
  shape.SetVersion(7);
  shape.SetOldestCompatibleVersion(5);
  shape.SetObjectName("Tube1");
  // The object name is the last field of a shape header; the property header below has the same
  // fields without it.
  const std::string shapeChunk =
      PluginInfoChunk(0x50000001, Str(LegacyTubePluginIdentifier) + Le<std::uint32_t>(7) +
                                      Le<std::uint32_t>(5) + Str("Tube1"));
  EXPECT_EQ(SaveChunk(shape), shapeChunk);
  // A header read by the item's own Load keeps the identifier as stored.
  PShapePluginHeader loadedShape;
  LoadChunk(shapeChunk, loadedShape, 10200);
  EXPECT_EQ(loadedShape.PluginIdentifier(), LegacyTubePluginIdentifier);
  EXPECT_EQ(loadedShape.ObjectName(), "Tube1");
  EXPECT_EQ(loadedShape.Version(), 7u);
  EXPECT_EQ(loadedShape.OldestCompatibleVersion(), 5u);

  PObjectPropertyPluginHeader property;
  property.SetPluginIdentifier(RawScriptPluginIdentifier);
  property.SetVersion(3);
  property.SetOldestCompatibleVersion(2);
  const std::string propertyChunk = PluginInfoChunk(
      0x50200000, Str(RawScriptPluginIdentifier) + Le<std::uint32_t>(3) + Le<std::uint32_t>(2));
  EXPECT_EQ(SaveChunk(property), propertyChunk);
  PObjectPropertyPluginHeader loadedProperty;
  LoadChunk(propertyChunk, loadedProperty, 10200);
  EXPECT_EQ(loadedProperty.PluginIdentifier(), RawScriptPluginIdentifier);
  EXPECT_EQ(loadedProperty.Version(), 3u);
  EXPECT_EQ(loadedProperty.OldestCompatibleVersion(), 2u);

  const PShapePluginHeader fresh;
  EXPECT_EQ(fresh.PluginIdentifier(), "");
  EXPECT_EQ(fresh.ObjectName(), "");
  EXPECT_EQ(fresh.Version(), 0u);
}

// A plug-in item's chunk: its header first, then a body the reader does not know.
std::string PluginItem(std::uint32_t id, const PPersistent &header) {
  // The body behind the header stands for data that only the plug-in could read, so SkipChunk has
  // to get past it by the chunk's size alone.
  return MakeChunk(id, [&](PFiler &filer) {
    filer << header;
    filer << 12345 << std::string("plug-in data");
  });
}

TEST(PluginInfoTest, LookAheadLeavesTheInputInPlace) {
  PShapePluginHeader shape;
  shape.SetPluginIdentifier(LegacyTubePluginIdentifier);
  shape.SetObjectName("Tube1");
  shape.SetVersion(2);
  PObjectPropertyPluginHeader property;
  property.SetPluginIdentifier(LegacyRawScriptPluginIdentifier);
  property.SetOldestCompatibleVersion(4);
  // The first chunk fills the stream's buffer almost to its end, so that the headers are read
  // across a refill and the rewind has to seek.
  const std::string filler = MakeChunk(0x70000000, [](PFiler &filer) {
    // With 12 bytes of framing, as in PluginInfoChunk, the filler comes to 65524 bytes and ends 12
    // short of 65536, so the next header begins before that mark and ends after it.
    const std::string block(65536 - 24, 'x');
    filer.Write(block.data(), block.size());
  });
  const std::string file =
      filler + PluginItem(0x50100000, shape) + PluginItem(0x50300000, property);

  std::istringstream in(file, std::ios::binary);
  PFiler filer;
  filer.SetInputStream(&in);
  filer.SkipChunk();
  // The count is taken behind the filler, so an unchanged value after the look-ahead means that it
  // went back to this place and not to the start of the stream.
  const std::uint64_t before = filer.ByteCount();
  const PShapePluginHeader seenShape = filer.LookAheadShapePluginHeader();
  EXPECT_EQ(seenShape.PluginIdentifier(), "tavrelhub_tube_plugin");
  EXPECT_EQ(seenShape.ObjectName(), "Tube1");
  EXPECT_EQ(seenShape.Version(), 2u);
  EXPECT_EQ(filer.ByteCount(), before);
  // The next chunk is still the whole item, not the header inside it, which is what lets SkipChunk
  // step over the item.
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x50100000u);
  filer.SkipChunk();

  const PObjectPropertyPluginHeader seenProperty = filer.LookAheadObjectPropertyPluginHeader();
  EXPECT_EQ(seenProperty.PluginIdentifier(), "tavrelhub_raw_script_plugin");
  EXPECT_EQ(seenProperty.OldestCompatibleVersion(), 4u);
  EXPECT_EQ(filer.LookAheadNextChunkId(), 0x50300000u);
  filer.SkipChunk();
  // Every byte is used up, so neither the look-aheads nor the skips lost or repeated any.
  EXPECT_EQ(filer.ByteCount(), file.size());
  filer.SetInputStream(nullptr);

  // Each look-ahead rewrites only its own plug-in's legacy identifier.
  PShapePluginHeader rawScriptShape;
  // The identifiers are crossed on purpose: the raw-script one sits in a shape header and the tube
  // one in a property header, and both have to come back unchanged.
  rawScriptShape.SetPluginIdentifier(LegacyRawScriptPluginIdentifier);
  PObjectPropertyPluginHeader tubeProperty;
  tubeProperty.SetPluginIdentifier(LegacyTubePluginIdentifier);
  std::istringstream again(PluginItem(0x50100000, rawScriptShape) +
                               PluginItem(0x50300000, tubeProperty),
                           std::ios::binary);
  filer.SetInputStream(&again);
  EXPECT_EQ(filer.LookAheadShapePluginHeader().PluginIdentifier(), LegacyRawScriptPluginIdentifier);
  filer.SkipChunk();
  EXPECT_EQ(filer.LookAheadObjectPropertyPluginHeader().PluginIdentifier(),
            LegacyTubePluginIdentifier);
  filer.SetInputStream(nullptr);
}

// Without an input stream both look-aheads have to fail their check at once, before trying to
// read.
TEST(PluginInfoTest, LookAheadNeedsAnInputStream) {
  PFiler filer;
  EXPECT_TRUE(
      FailsCheck([&] { filer.LookAheadShapePluginHeader(); }, "FInStream != NULL", "RVLFiler"));
  EXPECT_TRUE(FailsCheck([&] { filer.LookAheadObjectPropertyPluginHeader(); }, "FInStream != NULL",
                         "RVLFiler"));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
