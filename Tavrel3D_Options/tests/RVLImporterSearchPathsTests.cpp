#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterSearchPathsImport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Parser/RVLParser.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ftw.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace RVL {
namespace {

int RemoveSearchPathsTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Real folders under a temporary one, and a store of its own.
class ImporterSearchPathsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-searchpaths-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    setenv("XDG_CONFIG_HOME", (Folder + "/config").c_str(), 1);
    setenv("HOME", Folder.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  void TearDown() override {
    nftw(Folder.c_str(), RemoveSearchPathsTestEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  std::string MakeFolder(const std::string &name) {
    const std::string path = Folder + "/" + name;
    for (std::size_t i = 1; i <= path.size(); ++i)
      if (i == path.size() || path[i] == '/')
        mkdir(path.substr(0, i).c_str(), 0700);
    return path;
  }
  void Write(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string Folder;
};

TEST(ImporterSearchPaths, AddKeepsOnePathPerFolderAsTheFileSystemNamesItAndDropsOneTrailingSlash) {
  TRVLImporterSearchPathsOptions Paths;
  const struct {
    const char *Added;
    const char *Last; // the last entry afterwards
    unsigned Count;
  } Cases[] = {
      {"/usr/include/", "/usr/include", 1},
      {"/usr/include", "/usr/include", 1}, // the same folder: not added
      {"/USR/Include", "/USR/Include", 2}, // another folder, which differs in case only
      {"/a//", "/a/", 3},                  // only one separator goes
      {"/", "/", 4},                       // the root keeps its separator
      {"/", "/", 4},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Added);
    Paths.Add(Case.Added);
    EXPECT_EQ(Paths.Count(), Case.Count);
    EXPECT_EQ(Paths.Paths(static_cast<int>(Paths.Count()) - 1), Case.Last);
  }
  EXPECT_EQ(Paths.IndexOf("/USR/Include"), 1);
  EXPECT_EQ(Paths.IndexOf("/USR/INCLUDE"), -1);
  EXPECT_EQ(Paths.IndexOf("/usr/include/"), -1);
  Paths.Delete(1);
  Paths.Delete(1);
  EXPECT_EQ(Paths.Count(), 2u);
  EXPECT_EQ(Paths.Paths(1), "/");
  for (int Index : {-1, 2}) {
    SCOPED_TRACE(Index);
    try {
      Paths.Delete(Index);
      ADD_FAILURE() << "no exception";
    } catch (const PException &Error) {
      EXPECT_NE(std::string(Error.what()).find("Index out of bounds: " + std::to_string(Index)),
                std::string::npos);
    }
    EXPECT_THROW(Paths.Paths(Index), PException);
  }
  Paths.AssignSearchPaths({"/x/", "/", "", "/y"});
  EXPECT_EQ(Paths.SearchPathsList(), (std::vector<std::string>{"/x", "/", "", "/y"}));
}

TEST(ImporterSearchPaths, DefinesDropEmptyAndSemicolonEntriesWhereverTheyStand) {
  TRVLImporterConditionalDefinesOptions Defines;
  Defines.AssignDefines({";", "", "A", ";", ";", "B;", " ", ""});
  EXPECT_EQ(Defines.DefinesList(), (std::vector<std::string>{"A", "B;", " "}));
  TRVLMemoryRegistry Store;
  ASSERT_TRUE(Store.OpenKey("Conditional defines"));
  Store.WriteString("Defines", "X,,Y,");
  Defines.Load(Store);
  EXPECT_EQ(Defines.DefinesList(), (std::vector<std::string>{"X", "Y"}));
  Store.WriteString("Defines", "");
  Defines.Load(Store);
  EXPECT_EQ(Defines.Count(), 0u);
}

TEST(ImporterSearchPaths, PresetsLoadTheStoredImageSizeUnclamped) {
  TRVLImporterPovRayPresetsOptions Presets;
  TRVLMemoryRegistry Store;
  ASSERT_TRUE(Store.OpenKey("POV-Ray presets"));
  Store.WriteInt("Image width", 4);
  Store.WriteInt("Image height", 20000);
  Presets.Load(Store);
  EXPECT_EQ(Presets.ImageWidth(), 4u);
  EXPECT_EQ(Presets.ImageHeight(), 20000u);
  Presets.SetImageWidth(Presets.ImageWidth());
  Presets.SetImageHeight(Presets.ImageHeight());
  EXPECT_EQ(Presets.ImageWidth(), 8u);
  EXPECT_EQ(Presets.ImageHeight(), 16384u);
}

// Whether the user set the image size is stored with it; a store without the flag (written
// before it existed) and a reset leave the size to the render settings.
TEST(ImporterSearchPaths, PresetsKeepWhetherTheUserSetTheImageSize) {
  TRVLImporterPovRayPresetsOptions Presets;
  TRVLMemoryRegistry Store;
  ASSERT_TRUE(Store.OpenKey("POV-Ray presets"));
  Store.WriteInt("Image width", 640);
  Presets.Load(Store);
  EXPECT_FALSE(Presets.ImageSizeSetByUser());
  Presets.SetImageSizeSetByUser(true);
  Presets.Save(Store);
  TRVLImporterPovRayPresetsOptions Read;
  Read.Load(Store);
  EXPECT_TRUE(Read.ImageSizeSetByUser());
  EXPECT_EQ(Read.ImageWidth(), 640u);
  Read.Reset();
  EXPECT_FALSE(Read.ImageSizeSetByUser());
  EXPECT_EQ(Read.ImageWidth(), 360u);
}

TEST_F(ImporterSearchPathsTest, LibraryPathsComeFromQuotedLinesOfExistingUnlistedFolders) {
  const std::string Include = MakeFolder("povray/include");
  const std::string Listed = MakeFolder("povray/Listed");
  const std::string Ini = Folder + "/povray.ini";
  Write(Ini, "[Section]\n"
             "  library_path = \"" +
                 Include +
                 "\"\r\n"
                 "Library_Path=\"" +
                 Listed +
                 "\"\n" // listed
                 ";Library_Path=\"" +
                 Folder +
                 "\"\n" // commented out
                 "Library_Path=" +
                 Folder +
                 "\n" // no quotes
                 "Library_Path=\"" +
                 Folder +
                 "\n" // no closing quote
                 "Library_Path=\"" +
                 Folder +
                 "/missing\"\n" // no such folder
                 "Library_Path=\"\"\n"
                 "[Other]\n"
                 "LIBRARY_PATH=\"" +
                 Include +
                 "\"\n" // already taken
                 "Input_File_Name=\"" +
                 Folder + "\"\n");
  EXPECT_EQ(RVLImporterLibraryPaths(Ini, {Listed}), std::vector<std::string>{Include});
  // A listed folder whose name differs in case is another folder: the existing one is new.
  std::string ListedInOtherCase = Listed;
  for (char &C : ListedInOtherCase)
    C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  EXPECT_EQ(RVLImporterLibraryPaths(Ini, {ListedInOtherCase}),
            (std::vector<std::string>{Include, Listed}));
  EXPECT_TRUE(RVLImporterLibraryPaths(Folder + "/none.ini", {}).empty());
  EXPECT_EQ(RVLImporterNewPathsMessage(1), "1 new path added to search list");
  EXPECT_EQ(RVLImporterNewPathsMessage(3), "3 new paths added to search list");
}

TEST_F(ImporterSearchPathsTest, TheIniIsLookedForUnderHomeThenInTheDocumentsFolderThenTheSystems) {
  const std::string Home = MakeFolder("install");
  const std::string Documents = MakeFolder("Documents");
  const std::string Fallback = Documents + "/POV-Ray/v3.6/ini/povray.ini";
  EXPECT_EQ(RVLImporterPovrayIniCandidate(Home, Documents), Fallback);
  EXPECT_EQ(RVLImporterPovrayIniCandidate("", ""), "/renderer/povray.ini");
  // The system's file, when it exists, stands in for both.
  const std::string System = Folder + "/system.ini";
  EXPECT_EQ(RVLImporterPovrayIniCandidate(Home, Documents, System), Fallback);
  Write(System, "");
  EXPECT_EQ(RVLImporterPovrayIniCandidate(Home, Documents, System), System);
  EXPECT_EQ(RVLImporterPovrayIniCandidate("", "", System), System);
  MakeFolder("Documents/POV-Ray/v3.6/ini");
  Write(Fallback, "");
  EXPECT_EQ(RVLImporterPovrayIniCandidate(Home, Documents, System), Fallback);
  MakeFolder("install/renderer");
  Write(Home + "/renderer/povray.ini", "");
  EXPECT_EQ(RVLImporterPovrayIniCandidate(Home, Documents, System), Home + "/renderer/povray.ini");
  EXPECT_EQ(RVLImporterPovrayIniCandidate(Home, Documents), Home + "/renderer/povray.ini");
  // The installation folder comes from the settings store; the documents from the home folder.
  EXPECT_EQ(RVLImporterPovRayHome(), "");
  TRVLSettingsStore::WriteString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", Home);
  EXPECT_EQ(RVLImporterPovRayHome(), Home);
  EXPECT_EQ(RVLImporterDocumentsFolder(), Folder + "/Documents");
}

// A new account whose povray.ini lies where Debian's povray 3.7 reads a user's, in its order:
// the file $POVINI names, povray.ini in the current folder, ~/.povray/3.7/povray.ini, and, without
// a system's file, povray 3.5's ~/.povrayrc, each naming its folder in another of povray's forms.
// The first import finds the include file that povray finds through it.
TEST_F(ImporterSearchPathsTest, TheUsersPovrayIniIsReadInPovraysOrderAndFindsTheInclude) {
  const std::string SystemIni = RVLImporterSystemPovrayIni();
  RVLImporterSystemPovrayIni() = Folder + "/none/povray.ini";
  const char *NamedBefore = std::getenv("POVINI");
  const std::string SavedNamed = NamedBefore != nullptr ? NamedBefore : "";
  unsetenv("POVINI");
  char *Current = getcwd(nullptr, 0);
  ASSERT_NE(Current, nullptr);
  const std::string SavedCurrent = Current;
  std::free(Current);
  ASSERT_EQ(chdir(MakeFolder("work").c_str()), 0);
  const std::string Scene = Folder + "/work/scene.pov";
  Write(Scene, "#include \"mine.inc\"\nsphere { 0, Mine }\n");
  // Each place names a folder of its own holding the include file.
  // Form holds the folder's place as "@".
  const auto Place = [&](const std::string &Ini, const std::string &Name, std::string Form) {
    const std::string Include = MakeFolder(Name);
    Write(Include + "/mine.inc", "#declare Mine = 1;\n");
    Write(Ini,
          "; the renderer's settings\nWidth = 320\n" + Form.replace(Form.find('@'), 1, Include));
    return Include;
  };
  MakeFolder(".povray/3.7");
  const struct {
    const char *Step;
    std::function<std::string()> Make;
  } Steps[] = {
      {"~/.povrayrc", [&] { return Place(Folder + "/.povrayrc", "older-include", "+L@\n"); }},
      {"~/.povray/3.7/povray.ini",
       [&] {
         return Place(Folder + "/.povray/3.7/povray.ini", "user-include",
                      "Library_Path = @ ; mine\n");
       }},
      {"povray.ini in the current folder",
       [&] { return Place(Folder + "/work/povray.ini", "current-include", "library_path='@'\n"); }},
      {"$POVINI", [&] {
         setenv("POVINI", (Folder + "/named.ini").c_str(), 1);
         return Place(Folder + "/named.ini", "named-include", "Library_Path=\"@\"\n");
       }}};
  Support::RegisterKernelFactories();
  for (const auto &Step : Steps) {
    SCOPED_TRACE(Step.Step);
    const std::string Include = Step.Make();
    TRVLOptionsManager Tree;
    TRVLImporterSearchPathsOptions &Paths = *Tree.ImporterOptions()->SearchPathsOptions();
    EXPECT_TRUE(RVLImporterTakeRendererPaths(Paths));
    EXPECT_EQ(Paths.SearchPathsList(), std::vector<std::string>{Include});
    std::unique_ptr<PScene> Made(PFactories::Factories().SceneFactory()->Create());
    PPovParser Parser(Tree.ImporterOptions());
    std::string Error;
    Parser.OnError = [&Error](int, const char *Text, const char *) { Error = Text; };
    Parser.Parse(Made.get(), Scene.c_str(), nullptr);
    EXPECT_EQ(Error, "");
    EXPECT_EQ(Made->ChildCount(), 1);
  }
  ASSERT_EQ(chdir(SavedCurrent.c_str()), 0);
  if (NamedBefore != nullptr)
    setenv("POVINI", SavedNamed.c_str(), 1);
  else
    unsetenv("POVINI");
  RVLImporterSystemPovrayIni() = SystemIni;
}

TEST(ImporterSearchPaths, DebiansPovrayIniGivesItsLibraryFolders) {
  const std::string Ini = "/etc/povray/3.7/povray.ini";
  if (!std::ifstream(Ini))
    GTEST_SKIP() << "povray is not installed";
  const std::vector<std::string> Found = RVLImporterLibraryPaths(Ini, {});
  ASSERT_FALSE(Found.empty());
  for (const std::string &Path : Found)
    EXPECT_TRUE(RVLImporterFolderExists(Path)) << Path;
  EXPECT_NE(std::find(Found.begin(), Found.end(), "/usr/share/povray-3.7/include"), Found.end());
  // Listed already: nothing new. Listed in other case only: other folders, all new again.
  EXPECT_TRUE(RVLImporterLibraryPaths(Ini, Found).empty());
  std::vector<std::string> Upper = Found;
  for (std::string &Path : Upper)
    for (char &C : Path)
      C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  EXPECT_EQ(RVLImporterLibraryPaths(Ini, Upper), Found);
}

// The search paths of a tree read at start: a list never set takes the renderer's library paths
// (those of the povray.ini povray reads: the user's, else the system's), and the store keeps them;
// a list the user emptied stays empty, also once stored and read again.
TEST_F(ImporterSearchPathsTest, AListNeverSetTakesTheRenderersPathsAndOneTheUserEmptiedStaysEmpty) {
  const std::string SystemInclude = MakeFolder("system/include");
  const std::string UserInclude = MakeFolder("user/include");
  const std::string SystemIni = RVLImporterSystemPovrayIni();
  RVLImporterSystemPovrayIni() = Folder + "/system/povray.ini";
  Write(RVLImporterSystemPovrayIni(), "Library_Path=\"" + SystemInclude + "\"\n");
  const std::string UserIni = MakeFolder(".povray/3.7") + "/povray.ini";
  // A tree read from the store, as at start.
  const auto Read = [](TRVLMemoryRegistry &Store) {
    auto Tree = std::make_unique<TRVLOptionsManager>();
    Store >> *Tree;
    return Tree;
  };
  const auto Paths = [](TRVLOptionsManager &Tree) -> TRVLImporterSearchPathsOptions & {
    return *Tree.ImporterOptions()->SearchPathsOptions();
  };
  const struct {
    bool Older; // a store written before the flag, holding an empty list
    const char *UserIni;
    std::vector<std::string> Taken;
  } Cases[] = {
      {false, nullptr, {SystemInclude}},
      {true, nullptr, {SystemInclude}},
      {false, "Library_Path=\"USER\"\n", {UserInclude}},
      // Bare values and +L switches, as povray reads them; the system's file is not read then.
      {true, "Library_Path=USER\n+LSYSTEM\n", {UserInclude, SystemInclude}},
      {false, "+LUSER\n", {UserInclude}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Older ? "an older store" : "a fresh store") +
                 (Case.UserIni != nullptr ? ", a user's povray.ini" : ""));
    std::remove(UserIni.c_str());
    if (Case.UserIni != nullptr) {
      std::string Text = Case.UserIni;
      for (const auto &[Key, Include] :
           {std::pair<std::string, std::string>{"USER", UserInclude}, {"SYSTEM", SystemInclude}})
        if (const std::size_t At = Text.find(Key); At != std::string::npos)
          Text.replace(At, Key.size(), Include);
      Write(UserIni, Text);
    }
    TRVLMemoryRegistry Store;
    if (Case.Older) {
      ASSERT_TRUE(Store.OpenKey("Tavrel3D options\\Importer options\\Search paths"));
      Store.WriteString("Paths", "");
      Store.CloseKey();
    }
    std::unique_ptr<TRVLOptionsManager> Tree = Read(Store);
    EXPECT_TRUE(RVLImporterTakeRendererPaths(Paths(*Tree)));
    EXPECT_EQ(Paths(*Tree).SearchPathsList(), Case.Taken);
    // Written and read again, the list is there and nothing more is taken.
    Store << *Tree;
    std::unique_ptr<TRVLOptionsManager> Again = Read(Store);
    EXPECT_EQ(Paths(*Again).SearchPathsList(), Case.Taken);
    EXPECT_FALSE(RVLImporterTakeRendererPaths(Paths(*Again)));

    // The user empties the list: it stays empty, stored and read again.
    Paths(*Again).Clear();
    Paths(*Again).SetSetByUser(true);
    Store << *Again;
    std::unique_ptr<TRVLOptionsManager> Emptied = Read(Store);
    EXPECT_FALSE(RVLImporterTakeRendererPaths(Paths(*Emptied)));
    EXPECT_TRUE(Paths(*Emptied).SearchPathsList().empty());
    // Reset puts the renderer's paths back in reach.
    Emptied->Reset();
    EXPECT_TRUE(RVLImporterTakeRendererPaths(Paths(*Emptied)));
  }
  // The user's file, which povray reads, names no folder: povray then has none but the current
  // folder's, and the list takes none either, nor those of places povray does not read (POV-Ray
  // for Windows' own file in the documents folder, which the page's import button reads).
  Write(UserIni, "; nothing\nLibrary_Path=\"" + Folder + "/missing\"\n");
  const std::string DocumentsIni = MakeFolder("Documents/POV-Ray/v3.6/ini") + "/povray.ini";
  Write(DocumentsIni, "Library_Path=\"" + UserInclude + "\"\n");
  ASSERT_EQ(RVLImporterPovrayIni(), DocumentsIni);
  {
    TRVLMemoryRegistry Store;
    std::unique_ptr<TRVLOptionsManager> Tree = Read(Store);
    EXPECT_FALSE(RVLImporterTakeRendererPaths(Paths(*Tree)));
    EXPECT_TRUE(Paths(*Tree).NeverSet());
    EXPECT_TRUE(Paths(*Tree).SearchPathsList().empty());
  }
  std::remove(DocumentsIni.c_str());
  // No povray.ini anywhere: the list stays empty and is tried again next time.
  std::remove(UserIni.c_str());
  RVLImporterSystemPovrayIni() = Folder + "/none/povray.ini";
  TRVLMemoryRegistry Store;
  std::unique_ptr<TRVLOptionsManager> Tree = Read(Store);
  EXPECT_FALSE(RVLImporterTakeRendererPaths(Paths(*Tree)));
  EXPECT_TRUE(Paths(*Tree).NeverSet());
  RVLImporterSystemPovrayIni() = SystemIni;
}

} // namespace
} // namespace RVL
