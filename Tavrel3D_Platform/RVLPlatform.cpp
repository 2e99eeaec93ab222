#include "Tavrel3D_Platform/RVLPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

extern char **environ;

namespace RVL {
namespace Platform {

int UsableProcessors() {
  cpu_set_t Usable;
  CPU_ZERO(&Usable);
  if (sched_getaffinity(0, sizeof(Usable), &Usable) != 0)
    return 0;
  return CPU_COUNT(&Usable);
}

int MachineProcessors() {
  const long Online = sysconf(_SC_NPROCESSORS_ONLN);
  return Online > 0 && Online <= INT_MAX ? static_cast<int>(Online) : 0;
}

std::string ExecutablePath() {
  std::array<char, PATH_MAX + 1> Buffer{};
  const ssize_t Length = readlink("/proc/self/exe", Buffer.data(), PATH_MAX);
  return Length > 0 ? std::string(Buffer.data(), static_cast<std::size_t>(Length)) : std::string();
}

namespace {

// What /proc/<pid>/stat says of a process: its state letter and its start; Read false when the
// file could not be read (no such process, or one this user may not inspect).
struct PStat {
  bool Read = false;
  char State = 0;
  std::uint64_t Start = 0;
};

PStat ReadStat(int Pid) {
  PStat Stat;
  std::ifstream File("/proc/" + std::to_string(Pid) + "/stat");
  std::string Line;
  if (!std::getline(File, Line))
    return Stat;
  Stat.Read = true;
  // The fields follow the command name, which may itself hold ") ": the state is the first of
  // them (field 3), the start the twentieth (field 22).
  const std::size_t Close = Line.rfind(')');
  if (Close == std::string::npos || Close + 2 >= Line.size())
    return Stat;
  Stat.State = Line[Close + 2];
  std::size_t At = Close + 2;
  for (int Field = 3; Field < 22 && At != std::string::npos; ++Field)
    At = Line.find(' ', At + 1);
  if (At != std::string::npos)
    Stat.Start = std::strtoull(Line.c_str() + At + 1, nullptr, 10);
  return Stat;
}

bool Signallable(int Pid) { return kill(Pid, 0) == 0 || errno == EPERM; }

// Whether the mark names a boot other than this one.
bool OfAnotherBoot(const PProcessMark &Mark) {
  if (Mark.Boot.empty())
    return false;
  const std::string Boot = BootId();
  return !Boot.empty() && Boot.compare(0, Mark.Boot.size(), Mark.Boot) != 0;
}

} // namespace

std::string BootId() {
  std::ifstream File("/proc/sys/kernel/random/boot_id");
  std::string Id;
  std::getline(File, Id);
  return Id;
}

std::string ProcessMarkName(const PProcessMark &Mark) {
  std::string Boot;
  for (const char Letter : Mark.Boot) {
    if (Boot.size() == 8)
      break;
    if (std::isxdigit(static_cast<unsigned char>(Letter)))
      Boot += static_cast<char>(std::tolower(static_cast<unsigned char>(Letter)));
  }
  return "w" + std::to_string(Mark.Start) + "w" + Boot;
}

bool ReadProcessMarkName(const std::string &Text, PProcessMark &Mark) {
  if (Text.size() > ProcessMarkNameRoom || Text.size() < 3 || Text[0] != 'w')
    return false;
  const std::size_t Second = Text.find('w', 1);
  if (Second == std::string::npos || Second == 1 || Second > 20 ||
      Text.find_first_not_of("0123456789", 1) != Second)
    return false;
  const std::string Boot = Text.substr(Second + 1);
  if (Boot.size() > 8 || Boot.find_first_not_of("0123456789abcdef") != std::string::npos)
    return false;
  Mark.Start = std::strtoull(Text.c_str() + 1, nullptr, 10);
  Mark.Boot = Boot;
  return true;
}

PProcessMark ProcessMark(int Pid) {
  PProcessMark Mark;
  Mark.Pid = Pid;
  if (Pid > 0)
    Mark.Start = ReadStat(Pid).Start;
  Mark.Boot = BootId();
  return Mark;
}

bool ProcessAlive(int Pid) {
  PProcessMark Mark;
  Mark.Pid = Pid;
  return ProcessAlive(Mark);
}

bool ProcessAlive(const PProcessMark &Mark) {
  if (Mark.Pid <= 0 || OfAnotherBoot(Mark))
    return false;
  if (!Signallable(Mark.Pid))
    return false;
  // A zombie still answers kill() but will never answer anything again.
  const PStat Stat = ReadStat(Mark.Pid);
  // No state to read: either /proc does not show it, or the zombie was reaped since the kill()
  // above, which a loaded machine can leave any time for. Asked again, a reaped one is gone; a
  // process judged alive only because its reaper was quick would never be heard to end. One
  // that /proc does not show (another user's under hidepid) is judged by its id alone.
  if (!Stat.Read)
    return Signallable(Mark.Pid);
  if (Stat.State == 'Z' || Stat.State == 'X')
    return false;
  // Another process that was given the id since the marked one ended.
  return Mark.Start == 0 || Stat.Start == 0 || Stat.Start == Mark.Start;
}

bool ProcessAllThreadsEnded(int Pid) {
  PProcessMark Mark;
  Mark.Pid = Pid;
  return ProcessAllThreadsEnded(Mark);
}

bool ProcessAllThreadsEnded(const PProcessMark &Mark) {
  const int Pid = Mark.Pid;
  if (Pid <= 0 || OfAnotherBoot(Mark))
    return true;
  if (ProcessAlive(Mark))
    return false;
  // A zombie keeps its start: one of another start is another process, and the marked one had
  // ended wholly before the id was given again.
  if (Mark.Start != 0) {
    const PStat Stat = ReadStat(Pid);
    if (Stat.Read && Stat.Start != 0 && Stat.Start != Mark.Start)
      return true;
  }
  DIR *Threads = opendir(("/proc/" + std::to_string(Pid) + "/task").c_str());
  if (Threads == nullptr)
    return true;
  int Count = 0;
  while (const dirent *Entry = readdir(Threads))
    if (Entry->d_name[0] != '.')
      ++Count;
  closedir(Threads);
  // The zombie itself is listed until it is collected.
  return Count <= 1;
}

std::int64_t AvailableMemory() {
  std::ifstream MemInfo("/proc/meminfo");
  std::string Key;
  std::int64_t KiB = 0;
  std::string Unit;
  while (MemInfo >> Key >> KiB) {
    std::getline(MemInfo, Unit);
    if (Key == "MemAvailable:")
      return KiB * 1024;
  }
  const long Pages = sysconf(_SC_AVPHYS_PAGES);
  const long PageSize = sysconf(_SC_PAGESIZE);
  return Pages > 0 && PageSize > 0 ? std::int64_t(Pages) * PageSize : 0;
}

std::size_t PageSize() {
  const long Size = sysconf(_SC_PAGESIZE);
  return Size > 0 ? static_cast<std::size_t>(Size) : 4096;
}

void ReturnFreedMemory() { malloc_trim(0); }

// glibc gives threads heaps of their own (arenas, up to eight per core), each in a mapping of up
// to 64 MB. malloc_trim gives back the free top of the main heap, but of another heap only the
// free blocks between those in use: another heap gives back its top itself as it frees, and only
// above the trim threshold, which the views set far above 64 MB to keep the renderer's frames. A
// scene read on the file thread thus kept up to 64 MB resident for good after it was deleted.
// With one heap for all threads everything freed is given back, and where a block lies no longer
// depends on which thread asked first; the threads take turns at the heap's lock, which cost
// nothing measurable in opening a scene or in Mesa's drawing. A thread keeps the heap it was once
// given, so the limit is set before any thread starts.
void ShareOneHeapAcrossThreads() { mallopt(M_ARENA_MAX, 1); }

void SetHeapThresholds(std::size_t MapAbove, std::size_t TrimAbove) {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<std::size_t>(MapAbove, INT_MAX)));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(TrimAbove, INT_MAX)));
}

namespace {

// Tells the caller why the child stops here, through the pipe that the exec would have closed.
[[noreturn]] void FailChild(int Report) {
  const int Error = errno;
  ssize_t Written = write(Report, &Error, sizeof(Error));
  (void)Written;
  _exit(127);
}

// The child's side of Spawn: only calls that are safe in the child of a threaded process. What
// stops it goes to Report as its errno; the caller reads it, or sees the report close at the exec.
[[noreturn]] void StartChild(const PSpawn &Request, bool NewSession, char *const *Arguments,
                             char *const *Environment, pid_t Caller, int Report) {
  // The caller's handlers would run here, in a copy of the caller: the default handling of every
  // signal instead, before any is let through.
  struct sigaction Action;
  std::memset(&Action, 0, sizeof(Action));
  Action.sa_handler = SIG_DFL;
  sigemptyset(&Action.sa_mask);
  for (int Number = 1; Number < NSIG; ++Number)
    if (Number != SIGKILL && Number != SIGSTOP)
      sigaction(Number, &Action, nullptr);
  if (Request.EndsWithCaller) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
      FailChild(Report);
    // A caller that ended before the line above ran is no longer our parent.
    if (getppid() != Caller)
      _exit(127);
  }
  if (NewSession && setsid() < 0)
    FailChild(Report);
  const int Standard[] = {Request.Input, Request.Output, Request.Error};
  for (int Number = 0; Number < 3; ++Number) {
    const int From = Standard[Number];
    if (From < 0)
      continue;
    // dup2 onto itself would keep the close-on-exec flag.
    if (From == Number ? fcntl(Number, F_SETFD, 0) != 0 : dup2(From, Number) < 0)
      FailChild(Report);
  }
  for (const int Kept : Request.Kept)
    if (fcntl(Kept, F_SETFD, 0) != 0)
      FailChild(Report);
  if (!Request.Folder.empty() && chdir(Request.Folder.c_str()) != 0)
    FailChild(Report);
  sigset_t None;
  sigemptyset(&None);
  sigprocmask(SIG_SETMASK, &None, nullptr);
  execve(Request.Program.c_str(), Arguments, Environment);
  FailChild(Report);
}

std::vector<char *> Pointers(std::vector<std::string> &Strings) {
  std::vector<char *> List;
  List.reserve(Strings.size() + 1);
  for (std::string &String : Strings)
    List.push_back(String.data());
  List.push_back(nullptr);
  return List;
}

} // namespace

// posix_spawn would serve the plain case, but it can neither set the parent-death signal nor leave
// the child to init, which the renderer and its host need: fork and exec, as it would do them.
PSpawned Spawn(const PSpawn &Request) {
  PSpawned Result;
  // A pipe closed at the exec: what it carries is why the child did not get that far.
  int Report[2];
  if (pipe2(Report, O_CLOEXEC) != 0) {
    Result.Error = errno;
    return Result;
  }
  std::vector<std::string> ArgumentStrings = Request.Arguments;
  if (ArgumentStrings.empty())
    ArgumentStrings.push_back(Request.Program);
  std::vector<std::string> EnvironmentStrings = Request.Environment;
  const std::vector<char *> Arguments = Pointers(ArgumentStrings);
  const std::vector<char *> Environment = Pointers(EnvironmentStrings);
  const pid_t Caller = getpid();
  // Every signal is held back across the fork, until the child has the default handling back.
  sigset_t All, Previous;
  sigfillset(&All);
  pthread_sigmask(SIG_SETMASK, &All, &Previous);
  const pid_t Child = fork();
  if (Child == 0) {
    if (!Request.Detached)
      StartChild(Request, Request.NewSession, Arguments.data(), Environment.data(), Caller,
                 Report[1]);
    // The session is the middle child's, so that the program, which init adopts, is no session
    // leader and never gets a controlling terminal by opening one.
    if (Request.NewSession)
      setsid();
    const pid_t Program = fork();
    if (Program == 0)
      StartChild(Request, false, Arguments.data(), Environment.data(), getppid(), Report[1]);
    _exit(Program < 0 ? 1 : 0);
  }
  const int ForkError = errno;
  pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
  close(Report[1]);
  if (Child < 0) {
    close(Report[0]);
    Result.Error = ForkError;
    return Result;
  }
  int Status = 0;
  if (Request.Detached)
    CollectChild(Child, Status, true);
  int Error = 0;
  ssize_t Got;
  while ((Got = read(Report[0], &Error, sizeof(Error))) < 0 && errno == EINTR) {
  }
  close(Report[0]);
  if (Request.Detached && !(WIFEXITED(Status) && WEXITSTATUS(Status) == 0))
    Result.Error = Error != 0 ? Error : EAGAIN;
  else if (Got > 0)
    Result.Error = Error != 0 ? Error : EIO;
  if (!Result.Started()) {
    if (!Request.Detached)
      CollectChild(Child, Status, true);
    return Result;
  }
  Result.Pid = Request.Detached ? 0 : Child;
  return Result;
}

std::vector<std::string> EnvironmentWith(const std::string &Name, const std::string &Value) {
  const std::string Named = Name + "=";
  std::vector<std::string> Environment;
  for (char **Variable = environ; *Variable != nullptr; ++Variable)
    if (std::strncmp(*Variable, Named.c_str(), Named.size()) != 0)
      Environment.emplace_back(*Variable);
  if (!Value.empty())
    Environment.push_back(Named + Value);
  return Environment;
}

bool CollectChild(int Pid, int &Status, bool Wait) {
  if (Pid <= 0)
    return false;
  pid_t Got;
  while ((Got = waitpid(Pid, &Status, Wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  return Got == Pid;
}

std::string TemporaryFolder() {
  if (const char *Folder = std::getenv("TMPDIR"); Folder != nullptr && Folder[0] == '/')
    return Folder;
  return "/tmp";
}

std::string SettingsFolder() {
  const char *Config = std::getenv("XDG_CONFIG_HOME");
  if (Config != nullptr && Config[0] == '/')
    return std::string(Config) + "/Tavrel3D";
  const char *Home = std::getenv("HOME");
  return std::string(Home != nullptr ? Home : "") + "/.config/Tavrel3D";
}

bool MakeFolders(const std::string &Folder) {
  for (std::size_t At = 1; At <= Folder.size(); ++At) {
    if (At == Folder.size() || Folder[At] == '/') {
      const std::string Part = Folder.substr(0, At);
      if (mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    }
  }
  // What stood under the name already must be a folder too.
  struct stat Status;
  if (stat(Folder.c_str(), &Status) != 0)
    return false;
  if (!S_ISDIR(Status.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

std::string UserText(unsigned Uid) {
  std::vector<char> Buffer(16384);
  passwd Entry;
  passwd *Found = nullptr;
  if (getpwuid_r(static_cast<uid_t>(Uid), &Entry, Buffer.data(), Buffer.size(), &Found) == 0 &&
      Found != nullptr && Found->pw_name != nullptr && Found->pw_name[0] != '\0')
    return "user " + std::string(Found->pw_name) + " (uid " + std::to_string(Uid) + ")";
  return "uid " + std::to_string(Uid);
}

} // namespace Platform
} // namespace RVL
