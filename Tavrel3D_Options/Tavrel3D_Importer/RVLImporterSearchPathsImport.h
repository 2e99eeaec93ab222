#pragma once

#include <string>
#include <vector>

namespace RVL {

class TRVLImporterSearchPathsOptions;

// The import of POV-Ray's library paths into the importer's search paths, apart from the page
// that offers it.

// Whether Path names an existing folder.
bool RVLImporterFolderExists(const std::string &Path);

// The povray.ini to read: "<Home>/renderer/povray.ini" when it exists, else
// "<Documents>/POV-Ray/v3.6/ini/povray.ini" when there is a documents folder, else the file that
// Debian's povray 3.7 reads when started in the current folder (PovrayIni::Find, with System as
// the system's file). An empty Home gives "/renderer/povray.ini". The answer may name no file.
std::string RVLImporterPovrayIniCandidate(const std::string &Home, const std::string &Documents,
                                          const std::string &System = std::string());

// The renderer's own povray.ini on this system, where the renderer installed here (Debian's
// povray) lists its library paths: the system's file of povray's search for its settings
// (PovrayIni::PPlaces::System). Tests point it elsewhere.
std::string &RVLImporterSystemPovrayIni();

// POV-Ray's installation folder as the settings store keeps it ("Home" of its key), or empty.
std::string RVLImporterPovRayHome();
// The user's documents folder, or empty.
std::string RVLImporterDocumentsFolder();

// The quoted values of the file's LIBRARY_PATH lines (any section, the name trimmed and compared
// without case) that name existing folders and are not yet in Listed (compared without case),
// in file order, each once, as read: the rule of the page's import button, which reads neither
// bare values nor +L switches (the list a fresh account takes reads the file as povray does).
std::vector<std::string> RVLImporterLibraryPaths(const std::string &IniFile,
                                                 const std::vector<std::string> &Listed);

// "<n> new path added to search list", "<n> new paths added ...".
std::string RVLImporterNewPathsMessage(int Count);

// The povray.ini that "Import paths from povray.ini" reads: the candidate for this user's
// renderer home, documents folder and the system's file. May name no file.
std::string RVLImporterPovrayIni();

// Gives a search-path list that the user never set the renderer's library paths, so that a
// fresh account finds the renderer's include files from its first import: the existing folders
// among the library paths of the povray.ini that povray reads (PovrayIni::LibraryPaths, with
// RVLImporterSystemPovrayIni as the system's file), in its order. The list then stays as the
// renderer gave it, not marked as set by the user, and the store keeps it once the set is
// written. False when the list was set, or no folder was found (it stays empty and is tried
// again the next time).
bool RVLImporterTakeRendererPaths(TRVLImporterSearchPathsOptions &Options);

} // namespace RVL
