/*
 * Exercises the manager that launches the renderer, registers the extension in pvengine.ini and
 * passes frame and command changes on. A fixture builds the options, a communicator with its
 * monitor running and a manager on top of both, with the files kept under the test's own folder.
 * For launches a peer program plays the renderer: its script reaches it through an environment
 * variable, and what it did is read back from its log. Dialogs end up in Prompts, which also
 * supplies the answers, so a test can compare the text shown with the effect on the file. Whatever
 * depends on another process is polled with a time limit, not assumed to have happened.
 */
#include "Tavrel3D_Managers/Tavrel3DManagers.h"

#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/Tavrel3DPovCommunicator.h"
#include "Tavrel3D_POVRay_Communicator/tests/RVLLinkTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// Counts the start-up wait's pauses; they still last their time.
class TCountingManager : public TRVLManager {
public:
  using TRVLManager::TRVLManager;
  // Counts calls since the manager was built. A test that launches more than once sets it back to
  // 0 before each launch.
  int Pauses = 0;
  // Off, the pauses are only counted.
  bool Sleeps = true;

protected:
  // Replaces the wait step of the start-up loop, so a test can tell how long a launch would wait
  // without measuring time. It also pins the step at 500 ms, on which the expected counts rest.
  void Pause(int milliseconds) override {
    ++Pauses;
    EXPECT_EQ(milliseconds, 500);
    if (Sleeps)
      TRVLManager::Pause(milliseconds);
  }
};

// The path goes to the shell between single quotes, so it may hold spaces but no single quote.
// Parents are made as needed, and a folder that is already there is no failure.
void MakePath(const std::string &path) {
  EXPECT_EQ(system(("mkdir -p '" + path + "'").c_str()), 0);
}

// Fixture with a real communicator and a manager that counts its pauses. Tests may destroy or
// replace the manager halfway, so the tear-down must cope with an empty pointer.
class ManagerTest : public TLinkTest {
protected:
  // The base set-up comes first, as Folder() and the environment belong to it. The communicator
  // must exist before the manager, which is given a reference to it.
  void SetUp() override {
    TLinkTest::SetUp();
    Communicator = std::make_unique<TRVLTavrelPovCommunicator>();
    Communicator->StartMonitor();
    Manager = std::make_unique<TCountingManager>(Options, *Communicator);
    Manager->OnActivateApplication = [this] { ++Activations; };
  }
  // Takes things down in the reverse order of SetUp: the manager clears its hook on the
  // communicator when it goes, so the communicator has to outlive it.
  void TearDown() override {
    // The renderers the manager started end with it, as the host does; the fixture's tear-down
    // makes sure they did.
    Manager.reset();
    Communicator.reset();
    TLinkTest::TearDown();
  }

  // The pvengine.ini in the documents folder. When a test does not write it, the manager turns to
  // the one in the data folder instead.
  std::string Ini() const { return Folder() + "/home/Documents/POV-Ray/v3.6/ini/pvengine.ini"; }
  void WriteIni(const std::string &text) {
    MakePath(Folder() + "/home/Documents/POV-Ray/v3.6/ini");
    WriteFile(Ini(), text);
  }
  // The exact text the manager writes as the value of an ExtDLL entry. A test that puts it in the
  // file beforehand makes the extension count as registered, so no question is asked.
  std::string Extension() const { return TRVLManager::ProgramFolder() + "/libTavrel3DPovComm.so"; }
  // The renderer that LaunchRenderer starts: the peer, told what to play through the environment.
  void UsePeerAsRenderer(const std::string &script, const std::string &log) {
    Options.RenderOptions()->IntegrationOptions()->SetPvenginePath(TLinkPeer::PeerPath());
    // A started process inherits the environment, so the script has to be set before the launch.
    // It stays set for later launches until it is overwritten.
    setenv("TAVREL_LINK_PEER_SCRIPT", (script + " log=" + log).c_str(), 1);
    LaunchLogs.push_back(log);
  }
  // Builds a small render request whose callbacks write their outcome to events. The vector is
  // held by reference and must outlive the render; a test that expects one outcome compares the
  // whole vector, so a second callback would show.
  TRenderRequestInfo Request(std::vector<std::string> &events) {
    TRenderRequestInfo info;
    info.Width = 32;
    info.Height = 24;
    info.FileName = Folder() + "/scene.ini";
    info.OnFinished = [&events](TRVLTavrelPovCommunicator *) { events.push_back("finished"); };
    info.OnFailed = [&events](TRVLTavrelPovCommunicator *, int code) {
      events.push_back("failed " + std::to_string(code));
    };
    return info;
  }

  // Options and Communicator are declared before Manager because the manager refers to both;
  // members are destroyed in reverse order, which keeps that true even without TearDown.
  TRVLOptionsManager Options;
  std::unique_ptr<TRVLTavrelPovCommunicator> Communicator;
  std::unique_ptr<TCountingManager> Manager;
  std::vector<std::string> LaunchLogs;
  int Activations = 0;
};

// A command that only records its restoring, so the order of restore and push can be read from one
// shared log.
class TCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  explicit TCommand(std::vector<std::string> &log) : FLog(log) {}
  void Restore() override { FLog.push_back("restore"); }

private:
  std::vector<std::string> &FLog;
};

// An undo/redo manager that is never locked and logs each push to the same log as the commands.
class TUndoRedo : public TRVLCustomUndoRedoManager {
public:
  explicit TUndoRedo(std::vector<std::string> &log) : FLog(log) {}
  bool GetLocked() const override { return false; }
  void PushCommand(TRVLCommand *command) override {
    FLog.push_back("push");
    // Takes ownership: the tests hand over commands made with new, and Held deletes them.
    Held.emplace_back(command);
  }
  std::vector<std::unique_ptr<TRVLCommand>> Held;

private:
  std::vector<std::string> &FLog;
};

TEST_F(ManagerTest, FramesAndCommandsArePassedOn) {
  EXPECT_EQ(Manager->GetMaxFrameCount(), 10000);
  EXPECT_EQ(&Manager->OptionsManager(), &Options);
  EXPECT_EQ(Manager->GetFrameCount(), 101);
  std::vector<int> counts, frames;
  Manager->NotifyFrameCountChange(50); // neither set: nothing happens
  Manager->OnFrameCountChange = [&counts](int count) { counts.push_back(count); };
  Manager->OnFrameOnEditionChange = [&frames](int frame) { frames.push_back(frame); };
  Manager->SetFrameOnEdition(80);
  Manager->SetFrameCount(5); // clamped to 10, the frame on edition pulled in first
  EXPECT_EQ(counts, std::vector<int>({10}));
  // The shrink to 10 frames leaves 9 as the last valid frame, so the frame on edition drops from
  // 80 to 9 and is announced as a change of its own.
  EXPECT_EQ(frames, std::vector<int>({80, 9}));
  TRVLAnimationManager animation;
  Manager->AnimationManager = &animation;
  // The upper limit applies here: 20000 becomes 10000, and since frames count from 0 the player's
  // field ends at 9999.
  Manager->SetFrameCount(20000);
  EXPECT_EQ(Manager->GetFrameCount(), 10000);
  EXPECT_EQ(animation.FaderMaximum(), 9999);
  Manager->SetFrameOnEdition(42);
  EXPECT_EQ(animation.FaderValue(), 42);

  std::vector<std::string> log;
  // Held by a unique_ptr because the refused push throws before anything takes the command over; a
  // bare new would leak.
  const auto refused = std::make_unique<TCommand>(log); // no undo/redo manager takes it
  EXPECT_THROW(Manager->PushCommand(refused.get()), EAssertionFailed);
  TUndoRedo undoRedo(log);
  Manager->UndoRedoManager = &undoRedo;
  // Ownership passes on with this call. The log shows that the command is restored before it is
  // pushed, while the plain PushCommand after it does not restore.
  Manager->RestoreAndPushCommand(new TCommand(log));
  Manager->PushCommand(new TCommand(log));
  EXPECT_EQ(log, std::vector<std::string>({"restore", "push", "push"}));
  try {
    Manager->PushCommand(nullptr);
    FAIL();
  } catch (const EAssertionFailed &error) {
    EXPECT_NE(error.Message().find("'ACommand != NULL'"), std::string::npos) << error.Message();
  }
}

TEST_F(ManagerTest, UserDataFolderIsMadeOnDemand) {
  const std::string temp = Manager->GetFullyQualifiedUserDataFolder("Temp");
  EXPECT_EQ(temp, Folder() + "/data/Tavrel3D/Temp");
  struct stat info;
  EXPECT_EQ(stat(temp.c_str(), &info), 0);
  // A trailing slash in the request is kept in the result.
  EXPECT_EQ(Manager->GetFullyQualifiedUserDataFolder("Templates/"),
            Folder() + "/data/Tavrel3D/Templates/");
  // A plain file named Blocked stands where a folder is needed, so Inner cannot be created beneath
  // it and the failure carries the full path.
  WriteFile(Folder() + "/data/Tavrel3D/Blocked", "a file");
  try {
    Manager->GetFullyQualifiedUserDataFolder("Blocked/Inner");
    FAIL();
  } catch (const PException &error) {
    EXPECT_EQ(error.Message,
              "Cannot create directory " + Folder() + "/data/Tavrel3D/Blocked/Inner");
  }
  // With both variables gone there is nothing to derive a data folder from, which gives a
  // different message from a folder that cannot be created.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  try {
    Manager->GetFullyQualifiedUserDataFolder("Temp");
    FAIL();
  } catch (const PException &error) {
    EXPECT_EQ(error.Message, "could not get app data folder");
  }
}

TEST_F(ManagerTest, PvengineIniSlots) {
  const std::string ext = Extension();
  const std::string others = [] {
    std::string lines;
    // Fills slots 16 to 32, both included: 32 - 16 + 1 = 17 entries, the whole range the manager
    // may use.
    for (int n = 16; n <= 32; ++n)
      lines += "ExtDLL" + std::to_string(n) + "=C:\\other" + std::to_string(n) + ".dll\r\n";
    return lines;
  }();
  const std::string question =
      "Tavrel3D needs to communicate with POV-Ray to start render jobs.\n\n"
      "Enable Tavrel3D POV-Ray communication?\n\n"
      "(if POV-Ray is running it need to be restarted to changes become effective)";
  // Before and After are complete file texts. An empty Prompt means that no dialog may appear at
  // all.
  struct TCase {
    const char *What;
    std::string Before;
    int Answer;
    bool Result;
    std::string After; // empty: unchanged
    std::string Prompt;
  };
  // The first case succeeds although the answer is mrNo, because a registered extension needs no
  // question; the entry in slot 17 stays and its copy in slot 20 is removed. In the fourth, key
  // names are matched without regard to case, so extdll17 occupies its slot and 18 is the first
  // free one. In the last, the stored value is the path with an X appended: it is no match, stays
  // untouched, and the extension goes to slot 17.
  const std::vector<TCase> cases = {
      {"found at 17, again at 20",
       "[Misc]\nA=1\n\n[GUIExtensions]\nExtDLL16=x.dll\nExtDLL17=" + ext + "\nExtDLL20=" + ext +
           "\n; note\n\n[Other]\nB=2\n",
       mrNo, true,
       "[Misc]\nA=1\n\n[GUIExtensions]\nExtDLL16=x.dll\nExtDLL17=" + ext +
           "\n; note\n\n[Other]\nB=2\n",
       ""},
      {"all seventeen taken", "[GUIExtensions]\r\n" + others, mrYes, false, "",
       "All slots on pvengine.ini GUIExtensions are taken.\nCannot set Tavrel3D POV-Ray "
       "communication channel"},
      {"declined", "[GUIExtensions]\nExtDLL16=x.dll\n", mrNo, false, "", question},
      {"accepted: first free slot, after the section's last line",
       "[GUIExtensions]\r\nExtDLL16=x.dll\r\nextdll17 = y.dll\r\n\r\n[Next]\r\nC=3", mrYes, true,
       "[GUIExtensions]\r\nExtDLL16=x.dll\r\nextdll17 = y.dll\r\nExtDLL18=" + ext +
           "\r\n\r\n[Next]\r\nC=3",
       question},
      {"accepted: the section is added", "[Misc]\nA=1", mrYes, true,
       "[Misc]\nA=1\n[GUIExtensions]\nExtDLL16=" + ext + "\n", question},
      {"a key with another case of the path is not ours",
       "[GUIExtensions]\nExtDLL16=" + ext + "X\n", mrYes, true,
       "[GUIExtensions]\nExtDLL16=" + ext + "X\nExtDLL17=" + ext + "\n", question},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.What);
    Prompts.Shown.clear();
    Prompts.Answers = {test.Answer};
    WriteIni(test.Before);
    EXPECT_EQ(Manager->SetPvengineIni(), test.Result);
    // Compares the whole text, so line endings count too: an inserted line takes the \r\n or \n of
    // its file, and a last line without an end gets one before a section is added.
    EXPECT_EQ(ReadFile(Ini()), test.After.empty() ? test.Before : test.After);
    if (test.Prompt.empty()) {
      EXPECT_TRUE(Prompts.Shown.empty());
    } else {
      ASSERT_EQ(Prompts.Shown.size(), 1u);
      EXPECT_EQ(Prompts.Shown[0].Text, test.Prompt);
      EXPECT_EQ(Prompts.Shown[0].Caption, "Tavrel3D");
      EXPECT_EQ(Prompts.Shown[0].HelpContext, 800);
    }
  }
}

TEST_F(ManagerTest, PvengineIniIsMadeInTheUserDataFolderOnAFreshAccount) {
  // Nothing in the documents folder: the file is the data folder's, made on the first request.
  const std::string ini = Folder() + "/data/Tavrel3D/pvengine.ini";
  // The refusal is given first to show that the file is created before the question: afterwards it
  // holds the bare section and no entry.
  Prompts.Answers = {mrNo};
  EXPECT_FALSE(Manager->SetPvengineIni());
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_NE(Prompts.Shown[0].Text.find("Enable Tavrel3D POV-Ray communication?"),
            std::string::npos);
  EXPECT_EQ(ReadFile(ini), "[GUIExtensions]\n");

  Prompts.Shown.clear();
  Prompts.Answers = {mrYes};
  EXPECT_TRUE(Manager->SetPvengineIni());
  EXPECT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(ReadFile(ini), "[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  // Registered: no more questions.
  Prompts.Shown.clear();
  EXPECT_TRUE(Manager->SetPvengineIni());
  EXPECT_TRUE(Prompts.Shown.empty());
  // Registering must not create the documents folder as a side effect.
  EXPECT_EQ(access((Folder() + "/home/Documents").c_str(), F_OK), -1);
}

// Each case spoils the location of the file in its own way, then expects a refusal whose message
// names the path and the reason.
TEST_F(ManagerTest, PvengineIniThatCannotBeMadeReadOrWrittenIsToldWithPathAndReason) {
  const std::string unable = ".\nUnable to set Tavrel3D POV-Ray communication channel";
  struct TCase {
    const char *What;
    std::function<void()> Prepare;
    std::string Message;
  };
  const std::string data = Folder() + "/data/Tavrel3D";
  const std::vector<TCase> cases = {
      {"the data folder is a file",
       [&] {
         WriteFile(Folder() + "/plain", "");
         // The data folder would have to be created below a plain file, which the system refuses
         // with "Not a directory".
         setenv("XDG_DATA_HOME", (Folder() + "/plain").c_str(), 1);
       },
       "Could not create " + Folder() + "/plain/Tavrel3D/pvengine.ini: Not a directory" + unable},
      {"the file is a folder", [&] { MakePath(data + "/pvengine.ini"); },
       "Could not read " + data + "/pvengine.ini: it is a folder" + unable},
      {"the file is a named pipe",
       [&] {
         MakePath(data);
         // Opening a named pipe for reading normally blocks until a writer appears, so the manager
         // has to check the kind of file before it opens it.
         ASSERT_EQ(mkfifo((data + "/pvengine.ini").c_str(), 0600), 0);
       },
       "Could not read " + data + "/pvengine.ini: it is not a regular file" + unable},
      {"no data folder at all",
       [] {
         unsetenv("XDG_DATA_HOME");
         unsetenv("HOME");
       },
       "Could not find pvengine.ini: neither XDG_DATA_HOME nor HOME names a folder" + unable},
      {"the edited file cannot be written",
       [&] {
         // A folder occupies the name pvengine.ini.tmp, so writing the edited text fails there.
         // The real file is readable and editable, which makes this the one case that gets as far
         // as the question.
         MakePath(data + "/pvengine.ini.tmp");
         WriteFile(data + "/pvengine.ini", "[GUIExtensions]\n");
       },
       "Could not write " + data +
           "/pvengine.ini: Is a directory.\nCannot set Tavrel3D POV-Ray communication channel"},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.What);
    // Copied into a string because a case may unset HOME, after which the pointer from getenv
    // could no longer be relied on.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // Removes what the previous case left, or its folder, pipe or file would stand in the way of
    // the next one.
    EXPECT_EQ(system(("rm -rf '" + Folder() + "/data' '" + Folder() + "/plain'").c_str()), 0);
    test.Prepare();
    Prompts.Shown.clear();
    Prompts.Answers = {mrYes};
    // Never waits on a named pipe: should it, the watchdog lets it go on and the test fails.
    TestSupport::PStuckOpenWatchdog Watchdog(data + "/pvengine.ini");
    EXPECT_FALSE(Manager->SetPvengineIni());
    EXPECT_FALSE(Watchdog.Stop()) << "the read waited on " << data << "/pvengine.ini";
    // Both variables are put back before the next ASSERT, which leaves the function on failure and
    // would otherwise skip this.
    setenv("XDG_DATA_HOME", (Folder() + "/data").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    ASSERT_FALSE(Prompts.Shown.empty());
    // Takes the last prompt, since the write failure comes after the question about enabling
    // communication, while the other cases show their message without asking.
    EXPECT_EQ(Prompts.Shown.back().Text, test.Message);
    EXPECT_EQ(Prompts.Shown.back().HelpContext, 800);
  }
  // The file that could not be written (the last case) is as it was.
  EXPECT_EQ(ReadFile(data + "/pvengine.ini"), "[GUIExtensions]\n");
}

TEST_F(ManagerTest, LaunchWithoutARendererTellsWhereToGetOne) {
  if (access((TRVLManager::ProgramFolder() + "/pvengine").c_str(), F_OK) == 0)
    GTEST_SKIP() << "this build has its own renderer host";
  EXPECT_FALSE(Manager->LaunchRenderer(true));
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  // A search from the end limited to position 0 finds only a match at the start, so this is a
  // prefix test; what follows the bracket is left open.
  EXPECT_EQ(Prompts.Shown[0].Text.rfind("Cannot find POV-Ray 3.6 (32 bits).\nWithout POV-Ray 3.6 "
                                        "(32 bits) you won't be able to render the scenes you "
                                        "create with Tavrel3D.\n(",
                                        0),
            0u);
  EXPECT_EQ(Prompts.Shown[0].HelpContext, 1600);
  EXPECT_EQ(Manager->Pauses, 0);
}

TEST_F(ManagerTest, LaunchFindsTheRendererThroughHomeAndWaitsForItsExtension) {
  const std::string home = Folder() + "/povray";
  MakePath(home + "/bin");
  // The peer is linked under the name and folder where a renderer's home is searched.
  ASSERT_EQ(symlink(TLinkPeer::PeerPath().c_str(), (home + "/bin/pvengine").c_str()), 0);
  MakePath(Folder() + "/data/Tavrel3D");
  WriteFile(Folder() + "/data/Tavrel3D/pvengine.ini",
            "[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  TRVLSettingsStore::WriteString("\\SOFTWARE\\POV-RAY\\v3.6\\Windows", "Home", home);
  // Set by hand and not through UsePeerAsRenderer, which would also store the renderer's path in
  // the options and so bypass the search being tested.
  setenv("TAVREL_LINK_PEER_SCRIPT", ("client log=" + PeerLog("launched")).c_str(), 1);
  LaunchLogs.push_back(PeerLog("launched"));

  EXPECT_TRUE(Manager->LaunchRenderer(true));
  EXPECT_EQ(Options.RenderOptions()->IntegrationOptions()->PvenginePath(), home + "/bin/pvengine");
  EXPECT_EQ(Communicator->ClientCount(), 1);
  EXPECT_TRUE(Prompts.Shown.empty());
  // The first directory update brings the program to the front, once.
  EXPECT_TRUE(static_cast<bool>(Communicator->OnDirectoryUpdate));
  ASSERT_TRUE(TestSupport::WaitUntil([this] { return Activations == 1; }, LinkMilliseconds));
  EXPECT_FALSE(static_cast<bool>(Communicator->OnDirectoryUpdate));
}

// A manager that goes before the host's first directory update reached it leaves the communicator
// nothing that points at it (a host started by hand later would have called into it).
TEST_F(ManagerTest, AManagerGoneBeforeTheHostsFirstUpdateLeavesNoHookBehind) {
  MakePath(Folder() + "/data/Tavrel3D");
  WriteFile(Folder() + "/data/Tavrel3D/pvengine.ini",
            "[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  UsePeerAsRenderer("client", PeerLog("unawaited"));
  // Passing false returns without waiting for the renderer to register, so the hook is still in
  // place when the manager is destroyed.
  EXPECT_TRUE(Manager->LaunchRenderer(false));
  EXPECT_TRUE(static_cast<bool>(Communicator->OnDirectoryUpdate));
  Manager.reset();
  EXPECT_FALSE(static_cast<bool>(Communicator->OnDirectoryUpdate));
}

TEST_F(ManagerTest, LaunchWaitsWithinOneToTwentySecondsWhateverDelayIsStored) {
  // The set keeps a stored delay as read; the wait takes it within 1 .. 20 s.
  const struct {
    int Stored;
    int Pauses;
  } Cases[] = {{0, 3}, {-5, 3}, {1000, 41}, {20, 41}, {1, 3}};
  WriteIni("[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  // The cases add up to 3 + 3 + 41 + 41 + 3 = 91 pauses, over 45 seconds if they were slept.
  Manager->Sleeps = false;
  int Run = 0;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Stored);
    TRVLMemoryRegistry Store;
    ASSERT_TRUE(Store.OpenKey("POV-Ray integration"));
    Store.WriteInt("Max startup delay", Case.Stored);
    TRVLRenderIntegrationOptions &Integration = *Options.RenderOptions()->IntegrationOptions();
    Integration.Load(Store);
    // Shows that the options hand back the stored number unchanged, so the limits can only come
    // from the launch. The counts fit two pauses per second plus one: 0 and -5 are raised to 1 and
    // give 3, 1000 is lowered to 20 and gives 41.
    ASSERT_EQ(Integration.MaxStartupDelay(), Case.Stored);
    // Each run has its own log; with a shared one, the "started" of an earlier run would satisfy
    // the check at the end.
    const std::string Log = PeerLog("idle" + std::to_string(Run++));
    UsePeerAsRenderer("idle", Log);
    Manager->Pauses = 0;
    Prompts.Shown.clear();
    EXPECT_FALSE(Manager->LaunchRenderer(true));
    EXPECT_EQ(Manager->Pauses, Case.Pauses);
    ASSERT_EQ(Prompts.Shown.size(), 1u);
    EXPECT_EQ(Prompts.Shown[0].HelpContext, 12700);
    // The wait was not slept through: the renderer logs its start before the test ends it.
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&Log] {
          std::ifstream In(Log);
          std::string Word;
          return static_cast<bool>(In >> Word) && Word == "started";
        },
        LinkMilliseconds));
  }
}

// The name means seven half-seconds: 7 pauses of 500 ms, 3.5 s in all. No delay is stored here, so
// the default of the options applies, and the pauses are really slept.
TEST_F(ManagerTest, LaunchWaitsSevenHalfSecondsAtDelayThree) {
  WriteIni("[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  UsePeerAsRenderer("idle", PeerLog("idle"));
  EXPECT_FALSE(Manager->LaunchRenderer(true));
  EXPECT_EQ(Manager->Pauses, 7);
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_EQ(Prompts.Shown[0].Text, "Could not wait for POV-Ray.\n Please try to start it manually");
  EXPECT_EQ(Prompts.Shown[0].HelpContext, 12700);
  std::ifstream log(PeerLog("idle"));
  std::string first;
  EXPECT_TRUE(static_cast<bool>(std::getline(log, first)));
  EXPECT_EQ(first.rfind("started ", 0), 0u);
}

// The lines of the renderer's log that are `line`.
int CountLines(const std::string &log, const std::string &line) {
  // Counts whole lines that match exactly. A log that does not exist yet gives 0, so it can be
  // asked before the renderer has written anything.
  std::ifstream in(log);
  int count = 0;
  for (std::string read; std::getline(in, read);)
    count += read == line ? 1 : 0;
  return count;
}

// The pid that the renderer's log says it started with, once it says so; 0 until then.
int StartedPid(const std::string &log) {
  std::ifstream in(log);
  std::string word;
  int pid = 0;
  // The conditional binds more loosely than &&, so the pid is returned only if all three steps
  // succeed; a missing file, another first word or a missing number gives 0.
  return in >> word && word == "started" && in >> pid ? pid : 0;
}

// A renderer the manager started, registered on the link or not yet (a host still starting),
// ends when the manager goes: the program's end.
TEST_F(ManagerTest, ALaunchedRendererEndsWithTheManagerThatStartedIt) {
  WriteIni("[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  for (const std::string mode : {"client", "idle"}) {
    SCOPED_TRACE(mode);
    const std::string log = PeerLog("lifeline-" + mode);
    UsePeerAsRenderer(mode, log);
    ASSERT_TRUE(Manager->LaunchRenderer(false));
    int pid = 0;
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return (pid = StartedPid(log)) != 0; }, LinkMilliseconds));
    // Only the client mode registers on the link. Waiting for it makes sure that the manager goes
    // while that renderer is connected, whereas the idle one covers the unregistered state.
    if (mode == "client") {
      ASSERT_TRUE(TestSupport::WaitUntil([this] { return Communicator->ClientCount() == 1; },
                                         LinkMilliseconds));
    }
    EXPECT_TRUE(IPCProcessAlive(pid));
    // Checked while the manager still lives, so that the single line found later must stem from
    // its destruction.
    EXPECT_EQ(CountLines(log, "lifeline closed"), 0);
    Manager.reset();
    EXPECT_TRUE(TestSupport::WaitUntil([pid] { return !IPCProcessAlive(pid); }, LinkMilliseconds));
    // It ended because its lifeline closed.
    EXPECT_EQ(CountLines(log, "lifeline closed"), 1);
    // A client leaves the link on its way out.
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Communicator->ClientCount() == 0; },
                                       LinkMilliseconds));
    // The next round needs a manager again. This one has no OnActivateApplication handler, so
    // Activations would not count for it.
    Manager = std::make_unique<TCountingManager>(Options, *Communicator);
  }
}

TEST_F(ManagerTest, DeclinedIniEditStartsNothing) {
  WriteIni("[GUIExtensions]\n");
  UsePeerAsRenderer("client", PeerLog("never"));
  Prompts.Answers = {mrNo};
  std::vector<std::string> events;
  EXPECT_FALSE(Manager->RequestRender(Request(events)));
  // A renderer started would be there now, carrying the test's mark.
  EXPECT_EQ(ProcessesMarked(MarkVariable, Mark()), (std::vector<std::pair<pid_t, std::string>>()));
  // The peer would have created its log on starting, so a file that cannot be opened backs up the
  // process check.
  EXPECT_FALSE(std::ifstream(PeerLog("never")).good());
  EXPECT_EQ(Manager->Pauses, 0);
  // A refused request is reported by the return value alone; neither OnFinished nor OnFailed is
  // called.
  EXPECT_TRUE(events.empty());
}

TEST_F(ManagerTest, ClientKilledMidRenderFailsOnceAndTheNextRequestLaunchesAnother) {
  WriteIni("[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  // A registered renderer: the request goes straight to it, nothing is started.
  TLinkPeer running;
  // With jobs=hang the peer accepts the job but does not finish it, which leaves time to kill it
  // in the middle of the render.
  running.Start("client log=" + PeerLog("running") + " jobs=hang");
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return Communicator->GetClientID() == running.Pid(); },
                                     LinkMilliseconds));
  std::vector<std::string> first;
  ASSERT_TRUE(Manager->RequestRender(Request(first)));
  // No pause means that the start-up wait was never entered: the registered renderer was used.
  EXPECT_EQ(Manager->Pauses, 0);
  ASSERT_TRUE(running.WaitForLine("request flag=1 width=32 height=24"));
  // Killed only after its log shows the request, so the failure concerns a job under way and not
  // one still to be delivered.
  running.Kill();
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !first.empty(); }, LinkMilliseconds));
  EXPECT_TRUE(TestSupport::WaitUntil([this] { return Communicator->ClientCount() == 0; },
                                     LinkMilliseconds));

  UsePeerAsRenderer("client jobs=finish0", PeerLog("launched"));
  std::vector<std::string> second;
  ASSERT_TRUE(Manager->RequestRender(Request(second)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !second.empty(); }, LinkMilliseconds));
  EXPECT_EQ(second, std::vector<std::string>({"finished"}));
  // The link told all it had of the killed renderer before it connected the launched one.
  EXPECT_EQ(first, std::vector<std::string>({"failed 1"}));
}

TEST_F(ManagerTest, RendererThatEndedWithoutLeavingDoesNotStopALaunch) {
  WriteIni("[GUIExtensions]\nExtDLL16=" + Extension() + "\n");
  TLinkPeer gone;
  // This peer registers itself and is then killed, so it has no chance to take its record off the
  // link.
  gone.Start("register log=" + PeerLog("gone"));
  ASSERT_TRUE(gone.WaitForLine("registered"));
  ASSERT_TRUE(TestSupport::WaitUntil([this] { return Communicator->ClientCount() == 1; },
                                     LinkMilliseconds));
  // The request follows the kill at once, while the dead renderer's record is still listed. The
  // monitor's own look at the directory (every quarter second) also drops such a record, so the
  // count is not checked again here: the test once failed when that look came first on a busy
  // machine. Either way the request must launch a renderer.
  gone.Kill();
  // The launched peer finishes its job, so "finished" can only come from it and not from the dead
  // one, for which a failure would be reported.
  UsePeerAsRenderer("client jobs=finish0", PeerLog("launched"));
  std::vector<std::string> events;
  ASSERT_TRUE(Manager->RequestRender(Request(events)));
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return !events.empty(); }, LinkMilliseconds));
  EXPECT_EQ(events, std::vector<std::string>({"finished"}));
  EXPECT_TRUE(Prompts.Shown.empty());
}

} // namespace
} // namespace RVL
