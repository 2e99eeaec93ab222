#include "Tavrel_Kernel/Tavrel_Utils/RVLPovrayIni.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace RVL {
namespace PovrayIni {

PPlaces ThisProcess() {
  PPlaces Places;
  if (const char *Named = std::getenv("POVINI"); Named != nullptr)
    Places.Named = Named;
  if (char *Current = getcwd(nullptr, 0); Current != nullptr) {
    Places.Current = Current;
    std::free(Current);
  }
  if (const char *Home = std::getenv("HOME"); Home != nullptr && Home[0] == '/')
    Places.Home = Home;
  return Places;
}

std::vector<std::string> Candidates(const PPlaces &Places) {
  std::vector<std::string> Files;
  const auto Add = [&Files](const std::string &Folder, const std::string &Name) {
    if (!Folder.empty())
      Files.push_back(Folder + (Folder.back() == '/' ? "" : "/") + Name);
  };
  if (!Places.Named.empty())
    Files.push_back(Places.Named);
  Add(Places.Current, "povray.ini");
  Add(Places.Home, ".povray/3.7/povray.ini");
  if (!Places.System.empty())
    Files.push_back(Places.System);
  Add(Places.Home, ".povrayrc");
  if (!Places.OlderSystem.empty())
    Files.push_back(Places.OlderSystem);
  return Files;
}

std::string Find(const PPlaces &Places) {
  for (const std::string &File : Candidates(Places)) {
    // As povray opens it: what opens counts, a folder of that name too. Never waited on: POVINI
    // may name a pipe.
    const int Descriptor = open(File.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Descriptor >= 0) {
      close(Descriptor);
      return File;
    }
  }
  return std::string();
}

} // namespace PovrayIni
} // namespace RVL
