#include "Tavrel3D_Managers/RVLManager.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLAnimationManager.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel3D_POVRay_Communicator/RVLRendererJobFolders.h"
#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

bool FileExists(const std::string &path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ParentFolder(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and every missing parent.
std::string Trim(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool SameText(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

// pvengine.ini as its lines, each with its own line end, so that an edit keeps the rest.
struct TIniFile {
  std::vector<std::string> Lines;
  // The reason (errno) of the last failed Read or Write.
  int Error = 0;

  // Why the last failed Read failed, in words that follow the file's name.
  std::string Why;

  // Through the kernel's door: a named pipe or a device under the name never waits.
  bool Read(const std::string &path) {
    std::string text;
    int error = 0;
    const TUserFileFault fault = ReadUserSettingsFile(path, text, error);
    const bool failed = fault != TUserFileFault::None;
    if (failed) {
      Error = error;
      Why = UserFileFaultText(fault, error);
    }
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
      Lines.push_back(text.substr(start, stop - start));
      start = stop;
    }
    return !failed;
  }

  // Writes through a temporary file in the same folder, renamed over the old one.
  bool Write(const std::string &path) {
    const std::string temporary = path + ".tmp";
    struct stat info;
    const mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    const int handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (handle < 0) {
      Error = errno;
      return false;
    }
    FILE *file = fdopen(handle, "wb");
    if (file == nullptr) {
      Error = errno;
      close(handle);
      std::remove(temporary.c_str());
      return false;
    }
    bool ok = true;
    for (const std::string &line : Lines)
      ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && ok;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    if (!ok)
      Error = errno;
    if (std::fclose(file) != 0 && ok) {
      Error = errno;
      ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
      Error = errno;
      ok = false;
    }
    if (!ok)
      std::remove(temporary.c_str());
    return ok;
  }

  static bool IsSection(const std::string &line, std::string &name) {
    const std::string text = Trim(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
      return false;
    name = Trim(text.substr(1, text.size() - 2));
    return true;
  }

  // The lines of a section: [first, last) after its header; first is -1 when it is missing.
  void SectionRange(const std::string &section, int &first, int &last) const {
    first = -1;
    last = -1;
    for (int i = 0; i < static_cast<int>(Lines.size()); ++i) {
      std::string name;
      if (!IsSection(Lines[static_cast<std::size_t>(i)], name))
        continue;
      if (first >= 0) {
        last = i;
        return;
      }
      if (SameText(name, section))
        first = i + 1;
    }
    if (first >= 0)
      last = static_cast<int>(Lines.size());
  }

  static bool KeyOf(const std::string &line, std::string &key, std::string &value) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == ';')
      return false;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
      return false;
    key = Trim(text.substr(0, equals));
    value = Trim(text.substr(equals + 1));
    return true;
  }

  std::string LineEnd() const {
    for (const std::string &line : Lines)
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        return "\r\n";
    return "\n";
  }
};

// Writes the edited file; a failure is told with the file and the reason, and is false.
bool WriteIni(TIniFile &file, const std::string &path) {
  if (file.Write(path))
    return true;
  PromptOk("Could not write " + path + ": " + std::strerror(file.Error) +
               ".\nCannot set Tavrel3D POV-Ray communication channel",
           800);
  return false;
}

const char *const CannotFindPovRay =
    "Cannot find POV-Ray 3.6 (32 bits).\n"
    "Without POV-Ray 3.6 (32 bits) you won't be able to render the scenes you create with "
    "Tavrel3D.\n"
    "(POV-Ray can be downloaded free of charge from http://www.povray.org/)";

} // namespace

TRVLManager::TRVLManager(TRVLOptionsManager &options, TRVLTavrelPovCommunicator &communicator)
    : FOptions(options), FCommunicator(&communicator) {
  // A renderer host that ended mid-render (killed, say) could not remove its temporary folder
  // and povray's state file; nobody else would until the next host starts, which may be never.
  FCommunicator->OnClientEnded = [](int) { RendererJobFolders::RemoveLeftovers(); };
}

TRVLManager::~TRVLManager() {
  // The communicator outlives the manager: a directory update still awaited must not reach it.
  FCommunicator->OnDirectoryUpdate = nullptr;
  FCommunicator->OnClientEnded = nullptr;
  // The hosts this manager started end with it.
  for (const int lifeline : FHostLifelines)
    close(lifeline);
}

int TRVLManager::GetMaxFrameCount() const { return 10000; }

TRVLOptionsManager &TRVLManager::OptionsManager() { return FOptions; }

void TRVLManager::RestoreAndPushCommand(TRVLCustomUndoRedoManager::TRVLCommand *command) {
  RVL_CHECK_TEXT(command != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(UndoRedoManager != nullptr, "UndoRedoManager != NULL");
  command->Restore();
  UndoRedoManager->PushCommand(command);
}

void TRVLManager::PushCommand(TRVLCustomUndoRedoManager::TRVLCommand *command) {
  RVL_CHECK_TEXT(command != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(UndoRedoManager != nullptr, "UndoRedoManager != NULL");
  UndoRedoManager->PushCommand(command);
}

void TRVLManager::NotifyFrameOnEditionChange(int frame) {
  if (AnimationManager != nullptr)
    AnimationManager->DoOnFrameOnEditionChangeNotification(frame);
  if (OnFrameOnEditionChange)
    OnFrameOnEditionChange(frame);
}

void TRVLManager::NotifyFrameCountChange(int count) {
  if (AnimationManager != nullptr)
    AnimationManager->DoOnFrameCountChangeNotification(count);
  if (OnFrameCountChange)
    OnFrameCountChange(count);
}

namespace {
// How long a request waits for the directory's lock to put scribbled records right: a lock that
// is itself scribbled over is the link's watch's to recreate, and F9 must not stall on it.
constexpr int RepairWaitMs = 100;
} // namespace

bool TRVLManager::RequestRender(const TRenderRequestInfo &info) {
  RVL_CHECK_TEXT(FCommunicator != nullptr, "FCommunicator != NULL");
  // A renderer that ended without leaving the directory must not keep a new one from starting;
  // records scribbled over since the link's watch last looked are dropped before the directory
  // is read, or a request could go to a garbage record.
  if (TIPCMonitor *monitor = FCommunicator->Monitor()) {
    monitor->Directory().Repair(monitor->ID(), RepairWaitMs);
    monitor->Directory().PurgeDeadClients();
  }
  if (FCommunicator->ClientCount() == 0 && StartedHostRuns()) {
    // The host this manager started runs, yet the directory names no renderer: its record was
    // lost with the link's files, scribbled over just now, and the host enters it again once
    // its watch has recreated them, within a moment. It is waited for, as at its start, rather
    // than a second host started beside it (whose window the user would find doubled).
    const int delay = StartupWaitSeconds();
    for (int i = 0; FCommunicator->ClientCount() == 0 && i <= 2 * delay; ++i)
      Pause(500);
  }
  if (FCommunicator->ClientCount() == 0 && !LaunchRenderer(true))
    return false;
  return FCommunicator->RequestRender(info);
}

void TRVLManager::RequestCancelRender() {
  RVL_CHECK_TEXT(FCommunicator != nullptr, "FCommunicator != NULL");
  FCommunicator->RequestCancelRendering();
}

std::string TRVLManager::ProgramFolder() {
  const std::string path = Platform::ExecutablePath();
  return path.empty() ? "." : ParentFolder(path);
}

int TRVLManager::StartupWaitSeconds() {
  // The set keeps a stored delay as read; the wait takes it within 1 .. 20 s, so a stored 0
  // or negative value still polls and a huge one neither overflows nor holds the program.
  const int stored = FOptions.RenderOptions()->IntegrationOptions()->MaxStartupDelay();
  return stored < 1 ? 1 : (stored > 20 ? 20 : stored);
}

bool TRVLManager::LaunchRenderer(bool wait) {
  TRVLRenderIntegrationOptions &integration = *FOptions.RenderOptions()->IntegrationOptions();
  std::string path = integration.PvenginePath();
  if (!FileExists(path)) {
    const std::string home =
        TRVLSettingsStore::ReadString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", "");
    if (!home.empty() && FileExists(home + "/bin/pvengine")) {
      path = home + "/bin/pvengine";
      integration.SetPvenginePath(path);
    } else if (FileExists(ProgramFolder() + "/pvengine")) {
      // The renderer host built with the program.
      path = ProgramFolder() + "/pvengine";
    }
  }
  if (!FileExists(path)) {
    PromptOk(CannotFindPovRay, 1600);
    return false;
  }
  if (!SetPvengineIni())
    return false;
  FCommunicator->OnDirectoryUpdate = [this](TRVLTavrelPovCommunicator *sender) {
    TavrelPovCommunicatorDirectoryUpdate(sender);
  };
  const bool started = StartRendererHost(path);
  if (wait) {
    const int delay = StartupWaitSeconds();
    for (int i = 0; FCommunicator->ClientCount() == 0 && i <= 2 * delay; ++i)
      Pause(500);
    if (FCommunicator->ClientCount() == 0) {
      PromptOk("Could not wait for POV-Ray.\n Please try to start it manually", 12700);
      return false;
    }
  }
  return started;
}

void TRVLManager::ShowOrLaunchRenderer() {
  // A renderer that ended without leaving the directory does not count as running.
  if (FCommunicator->Monitor() != nullptr)
    FCommunicator->Monitor()->Directory().PurgeDeadClients();
  if (FCommunicator->ClientCount() > 0) {
    FCommunicator->RequestShowWindow();
    return;
  }
  if (!StartedHostRuns())
    LaunchRenderer(false);
}

bool TRVLManager::StartedHostRuns() {
  bool runs = false;
  for (auto lifeline = FHostLifelines.begin(); lifeline != FHostLifelines.end();) {
    // The write end of a pipe whose readers have all gone reports an error.
    pollfd watched{*lifeline, POLLOUT, 0};
    if (poll(&watched, 1, 0) == 1 && (watched.revents & (POLLERR | POLLHUP)) != 0) {
      close(*lifeline);
      lifeline = FHostLifelines.erase(lifeline);
      continue;
    }
    runs = true;
    ++lifeline;
  }
  return runs;
}

void TRVLManager::Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool TRVLManager::StartRendererHost(const std::string &path) {
  // The host's lifeline: it watches the read end, named in its environment, and ends when the
  // write end, which only this process holds, closes: when this process ends, however it ends
  // (a kill included).
  int lifeline[2];
  if (pipe2(lifeline, O_CLOEXEC) != 0)
    return false;
  // Left to init, so the renderer outlives no zombie of ours, in a session of its own.
  Platform::PSpawn host;
  host.Program = path;
  host.Arguments = {path};
  host.Environment =
      Platform::EnvironmentWith(PvengineLifelineVariable, std::to_string(lifeline[0]));
  host.Kept = {lifeline[0]};
  host.NewSession = true;
  host.Detached = true;
  const bool started = Platform::Spawn(host).Started();
  close(lifeline[0]);
  if (started)
    FHostLifelines.push_back(lifeline[1]);
  else
    close(lifeline[1]);
  return started;
}

bool TRVLManager::SetPvengineIni() {
  const std::string ini = PvengineIniFile();
  if (ini.empty()) {
    PromptOk("Could not find pvengine.ini: neither XDG_DATA_HOME nor HOME names a folder.\n"
             "Unable to set Tavrel3D POV-Ray communication channel",
             800);
    return false;
  }
  TIniFile file;
  struct stat info;
  if (stat(ini.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    // A new account: the file is made with the section the extension is registered in.
    file.Lines.push_back("[GUIExtensions]\n");
    const bool folder = Platform::MakeFolders(ParentFolder(ini));
    if (!folder)
      file.Error = errno;
    if (!folder || !file.Write(ini)) {
      PromptOk("Could not create " + ini + ": " + std::strerror(file.Error) +
                   ".\nUnable to set Tavrel3D POV-Ray communication channel",
               800);
      return false;
    }
    file.Lines.clear();
  }
  if (!file.Read(ini)) {
    PromptOk("Could not read " + ini + ": " + file.Why +
                 ".\nUnable to set Tavrel3D POV-Ray communication channel",
             800);
    return false;
  }
  const std::string extension = ProgramFolder() + "/libTavrel3DPovComm.so";

  int first = -1, last = -1;
  file.SectionRange("GUIExtensions", first, last);
  int found = -1, freeSlot = -1;
  std::vector<int> doomed; // lines of later keys naming the extension again
  for (int n = 16; n <= 32; ++n) {
    const std::string key = "ExtDLL" + std::to_string(n);
    bool exists = false;
    bool firstValueMatches = false;
    std::vector<int> keyLines;
    for (int i = first; first >= 0 && i < last; ++i) {
      std::string name, value;
      if (!TIniFile::KeyOf(file.Lines[static_cast<std::size_t>(i)], name, value) ||
          !SameText(name, key))
        continue;
      if (!exists)
        firstValueMatches = value == extension;
      exists = true;
      keyLines.push_back(i);
    }
    if (exists && firstValueMatches) {
      if (found < 0)
        found = n;
      else
        doomed.insert(doomed.end(), keyLines.begin(), keyLines.end());
    } else if (!exists && freeSlot < 0) {
      freeSlot = n;
    }
  }
  if (found >= 0) {
    if (doomed.empty())
      return true;
    for (auto line = doomed.rbegin(); line != doomed.rend(); ++line)
      file.Lines.erase(file.Lines.begin() + *line);
    return WriteIni(file, ini);
  }
  if (freeSlot < 0) {
    PromptOk("All slots on pvengine.ini GUIExtensions are taken.\n"
             "Cannot set Tavrel3D POV-Ray communication channel",
             800);
    return false;
  }
  if (PromptYesNoQuestion("Tavrel3D needs to communicate with POV-Ray to start render jobs.\n\n"
                          "Enable Tavrel3D POV-Ray communication?\n\n"
                          "(if POV-Ray is running it need to be restarted to changes become "
                          "effective)",
                          800) != mrYes)
    return false;
  const std::string end = file.LineEnd();
  const std::string entry = "ExtDLL" + std::to_string(freeSlot) + "=" + extension + end;
  if (first < 0) {
    if (!file.Lines.empty() && file.Lines.back().back() != '\n')
      file.Lines.back() += end;
    file.Lines.push_back("[GUIExtensions]" + end);
    file.Lines.push_back(entry);
  } else {
    // After the section's last non-blank line, so blank lines stay between the sections.
    int at = last;
    while (at > first && Trim(file.Lines[static_cast<std::size_t>(at - 1)]).empty())
      --at;
    if (at > 0 && file.Lines[static_cast<std::size_t>(at - 1)].back() != '\n')
      file.Lines[static_cast<std::size_t>(at - 1)] += end;
    file.Lines.insert(file.Lines.begin() + at, entry);
  }
  return WriteIni(file, ini);
}

void TRVLManager::TavrelPovCommunicatorDirectoryUpdate(TRVLTavrelPovCommunicator *Sender) {
  (void)Sender;
  RVL_CHECK_TEXT(FCommunicator != nullptr, "FCommunicator != NULL");
  if (OnActivateApplication)
    OnActivateApplication();
  FCommunicator->OnDirectoryUpdate = nullptr;
}

std::string TRVLManager::GetFullyQualifiedUserDataFolder(const std::string &subFolder) {
  const std::string appData = UserDataHome();
  if (appData.empty() || !Platform::MakeFolders(appData))
    throw PException(UnitName(__FILE__).c_str(), __LINE__, "could not get app data folder");
  const std::string folder = appData + "/Tavrel3D/" + subFolder;
  std::string made = folder;
  while (made.size() > 1 && made.back() == '/')
    made.pop_back();
  if (!Platform::MakeFolders(made))
    throw PException(UnitName(__FILE__).c_str(), __LINE__, "Cannot create directory " + folder);
  return folder;
}

} // namespace RVL
