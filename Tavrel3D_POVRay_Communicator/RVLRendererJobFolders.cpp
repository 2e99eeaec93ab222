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
// The note that tells the host from a later process given its id: its start and boot.
const char *const HostNote = "host";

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
  // Without the note (it could not be written, or a host of an older build made the folder) the
  // sweep judges the host by its id alone.
  const Platform::PProcessMark Mark = Platform::ProcessMark(static_cast<int>(Host));
  std::ofstream Note(std::string(Path.data()) + "/" + HostNote, std::ios::binary);
  Note << Mark.Start << ' ' << (Mark.Boot.empty() ? "-" : Mark.Boot) << '\n';
  return Path.data();
}

namespace {

// The host of the job folder Folder, named there as Pid, with the start and boot its note tells.
Platform::PProcessMark HostOf(const std::string &Folder, int Pid) {
  Platform::PProcessMark Mark;
  Mark.Pid = Pid;
  std::ifstream Note(Folder + "/" + HostNote, std::ios::binary);
  std::uint64_t Start = 0;
  std::string Boot;
  if (Note >> Start >> Boot) {
    Mark.Start = Start;
    Mark.Boot = Boot == "-" ? std::string() : Boot;
  }
  return Mark;
}

} // namespace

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
    if (End == Name.c_str() + Start.size() || *End != '-' || Pid <= 0 || Pid > INT32_MAX)
      continue;
    struct stat Info;
    const std::string Path = Base + "/" + Name;
    if (lstat(Path.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode) || Info.st_uid != getuid())
      continue;
    // A host whose threads still end may still write there, and so may its povray, which ends
    // only with the thread that started it; one of another start was given the id later.
    if (Platform::ProcessAllThreadsEnded(HostOf(Path, static_cast<int>(Pid))))
      Stale.push_back(Path);
  }
  closedir(Folder);
  for (const std::string &Path : Stale)
    Remove(Path);
}

} // namespace RendererJobFolders
} // namespace RVL
