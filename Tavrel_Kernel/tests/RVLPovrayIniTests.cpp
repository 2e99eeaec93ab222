// The settings file povray 3.7 reads at its start, as Debian's povray was seen to look for it: the
// importer's search paths and the font names of scripts both come from that one file.

#include "Tavrel_Kernel/Tavrel_Utils/RVLPovrayIni.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

namespace fs = std::filesystem;

// The places of a search, all in a folder of the test's own, and what each row puts there.
enum PIniPlace { Named, Current, Home, System, OlderHome, OlderSystem, NoPlace };

// Each row makes the files of Present (a folder where Folder says so) and expects the file of
// Read. A $POVINI is set in every row but one, also where it names no file.
TEST(PovrayIni, TheFirstFileThatOpensInPovraysOrderIsTheOneRead) {
  const fs::path Root =
      fs::temp_directory_path() / ("tavrel_povray_ini_" + std::to_string(getpid()));
  fs::remove_all(Root);
  PovrayIni::PPlaces Places;
  Places.Named = (Root / "named.ini").string();
  Places.Current = (Root / "work").string();
  Places.Home = (Root / "home").string();
  Places.System = (Root / "etc/povray/3.7/povray.ini").string();
  Places.OlderSystem = (Root / "etc/povray.ini").string();
  const std::string Files[] = {
      Places.Named,  Places.Current + "/povray.ini", Places.Home + "/.povray/3.7/povray.ini",
      Places.System, Places.Home + "/.povrayrc",     Places.OlderSystem};
  // povray's order, each file once.
  EXPECT_EQ(PovrayIni::Candidates(Places),
            std::vector<std::string>(std::begin(Files), std::end(Files)));
  const struct {
    const char *What;
    std::vector<PIniPlace> Present;
    PIniPlace Read;
    bool Unnamed = false;
    PIniPlace Folder = NoPlace;
  } Rows[] = {
      {"all of them: the file $POVINI names",
       {Named, Current, Home, System, OlderHome, OlderSystem},
       Named},
      {"$POVINI names no file: the current folder's", {Current, Home, System, OlderHome}, Current},
      {"no $POVINI: the current folder's", {Named, Current, Home, System}, Current, true},
      {"none in the current folder: the user's", {Home, System, OlderHome, OlderSystem}, Home},
      {"no user's: the system's, before povray 3.5's", {System, OlderHome, OlderSystem}, System},
      {"no system's: povray 3.5's user's", {OlderHome, OlderSystem}, OlderHome},
      {"povray 3.5's system's last", {OlderSystem}, OlderSystem},
      {"none at all", {}, NoPlace},
      {"a folder named povray.ini in the current folder ends the search, as it ends povray's",
       {Home, System},
       Current,
       false,
       Current},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.What);
    fs::remove_all(Root);
    fs::create_directories(Places.Current);
    for (const PIniPlace Present : Row.Present) {
      fs::create_directories(fs::path(Files[Present]).parent_path());
      std::ofstream(Files[Present]) << "Library_Path=/x\n";
    }
    if (Row.Folder != NoPlace)
      fs::create_directories(Files[Row.Folder]);
    PovrayIni::PPlaces Searched = Places;
    if (Row.Unnamed)
      Searched.Named.clear();
    EXPECT_EQ(PovrayIni::Find(Searched), Row.Read == NoPlace ? std::string() : Files[Row.Read]);
  }
  fs::remove_all(Root);
}

// The places of this process: $POVINI as set, the current folder, and a home only when HOME names
// an absolute folder; what is missing is left out of the search.
TEST(PovrayIni, ThisProcessSearchesFromItsEnvironmentAndCurrentFolder) {
  const char *WasNamed = std::getenv("POVINI");
  const char *WasHome = std::getenv("HOME");
  const std::string SavedNamed = WasNamed != nullptr ? WasNamed : "";
  const std::string SavedHome = WasHome != nullptr ? WasHome : "";
  const std::string Current = fs::current_path().string();
  const struct {
    const char *What;
    const char *NamedValue;
    const char *HomeValue;
    std::vector<std::string> Expected;
  } Rows[] = {
      {"both set",
       "/n/povray.ini",
       "/h",
       {"/n/povray.ini", Current + "/povray.ini", "/h/.povray/3.7/povray.ini",
        "/etc/povray/3.7/povray.ini", "/h/.povrayrc", "/etc/povray.ini"}},
      {"neither set",
       nullptr,
       nullptr,
       {Current + "/povray.ini", "/etc/povray/3.7/povray.ini", "/etc/povray.ini"}},
      {"an empty $POVINI and a relative home",
       "",
       "h",
       {Current + "/povray.ini", "/etc/povray/3.7/povray.ini", "/etc/povray.ini"}},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.What);
    if (Row.NamedValue != nullptr)
      setenv("POVINI", Row.NamedValue, 1);
    else
      unsetenv("POVINI");
    if (Row.HomeValue != nullptr)
      setenv("HOME", Row.HomeValue, 1);
    else
      unsetenv("HOME");
    EXPECT_EQ(PovrayIni::Candidates(PovrayIni::ThisProcess()), Row.Expected);
  }
  if (WasNamed != nullptr)
    setenv("POVINI", SavedNamed.c_str(), 1);
  else
    unsetenv("POVINI");
  if (WasHome != nullptr)
    setenv("HOME", SavedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

// The library folders of one povray.ini, line form by line form. Each row's folders are those that
// Debian's povray 3.7 (3.7.0.10) listed and found a scene's #include in, the row's text being its
// ~/.povray/3.7/povray.ini, for these very four folders: A, B, "C D" (a blank) and "E;F" (a
// ";"). The reader gives values as povray takes them; only those naming a folder are compared.
TEST(PovrayIni, TheLibraryFoldersAreThosePovrayReadsFromEachLineForm) {
  const fs::path Root =
      fs::temp_directory_path() / ("tavrel_povray_ini_lines_" + std::to_string(getpid()));
  fs::remove_all(Root);
  const std::map<char, std::string> Folders = {{'A', (Root / "A").string()},
                                               {'B', (Root / "B").string()},
                                               {'S', (Root / "C D").string()},
                                               {'Q', (Root / "E;F").string()}};
  for (const auto &[Key, Folder] : Folders)
    fs::create_directories(Folder);
  const struct {
    const char *What;
    std::string Text; // {A}, {B}, {S} and {Q} stand for the folders
    std::string Used; // the folders' keys, in povray's order
  } Rows[] = {
      {"bare", "Library_Path={A}\n", "A"},
      {"double-quoted", "Library_Path=\"{A}\"\n", "A"},
      {"single-quoted", "Library_Path='{A}'\n", "A"},
      {"blanks around the =", "Library_Path = {A}\n", "A"},
      {"tabs", "\tLibrary_Path\t=\t{A}\n", "A"},
      {"the name in lower case", "library_path={A}\n", "A"},
      {"the name in upper case", "LIBRARY_PATH={A}\n", "A"},
      {"+L", "+L{A}\n", "A"},
      {"+l", "+l{A}\n", "A"},
      {"-L", "-L{A}\n", "A"},
      {"+L double-quoted", "+L\"{S}\"\n", "S"},
      {"+L single-quoted", "+L'{S}'\n", "S"},
      {"two switches on a line", "+L{A} +L{B}\n", "AB"},
      {"two switches apart by a tab", "+L{A}\t+L{B}\n", "AB"},
      {"another switch first", "+W8 +L{A}\n", "A"},
      {"another switch with a quoted blank first", "+O\"a b.png\" +L{A}\n", "A"},
      {"a switch, then a name=value", "+L{A} Library_Path={B}\n", "AB"},
      {"two switches without a blank: one value", "+L{A}+L{B}\n", ""},
      {"a comment after a bare value", "Library_Path={A} ; comment\n", "A"},
      {"a comment right after a bare value", "Library_Path={A};comment\n", "A"},
      {"a comment after a quoted value", "Library_Path=\"{A}\" ; comment\n", "A"},
      {"a comment after a switch", "+L{A};+L{B}\n", "A"},
      {"commented out", ";Library_Path={A}\n", ""},
      {"commented out, indented", "  ; Library_Path={A}\n", ""},
      {"a bare value with a blank", "Library_Path={S}\n", "S"},
      {"a quoted value with a ;", "Library_Path=\"{Q}\"\n", "Q"},
      {"a bare value with a ;: cut there", "Library_Path={Q}\n", ""},
      {"blanks after a bare value: kept", "Library_Path={A}  \n", ""},
      {"a bare value with a blank, then a comment: the blank before it kept",
       "Library_Path={S} ;c\n", ""},
      {"a bare value, then a switch: the switch passed over", "Library_Path={A} +L{B}\n", "A"},
      {"a bare value, then a word", "Library_Path={A} x\n", ""},
      {"a quoted value, then a word", "Library_Path=\"{A}\" {B}\n", "A"},
      {"a quoted value, then a switch", "Library_Path=\"{A}\" +L{B}\n", "A"},
      {"a blank inside the quotes", "Library_Path=\" {A}\"\n", ""},
      {"an unclosed quote", "Library_Path=\"{A}\n", ""},
      {"an unclosed single quote", "Library_Path='{A}\n", ""},
      {"an unclosed quote after +L", "+L\"{A}\n", ""},
      {"an unclosed quote takes the lines after it", "+L\"{A}\n+L{B}\n", ""},
      {"a quote closed on a later line", "Library_Path=\"{A}\nx\" +L{S}\nLibrary_Path={B}\n", "B"},
      {"quotes that differ", "Library_Path=\"{A}'\n", ""},
      {"empty", "Library_Path=\n", ""},
      {"empty quotes", "Library_Path=\"\"\n", ""},
      {"a comment for a value", "Library_Path=;{A}\n", ""},
      {"CR LF line ends", "Library_Path={A}\r\n+L{B}\r\n", "AB"},
      {"CR line ends", "Library_Path={A}\rLibrary_Path={B}\r", "AB"},
      {"no line end at the end", "Library_Path={A}", "A"},
      {"file order", "Library_Path={B}\n+L{A}\n", "BA"},
      {"bare, +L and quoted", "Library_Path={A}\n+L{B}\nLibrary_Path=\"{S}\"\n", "ABS"},
      {"another name, then a switch", "Width=8 +L{A}\n", ""},
      {"another name's quoted value", "Input_File_Name=\"x y.pov\"\nLibrary_Path={A}\n", "A"},
      {"a section label ends the file", "Library_Path={B}\n[Sec]\nLibrary_Path={A}\n", "B"},
      {"a section label first", "[Options]\nLibrary_Path={A}\n", ""},
      {"an indented section label", "  [Sec]\nLibrary_Path={A}\n", ""},
      {"a section label after a switch", "+L{A} [Sec]\n+L{B}\n", "A"},
      {"a section label commented out", "; [Sec]\nLibrary_Path={A}\n", "A"},
      {"a section label in a bare value", "Library_Path={A} [Sec]\nLibrary_Path={B}\n", "B"},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.What);
    std::string Text = Row.Text;
    for (const auto &[Key, Folder] : Folders)
      for (std::size_t At; (At = Text.find(std::string("{") + Key + "}")) != std::string::npos;)
        Text.replace(At, 3, Folder);
    std::istringstream In(Text);
    std::string Used;
    for (const std::string &Path : PovrayIni::LibraryPaths(In))
      for (const auto &[Key, Folder] : Folders)
        if (Path == Folder)
          Used += Key;
    EXPECT_EQ(Used, Row.Used);
  }
  // Read from the file povray reads: one in the current folder before the home's.
  PovrayIni::PPlaces Places;
  Places.Current = (Root / "work").string();
  Places.Home = (Root / "home").string();
  Places.System = Places.OlderSystem = "";
  EXPECT_TRUE(PovrayIni::LibraryPaths(Places).empty());
  fs::create_directories(Root / "home/.povray/3.7");
  std::ofstream(Root / "home/.povray/3.7/povray.ini") << "Library_Path=" << Folders.at('A') << "\n";
  EXPECT_EQ(PovrayIni::LibraryPaths(Places), std::vector<std::string>{Folders.at('A')});
  fs::create_directories(Places.Current);
  std::ofstream(Places.Current + "/povray.ini") << "+L" << Folders.at('B') << "\n";
  EXPECT_EQ(PovrayIni::LibraryPaths(Places), std::vector<std::string>{Folders.at('B')});
  fs::remove_all(Root);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
