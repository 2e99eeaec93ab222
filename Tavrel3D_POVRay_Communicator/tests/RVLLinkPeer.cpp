// A scripted peer of the render link, run by the link's tests as a real process. It plays a
// POV-Ray client, a second modeler, a client that registers but never answers, or a renderer
// that never registers. The script is the first argument, or the environment variable
// TAVREL_LINK_PEER_SCRIPT when it is started without arguments (as the render manager starts
// the renderer). Script: the mode, then key=value words:
//   client   log=PATH jobs=JOB,JOB,... [else=JOB] [slow=MS] [stop=MS] [flood=KIND:N go=FIFO]
//                                        answers each render request with the next job (once
//                                        they are used up, with the else job, or hang); with
//                                        slow, its link thread starts MS after it registered;
//                                        with stop, a cancelled render takes MS to end, and
//                                        requests meanwhile are refused as busy (as the host
//                                        refuses them while povray is still stopping); with
//                                        flood, once the FIFO is opened for writing, it sends N
//                                        messages as fast as the link takes them (starts: the
//                                        start a renderer made current tells; signals: status
//                                        messages numbered 0 .. N-1, see FloodMessage, which
//                                        only a connected client sends), then logs "flooded"
//   monitor  log=PATH                    starts a monitor; stays while it runs
//   register log=PATH                    registers in the directory, never connects
//   idle     log=PATH                    never registers
// Jobs: busy, disabled, fail0, fail7, fail9 (refusals), finish0, finish1, finish2, finish5,
// pixels (a pixel, a row, a block, a rectangle, a status, then finish0), hang (nothing),
// late (finish0 after 700 ms; lateN after N ms), die (SIGKILL itself), leave (deactivates and
// ends), linger (its first thread ends alone: a zombie to the link, while its other threads run on
// until it is killed), cancellable (finishes with status 2 once cancelled). A request to show the
// renderer's window is logged and otherwise ignored. Every event is appended to the log, one line
// each. Started by the render manager in place of the renderer host, it keeps the host's lifeline:
// it ends (a client leaving the link first) when the pipe named in its environment closes, which is
// when the manager or the process that made it goes, so no peer outlives the test that started it.
#include "Tavrel3D_Options/RVLUserFolders.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkFlood.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

std::string LogPath;

void Log(const std::string &line) {
  if (LogPath.empty())
    return;
  const int handle = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (handle < 0)
    return;
  const std::string text = line + "\n";
  ssize_t written = write(handle, text.data(), text.size());
  (void)written;
  close(handle);
}

std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty())
      parts.push_back(part);
  return parts;
}

struct TMessage {
  std::uint8_t Flag;
  int Width, Height;
  std::string FileName;
};

// No message of the link: the lifeline closed.
constexpr std::uint8_t LifelineClosed = 0xFF;

std::mutex Mutex;
std::condition_variable Arrived;
std::deque<TMessage> Inbox;

// The read end of the lifeline that the render manager handed over, or -1 when the peer was
// started otherwise.
int Lifeline = -1;

void TakeLifeline() {
  const char *named = std::getenv(PvengineLifelineVariable);
  if (named == nullptr)
    return;
  const int handle = std::atoi(named);
  struct stat info;
  if (handle > 2 && fstat(handle, &info) == 0 && S_ISFIFO(info.st_mode)) {
    fcntl(handle, F_SETFD, FD_CLOEXEC);
    Lifeline = handle;
  }
  unsetenv(PvengineLifelineVariable);
}

// Returns when the lifeline closes (nothing is ever written to it); never without one, where
// the peer stays until the test kills it.
void WaitForLifeline() {
  for (;;) {
    if (Lifeline < 0) {
      pause();
      continue;
    }
    pollfd watched{Lifeline, POLLIN, 0};
    if (poll(&watched, 1, -1) > 0)
      return;
  }
}

// Waits until the lifeline closes, then ends the peer.
int StayUntilTheLifelineCloses() {
  WaitForLifeline();
  Log("lifeline closed");
  return 0;
}

class TPeerClient : public TIPCClient {
public:
  using TIPCClient::TIPCClient;

  // How long the link's thread waits before it tells the monitor of the client and listens,
  // as on a machine loaded past its cores.
  int StartDelayMs = 0;

protected:
  void Execute() override {
    // The slow start is what the option plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(StartDelayMs));
    TIPCClient::Execute();
  }
};

// How long the peer waits for the modeler's confirmation of a pixel message, or for the modeler
// to take a message: a limit that only a hung modeler reaches.
constexpr int ConfirmationMs = 60000;

// Waits until the modeler has taken the last message sent to it.
void WaitMonitorTook() {
  static TRVLEvent sent("TAVREL3D_POV_MONITOR_EVENT", false);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ConfirmationMs);
  while (sent.Signalled() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Send(TPeerClient &client, TRVLEvent &confirmation, std::uint8_t flag, int status = 0) {
  _TRVLEventData data;
  std::memset(&data, 0, sizeof(data));
  data.Flag = flag;
  data.Status = status;
  confirmation.Reset();
  client.SignalMonitor(data, false);
}

// Sends a pixel message, its pixels with it, and logs whether the modeler confirmed it.
void SendPixels(TPeerClient &client, TRVLEvent &confirmation, const _TRVLEventData &data) {
  confirmation.Reset();
  client.SignalMonitor(data, false);
  Log(std::string(confirmation.Wait(ConfirmationMs) ? "confirmed " : "unconfirmed ") +
      std::to_string(data.Flag));
}

void StreamPixels(TPeerClient &client, TRVLEvent &confirmation, int width, int height) {
  _TRVLEventData data;
  std::memset(&data, 0, sizeof(data));
  data.Width = width;
  data.Height = height;
  data.Flag = cfPixel;
  data.X = 1;
  data.Y = 1;
  data.Pixels[0] = 1;
  data.Pixels[1] = 2;
  data.Pixels[2] = 3;
  SendPixels(client, confirmation, data);
  data.Flag = cfRow;
  data.Y = 2;
  for (int i = 0; i < 3 * IPCMaxPixels; ++i)
    data.Pixels[i] = static_cast<std::uint8_t>(i % 251);
  SendPixels(client, confirmation, data);
  data.Flag = cfBlock;
  data.X = 2;
  data.Y = 3;
  data.AreaWidth = 3;
  data.AreaHeight = 2;
  for (int i = 0; i < 18; ++i)
    data.Pixels[i] = static_cast<std::uint8_t>(100 + i);
  SendPixels(client, confirmation, data);
  data.Flag = cfRectangle;
  data.X = 5;
  data.Y = 7;
  data.Pixels[0] = 9;
  data.Pixels[1] = 8;
  data.Pixels[2] = 7;
  SendPixels(client, confirmation, data);
  Send(client, confirmation, cfStatus);
  // A status is not confirmed: the next message must not overwrite it before it was read.
  WaitMonitorTook();
}

// Sends the flood an option asks for, once the FIFO named go is opened for writing.
void Flood(TPeerClient &client, const std::string &kind, int count, const std::string &go) {
  const int handle = open(go.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle >= 0)
    close(handle);
  Log("flooding");
  for (int i = 0; i < count; ++i)
    if (kind == "starts") {
      client.MakeCurrent();
    } else {
      _TRVLEventData data;
      FloodMessage(i, data);
      client.SignalMonitor(data, false);
    }
  Log("flooded");
}

int RunClient(const std::map<std::string, std::string> &options) {
  const int pid = static_cast<int>(getpid());
  const auto name = options.find("name");
  TPeerClient client(pid, name != options.end() ? name->second
                                                : "POVTavrelCommunication " + std::to_string(pid));
  if (const auto slow = options.find("slow"); slow != options.end())
    client.StartDelayMs = std::atoi(slow->second.c_str());
  TRVLEvent confirmation("TAVREL3D_POV_CONFIRMATION_EVENT", false);
  std::deque<std::string> jobs;
  const auto list = options.find("jobs");
  if (list != options.end())
    for (const std::string &job : Split(list->second, ','))
      jobs.push_back(job);

  client.OnConnect = [](TIPCThread *, bool connecting) {
    Log(connecting ? "connected" : "disconnected");
  };
  client.OnSignal = [](TIPCThread *, _TRVLEventData &data) {
    TMessage message{data.Flag, data.Width, data.Height,
                     IPCReadText(data.FileName, IPCMaxFileName)};
    std::lock_guard<std::mutex> lock(Mutex);
    Inbox.push_back(message);
    Arrived.notify_all();
  };
  try {
    client.Activate();
  } catch (const std::exception &error) {
    Log(std::string("refused ") + error.what());
    return 3;
  }
  Log("registered " + std::to_string(pid));
  if (const auto flood = options.find("flood"); flood != options.end()) {
    const std::size_t colon = flood->second.find(':');
    const std::string kind = flood->second.substr(0, colon);
    const int count = colon == std::string::npos ? 0 : std::atoi(flood->second.c_str() + colon + 1);
    const auto go = options.find("go");
    std::thread(Flood, std::ref(client), kind, count, go != options.end() ? go->second : "")
        .detach();
  }
  if (Lifeline >= 0)
    std::thread([] {
      WaitForLifeline();
      std::lock_guard<std::mutex> lock(Mutex);
      Inbox.push_back(TMessage{LifelineClosed, 0, 0, std::string()});
      Arrived.notify_all();
    }).detach();

  const auto stop = options.find("stop");
  const int stopMs = stop != options.end() ? std::atoi(stop->second.c_str()) : -1;
  bool cancellable = false;
  // A cancelled render that is still stopping, and when it ends.
  bool stopping = false;
  std::chrono::steady_clock::time_point stoppedAt;
  for (;;) {
    TMessage message;
    {
      std::unique_lock<std::mutex> lock(Mutex);
      if (stopping) {
        if (!Arrived.wait_until(lock, stoppedAt, [] { return !Inbox.empty(); })) {
          lock.unlock();
          stopping = false;
          Log("stopped");
          Send(client, confirmation, cfFinished, 2);
          continue;
        }
      } else {
        Arrived.wait(lock, [] { return !Inbox.empty(); });
      }
      message = Inbox.front();
      Inbox.pop_front();
    }
    if (message.Flag == LifelineClosed) {
      // As the host does when the program that started it goes: it leaves the link and ends.
      Log("lifeline closed");
      client.DeActivate();
      return 0;
    }
    if (message.Flag == cfCancel) {
      Log("cancel");
      if (cancellable && stopMs >= 0) {
        cancellable = false;
        stopping = true;
        stoppedAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(stopMs);
      } else if (cancellable) {
        cancellable = false;
        // A render takes a moment to stop, as povray does: the request asked for meanwhile is
        // held until its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Send(client, confirmation, cfFinished, 2);
      }
      continue;
    }
    if (message.Flag == cfAbandon) {
      Log("abandon");
      continue;
    }
    if (message.Flag == cfShowWindow) {
      Log("show window");
      Send(client, confirmation, cfShowWindow);
      continue;
    }
    Log("request flag=" + std::to_string(message.Flag) + " width=" + std::to_string(message.Width) +
        " height=" + std::to_string(message.Height) + " file=" + message.FileName);
    if (stopping) {
      // The cancelled render has not ended yet: the request is refused, and no job is used.
      Log("busy while stopping");
      Send(client, confirmation, cfBusy);
      continue;
    }
    const auto otherwise = options.find("else");
    const std::string job = !jobs.empty()                ? jobs.front()
                            : otherwise != options.end() ? otherwise->second
                                                         : "hang";
    if (!jobs.empty())
      jobs.pop_front();
    if (job == "busy")
      Send(client, confirmation, cfBusy);
    else if (job == "disabled")
      Send(client, confirmation, cfDisabled);
    else if (job.rfind("fail", 0) == 0)
      Send(client, confirmation, static_cast<std::uint8_t>(std::atoi(job.c_str() + 4)));
    else if (job.rfind("finish", 0) == 0)
      Send(client, confirmation, cfFinished, std::atoi(job.c_str() + 6));
    else if (job == "pixels") {
      StreamPixels(client, confirmation, message.Width, message.Height);
      Send(client, confirmation, cfFinished, 0);
    } else if (job == "die") {
      kill(getpid(), SIGKILL);
    } else if (job == "linger") {
      Log("lingering");
      syscall(SYS_exit, 0);
    } else if (job == "leave") {
      client.DeActivate();
      Log("left");
      return 0;
    } else if (job.rfind("late", 0) == 0) {
      const int delay = job.size() > 4 ? std::atoi(job.c_str() + 4) : 700;
      // A renderer slow to finish is what the job plays.
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      Send(client, confirmation, cfFinished, 0);
    } else if (job == "cancellable") {
      cancellable = true;
    }
  }
}

int RunMonitor() {
  TIPCMonitor monitor(static_cast<int>(getpid()), "TAVREL");
  try {
    monitor.Activate();
  } catch (const EMonitorActive &error) {
    Log(std::string("refused ") + error.what());
    return 3;
  }
  Log("active");
  return StayUntilTheLifelineCloses();
}

int RunRegister() {
  TClientDirectory directory(IPCMaxClients);
  const int pid = static_cast<int>(getpid());
  directory.AddClient(pid, "POVTavrelCommunication " + std::to_string(pid));
  Log("registered " + std::to_string(pid));
  return StayUntilTheLifelineCloses();
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  using namespace RVL;
  std::string script;
  if (argc > 1) {
    script = argv[1];
  } else {
    const char *text = std::getenv("TAVREL_LINK_PEER_SCRIPT");
    script = text != nullptr ? text : "idle";
  }
  const std::vector<std::string> words = Split(script, ' ');
  std::map<std::string, std::string> options;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::size_t equals = words[i].find('=');
    if (equals != std::string::npos)
      options[words[i].substr(0, equals)] = words[i].substr(equals + 1);
  }
  LogPath = options["log"];
  TakeLifeline();
  const std::string mode = words.empty() ? "idle" : words[0];
  Log("started " + std::to_string(getpid()));
  if (mode == "client")
    return RunClient(options);
  if (mode == "monitor")
    return RunMonitor();
  if (mode == "register")
    return RunRegister();
  return StayUntilTheLifelineCloses();
}
