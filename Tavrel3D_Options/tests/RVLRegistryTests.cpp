#include "Tavrel3D_Options/Tavrel3DOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

int RemoveConfigEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Each test has its own configuration folder.
class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrel-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FFolder = pattern;
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
  }
  void TearDown() override { nftw(FFolder.c_str(), RemoveConfigEntry, 16, FTW_DEPTH | FTW_PHYS); }

  std::string FFolder;
};

TEST_F(RegistryTest, FreshStoreOpensTheProgramKey) {
  const TRVLRegistry registry;
  EXPECT_TRUE(registry.IsKeyOpen());
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0");
  EXPECT_EQ(TRVLSettingsStore::FilePath(), FFolder + "/config/Tavrel3D/registry");
  EXPECT_TRUE(TRVLSettingsStore::KeyExists("\\SOFTWARE\\tavrel3d\\V1.0"));

  EXPECT_TRUE(registry.OpenKey("Sub"));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0\\Sub");
  registry.CloseKey();
  EXPECT_FALSE(registry.IsKeyOpen());
  EXPECT_EQ(registry.CurrentPath(), "");
  EXPECT_FALSE(registry.WriteInt("x", 1));
  EXPECT_TRUE(registry.OpenKey("Software\\Tavrel3D\\v1.0\\Sub"));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0\\Sub");
  EXPECT_TRUE(registry.OpenKey("\\Other"));
  EXPECT_EQ(registry.CurrentPath(), "Other");
}

TEST_F(RegistryTest, ValuesKeepTheirKindsAndMistypedReadsGiveTheDefault) {
  const TRVLRegistry registry;
  EXPECT_TRUE(registry.WriteFloat("f", 0.5));
  TRVLRegistryValue value;
  ASSERT_TRUE(TRVLSettingsStore::ReadValue(registry.CurrentPath(), "F", value));
  EXPECT_EQ(value.Type, rvtBinary);
  EXPECT_EQ(value.Data, std::vector<std::uint8_t>({0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
  EXPECT_EQ(registry.ReadFloat("f", 9), 0.5);
  EXPECT_EQ(registry.ReadInt("f", 9), 9);

  registry.WriteBool("b", true);
  EXPECT_EQ(registry.ReadInt("b", 0), 1);
  registry.WriteInt("seven", 7);
  EXPECT_TRUE(registry.ReadBool("seven", false));
  EXPECT_EQ(registry.ReadFloat("seven", 2.5), 2.5);
  EXPECT_EQ(registry.ReadString("seven", "dflt"), "dflt");
  EXPECT_EQ(registry.ReadString("missing", "dflt"), "dflt");
  value.Type = rvtBinary;
  value.Data = {1, 2, 3, 4};
  TRVLSettingsStore::WriteValue(registry.CurrentPath(), "short", value);
  EXPECT_EQ(registry.ReadFloat("short", 1.25), 1.25);

  // Texts of any bytes, a line end included, survive; the stored form ends with a zero.
  const std::string text = "C:\\a b\nc=d\t\xC3\xA9";
  EXPECT_TRUE(registry.WriteString("Text", text));
  EXPECT_EQ(registry.ReadString("text", ""), text);
  ASSERT_TRUE(TRVLSettingsStore::ReadValue(registry.CurrentPath(), "text", value));
  EXPECT_EQ(value.Type, rvtString);
  EXPECT_EQ(value.Data.back(), 0);
  // A value of the same name and another kind is replaced.
  registry.WriteInt("Text", 3);
  EXPECT_EQ(registry.ReadString("Text", "gone"), "gone");
  EXPECT_TRUE(registry.HasSubKeys() == false);
  registry.OpenKey("Child");
  registry.OpenKey("\\Software\\Tavrel3D\\v1.0");
  EXPECT_TRUE(registry.HasSubKeys());
}

TEST_F(RegistryTest, TwoProcessesWritingTogetherLoseNothing) {
  // Every write is a locked read-change-write, so both writers' values are kept.
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const TRVLRegistry registry;
      for (int i = 0; i < 20; ++i)
        registry.WriteInt("w" + std::to_string(writer) + "_" + std::to_string(i), i);
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status;
    waitpid(child, &status, 0);
  }
  const TRVLRegistry registry;
  for (int writer = 0; writer < 2; ++writer)
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(registry.ReadInt("w" + std::to_string(writer) + "_" + std::to_string(i), -1), i);
}

TEST_F(RegistryTest, IntegrationOptionsStreamThroughTheTree) {
  TRVLOptionsManager options;
  TRVLRenderIntegrationOptions &integration = *options.RenderOptions()->IntegrationOptions();
  EXPECT_EQ(integration.PvenginePath(), "");
  EXPECT_EQ(integration.MaxStartupDelay(), 3);
  for (const auto &clamp :
       std::vector<std::pair<int, int>>{{0, 1}, {-4, 1}, {20, 20}, {21, 20}, {7, 7}}) {
    integration.SetMaxStartupDelay(clamp.first);
    EXPECT_EQ(integration.MaxStartupDelay(), clamp.second);
  }
  integration.SetPvenginePath("/opt/povray/bin/pvengine");
  TRVLRegistry registry;
  registry << options;
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0");
  EXPECT_EQ(TRVLSettingsStore::ReadString(
                "Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Render options\\POV-Ray integration",
                "pvengine path", ""),
            "/opt/povray/bin/pvengine");
  // A stored delay is taken as read, outside the setter's range too.
  registry.OpenKey("Tavrel3D options\\Render options\\POV-Ray integration");
  registry.WriteInt("Max startup delay", 40);
  registry.OpenKey("\\Software\\Tavrel3D\\v1.0");
  TRVLOptionsManager loaded;
  registry >> loaded;
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->PvenginePath(),
            "/opt/povray/bin/pvengine");
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->MaxStartupDelay(), 40);
  loaded.Reset();
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->PvenginePath(), "");
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->MaxStartupDelay(), 3);
}

} // namespace
} // namespace RVL
