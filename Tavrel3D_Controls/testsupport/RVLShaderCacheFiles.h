#pragma once

// What Mesa's shader cache holds, for the tests that show a drawing compiled nothing new: each
// program Mesa compiles leaves a file there. Qt Core only.

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QString>

#include <cstdlib>
#include <set>
#include <utility>

namespace RVL {
namespace TestSupport {

// The files of Mesa's shader cache (as its own look-up finds the folder), or none when it keeps
// no cache.
inline std::set<QString> ShaderCacheFiles() {
  if (std::getenv("MESA_SHADER_CACHE_DISABLE") != nullptr)
    return {};
  QString Folder;
  if (const char *Own = std::getenv("MESA_SHADER_CACHE_DIR"))
    Folder = QString::fromLocal8Bit(Own);
  else if (const char *Cache = std::getenv("XDG_CACHE_HOME"))
    Folder = QString::fromLocal8Bit(Cache) + "/mesa_shader_cache";
  else
    Folder = QDir::homePath() + "/.cache/mesa_shader_cache";
  std::set<QString> Files;
  for (QDirIterator Entry(Folder, QDir::Files, QDirIterator::Subdirectories); Entry.hasNext();) {
    const QString File = Entry.next();
    // The index of the entries, not one.
    if (!File.endsWith("/index"))
      Files.insert(File);
  }
  return Files;
}

// Mesa writes its cache on a thread of its own: the files once none came for a while.
inline std::set<QString> SettledShaderCacheFiles() {
  std::set<QString> Files = ShaderCacheFiles();
  for (int Look = 0; Look < 50; ++Look) {
    WaitUntil([] { return false; }, 100);
    std::set<QString> Now = ShaderCacheFiles();
    if (Now == Files && Look >= 2)
      break;
    Files = std::move(Now);
  }
  return Files;
}

} // namespace TestSupport
} // namespace RVL
