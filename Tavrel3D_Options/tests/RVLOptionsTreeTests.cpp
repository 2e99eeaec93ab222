/*
 * Tests that the tree of option sets keeps its shape, defaults, limits and stored form, and that
 * the text formats and history lists beneath it behave as expected. Tests on the fixture get a
 * temporary settings store: they save a tree through a registry object, inspect the raw store or
 * change it, then load a second tree, so a result can only have come through the store. The plain
 * tests work on objects in memory and open no registry. Tables of cases drive most of the longer
 * tests, each row traced by name, and refused input is checked through the text of the assertion
 * it raises. Stored key and value names are written out literally here, since they are the format
 * that existing settings use.
 */
#include "Tavrel3D_Options/Tavrel3DOptions.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// Begins and ends with a backslash, so a key name can be appended directly: Top + "Modeler
// options\\Grid" is a full path from the store's root. Both the registry objects and the static
// store functions are given paths built this way.
const std::string Top = "\\Software\\Tavrel3D\\v1.0\\Tavrel3D options\\";

// Callback for nftw. It passes on the result of std::remove, and a non-zero result stops the walk,
// so one entry that can't be removed leaves the rest of the folder behind.
int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Each test has its own, empty settings store.
class OptionsTreeTest : public ::testing::Test {
protected:
  // Runs before each fixture test and has to finish before any registry is created, because it
  // decides where settings are kept. A failed ASSERT here makes GoogleTest skip the test's body.
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // that ends in them. After the call the same string holds the real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-options-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    // The last argument, 1, overwrites a value that is already set. With 0 a developer's own
    // XDG_CONFIG_HOME or HOME would stay in force and the tests would work on real settings.
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
  }
  // FTW_DEPTH reports a folder after its contents, which std::remove needs because it deletes only
  // empty folders. FTW_PHYS keeps the walk from following symbolic links out of the temporary
  // folder. The 16 limits how many folders are held open at once.
  void TearDown() override { nftw(FFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

  // The store opened on a key below "Tavrel3D options".
  static void Open(const TRVLRegistry &registry, const std::string &key) {
    // ASSERT_TRUE returns from this helper only. After a failure the calling test goes on with a
    // registry that isn't on the wanted key, so the first failure reported is the one to look at.
    ASSERT_TRUE(registry.OpenKey(Top + key));
  }

  // Writes a whole tree from a newly made registry, as the starting position for the root's own
  // key.
  static void SaveTree(const TRVLOptionsManager &options) {
    TRVLRegistry registry;
    registry << options;
    // Streaming enters a key per node and has to climb back out of each. If a node left its key
    // open, the path would end deeper than the version key. The expected path has no leading
    // backslash, unlike Top.
    EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrel3D\\v1.0");
  }

  // Reads into the tree that is passed in. Tests give it a new tree, so a value that was not in
  // the store shows up as that tree's default.
  static void LoadTree(TRVLOptionsManager &options) {
    TRVLRegistry registry;
    registry >> options;
  }

  // The temporary folder of the running test, set once mkdtemp has succeeded and deleted with its
  // contents in TearDown.
  std::string FFolder;
};

// Lists the direct children in index order, without sorting, so a comparison with a literal list
// checks the order of the tree as well as its contents.
std::vector<std::string> ChildNames(const TRVLCustomOptions &node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.ChildCount(); ++i)
    names.push_back(node.Child(i)->Name());
  return names;
}

// Runs the action and returns the text of the assertion it raises, or an empty string when it
// raises none. A search for a fragment in that empty string finds nothing, so an action that was
// wrongly accepted fails the check. Exceptions of other types pass through and fail the test.
std::string Message(const std::function<void()> &action) {
  try {
    action();
  } catch (const EAssertionFailed &failure) {
    return failure.Message();
  }
  return "";
}

// Pins the shape of the tree. The child names double as key names in the store, so a renamed node
// would look for its values under a different key.
TEST(OptionsTree, NodesComeInByteOrderWithTheirHelpContexts) {
  TRVLOptionsManager options;
  EXPECT_EQ(options.Name(), "Tavrel3D options");
  EXPECT_EQ(ChildNames(options),
            (std::vector<std::string>{"Exporter options", "Importer options", "Modeler options",
                                      "Render options", "Text editor options"}));
  EXPECT_EQ(ChildNames(*options.ImporterOptions()),
            (std::vector<std::string>{"Conditional defines", "Contents", "File name", "Model color",
                                      "POV-Ray presets", "Search paths", "Warnings"}));
  EXPECT_EQ(options.ImporterOptions()->WarningsOptions()->HelpId(), 11700);
  EXPECT_EQ(ChildNames(*options.ExporterOptions()),
            (std::vector<std::string>{"Comments", "Contents", "File layout", "File name decoration",
                                      "Notes and copyright", "Sanity check", "Spelling",
                                      "Temporary identifier"}));
  // The OpenGL name ends in the registered sign as two UTF-8 bytes, C2 AE. The same bytes appear
  // in the store's key name, so saving this source in another encoding does not change them, which
  // a literal sign could not promise.
  EXPECT_EQ(ChildNames(*options.ModelerOptions()),
            (std::vector<std::string>{"Action buffer", "Animation", "Backup", "Colors", "Dialogs",
                                      "Frame count", "Grid", "OpenGL\xC2\xAE", "Selection", "Snap",
                                      "Streaming", "Time line", "Tools shortcuts"}));
  EXPECT_EQ(ChildNames(*options.TextEditorOptions()),
            (std::vector<std::string>{"Backup", "General", "Syntax highlighting"}));

  // -1 stands for no help context; the root has none, while the sets checked next carry their own
  // numbers.
  EXPECT_EQ(options.HelpId(), -1);
  EXPECT_EQ(options.ExporterOptions()->SpellingOptions()->HelpId(), 7600);
  EXPECT_EQ(options.ModelerOptions()->SnapOptions()->HelpId(), 2100);
  EXPECT_EQ(options.RenderOptions()->IntegrationOptions()->HelpId(), 11200);
  EXPECT_EQ(options.TextEditorOptions()->GeneralOptions()->HelpId(), 1900);
  // The members that are no children have no parent and no help of their own.
  EXPECT_EQ(options.ModelerOptions()->RecentFilesOptions()->Parent(), nullptr);
  EXPECT_EQ(options.ModelerOptions()->RecentLibrariesOptions()->HelpId(), -1);
  EXPECT_EQ(options.TextEditorOptions()->SearchOptions()->HelpId(), -1);
  // A child points back at the tree that holds it, here the local object itself.
  EXPECT_EQ(options.ModelerOptions()->Parent(), &options);

  // The root has five children, so 5 is the first index out of range. Searching with rfind from
  // position 0 and expecting 0 tests that the message starts with the given text. Child and
  // Children are both checked because each has an index check of its own to pass on.
  EXPECT_EQ(Message([&] { options.Child(5); }).rfind("Debug Assertion Failed: '", 0), 0u);
  EXPECT_NE(Message([&] { options.Children(5); }).find("index < FChildren.size()"),
            std::string::npos);
}

// A fresh account: no options key, the older layout gives nothing, the first save writes every
// value with its default, under its exact name and kind.
TEST_F(OptionsTreeTest, FreshStoreWritesEveryDefault) {
  {
    // The block ends this registry's life before the tree is saved. The relative name is looked up
    // below the version key, where a new registry starts.
    const TRVLRegistry registry;
    EXPECT_FALSE(registry.KeyExists("Tavrel3D options"));
  }
  // The order matters: the older layout is read into the new tree first and the tree is saved
  // after it. In an empty store that read must leave the defaults untouched, or the table below
  // would not match.
  TRVLOptionsManager options;
  TRVLOptionsLegacy::Load(options);
  SaveTree(options);
  EXPECT_TRUE(TRVLSettingsStore::KeyExists(Top));

  // Tells which typed reader and which stored type a row needs. Floating-point numbers are
  // expected as binary values, on/off flags as the same 32-bit kind as whole numbers.
  enum TKind { kDWord, kFloat, kText };
  // One expected value in the store. Number is used for kDWord and kFloat and Text for kText; the
  // other one is ignored, so text rows carry a 0 and number rows an empty text.
  struct TCase {
    const char *Key;
    const char *Name;
    TKind Kind;
    double Number;
    std::string Text;
  };
  // The notes are framed above and below by a line of 76 stars. The text is compared exactly, line
  // breaks included, and the @ words are stored as they stand, not replaced on saving.
  const std::string stars(76, '*');
  const std::string note = stars +
                           "\nCreated with Tavrel3D for Linux\nTavrel3D Version @VERSION\n"
                           "@DATE - @TIME\n" +
                           stars;
  // Names are the stored format, odd spellings such as "sumary" and "Repace Options" included: a
  // changed letter makes the lookup miss values saved under the old name. Colours are stored as
  // text, by name where there is one (clSilver) and otherwise as eight hex digits (0x009F9F9F).
  // Sets that are no children in the tree, such as the recent files and the search options, still
  // get a key under their owner.
  const std::vector<TCase> cases = {
      {"Exporter options\\Comments", "Comment closing brace", kDWord, 1, ""},
      {"Exporter options\\Comments", "Comment opening brace", kDWord, 1, ""},
      {"Exporter options\\Contents", "Include scene sumary", kDWord, 1, ""},
      {"Exporter options\\Contents", "Include external files sumary", kDWord, 1, ""},
      {"Exporter options\\File layout", "Block indent", kDWord, 2, ""},
      {"Exporter options\\File name decoration", "Decorate file name", kDWord, 1, ""},
      {"Exporter options\\File name decoration", "File name decoration", kText, 0,
       "_TAVREL3D_GENERATED_"},
      {"Exporter options\\Notes and copyright", "POV-Ray file notes", kText, 0, note},
      {"Exporter options\\Notes and copyright", "Ini file notes", kText, 0, note},
      {"Exporter options\\Sanity check", "Run sanity check", kDWord, 1, ""},
      {"Exporter options\\Spelling", "Use British spelling", kDWord, 0, ""},
      {"Exporter options\\Temporary identifier", "Temporary identifier", kText, 0,
       "TAVREL3D_TEMPORARY_IDENTIFIER"},
      {"Modeler options", "Time control", kDWord, 1, ""},
      {"Modeler options\\Recent files", "Recent files", kText, 0, ""},
      {"Modeler options\\Recent libraries", "Recent libraries", kText, 0, ""},
      {"Modeler options\\Action buffer", "Buffer size", kDWord, 32, ""},
      {"Modeler options\\Animation", "Frames per second", kDWord, 24, ""},
      {"Modeler options\\Animation", "Animation mode", kDWord, 0, ""},
      {"Modeler options\\Backup", "Create backup", kDWord, 1, ""},
      {"Modeler options\\Colors", "Background", kText, 0, "0x009F9F9F"},
      {"Modeler options\\Colors", "Grid major lines", kText, 0, "0x008C8C8C"},
      {"Modeler options\\Colors", "Grid minor lines", kText, 0, "0x00969696"},
      {"Modeler options\\Colors", "Polygon overlay", kText, 0, "0x00C08080"},
      {"Modeler options\\Colors", "Default model color", kText, 0, "clSilver"},
      {"Modeler options\\Dialogs", "Remember dialogs state", kDWord, 1, ""},
      {"Modeler options\\Frame count", "Frame count", kDWord, 101, ""},
      {"Modeler options\\Grid", "Major lines spacing", kFloat, 10, ""},
      {"Modeler options\\Grid", "Major lines count", kDWord, 11, ""},
      {"Modeler options\\Grid", "Major lines division", kDWord, 10, ""},
      {"Modeler options\\OpenGL\xC2\xAE", "Near", kFloat, 0.1, ""},
      {"Modeler options\\OpenGL\xC2\xAE", "Far", kFloat, 1000, ""},
      {"Modeler options\\Selection", "Select newly created objects", kDWord, 1, ""},
      {"Modeler options\\Selection", "Auto select nodes", kDWord, 1, ""},
      {"Modeler options\\Snap", "Enabled", kDWord, 1, ""},
      {"Modeler options\\Snap\\Translate", "Snap", kDWord, 1, ""},
      {"Modeler options\\Snap\\Scale", "Quantize", kDWord, 1, ""},
      {"Modeler options\\Snap\\Rotate", "Grid size", kFloat, 0.1, ""},
      {"Modeler options\\Snap\\Single vector control point", "Radius", kFloat, 0.25, ""},
      {"Modeler options\\Snap\\Multi vector control points", "Snap", kDWord, 0, ""},
      {"Modeler options\\Snap\\Rotate scale axis", "Step", kFloat, 0.001, ""},
      {"Modeler options\\Snap\\Scalar control point", "Snap", kDWord, 1, ""},
      {"Modeler options\\Streaming", "Save thumbnails", kDWord, 1, ""},
      {"Modeler options\\Streaming", "Load thumbnails", kDWord, 1, ""},
      {"Modeler options\\Streaming", "Save workspace", kDWord, 1, ""},
      {"Modeler options\\Streaming", "Load workspace", kDWord, 1, ""},
      {"Modeler options\\Streaming", "Save evaluated CSG meshes", kDWord, 1, ""},
      {"Modeler options\\Time line", "Default interpolation", kDWord, 2, ""},
      {"Modeler options\\Time line", "Use tracks sub-menus", kDWord, 1, ""},
      {"Modeler options\\Time line", "Show channels range", kDWord, 1, ""},
      {"Modeler options\\Tools shortcuts", "Shortcuts", kText, 0, "ZWPDLBE CTRSAI"},
      {"Render options\\POV-Ray integration", "Max startup delay", kDWord, 3, ""},
      {"Text editor options\\Backup", "Create backup", kDWord, 1, ""},
      {"Text editor options\\General", "Show line numbers", kDWord, 0, ""},
      {"Text editor options\\General", "Cursor beyond EOL", kDWord, 1, ""},
      {"Text editor options\\General", "Scroll beyond EOF", kDWord, 1, ""},
      {"Text editor options\\General", "Tab character", kDWord, 1, ""},
      {"Text editor options\\General", "Smart tabs", kDWord, 1, ""},
      {"Text editor options\\General", "Show scroll hint", kDWord, 1, ""},
      {"Text editor options\\General", "Float scroll hint", kDWord, 0, ""},
      {"Text editor options\\General", "Multi line tabs", kDWord, 0, ""},
      {"Text editor options\\General", "Search text at cursor", kDWord, 1, ""},
      {"Text editor options\\Search options", "Case sensitive", kDWord, 0, ""},
      {"Text editor options\\Search options", "From cursor", kDWord, 1, ""},
      {"Text editor options\\Search options", "Search list", kText, 0, ""},
      {"Text editor options\\Repace Options", "Prompt on replace", kDWord, 1, ""},
      {"Text editor options\\Repace Options", "Replace list", kText, 0, ""},
      {"Text editor options\\Go to line number", "Lines list", kText, 0, ""},
      {"Text editor options\\Recent files", "Recent files", kText, 0, ""},
  };
  // Each row is read twice: raw through the static store, which shows the stored type, and through
  // the typed reader, which shows the value. Either alone would miss a number saved in the wrong
  // kind.
  for (const TCase &c : cases) {
    SCOPED_TRACE(std::string(c.Key) + " / " + c.Name);
    TRVLRegistryValue value;
    // An ASSERT, since the type checks below need a value that was really read. The first missing
    // name therefore ends the test and later rows are not tried.
    ASSERT_TRUE(TRVLSettingsStore::ReadValue(Top + c.Key, c.Name, value));
    // Names are kept as written, letter case included.
    const TRVLRegistry registry;
    Open(registry, c.Key);
    switch (c.Kind) {
    case kDWord:
      EXPECT_EQ(value.Type, rvtDWord);
      // -77 is returned when nothing can be read. No row expects it, so an unreadable value can't
      // pass as a default. The same holds for the floating-point rows.
      EXPECT_EQ(registry.ReadInt(c.Name, -77), static_cast<int>(c.Number));
      break;
    case kFloat:
      EXPECT_EQ(value.Type, rvtBinary);
      // Compared exactly, so the value has to be stored at double precision. If 0.1 went through a
      // float it would come back as about 0.1000000015 and fail.
      EXPECT_EQ(registry.ReadFloat(c.Name, -77), c.Number);
      break;
    case kText:
      EXPECT_EQ(value.Type, rvtString);
      // Several rows expect an empty text. The fallback "?" keeps a stored empty text apart from a
      // value that isn't there.
      EXPECT_EQ(registry.ReadString(c.Name, "?"), c.Text);
      break;
    }
  }
  // Each of these keys holds exactly its set's values: the driver's strings are never stored,
  // and the snap tools live in sub-keys.
  const std::vector<std::pair<std::string, std::vector<std::string>>> exactKeys = {
      {"Modeler options\\OpenGL\xC2\xAE", {"Far", "Near"}},
      {"Modeler options\\Snap", {"Enabled"}},
      {"Modeler options\\Snap\\Rotate scale axis",
       {"Grid size", "Quantize", "Radius", "Snap", "Step"}},
      {"Modeler options\\Tools shortcuts", {"Shortcuts"}},
      {"Text editor options\\General",
       {"Cursor beyond EOL", "Float scroll hint", "Multi line tabs", "Scroll beyond EOF",
        "Search text at cursor", "Show line numbers", "Show scroll hint", "Smart tabs",
        "Tab character"}}};
  for (const auto &key : exactKeys) {
    SCOPED_TRACE(key.first);
    // The store's own order of names is not relied on. The names are sorted by bytes before
    // comparing, so the lists above have to be written in that order too.
    std::vector<std::string> names = TRVLSettingsStore::ValueNames(Top + key.first);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, key.second);
  }
  // The root and the exporter branch hold keys only; the highlighters, absent, write nothing.
  EXPECT_FALSE(TRVLSettingsStore::ValueExists(Top + "Exporter options", "Comments"));
  // The key is made even though no highlighters are installed and nothing is written into it,
  // which the missing sub-keys on the next line confirm.
  EXPECT_TRUE(TRVLSettingsStore::KeyExists(Top + "Text editor options\\Syntax highlighting"));
  EXPECT_FALSE(TRVLSettingsStore::HasSubKeys(Top + "Text editor options\\Syntax highlighting"));
}

// Values stored out of range come in through the setters' limits.
// The notes stored by earlier versions: their default text exactly, which named another system,
// reads as today's default; any other text, however close, is the user's and stays.
TEST_F(OptionsTreeTest, AStoredFormerDefaultNoteReadsAsTheDefault) {
  const std::string stars(76, '*');
  const std::string Former = stars +
                             "\nCreated with Tavrel3D for Windows\nTavrel3D Version @VERSION\n"
                             "@DATE - @TIME\n" +
                             stars;
  const std::string Today = stars +
                            "\nCreated with Tavrel3D for Linux\nTavrel3D Version @VERSION\n"
                            "@DATE - @TIME\n" +
                            stars;
  // Stored is set on both notes, Loaded is expected from both. The second row shows that today's
  // text survives a round trip, and the last that a note the user emptied isn't refilled with the
  // default.
  const struct {
    std::string Stored;
    std::string Loaded;
  } Cases[] = {
      {Former, Today},
      {Today, Today},
      {Former + "\n", Former + "\n"},
      {"Created with Tavrel3D for Windows", "Created with Tavrel3D for Windows"},
      {"", ""},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Stored);
    // A new pair of trees for each row, one to write and one to read, so no text is carried over
    // in memory from an earlier row.
    TRVLOptionsManager Written;
    TRVLExporterNotesOptions &Notes = *Written.ExporterOptions()->NotesOptions();
    Notes.SetPovCopyrightNote(Case.Stored);
    Notes.SetIniCopyrightNote(Case.Stored);
    SaveTree(Written);
    TRVLOptionsManager Read;
    LoadTree(Read);
    EXPECT_EQ(Read.ExporterOptions()->NotesOptions()->PovCopyrightNote(), Case.Loaded);
    EXPECT_EQ(Read.ExporterOptions()->NotesOptions()->IniCopyrightNote(), Case.Loaded);
  }
}

// Writes values straight into the store, past the setters, to show that loading applies the limits
// as well. A file edited by hand can therefore not bring a number outside the range into the
// program.
TEST_F(OptionsTreeTest, StoredValuesAreClampedOnLoad) {
  // Loaded picks the checked value out of a loaded tree. It returns a double so that unsigned,
  // int, float, bool and enum values share one table, and numbers of these sizes fit a double
  // exactly.
  struct TCase {
    const char *Key;
    const char *Name;
    bool IsFloat;
    double Stored;
    std::function<double(const TRVLOptionsManager &)> Loaded;
    double Expected;
  };
  // Shortcuts for the long paths below. The lambdas in the table hold references to them, so both
  // have to live as long as the table does.
  const auto m = [](const TRVLOptionsManager &o) { return o.ModelerOptions(); };
  const auto r = [](const TRVLOptionsManager &o) { return o.RenderOptions()->DefaultOptions(); };
  // Rows worth knowing: a NaN ends at the lower limit (Far gives 100, Radius gives 0), although
  // comparisons with NaN are false and a plain test for "too small" would let it through. An
  // aspect ratio of 0 becomes -1, not a small positive number. The expected spacing is written
  // 0.001f because the set keeps a float, and 0.001f widened to double differs from 0.001.
  const std::vector<TCase> cases = {
      {"Exporter options\\File layout", "Block indent", false, 17,
       [](const TRVLOptionsManager &o) {
         return o.ExporterOptions()->FileLayoutOptions()->BlockIndent();
       },
       16},
      {"Exporter options\\File layout", "Block indent", false, -1,
       [](const TRVLOptionsManager &o) {
         // The indent is an unsigned number, so a stored -1 arrives as 4294967295 and is cut to
         // the upper limit 16, not raised to 0. The buffer size of -5 ends at 256 for the same
         // reason, whereas the signed initial frame of -5 becomes 0.
         return o.ExporterOptions()->FileLayoutOptions()->BlockIndent();
       },
       16},
      {"Exporter options\\File layout", "Block indent", false, 0,
       [](const TRVLOptionsManager &o) {
         // 0 is a legal indent and must not be mistaken for a missing value, which would give the
         // default 2.
         return o.ExporterOptions()->FileLayoutOptions()->BlockIndent();
       },
       0},
      {"Modeler options\\Action buffer", "Buffer size", false, 0,
       [&](const TRVLOptionsManager &o) { return m(o)->ActionBufferOptions()->BufferSize(); }, 1},
      {"Modeler options\\Action buffer", "Buffer size", false, 5000,
       [&](const TRVLOptionsManager &o) { return m(o)->ActionBufferOptions()->BufferSize(); }, 256},
      {"Modeler options\\Action buffer", "Buffer size", false, -5,
       [&](const TRVLOptionsManager &o) { return m(o)->ActionBufferOptions()->BufferSize(); }, 256},
      {"Modeler options\\Animation", "Frames per second", false, 0,
       [&](const TRVLOptionsManager &o) { return m(o)->AnimationOptions()->FramesPerSecond(); }, 1},
      {"Modeler options\\Animation", "Frames per second", false, 500,
       [&](const TRVLOptionsManager &o) { return m(o)->AnimationOptions()->FramesPerSecond(); },
       128},
      {"Modeler options\\Animation", "Animation mode", false, 9,
       [&](const TRVLOptionsManager &o) { return m(o)->AnimationOptions()->AnimationMode(); }, 2},
      // Only the low byte counts: 0x101 is 1, 0xFF is -1.
      {"Modeler options\\Animation", "Animation mode", false, 0x101,
       [&](const TRVLOptionsManager &o) { return m(o)->AnimationOptions()->AnimationMode(); }, 1},
      {"Modeler options\\Time line", "Default interpolation", false, -1,
       [&](const TRVLOptionsManager &o) { return m(o)->TimeLineOptions()->DefaultInterpolation(); },
       0},
      {"Modeler options\\Time line", "Default interpolation", false, 7,
       [&](const TRVLOptionsManager &o) { return m(o)->TimeLineOptions()->DefaultInterpolation(); },
       2},
      {"Modeler options\\Time line", "Default interpolation", false, 0xFF,
       [&](const TRVLOptionsManager &o) { return m(o)->TimeLineOptions()->DefaultInterpolation(); },
       0},
      {"Modeler options\\Frame count", "Frame count", false, 5,
       [&](const TRVLOptionsManager &o) { return m(o)->FrameCountOptions()->FrameCount(); }, 10},
      {"Modeler options\\Frame count", "Frame count", false, 20000,
       [&](const TRVLOptionsManager &o) { return m(o)->FrameCountOptions()->FrameCount(); }, 10000},
      {"Modeler options\\Grid", "Major lines division", false, 0,
       [&](const TRVLOptionsManager &o) { return m(o)->GridsOptions()->MajorLinesDivisions(); }, 1},
      {"Modeler options\\Grid", "Major lines division", false, 101,
       [&](const TRVLOptionsManager &o) { return m(o)->GridsOptions()->MajorLinesDivisions(); },
       100},
      {"Modeler options\\Grid", "Major lines count", false, 500,
       [&](const TRVLOptionsManager &o) { return m(o)->GridsOptions()->MajorLinesCount(); }, 100},
      {"Modeler options\\Grid", "Major lines spacing", true, 0,
       [&](const TRVLOptionsManager &o) { return m(o)->GridsOptions()->MajorLinesSpacing(); },
       0.001f},
      {"Modeler options\\Grid", "Major lines spacing", true, 0.25,
       [&](const TRVLOptionsManager &o) { return m(o)->GridsOptions()->MajorLinesSpacing(); },
       0.25},
      {"Modeler options\\OpenGL\xC2\xAE", "Near", true, 0.01,
       [&](const TRVLOptionsManager &o) { return m(o)->OpenGLOptions()->Near(); }, 0.1},
      {"Modeler options\\OpenGL\xC2\xAE", "Near", true, 3,
       [&](const TRVLOptionsManager &o) { return m(o)->OpenGLOptions()->Near(); }, 1},
      {"Modeler options\\OpenGL\xC2\xAE", "Far", true, 50,
       [&](const TRVLOptionsManager &o) { return m(o)->OpenGLOptions()->Far(); }, 100},
      {"Modeler options\\OpenGL\xC2\xAE", "Far", true, 5e6,
       [&](const TRVLOptionsManager &o) { return m(o)->OpenGLOptions()->Far(); }, 1e6},
      {"Modeler options\\OpenGL\xC2\xAE", "Far", true, std::numeric_limits<double>::quiet_NaN(),
       [&](const TRVLOptionsManager &o) { return m(o)->OpenGLOptions()->Far(); }, 100},
      {"Modeler options\\Backup", "Create backup", false, 7,
       [&](const TRVLOptionsManager &o) { return m(o)->BackupOptions()->CreateBackup(); }, 1},
      {"Modeler options\\Snap\\Rotate", "Grid size", true, -3,
       [&](const TRVLOptionsManager &o) { return m(o)->SnapOptions()->Rotate().GridSize(); }, 0},
      {"Modeler options\\Snap\\Rotate", "Grid size", true, 11,
       [&](const TRVLOptionsManager &o) { return m(o)->SnapOptions()->Rotate().GridSize(); }, 10},
      {"Modeler options\\Snap\\Scale", "Radius", true, 2.5,
       [&](const TRVLOptionsManager &o) { return m(o)->SnapOptions()->Scale().Radius(); }, 1},
      {"Modeler options\\Snap\\Scale", "Radius", true, std::numeric_limits<double>::quiet_NaN(),
       [&](const TRVLOptionsManager &o) { return m(o)->SnapOptions()->Scale().Radius(); }, 0},
      {"Modeler options\\Snap\\Translate", "Step", true, 50,
       [&](const TRVLOptionsManager &o) { return m(o)->SnapOptions()->Translate().Step(); }, 10},
      {"Render options\\POV-Ray integration", "Max startup delay", false, 7,
       [](const TRVLOptionsManager &o) {
         // 7 comes back as stored, although it is well above the default of 3, so loading does not
         // cut it to the default.
         return o.RenderOptions()->IntegrationOptions()->MaxStartupDelay();
       },
       7},
      {"Render options\\Render default options\\Anti-aliasing", "Depth", false, 12,
       [&](const TRVLOptionsManager &o) { return r(o)->AntiAliasDefaultOptions()->Depth(); }, 9},
      {"Render options\\Render default options\\Anti-aliasing", "Depth", false, 1,
       [&](const TRVLOptionsManager &o) { return r(o)->AntiAliasDefaultOptions()->Depth(); }, 2},
      {"Render options\\Render default options\\Anti-aliasing", "Jitter amount", true, -2,
       [&](const TRVLOptionsManager &o) { return r(o)->AntiAliasDefaultOptions()->JitterAmount(); },
       0},
      {"Render options\\Render default options\\Anti-aliasing", "Jitter amount", true, 7,
       [&](const TRVLOptionsManager &o) { return r(o)->AntiAliasDefaultOptions()->JitterAmount(); },
       4},
      {"Render options\\Render default options\\Output", "Width", false, 3,
       [&](const TRVLOptionsManager &o) { return r(o)->OutputDefaultOptions()->Width(); }, 8},
      {"Render options\\Render default options\\Output", "Width", false, 20000,
       [&](const TRVLOptionsManager &o) { return r(o)->OutputDefaultOptions()->Width(); }, 16384},
      {"Render options\\Render default options\\Output", "Aspect ratio", true, 0,
       [&](const TRVLOptionsManager &o) {
         // Read through the camera's ratio, the figure derived from the stored "Aspect ratio".
         return r(o)->OutputDefaultOptions()->CameraAspectRatio();
       },
       -1},
      {"Render options\\Render default options\\Animation", "Initial frame", false, -5,
       [&](const TRVLOptionsManager &o) { return r(o)->AnimationDefaultOptions()->InitialFrame(); },
       0},
  };
  // The cases of one value run in rounds, one tree read per round.
  std::vector<int> rounds;
  // Gives each case the number of earlier cases for the same key and name. The three block indent
  // rows, storing 17, -1 and 0, get rounds 0, 1 and 2, so they don't overwrite each other before
  // they are checked. The names are made into std::string because comparing the bare pointers
  // would compare addresses.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    int round = 0;
    for (std::size_t j = 0; j < i; ++j)
      if (std::string(cases[j].Key) == cases[i].Key && std::string(cases[j].Name) == cases[i].Name)
        ++round;
    rounds.push_back(round);
  }
  // Three rounds are enough because no value has more than three cases. A fourth case for one
  // value would get round 3 and be skipped without a failure, so this bound has to grow with the
  // table.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (rounds[i] != round)
        continue;
      // A new registry for each case, because each one opens a different key. Values left from
      // earlier rounds stay in the store, but only the current round's cases are checked and those
      // have just been overwritten.
      const TRVLRegistry registry;
      Open(registry, cases[i].Key);
      if (cases[i].IsFloat)
        registry.WriteFloat(cases[i].Name, cases[i].Stored);
      else
        registry.WriteInt(cases[i].Name, static_cast<int>(cases[i].Stored));
    }
    // The tree is read after the round's writes are done, and one read serves all its cases since
    // they concern different values.
    TRVLOptionsManager options;
    LoadTree(options);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (rounds[i] != round)
        continue;
      const TCase &c = cases[i];
      SCOPED_TRACE(std::string(c.Key) + " / " + c.Name + " = " + std::to_string(c.Stored));
      // An exact comparison, which works because the expected limits are the same constants in the
      // same precision. No row may expect NaN, which is unequal even to itself.
      EXPECT_EQ(c.Loaded(options), c.Expected);
    }
  }
}

// The render defaults: their nodes, their defaults, the quick-render flags stored in their
// positive sense, and the checks of the values that only the frames' choices produce.
TEST_F(OptionsTreeTest, RenderDefaultsStoreQuickFlagsPositiveAndCheckTheirChoices) {
  TRVLOptionsManager options;
  TRVLRenderDefaultOptions &d = *options.RenderOptions()->DefaultOptions();
  EXPECT_EQ(ChildNames(*options.RenderOptions()),
            (std::vector<std::string>{"POV-Ray integration", "Render default options"}));
  EXPECT_EQ(ChildNames(d),
            (std::vector<std::string>{"Animation", "Anti-aliasing", "Output", "Quick render"}));
  EXPECT_EQ(d.HelpId(), 11200);
  EXPECT_EQ(d.QuickRenderDefaultOptions()->HelpId(), 11200);
  EXPECT_EQ(d.OutputDefaultOptions()->Width(), 320u);
  EXPECT_EQ(d.OutputDefaultOptions()->Height(), 240u);
  // 4/3 has no exact binary form, so this and the threshold are compared within a few float steps.
  // The whole numbers around them are compared exactly.
  EXPECT_FLOAT_EQ(d.OutputDefaultOptions()->CameraAspectRatio(), 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(d.AntiAliasDefaultOptions()->Threshold(), 0.3f);
  EXPECT_EQ(d.QuickRenderDefaultOptions()->Quality(), 3);
  EXPECT_TRUE(d.QuickRenderDefaultOptions()->DoNotUseAntiAlias());
  EXPECT_TRUE(d.QuickRenderDefaultOptions()->DoNotSaveImage());

  // Changes one flag and leaves DoNotSaveImage at its default, true. The store should then hold
  // "Anti-alias" as true and "Save Image" as false.
  d.QuickRenderDefaultOptions()->SetDoNotUseAntiAlias(false);
  d.QuickRenderDefaultOptions()->SetQuality(7);
  d.OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  SaveTree(options);
  {
    const TRVLRegistry registry;
    Open(registry, "Render options\\Render default options\\Quick render");
    // Each fallback is the opposite of the expected result, so a value that was not written fails
    // the check. The second flag is then changed in the store, which lets the loaded tree prove
    // that it follows the store and not its default.
    EXPECT_TRUE(registry.ReadBool("Anti-alias", false));
    EXPECT_FALSE(registry.ReadBool("Save Image", true));
    // Stored as true, quick renders save their image.
    registry.WriteBool("Save Image", true);
  }
  TRVLOptionsManager loaded;
  LoadTree(loaded);
  TRVLRenderDefaultOptions &l = *loaded.RenderOptions()->DefaultOptions();
  EXPECT_FALSE(l.QuickRenderDefaultOptions()->DoNotUseAntiAlias());
  EXPECT_FALSE(l.QuickRenderDefaultOptions()->DoNotSaveImage());
  EXPECT_EQ(l.QuickRenderDefaultOptions()->Quality(), 7);
  EXPECT_EQ(l.OutputDefaultOptions()->DeformingStrategy(),
            TRVLRenderOutputDefaultOptions::dsAllowDeformation);

  // These setters raise an assertion instead of limiting the value. The whole message is compared,
  // from the condition to its closing number, so rewording a check in one of these sets means
  // changing its text here too.
  const struct {
    std::function<void()> Action;
    const char *Expected;
  } checks[] = {
      {[&] {
         // 0 and 3 are refused by the lower and the upper check, so the valid sampling methods lie
         // between them. 0 is therefore not a usable "unset" value for this setting.
         d.AntiAliasDefaultOptions()->SetSamplingMethod(
             TRVLRenderAntiAliasDefaultOptions::Sampling_Method(0));
       },
       "Debug Assertion Failed: 'rhs >= smAdaptiveNonRecursive'. File: "
       "RVLRenderAntiAliasDefaultOptions. Line: 89"},
      {[&] {
         d.AntiAliasDefaultOptions()->SetSamplingMethod(
             TRVLRenderAntiAliasDefaultOptions::Sampling_Method(3));
       },
       "Debug Assertion Failed: 'rhs <= smAdaptiveRecursive'. File: "
       "RVLRenderAntiAliasDefaultOptions. Line: 90"},
      {[&] {
         d.OutputDefaultOptions()->SetDeformingStrategy(
             TRVLRenderOutputDefaultOptions::Deforming_Strategy(-1));
       },
       "Debug Assertion Failed: 'rhs >= dsPreserveAspectRatio'. File: "
       "RVLRenderOutputDefaultOptions. Line: 104"},
      {[&] { d.OutputDefaultOptions()->SetFileType(TRVLRenderOutputDefaultOptions::File_Type(5)); },
       "Debug Assertion Failed: 'rhs <= ftPng'. File: RVLRenderOutputDefaultOptions. Line: 144"},
      {[&] { d.QuickRenderDefaultOptions()->SetQuality(8); },
       "Debug Assertion Failed: 'rhs < 8'. File: RVLQuickRenderDefaultOptions. Line: 57"},
      {[&] { d.QuickRenderDefaultOptions()->SetQuality(0); },
       "Debug Assertion Failed: 'rhs > 0'. File: RVLQuickRenderDefaultOptions. Line: 58"},
  };
  // An accepted value makes Message return an empty text, which differs from every expected
  // message, so a lost check fails here. Quality is tried at 0 and 8, the nearest values outside
  // its range of 1 to 7.
  for (const auto &check : checks) {
    SCOPED_TRACE(check.Expected);
    EXPECT_EQ(Message(check.Action), check.Expected);
  }
}

// Every set changed away from its defaults, written and read into a new tree, comes back whole.
TEST_F(OptionsTreeTest, FilledTreeReadsBack) {
  TRVLOptionsManager written;
  TRVLExporterOptions &e = *written.ExporterOptions();
  e.CommentsOptions()->SetCommentOpeningBrace(false);
  e.ContentsOptions()->SetIncludeExternalFilesSumary(false);
  e.FileLayoutOptions()->SetBlockIndent(5);
  e.FileNameDecorationOptions()->SetDecorateFileName(false);
  // The texts with blanks, line breaks, quotes and commas are chosen on purpose: each would come
  // back damaged if the store or the list format failed to escape it.
  e.FileNameDecorationOptions()->SetFileNameDecoration("_x y_");
  e.NotesOptions()->SetPovCopyrightNote("line 1\nline \"2\"");
  e.SanityCheckOptions()->SetRunSanityCheck(false);
  e.SpellingOptions()->SetUseBritishSpelling(true);
  e.TemporaryIdentifiersOptions()->SetGeneralTemporaryIdentifier("_Tmp");
  TRVLModelerOptions &m = *written.ModelerOptions();
  m.SetTimeControlVisible(false);
  // Two files in this order, since the newest entry goes to the front: after loading, "/d,e.rvl"
  // should be at index 0 and this one at index 1.
  m.RecentFilesOptions()->AddRecentFile("/a b/c.rvl");
  m.RecentFilesOptions()->AddRecentFile("/d,e.rvl");
  m.RecentLibrariesOptions()->AddRecentFile("/lib.rvl");
  m.ActionBufferOptions()->SetBufferSize(100);
  m.AnimationOptions()->SetFramesPerSecond(30);
  m.AnimationOptions()->SetAnimationMode(TRVLModelerAnimationOptions::amPingPong);
  m.BackupOptions()->SetCreateBackup(false);
  // Colours hold red in the lowest byte, so 0x0000FF is red. It is saved under its name, clRed,
  // and this value checks that the name is turned back into the number.
  m.ColorsOptions()->SetBackgroundColor(0x0000FF);
  m.ColorsOptions()->SetDefaultModelColor(0x123456);
  m.DialogsOptions()->SetRememberStateBetweenSessions(false);
  m.FrameCountOptions()->SetFrameCount(250);
  m.GridsOptions()->SetMajorLinesSpacing(2.5f);
  m.GridsOptions()->SetMajorLinesCount(7);
  m.GridsOptions()->SetMajorLinesDivisions(4);
  // Values here have to lie inside the setters' limits, such as 0.1 to 1 for Near, or the value
  // read back would be the limit and not the one written.
  m.OpenGLOptions()->SetNear(0.5);
  m.OpenGLOptions()->SetFar(5000);
  // Describes the running driver, so it is set here only to show that saving leaves it out.
  m.OpenGLOptions()->SetVendor("Mesa");
  m.SelectionOptions()->SetAutoSelectNodes(false);
  m.SnapOptions()->SetEnabled(false);
  m.SnapOptions()->RotateScaleAxis().SetSnap(false);
  m.SnapOptions()->RotateScaleAxis().SetStep(0.5);
  m.StreamingOptions()->SetLoadWorkspace(false);
  m.TimeLineOptions()->SetDefaultInterpolation(TRVLModelerTimeLineOptions::ikLinear);
  m.TimeLineOptions()->SetUseTracksSubmenus(false);
  m.ToolsShortcutsOptions()->SetPan('Q');
  TRVLTextEditorOptions &t = *written.TextEditorOptions();
  t.BackupOptions()->SetCreateBackup(false);
  t.GeneralOptions()->SetShowLineNumbers(true);
  t.GeneralOptions()->SetSearchTextAtCursor(false);
  t.SearchOptions()->SetMatchCase(true);
  t.SearchOptions()->AddSearchString("a, \"b\"");
  t.ReplaceOptions()->SetPromptOnReplace(false);
  t.ReplaceOptions()->AddReplaceString("x y");
  t.GoToLineOptions()->AddLine(12);
  t.RecentFilesOptions()->AddRecentFile("/s.pov");
  SaveTree(written);

  // A second tree that has seen none of the setters above, so a value that was not stored appears
  // with its default and fails.
  TRVLOptionsManager read;
  LoadTree(read);
  const TRVLExporterOptions &re = *read.ExporterOptions();
  EXPECT_FALSE(re.CommentsOptions()->CommentOpeningBrace());
  EXPECT_TRUE(re.CommentsOptions()->CommentClosingBrace());
  EXPECT_FALSE(re.ContentsOptions()->IncludeExternalFilesSumary());
  EXPECT_EQ(re.FileLayoutOptions()->BlockIndent(), 5u);
  EXPECT_FALSE(re.FileNameDecorationOptions()->DecorateFileName());
  EXPECT_EQ(re.FileNameDecorationOptions()->FileNameDecoration(), "_x y_");
  EXPECT_EQ(re.NotesOptions()->PovCopyrightNote(), "line 1\nline \"2\"");
  EXPECT_EQ(re.NotesOptions()->IniCopyrightNote(), TRVLExporterNotesOptions::DefaultNote());
  EXPECT_FALSE(re.SanityCheckOptions()->RunSanityCheck());
  EXPECT_TRUE(re.SpellingOptions()->UseBritishSpelling());
  EXPECT_EQ(re.TemporaryIdentifiersOptions()->GeneralTemporaryIdentifier(), "_Tmp");
  const TRVLModelerOptions &rm = *read.ModelerOptions();
  EXPECT_FALSE(rm.TimeControlVisible());
  // An ASSERT, because the next lines index the list, and an index outside it raises an assertion
  // of its own that would hide the real reason.
  ASSERT_EQ(rm.RecentFilesOptions()->Count(), 2);
  EXPECT_EQ(rm.RecentFilesOptions()->Files(0), "/d,e.rvl");
  EXPECT_EQ(rm.RecentFilesOptions()->Files(1), "/a b/c.rvl");
  EXPECT_EQ(rm.RecentLibrariesOptions()->Files(0), "/lib.rvl");
  EXPECT_EQ(rm.ActionBufferOptions()->BufferSize(), 100u);
  EXPECT_EQ(rm.AnimationOptions()->FramesPerSecond(), 30u);
  EXPECT_EQ(rm.AnimationOptions()->AnimationMode(), TRVLModelerAnimationOptions::amPingPong);
  EXPECT_FALSE(rm.BackupOptions()->CreateBackup());
  EXPECT_EQ(rm.ColorsOptions()->BackgroundColor(), 0x0000FF);
  EXPECT_EQ(rm.ColorsOptions()->DefaultModelColor(), 0x123456);
  EXPECT_EQ(rm.ColorsOptions()->PolygonOverlayColor(), 0x00C08080);
  EXPECT_FALSE(rm.DialogsOptions()->RememberStateBetweenSessions());
  EXPECT_EQ(rm.FrameCountOptions()->FrameCount(), 250);
  EXPECT_EQ(rm.GridsOptions()->MajorLinesSpacing(), 2.5f);
  EXPECT_EQ(rm.GridsOptions()->MajorLinesCount(), 7u);
  EXPECT_EQ(rm.GridsOptions()->MajorLinesDivisions(), 4u);
  EXPECT_EQ(rm.OpenGLOptions()->Near(), 0.5);
  EXPECT_EQ(rm.OpenGLOptions()->Far(), 5000);
  EXPECT_EQ(rm.OpenGLOptions()->Vendor(), ""); // shown, never stored
  EXPECT_FALSE(rm.SelectionOptions()->AutoSelectNodes());
  EXPECT_TRUE(rm.SelectionOptions()->SelectNewlyCreatedObjects());
  EXPECT_FALSE(rm.SnapOptions()->Enabled());
  EXPECT_FALSE(rm.SnapOptions()->RotateScaleAxis().Snap());
  EXPECT_EQ(rm.SnapOptions()->RotateScaleAxis().Step(), 0.5);
  EXPECT_TRUE(rm.SnapOptions()->Translate().Snap());
  EXPECT_FALSE(rm.StreamingOptions()->LoadWorkspace());
  EXPECT_EQ(rm.TimeLineOptions()->DefaultInterpolation(), TRVLModelerTimeLineOptions::ikLinear);
  EXPECT_FALSE(rm.TimeLineOptions()->UseTracksSubmenus());
  EXPECT_EQ(rm.ToolsShortcutsOptions()->Pan(), 'Q');
  const TRVLTextEditorOptions &rt = *read.TextEditorOptions();
  EXPECT_FALSE(rt.BackupOptions()->CreateBackup());
  EXPECT_TRUE(rt.GeneralOptions()->ShowLineNumbers());
  EXPECT_FALSE(rt.GeneralOptions()->SearchTextAtCursor());
  EXPECT_TRUE(rt.SearchOptions()->MatchCase());
  EXPECT_EQ(rt.SearchOptions()->SearchString(), "a, \"b\"");
  EXPECT_FALSE(rt.ReplaceOptions()->PromptOnReplace());
  EXPECT_EQ(rt.ReplaceOptions()->ReplaceString(), "x y");
  // The line history holds text: the number 12 went in and "12" comes out.
  EXPECT_EQ(rt.GoToLineOptions()->Line(), "12");
  EXPECT_EQ(rt.RecentFilesOptions()->Files(0), "/s.pov");
}

// The same limits as on loading, now through the setters and without a store. Where it matters a
// value is tried at its limit and just past it, so 256 has to stay 256 and 257 has to become 256.
TEST(OptionsTree, SettersKeepTheirLimits) {
  TRVLOptionsManager options;
  TRVLModelerOptions &m = *options.ModelerOptions();
  // SetAndGet sets the value and reads it back in one step. All rows share one tree, which is
  // harmless because each row sets what it reads.
  struct TCase {
    const char *What;
    std::function<double(double)> SetAndGet;
    double Given;
    double Expected;
  };
  const std::vector<TCase> cases = {
      {"buffer",
       [&](double v) {
         m.ActionBufferOptions()->SetBufferSize(static_cast<unsigned>(v));
         return m.ActionBufferOptions()->BufferSize();
       },
       256, 256},
      {"buffer",
       [&](double v) {
         m.ActionBufferOptions()->SetBufferSize(static_cast<unsigned>(v));
         return m.ActionBufferOptions()->BufferSize();
       },
       257, 256},
      {"fps",
       [&](double v) {
         m.AnimationOptions()->SetFramesPerSecond(static_cast<unsigned>(v));
         return m.AnimationOptions()->FramesPerSecond();
       },
       128, 128},
      {"fps",
       [&](double v) {
         m.AnimationOptions()->SetFramesPerSecond(static_cast<unsigned>(v));
         return m.AnimationOptions()->FramesPerSecond();
       },
       129, 128},
      {"frames",
       [&](double v) {
         // The frame count is signed, so -4 is below the range and becomes 10. An unsigned count
         // would have wrapped and ended at the upper limit.
         m.FrameCountOptions()->SetFrameCount(static_cast<int>(v));
         return m.FrameCountOptions()->FrameCount();
       },
       -4, 10},
      {"frames",
       [&](double v) {
         m.FrameCountOptions()->SetFrameCount(static_cast<int>(v));
         return m.FrameCountOptions()->FrameCount();
       },
       10, 10},
      {"spacing",
       [&](double v) {
         // NaN stays NaN when narrowed to float, so it reaches the setter and has to come out as
         // the smallest spacing. If it were let through, each later calculation with the spacing
         // would give NaN as well.
         m.GridsOptions()->SetMajorLinesSpacing(static_cast<float>(v));
         return m.GridsOptions()->MajorLinesSpacing();
       },
       std::nan(""), 0.001f},
      {"spacing",
       [&](double v) {
         // A spacing of a million is kept, so unlike most numbers here it isn't held to a small
         // upper limit. 1e6 is exact in a float, which makes the exact comparison valid.
         m.GridsOptions()->SetMajorLinesSpacing(static_cast<float>(v));
         return m.GridsOptions()->MajorLinesSpacing();
       },
       1e6, 1e6},
      {"count",
       [&](double v) {
         // 0 is allowed for the count of major lines, while their division starts at 1.
         m.GridsOptions()->SetMajorLinesCount(static_cast<unsigned>(v));
         return m.GridsOptions()->MajorLinesCount();
       },
       0, 0},
      {"near",
       [&](double v) {
         m.OpenGLOptions()->SetNear(v);
         return m.OpenGLOptions()->Near();
       },
       std::nan(""), 0.1},
      {"near",
       [&](double v) {
         m.OpenGLOptions()->SetNear(v);
         return m.OpenGLOptions()->Near();
       },
       1, 1},
      {"far",
       [&](double v) {
         m.OpenGLOptions()->SetFar(v);
         return m.OpenGLOptions()->Far();
       },
       1e6, 1e6},
      {"step",
       [&](double v) {
         // The step may be 0 but not negative; the row after this one shows that 10, the upper
         // limit, is still accepted.
         m.SnapOptions()->Scale().SetStep(v);
         return m.SnapOptions()->Scale().Step();
       },
       -1, 0},
      {"step",
       [&](double v) {
         m.SnapOptions()->Scale().SetStep(v);
         return m.SnapOptions()->Scale().Step();
       },
       10, 10},
      {"indent",
       [&](double v) {
         options.ExporterOptions()->FileLayoutOptions()->SetBlockIndent(static_cast<unsigned>(v));
         return options.ExporterOptions()->FileLayoutOptions()->BlockIndent();
       },
       16, 16},
      {"mode",
       [&](double v) {
         m.AnimationOptions()->SetAnimationMode(
             static_cast<TRVLModelerAnimationOptions::TRVLAnimationMode>(v));
         return m.AnimationOptions()->AnimationMode();
       },
       -3, 0},
      {"interpolation",
       [&](double v) {
         // 3 is one past the last interpolation kind and becomes 2, the last valid one. The setter
         // limits the value quietly instead of raising an assertion as the render defaults do.
         m.TimeLineOptions()->SetDefaultInterpolation(
             static_cast<TRVLModelerTimeLineOptions::Interpolation_Kind>(v));
         return m.TimeLineOptions()->DefaultInterpolation();
       },
       3, 2},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(std::string(c.What) + " " + std::to_string(c.Given));
    EXPECT_EQ(c.SetAndGet(c.Given), c.Expected);
  }
}

// A reset does not restore everything. Each set decides what it restores, so values are changed in
// many sets first, and the checks after the reset pin both what goes back and what stays. A set
// that begins to restore more than now would fail here.
TEST(OptionsTree, ResetsRestoreWhatEachSetRestores) {
  TRVLOptionsManager options;
  TRVLModelerOptions &m = *options.ModelerOptions();
  m.SetTimeControlVisible(false);
  m.RecentFilesOptions()->AddRecentFile("/a.rvl");
  m.AnimationOptions()->SetAnimationMode(TRVLModelerAnimationOptions::amCyclic);
  m.AnimationOptions()->SetFramesPerSecond(12);
  m.ColorsOptions()->SetBackgroundColor(0x0000FF);
  m.OpenGLOptions()->SetRenderer("llvmpipe");
  m.OpenGLOptions()->SetFar(200);
  m.SnapOptions()->Translate().SetRadius(0.9);
  m.ToolsShortcutsOptions()->SetIk('J');
  m.GridsOptions()->SetMajorLinesCount(3);
  TRVLExporterFileNameDecorationOptions &decoration =
      *options.ExporterOptions()->FileNameDecorationOptions();
  decoration.SetDecorateFileName(false);
  decoration.SetFileNameDecoration("_mine_");
  options.ExporterOptions()->NotesOptions()->SetIniCopyrightNote("ini");
  options.ExporterOptions()->TemporaryIdentifiersOptions()->SetGeneralTemporaryIdentifier("X");
  TRVLTextEditorOptions &t = *options.TextEditorOptions();
  t.GeneralOptions()->SetTabCharacter(false);
  t.SearchOptions()->SetBackwards(true);
  t.SearchOptions()->AddSearchString("kept");

  // Called on the root only; the call has to reach the sets two levels below by way of the
  // branches.
  options.Reset();
  EXPECT_FALSE(m.TimeControlVisible());
  EXPECT_EQ(m.RecentFilesOptions()->Count(), 1);
  // Within one set the results differ: the animation mode stays as chosen, while the frame rate
  // returns to 24.
  EXPECT_EQ(m.AnimationOptions()->AnimationMode(), TRVLModelerAnimationOptions::amCyclic);
  EXPECT_EQ(m.AnimationOptions()->FramesPerSecond(), 24u);
  // The colours and the driver's texts stay as they are, whereas Far in the same OpenGL set goes
  // back to 1000.
  EXPECT_EQ(m.ColorsOptions()->BackgroundColor(), 0x0000FF);
  EXPECT_EQ(m.OpenGLOptions()->Renderer(), "llvmpipe");
  EXPECT_EQ(m.OpenGLOptions()->Far(), 1000);
  EXPECT_EQ(m.SnapOptions()->Translate().Radius(), 0.25);
  // Off is this tool's own default, unlike the translate tool, which starts with snapping on. A
  // reset that gave all tools the same defaults would fail here.
  EXPECT_FALSE(m.SnapOptions()->MultiVectorControlPoints().Snap());
  EXPECT_EQ(m.ToolsShortcutsOptions()->Ik(), 'I');
  EXPECT_EQ(m.GridsOptions()->MajorLinesCount(), 11u);
  // The reset leaves this off, although a new tree starts with it on and writes 1 to a fresh
  // store.
  EXPECT_FALSE(m.DialogsOptions()->RememberStateBetweenSessions());
  // The reset turns the decoration on again but keeps the user's text "_mine_".
  EXPECT_TRUE(decoration.DecorateFileName());
  EXPECT_EQ(decoration.FileNameDecoration(), "_mine_");
  EXPECT_EQ(options.ExporterOptions()->NotesOptions()->IniCopyrightNote(),
            TRVLExporterNotesOptions::DefaultNote());
  EXPECT_EQ(options.ExporterOptions()->TemporaryIdentifiersOptions()->GeneralTemporaryIdentifier(),
            "TAVREL3D_TEMPORARY_IDENTIFIER");
  EXPECT_TRUE(t.GeneralOptions()->TabCharacter());
  // Histories are no children: the tree's reset leaves them alone.
  EXPECT_TRUE(t.SearchOptions()->Backwards());
  EXPECT_EQ(t.SearchOptions()->SearchString(), "kept");
  // Called directly, the set restores its switches but keeps its list of searched texts, so the
  // count is still 1.
  t.SearchOptions()->Reset();
  EXPECT_FALSE(t.SearchOptions()->Backwards());
  EXPECT_EQ(t.SearchOptions()->SearchListCount(), 1);
}

// An invalid identifier is refused without a message and the old value stays. The refused texts
// run first, while the set still holds its default, so the default is what each of them has to
// leave behind.
TEST(OptionsTree, TemporaryIdentifierTakesOnlyValidIdentifiers) {
  TRVLExporterTemporaryIdentifiersOptions set;
  // One underscore and 254 letters make 255 characters, the longest identifier accepted. With one
  // letter more it appears among the refused ones. "sphere" is refused because it is a word of the
  // POV-Ray language.
  const std::string valid255 = "_" + std::string(254, 'a');
  for (const std::string &refused : {std::string(), std::string("1abc"), std::string("a-b"),
                                     std::string("a b"), std::string("sphere"), valid255 + "a"}) {
    SCOPED_TRACE(refused);
    set.SetGeneralTemporaryIdentifier(refused);
    EXPECT_EQ(set.GeneralTemporaryIdentifier(), "TAVREL3D_TEMPORARY_IDENTIFIER");
  }
  set.SetGeneralTemporaryIdentifier("_x");
  EXPECT_EQ(set.GeneralTemporaryIdentifier(), "_x");
  set.SetGeneralTemporaryIdentifier(valid255);
  EXPECT_EQ(set.GeneralTemporaryIdentifier(), valid255);
}

// Checks the rule that each tool has a key of its own, which the setters keep by ignoring a key
// that can't be used.
TEST(OptionsTree, ShortcutSettersRefuseKeysInUse) {
  // Each row starts from the default keys, sets the pan key and checks it.
  struct TCase {
    char Given;
    char Pan;
  };
  // Q is not among the default keys, so it is accepted in either case. Z belongs to another tool
  // and is refused in either case, 1 is no letter, and the space bar is already taken by default.
  // P is the pan key itself and changes nothing.
  const TCase cases[] = {{'Z', 'P'}, {'P', 'P'}, {'p', 'P'}, {'z', 'P'}, {'1', 'P'},
                         {'Q', 'Q'}, {'q', 'Q'}, {' ', 'P'}, {'\0', 'P'}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(std::string(1, c.Given));
    // A new set for each row, because an accepted key would otherwise free P and change what the
    // following rows may use.
    TRVLModelerToolsShortcutsOptions keys;
    keys.SetPan(c.Given);
    EXPECT_EQ(keys.Pan(), c.Pan);
  }
  // A lower-case key is stored upper-cased, so no other tool can take its upper-case form and
  // two tools never share a key.
  TRVLModelerToolsShortcutsOptions keys;
  keys.SetPan('k');
  EXPECT_EQ(keys.Pan(), 'K');
  // K now belongs to the pan tool, so this is refused and the key stays I.
  keys.SetIk('K');
  EXPECT_EQ(keys.Ik(), 'I');
  // The question is answered without regard to letter case. P is free again since the pan tool
  // moved to K.
  EXPECT_TRUE(keys.InUse('k'));
  EXPECT_FALSE(keys.InUse('P'));
  EXPECT_EQ(TRVLModelerToolsShortcutsOptions::Description(' '), "Space");
  EXPECT_EQ(TRVLModelerToolsShortcutsOptions::Description('T'), "T");
}

// The shortcuts are one text in which the position decides the tool: 14 characters, the eighth
// being the space bar. One bad character makes the whole text unusable, since taking only part of
// it could give two tools the same key.
TEST_F(OptionsTreeTest, ShortcutTextsLoadWholeOrNotAtAll) {
  struct TCase {
    const char *Stored;
    const char *Loaded;
  };
  // The first two rows are accepted, the lower-case one after upper-casing. The others fail one
  // rule each: a digit, a Z used at both ends, 13 characters, 15 characters and no text at all.
  const std::vector<TCase> cases = {{"zwpdlbe ctrsai", "ZWPDLBE CTRSAI"},
                                    {"QWPDLBE CTRSAI", "QWPDLBE CTRSAI"},
                                    {"ZWPDLBE CTRSA1", "ZWPDLBE CTRSAI"},
                                    {"ZWPDLBE CTRSAZ", "ZWPDLBE CTRSAI"},
                                    {"ZWPDLBE CTRSA", "ZWPDLBE CTRSAI"},
                                    {"ZWPDLBE CTRSAIX", "ZWPDLBE CTRSAI"},
                                    {"", "ZWPDLBE CTRSAI"}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Stored);
    TRVLModelerToolsShortcutsOptions keys;
    // Moves the set away from its defaults before loading. The refused rows expect P back in third
    // place, so a refused text leads to the default keys and not to those set before.
    keys.SetPan('K');
    TRVLRegistry registry;
    Open(registry, "Keys");
    registry.WriteString("Shortcuts", c.Stored);
    keys.Load(registry);
    // Saving over the same value writes the keys that are in force after the load, which lets one
    // comparison check them together.
    keys.Save(registry);
    EXPECT_EQ(registry.ReadString("Shortcuts", ""), c.Loaded);
  }
}

// Covers reading a colour from text and writing it again. The written form may differ from the one
// read, because a colour with a name is written by that name: "255" and "0x000000FF" both come out
// as clRed.
TEST_F(OptionsTreeTest, ColoursKeepTheirTextForm) {
  struct TCase {
    const char *Text;
    bool Read;
    TColor Color;
    const char *Written;
  };
  // Names are read in any letter case, and hex digits after either 0x or $. System colours are
  // negative numbers: 0xFF00000F is -16777201, clBtnFace. 0xFF000019 has no name here and is
  // written in hex. Refused are an unknown name, a prefix without digits, digits followed by a
  // letter, and a number of more than 32 bits.
  const std::vector<TCase> cases = {{"clSilver", true, 0xC0C0C0, "clSilver"},
                                    {"CLRED", true, 0x0000FF, "clRed"},
                                    {"0x000000FF", true, 0x0000FF, "clRed"},
                                    {"$00C08080", true, 0xC08080, "0x00C08080"},
                                    {"255", true, 0x0000FF, "clRed"},
                                    {"-16777201", true, -16777201, "clBtnFace"},
                                    {"clNoSuch", false, 0, ""},
                                    {"0x", false, 0, ""},
                                    {"12a", false, 0, ""},
                                    {"0x1FFFFFFFF", false, 0, ""},
                                    {"clwindowtext", true, -16777208, "clWindowText"},
                                    {"0xFF000019", true, -16777191, "0xFF000019"},
                                    {"clNone", true, 0x1FFFFFFF, "clNone"},
                                    {"", false, 0, ""}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Text);
    // 77 marks the variable as untouched. A refused text has to leave it so, which lets a caller
    // pass in the current colour and keep it on failure.
    TColor color = 77;
    EXPECT_EQ(StringToColor(c.Text, color), c.Read);
    if (c.Read) {
      EXPECT_EQ(color, c.Color);
      EXPECT_EQ(ColorToString(color), c.Written);
    } else {
      EXPECT_EQ(color, 77);
    }
  }
  // A stored text that is no colour keeps the colour and lets the rest of the set load.
  TRVLRegistry registry;
  Open(registry, "Colours");
  // The bad text is stored under the first of two names, so that a load that gave up on it would
  // leave the second at its default and fail the last check.
  registry.WriteString("Background", "not a colour");
  registry.WriteString("Polygon overlay", "clRed");
  TRVLModelerColorsOptions colours;
  colours.Load(registry);
  EXPECT_EQ(colours.BackgroundColor(), 0x009F9F9F);
  EXPECT_EQ(colours.PolygonOverlayColor(), 0x0000FF);
}

// The format that keeps a list in a single text. An entry is put in quotes when it holds a blank,
// a comma, a quote or a tab, and quotes inside it are doubled.
TEST(OptionsTree, CommaTextRoundTrips) {
  struct TCase {
    std::vector<std::string> Entries;
    const char *Text;
  };
  // A list with one empty entry has to be written as two quotes, since an empty text already means
  // an empty list. With a second entry the comma is enough, so {"", "x"} becomes ",x".
  const std::vector<TCase> cases = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b"}, "a,b"},
      {{"a b", "c,d", "say \"hi\""}, "\"a b\",\"c,d\",\"say \"\"hi\"\"\""},
      {{"", "x"}, ",x"},
      {{"tab\there"}, "\"tab\there\""}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(CommaText(c.Entries), c.Text);
    EXPECT_EQ(ParseCommaText(c.Text), c.Entries);
  }
  // Texts that are read but would be written differently: blanks separate entries as commas do,
  // blanks at the start or around a quoted entry are dropped, and nothing between two commas or
  // after the last one counts as an empty entry.
  const std::vector<std::pair<const char *, std::vector<std::string>>> read = {
      {"  /a/b /c", {"/a/b", "/c"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {" \"x\"\"y\" , z", {"x\"y", "z"}}};
  for (const auto &r : read) {
    SCOPED_TRACE(r.first);
    EXPECT_EQ(ParseCommaText(r.first), r.second);
  }
}

// Recent files are compared without regard to letter case, and adding a known one moves it to the
// front instead of adding a second entry.
TEST(OptionsTree, RecentListsMoveAndTrim) {
  TRVLRecentFilesOptions files;
  files.AddRecentFile("C:\\Scenes\\a.rvl");
  files.AddRecentFile("other");
  files.AddRecentFile("c:\\scenes\\A.RVL");
  ASSERT_EQ(files.Count(), 2);
  // The entry moved to the front keeps the spelling it was first added with, not that of the later
  // call.
  EXPECT_EQ(files.Files(0), "C:\\Scenes\\a.rvl");
  EXPECT_EQ(files.IndexOf("OTHER"), 1);
  // An empty name is ignored, so the count stays at 2.
  files.AddRecentFile("");
  EXPECT_EQ(files.Count(), 2);

  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i)
    many.push_back("f" + std::to_string(i));
  // Assign takes the list as it is, even beyond the limit; trimming happens on the next addition.
  // With "new" in front, f0 to f14 fill indexes 1 to 15, and f15 to f19 drop off the end.
  files.Assign(many);
  EXPECT_EQ(files.Count(), 20);
  files.AddRecentFile("new");
  EXPECT_EQ(files.Count(), 16);
  EXPECT_EQ(files.Files(15), "f14");

  // Libraries have a larger limit, 64. After 65 additions l64 is in front and l0 has been dropped,
  // so index 63 holds l1. Deleting index 0 then brings l63 to the front.
  TRVLRecentLibrariesOptions libraries;
  for (int i = 0; i < 65; ++i)
    libraries.AddRecentFile("l" + std::to_string(i));
  EXPECT_EQ(libraries.Count(), 64);
  EXPECT_EQ(libraries.Files(63), "l1");
  libraries.Delete(0);
  EXPECT_EQ(libraries.Files(0), "l63");

  EXPECT_NE(Message([&] { files.Files(-1); }).find("Precondition Check Failed: 'Index >= 0'"),
            std::string::npos);
  // The list holds 16 files, so 16 is the first index past the end. The condition in the message
  // is searched for as text and must keep its wording.
  EXPECT_NE(Message([&] { files.Files(16); }).find("'Index < FRecentFiles->Count'"),
            std::string::npos);
}

// Unlike the recent files, search texts are told apart by letter case, because a search can depend
// on it.
TEST(OptionsTree, HistoriesKeepSixteenEntriesWithLetterCase) {
  // The replace set has a search list and a replace list of its own, each with its own additions.
  TRVLTextEditorReplaceOptions replace;
  replace.AddSearchString("abc");
  replace.AddSearchString("def");
  replace.AddSearchString("abc");
  replace.AddSearchString("Abc");
  replace.AddSearchString("");
  std::vector<std::string> list;
  replace.AssignSearchListTo(list);
  // The second "abc" moved the first one to the front, "Abc" was added as a new entry before it,
  // and the empty text was ignored.
  EXPECT_EQ(list, (std::vector<std::string>{"Abc", "abc", "def"}));
  for (int i = 0; i < 20; ++i)
    replace.AddReplaceString(std::to_string(i));
  // Of the texts "0" to "19" the last 16 remain, "19" in front and "4" at the end.
  EXPECT_EQ(replace.ReplaceListCount(), 16);
  EXPECT_EQ(replace.ReplaceString(), "19");

  TRVLTextEditorGoToLineOptions lines;
  EXPECT_EQ(lines.Line(), "");
  // Line numbers start at 1, so 0 and negative numbers are not remembered.
  lines.AddLine(0);
  lines.AddLine(-5);
  EXPECT_EQ(lines.LineCount(), 0);
  lines.AddLine(7);
  lines.AddLine(3);
  lines.AddLine(7);
  // Adding 7 again moves it in front of 3, so there are two entries, not three.
  EXPECT_EQ(lines.Line(), "7");
  EXPECT_EQ(lines.LineCount(), 2);
}

// Stands in for the program's highlighters: counts what the set asks of it.
class TCountingHighlighters : public TRVLTextEditorHighlighters {
public:
  // Load and Save use the registry's current key, so the value "Seen" turns up wherever the set
  // has taken the registry. The fallback 0 differs from the saved 42, so a load from a wrong key
  // is noticed.
  void Load(TRVLCustomRegistry &registry) override { Loaded = registry.ReadInt("Seen", 0); }
  void Save(TRVLCustomRegistry &registry) const override { registry.WriteInt("Seen", 42); }
  void Reset() override { ++Resets; }
  int Loaded = 0;
  int Resets = 0;
};

// Checks that the set passes loading, saving and resetting on to the highlighters installed in it,
// and that they work in the set's own key.
TEST_F(OptionsTreeTest, SyntaxHighlightingStreamsTheInstalledHighlighters) {
  // Declared before the tree, so it is destroyed after it. The set only borrows the pointer: the
  // object lives on the stack and must not be deleted by the tree.
  TCountingHighlighters highlighters;
  TRVLOptionsManager options;
  TRVLTextEditorSyntaxHighlightingOptions &set =
      *options.TextEditorOptions()->SyntaxHighlightingOptions();
  EXPECT_EQ(set.Highlighters(), nullptr);
  EXPECT_NE(Message([&] { set.SetHighlighters(nullptr); }).find("'rhs != NULL'"),
            std::string::npos);
  // Accepted once. A null pointer is refused before this, and the same object a second time is
  // refused after it, so highlighters can't be exchanged while the set lives.
  set.SetHighlighters(&highlighters);
  EXPECT_NE(Message([&] {
              set.SetHighlighters(&highlighters);
            }).find("Precondition Check Failed: 'FHighlighters == NULL'"),
            std::string::npos);
  // The text editor's branch alone, where the whole tree would put it.
  TRVLRegistry registry;
  // The empty name leaves the registry on the options key itself. The branch then enters its own
  // key by name, as it would when streamed as part of the whole tree.
  Open(registry, "");
  registry << *options.TextEditorOptions();
  TRVLRegistryValue value;
  EXPECT_TRUE(TRVLSettingsStore::ReadValue(Top + "Text editor options\\Syntax highlighting", "Seen",
                                           value));
  registry >> *options.TextEditorOptions();
  EXPECT_EQ(highlighters.Loaded, 42);
  options.TextEditorOptions()->Reset();
  // One reset of the branch must reach the highlighters exactly once; a second call by way of
  // another path would give 2.
  EXPECT_EQ(highlighters.Resets, 1);
}

// A stand-in node for the base's own rules.
class TNode : public TRVLCustomOptions {
public:
  explicit TNode(std::string name) : TRVLCustomOptions(std::move(name)) {}
  void Load(TRVLCustomRegistry &) override {}
  void Save(TRVLCustomRegistry &) const override {}
  template <class T> T *Add(std::unique_ptr<T> child) { return AddChild(std::move(child)); }
};

// Children are sorted as they are added, whatever the order of the calls. Byte order puts "grid"
// after "Selection", as capitals come before small letters, and "OpenGL" before the same name with
// one more byte.
TEST(OptionsTree, ChildrenSortByBytesAndHaveOneParent) {
  TNode root("root");
  // The plain pointer is kept to check the parent later. It has to stay valid while other nodes
  // are sorted in before it, so the nodes themselves must not move.
  TNode *sign = root.Add(std::make_unique<TNode>("OpenGL\xAE"));
  root.Add(std::make_unique<TNode>("Selection"));
  root.Add(std::make_unique<TNode>("OpenGL"));
  root.Add(std::make_unique<TNode>("grid"));
  root.Add(std::make_unique<TNode>("Grid"));
  EXPECT_EQ(ChildNames(root),
            (std::vector<std::string>{"Grid", "OpenGL", "OpenGL\xAE", "Selection", "grid"}));
  EXPECT_EQ(sign->Parent(), &root);
  EXPECT_EQ(root.Child(0)->HelpId(), -1);
  TNode other("other");
  EXPECT_NE(Message([&] {
              // An empty pointer is refused with an assertion, so code that walks the children
              // needs no test for null.
              other.Add(std::unique_ptr<TNode>());
            }).find("Precondition Check Failed: 'rhs != NULL'"),
            std::string::npos);
}

} // namespace
} // namespace RVL
