#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace RVL {
namespace TestSupport {

// The environment of the program run as a process by a test: a home of its own, its start-up and
// its prompts logged to the files named, and, with Offscreen, no display.
inline QProcessEnvironment ProgramEnvironment(const QString &Home, const QString &Log,
                                              const QString &Prompts, bool Offscreen) {
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("HOME", Home);
  Environment.insert("XDG_CONFIG_HOME", Home + "/config");
  Environment.insert("XDG_DATA_HOME", Home + "/data");
  Environment.insert("XDG_CACHE_HOME", Home + "/cache");
  Environment.insert("XDG_RUNTIME_DIR", Home + "/runtime");
  Environment.insert("TAVREL_STARTUP_LOG", Log);
  Environment.insert("TAVREL_PROMPT_LOG", Prompts);
  if (Offscreen)
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
  return Environment;
}

} // namespace TestSupport
} // namespace RVL
