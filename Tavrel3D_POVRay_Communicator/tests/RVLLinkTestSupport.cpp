#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkTestSupport.h"

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace RVL {

int TScriptedPrompts::Show(const TRVLPrompt &prompt) {
  Shown.push_back(prompt);
  if (ReadingMs > 0)
    TestSupport::ProcessEventsFor(ReadingMs);
  if (!Answers.empty()) {
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  return prompt.Buttons == TRVLPromptButtons::Ok ? mrOk : mrNo;
}

TLinkPeer::~TLinkPeer() { Kill(); }

std::string TLinkPeer::PeerPath() {
  char buffer[PATH_MAX + 1] = {};
  const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  std::string path(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  return path.substr(0, path.find_last_of('/')) + "/RVLLinkPeer";
}

void TLinkPeer::Start(const std::string &script) {
  const std::size_t at = script.find("log=");
  FLog = at == std::string::npos ? std::string()
                                 : script.substr(at + 4, script.find(' ', at) - at - 4);
  const std::string path = PeerPath();
  char *const arguments[] = {const_cast<char *>(path.c_str()), const_cast<char *>(script.c_str()),
                             nullptr};
  ASSERT_EQ(posix_spawn(&FPid, path.c_str(), nullptr, nullptr, arguments, environ), 0) << path;
}

void TLinkPeer::Kill() {
  if (FPid <= 0)
    return;
  kill(FPid, SIGKILL);
  int status;
  while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
  }
  FPid = -1;
}

bool TLinkPeer::Signal(int signal) const { return FPid > 0 && kill(FPid, signal) == 0; }

int TLinkPeer::WaitExit(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (FPid > 0 && std::chrono::steady_clock::now() < deadline) {
    int status;
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
      FPid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    TestSupport::ProcessEventsFor(10);
  }
  return -1;
}

std::vector<std::string> TLinkPeer::Log() const {
  std::vector<std::string> lines;
  std::ifstream in(FLog);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

int TLinkPeer::CountLines(const std::string &prefix) const {
  int count = 0;
  for (const std::string &line : Log())
    if (line.rfind(prefix, 0) == 0)
      ++count;
  return count;
}

bool TLinkPeer::WaitForLine(const std::string &prefix, int milliseconds) const {
  return TestSupport::WaitUntil([&] { return CountLines(prefix) > 0; }, milliseconds);
}

namespace {

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
  return std::remove(path);
}

std::string ReadWhole(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when the environment a process was started with (NUL-separated entries, as its environ
// file holds them) holds the entry.
bool EnvironmentHolds(const std::string &environment, const std::string &entry) {
  for (std::size_t at = 0; at < environment.size();) {
    const std::size_t stop = environment.find('\0', at);
    const std::size_t length = (stop == std::string::npos ? environment.size() : stop) - at;
    if (environment.compare(at, length, entry) == 0)
      return true;
    at += length + 1;
  }
  return false;
}

} // namespace

bool SignalMarked(pid_t pid, int signal, const std::string &variable, const std::string &value) {
  if (pid <= 0)
    return false;
  // The handle holds the process the number names now: asked after it is open, the mark tells
  // that it is the one started during the test, not a program that got the number once that one
  // ended, and the signal through the handle reaches that process or none.
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (handle < 0)
    return false;
  const bool sent = EnvironmentHolds(ReadWhole("/proc/" + std::to_string(pid) + "/environ"),
                                     variable + "=" + value) &&
                    syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0;
  close(handle);
  return sent;
}

namespace {

// The state letter and the flags of a process's stat line; false once it is gone.
bool ReadState(const std::string &folder, std::string &name, char &state, unsigned long &flags) {
  const std::string status = ReadWhole(folder + "/stat");
  const std::size_t open = status.find('('), close = status.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 2 >= status.size())
    return false;
  name = status.substr(open + 1, close - open - 1);
  state = status[close + 2];
  // After the state: parent, group, session, terminal, terminal's group, then the flags.
  std::istringstream fields(status.substr(close + 3));
  long skipped = 0;
  for (int field = 0; field < 5; ++field)
    fields >> skipped;
  flags = 0;
  fields >> flags;
  return true;
}

constexpr unsigned long KernelThreadFlag = 0x00200000;

} // namespace

std::vector<std::pair<pid_t, std::string>>
ProcessesMarkedIn(const std::string &table, const std::string &variable, const std::string &value) {
  std::vector<std::pair<pid_t, std::string>> found;
  const std::string entry = variable + "=" + value;
  DIR *proc = opendir(table.c_str());
  if (proc == nullptr)
    return found;
  while (dirent *item = readdir(proc)) {
    char *end = nullptr;
    const long pid = std::strtol(item->d_name, &end, 10);
    if (end == item->d_name || *end != '\0' || pid <= 0 || pid == getpid())
      continue;
    const std::string folder = table + "/" + item->d_name;
    // Between the exec's start and the new program's first instruction a process shows neither
    // its arguments nor its environment: the mark it is about to carry is not readable yet, and
    // a process started just now (the spawn returns as the exec begins) would pass for unmarked.
    // Such a moment ends within the exec; the process is read again until it has.
    const auto patience =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(LinkMilliseconds);
    for (;;) {
      std::string name;
      char state = 0;
      unsigned long flags = 0;
      if (!ReadState(folder, name, state, flags) || state == 'Z' || state == 'X' ||
          (flags & KernelThreadFlag) != 0)
        break;
      const std::string environment = ReadWhole(folder + "/environ");
      if (EnvironmentHolds(environment, entry)) {
        found.emplace_back(static_cast<pid_t>(pid), name);
        break;
      }
      if (!environment.empty() || !ReadWhole(folder + "/cmdline").empty() ||
          std::chrono::steady_clock::now() > patience)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  closedir(proc);
  return found;
}

std::vector<std::pair<pid_t, std::string>> ProcessesMarked(const std::string &variable,
                                                           const std::string &value) {
  return ProcessesMarkedIn("/proc", variable, value);
}

void TLinkTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-link-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  FFolder = pattern;
  for (const char *sub : {"/home", "/runtime", "/config", "/data"})
    mkdir((FFolder + sub).c_str(), 0700);
  setenv("HOME", (FFolder + "/home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (FFolder + "/runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (FFolder + "/data").c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("TAVREL_LINK_PEER_SCRIPT");
  // Unique among the tests of every process that runs at the same time: the folder's name is.
  FMark = FFolder;
  setenv(MarkVariable, FMark.c_str(), 1);
  FOldPrompts = SetPromptService(&Prompts);
}

void TLinkTest::TearDown() {
  SetPromptService(FOldPrompts);
  if (!FMark.empty()) {
    // A process told to end (a renderer whose lifeline closed) is given a while to get there.
    TestSupport::WaitUntil([this] { return ProcessesMarked(MarkVariable, FMark).empty(); },
                           LinkMilliseconds);
    for (const auto &process : ProcessesMarked(MarkVariable, FMark)) {
      ADD_FAILURE() << "the test left process " << process.first << " (" << process.second
                    << ") running";
      SignalMarked(process.first, SIGKILL, MarkVariable, FMark);
    }
    unsetenv(MarkVariable);
  }
  if (!FFolder.empty())
    nftw(FFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TLinkTest::WriteFile(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string TLinkTest::ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace RVL

// The tests run on a Qt application's thread, which plays the GUI thread. A test program of
// windows brings its own main, with a widgets application.
__attribute__((weak)) int main(int argc, char **argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
