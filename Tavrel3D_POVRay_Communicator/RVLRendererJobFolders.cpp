#include "Tavrel3D_POVRay_Communicator/RVLRendererJobFolders.h"

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_Platform/RVLPlatform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace RVL {
namespace RendererJobFolders {

namespace {

const char *const Prefix = "pvengine-";
// The note in a job's folder that names the state file povray writes beside the picture.
const char *const StateNote = "state-file";
const char *const StateExtension = ".pov-state";

bool EndsWith(const std::string &Text, const std::string &End) {
  return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

} // namespace

std::string TemporaryBase() { return Platform::TemporaryFolder(); }

std::string Make(pid_t Host) {
  std::string Pattern = TemporaryBase() + "/" + Prefix + std::to_string(Host) + "-XXXXXX";
  std::vector<char> Path(Pattern.begin(), Pattern.end());
  Path.push_back('\0');
  if (mkdtemp(Path.data()) == nullptr)
    return std::string();
  return Path.data();
}

bool NoteStateFile(const std::string &Folder, const std::string &StateFile) {
  std::ofstream Out(Folder + "/" + StateNote, std::ios::binary | std::ios::trunc);
  Out << StateFile;
  Out.close();
  return !Out.fail();
}

void Remove(const std::string &Folder) {
  std::ifstream Note(Folder + "/" + StateNote, std::ios::binary);
  if (Note) {
    std::ostringstream Text;
    Text << Note.rdbuf();
    const std::string StateFile = Text.str();
    struct stat Info;
    // Only a state file of ours, never what a damaged note could name otherwise.
    if (EndsWith(StateFile, StateExtension) && lstat(StateFile.c_str(), &Info) == 0 &&
        S_ISREG(Info.st_mode) && Info.st_uid == getuid())
      std::remove(StateFile.c_str());
  }
  if (DIR *Entries = opendir(Folder.c_str())) {
    std::vector<std::string> Names;
    while (dirent *Entry = readdir(Entries)) {
      const std::string Name = Entry->d_name;
      if (Name != "." && Name != "..")
        Names.push_back(Name);
    }
    closedir(Entries);
    for (const std::string &Name : Names)
      unlink((Folder + "/" + Name).c_str());
  }
  rmdir(Folder.c_str());
}

void RemoveLeftovers() {
  const std::string Base = TemporaryBase();
  DIR *Folder = opendir(Base.c_str());
  if (Folder == nullptr)
    return;
  const std::string Start = Prefix;
  std::vector<std::string> Stale;
  while (dirent *Entry = readdir(Folder)) {
    const std::string Name = Entry->d_name;
    if (Name.compare(0, Start.size(), Start) != 0)
      continue;
    char *End = nullptr;
    const long Pid = std::strtol(Name.c_str() + Start.size(), &End, 10);
    // A host whose threads still end may still write there, and so may its povray, which ends
    // only with the thread that started it.
    if (End == Name.c_str() + Start.size() || *End != '-' || Pid <= 0 || Pid > INT32_MAX ||
        !IPCProcessAllThreadsEnded(static_cast<int>(Pid)))
      continue;
    struct stat Info;
    const std::string Path = Base + "/" + Name;
    if (lstat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode) && Info.st_uid == getuid())
      Stale.push_back(Path);
  }
  closedir(Folder);
  for (const std::string &Path : Stale)
    Remove(Path);
}

} // namespace RendererJobFolders
} // namespace RVL
