#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include "Tavrel3D_POVRay_Communicator/RVLRendererJobFolders.h"

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace RVL {

static_assert(TRVLPovRayJob::ReasonRoom == IPCMaxFileName - 1,
              "a failure's reason fills the render link's record");

namespace {

using Clock = std::chrono::steady_clock;

// The processors this thread, and so the povray it starts, may run on, when fewer than the
// machine has; 0 otherwise. povray sizes its render threads by the machine's processors alone:
// held to two of eight (a container's share, taskset), it starts eight, and they crowd out the
// modeler on those two while the render runs.
int FewerProcessorsThanTheMachine() {
  const int count = Platform::UsableProcessors();
  return count > 0 && count < Platform::MachineProcessors() ? count : 0;
}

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

// Through the kernel's door: a named pipe or a device named as the settings never holds the
// host. Why the file could not be read, in words that follow its name; empty when it was.
std::string ReadText(const std::string &path, std::string &text) {
  int error = 0;
  const TUserFileFault fault = ReadUserSettingsFile(path, text, error);
  return UserFileFaultText(fault, error);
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

// The last value the settings give the key (in lower case), without the quotes around it; empty
// where they give none.
std::string LastSetting(const std::string &text, const std::string &wanted) {
  std::string result;
  std::istringstream lines(text);
  std::string line, key, value;
  std::size_t valueAt;
  while (std::getline(lines, line))
    if (SettingOf(line, key, value, valueAt) && key == wanted)
      result = value.size() >= 2 && value.front() == '"' && value.back() == '"'
                   ? value.substr(1, value.size() - 2)
                   : value;
  return result;
}

std::string NameOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string &name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Puts the picture povray wrote in the job's folder under its name in the folder it is for, as a
// new file (PutUserFile): never through a link, into a pipe or device, or into another user's
// file. Empty once it is there, else why not.
std::string PutPicture(const std::string &picture, const std::string &folder) {
  const std::string target = folder + "/" + NameOf(picture);
  TUserFileFault fault;
  int error = 0;
  const int source = OpenUserFileForReading(picture, fault, error);
  if (source < 0)
    return "The picture " + picture + " cannot be read: " + UserFileFaultText(fault, error);
  std::string kind;
  const bool put = PutUserFile(
      target, TUserFilePut::Replace,
      [source](int file) {
        std::vector<char> buffer(1 << 20);
        for (;;) {
          const ssize_t got = read(source, buffer.data(), buffer.size());
          if (got < 0 && errno == EINTR)
            continue;
          if (got <= 0)
            return got == 0;
          for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(file, buffer.data() + done, got - done);
            if (wrote < 0 && errno == EINTR)
              continue;
            if (wrote <= 0)
              return false;
            done += wrote;
          }
        }
      },
      kind, error);
  close(source);
  if (put)
    return std::string();
  if (!kind.empty())
    return target + " is " + kind + ": the picture is not saved through it";
  return "The picture cannot be saved as " + target + ": " + std::strerror(error);
}

// The executable that PATH names for a program, as execvp would find it; empty when none.
std::string FindInPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = list.find(':', start);
    std::string folder =
        list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (folder.empty())
      folder = ".";
    const std::string candidate = folder + "/" + program;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return std::string();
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

std::string TRVLPovRayJob::ErrorLinesOf(const std::string &messages) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = messages.size();
    lines.push_back(messages.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The option summary's lines are indented by two blanks ("  Error Stream to console...").
    if (lines[i].compare(0, 2, "  ") == 0)
      continue;
    // povray breaks a long message between words before 80 columns; the rest follows on lines
    // indented by one blank. A warning's rest is the warning's too ("... may consider this a
    // fatal error").
    std::string text = lines[i];
    while (i + 1 < lines.size() && lines[i + 1].size() > 1 && lines[i + 1][0] == ' ' &&
           lines[i + 1][1] != ' ')
      text += lines[++i];
    text = Trim(text);
    // povray's warnings: "Parse Warning: ...", and the "possible errors" it goes on after
    // ("Possible Parse Error: assumed_gamma not specified ..."), save the one that fails the
    // start of its threads.
    const bool startupTimeout = text.find(StartupTimeoutText) != std::string::npos;
    const bool warning =
        text.compare(0, 9, "Possible ") == 0 || text.find("Warning") != std::string::npos;
    const bool error =
        text.find("Error") != std::string::npos || text.find("error") != std::string::npos;
    if (!startupTimeout && (warning || !error))
      continue;
    if (std::find(errors.begin(), errors.end(), text) == errors.end())
      errors.push_back(text);
  }
  std::string result;
  for (const std::string &error : errors)
    result += (result.empty() ? "" : "\n") + error;
  return result;
}

std::string TRVLPovRayJob::FailureText(int waitStatus, const std::string &errorLines,
                                       const std::string &pictureFile,
                                       const std::string &readError) {
  std::string ending;
  if (WIFSIGNALED(waitStatus)) {
    const int signal = WTERMSIG(waitStatus);
    const char *name = sigdescr_np(signal);
    ending = "povray was ended by signal " + std::to_string(signal) +
             (name != nullptr ? std::string(" (") + name + ")" : std::string());
  } else if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) != 0) {
    ending = "povray ended with exit status " + std::to_string(WEXITSTATUS(waitStatus));
  } else if (pictureFile.empty()) {
    return "povray ended without naming the picture it wrote";
  } else {
    return "The picture povray wrote could not be read: " + pictureFile +
           (readError.empty() ? std::string() : " (" + readError + ")");
  }
  if (errorLines.empty())
    return ending + " without a message";
  // The last lines are the ones that tell why it ended: earlier ones give way to them when
  // the text would not fit in the modeler's message; the last one is always there.
  std::string lines = errorLines;
  std::size_t room = ReasonRoom > ending.size() + 2 ? ReasonRoom - ending.size() - 2 : 0;
  while (lines.size() > room) {
    const std::size_t next = lines.find('\n');
    if (next == std::string::npos)
      break;
    lines.erase(0, next + 1);
  }
  return ending + ":\n" + lines;
}

bool TRVLPovRayJob::ProgressOf(const std::string &line, long &done, long &total) {
  const char *text = line.c_str();
  if (std::strncmp(text, "Rendered ", 9) != 0)
    return false;
  char *end = nullptr;
  const long first = std::strtol(text + 9, &end, 10);
  if (end == text + 9 || std::strncmp(end, " of ", 4) != 0)
    return false;
  const char *rest = end + 4;
  const long all = std::strtol(rest, &end, 10);
  if (end == rest || std::strncmp(end, " pixels", 7) != 0 || first < 0 || all <= 0 || first > all)
    return false;
  done = first;
  total = all;
  return true;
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
  // The last summary's line: the frame the messages end in.
  std::size_t i = lines.size();
  while (i > 0 && lines[i - 1].compare(0, label.size(), label) != 0)
    --i;
  if (i-- > 0) {
    // povray breaks its lines before 80 columns: before a word that would not fit, whose blank
    // then starts the next line, or, in a word longer than the line, at 80 columns, where the
    // rest of the word starts the next line. Where the break falls in this line depends on the
    // name's length (a folder with the host's process number in it): the line goes on until
    // the summary's next line, which starts with two blanks.
    std::string text = lines[i];
    std::size_t piece = lines[i].size();
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const std::string &next = lines[j];
      const bool afterWord = next.size() > 1 && next[0] == ' ' && next[1] != ' ';
      if (!afterWord && (piece < 80 || next.compare(0, 2, "  ") == 0))
        break;
      text += next;
      piece = next.size();
    }
    std::size_t at = label.size();
    while (at < text.size() && text[at] == '.')
      ++at;
    // "  Output file: Disabled" names no file.
    if (at == label.size())
      return std::string();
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

bool TRVLPovRayJob::FrameStartOf(const std::string &line, int &frame, int &frames) {
  const std::string label = "Rendering frame ";
  if (line.compare(0, label.size(), label) != 0)
    return false;
  int first = 0, all = 0;
  char end = 0;
  if (std::sscanf(line.c_str() + label.size(), "%d of %d%c", &first, &all, &end) != 2 ||
      first < 1 || all < first)
    return false;
  frame = first;
  frames = all;
  return true;
}

std::string TRVLPovRayJob::StateFileOf(const std::string &messages) {
  // The output file's line is complete once the summary's next line has come.
  const std::size_t label = messages.rfind("  Output file");
  if (label == std::string::npos ||
      messages.find("\n  ", messages.find('\n', label)) == std::string::npos)
    return std::string();
  const std::string output = OutputFileOf(messages);
  if (output.empty())
    return std::string();
  // povray names it after the picture, whose extension it replaces.
  const std::size_t slash = output.find_last_of('/');
  const std::size_t dot = output.find_last_of('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const bool extension = dot != std::string::npos && dot > nameStart;
  return (extension ? output.substr(0, dot) : output) + ".pov-state";
}

bool TRVLPovRayJob::Start(const std::string &sourceFile, int width, int height) {
  if (FPid > 0)
    return false;
  FErrorText.clear();
  // Why the start is refused, with the system's reason when one was given.
  const auto refuse = [this](const std::string &reason, int error = 0) {
    FErrorText = error != 0 ? reason + ": " + std::strerror(error) : reason;
    Cleanup();
    return false;
  };
  if (sourceFile.empty())
    return refuse("No file to render was given");
  FFolder = FolderOf(sourceFile);
  // The user's temporary folder, which povray's default configuration lets it write. The
  // folder is named after the host, so that the next host removes it when this one was killed.
  FTemporary = RendererJobFolders::Make(getpid());
  if (FTemporary.empty())
    return refuse("Cannot make a temporary folder in " + RendererJobFolders::TemporaryBase(),
                  errno);

  std::string input = sourceFile;
  bool outputOff = false;
  // The picture's name as the settings give it (povray adds a frame's number and the type's
  // extension), else the input's.
  std::string outputName = WithoutExtension(NameOf(sourceFile));
  if (EndsWith(Lower(sourceFile), ".ini")) {
    std::string text;
    if (const std::string why = ReadText(sourceFile, text); !why.empty())
      return refuse("Cannot read the render settings " + sourceFile + ": " + why);
    input = FTemporary + "/render.ini";
    if (!WriteText(input, FixSettings(text, outputOff)))
      return refuse("Cannot write " + input, errno);
    const std::string named = LastSetting(text, "input_file_name");
    if (!named.empty())
      outputName = WithoutExtension(NameOf(named));
    const std::string given = LastSetting(text, "output_file_name");
    if (!given.empty())
      outputName = given;
  }
  // povray writes its picture (and its state file) into the job's own folder, which no other
  // user can reach; each frame's picture is then put in the folder the settings name (FOutput)
  // as a new file, so that no link, pipe or file of another user's there is ever written
  // through.
  FPutError.clear();
  FOutput.clear();
  std::string pictureName = NameOf(outputName);
  if (pictureName.empty())
    pictureName = WithoutExtension(NameOf(sourceFile));
  if (!outputOff) {
    const std::size_t slash = outputName.find_last_of('/');
    if (slash == std::string::npos)
      FOutput = FFolder;
    else if (outputName[0] == '/')
      FOutput = slash == 0 ? "/" : outputName.substr(0, slash);
    else
      FOutput = FFolder + "/" + outputName.substr(0, slash);
  }
  // povray splits its command line again at blanks, so a name holding a blank (a scene saved as
  // "my scene.rvl") reaches it whole only between double quotes.
  // povray draws its preview through SDL into the job's window; -P keeps it from waiting for a
  // key at the end.
  // Where the display cannot keep a window of the host's off the screen, povray shows the render
  // as it draws it in a window of its own, and the note says why.
  FPreviewWindow.clear();
  FPreviewNote.clear();
  bool ownWindow = false;
  if (Preview && TRVLPovRayPreview::DisplayAvailable()) {
    if (FPreview.Open(width, height)) {
      FPreviewWindow = std::to_string(FPreview.WindowId());
    } else {
      ownWindow = true;
      FPreviewNote = "Shown as drawn in povray's own window: " + FPreview.ErrorText();
      std::fprintf(stderr, "pvengine: no preview: %s\n", FPreview.ErrorText().c_str());
    }
  }
  std::vector<std::string> arguments = {"povray",
                                        "\"" + input + "\"",
                                        "+W" + std::to_string(width),
                                        "+H" + std::to_string(height),
                                        FPreviewWindow.empty() && !ownWindow ? "-D" : "+D",
                                        "+V"};
  if (!FPreviewWindow.empty() || ownWindow)
    arguments.push_back("-P");
  // Before the settings, so that a thread count they name still holds.
  if (const int processors = FewerProcessorsThanTheMachine())
    arguments.insert(arguments.begin() + 1, "+WT" + std::to_string(processors));
  if (outputOff) {
    // Uncompressed: the cheapest for povray to write and for the host to read.
    FCapture = FTemporary + "/capture.bmp";
    arguments.push_back("+FB");
    arguments.push_back("+O\"" + FCapture + "\"");
  } else {
    arguments.push_back("+O\"" + FTemporary + "/" + pictureName + "\"");
  }

  FProgram = FindInPath("povray");
  if (FProgram.empty())
    return refuse("povray is not found on the PATH");
  FArguments = std::move(arguments);
  FStopRequested = false;
  FFinished = false;
  FFrame = 0;
  const int output = Launch();
  if (output < 0)
    return refuse("Cannot start povray", errno);
  FThread = std::thread([this, output] { Feed(output); });
  return true;
}

int TRVLPovRayJob::Launch() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    return -1;
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devNull < 0) {
    const int error = errno;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    errno = error;
    return -1;
  }
  // povray reads nothing, writes its messages into the pipe, runs in the job's folder with the
  // preview's window for SDL when there is one, and is killed when the host is.
  Platform::PSpawn povray;
  povray.Program = FProgram;
  povray.Arguments = FArguments;
  povray.Environment = Platform::EnvironmentWith("SDL_WINDOWID", FPreviewWindow);
  povray.Folder = FFolder;
  povray.Input = devNull;
  povray.Output = povray.Error = pipeEnds[1];
  povray.EndsWithCaller = true;
  const Platform::PSpawned started = Platform::Spawn(povray);
  close(devNull);
  close(pipeEnds[1]);
  if (!started.Started()) {
    close(pipeEnds[0]);
    errno = started.Error;
    return -1;
  }
  FPid = started.Pid;
  FReaped = false;
  return pipeEnds[0];
}

void TRVLPovRayJob::Stop() {
  std::lock_guard<std::mutex> lock(FPidLock);
  // Noted also between two runs of povray, so that no second run starts.
  if (FPid > 0 && !FStopRequested.exchange(true) && !FReaped)
    kill(FPid, SIGINT);
}

void TRVLPovRayJob::Wait() {
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
    FThread.join();
}

int TRVLPovRayJob::Watch(int output, std::string &messages, bool &stopped) {
  std::string line, lastProgress;
  // A progress line not yet told: told once the interval since the last is over, also when
  // povray then says nothing for a while (a slow part of the picture, a frame that waits).
  bool progressPending = false;
  Clock::time_point lastReport = Clock::now() - std::chrono::milliseconds(ProgressIntervalMs);
  Clock::time_point killAt = Clock::time_point::max();
  bool open = true;
  int status = 0;
  bool ended = false;
  // Reads of what is left in the pipe once the process ended: 256 KiB at most.
  constexpr int ReadsAfterEnd = 64;
  int readsAfterEnd = 0;
  while (!ended) {
    if (FStopRequested && killAt == Clock::time_point::max())
      killAt = Clock::now() + std::chrono::milliseconds(StopGraceMs);
    if (!FReaped && Clock::now() >= killAt) {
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
          bool progress = false;
          for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            // The messages of the frame are kept for its option summary, up to a limit.
            if (messages.size() < (1u << 20))
              messages += c;
            if (c == '\n' || c == '\r') {
              int frame = 0, frames = 0;
              const std::size_t lineAt =
                  messages.size() - std::min(messages.size(), line.size() + 1);
              if (FrameStartOf(line, frame, frames) && frame != FFrame &&
                  messages.compare(lineAt, line.size(), line) == 0)
                FrameEnds(messages, lineAt, frame, frames);
              // Said as povray clears its window for a picture; its progress, if it said
              // nothing of that, means as much.
              if (line.compare(0, 15, "==== [Rendering") == 0)
                FPreview.PictureStarts();
              if (line.compare(0, 9, "Rendered ") == 0) {
                if (!FPreview.PictureStarted())
                  FPreview.PictureStarts();
                progress = true;
                lastProgress = line;
              }
              line.clear();
            } else if (line.size() < 256) {
              line += c;
            }
          }
          if (FStateFile.empty())
            NoteStateFile(messages);
          progressPending = progressPending || progress;
        }
      }
    } else {
      // povray closed its output: it is ending, and the frame waits for its exit.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (progressPending && OnProgress && !FStopRequested &&
        Clock::now() - lastReport >= std::chrono::milliseconds(ProgressIntervalMs)) {
      lastReport = Clock::now();
      progressPending = false;
      OnProgress(lastProgress);
    }
    TakePreview(false);
    // The process may end while a child of it still holds the pipe: its exit ends the job.
    if (!FReaped) {
      std::lock_guard<std::mutex> lock(FPidLock);
      if (Platform::CollectChild(FPid, status)) {
        FReaped = true;
        stopped = FStopRequested;
      }
    }
    // But what it wrote just before it ended (its last messages, which say why) is read first,
    // as far as it is in the pipe now; a child that goes on writing does not hold the job.
    if (FReaped) {
      pollfd rest{output, POLLIN, 0};
      ended = !open || poll(&rest, 1, 0) <= 0 || ++readsAfterEnd > ReadsAfterEnd;
    }
  }
  close(output);
  return status;
}

void TRVLPovRayJob::TakePreview(bool force) {
  if (!FPreview.IsOpen())
    return;
  for (const TRVLPovRayPreview::TRegion &region : FPreview.Take(force))
    if (OnRegion)
      OnRegion(region.X, region.Y, region.Pixels);
}

void TRVLPovRayJob::NoteStateFile(const std::string &messages) {
  std::string stateFile = StateFileOf(messages);
  if (stateFile.empty())
    return;
  if (stateFile[0] != '/')
    stateFile = FFolder + "/" + stateFile;
  FStateFile = stateFile;
  // Written before povray starts to render, which is when it makes the file.
  RendererJobFolders::NoteStateFile(FTemporary, FStateFile);
}

QImage TRVLPovRayJob::ReadPicture(const std::string &messages, std::string &file,
                                  std::string &error) {
  file = OutputFileOf(messages);
  if (file.empty())
    return QImage();
  if (file[0] != '/')
    file = FFolder + "/" + file;
  QImageReader reader(QString::fromStdString(file));
  const QImage picture = reader.read();
  if (picture.isNull())
    error = reader.errorString().toStdString();
  return picture;
}

void TRVLPovRayJob::KeepPicture(const std::string &file) {
  if (FOutput.empty() || file.empty() || access(file.c_str(), F_OK) != 0)
    return;
  const std::string why = PutPicture(file, FOutput);
  if (why.empty())
    return;
  std::fprintf(stderr, "pvengine: %s\n", why.c_str());
  // The first is told: a range's later frames fail the same way.
  if (FPutError.empty())
    FPutError = why;
}

void TRVLPovRayJob::FrameEnds(std::string &messages, std::size_t at, int next, int frames) {
  if (FFrame > 0) {
    std::string file, error;
    const QImage picture = ReadPicture(messages.substr(0, at), file, error);
    if (!picture.isNull() && OnFrame)
      OnFrame(picture);
    else if (picture.isNull())
      std::fprintf(stderr, "pvengine: frame %d: %s %s\n", FFrame, file.c_str(), error.c_str());
    KeepPicture(file);
    // A picture goes from the job's folder once read and put: a long range does not fill it.
    if (!file.empty())
      std::remove(file.c_str());
  }
  messages.erase(0, at);
  FFrame = next;
  FStateFile.clear();
  // povray draws the new frame over the last one: the preview starts from a cleared picture, as
  // the host's window and the extensions do.
  if (next > 1)
    FPreview.ClearPicture();
  if (OnFrameStart)
    OnFrameStart(next, frames);
}

void TRVLPovRayJob::Feed(int output) {
  std::string messages;
  bool stopped = false;
  int status = Watch(output, messages, stopped);
  const bool failed =
      !stopped && !(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2));
  if (failed && messages.find(StartupTimeoutText) != std::string::npos) {
    // povray gave up on its own start: once more, unless a stop came meanwhile.
    int again = -1;
    {
      std::lock_guard<std::mutex> lock(FPidLock);
      if (FStopRequested)
        stopped = true;
      else
        again = Launch();
    }
    if (again >= 0) {
      std::fprintf(stderr, "pvengine: povray: %s; started once more\n", StartupTimeoutText);
      messages.clear();
      FFrame = 0;
      status = Watch(again, messages, stopped);
    }
  }

  // A render that did not finish keeps what povray drew: its last parts go on now. A finished
  // one is read whole from povray's file.
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) || stopped)
    TakePreview(true);
  FPreview.Close();

  TRVLRenderEnd result = TRVLRenderEnd::Failed;
  std::string file;
  std::string readError;
  if (stopped || (WIFEXITED(status) && WEXITSTATUS(status) == 2)) {
    result = TRVLRenderEnd::Cancelled;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    // The last frame's picture, whatever povray named it.
    const QImage frame = ReadPicture(messages, file, readError);
    KeepPicture(file);
    if (!frame.isNull()) {
      if (OnFrame)
        OnFrame(frame);
      // Shown, but not saved where the settings say: the render failed, and says why.
      result = FPutError.empty() ? TRVLRenderEnd::Finished : TRVLRenderEnd::Failed;
    }
  }
  // povray keeps its state file (for a trace continued later, which the modeler never asks
  // for) when it was stopped, failed or was killed: it goes with the render, as the temporary
  // folder's note names it, and so does the folder with all that povray and the job wrote there.
  // The preview stays open for whoever cleans up after this thread; FThread is not looked at
  // here, since the thread that started this one may still be storing it.
  RemoveTemporary();
  if (result == TRVLRenderEnd::Failed) {
    // Told to the modeler with the failure, and kept in the host's own log. How povray ended
    // comes first: a povray killed mid-render often said nothing since but a harmless warning,
    // and one that ends without a word or without a picture still gets a reason, without which
    // the user could not tell it from a failure of the link.
    FErrorText = FPutError.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0
                     ? FailureText(status, ErrorLinesOf(messages), file, readError)
                     : FPutError;
    std::size_t start = 0;
    while (start < FErrorText.size()) {
      std::size_t end = FErrorText.find('\n', start);
      if (end == std::string::npos)
        end = FErrorText.size();
      std::fprintf(stderr, "pvengine: povray: %s\n", FErrorText.substr(start, end - start).c_str());
      start = end + 1;
    }
  }
  if (OnEnd)
    OnEnd(result);
  FFinished = true;
}

void TRVLPovRayJob::Cleanup() {
  // Only when no feed thread runs, which alone uses the preview while povray renders.
  if (!FThread.joinable() || FFinished)
    FPreview.Close();
  RemoveTemporary();
}

void TRVLPovRayJob::RemoveTemporary() {
  if (FTemporary.empty())
    return;
  RendererJobFolders::Remove(FTemporary);
  FTemporary.clear();
}

} // namespace RVL
