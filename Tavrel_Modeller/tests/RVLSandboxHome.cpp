/*
 * Makes a new private folder tree and redirects the process's environment to it, so code that
 * looks up its folders afterwards finds the temporary ones.
 */
#include "Tavrel_Modeller/tests/RVLSandboxHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace RVL {
namespace TestSupport {

std::string SandboxHome() {
  std::string Template =
      (std::filesystem::temp_directory_path() / "tavrel3d-modeller-XXXXXX").string();
  // mkdtemp replaces the X's inside Template itself, so the string must be writable.
  const char *Made = mkdtemp(Template.data());
  if (Made == nullptr)
    throw std::runtime_error("no temporary folder");
  const std::string Home = Made;
  for (const char *Sub : {"/config", "/data", "/cache", "/runtime"})
    mkdir((Home + Sub).c_str(), 0700);
  // The final 1 overwrites a value already set.
  setenv("HOME", Home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (Home + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (Home + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (Home + "/runtime").c_str(), 1);
  return Home;
}

} // namespace TestSupport
} // namespace RVL
