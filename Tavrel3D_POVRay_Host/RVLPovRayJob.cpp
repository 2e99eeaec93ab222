#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include <QImageReader>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace RVL {
namespace {

using Clock = std::chrono::steady_clock;

std::string Trim(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string FolderOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool ReadText(const std::string &path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return !in.bad();
}

bool WriteText(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

// Reads one settings line as key and value; false for comments, sections and other lines.
bool SettingOf(const std::string &line, std::string &key, std::string &value,
               std::size_t &valueAt) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos)
    return false;
  key = Lower(Trim(line.substr(0, equals)));
  if (key.empty() || key[0] == ';' || key[0] == '[')
    return false;
  std::string rest = line.substr(equals + 1);
  const std::size_t comment = rest.find(';');
  if (comment != std::string::npos)
    rest = rest.substr(0, comment);
  value = Trim(rest);
  valueAt = value.empty() ? std::string::npos : line.find(value, equals + 1);
  return true;
}

} // namespace

TRVLPovRayJob::~TRVLPovRayJob() {
  Stop();
  Wait();
  Cleanup();
}

std::string TRVLPovRayJob::FixSettings(const std::string &text, bool &outputOff) {
  outputOff = false;
  std::string result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, stop - start);
    start = stop;
    std::string key, value;
    std::size_t valueAt;
    if (SettingOf(line, key, value, valueAt)) {
      if (key == "output_file_type" && (value == "S" || value == "s"))
        line[valueAt] = value == "S" ? 'B' : 'b';
      else if (key == "output_to_file") {
        const std::string flag = Lower(value);
        outputOff = flag == "off" || flag == "false" || flag == "no" || flag == "0";
      }
    }
    result += line;
  }
  return result;
}

std::string TRVLPovRayJob::OutputFileOf(const std::string &messages) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= messages.size()) {
    const std::size_t end = messages.find('\n', start);
    std::string line =
        messages.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  const std::string label = "  Output file";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].compare(0, label.size(), label) != 0)
      continue;
    // povray breaks its lines at 80 columns; the rest of the name starts the next line.
    std::string text = lines[i];
    std::size_t piece = lines[i].size();
    for (std::size_t j = i + 1;
         piece >= 80 && j < lines.size() && lines[j].compare(0, 2, "  ") != 0; ++j) {
      text += lines[j];
      piece = lines[j].size();
    }
    std::size_t at = label.size();
    while (at < text.size() && text[at] == '.')
      ++at;
    std::string name = text.substr(at);
    // The name is followed by ", <depth> bpp <format>".
    const std::size_t bpp = name.rfind(" bpp ");
    if (bpp != std::string::npos) {
      std::size_t digits = bpp;
      while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
      if (digits < bpp && digits >= 2 && name.compare(digits - 2, 2, ", ") == 0)
        name = name.substr(0, digits - 2);
    }
    return Trim(name);
  }
  return std::string();
}

bool TRVLPovRayJob::Start(const std::string &sourceFile, int width, int height) {
  if (FPid > 0 || sourceFile.empty())
    return false;
  FFolder = FolderOf(sourceFile);
  // The user's temporary folder, which povray's default configuration lets it write.
  std::string base = "/tmp";
  if (const char *folder = std::getenv("TMPDIR"); folder != nullptr && folder[0] == '/')
    base = folder;
  std::vector<char> pattern(base.begin(), base.end());
  const std::string name = "/pvengine-XXXXXX";
  pattern.insert(pattern.end(), name.begin(), name.end());
  pattern.push_back('\0');
  if (mkdtemp(pattern.data()) == nullptr)
    return false;
  FTemporary = pattern.data();

  std::string input = sourceFile;
  bool outputOff = false;
  if (EndsWith(Lower(sourceFile), ".ini")) {
    std::string text;
    if (!ReadText(sourceFile, text)) {
      Cleanup();
      return false;
    }
    input = FTemporary + "/render.ini";
    if (!WriteText(input, FixSettings(text, outputOff))) {
      Cleanup();
      return false;
    }
  }
  // povray splits its command line again at blanks, so a name holding a blank (a scene saved as
  // "my scene.rvl") reaches it whole only between double quotes.
  std::vector<std::string> arguments = {"povray", "\"" + input + "\"",
                                        "+W" + std::to_string(width),
                                        "+H" + std::to_string(height), "-D", "+V"};
  if (outputOff) {
    // Uncompressed: the cheapest for povray to write and for the host to read.
    FCapture = FTemporary + "/capture.bmp";
    arguments.push_back("+FB");
    arguments.push_back("+O\"" + FCapture + "\"");
  }

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    Cleanup();
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, FFolder.c_str());
  // povray gets the signals' default handling, whatever the host's own handling is.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "povray", &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    Cleanup();
    return false;
  }
  FPid = pid;
  FStopRequested = false;
  FFinished = false;
  FReaped = false;
  const int output = pipeEnds[0];
  FThread = std::thread([this, output] { Feed(output); });
  return true;
}

void TRVLPovRayJob::Stop() {
  std::lock_guard<std::mutex> lock(FPidLock);
  if (FPid > 0 && !FReaped && !FStopRequested.exchange(true))
    kill(FPid, SIGINT);
}

void TRVLPovRayJob::Wait() {
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
    FThread.join();
}

void TRVLPovRayJob::Feed(int output) {
  std::string messages;
  std::string line;
  Clock::time_point lastProgress = Clock::now() - std::chrono::milliseconds(ProgressIntervalMs);
  Clock::time_point killAt = Clock::time_point::max();
  bool open = true;
  int status = 0;
  bool ended = false;
  while (!ended) {
    if (FStopRequested && killAt == Clock::time_point::max())
      killAt = Clock::now() + std::chrono::milliseconds(StopGraceMs);
    if (Clock::now() >= killAt) {
      std::lock_guard<std::mutex> lock(FPidLock);
      kill(FPid, SIGKILL);
      killAt = Clock::time_point::max() - std::chrono::hours(1);
    }
    if (open) {
      pollfd wait{output, POLLIN, 0};
      if (poll(&wait, 1, 50) > 0) {
        char buffer[4096];
        const ssize_t got = read(output, buffer, sizeof(buffer));
        if (got <= 0) {
          if (got == 0 || (errno != EINTR && errno != EAGAIN))
            open = false;
        } else {
          // The messages are kept for the option summary, up to a limit.
          if (messages.size() < (1u << 20))
            messages.append(buffer, static_cast<std::size_t>(got));
          bool progress = false;
          for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n' || c == '\r') {
              if (line.compare(0, 9, "Rendered ") == 0)
                progress = true;
              line.clear();
            } else if (line.size() < 256) {
              line += c;
            }
          }
          if (progress && OnProgress && !FStopRequested &&
              Clock::now() - lastProgress >= std::chrono::milliseconds(ProgressIntervalMs)) {
            lastProgress = Clock::now();
            OnProgress();
          }
        }
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The process may end while a child of it still holds the pipe: its exit ends the job.
    std::lock_guard<std::mutex> lock(FPidLock);
    const pid_t done = waitpid(FPid, &status, WNOHANG);
    if (done == FPid) {
      FReaped = true;
      ended = true;
    }
  }
  close(output);

  int result = 1;
  if (FStopRequested || (WIFEXITED(status) && WEXITSTATUS(status) == 2)) {
    result = 2;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::string file = FCapture.empty() ? OutputFileOf(messages) : FCapture;
    if (!file.empty() && file[0] != '/')
      file = FFolder + "/" + file;
    QImageReader reader(QString::fromStdString(file));
    const QImage frame = file.empty() ? QImage() : reader.read();
    if (!frame.isNull()) {
      if (OnFrame)
        OnFrame(frame);
      result = 0;
    }
  }
  if (!FCapture.empty())
    std::remove(FCapture.c_str());
  if (OnEnd)
    OnEnd(result);
  FFinished = true;
}

void TRVLPovRayJob::Cleanup() {
  if (FTemporary.empty())
    return;
  if (!FCapture.empty())
    std::remove(FCapture.c_str());
  std::remove((FTemporary + "/render.ini").c_str());
  rmdir(FTemporary.c_str());
  FTemporary.clear();
}

} // namespace RVL
