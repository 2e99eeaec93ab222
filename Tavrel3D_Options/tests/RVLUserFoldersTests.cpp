/*
 * Runs PvengineIniFile() against a table of account layouts and compares the path it returns. Each
 * case first clears the two documents folders inside a temporary directory, then creates the files
 * the case wants, then sets or unsets the three environment variables, and then asks for the path.
 * The cases share the directory and the process environment, so the variables are saved before the
 * first case and put back after the last one.
 */
#include "Tavrel3D_Options/Tavrel3DOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace RVL {
namespace {

int RemoveUserFoldersTestEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

// Which pvengine.ini the program and the renderer host share, for the ways an account can be set.
TEST(UserFolders, PvengineIniIsTheDocumentsFileWhileItExistsElseTheDataFolders) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tavrel-userfolders-XXXXXX").string();
  // mkdtemp() writes the generated name over the six X characters, so the pattern has to be a
  // mutable string and is read back afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  // The test's environment is put back at the end.
  std::vector<std::pair<const char *, std::optional<std::string>>> saved;
  for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
    const char *value = std::getenv(name);
    // An unset variable is kept as nullopt and not as an empty string, so the restore can unset it
    // again.
    saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  const std::string documentsIni = folder + "/docs/POV-Ray/v3.6/ini/pvengine.ini";
  const std::string homeIni = folder + "/Documents/POV-Ray/v3.6/ini/pvengine.ini";
  struct TCase {
    const char *What;
    const char *Home;      // relative to the folder; nullptr: unset
    const char *Data;      // XDG_DATA_HOME as given (relative ones are ignored); nullptr: unset
    const char *Documents; // relative to the folder; nullptr: unset
    bool HomeFile;         // a pvengine.ini under $HOME/Documents
    bool DocumentsFile;    // a pvengine.ini under $XDG_DOCUMENTS_DIR
    std::string Expected;
  };
  // An empty Home makes HOME the temporary folder itself. In the sixth case a file exists under
  // $HOME/Documents but XDG_DOCUMENTS_DIR points to docs, so that file no longer counts and the
  // data folder wins.
  const TCase cases[] = {
      {"fresh account", "", "/x/data", nullptr, false, false, "/x/data/Tavrel3D/pvengine.ini"},
      {"no XDG_DATA_HOME", "", nullptr, nullptr, false, false,
       folder + "/.local/share/Tavrel3D/pvengine.ini"},
      {"a relative XDG_DATA_HOME is ignored", "", "data", nullptr, false, false,
       folder + "/.local/share/Tavrel3D/pvengine.ini"},
      {"an existing user's documents file", "", "/x/data", nullptr, true, false, homeIni},
      {"XDG_DOCUMENTS_DIR's file", "", "/x/data", "docs", true, true, documentsIni},
      {"XDG_DOCUMENTS_DIR without one", "", "/x/data", "docs", true, false,
       "/x/data/Tavrel3D/pvengine.ini"},
      {"nowhere", nullptr, nullptr, nullptr, false, false, ""},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.What);
    // FTW_DEPTH visits the contents before their directory, which std::remove() can delete only
    // when empty. In the first case nothing exists yet and the failed walk is ignored.
    nftw((folder + "/Documents").c_str(), RemoveUserFoldersTestEntry, 16, FTW_DEPTH | FTW_PHYS);
    nftw((folder + "/docs").c_str(), RemoveUserFoldersTestEntry, 16, FTW_DEPTH | FTW_PHYS);
    for (const auto &[wanted, file] :
         {std::pair{test.HomeFile, homeIni}, std::pair{test.DocumentsFile, documentsIni}}) {
      if (!wanted)
        continue;
      // Makes each parent in turn by cutting the path at every slash after the leading one: /tmp,
      // then /tmp/x, and so on. mkdir() fails harmlessly on those that exist.
      for (std::size_t i = 1; i < file.size(); ++i)
        if (file[i] == '/')
          mkdir(file.substr(0, i).c_str(), 0700);
      std::ofstream(file) << "[GUIExtensions]\n";
    }
    if (test.Home != nullptr)
      setenv("HOME", (folder + test.Home).c_str(), 1);
    else
      unsetenv("HOME");
    if (test.Data != nullptr)
      setenv("XDG_DATA_HOME", test.Data, 1);
    else
      unsetenv("XDG_DATA_HOME");
    if (test.Documents != nullptr)
      setenv("XDG_DOCUMENTS_DIR", (folder + "/" + test.Documents).c_str(), 1);
    else
      unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(PvengineIniFile(), test.Expected);
  }
  for (const auto &[name, value] : saved) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  nftw(folder.c_str(), RemoveUserFoldersTestEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace
} // namespace RVL
