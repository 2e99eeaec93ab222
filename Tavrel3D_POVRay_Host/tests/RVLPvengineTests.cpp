// The render road end to end with real processes: the modeler's render manager launches the
// built pvengine host, which loads the GUI extension from pvengine.ini, and povray renders.
#include "Tavrel3D_Managers/Tavrel3DManagers.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/Tavrel3DPovCommunicator.h"
#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"
#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

const char *const SmallScene = "#version 3.7;\n"
                               "camera { location <0, 0, -3> look_at 0 }\n"
                               "light_source { <2, 4, -3> rgb 1 }\n"
                               "sphere { 0, 1 pigment { rgb <1, 0.5, 0.2> } }\n"
                               "plane { y, -1 pigment { checker rgb 1 rgb <0, 0, 0.4> } }\n";

// Never ends on its own: its parse loops until povray is interrupted (which it heeds within a
// second) or killed, so a cancel, a kill or the host's end always finds it running however long
// a loaded machine takes to get there. (A scene merely slow to trace finished in about a second
// at the tests' 16 x 12, sometimes before the cancel reached it.)
const char *const SlowScene = "#version 3.7;\n"
                              "camera { location <0, 0, -3> look_at 0 }\n"
                              "light_source { <2, 4, -3> rgb 1 }\n"
                              "#declare I = 0;\n"
                              "#while (I >= 0)\n"
                              "  #declare I = I + 1;\n"
                              "#end\n"
                              "sphere { 0, 1 pigment { rgb 1 } }\n";

// Slow to trace (every ray bounces between two mirrors up to 256 times), so a render is still
// tracing, and povray's state file is there, when it is cancelled or killed. It says nothing of
// its gamma: povray warns of that ("Possible Parse Error: assumed_gamma not specified") before it
// traces.
const char *const MirrorScene = "#version 3.7;\n"
                                "global_settings { max_trace_level 256 }\n"
                                "camera { location <0, 0, -1> look_at <0.3, 0.2, 1> }\n"
                                "light_source { <0, 0.5, 0> rgb 1 }\n"
                                "plane { z, 2 pigment { rgb 0.5 } finish { reflection 0.99 } }\n"
                                "plane { -z, 2 pigment { rgb 0.5 } finish { reflection 0.99 } }\n"
                                "sphere { <0.3, 0, 0>, 0.2 pigment { rgb <1, 0.5, 0.2> } }\n";

// The files under a folder whose names end so, found at any depth.
std::vector<std::string> FilesEndingIn(const std::string &folder, const std::string &end) {
  std::vector<std::string> found;
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr)
    return found;
  while (dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    const std::string path = folder + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
      continue;
    if (S_ISDIR(info.st_mode)) {
      const std::vector<std::string> below = FilesEndingIn(path, end);
      found.insert(found.end(), below.begin(), below.end());
    } else if (name.size() >= end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0) {
      found.push_back(path);
    }
  }
  closedir(dir);
  return found;
}

// The temporary folders of a host in the test's temporary folder.
std::vector<std::string> TemporaryFoldersOf(const std::string &folder, int host) {
  std::vector<std::string> found;
  const std::string prefix = "pvengine-" + std::to_string(host) + "-";
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr)
    return found;
  while (dirent *entry = readdir(dir))
    if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
      found.push_back(entry->d_name);
  closedir(dir);
  return found;
}

// The pids of the processes whose parent is `parent`, with their names.
std::vector<std::pair<int, std::string>> Children(int parent) {
  std::vector<std::pair<int, std::string>> children;
  DIR *proc = opendir("/proc");
  if (proc == nullptr)
    return children;
  while (dirent *entry = readdir(proc)) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0)
      continue;
    std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
    std::string text;
    std::getline(in, text);
    const std::size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
      continue;
    char state;
    int ppid = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent &&
        state != 'Z')
      children.emplace_back(pid, text.substr(open + 1, close - open - 1));
  }
  closedir(proc);
  return children;
}

// True once every thread of the process is stopped (SIGSTOP).
bool Stopped(int pid) {
  DIR *tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (tasks == nullptr)
    return false;
  bool stopped = true, any = false;
  while (dirent *entry = readdir(tasks)) {
    if (entry->d_name[0] == '.')
      continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + entry->d_name + "/stat");
    std::string text;
    std::getline(in, text);
    const std::size_t close = text.rfind(')');
    char state = '?';
    if (close != std::string::npos)
      std::sscanf(text.c_str() + close + 1, " %c", &state);
    stopped = stopped && (state == 'T' || state == 't');
    any = true;
  }
  closedir(tasks);
  return any && stopped;
}

using Events = std::vector<std::string>;

// The hosts' temporary files land in the test's folder, even those of a killed host; povray is
// Debian's, unless a test writes a stand-in.
class PvengineTest : public TPovrayStandInTest, protected TRenderRoad {
protected:
  void SetUp() override {
    TPovrayStandInTest::SetUp();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(mkdir((Folder() + "/scene").c_str(), 0700), 0);
    WriteScene("small", SmallScene, "on");
    WriteScene("slow", SlowScene, "off");
    WriteScene("broken", "sphere { 0, 1 pigment { rgb 1 } oops }\n", "on");
    WriteScene("mirror", MirrorScene, "on");
    WriteScene("mirror-captured", MirrorScene, "off");
    OpenRenderRoad(Folder());
  }

  void TearDown() override {
    // The hosts were started detached: they are ended here, gently first. Many ended during
    // the test and were reaped by others, their numbers free for any program of the machine:
    // only a process that still carries the test's mark is signalled.
    const auto signal = [this](int pid, int number) {
      return SignalMarked(pid, number, MarkVariable, Mark());
    };
    for (int pid : Hosts)
      signal(pid, SIGTERM);
    for (int pid : Hosts)
      if (!TestSupport::WaitUntil(
              [&signal, pid] { return !signal(pid, 0) || !IPCProcessAlive(pid); },
              HostMilliseconds))
        signal(pid, SIGKILL);
    for (int pid : Renderers)
      signal(pid, SIGKILL);
    Manager.reset();
    Communicator.reset();
    TPovrayStandInTest::TearDown();
  }

  void WriteScene(const std::string &name, const std::string &scene, const std::string &output) {
    WriteFile(Folder() + "/scene/" + name + ".pov", scene);
    WriteFile(Folder() + "/scene/" + name + ".ini",
              "Input_File_Name=" + name + ".pov\nOutput_to_File=" + output +
                  "\nOutput_File_Type=S\nOutput_File_Name=" + name + ".bmp\nAntialias=Off\n");
  }

  // Requests a preview render of a scene (of the bitmap's size, else of 16 x 12 or the size
  // given); its events go to `events`.
  bool Render(const std::string &name, std::vector<std::string> &events, QImage *bitmap,
              int width = 16, int height = 12) {
    TRenderRequestInfo info;
    info.Width = bitmap != nullptr ? bitmap->width() : width;
    info.Height = bitmap != nullptr ? bitmap->height() : height;
    info.FileName = Folder() + "/scene/" + name + ".ini";
    info.Bitmap = bitmap;
    info.OnFinished = [&events](TRVLTavrelPovCommunicator *) { events.push_back("finished"); };
    info.OnFailed = [&events](TRVLTavrelPovCommunicator *, int code) {
      events.push_back("failed " + std::to_string(code));
    };
    const bool accepted = Manager->RequestRender(info);
    NoteHosts();
    return accepted;
  }

  // Asks for a render and waits for its povray: its pid, or 0 when none came; `host` is the host
  // that runs it.
  int RenderUntilPovray(const std::string &scene, Events &events, int &host, int width = 16,
                        int height = 12) {
    EXPECT_TRUE(Render(scene, events, nullptr, width, height));
    host = CurrentHost();
    EXPECT_GT(host, 0);
    const int povray = host > 0 ? WaitForRenderer(host) : 0;
    EXPECT_NE(povray, 0);
    return povray;
  }

  // Renders the slow scene (the picture for the scene's folder, or captured) until povray's state
  // file is there, which is the state file; empty when it never came. povray writes both into
  // the host's temporary folder, and the state file beside them.
  std::string RenderUntilTheStateFile(bool captured, Events &events, int &host, int &povray) {
    povray = RenderUntilPovray(captured ? "mirror-captured" : "mirror", events, host, 400, 300);
    std::string state;
    TestSupport::WaitUntil(
        [&] {
          const std::vector<std::string> found = FilesEndingIn(Folder(), ".pov-state");
          state = found.empty() ? std::string() : found.front();
          return !state.empty();
        },
        HostMilliseconds);
    EXPECT_EQ(state, Folder() + "/" + TemporaryFoldersOf(Folder(), host).at(0) +
                         (captured ? "/capture.pov-state" : "/mirror.pov-state"));
    return state;
  }

  // Every host registered on the link is ours to end.
  void NoteHosts() {
    TClientDirectory &directory = Communicator->Monitor()->Directory();
    for (int i = 0; i < directory.GetCount(); ++i)
      if (directory.GetClientRec(i).ID > 0)
        Hosts.insert(directory.GetClientRec(i).ID);
  }

  // The host the request went to. A launched host may take as long to join the link as the
  // manager allows it (the startup delay set above), which a loaded machine does use.
  int CurrentHost() {
    TestSupport::WaitUntil([this] { return Communicator->GetClientID() != 0; }, HostMilliseconds);
    return Communicator->GetClientID();
  }

  // Waits for the host's povray and returns its pid (0 when none came).
  int WaitForRenderer(int host, const std::string &name = "povray") {
    int found = 0;
    TestSupport::WaitUntil(
        [&] {
          for (const auto &child : Children(host))
            if (child.second == name)
              found = child.first;
          return found != 0;
        },
        HostMilliseconds);
    if (found != 0)
      Renderers.insert(found);
    return found;
  }

  bool WaitEvents(const std::vector<std::string> &events, std::size_t count = 1) {
    const bool arrived =
        TestSupport::WaitUntil([&] { return events.size() >= count; }, HostMilliseconds);
    // Nothing more may follow. The communicator lets go of a request's ends as it calls one, so
    // what could still come is what that end queued.
    EXPECT_TRUE(TestSupport::HandleQueued());
    return arrived;
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TRVLPrompt &prompt : Prompts.Shown)
      texts.push_back(prompt.Text);
    return texts;
  }

  // Harms each of the files in turn, between renders and during one (which is then cancelled),
  // on a link whose host has rendered once: the modeler and the host live, each request ends
  // once in its time with at most `said` as its message, the next render works on the same
  // host, and no povray is left. The number of requests that said it.
  int HarmEachFileInTurn(const std::vector<std::string> &files,
                         const std::function<void(const std::string &file, unsigned seed)> &harm,
                         const std::string &said) {
    const int host = CurrentHost();
    EXPECT_GT(host, 0);
    unsigned seed = 7;
    int told = 0;
    for (const std::string &file : files)
      for (const bool during : {false, true}) {
        SCOPED_TRACE(file + (during ? " during a render" : " between renders"));
        Prompts.Shown.clear();
        Events events;
        int povray = 0;
        if (during) {
          EXPECT_TRUE(Render("slow", events, nullptr));
          povray = WaitForRenderer(host);
          EXPECT_NE(povray, 0);
          harm(file, ++seed);
          EXPECT_TRUE(WaitForTheLinksWatch()) << "the link's watch did not run";
          Manager->RequestCancelRender();
        } else {
          harm(file, ++seed);
          EXPECT_TRUE(WaitForTheLinksWatch()) << "the link's watch did not run";
          EXPECT_TRUE(Render("small", events, nullptr));
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitEvents(events));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        EXPECT_EQ(events.size(), 1u);
        EXPECT_LE(Prompts.Shown.size(), 1u);
        for (const std::string &text : Messages())
          EXPECT_EQ(text, said);
        told += Prompts.Shown.empty() ? 0 : 1;
        if (povray != 0) {
          EXPECT_TRUE(TestSupport::WaitUntil([povray] { return !IPCProcessAlive(povray); },
                                             HostMilliseconds));
        }
        Events next;
        EXPECT_TRUE(Render("small", next, nullptr));
        EXPECT_TRUE(WaitEvents(next));
        EXPECT_EQ(next, Events{"finished"});
        EXPECT_EQ(Communicator->GetClientID(), host);
        EXPECT_TRUE(IPCProcessAlive(host));
        EXPECT_EQ(Hosts, std::set<int>({host})) << "a second host was launched";
        if (HasFatalFailure() || events.size() != 1u || next != Events{"finished"})
          return told;
      }
    return told;
  }

  std::set<int> Hosts;
  std::set<int> Renderers;
};

TEST_F(PvengineTest, RendersCancelsAndRecoversFromRenderFailures) {
  Prompts.Answers.push_back(mrYes);
  QImage preview(16, 12, QImage::Format_BGR888);
  preview.fill(Qt::black);
  Events first;
  ASSERT_TRUE(Render("small", first, &preview));
  ASSERT_TRUE(WaitEvents(first));
  EXPECT_EQ(first, Events{"finished"});
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(Prompts.Shown[0].Buttons, TRVLPromptButtons::YesNo);
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  // The host recorded where it lives, as POV-Ray's home.
  const std::string program = TRVLManager::ProgramFolder();
  EXPECT_EQ(TRVLSettingsStore::ReadString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", ""),
            program.substr(0, program.find_last_of('/')));
  // The preview is the renderer's own file, byte for byte.
  QImage file = QImageReader(QString::fromStdString(Folder() + "/scene/small.bmp")).read();
  ASSERT_FALSE(file.isNull());
  file = file.convertToFormat(QImage::Format_BGR888);
  ASSERT_EQ(file.size(), preview.size());
  for (int y = 0; y < 12; ++y)
    ASSERT_EQ(std::memcmp(file.constScanLine(y), preview.constScanLine(y), 16 * 3), 0) << y;

  Events cancelled;
  ASSERT_TRUE(Render("slow", cancelled, nullptr));
  const int slow = WaitForRenderer(host);
  ASSERT_NE(slow, 0);
  Manager->RequestCancelRender();
  ASSERT_TRUE(WaitEvents(cancelled));
  EXPECT_EQ(cancelled, Events{"failed 2"});
  EXPECT_TRUE(TestSupport::WaitUntil([slow] { return !IPCProcessAlive(slow); }, HostMilliseconds));
  Events again;
  ASSERT_TRUE(Render("small", again, nullptr));
  ASSERT_TRUE(WaitEvents(again));
  EXPECT_EQ(again, Events{"finished"});
  EXPECT_EQ(cancelled.size(), 1u);

  Events broken;
  ASSERT_TRUE(Render("broken", broken, nullptr));
  ASSERT_TRUE(WaitEvents(broken));
  EXPECT_EQ(broken, Events{"failed 1"});
  // povray's own reason follows, its wrapped line joined.
  EXPECT_EQ(Messages().back(),
            "POV-Ray Has Encountered an Error\n\n"
            "povray ended with exit status 1:\n"
            "File 'broken.pov' line 1: Parse Error: No matching } in 'sphere', undeclared "
            "identifier 'oops' found instead\n"
            "Fatal error in parser: Cannot parse input.");

  // A settings file the host cannot read: povray is not started at all.
  Events missing;
  ASSERT_TRUE(Render("missing", missing, nullptr));
  ASSERT_TRUE(WaitEvents(missing));
  EXPECT_EQ(missing, Events{"failed 1"});
  // The host's reason for refusing the start reaches the user.
  EXPECT_EQ(Messages().back(), "POV-Ray Has Encountered an Error\n\nCannot read the render "
                               "settings " +
                                   Folder() + "/scene/missing.ini: " + std::strerror(ENOENT));

  Events killed;
  ASSERT_TRUE(Render("slow", killed, nullptr));
  const int victim = WaitForRenderer(host);
  ASSERT_NE(victim, 0);
  SignalMarked(victim, SIGKILL, MarkVariable, Mark());
  ASSERT_TRUE(WaitEvents(killed));
  EXPECT_EQ(killed, Events{"failed 1"});
  // povray said nothing of its end: how it ended is the reason.
  EXPECT_EQ(Messages().back(), "POV-Ray Has Encountered an Error\n\n"
                               "povray was ended by signal 9 (Killed) without a message");
  Events after;
  ASSERT_TRUE(Render("small", after, nullptr));
  ASSERT_TRUE(WaitEvents(after));
  EXPECT_EQ(after, Events{"finished"});
  EXPECT_EQ(Communicator->GetClientID(), host) << "the same host rendered";

  // Told to end while it renders, the host stops povray, reports the render as stopped and
  // leaves the link.
  Events ended;
  ASSERT_TRUE(Render("slow", ended, nullptr));
  const int last = WaitForRenderer(host);
  ASSERT_NE(last, 0);
  SignalMarked(host, SIGTERM, MarkVariable, Mark());
  ASSERT_TRUE(WaitEvents(ended));
  EXPECT_EQ(ended, Events{"failed 2"});
  EXPECT_EQ(Messages().back(), "Render Canceled By User Outside Tavrel3D");
  EXPECT_TRUE(TestSupport::WaitUntil(
      [&] { return !IPCProcessAlive(host) && !IPCProcessAlive(last); }, HostMilliseconds));
  EXPECT_TRUE(
      TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, HostMilliseconds));
}

// A new account: no pvengine.ini anywhere and no renderer path stored. The first request makes
// the file in the data folder, asks the one question, and the host started from the program's
// folder reads that same file, loads the extension and renders.
TEST_F(PvengineTest, FreshAccountRendersOnTheFirstRequest) {
  EXPECT_EQ(system(("rm -rf '" + Folder() + "/home/Documents' '" + Folder() + "/data'").c_str()),
            0);
  Options.RenderOptions()->IntegrationOptions()->SetPvenginePath("");
  Prompts.Answers.push_back(mrYes);
  Events first;
  ASSERT_TRUE(Render("small", first, nullptr));
  ASSERT_TRUE(WaitEvents(first));
  EXPECT_EQ(first, Events{"finished"});
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(Prompts.Shown[0].Buttons, TRVLPromptButtons::YesNo);
  EXPECT_NE(Prompts.Shown[0].Text.find("Enable Tavrel3D POV-Ray communication?"),
            std::string::npos);
  EXPECT_EQ(ReadFile(Folder() + "/data/Tavrel3D/pvengine.ini"),
            "[GUIExtensions]\nExtDLL16=" + TRVLManager::ProgramFolder() +
                "/libTavrel3DPovComm.so\n");
  EXPECT_GT(QImageReader(QString::fromStdString(Folder() + "/scene/small.bmp")).size().width(), 0);
  EXPECT_EQ(access((Folder() + "/home/Documents").c_str(), F_OK), -1);
}

TEST_F(PvengineTest, KilledHostFailsOnceAndTheNextRequestLaunchesANewOne) {
  Prompts.Answers.push_back(mrYes);
  Events slow;
  ASSERT_TRUE(Render("slow", slow, nullptr));
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  ASSERT_NE(WaitForRenderer(host), 0);
  SignalMarked(host, SIGKILL, MarkVariable, Mark());
  ASSERT_TRUE(WaitEvents(slow));
  Events next;
  ASSERT_TRUE(Render("small", next, nullptr));
  ASSERT_TRUE(WaitEvents(next));
  // The link told all it had of the killed host before it connected the next one: nothing more
  // of the killed render can follow.
  EXPECT_EQ(slow, Events{"failed 1"});
  EXPECT_EQ(next, Events{"finished"}) << ::testing::PrintToString(Messages());
  EXPECT_NE(Communicator->GetClientID(), host);
  int questions = 0;
  for (const TRVLPrompt &prompt : Prompts.Shown)
    questions += prompt.Buttons == TRVLPromptButtons::YesNo ? 1 : 0;
  EXPECT_EQ(questions, 1) << "the second launch found the extension in pvengine.ini";
  EXPECT_EQ(Messages()[1], "POV-Ray Has Encountered an Error\n\n"
                           "The POV-Ray that was rendering ended or left before the render did.");
}

TEST_F(PvengineTest, CancelEndsAPovrayThatIgnoresInterrupts) {
  Prompts.Answers.push_back(mrYes);
  WritePovray("#!/bin/sh\ntrap '' INT\nexec sleep infinity\n");
  Events events;
  ASSERT_TRUE(Render("small", events, nullptr));
  const int host = CurrentHost();
  const int stubborn = WaitForRenderer(host, "sleep");
  ASSERT_NE(stubborn, 0);
  Manager->RequestCancelRender();
  ASSERT_TRUE(WaitEvents(events));
  EXPECT_EQ(events, Events{"failed 2"});
  EXPECT_TRUE(
      TestSupport::WaitUntil([stubborn] { return !IPCProcessAlive(stubborn); }, HostMilliseconds));
  EXPECT_TRUE(IPCProcessAlive(host));
}

// povray 3.7 gives up on its start when its worker threads come up late (a loaded machine): the
// host runs it once more, and only a second such failure reaches the user, with povray's words.
TEST_F(PvengineTest, PovrayThatTimesOutStartingItsThreadsIsRunOnceMore) {
  const struct {
    int Failures;
    Events Ends;
    const char *Message; // the last message shown, or none
  } rows[] = {
      {1, {"finished"}, nullptr},
      {2,
       {"failed 1"},
       "POV-Ray Has Encountered an Error\n\n"
       "povray ended with exit status 1:\n"
       "Possible Rendering Error: Timed out waiting for worker thread startup"},
  };
  Prompts.Answers.push_back(mrYes);
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Failures);
    const std::string runs = Folder() + "/bin/runs";
    std::remove(runs.c_str());
    // Fails as povray does, the first `Failures` times, then is povray.
    WritePovray("#!/bin/sh\necho run >> '" + runs + "'\nif [ $(wc -l < '" + runs + "') -le " +
                std::to_string(row.Failures) +
                " ]; then\n  echo '==== [Rendering...] ===='\n"
                "  echo 'Possible Rendering Error: Timed out waiting for worker thread startup' "
                ">&2\n  echo 'Render failed' >&2\n  exit 1\nfi\nexec env PATH='" +
                FPath + "' povray \"$@\"\n");
    Prompts.Shown.clear();
    Events events;
    ASSERT_TRUE(Render("small", events, nullptr));
    ASSERT_TRUE(WaitEvents(events));
    EXPECT_EQ(events, row.Ends);
    EXPECT_EQ(ReadFile(runs), "run\nrun\n");
    const std::vector<std::string> texts = Messages();
    if (row.Message == nullptr) {
      for (const std::string &text : texts)
        EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    } else {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), row.Message);
    }
  }
}

TEST_F(PvengineTest, Interface101DeliversTheFrameRowByRow) {
  setenv("TAVREL_PVENGINE_INTERFACE", "101", 1);
  Prompts.Answers.push_back(mrYes);
  QImage preview(16, 12, QImage::Format_BGR888);
  preview.fill(Qt::black);
  Events events;
  const bool accepted = Render("small", events, &preview);
  unsetenv("TAVREL_PVENGINE_INTERFACE");
  ASSERT_TRUE(accepted);
  ASSERT_TRUE(WaitEvents(events));
  EXPECT_EQ(events, Events{"finished"});
  QImage file = QImageReader(QString::fromStdString(Folder() + "/scene/small.bmp")).read();
  ASSERT_EQ(file.convertToFormat(QImage::Format_BGR888), preview);
}

TEST_F(PvengineTest, DisabledExtensionRefusesTheRender) {
  TRVLRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Tavrel3D POV Communication"));
  registry.WriteBool("Enabled", false);
  Prompts.Answers.push_back(mrYes);
  Events events;
  ASSERT_TRUE(Render("small", events, nullptr));
  ASSERT_TRUE(WaitEvents(events));
  EXPECT_EQ(events, Events{"failed 0"});
  EXPECT_EQ(Messages().back(), "The Tavrel-POV Communication is Disabled.");
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// Writes garbage over a file of the link in place, as a stray writer of the user would.
void Scribble(const std::string &file, unsigned seed) {
  const std::string path = IPCObjectFolder() + "/" + file;
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0) << file;
  std::string bytes(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 64), '\0');
  for (char &c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::vector<std::string> LinkFileNames = {
    "TAVREL3D_POV_CLIENT_DIRECTORY",   "TAVREL3D_POV_DIRECTORY_MUTEX",
    "TAVREL3D_POV_MONITOR_EVENT",      "TAVREL3D_POV_MONITOR_EVENT.Data",
    "TAVREL3D_POV_CLIENT_EVENT",       "TAVREL3D_POV_CLIENT_EVENT.Data",
    "TAVREL3D_POV_CONNECT_EVENT",      "TAVREL3D_POV_CONNECT_EVENT.Data",
    "TAVREL3D_POV_CONFIRMATION_EVENT", "TAVREL3D_POV_CONFIRMATION_EVENT.Data"};

// Scribbles over every file of the link, the lock too when asked, with the seeds after seed;
// returns how many files it harmed.
std::size_t ScribbleLinkFiles(bool withLock, unsigned &seed) {
  std::size_t scribbled = 0;
  for (const std::string &file : LinkFileNames)
    if (withLock || file != "TAVREL3D_POV_DIRECTORY_MUTEX") {
      Scribble(file, ++seed);
      ++scribbled;
    }
  return scribbled;
}

const char *const DamagedText = "The render link's files are damaged; they were recreated.";

// Killed while povray parses, and while it traces with its state file beside the picture or in
// the host's temporary folder: povray goes with the host, and the next host removes the killed
// one's folder, with all in it, and the state file.
TEST_F(PvengineTest, KilledHostTakesItsPovrayAndTheNextHostRemovesItsFolder) {
  Prompts.Answers.push_back(mrYes);
  for (const std::string scene : {"slow", "mirror", "mirror-captured"}) {
    SCOPED_TRACE(scene);
    Events killed;
    int host = 0, povray = 0;
    if (scene == "slow")
      povray = RenderUntilPovray("slow", killed, host);
    else
      ASSERT_FALSE(
          RenderUntilTheStateFile(scene == "mirror-captured", killed, host, povray).empty());
    ASSERT_NE(povray, 0);
    EXPECT_EQ(TemporaryFoldersOf(Folder(), host).size(), 1u);
    // povray goes with its host, not when it has finished the frame: held still, it can end only
    // by the kill its host's end brings, however long a loaded machine takes to carry it out.
    SignalMarked(povray, SIGSTOP, MarkVariable, Mark());
    SignalMarked(host, SIGKILL, MarkVariable, Mark());
    EXPECT_TRUE(
        TestSupport::WaitUntil([povray] { return !IPCProcessAlive(povray); }, HostMilliseconds));
    ASSERT_TRUE(WaitEvents(killed));
    EXPECT_EQ(killed, Events{"failed 1"});
    Events next;
    ASSERT_TRUE(Render("small", next, nullptr));
    ASSERT_TRUE(WaitEvents(next));
    EXPECT_EQ(next, Events{"finished"});
    EXPECT_NE(Communicator->GetClientID(), host);
    EXPECT_TRUE(TemporaryFoldersOf(Folder(), host).empty());
    EXPECT_EQ(FilesEndingIn(Folder(), ".pov-state"), std::vector<std::string>());
  }
}

// A host killed while povray traces, its state file beside the picture or in the host's
// temporary folder: the modeler, which sees the host end, removes the folder and the state file
// at once, with no other host started.
TEST_F(PvengineTest, KilledHostsFolderAndStateFileGoWhenTheModelerSeesItEnd) {
  Prompts.Answers.push_back(mrYes);
  for (const bool captured : {false, true}) {
    SCOPED_TRACE(captured ? "captured" : "beside the scene");
    Events killed;
    int host = 0, povray = 0;
    ASSERT_FALSE(RenderUntilTheStateFile(captured, killed, host, povray).empty());
    ASSERT_EQ(TemporaryFoldersOf(Folder(), host).size(), 1u);
    SignalMarked(host, SIGKILL, MarkVariable, Mark());
    ASSERT_TRUE(WaitEvents(killed));
    EXPECT_EQ(killed, Events{"failed 1"});
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
          return TemporaryFoldersOf(Folder(), host).empty() &&
                 FilesEndingIn(Folder(), ".pov-state").empty();
        },
        HostMilliseconds));
    EXPECT_EQ(TemporaryFoldersOf(Folder(), host), std::vector<std::string>());
    EXPECT_EQ(FilesEndingIn(Folder(), ".pov-state"), std::vector<std::string>());
    EXPECT_EQ(Communicator->ClientCount(), 0);
  }
}

// A render cancelled or whose povray was killed while it traced leaves no state file, beside
// the picture or in the host's temporary folder, and the folder goes too. The killed povray is
// reported by how it ended, not by the warning it gave last.
TEST_F(PvengineTest, NoRenderLeavesPovraysStateFileOrItsTemporaryFolder) {
  Prompts.Answers.push_back(mrYes);
  for (const bool captured : {false, true})
    for (const bool killed : {false, true}) {
      SCOPED_TRACE(std::string(captured ? "captured, " : "beside the scene, ") +
                   (killed ? "povray killed" : "cancelled"));
      Prompts.Shown.clear();
      Events events;
      int host = 0, povray = 0;
      ASSERT_FALSE(RenderUntilTheStateFile(captured, events, host, povray).empty());
      if (killed)
        SignalMarked(povray, SIGKILL, MarkVariable, Mark());
      else
        Manager->RequestCancelRender();
      ASSERT_TRUE(WaitEvents(events));
      EXPECT_EQ(events, Events{killed ? "failed 1" : "failed 2"});
      if (killed) {
        ASSERT_FALSE(Prompts.Shown.empty());
        EXPECT_EQ(Messages().back(), "POV-Ray Has Encountered an Error\n\n"
                                     "povray was ended by signal 9 (Killed) without a message");
      }
      // A cancel ends the request at once; the host stops povray after it.
      EXPECT_TRUE(TestSupport::WaitUntil(
          [&] {
            return !IPCProcessAlive(povray) && TemporaryFoldersOf(Folder(), host).empty() &&
                   FilesEndingIn(Folder(), ".pov-state").empty();
          },
          HostMilliseconds));
      EXPECT_EQ(FilesEndingIn(Folder(), ".pov-state"), std::vector<std::string>());
      EXPECT_EQ(TemporaryFoldersOf(Folder(), host), std::vector<std::string>());
    }
}

// The host a manager started ends when the manager goes (the program's end), stopping its
// render on the way; a host that was running before the manager came is left alone.
TEST_F(PvengineTest, HostEndsWithTheManagerThatStartedItAndOneFoundRunningStays) {
  Prompts.Answers.push_back(mrYes);
  Events rendering;
  int started = 0;
  const int povray = RenderUntilPovray("slow", rendering, started);
  ASSERT_NE(povray, 0);
  Manager.reset();
  EXPECT_TRUE(TestSupport::WaitUntil(
      [&] { return !IPCProcessAlive(started) && !IPCProcessAlive(povray); }, HostMilliseconds));
  EXPECT_TRUE(TemporaryFoldersOf(Folder(), started).empty());
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 0; }, HostMilliseconds));

  // Started by the user.
  const std::string program = TRVLManager::ProgramFolder() + "/pvengine";
  const pid_t byHand = fork();
  if (byHand == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  ASSERT_GT(byHand, 0);
  Hosts.insert(byHand);
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return Communicator->ClientCount() == 1; }, HostMilliseconds));
  Manager = std::make_unique<TRVLManager>(Options, *Communicator);
  Events found;
  ASSERT_TRUE(Render("small", found, nullptr));
  ASSERT_TRUE(WaitEvents(found));
  EXPECT_EQ(found, Events{"finished"});
  EXPECT_EQ(CurrentHost(), byHand);
  Manager.reset();
  // The host serves the next manager's request: one told to end with the first manager would
  // have left the link instead, and the request would have launched a host of its own.
  Manager = std::make_unique<TRVLManager>(Options, *Communicator);
  Events after;
  ASSERT_TRUE(Render("small", after, nullptr));
  ASSERT_TRUE(WaitEvents(after));
  EXPECT_EQ(after, Events{"finished"});
  EXPECT_EQ(CurrentHost(), byHand);
  EXPECT_TRUE(IPCProcessAlive(byHand));
  Manager.reset();
  kill(byHand, SIGTERM);
  int status = 0;
  EXPECT_EQ(waitpid(byHand, &status, 0), byHand);
  Manager = std::make_unique<TRVLManager>(Options, *Communicator);
}

// A povray that writes nothing for a long while (a long parse) is not ended by a broken pipe:
// only its parent-death signal takes it with a killed host.
TEST_F(PvengineTest, KilledHostTakesASilentPovrayWithIt) {
  Prompts.Answers.push_back(mrYes);
  WritePovray("#!/bin/sh\nexec sleep infinity\n");
  Events events;
  ASSERT_TRUE(Render("small", events, nullptr));
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  const int silent = WaitForRenderer(host, "sleep");
  ASSERT_NE(silent, 0);
  SignalMarked(host, SIGKILL, MarkVariable, Mark());
  // It never ends by itself: once it has gone, the host's end took it.
  EXPECT_TRUE(
      TestSupport::WaitUntil([silent] { return !IPCProcessAlive(silent); }, HostMilliseconds));
  ASSERT_TRUE(WaitEvents(events));
  EXPECT_EQ(events, Events{"failed 1"});
}

// Each file of the link scribbled over in turn between renders (and some during one): the
// modeler lives, tells each damage it finds once, no second host is launched, the next render
// works.
TEST_F(PvengineTest, DamagedLinkFilesAreRepairedAndTheSameHostRendersOn) {
  Prompts.Answers.push_back(mrYes);
  Events first;
  ASSERT_TRUE(Render("small", first, nullptr));
  ASSERT_TRUE(WaitEvents(first));
  ASSERT_EQ(first, Events{"finished"});
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  HarmEachFileInTurn(LinkFileNames, Scribble, DamagedText);
  ASSERT_FALSE(HasFailure());
  unsigned seed = 100;
  // Every file but the lock at once: still no second host, and requests end.
  Prompts.Shown.clear();
  const std::size_t scribbled = ScribbleLinkFiles(false, seed);
  EXPECT_TRUE(WaitForTheLinksWatch()) << "the link's watch did not run";
  for (const char *scene : {"small", "small"}) {
    Events events;
    ASSERT_TRUE(Render(scene, events, nullptr));
    ASSERT_TRUE(WaitEvents(events));
    EXPECT_EQ(events, Events{"finished"});
  }
  // The modeler finds the damage where it looks: by its watch, or at a file's first use in the
  // render. Each finding is told once, so never more often than files were harmed.
  EXPECT_LE(Prompts.Shown.size(), scribbled);
  for (const std::string &text : Messages())
    EXPECT_EQ(text, DamagedText);
  EXPECT_EQ(Hosts, std::set<int>({host})) << "a second host was launched";
  // No povray is left behind.
  EXPECT_TRUE(TestSupport::WaitUntil([host] { return Children(host).empty(); }, HostMilliseconds));
}

// Every file of the link, its lock too, scribbled over and a render asked for at once, before
// any watch has looked, as a user presses F9: the damage is found and the files recreated, and
// that same request renders; so does the next, and no request is refused as busy.
TEST_F(PvengineTest, RenderAskedRightAfterTheLinkFilesWereScribbledRenders) {
  Prompts.Answers.push_back(mrYes);
  Events first;
  ASSERT_TRUE(Render("small", first, nullptr));
  ASSERT_TRUE(WaitEvents(first));
  ASSERT_EQ(first, Events{"finished"});
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  unsigned seed = 300;
  for (const bool withLock : {false, true}) {
    SCOPED_TRACE(withLock ? "the lock too" : "all but the lock");
    Prompts.Shown.clear();
    const std::size_t scribbled = ScribbleLinkFiles(withLock, seed);
    for (int press = 1; press <= 3; ++press) {
      SCOPED_TRACE("F9 number " + std::to_string(press));
      Events events;
      ASSERT_TRUE(Render("small", events, nullptr));
      ASSERT_TRUE(WaitEvents(events));
      EXPECT_EQ(events, Events{"finished"});
    }
    // The damage may be found by the watch and by the request's own look, a file each: each
    // finding is told once, never more often than files were harmed.
    const std::vector<std::string> texts = Messages();
    EXPECT_LE(
        static_cast<std::size_t>(std::count(texts.begin(), texts.end(), std::string(DamagedText))),
        scribbled);
    for (const std::string &text : texts)
      EXPECT_EQ(text, DamagedText);
    EXPECT_EQ(Hosts, std::set<int>({host})) << "a second host was launched";
    EXPECT_TRUE(
        TestSupport::WaitUntil([host] { return Children(host).empty(); }, HostMilliseconds));
  }
}

// Each file of the link cut to nothing under the mappings of the modeler and the host, between
// renders and during one: the next access of either faulted (SIGBUS) and ended it. Both live,
// the files grow back, the same host renders on, and the modeler said so on the way.
TEST_F(PvengineTest, LinkFilesCutToNothingUnderTheMappingsAreRecreated) {
  Prompts.Answers.push_back(mrYes);
  Events first;
  ASSERT_TRUE(Render("small", first, nullptr));
  ASSERT_TRUE(WaitEvents(first));
  ASSERT_EQ(first, Events{"finished"});
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  const int told = HarmEachFileInTurn(
      LinkFileNames,
      [](const std::string &file, unsigned) {
        ASSERT_EQ(truncate((IPCObjectFolder() + "/" + file).c_str(), 0), 0) << file;
      },
      DamagedText);
  EXPECT_GT(told, 0);
  EXPECT_TRUE(TestSupport::WaitUntil([host] { return Children(host).empty(); }, HostMilliseconds));
}

// Files cut short (a full disk) before the modeler and the host start: they are recreated, the
// first render works.
TEST_F(PvengineTest, LinkFilesCutBeforeTheStartAreRecreated) {
  Manager.reset();
  Communicator.reset();
  for (const std::string &file : LinkFileNames)
    ASSERT_EQ(truncate((IPCObjectFolder() + "/" + file).c_str(), 1), 0) << file;
  Communicator = std::make_unique<TRVLTavrelPovCommunicator>();
  Communicator->StartMonitor();
  Manager = std::make_unique<TRVLManager>(Options, *Communicator);
  Prompts.Answers.push_back(mrYes);
  Events events;
  ASSERT_TRUE(Render("small", events, nullptr));
  ASSERT_TRUE(WaitEvents(events));
  EXPECT_EQ(events, Events{"finished"});
  std::vector<std::string> texts = Messages();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(DamagedText)), 1);
  Events again;
  ASSERT_TRUE(Render("small", again, nullptr));
  ASSERT_TRUE(WaitEvents(again));
  EXPECT_EQ(again, Events{"finished"});
}

// The files of the link in its folder, whatever they are now (the monitor's lock among them).
std::vector<std::string> LinkFolderEntries() {
  std::vector<std::string> names;
  DIR *dir = opendir(IPCObjectFolder().c_str());
  if (dir == nullptr)
    return names;
  while (dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, 9, "TAVREL3D_") == 0)
      names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Whatever another process of the user does to every file of the link between two renders, as
// the user then presses F9 (at once, or once the link's watches have looked, with the box that
// tells of the damage read for a moment): no box comes up before it, that F9 renders, and so does
// the next, on the same host, with at most the note that the files were recreated.
TEST_F(PvengineTest, FirstRenderAfterAnyDamageToTheLinkFilesRenders) {
  const struct {
    const char *Name;
    std::function<void(const std::string &path, unsigned seed)> Harm;
  } damages[] = {
      {"scribbled with random bytes of its own length",
       [](const std::string &path, unsigned seed) {
         struct stat info;
         ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
         std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
         for (char &c : bytes) {
           seed = seed * 1103515245u + 12345u;
           c = static_cast<char>(seed >> 16);
         }
         std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
         out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
       }},
      {"rewritten with random bytes of its own length (emptied first)",
       [](const std::string &path, unsigned seed) {
         struct stat info;
         ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
         std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
         for (char &c : bytes) {
           seed = seed * 1103515245u + 12345u;
           c = static_cast<char>(seed >> 16 | 1);
         }
         std::ofstream(path, std::ios::binary | std::ios::trunc)
             .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
       }},
      {"filled with zeros",
       [](const std::string &path, unsigned) {
         struct stat info;
         ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
         const std::string zeros(static_cast<std::size_t>(info.st_size), '\0');
         std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
         out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
       }},
      {"truncated to 0 bytes",
       [](const std::string &path, unsigned) { ASSERT_EQ(truncate(path.c_str(), 0), 0) << path; }},
      {"grown by a page of garbage",
       [](const std::string &path, unsigned) {
         std::ofstream(path, std::ios::binary | std::ios::app) << std::string(4096, '\x5a');
       }},
      {"made unreadable",
       [](const std::string &path, unsigned) { ASSERT_EQ(chmod(path.c_str(), 0), 0) << path; }},
      {"replaced by a folder",
       [](const std::string &path, unsigned) {
         ASSERT_EQ(unlink(path.c_str()), 0) << path;
         ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
       }},
      {"removed", [](const std::string &path, unsigned) { ASSERT_EQ(unlink(path.c_str()), 0); }},
  };
  Prompts.Answers.push_back(mrYes);
  Events first;
  ASSERT_TRUE(Render("small", first, nullptr));
  ASSERT_TRUE(WaitEvents(first));
  ASSERT_EQ(first, Events{"finished"});
  const int host = CurrentHost();
  ASSERT_GT(host, 0);
  const std::vector<std::string> files = LinkFolderEntries();
  ASSERT_GE(files.size(), LinkFileNames.size());
  std::vector<off_t> sizes;
  for (const std::string &file : files) {
    struct stat info;
    ASSERT_EQ(stat((IPCObjectFolder() + "/" + file).c_str(), &info), 0) << file;
    sizes.push_back(info.st_size);
  }
  // Every file back as the link made it: a regular file of the user's alone, of its size where
  // it holds records (a lock's file holds nothing: what is written there does no harm).
  const auto sound = [&files, &sizes] {
    for (std::size_t i = 0; i < files.size(); ++i) {
      struct stat info;
      if (stat((IPCObjectFolder() + "/" + files[i]).c_str(), &info) != 0 ||
          !S_ISREG(info.st_mode) || (info.st_mode & 0777) != 0600 ||
          (sizes[i] > 0 && info.st_size != sizes[i]))
        return false;
    }
    return true;
  };
  unsigned seed = 500;
  Prompts.ReadingMs = 1500;
  for (const auto &damage : damages)
    for (const bool atOnce : {true, false}) {
      SCOPED_TRACE(std::string(damage.Name) + (atOnce ? ", F9 at once" : ", F9 a moment later"));
      Prompts.Shown.clear();
      const unsigned found = IPCDamageCount();
      // The modeler's directory updates that came once the damage was found: the link's watch
      // hands one over as it puts the files right.
      int updatesSinceFound = 0;
      Communicator->OnDirectoryUpdate = [&updatesSinceFound, found](TRVLTavrelPovCommunicator *) {
        if (IPCDamageCount() != found)
          ++updatesSinceFound;
      };
      // A moment later: the host is held meanwhile, so that the modeler's watch is the one to
      // find the damage (the host's own watch puts the same files right, and would race it).
      if (!atOnce) {
        ASSERT_TRUE(SignalMarked(host, SIGSTOP, MarkVariable, Mark()));
        ASSERT_TRUE(TestSupport::WaitUntil([host] { return Stopped(host); }, HostMilliseconds));
      }
      for (const std::string &file : files)
        damage.Harm(IPCObjectFolder() + "/" + file, ++seed);
      if (!atOnce) {
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return updatesSinceFound > 0; }, HostMilliseconds))
            << "the link's watch did not find the damage";
        SignalMarked(host, SIGCONT, MarkVariable, Mark());
      }
      ASSERT_FALSE(HasFatalFailure());
      if (!atOnce) {
        // In the program a box is modal: one that came up by itself before the user pressed
        // F9 takes that key, and the F9 only closes it.
        EXPECT_EQ(Messages(), std::vector<std::string>())
            << "a box came up before the F9, which it would take";
      }
      Communicator->OnDirectoryUpdate = nullptr;
      for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("F9 number " + std::to_string(press));
        Events events;
        EXPECT_TRUE(Render("small", events, nullptr));
        EXPECT_TRUE(WaitEvents(events));
        EXPECT_EQ(events, Events{"finished"});
      }
      // A note at most for each request (damage found late, as a scribbled record is read, is
      // told with the next one).
      for (const std::string &text : Messages())
        EXPECT_EQ(text, DamagedText);
      EXPECT_LE(Prompts.Shown.size(), 2u);
      EXPECT_EQ(Hosts, std::set<int>({host})) << "a second host was launched";
      EXPECT_TRUE(
          TestSupport::WaitUntil([host] { return Children(host).empty(); }, HostMilliseconds));
      // The files are sound again for whoever opens them next, once a watch has looked.
      TestSupport::WaitUntil(sound, HostMilliseconds);
      for (std::size_t i = 0; i < files.size(); ++i) {
        struct stat info;
        EXPECT_EQ(stat((IPCObjectFolder() + "/" + files[i]).c_str(), &info), 0) << files[i];
        EXPECT_TRUE(S_ISREG(info.st_mode)) << files[i];
        EXPECT_EQ(info.st_mode & 0777, 0600u) << files[i];
        if (sizes[i] > 0) {
          EXPECT_EQ(info.st_size, sizes[i]) << files[i];
        }
      }
      if (HasFailure())
        return;
    }
}

// The host is stopped (SIGSTOP) when the user cancels, and continued after the wait for the
// cancelled render's end: its late end is no cancel "outside Tavrel3D".
TEST_F(PvengineTest, CancelOfAStoppedHostEndsOnceWithoutAFalseMessage) {
  Prompts.Answers.push_back(mrYes);
  Events cancelled;
  int host = 0;
  const int povray = RenderUntilPovray("slow", cancelled, host);
  ASSERT_NE(povray, 0);
  SignalMarked(host, SIGSTOP, MarkVariable, Mark());
  Manager->RequestCancelRender();
  // The cancel wait runs out while the host is stopped.
  ASSERT_TRUE(
      TestSupport::WaitUntil([this] { return !Communicator->CancelPending(); }, HostMilliseconds));
  SignalMarked(host, SIGCONT, MarkVariable, Mark());
  EXPECT_TRUE(
      TestSupport::WaitUntil([povray] { return !IPCProcessAlive(povray); }, HostMilliseconds));
  // The same host renders next: it sent the cancelled render's late end before it took the next
  // request, so once that has ended, the late end has been heard.
  Events next;
  ASSERT_TRUE(Render("small", next, nullptr));
  ASSERT_TRUE(WaitEvents(next));
  EXPECT_EQ(next, Events{"finished"});
  EXPECT_EQ(Communicator->GetClientID(), host);
  EXPECT_EQ(cancelled, Events{"failed 2"});
  for (const std::string &text : Messages())
    EXPECT_NE(text, "Render Canceled By User Outside Tavrel3D");
}

} // namespace
} // namespace RVL
