// The settings file povray 3.7 reads at its start, as Debian's povray was seen to look for it: the
// importer's search paths and the font names of scripts both come from that one file.

#include "Tavrel_Kernel/Tavrel_Utils/RVLPovrayIni.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
