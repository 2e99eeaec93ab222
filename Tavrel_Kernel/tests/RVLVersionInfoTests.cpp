/*
 * Checks the version record that follows the signature at the start of a scene file. The record
 * keeps two pairs of numbers apart: the running system's own and those loaded from a file. A file
 * is written and compared byte by byte, then altered and read back, so that the two pairs differ.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLVersionInfo.h"

#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace RVL {
namespace {

TEST(RVLVersionInfoTests, ANewRecordHoldsThisSystemsVersions) {
  PVersionInfo info;
  EXPECT_EQ(info.Identifier(), 0x00010000u);
  // Both loaded values stay 0 until a record is read.
  EXPECT_EQ(info.LoadedVersion(), 0u);
  EXPECT_EQ(info.LoadedCompatibleVersion(), 0u);
  EXPECT_EQ(info.CurrentVersion(), 10480u);
  EXPECT_EQ(info.CompatibleVersion(), 10382u);
}

TEST(RVLVersionInfoTests, AFileStartsWithSignatureAndVersionChunk) {
  std::ostringstream out(std::ios::binary);
  PFiler writer;
  writer.SetOutputStream(&out);
  writer.SignFile(PFiler::fsTavrelSceneDescriptionFile);
  writer << PVersionInfo();
  writer.SetOutputStream(nullptr);
  // The explicit length 28 is needed because the text contains zero bytes: 8 for the signature, 8
  // for id and size, 8 for two versions and 4 for the end marker.
  const std::string expected("\xD5RVLsdf\x1A"
                             "\x00\x00\x01\x00\x0C\x00\x00\x00\xF0\x28\x00\x00\x8E\x28\x00\x00"
                             "\xFF\xFF\xFF\xFF",
                             28);
  EXPECT_EQ(out.str(), expected);

  // Loading takes the writer's versions and keeps this system's own.
  std::string file = expected;
  file[16] = '\x01'; // version 10497 = 0x2901
  file[17] = '\x29';
  file[20] = '\x8F'; // compatible version 10383 = 0x288F
  file[21] = '\x28';
  std::istringstream in(file, std::ios::binary);
  PFiler reader;
  reader.SetInputStream(&in);
  // The signature must be read first. Looking ahead at the id does not consume it, so the
  // extraction below still gets the whole chunk.
  ASSERT_TRUE(reader.GetFileSignature());
  ASSERT_EQ(reader.LookAheadNextChunkId(), 0x00010000u);
  PVersionInfo info;
  reader >> info;
  EXPECT_EQ(info.LoadedVersion(), 10497u);
  EXPECT_EQ(info.LoadedCompatibleVersion(), 10383u);
  EXPECT_EQ(info.CurrentVersion(), 10480u);
  EXPECT_EQ(info.CompatibleVersion(), 10382u);
  EXPECT_GT(info.LoadedCompatibleVersion(), info.CompatibleVersion());
}

// The last digit selects the stage: 0 Alpha, 1 Beta, 2 RC, and the others tried give none. The
// three digits before it are split singly and the rest leads, so 123456 reads 12.3.4.5.
TEST(RVLVersionInfoTests, DescriptionReadsDigitsAndStage) {
  const struct {
    unsigned int Version;
    const char *Text;
  } cases[] = {
      {10480, "1.0.4.8 Alpha"}, {10382, "1.0.3.8 RC"}, {10001, "1.0.0.0 Beta"},
      {10483, "1.0.4.8"},       {10383, "1.0.3.8"},    {10489, "1.0.4.8"},
      {0, "0.0.0.0 Alpha"},     {123456, "12.3.4.5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Version);
    EXPECT_EQ(PVersionInfo::Description(c.Version), c.Text);
  }
}

} // namespace
} // namespace RVL
