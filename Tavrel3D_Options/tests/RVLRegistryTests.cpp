/*
 * Exercises the settings store, the registry and ini wrappers over it and the options tree against
 * a real file in a temporary folder. The store finds its file through the environment, so the
 * fixture redirects it by variables, and forked children inherit them and work on the same file.
 * Results are checked through the key and value calls, through the raw bytes and inode of the
 * file, and from a second process. Write batches, changes made behind the store's back and
 * obstacles under its file names each have their own tests. Tests that put an obstacle in the way
 * remove it again and check that the store recovers.
 */
#include "Tavrel3D_Options/Tavrel3DOptions.h"

#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// Serves files, links and folders alike, since std::remove deletes an empty folder too. A non-zero
// result makes nftw stop the walk, so the first entry that cannot be deleted leaves the rest in
// place.
int RemoveConfigEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Each test has its own configuration folder.
class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-registry-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so the pattern must be writable and
    // holds the real folder name only after this call. A failure here keeps the test body from
    // running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    // Must be set before the store is first used in a test, because the file path is derived from
    // it.
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
  }
  // FTW_DEPTH visits a folder after its contents, so it is empty when its turn comes. FTW_PHYS
  // does not follow links, so a link left by a test is deleted and not its target. The 16 limits
  // the descriptors nftw keeps open.
  void TearDown() override { nftw(FFolder.c_str(), RemoveConfigEntry, 16, FTW_DEPTH | FTW_PHYS); }

  // Stays empty if the folder could not be made; TearDown still runs then, and nftw finds nothing
  // to walk.
  std::string FFolder;
};

TEST_F(RegistryTest, FreshStoreOpensTheProgramKey) {
  const TRVLRegistry registry;
  EXPECT_TRUE(registry.IsKeyOpen());
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0");
  EXPECT_EQ(TRVLSettingsStore::FilePath(), FFolder + "/config/Tavrel3D/registry");
  // Key paths compare without case, and a leading backslash names the same key as the path without
  // it.
  EXPECT_TRUE(TRVLSettingsStore::KeyExists("\\SOFTWARE\\tavrel3d\\V1.0"));

  // A path without a leading backslash is taken below the open key.
  EXPECT_TRUE(registry.OpenKey("Sub"));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0\\Sub");
  registry.CloseKey();
  EXPECT_FALSE(registry.IsKeyOpen());
  EXPECT_EQ(registry.CurrentPath(), "");
  // With no key open a write has nowhere to go and reports false.
  EXPECT_FALSE(registry.WriteInt("x", 1));
  // After CloseKey there is no open key to build on, so the same kind of path now starts at the
  // root. Otherwise the next line would show a doubled path.
  EXPECT_TRUE(registry.OpenKey("Software\\Tavrel3D\\v1.0\\Sub"));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0\\Sub");
  // The leading backslash leaves the open key and starts at the root, and CurrentPath gives the
  // path back without it.
  EXPECT_TRUE(registry.OpenKey("\\Other"));
  EXPECT_EQ(registry.CurrentPath(), "Other");
}

TEST_F(RegistryTest, ErasingASectionTakesItsValuesAndSubKeysAndNothingBeside) {
  const TRVLRegistryIniFile ini("Software\\Tavrel3D\\Erase");
  EXPECT_TRUE(ini.WriteString("Lines", "Line0", "a"));
  EXPECT_TRUE(ini.WriteInteger("Lines\\Deeper", "Count", 3));
  // A sibling whose name merely begins with the erased one. Matching by bare text prefix, without
  // the separator after it, would take this section along.
  EXPECT_TRUE(ini.WriteInteger("Lines Kept", "Count", 4));
  EXPECT_TRUE(ini.EraseSection("LINES"));
  EXPECT_FALSE(ini.SectionExists("Lines"));
  EXPECT_FALSE(ini.SectionExists("Lines\\Deeper"));
  EXPECT_EQ(4, ini.ReadInteger("Lines Kept", "Count", 0));
  // Erasing what is not there succeeds and writes nothing.
  const unsigned long writes = TRVLSettingsStore::FileWrites();
  EXPECT_TRUE(ini.EraseSection("Lines"));
  EXPECT_EQ(writes, TRVLSettingsStore::FileWrites());
  // An erased section can be filled again, and a negative number keeps its sign.
  EXPECT_TRUE(ini.WriteInteger("Lines", "Count", -2));
  EXPECT_EQ(-2, ini.ReadInteger("Lines", "Count", 0));
}

TEST_F(RegistryTest, ValuesKeepTheirKindsAndMistypedReadsGiveTheDefault) {
  const TRVLRegistry registry;
  EXPECT_TRUE(registry.WriteFloat("f", 0.5));
  TRVLRegistryValue value;
  ASSERT_TRUE(TRVLSettingsStore::ReadValue(registry.CurrentPath(), "F", value));
  EXPECT_EQ(value.Type, rvtBinary);
  // 0.5 as an eight-byte IEEE 754 double is 0x3FE0000000000000. Stored with the low byte first,
  // that gives six zeros, then E0 and 3F.
  EXPECT_EQ(value.Data, std::vector<std::uint8_t>({0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
  EXPECT_EQ(registry.ReadFloat("f", 9), 0.5);
  // The value exists but is binary, so the integer read falls back to 9 and converts nothing.
  EXPECT_EQ(registry.ReadInt("f", 9), 9);

  registry.WriteBool("b", true);
  // A bool shares the integer kind: true reads back as 1, and below the integer 7 reads as true.
  // Floats and strings do not mix with it in this way.
  EXPECT_EQ(registry.ReadInt("b", 0), 1);
  registry.WriteInt("seven", 7);
  EXPECT_TRUE(registry.ReadBool("seven", false));
  EXPECT_EQ(registry.ReadFloat("seven", 2.5), 2.5);
  EXPECT_EQ(registry.ReadString("seven", "dflt"), "dflt");
  EXPECT_EQ(registry.ReadString("missing", "dflt"), "dflt");
  value.Type = rvtBinary;
  // Four bytes have the right kind but are too few for a double, so the float read must give its
  // default and not use a partial value.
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
  // Opening a missing key creates it. The answer of HasSubKeys turns from false to true through
  // this line alone, once the registry is back on the parent key.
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
      // _exit ends the child at once, without returning into the test framework, which would
      // otherwise run the remaining tests and the folder's removal a second time.
      _exit(0);
    }
    children.push_back(child);
  }
  // Both writers must have finished before the values are read, or a late write would look like a
  // lost one.
  for (pid_t child : children) {
    int status;
    waitpid(child, &status, 0);
  }
  const TRVLRegistry registry;
  // The default of -1 lies outside the written range 0 to 19, so a lost value cannot pass for a
  // stored one, as a default of 0 would allow for i = 0.
  for (int writer = 0; writer < 2; ++writer)
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(registry.ReadInt("w" + std::to_string(writer) + "_" + std::to_string(i), -1), i);
}

// A file that cannot be opened gives an empty string, so callers comparing two files need to check
// that one of them is not empty.
std::string StoredFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives 0 when the file cannot be examined; info is read only after stat succeeded.
ino_t StoredFileInode(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Replaces the file's contents in place, keeping its inode, as a writer behind the store's back.
void RewriteStoreInPlace(const std::string &path, const std::string &bytes) {
  // Without O_CREAT the file must already exist. Truncating it keeps the inode, unlike the store's
  // own writes, which give the file a new one. A failed assertion leaves only this helper, not the
  // calling test.
  const int handle = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(write(handle, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(handle);
}

const char *const StoreTestKey = "Software\\Tavrel3D\\v1.0\\Cache";

enum TOutsideChange { ocOtherProcess, ocInPlaceOtherSize, ocInPlaceSameSizeOtherTime };

// NewText is measured against the old text "aaaa": four characters keep the file size, eight
// change it.
struct TOutsideChangeCase {
  const char *Label;
  TOutsideChange Change;
  const char *NewText;
};

class RegistryOutsideChangeTest : public RegistryTest,
                                  public ::testing::WithParamInterface<TOutsideChangeCase> {};

TEST_P(RegistryOutsideChangeTest, AReadAfterAnotherWritersChangeSeesIt) {
  const TOutsideChangeCase &c = GetParam();
  const std::string path = TRVLSettingsStore::FilePath();
  // The file as it would be with the new text, then the old text read into this process's copy.
  ASSERT_TRUE(TRVLSettingsStore::WriteString(StoreTestKey, "v", c.NewText));
  // The store itself produces these bytes, so the in-place cases can later put back a valid file
  // that differs from the current one only in the text.
  const std::string changed = StoredFileBytes(path);
  ASSERT_TRUE(TRVLSettingsStore::WriteString(StoreTestKey, "v", "aaaa"));
  ASSERT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), "aaaa");
  switch (c.Change) {
  case ocOtherProcess: {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      _exit(TRVLSettingsStore::WriteString(StoreTestKey, "v", c.NewText) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    break;
  }
  case ocInPlaceOtherSize:
    RewriteStoreInPlace(path, changed);
    break;
  case ocInPlaceSameSizeOtherTime: {
    RewriteStoreInPlace(path, changed);
    // Inode and size are unchanged here, so only the time can give the change away. The fixed
    // time, 1000000 seconds after the epoch, cannot coincide with that of the write just before.
    // It is also older, so a check for newer files alone would miss it.
    const timespec times[2] = {{1000000, 123456789}, {1000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    break;
  }
  }
  EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), c.NewText);
  // A write after the change keeps it and adds to it.
  ASSERT_TRUE(TRVLSettingsStore::WriteString(StoreTestKey, "w", "x"));
  EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), c.NewText);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, RegistryOutsideChangeTest,
    ::testing::Values(TOutsideChangeCase{"OtherProcess", ocOtherProcess, "bbbb"},
                      TOutsideChangeCase{"InPlaceOtherSize", ocInPlaceOtherSize, "bbbbbbbb"},
                      TOutsideChangeCase{"InPlaceSameSizeOtherTime", ocInPlaceSameSizeOtherTime,
                                         "bbbb"}),
    [](const ::testing::TestParamInfo<TOutsideChangeCase> &info) { return info.param.Label; });

TEST_F(RegistryTest, NestedBatchesWriteTheFileOnceWhenTheOutermostEnds) {
  const std::string path = TRVLSettingsStore::FilePath();
  const TRVLRegistry registry;
  ASSERT_TRUE(registry.WriteInt("before", 1));
  // Each store write gives the file a new inode, so the same inode with the same bytes shows that
  // nothing was written in between.
  const ino_t first = StoredFileInode(path);
  const std::string before = StoredFileBytes(path);
  ino_t written = 0;
  {
    TRVLSettingsStore::TWriteBatch outer;
    EXPECT_TRUE(registry.WriteInt("a", 2));
    {
      TRVLSettingsStore::TWriteBatch inner;
      EXPECT_TRUE(registry.OpenKey("Inner"));
      EXPECT_TRUE(registry.WriteString("b", "bee"));
      EXPECT_EQ(registry.ReadString("b", ""), "bee");
      // Ending the inner batch succeeds without touching the file, since the outer one is still
      // open. The second call must not count as the end of the outer batch.
      EXPECT_TRUE(inner.End());
      EXPECT_TRUE(inner.End());
    }
    // Nothing is written before the outermost batch ends, yet every read sees the changes.
    EXPECT_EQ(StoredFileInode(path), first);
    EXPECT_EQ(StoredFileBytes(path), before);
    EXPECT_TRUE(TRVLSettingsStore::KeyExists("Software\\Tavrel3D\\v1.0\\Inner"));
    EXPECT_TRUE(TRVLSettingsStore::HasSubKeys("Software\\Tavrel3D\\v1.0"));
    // The registry still stands on Inner from the nested block, so the program key has to be
    // reopened before its values are read.
    EXPECT_TRUE(registry.OpenKey("\\Software\\Tavrel3D\\v1.0"));
    EXPECT_EQ(registry.ReadInt("a", 0), 2);
    EXPECT_TRUE(registry.ValueExists("before"));
    // Overwrites a value that is already in the file; the old 1 must stay on disk until the outer
    // batch ends.
    EXPECT_TRUE(registry.WriteInt("before", 3));
    EXPECT_EQ(StoredFileInode(path), first);
    EXPECT_TRUE(outer.End());
    written = StoredFileInode(path);
    EXPECT_NE(written, first);
    // Ending again neither writes nor changes the answer.
    EXPECT_TRUE(outer.End());
    EXPECT_EQ(StoredFileInode(path), written);
  }
  EXPECT_EQ(registry.ReadInt("before", 0), 3);
  // Another process reads what the batch wrote.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child's answer comes from the file's contents as another process sees them, and travels
  // back as the exit code.
  if (child == 0) {
    const bool same =
        TRVLSettingsStore::ReadString("Software\\Tavrel3D\\v1.0\\Inner", "b", "") == "bee";
    _exit(same ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // With no batch open, every write is a write of the file again.
  EXPECT_TRUE(registry.WriteInt("after", 4));
  // Compared with the latest inode and not with the first, whose number became free when the batch
  // replaced the file and may be given out again.
  EXPECT_NE(StoredFileInode(path), written);
  EXPECT_NE(StoredFileBytes(path), before);
}

TEST_F(RegistryTest, ABatchWritesTheSameBytesAsSingleWrites) {
  const auto writeAll = [](bool batched) {
    // Held by pointer so that one body serves both modes; it is created before the registry, so
    // that opening the program key falls into the batch as well.
    std::unique_ptr<TRVLSettingsStore::TWriteBatch> batch;
    if (batched)
      batch = std::make_unique<TRVLSettingsStore::TWriteBatch>();
    const TRVLRegistry registry;
    registry.WriteInt("Zeta", -5);
    registry.WriteFloat("alpha", 0.25);
    registry.OpenKey("Sub\\Deeper");
    registry.WriteString("Text", "line\nend");
    registry.WriteBool("TEXT", true); // replaces the text: names compare without case
    // Differs from the earlier "Sub" only in case and must reach the same key, not add a second
    // one.
    registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\sub");
    registry.WriteString("b", "");
    if (batch != nullptr) {
      EXPECT_TRUE(batch->End());
    }
  };
  const std::string single = FFolder + "/single", batched = FFolder + "/batched";
  // The path follows the variable at the time of use, so changing it gives each run a fresh store
  // within one process.
  setenv("XDG_CONFIG_HOME", single.c_str(), 1);
  writeAll(false);
  setenv("XDG_CONFIG_HOME", batched.c_str(), 1);
  writeAll(true);
  const std::string bytes = StoredFileBytes(single + "/Tavrel3D/registry");
  // Two missing files would both read as empty and compare equal, so this keeps the next check
  // meaningful.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(StoredFileBytes(batched + "/Tavrel3D/registry"), bytes);
}

// Each obstacle blocks another step of a write: adding entries to the folder, making the temporary
// file beside the store, or opening the lock file.
enum TWriteObstacle { woUnwritableFolder, woTemporaryIsAFolder, woLockIsAFolder };

struct TUnwritableCase {
  const char *Label;
  TWriteObstacle Obstacle;
  bool Locks; // whether the batch can still take the lock
};

class RegistryUnwritableTest : public RegistryTest,
                               public ::testing::WithParamInterface<TUnwritableCase> {};

TEST_P(RegistryUnwritableTest, AFailedBatchIsReportedAndItsChangesAreNotRead) {
  const TUnwritableCase &c = GetParam();
  if (c.Obstacle == woUnwritableFolder && geteuid() == 0)
    GTEST_SKIP() << "the superuser writes into any folder";
  const std::string folder = FFolder + "/config/Tavrel3D";
  const std::string path = TRVLSettingsStore::FilePath();
  // Besides the old value this leaves registry.lock in the folder. An existing file can be opened
  // in a folder of mode 0500, which is why the batch still gets its lock there.
  ASSERT_TRUE(TRVLSettingsStore::WriteString(StoreTestKey, "v", "old"));
  switch (c.Obstacle) {
  case woUnwritableFolder:
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    break;
  case woTemporaryIsAFolder:
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0700), 0);
    break;
  case woLockIsAFolder:
    ASSERT_EQ(std::remove((folder + "/registry.lock").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/registry.lock").c_str(), 0700), 0);
    break;
  }
  // Taken after the obstacle is in place, to show later that neither the single write nor the
  // batch altered the file.
  const std::string bytes = StoredFileBytes(path);
  EXPECT_FALSE(TRVLSettingsStore::WriteString(StoreTestKey, "v", "plain"));
  {
    TRVLSettingsStore::TWriteBatch batch;
    const bool written = TRVLSettingsStore::WriteString(StoreTestKey, "v", "new");
    // With the lock held the change waits for the batch's end; without it the write fails.
    EXPECT_EQ(written, c.Locks);
    // Inside the batch its pending change is visible although it can never reach the file; without
    // the lock nothing is pending and the old text is read.
    EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), written ? "new" : "old");
    EXPECT_FALSE(batch.End());
    // The failure is remembered: a repeated End gives the same answer as the first.
    EXPECT_FALSE(batch.End());
  }
  // The failed batch's "new" has to vanish from memory too, or this process would go on reading a
  // value that no file holds.
  EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), "old");
  EXPECT_EQ(StoredFileBytes(path), bytes);
  // Once the obstacle is gone the store works again.
  switch (c.Obstacle) {
  case woUnwritableFolder:
    // Restoring the mode also lets TearDown delete the folder's entries.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    break;
  case woTemporaryIsAFolder:
    ASSERT_EQ(rmdir((path + ".tmp").c_str()), 0);
    break;
  case woLockIsAFolder:
    ASSERT_EQ(rmdir((folder + "/registry.lock").c_str()), 0);
    break;
  }
  TRVLSettingsStore::TWriteBatch batch;
  EXPECT_TRUE(TRVLSettingsStore::WriteString(StoreTestKey, "v", "again"));
  EXPECT_TRUE(batch.End());
  EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), "again");
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, RegistryUnwritableTest,
    ::testing::Values(TUnwritableCase{"UnwritableFolder", woUnwritableFolder, true},
                      TUnwritableCase{"TemporaryIsAFolder", woTemporaryIsAFolder, true},
                      TUnwritableCase{"LockIsAFolder", woLockIsAFolder, false}),
    [](const ::testing::TestParamInfo<TUnwritableCase> &info) { return info.param.Label; });

// Whatever stands under the store's name, the store never waits on it and never replaces what it
// could not read: a named pipe, a device, a folder or a file far too large for settings read as an
// empty store, tell why, refuse every change with that reason and are left as they are. Once the
// name is free again the store reads and writes as always.
TEST_F(RegistryTest, WhatCannotBeReadUnderTheStoresNameIsToldAndLeftAsItIs) {
  const std::string path = TRVLSettingsStore::FilePath();
  // Creates the folder and the file, so that unlinking the file leaves just its name free for the
  // cases below.
  ASSERT_TRUE(TRVLSettingsStore::CreateKey(StoreTestKey));
  ASSERT_EQ(unlink(path.c_str()), 0);
  // Make puts the obstacle under the store's name and returns 0 on success. Reason is the exact
  // text the store must give.
  const struct {
    const char *Label;
    std::function<int()> Make;
    std::string Reason;
  } Cases[] = {
      {"a named pipe", [&] { return mkfifo(path.c_str(), 0600); }, "it is not a regular file"},
      {"a link to a device", [&] { return symlink("/dev/zero", path.c_str()); },
       "it is not a regular file"},
      {"a folder", [&] { return mkdir(path.c_str(), 0700); }, "it is a folder"},
      {"a file of 100 MiB",
       [&] {
         const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
         // 100 << 20 is 104857600 bytes. ftruncate sets that size without writing data, so the
         // file is large in name while taking hardly any disk space.
         const int sized = made >= 0 ? ftruncate(made, 100 << 20) : -1;
         if (made >= 0)
           close(made);
         return sized;
       },
       "it is too large"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    ASSERT_EQ(Case.Make(), 0) << std::strerror(errno);
    struct stat before;
    // lstat describes the link itself; stat would follow it and describe the device.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    // Opening a named pipe for reading normally blocks until a writer appears. The watchdog covers
    // all the store calls up to Stop, and their results are kept and checked only afterwards.
    TestSupport::PStuckOpenWatchdog watchdog(path);
    const std::string read = TRVLSettingsStore::ReadString(StoreTestKey, "v", "default");
    const std::string reason = TRVLSettingsStore::UnusableFileReason();
    const bool written = TRVLSettingsStore::WriteString(StoreTestKey, "v", "new");
    const TRVLRegistry registry;
    TRVLSettingsStore::TWriteBatch batch;
    // The result is not looked at here; what counts is that End reports the failure and Error
    // gives the path and the reason.
    TRVLSettingsStore::WriteString(StoreTestKey, "v", "batched");
    const bool ended = batch.End();
    EXPECT_FALSE(watchdog.Stop()) << "the store waited on " << path;
    EXPECT_EQ(read, "default");
    EXPECT_EQ(reason, Case.Reason);
    EXPECT_FALSE(written);
    EXPECT_FALSE(registry.IsKeyOpen());
    EXPECT_FALSE(ended);
    EXPECT_EQ(batch.Error(), path + ": " + Case.Reason);
    EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", "default"), "default");
    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // Inode, type, permissions and size together show that the entry was neither replaced nor
    // written to.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    // Frees the name for the next case. A link is not a folder to lstat, so unlink removes the
    // link and leaves the device alone.
    ASSERT_EQ(S_ISDIR(after.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str()), 0);
  }
  EXPECT_EQ(TRVLSettingsStore::UnusableFileReason(), "");
  EXPECT_TRUE(TRVLSettingsStore::WriteString(StoreTestKey, "v", "again"));
  EXPECT_EQ(TRVLSettingsStore::ReadString(StoreTestKey, "v", ""), "again");
}

TEST_F(RegistryTest, ABatchInOneProcessAndSingleWritesInAnotherLoseNothing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TRVLSettingsStore::TWriteBatch batch;
    const TRVLRegistry registry;
    for (int i = 0; i < 20; ++i)
      registry.WriteInt("batch_" + std::to_string(i), i);
    // _exit runs no destructors, so the batch has to be ended explicitly for its values to reach
    // the file.
    _exit(batch.End() ? 0 : 1);
  }
  // The parent writes one value at a time while the child's twenty arrive together. Whichever
  // comes later must build on what the file already holds.
  const TRVLRegistry registry;
  for (int i = 0; i < 20; ++i)
    registry.WriteInt("single_" + std::to_string(i), i);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char *prefix : {"batch_", "single_"})
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(registry.ReadInt(prefix + std::to_string(i), -1), i) << prefix << i;
}

TEST_F(RegistryTest, IntegrationOptionsStreamThroughTheTree) {
  TRVLOptionsManager options;
  TRVLRenderIntegrationOptions &integration = *options.RenderOptions()->IntegrationOptions();
  EXPECT_EQ(integration.PvenginePath(), "");
  EXPECT_EQ(integration.MaxStartupDelay(), 3);
  // The setter limits the delay to 1 through 20: 0 and -4 become 1, 21 becomes 20, and 7 stays.
  for (const auto &clamp :
       std::vector<std::pair<int, int>>{{0, 1}, {-4, 1}, {20, 20}, {21, 20}, {7, 7}}) {
    integration.SetMaxStartupDelay(clamp.first);
    EXPECT_EQ(integration.MaxStartupDelay(), clamp.second);
  }
  integration.SetPvenginePath("/opt/povray/bin/pvengine");
  TRVLRegistry registry;
  registry << options;
  // Streaming walks into the subkeys but leaves the registry on the key where it began.
  EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0");
  // Each level of the options tree is a subkey below the program key, so renaming a level would
  // cut users off from their stored settings.
  EXPECT_EQ(TRVLSettingsStore::ReadString(
                "Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Render options\\POV-Ray integration",
                "pvengine path", ""),
            "/opt/povray/bin/pvengine");
  // A stored delay is taken as read, outside the setter's range too.
  registry.OpenKey("Tavrel3D options\\Render options\\POV-Ray integration");
  registry.WriteInt("Max startup delay", 40);
  // Puts the registry back on the key it stood on when the options were written, so that reading
  // starts from the same place.
  registry.OpenKey("\\Software\\Tavrel3D\\v1.0");
  TRVLOptionsManager loaded;
  registry >> loaded;
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->PvenginePath(),
            "/opt/povray/bin/pvengine");
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->MaxStartupDelay(), 40);
  // Reset brings back the defaults in the loaded object, including for the delay of 40 that the
  // setter would not have accepted.
  loaded.Reset();
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->PvenginePath(), "");
  EXPECT_EQ(loaded.RenderOptions()->IntegrationOptions()->MaxStartupDelay(), 3);
}

} // namespace
} // namespace RVL
