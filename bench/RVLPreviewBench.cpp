// A 640 by 480 preview rendered through the whole render road (render manager, link, GUI
// extension inside the pvengine host, povray), against povray writing the same image to a file
// on its own. povray delivers its image only when the frame ends, so the preview should cost
// little more than the render itself. Target: at most 1.2 times the time of povray alone, timed
// from the modeler's request (figure "x povray alone", medians of both).
// BM_PreviewAgainstPovrayAlone times it to the request's end with an idle GUI thread;
// BM_PreviewWithABusyGuiThread to the moment the last pixel is in the modeler's image while the GUI
// thread is busy 40 ms of every 50 (the pixels must not wait for it). Counters: pixels per second
// for both roads and the ratio of their times.
// BM_StreamedPreviewAgainstPovrayAlone renders on an X display, where povray draws its preview
// and the host streams the parts it drew to the modeler while it renders, a scene that takes
// seconds: target at most 1.05 times povray alone (counter first_part_s: when the first pixel
// came, well before the end). BM_StreamedPreviewKeepsTheGuiAnswering streams the same render to
// a GUI thread that makes its picture anew from the bitmap at each pixel notification, as a
// window does: target no stretch over 0.1 s in which it does not answer (figure "s unanswered",
// the longest of all renders, from the request to the end).
// BM_RenderThenStopLeavesTheHostFlat streams the same render 100 times, each stopped by the
// modeler once its first part came, after 20 such cycles that let the host's allocations settle:
// target the host's resident memory grown by at most 1 MB over the 100 (figure "MB host growth").
#include "bench/RVLBenchTarget.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/Tavrel3DManagers.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/Tavrel3DPovCommunicator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Width = 640;
constexpr int Height = 480;

const char *const Scene = "#version 3.7;\n"
                          "camera { location <0, 1, -4> look_at 0 }\n"
                          "light_source { <3, 5, -4> rgb 1 }\n"
                          "sphere { 0, 1 pigment { rgb <1, 0.5, 0.2> } finish { phong 0.6 } }\n"
                          "plane { y, -1 pigment { checker rgb 1 rgb <0, 0, 0.4> } }\n";

// The same with a soft shadow: seconds of rendering, long enough for parts to stream.
const char *const SlowScene =
    "#version 3.7;\n"
    "camera { location <0, 1, -4> look_at 0 }\n"
    "light_source { <3, 5, -4> rgb 1 area_light <2, 0, 0>, <0, 0, 2>, 12, 12 jitter }\n"
    "sphere { 0, 1 pigment { rgb <1, 0.5, 0.2> } finish { phong 0.6 } }\n"
    "plane { y, -1 pigment { checker rgb 1 rgb <0, 0, 0.4> } }\n";

void Write(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Answers every question with Yes.
class TYesPrompts : public RVL::TRVLPromptService {
public:
  int Show(const RVL::TRVLPrompt &prompt) override {
    return prompt.Buttons == RVL::TRVLPromptButtons::Ok ? RVL::mrOk : RVL::mrYes;
  }
};

// Runs povray as the host does, writing the image to the scene's own file; its time in seconds.
double PovrayAlone(const std::string &folder) {
  const std::string ini = folder + "/file.ini";
  std::vector<std::string> arguments = {"povray", ini, "+W640", "+H480", "-D", "+V"};
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "povray", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// How long a render may take before it counts as failed: a limit only a hung render reaches (on
// three cores beside six CPU hogs the smoke run's first preview took over a minute).
constexpr auto RenderLimit = std::chrono::minutes(10);

// A colour the scene never renders: the last pixel has arrived once it is gone.
constexpr std::uint8_t Sentinel[3] = {255, 0, 255};

// What the GUI thread does with the pixels: nothing, or what a window does (its picture made
// anew from the bitmap at each pixel notification), timing its longest unanswered stretch.
enum class TPixelUse { Ignored, Redrawn };

// The resident memory of a process in kB, or -1.
long ResidentKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0)
      return std::atol(line.c_str() + 6);
  return -1;
}

void RunPreviewBenchmark(benchmark::State &state, bool busyGui, bool streamed = false,
                         TPixelUse use = TPixelUse::Ignored, bool stopCycles = false) {
  static int argc = 1;
  static char name[] = "RVLPreviewBench";
  static char *argv[] = {name, nullptr};
  static QCoreApplication *application =
      QCoreApplication::instance() != nullptr ? nullptr : new QCoreApplication(argc, argv);
  (void)application;

  // A private home, link and settings store; the host renders offscreen. Each case's folder is
  // made in the temporary folder the program was given, read once: a case points TMPDIR at its
  // own folder and removes that folder at its end.
  static const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  std::string pattern = (temporary / "tavrel-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string folder = pattern;
  for (const char *sub : {"/home", "/runtime", "/config", "/data", "/scene"})
    mkdir((folder + sub).c_str(), 0700);
  setenv("HOME", (folder + "/home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  setenv("TMPDIR", folder.c_str(), 1);
  if (streamed) {
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      state.SkipWithError("no X display: povray draws no preview to stream");
      return;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  const std::string scene = folder + "/scene";
  Write(scene + "/bench.pov", streamed ? SlowScene : Scene);
  Write(scene + "/preview.ini", "Input_File_Name=bench.pov\nOutput_to_File=off\n");
  Write(scene + "/file.ini", "Input_File_Name=bench.pov\nOutput_to_File=on\nOutput_File_Type=N\n"
                             "Output_File_Name=bench.png\n");
  const std::string ini = folder + "/home/Documents/POV-Ray/v3.6/ini";
  if (system(("mkdir -p '" + ini + "'").c_str()) != 0) {
    state.SkipWithError("no pvengine.ini folder");
    return;
  }
  Write(ini + "/pvengine.ini", "[GUIExtensions]\n");

  TYesPrompts prompts;
  RVL::TRVLPromptService *oldPrompts = RVL::SetPromptService(&prompts);
  RVL::TRVLOptionsManager options;
  options.RenderOptions()->IntegrationOptions()->SetPvenginePath(RVL::TRVLManager::ProgramFolder() +
                                                                 "/pvengine");
  options.RenderOptions()->IntegrationOptions()->SetMaxStartupDelay(20);
  int host = 0;
  int hostHandle = -1;
  {
    RVL::TRVLTavrelPovCommunicator communicator;
    communicator.StartMonitor();
    RVL::TRVLManager manager(options, communicator);
    QImage preview(Width, Height, QImage::Format_BGR888);
    std::vector<double> firstParts;
    double longestStretch = 0; // seconds the GUI thread did not answer, the worst of all renders

    // One render to launch the host, outside the timing.
    const auto renderPreview = [&]() -> double {
      bool ended = false, finished = false;
      RVL::TRenderRequestInfo info;
      info.Width = Width;
      info.Height = Height;
      info.FileName = scene + "/preview.ini";
      info.Bitmap = &preview;
      info.OnFinished = [&](RVL::TRVLTavrelPovCommunicator *) { ended = finished = true; };
      info.OnFailed = [&](RVL::TRVLTavrelPovCommunicator *, int) { ended = true; };
      if (use == TPixelUse::Redrawn)
        info.OnPixels = [&](RVL::TRVLTavrelPovCommunicator *) {
          QImage shown = preview.convertToFormat(QImage::Format_RGB32);
          benchmark::DoNotOptimize(shown.constBits());
        };
      std::uint8_t *last = preview.scanLine(Height - 1) + 3 * (Width - 1);
      std::memcpy(last, Sentinel, 3);
      std::uint8_t *first = preview.scanLine(0);
      std::memcpy(first, Sentinel, 3);
      // The last pixel is watched from a thread of its own, so that its arrival is seen
      // whatever the GUI thread does.
      std::atomic<bool> watching{true};
      std::atomic<long long> arrived{0};
      std::atomic<long long> firstArrived{0};
      const Clock::time_point start = Clock::now();
      std::thread watcher([&] {
        while (watching.load()) {
          const volatile std::uint8_t *top = first;
          if (firstArrived.load() == 0 &&
              (top[0] != Sentinel[0] || top[1] != Sentinel[1] || top[2] != Sentinel[2]))
            firstArrived =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
          const volatile std::uint8_t *pixel = last;
          if (pixel[0] != Sentinel[0] || pixel[1] != Sentinel[1] || pixel[2] != Sentinel[2]) {
            arrived =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            return;
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
      bool accepted = manager.RequestRender(info);
      // Sleeps until an event comes, as a GUI thread does; the timer bounds the wait. A busy
      // GUI thread is kept busy by a timer that blocks it.
      QEventLoop loop;
      QTimer wake;
      wake.start(50);
      // A short timer stands for the window manager's ping: its lateness is how long the GUI
      // thread did not answer.
      QTimer answer;
      Clock::time_point lastAnswer = Clock::now();
      if (use == TPixelUse::Redrawn) {
        QObject::connect(&answer, &QTimer::timeout, [&] {
          const Clock::time_point now = Clock::now();
          longestStretch =
              std::max(longestStretch, std::chrono::duration<double>(now - lastAnswer).count());
          lastAnswer = now;
        });
        answer.start(5);
      }
      QTimer busy;
      if (busyGui) {
        QObject::connect(&busy, &QTimer::timeout,
                         [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });
        busy.start(50);
      }
      while (accepted && !ended && Clock::now() - start < RenderLimit)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
      busy.stop();
      const double total = std::chrono::duration<double>(Clock::now() - start).count();
      watching = false;
      watcher.join();
      // Held by a handle while the link names it: the signal at the end goes to this host even
      // if it has ended by then and its number has gone to another program.
      if (communicator.GetClientID() != 0 && communicator.GetClientID() != host) {
        host = communicator.GetClientID();
        if (hostHandle >= 0)
          close(hostHandle);
        hostHandle = static_cast<int>(syscall(SYS_pidfd_open, host, 0));
      }
      if (!finished || (busyGui && arrived.load() == 0))
        return -1;
      if (firstArrived.load() > 0)
        firstParts.push_back(static_cast<double>(firstArrived.load()) / 1e6);
      return busyGui ? static_cast<double>(arrived.load()) / 1e6 : total;
    };
    // One render asked for and stopped by the modeler once its first part came; false when the
    // render did not start streaming or did not end.
    const auto renderThenStop = [&]() -> bool {
      bool ended = false, drawn = false;
      RVL::TRenderRequestInfo info;
      info.Width = Width;
      info.Height = Height;
      info.FileName = scene + "/preview.ini";
      info.Bitmap = &preview;
      info.OnPixels = [&](RVL::TRVLTavrelPovCommunicator *) { drawn = true; };
      info.OnFinished = [&](RVL::TRVLTavrelPovCommunicator *) { ended = true; };
      info.OnFailed = [&](RVL::TRVLTavrelPovCommunicator *, int) { ended = true; };
      if (!manager.RequestRender(info))
        return false;
      QEventLoop loop;
      QTimer wake;
      wake.start(50);
      const Clock::time_point start = Clock::now();
      while (!drawn && !ended && Clock::now() - start < RenderLimit)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
      const bool streaming = drawn && !ended;
      manager.RequestCancelRender();
      while (!ended && Clock::now() - start < RenderLimit)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
      return streaming && ended;
    };
    if (renderPreview() < 0) {
      state.SkipWithError("the preview render failed");
    } else if (stopCycles) {
      for (auto _ : state) {
        bool rendered = true;
        const long launched = ResidentKb(host);
        for (int cycle = 0; rendered && cycle < 20; ++cycle)
          rendered = renderThenStop();
        const long before = ResidentKb(host);
        for (int cycle = 0; rendered && cycle < 100; ++cycle)
          rendered = renderThenStop();
        // The last stopped render's end is awaited by the next request: it is let finish.
        QEventLoop loop;
        const Clock::time_point settle = Clock::now();
        while (Clock::now() - settle < std::chrono::seconds(1))
          loop.processEvents(QEventLoop::AllEvents, 50);
        const long after = ResidentKb(host);
        if (!rendered || before < 0 || after < 0) {
          state.SkipWithError("a render did not stream, or the host's memory could not be read");
          break;
        }
        state.counters["host_kb_launched"] = static_cast<double>(launched);
        state.counters["host_kb_before"] = static_cast<double>(before);
        state.counters["host_kb_after"] = static_cast<double>(after);
        RVLBench::ReportTarget(state, "MB host growth", (after - before) / 1024.0, 1.0);
      }
    } else {
      // Each preview is paired with a run of povray alone right after it, so that both see
      // the same load; the ratio is that of the medians (a loaded machine makes single runs
      // stray far).
      std::vector<double> previewTimes, fileTimes;
      for (auto _ : state) {
        const double previewTime = renderPreview();
        const double fileTime = PovrayAlone(scene);
        if (previewTime < 0 || fileTime < 0) {
          state.SkipWithError("a render failed");
          break;
        }
        previewTimes.push_back(previewTime);
        fileTimes.push_back(fileTime);
        state.SetIterationTime(previewTime);
      }
      if (!previewTimes.empty() && previewTimes.size() == fileTimes.size()) {
        const auto median = [](std::vector<double> times) {
          std::sort(times.begin(), times.end());
          const std::size_t middle = times.size() / 2;
          return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
        };
        const double pixels = static_cast<double>(Width) * Height;
        state.counters["preview_px_per_s"] = pixels / median(previewTimes);
        state.counters["povray_file_px_per_s"] = pixels / median(fileTimes);
        state.counters["time_ratio"] = median(previewTimes) / median(fileTimes);
        if (streamed && !firstParts.empty())
          state.counters["first_part_s"] = median(firstParts);
        if (use == TPixelUse::Redrawn)
          RVLBench::ReportTarget(state, "s unanswered", longestStretch, 0.1);
        else
          RVLBench::ReportTarget(state, "x povray alone", median(previewTimes) / median(fileTimes),
                                 streamed ? 1.05 : 1.2);
      }
    }
  }
  if (hostHandle >= 0) {
    syscall(SYS_pidfd_send_signal, hostHandle, SIGTERM, nullptr, 0);
    // The handle turns readable once the host has ended.
    pollfd ended{hostHandle, POLLIN, 0};
    poll(&ended, 1, 5000);
    close(hostHandle);
  }
  RVL::SetPromptService(oldPrompts);
  if (system(("rm -rf '" + folder + "'").c_str()) != 0)
    state.SkipWithError("could not remove the temporary folder");
}
void BM_PreviewAgainstPovrayAlone(benchmark::State &state) { RunPreviewBenchmark(state, false); }
BENCHMARK(BM_PreviewAgainstPovrayAlone)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PreviewWithABusyGuiThread(benchmark::State &state) { RunPreviewBenchmark(state, true); }
BENCHMARK(BM_PreviewWithABusyGuiThread)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StreamedPreviewAgainstPovrayAlone(benchmark::State &state) {
  RunPreviewBenchmark(state, false, true);
}
BENCHMARK(BM_StreamedPreviewAgainstPovrayAlone)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StreamedPreviewKeepsTheGuiAnswering(benchmark::State &state) {
  RunPreviewBenchmark(state, false, true, TPixelUse::Redrawn);
}
BENCHMARK(BM_StreamedPreviewKeepsTheGuiAnswering)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RenderThenStopLeavesTheHostFlat(benchmark::State &state) {
  RunPreviewBenchmark(state, false, true, TPixelUse::Ignored, true);
}
BENCHMARK(BM_RenderThenStopLeavesTheHostFlat)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
