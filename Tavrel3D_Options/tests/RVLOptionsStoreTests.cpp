/*
 * Checks the settings store and the option tree that is saved to and loaded from it, from single
 * typed values up to whole trees. The fixture points the configuration variables at a temporary
 * folder, because the store is reached through static functions and finds its place from the
 * process environment. Tests put raw values into the store, load a tree with >> and compare
 * getters and rejected names, or save with << and compare stored values, file bytes or the count
 * of file writes. The order of the walk is tested apart, with a registry in memory that records
 * its calls.
 */
#include "Tavrel3D_Options/Tavrel3DOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// Called by nftw for each entry below the test's folder. A non-zero result stops the walk, so one
// entry that cannot be removed leaves the remaining ones behind.
int RemoveStoreTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// The static store calls and the rejected names use this form without a leading backslash. OpenKey
// needs one in front to start at the root instead of at the program's key.
const char *const StoreTop = "Software\\Tavrel3D\\v1.0";

// Each test has a settings store of its own.
class OptionsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-optstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    // Has to happen before the first use of the store in a test, or values would go to the folder
    // set earlier in the process.
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
  }
  void TearDown() override {
    nftw(FFolder.c_str(), RemoveStoreTestEntry, 16, FTW_DEPTH | FTW_PHYS);
  }

  // Binary mode keeps the bytes as they are, which an exact comparison needs. A file that cannot
  // be opened gives an empty string, so two missing files would compare equal.
  static std::string FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A value of the older layout or of the tree, written as it is stored.
  static void PutInt(const std::string &key, const std::string &name, int number) {
    TRVLRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\" + std::string(StoreTop) + "\\" + key));
    ASSERT_TRUE(registry.WriteInt(name, number));
  }
  static void PutFloat(const std::string &key, const std::string &name, double number) {
    TRVLRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\" + std::string(StoreTop) + "\\" + key));
    ASSERT_TRUE(registry.WriteFloat(name, number));
  }
  static void PutString(const std::string &key, const std::string &name, const std::string &text) {
    TRVLRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\" + std::string(StoreTop) + "\\" + key));
    ASSERT_TRUE(registry.WriteString(name, text));
  }
  // Writes through the static store and not through TRVLRegistry, so the type and the number of
  // bytes are set by hand. That is how a value of a wrong length can be stored.
  static void PutBinary(const std::string &key, const std::string &name, const std::string &bytes) {
    TRVLRegistryValue value;
    value.Type = rvtBinary;
    value.Data.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(TRVLSettingsStore::WriteValue(std::string(StoreTop) + "\\" + key, name, value));
  }

  std::string FFolder;
};

// The key decides whether the tree is read; a key without values is kept like any other, in
// another process too; names are UTF-8 and compare without regard to ASCII case.
TEST_F(OptionsStoreTest, EmptyKeysPersistAndUtf8NamesRoundTrip) {
  {
    // A batched registry holds its changes back until Commit, which must come before the fork
    // below because the child looks for these keys.
    TRVLRegistry registry(TRVLRegistry::Batched);
    EXPECT_FALSE(registry.KeyExists("Tavrel3D options"));
    EXPECT_TRUE(registry.OpenKey("Tavrel3D options\\Modeler options\\OpenGL\xC2\xAE"));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows.
    // Unsplit, the e would be read as part of the escape \x9F and not as a letter.
    EXPECT_TRUE(registry.WriteFloat("Gr\xC3\xB6\xC3\x9F"
                                    "e",
                                    2.5));
    // Opening is enough to create both keys. No value is written below them, so they can be found
    // later only if keys are stored in their own right.
    EXPECT_TRUE(registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Empty\\Deeper"));
    EXPECT_TRUE(registry.Commit());
  }
  // A failed gtest check in the child would be recorded only in its own copy of the process. The
  // child therefore answers through its exit status, and _exit leaves without running exit
  // handlers or flushing output buffers inherited from the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const TRVLRegistry registry;
    TRVLRegistryValue value;
    const bool seen =
        registry.KeyExists("TAVREL3D OPTIONS") && registry.KeyExists("empty") &&
        registry.KeyExists("Empty\\Deeper") &&
        TRVLSettingsStore::ReadValue("software\\tavrel3d\\v1.0\\tavrel3d options\\modeler options\\"
                                     "opengl\xC2\xAE",
                                     "GR\xC3\xB6\xC3\x9F"
                                     "E",
                                     value);
    _exit(seen ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // WIFEXITED comes first, so a child ended by a signal fails the check as well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const TRVLRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Tavrel3D options\\Modeler options\\OpenGL\xC2\xAE"));
  EXPECT_EQ(registry.ReadFloat("Gr\xC3\xB6\xC3\x9F"
                               "e",
                               0),
            2.5);
  EXPECT_FALSE(registry.HasSubKeys());
}

TEST_F(OptionsStoreTest, MistypedValuesAreNamedOnceAndReadAsTheDefault) {
  PutString("Cache", "Count", "12");
  PutInt("Cache", "Name", 3);
  // Four bytes of binary data are not accepted as a float, so the read below returns its default
  // of 0.25 and the value is named.
  PutBinary("Cache", "Short", std::string("\x01\x02\x03\x04", 4));
  PutFloat("Cache", "Fine", 1.5);
  TRVLRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Cache"));
  EXPECT_EQ(registry.ReadInt("Count", 7), 7);
  // Asking again in another case gives the default again but must not add a second entry to the
  // list compared below.
  EXPECT_EQ(registry.ReadInt("count", 7), 7);
  EXPECT_EQ(registry.ReadString("Name", "n"), "n");
  EXPECT_EQ(registry.ReadFloat("Short", 0.25), 0.25);
  EXPECT_EQ(registry.ReadFloat("Fine", 0), 1.5);
  // A value that is missing also reads as the default, but it is not a mistyped one and is absent
  // from the rejected names.
  EXPECT_EQ(registry.ReadBool("Missing", true), true);
  const std::string key = std::string(StoreTop) + "\\Cache\\";
  EXPECT_EQ(registry.RejectedValues(),
            (std::vector<std::string>{key + "Count", key + "Name", key + "Short"}));
}

TEST_F(OptionsStoreTest, ABatchedStoreWritesOnceAndNamesTheFileWhenItCannot) {
  // The counter is shared by the whole process and may already stand above zero, so only
  // differences from this value mean anything.
  const unsigned long before = TRVLSettingsStore::FileWrites();
  {
    TRVLRegistry registry(TRVLRegistry::Batched);
    for (int i = 0; i < 10; ++i)
      registry.WriteInt("v" + std::to_string(i), i);
    // Values not yet committed can be read back through the registry that wrote them, while the
    // file is still untouched.
    EXPECT_EQ(registry.ReadInt("v9", -1), 9);
    EXPECT_EQ(TRVLSettingsStore::FileWrites(), before);
    EXPECT_TRUE(registry.Commit());
    EXPECT_TRUE(registry.Error().empty());
  }
  // Still a single write after the block has ended: destroying the registry must not store again
  // what Commit has stored.
  EXPECT_EQ(TRVLSettingsStore::FileWrites(), before + 1);
  // Permission bits do not hold back the superuser, so the failure below could not be provoked.
  // The first half of the test has been checked by this point.
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser writes into any folder";
  const std::string folder = FFolder + "/config/Tavrel3D";
  // Mode 0500 lets the owner list and enter the folder, but not create, rename or delete anything
  // in it.
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  TRVLRegistry registry(TRVLRegistry::Batched);
  registry.WriteInt("late", 1);
  const bool stored = registry.Commit();
  // Restored before the checks, because TearDown needs write permission on the folder to delete
  // what is in it.
  chmod(folder.c_str(), 0700);
  EXPECT_FALSE(stored);
  EXPECT_NE(registry.Error().find(TRVLSettingsStore::FilePath()), std::string::npos)
      << registry.Error();
  EXPECT_NE(registry.Error().find("Permission denied"), std::string::npos) << registry.Error();
}

TEST_F(OptionsStoreTest, AnUnreadableFileIsKeptAsideBeforeItIsReplaced) {
  {
    TRVLRegistry registry;
    registry.WriteInt("kept", 5);
  }
  const std::string path = TRVLSettingsStore::FilePath();
  {
    // Appending leaves the valid lines in place, so only part of the file is unreadable and the
    // value 5 must still be found.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << "garbage line\n";
  }
  // Taken after the garbage was added, since the copy has to match the damaged file byte for byte.
  const std::string original = FileBytes(path);
  TRVLRegistry registry;
  EXPECT_EQ(registry.ReadInt("kept", 0), 5);
  ASSERT_TRUE(TRVLSettingsStore::UnreadableFileKept());
  EXPECT_EQ(TRVLSettingsStore::UnreadableCopyPath(), path + ".unreadable");
  EXPECT_EQ(FileBytes(path + ".unreadable"), original);
  // A write after the damage was noticed must leave the copy as it was made, and must not lose the
  // value that could still be read.
  registry.WriteInt("later", 1);
  EXPECT_EQ(registry.ReadInt("kept", 0), 5);
  EXPECT_EQ(FileBytes(path + ".unreadable"), original);
}

// Records every call the walks make, in order.
class TRecordingRegistry : public TRVLMemoryRegistry {
public:
  // Each override notes the call before forwarding it, so the log shows which path was open at
  // that moment. Reads and writes are logged for integers only, which is all that TWalkNode uses.
  bool OpenKey(const std::string &key) const override {
    Calls.push_back("open " + key);
    return TRVLMemoryRegistry::OpenKey(key);
  }
  void CloseKey() const override {
    Calls.push_back("close");
    TRVLMemoryRegistry::CloseKey();
  }
  bool WriteInt(const std::string &name, int value) const override {
    Calls.push_back("write " + CurrentPath() + ":" + name);
    return TRVLMemoryRegistry::WriteInt(name, value);
  }
  int ReadInt(const std::string &name, int value) const override {
    Calls.push_back("read " + CurrentPath() + ":" + name);
    return TRVLMemoryRegistry::ReadInt(name, value);
  }
  // Mutable because the overridden methods are const and still have to add to the log.
  mutable std::vector<std::string> Calls;
};

// A node with a single number. Its read default of -1 differs from the initial 0, so a test can
// tell a node that was loaded from one that the walk missed.
class TWalkNode : public TRVLCustomOptions {
public:
  explicit TWalkNode(std::string name) : TRVLCustomOptions(std::move(name)) {}
  void Load(TRVLCustomRegistry &registry) override { Value = registry.ReadInt("v", -1); }
  void Save(TRVLCustomRegistry &registry) const override { registry.WriteInt("v", Value); }
  // The new node is handed over to the tree, so the returned pointer must not be deleted and is
  // valid only as long as the tree lives.
  TWalkNode *Add(const std::string &name) { return AddChild(std::make_unique<TWalkNode>(name)); }
  int Value = 0;
};

TEST(OptionsWalk, DepthFirstInNameOrderAndTheOpenKeyComesBack) {
  TWalkNode root("root");
  // Added first but expected last, which shows that the walk goes by name and not by the order of
  // adding.
  TWalkNode *b = root.Add("b");
  root.Add("A")->Add("x");
  root.Add("a");
  b->Value = 7;
  TRecordingRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Top"));
  registry.Calls.clear();
  registry << root;
  // Closing leaves no key open instead of going up one level, so after each child the walk opens
  // the parent again by its full path. After x that is Top\root\A, and after root itself it is
  // Top, the key that was open at the start.
  EXPECT_EQ(registry.Calls,
            (std::vector<std::string>{
                "open root", "write Top\\root:v",       "open A", "write Top\\root\\A:v",
                "open x",    "write Top\\root\\A\\x:v", "close",  "open Top\\root\\A",
                "close",     "open Top\\root",          "open a", "write Top\\root\\a:v",
                "close",     "open Top\\root",          "open b", "write Top\\root\\b:v",
                "close",     "open Top\\root",          "close",  "open Top"}));
  EXPECT_EQ(registry.CurrentPath(), "Top");
  // With no key open, the walk starts from the root and leaves none open.
  registry.CloseKey();
  // Reset from 7, so that the -1 expected at the end can only come from Load.
  b->Value = 0;
  registry.Calls.clear();
  registry >> root;
  EXPECT_FALSE(registry.IsKeyOpen());
  EXPECT_EQ(registry.Calls.front(), "open root");
  // The walk ends with the close and opens nothing afterwards, because no key was open when it
  // began.
  EXPECT_EQ(registry.Calls.back(), "close");
  // Nothing was stored below "root" from the root: every node reads its default.
  EXPECT_EQ(b->Value, -1);
}

TEST_F(OptionsStoreTest, AFreshTreeSavedReloadedAndSavedAgainGivesTheSameBytes) {
  TRVLOptionsManager first;
  TRVLMemoryRegistry empty;
  // Loading from an empty registry gives the sets their read defaults, such as the single
  // conditional define checked next. Both trees in this test are thus loaded ones when they are
  // saved.
  empty >> first;
  EXPECT_EQ(first.ImporterOptions()->ConditionalDefinesOptions()->Count(), 1u);
  const unsigned long writes = TRVLSettingsStore::FileWrites();
  {
    TRVLRegistry registry(TRVLRegistry::Batched);
    registry << first;
    EXPECT_TRUE(registry.Commit());
  }
  EXPECT_EQ(TRVLSettingsStore::FileWrites(), writes + 1);
  const std::string bytes = FileBytes(TRVLSettingsStore::FilePath());
  TRVLOptionsManager second;
  {
    TRVLRegistry registry(TRVLRegistry::Batched);
    registry >> second;
    EXPECT_TRUE(registry.RejectedValues().empty());
    EXPECT_TRUE(registry.Commit());
  }
  // Reading created nothing: the file was not written again.
  EXPECT_EQ(TRVLSettingsStore::FileWrites(), writes + 1);
  {
    TRVLRegistry registry(TRVLRegistry::Batched);
    registry << second;
    EXPECT_TRUE(registry.Commit());
  }
  // Saving counts as a write even though the values are the ones already stored.
  EXPECT_EQ(TRVLSettingsStore::FileWrites(), writes + 2);
  // Equality of bytes also demands that the order of keys and the formatting of numbers do not
  // change from one save to the next.
  EXPECT_EQ(FileBytes(TRVLSettingsStore::FilePath()), bytes);
}

// The four small modeler sets read through the real store: missing, mistyped and out of range.
TEST_F(OptionsStoreTest, SmallModelerSetsReadMissingMistypedAndOutOfRangeValues) {
  struct TCase {
    const char *Key;
    const char *Name;
    int Stored; // stored as an integer unless Text is set
    const char *Text;
    int Expected;
  };
  // Integers out of range end at a limit and are not replaced by the default. A buffer size of -5
  // gives 256, the upper limit, as a negative number becomes a huge one when taken as unsigned. An
  // animation mode of 9 gives 2, but 0x101 gives 1, the value of its low byte. Rows with a text
  // expect the default.
  const TCase cases[] = {
      {"Action buffer", "Buffer size", 0, nullptr, 1},
      {"Action buffer", "Buffer size", 5000, nullptr, 256},
      {"Action buffer", "Buffer size", -5, nullptr, 256},
      {"Action buffer", "Buffer size", 0, "64", 32},
      {"Animation", "Frames per second", 0, nullptr, 1},
      {"Animation", "Frames per second", 500, nullptr, 128},
      {"Animation", "Frames per second", 0, "x", 24},
      {"Animation", "Animation mode", 9, nullptr, 2},
      {"Animation", "Animation mode", 0x101, nullptr, 1},
      {"Time line", "Default interpolation", -1, nullptr, 0},
      {"Time line", "Default interpolation", 7, nullptr, 2},
      {"Time line", "Use tracks sub-menus", 0, nullptr, 0},
      {"Time line", "Show channels range", 0, "no", 1},
      {"Dialogs", "Remember dialogs state", 0, nullptr, 0},
      {"Dialogs", "Remember dialogs state", 0, "yes", 1},
  };
  int index = 0;
  for (const TCase &c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "\\" + c.Name);
    // A store of its own for each case.
    setenv("XDG_CONFIG_HOME", (FFolder + "/case" + std::to_string(index++)).c_str(), 1);
    const std::string key = std::string("Tavrel3D options\\Modeler options\\") + c.Key;
    if (c.Text != nullptr)
      PutString(key, c.Name, c.Text);
    else
      PutInt(key, c.Name, c.Stored);
    TRVLOptionsManager options;
    TRVLRegistry registry;
    registry >> options;
    const TRVLModelerOptions &m = *options.ModelerOptions();
    // This array, the names and the defaults run in parallel, so an option added to one needs the
    // same position in the others. Booleans and enumerations are compared as integers.
    const int values[] = {
        static_cast<int>(m.ActionBufferOptions()->BufferSize()),
        static_cast<int>(m.AnimationOptions()->FramesPerSecond()),
        m.AnimationOptions()->AnimationMode(),
        m.TimeLineOptions()->DefaultInterpolation(),
        m.TimeLineOptions()->UseTracksSubmenus(),
        const_cast<TRVLModelerTimeLineOptions *>(m.TimeLineOptions())->ShowChannelsRange(),
        m.DialogsOptions()->RememberStateBetweenSessions()};
    const char *const names[] = {"Buffer size",           "Frames per second",
                                 "Animation mode",        "Default interpolation",
                                 "Use tracks sub-menus",  "Show channels range",
                                 "Remember dialogs state"};
    const int defaults[] = {32, 24, 0, 2, 1, 1, 1};
    // All seven values are checked for each row, so a stored value that reaches the wrong option
    // is noticed too.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(values[i], std::strcmp(names[i], c.Name) == 0 ? c.Expected : defaults[i])
          << names[i];
    // Only a value of the wrong type is named; a number pulled into range is accepted silently.
    EXPECT_EQ(registry.RejectedValues().size(), c.Text != nullptr ? 1u : 0u);
  }
}

// Values that a setter would refuse never stop the tree from loading: each reads as its default,
// is named once, and the next save writes a valid value.
TEST_F(OptionsStoreTest, RefusedStoredValuesReadAsDefaultsAreNamedAndRepairedBySaving) {
  const std::string tree = "Tavrel3D options\\";
  // Unlike the buffer size or frame rate, a quality of 0 is not moved to a limit: it is refused,
  // and the default 3 is read instead.
  PutInt(tree + "Render options\\Render default options\\Quick render", "Quality", 0);
  PutInt(tree + "Render options\\Render default options\\Anti-aliasing", "Method", 7);
  PutInt(tree + "Render options\\Render default options\\Output", "File type", 9);
  PutString(tree + "Modeler options\\Colors", "Background", "no colour");
  PutInt(tree + "Importer options\\Warnings", "Parser warnings", 5);
  PutInt(tree + "Importer options\\Warnings", "Disabled warnings", 5); // mistyped
  TRVLOptionsManager options;
  {
    TRVLRegistry registry(TRVLRegistry::Batched);
    EXPECT_NO_THROW(registry >> options);
    const std::string top = std::string(StoreTop) + "\\" + tree;
    // The order is that of the walk: Importer, Modeler, Render, and below it Anti-aliasing,
    // Output, Quick render. Within Warnings it follows the reads of that one set, so Parser
    // warnings stands before Disabled warnings.
    EXPECT_EQ(registry.RejectedValues(),
              (std::vector<std::string>{
                  top + "Importer options\\Warnings\\Parser warnings",
                  top + "Importer options\\Warnings\\Disabled warnings",
                  top + "Modeler options\\Colors\\Background",
                  top + "Render options\\Render default options\\Anti-aliasing\\Method",
                  top + "Render options\\Render default options\\Output\\File type",
                  top + "Render options\\Render default options\\Quick render\\Quality"}));
    // The tree now holds defaults where values were refused, so this save overwrites all six
    // entries, including those stored with a wrong type.
    registry << options;
    EXPECT_TRUE(registry.Commit());
  }
  const TRVLRenderDefaultOptions &defaults = *options.RenderOptions()->DefaultOptions();
  EXPECT_EQ(defaults.QuickRenderDefaultOptions()->Quality(), 3);
  EXPECT_EQ(defaults.AntiAliasDefaultOptions()->SamplingMethod(),
            TRVLRenderAntiAliasDefaultOptions::smAdaptiveNonRecursive);
  EXPECT_EQ(defaults.OutputDefaultOptions()->FileType(), TRVLRenderOutputDefaultOptions::ftBmp);
  EXPECT_EQ(options.ModelerOptions()->ColorsOptions()->BackgroundColor(), 0x009F9F9F);
  EXPECT_EQ(options.ImporterOptions()->WarningsOptions()->ParserWarnings(),
            TRVLImporterWarningsOptions::pwAll);
  TRVLOptionsManager again;
  TRVLRegistry registry;
  registry >> again;
  // Loading the repaired store into a new tree finds nothing left to refuse.
  EXPECT_TRUE(registry.RejectedValues().empty());
}

TEST_F(OptionsStoreTest, ImporterSetsStoreTheirValues) {
  TRVLOptionsManager options;
  TRVLImporterOptions &i = *options.ImporterOptions();
  i.ModelColorOptions()->SetUseDefault(true);
  i.FileNameOptions()->SetUseOriginalFileName(false);
  // The name with a blank is there to test quoting: the list is stored as one text, parted by
  // commas, with B C in quotation marks.
  i.ConditionalDefinesOptions()->AssignDefines({"A", "B C"});
  i.DeclarationsOptions()->SetImportObjectDeclarations(true);
  i.WarningsOptions()->SetParserWarnings(TRVLImporterWarningsOptions::pwSelected);
  // Given as 12 and 3 but stored as 3,12, since a std::set keeps its members in ascending order.
  i.WarningsOptions()->DisabledWarnings() = {static_cast<Parser_Warning>(12),
                                             static_cast<Parser_Warning>(3)};
  // The closing slash of the first path is dropped, as the check after loading shows.
  i.SearchPathsOptions()->AssignSearchPaths({"/usr/share/povray/include/", "/b"});
  i.PovRayPresetsOptions()->SetImageWidth(640);
  i.PovRayPresetsOptions()->SetClockDelta(0.5f);
  i.PovRayPresetsOptions()->SetClockOn(true);
  {
    TRVLRegistry registry;
    registry << options;
    ASSERT_TRUE(registry.OpenKey("Tavrel3D options\\Importer options\\Warnings"));
    EXPECT_EQ(registry.ReadString("Disabled warnings", ""), "3,12");
    // A key is already open here, and a relative path would be looked up below it, so the full
    // path with a leading backslash is needed.
    ASSERT_TRUE(registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Importer "
                                 "options\\POV-Ray presets"));
    // The stored name is spelled this way. Under another spelling the read would find nothing and
    // return 0.
    EXPECT_EQ(registry.ReadFloat("Clock detal", 0), 0.5);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\Importer "
                                 "options\\Conditional defines"));
    EXPECT_EQ(registry.ReadString("Defines", ""), "A,\"B C\"");
  }
  // Replaces the stored list before the second tree is loaded. The word that is no number is
  // skipped, and 7 and 12 around it are kept.
  PutString("Tavrel3D options\\Importer options\\Warnings", "Disabled warnings", "7,word,12");
  TRVLOptionsManager read;
  TRVLRegistry registry;
  registry >> read;
  TRVLImporterOptions &r = *read.ImporterOptions();
  EXPECT_TRUE(r.ModelColorOptions()->UseDefault());
  EXPECT_FALSE(r.FileNameOptions()->UseOriginalFileName());
  EXPECT_EQ(r.ConditionalDefinesOptions()->Count(), 2u);
  EXPECT_EQ(r.ConditionalDefinesOptions()->Defines(1), "B C");
  EXPECT_TRUE(r.DeclarationsOptions()->ImportObjectDeclarations());
  EXPECT_EQ(r.WarningsOptions()->ParserWarnings(), TRVLImporterWarningsOptions::pwSelected);
  EXPECT_EQ(
      r.WarningsOptions()->DisabledWarnings(),
      (std::set<Parser_Warning>{static_cast<Parser_Warning>(7), static_cast<Parser_Warning>(12)}));
  EXPECT_EQ(r.SearchPathsOptions()->Paths(0), "/usr/share/povray/include");
  EXPECT_EQ(r.PovRayPresetsOptions()->ImageWidth(), 640u);
  EXPECT_EQ(r.PovRayPresetsOptions()->ClockDelta(), 0.5f);
  EXPECT_TRUE(r.PovRayPresetsOptions()->ClockOn());
  // Without a stored value the defines read as the one default name.
  TRVLMemoryRegistry empty;
  // The tree still holds two defines from the load before. Loading again must replace them, not
  // add to them, so one is left.
  empty >> read;
  ASSERT_EQ(r.ConditionalDefinesOptions()->Count(), 1u);
  EXPECT_EQ(r.ConditionalDefinesOptions()->Defines(0), "TAVREL3D_IMPORTER");
}

} // namespace
} // namespace RVL
