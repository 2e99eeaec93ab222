/*
 * Checks how settings kept in the older flat layout are read into a TRVLOptionsManager. The
 * fixture points XDG_CONFIG_HOME and HOME at a fresh temporary folder, so what its static helpers
 * write is what TRVLOptionsLegacy::Load finds. A test writes old sections first, then loads a new
 * tree, then compares the getters; the values must be in place before Load runs. Names of refused
 * values are gathered by a TRVLRegistry handed to Load.
 */
#include "Tavrel3D_Options/Tavrel3DOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ftw.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace RVL {
namespace {

// The nftw callback of TearDown. A folder can be removed only once it is empty, so the walk must
// visit contents first; a non-zero result from std::remove ends the walk and leaves the rest on
// disk.
int RemoveLegacyTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// The older flat layout, written as earlier releases wrote it, into a store of the test's own.
class OptionsLegacyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string that ends in
    // them.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-legacy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    // Both variables must be set before anything touches the store. They belong to the whole
    // process and stay set after the test, until the next SetUp points them at a new folder.
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("HOME", FFolder.c_str(), 1);
  }
  void TearDown() override {
    // FTW_DEPTH hands over the contents of a folder before the folder itself, and FTW_PHYS keeps
    // the walk from following symbolic links out of it.
    nftw(FFolder.c_str(), RemoveLegacyTestEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  // The path has no leading backslash, which is the form the TRVLSettingsStore calls take. Int and
  // Float put one in front, so that OpenKey starts at the root and not at the program's key.
  static std::string Section(const std::string &name) {
    return "Software\\Tavrel3D\\v1.0\\" + name;
  }
  static void Int(const std::string &section, const std::string &name, int number) {
    TRVLRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\" + Section(section)));
    ASSERT_TRUE(registry.WriteInt(name, number));
  }
  static void Float(const std::string &section, const std::string &name, double number) {
    TRVLRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\" + Section(section)));
    ASSERT_TRUE(registry.WriteFloat(name, number));
  }
  static void Text(const std::string &section, const std::string &name, const std::string &text) {
    ASSERT_TRUE(TRVLSettingsStore::WriteString(Section(section), name, text));
  }
  static void Binary(const std::string &section, const std::string &name,
                     const std::string &bytes) {
    TRVLRegistryValue value;
    value.Type = rvtBinary;
    value.Data.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(TRVLSettingsStore::WriteValue(Section(section), name, value));
  }
  // A list section: the names of its values are the entries.
  static void List(const std::string &section, const std::vector<std::string> &entries) {
    // An entry is the name of a value with an empty text, so repeating an entry writes the same
    // value again and does not lengthen the list.
    for (const std::string &entry : entries)
      Text(section, entry, "");
  }

  std::string FFolder;
};

TEST_F(OptionsLegacyTest, AnAccountWithNeitherLayoutHasNothingToImport) {
  EXPECT_FALSE(TRVLOptionsLegacy::HasOlderLayout());
  { TRVLRegistry registry; } // the program's key alone is no older layout
  EXPECT_FALSE(TRVLOptionsLegacy::HasOlderLayout());
  Int("Action Buffer", "Limit", 40);
  EXPECT_TRUE(TRVLOptionsLegacy::HasOlderLayout());
}

TEST_F(OptionsLegacyTest, TheOlderLayoutIsImportedThroughTheSetters) {
  Text("Colors", "Background", "clRed");
  Text("Colors", "GridMajorLines", "no colour at all");
  Text("Colors", "PolygonOverlay", "$00102030");
  Int("Work Space", "Time Line", 0);
  // Numbers out of range are pulled to the nearest limit: 1000 becomes a buffer size of 256, the
  // division count 0 below becomes 1, and the preset image width 2 becomes 8.
  Int("Action Buffer", "Limit", 1000);
  Int("General", "Create Backup Files", 0);
  Float("Grid", "MajorLinesSpacing", 2.5);
  Int("Grid", "MajorLinesDivision", 0);
  Int("General", "Default Interpolation", 2);
  Int("General", "Frame Count For New Scenes", 250);
  Int("General", "Save CSG", 0);
  Float("OpenGL", "Far Cliping Plane", 5000);
  List("Recent Files", {"/b.rvl", "/a.rvl"});
  // Fourteen letters in a fixed order of tools: the first goes to ZoomDynamic and the last to Ik.
  // Lower case is accepted and comes back as capitals, so f gives 'F' and z gives 'Z'.
  Text("Tools Shortcut", "Shortcuts", "fghjkmnoquvxyz");
  Int("Exporter", "Block Indent", 4);
  Int("Exporter", "British Spelling", 1);
  Text("Exporter", "Temporary Identifier", "Tmp_");
  // Lines parted by a bare line feed come back with a carriage return and line feed after each,
  // the last one included. The empty note below stays empty and gains no line end.
  Binary("Copyright", "Copyright Note", "line one\nline two");
  Binary("Copyright", "Ini File Copyright Note", "");
  Int("Text Editor Preferences", "Tab Character", 1);
  List("Text Editor Go to Lines History", {"12", "7"});
  // Some old flags have the opposite sense of the new ones: Entire Scope 1 must give FromCursor
  // false, and under Quick Render, Use AA 1 gives DoNotUseAntiAlias false and Save To File 0 gives
  // DoNotSaveImage true.
  Int("Search Options", "Entire Scope", 1);
  Int("Replace Options", "Case Sensitive", 1);
  List("Text Editor Search List", {"needle"});
  List("Text Editor Replace List", {"thread"});
  Int("Render Output", "Width", 800);
  // The import reads the height under the name Heght, so 600 is expected. The 999 stored under
  // Height would show up if the other spelling were read.
  Int("Render Output", "Heght", 600);
  Int("Render Output", "Height", 999);
  Int("Render Output", "Alpha Channel", 5);
  Int("Render Output", "Save To File", 0);
  Int("Render Output", "Output File Type", 4);
  Int("Quick Render", "Quality", 0);
  Int("Quick Render", "Use AA", 1);
  Int("Quick Render", "Save To File", 0);
  Int("Render AA", "Sampling Method", 2);
  Float("Render AA", "Threshold", 0.5);
  Int("Render Frames", "Final Frame", 30);
  Text("POV-Ray", "POV-Ray Executable", "/usr/bin/povray");
  List("Text Editor Search Path", {"/inc/"});
  Int("Parser Presets", "Image Width", 2);
  Float("Parser Presets", "Clock Delta", 0.25);
  Int("Importer", "Model Color", 0);
  Int("Importer", "Import Object Declarations", 1);
  List("Conditional Defines", {"OLD_DEFINE"});
  Int("Snap", "Translate_Snap", 0);
  Float("Snap", "Rotate_Quantum", 0.5);

  TRVLOptionsManager options;
  TRVLRegistry reporter;
  TRVLOptionsLegacy::Load(options, &reporter);

  const TRVLModelerOptions &m = *options.ModelerOptions();
  EXPECT_EQ(m.ColorsOptions()->BackgroundColor(), 0x000000FF);
  EXPECT_EQ(m.ColorsOptions()->GridMajorLinesColor(), 0x008C8C8C); // not a colour: kept
  EXPECT_EQ(m.ColorsOptions()->PolygonOverlayColor(), 0x00102030);
  EXPECT_FALSE(m.TimeControlVisible());
  EXPECT_EQ(m.ActionBufferOptions()->BufferSize(), 256u);
  EXPECT_FALSE(m.BackupOptions()->CreateBackup());
  EXPECT_EQ(m.GridsOptions()->MajorLinesSpacing(), 2.5f);
  EXPECT_EQ(m.GridsOptions()->MajorLinesDivisions(), 1u);
  EXPECT_EQ(m.AnimationOptions()->AnimationMode(), TRVLModelerAnimationOptions::amPingPong);
  EXPECT_EQ(m.FrameCountOptions()->FrameCount(), 250);
  EXPECT_FALSE(m.StreamingOptions()->SaveEvaluatedCSGs());
  EXPECT_EQ(m.OpenGLOptions()->Far(), 5000);
  EXPECT_EQ(m.RecentFilesOptions()->Count(), 2);
  EXPECT_EQ(m.ToolsShortcutsOptions()->ZoomDynamic(), 'F');
  EXPECT_EQ(m.ToolsShortcutsOptions()->Ik(), 'Z'); // free again once the first tool moved
  EXPECT_TRUE(m.DialogsOptions()->RememberStateBetweenSessions());
  EXPECT_FALSE(m.SnapOptions()->Translate().Snap());
  EXPECT_EQ(m.SnapOptions()->Rotate().Step(), 0.5);

  const TRVLExporterOptions &e = *options.ExporterOptions();
  EXPECT_EQ(e.FileLayoutOptions()->BlockIndent(), 4u);
  EXPECT_TRUE(e.SpellingOptions()->UseBritishSpelling());
  EXPECT_EQ(e.TemporaryIdentifiersOptions()->GeneralTemporaryIdentifier(), "Tmp_");
  EXPECT_EQ(e.NotesOptions()->PovCopyrightNote(), "line one\r\nline two\r\n");
  EXPECT_EQ(e.NotesOptions()->IniCopyrightNote(), "");

  const TRVLTextEditorOptions &t = *options.TextEditorOptions();
  EXPECT_TRUE(t.GeneralOptions()->TabCharacter());
  std::vector<std::string> lines;
  t.GoToLineOptions()->AssignLinesTo(lines);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_FALSE(t.SearchOptions()->FromCursor());
  EXPECT_TRUE(t.ReplaceOptions()->MatchCase());
  std::vector<std::string> replaced;
  t.ReplaceOptions()->AssignReplaceListTo(replaced);
  EXPECT_EQ(replaced, std::vector<std::string>{"thread"});
  std::vector<std::string> searched;
  t.ReplaceOptions()->AssignSearchListTo(searched);
  EXPECT_EQ(searched, std::vector<std::string>{"needle"});

  const TRVLRenderDefaultOptions &d = *options.RenderOptions()->DefaultOptions();
  EXPECT_EQ(d.OutputDefaultOptions()->Width(), 800u);
  EXPECT_EQ(d.OutputDefaultOptions()->Height(), 600u);
  EXPECT_TRUE(d.OutputDefaultOptions()->OutputAlphaChannel());
  EXPECT_FALSE(d.OutputDefaultOptions()->SaveImage());
  EXPECT_EQ(d.OutputDefaultOptions()->FileType(), TRVLRenderOutputDefaultOptions::ftPng);
  EXPECT_EQ(d.QuickRenderDefaultOptions()->Quality(), 3); // 0 is refused: kept and named
  EXPECT_FALSE(d.QuickRenderDefaultOptions()->DoNotUseAntiAlias());
  EXPECT_TRUE(d.QuickRenderDefaultOptions()->DoNotSaveImage());
  EXPECT_EQ(d.AntiAliasDefaultOptions()->SamplingMethod(),
            TRVLRenderAntiAliasDefaultOptions::smAdaptiveRecursive);
  EXPECT_EQ(d.AntiAliasDefaultOptions()->Threshold(), 0.5f);
  EXPECT_EQ(d.AnimationDefaultOptions()->FinalFrame(), 30);
  EXPECT_EQ(options.RenderOptions()->IntegrationOptions()->PvenginePath(), "/usr/bin/povray");

  const TRVLImporterOptions &i = *options.ImporterOptions();
  EXPECT_EQ(i.SearchPathsOptions()->Paths(0), "/inc");
  EXPECT_EQ(i.PovRayPresetsOptions()->ImageWidth(), 8u);
  EXPECT_EQ(i.PovRayPresetsOptions()->ClockDelta(), 0.25f);
  EXPECT_TRUE(i.ModelColorOptions()->UseDefault());
  EXPECT_TRUE(i.DeclarationsOptions()->ImportObjectDeclarations());
  ASSERT_EQ(i.ConditionalDefinesOptions()->Count(), 1u);
  EXPECT_EQ(i.ConditionalDefinesOptions()->Defines(0), "OLD_DEFINE");

  // The whole list is compared, so the unreadable grid colour and the numbers pulled into range
  // must not appear in it; only the refused quality does.
  EXPECT_EQ(reporter.RejectedValues(),
            std::vector<std::string>{"Software\\Tavrel3D\\v1.0\\Quick Render\\Quality"});
  // Nothing was written by the import; a save writes the tree and keeps the old sections.
  EXPECT_FALSE(TRVLSettingsStore::KeyExists(Section("Tavrel3D options")));
  TRVLRegistry registry(TRVLRegistry::Batched);
  registry << options;
  EXPECT_TRUE(registry.Commit());
  EXPECT_TRUE(TRVLSettingsStore::KeyExists(Section("Tavrel3D options")));
  EXPECT_TRUE(TRVLSettingsStore::KeyExists(Section("Quick Render")));
}

// Each row replaces the text stored by the row before. The first three are refused with 13
// characters, 15 characters and a digit; the fourth has the right length of 14 but two blanks,
// while the last, with a single blank, is taken.
TEST_F(OptionsLegacyTest, ShortcutTextsAreTakenWholeOrNotAtAll) {
  struct TCase {
    const char *Text;
    bool Taken;
  };
  const TCase cases[] = {{"ABCDEFGHIJKLM", false},
                         {"ABCDEFGHIJKLMNO", false},
                         {"ABCDEFGHIJKLM1", false},
                         {"FGHJKMNOQUV  Y", false},
                         {"fghjkmnoquvxy ", true}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Text);
    Text("Tools Shortcut", "Shortcuts", c.Text);
    TRVLOptionsManager options;
    // Read from a new tree before Load, so that a refused text is shown to leave the first tool's
    // key as it was.
    const char before = options.ModelerOptions()->ToolsShortcutsOptions()->ZoomDynamic();
    TRVLOptionsLegacy::Load(options);
    const TRVLModelerToolsShortcutsOptions &keys =
        *options.ModelerOptions()->ToolsShortcutsOptions();
    EXPECT_EQ(keys.ZoomDynamic(), c.Taken ? 'F' : before);
    if (c.Taken) {
      EXPECT_EQ(keys.Ik(), ' ');
    }
  }
}

} // namespace
} // namespace RVL
