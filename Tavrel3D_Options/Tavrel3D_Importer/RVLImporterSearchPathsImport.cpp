/*
 * Finds a povray.ini and turns its library paths into search paths for the importer. Two routes
 * lead there. The import route picks a file from the renderer home, the documents folder and the
 * system's file, then scans its lines itself and returns the folders not yet listed. The other
 * route fills a list that was never set, leaving both the search and the parsing to PovrayIni.
 * Both keep existing folders only and share the system file's path, which is held in a
 * function-local static.
 */
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterSearchPathsImport.h"

#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLPovrayIni.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"
#include "Tavrel_Parser/RVLImporterOptions.h"

#include <cstdlib>
#include <sys/stat.h>

namespace RVL {
namespace {

// An empty path is refused before stat is asked. Links are followed, so a link to a regular file
// counts, while a folder or a pipe does not.
bool SearchPathsImportFileExists(const std::string &Path) {
  struct stat Info;
  return !Path.empty() && stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

std::string SearchPathsImportTrim(const std::string &Text) {
  const std::size_t First = Text.find_first_not_of(" \t\r\n");
  // Blank text has no first character to keep, and substr would throw if given npos as its start.
  if (First == std::string::npos)
    return std::string();
  const std::size_t Last = Text.find_last_not_of(" \t\r\n");
  return Text.substr(First, Last - First + 1);
}

} // namespace

bool RVLImporterFolderExists(const std::string &Path) {
  struct stat Info;
  return !Path.empty() && stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

std::string RVLImporterPovrayIniCandidate(const std::string &Home, const std::string &Documents,
                                          const std::string &System) {
  std::string Candidate = Home + "/renderer/povray.ini";
  if (!SearchPathsImportFileExists(Candidate) && !Documents.empty())
    Candidate = Documents + "/POV-Ray/v3.6/ini/povray.ini";
  // Tests whichever candidate stands now: the documents one, or still the home one when Documents
  // is empty.
  if (!SearchPathsImportFileExists(Candidate)) {
    // The file the renderer itself reads, started here.
    PovrayIni::PPlaces Places = PovrayIni::ThisProcess();
    Places.System = System;
    // When the search finds nothing, the last candidate is returned although it names no regular
    // file.
    if (const std::string Read = PovrayIni::Find(Places); !Read.empty())
      Candidate = Read;
  }
  return Candidate;
}

// Returned by reference, so an assignment through it changes the path for later calls in the whole
// process.
std::string &RVLImporterSystemPovrayIni() {
  static std::string File = "/etc/povray/3.7/povray.ini";
  return File;
}

std::string RVLImporterPovRayHome() {
  return TRVLSettingsStore::ReadString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", "");
}

std::string RVLImporterDocumentsFolder() {
  const char *Documents = std::getenv("XDG_DOCUMENTS_DIR");
  // A relative or empty value is passed over and HOME is tried instead. With HOME=/home/user the
  // answer is /home/user/Documents, whether or not that folder exists.
  if (Documents != nullptr && Documents[0] == '/')
    return Documents;
  const char *Home = std::getenv("HOME");
  if (Home != nullptr && Home[0] == '/')
    return std::string(Home) + "/Documents";
  return std::string();
}

std::vector<std::string> RVLImporterLibraryPaths(const std::string &IniFile,
                                                 const std::vector<std::string> &Listed) {
  std::vector<std::string> Added;
  // A named pipe or a device under the name is never waited on: it reads as an empty file.
  PUserFileStream In(IniFile);
  std::string Line;
  // Looks in the caller's list and in the paths gathered so far, so a folder repeated in the file
  // is added once. The cast gives both pointers the one type the braced list needs.
  const auto Known = [&](const std::string &Path) {
    for (const std::vector<std::string> *List :
         {&Listed, static_cast<const std::vector<std::string> *>(&Added)})
      for (const std::string &Entry : *List)
        if (TRVLImporterSearchPathsOptions::SamePath(Entry, Path))
          return true;
    return false;
  };
  while (std::getline(In, Line)) {
    const std::size_t Equals = Line.find('=');
    if (Equals == std::string::npos)
      continue;
    std::string Name = SearchPathsImportTrim(Line.substr(0, Equals));
    // Folds ASCII letters only, independent of the locale: "Library_Path" becomes "LIBRARY_PATH".
    for (char &C : Name)
      if (C >= 'a' && C <= 'z')
        C = static_cast<char>(C - 'a' + 'A');
    if (Name != "LIBRARY_PATH")
      continue;
    const std::string Value = SearchPathsImportTrim(Line.substr(Equals + 1));
    if (Value.empty() || Value[0] != '"')
      continue;
    // Text after the closing quote is ignored: "/a/inc" followed by a remark yields /a/inc. A
    // value without a closing quote is skipped.
    const std::size_t Close = Value.find('"', 1);
    if (Close == std::string::npos)
      continue;
    const std::string Path = Value.substr(1, Close - 1);
    if (!Path.empty() && RVLImporterFolderExists(Path) && !Known(Path))
      Added.push_back(Path);
  }
  return Added;
}

std::string RVLImporterNewPathsMessage(int Count) {
  // Only 1 takes the singular, so 0 gives "0 new paths added to search list".
  return std::to_string(Count) + (Count == 1 ? " new path" : " new paths") +
         " added to search list";
}

std::string RVLImporterPovrayIni() {
  return RVLImporterPovrayIniCandidate(RVLImporterPovRayHome(), RVLImporterDocumentsFolder(),
                                       RVLImporterSystemPovrayIni());
}

bool RVLImporterTakeRendererPaths(TRVLImporterSearchPathsOptions &Options) {
  // Tested before anything is read, so a list that was set is left untouched.
  if (!Options.NeverSet())
    return false;
  // Exactly the folders povray itself takes: the file it reads, as it reads it, and no other.
  PovrayIni::PPlaces Places = PovrayIni::ThisProcess();
  Places.System = RVLImporterSystemPovrayIni();
  bool Found = false;
  for (const std::string &Path : PovrayIni::LibraryPaths(Places))
    if (RVLImporterFolderExists(Path)) {
      Options.Add(Path);
      Found = true;
    }
  return Found;
}

} // namespace RVL
