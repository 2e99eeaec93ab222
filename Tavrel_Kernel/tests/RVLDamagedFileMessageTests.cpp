#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

// The bytes of a scene whose one top-level model is a sphere named Ball (whose name the file
// holds once) among boxes that make the file a few kilobytes long.
std::string DamagedMessageSceneBytes() {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  for (int i = 0; i < 12; ++i)
    SceneFileTest::AddTopLevel(
        Scene, SceneFileTest::CreateModel<PModel>(idBox, "Crate" + std::to_string(i)));
  SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PModel>(idSphere, "Ball"));
  return SceneFileTest::FileBytes(Session);
}

std::string DamagedMessageLe32(std::uint32_t Word) {
  std::string Bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    Bytes[static_cast<std::size_t>(i)] = static_cast<char>((Word >> (8 * i)) & 0xFF);
  return Bytes;
}

// Where the sphere's chunk starts: the last chunk of the sphere's id before its name.
std::size_t DamagedMessageSphereAt(const std::string &Bytes) {
  const std::size_t Name = Bytes.find(DamagedMessageLe32(4) + "Ball");
  return Bytes.rfind(DamagedMessageLe32(idSphere), Name);
}

// A damaged scene file is refused in a user's words: what is wrong, at which byte, in the middle
// of what kind of item; never with the reader's class names, source files, line numbers or the
// file's raw bytes. The exception's detail goes to the refusal's log text.
TEST(DamagedFileMessages, SayWhatIsWrongAndWhereInAUsersWords) {
  TestDoubles::InstallTestFactories();
  const std::string Good = DamagedMessageSceneBytes();
  const std::size_t Sphere = DamagedMessageSphereAt(Good);
  ASSERT_NE(Sphere, std::string::npos);
  const std::size_t NameAt = Good.find(DamagedMessageLe32(4) + "Ball");
  ASSERT_GT(NameAt, Sphere);

  std::string Truncated = Good.substr(0, NameAt + 8 + 10);
  std::string BadSize = Good;
  BadSize.replace(Sphere + 4, 4, DamagedMessageLe32(12));
  std::string Unknown = Good;
  Unknown.replace(Sphere, 4, DamagedMessageLe32(0x30990000));
  std::string RawName = Good;
  RawName.replace(NameAt + 4, 4, std::string("B\x93\x01l", 4));
  std::string LongName = Good;
  LongName.replace(NameAt, 4, DamagedMessageLe32(5000));

  const struct {
    const char *Label;
    std::string Bytes;
    std::string Shown;
  } Cases[] = {
      {"cut short in the middle of a sphere", Truncated,
       "The file scene.rvl is damaged: it ends at byte 8,714 in the middle of a sphere."},
      {"a sphere's chunk size too small", BadSize,
       "in a sphere, the length it records for a part does not match what the part holds."},
      {"a class no factory knows", Unknown,
       "The file scene.rvl is damaged: at byte 8,688, in the scene, it holds an object of a kind "
       "that this version of Tavrel3D does not know."},
      {"a name with raw bytes", RawName,
       "a sphere has a name that is not valid: \"B\\x93\\x01l\"."},
      {"a name longer than any", LongName,
       "The file scene.rvl is damaged: at byte 8,696, in a sphere, a text is longer than 1024 "
       "characters."},
  };
  // The offsets the texts name, in groups of three digits: the fixture's layout is fixed.
  ASSERT_EQ(Truncated.size(), 8714u);
  ASSERT_EQ(Sphere, 8688u);
  ASSERT_EQ(NameAt, 8696u);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    PSceneFileRefusal Refusal;
    EXPECT_EQ(SceneFileTest::Read(Case.Bytes, Refusal), nullptr);
    EXPECT_EQ(Refusal.Caption, "File Corrupted");
    EXPECT_NE(Refusal.Text.find(Case.Shown), std::string::npos) << Refusal.Text;
    EXPECT_EQ(Refusal.Text.rfind("Tavrel3D has encountered problems reading the file.", 0), 0u)
        << Refusal.Text;
    for (const char *Technical : {"PException", "PFilerException", "RVLFiler", "Line:", "0x"})
      EXPECT_EQ(Refusal.Text.find(Technical), std::string::npos)
          << Technical << " in " << Refusal.Text;
    for (char C : Refusal.Text)
      EXPECT_TRUE(C == '\n' || (C >= 0x20 && C < 0x7F))
          << "raw byte " << static_cast<int>(static_cast<unsigned char>(C)) << " in "
          << Refusal.Text;
    // The detail stays for the log.
    EXPECT_NE(Refusal.Log.find("cannot read scene.rvl: "), std::string::npos) << Refusal.Log;
    EXPECT_NE(Refusal.Log.find("PException: '"), std::string::npos) << Refusal.Log;
  }
  PSceneFileRefusal Refusal;
  EXPECT_NE(SceneFileTest::Read(Good, Refusal), nullptr) << Refusal.Text;
}

// The kinds a user meets in the tree and the menus are named as there; the parts of items are
// not named at all.
TEST(DamagedFileMessages, KindsAreNamedAsTheProgramNamesThem) {
  EXPECT_EQ(ItemKindName(idSphere), "sphere");
  EXPECT_EQ(ItemKindName(idHeightField), "height field");
  EXPECT_EQ(ItemKindName(idPigment), "pigment");
  EXPECT_EQ(ItemKindName(idFloatParameter), "");
  EXPECT_TRUE(IsKnownClassId(idFloatParameter));
  EXPECT_FALSE(IsKnownClassId(0x30990000));
}

} // namespace
} // namespace RVL
