/*
 * Finds per-user paths from environment variables alone, creating nothing; an empty string means
 * that no base folder was found.
 */
#include "Tavrel3D_Options/RVLUserFolders.h"

#include <cstdlib>
#include <sys/stat.h>

namespace RVL {
namespace {

// An unset, empty or relative variable counts as missing, so the callers go on to the next choice.
bool IsAbsolute(const char *path) { return path != nullptr && path[0] == '/'; }

// stat follows symbolic links, so a link to a regular file counts.
bool IsFile(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string UserDataHome() {
  if (const char *data = std::getenv("XDG_DATA_HOME"); IsAbsolute(data))
    return data;
  if (const char *home = std::getenv("HOME"); IsAbsolute(home))
    return std::string(home) + "/.local/share";
  return std::string();
}

std::string PvengineIniFile() {
  std::string documents;
  // An absolute XDG_DOCUMENTS_DIR settles the folder: without the file there, $HOME/Documents is
  // not tried.
  if (const char *folder = std::getenv("XDG_DOCUMENTS_DIR"); IsAbsolute(folder))
    documents = folder;
  else if (const char *home = std::getenv("HOME"); IsAbsolute(home))
    documents = std::string(home) + "/Documents";
  if (!documents.empty() && IsFile(documents + "/POV-Ray/v3.6/ini/pvengine.ini"))
    return documents + "/POV-Ray/v3.6/ini/pvengine.ini";
  const std::string data = UserDataHome();
  return data.empty() ? std::string() : data + "/Tavrel3D/pvengine.ini";
}

} // namespace RVL
